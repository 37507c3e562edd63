/*
 * Tests the rotary knob's drawing geometry, its mapping from a pointer angle to a position, and
 * the range control behind it. That control clamps positions, mirrors them into an attached line
 * edit and reacts to mouse, keys and repaints. The pure functions are checked with table cases,
 * and the mouse test reuses RotaryKnobFace to find the centre it aims at. Each widget test sets
 * the maximum before the minimum, because a minimum not below the current maximum is pushed under
 * it.
 */
#include "controls/RotaryKnob.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

TEST(RotaryKnob, FaceGeometry)
{
    struct Case
    {
        const char* name;
        QSize size;
        QRect bounds;
        int radius;
        QPoint centre;
    };
    // The cases expect a square face of the shorter side less 3, centred along the longer side.
    // For 40 x 30 the side is 27, placed (40 - 30) / 2 = 5 across, with radius 27 / 2 = 13 and
    // centre x 5 + 13 = 18.
    const Case cases[] = {
        {"default 30 x 30", QSize(30, 30), QRect(0, 0, 27, 27), 13, QPoint(13, 13)},
        {"wider than high", QSize(40, 30), QRect(5, 0, 27, 27), 13, QPoint(18, 13)},
        {"higher than wide", QSize(20, 31), QRect(0, 5, 17, 17), 8, QPoint(8, 13)},
    };
    for (const Case& c : cases) {
        const KnobFace face = RotaryKnobFace(c.size);
        EXPECT_EQ(c.bounds, face.bounds) << c.name;
        EXPECT_EQ(c.radius, face.radius) << c.name;
        EXPECT_EQ(c.centre, face.centre) << c.name;
    }
}

TEST(RotaryKnob, PointerToPosition)
{
    // The print delay knob: 10 to 60 seconds.
    struct Case
    {
        const char* name;
        int dx;
        int dy;
        int angle;
        int position;
    };
    // Angles run from straight down at 0 through left, up and right. The usable arc covers 35 to
    // 325 degrees; below it the position is the minimum and above it the maximum. Inside it,
    // position = 10 + 50 * (angle - 35) / 290, truncated, so 90 degrees gives 10 + 2750 / 290 =
    // 19.
    const Case cases[] = {
        {"straight up", 0, -10, 180, 35},
        {"straight down: dead zone", 0, 10, 0, 10},
        {"left", -10, 0, 90, 19},
        {"right", 10, 0, 270, 50},
        {"upper left", -10, -10, 135, 27},
        {"upper right", 10, -10, 225, 42},
        {"lower left, start of the arc", -10, 7, 55, 13},
        {"lower left, dead zone", -2, 10, 11, 10},
        {"lower right, dead zone", 2, 10, 349, 60},
        {"lower right, end of the arc", 10, 7, 305, 56},
        {"right, slightly down", 10, 1, 276, 51},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.angle, KnobDialAngle(c.dx, c.dy)) << c.name;
        EXPECT_EQ(c.position, KnobPositionForAngle(c.angle, 10, 60)) << c.name;
    }
    // Pins the middle case by hand: straight up lies 180 - 35 = 145 degrees into the 290-degree
    // arc, which is half of the 50-second range.
    EXPECT_EQ(35, 10 + 50 * 145 / 290);
}

TEST(RotaryKnob, IndicatorGeometry)
{
    const KnobFace face = RotaryKnobFace(QSize(30, 30));
    struct Case
    {
        const char* name;
        int position;
        QPoint centre;
    };
    // The indicator sits 9 pixels from the centre (13, 13) along the position's angle. The
    // minimum, at 35 degrees, lands at (13 - 5, 13 + 7) = (8, 20) after rounding.
    const Case cases[] = {
        {"minimum: lower left", 10, QPoint(8, 20)},
        {"middle: straight up", 35, QPoint(13, 4)},
        {"maximum: lower right", 60, QPoint(18, 20)},
        {"quarter: left", 22, QPoint(4, 11)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.centre, KnobIndicatorCentre(face, c.position, 10, 60)) << c.name;
    // The dot shrinks with the face: a radius 13 face gets 2 and a radius 5 face gets 1.
    EXPECT_EQ(2, KnobIndicatorRadius(13));
    EXPECT_EQ(1, KnobIndicatorRadius(5));
}

TEST(RangeControl, KeepsThePositionInRange)
{
    TRotaryKnob knob;
    QLineEdit seconds;
    // Attaching the line edit shows the current position at once, and that position starts at 5.
    knob.setControl(&seconds);
    EXPECT_EQ(QStringLiteral("5"), seconds.text());
    QSignalSpy changes(&knob, &TRangeControl::changed);

    // Against the default maximum, 10 cannot stay as the minimum: it becomes 9, and the position
    // rises from 5 to meet it.
    knob.setMin(10);
    EXPECT_EQ(9, knob.min()); // a minimum not below the maximum gives way
    EXPECT_EQ(9, knob.position());
    knob.setMax(60);
    knob.setMin(10);
    EXPECT_EQ(10, knob.position());
    EXPECT_EQ(QStringLiteral("10"), seconds.text());
    // changed must fire only when the position really moves, so setting the current value again
    // leaves the spy's count unchanged.
    const qsizetype before = changes.size();
    knob.setPosition(10);
    EXPECT_EQ(before, changes.size());
    // Out-of-range positions clamp to the nearer bound, and the line edit shows the clamped value.
    knob.setPosition(99);
    EXPECT_EQ(60, knob.position());
    EXPECT_EQ(QStringLiteral("60"), seconds.text());
    knob.setPosition(-5);
    EXPECT_EQ(10, knob.position());
    // Lowering the maximum under the minimum pulls the minimum to one below it, 4, and the
    // position down to the new maximum.
    knob.setMax(5);
    EXPECT_EQ(4, knob.min());
    EXPECT_EQ(5, knob.position());
}

TEST(RangeControl, MouseSetsThePosition)
{
    TRotaryKnob knob;
    knob.setMax(60);
    knob.setMin(10);
    knob.setPosition(20);
    knob.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&knob));
    // The centre is computed as in FaceGeometry, so the offsets below map to known angles.
    const QPoint centre = RotaryKnobFace(knob.size()).centre;

    // A press outside the face's circle does nothing, and moves without it neither.
    QTest::mousePress(&knob, Qt::LeftButton, {}, QPoint(28, 1));
    EXPECT_EQ(20, knob.position());
    QTest::mouseRelease(&knob, Qt::LeftButton, {}, QPoint(28, 1));

    // (0, -8) from the centre is straight up, 180 degrees, which is the middle position 35.
    QTest::mousePress(&knob, Qt::LeftButton, {}, centre + QPoint(0, -8));
    EXPECT_EQ(35, knob.position());
    // While captured, even a move outside the face turns the knob.
    QMouseEvent drag(QEvent::MouseMove, QPointF(centre + QPoint(40, 0)),
                     knob.mapToGlobal(QPointF(centre + QPoint(40, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // The hand-built move carries the held left button in its buttons. A point 40 pixels right of
    // the centre is at 270 degrees, which is position 50.
    QApplication::sendEvent(&knob, &drag);
    EXPECT_EQ(50, knob.position());
    QTest::mouseRelease(&knob, Qt::LeftButton, {}, centre + QPoint(40, 0));
    // After the release, a move with no button held must leave the position at 50, even though
    // (-8, 0) lies inside the face.
    QMouseEvent hover(QEvent::MouseMove, QPointF(centre + QPoint(-8, 0)),
                      knob.mapToGlobal(QPointF(centre + QPoint(-8, 0))), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&knob, &hover);
    EXPECT_EQ(50, knob.position());
}

TEST(RangeControl, KeysStepThePosition)
{
    struct Case
    {
        const char* name;
        Qt::Key key;
        int position;
    };
    // From 20, the arrow keys step by one and Home and End jump to the bounds; any other key is
    // ignored.
    const Case cases[] = {
        {"right steps up", Qt::Key_Right, 21},        {"up steps up", Qt::Key_Up, 21},
        {"left steps down", Qt::Key_Left, 19},        {"down steps down", Qt::Key_Down, 19},
        {"home takes the minimum", Qt::Key_Home, 10}, {"end takes the maximum", Qt::Key_End, 60},
        {"another key leaves it", Qt::Key_A, 20},
    };
    for (const Case& c : cases) {
        // A fresh knob for each case keeps one key's effect from carrying into the next.
        TRotaryKnob knob;
        knob.setMax(60);
        knob.setMin(10);
        knob.setPosition(20);
        // The knob must take focus by both tab and click so that keys can reach it.
        EXPECT_EQ(Qt::StrongFocus, knob.focusPolicy()) << c.name;
        QTest::keyClick(&knob, c.key);
        EXPECT_EQ(c.position, knob.position()) << c.name;
    }
}

TEST(RotaryKnob, LightSwingsWithEachRepaint)
{
    TRotaryKnob knob;
    // Each grab repaints once, and the phase moves by 2, bouncing between 0 and 8: up to 8, back
    // down to 0, then up again.
    const int expected[] = {2, 4, 6, 8, 6, 4, 2, 0, 2, 4};
    for (int phase : expected) {
        knob.grab();
        EXPECT_EQ(phase, knob.lightPhase());
    }
}

} // namespace
