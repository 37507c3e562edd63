/*
 * Tests the 1099-MISC entry window's Tools, File, Order By and correction commands on client
 * 1001's table T00A1001. Dialogs are answered with ScopedDialogHook and message boxes with
 * ScriptedPrompter, whose expected texts must match what the command shows. Commands run through
 * runCommand, and results are read back by SQL in Counter order. After a command, expectRestored
 * checks that the window is idle, its controls are on, it is browsing and it keeps the order it
 * had. CorrectionTest adds a source filer, 2002, whose returns the correction locator offers.
 */
#include "TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "common/WarningLogDialog.h"
#include "core/Money.h"
#include "shell/Hints.h"
#include "shell/ProgressWindow.h"
#include "taxform/FilterDialog.h"
#include "taxform/SearchDialog.h"
#include "taxform/SelectRangeDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

class EntryToolsTest : public TaxFormTest
{
protected:
    // Adds the returns before opening, so the window opens over them.
    TReturnEntryWindow& openWindow(int returns)
    {
        addMiscReturns(returns);
        EXPECT_TRUE(open(ftMISC));
        return *misc();
    }
    bool run(const std::function<void()>& command) { return runCommand(command); }
    // Values come back as strings in Counter order; unset flags read as "", as in {"", "1", "1"}.
    QStringList column(const char* field)
    {
        Query query(dm->CurrentYear(),
                    QStringLiteral("SELECT %1 FROM T00A1001 ORDER BY Counter").arg(field));
        query.exec();
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    }
    // The window is back as it was before a command: idle, its controls on, its order kept.
    static void expectRestored(TReturnEntryWindow& w, const QString& order)
    {
        // Browse state means no insert or edit is left open by the command.
        EXPECT_FALSE(w.Busy());
        EXPECT_FALSE(w.txForm().controlsDisabled());
        EXPECT_EQ(w.txForm().indexName(), order);
        EXPECT_EQ(w.txForm().state(), TableState::Browse);
    }
};

} // namespace

// No keeps all three returns; Yes empties the table but leaves it open, with the controls back on.
TEST_F(EntryToolsTest, KillThisFileEmptiesTheTableOnlyAfterYes)
{
    TReturnEntryWindow& w = openWindow(3);
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "DELETE all of the selected client's returns", IDNO);
        ASSERT_TRUE(run([&] { w.muMainToolsKillThisFileClick(); }));
    }
    EXPECT_EQ(3, w.RecordCount());
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "DELETE all of the selected client's returns", IDYES);
        ASSERT_TRUE(run([&] { w.muMainToolsKillThisFileClick(); }));
    }
    EXPECT_TRUE(w.txForm().isActive());
    EXPECT_EQ(0, w.RecordCount());
    EXPECT_FALSE(w.txForm().controlsDisabled());
}

// A table that another user holds refuses the delete: said, and every return stays.
TEST_F(EntryToolsTest, KillThisFileThatTheDatabaseRefusesKeepsEveryReturn)
{
    TReturnEntryWindow& w = openWindow(3);
    const QString order = w.txForm().indexName();
    // The trigger makes each delete on the table fail with 'busy', which the command reports as
    // unable to erase. It then returns false, all three returns remain and the window keeps its
    // order.
    Query refuse(dm->CurrentYear(), QStringLiteral("CREATE TRIGGER KeepReturns BEFORE DELETE ON "
                                                   "T00A1001 BEGIN SELECT RAISE(ABORT, 'busy'); "
                                                   "END"));
    refuse.exec();
    ScriptedPrompter prompts;
    prompts.expectContaining("", "DELETE all of the selected client's returns", IDYES);
    prompts.expectContaining("", "Unable to erase existing records", IDOK);
    EXPECT_FALSE(run([&] { w.muMainToolsKillThisFileClick(); }));
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(3, w.RecordCount());
    expectRestored(w, order);
}

// The bookmark of the last return in TIN order is taken before the command and must be current
// again afterwards.
TEST_F(EntryToolsTest, AssignAccountNumbersKeepsTheWindowWhereItWas)
{
    TReturnEntryWindow& w = openWindow(5);
    w.SetOrder(QStringLiteral("IX_TIN"));
    w.txForm().last();
    const QString current = w.txForm().bookmark();
    {
        ScriptedPrompter prompts;
        prompts.expectContaining(
            "",
            "A unique 10 character account number will be assigned to each recipient \r\nfor "
            "whom an account number has not already been assigned.\r\n\r\nOkay to proceed?",
            IDYES);
        prompts.expect("", "Account assignment complete.", {IDOK}, IDOK);
        ASSERT_TRUE(run([&] { w.muMainToolsAssignClick(); }));
    }
    const QStringList accounts = column("Account");
    // Five returns give five different accounts, each ten characters and starting with "R".
    EXPECT_EQ(5, QSet<QString>(accounts.begin(), accounts.end()).size());
    for (const QString& account : accounts)
        EXPECT_TRUE(account.startsWith("R") && account.size() == 10) << account.toStdString();
    expectRestored(w, QStringLiteral("IX_TIN"));
    EXPECT_EQ(w.txForm().bookmark(), current);
}

// Four returns give four records in the shared Recipient table.
TEST_F(EntryToolsTest, UpdateTaxpayerDatabaseCopiesEveryRecipient)
{
    TReturnEntryWindow& w = openWindow(4);
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("",
                                 "Each recipient's record will be copied to the shared "
                                 "taxpayer database.",
                                 IDYES);
        prompts.expect("", "Update complete.", {IDOK}, IDOK);
        ASSERT_TRUE(run([&] { w.muMainToolsUpdateTaxpayerDatabaseClick(); }));
    }
    EXPECT_EQ(4, dm->Recipient.recordCount());
    expectRestored(w, QStringLiteral("IX_DEFAULT"));
}

// The client has no address and the returns have no accounts, so the log lists both findings and
// is shown.
TEST_F(EntryToolsTest, VerifyListsTheFindingsOrConfirmsACleanFile)
{
    TReturnEntryWindow& w = openWindow(2);
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "You are requesting to verify file\r\n\r\n1099-MISC - 1001",
                                 IDYES);
        ASSERT_TRUE(run([&] { w.muMainToolsVerifyClick(); }));
    }
    const QStringList lines = w.warningLog()->lines();
    EXPECT_TRUE(lines.contains("Address line 1 for client \"1001\" not specified."))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(
        lines.contains("ID # 1: IRS may require an account number (see the \"Tools\" menu)."));
    EXPECT_TRUE(w.warningLog()->isVisible());
    expectRestored(w, QStringLiteral("IX_DEFAULT"));

    // With nothing to say, the progress window is confirmed instead of a log.
    w.warningLog()->ClearLog();
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "Okay to proceed?", IDNO);
        ASSERT_TRUE(run([&] { w.muMainToolsVerifyClick(); }));
    }
    EXPECT_EQ(0, w.warningLog()->LineCount());
}

// Order By checks the item for the table's current index. While a return is being edited, the
// items are disabled and SetOrder leaves the index at IX_ZIP. The edit is cancelled so the window
// ends in browse.
TEST_F(EntryToolsTest, OrderByFollowsTheTableAndWaitsWhileEditing)
{
    TReturnEntryWindow& w = openWindow(2);
    w.SetOrder(QStringLiteral("IX_ZIP"));
    w.muMainOrderByClick();
    EXPECT_TRUE(w.MenuItem("muMainOrderByZip")->isChecked());
    EXPECT_FALSE(w.MenuItem("muMainOrderBySequence")->isChecked());
    w.txForm().edit();
    w.muMainOrderByClick();
    EXPECT_FALSE(w.MenuItem("muMainOrderByTaxpayerID")->isEnabled());
    w.SetOrder(QStringLiteral("IX_TIN"));
    EXPECT_EQ(w.txForm().indexName(), "IX_ZIP");
    w.txForm().cancel();
}

// Order By's items are radio items of one group: the table's order shows a bullet, one item at
// a time.
TEST_F(EntryToolsTest, OrderByItemsAreRadioItemsOfOneGroup)
{
    TReturnEntryWindow& w = openWindow(2);
    QActionGroup* group = w.MenuItem("muMainOrderBySequence")->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    QStringList items;
    for (QAction* item : group->actions())
        items << item->text();
    // Seven items, in this order; checkedAction names the one that matches each index set below.
    EXPECT_EQ(items, QStringList({"Account", "Apartment", "Name Control", "Natural Order",
                                  "Recipient Name", "Taxpayer ID", "Zip Code"}));
    for (const auto& [index, item] : {std::pair{"IX_TIN", "Taxpayer ID"}, {"IX_ZIP", "Zip Code"}}) {
        w.SetOrder(QLatin1String(index));
        ASSERT_NE(group->checkedAction(), nullptr) << index;
        EXPECT_EQ(group->checkedAction()->text(), QLatin1String(item));
    }
}

// In name order, marking from RECIPIENT 1 to RECIPIENT 3 sets Printed on the second to fourth
// returns in Counter order. The window keeps IX_NAME1.
TEST_F(EntryToolsTest, AnIndicatorToolUpdatesTheMarkedRangeAndComesBack)
{
    TReturnEntryWindow& w = openWindow(5);
    w.SetOrder(QStringLiteral("IX_NAME1"));
    ScopedDialogHook range("TfmSelectRangeDlg", [](QDialog& dialog) {
        auto& d = static_cast<TfmSelectRangeDlg&>(dialog);
        EXPECT_EQ(d.windowTitle(), "Set \"Print\" Indicators (1099-MISC - 1001)");
        // The window's order offers its first column.
        EXPECT_EQ(d.filterCombo()->currentText(), "Recipient's Name");
        // Retrieve must come before a value can be picked and marked.
        d.Retrieve();
        d.SetCurrentValue(1);
        d.MarkFrom();
        d.SetCurrentValue(3);
        d.MarkTo();
        ScriptedPrompter prompts;
        prompts.expectContaining("Confirm", "FROM:  RECIPIENT 1\r\nTO:  RECIPIENT 3", IDYES);
        d.Begin();
        return dialog.result();
    });
    ASSERT_TRUE(run([&] { w.RunIndicatorTool(1); }));
    EXPECT_EQ(column("Printed"), QStringList({"", "1", "1", "1", ""}));
    expectRestored(w, QStringLiteral("IX_NAME1"));
}

// The other station's open transaction holds a write lock on T00A1001 for as long as the command
// runs. The batch fails with the engine's box and nothing is written to Summary. The window's own
// transaction ends too.
TEST_F(EntryToolsTest, AFailingBatchLeavesTheWindowUsable)
{
    TReturnEntryWindow& w = openWindow(3);
    // Another station holds a write lock on the database for the whole command.
    OtherStation other("T00A1001");
    other.db.startTransaction();
    other.exec("UPDATE T00A1001 SET Name1 = Name1 WHERE Counter = ?", {1});
    ScopedDialogHook range("TfmSelectRangeDlg", [](QDialog& dialog) {
        ScriptedPrompter prompts;
        prompts.expectContaining("Confirm", "Okay to proceed?", IDYES);
        static_cast<TfmSelectRangeDlg&>(dialog).Begin();
        return dialog.result();
    });
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "", IDOK); // the engine's error box
        EXPECT_FALSE(run([&] { w.RunIndicatorTool(3); }));
    }
    // Rolled back only after the command, so the lock lasts the whole batch.
    other.db.rollback();
    expectRestored(w, QStringLiteral("IX_DEFAULT"));
    EXPECT_EQ(column("Summary"), QStringList({"", "", ""}));
    EXPECT_FALSE(w.txForm().database().inTransaction());
}

// Rents of 300, 600 and 900 with the condition Rents >= 600 void the second and third returns
// only.
TEST_F(EntryToolsTest, FilteringVoidsTheReturnsThatMeetTheConditions)
{
    addMiscReturns(3);
    {
        Table t(dm->CurrentYear(), "T00A1001");
        t.open();
        for (int i = 0; i < 3; ++i, t.next()) {
            t.edit();
            t.fieldByName("Rents").setAsMoney(Money::fromDollars(300 * (i + 1)));
            t.post();
        }
    }
    ASSERT_TRUE(open(ftMISC));
    TReturnEntryWindow& w = *misc();
    ScopedDialogHook filter("TfmFilterDialog", [](QDialog& dialog) {
        auto& d = static_cast<TfmFilterDialog&>(dialog);
        EXPECT_EQ(d.windowTitle(), "1099-MISC - 1001 Filtering Constraints");
        d.SelectField("Rents");
        d.SetOperator(TFilterOperator::GreaterOrEqual);
        d.SetValue(Money::fromDollars(600));
        d.Accept();
        return int(QDialog::Accepted);
    });
    {
        ScriptedPrompter prompts;
        prompts.expect("", "Filtered records will be marked VOID!\r\n\r\nOkay to proceed?", {},
                       IDYES);
        ASSERT_TRUE(run([&] { w.muMainToolsFilterRecordsClick(); }));
    }
    EXPECT_EQ(column("Void"), QStringList({"", "1", "1"}));
    expectRestored(w, QStringLiteral("IX_DEFAULT"));
}

// The window is ordered by ZIP and the search uses IX_NAME1. The window moves to RECIPIENT 3 but
// keeps IX_ZIP, and remembers IX_NAME1 for the next Locate. Hints are off while the dialog is open
// and on again afterwards. Edit puts the focus on the rents field.
TEST_F(EntryToolsTest, LocateMovesToTheFoundReturnAndKeepsTheWindowsOrder)
{
    TReturnEntryWindow& w = openWindow(5);
    w.SetOrder(QStringLiteral("IX_ZIP"));
    ScopedDialogHook search("TSearchDialog", [this, &w](QDialog& dialog) {
        auto& d = static_cast<TSearchDialog&>(dialog);
        EXPECT_EQ(d.windowTitle(), "LOCATE " + w.windowTitle());
        EXPECT_TRUE(w.windowTitle().endsWith(" - 1001")) << w.windowTitle().toStdString();
        EXPECT_FALSE(main->hintDisplay()->enabled());
        EXPECT_EQ(d.Columns().front().title, "Recipient's Name");
        d.SetSearchIndex(QStringLiteral("IX_NAME1"));
        d.Search(QStringLiteral("RECIPIENT 3"));
        d.ClickUserButton(1); // "&Edit"
        return dialog.result();
    });
    ASSERT_TRUE(run([&] { w.muMainFileLocateClick(); }));
    EXPECT_EQ(w.txForm().fieldByName("Name1").asString(), "RECIPIENT 3");
    EXPECT_EQ(w.txForm().indexName(), "IX_ZIP");
    EXPECT_EQ(w.locateIndexName(), "IX_NAME1");
    EXPECT_FALSE(w.isActive(TTaxChild::Activity::Locating));
    EXPECT_TRUE(main->hintDisplay()->enabled());
    ASSERT_NE(w.focusWidget(), nullptr);
    EXPECT_EQ(w.focusWidget()->objectName(), "edRents");
}

// The help button reports a missing help file and the dialog stays open until it is rejected; the
// command still returns true.
TEST_F(EntryToolsTest, LocatesHelpOpensItsTopic)
{
    TReturnEntryWindow& w = openWindow(5);
    ScopedDialogHook search("TSearchDialog", [](QDialog& dialog) {
        auto& d = static_cast<TSearchDialog&>(dialog);
        ScriptedPrompter prompts;
        prompts.expect("What's this?",
                       "The help file QYTFP10.CHM (topic 624) is not available on this "
                       "workstation.",
                       {IDOK}, IDOK);
        d.ClickUserButton(2); // "&Help"
        EXPECT_TRUE(prompts.allAnswered());
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(run([&] { w.muMainFileLocateClick(); }));
}

namespace {

class CorrectionTest : public EntryToolsTest
{
protected:
    // Marks client 1001 as filing corrected returns from source filer 2002. It adds two returns
    // there, the first with rents of 900.
    CorrectionTest()
    {
        dm->Client.edit();
        dm->Client.fieldByName("CorrectedReturns").setAsBool(true);
        dm->Client.fieldByName("SourceId").setAsString("2002");
        dm->Client.post();
        addMiscReturns(2, "2002");
        Table source(dm->CurrentYear(), "T00A2002");
        source.open();
        source.edit();
        source.fieldByName("Rents").setAsMoney(Money::fromDollars(900));
        source.post();
    }
    // Opens an empty window and starts a new return with the given flag set, leaving the table in
    // insert state for LocatorClick.
    TReturnEntryWindow& startCorrection(const char* kind)
    {
        TReturnEntryWindow& w = openWindow(0);
        EXPECT_TRUE(run([&] { w.muMainFileNewClick(); }));
        w.txForm().fieldByName(QLatin1String(kind)).setAsBool(true);
        return w;
    }
    int count() { return column("Counter").size(); }
};

} // namespace

// Each pass posts an identifying return copied from the source's first return, with zero rents and
// CorrectedG set, so the count grows by one. Yes then opens the correction in insert with the
// source's 900, CorrectedC and this client's id, and it is cancelled. No leaves the window
// browsing. closeAll ends each pass so the next one starts a new window.
TEST_F(CorrectionTest, TwoTransactionsPostTheIdentifyingReturnAndOfferTheCorrection)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        TReturnEntryWindow& w = startCorrection("CorrectedG");
        const int before = count();
        ScopedDialogHook search("TSearchDialog", [](QDialog& dialog) {
            auto& d = static_cast<TSearchDialog&>(dialog);
            EXPECT_EQ(d.windowTitle(), "Locate the return to be corrected...");
            EXPECT_FALSE(d.okButton()->isVisibleTo(&d));
            d.ClickUserButton(2);
            return dialog.result();
        });
        ScriptedPrompter prompts;
        prompts.expectContaining("Two Transaction Correction Set", "IDENTIFYING",
                                 yes ? IDYES : IDNO);
        prompts.expectContaining("Two Transaction Correction Set",
                                 yes ? "has been created but not posted" : "has NOT been created",
                                 IDOK);
        ASSERT_TRUE(run([&] { w.LocatorClick(); }));
        EXPECT_EQ(count(), before + 1);
        Query identifying(dm->CurrentYear(), "SELECT Rents, CorrectedG, Name1 FROM T00A1001 "
                                             "ORDER BY Counter DESC LIMIT 1");
        identifying.exec();
        ASSERT_TRUE(identifying.next());
        EXPECT_TRUE(identifying.asMoney("Rents").isZero());
        EXPECT_TRUE(identifying.asBool("CorrectedG"));
        EXPECT_EQ(identifying.asString("Name1"), "RECIPIENT 0");
        identifying.close();
        Table& t = w.txForm();
        if (yes) {
            EXPECT_EQ(t.state(), TableState::Insert);
            EXPECT_EQ(t.fieldByName("Rents").asMoney(), Money::fromDollars(900));
            EXPECT_TRUE(t.fieldByName("CorrectedC").asBool());
            EXPECT_EQ(t.fieldByName("Id").asString(), "1001");
            t.cancel();
        } else {
            EXPECT_EQ(t.state(), TableState::Browse);
        }
        closeAll();
    }
}

// For kind C the dialog shows OK and no Edit button, with its own columns and no check columns.
// Accepting copies RECIPIENT 1 into the new return with only CorrectedC set.
TEST_F(CorrectionTest, ACorrectionOfKindCCopiesThePickedReturnOnOk)
{
    TReturnEntryWindow& w = startCorrection("CorrectedC");
    ScopedDialogHook search("TSearchDialog", [](QDialog& dialog) {
        auto& d = static_cast<TSearchDialog&>(dialog);
        EXPECT_TRUE(d.okButton()->isVisibleTo(&d));
        EXPECT_FALSE(d.userButton(1)->isVisibleTo(&d));
        // The fetch's own grid, not the window's Locate grid.
        QStringList titles;
        for (const TSearchColumn& column : d.Columns()) {
            EXPECT_FALSE(column.check) << column.field.toStdString();
            titles << column.title;
        }
        EXPECT_EQ(titles, QStringList({"ID #", "Name", "Name Control", "Taxpayer ID", "Account"}));
        d.SetSearchIndex("IX_NAME1");
        d.Search("RECIPIENT 1");
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(run([&] { w.LocatorClick(); }));
    EXPECT_EQ(w.txForm().fieldByName("Name1").asString(), "RECIPIENT 1");
    EXPECT_TRUE(w.txForm().fieldByName("CorrectedC").asBool());
    EXPECT_FALSE(w.txForm().fieldByName("CorrectedG").asBool());
    w.txForm().cancel();
}

// A void flag is not a kind of correction, so the first run stops at the kind message. With
// CorrectedG set, source filer 9999 has no returns, which stops the second run. Both return false,
// and the new return is cancelled at the end.
TEST_F(CorrectionTest, AMissingSourceOrKindEndsWithTheMessages)
{
    TReturnEntryWindow& w = startCorrection("Void");
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "You must first indicate the type of correction", IDOK);
        EXPECT_FALSE(run([&] { w.LocatorClick(); }));
    }
    w.txForm().fieldByName("CorrectedG").setAsBool(true);
    dm->Client.edit();
    dm->Client.fieldByName("SourceId").setAsString("9999");
    dm->Client.post();
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "Original 1099-MISC forms do not exist for source filer 9999",
                                 IDOK);
        EXPECT_FALSE(run([&] { w.LocatorClick(); }));
    }
    w.txForm().cancel();
}

TEST_F(EntryToolsTest, ACleanFileIsConfirmedByTheCompletedProgressWindow)
{
    // A complete client address and TIN, plus an account on each return, leave Verify nothing to
    // report.
    dm->Client.edit();
    for (const auto& [field, value] : {std::pair{"TIN", "361234567"},
                                       {"Street1", "1 MAIN ST"},
                                       {"City", "AKRON"},
                                       {"State", "OH"},
                                       {"Zip", "44301"}})
        dm->Client.fieldByName(field).setAsString(value);
    dm->Client.post();
    addMiscReturns(2);
    {
        Table t(dm->CurrentYear(), "T00A1001");
        t.open();
        for (; !t.eof(); t.next()) {
            t.edit();
            t.fieldByName("Account").setAsString("A" + t.fieldByName("TIN").asString());
            t.post();
        }
    }
    ASSERT_TRUE(open(ftMISC));
    TReturnEntryWindow& w = *misc();
    ScopedDialogHook progress("TqyProgress", [](QDialog& dialog) {
        auto& p = static_cast<TqyProgress&>(dialog);
        EXPECT_EQ(p.completionCaption(), "Verifying (Complete)");
        // Position 2 is one step for each of the two returns.
        EXPECT_EQ(p.position(), 2);
        // The count is formatted into the text, never left as "%d".
        QStringList texts;
        for (const QLabel* label : p.findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains("Total Records = 2")) << texts.join('|').toStdString();
        return int(QDialog::Accepted);
    });
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "Okay to proceed?", IDYES);
        ASSERT_TRUE(run([&] { w.muMainToolsVerifyClick(); }));
    }
    // The completed progress window is shown once in place of the log, which stays empty and
    // hidden.
    EXPECT_EQ(1, progress.calls());
    EXPECT_EQ(0, w.warningLog()->LineCount());
    EXPECT_FALSE(w.warningLog()->isVisible());
}

TEST_F(EntryToolsTest, MenuKeysComeBeforeAnEditsOwnUseOfThem)
{
    TReturnEntryWindow& w = openWindow(1);
    // The main window must be active for the shortcuts to reach the entry window.
    QApplication::setActiveWindow(main.get());
    w.activateWindow();
    auto* tin = qobject_cast<QLineEdit*>(w.ControlWidget("edTIN"));
    ASSERT_NE(nullptr, tin);
    tin->setFocus();
    // The cursor is put at the end without selecting, so a paste would insert rather than replace.
    tin->end(false);
    const QString before = tin->text();
    QGuiApplication::clipboard()->setText(QStringLiteral("999"));
    {
        // Ctrl+V is Tools > Verify here, not a paste into the TIN.
        ScriptedPrompter prompts;
        prompts.expectContaining("", "You are requesting to verify file", IDNO);
        QTest::keyClick(tin, Qt::Key_V, Qt::ControlModifier);
    }
    // An unchanged TIN and browse state show the key went to the menu and not to the edit.
    EXPECT_EQ(tin->text(), before);
    EXPECT_EQ(w.txForm().state(), TableState::Browse);
    // Ctrl+X is File > Export, not a cut of the TIN.
    bool exportShown = false;
    {
        ScopedDialogHook chooser("TfmExportOptions", [&exportShown](QDialog&) {
            exportShown = true;
            return int(QDialog::Rejected);
        });
        // With all text selected, a cut would empty the field, so an unchanged text shows Export
        // took the key.
        tin->selectAll();
        QTest::keyClick(tin, Qt::Key_X, Qt::ControlModifier);
    }
    EXPECT_TRUE(exportShown);
    EXPECT_EQ(tin->text(), before);
    w.txForm().cancel();
}
