/*
 * Tests that the 1099 and W-2G entry windows print their forms and the 1096 transmittal through
 * the print-forms dialog, mostly to a PDF printer whose output is read back as text or as recorded
 * paint operations. Each fixture posts payer data on client 1001, appends returns to the form's
 * table and opens the entry window through a registered factory. Teardown drops the window's print
 * job before closing every window, then clears the factory and the printer list. Tests drive the
 * dialog from a callback, answer prompts with ScriptedPrompter and stand in for nested dialogs
 * with ScopedDialogHook, then check the dialog's message, the files written and how many returns
 * carry the Printed flag.
 */
#include "FamilyWindowFixture.h"

#include "db/Query.h"

#include "common/DialogRunner.h"
#include "platform/PrinterList.h"
#include "platform/emf/RecordingPaintDevice.h"
#include "print/GdiPrintJob.h"
#include "print/PdfOptionsDialog.h"
#include "print/PdfText.h"
#include "print/PrintFormsDialog.h"
#include "shell/Hints.h"
#include "support/ModalLoopScript.h"
#include "taxform/1099/Form1099Window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPageSize>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

// Fixture for the 1099-MISC window over payer 1001 with two returns, whose rents are 1500.00 and
// 2500.25.
class MiscPrintTest : public TaxFormTest
{
protected:
    MiscPrintTest()
    {
        // Registered before open(ftMISC), so the window that open builds is a T1099Window, which
        // openedWindow then fetches by type.
        SetEntryWindowFactory(ftMISC, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        usePdfPrinter();
        ctx().prefs.SuppressZero = true;
        installFormImages();
        dm->Client.setIndexName("CLIENT");
        // EXPECT rather than ASSERT, since a fatal assertion cannot end the test from a
        // constructor; a missing client is still reported as a failure.
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME WIDGET CORPORATION");
        dm->Client.fieldByName("Street1").setAsString("100 INDUSTRIAL PKWY");
        dm->Client.fieldByName("City").setAsString("SPRINGFIELD");
        dm->Client.fieldByName("State").setAsString("IL");
        dm->Client.fieldByName("Zip").setAsString("62701");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        // Stored without a dash; the Copy B test expects it printed as "36-1234567".
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
        // Rents are given in cents: "150000" is 1500.00 and "250025" is 2500.25, which sum to the
        // 4000.25 that the 1096 test expects in box 5.
        addReturn("123456789", "JOHN Q PUBLIC", "150000");
        addReturn("987654321", "MARY SMITH", "250025");
        EXPECT_TRUE(open(ftMISC));
        window = openedWindow<T1099Window>(ftMISC);
        // The tests look for every output file under PDF/ in the environment's folder.
        QDir().mkpath(env.path("PDF"));
    }
    // The print job is dropped while the window still exists, before closeAll destroys it; the
    // factory and printer entries are then cleared so the next test starts without them.
    ~MiscPrintTest() override
    {
        if (window)
            window->setPrintJob(nullptr);
        closeAll();
        SetEntryWindowFactory(ftMISC, nullptr);
        PrinterList::instance().clearEntries();
    }

    // Appends one return for payer 1001 to T00A1001; both EnsureFormTable calls run on each call,
    // before the table is opened. rentsCents is read with toLongLong, so a string that is not a
    // number gives zero rents.
    void addReturn(const char* tin, const char* name, const char* rentsCents)
    {
        dm->EnsureFormTable("T00A", QString());
        dm->EnsureFormTable("T00A", "1001");
        Table returns(dm->CurrentYear(), "T00A1001");
        returns.open();
        returns.append();
        returns.fieldByName("Id").setAsString("1001");
        returns.fieldByName("TINType").setAsString("SSN");
        returns.fieldByName("TIN").setAsString(tin);
        returns.fieldByName("Name1").setAsString(name);
        returns.fieldByName("Street").setAsString("12 ELM STREET");
        returns.fieldByName("City").setAsString("CHAMPAIGN");
        returns.fieldByName("State").setAsString("IL");
        returns.fieldByName("Zip").setAsString("61820");
        returns.fieldByName("Summary").setAsBool(true);
        returns.fieldByName("Rents").setAsMoney(Money::fromCents(QString(rentsCents).toLongLong()));
        returns.post();
    }

    // Walks every row of the payer's table and counts those whose Printed flag is set: 2 after a
    // full marked job, 0 after any job that was cancelled, aborted or only partly printed.
    int printedCount()
    {
        Table returns(dm->CurrentYear(), "T00A1001");
        returns.open();
        int n = 0;
        for (returns.first(); !returns.eof(); returns.next())
            n += returns.fieldByName("Printed").asBool() ? 1 : 0;
        return n;
    }

    // Passes refusedCopy along, so a test that sets it beforehand has the save of that copy's file
    // refused.
    void printForms(const std::function<void(TGDIDlg&)>& drive)
    {
        printFormsToPdf(*window, drive, refusedCopy);
    }

    T1099Window* window = nullptr;
    QString refusedCopy; // the copy whose file the user does not save
};

// One marked, truncated job of Copies B and C: the PDF text must show the payer's name and
// formatted EIN, the masked recipient TIN and both amounts converted from cents.
TEST_F(MiscPrintTest, CopiesBAndCToPdfShowTheFormWithTheReturnsAndMarkPrinted)
{
    QString message;
    printForms([&](TGDIDlg& dialog) {
        dialog.chMarkPrinted->setChecked(true);
        dialog.chTruncate->setChecked(true);
        // Both copies go in one job, each to its own file, B.pdf and C.pdf.
        press(dialog, {CopyBox::B, CopyBox::C});
        message = dialog.lbMessage->text();
    });
    EXPECT_EQ(message, "Total returns printed for each designated form: 2");
    const QString copyB = PdfText(env.path("PDF/B.pdf"));
    for (const char* expected : {"ACME WIDGET CORPORATION", "36-1234567", "XXX-XX-6789",
                                 "JOHN Q PUBLIC", "1500.00", "MARY SMITH", "2500.25"})
        EXPECT_TRUE(copyB.contains(expected)) << expected << "\n" << copyB;
    // With chTruncate checked only the last four digits of the recipient's TIN may appear.
    EXPECT_FALSE(copyB.contains("123-45-6789")) << "the TIN is truncated when asked";
    EXPECT_TRUE(PdfText(env.path("PDF/C.pdf")).contains("MARY SMITH"));
    // Mark printed was checked and the job ended, so both returns carry the flag.
    EXPECT_EQ(printedCount(), 2);
}

// "Fed Copy A" is disabled while Copy A is unchecked, and its hint, shown as the mouse rests on
// it, says why.
TEST_F(MiscPrintTest, TheDisabledFedCopyABoxSaysWhy)
{
    // A zero delay, applied to the hint display, lets the tooltip appear within the two-second
    // wait below.
    ctx().prefs.HintShowDelay = 0;
    main->hintDisplay()->apply(ctx().prefs);
    printForms([&](TGDIDlg& dialog) {
        // Beside the main window, so that the mouse reaches the dialog.
        dialog.move(main->frameGeometry().topRight() + QPoint(20, 0));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_FALSE(dialog.box(CopyBox::A)->isChecked());
        ASSERT_FALSE(dialog.chFedCopyA->isEnabled());
        // Moving to the dialog's corner and hiding any tooltip first makes the move onto the box a
        // fresh hover, so the tooltip checked is the box's own.
        QTest::mouseMove(&dialog, QPoint(1, 1));
        QToolTip::hideText();
        QTest::mouseMove(dialog.chFedCopyA, dialog.chFedCopyA->rect().center());
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
        EXPECT_EQ(QStringLiteral("Preprinted forms have NOT been selected"), QToolTip::text());
        QToolTip::hideText();
    });
}

// The save dialog of a copy starts in the PDF output folder of the settings, as the other print
// jobs do, whatever the program's current folder is.
TEST_F(MiscPrintTest, TheSaveDialogStartsInThePdfOutputFolder)
{
    // saveStartFolders gets one entry per save dialog, so Copies B and C give two entries, both
    // the chosen folder.
    ctx().prefs.PDFOutputFolder = env.path("Chosen PDF");
    printForms([&](TGDIDlg& dialog) { press(dialog, {CopyBox::B, CopyBox::C}); });
    EXPECT_EQ(saveStartFolders, QStringList({env.path("Chosen PDF"), env.path("Chosen PDF")}));
    // A second run of the window's print command renews the job, which starts there as well.
    saveStartFolders.clear();
    // With the setting empty, the one save dialog for Copy C starts in the program's PDF folder
    // instead.
    ctx().prefs.PDFOutputFolder.clear();
    printForms([&](TGDIDlg& dialog) { press(dialog, {CopyBox::C}); });
    EXPECT_EQ(saveStartFolders, QStringList{ctx().folders.PdfFolder});
}

// A printer kind of the settings that is none of the three prints nothing and says why.
TEST_F(MiscPrintTest, AnUnknownPrinterKindSaysWhy)
{
    // "X" is none of L, D and G, so the command stops at the error box, answered with OK, and
    // runCommand reports that it ended.
    ctx().prefs.ConfigLGD = "X";
    ScriptedPrompter prompts;
    prompts.expect("Error",
                   "Forms cannot be printed: the printer kind \"X\" of the settings is none of "
                   "PCL laser (L), dot matrix (D) and GDI (G).\r\n\r\nChoose one under "
                   "\"Configure for\" in the Preferences.",
                   {IDOK}, IDOK);
    EXPECT_FALSE(runCommand([&] { window->muMainFilePrintFormsClick(); })) << "the command ends";
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(printedCount(), 0);
}

TEST_F(MiscPrintTest, AnAbortedJobMarksNothing)
{
    // Rejects the PDF options dialog whenever it comes up; Copy B with its instructions brings it
    // up and the job cancels.
    ScopedDialogHook pdfOptions("TfmPDFOptions", [](QDialog&) { return int(QDialog::Rejected); });
    printForms([&](TGDIDlg& dialog) {
        dialog.chMarkPrinted->setChecked(true);
        // Copy B with its instructions may go to one PDF per recipient; the question is
        // cancelled, and so is the job.
        press(dialog, {CopyBox::B, CopyBox::BInstructions});
        EXPECT_EQ(dialog.lbMessage->text(), "Job canceled");
    });
    EXPECT_EQ(printedCount(), 0);
    // Even a cancelled job must leave the window out of its Printing activity.
    EXPECT_FALSE(window->isActive(TTaxChild::Activity::Printing));
}

// A Close clicked as a job starts (its first message lets events through) finds the dialog busy:
// it asks whether to abort, and No lets the job print while the dialog stays open.
TEST_F(MiscPrintTest, CloseAsAJobStartsAsksAndTheDialogStays)
{
    // Each case names the copy clicked, the file it must still write and the message the dialog
    // ends on.
    struct Case
    {
        const char* name;
        CopyBox copy;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"the transmittal", CopyBox::Summary, "PDF/1096.pdf",
         "Transmittal 1096 is complete and is now printing"},
        {"a copy", CopyBox::B, "PDF/B.pdf", "Total returns printed for each designated form: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompts;
        prompts.expect("", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {IDYES, IDNO},
                       IDNO);
        printForms([&](TGDIDlg& dialog) {
            dialog.box(c.copy)->click();
            // Queued with a zero delay, the click runs only once the job lets events through
            // inside press, finding the dialog busy; the No answer to the prompt lets the job
            // finish, after which Busy is false and the button reads Close.
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.bCancel->click(); });
            press(dialog, {c.copy});
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays while its job runs";
            EXPECT_FALSE(dialog.Busy);
            EXPECT_EQ(dialog.bCancel->text(), "Close");
            EXPECT_EQ(dialog.lbMessage->text(), c.message);
        });
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_TRUE(QFile::exists(env.path(c.file)));
        EXPECT_FALSE(window->isActive(TTaxChild::Activity::Printing));
    }
}

// Yes to the operator's interrupt ends the job at the next safe point, here the pause before
// Copy C: a second Cancel neither asks again nor undoes it. Copy B, which had printed, stays
// printed, no return is marked, and the message names the copies printed and skipped.
TEST_F(MiscPrintTest, AnAbortAfterACopyPrintedEndsTheJobAndNamesTheCopies)
{
    ScriptedPrompter prompts;
    prompts.expect("", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {IDYES, IDNO},
                   IDYES);
    printForms([&](TGDIDlg& dialog) {
        dialog.chMarkPrinted->setChecked(true);
        // Copy B's save dialog is found by its title, which ends in "(B)", as the titles "1099-R -
        // 1001 (B)" further down show.
        const auto save = window->printJob()->askFileName;
        window->printJob()->askFileName = [&dialog, save](const QString& folder,
                                                          const QString& title) {
            if (title.endsWith("(B)"))
                QTimer::singleShot(0, &dialog, [&dialog] {
                    dialog.bCancel->click();
                    dialog.bCancel->click();
                });
            // The original askFileName still picks the file, so B.pdf is written before the abort
            // takes effect.
            return save(folder, title);
        };
        press(dialog, {CopyBox::B, CopyBox::C});
        EXPECT_EQ(dialog.lbMessage->text(),
                  "Job aborted by operator. Copies printed: B; skipped: C");
        EXPECT_FALSE(dialog.Busy);
        EXPECT_EQ(dialog.bCancel->text(), "Close");
        // The skipped copy stays checked, so a later run can print it.
        EXPECT_TRUE(dialog.box(CopyBox::C)->isChecked()) << "Copy C is still to print";
    });
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(QFile::exists(env.path("PDF/B.pdf")));
    EXPECT_FALSE(QFile::exists(env.path("PDF/C.pdf")));
    EXPECT_EQ(printedCount(), 0);
    EXPECT_FALSE(window->isActive(TTaxChild::Activity::Printing));
}

TEST_F(MiscPrintTest, AJobThatDidNotEndMarksNothing)
{
    // Copy C's file is refused, so the job does not end: B.pdf exists, the prompt saying no return
    // was marked is answered OK, and no return is flagged.
    refusedCopy = "C";
    ScriptedPrompter prompts;
    prompts.expectContaining("", "no return was marked as printed", IDOK);
    printForms([&](TGDIDlg& dialog) {
        dialog.chMarkPrinted->setChecked(true);
        press(dialog, {CopyBox::B, CopyBox::C});
    });
    EXPECT_TRUE(QFile::exists(env.path("PDF/B.pdf")));
    EXPECT_EQ(printedCount(), 0);
}

TEST_F(MiscPrintTest, OnePdfPerRecipientNamedByTheTin)
{
    const QString folder = env.path("PDF/each");
    QDir().mkpath(folder);
    // Chooses one file per recipient, named by TIN; the file chooser hook then picks the folder
    // the files go into.
    ScopedDialogHook pdfOptions("TfmPDFOptions", [](QDialog& d) {
        auto& options = static_cast<TfmPDFOptions&>(d);
        options.chSingleFile->setChecked(false);
        options.rbTIN->setChecked(true);
        return int(QDialog::Accepted);
    });
    ScopedDialogHook chooser("QFileDialog", [&](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(folder);
        return int(QDialog::Accepted);
    });
    printForms([&](TGDIDlg& dialog) { press(dialog, {CopyBox::B, CopyBox::BInstructions}); });
    EXPECT_TRUE(PdfText(folder + "/123456789.pdf").contains("JOHN Q PUBLIC"));
    EXPECT_TRUE(PdfText(folder + "/987654321.pdf").contains("MARY SMITH"));
    // Each recipient's file holds that recipient alone.
    EXPECT_FALSE(PdfText(folder + "/987654321.pdf").contains("JOHN Q PUBLIC"));
}

TEST_F(MiscPrintTest, TheSummaryPrintsForm1096FromItsImage)
{
    printForms([&](TGDIDlg& dialog) {
        // The summary prints the 1096; box 5 is the sum of both rents, 150000 + 250025 cents,
        // shown as 4000.25.
        dialog.chInfoCopy->setChecked(true);
        press(dialog, {CopyBox::Summary});
        EXPECT_EQ(dialog.lbMessage->text(), "Transmittal 1096 is complete and is now printing");
    });
    const QString text = PdfText(env.path("PDF/1096.pdf"));
    EXPECT_TRUE(text.contains("ACME WIDGET CORPORATION")) << text;
    EXPECT_TRUE(text.contains("4000.25")) << text; // box 5: the rents of both returns
}

// One skipped-copy case: the image id removed from the forms database and the copies the test
// expects to be printed and skipped.
struct SkippedCopyCase
{
    const char* name;
    const char* missingImage;
    const char* printedCopy; // its PDF is written
    const char* skippedCopy;
};

// Runs the MISC fixture once for each row of kSkippedCopies.
class SkippedCopyTest : public MiscPrintTest, public testing::WithParamInterface<SkippedCopyCase>
{
};

TEST_P(SkippedCopyTest, AJobWithASkippedCopyMarksNothingAndNamesTheCopies)
{
    const SkippedCopyCase& c = GetParam();
    {
        // Inside its own block, so the database and query are gone before printing starts; the row
        // of the image id is deleted from the 2010 forms database.
        Database forms;
        forms.open(ctx().folders.AppFolder + "/FORMS/2010/GDIFORMS.ABS", DatabaseOptions());
        Query drop(forms);
        drop.prepare("DELETE FROM Forms WHERE FORMID = ?");
        drop.bindValue(0, c.missingImage);
        drop.exec();
    }
    ScriptedPrompter prompts;
    // The first prompt names the missing image and is answered No; the second says the skipped
    // copy was not printed and is answered OK.
    prompts.expectContaining("", c.missingImage, IDNO);
    prompts.expectContaining("", QString("Copy %1 was not printed").arg(c.skippedCopy), IDOK);
    QString message;
    printForms([&](TGDIDlg& dialog) {
        dialog.chMarkPrinted->setChecked(true);
        press(dialog, {CopyBox::B, CopyBox::C});
        message = dialog.lbMessage->text();
    });
    // The dialog's message names the copy printed and the one skipped, in that order.
    EXPECT_EQ(message,
              QString("Copies printed: %1; skipped: %2").arg(c.printedCopy, c.skippedCopy));
    EXPECT_TRUE(QFile::exists(env.path(QString("PDF/%1.pdf").arg(c.printedCopy))));
    EXPECT_FALSE(QFile::exists(env.path(QString("PDF/%1.pdf").arg(c.skippedCopy))));
    EXPECT_EQ(printedCount(), 0) << "the skipped copy is still to be printed for them";
}

// Each row pairs an image id with the copy the test expects to lose; the other copy of the job
// still prints.
const SkippedCopyCase kSkippedCopies[] = {
    {"LastCopySkipped", "MISC", "B", "C"},
    {"FirstCopySkipped", "MISB", "C", "B"},
};

// Tests are named after each case's name field, as
// Copies/SkippedCopyTest.AJobWithASkippedCopyMarksNothingAndNamesTheCopies/LastCopySkipped.
INSTANTIATE_TEST_SUITE_P(Copies, SkippedCopyTest, testing::ValuesIn(kSkippedCopies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiscPrintTest, APressureSealJobLeavesThePrinterOnItsOwnPaper)
{
    // The PDF printer's paper must be letter both before and after the pressure-seal job, and the
    // window must end off legal paper.
    const int pdf = PrinterList::instance().indexOf("ZORVPDF");
    ASSERT_EQ(PrinterList::instance().entry(pdf).paperSizeId, int(QPageSize::Letter));
    printForms([&](TGDIDlg& dialog) { press(dialog, {CopyBox::PressureSeal}); });
    EXPECT_TRUE(QFile::exists(env.path("PDF/Seal.pdf"))) << "the mailer printed";
    EXPECT_EQ(PrinterList::instance().entry(pdf).paperSizeId, int(QPageSize::Letter));
    EXPECT_FALSE(window->LegalPaper);
}

// An image of a sheet may carry the sheet's flag, which the type's own tokens read while it
// plays (a mailer's address at its full width): here Copy B inside the pressure seal, and not
// Copy B printed alone.
TEST_F(MiscPrintTest, TheFlagOfASheetsImageReachesTheTypesTokensWhileItPlays)
{
    // Static and built once, so the factory lambda below, which captures nothing, can still refer
    // to it.
    static const TFormDescriptor flagged = [] {
        TFormDescriptor d = *FormDescriptorOf(ftMISC);
        // With the descriptor's tokens cleared, "~1" reaches ownToken.
        d.tokens.clear(); // "~1" falls to the type's own tokens
        d.traits.ownToken = [](Table&, const QString& token, const TTraitPrintOptions& options,
                               QString& value) {
            if (token != QLatin1String("~1"))
                return false;
            // Returns false for any other token so it is left to other handling; "~1" gives "FULL
            // WIDTH" when the playing image carries the flag and "CUT" otherwise.
            value = options.imageFlag ? QStringLiteral("FULL WIDTH") : QStringLiteral("CUT");
            return true;
        };
        // Only sheets made of three images get a flag, on their second spot.
        for (TImageSheet& sheet : d.print.sheets)
            if (sheet.images == 3)
                sheet.spots[1].flagged = true; // MISI, MISB, LEGPSEAL
        return d;
    }();
    // The open window still uses the unflagged descriptor, so its job is dropped and it is closed
    // before the factory is swapped and the window reopened.
    window->setPrintJob(nullptr);
    closeAll();
    SetEntryWindowFactory(
        ftMISC, [](const TFormDescriptor&) -> TTaxChild* { return new T1099Window(flagged); });
    ASSERT_TRUE(open(ftMISC));
    window = openedWindow<T1099Window>(ftMISC);
    printForms([&](TGDIDlg& dialog) { press(dialog, {CopyBox::PressureSeal}); });
    printForms([&](TGDIDlg& dialog) { press(dialog, {CopyBox::B}); });
    const QString seal = PdfText(env.path("PDF/Seal.pdf"));
    const QString copyB = PdfText(env.path("PDF/B.pdf"));
    // One token per return: the seal's two returns give two "FULL WIDTH", Copy B's two give two
    // "CUT".
    EXPECT_EQ(2, seal.count("FULL WIDTH")) << seal.toStdString();
    EXPECT_FALSE(seal.contains("CUT"));
    EXPECT_EQ(2, copyB.count("CUT")) << copyB.toStdString();
    EXPECT_FALSE(copyB.contains("FULL WIDTH"));
}

TEST_F(MiscPrintTest, CopyAPrintsTextAtTheFormPositions)
{
    // At 600 units an inch, which the at() formula uses, 5100 by 6600 is an 8.5 by 11 inch letter
    // sheet.
    RecordingPaintDevice device(QSize(5100, 6600));
    // The second form of the sheet, 5.5 inches down.
    const int d =
        printCopyA(*window, device, "1099-MISC", 1, [&](TGDIDlg&) { window->txForm().first(); });
    const auto at = [d](float column, float line) {
        return QPoint(int(600 * ((column - 1) / 10.0)), int(600 * (line / 6.0 + 5.5)) - d);
    };
    bool rents = false, tin = false;
    for (const PaintOp& op : device.ops(PaintOp::Kind::Text)) {
        // Trimmed because the amount may be padded; OR-ing keeps the flag once any text op
        // matched.
        if (op.text.trimmed() == "1500.00")
            rents = op.origin.toPoint() == at(42, 5.5f) || rents;
        // Truncation was not chosen here, so Copy A shows the recipient's full TIN.
        if (op.text == "123-45-6789")
            tin = op.origin.toPoint() == at(27, 14.5f) || tin;
    }
    EXPECT_TRUE(rents);
    EXPECT_TRUE(tin);
}

} // namespace

namespace {

// 1099-R printed from its images: two forms a page for a copy of one image, one return a page
// on the 4-UP sheet and on the pressure-seal mailer, which alone takes legal paper.
class Form1099RPrintTest : public TaxFormTest
{
protected:
    // Fixture for the 1099-R window: two returns with distribution codes G and 7, gross amounts of
    // 1500.00 and 2500.25, and an IL state tax of 12.50 each.
    Form1099RPrintTest()
    {
        SetEntryWindowFactory(ftR, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        usePdfPrinter();
        ctx().prefs.SuppressZero = true;
        installFormImages();
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME PENSION PLAN");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
        dm->EnsureFormTable("T009", QString());
        dm->EnsureFormTable("T009", "1001");
        Table returns(dm->CurrentYear(), "T0091001");
        returns.open();
        // Gross amounts in cents: 150000 is 1500.00 and 250025 is 2500.25.
        const std::tuple<const char*, const char*, const char*, qint64> rows[] = {
            {"111223333", "JOHN Q PUBLIC", "G", 150000}, {"222334444", "MARY SMITH", "7", 250025}};
        for (const auto& [tin, name, code, gross] : rows) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString(tin);
            returns.fieldByName("Name1").setAsString(name);
            returns.fieldByName("Street").setAsString("12 ELM STREET");
            returns.fieldByName("City").setAsString("CHAMPAIGN");
            returns.fieldByName("State").setAsString("IL");
            returns.fieldByName("Zip").setAsString("61820");
            returns.fieldByName("DistCode").setAsString(code);
            returns.fieldByName("Gross").setAsMoney(Money::fromCents(gross));
            returns.fieldByName("State1").setAsString("IL");
            returns.fieldByName("State1Tax").setAsMoney(Money::fromCents(1250));
            returns.post();
        }
        EXPECT_TRUE(open(ftR));
        window = openedWindow<T1099Window>(ftR);
        QDir().mkpath(env.path("PDF"));
    }
    ~Form1099RPrintTest() override
    {
        if (window)
            window->setPrintJob(nullptr);
        closeAll();
        SetEntryWindowFactory(ftR, nullptr);
        PrinterList::instance().clearEntries();
    }

    T1099Window* window = nullptr;
};

} // namespace

TEST_F(Form1099RPrintTest, EveryCopyPrintsItsReturnsOnItsSheets)
{
    // The 4-UP copy may go to a file per recipient; here it is one file.
    ScopedDialogHook pdfOptions("TfmPDFOptions", [](QDialog& d) {
        // One file for all recipients, so the 4-UP copy is the single 4UP.pdf checked below.
        static_cast<TfmPDFOptions&>(d).chSingleFile->setChecked(true);
        return int(QDialog::Accepted);
    });
    printFormsToPdf(*window, [&](TGDIDlg& dialog) {
        // The 4-UP and the pressure-seal copies print alone, each by a click of its own.
        press(dialog, {CopyBox::B, CopyBox::C, CopyBox::D, CopyBox::One, CopyBox::Two});
        press(dialog, {CopyBox::FourUp});
        press(dialog, {CopyBox::PressureSeal});
    });
    struct Sheet
    {
        const char* copy;
        int pages;
        int eachName; // how often a return's name shows
    };
    // Per copy: pages expected and how often each return's name appears; the five one-image copies
    // fit both returns on one page, the 4-UP and seal copies take two pages.
    for (const Sheet& s : {Sheet{"B", 1, 1}, Sheet{"C", 1, 1}, Sheet{"D", 1, 1}, Sheet{"1", 1, 1},
                           Sheet{"2", 1, 1}, Sheet{"4UP", 2, 4}, Sheet{"Seal", 2, 5}}) {
        SCOPED_TRACE(s.copy);
        const QString file = env.path(QStringLiteral("PDF/%1.pdf").arg(QLatin1String(s.copy)));
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(PdfPageCount(file), s.pages);
        const QString text = PdfText(file);
        for (const char* name : {"JOHN Q PUBLIC", "MARY SMITH"})
            EXPECT_EQ(text.count(QLatin1String(name)), s.eachName) << name << "\n" << text;
        // Box 2a of code G prints its zero; code 7's stays blank.
        EXPECT_EQ(text.count(QStringLiteral(" 0.00")), s.eachName == 5 ? 4 : s.eachName) << text;
        // 1500.00 is the first return's gross, 12.50 the state tax from 1250 cents and "IL/" the
        // state with its slash.
        EXPECT_TRUE(text.contains("1500.00") && text.contains("12.50") && text.contains("IL/"));
    }
    EXPECT_FALSE(window->LegalPaper) << "the letter paper comes back";
}

// Three prints in a row to the PDF printer, each dialog in its own modal loop as for the user:
// each save dialog comes up in front of the print dialog, active, and takes the file typed.
TEST_F(Form1099RPrintTest, EachSaveDialogOfAPrintComesUpInFrontOfThePrintDialog)
{
    // The printer setup dialog is accepted wherever it comes up.
    ScopedDialogHook setup("TTopMostPrinterSetupDialog",
                           [](QDialog&) { return int(QDialog::Accepted); });
    QList<CopyBox> toPrint{CopyBox::A, CopyBox::B, CopyBox::C};
    QStringList saved;
    QPointer<TGDIDlg> printing;
    // Called for each modal dialog in front: the print dialog prints the next copy or closes when
    // none is left, and a save dialog must be in front of the last print dialog, records its title
    // and is typed a file numbered by how many were saved so far.
    ModalLoopScript script([&](QDialog& front) {
        if (auto* dialog = qobject_cast<TGDIDlg*>(&front)) {
            printing = dialog;
            dialog->TickMs = 0;
            if (toPrint.isEmpty())
                dialog->reject();
            else {
                dialog->box(toPrint.takeFirst())->click();
                dialog->bPrint->click();
            }
            return true;
        }
        auto* save = qobject_cast<QFileDialog*>(&front);
        EXPECT_TRUE(save && printing) << front.metaObject()->className();
        // Any other dialog, or a save dialog before any print dialog, fails the test and is left
        // to the script.
        if (!save || !printing)
            return false;
        ModalLoopScript::expectInFrontOf(*save, *printing);
        saved << save->windowTitle();
        ModalLoopScript::typeFileName(*save,
                                      env.path(QStringLiteral("PDF/%1.pdf").arg(saved.size())));
        return true;
    });
    // The command ends normally once the print dialog is rejected after the three copies.
    EXPECT_TRUE(runCommand([&] { window->muMainFilePrintFormsClick(); }));
    EXPECT_EQ(saved, QStringList({"1099-R - 1001 (A)", "1099-R - 1001 (B)", "1099-R - 1001 (C)"}));
    for (int file = 1; file <= 3; ++file)
        EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("PDF/%1.pdf").arg(file)))) << file;
}

namespace {

// The payer's state number as long as a state id can be: the images print it whole after the
// state and the slash, preprinted Copy A cuts the three to 15 characters in its usual face.
TEST_F(Form1099RPrintTest, TheStateNumberIsWholeOnTheImagesAndCutOnCopyA)
{
    // Gives the payer a 15-character IL state number.
    Query id(dm->CurrentYear());
    id.prepare("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES (?, ?, ?, ?)");
    id.bindValue(0, "1001");
    id.bindValue(1, "IL");
    id.bindValue(2, "123456789012345");
    id.bindValue(3, 1);
    id.exec();
    printFormsToPdf(*window, [&](TGDIDlg& dialog) { press(dialog, {CopyBox::B}); });
    const QString copyB = PdfText(env.path("PDF/B.pdf"));
    // Copy B prints it whole, once for each of the two returns.
    EXPECT_EQ(copyB.count("IL/123456789012345"), 2) << copyB.toStdString();

    RecordingPaintDevice device(QSize(5100, 6600));
    const int d =
        printCopyA(*window, device, "1099-R", 0, [&](TGDIDlg&) { window->txForm().first(); });
    const QPoint at(int(600 * ((55 - 1) / 10.0)), int(600 * (25.85 / 6.0)) - d);
    QStringList states;
    qreal em = 0, usual = 0;
    for (const PaintOp& op : device.ops(PaintOp::Kind::Text)) {
        if (op.text.startsWith("IL/")) {
            states << op.text;
            EXPECT_EQ(op.origin.toPoint(), at);
            em = op.em;
        }
        if (op.text.trimmed() == "JOHN Q PUBLIC")
            usual = op.em;
    }
    // Exactly one state text on Copy A, cut to 15 characters: "IL/" and the first twelve digits.
    EXPECT_EQ(states, QStringList{"IL/123456789012"});
    EXPECT_GT(usual, 0);
    // The cut state number is drawn in the same face as the recipient's name.
    EXPECT_EQ(em, usual) << "in the face of the other texts";
}

// W-2G from its images: a filer's line longer than the form's payer box is cut to 35
// characters on every image but the pressure-seal mailer's full-width address.
class WinnerPrintTest : public TypePrintTest
{
protected:
    // Payer's name is 38 characters, longer than the 35 kept in the payer box; one return with
    // 1500 dollars in Box1 is added before the window opens on the returns.
    WinnerPrintTest()
        : TypePrintTest(ftW2G, {{"Name1", "GOLDEN NUGGET HOTEL CASINO AND RACEWAY"},
                                {"Street1", "100 FREMONT STREET"},
                                {"City", "LAS VEGAS"},
                                {"State", "NV"},
                                {"Zip", "89101"},
                                {"TINType", "EIN"},
                                {"TIN", "881234567"}})
    {
        Table returns(dm->CurrentYear(), FormDescriptorOf(ftW2G)->tableCode + "1001");
        returns.open();
        returns.append();
        returns.fieldByName("Id").setAsString("1001");
        returns.fieldByName("TINType").setAsString("SSN");
        returns.fieldByName("TIN").setAsString("123456789");
        returns.fieldByName("Name1").setAsString("LUCKY WINNER");
        returns.fieldByName("Street").setAsString("1 MAIN ST");
        returns.fieldByName("City").setAsString("RENO");
        returns.fieldByName("State").setAsString("NV");
        returns.fieldByName("Zip").setAsString("89501");
        returns.fieldByName("Box1").setAsMoney(Money::fromDollars(1500));
        returns.post();
        openOnReturns();
    }
};

TEST_F(WinnerPrintTest, FilerLinesAreCutBesideTheMailersAddress)
{
    const QString name = "GOLDEN NUGGET HOTEL CASINO AND RACEWAY";
    // The first 35 characters, "GOLDEN NUGGET HOTEL CASINO AND RACE".
    const QString cut = name.left(35);
    printFormsToPdf(*window, [&](TGDIDlg& dialog) { press(dialog, {CopyBox::B}); });
    printFormsToPdf(*window, [&](TGDIDlg& dialog) { press(dialog, {CopyBox::PressureSeal}); });
    const QString copyB = PdfText(env.path("PDF/B.pdf"));
    const QString seal = PdfText(env.path("PDF/Seal.pdf"));
    EXPECT_TRUE(copyB.contains(cut)) << copyB.toStdString();
    EXPECT_FALSE(copyB.contains(name)) << copyB.toStdString();
    EXPECT_TRUE(seal.contains(name)) << "the mailer's address\n" << seal.toStdString();
    // The cut text is a prefix of the full name, so its count includes every full occurrence; more
    // of it than of the name means at least one image on the mailer cut the line.
    EXPECT_GT(seal.count(cut), seal.count(name)) << "the mailer's other images cut it";
}

} // namespace
