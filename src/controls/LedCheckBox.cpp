/*
 * Draws and drives LED-style check boxes. LedColor and LedRect give the lamp's colour and
 * position. TTogglerBase turns mouse, space and accelerator input into one toggle() call, and
 * TCheckBoxBase makes that call flip its state and emit clicked(). TLEDCheckBox then paints the
 * caption and lamp from that state. Mouse and space input only set a pressed look until release;
 * the toggle happens on the release, so dragging off the control or pressing another key cancels
 * it.
 */
#include "LedCheckBox.h"

#include "ColorShades.h"

#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <cmath>

QColor LedColor(const QColor& lit, const QColor& unlit, int state)
{
    if (state == 1)
        return lit;
    if (state != 2)
        return unlit;
    // 99 is odd, so a multiply-divide here never meets a half to round.
    const auto halfway = [](int from, int to) {
        // For unlit red 128 and lit 255 the step is 127 * 50 / 99 = 64.14, rounded to 64, giving
        // 192.
        return from + int(std::lround((to - from) * 50 / 99.0));
    };
    return QColor(halfway(unlit.red(), lit.red()), halfway(unlit.green(), lit.green()),
                  halfway(unlit.blue(), lit.blue()));
}

QRect LedRect(const QSize& controlSize)
{
    // For a control 17 pixels high the box covers x 1 to 14 and y 2 to 14 (17 / 2 - 6 = 2); the
    // caption starts at x 18 to clear it.
    return QRect(1, controlSize.height() / 2 - 6, 14, 13);
}

// --- TTogglerBase ---

TTogglerBase::TTogglerBase(QWidget* parent) : QWidget(parent)
{
    resize(113, 17);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTogglerBase::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // The old accelerator is released before a new one is grabbed, so the previous letter no
    // longer toggles the control; with no "&" the id becomes 0.
    if (m_shortcutId)
        releaseShortcut(m_shortcutId);
    const QKeySequence accelerator = QKeySequence::mnemonic(caption);
    m_shortcutId = accelerator.isEmpty() ? 0 : grabShortcut(accelerator);
    update();
}

void TTogglerBase::setPressedLook(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    update();
}

bool TTogglerBase::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(event)->shortcutId() == m_shortcutId) {
        // The shortcut is consumed even while disabled, so it reaches no other widget, but it
        // toggles only when enabled.
        if (isEnabled()) {
            setFocus(Qt::ShortcutFocusReason);
            toggle();
        }
        return true;
    }
    return QWidget::event(event);
}

void TTogglerBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    m_mouseDown = true;
    // The pressed look shows only while the pointer is inside; the toggle waits for the release.
    setPressedLook(rect().contains(event->position().toPoint()));
}

void TTogglerBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click acts as a press, so its release toggles again: a double
    // click flips the state twice.
    mousePressEvent(event);
}

void TTogglerBase::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mouseDown)
        setPressedLook(rect().contains(event->position().toPoint()));
}

void TTogglerBase::mouseReleaseEvent(QMouseEvent* event)
{
    // Releases without a matching left press pass on, so a press that began elsewhere cannot
    // toggle.
    if (event->button() != Qt::LeftButton || !m_mouseDown) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_mouseDown = false;
    setPressedLook(false);
    if (rect().contains(event->position().toPoint()))
        toggle();
}

void TTogglerBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        // Auto-repeat presses are swallowed, so holding space toggles once, on release.
        if (!event->isAutoRepeat()) {
            m_spaceDown = true;
            setPressedLook(true);
        }
        return;
    }
    // Any other key cancels a pending space toggle.
    m_spaceDown = false;
    setPressedLook(false);
    QWidget::keyPressEvent(event);
}

void TTogglerBase::keyReleaseEvent(QKeyEvent* event)
{
    // m_spaceDown rejects a release whose press was cancelled or went to another widget.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_spaceDown) {
        m_spaceDown = false;
        setPressedLook(false);
        toggle();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TTogglerBase::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void TTogglerBase::focusOutEvent(QFocusEvent* event)
{
    // Losing focus while space is held cancels the toggle.
    m_spaceDown = false;
    setPressedLook(false);
    update();
    QWidget::focusOutEvent(event);
}

// --- TCheckBoxBase ---

TCheckBoxBase::TCheckBoxBase(QWidget* parent) : TTogglerBase(parent) {}

void TCheckBoxBase::setState(int state)
{
    // clicked() fires on every change, whether from input or from code. The value is not
    // range-checked: LedColor draws anything but 1 and 2 as unlit.
    if (state == m_state)
        return;
    m_state = state;
    update();
    Q_EMIT clicked();
}

// --- TLEDCheckBox ---

TLEDCheckBox::TLEDCheckBox(QWidget* parent) : TCheckBoxBase(parent) {}

void TLEDCheckBox::setShape(TLEDShape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void TLEDCheckBox::setLitColor(const QColor& color)
{
    if (color == m_lit)
        return;
    m_lit = color;
    update();
}

void TLEDCheckBox::setUnlitColor(const QColor& color)
{
    if (color == m_unlit)
        return;
    m_unlit = color;
    update();
}

void TLEDCheckBox::setIgnoreEnabled(bool ignore)
{
    if (ignore == m_ignoreEnabled)
        return;
    m_ignoreEnabled = ignore;
    update();
}

void TLEDCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(backgroundRole()));

    const QRect textArea(18, 0, std::max(0, width() - 18), height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    QColor textColor = palette().color(QPalette::Active, QPalette::WindowText);
    // The text is lightened from the active text colour, not taken from the disabled palette.
    if (!isEnabled() && !m_ignoreEnabled)
        textColor = Lighten(textColor, 50);
    painter.setPen(textColor);
    QRect textBounds;
    painter.drawText(textArea, flags, caption(), &textBounds);
    if (hasFocus() && !caption().isEmpty()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame hugs the text actually drawn, widened by a pixel at each side and below.
        focus.rect = textBounds.adjusted(-1, 0, 1, 1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }

    const QColor led = LedColor(m_lit, m_unlit, state());
    const QColor light = Lighten(led, 50);
    const QColor dark = Darken(led, 50);
    const QRect box = LedRect(size());
    if (m_shape == TLEDShape::Round) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(box).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(light, 2));
        // Angles are in sixteenths of a degree: the light arc runs from 45 to 225 degrees over the
        // top left, and the dark arc covers the other half.
        painter.drawArc(ring, 45 * 16, 180 * 16);
        painter.setPen(QPen(dark, 2));
        painter.drawArc(ring, 225 * 16, 180 * 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(led);
        painter.drawEllipse(QRectF(box).adjusted(2, 2, -2, -2));
        return;
    }
    // Two bevelled frames, light at the top and left, dark at the bottom and right.
    const auto frame = [&painter, &light, &dark](const QRect& r) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
    };
    frame(box);
    // A second frame one pixel inside gives a 2-pixel bevel; the inner 10 by 9 box takes the lamp
    // colour.
    frame(box.adjusted(1, 1, -1, -1));
    painter.fillRect(box.adjusted(2, 2, -2, -2), led);
}
