#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>

class QWidget;

// The tip of the day. The registry key keeps "ShowAtStart" (missing reads as yes) and "LastTip",
// the tip shown last, so that each run starts with the next one.
class TTips : public QObject
{
    Q_OBJECT
public:
    explicit TTips(QObject* parent = nullptr);

    QStringList tips() const { return m_tips; }
    void setTips(const QStringList& tips) { m_tips = tips; }
    QString registryKey() const { return m_registryKey; }
    void setRegistryKey(const QString& key) { m_registryKey = key; }
    QColor tipBackground() const { return m_tipBackground; }
    void setTipBackground(const QColor& color) { m_tipBackground = color; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString header() const { return m_header; }
    void setHeader(const QString& header) { m_header = header; }
    quint16 firstTip() const { return m_firstTip; }
    void setFirstTip(quint16 index) { m_firstTip = index; }

    // The stored "ShowAtStart" choice; prepares the tip after the one shown last.
    bool readSettings();
    // Shows the tips window modally, then stores the check box and the tip shown last.
    bool execute(QWidget* parent = nullptr);

private:
    QStringList m_tips;
    QString m_registryKey;
    QColor m_tipBackground;
    QString m_title;
    QString m_header;
    quint16 m_firstTip = 0;
};

// The 42 tips of the program.
QStringList QuillaryTips();
// Key, title, header (the main window appends " " and the year) and tips of the main window's
// instance.
void SetupQuillaryTips(TTips& tips);
