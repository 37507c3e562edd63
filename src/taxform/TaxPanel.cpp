/*
 * Draws a captioned box entirely in paintEvent: black border lines, an outer bevel, a coloured
 * border band, an inner bevel, then either a hatch or the background with a caption shrunk and cut
 * to fit. Each setter stores a value only when it differs and then calls changed(). Each paint
 * records the caption as drawn, and it can pass the fitted size on to the panel's direct child
 * labels.
 */
#include "TaxPanel.h"

#include "platform/emf/EmfFonts.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>

namespace {

// Moves each edge named in sides one pixel inward; a 100 by 45 rectangle at the origin with left
// and top becomes 99 by 44 starting at (1,1).
QRect shrunkOn(QRect rect, TSides sides)
{
    if (sides.testFlag(TSide::sdLeft))
        rect.setLeft(rect.left() + 1);
    if (sides.testFlag(TSide::sdTop))
        rect.setTop(rect.top() + 1);
    if (sides.testFlag(TSide::sdRight))
        rect.setRight(rect.right() - 1);
    if (sides.testFlag(TSide::sdBottom))
        rect.setBottom(rect.bottom() - 1);
    return rect;
}

int textWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

TTaxPanel::TTaxPanel(QWidget* parent) : QWidget(parent)
{
    QFont captionFont(substituteFontFamily(QStringLiteral("Arial")));
    captionFont.setPointSize(8);
    setFont(captionFont);
    resize(width(), 45);
}

// update() only schedules a paint, so several setters called in a row cost one repaint.
void TTaxPanel::changed()
{
    update();
}

void TTaxPanel::setCaption(const QString& caption)
{
    if (caption != m_caption) {
        m_caption = caption;
        changed();
    }
}

void TTaxPanel::setCaptionColor(const QColor& color)
{
    if (color != m_captionColor) {
        m_captionColor = color;
        changed();
    }
}

void TTaxPanel::setCaptionAlignment(Qt::Alignment alignment)
{
    if (alignment != m_alignment) {
        m_alignment = alignment;
        changed();
    }
}

void TTaxPanel::SetBevelSides(TSides sides)
{
    if (sides != m_bevelSides) {
        m_bevelSides = sides;
        changed();
    }
}

void TTaxPanel::SetBorderColor(const QColor& color)
{
    if (color != m_borderColor) {
        m_borderColor = color;
        changed();
    }
}

void TTaxPanel::SetBorderSides(TSides sides)
{
    if (sides != m_borderSides) {
        m_borderSides = sides;
        changed();
    }
}

void TTaxPanel::SetFillMethod(TFillMethod method)
{
    if (method != m_fillMethod) {
        m_fillMethod = method;
        changed();
    }
}

void TTaxPanel::SetFillStyle(Qt::BrushStyle style)
{
    if (style != m_fillStyle) {
        m_fillStyle = style;
        changed();
    }
}

void TTaxPanel::SetVerticalAlignment(TVerticalAlignment alignment)
{
    if (alignment != m_verticalAlignment) {
        m_verticalAlignment = alignment;
        changed();
    }
}

void TTaxPanel::SetHorzTextOffset(int offset)
{
    if (offset != m_horzTextOffset) {
        m_horzTextOffset = offset;
        changed();
    }
}

void TTaxPanel::SetVertTextOffset(int offset)
{
    if (offset != m_vertTextOffset) {
        m_vertTextOffset = offset;
        changed();
    }
}

void TTaxPanel::SetBroadcastFontSize(bool broadcast)
{
    if (broadcast != m_broadcastFontSize) {
        m_broadcastFontSize = broadcast;
        changed();
    }
}

void TTaxPanel::SetBevelOuter(TPanelBevel bevel)
{
    if (bevel != m_bevelOuter) {
        m_bevelOuter = bevel;
        changed();
    }
}

void TTaxPanel::SetBevelInner(TPanelBevel bevel)
{
    if (bevel != m_bevelInner) {
        m_bevelInner = bevel;
        changed();
    }
}

void TTaxPanel::SetBevelWidth(int width)
{
    if (width != m_bevelWidth) {
        m_bevelWidth = width;
        changed();
    }
}

void TTaxPanel::SetPanelBorderWidth(int width)
{
    if (width != m_borderWidth) {
        m_borderWidth = width;
        changed();
    }
}

void TTaxPanel::setColor(const QColor& color)
{
    if (color != m_color) {
        m_color = color;
        changed();
    }
}

// This is the area inside the black border lines that paintEvent draws first; bevels and the
// border band are not subtracted.
QRect TTaxPanel::clientRect() const
{
    return shrunkOn(rect(), m_borderSides);
}

void TTaxPanel::DrawFrameSides(QPainter& painter, const QRect& rect, const QColor& upperLeft,
                               TSides sides, const QColor& lowerRight)
{
    // Left and top take the upper-left colour and right and bottom the lower-right colour, drawn
    // on the rectangle's own edge pixels.
    painter.setPen(QPen(upperLeft, 1));
    if (sides.testFlag(TSide::sdLeft))
        painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
    if (sides.testFlag(TSide::sdTop))
        painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    painter.setPen(QPen(lowerRight, 1));
    if (sides.testFlag(TSide::sdRight))
        painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    if (sides.testFlag(TSide::sdBottom))
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

void TTaxPanel::DrawFrameLines(QPainter& painter, QRect& rect, const QColor& upperLeft,
                               TSides sides, int count, const QColor& lowerRight)
{
    // Each pass shrinks the rectangle on all four sides, even sides not drawn, so it ends count
    // pixels smaller each way; a count of zero or less leaves it unchanged.
    for (int i = 0; i < count; ++i) {
        DrawFrameSides(painter, rect, upperLeft, sides, lowerRight);
        rect.adjust(1, 1, -1, -1);
    }
}

void TTaxPanel::drawBevel(QPainter& painter, QRect& rect, TPanelBevel bevel) const
{
    // Lowered puts the dark shade top-left and the light one bottom-right, raised the reverse; a
    // space bevel is a blank window-coloured band; none leaves the rectangle as it is.
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    switch (bevel) {
    case TPanelBevel::bvNone:
        return;
    case TPanelBevel::bvLowered:
        DrawFrameLines(painter, rect, shadow, m_bevelSides, m_bevelWidth, highlight);
        return;
    case TPanelBevel::bvRaised:
        DrawFrameLines(painter, rect, highlight, m_bevelSides, m_bevelWidth, shadow);
        return;
    case TPanelBevel::bvSpace: {
        const QColor window = palette().color(QPalette::Window);
        DrawFrameLines(painter, rect, window, m_bevelSides, m_bevelWidth, window);
        return;
    }
    }
}

TTaxPanel::FittedCaption TTaxPanel::FitCaption(const QString& caption, const QFont& font, int width)
{
    QFont drawn = font;
    QString text = caption;
    // Shrinking always takes at least one point, then stops once the caption is narrower or the
    // size is under 8, so 12 points can end at 7 and 8 points steps once to 7.
    if (textWidth(drawn, text) >= width) {
        do {
            drawn.setPointSizeF(drawn.pointSizeF() - 1);
        } while (textWidth(drawn, text) >= width && drawn.pointSizeF() >= 8);
    }
    const QString ellipsis = QStringLiteral("... ");
    // Cutting happens only if the ellipsis alone fits, otherwise the caption overflows whole; with
    // a 50 pixel width and a 12 pixel ellipsis, characters come off until the text is under 38
    // pixels, possibly leaving only the ellipsis.
    if (textWidth(drawn, text) >= width && textWidth(drawn, ellipsis) < width) {
        while (!text.isEmpty() && textWidth(drawn, ellipsis) + textWidth(drawn, text) >= width)
            text.chop(1);
        text += ellipsis;
    }
    return {text, drawn.pointSizeF()};
}

void TTaxPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Each stage shrinks r: the black-bordered sides, the outer bevel, PanelBorderWidth lines in
    // the border colour on the bevel sides, then the inner bevel.
    QRect r = rect();
    DrawFrameSides(painter, r, Qt::black, m_borderSides, Qt::black);
    r = shrunkOn(r, m_borderSides);
    drawBevel(painter, r, m_bevelOuter);
    if (m_borderWidth > 0)
        DrawFrameLines(painter, r, m_borderColor, m_bevelSides, m_borderWidth, m_borderColor);
    drawBevel(painter, r, m_bevelInner);

    // Masking each channel with 0x11 leaves only 0, 1, 16 or 17, so a white box hatches in
    // (17,17,17); the hatch covers the inner area and the whole widget outline.
    if (m_fillMethod == TFillMethod::fmPattern) {
        // A very dark shade of the box's colour, as the paper form hatches unused boxes.
        const QColor dark(m_color.red() & 0x11, m_color.green() & 0x11, m_color.blue() & 0x11);
        painter.fillRect(r, m_color);
        painter.fillRect(r, QBrush(dark, m_fillStyle));
        painter.setBrush(QBrush(dark, m_fillStyle));
        painter.drawRect(0, 0, width() - 1, height() - 1);
        painter.setBrush(Qt::NoBrush);
        // No caption is drawn, so drawnCaption() reads empty and the size is 0.
        m_drawnCaption.clear();
        m_drawnPointSize = 0;
        m_drawnCaptionRect = QRect();
        return;
    }

    painter.fillRect(r, m_color);
    painter.setBrush(Qt::NoBrush);
    // The caption is fitted to the width it is drawn in, inside the frame and the text offset.
    const FittedCaption fitted = FitCaption(m_caption, font(), r.width() - m_horzTextOffset);
    QFont drawn = font();
    drawn.setPointSizeF(fitted.pointSize);
    painter.setFont(drawn);
    painter.setPen(m_captionColor);
    const int h = painter.fontMetrics().height();
    QRect textRect = r;
    // Centring sets the top to (43 + 2 - 14) / 2 = 15 for r from 2 to 42 and a 14 pixel line;
    // bottom alignment leaves one pixel under the line.
    switch (m_verticalAlignment) {
    case TVerticalAlignment::vaCenter:
        textRect.setTop((r.bottom() + 1 + r.top() - h) / 2);
        textRect.setBottom(textRect.top() + h - 1);
        break;
    case TVerticalAlignment::vaBottom:
        textRect.setTop(r.bottom() + 1 - h - 1);
        break;
    case TVerticalAlignment::vaTop:
        break;
    }
    // The right edge is pulled back by the offset again, so the text width matches the width given
    // to FitCaption.
    textRect.translate(m_horzTextOffset, m_vertTextOffset);
    textRect.setRight(textRect.right() - m_horzTextOffset);
    // Vertical placement is already in textRect, so only the horizontal alignment is taken.
    painter.drawText(
        textRect, int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine,
        fitted.text);
    m_drawnCaption = fitted.text;
    m_drawnPointSize = fitted.pointSize;
    m_drawnCaptionRect = textRect;

    // Sizes are compared first so labels already at the fitted size keep their font.
    if (m_broadcastFontSize) {
        for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (label->font().pointSizeF() != fitted.pointSize) {
                QFont labelFont = label->font();
                labelFont.setPointSizeF(fitted.pointSize);
                label->setFont(labelFont);
            }
        }
    }
}
