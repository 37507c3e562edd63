/*
 * Scrolls one line of text leftward across a widget. A timer calls step() every scroll delay;
 * step() moves the text left by the scroll amount and repaints, and paintEvent draws the text at
 * that offset. Until the first step, each resize centres the text again.
 */
#include "MarqueeStatus.h"

#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

namespace {
constexpr int Margin = 6;
} // namespace

TMarqueeStatus::TMarqueeStatus(const QString& text, QWidget* parent)
    : QWidget(parent), m_text(text), m_timer(new QTimer(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_timer, &QTimer::timeout, this, &TMarqueeStatus::step);
    // The default delay is 50 ms; setScrollDelay restarts this same timer.
    m_timer->start(50);
}

int TMarqueeStatus::textWidth() const
{
    return fontMetrics().horizontalAdvance(m_text);
}

void TMarqueeStatus::setScrollDelay(int milliseconds)
{
    m_timer->start(milliseconds);
}

void TMarqueeStatus::step()
{
    m_moved = true;
    m_left -= m_amount;
    // Gone past the left edge: in again at the right.
    if (m_left + textWidth() < 0)
        m_left = width();
    update();
}

QSize TMarqueeStatus::sizeHint() const
{
    return minimumSizeHint();
}

QSize TMarqueeStatus::minimumSizeHint() const
{
    return {textWidth() + 2 * Margin, fontMetrics().height() + 2 * Margin};
}

void TMarqueeStatus::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QRect(m_left, 0, textWidth(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_text);
}

void TMarqueeStatus::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_moved)
        m_left = (width() - textWidth()) / 2; // it starts whole, in the middle
}
