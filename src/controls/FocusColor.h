#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>

class QWidget;
class QWindow;

// Paints the focused edit of any window in a highlight colour while active, and gives the
// previous one its own colours back.
class TFocusColor : public QObject
{
    Q_OBJECT
public:
    explicit TFocusColor(QObject* parent = nullptr);
    ~TFocusColor() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color) { m_background = color; }
    QColor foregroundColor() const { return m_foreground; }
    void setForegroundColor(const QColor& color) { m_foreground = color; }

    QWidget* coloredControl() const { return m_colored; }

    // Edits take the colour; combo boxes (and their own edits) do not.
    static QWidget* colorTarget(QWidget* focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activeControlChanged(QWidget* previous, QWidget* current);
    void activeWindowChanged(QWindow* window);
    // The highlight over the coloured control's own colours.
    void paint();
    void restore();

    bool m_active = false;
    QColor m_background{Qt::cyan};
    QColor m_foreground{Qt::black};
    QPointer<QWidget> m_colored;
    QPalette m_ownPalette;
    bool m_hadOwnPalette = false;
    bool m_painting = false;
    QMetaObject::Connection m_controlConnection;
};
