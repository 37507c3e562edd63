/*
 * Holds progress counts and paints them as a meter. TMeterValues clamps the total, the completed
 * count and the percentage, and reports when the whole-number percentage changes. TMeterBase
 * repaints only on those reports. TNeatoMeter paints a frame, bevel rings, the filled part from
 * MeterFilledRect and the text from MeterText. meterArea must strip exactly the rings that
 * paintEvent draws, or the fill would overlap the bevel.
 */
#include "Meter.h"

#include <QPainter>

bool TMeterValues::setTotal(int total)
{
    m_total = total <= 0 ? 1 : total;
    // Reapplying the completed count clamps it to the new total: with completed 50, setTotal(40)
    // makes it 40 and the percentage 100.
    return setCompleted(m_completed);
}

bool TMeterValues::setCompleted(int completed)
{
    m_completed = std::clamp(completed, 0, m_total);
    // The 64-bit product keeps large counts from overflowing; the division truncates, so 2 of 3
    // gives 66.
    const int percent = int(qint64(m_completed) * 100 / m_total);
    if (percent == m_percent)
        return false;
    m_percent = percent;
    return true;
}

bool TMeterValues::setPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // The percentage is recomputed from the derived count and can differ from the one asked for:
    // 33 of a total of 7 gives completed 2, then percent 28.
    return setCompleted(int(qint64(percent) * m_total / 100));
}

QRect MeterFilledRect(const QRect& area, TMeterDirection direction, int completed, int total)
{
    total = std::max(total, 1);
    // This truncates as well: completed 1 of 3 over 100 pixels fills 33.
    const int width = int(qint64(area.width()) * completed / total);
    const int height = int(qint64(area.height()) * completed / total);
    switch (direction) {
    case TMeterDirection::mdLeftToRight:
        return {area.left(), area.top(), width, area.height()};
    case TMeterDirection::mdRightToLeft:
        // The fill grows from the right, starting width pixels before the right edge.
        return {area.left() + area.width() - width, area.top(), width, area.height()};
    case TMeterDirection::mdTopToBottom:
        return {area.left(), area.top(), area.width(), height};
    case TMeterDirection::mdBottomToTop:
        return {area.left(), area.top() + area.height() - height, area.width(), height};
    }
    // Reached only for a value outside the enum.
    return {};
}

QString MeterText(const QString& caption, int percent, bool showPercent)
{
    if (!caption.isEmpty())
        return caption;
    // A non-empty caption wins even when showPercent is false.
    return showPercent ? QString::number(percent) + QLatin1Char('%') : QString();
}

// --- TMeterBase ---

TMeterBase::TMeterBase(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMeterBase::percentChanged()
{
    // repaint() paints synchronously, where update() would only queue a paint.
    repaint();
}

void TMeterBase::setTotal(int total)
{
    if (m_values.setTotal(total))
        percentChanged();
}

void TMeterBase::setCompleted(int completed)
{
    if (m_values.setCompleted(completed))
        percentChanged();
}

void TMeterBase::setPercent(int percent)
{
    if (m_values.setPercent(percent))
        percentChanged();
}

void TMeterBase::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    repaint();
}

void TMeterBase::setBackColor(const QColor& color)
{
    if (color == m_back)
        return;
    m_back = color;
    update();
}

void TMeterBase::setForeColor(const QColor& color)
{
    if (color == m_fore)
        return;
    m_fore = color;
    update();
}

void TMeterBase::setBorderStyle(bool single)
{
    if (single == m_border)
        return;
    m_border = single;
    update();
}

void TMeterBase::setShowPercent(bool show)
{
    if (show == m_showPercent)
        return;
    m_showPercent = show;
    update();
}

// --- TNeatoMeter ---

TNeatoMeter::TNeatoMeter(QWidget* parent) : TMeterBase(parent)
{
    resize(180, 25);
}

void TNeatoMeter::setBevelDepth(int depth)
{
    // Out-of-range depths are clamped, so setBevelDepth(15) stores 10.
    depth = std::clamp(depth, 0, 10);
    if (depth == m_bevelDepth)
        return;
    m_bevelDepth = depth;
    update();
}

void TNeatoMeter::setBevelType(TBevelType type)
{
    if (type == m_bevelType)
        return;
    m_bevelType = type;
    update();
}

void TNeatoMeter::setBitmap(const QPixmap& bitmap)
{
    m_bitmap = bitmap;
    update();
}

void TNeatoMeter::setBitmapDrawStyle(TBitmapDrawStyle style)
{
    if (style == m_drawStyle)
        return;
    m_drawStyle = style;
    update();
}

void TNeatoMeter::setDirection(TMeterDirection direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    update();
}

void TNeatoMeter::setUseFontColor(bool use)
{
    if (use == m_useFontColor)
        return;
    m_useFontColor = use;
    update();
}

QRect TNeatoMeter::meterArea() const
{
    QRect area = rect();
    if (borderStyle())
        area.adjust(1, 1, -1, -1);
    // A bevel type of btNone takes no space, even with a non-zero depth.
    if (m_bevelType != TBevelType::btNone)
        area.adjust(m_bevelDepth, m_bevelDepth, -m_bevelDepth, -m_bevelDepth);
    return area;
}

void TNeatoMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect ring = rect();
    if (borderStyle()) {
        painter.setPen(palette().color(QPalette::WindowText));
        // A 1-pixel pen draws one pixel past the rectangle's right and bottom, so the rectangle is
        // shrunk by one to stay inside.
        painter.drawRect(ring.adjusted(0, 0, -1, -1));
        ring.adjust(1, 1, -1, -1);
    }
    if (m_bevelType != TBevelType::btNone) {
        const QColor highlight = palette().color(QPalette::Light);
        const QColor shadow = palette().color(QPalette::Dark);
        const bool inset = m_bevelType == TBevelType::btInset;
        // Each pass draws one ring and shrinks by a pixel; inset swaps the colours so the top and
        // left look shaded.
        for (int i = 0; i < m_bevelDepth; ++i) {
            const QColor topLeft = inset ? shadow : highlight;
            const QColor bottomRight = inset ? highlight : shadow;
            painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), topLeft);
            painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), topLeft);
            painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), bottomRight);
            painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), bottomRight);
            ring.adjust(1, 1, -1, -1);
        }
    }
    const QRect area = meterArea();
    const QRect filled = MeterFilledRect(area, m_direction, completed(), total());
    // The unfilled remainder can be several rectangles, hence the loops over its parts.
    const QRegion rest = QRegion(area).subtracted(QRegion(filled));

    const QString text = MeterText(caption(), percent(), showPercent());
    const QFontMetrics metrics(font());
    // The text line spans the whole widget, centred vertically, so its two clipped halves line up.
    const QRect textRect(0, (height() - metrics.height()) / 2, width(), metrics.height());
    const QColor fontColor = palette().color(QPalette::WindowText);
    const auto drawText = [&](const QRegion& clip, const QColor& color) {
        if (text.isEmpty() || clip.isEmpty())
            return;
        painter.save();
        painter.setClipRegion(clip);
        painter.setPen(color);
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, text);
        painter.restore();
    };

    if (m_bitmap.isNull()) {
        painter.fillRect(filled, foreColor());
        // Over the fill the text takes the back colour, and over the rest the fore colour, so each
        // half contrasts with what lies under it unless useFontColor is set.
        drawText(QRegion(filled), m_useFontColor ? fontColor : backColor());
        // At 100 percent the fill covers the whole area, so nothing is left to paint.
        if (percent() < 100) {
            for (const QRect& part : rest)
                painter.fillRect(part, backColor());
            drawText(rest, m_useFontColor ? fontColor : foreColor());
        }
        return;
    }
    switch (m_drawStyle) {
    case TBitmapDrawStyle::dsStretch:
        painter.drawPixmap(filled, m_bitmap);
        for (const QRect& part : rest)
            painter.fillRect(part, backColor());
        break;
    case TBitmapDrawStyle::dsTile:
        painter.drawTiledPixmap(filled, m_bitmap);
        for (const QRect& part : rest)
            painter.fillRect(part, backColor());
        break;
    case TBitmapDrawStyle::dsTileInvert:
        // The bitmap covers the whole area, then the unfilled parts are inverted:
        // RasterOp_NotDestination ignores the white and negates what is there.
        painter.drawTiledPixmap(area, m_bitmap);
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        for (const QRect& part : rest)
            painter.fillRect(part, Qt::white);
        painter.restore();
        break;
    }
    // With a bitmap, the text is drawn once in the font colour over everything.
    drawText(QRegion(rect()), fontColor);
}
