/*
 * Checks TFocusColor, which paints the focused edit with its own background and text colours and
 * restores the control's palette when focus leaves it. The fixture shows a window with two line
 * edits, a memo, a spin box and an editable combo box, activates it and sets aqua on black. Tests
 * read the Active Base and Text roles to see which control is painted. coloredControl names the
 * painted control, and the tests expect it to follow focus across windows and clear when that
 * control is deleted.
 */
#include "controls/FocusColor.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// The highlight background; tests compare the Base role against it.
const QColor aqua(0, 255, 255);

class FocusColorTest : public ::testing::Test
{
protected:
    FocusColorTest()
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        first = new QLineEdit(window.get());
        second = new QLineEdit(window.get());
        memo = new QPlainTextEdit(window.get());
        spin = new QSpinBox(window.get());
        combo = new QComboBox(window.get());
        combo->setEditable(true);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                           static_cast<QWidget*>(memo), static_cast<QWidget*>(spin),
                           static_cast<QWidget*>(combo)})
            layout->addWidget(w);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Focus follows setFocus only in an active window, so the fixture waits for activation.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        colors.setBackgroundColor(aqua);
        colors.setForegroundColor(Qt::black);
    }

    static QColor base(QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); }
    static QColor text(QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Text); }

    void focus(QWidget* w)
    {
        // processEvents delivers the focus events that TFocusColor reacts to.
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    TFocusColor colors;
    std::unique_ptr<QWidget> window;
    QLineEdit* first;
    QLineEdit* second;
    QPlainTextEdit* memo;
    QSpinBox* spin;
    QComboBox* combo;
};

TEST_F(FocusColorTest, InactiveByDefaultAndColoursNothing)
{
    EXPECT_FALSE(colors.active());
    const QColor plain = base(first);
    focus(first);
    EXPECT_EQ(plain, base(first));
}

TEST_F(FocusColorTest, FocusedEditsTakeTheColour)
{
    const QColor plain = base(second);
    const QColor plainText = text(second);
    colors.setActive(true);
    struct Case
    {
        const char* name;
        QWidget* focused;
        QWidget* colored; // nullptr: left alone
    };
    // The first edit holds the focus from the start: switching on colours nothing yet.
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(plain, base(first));
    // The memo, line edits and spin box take aqua on black, while the combo box and its inner line
    // edit stay plain.
    const Case cases[] = {
        {"memo", memo, memo},
        {"line edit", first, first},
        {"spin box", spin, spin},
        {"combo box", combo, nullptr},
        {"another line edit", second, second},
    };
    QWidget* previous = nullptr;
    for (const Case& c : cases) {
        focus(c.focused);
        ASSERT_TRUE(c.focused->hasFocus()) << c.name;
        if (c.colored) {
            EXPECT_EQ(aqua, base(c.colored)) << c.name;
            EXPECT_EQ(QColor(Qt::black), text(c.colored)) << c.name;
        } else {
            EXPECT_EQ(plain, base(c.focused)) << c.name;
            EXPECT_EQ(plain, base(combo->lineEdit())) << c.name;
        }
        // Each step also checks that the control painted before lost the highlight; after the
        // combo box case previous is null, so the next case skips that check.
        if (previous) {
            EXPECT_EQ(plain, base(previous)) << c.name;
            EXPECT_EQ(plainText, text(previous)) << c.name;
        }
        previous = c.colored;
    }
}

TEST_F(FocusColorTest, OwnColoursComeBack)
{
    QPalette own = first->palette();
    own.setColor(QPalette::Base, QColor(255, 255, 200));
    own.setColor(QPalette::Text, QColor(0, 0, 128));
    // The edit's own palette must come back exactly on leaving, with WA_SetPalette still set.
    first->setPalette(own);
    colors.setActive(true);
    focus(second);
    focus(first);
    EXPECT_EQ(aqua, base(first));
    focus(second);
    EXPECT_EQ(QColor(255, 255, 200), base(first));
    EXPECT_EQ(QColor(0, 0, 128), text(first));
    EXPECT_TRUE(first->testAttribute(Qt::WA_SetPalette));
}

// A window that restyles its edits while one of them has the focus (as entry windows do on their
// activation) leaves the highlight on the focused one; the new colours are its own once it is
// left, and the colour of the text too.
TEST_F(FocusColorTest, AControlRestyledWhileFocusedKeepsTheHighlight)
{
    const QColor cream(255, 255, 200);
    const QColor navy(0, 0, 128);
    struct Case
    {
        const char* name;
        bool text; // the window restyles the text colour as well as the background
    };
    const Case cases[] = {{"background", false}, {"background and text", true}};
    colors.setActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty palette restarts each case from the default look.
        first->setPalette(QPalette());
        focus(second);
        // The default text colour is read while first is unfocused, for comparison once it is left
        // again.
        const QColor plainText = text(first);
        focus(first);
        ASSERT_EQ(aqua, base(first));
        QPalette restyled = first->palette();
        restyled.setColor(QPalette::Base, cream);
        if (c.text)
            restyled.setColor(QPalette::Text, navy);
        // A new palette set while focused must not wipe aqua on black; its colours are the ones
        // restored on leaving, and without a text change the default text colour returns.
        first->setPalette(restyled);
        EXPECT_EQ(aqua, base(first));
        EXPECT_EQ(QColor(Qt::black), text(first));
        focus(second);
        EXPECT_EQ(cream, base(first));
        EXPECT_EQ(c.text ? navy : plainText, text(first));
    }
}

TEST_F(FocusColorTest, SwitchingOffAndWindowsRestore)
{
    const QColor plain = base(first);
    colors.setActive(true);
    focus(first);
    // Switching off while first is painted restores its palette and clears WA_SetPalette, since
    // first had no palette of its own.
    colors.setActive(false);
    EXPECT_EQ(plain, base(first));
    EXPECT_FALSE(first->testAttribute(Qt::WA_SetPalette));
    focus(second);
    EXPECT_EQ(plain, base(second));

    colors.setActive(true);
    focus(first);
    ASSERT_EQ(aqua, base(first));
    QWidget other;
    auto* edit = new QLineEdit(&other);
    other.show();
    // Moving focus to another window's edit unpaints first and paints the new edit, which
    // coloredControl then reports.
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(plain, base(first));
    EXPECT_EQ(aqua, base(edit));
    EXPECT_EQ(edit, colors.coloredControl());
}

TEST_F(FocusColorTest, AVanishedControlIsForgotten)
{
    colors.setActive(true);
    focus(second);
    ASSERT_EQ(second, colors.coloredControl());
    // Focusing first and then second repaints second, so second is the painted control when it is
    // deleted.
    focus(first);
    focus(second);
    // Deleting the painted control must clear coloredControl, and the next focus paints first as
    // usual.
    delete second;
    second = nullptr;
    EXPECT_EQ(nullptr, colors.coloredControl());
    focus(first);
    EXPECT_EQ(first, colors.coloredControl());
}

} // namespace
