/*
 * Drives the 1099-MISC window's Electronic Reporting command from start to finish and checks the
 * IRSTAX file it writes. The fixture swaps in desktop file questions, a T1099Window factory and a
 * balloon-logging shell, and fills the transmitter and client 1001; its destructor puts the
 * questions, shell and factory back. Each case adds returns before openWindow, then calls report,
 * whose hook works the options dialog while ScriptedPrompter answers the message boxes in the
 * expected order. Results are compared with golden files that ignore the configured vendor block,
 * and with the balloon log and the meter; expectAtRest then checks the window, cursor and folder.
 */
#include "taxform/TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "controls/Meter.h"
#include "efile/IrsFileTestSupport.h"
#include "efile/ui/AppendFileDialog.h"
#include "efile/ui/DesktopFileQuestions.h"
#include "efile/ui/FileDestinationDialog.h"
#include "taxform/1099/Form1099Window.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <functional>

namespace {

// Parses text such as "100.00" with Money::parse. On a parse failure the ASSERT ends only this
// helper, reports the text, and leaves the field unchanged.
void setMoney(Table& table, const char* field, const char* dollars)
{
    Money money;
    ASSERT_TRUE(Money::parse(QLatin1String(dollars), money)) << dollars;
    table.fieldByName(QLatin1String(field)).setAsMoney(money);
}

class MiscEfileTest : public TaxFormTest
{
protected:
    // log is declared first among the members, so it is constructed from *main before the
    // constructor body routes the shell to it.
    MiscEfileTest() : log(*main)
    {
        // Keeps the previous questions object so the destructor can restore it; desktopQuestions
        // is a member, so it lives exactly as long as the fixture.
        previousQuestions = setMagFileQuestions(&desktopQuestions);
        // Opening ftMISC now builds a T1099Window from the descriptor; the destructor clears the
        // factory again with nullptr.
        SetEntryWindowFactory(ftMISC, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        // Balloon texts now go to log, which the cases read; the destructor points the shell back
        // at main.
        ctx().setShell(&log);
        // Overwrites the first transmitter row in place and posts it, so every case starts from
        // the same transmitter values.
        Table& t = dm->Transmitter;
        t.first();
        t.edit();
        const char* values[][2] = {
            {"TIN", "123456789"},
            {"TCC", "12A34"},
            {"Name1", "Acme Filing Services"},
            {"CompanyName1", "Acme Filing Services"},
            {"CompanyAddress", "1 Main St"},
            {"CompanyCity", "Dayton"},
            {"CompanyState", "OH"},
            {"CompanyZip", "45402"},
            {"ContactName", "Pat Doe"},
            {"ContactTelephone", "(937) 555-0100"},
            {"ContactEmail", "pat@acme.example"},
        };
        for (const auto& value : values)
            set(t, value[0], QLatin1String(value[1]));
        t.post();
        // Every case starts with client 1001 holding the payer details; cases change only what
        // they need through setClient.
        fillClient("1001");
        // Creates the folder the options dialog is pointed at; mkpath also succeeds when the
        // folder already exists.
        QDir().mkpath(folder);
    }
    ~MiscEfileTest() override
    {
        setMagFileQuestions(previousQuestions);
        closeAll();
        ctx().setShell(main.get());
        SetEntryWindowFactory(ftMISC, nullptr);
    }

    // Finds the client through the CLIENT index. If the id is missing, the ASSERT ends the helper
    // before the setter runs. Edit, setter and post happen in that order so the change is stored
    // before a window opens.
    void setClient(const QString& id, const Setter& setter)
    {
        dm->Client.setIndexName("CLIENT");
        ASSERT_TRUE(dm->Client.findKey({id}));
        dm->Client.edit();
        setter(dm->Client);
        dm->Client.post();
    }

    // A payer as the A record takes it: EIN, name control, address, office and telephone.
    void fillClient(const QString& id)
    {
        setClient(id, [](Table& c) {
            set(c, "TINType", "EIN");
            set(c, "TIN", "987654321");
            set(c, "NameControl", "CLIE");
            set(c, "Street1", "200 Elm Street");
            set(c, "City", "Columbus");
            set(c, "State", "OH");
            set(c, "Zip", "43215");
            set(c, "ZipExt", "0001");
            set(c, "OfficeCode", "OF1");
            set(c, "TelephoneForQuestions", "(614) 555-0142");
        });
    }

    // A domestic return marked for e-filing, then the case's own values; made before the
    // window opens.
    void addReturn(const QString& name, const Setter& setter = {},
                   const QString& id = QStringLiteral("1001"))
    {
        // Ensures the T00A table with an empty id first, then the one for this client; the returns
        // go into the table named "T00A" plus the id, for example "T00A1001".
        dm->EnsureFormTable("T00A", QString());
        dm->EnsureFormTable("T00A", id);
        Table t(dm->CurrentYear(), "T00A" + id);
        t.open();
        // The third argument is the first four letters of the name, for example "CHAR" for
        // "CHARLIE BROWN".
        AppendReturn(t, id, name, name.left(4), setter);
    }

    T1099Window& openWindow(const QString& id = QStringLiteral("1001"))
    {
        // The client must be current before open(ftMISC), which shows that client's returns.
        ctx().CurrentClientId = id;
        EXPECT_TRUE(open(ftMISC));
        EXPECT_NE(openedWindow<T1099Window>(ftMISC), nullptr);
        // Activates the main window and then the child, so the checks on focusWidget and focus
        // moves behave as they would for a user.
        QApplication::setActiveWindow(main.get());
        openedWindow<T1099Window>(ftMISC)->activateWindow();
        return *openedWindow<T1099Window>(ftMISC);
    }

    // File > Electronic Reporting with the options dialog worked by the case; false when the
    // command ended early.
    bool report(T1099Window& w, const std::function<int(TfmSelectDrive&)>& work)
    {
        // While the hook lives, the options dialog is handed to work, and its int becomes the
        // dialog's result; the hook ends when report returns.
        ScopedDialogHook hook("TfmSelectDrive", [&](QDialog& dialog) {
            return work(static_cast<TfmSelectDrive&>(dialog));
        });
        return runCommand([&] { w.muMainFileMagMediaClick(); });
    }
    // Points the dialog at the test folder and presses OK. If the dialog is still visible, OK was
    // refused and Rejected is returned; otherwise the dialog's own result is.
    int clickOK(TfmSelectDrive& dialog)
    {
        dialog.SelectFolder(folder);
        dialog.findChild<QPushButton*>("btOK")->click();
        return dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
    }
    QString written(const QString& caption) const
    {
        // The exact Information text, with \r separators; caption is, for example, "1099-MISC -
        // 1001".
        return caption + " has been successfully written to\r\r" + irstax() +
               ".\r\rYou can continue appending information returns to this file.\r"
               "Send your completed file to the IRS FIRE System or Quillary's EFILE Service!";
    }
    QString irstax() const { return QDir(folder).filePath("IRSTAX"); }

    // Whatever way the run ended, the window is at rest again.
    void expectAtRest(T1099Window& w)
    {
        EXPECT_FALSE(w.isActive(TTaxChild::Activity::RunningBatch));
        EXPECT_FALSE(w.txForm().controlsDisabled());
        EXPECT_EQ(TableState::Browse, w.txForm().state());
        EXPECT_TRUE(main->Meter()->isHidden());
        EXPECT_EQ(nullptr, QApplication::overrideCursor());
        // Either no balloon was shown, or the last logged entry is "|", as in the successful run's
        // log.
        EXPECT_TRUE(log.balloons.isEmpty() || log.balloons.last() == "|") << "balloon left up";
        // Hidden files are listed too, so only IRSTAX itself may remain in the folder.
        EXPECT_EQ(QStringList{"IRSTAX"}, QDir(folder).entryList(QDir::Files | QDir::Hidden))
            << "no temporary file stays behind";
    }

    // The shell's balloon texts, in the order they were shown.
    BalloonLog log;
    TDesktopMagQuestions desktopQuestions;
    TMagFileQuestions* previousQuestions = nullptr;
    // The output folder that clickOK selects and that irstax() joins with "IRSTAX".
    QString folder = env.path("irs");
};

TEST_F(MiscEfileTest, WritesTheChosenReturnsInTheWindowsOrderUnderTheClientAsPayer)
{
    // FinalReturn is set on the payer; its effect is held in the golden file.
    setClient("1001", [](Table& c) { set(c, "FinalReturn", true); });
    addReturn("CHARLIE BROWN", [](Table& t) {
        set(t, "TIN", "222334444");
        set(t, "Account", "acct-7");
        set(t, "ZipExt", "1234");
        setMoney(t, "Rents", "100.00");
    });
    addReturn("BOB VOID", [](Table& t) {
        set(t, "Void", true);
        setMoney(t, "Rents", "1.00");
    });
    addReturn("ALICE ADAMS", [](Table& t) {
        set(t, "Street", "9 Pine Rd");
        set(t, "Apartment", "4B");
        set(t, "City", "Buffalo");
        set(t, "State", "NY");
        set(t, "Zip", "14201");
        set(t, "SecondTINNotice", true);
        setMoney(t, "Nonemployee", "2500.50");
        setMoney(t, "Federal", "10.00");
        setMoney(t, "State1IncomeTax", "5.25");
        setMoney(t, "State2IncomeTax", "1.00");
    });
    // DAN is left out by Mag false and EVE by CorrectedG; BOB is left out as Void.
    addReturn("DAN NOT FOR EFILE", [](Table& t) { set(t, "Mag", false); });
    addReturn("EVE CORRECTED", [](Table& t) { set(t, "CorrectedG", true); });
    addReturn("FRANK TEXAS", [](Table& t) { set(t, "State", "TX"); });

    T1099Window& w = openWindow();
    // Sorted by name, last() stands on FRANK TEXAS; the bookmark taken here must be current again
    // after the run.
    w.txForm().setIndexName("IX_NAME1");
    w.txForm().last();
    const QString current = w.txForm().bookmark();
    // The focus starts on edName1 and must end on edTIN after the run.
    w.ControlWidget("edName1")->setFocus();
    ScriptedPrompter prompts;
    prompts.expect("Information", written("1099-MISC - 1001"), {IDOK}, IDOK);
    ASSERT_TRUE(report(w, [&](TfmSelectDrive& dialog) {
        EXPECT_EQ("Electronic Reporting Options (1099-MISC - 1001)", dialog.windowTitle());
        // An ordinary client's corrections are neither counted nor offered.
        EXPECT_EQ("3", dialog.countText(0));
        EXPECT_EQ("0", dialog.countText(1));
        // With only the first count non-zero, the type of file arrives preset to 0.
        EXPECT_EQ(0, dialog.typeOfFile());
        // FRANK TEXAS is still counted above but is excluded from the file by its state.
        dialog.SetStateExcluded("TX", true);
        return clickOK(dialog);
    }));

    EXPECT_TRUE(SameAsGolden("window-originals", irstax(), {ConfiguredVendorBlock}));
    EXPECT_EQ(
        (QStringList{"Electronic Reporting: 1099-MISC|Appending " + irstax(),
                     "Electronic Reporting: 1099-MISC|" + irstax() + " successfully written", "|"}),
        log.balloons);
    // The meter steps over all six rows, including those that are not written.
    EXPECT_EQ(6, main->Meter()->total()) << "the meter ran over every return of the table";
    EXPECT_EQ(6, main->Meter()->completed());
    EXPECT_EQ(current, w.txForm().bookmark()) << "the window's return stays current";
    EXPECT_EQ(w.ControlWidget("edTIN"), w.focusWidget());
    expectAtRest(w);
}

TEST_F(MiscEfileTest, CombinedFilerCodesItsStateReturnsAndTotalsEachState)
{
    setClient("1001", [](Table& c) { set(c, "CFSP", true); });
    addReturn("A OHIO", [](Table& t) {
        set(t, "CFSP", "OH");
        setMoney(t, "Rents", "10.00");
        setMoney(t, "State1IncomeTax", "1.00");
    });
    addReturn("B INDIANA", [](Table& t) {
        set(t, "CFSP", "in");
        setMoney(t, "Royalties", "20.00");
        setMoney(t, "State2IncomeTax", "2.00");
    });
    addReturn("C OHIO AGAIN", [](Table& t) {
        set(t, "CFSP", "OH");
        setMoney(t, "Rents", "5.00");
    });
    // D has no CFSP state and E is foreign with an empty State; both are written next to the state
    // returns.
    addReturn("D NO PROGRAM STATE", [](Table& t) { setMoney(t, "Other", "7.00"); });
    addReturn("E ABROAD", [](Table& t) {
        set(t, "Foreign", true);
        set(t, "CFSP", "OH");
        set(t, "State", "");
        set(t, "Street3", "Paris France");
        setMoney(t, "Rents", "3.00");
    });

    T1099Window& w = openWindow();
    ScriptedPrompter prompts;
    prompts.expect("Information", written("1099-MISC - 1001"), {IDOK}, IDOK);
    ASSERT_TRUE(report(w, [&](TfmSelectDrive& dialog) {
        EXPECT_TRUE(dialog.cfspLabelShown());
        return clickOK(dialog);
    }));

    EXPECT_TRUE(SameAsGolden("window-combined-state", irstax(), {ConfiguredVendorBlock}));
    expectAtRest(w);
}

TEST_F(MiscEfileTest, CorrectionClientPicksTheKindOfCorrectionInTheDialog)
{
    setClient("1001", [](Table& c) { set(c, "CorrectedReturns", true); });
    addReturn("ORIGINAL");
    addReturn("G RETURN", [](Table& t) { set(t, "CorrectedG", true); });
    addReturn("C RETURN", [](Table& t) { set(t, "CorrectedC", true); });
    addReturn("G AND C", [](Table& t) {
        set(t, "CorrectedG", true);
        set(t, "CorrectedC", true);
    });

    T1099Window& w = openWindow();
    ScriptedPrompter prompts;
    prompts.expect("Information", written("1099-MISC - 1001"), {IDOK}, IDOK);
    ASSERT_TRUE(report(w, [&](TfmSelectDrive& dialog) {
        // "G AND C" is counted under both kinds, so each of G and C has 2; ORIGINAL is not counted
        // for a correction client.
        EXPECT_EQ((QStringList{"0", "2", "2"}),
                  (QStringList{dialog.countText(0), dialog.countText(1), dialog.countText(2)}));
        EXPECT_EQ(-1, dialog.typeOfFile()) << "with both kinds the user chooses";
        // Index 1 picks the G corrections, as the golden file below shows.
        dialog.SelectTypeOfFile(1);
        return clickOK(dialog);
    }));
    // Only the G returns, each marked G, under a payer record of their own.
    EXPECT_TRUE(SameAsGolden("window-corrections-g", irstax(), {ConfiguredVendorBlock}));
    expectAtRest(w);
}

// One refused run: client is empty when the client keeps its filled values; message is written for
// client 1001 and its id is replaced before the check.
struct RefusalCase
{
    const char* name;
    Setter client;
    std::vector<std::pair<const char*, Setter>> returns;
    QString message;
};

TEST_F(MiscEfileTest, RefusalsComeBeforeTheOptionsAndWriteNothing)
{
    const QString none = "There are no returns to report?\r\n\r\nRecall that a return is not "
                         "reported if it has been\r\nmarked \"Void\" or if its \"Efile\" indicator "
                         "is NOT checked.\r\n\r\nFurthermore, client \"1001\" ";
    const RefusalCase cases[] = {
        {"client without TIN",
         [](Table& c) { set(c, "TIN", ""); },
         {{"READY", {}}},
         "A Taxpayed ID is required for\r\n\r\nCLIENT 1001\r\n\r\nSee Edit Filer \"1001\" on the "
         "'File' menu."},
        {"only void and not-for-efile returns",
         {},
         {{"VOID", [](Table& t) { set(t, "Void", true); }},
          {"NOT EFILED", [](Table& t) { set(t, "Mag", false); }}},
         none + "is NOT a \"Correction Client\", so\r\neach return marked as either CORR(G) or "
                "CORR(C) is not reported."},
        {"ordinary client with corrections only",
         {},
         {{"G RETURN", [](Table& t) { set(t, "CorrectedG", true); }}},
         none + "is NOT a \"Correction Client\", so\r\neach return marked as either CORR(G) or "
                "CORR(C) is not reported."},
        {"correction client with originals only",
         [](Table& c) { set(c, "CorrectedReturns", true); },
         {{"ORIGINAL", {}}},
         none + "is a \"Correction Client\", so\r\neach return must be marked as either CORR(G) "
                "or CORR(C)."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh client, 2000 for the first case up to 2003, so returns from
        // earlier cases never mix in.
        const QString id = QString::number(2000 + int(&c - cases));
        addClient(id);
        fillClient(id);
        if (c.client)
            setClient(id, c.client);
        for (const auto& [name, setter] : c.returns)
            addReturn(QString::fromLatin1(name), setter, id);
        QString message = c.message;
        // The message names the case's client, for example "CLIENT 2000" rather than "CLIENT
        // 1001".
        message.replace("1001", id);

        T1099Window& w = openWindow(id);
        ScriptedPrompter prompts;
        prompts.expect("Error", message, {IDOK}, IDOK);
        ScopedDialogHook hook("TfmSelectDrive", [](QDialog&) { return int(QDialog::Rejected); });
        EXPECT_FALSE(runCommand([&] { w.muMainFileMagMediaClick(); }));
        // A hook that was never called proves the refusal comes before the options dialog.
        EXPECT_EQ(0, hook.calls()) << "no options are shown";
        EXPECT_FALSE(QFileInfo::exists(irstax()));
        EXPECT_EQ(nullptr, QApplication::overrideCursor());
        // Closes this case's window before the next client is opened.
        closeAll();
    }
}

TEST_F(MiscEfileTest, SecondPayerIsAppendedToTheSameFile)
{
    addReturn("FIRST PAYEE", [](Table& t) { setMoney(t, "Rents", "1.00"); });
    {
        T1099Window& w = openWindow();
        ScriptedPrompter prompts;
        prompts.expect("Information", written("1099-MISC - 1001"), {IDOK}, IDOK);
        ASSERT_TRUE(report(w, [&](TfmSelectDrive& dialog) { return clickOK(dialog); }));
        closeAll();
    }
    // One payee gives a file of five records.
    ASSERT_EQ(5, RecordsOf(irstax()).size());

    addClient("1002");
    fillClient("1002");
    setClient("1002", [](Table& c) {
        set(c, "TIN", "555667777");
        set(c, "Name1", "Second Payer LLC");
    });
    addReturn(
        "SECOND PAYEE", [](Table& t) { setMoney(t, "Royalties", "2.00"); }, "1002");
    addReturn(
        "THIRD PAYEE", [](Table& t) { setMoney(t, "Royalties", "3.00"); }, "1002");
    T1099Window& w = openWindow("1002");
    ScriptedPrompter prompts;
    // The existing file prompts a Confirm, answered Yes, before the append list is shown.
    prompts.expectContaining("Confirm...", "An IRSTAX transmittal file exists", IDYES);
    prompts.expect("Information", written("1099-MISC - 1002"), {IDOK}, IDOK);
    QList<QStringList> listed;
    ScopedDialogHook append("TfrmAppend", [&](QDialog& dialog) {
        // Keeps the rows the append dialog lists, so the payer already in the file can be checked
        // below.
        listed = static_cast<TfrmAppend&>(dialog).Rows();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(report(w, [&](TfmSelectDrive& dialog) { return clickOK(dialog); }));
    ASSERT_EQ(1, listed.size());
    EXPECT_EQ("CLIENT 1001", listed[0].value(0));

    // The first payer stays as it was; the second follows it, numbered on.
    EXPECT_TRUE(SameAsGolden("window-second-payer", irstax(), {ConfiguredVendorBlock}));
    expectAtRest(w);
}

// One run that must leave IRSTAX byte-for-byte unchanged.
struct FailureCase
{
    const char* name;
    // When true, the options dialog is rejected, and neither the Confirm nor the append prompt is
    // expected.
    bool cancelOptions;
    // The result returned by the append dialog.
    int appendAnswer;
    const char* error; // part of the error box; nullptr: the run ends without one
};

TEST_F(MiscEfileTest, FailedRunLeavesThePreviousFileAsItWas)
{
    addReturn("GOOD", [](Table& t) { setMoney(t, "Rents", "1.00"); });
    addReturn("NEGATIVE", [](Table& t) {
        set(t, "State", "TX");
        setMoney(t, "Rents", "-5.00");
    });
    T1099Window& w = openWindow();
    {
        ScriptedPrompter prompts;
        prompts.expect("Information", written("1099-MISC - 1001"), {IDOK}, IDOK);
        ASSERT_TRUE(report(w, [&](TfmSelectDrive& dialog) {
            // The first run excludes TX, so NEGATIVE stays out and the file holds only GOOD.
            dialog.SetStateExcluded("TX", true);
            return clickOK(dialog);
        }));
    }
    const QByteArray before = FileBytes(irstax());
    // Five records of 750 bytes each.
    ASSERT_EQ(5 * 750, before.size());

    const FailureCase cases[] = {
        {"options cancelled", true, QDialog::Accepted, nullptr},
        {"append refused", false, QDialog::Rejected, nullptr},
        {"negative amount", false, QDialog::Accepted,
         "has a negative amount in box 1 (Rents): -5.00."},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears earlier balloons so expectAtRest sees only this run's.
        log.balloons.clear();
        // The focus is moved away each time so that its return to edTIN is tested again in every
        // case.
        w.ControlWidget("edName1")->setFocus();
        ScriptedPrompter prompts;
        if (!c.cancelOptions)
            prompts.expectContaining("Confirm...", "An IRSTAX transmittal file exists", IDYES);
        if (c.error) {
            // The same client's originals are on file: the run goes on only when told to.
            prompts.expectContaining("Electronic Reporting", "returns of CLIENT 1001 (TIN", IDYES);
            prompts.expectContaining("Error", c.error, IDOK);
        }
        ScopedDialogHook append("TfrmAppend", [&](QDialog&) { return c.appendAnswer; });
        // In the negative case the fresh dialog keeps TX included, so the -5.00 return is reached
        // and the run fails after the append.
        EXPECT_FALSE(report(w, [&](TfmSelectDrive& dialog) {
            return c.cancelOptions ? int(QDialog::Rejected) : clickOK(dialog);
        }));
        // Whichever step the run ended at, the file from the first run is unchanged.
        EXPECT_EQ(before, FileBytes(irstax()));
        EXPECT_EQ(w.ControlWidget("edTIN"), w.focusWidget()) << "the TIN has the focus again";
        expectAtRest(w);
    }
}

} // namespace
