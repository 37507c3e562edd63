/*
 * Sets an integer position from the pointer or the keys, and draws it as a round knob.
 * TRangeControl keeps min below max, clamps the position, emits changed and copies the number into
 * an optional text control. Subclasses supply hitTest and positionAt. TRotaryKnob builds its
 * geometry from the free functions here. They turn a widget size into a face, a pointer offset
 * into a dial angle, an angle into a position, and a position back into the indicator dot. Each
 * repaint moves the knob's lighting one phase step.
 */
#include "RotaryKnob.h"

#include "ColorShades.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <cmath>

namespace {
// Converts the radians from atan into degrees.
constexpr double degreesPerRadian = 57.3;
constexpr double pi = 3.14159265358979323846;

// Halves go to the even neighbour, as the dial's arithmetic always rounded.
int roundEven(double value)
{
    // nearbyint follows the current rounding mode, which defaults to nearest-even: 2.5 gives 2 and
    // 3.5 gives 4.
    return int(std::nearbyint(value));
}
} // namespace

KnobFace RotaryKnobFace(const QSize& size)
{
    // A 30x30 widget gives a = b = 27, radius 13, bounds (0, 0, 27, 27) and centre (13, 13). A
    // 40x30 widget gives the same circle moved right to x = 5.
    const int a = size.width() - 3;
    const int b = size.height() - 3;
    const int m = std::max(0, std::min(a, b));
    KnobFace face;
    face.radius = m / 2;
    face.bounds = QRect((a - m) / 2, (b - m) / 2, m, m);
    face.centre = QPoint(face.bounds.left() + face.radius, face.bounds.top() + face.radius);
    return face;
}

int KnobDialAngle(int dx, int dy)
{
    // Straight up is 180. Straight down, and the centre itself, are 0.
    if (dx == 0)
        return dy < 0 ? 180 : 0;
    // t is the angle from the horizontal, 0 to 90. For dx = 10, dy = 10: atan(1) * 57.3 = 45.0, so
    // t = 45, and dx > 0 with dy > 0 gives 315. For dx = -10, dy = 10 the result is 90 - 45 = 45.
    const int t = std::abs(roundEven(std::atan(double(dy) / dx) * degreesPerRadian));
    if (dx > 0)
        return dy > 0 ? t + 270 : 270 - t;
    return dy < 0 ? t + 90 : 90 - t;
}

int KnobPositionForAngle(int angle, int min, int max)
{
    // Integer division truncates toward zero. With min 0 and max 10: angle 180 gives 1450 / 290 =
    // 5, angle 20 gives -150 / 290 = 0, and angle 340 gives 3050 / 290 = 10. The upper bound
    // max(min, max) keeps clamp valid when the range is inverted.
    const int position = min + (max - min) * (angle - 35) / 290;
    return std::clamp(position, min, std::max(min, max));
}

QPoint KnobIndicatorCentre(const KnobFace& face, int position, int min, int max)
{
    // A zero or inverted range uses a span of 1 so the division stays defined.
    const double span = max > min ? max - min : 1;
    const double dial = (position - min) * 290 / span + 35;
    // Dial angles run clockwise from straight down; screen angles run from the right with y
    // downwards. For a midway position, dial 180 maps to screen 270, where sin is -1, so with
    // radius 13 the dot sits 9 pixels above the centre.
    const double screenAngle = (dial > 270 ? dial - 270 : dial + 90) * pi / 180;
    const double reach = 0.7 * face.radius;
    return {face.centre.x() + roundEven(std::cos(screenAngle) * reach),
            face.centre.y() + roundEven(std::sin(screenAngle) * reach)};
}

int KnobIndicatorRadius(int faceRadius)
{
    // One sixth of the face radius, but at least 1: a radius of 13 gives 2.
    return std::max(1, faceRadius / 6);
}

// --- TRangeControl ---

TRangeControl::TRangeControl(QWidget* parent) : QWidget(parent)
{
    setBackgroundRole(QPalette::Button);
    // paintEvent fills every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void TRangeControl::keepRange()
{
    // A max at or below min pulls min down to max - 1, so setMin(20) with max 10 leaves min at 9.
    if (m_max <= m_min)
        m_min = m_max - 1;
}

void TRangeControl::setMin(int min)
{
    if (min == m_min)
        return;
    m_min = min;
    keepRange();
    // Clamps the current position into the new range; changed fires only if the position moved.
    setPosition(m_position);
}

void TRangeControl::setMax(int max)
{
    if (max == m_max)
        return;
    m_max = max;
    keepRange();
    setPosition(m_position);
}

void TRangeControl::setPosition(int position)
{
    position = std::clamp(position, m_min, m_max);
    // changed and the text control update only on a real change, but update runs either way.
    if (position != m_position) {
        m_position = position;
        Q_EMIT changed();
        showPosition();
    }
    update();
}

void TRangeControl::setControl(QWidget* control)
{
    m_control = control;
    showPosition();
}

void TRangeControl::showPosition()
{
    // Works for any widget with a "text" property. QPointer makes this null once that widget is
    // deleted.
    if (m_control)
        m_control->setProperty("text", QString::number(m_position));
}

void TRangeControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Other buttons, and presses outside the hit area, go to QWidget and start no drag.
    if (event->button() != Qt::LeftButton || !hitTest(point)) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_captured = true;
    setPosition(positionAt(point));
}

void TRangeControl::mouseMoveEvent(QMouseEvent* event)
{
    // While captured, moves keep setting the position even outside the face.
    if (m_captured)
        setPosition(positionAt(event->position().toPoint()));
}

void TRangeControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_captured = false;
    QWidget::mouseReleaseEvent(event);
}

void TRangeControl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        // setPosition clamps each step, so Left at min only repaints.
        setPosition(m_position - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        setPosition(m_position + 1);
        break;
    case Qt::Key_Home:
        setPosition(m_min);
        break;
    case Qt::Key_End:
        setPosition(m_max);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// --- TRotaryKnob ---

TRotaryKnob::TRotaryKnob(QWidget* parent) : TRangeControl(parent)
{
    resize(30, 30);
}

void TRotaryKnob::setIndicatorColor(const QColor& color)
{
    if (color == m_indicator)
        return;
    m_indicator = color;
    update();
}

bool TRotaryKnob::hitTest(const QPoint& point) const
{
    const KnobFace face = RotaryKnobFace(size());
    const QPoint offset = point - face.centre;
    // Inside or on the circle, compared in squared pixels.
    return offset.x() * offset.x() + offset.y() * offset.y() <= face.radius * face.radius;
}

int TRotaryKnob::positionAt(const QPoint& point) const
{
    const KnobFace face = RotaryKnobFace(size());
    const QPoint offset = point - face.centre;
    return KnobPositionForAngle(KnobDialAngle(offset.x(), offset.y()), min(), max());
}

void TRotaryKnob::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Button));

    const KnobFace face = RotaryKnobFace(size());
    const QColor shadow = palette().color(QPalette::Dark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Darken(shadow, 25));
    // The shadow disc sits 3 pixels down and right, in the room RotaryKnobFace leaves.
    painter.drawEllipse(face.bounds.translated(3, 3));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawEllipse(face.bounds);

    // Light from the upper left: two shaded and two lit sectors, their edges at the light angle.
    const int light = 45 - m_phase;
    const auto sector = [&](int from, int to, const QColor& color) {
        painter.setBrush(color);
        painter.drawPie(face.bounds, from * 16, (to - from) * 16);
    };
    sector(light, 90, shadow);
    sector(180 + light, 270, shadow);
    const QColor highlight = palette().color(QPalette::Light);
    sector(180 - light, 180, highlight);
    sector(360 - light, 360, highlight);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(Darken(shadow, 50));
    painter.drawEllipse(face.bounds);

    const int dot = KnobIndicatorRadius(face.radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_indicator);
    painter.drawEllipse(KnobIndicatorCentre(face, position(), min(), max()), dot, dot);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }

    // Paints see phases 0, 2, 4, 6, 8, 6, 4, 2, 0, 2 and so on, because 10 resets to 6 going down
    // and -2 resets to 2 going up.
    m_phase += m_phaseStep;
    if (m_phase > 9) {
        m_phase = 6;
        m_phaseStep = -2;
    } else if (m_phase < 0) {
        m_phase = 2;
        m_phaseStep = 2;
    }
}
