/*
 * Tests the entry-key helpers. HandleEnterAndAutoTab decides, for the focused control and one key,
 * whether the key is kept, eaten with the focus moved on, or let through with the focus moved
 * after it. EntryKeyFilter applies such decisions to real key events on a form. SetEditsAutoSelect
 * and the AutoSelect preference decide whether an edit selects its text on taking the focus.
 * SetControlsLocked and PointerOffEditTarget cover locking child controls and a pointer spot
 * beside an edit. Each test builds and shows its own form and pumps events so that focus has
 * settled before it checks anything.
 */
#include "common/EntryKeyFilter.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "platform/PrinterList.h"
#include "platform/UserName.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>
#include <memory>

namespace {

class EntryKeys : public QyTest
{
};

TEST_F(EntryKeys, EnterAndAutoAdvance)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* full = new QLineEdit(&form);
    // A limit of 5 means the fifth character typed fills the edit, which is what the auto-advance
    // cases below rely on.
    full->setMaxLength(5);
    // The "Tag" property set to AutoAdvanceTag marks the edit for auto-advance; clearing it to 0
    // further down takes the mark away.
    full->setProperty("Tag", AutoAdvanceTag);
    auto* unlimited = new QLineEdit(&form);
    // Marked but given no length limit, so no character ever fills it; this is checked at the end
    // of the test.
    unlimited->setProperty("Tag", AutoAdvanceTag);
    auto* memo = new QPlainTextEdit(&form);
    layout->addWidget(full);
    layout->addWidget(unlimited);
    layout->addWidget(memo);
    form.show();

    // Character 13 is what Enter produces. It is passed by reference, so the function can clear it
    // when it eats the key.
    QChar enter(13);
    memo->setFocus();
    // The focus change has to be delivered before HandleEnterAndAutoTab looks at which control
    // holds the focus.
    QApplication::processEvents();
    EXPECT_EQ(EntryKeyAction::None, HandleEnterAndAutoTab(&form, enter, true, true))
        << "memo keeps Enter";
    EXPECT_EQ(QChar(13), enter);

    full->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(EntryKeyAction::EatAndMoveNext, HandleEnterAndAutoTab(&form, enter, true, false));
    // An eaten Enter comes back as character 0, so the caller's key goes no further.
    EXPECT_EQ(QChar(0), enter);

    // Four of the five characters are already there, so "5" is the one that fills the edit.
    full->setText(QStringLiteral("1234"));
    QChar five('5');
    // The key is let through, landing as the last character, and the focus moves on only after it.
    EXPECT_EQ(EntryKeyAction::MoveNextAfterKey, HandleEnterAndAutoTab(&form, five, false, true));
    QChar backspace(8);
    // Backspace (character 8) never fills an edit, so even a nearly full one gives None.
    EXPECT_EQ(EntryKeyAction::None, HandleEnterAndAutoTab(&form, backspace, false, true));
    // With the last argument false, the same key on the same nearly full edit no longer moves the
    // focus.
    EXPECT_EQ(EntryKeyAction::None, HandleEnterAndAutoTab(&form, five, false, false));
    full->setProperty("Tag", 0);
    EXPECT_EQ(EntryKeyAction::None, HandleEnterAndAutoTab(&form, five, false, true))
        << "unmarked edit";

    unlimited->setFocus();
    QApplication::processEvents();
    unlimited->setText(QStringLiteral("1234"));
    // Without a length limit, four characters are never "full", so the key is just typed.
    EXPECT_EQ(EntryKeyAction::None, HandleEnterAndAutoTab(&form, five, false, true)) << "no limit";
}

// A push button that Enter presses (a dialog's) keeps Enter; one that Enter does not press (in
// an entry window) passes it on as Tab, so Enter never stops dead on it.
TEST_F(EntryKeys, EnterOnAPushButton)
{
    struct Case
    {
        const char* name;
        bool inDialog;
        EntryKeyAction expected;
    };
    const Case cases[] = {
        {"a dialog's button is pressed", true, EntryKeyAction::None},
        {"a window's button moves on", false, EntryKeyAction::EatAndMoveNext},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whether the top-level is a QDialog or a plain QWidget is the only difference between the
        // two cases.
        std::unique_ptr<QWidget> form(c.inDialog ? new QDialog : new QWidget);
        auto* layout = new QVBoxLayout(form.get());
        auto* button = new QPushButton(QStringLiteral("Go"), form.get());
        // The edit gives Tab a control to move to from the button.
        layout->addWidget(new QLineEdit(form.get()));
        layout->addWidget(button);
        form->show();
        button->setFocus();
        QApplication::processEvents();
        QChar enter(13);
        EXPECT_EQ(c.expected, HandleEnterAndAutoTab(form.get(), enter, true, false));
    }
}

TEST_F(EntryKeys, FilterMovesFocusWhenEditIsFull)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit(&form);
    first->setMaxLength(3);
    first->setProperty("Tag", AutoAdvanceTag);
    auto* second = new QLineEdit(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    // Both callbacks return true here, unlike the filter in the date, spin box and list test,
    // whose second callback returns false.
    new EntryKeyFilter(
        &form, [] { return true; }, [] { return true; });
    form.show();
    // QTest key clicks go through the normal event path, so the form has to be the active window
    // for the filter to see them.
    QApplication::setActiveWindow(&form);
    first->setFocus();
    QApplication::processEvents();
    // The third character reaches the limit of 3, so the filter is expected to send the focus on
    // to second.
    QTest::keyClicks(first, QStringLiteral("abc"));
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("abc"), first->text());
    EXPECT_TRUE(second->hasFocus());
    // With only two edits, moving on from second wraps round to first, as Tab would.
    QTest::keyClick(second, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(first->hasFocus()) << "Enter moves on like Tab";
}

// Enter leaves a date box, a spin box and an editable list for the next control, never for
// their own inner edits, which would hand the focus straight back.
TEST_F(EntryKeys, EnterLeavesControlsThatHoldAnEditOfTheirOwn)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* date = new QDateEdit(&form);
    auto* spin = new QSpinBox(&form);
    auto* list = new QComboBox(&form);
    // An editable combo box holds a line edit of its own, as the date and spin boxes do.
    list->setEditable(true);
    auto* last = new QLineEdit(&form);
    for (QWidget* control : std::initializer_list<QWidget*>{date, spin, list, last})
        layout->addWidget(control);
    new EntryKeyFilter(
        &form, [] { return true; }, [] { return false; });
    form.show();
    QApplication::setActiveWindow(&form);
    date->setFocus();
    QApplication::processEvents();
    // Return goes to whatever the application reports as focused, which may be an inner edit, so a
    // focus that lands back inside a control fails the next comparison.
    for (QWidget* next : std::initializer_list<QWidget*>{spin, list, last}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(form.focusWidget(), next) << next->metaObject()->className();
    }
}

// An edit selects its text when it takes the focus as "Auto Select Text" says, whether the
// program gives it the focus or the user tabs in; a window's own value stands before the
// preference. Coming back to a window whose edit kept the focus is no entry: what was typed
// stays, and the next key goes on from it.
TEST_F(EntryKeys, AnEditTakingTheFocusSelectsItsTextAsThePreferenceSays)
{
    enum class Window { Unmarked, MarkedOn, MarkedOff };
    enum class Entry { ByTheProgram, ByTab, TypedThenSwitchedAwayAndBack };
    struct Case
    {
        const char* name;
        bool preference;
        Window window;
        Entry entry;
        const char* selected;
        const char* afterKey; // the text once "3" is typed
    };
    // Typing "3" replaces a selection and otherwise goes after the caret at the end. For example,
    // "12.50" selected gives "3", and nothing selected gives "12.503". When switched away and back
    // with the preference on, "12" replaced the selection, so "3" makes "123"; with it off, "12"
    // was appended, giving "12.50123".
    const Case cases[] = {
        {"focused by the program", true, Window::Unmarked, Entry::ByTheProgram, "12.50", "3"},
        {"focused by the program, preference off", false, Window::Unmarked, Entry::ByTheProgram, "",
         "12.503"},
        {"tabbed into, preference off", false, Window::Unmarked, Entry::ByTab, "", "12.503"},
        {"tabbed into", true, Window::Unmarked, Entry::ByTab, "12.50", "3"},
        {"the window's own value on", false, Window::MarkedOn, Entry::ByTheProgram, "12.50", "3"},
        {"the window's own value off", true, Window::MarkedOff, Entry::ByTheProgram, "", "12.503"},
        {"switched away and back", true, Window::Unmarked, Entry::TypedThenSwitchedAwayAndBack, "",
         "123"},
        {"switched away and back, preference off", false, Window::Unmarked,
         Entry::TypedThenSwitchedAwayAndBack, "", "12.50123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preference lives in the shared context, so each case sets it before building its
        // form.
        ctx().prefs.AutoSelect = c.preference;
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* first = new QLineEdit(QStringLiteral("1.00"), &form);
        auto* second = new QLineEdit(QStringLiteral("12.50"), &form);
        layout->addWidget(first);
        layout->addWidget(second);
        // The window's own value overrides the preference, as in the case with the window off and
        // the preference on, which selects nothing.
        if (c.window != Window::Unmarked)
            SetEditsAutoSelect(&form, c.window == Window::MarkedOn);
        form.show();
        form.activateWindow();
        // Focus changes only count as taking the focus once the window is really active, so the
        // test waits for that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // first holds the focus beforehand, so second's focus is always an arrival from another
        // control.
        first->setFocus();
        QApplication::processEvents();
        if (c.entry == Entry::ByTab)
            QTest::keyClick(first, Qt::Key_Tab);
        else
            second->setFocus();
        ASSERT_TRUE(second->hasFocus());
        QApplication::processEvents();
        if (c.entry == Entry::TypedThenSwitchedAwayAndBack) {
            // The typing happens before the switch, so the expectation shows whether coming back
            // selected the text again.
            QTest::keyClicks(second, "12");
            QWidget other;
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            ASSERT_TRUE(second->hasFocus());
            QApplication::processEvents();
        }
        EXPECT_EQ(second->selectedText(), QString::fromLatin1(c.selected));
        QTest::keyClick(second, Qt::Key_3);
        EXPECT_EQ(second->text(), QString::fromLatin1(c.afterKey));
    }
}

// A menu opened over an edit and closed with Escape gives the focus back, which is no entry: the
// caret and the selection stay as the user left them and the next key goes there, for the menu
// bar (opened with a click or Alt+F, closed with Escape twice) as for a pop-up menu.
TEST_F(EntryKeys, AMenuClosedWithEscapeLeavesTheCaretAndSelectionAsTheyWere)
{
    enum class Menu { BarClicked, BarByAltF, PopUp };
    struct Case
    {
        const char* name;
        Menu menu;
        int selectedLeft;     // from the caret after "ACME ", with Shift+Left (0: none)
        int selectedRight;    // with Shift+Right
        const char* afterKey; // the text once "Q" is typed
    };
    const Case cases[] = {
        {"caret, menu bar clicked", Menu::BarClicked, 0, 0, "ACME QSUPPLY"},
        {"caret, menu bar by Alt+F", Menu::BarByAltF, 0, 0, "ACME QSUPPLY"},
        {"selection, menu bar clicked", Menu::BarClicked, 0, 3, "ACME QPLY"},
        {"selection, menu bar by Alt+F", Menu::BarByAltF, 0, 3, "ACME QPLY"},
        {"selection to the left, menu bar by Alt+F", Menu::BarByAltF, 2, 0, "ACMQSUPPLY"},
        {"caret, pop-up menu", Menu::PopUp, 0, 0, "ACME QSUPPLY"},
        {"selection, pop-up menu", Menu::PopUp, 0, 3, "ACME QPLY"},
    };
    // With the preference on, treating the return of the focus as an entry would select the whole
    // text, which the expectations would catch.
    ctx().prefs.AutoSelect = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMainWindow window;
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("&New"));
        QMenu popUp;
        popUp.addAction(QStringLiteral("&Copy"));
        // Created without a parent; setCentralWidget hands it to the window, which deletes it with
        // itself.
        auto* name = new QLineEdit(QStringLiteral("ACME SUPPLY"));
        window.setCentralWidget(name);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // A mouse click gives the focus as the user would, before the caret is placed.
        QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
        QApplication::processEvents();
        ASSERT_TRUE(name->hasFocus());
        // Home and then five Rights put the caret after "ACME ", at position 5.
        QTest::keyClick(name, Qt::Key_Home);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(name, Qt::Key_Right);
        // Two Shift+Lefts select "E " (positions 3 to 5), so "Q" replaces it and gives
        // "ACMQSUPPLY". Three Shift+Rights select "SUP", which gives "ACME QPLY".
        for (int i = 0; i < c.selectedLeft; ++i)
            QTest::keyClick(name, Qt::Key_Left, Qt::ShiftModifier);
        for (int i = 0; i < c.selectedRight; ++i)
            QTest::keyClick(name, Qt::Key_Right, Qt::ShiftModifier);
        // Recorded before the menu opens, to be compared once the focus is back.
        const QString selected = name->selectedText();
        const int caret = name->cursorPosition();

        if (c.menu == Menu::BarClicked) {
            // The "File" title's rectangle in the menu bar, used to click it as the user would.
            const QRect title = window.menuBar()->actionGeometry(file->menuAction());
            QTest::mouseClick(window.menuBar(), Qt::LeftButton, {}, title.center());
        } else if (c.menu == Menu::BarByAltF) {
            QTest::keyClick(name, Qt::Key_F, Qt::AltModifier);
        } else {
            popUp.popup(name->mapToGlobal(name->rect().center()));
        }
        QApplication::processEvents();
        QWidget* opened = QApplication::activePopupWidget();
        // The checks below mean nothing unless the expected menu really opened.
        ASSERT_EQ(opened, c.menu == Menu::PopUp ? &popUp : file);
        QTest::keyClick(opened, Qt::Key_Escape);
        QApplication::processEvents();
        if (c.menu != Menu::PopUp) {
            // The first Escape leaves the menu bar's title lit; the second leaves the menu bar.
            ASSERT_EQ(QApplication::focusWidget(), window.menuBar());
            QTest::keyClick(window.menuBar(), Qt::Key_Escape);
            QApplication::processEvents();
        }
        // The focus must be back on the edit before its caret and selection are compared.
        ASSERT_TRUE(name->hasFocus());
        EXPECT_EQ(name->selectedText(), selected);
        EXPECT_EQ(name->cursorPosition(), caret);
        QTest::keyClick(name, 'Q');
        EXPECT_EQ(name->text(), QString::fromLatin1(c.afterKey));
    }
}

TEST_F(EntryKeys, ControlsLockedAndPointer)
{
    QWidget form;
    auto* group = new QWidget(&form);
    auto* inner = new QLineEdit(group);
    // Locking reaches the nested edit through its group, and unlocking enables it again.
    SetControlsLocked(&form, true);
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(inner->isEnabled());
    SetControlsLocked(&form, false);
    EXPECT_TRUE(inner->isEnabled());

    // For this rectangle, the target is just past the right side at the vertical middle: x = 100 +
    // 80 = 180 and y = 100 + 20 / 2 = 110.
    const QRect edit(100, 100, 80, 20);
    EXPECT_EQ(QPoint(180, 110), PointerOffEditTarget(edit, QPoint(120, 105)));
    // A pointer 10 pixels below the edit still gets the target, while one pixel further down, as
    // the next line shows, gets none.
    EXPECT_EQ(QPoint(180, 110), PointerOffEditTarget(edit, QPoint(120, 130)));
    EXPECT_FALSE(PointerOffEditTarget(edit, QPoint(120, 131)).has_value());
    // The target is given for pointers between the edges; a pointer on the left edge or to the
    // right of the edit gets nothing.
    EXPECT_FALSE(PointerOffEditTarget(edit, QPoint(100, 105)).has_value()) << "on the left edge";
    EXPECT_FALSE(PointerOffEditTarget(edit, QPoint(200, 105)).has_value());
}

} // namespace
