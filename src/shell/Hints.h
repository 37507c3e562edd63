#pragma once

#include "common/HintText.h"

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

struct Preferences;

// Shows the short parts of the hints as the user's hint settings say: only while hints are
// enabled, after the show delay, for the hide delay, in the hint font and colours; a disabled
// control shows its hint too, which often says why it is disabled. It watches the whole
// application, and hands the long part of a hint from any window to the Messages pane.
class THintDisplay : public QObject
{
    Q_OBJECT
public:
    explicit THintDisplay(QObject* parent = nullptr);
    ~THintDisplay() override;
    void apply(const Preferences& prefs);

    bool enabled() const { return m_enabled && m_suppressed == 0; }
    // While a command suppresses them (calls nest), no hint shows whatever the settings say.
    void suppress(bool on);
    int showDelayMs() const { return m_showDelayMs; }
    int hideDelayMs() const { return m_hideDelayMs; }
    QFont font() const { return m_font; }
    QPalette palette() const { return m_palette; }

signals:
    // The long part of the hint of the control the mouse entered, empty when it left.
    void longHint(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPending();

    bool m_enabled = true;
    int m_suppressed = 0;
    int m_showDelayMs = 1000;
    int m_hideDelayMs = 30000;
    QFont m_font;
    QPalette m_palette;
    QTimer m_showTimer;
    QPointer<QWidget> m_pending;
    QPoint m_pendingPosition;
};
