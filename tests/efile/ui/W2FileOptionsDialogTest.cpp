/*
 * Tests the SSA W-2 and W-2c e-file options dialogs and the W-2 window's command that writes a
 * transmittal or state file from them. Each test drives a dialog through a ScopedDialogHook that
 * acts as the user would, then checks the options returned or the bytes written to the folder. The
 * W-2 fixture sets the submitter fields and folder, and holds a scripted prompter that every
 * message box must match. A subclass adds a client W-2 table so the command can run repeatedly.
 * Other tests cover the state reconciliation dialogs' arithmetic, help topics, keys and focus.
 */
#include "efile/ui/W2FileOptionsDialog.h"
#include "efile/EfileFixture.h"

#include "common/DialogRunner.h"
#include "common/WebLink.h"
#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "efile/ui/FileDestinationDialog.h"
#include "efile/ui/Form4419Dialog.h"
#include "efile/ui/IdahoReconciliationDialog.h"
#include "efile/ui/MarylandReconciliationDialog.h"
#include "efile/ui/ReconciliationEdits.h"
#include "efile/ui/TransmitterEditorDialog.h"
#include "efile/ui/W2ElectronicReporting.h"
#include "platform/FileInUseLock.h"
#include "print/GdiPrintJob.h"
#include "support/EntryKeyChecks.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/HelpAnswer.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace {

// Fixture for every test here: a W-2 folder, submitter fields that all pass the dialog's
// required-data check, and the prompter that answers each expected message.
class W2OptionsTest : public EfileTest
{
protected:
    W2OptionsTest()
    {
        // The folder must exist so that SelectFolder and the state-file runs have a real directory
        // to read and write.
        QDir().mkpath(folder());
        setTransmitter("EIN", "123456789");
        setTransmitter("PIN", "AB12CD34");
        setTransmitter("SubmitterName", "Acme Filing Services");
        setTransmitter("SubmitterDeliveryAddress", "1 Main St");
        setTransmitter("SubmitterContact", "Pat Doe");
        setTransmitter("SubmitterTelephone", "9375550100");
    }
    // Every W-2 test points its dialog at this folder; the W-2c tests use a folder of their own.
    QString folder() const { return ctx().folders.SsaW2Folder; }

    // ShowW2EfileOptions shows the dialog and this hook answers it: folder, the test's work, then
    // a click on OK. An empty optional means the dialog was refused, which
    // MissingSubmitterDataKeepsTheDialogOpen relies on.
    std::optional<TW2FileOptions> run(const std::function<void(TfmSelectDriveW2&)>& work)
    {
        ScopedDialogHook hook("TfmSelectDriveW2", [&](QDialog& dialog) {
            auto& options = static_cast<TfmSelectDriveW2&>(dialog);
            options.SelectFolder(folder());
            work(options);
            // As the user clicks it: a refusal keeps the dialog open.
            options.findChild<QPushButton*>("bOkay")->click();
            // A refused OK leaves the dialog visible, so the hook reports Rejected itself rather
            // than the result of a dialog that never closed.
            return options.isVisible() ? int(QDialog::Rejected) : options.result();
        });
        return ShowW2EfileOptions("W2 - ACME");
    }

    // A W-2 marked for e-filing, its wages all paid in the state, with $1,400 of state tax.
    static void addW2(Table& w2s, const char* ssn, const QString& state, Money wages)
    {
        w2s.append();
        w2s.fieldByName("Id").setAsString("ACME");
        w2s.fieldByName("Mag").setAsBool(true);
        w2s.fieldByName("TIN").setAsString(ssn);
        w2s.fieldByName("LastName").setAsString("Smith");
        w2s.fieldByName("Wages").setAsMoney(wages);
        w2s.fieldByName("State1").setAsString(state);
        w2s.fieldByName("State1Wages").setAsMoney(wages);
        w2s.fieldByName("State1Tax").setAsMoney(Money::fromDollars(1400));
        w2s.post();
    }

    // The W-2 window's command writing the state file of the state for one W-2 of $50,000 in
    // wages and $1,400 of state tax; the state's reconciliation is answered by the test's hook.
    QByteArray runStateFile(const QString& state)
    {
        // The client's W-2 table is created if needed before it is opened; its name joins the W-2
        // form code and the client id.
        EXPECT_TRUE(dm->EnsureFormTable(FormTypeTableCode(ftW2), "ACME"));
        Table w2s(dm->CurrentYear(), FormTypeTableCode(ftW2) + "ACME");
        w2s.open();
        addW2(w2s, "111223333", state, Money::fromDollars(50000));

        // Unlike run, this hook picks one state and calls OKClick directly, so the command writes
        // that state's file, as the Information prompt then confirms.
        ScopedDialogHook options("TfmSelectDriveW2", [this, state](QDialog& dialog) {
            auto& d = static_cast<TfmSelectDriveW2&>(dialog);
            d.SelectFolder(folder());
            d.SelectSpecificState(state);
            d.OKClick();
            return d.result();
        });
        prompts.expectContaining("Information",
                                 "Submit this file to the filer's state (\"" + state + "\")", IDOK);
        TW2FileResult result;
        // result receives the employee count and the file name; a count of 1 shows that the single
        // W-2 was carried.
        RunAgencyFileCommand(*dm, "ACME", w2s,
                             W2AgencyFileCommand(nullptr, *dm, w2s, "W2 - ACME", &result));
        EXPECT_EQ(1, result.employees);
        QFile file(result.fileName);
        // An unreadable file yields empty bytes, which the callers' size checks then reject.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ScriptedPrompter prompts;
};

// The agency files' dialogs each answer Help with their topic.
TEST_F(W2OptionsTest, EveryFilingDialogsHelpOpensItsTopic)
{
    // Form 4419's print options need a print job; an in-memory image serves as its page, so no
    // printer is involved.
    QImage page(850, 1100, QImage::Format_RGB32);
    GdiPrintJob job(&page);
    // Each entry names the dialog, builds it, and gives its help button's object name and the
    // topic it must open; the IRS-side dialogs use btHelp and the SSA ones bHelp.
    ExpectEachHelpOpensItsTopic({
        {"IRS Electronic Reporting Options",
         [this] { return std::make_unique<TfmSelectDrive>(*dm); }, "btHelp", 2680},
        {"SSA W-2 options", [this] { return std::make_unique<TfmSelectDriveW2>(*dm); }, "bHelp",
         2690},
        {"SSA W-2c options", [this] { return std::make_unique<TfmSelectDriveW2c>(*dm); }, "bHelp",
         2700},
        {"Form 4419 Print Options",
         [this, &job] { return std::make_unique<Tfm4419Options>(*dm, job); }, "btHelp", 612},
        {"Transmitter information on the IRS page",
         [this] { return std::make_unique<TfmTransmitterInformation>(*dm); }, "btHelp", 772},
        {"Transmitter information on the SSA page",
         [this] {
             auto editor = std::make_unique<TfmTransmitterInformation>(*dm);
             // Built as in the previous entry, the editor answers 772; with its SSA page made
             // current it must answer 774.
             editor->pages()->setCurrentIndex(TfmTransmitterInformation::pgSSA);
             return editor;
         },
         "btHelp", 774},
    });
}

// The picture beside the submitter's groups of both SSA dialogs opens the SSA's Business
// Services Online, as the Module menu's item does.
TEST_F(W2OptionsTest, ThePictureOpensBusinessServicesOnline)
{
    QList<QUrl> opened;
    // The opener records each URL and reports success instead of starting a browser; the guard
    // below restores it even when an assertion leaves early.
    setDesktopOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    const auto restore = qScopeGuard([] { setDesktopOpener(nullptr); });
    // The W-2c dialog is held through the W-2 dialog's type, so one loop checks the same imBSO
    // button on both.
    std::unique_ptr<TfmSelectDriveW2> dialogs[] = {std::make_unique<TfmSelectDriveW2>(*dm),
                                                   std::make_unique<TfmSelectDriveW2c>(*dm)};
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        auto* picture = dialog->findChild<QToolButton*>("imBSO");
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(QStringLiteral("Visit the SSA Business Services Online (BSO) website"),
                  picture->toolTip());
        // Cleared for each dialog, so each must open the page through its own click.
        opened.clear();
        // Shown so that the mouse click reaches a visible widget.
        dialog->show();
        QTest::mouseClick(picture, Qt::LeftButton);
        EXPECT_EQ(QList<QUrl>{QUrl("https://www.ssa.gov/bso/bsowelcome.htm")}, opened);
        dialog->hide();
    }
}

TEST_F(W2OptionsTest, OneStateLeftIncludedNamesTheStateFileToBeReplaced)
{
    // State files are named W2REPORT_, then the client id, a dot and the state code.
    const QString stateFile = QDir(folder()).filePath("W2REPORT_ACME.OH");
    WriteFileBytes(stateFile, "old");
    // The replacement is confirmed while the options are chosen, before any file is written.
    prompts.expectContaining("Confirm...", "A W2REPORT_ACME.OH transmittal file already exists",
                             IDYES);
    const auto options = run([](TfmSelectDriveW2& d) { d.SelectSpecificState("OH"); });
    ASSERT_TRUE(options);
    // Choosing one state leaves every other line of the list excluded: 61 here, one fewer than the
    // 62 of the W-2c test that excludes them all.
    EXPECT_EQ("OH", options->specificState);
    EXPECT_EQ(61, options->excludedStates.size());
    // Choosing options alone must leave the earlier file untouched.
    EXPECT_EQ("old", FileBytes(stateFile)) << "the run replaces it once its own file is complete";
}

TEST_F(W2OptionsTest, ResubmissionIsReadFromTheFolderAndNeedsItsIdentifier)
{
    // A 512-byte RA record of spaces, with "1AB12CD" at offset 28, followed by a line break and
    // padding. The dialog reads this back as a resubmission with identifier AB12CD.
    QByteArray ra(512, ' ');
    ra.replace(0, 2, "RA");
    ra.replace(28, 7, "1AB12CD");
    WriteFileBytes(QDir(folder()).filePath("W2REPORT"), ra + "\r\n" + QByteArray(3000, ' '));
    // The existing file is announced when the folder is chosen, and the test answers Yes.
    prompts.expectContaining("Confirm...", "A W2REPORT transmittal file exists in folder", IDYES);
    const auto options = run([](TfmSelectDriveW2& d) {
        // Both values come from the RA record, before the test changes them.
        EXPECT_TRUE(d.IsResubmission());
        EXPECT_EQ("AB12CD", d.GetWFID());
        // An empty identifier disables OK; the new one enables it again, and it is the identifier
        // the options return.
        d.SetResubmission(true, "");
        EXPECT_FALSE(d.okEnabled()) << "a resubmission names the file it replaces";
        d.SetResubmission(true, "XY12ZZ");
        // OK stays enabled with all states excluded but is disabled once foreign entities are
        // excluded too, so the test undoes that before OK is clicked.
        d.SetAllStatesExcluded(true);
        EXPECT_TRUE(d.okEnabled());
        d.SetExcludeForeign(true);
        EXPECT_FALSE(d.okEnabled());
        d.SetExcludeForeign(false);
    });
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->resubmission);
    EXPECT_EQ("XY12ZZ", options->wfid);
    // No state was chosen, so the options describe the SSA file rather than a state's.
    EXPECT_TRUE(options->specificState.isEmpty());
}

TEST_F(W2OptionsTest, MissingSubmitterDataKeepsTheDialogOpen)
{
    // The cleared PIN is what the message reports as User Id; the lines are separated by bare \r
    // and OK is the only button.
    setTransmitter("PIN", "");
    prompts.expect("Error",
                   "The following required information is missing:\r\rSubmitter Information: "
                   "User Id\r\rPlease correct and try again.",
                   {IDOK}, IDOK);
    // The refusal leaves the run with no options.
    EXPECT_FALSE(run([](TfmSelectDriveW2&) {}));
}

TEST_F(W2OptionsTest, ReconciliationDialogsCompute)
{
    // The refund is tax paid less withholding less the credit: 1,200 − 1,000 − 50 = 150.
    Tmw508 maryland;
    TMw508Figures given;
    given.stateLocalWithholding = Money::fromDollars(1000);
    maryland.SetFigures(given);
    maryland.SetTaxPaid(Money::fromDollars(1200));
    EXPECT_TRUE(maryland.creditEnabled());
    maryland.SetCredit(Money::fromDollars(50));
    EXPECT_EQ(Money::fromDollars(150), maryland.Figures().refund);
    // Typed into the edit, the tax paid is kept and the overpayment follows it.
    auto* paid = maryland.findChild<TReconciliationAmountEdit*>("mw5083A");
    ASSERT_NE(nullptr, paid);
    // The typed text carries a thousands separator and cents; it reads back as 1,300, so the
    // refund becomes 1,300 − 1,000 − 50 = 250.
    paid->setText("1,300.00");
    // setText does not emit editingFinished, so the signal is raised by hand, as leaving the edit
    // would.
    Q_EMIT paid->editingFinished();
    EXPECT_EQ(Money::fromDollars(1300), maryland.Figures().taxPaid);
    EXPECT_EQ(Money::fromDollars(250), maryland.Figures().refund);
    // Laid out, every amount shows whole, the largest one too.
    given.grossPayroll = Money::fromCents(99999999999);
    maryland.SetFigures(given);
    maryland.show();
    // Each edit's inner width must exceed its text's pixel width, so no digit is clipped.
    for (auto* edit : maryland.findChildren<TReconciliationAmountEdit*>())
        EXPECT_GT(edit->contentsRect().width(), edit->fontMetrics().horizontalAdvance(edit->text()))
            << edit->text().toStdString();

    TIDW2 idaho;
    TIdahoFigures figures;
    figures.year = "2010";
    figures.withheld = Money::fromDollars(5000);
    idaho.SetFigures(figures);
    // The Idaho dialog's OK waits for a filing cycle, whatever the figures are.
    EXPECT_FALSE(idaho.okEnabled()) << "until a filing cycle is chosen";
    idaho.SetFilingCycle(IdahoFilingCycle::SplitMonthly);
    EXPECT_TRUE(idaho.okEnabled());
    EXPECT_TRUE(idaho.splitPaymentsEnabled());
    idaho.SetPayments(Money::fromDollars(4000));
    idaho.SetCalendarYearPayments(Money::fromDollars(4500));
    // With the split-monthly cycle, the remaining tax due is withheld less calendar-year payments:
    // 5,000 − 4,500 = 500.
    EXPECT_EQ(Money::fromDollars(500), idaho.Figures().remainingTaxDue);
    idaho.SetFilingCycle(IdahoFilingCycle::Monthly);
    // With the monthly cycle, it is withheld less payments instead: 5,000 − 4,000 = 1,000.
    EXPECT_EQ(Money::fromDollars(1000), idaho.Figures().remainingTaxDue);
}

// The W-2 window's command from the options to the written Maryland file.
TEST_F(W2OptionsTest, CommandWritesAMarylandFileWithItsReconciliation)
{
    // The hook answers the Maryland dialog with tax paid equal to the W-2's $1,400 of state tax,
    // then accepts it.
    ScopedDialogHook mw508("Tmw508", [](QDialog& dialog) {
        auto& d = static_cast<Tmw508&>(dialog);
        d.SetTaxPaid(Money::fromDollars(1400));
        return int(QDialog::Accepted);
    });
    const QByteArray bytes = runStateFile("MD");
    // Four records of 514 bytes: each a 512-byte record plus its line break. The fourth is the RV
    // record.
    ASSERT_EQ(4 * 514, bytes.size());
    // The RV record's first two bytes plus the five from its offset 4 spell RVMW508.
    EXPECT_EQ("RVMW508", bytes.mid(3 * 514, 2) + bytes.mid(3 * 514 + 4, 5));
    // $1,400 is written as 140000 cents, zero-padded to twelve digits.
    EXPECT_EQ("000000140000", bytes.mid(3 * 514 + 172, 12)) << "tax paid";
}

// The Idaho run as the user answers it: a click on a filing cycle, the payments typed at once
// over the "0.00" that the focus selected, and OK clicked; the RV carries the payments typed.
TEST_F(W2OptionsTest, CommandWritesAnIdahoFileWithThePaymentsTyped)
{
    // The focus selection of "0.00" that the typing below depends on comes from this preference.
    ctx().prefs.AutoSelect = true;
    ScopedDialogHook idw2("TIDW2", [](QDialog& dialog) {
        // Activating the dialog and processing events lets the click and the keys land where a
        // user's would.
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        // The dialog's first radio button, which the file then records as M.
        QTest::mouseClick(dialog.findChild<QRadioButton*>(), Qt::LeftButton);
        // The keys go to whatever has focus after the click, which must be the payments edit for
        // the RV record to carry them.
        QTest::keyClicks(dialog.focusWidget(), "1000");
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QLatin1String("OK"))
                QTest::mouseClick(button, Qt::LeftButton);
        return dialog.result();
    });
    const QByteArray bytes = runStateFile("ID");
    // Exactly one Idaho dialog is shown by the run.
    ASSERT_EQ(1, idw2.calls());
    // indexOf gives −1 when there is no RV record, making rv 1; the check below catches that.
    const qsizetype rv = bytes.indexOf("\r\nRV") + 2;
    ASSERT_GT(rv, 1) << "an RV record";
    // Positions count from 1, as record layouts do, hence the subtraction.
    const auto field = [&bytes, rv](int position, int width) {
        return QString::fromLatin1(bytes.mid(rv + position - 1, width));
    };
    EXPECT_EQ(field(25, 1), QStringLiteral("M")) << "monthly";
    // $1,000 typed becomes 100000 cents in eleven digits; the remaining due is $1,400 less $1,000,
    // so 40000 cents.
    EXPECT_EQ(field(54, 11), QStringLiteral("00000100000")) << "payments";
    EXPECT_EQ(field(87, 11), QStringLiteral("00000040000")) << "remaining tax due";
}

// The W-2 window's command over the client's W-2s, one of them with a Maryland line, run as
// often as a test wants.
class W2CommandTest : public W2OptionsTest
{
protected:
    W2CommandTest()
    {
        // The member table is constructed before this body runs, but it is opened only after the
        // table has been ensured.
        EXPECT_TRUE(dm->EnsureFormTable(FormTypeTableCode(ftW2), "ACME"));
        w2s.open();
        // One Maryland W-2; tests add more as they need.
        addW2(w2s, "111223333", "MD", Money::fromDollars(50000));
    }
    void runCommand()
    {
        // No result is asked for; the tests read the file from the folder themselves.
        RunAgencyFileCommand(*dm, "ACME", w2s,
                             W2AgencyFileCommand(nullptr, *dm, w2s, "W2 - ACME", nullptr));
    }

    Table w2s{dm->CurrentYear(), FormTypeTableCode(ftW2) + "ACME"};
};

// Picks the one state of a state file as the user does: a click on its line of the state
// list, then its "State Reporting" item in the list's right-click menu.
void chooseStateFile(TfmSelectDriveW2& d, const QString& state)
{
    QListWidget* list = d.stateList();
    // List lines start with the state code, two spaces and an opening parenthesis, so this prefix
    // matches exactly one line.
    const QList<QListWidgetItem*> found = list->findItems(state + "  (", Qt::MatchStartsWith);
    ASSERT_EQ(1, found.size());
    // Scrolled into view, so that the centre of its rectangle is on screen for the clicks.
    list->scrollToItem(found[0]);
    const QPoint at = list->visualItemRect(found[0]).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // The menu runs a loop of its own: its item is clicked from there.
    bool chosen = false;
    // QMenu::exec blocks in its own event loop; this timer fires inside that loop every 5 ms until
    // the popup appears.
    QTimer menuOpen;
    QObject::connect(&menuOpen, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped at the first popup, so the item is clicked only once.
        menuOpen.stop();
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1Char('"') + state + "\" State Reporting") {
                chosen = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            }
        // The menu is closed whether or not the item was found. A missing item then ends the
        // menu's loop and fails the expectation below, rather than hanging the test.
        menu->close();
    });
    menuOpen.start(5);
    // The right button's press brings the menu, as the window system sends it.
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
    // QTest's press produces no context-menu event, so one is sent at the same local and global
    // point.
    QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &menuAsked);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(chosen) << "the menu offers " << state.toStdString() << " State Reporting";
}

// The state file of an earlier run stays as it was, byte for byte, while a later run that the
// user agreed would replace it is cancelled or fails; only a complete run puts its own file in
// its place.
TEST_F(W2CommandTest, AStateFileReplacesTheEarlierOneOnlyWhenComplete)
{
    // An Idaho W-2 beside the Maryland one, so either state's file can be written.
    addW2(w2s, "111224444", "ID", Money::fromDollars(30000));
    // Held in optionals so that only the case needing them builds them, and the loop releases them
    // after each run.
    std::optional<FileInUseLock> otherStation;
    std::optional<FullDiskUntilNextMessage> fullDisk;
    const auto clickButton = [](QDialog& dialog, const QString& caption) {
        for (auto* button : dialog.findChildren<QPushButton*>())
            if (button->text() == caption)
                QTest::mouseClick(button, Qt::LeftButton);
    };
    struct Case
    {
        const char* name;
        const char* state;
        // Before the run: what it meets.
        std::function<void()> meet;
        // The state's reconciliation dialog, shown by the run.
        std::function<void(QDialog&)> reconcile;
        // The error the run ends with; none for a complete run.
        const char* error;
    };
    const Case cases[] = {
        {.name = "Cancel in the Maryland dialog",
         .state = "MD",
         .meet = [] {},
         .reconcile = [&](QDialog& d) { clickButton(d, "Cancel"); },
         .error = "Maryland reporting has been canceled at operator's request!\r\nNo new file "
                  "was written; W2REPORT_ACME.MD is the file of an earlier run, left as it was."},
        {.name = "Cancel in the Idaho dialog",
         .state = "ID",
         .meet = [] {},
         .reconcile = [&](QDialog& d) { clickButton(d, "Cancel"); },
         .error = "Idaho reporting has been canceled at operator's request!\r\nNo new file was "
                  "written; W2REPORT_ACME.ID is the file of an earlier run, left as it was."},
        {.name = "the disk fills while the file is written",
         .state = "MD",
         .meet = [] {},
         .reconcile =
             [&](QDialog& d) {
                 fullDisk.emplace(1024);
                 clickButton(d, "OK");
             },
         .error = "Failed to write to "},
        {.name = "another station writes the file",
         .state = "MD",
         .meet = [&] { otherStation.emplace(QDir(folder()).filePath("W2REPORT_ACME.MD")); },
         .reconcile = [](QDialog&) { ADD_FAILURE() << "the run stops before its records"; },
         .error = "W2REPORT_ACME.MD is in use: another station is writing it"},
        {.name = "a complete run",
         .state = "MD",
         .meet = [] {},
         .reconcile = [&](QDialog& d) { clickButton(d, "OK"); },
         .error = nullptr},
        // Last: the W-2 stays in the table.
        {.name = "a W-2 the file cannot carry",
         .state = "MD",
         .meet = [&] { addW2(w2s, "111225555", "MD", Money::fromDollars(-100)); },
         .reconcile = [](QDialog&) { ADD_FAILURE() << "the run stops at the W-2"; },
         .error = "a negative amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("W2REPORT_ACME.") + c.state;
        const QString stateFile = QDir(folder()).filePath(name);
        // Each case starts from an empty folder.
        for (const QString& file : QDir(folder()).entryList(QDir::Files))
            QFile::remove(QDir(folder()).filePath(file));
        const QString submit = QStringLiteral("Submit this file to the filer's state (\"%1\")")
                                   .arg(QLatin1String(c.state));
        // The first run of each case uses these answers. The hooks call reconcile through answer
        // by reference, so assigning the case's function to it later changes what the second run
        // does.
        std::function<void(QDialog&)> reconcile = [&](QDialog& d) {
            // The earlier run's figures, which the later one does not repeat.
            if (auto* maryland = dynamic_cast<Tmw508*>(&d))
                maryland->SetTaxPaid(Money::fromDollars(1400));
            else
                static_cast<TIDW2&>(d).SetFilingCycle(IdahoFilingCycle::Monthly);
            clickButton(d, "OK");
        };
        // The state is chosen through the list's menu, then OK is clicked with the mouse.
        ScopedDialogHook options("TfmSelectDriveW2", [&](QDialog& dialog) {
            auto& d = static_cast<TfmSelectDriveW2&>(dialog);
            chooseStateFile(d, QLatin1String(c.state));
            QTest::mouseClick(d.findChild<QPushButton*>("bOkay"), Qt::LeftButton);
            return d.result();
        });
        const auto answer = [&](QDialog& d) {
            reconcile(d);
            return d.result();
        };
        ScopedDialogHook maryland("Tmw508", answer);
        ScopedDialogHook idaho("TIDW2", answer);
        prompts.expectContaining("Information", submit, IDOK);
        runCommand();
        // The earlier run's file must exist before the case is tried.
        const QByteArray earlier = FileBytes(stateFile);
        ASSERT_FALSE(earlier.isEmpty());

        // The case's conditions are set up only after the earlier file exists.
        c.meet();
        reconcile = c.reconcile;
        prompts.expectContaining("Confirm...", "A " + name + " transmittal file already exists",
                                 IDYES);
        if (c.error) {
            prompts.expectContaining("Error", c.error, IDOK);
            // Each failing case shows its Error prompt and then ends the command with EAbort.
            EXPECT_THROW(runCommand(), EAbort);
        } else {
            prompts.expectContaining("Information", submit, IDOK);
            runCommand();
        }
        // The full disk and the lock are released before the file is read back.
        fullDisk.reset();
        otherStation.reset();
        const QByteArray now = FileBytes(stateFile);
        if (c.error) {
            EXPECT_TRUE(SameText(QString::fromLatin1(earlier), QString::fromLatin1(now)))
                << "the earlier file, byte for byte";
        } else {
            ASSERT_EQ(4 * 514, now.size());
            EXPECT_EQ("000000140000", earlier.mid(3 * 514 + 172, 12)) << "tax paid before";
            // The complete case's reconcile only clicks OK, so its file carries no tax paid where
            // the earlier one carried 140000 cents.
            EXPECT_EQ("000000000000", now.mid(3 * 514 + 172, 12)) << "tax paid, now none";
        }
        EXPECT_TRUE(prompts.allAnswered());
        // Hidden files are listed too, so any file left behind by the run would show.
        EXPECT_EQ(QStringList{name}, QDir(folder()).entryList(QDir::Files | QDir::Hidden))
            << "nothing of the run is left beside the file";
    }
}

// --- the keys of both dialogs ----------------------------------------------------------------

class OptionsKeysTest : public W2OptionsTest
{
protected:
    // The dialog shown and active, Resubmission clicked and the identifier's edit clicked, as
    // the user starts a resubmission.
    std::unique_ptr<TfmSelectDriveW2> showForResubmission(bool corrected)
    {
        // corrected picks the W-2c dialog over the W-2 one.
        std::unique_ptr<TfmSelectDriveW2> dialog;
        if (corrected)
            dialog = std::make_unique<TfmSelectDriveW2c>(*dm);
        else
            dialog = std::make_unique<TfmSelectDriveW2>(*dm);
        dialog->show();
        // Activation and processed events let the clicks move focus as a user's would.
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        // Resubmission is checked first, and the click on the identifier must then leave it with
        // focus.
        QTest::mouseClick(dialog->findChild<QCheckBox*>("chWFID"), Qt::LeftButton);
        QTest::mouseClick(wfid(*dialog), Qt::LeftButton);
        return dialog;
    }
    static QLineEdit* wfid(TfmSelectDriveW2& dialog)
    {
        return dialog.findChild<QLineEdit*>("edWFID");
    }
};

// Enter in the wage file identifier: with Enter as Tab it moves on to the state list and the
// dialog stays open until OK itself is clicked; without, it presses OK. Enter on OK presses it.
TEST_F(OptionsKeysTest, EnterInTheIdentifierFollowsThePreference)
{
    struct Case
    {
        const char* name;
        bool corrected;
        bool enterIsTab;
        EnterOn on;
    };
    // Each preference is tried on both dialogs; EnterOn chooses whether Enter is pressed in the
    // identifier or on OK reached by Tab.
    const Case cases[] = {
        {"W-2, Enter as Tab", false, true, EnterOn::FocusedControl},
        {"W-2, Enter presses OK", false, false, EnterOn::FocusedControl},
        {"W-2, OK tabbed to, Enter as Tab", false, true, EnterOn::OkTabbedTo},
        {"W-2c, Enter as Tab", true, true, EnterOn::FocusedControl},
        {"W-2c, Enter presses OK", true, false, EnterOn::FocusedControl},
        {"W-2c, OK tabbed to, Enter as Tab", true, true, EnterOn::OkTabbedTo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the dialog is built.
        ctx().prefs.EnterIsTab = c.enterIsTab;
        const auto dialog = showForResubmission(c.corrected);
        ASSERT_TRUE(wfid(*dialog)->hasFocus());
        QTest::keyClicks(wfid(*dialog), "ab12cd");
        ExpectEnterFollowsPreference(*dialog, c.enterIsTab, dialog->stateList(),
                                     dialog->findChild<QPushButton*>("bOkay"), c.on);
        // Typed in lower case, the identifier reads back in upper case.
        EXPECT_EQ(dialog->GetWFID(), "AB12CD");
    }
}

// A key typed while the pointer rests over the identifier moves the pointer off it.
TEST_F(OptionsKeysTest, TypingMovesThePointerOffTheIdentifier)
{
    for (const bool corrected : {false, true}) {
        SCOPED_TRACE(corrected ? "W-2c" : "W-2");
        const auto dialog = showForResubmission(corrected);
        // Checked on both dialogs with the A key.
        EXPECT_TRUE(TypingMovesPointerOff(wfid(*dialog), Qt::Key_A));
    }
}

// --- the W-2c dialog ------------------------------------------------------------------------

class W2cOptionsTest : public W2OptionsTest
{
protected:
    QString w2cFolder() const { return ctx().folders.SsaW2cFolder; }
    void writeReport(const QByteArray& head)
    {
        QDir().mkpath(w2cFolder());
        // The head is padded with 6000 spaces after it.
        WriteFileBytes(QDir(w2cFolder()).filePath("W2REPORT"), head + QByteArray(6000, ' '));
    }
    // Shows the dialog on the W-2c folder, lets the work look at it and clicks OK.
    std::optional<TW2cFileOptions> runW2c(const std::function<void(TfmSelectDriveW2c&)>& work)
    {
        // The same answering as run, on the W-2c dialog and its folder.
        ScopedDialogHook hook("TfmSelectDriveW2c", [&](QDialog& dialog) {
            auto& options = static_cast<TfmSelectDriveW2c&>(dialog);
            options.SelectFolder(w2cFolder());
            work(options);
            options.findChild<QPushButton*>("bOkay")->click();
            return options.isVisible() ? int(QDialog::Rejected) : options.result();
        });
        return ShowW2cEfileOptions("W2C - ACME");
    }
};

TEST_F(W2cOptionsTest, ResubmissionIsReadFromTheRcaRecord)
{
    // A 1024-byte RCA record of spaces with "1AB12CD" at offset 316, which the dialog reads as a
    // resubmission with identifier AB12CD.
    QByteArray rca(1024, ' ');
    rca.replace(0, 3, "RCA");
    rca.replace(316, 7, "1AB12CD");
    writeReport(rca + "\r\n");
    prompts.expectContaining("Confirm...", "A W2REPORT transmittal file exists in folder", IDYES);
    const auto options = runW2c([](TfmSelectDriveW2c& d) {
        // The folder comes back cleaned and ending in a slash.
        EXPECT_EQ(QDir::cleanPath(ctx().folders.SsaW2cFolder) + "/", d.GetFolder());
        EXPECT_TRUE(d.IsResubmission());
        EXPECT_EQ("AB12CD", d.GetTLCN());
        d.SetResubmission(true, "");
        EXPECT_FALSE(d.okEnabled()) << "a resubmission names the file it replaces";
        // Turning resubmission off clears the identifier, even though one is passed.
        d.SetResubmission(false, "AB12CD");
        EXPECT_EQ("", d.GetTLCN());
        d.SetAllStatesExcluded(true);
        EXPECT_TRUE(d.okEnabled()) << "foreign entities are still included";
        d.SetExcludeForeign(true);
        EXPECT_FALSE(d.okEnabled());
        d.SetExcludeForeign(false);
    });
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->resubmission);
    // With resubmission off and every state excluded, all 62 lines of the list are in the options.
    EXPECT_EQ(62, options->excludedStates.size());
}

// A click on the folder group focuses the folder, one on the states' caption the list.
TEST_F(W2cOptionsTest, AClickOnACaptionFocusesItsControl)
{
    // The checks run inside the hook. An ASSERT there ends only the lambda, after which OK is
    // still clicked.
    EXPECT_TRUE(runW2c([](TfmSelectDriveW2c& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QWidget* folder = d.findChild<QLineEdit*>("edDestinationFolder");
        QWidget* states = d.findChild<QListWidget*>("StateList");
        QWidget* group = nullptr;
        QWidget* statesCaption = nullptr;
        for (QGroupBox* box : d.findChildren<QGroupBox*>())
            if (box->title() == " Destination Folder ")
                group = box;
        for (QLabel* label : d.findChildren<QLabel*>())
            if (label->text() == "(Check each state to exclude)")
                statesCaption = label;
        // All four widgets must be found before any click.
        ASSERT_TRUE(folder && states && group && statesCaption);
        const struct
        {
            const char* name;
            QWidget* caption;
            QWidget* control;
        } cases[] = {
            {"the states' caption", statesCaption, states},
            {"the folder group", group, folder},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Focus must start elsewhere, so the check after the click proves that the click moved
            // it.
            ASSERT_NE(c.control, d.focusWidget());
            // The click lands 3 pixels from the caption's left edge, halfway down.
            QTest::mouseClick(c.caption, Qt::LeftButton, {}, QPoint(3, c.caption->height() / 2));
            EXPECT_EQ(c.control, d.focusWidget());
        }
    }));
}

TEST_F(W2cOptionsTest, AFolderHoldingAnotherFileIsWarnedAndRefused)
{
    // An RA record, a W-2 file's head, in the W-2c folder, so there is no RCA record for the
    // dialog to read.
    QByteArray ra(512, ' ');
    ra.replace(0, 2, "RA");
    writeReport(ra + "\r\n");
    const QString file = QDir::toNativeSeparators(QDir(w2cFolder()).filePath("W2REPORT"));
    // Showing the dialog and choosing the folder each warn; OK refuses.
    for (int warning = 0; warning < 2; ++warning)
        prompts.expect("Error",
                       "WARNING: Existing file\r\n\r\n" + file +
                           "\r\n\r\ndoes not contain a valid submitter (RCA) record",
                       {IDOK}, IDOK);
    // OK then refuses with ACCESS DENIED, and this message ends with a period.
    prompts.expect("Error",
                   "ACCESS DENIED: Existing file\r\n\r\n" + file +
                       "\r\n\r\ndoes not contain a valid submitter (RCA) record.",
                   {IDOK}, IDOK);
    // The refusal leaves no options, and the file is not read as a resubmission.
    EXPECT_FALSE(runW2c([](TfmSelectDriveW2c& d) { EXPECT_FALSE(d.IsResubmission()); }));
    EXPECT_TRUE(prompts.allAnswered());
}

} // namespace
