/*
 * Tests the GDI print dialog: which copy boxes stay checked after clicks, how NextCopy and
 * CopyDone walk the checked copies, the busy and abort flow, the pauses, the meter, the delay knob
 * and the PDF questions. A fixture installs a recording shell and swaps the system printers for
 * one PDF entry and one file entry, so results do not depend on the machine. Modal dialogs the
 * code opens are answered by ScopedDialogHook callbacks keyed by class name, and message boxes by
 * a ScriptedPrompter, so no test waits on a user.
 */
#include "print/PrintFormsDialog.h"
#include "print/LaserPrintDialog.h"
#include "print/LtcOptionsDialog.h"
#include "print/PdfOptionsDialog.h"

#include "common/DialogRunner.h"
#include "controls/Meter.h"
#include "controls/RotaryKnob.h"
#include "core/AppContext.h"
#include "platform/PrinterList.h"
#include "support/HelpAnswer.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// The main window's side of the dialog: the Messages pane, the settings and the Explore folder.
class RecordingShell : public ShellServices
{
public:
    // Each service only records its call, so tests can assert that closing saved settings twice
    // under "Desktop" and cleared the Messages pane once.
    void clearMessage() override { ++messagesCleared; }
    void saveSettings(const QString& group) override { saved << group; }
    void setExploreFolder(const QString& folder) override { exploreFolder = folder; }
    int messagesCleared = 0;
    QStringList saved;
    QString exploreFolder;
};

class GDIDlgTest : public QyTest
{
protected:
    // The shell must be installed before any dialog is built. With system printers disabled, only
    // the two entries added here can be named by lbPrinter.
    GDIDlgTest()
    {
        ctx().setShell(&shell);
        PrinterList::instance().setSystemPrintersEnabled(false);
        PrinterEntry pdf;
        pdf.name = QStringLiteral("ZORVPDF");
        pdf.kind = PrinterEntry::Kind::Pdf;
        PrinterList::instance().addEntry(pdf);
        PrinterEntry laser;
        laser.name = QStringLiteral("Office Laser");
        laser.kind = PrinterEntry::Kind::File;
        PrinterList::instance().addEntry(laser);
    }
    // Clears the context's pointer before the shell member is destroyed and empties the singleton
    // list, so the next test starts with neither.
    ~GDIDlgTest() override
    {
        ctx().setShell(nullptr);
        PrinterList::instance().clearEntries();
    }

    // TickMs of 1 keeps every pause short unless a test raises it. The printer name goes straight
    // into lbPrinter; passing the PDF entry's name makes IsPDFPrinter true. The client ID's
    // trailing space does not reach the PDF folder name "1001_1099-MISC".
    std::unique_ptr<TGDIDlg> dialog(const QString& code, const QString& printer = "Office Laser")
    {
        auto d = std::make_unique<TGDIDlg>();
        d->TickMs = 1;
        d->SetCanModify(true);
        d->SetFormType(code);
        d->lbPrinter->setText(printer);
        d->lbClientID->setText(QStringLiteral("1001 "));
        return d;
    }
    // Clicks rather than setChecked, so the dialog's click handlers apply the rules about which
    // copies print together.
    static void check(TGDIDlg& d, CopyBox which) { d.box(which)->click(); }
    static bool checked(TGDIDlg& d, CopyBox which) { return d.box(which)->isChecked(); }

    RecordingShell shell;
};

// The print dialogs of the three printer kinds and the PDF options each have a Help button
// that opens their help topic.
TEST_F(GDIDlgTest, EveryPrintDialogsHelpOpensItsTopic)
{
    // Each row names a dialog, builds a fresh one, and gives the object name of its Help button
    // and the topic number that button must open.
    ExpectEachHelpOpensItsTopic({
        {"GDI Print Options", [] { return std::make_unique<TGDIDlg>(); }, "bHelp", 2840},
        {"PCL Print Options", [] { return std::make_unique<TLaserDlg>(); }, "bHelp", 2850},
        {"Dot Matrix Print Options", [] { return std::make_unique<TDotMatrixDlg>(); }, "bHelp",
         2860},
        {"PDF Output Options", [] { return std::make_unique<TfmPDFOptions>(); }, "bHelp", 2870},
    });
}

// Traced on 1099-MISC: A then B drops A; C and Pressure Seal drop B and C; Summary drops Pressure
// Seal. A second Summary click leaves nothing checked, which disables Print and Info Copy. On
// W-2G, A and B stay together until 4-UP clears both.
TEST_F(GDIDlgTest, CheckingACopyUnchecksTheCopiesThatCannotPrintWithIt)
{
    auto misc = dialog("1099-MISC");
    check(*misc, CopyBox::A);
    check(*misc, CopyBox::B);
    EXPECT_FALSE(checked(*misc, CopyBox::A)) << "preprinted Copy A prints alone";
    check(*misc, CopyBox::C);
    check(*misc, CopyBox::PressureSeal);
    EXPECT_FALSE(checked(*misc, CopyBox::B));
    EXPECT_FALSE(checked(*misc, CopyBox::C));
    check(*misc, CopyBox::Summary);
    EXPECT_FALSE(checked(*misc, CopyBox::PressureSeal));
    EXPECT_TRUE(misc->chInfoCopy->isEnabled());
    EXPECT_FALSE(misc->chMarkPrinted->isEnabled()) << "the transmittal marks nothing";
    EXPECT_TRUE(misc->bPrint->isEnabled());
    check(*misc, CopyBox::Summary);
    EXPECT_FALSE(misc->chInfoCopy->isEnabled());
    EXPECT_FALSE(misc->bPrint->isEnabled());

    auto w2g = dialog("W2G");
    check(*w2g, CopyBox::A);
    check(*w2g, CopyBox::B);
    EXPECT_TRUE(checked(*w2g, CopyBox::A)) << "W-2G's Copy A has images";
    EXPECT_TRUE(checked(*w2g, CopyBox::B));
    check(*w2g, CopyBox::FourUp);
    EXPECT_FALSE(checked(*w2g, CopyBox::A));
    EXPECT_FALSE(checked(*w2g, CopyBox::B));

    auto r = dialog("1099-R");
    check(*r, CopyBox::PressureSeal);
    check(*r, CopyBox::FourUp);
    EXPECT_FALSE(checked(*r, CopyBox::PressureSeal));
    EXPECT_EQ(1, r->CopiesSelected());
}

TEST_F(GDIDlgTest, CopySelectionCombinesTheCopiesThatPrintTogether)
{
    using B = CopyBox;
    // A case clicks its boxes in order, then requires exactly the listed boxes to be checked.
    struct Case
    {
        const char* name;
        const char* formType;
        std::vector<CopyBox> clicks;
        std::vector<CopyBox> checked; // afterwards, and no other copy box
    };
    const Case cases[] = {
        {"B, C, D, 1 and 2 combine",
         "1099-R",
         {B::B, B::C, B::D, B::One, B::Two},
         {B::B, B::C, B::D, B::One, B::Two}},
        {"preprinted Copy A prints alone", "1099-MISC", {B::B, B::C, B::A}, {B::A}},
        {"a copy clears preprinted Copy A", "1099-MISC", {B::A, B::B}, {B::B}},
        {"Copy A with images combines", "W2G", {B::A, B::B, B::C}, {B::A, B::B, B::C}},
        {"Copy A clears the Summary and the pressure seal", "W2G", {B::Summary, B::A}, {B::A}},
        {"4-UP clears the copies", "1099-R", {B::A, B::B, B::C, B::FourUp}, {B::FourUp}},
        {"a copy clears 4-UP", "1099-R", {B::FourUp, B::B, B::C}, {B::B, B::C}},
        {"the pressure seal clears the copies",
         "1099-MISC",
         {B::B, B::C, B::PressureSeal},
         {B::PressureSeal}},
        {"a copy clears the pressure seal",
         "1099-MISC",
         {B::PressureSeal, B::B, B::One},
         {B::B, B::One}},
        {"the Summary prints alone", "1099-MISC", {B::B, B::C, B::Summary}, {B::Summary}},
        {"a copy clears the Summary", "1099-MISC", {B::Summary, B::C, B::Two}, {B::C, B::Two}},
        {"unchecking a copy leaves the others",
         "1099-MISC",
         {B::B, B::C, B::One, B::C},
         {B::B, B::One}},
    };
    const CopyBox copyBoxes[] = {
        B::A, B::B, B::C, B::D, B::One, B::Two, B::FourUp, B::PressureSeal, B::Summary};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = dialog(c.formType);
        // A click on a disabled box is ignored, so without this assert a wrong expectation could
        // pass silently.
        for (CopyBox which : c.clicks) {
            ASSERT_TRUE(d->box(which)->isEnabled());
            check(*d, which);
        }
        // Walks all nine copy boxes, so a box left checked that the case does not list fails too.
        for (CopyBox which : copyBoxes)
            EXPECT_EQ(std::find(c.checked.begin(), c.checked.end(), which) != c.checked.end(),
                      checked(*d, which))
                << d->box(which)->objectName().toStdString();
    }
}

// C is clicked before B, yet NextCopy takes B first. CopiesSelected is 2, not 3, because the
// instructions box is not counted as a copy.
TEST_F(GDIDlgTest, NextCopyTakesTheCopiesInOrderAndCopyDoneLeavesTheRest)
{
    auto d = dialog("1099-MISC");
    check(*d, CopyBox::C);
    check(*d, CopyBox::B);
    EXPECT_TRUE(d->box(CopyBox::BInstructions)->isEnabled());
    check(*d, CopyBox::BInstructions);
    EXPECT_EQ(2, d->CopiesSelected());

    // For B with its instructions, FormIds holds the copy's form and then the instructions form.
    d->NextCopy();
    EXPECT_EQ(QString("B"), d->CopyLabel);
    EXPECT_EQ(QStringList({"MISB", "MISI"}), d->FormIds);
    EXPECT_FALSE(d->PerRecipientPdf) << "no PDF question off the PDF printer";
    // CopyDone unchecks the copy just printed; with B gone its instructions box is disabled.
    d->CopyDone();
    EXPECT_EQ(1, d->CopiesSelected());
    EXPECT_TRUE(checked(*d, CopyBox::C));
    EXPECT_FALSE(d->box(CopyBox::BInstructions)->isEnabled());

    d->NextCopy();
    EXPECT_EQ(QString("C"), d->CopyLabel);
    EXPECT_EQ(QStringList({"MISC"}), d->FormIds);
    d->CopyDone();
    EXPECT_EQ(0, d->CopiesSelected());
}

// The print routine takes each copy while the dialog is busy, its copy group disabled: a copy
// with its instructions keeps them.
TEST_F(GDIDlgTest, ABusyJobTakesTheInstructionsWithTheirCopy)
{
    // SetBusy(true) disables the copy group, yet NextCopy must still add the instructions form
    // while the group is disabled.
    for (const char* form : {"1099-MISC", "1099-INT"}) {
        SCOPED_TRACE(form);
        auto d = dialog(form);
        check(*d, CopyBox::B);
        check(*d, CopyBox::BInstructions);
        d->SetBusy(true);
        d->NextCopy();
        EXPECT_EQ(2, d->FormIds.size());
        EXPECT_TRUE(d->FormIds.last().endsWith(QLatin1Char('I')))
            << d->FormIds.join(',').toStdString();
        d->SetBusy(false);
    }
}

// Copy B printed first leaves the instructions of Copy C with Copy C, though the copy group is
// disabled while the job runs.
TEST_F(GDIDlgTest, ABusyJobKeepsTheInstructionsOfCopyCPastCopyB)
{
    // Each pair is a form code and the form ID of its Copy C instructions, which must still end
    // C's list after B has been done.
    for (const auto& [form, instructions] : {std::pair{"1098-C", "T98CI"}, {"W2G", "W2GI"}}) {
        SCOPED_TRACE(form);
        auto d = dialog(form);
        check(*d, CopyBox::B);
        check(*d, CopyBox::C);
        check(*d, CopyBox::CInstructions);
        d->SetBusy(true);
        d->NextCopy();
        EXPECT_EQ(QString("B"), d->CopyLabel);
        d->CopyDone();
        d->NextCopy();
        EXPECT_EQ(QString("C"), d->CopyLabel);
        EXPECT_EQ(QString(instructions), d->FormIds.last()) << d->FormIds.join(',').toStdString();
        d->SetBusy(false);
    }
}

TEST_F(GDIDlgTest, CopyLabelsAndCounts)
{
    // setChecked skips the click handler, and the count still ignores a pressure seal on W-2c.
    auto w2c = dialog("W2C");
    w2c->box(CopyBox::PressureSeal)->setChecked(true);
    EXPECT_EQ(0, w2c->CopiesSelected()) << "W-2c has no pressure seal";

    auto misc = dialog("1099-MISC");
    check(*misc, CopyBox::PressureSeal);
    EXPECT_EQ(1, misc->CopiesSelected());
    misc->NextCopy();
    EXPECT_EQ(QString("Pressure Seal"), misc->CopyLabel);
    // The pressure seal copy prints three forms in this order.
    EXPECT_EQ(QStringList({"MISI", "MISB", "LEGPSEAL"}), misc->FormIds);

    auto preprinted = dialog("1099-INT");
    check(*preprinted, CopyBox::A);
    preprinted->NextCopy();
    // Preprinted Copy A without Fed Copy A gets the label "Preprinted" and no form IDs.
    EXPECT_EQ(QString("Preprinted"), preprinted->CopyLabel) << "Fed Copy A is off";
    EXPECT_TRUE(preprinted->FormIds.isEmpty());

    auto w2g = dialog("W2G");
    check(*w2g, CopyBox::FourUp);
    w2g->NextCopy();
    EXPECT_EQ(QString("B-C-2 Combo"), w2g->CopyLabel);
    // FourUpActive holds only from NextCopy until CopyDone.
    EXPECT_TRUE(w2g->FourUpActive);
    w2g->CopyDone();
    EXPECT_FALSE(w2g->FourUpActive);
}

TEST_F(GDIDlgTest, SingleRecordSelection)
{
    auto d = dialog("1099-MISC");
    // Record 0 selects every record and hides the label; a nonzero number selects only that record
    // and shows it.
    d->SetSingleRecord(0);
    EXPECT_TRUE(d->IsRecordSelected(5));
    EXPECT_TRUE(d->lbSingleRecord->isHidden());
    d->SetSingleRecord(17);
    EXPECT_TRUE(d->IsRecordSelected(17));
    EXPECT_FALSE(d->IsRecordSelected(18));
    EXPECT_FALSE(d->lbSingleRecord->isHidden());
}

TEST_F(GDIDlgTest, LtcPressureSealAsksWhomTheMailStubAddresses)
{
    auto d = dialog("1099-LTC");
    check(*d, CopyBox::PressureSeal);
    // The LTC option dialog keeps OK disabled until a choice; choosing the insured gives the forms
    // ending in LTRPSEALI.
    ScopedDialogHook insured("TfmLTCOption", [](QDialog& dlg) {
        auto& option = static_cast<TfmLTCOption&>(dlg);
        EXPECT_FALSE(option.bOK->isEnabled());
        option.rbInsured->click();
        option.bOK->click();
        return int(QDialog::Accepted);
    });
    d->NextCopy();
    EXPECT_EQ(QStringList({"LTCCI", "LTCC", "LTRPSEALI"}), d->FormIds);

    // Rejecting the question aborts the job and shows "Job canceled".
    ScopedDialogHook cancel("TfmLTCOption", [](QDialog&) { return int(QDialog::Rejected); });
    d->NextCopy();
    EXPECT_TRUE(d->Aborted);
    EXPECT_EQ(QString("Job canceled"), d->lbMessage->text());
}

TEST_F(GDIDlgTest, TruncationIsOffForFederalCopyAAndClosingStoresIt)
{
    // With TruncateSSN on, truncation and Fed Copy A both start checked. Checking Copy A turns
    // TruncateTIN off. Closing with Accepted stores that off state and the knob's 25, saves
    // settings twice under "Desktop" and clears Messages once.
    ctx().prefs.TruncateSSN = true;
    auto d = dialog("1099-MISC");
    d->show();
    EXPECT_TRUE(d->chTruncate->isChecked());
    EXPECT_TRUE(d->chFedCopyA->isChecked());
    EXPECT_TRUE(d->TruncateTIN());
    check(*d, CopyBox::A);
    EXPECT_FALSE(d->TruncateTIN());
    d->knTimeDelay->setPosition(25);
    d->done(QDialog::Accepted);
    EXPECT_FALSE(ctx().prefs.TruncateSSN);
    EXPECT_EQ(25, ctx().prefs.TimeDelay);
    EXPECT_EQ(QStringList({"Desktop", "Desktop"}), shell.saved);
    EXPECT_EQ(1, shell.messagesCleared);
}

// While busy, Cancel reads "Cancel" and the copy group is disabled. The prompter answers Yes to
// the abort question.
TEST_F(GDIDlgTest, ABusyDialogAsksBeforeAbortingAndRefusesToClose)
{
    auto d = dialog("1099-MISC");
    d->show();
    d->SetBusy(true);
    EXPECT_EQ(QString("Cancel"), d->bCancel->text());
    EXPECT_FALSE(d->gbDesignatedForms->isEnabled());
    {
        ScriptedPrompter prompter;
        prompter.expect("", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {}, IDYES);
        d->bCancel->click();
    }
    EXPECT_TRUE(d->Aborted);
    EXPECT_EQ(QString("Job aborted by operator"), d->lbMessage->text());
    // A busy dialog ignores a close; only SetBusy(false) clears Aborted and restores "Close".
    d->done(QDialog::Rejected);
    EXPECT_TRUE(d->isVisible());
    d->SetBusy(false);
    EXPECT_FALSE(d->Aborted);
    EXPECT_EQ(QString("Close"), d->bCancel->text());
}

// The dialog is busy from the press of Print until its routine returns, however it ends: a Close
// clicked as the routine first lets events through asks whether to abort, and the dialog stays.
TEST_F(GDIDlgTest, TheDialogIsBusyFromThePressOfPrintUntilItsRoutineReturns)
{
    // The print routine runs inside the Print click. It records whether the dialog was already
    // busy with its group disabled, and posts a Cancel click. The prompter must be answered when
    // click() returns, so the posted click runs during the routine. The No answer leaves the job
    // unaborted, and afterwards every control is restored.
    auto d = dialog("1099-MISC");
    d->show();
    check(*d, CopyBox::B);
    bool busyAtStart = false;
    d->SetPrintRoutine([&d, &busyAtStart] {
        busyAtStart = d->Busy && !d->gbDesignatedForms->isEnabled();
        QTimer::singleShot(0, d.get(), [&d] { d->bCancel->click(); });
        d->SetMessage(QStringLiteral("Printing copy B"));
    });
    ScriptedPrompter prompter;
    prompter.expect("", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {}, IDNO);
    d->bPrint->click();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_TRUE(busyAtStart);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->Busy);
    EXPECT_FALSE(d->Aborted);
    EXPECT_EQ(QString("Close"), d->bCancel->text());
    EXPECT_TRUE(d->gbDesignatedForms->isEnabled());
    EXPECT_TRUE(d->bPrint->isEnabled());
}

// Once the operator has said Yes, the job is aborted: another Cancel asks nothing and leaves the
// abort as it is.
TEST_F(GDIDlgTest, ASecondCancelNeitherAsksAgainNorUndoesTheAbort)
{
    // The second click finds the job aborted: the prompter is shown only once, and Aborted and the
    // message stay.
    auto d = dialog("1099-MISC");
    d->show();
    d->SetBusy(true);
    ScriptedPrompter prompter;
    prompter.expect("", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {}, IDYES);
    d->bCancel->click();
    d->bCancel->click();
    EXPECT_EQ(1, prompter.shown.size());
    EXPECT_TRUE(d->Aborted);
    EXPECT_EQ(QString("Job aborted by operator"), d->lbMessage->text());
    EXPECT_TRUE(d->isVisible());
}

// Yes during the pause before a copy ends the pause at once, and the copy asks nothing more.
TEST_F(GDIDlgTest, AnAbortEndsThePauseBeforeACopy)
{
    // TickMs of 1000 makes the pause before the copy last at least a second. The Cancel click
    // posted here lands in that pause, so an elapsed time under 1000 ms shows the pause ended
    // early.
    auto d = dialog("1099-MISC", "ZORVPDF");
    d->TickMs = 1000;
    check(*d, CopyBox::B);
    check(*d, CopyBox::BInstructions);
    d->show();
    d->SetBusy(true);
    int asked = 0;
    ScopedDialogHook options("TfmPDFOptions", [&asked](QDialog&) {
        ++asked;
        return int(QDialog::Accepted);
    });
    ScriptedPrompter prompter;
    prompter.expect("", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {}, IDYES);
    QTimer::singleShot(0, d.get(), [&d] { d->bCancel->click(); });
    QElapsedTimer clock;
    clock.start();
    d->NextCopy();
    EXPECT_LT(clock.elapsed(), 1000);
    // Neither the PDF question nor CopyDone runs, so B stays checked.
    EXPECT_EQ(0, asked) << "no PDF question for an aborted job";
    EXPECT_TRUE(d->Aborted);
    EXPECT_TRUE(checked(*d, CopyBox::B)) << "the copy is still to print";
}

TEST_F(GDIDlgTest, TheMeterCountsTheRecordsOfTheJob)
{
    // Each case sets a record total, steps the meter a number of times and checks completed and
    // percent. For example, 6 steps on 4 records stop at 4 and 100%, and a total of 0 counts as
    // one record, so one step gives 100%.
    struct Case
    {
        const char* name;
        int total;
        int steps;
        int completed;
        int percent;
    };
    const Case cases[] = {
        {"nothing done yet", 4, 0, 0, 0},
        {"one of four", 4, 1, 1, 25},
        {"more steps than records", 4, 6, 4, 100},
        {"an empty table counts as one", 0, 1, 1, 100},
    };
    for (const Case& c : cases) {
        auto d = dialog("1099-MISC");
        auto* meter = d->findChild<TNeatoMeter*>(QStringLiteral("Meter"));
        ASSERT_NE(nullptr, meter) << c.name;
        d->SetMeterTotal(c.total);
        for (int i = 0; i < c.steps; ++i)
            d->StepMeter();
        EXPECT_EQ(c.completed, meter->completed()) << c.name;
        EXPECT_EQ(c.percent, meter->percent()) << c.name;
    }
}

TEST_F(GDIDlgTest, TheDelayKnobTurnsFromTheKeyboardAndClosingStoresIt)
{
    // With NewJobPerPage on and a stored delay of 30, the knob shows at 30 within its 10 to 60
    // range.
    ctx().prefs.NewJobPerPage = true;
    ctx().prefs.TimeDelay = 30;
    auto d = dialog("1099-MISC");
    auto* knob = d->findChild<TRotaryKnob*>(QStringLiteral("knTimeDelay"));
    ASSERT_NE(nullptr, knob);
    EXPECT_EQ(10, knob->min());
    EXPECT_EQ(60, knob->max());
    EXPECT_EQ(30, knob->position());
    d->show();
    EXPECT_TRUE(knob->isVisible());
    EXPECT_TRUE(d->lbTimeDelay->isVisible());
    EXPECT_EQ(QString("30"), d->lbTimeDelay->text());
    // End turns the knob to its maximum of 60. The label follows, the hint is cleared, and closing
    // stores 60.
    QTest::keyClick(knob, Qt::Key_End);
    EXPECT_EQ(QString("60"), d->lbTimeDelay->text());
    EXPECT_EQ(QString(), knob->toolTip()) << "the hint goes once the knob is turned";
    d->done(QDialog::Accepted);
    EXPECT_EQ(60, ctx().prefs.TimeDelay);
}

TEST_F(GDIDlgTest, WaitBetweenBatchesCountsTheKnobsSeconds)
{
    struct Case
    {
        const char* name;
        int knob;
        int seconds;
    };
    // A knob set to 0 is held at its minimum, so the countdown starts at 10 seconds.
    for (const Case& c : {Case{"knob at 60", 60, 60}, Case{"knob at its minimum", 0, 10}}) {
        auto d = dialog("1099-MISC");
        d->TickMs = 50;
        d->knTimeDelay->setPosition(c.knob);
        int atStart = -1;
        // Runs once the wait lets events through: it reads the starting countdown, then sets
        // Aborted so WaitBetweenBatches returns.
        QTimer::singleShot(0, d.get(), [&] {
            atStart = d->Countdown;
            d->Aborted = true;
        });
        d->WaitBetweenBatches();
        EXPECT_EQ(c.seconds, atStart) << c.name;
    }
}

TEST_F(GDIDlgTest, PdfChoiceOnThePdfPrinter)
{
    // The file dialog is first offered "<client>_<form>" under the preference folder, which is
    // created. The folder chosen there becomes PdfOutputFolder and the shell's Explore folder.
    // Naming by TIN turns on one PDF per recipient and CombinePdfs.
    ctx().prefs.PDFOutputFolder = env.path("PDF");
    QDir().mkpath(ctx().prefs.PDFOutputFolder);
    const QString chosen = env.path("PDF/chosen");
    QDir().mkpath(chosen);

    auto d = dialog("1099-MISC", "ZORVPDF");
    EXPECT_TRUE(d->IsPDFPrinter());
    check(*d, CopyBox::B);
    check(*d, CopyBox::BInstructions);
    QString offered;
    {
        ScopedDialogHook options("TfmPDFOptions", [](QDialog& dlg) {
            auto& o = static_cast<TfmPDFOptions&>(dlg);
            EXPECT_EQ(QString("1099-MISC - PDF Output Options"), o.windowTitle());
            o.rbTIN->click();
            return int(QDialog::Accepted);
        });
        ScopedDialogHook folder("QFileDialog", [&](QDialog& dlg) {
            auto& f = static_cast<QFileDialog&>(dlg);
            EXPECT_EQ(QString("Select the Folder for PDF Files"), f.windowTitle());
            offered = f.directory().absolutePath();
            f.selectFile(chosen);
            return int(QDialog::Accepted);
        });
        d->NextCopy();
    }
    EXPECT_TRUE(d->PerRecipientPdf);
    EXPECT_EQ(QString("TIN"), d->PdfNamingField);
    EXPECT_TRUE(d->CombinePdfs);
    EXPECT_EQ(QDir(env.path("PDF/1001_1099-MISC")).absolutePath(), offered);
    EXPECT_TRUE(QDir(env.path("PDF/1001_1099-MISC")).exists());
    EXPECT_EQ(QDir(chosen).absolutePath(), QDir(d->PdfOutputFolder).absolutePath());
    EXPECT_EQ(d->PdfOutputFolder, shell.exploreFolder);

    // Copy C has no instructions checked: Copy B without them is one document too.
    auto single = dialog("1099-MISC", "ZORVPDF");
    check(*single, CopyBox::B);
    single->NextCopy();
    EXPECT_FALSE(single->PerRecipientPdf);

    // One PDF for the whole copy: no folder question.
    auto whole = dialog("1099-MISC", "ZORVPDF");
    check(*whole, CopyBox::B);
    check(*whole, CopyBox::BInstructions);
    {
        ScopedDialogHook options("TfmPDFOptions", [](QDialog& dlg) {
            auto& o = static_cast<TfmPDFOptions&>(dlg);
            o.rbAccount->click();
            o.chSingleFile->setChecked(true);
            return int(QDialog::Accepted);
        });
        whole->NextCopy();
    }
    EXPECT_FALSE(whole->PerRecipientPdf);
    EXPECT_EQ(QString("Account"), whole->PdfNamingField);

    // Cancelling the folder question still cancels the job.
    auto cancelled = dialog("1099-MISC", "ZORVPDF");
    check(*cancelled, CopyBox::B);
    check(*cancelled, CopyBox::BInstructions);
    {
        ScopedDialogHook options("TfmPDFOptions", [](QDialog& dlg) {
            static_cast<TfmPDFOptions&>(dlg).rbTIN->click();
            return int(QDialog::Accepted);
        });
        ScopedDialogHook folder("QFileDialog", [](QDialog&) { return int(QDialog::Rejected); });
        cancelled->NextCopy();
    }
    EXPECT_TRUE(cancelled->Aborted);
    EXPECT_EQ(QString("Job canceled"), cancelled->lbMessage->text());
    EXPECT_EQ(ctx().prefs.PDFOutputFolder, cancelled->PdfOutputFolder);
}

// Zero prints with two decimals and other values with four; a negative value goes in parentheses,
// as -1.5 gives "(1.5000)".
TEST(FormatOffset, Picture)
{
    EXPECT_EQ(QString("0.00"), FormatOffset(0));
    EXPECT_EQ(QString("0.2500"), FormatOffset(0.25f));
    EXPECT_EQ(QString("(1.5000)"), FormatOffset(-1.5f));
}

} // namespace
