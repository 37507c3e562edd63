/*
 * Draws a flat push button with a solid drop shadow. TButtonBase passes each paint to drawButton
 * with the pressed state. ShadowButtonGeometry places the face and shadow for that state.
 * TShadowButton then paints the face, border, optional tiled bitmap, focus frame and text. Its
 * setters repaint only when the value actually changes. NewTabStepButton builds the fixed-size
 * arrow button used to step between tabs.
 */
#include "ShadowButton.h"

#include "ColorShades.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

TButtonBase::TButtonBase(QWidget* parent) : QPushButton(parent)
{
    // drawButton fills the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TButtonBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawButton(painter, isDown());
}

ShadowButtonLayout ShadowButtonGeometry(const QSize& size, int shadowOffset, bool pressed)
{
    // For 40x20 with offset 4, lowered is (4, 4, 36, 16). Released, the face is (0, 0, 36, 16)
    // with the shadow at lowered. Pressed, the face takes lowered and the shadow is an empty
    // QRect.
    const QRect lowered(shadowOffset, shadowOffset, size.width() - shadowOffset,
                        size.height() - shadowOffset);
    if (pressed)
        return {QRect(), lowered};
    return {lowered, lowered.translated(-shadowOffset, -shadowOffset)};
}

TShadowButton::TShadowButton(QWidget* parent)
    : TButtonBase(parent), m_shadow(QApplication::palette().color(QPalette::Dark))
{
}

void TShadowButton::setBorderColor(const QColor& color)
{
    if (color == m_border)
        return;
    m_border = color;
    update();
}

void TShadowButton::setFaceColor(const QColor& color)
{
    if (color == m_face)
        return;
    m_face = color;
    update();
}

void TShadowButton::setShadowColor(const QColor& color)
{
    if (color == m_shadow)
        return;
    m_shadow = color;
    update();
}

void TShadowButton::setShadowOffset(int offset)
{
    // An offset of 0 makes the face fill the button and puts the shadow right behind it.
    offset = std::max(0, offset);
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

void TShadowButton::setTextAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

void TShadowButton::setBitmap(const QPixmap& bitmap)
{
    m_bitmap = bitmap;
    update();
}

void TShadowButton::drawButton(QPainter& painter, bool pressed)
{
    const bool enabled = isEnabled();
    // A disabled button lightens border, face and text by 50; the shadow keeps its colour.
    const QColor border = enabled ? m_border : Lighten(m_border, 50);
    const QColor face = enabled ? m_face : Lighten(m_face, 50);
    QColor text = palette().color(QPalette::Active, QPalette::ButtonText);
    if (!enabled)
        text = Lighten(text, 50);

    painter.fillRect(rect(), palette().color(QPalette::Button));
    const ShadowButtonLayout layout = ShadowButtonGeometry(size(), m_offset, pressed);
    if (!layout.shadow.isEmpty())
        painter.fillRect(layout.shadow, m_shadow);

    const QRect faceRect = layout.face;
    painter.fillRect(faceRect, face);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // The adjustment keeps the one-pixel outline inside the face; a default button gets a second
    // outline one pixel further in.
    painter.drawRect(faceRect.adjusted(0, 0, -1, -1));
    if (isDefault())
        painter.drawRect(faceRect.adjusted(1, 1, -2, -2));
    if (!m_bitmap.isNull()) {
        painter.save();
        painter.setClipRect(faceRect);
        // The bitmap is tiled across the whole face, clipped to it, and drawn before the focus
        // frame and text so those stay on top.
        painter.drawTiledPixmap(faceRect, m_bitmap);
        painter.restore();
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = faceRect.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    painter.save();
    painter.setClipRect(faceRect);
    painter.setPen(text);
    // A 4-pixel inner margin. Vertical centring is fixed; horizontal placement comes from
    // m_alignment. TextShowMnemonic draws an ampersand as an underline.
    painter.drawText(faceRect.adjusted(4, 4, -4, -4),
                     int(m_alignment) | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                     QPushButton::text());
    painter.restore();
}

TShadowButton* NewTabStepButton(TabStep step, QWidget* parent)
{
    auto* button = new TShadowButton(parent);
    button->setText(step == TabStep::Prior ? QStringLiteral("\u25C4") : QStringLiteral("\u25BA"));
    button->setAutoDefault(false);
    // Room for the arrow and the shadow below and right of the face.
    const int height = button->fontMetrics().height() + 2 * 4 + button->shadowOffset();
    button->setFixedSize(height + 8, height);
    return button;
}
