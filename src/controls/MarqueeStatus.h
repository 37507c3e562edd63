#pragma once

#include <QWidget>

class QTimer;

// A status line whose text scrolls across it from right to left: it starts whole in the middle,
// leaves at the left edge, enters again at the right edge and crosses the line. The line asks
// for at least the width of its text, so that the whole text reads at once while it crosses.
class TMarqueeStatus : public QWidget
{
    Q_OBJECT
public:
    explicit TMarqueeStatus(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The left edge of the text, in pixels from the line's left edge.
    int textLeft() const { return m_left; }
    int textWidth() const;
    // Moves the text on by one step; the timer calls it every scroll delay.
    void step();
    void setScrollDelay(int milliseconds);
    void setScrollAmount(int pixels) { m_amount = pixels; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_text;
    int m_left = 0;
    int m_amount = 2;
    bool m_moved = false;
    QTimer* m_timer;
};
