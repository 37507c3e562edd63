/*
 * Tests the shadow button, which draws a face over an offset shadow, and the colour helpers it
 * uses for disabled shading. ShadowButtonGeometry is checked on its own first. Grabbed images of
 * real buttons are then probed pixel by pixel to confirm the painting matches that geometry when
 * released, pressed and disabled. NewTabStepButton is checked for its arrow caption and for a size
 * whose face leaves room for it.
 */
#include "controls/ShadowButton.h"
#include "controls/ColorShades.h"
#include "support/TestEnvironment.h"

namespace {

TEST(ShadowButton, Geometry)
{
    struct Case
    {
        const char* name;
        QSize size;
        int offset;
        bool pressed;
        QRect shadow;
        QRect face;
    };
    // Released, the face sits at the origin and the shadow at (offset, offset), both the size less
    // the offset: 75 - 4 = 71 by 25 - 4 = 21. Pressed, the shadow is empty and the face takes its
    // place.
    const Case cases[] = {
        {"released", QSize(75, 25), 4, false, QRect(4, 4, 71, 21), QRect(0, 0, 71, 21)},
        {"pressed: face in the shadow's place", QSize(75, 25), 4, true, QRect(),
         QRect(4, 4, 71, 21)},
        {"no offset", QSize(75, 25), 0, false, QRect(0, 0, 75, 25), QRect(0, 0, 75, 25)},
        {"large offset", QSize(40, 20), 6, false, QRect(6, 6, 34, 14), QRect(0, 0, 34, 14)},
    };
    for (const Case& c : cases) {
        const ShadowButtonLayout layout = ShadowButtonGeometry(c.size, c.offset, c.pressed);
        EXPECT_EQ(c.shadow, layout.shadow) << c.name;
        EXPECT_EQ(c.face, layout.face) << c.name;
    }
}

TEST(ShadowButton, NegativeOffsetIsZero)
{
    TShadowButton button;
    EXPECT_EQ(4, button.shadowOffset());
    // A negative offset is raised to 0; the default offset is 4.
    button.setShadowOffset(-3);
    EXPECT_EQ(0, button.shadowOffset());
}

TEST(ShadowButton, PressedShowsNoShadowAndMovesTheFace)
{
    TShadowButton button;
    button.setText(QStringLiteral(">>"));
    button.resize(75, 25);
    button.setShadowColor(QColor(0, 128, 0));
    button.setFaceColor(QColor(255, 255, 255));
    button.setBorderColor(QColor(0, 0, 0));
    // This is the background colour, seen wherever neither face nor shadow is painted.
    const QColor control = button.palette().color(QPalette::Button);
    struct Probe
    {
        QPoint at;
        QColor released;
        QColor pressed;
    };
    // With offset 4, the released face covers 0..70 by 0..20 with its border on the outer pixels,
    // and the shadow covers 4..74 by 4..24. Pressed, the face moves onto 4..74 by 4..24.
    const Probe probes[] = {
        {QPoint(1, 1), QColor(255, 255, 255), control},             // face top left vs. background
        {QPoint(73, 23), QColor(0, 128, 0), QColor(255, 255, 255)}, // shadow vs. face
        {QPoint(70, 20), QColor(0, 0, 0), QColor(255, 255, 255)},   // border corner vs. face
        {QPoint(74, 24), QColor(0, 128, 0), QColor(0, 0, 0)},       // shadow vs. border
        {QPoint(74, 1), control, control},                          // beside the shadow
    };
    const QImage released = button.grab().toImage();
    button.setDown(true);
    const QImage pressed = button.grab().toImage();
    for (const Probe& p : probes) {
        EXPECT_EQ(p.released, QColor(released.pixel(p.at))) << p.at.x() << "," << p.at.y();
        EXPECT_EQ(p.pressed, QColor(pressed.pixel(p.at))) << p.at.x() << "," << p.at.y();
    }
}

TEST(ShadowButton, DisabledLightensFaceAndBorder)
{
    TShadowButton button;
    button.resize(75, 25);
    button.setFaceColor(QColor(200, 0, 0));
    button.setBorderColor(QColor(0, 0, 100));
    // Disabled, the face and border are drawn 50 percent lighter; (2, 2) lies inside the face and
    // (0, 0) on its border.
    button.setEnabled(false);
    const QImage image = button.grab().toImage();
    EXPECT_EQ(Lighten(QColor(200, 0, 0), 50), QColor(image.pixel(2, 2)));
    EXPECT_EQ(Lighten(QColor(0, 0, 100), 50), QColor(image.pixel(0, 0)));
}

TEST(ShadowButton, TabStepButtons)
{
    struct Case
    {
        const char* name;
        TabStep step;
        QString arrow;
    };
    // Prior gets a left-pointing triangle as its caption and Next a right-pointing one.
    const Case cases[] = {
        {"prior", TabStep::Prior, QStringLiteral("\u25C4")},
        {"next", TabStep::Next, QStringLiteral("\u25BA")},
    };
    for (const Case& c : cases) {
        QWidget window;
        TShadowButton* button = NewTabStepButton(c.step, &window);
        EXPECT_EQ(&window, button->parentWidget()) << c.name;
        EXPECT_EQ(c.arrow, button->text()) << c.name;
        // The button is not auto-default, so focusing it does not make it the window's default
        // button.
        EXPECT_FALSE(button->autoDefault()) << c.name;
        // The face, inside its border and the caption margin, holds the arrow.
        const ShadowButtonLayout layout =
            ShadowButtonGeometry(button->size(), button->shadowOffset(), false);
        // Shrinks the face by 4 pixels on every side before comparing it with the font's line
        // height and the arrow's advance.
        const QRect caption = layout.face.adjusted(4, 4, -4, -4);
        EXPECT_GE(caption.height(), button->fontMetrics().height()) << c.name;
        EXPECT_GE(caption.width(), button->fontMetrics().horizontalAdvance(c.arrow)) << c.name;
    }
}

TEST(ColorShades, LightenAndDarken)
{
    struct Case
    {
        const char* name;
        QColor color;
        int percent;
        QColor lighter;
        QColor darker;
    };
    // Lighten moves each channel toward 255 by percent of the distance, and Darken removes percent
    // of the channel, each truncated. So 100 lightened by 50 is 100 + 155 * 50 / 100 = 177, and
    // 255 darkened by 50 is 255 - 127 = 128. A channel of 129 at 25 percent gives 129 + 31 = 160
    // and 129 - 32 = 97.
    const Case cases[] = {
        {"half", QColor(100, 0, 255), 50, QColor(177, 127, 255), QColor(50, 0, 128)},
        {"none", QColor(10, 20, 30), 0, QColor(10, 20, 30), QColor(10, 20, 30)},
        {"all the way", QColor(10, 20, 30), 100, QColor(255, 255, 255), QColor(0, 0, 0)},
        {"a quarter, truncated", QColor(129, 129, 129), 25, QColor(160, 160, 160),
         QColor(97, 97, 97)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.lighter, Lighten(c.color, c.percent)) << c.name;
        EXPECT_EQ(c.darker, Darken(c.color, c.percent)) << c.name;
    }
}

} // namespace
