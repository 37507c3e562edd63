/*
 * Tests the 1099-MISC return entry window through a shared fixture: each test opens the window on
 * the current client's returns with openMisc, drives it through toolbar buttons, typed keys, mouse
 * clicks and posted events, then checks data state, field values, prompts and registry contents.
 * Expected message boxes are declared on a ScriptedPrompter or ActingPrompter, which answers them
 * and records what was shown. ScopedDialogHook answers the tab-stop dialog in place of the user.
 * OtherStation opens the same returns table separately, so a test can lock, change or delete a
 * record behind the window's back.
 */
#include "TaxFormFixture.h"

#include "clients/ClientRegisterDialog.h"
#include "common/DialogRunner.h"
#include "platform/Registry.h"
#include "taxform/CustomizeTabStopsDialog.h"
#include "taxform/DbControls.h"
#include "taxform/TaxPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

namespace {

// Registry subsection for this year's 1099-MISC tab stops; each control the user has released
// appears as a value named after it.
const QString kTabStops = QStringLiteral("Forms\\QY2010\\1099-MISC");
// Caption colour a box shows once its edit leaves the tab order; a box that is a tab stop again
// shows red.
const QColor kMaroon(128, 0, 0);

// Adds helpers for opening the 1099-MISC window, finding its controls by object name and reaching
// the main window's record buttons.
class EntryWindowTest : public TaxFormTest
{
protected:
    // The 1099-MISC window on the client's returns; a table without returns greets first.
    TReturnEntryWindow& openMisc(int returns = 1)
    {
        // With returns present, no first-use notice is expected, so none is scripted.
        if (returns > 0)
            addMiscReturns(returns);
        // With an empty table, the notice for client 1001 must appear and is answered OK; any
        // other prompt fails the open.
        ScriptedPrompter prompts;
        if (returns == 0)
            prompts.expectContaining("IMPORTANT - PLEASE READ", notice("1099-MISC", "1001"), IDOK);
        EXPECT_TRUE(open(ftMISC));
        return *misc();
    }

    // Searches every descendant by object name and returns null when nothing of that name and type
    // exists.
    template <typename T> T* control(TTaxChild& window, const char* name)
    {
        return window.findChild<T*>(QString::fromLatin1(name));
    }

    // Types into an edit as the user does after selecting its text.
    static void type(QLineEdit* edit, const QString& text)
    {
        // Selecting first makes the keys replace the contents rather than append to them.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    QToolButton* button(TqyMain::RecordButton b) const { return main->recordButton(b); }
};

// Hints read "[form] long text|short text"; the bracketed prefix ties each button to the window
// bound to the toolbar.
TEST_F(EntryWindowTest, ToolbarIsBoundWithTheWindowsHints)
{
    TReturnEntryWindow& window = openMisc(2);
    EXPECT_EQ(&window, TTaxChild::BoundWindow());
    EXPECT_EQ(QStringLiteral("[1099-MISC] Locate a recipient (F5)|Locate (F5)"),
              button(TqyMain::sbLocateRecipient)->property("hint").toString());
    EXPECT_EQ(
        QStringLiteral(
            "[1099-MISC] Add a new recipient (Ins)~(with automatic insert)|New recipient (Ins)"),
        button(TqyMain::sbNewRecipient)->property("hint").toString());
    EXPECT_TRUE(button(TqyMain::sbDeleteRecipient)->isEnabled());
    EXPECT_TRUE(button(TqyMain::sbNext)->isEnabled());

    // The preferences change while the window is open.
    ctx().prefs.ConfirmDeletes = false;
    // sendEvent delivers synchronously, so the Delete hint is rebuilt before the next check reads
    // it.
    QCoreApplication::sendEvent(&window, new QEvent(SettingsChangedEvent));
    EXPECT_TRUE(button(TqyMain::sbDeleteRecipient)
                    ->property("hint")
                    .toString()
                    .endsWith("|Delete (without confirmation)"));

    // New puts the table in insert state: Save and Cancel only.
    button(TqyMain::sbNewRecipient)->click();
    // New moves the data state from 1 to 3: OK is enabled, navigation is disabled, and First's
    // hint loses its bracketed long text.
    EXPECT_EQ(3, window.dataState());
    EXPECT_TRUE(button(TqyMain::sbOK)->isEnabled());
    EXPECT_FALSE(button(TqyMain::sbFirst)->isEnabled());
    EXPECT_EQ(QStringLiteral("|First record"),
              button(TqyMain::sbFirst)->property("hint").toString());
    button(TqyMain::sbCancel)->click();
    // Cancel returns to state 1, the state the window opened in.
    EXPECT_EQ(1, window.dataState());

    // A busy window leaves the buttons as they are.
    {
        // The guard marks the window busy until the block ends, so the switch to state 3 leaves
        // New enabled instead of refreshing the buttons.
        const auto totals = window.begin(TTaxChild::Activity::ComputingTotals);
        window.SetDataState(3);
        EXPECT_TRUE(button(TqyMain::sbNewRecipient)->isEnabled());
    }

    // Unbinding clears the shared bound window, empties the hints and drops the window's toolbar
    // handlers.
    window.UnbindToolbar();
    EXPECT_EQ(nullptr, TTaxChild::BoundWindow());
    EXPECT_TRUE(button(TqyMain::sbOK)->property("hint").toString().isEmpty());
    EXPECT_FALSE(window.hasToolbarHandler(7)) << "Save";
}

TEST_F(EntryWindowTest, TheActiveWindowKeepsTheToolbar)
{
    // Registers a factory so open(ftDIV) builds a plain entry window for the second form.
    SetEntryWindowFactory(ftDIV,
                          [](const TFormDescriptor& d) { return new TReturnEntryWindow(d); });
    TReturnEntryWindow& first = openMisc(1);
    {
        // The DIV table has no returns, so its first-use notice is expected and answered.
        ScriptedPrompter prompts;
        prompts.expectContaining("IMPORTANT - PLEASE READ", "1099-DIV", IDOK);
        ASSERT_TRUE(open(ftDIV));
    }
    TTaxChild* second = TTaxChild::Instance(ftDIV);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second, TTaxChild::BoundWindow());
    EXPECT_TRUE(button(TqyMain::sbOK)->property("hint").toString().startsWith("[1099-DIV]"));

    // Activating the first MDI sub-window rebinds the toolbar to the MISC window and switches the
    // hint prefix back.
    QMdiSubWindow* firstSub = main->taxFormWindows().first();
    main->mdiArea()->setActiveSubWindow(firstSub);
    EXPECT_EQ(&first, TTaxChild::BoundWindow());
    EXPECT_TRUE(button(TqyMain::sbOK)->property("hint").toString().startsWith("[1099-MISC]"));

    // The window going away leaves the active window's binding alone.
    second->DestroyOnce();
    // Destroying the unbound DIV window must neither clear the binding nor disable the MISC
    // window's buttons.
    EXPECT_EQ(&first, TTaxChild::BoundWindow());
    EXPECT_TRUE(button(TqyMain::sbNewRecipient)->isEnabled());
}

TEST_F(EntryWindowTest, NavigationButtonsFollowThePosition)
{
    TReturnEntryWindow& window = openMisc(3);
    // Three returns occupy positions 0 to 2; Last reaches 2 and disables Next, First disables
    // First, and Next from 0 lands on 1 with both directions open.
    button(TqyMain::sbLast)->click();
    EXPECT_EQ(2, window.txForm().position());
    EXPECT_TRUE(button(TqyMain::sbPrior)->isEnabled());
    EXPECT_FALSE(button(TqyMain::sbNext)->isEnabled());
    button(TqyMain::sbFirst)->click();
    EXPECT_FALSE(button(TqyMain::sbFirst)->isEnabled());
    EXPECT_TRUE(button(TqyMain::sbLast)->isEnabled());
    button(TqyMain::sbNext)->click();
    EXPECT_EQ(1, window.txForm().position());
    EXPECT_TRUE(button(TqyMain::sbPrior)->isEnabled());
    EXPECT_TRUE(button(TqyMain::sbNext)->isEnabled());
}

TEST_F(EntryWindowTest, AmountsWithImpliedDecimals)
{
    struct Case
    {
        const char* name;
        bool implied;
        const char* typed;
        qint64 cents;
    };
    // With ImpliedDecimal on, digits without a period are cents: "1234" gives 1234 cents, while
    // "1234.5" is read as dollars, 123450 cents; off, "1234" gives 123400 cents. Empty text gives
    // zero.
    const Case cases[] = {
        {"implied, with a period", true, "1234.5", 123450},
        {"implied, without a period", true, "1234", 1234},
        {"not implied", false, "1234", 123400},
        {"empty", true, "", 0},
    };
    TReturnEntryWindow& window = openMisc(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx().prefs.ImpliedDecimal = c.implied;
        // Each case edits and then cancels, so no amount carries into the next case.
        window.txForm().edit();
        window.CurrencyFieldSetText(window.txForm().fieldByName("Rents"), c.typed);
        EXPECT_EQ(Money::fromCents(c.cents), window.txForm().fieldByName("Rents").asMoney());
        window.txForm().cancel();
    }

    // Typed into the box, the amount goes through the same routine when the return is saved.
    ctx().prefs.ImpliedDecimal = true;
    // Typing puts the window in state 2; OK saves "12345" through the same conversion, giving
    // 12345 cents, redisplayed as "123.45".
    type(control<QLineEdit>(window, "edRents"), "12345");
    EXPECT_EQ(2, window.dataState());
    button(TqyMain::sbOK)->click();
    EXPECT_EQ(1, window.dataState());
    EXPECT_EQ(Money::fromCents(12345), window.txForm().fieldByName("Rents").asMoney());
    EXPECT_EQ(QStringLiteral("123.45"), control<QLineEdit>(window, "edRents")->text());

    // Text that is not a number brings the Error prompt, and the save is refused, leaving the
    // window in state 2.
    ScriptedPrompter prompts;
    prompts.expectContaining("Error", "is not a valid floating point value", IDOK);
    type(control<QLineEdit>(window, "edFederal"), "12x");
    button(TqyMain::sbOK)->click();
    EXPECT_EQ(2, window.dataState());
}

TEST_F(EntryWindowTest, AmountsTheFileCannotCarryAreRefused)
{
    struct Case
    {
        const char* name;
        const char* typed;
        const char* refusal; // nullptr: taken
    };
    // The limit is 9,999,999,999.99 either way: twelve digits with cents are taken, thirteen or
    // more are refused with a message naming the value and the limit, and text too long to read
    // still gets the too-large message.
    const Case cases[] = {
        {"twelve digits", "9999999999.99", nullptr},
        {"thirteen digits", "10000000000",
         "10000000000 is too large for this box: the form and the IRS file carry amounts up to "
         "9,999,999,999.99"},
        {"fifteen digits", "123456789012345.67", "carry amounts up to 9,999,999,999.99"},
        {"too long to read", "123456789012345678901234", "is too large for this box"},
        {"twelve-digit loss", "-9999999999.99", nullptr},
        {"thirteen-digit loss", "-10000000000", "carry amounts down to -9,999,999,999.99"},
    };
    TReturnEntryWindow& window = openMisc(1);
    // Off, so a taken amount reads back exactly as typed through toPlainText.
    ctx().prefs.ImpliedDecimal = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.txForm().edit();
        Field& rents = window.txForm().fieldByName("Rents");
        if (c.refusal) {
            // CurrencyFieldSetText refuses by throwing EConvertError, and the field keeps its
            // empty Money.
            try {
                window.CurrencyFieldSetText(rents, c.typed);
                ADD_FAILURE() << "taken";
            } catch (const EConvertError& refused) {
                EXPECT_TRUE(refused.message().contains(QString::fromUtf8(c.refusal)))
                    << refused.message().toStdString();
            }
            EXPECT_EQ(Money(), rents.asMoney());
        } else {
            window.CurrencyFieldSetText(rents, c.typed);
            EXPECT_EQ(QString::fromLatin1(c.typed), rents.asMoney().toPlainText());
        }
        window.txForm().cancel();
    }

    // Typed into the box, the refusal is the error box, and the return keeps its value.
    ScriptedPrompter prompts;
    // Through the box, the same refusal becomes the Error prompt and the saved return keeps its
    // empty Rents.
    prompts.expectContaining("Error", "is too large for this box", IDOK);
    type(control<QLineEdit>(window, "edRents"), "123456789012345.67");
    button(TqyMain::sbOK)->click();
    EXPECT_EQ(Money(), window.txForm().fieldByName("Rents").asMoney());
}

TEST_F(EntryWindowTest, RecordLockedByAnotherStation)
{
    TReturnEntryWindow& window = openMisc(1);
    // Putting the other station's first record into edit holds its lock while the window tries to
    // edit the same return.
    OtherStation station("T00A1001");
    station.table->first();
    station.table->edit();

    {
        ScriptedPrompter prompts;
        // The typed key triggers the edit, which meets the lock: a topmost Information prompt
        // offers Retry or Cancel, and Cancel leaves state 1 with the digit dropped.
        prompts.expect("1099-MISC - 1001", "Record is locked by another user!", {IDRETRY, IDCANCEL},
                       IDCANCEL);
        type(control<QLineEdit>(window, "edRents"), "5");
        EXPECT_TRUE(prompts.shown.at(0).topmost);
        EXPECT_EQ(PromptIcon::Information, prompts.shown.at(0).icon);
    }
    EXPECT_EQ(1, window.dataState());
    EXPECT_TRUE(control<QLineEdit>(window, "edRents")->text().isEmpty());

    // Retry after the other station let go of the record edits it.
    ActingPrompter prompts;
    // onShow runs as the prompt appears, so releasing the lock there lets Retry enter edit and
    // save 5 dollars.
    prompts.onShow = [&](const Prompt&) { station.table->cancel(); };
    prompts.expect("1099-MISC - 1001", "Record is locked by another user!", {IDRETRY, IDCANCEL},
                   IDRETRY);
    ctx().prefs.ImpliedDecimal = false;
    type(control<QLineEdit>(window, "edRents"), "5");
    EXPECT_EQ(2, window.dataState());
    button(TqyMain::sbOK)->click();
    EXPECT_EQ(Money::fromDollars(5), window.txForm().fieldByName("Rents").asMoney());
}

TEST_F(EntryWindowTest, ReturnDeletedByAnotherStation)
{
    // Two returns, so after the refresh one remains and it is not the deleted one.
    TReturnEntryWindow& window = openMisc(2);
    const qint64 counter = window.txForm().fieldByName("Counter").asInteger();
    ctx().prefs.ImpliedDecimal = false;
    type(control<QLineEdit>(window, "edRents"), "7");
    OtherStation station("T00A1001");
    // Deletes the return the window is editing, found by its Counter.
    station.exec("DELETE FROM T00A1001 WHERE Counter = ?", {counter});

    ScriptedPrompter prompts;
    prompts.expect("1099-MISC - 1001",
                   "Record was deleted by another user.\r\nForm 1099-MISC will now be refreshed!",
                   {IDOK}, IDOK);
    // Saving finds the row gone, shows the OK prompt, then refreshes: the table stays active in
    // browse state with one record.
    button(TqyMain::sbOK)->click();
    EXPECT_TRUE(window.txForm().isActive());
    EXPECT_EQ(1, window.dataState());
    EXPECT_EQ(1, window.txForm().recordCount());
    EXPECT_NE(counter, window.txForm().fieldByName("Counter").asInteger());
}

TEST_F(EntryWindowTest, ReturnChangedByAnotherStation)
{
    TReturnEntryWindow& window = openMisc(1);
    const qint64 counter = window.txForm().fieldByName("Counter").asInteger();
    ctx().prefs.ImpliedDecimal = false;
    type(control<QLineEdit>(window, "edRents"), "7");
    OtherStation station("T00A1001");
    // Writes 9 dollars in the raw form the column stores.
    station.exec("UPDATE T00A1001 SET Rents = ? WHERE Counter = ?",
                 {QVariant::fromValue(Money::fromDollars(9).raw()), counter});

    ScriptedPrompter prompts;
    prompts.expect("1099-MISC - 1001",
                   "This 1099-MISC was modified by another user and will be refreshed!", {IDOK},
                   IDOK);
    // Saving meets the other station's change, prompts, and refreshes: the typed 7 is dropped for
    // 9, shown as "9.00".
    button(TqyMain::sbOK)->click();
    EXPECT_EQ(1, window.dataState());
    EXPECT_EQ(Money::fromDollars(9), window.txForm().fieldByName("Rents").asMoney());
    EXPECT_EQ(QStringLiteral("9.00"), control<QLineEdit>(window, "edRents")->text());
}

TEST_F(EntryWindowTest, TinResultsRefreshOnlyWhileBrowsing)
{
    TReturnEntryWindow& window = openMisc(1);
    OtherStation station("T00A1001");
    // Appends a return for client 1001 from the other station, so a refresh shows one more record.
    const auto addElsewhere = [&] {
        station.table->append();
        station.table->fieldByName("Id").setAsString("1001");
        station.table->post();
    };

    window.txForm().edit();
    addElsewhere();
    // While editing, the event neither refreshes nor leaves edit, so the typed return is kept;
    // once cancelled, the same event refreshes and the count rises to 2.
    QCoreApplication::sendEvent(&window, new QEvent(TinResultsPostedEvent));
    EXPECT_EQ(2, window.dataState());
    EXPECT_EQ(1, window.txForm().recordCount());

    window.txForm().cancel();
    QCoreApplication::sendEvent(&window, new QEvent(TinResultsPostedEvent));
    EXPECT_EQ(2, window.txForm().recordCount());
}

// A window without returns takes nothing typed, chosen or ticked until New: nothing the user
// enters is dropped without a word.
TEST_F(EntryWindowTest, AnEmptyWindowTakesNoInputUntilNew)
{
    TReturnEntryWindow& window = openMisc(0);
    auto* name = control<TDBEdit>(window, "edName1");
    auto* state = control<TDBComboBox>(window, "coState");
    auto* foreign = control<TDBCheckBox>(window, "chForeign");
    ASSERT_TRUE(name && state && foreign);
    // Typing, the combo's Down key and the check box click are all ignored: the edits stay
    // read-only and empty, the box unchecked, the table in browse state.
    QTest::keyClicks(name, "ACME");
    QTest::keyClicks(state->lineEdit(), "OH");
    QTest::keyClick(state, Qt::Key_Down);
    foreign->click();
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_TRUE(state->lineEdit()->isReadOnly());
    EXPECT_EQ(QString(), name->text());
    EXPECT_EQ(QString(), state->currentText().trimmed());
    EXPECT_FALSE(foreign->isChecked());
    EXPECT_EQ(TableState::Browse, window.txForm().state());

    // The File menu's New runs as a command; after it the edits take input, and Cancel makes them
    // read-only again.
    ASSERT_TRUE(runCommand([&] { window.muMainFileNewClick(); }));
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_FALSE(state->lineEdit()->isReadOnly());
    type(name, "ACME");
    foreign->click();
    EXPECT_EQ(QString("ACME"), name->text());
    EXPECT_TRUE(foreign->isChecked());
    window.txForm().cancel();
    EXPECT_TRUE(name->isReadOnly()) << "empty again after Cancel";
}

// Opened on a saved return from the side bar's Forms pop-up, the window's first edit, which has
// the keyboard, shows the focus colour and is selected as "Auto Select Text" says, as on a new
// return: the first digit typed replaces the TIN.
TEST_F(EntryWindowTest, AWindowOpenedOnASavedReturnEntersItsFirstEdit)
{
    struct Case
    {
        const char* name;
        bool autoSelect;
        const char* selected;
        const char* afterKey; // the TIN once "9" is typed
    };
    // Off, the selection is empty and the full nine-digit TIN takes no further digit, so "9"
    // changes nothing.
    const Case cases[] = {
        {"Auto Select Text on", true, "123456780", "9"},
        {"Auto Select Text off: the full box takes no digit", false, "", "123456780"},
    };
    const QColor aqua(0, 255, 255); // the focus colour the preferences start with
    addMiscReturns(1);
    // Refreshes the shell so the Forms button reflects the added return; the test needs it
    // enabled.
    main->UpdateShellState();
    auto* forms = main->findChild<QToolButton*>("sbForms");
    ASSERT_NE(forms, nullptr);
    ASSERT_TRUE(forms->isEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx().prefs.AutoSelect = c.autoSelect;
        // The main window must be active before the click; qWaitFor polls until activation
        // arrives.
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main.get(); }));

        // The Forms button opens the pop-up; its 1099-MISC item is found by text with '&'
        // accelerator markers removed.
        QTest::mouseClick(forms, Qt::LeftButton);
        QMenu* popup = main->formsPopup();
        ASSERT_EQ(QApplication::activePopupWidget(), popup);
        QAction* misc1099 = nullptr;
        for (QAction* item : popup->actions())
            if (item->text().remove('&') == QLatin1String("1099-MISC"))
                misc1099 = item;
        ASSERT_NE(misc1099, nullptr);
        // A window manager leaves the main window active while the pop-up is open; the offscreen
        // platform gives the pop-up the activation, which is taken back before the click.
        QApplication::processEvents();
        QApplication::setActiveWindow(main.get());
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(misc1099).center());
        ASSERT_NE(misc(), nullptr);
        ASSERT_EQ(QApplication::activeWindow(), main.get());

        // After the menu click, the TIN edit must hold focus with the aqua base, its selection
        // following AutoSelect.
        auto* tin = control<QLineEdit>(*misc(), "edTIN");
        ASSERT_EQ(QApplication::focusWidget(), tin);
        EXPECT_EQ(tin->palette().color(QPalette::Active, QPalette::Base), aqua);
        EXPECT_EQ(tin->selectedText(), QString::fromLatin1(c.selected));
        QTest::keyClick(tin, '9');
        EXPECT_EQ(tin->text(), QString::fromLatin1(c.afterKey));
        // Each case cancels and closes all windows, so the next opens a fresh window.
        misc()->txForm().cancel();
        closeAll();
    }
}

TEST_F(EntryWindowTest, FirstUseNotice)
{
    ScriptedPrompter prompts;
    const QString expected =
        "Selected Client ID - 1001\r\nSelected Returns - 1099-MISC  (Depress ALT+F1 for IRS "
        "Instructions)\r\n\r\nIn order to roll forward the selected client's 2009 returns, "
        "select\r\n\r\n\"Import -> Roll Forward Prior Year...\" \r\n\r\nfrom the 1099-MISC "
        "\"File\" menu.\r\n\r\nDid you know that you can MINIMIZE KEYSTROKES by specifying which "
        "boxes to use on Form 1099-MISC?  Simply right-click your mouse on the caption of any box "
        "in order to activate that box's \"Designate Tab Stop\" dialog.";
    // The whole notice is compared, including its CRLF line breaks; it is shown topmost with the
    // Information icon.
    prompts.expect("IMPORTANT - PLEASE READ", expected, {IDOK}, IDOK);
    ASSERT_TRUE(open(ftMISC));
    EXPECT_TRUE(prompts.shown.at(0).topmost);
    EXPECT_EQ(PromptIcon::Information, prompts.shown.at(0).icon);
}

TEST_F(EntryWindowTest, NoFirstUseNotice)
{
    struct Case
    {
        const char* name;
        const char* clientId;
        bool corrected;
        int returns;
        int formType;
    };
    // No notice appears for a corrected-returns client, for a table that already has a return, or
    // for a W-2c window.
    const Case cases[] = {
        {"a corrected-returns client", "2002", true, 0, ftMISC},
        {"a table with a return", "3003", false, 1, ftMISC},
        {"a W-2c window", "4004", false, 0, ftW2C},
    };
    // Registers a factory for the W-2c form so open(ftW2C) can build its window.
    SetEntryWindowFactory(ftW2C,
                          [](const TFormDescriptor& d) { return new TReturnEntryWindow(d); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addClient(c.clientId, c.corrected);
        if (c.returns)
            addMiscReturns(c.returns, c.clientId);
        // Switching the current client makes open use that client's returns.
        ctx().CurrentClientId = c.clientId;
        ScriptedPrompter prompts;
        EXPECT_TRUE(open(c.formType));
        EXPECT_NE(nullptr, TTaxChild::Instance(c.formType));
        EXPECT_TRUE(prompts.shown.isEmpty());
        closeAll();
    }
}

TEST_F(EntryWindowTest, ReleasingATabStopIsKeptInTheRegistry)
{
    TReturnEntryWindow& window = openMisc(1);
    auto* rents = control<TTaxPanel>(window, "pnRents");
    auto* edit = control<QLineEdit>(window, "edRents");
    // The edit starts as a tab stop, with no designation stored.
    ASSERT_TRUE(IsTabStop(edit));
    Registry registry("QUILLARY");

    QString caption;
    bool choice = false;
    // Answers the dialog by recording its caption, clicking the tab-stop or no-tab-stop item per
    // choice, and accepting.
    ScopedDialogHook hook("TfmCustomizeTabStops", [&](QDialog& d) {
        auto& dialog = static_cast<TfmCustomizeTabStops&>(d);
        caption = dialog.captionLabel()->text();
        (choice ? dialog.tabStopItem() : dialog.noTabStopItem())->click();
        return int(QDialog::Accepted);
    });

    // A left click asks nothing.
    window.SetReleaseTabStop(rents, Qt::LeftButton);
    // The left button opens no dialog.
    EXPECT_EQ(0, hook.calls());

    // Releasing takes the edit out of the tab order, turns the caption maroon and stores an empty
    // value named after the edit; reading it gives "", not the default, so the value exists.
    ASSERT_TRUE(runCommand([&] { window.SetReleaseTabStop(rents, Qt::RightButton); }));
    EXPECT_EQ(QStringLiteral("1 Rents..."), caption);
    EXPECT_FALSE(IsTabStop(edit));
    EXPECT_EQ(kMaroon, rents->captionColor());
    EXPECT_TRUE(registry.valueExists(kTabStops, "edRents"));
    EXPECT_EQ(QString(), registry.readString(kTabStops, "edRents", "missing"));

    // Designating again restores the tab stop, turns the caption red and deletes the value.
    choice = true;
    ASSERT_TRUE(runCommand([&] { window.SetReleaseTabStop(rents, Qt::RightButton); }));
    EXPECT_TRUE(IsTabStop(edit));
    EXPECT_EQ(QColor(Qt::red), rents->captionColor());
    EXPECT_FALSE(registry.valueExists(kTabStops, "edRents"));

    // A right click on a label inside a box designates the box that holds it.
    auto* directSales = control<TTaxPanel>(window, "pnDirectSales");
    // The label's right click opens the dialog for its box, and the stored name is the box's check
    // box, not the label.
    QLabel* label = directSales->findChild<QLabel*>();
    ASSERT_NE(nullptr, label);
    choice = false;
    ASSERT_TRUE(runCommand([&] { window.SetReleaseTabStop(label, Qt::RightButton); }));
    EXPECT_EQ(QStringLiteral("9 Payer made direct sales of..."), caption);
    EXPECT_TRUE(registry.valueExists(kTabStops, "chDirectSalesIndicator"));
}

// The right button on a box's caption designates its tab stop; on the box's edit it is the
// edit's own.
TEST_F(EntryWindowTest, TheRightButtonDesignatesOnTheCaptionNotOnTheEdit)
{
    TReturnEntryWindow& window = openMisc(1);
    auto* rents = control<TTaxPanel>(window, "pnRents");
    auto* edit = control<QLineEdit>(window, "edRents");
    ScopedDialogHook hook("TfmCustomizeTabStops", [](QDialog&) { return int(QDialog::Rejected); });
    // The same right click at (2,2) opens nothing on the edit but opens the dialog once on its
    // box.
    QTest::mousePress(edit, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(0, hook.calls());
    QTest::mousePress(rents, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(1, hook.calls());
}

TEST_F(EntryWindowTest, TabStopDialogDetails)
{
    TReturnEntryWindow& window = openMisc(1);
    Registry registry("QUILLARY");

    // A box without caption takes the hint of its control.
    auto* street = new TTaxPanel(window.container());
    // A new box with one edit and no caption: the dialog caption is the hint's text before "|"
    // with "..." added.
    auto* line1 = new QLineEdit(street);
    line1->setObjectName("edStreetTest");
    line1->setProperty("hint", QStringLiteral("Street address|"));
    QString caption;
    ScopedDialogHook hook("TfmCustomizeTabStops", [&](QDialog& d) {
        caption = static_cast<TfmCustomizeTabStops&>(d).captionLabel()->text();
        return int(QDialog::Rejected);
    });
    // Cancel changes nothing.
    EXPECT_FALSE(runCommand([&] { window.SetReleaseTabStop(street, Qt::RightButton); }));
    // Rejecting returns false, keeps the edit a tab stop, and never creates the year's subsection.
    EXPECT_EQ(QStringLiteral("Street address..."), caption);
    EXPECT_TRUE(IsTabStop(line1));
    EXPECT_FALSE(registry.keyExists(kTabStops));

    // A box of two edits releases both.
    ScopedDialogHook release("TfmCustomizeTabStops", [&](QDialog& d) {
        static_cast<TfmCustomizeTabStops&>(d).noTabStopItem()->click();
        return int(QDialog::Accepted);
    });
    // The test relies on this later hook answering the next dialog; the recipient-name box holds
    // two edits, and both names are stored in order.
    ASSERT_TRUE(runCommand([&] {
        window.SetReleaseTabStop(control<QWidget>(window, "pnRecipientName"), Qt::RightButton);
    }));
    EXPECT_EQ((QStringList{"edName1", "edName2"}), registry.valueNames(kTabStops));
}

TEST_F(EntryWindowTest, PriorYearTabStopsAreCopiedOnce)
{
    Registry registry("QUILLARY");
    const QString prior = QStringLiteral("Forms\\QY2009\\1099-MISC");
    // Last year's subsection lists three released edits, one naming a control the window no longer
    // has.
    registry.writeString(prior, "edRents", "");
    registry.writeString(prior, "edRoyalties", "");
    registry.writeString(prior, "edNoLongerThere", "");

    // With no subsection for this year, opening copies only names matching controls and leaves
    // those edits released with maroon captions; names are sorted since the copy order isn't
    // checked.
    TReturnEntryWindow& window = openMisc(1);
    QStringList copied = registry.valueNames(kTabStops);
    copied.sort();
    EXPECT_EQ((QStringList{"edRents", "edRoyalties"}), copied);
    EXPECT_FALSE(IsTabStop(control<QWidget>(window, "edRents")));
    EXPECT_FALSE(IsTabStop(control<QWidget>(window, "edRoyalties")));
    EXPECT_TRUE(IsTabStop(control<QWidget>(window, "edFederal")));
    EXPECT_EQ(kMaroon, control<TTaxPanel>(window, "pnRoyalties")->captionColor());
}

TEST_F(EntryWindowTest, AnEmptySubsectionOfThisYearCopiesNothing)
{
    Registry registry("QUILLARY");
    registry.writeString("Forms\\QY2009\\1099-MISC", "edRents", "");
    // An existing but empty subsection for this year stops the copy, so edRents stays a tab stop.
    registry.createKey(kTabStops);

    TReturnEntryWindow& window = openMisc(1);
    EXPECT_TRUE(registry.valueNames(kTabStops).isEmpty());
    EXPECT_TRUE(IsTabStop(control<QWidget>(window, "edRents")));
}

TEST_F(EntryWindowTest, OrdersKeptInTheRegistryNameIndexesOfTheTable)
{
    struct Case
    {
        const char* name;
        const char* order;
        const char* locate;
        const char* expectedOrder;
        const char* expectedLocate;
    };
    // Stored names match indexes case-insensitively, "ix_tin" giving "IX_TIN"; a name matching no
    // index falls back to IX_DEFAULT for both; with nothing stored the order is IX_DEFAULT and the
    // locate index empty.
    const Case cases[] = {
        {"known indexes", "ix_tin", "IX_NAME1", "IX_TIN", "IX_NAME1"},
        {"no index of that name", "Counter; DROP TABLE Client", "nothing", "IX_DEFAULT",
         "IX_DEFAULT"},
        {"nothing stored", nullptr, nullptr, "IX_DEFAULT", ""},
    };
    addMiscReturns(1);
    Registry registry("QUILLARY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Erasing the year's key makes each case start only from what it writes.
        registry.eraseKey("Forms\\QY2010");
        if (c.order) {
            registry.writeString("Forms\\QY2010", "TqyMISC", c.order);
            registry.writeString("Forms\\QY2010", "TqyMISCLocate", c.locate);
        }
        ScriptedPrompter prompts;
        ASSERT_TRUE(open(ftMISC));
        EXPECT_EQ(QString(c.expectedOrder), misc()->txForm().indexName());
        EXPECT_EQ(QString(c.expectedLocate), misc()->locateIndexName());
        closeAll();
        // Written back when the window goes.
        EXPECT_EQ(QString(c.expectedOrder), registry.readString("Forms\\QY2010", "TqyMISC", ""));
        // The default "missing" shows an empty locate name is written back, not left absent.
        EXPECT_EQ(QString(c.expectedLocate),
                  registry.readString("Forms\\QY2010", "TqyMISCLocate", "missing"));
    }
}

TEST_F(EntryWindowTest, EditClientOpensTheEditorOrClientManagement)
{
    TqyLocateClient clients(*dm);
    int edited = 0;
    // Replaces the editor launch; it must be called in mode 1 on client 1001's record.
    clients.runEditor = [&](int mode, Table& client) {
        EXPECT_EQ(1, mode);
        EXPECT_EQ(QStringLiteral("1001"), client.fieldByName("Id").asString());
        ++edited;
    };
    TReturnEntryWindow& window = openMisc(1);
    // Editing must leave the register table's index order as it was.
    const QString order = clients.registerTable().indexName();
    window.EditClient();
    EXPECT_EQ(1, edited);
    EXPECT_EQ(order, clients.registerTable().indexName());

    ctx().CurrentClientId = QStringLiteral("8888");
    // With current client 8888 the editor isn't called and client management is shown once
    // instead.
    window.EditClient();
    EXPECT_EQ(1, edited);
    EXPECT_EQ(1, clientManagementShown);
}

TEST_F(EntryWindowTest, ProgressTick)
{
    TReturnEntryWindow& window = openMisc(1);
    main->SetReturnCount(0);
    // With the count reset to 0, only the last call, (100, 200), writes its second argument to the
    // pane as "200 Returns".
    window.ProgressTick(0, 0);
    window.ProgressTick(0, 200);
    EXPECT_TRUE(main->pane("pnReturnCount")->text().isEmpty());
    window.ProgressTick(100, 150);
    EXPECT_TRUE(main->pane("pnReturnCount")->text().isEmpty());
    window.ProgressTick(100, 200);
    EXPECT_EQ(QStringLiteral("200 Returns"), main->pane("pnReturnCount")->text());
}

TEST_F(EntryWindowTest, ClosingDuringAnEditAsks)
{
    TReturnEntryWindow& window = openMisc(1);
    window.txForm().edit();
    QMdiSubWindow* sub = main->taxFormWindows().first();
    {
        ScriptedPrompter prompts;
        prompts.expect("Confirm", "Changes have been made!\r\nOkay to cancel?", {IDYES, IDNO},
                       IDNO);
        // During an edit, closing asks; No keeps the window open in state 2.
        EXPECT_FALSE(sub->close());
    }
    EXPECT_EQ(2, window.dataState());
    {
        // While printing, the close is refused.
        const auto printing = window.begin(TTaxChild::Activity::Printing);
        EXPECT_FALSE(sub->close());
    }
    ScriptedPrompter prompts;
    prompts.expect("Confirm", "Changes have been made!\r\nOkay to cancel?", {IDYES, IDNO}, IDYES);
    EXPECT_TRUE(sub->close());
}

TEST_F(EntryWindowTest, AnActivityLastsAsLongAsItsGuardWhateverEndsIt)
{
    TReturnEntryWindow& window = openMisc(1);
    using Activity = TTaxChild::Activity;
    EXPECT_FALSE(window.Busy());
    try {
        // begin returns a guard that marks Printing active and the window busy.
        const auto printing = window.begin(Activity::Printing);
        EXPECT_TRUE(window.isActive(Activity::Printing));
        EXPECT_TRUE(window.Busy());
        {
            // A nested guard begun with false clears Busy only for its own lifetime; Printing
            // stays active after it.
            const auto paused = window.begin(Activity::Printing, false);
            EXPECT_FALSE(window.Busy());
        }
        EXPECT_TRUE(window.isActive(Activity::Printing));
        // The exception unwinds the outer guard, so the activity ends and the window is no longer
        // busy after the catch.
        throw std::runtime_error("the job failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(window.isActive(Activity::Printing));
    EXPECT_FALSE(window.Busy());
}

} // namespace
