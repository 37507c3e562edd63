/*
 * Tests TLEDCheckBox, a check box that paints an LED in a colour chosen by its state, and the free
 * functions LedColor and LedRect that compute that colour and the LED's rectangle. One table
 * checks the colour for each of the three states. The paint test grabs the widget and samples the
 * pixel at the centre of LedRect. The TogglingTest fixture shows and activates a window so that
 * mouse, key and accelerator input reaches the box.
 */
#include "controls/LedCheckBox.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// The paint test expects these as the box's default lit and unlit colours.
const QColor red(255, 0, 0);
const QColor maroon(128, 0, 0);

TEST(LEDCheckBox, LedColour)
{
    struct Case
    {
        const char* name;
        QColor lit;
        QColor unlit;
        int state;
        QColor expected;
    };
    // State 0 gives the unlit colour, state 1 the lit colour, and state 2 a per-channel value
    // between the two, also when lit is darker than unlit. The expected values pin the exact
    // rounding.
    const Case cases[] = {
        {"unchecked", red, maroon, 0, maroon},
        {"checked", red, maroon, 1, red},
        {"grey: halfway, rounded up from 64.1", red, maroon, 2, QColor(192, 0, 0)},
        {"grey from black to white", Qt::white, Qt::black, 2, QColor(129, 129, 129)},
        {"grey when lit is darker", QColor(0, 0, 0), QColor(200, 100, 1), 2, QColor(99, 49, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, LedColor(c.lit, c.unlit, c.state)) << c.name;
}

TEST(LEDCheckBox, PaintsTheLedInItsStateColour)
{
    for (TLEDShape shape : {TLEDShape::Square, TLEDShape::Round}) {
        for (int state : {0, 1, 2}) {
            TLEDCheckBox box;
            box.setCaption(QStringLiteral("&Show grid"));
            box.setShape(shape);
            box.setState(state);
            const QImage image = box.grab().toImage();
            // A box with this caption has a default size of 113 x 17.
            EXPECT_EQ(QSize(113, 17), image.size());
            const QPoint middle = LedRect(box.size()).center();
            EXPECT_EQ(LedColor(red, maroon, state), QColor(image.pixel(middle)))
                << "shape " << int(shape) << " state " << state;
        }
    }
    // The LED stays 14 x 13 at x 1 and moves down as the box gets taller: its top is at 2 for
    // height 17 and at 14 for height 40.
    EXPECT_EQ(QRect(1, 2, 14, 13), LedRect(QSize(113, 17)));
    EXPECT_EQ(QRect(1, 14, 14, 13), LedRect(QSize(113, 40)));
}

TEST(LEDCheckBox, StateChangesFireClick)
{
    TLEDCheckBox box;
    QSignalSpy clicks(&box, &TCheckBoxBase::clicked);
    EXPECT_EQ(0, box.state());
    // setState emits clicked only on a real change: 0 to 2 and 2 to 1 emit, the repeated
    // setState(2) does not, which gives 2 signals. State 2 reads as not checked.
    box.setState(2);
    EXPECT_FALSE(box.checked());
    box.setState(2);
    box.setChecked(true);
    EXPECT_EQ(1, box.state());
    EXPECT_EQ(2, clicks.size());
}

class TogglingTest : public ::testing::Test
{
protected:
    TogglingTest()
    {
        window.resize(200, 100);
        box = new TLEDCheckBox(&window);
        box->setCaption(QStringLiteral("&Enter key = Tab key"));
        box->move(10, 10);
        window.show();
        QApplication::setActiveWindow(&window);
        // The window must be active for focus and key events to reach the box.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    TLEDCheckBox* box;
};

TEST_F(TogglingTest, Mouse)
{
    const QPoint inside(50, 8);
    // A press only gives focus and the pressed look; the toggle happens on release inside the box.
    QTest::mousePress(box, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(box->pressedLook());
    EXPECT_FALSE(box->checked());
    QTest::mouseRelease(box, Qt::LeftButton, {}, inside);
    EXPECT_FALSE(box->pressedLook());
    EXPECT_TRUE(box->checked());

    // Leaving with the button held drops the pressed look; releasing outside does not toggle.
    QTest::mousePress(box, Qt::LeftButton, {}, inside);
    // The move event is built by hand so that it carries the held left button.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 8), box->mapToGlobal(QPointF(150, 8)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    EXPECT_FALSE(box->pressedLook());
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(150, 8));
    EXPECT_TRUE(box->checked());

    // A double click is one more press: two toggles in all.
    QTest::mouseDClick(box, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(box->checked());
    // The right button does not toggle.
    QTest::mouseClick(box, Qt::RightButton, {}, inside);
    EXPECT_TRUE(box->checked());
}

TEST_F(TogglingTest, KeyboardAndAccelerator)
{
    box->setFocus();
    // Space shows the pressed look while held and toggles on release.
    QTest::keyPress(box, Qt::Key_Space);
    EXPECT_TRUE(box->pressedLook());
    EXPECT_FALSE(box->checked());
    QTest::keyRelease(box, Qt::Key_Space);
    EXPECT_FALSE(box->pressedLook());
    EXPECT_TRUE(box->checked());

    // Another key while space is down cancels the toggle.
    QTest::keyPress(box, Qt::Key_Space);
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_FALSE(box->pressedLook());
    QTest::keyRelease(box, Qt::Key_Space);
    EXPECT_TRUE(box->checked());

    auto* other = new TLEDCheckBox(&window);
    other->show();
    other->setFocus();
    // Alt+E matches the "&Enter" accelerator. It toggles the box off and moves focus to it, away
    // from the other box.
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    EXPECT_FALSE(box->checked());
    EXPECT_TRUE(box->hasFocus());
}

} // namespace
