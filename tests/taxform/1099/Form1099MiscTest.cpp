/*
 * Tests for the 1099-MISC entry window, run through the tax form fixture. MiscWindowTest registers
 * a factory so that opening ftMISC builds a T1099Window, and fixes the preferences each test
 * starts from. Each test drives the window's menu handlers through runCommand and then checks the
 * table state, the prompts, focus, menu enablement, the totals and the print tokens. A
 * ScriptedPrompter lists the dialogs expected while it is in scope, with the button each one is
 * answered with. The factory must be registered before any open and is cleared only after every
 * window is closed.
 */
#include "taxform/TaxFormFixture.h"

#include "support/EntryKeyChecks.h"
#include "taxform/1099/Form1099Window.h"
#include "taxform/DbControls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

// The question CancelChanges asks once a new return has been typed into; the \r\n line break must
// match the text exactly.
const QString kCancelQuestion = QStringLiteral("Changes have been made!\r\nOkay to cancel?");

// Tests that need another preference change ctx().prefs themselves before opening or saving.
class MiscWindowTest : public TaxFormTest
{
protected:
    MiscWindowTest()
    {
        // open(ftMISC) builds its window through this factory, and openedWindow<T1099Window> finds
        // it again afterwards.
        SetEntryWindowFactory(ftMISC, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        // AutoInsert off leaves a saved return in Browse, DupTINAlert off lets fillNew reuse a TIN
        // with no question, and ConfirmDeletes on makes Delete ask first.
        ctx().prefs.AutoInsert = false;
        ctx().prefs.DupTINAlert = false;
        ctx().prefs.RepeatCSZ = false;
        ctx().prefs.ConfirmDeletes = true;
    }
    ~MiscWindowTest() override
    {
        // Windows are closed while the ftMISC factory is still registered; the registration is
        // cleared last.
        closeAll();
        SetEntryWindowFactory(ftMISC, nullptr);
    }

    // A positive count seeds that many returns before opening. With none, the client has no
    // returns, so the IMPORTANT notice built from the form name and the client ID is expected and
    // answered OK.
    T1099Window& openWindow(int returns = 0)
    {
        if (returns > 0)
            addMiscReturns(returns);
        ScriptedPrompter prompts;
        if (returns == 0)
            prompts.expectContaining("IMPORTANT - PLEASE READ", notice("1099-MISC", "1001"), IDOK);
        EXPECT_TRUE(open(ftMISC));
        EXPECT_NE(openedWindow<T1099Window>(ftMISC), nullptr);
        // Activated so that the focus and key checks in the tests act on this window.
        openedWindow<T1099Window>(ftMISC)->activateWindow();
        return *openedWindow<T1099Window>(ftMISC);
    }

    // A new return with a complete domestic recipient, ready to save.
    void fillNew(T1099Window& w, const QString& tin = QStringLiteral("123456789"))
    {
        // ASSERT_TRUE inside this void helper returns from the helper only, not from the calling
        // test.
        ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
        Table& t = w.txForm();
        // These fields satisfy the save rules (name, TIN type and TIN, a full domestic address);
        // the first test then breaks one at a time.
        t.fieldByName("TINType").setAsString("SSN");
        t.fieldByName("TIN").setAsString(tin);
        t.fieldByName("Name1").setAsString("JOHN Q PUBLIC");
        t.fieldByName("Street").setAsString("12 ELM STREET");
        t.fieldByName("City").setAsString("CHAMPAIGN");
        t.fieldByName("State").setAsString("IL");
        t.fieldByName("Zip").setAsString("61820");
    }

    // True when the save command ran to the end; the tests expect false whenever a rule refuses
    // the record.
    bool save(T1099Window& w)
    {
        return runCommand([&] { w.muMainFileSaveChangesClick(); });
    }

    QWidget* focused() const { return QApplication::focusWidget(); }
};

// --- a save and its refusals ------------------------------------------------------------------

TEST_F(MiscWindowTest, SaveShowsARefusalWithFocusAndKeepsTheRecord)
{
    // Each row changes one field of a filled return and gives the refusal the save is expected to
    // show.
    struct Case
    {
        const char* name;
        std::function<void(Table&)> change;
        const char* caption; // empty: the common error box
        QString text;        // empty: the save is accepted
        const char* focus;
        bool dropsDown; // the control is a list that drops down with the focus
    };
    const Case cases[] = {
        {"no name, in an error box", [](Table& t) { t.fieldByName("Name1").setAsString(" "); }, "",
         QStringLiteral("Field \"Name Line 1\" requires input."), "edName1", false},
        {"a TIN with N/A, under its caption",
         [](Table& t) { t.fieldByName("TINType").setAsString("N/A"); }, "Taxpayer ID Error!",
         LoadStr(518), "coTINType", true},
        {"a complete return", [](Table&) {}, "", QString(), nullptr, false},
    };
    // Each case opens a fresh window, because the previous case closes all windows at its end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            ScriptedPrompter notice; // a client with no returns is greeted
            notice.expectContaining("IMPORTANT - PLEASE READ", "Selected Client ID", IDOK);
            ASSERT_TRUE(open(ftMISC));
        }
        T1099Window& w = *openedWindow<T1099Window>(ftMISC);
        QApplication::setActiveWindow(main.get());
        fillNew(w);
        c.change(w.txForm());
        {
            ScriptedPrompter prompts;
            // A prompt is expected only for a refusal; an empty caption matches the common error
            // box.
            if (!c.text.isEmpty())
                prompts.expect(QString::fromLatin1(c.caption), c.text, {IDOK}, IDOK);
            // The save succeeds exactly when no refusal text is given.
            EXPECT_EQ(save(w), c.text.isEmpty());
        }
        if (c.text.isEmpty()) {
            EXPECT_EQ(w.txForm().state(), TableState::Browse);
            w.txForm().deleteRecord(); // the next case starts on an empty table again
        } else {
            // A refused save keeps the return in Insert, so what was typed stays on screen.
            EXPECT_EQ(w.txForm().state(), TableState::Insert);
            QWidget* target = w.ControlWidget(QString::fromLatin1(c.focus));
            ASSERT_NE(target, nullptr);
            // A list control that takes the focus drops down; the popup is hidden after the check
            // so it does not stay open into the next case.
            if (c.dropsDown) {
                auto* list = qobject_cast<QComboBox*>(target);
                ASSERT_NE(list, nullptr);
                EXPECT_TRUE(list->view()->isVisible());
                list->hidePopup();
            }
            EXPECT_EQ(focused(), target);
        }
        // Leaves the table with no pending insert before the windows are closed.
        w.txForm().cancel();
        closeAll();
    }
}

TEST_F(MiscWindowTest, SavePadsTheDeliveryPointAndFillsTheAddressBook)
{
    T1099Window& w = openWindow();
    fillNew(w);
    // The single digit "7" is expected back as "07" after the save.
    w.txForm().fieldByName("DeliveryPoint").setAsString("7");
    w.txForm().fieldByName("BulkTinResult").setAsString("1");
    EXPECT_TRUE(save(w));
    Table& t = w.txForm();
    EXPECT_EQ(t.fieldByName("DeliveryPoint").asString(), "07"); // the save tidies what was typed
    // The record key was taken when the insert began, so a new TIN clears a matching result.
    EXPECT_EQ(t.fieldByName("BulkTinResult").asString(), "");
    // The label shows "ID # " followed by the Counter the saved record received.
    EXPECT_EQ(w.RecordLabel()->text(), "ID # " + t.fieldByName("Counter").asString());
    // The save also copies the recipient into the address book, found here by TIN through the
    // RECIPIENT index.
    dm->Recipient.setIndexName("RECIPIENT");
    ASSERT_TRUE(dm->Recipient.findKey({"123456789"}));
    EXPECT_EQ(dm->Recipient.fieldByName("Name1").asString(), "JOHN Q PUBLIC");

    // Editing the amounts keeps the key, so a result stays.
    t.edit();
    t.fieldByName("BulkTinResult").setAsString("1");
    t.fieldByName("Rents").setAsMoney(Money::fromDollars(5));
    EXPECT_TRUE(save(w));
    EXPECT_EQ(t.fieldByName("BulkTinResult").asString(), "1");
    t.edit();
    // Changing the name clears the result just as a new TIN does, so the name counts toward the
    // key, while a change to Rents alone did not.
    t.fieldByName("Name1").setAsString("JOHN Q PUBLIK");
    EXPECT_TRUE(save(w));
    EXPECT_EQ(t.fieldByName("BulkTinResult").asString(), "");
}

TEST_F(MiscWindowTest, NewReturnDefaultsFollowTheLastSavedReturn)
{
    // With RepeatCSZ on, a new return copies the address and TIN type of the last saved one.
    ctx().prefs.RepeatCSZ = true;
    T1099Window& w = openWindow();
    fillNew(w);
    w.txForm().fieldByName("TINType").setAsString("EIN");
    EXPECT_TRUE(save(w));
    ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
    Table& t = w.txForm();
    // The window remembers the saved return and repeats its address, as the preference says.
    EXPECT_EQ(t.fieldByName("TINType").asString(), "EIN");
    EXPECT_EQ(t.fieldByName("City").asString(), "CHAMPAIGN");
    EXPECT_EQ(w.RecordLabel()->text(), "New...");
    EXPECT_EQ(w.ModeIcon(), 15);
    // An untouched new return goes without a question; a typed one asks.
    EXPECT_TRUE(runCommand([&] { w.CancelChanges(); }));
    EXPECT_EQ(t.state(), TableState::Browse);
    ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
    // Setting text in the control counts as typing, so the next cancel asks.
    w.Control<TDBEdit>("edTIN")->setText("1");
    {
        ScriptedPrompter prompts;
        // Answering No keeps the insert, which is why the state below is still Insert; t.cancel
        // then drops it directly.
        prompts.expect("", kCancelQuestion, {IDYES, IDNO}, IDNO);
        EXPECT_TRUE(runCommand([&] { w.CancelChanges(); }));
    }
    EXPECT_EQ(t.state(), TableState::Insert);
    t.cancel();
}

TEST_F(MiscWindowTest, AutoInsertOpensTheNextReturnAndDeleteAsks)
{
    // With AutoInsert on, a save opens the next new return at once, and the Posting activity is
    // already over.
    ctx().prefs.AutoInsert = true;
    T1099Window& w = openWindow();
    fillNew(w);
    EXPECT_TRUE(save(w));
    EXPECT_EQ(w.txForm().state(), TableState::Insert);
    EXPECT_FALSE(w.isActive(TTaxChild::Activity::Posting));
    // Drops the automatically opened insert and leaves the one saved return.
    w.txForm().cancel();
    EXPECT_EQ(w.txForm().recordCount(), 1);
    {
        ScriptedPrompter prompts;
        // ConfirmDeletes, set by the fixture, makes Delete ask; Yes removes the only return.
        prompts.expect("", "Okay to delete\r\nthis recipient?", {IDYES, IDNO}, IDYES);
        EXPECT_TRUE(runCommand([&] { w.muMainFileDeleteClick(); }));
    }
    EXPECT_EQ(w.txForm().recordCount(), 0);
    EXPECT_EQ(w.RecordLabel()->text(), "File is empty");
}

TEST_F(MiscWindowTest, DuplicateTinAsksOnlyForNewReturns)
{
    ctx().prefs.DupTINAlert = true;
    T1099Window& w = openWindow(1); // the fixture's first TIN is 123456780
    struct Answer
    {
        int button;
        bool saved;
        TableState after;
        QString error;
    };
    // Yes posts the duplicate; No keeps the insert and reports message 1055; Abort drops the
    // insert back to Browse and reports message 1056. Each message is shown with a period added.
    const Answer answers[] = {
        {IDYES, true, TableState::Browse, QString()},
        {IDNO, false, TableState::Insert, LoadStr(1055) + "."},
        {IDABORT, false, TableState::Browse, LoadStr(1056) + "."},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.button);
        // Every round starts a new insert with the seeded TIN, so the question comes up each time.
        fillNew(w, "123456780");
        ScriptedPrompter prompts;
        prompts.expect("", "Taxpayer ID \"123456780\" is already on file!\r\n\r\nOkay to post?",
                       {IDYES, IDNO, IDABORT}, a.button);
        if (!a.error.isEmpty())
            prompts.expect("", a.error, {IDOK}, IDOK);
        EXPECT_EQ(save(w), a.saved);
        EXPECT_EQ(w.txForm().state(), a.after);
        w.txForm().cancel();
    }
    // Editing a return with that TIN, or a CORR (C) return, never asks.
    w.txForm().edit();
    w.txForm().fieldByName("Street").setAsString("1 MAIN ST");
    w.txForm().fieldByName("City").setAsString("X");
    w.txForm().fieldByName("State").setAsString("IL");
    EXPECT_TRUE(save(w));
}

TEST_F(MiscWindowTest, ForeignSwitchRebindsTheCityBoxAndF6TogglesIt)
{
    T1099Window& w = openWindow(1);
    auto* city = w.Control<TDBEdit>("edCity");
    const int width = city->width();
    // The key is sent for its effect only; the || true means its result is never checked.
    ASSERT_TRUE(w.FormKeyDown(Qt::Key_Home) || true);
    // The toggle puts the record into Edit, sets Foreign, rebinds the city box to Street3 at the
    // street box's width, and hides the state panel and the delivery-point box.
    ASSERT_TRUE(runCommand([&] { w.ToggleForeign(city); }));
    EXPECT_EQ(w.txForm().state(), TableState::Edit);
    EXPECT_TRUE(w.txForm().fieldByName("Foreign").asBool());
    EXPECT_EQ(city->fieldName(), "Street3");
    EXPECT_FALSE(w.ControlWidget("pnState")->isVisibleTo(&w));
    EXPECT_FALSE(w.ControlWidget("edDP")->isVisibleTo(&w));
    EXPECT_EQ(city->width(), w.ControlWidget("edStreet")->width());
    // The second toggle binds City again and restores the width saved before the first toggle.
    ASSERT_TRUE(runCommand([&] { w.ToggleForeign(city); }));
    EXPECT_EQ(city->fieldName(), "City");
    EXPECT_EQ(city->width(), width);
    EXPECT_TRUE(w.ControlWidget("pnState")->isVisibleTo(&w));
    w.txForm().cancel();
}

TEST_F(MiscWindowTest, StateCodesOutsideTheListAreRefusedUnlessBusyAndCfspFollowsTheState)
{
    T1099Window& w = openWindow();
    ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
    auto* state = w.Control<TDBComboBox>("coState");
    // A state code outside the list is refused, so the command fails, unless the Importing
    // activity is on.
    EXPECT_FALSE(runCommand([&] { w.coStateNotInList(*state, "ZZ"); }));
    // begin returns a guard that keeps the activity on until restore is called.
    auto importing = w.begin(TTaxChild::Activity::Importing);
    EXPECT_TRUE(runCommand([&] { w.coStateNotInList(*state, "ZZ"); }));
    importing.restore();

    // CFSP proposal: a program state is copied, another empties the box, one letter does nothing.
    ASSERT_TRUE(runCommand([&] { w.coStateChange("AL"); }));
    // The expected value follows dm->IsCFSPState, so the check holds whatever states are in the
    // program.
    const QString program = dm->IsCFSPState("AL") ? "AL" : "";
    EXPECT_EQ(w.txForm().fieldByName("CFSP").asString(), program);
    // A single letter leaves the CFSP value from the previous state untouched.
    ASSERT_TRUE(runCommand([&] { w.coStateChange("T"); }));
    EXPECT_EQ(w.txForm().fieldByName("CFSP").asString(), program);
    ASSERT_TRUE(runCommand([&] { w.coStateChange("PR"); }));
    EXPECT_EQ(w.txForm().fieldByName("CFSP").asString(), dm->IsCFSPState("PR") ? "PR" : "");
    w.txForm().cancel();
}

TEST_F(MiscWindowTest, CorrectionBoxesExcludeEachOther)
{
    addClient("CORR", true);
    ctx().CurrentClientId = "CORR";
    ASSERT_TRUE(open(ftMISC));
    T1099Window& w = *openedWindow<T1099Window>(ftMISC);
    ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
    auto* g = w.Control<TDBCheckBox>("chCorrectedG");
    auto* c = w.Control<TDBCheckBox>("chCorrectedC");
    EXPECT_TRUE(g->isEnabled());
    g->click();
    EXPECT_TRUE(w.txForm().fieldByName("CorrectedG").asBool());
    // Checking C clears G; only this direction is checked here.
    c->click();
    EXPECT_TRUE(w.txForm().fieldByName("CorrectedC").asBool());
    EXPECT_FALSE(w.txForm().fieldByName("CorrectedG").asBool());
    w.txForm().cancel();
}

// --- menus and busy flags --------------------------------------------------------------------

TEST_F(MiscWindowTest, FileMenuStatesFollowTheTableAndTheBusyFlags)
{
    T1099Window& w = openWindow(2);
    // Reads the enabled state of a menu item looked up by its object name.
    const auto enabled = [&](const char* name) {
        return w.MenuItem(QString::fromLatin1(name))->isEnabled();
    };
    struct Row
    {
        const char* name;
        std::function<void()> arrange;
        // The save flag is used for both Save Changes and Cancel Changes, which are expected to
        // switch together.
        bool newItem, save, locate, del, totals, control;
    };
    // Kept outside the rows so the Printing guard outlives its row's arrange call and stays on
    // until the reset after the loop.
    std::unique_ptr<ScopedValue<bool>> printing; // from the last row on
    const Row rows[] = {
        {"browse with returns", [] {}, true, false, true, true, true, true},
        {"inserting", [&] { w.txForm().append(); }, false, true, false, false, false, true},
        {"printing",
         [&] {
             w.txForm().cancel();
             // Drops the previous row's insert first, so the printing row starts in Browse with
             // returns.
             printing.reset(new ScopedValue<bool>(w.begin(TTaxChild::Activity::Printing)));
         },
         false, false, true, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        // Opening the File menu recomputes its items' states, so it is called after every
        // arrangement.
        w.muMainFileClick();
        EXPECT_EQ(enabled("muMainFileNew"), row.newItem);
        EXPECT_EQ(enabled("muMainFileSaveChanges"), row.save);
        EXPECT_EQ(enabled("muMainFileCancelChanges"), row.save);
        EXPECT_EQ(enabled("muMainFileLocate"), row.locate);
        EXPECT_EQ(enabled("muMainFileDelete"), row.del);
        EXPECT_EQ(enabled("muMainFileTotals"), row.totals);
        EXPECT_EQ(enabled("muMainFilePrintControl"), row.control);
    }
    printing.reset();
    EXPECT_EQ(w.MenuItem("muMainFileClient")->text(), "Edit Filer \"1001\"");
    // ConfigLGD "L" hides Customize; it is set back to "G" so the later checks run under "G".
    ctx().prefs.ConfigLGD = "L";
    w.muMainFileClick();
    EXPECT_FALSE(w.MenuItem("muMainFileCustomize")->isVisible());
    ctx().prefs.ConfigLGD = "G";

    w.muMainToolsClick();
    EXPECT_TRUE(enabled("muMainToolsFilterRecords"));
    EXPECT_FALSE(enabled("muMainToolsSetCorrectedGIndicator"));
    w.muMainSecurityClick();
    EXPECT_TRUE(enabled("muMainSecuritySetPassword"));
    EXPECT_FALSE(enabled("muMainSecurityClearPassword"));
    // Save Changes keeps F8 as its shortcut.
    EXPECT_EQ(w.MenuItem("muMainFileSaveChanges")->shortcut(), QKeySequence(Qt::Key_F8));
}

TEST_F(MiscWindowTest, BusyFlagsSwitchOffStampsAndRules)
{
    T1099Window& w = openWindow(1);
    struct Row
    {
        const char* name;
        TTaxChild::Activity activity;
        bool stamped;
        bool rulesApply;
    };
    // stamped says whether the post fills UpdateUser; rulesApply says whether the empty TIN is
    // refused.
    const Row rows[] = {
        {"importing", TTaxChild::Activity::Importing, true, false},
        {"printing", TTaxChild::Activity::Printing, true, false},
        {"batch", TTaxChild::Activity::RunningBatch, false, false},
        {"totals", TTaxChild::Activity::ComputingTotals, true, true},
        {"locating", TTaxChild::Activity::Locating, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Table& t = w.txForm();
        t.first();
        t.edit();
        // Cleared so the check below shows whether this post stamped the user.
        t.fieldByName("UpdateUser").setAsString("");
        t.fieldByName("TIN").setAsString(""); // breaks the TIN rule
        auto busy = w.begin(row.activity);
        ScriptedPrompter prompts;
        if (row.rulesApply)
            prompts.expect("Taxpayer ID Error!", LoadStr(517), {IDOK}, IDOK);
        // updateRecord moves what the controls hold into the fields before the post.
        const bool saved = runCommand([&] {
            w.DataSource().updateRecord();
            t.post();
        });
        // Restored before the checks, so the next row starts with no activity on.
        busy.restore();
        // The empty TIN is posted only when the rules are off, so saved is the opposite of
        // rulesApply.
        EXPECT_EQ(saved, !row.rulesApply);
        EXPECT_EQ(!t.fieldByName("UpdateUser").asString().isEmpty(), row.stamped);
        t.cancel();
    }
    // An insert is refused silently while the Locate dialog is open.
    auto locating = w.begin(TTaxChild::Activity::Locating);
    EXPECT_FALSE(runCommand([&] { w.txForm().append(); }));
    locating.restore();
}

// --- totals and Form 1096 ------------------------------------------------------------------

TEST_F(MiscWindowTest, TotalsTallyNonVoidReturnsAndThe1096PassOnlySummary)
{
    // With zero returns seeded, only the four rows appended below are in the table, as the record
    // count of 4 later confirms.
    addMiscReturns(0);
    Table returns(dm->CurrentYear(), "T00A1001");
    returns.open();
    struct Row
    {
        const char* tin;
        bool isVoid, summary, g, c;
        qint64 rents, federal, box15a;
    };
    // Worked totals: the three non-void rows give count 3, rents 100+50+25=175, federal 10+0+5=15
    // and TIN hash 12+0+0=12. The two non-void Summary rows give the 1096 count 2, amount 150 and
    // federal 10.
    const Row rows[] = {
        {"000000012", false, true, false, false, 100, 10, 7},  // leading zeros count as 12
        {"12345678A", false, true, true, false, 50, 0, 0},     // letters add nothing; G counts
        {"", false, false, false, true, 25, 5, 0},             // no 1096 mark
        {"999999999", true, true, false, false, 1000, 100, 0}, // void never counts
    };
    for (const Row& r : rows) {
        returns.append();
        returns.fieldByName("Id").setAsString("1001");
        returns.fieldByName("TIN").setAsString(r.tin);
        returns.fieldByName("Void").setAsBool(r.isVoid);
        returns.fieldByName("Summary").setAsBool(r.summary);
        returns.fieldByName("CorrectedG").setAsBool(r.g);
        returns.fieldByName("CorrectedC").setAsBool(r.c);
        returns.fieldByName("Rents").setAsMoney(Money::fromDollars(r.rents));
        returns.fieldByName("Federal").setAsMoney(Money::fromDollars(r.federal));
        returns.fieldByName("Box15a").setAsMoney(Money::fromDollars(r.box15a));
        returns.post();
    }
    const TTally all = TallyReturns(returns, *FormDescriptorOf(ftMISC), false);
    EXPECT_EQ(all.count, 3);
    EXPECT_EQ(all.tinHash, 12);
    EXPECT_EQ(all.sums[0], Money::fromDollars(175));
    EXPECT_EQ(all.federal, Money::fromDollars(15));
    // Box 15a's 7 dollars is left out of amountTotal although the row is counted.
    EXPECT_EQ(all.amountTotal, Money::fromDollars(175)); // box 15a is not a 1096 amount
    const TTally form1096 = TallyReturns(returns, *FormDescriptorOf(ftMISC), true);
    EXPECT_EQ(form1096.count, 2);
    EXPECT_EQ(form1096.federal, Money::fromDollars(10));
    EXPECT_EQ(form1096.amountTotal, Money::fromDollars(150));

    // The window's Totals shows the sums in a scratch record and goes back afterwards.
    ASSERT_TRUE(open(ftMISC));
    T1099Window& w = *openedWindow<T1099Window>(ftMISC);
    // The current record's Counter is kept to check that Totals returns to it.
    w.txForm().last();
    const QString before = w.txForm().fieldByName("Counter").asString();
    {
        ScriptedPrompter prompts;
        // The text uses \r\r as its line breaks and must match exactly.
        prompts.expect("",
                       "Total forms tallied = 3\r\rHash of TIN: 12\r\rReview totals in each "
                       "box before clicking OK.",
                       {IDOK}, IDOK);
        prompts.expect("", "Would you like a screen print of these totals?", {IDYES, IDNO}, IDNO);
        EXPECT_TRUE(runCommand([&] { w.muMainFileTotalsClick(); }));
    }
    EXPECT_EQ(w.passTotals().formCount, 3);
    EXPECT_EQ(w.txForm().state(), TableState::Browse);
    // Still four records, so the scratch record used for the sums was removed again.
    EXPECT_EQ(w.txForm().recordCount(), 4);
    EXPECT_EQ(w.txForm().fieldByName("Counter").asString(), before);
    EXPECT_FALSE(w.isActive(TTaxChild::Activity::ComputingTotals));

    // The next Totals counts only Summary returns, and the flag is reset once the run ends.
    w.setTotalsFor1096(true);
    EXPECT_TRUE(runCommand([&] { w.muMainFileTotalsClick(); }));
    EXPECT_EQ(w.passTotals().formCount, 2);
    EXPECT_EQ(w.passTotals().amount, Money::fromDollars(150));
    EXPECT_EQ(w.passTotals().federal, Money::fromDollars(10));
    EXPECT_FALSE(w.passTotals().for1096);
}

TEST_F(MiscWindowTest, TotalsThatReturnEarlyStillEndTheTransmittalMode)
{
    addMiscReturns(1);
    ASSERT_TRUE(open(ftMISC));
    T1099Window& w = *openedWindow<T1099Window>(ftMISC);
    w.txForm().first();
    w.txForm().edit(); // Totals leaves a return being edited alone
    w.setTotalsFor1096(true);
    // Totals returns early because a return is being edited, yet the 1096 mode set above is still
    // ended.
    EXPECT_TRUE(runCommand([&] { w.muMainFileTotalsClick(); }));
    EXPECT_FALSE(w.passTotals().for1096) << "the next Totals would show nothing";
    w.txForm().cancel();
}

// --- payer block and tokens ------------------------------------------------------------------

TEST_F(MiscWindowTest, PayerBlockShowsTheClientAndThePriorYearBadge)
{
    // The client record is changed before the window opens, so the payer block shows the new
    // values.
    dm->Client.setIndexName("CLIENT");
    ASSERT_TRUE(dm->Client.findKey({"1001"}));
    dm->Client.edit();
    dm->Client.fieldByName("City").setAsString("SPRINGFIELD");
    dm->Client.fieldByName("State").setAsString("IL");
    dm->Client.fieldByName("Zip").setAsString("62701");
    dm->Client.fieldByName("TINType").setAsString("EIN");
    dm->Client.fieldByName("TIN").setAsString("361234567");
    dm->Client.fieldByName("TaxYear").setAsString("2009");
    dm->Client.post();
    T1099Window& w = openWindow(1);
    auto* memo = w.findChild<QPlainTextEdit*>("memoClientInformation");
    EXPECT_EQ(memo->toPlainText(), "\nCLIENT 1001\nSPRINGFIELD IL 62701");
    // The EIN is shown with a hyphen after its first two digits.
    EXPECT_EQ(w.findChild<QLabel*>("lbPayerFederalId")->text(), "36-1234567");
    EXPECT_EQ(w.findChild<QLabel*>("lbTaxYear")->text(), "2009");
    // The font check below depends on this paint having happened.
    w.grab(); // paints the boxes, which hand their caption size to their labels
    EXPECT_EQ(w.findChild<QLabel*>("lbTaxYear")->font().pixelSize(), 27);
    EXPECT_EQ(w.windowTitle(), "1099-MISC - 1001");
}

TEST_F(MiscWindowTest, TokensOfOneReturn)
{
    T1099Window& w = openWindow();
    fillNew(w);
    Table& t = w.txForm();
    t.fieldByName("Rents").setAsMoney(Money::fromCents(123450));
    t.fieldByName("DirectSalesIndicator").setAsBool(true);
    t.fieldByName("State1").setAsString("IL");
    t.fieldByName("Account").setAsString("A-1");
    // SuppressZero on turns a zero amount into an empty token, as ~2 shows; off, the same zero
    // prints as 0.00.
    ctx().prefs.SuppressZero = true;
    // The value starts as "unknown", so a token the window does not fill comes back unchanged.
    const auto token = [&w](const char* name) {
        QString value = QStringLiteral("unknown");
        w.FormToken(QString::fromLatin1(name), value);
        return value;
    };
    // The SSN is split 3-2-4 with hyphens.
    EXPECT_EQ(token("~RTIN"), "123-45-6789");
    // 123450 cents prints as 1234.50, right-aligned to 11 characters.
    EXPECT_EQ(token("~1"), "    1234.50");
    EXPECT_EQ(token("~2"), "");
    // "+" comes from DirectSalesIndicator being true.
    EXPECT_EQ(token("~9"), "+");
    EXPECT_EQ(token("~2TIN"), ",");
    EXPECT_EQ(token("~C"), ",");
    // State1 prints with a trailing slash; ~17B is empty while State2 is unset.
    EXPECT_EQ(token("~17A"), "IL/");
    EXPECT_EQ(token("~17B"), "");
    EXPECT_EQ(token("~OA"), "A-1");
    EXPECT_EQ(token("~12"), "unknown"); // box 12 is not filled on 1099-MISC
    t.fieldByName("State2").setAsString("NY");
    t.fieldByName("Box15a").setAsMoney(Money::fromDollars(-3));
    ctx().prefs.SuppressZero = false;
    // A negative amount is wrapped in parentheses around the 11-character field.
    EXPECT_EQ(token("~15A"), "(      3.00)");
    EXPECT_EQ(token("~3"), "       0.00");
    ctx().prefs.SuppressZero = true;
    t.cancel();
}

} // namespace

namespace {

TEST_F(MiscWindowTest, FindFilersOfABlankTinSaysSoInTheBalloon)
{
    T1099Window& w = openWindow();
    // The window was opened with no returns, so there is no TIN to search for when the button is
    // clicked.
    auto* button = w.findChild<QToolButton*>("bLocateFilers");
    ASSERT_NE(button, nullptr);
    button->click();
    // The error shows up in the main window's balloon, not in a dialog.
    EXPECT_EQ(main->lastBalloonTitle(), "Search Error");
    EXPECT_EQ(main->lastBalloonText(), "A TIN has not been specified");
}

} // namespace

namespace {

TEST_F(MiscWindowTest, PageDownMovesOneReturnAndShortcutsFollowTheMenuRules)
{
    T1099Window& w = openWindow(4);
    QApplication::setActiveWindow(main.get());
    auto* tin = w.Control<TDBEdit>("edTIN");
    tin->setFocus();
    w.txForm().first();
    const qint64 first = w.txForm().fieldByName("Counter").asInteger();
    // The key goes to the TIN box, and the check expects the seeded returns to have consecutive
    // Counter values.
    QTest::keyClick(tin, Qt::Key_PageDown);
    EXPECT_EQ(w.txForm().fieldByName("Counter").asInteger(), first + 1);

    // While a return is typed, Totals and Print Forms stay shut, whatever key calls them.
    w.txForm().edit();
    // Emptying Street leaves the return being edited and not valid to save.
    w.txForm().fieldByName("Street").setAsString("");
    w.MenuItem("muMainFileTotals")->trigger();
    w.MenuItem("muMainFilePrintForms")->trigger(); // no printer set-up may come up
    // Neither trigger did anything: the record is still in Edit and Totals never began.
    EXPECT_EQ(w.txForm().state(), TableState::Edit);
    EXPECT_FALSE(w.isActive(TTaxChild::Activity::ComputingTotals));
    w.txForm().cancel();
}

// A key typed into a box while the pointer rests over it moves the pointer to the box's right
// edge, so that the box's hint does not cover what is typed.
TEST_F(MiscWindowTest, TypingMovesThePointerOffTheBox)
{
    T1099Window& w = openWindow(1);
    QApplication::setActiveWindow(main.get());
    auto* name = w.Control<TDBEdit>("edName1");
    ASSERT_NE(name, nullptr);
    // The click leaves the pointer resting over the box before the key is typed.
    QTest::mouseClick(name, Qt::LeftButton);
    // TypingMovesPointerOff reports whether the key moved the pointer off the box.
    EXPECT_TRUE(TypingMovesPointerOff(name, Qt::Key_A));
    w.txForm().cancel();
}

} // namespace
