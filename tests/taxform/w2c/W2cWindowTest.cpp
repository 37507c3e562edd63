// The W-2c window: a filed W-2 fetched into a new W-2c, the containers, the W-2c copies and Form
// W-3c printed from their form images to PDF.
#include "W2cWindowFixture.h"

#include "common/DialogRunner.h"
#include "efile/ui/W2FileOptionsDialog.h"
#include "platform/PrinterList.h"
#include "print/GdiPrintJob.h"
#include "print/PdfOptionsDialog.h"
#include "print/PdfText.h"
#include "print/PrintFormsDialog.h"
#include "support/ModalLoopScript.h"
#include "support/ScriptedPrompter.h"
#include "taxform/SearchDialog.h"
#include "taxform/TaxPanel.h"
#include "taxform/w2c/W2cWindow.h"
#include "taxform/w2c/W3cOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// Client 1001 gets a full address, tax year 2009 and employer type H, and holds one filed W-2 for
// JOHN PUBLIC that each correction fetches; the window is opened once that data exists.
class W2cWindowTest : public W2cEmployerTest
{
protected:
    W2cWindowTest()
    {
        usePdfPrinter();
        installFormImages();
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME WIDGET CORPORATION");
        dm->Client.fieldByName("Street1").setAsString("100 INDUSTRIAL PKWY");
        dm->Client.fieldByName("City").setAsString("TRENTON");
        dm->Client.fieldByName("State").setAsString("NJ");
        dm->Client.fieldByName("Zip").setAsString("08601");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.fieldByName("TaxYear").setAsString("2009");
        dm->Client.fieldByName("W2TypeOfEmployer").setAsString("H");
        dm->Client.post();
        // The empty-client table is ensured before the client's own, as the fixture's addW2c also
        // does, before T0W21001 is opened.
        dm->EnsureFormTable("T0W2", QString());
        dm->EnsureFormTable("T0W2", "1001");
        Table w2(dm->CurrentYear(), "T0W21001");
        w2.open();
        w2.append();
        w2.fieldByName("Id").setAsString("1001");
        w2.fieldByName("TINType").setAsString("SSN");
        w2.fieldByName("TIN").setAsString("123456789");
        w2.fieldByName("FirstName").setAsString("JOHN");
        w2.fieldByName("LastName").setAsString("PUBLIC");
        w2.fieldByName("Street").setAsString("12 ELM STREET");
        w2.fieldByName("City").setAsString("NEWARK");
        w2.fieldByName("State").setAsString("NJ");
        w2.fieldByName("Zip").setAsString("07102");
        // Every amount a W-2 insert carries is zeroed first, so the fetch finds zeros rather than
        // empty values besides the amounts set next.
        for (const QString& name : FormDescriptorOf(ftW2)->insertAmounts)
            w2.fieldByName(name).setAsMoney(Money());
        // These become the W-2c's previous values: wages 50000.00, federal tax 5000.00, box 12
        // code D with 700.00 and an NJ line of 24000.00 and 1100.00.
        w2.fieldByName("Wages").setAsMoney(Money::fromDollars(50000));
        w2.fieldByName("Federal").setAsMoney(Money::fromDollars(5000));
        w2.fieldByName("B12Code1").setAsString("D");
        w2.fieldByName("B12Amt1").setAsMoney(Money::fromDollars(700));
        w2.fieldByName("State1").setAsString("NJ");
        w2.fieldByName("State1Wages").setAsMoney(Money::fromDollars(24000));
        w2.fieldByName("State1Tax").setAsMoney(Money::fromDollars(1100));
        w2.post();
        EXPECT_TRUE(open(ftW2C));
        window = qobject_cast<TW2cWindow*>(TTaxChild::Instance(ftW2C));
        // The printed forms land in this folder as B.pdf, C.pdf and W-3c.pdf.
        QDir().mkpath(env.path("PDF"));
    }
    ~W2cWindowTest() override
    {
        if (window)
            window->setPrintJob(nullptr);
        closeAll();
        // The printer list is emptied so the next case starts with none of this case's printers.
        PrinterList::instance().clearEntries();
    }

    // A new W-2c with the W-2 fetched, its amounts included, then the corrections.
    void enterCorrection(const std::function<void(Table&)>& correct)
    {
        ScriptedPrompter prompts;
        // The notice comes only with the first W-2c, so a second call, as in the two-year case,
        // scripts no notice.
        if (window->txForm().isEmpty()) // the notice of the first W-2c only
            prompts.expect("Did you know?",
                           "You can retrieve an employee's W-2 by double clicking in the name or "
                           "address area!",
                           {IDOK}, IDOK);
        EXPECT_TRUE(runCommand([&] { window->muMainFileNewClick(); }));
        // The include question is scripted after the new W-2c starts and before the fetch, which
        // asks it; Yes brings the W-2's amounts in as previous values.
        prompts.expect("Confirm", "Do you want to include wages and withholding?", {IDYES, IDNO},
                       IDYES);
        // The fetch's search dialog must carry this title; its first user button is pressed and
        // the dialog accepted.
        ScopedDialogHook fetch("TSearchDialog", [](QDialog& d) {
            auto& dialog = static_cast<TSearchDialog&>(d);
            EXPECT_EQ(dialog.windowTitle(), "Select the W-2 to import...");
            dialog.ClickUserButton(1);
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(runCommand([&] { window->FetchW2(); }));
        // The corrections go into the current, unsaved record before the save.
        correct(window->txForm());
        EXPECT_TRUE(runCommand([&] { window->muMainFileSaveChangesClick(); }));
        window->txForm().cancel(); // the next new W-2c
        // Checks the notice, if scripted, and the include question were both asked.
        EXPECT_TRUE(prompts.allAnswered());
    }

    void printForms(const std::function<void(TGDIDlg&)>& drive) { printFormsToPdf(*window, drive); }

    TW2cWindow* window = nullptr;
};

TEST_F(W2cWindowTest, EveryControlLiesWholeInItsBox)
{
    ASSERT_NE(window, nullptr);
    expectControlsWholeInTheirBoxes(*window);
}

// CFederal equals the previous 5000, so the federal tax stands uncorrected; box 12 changes its
// code from D to E, and the tips go negative.
TEST_F(W2cWindowTest, AFetchedW2IsCorrectedAndItsCopiesPrint)
{
    enterCorrection([](Table& w2c) {
        w2c.fieldByName("CWages").setAsMoney(Money::fromDollars(52000));
        w2c.fieldByName("CFederal").setAsMoney(Money::fromDollars(5000));
        w2c.fieldByName("CB12Code1").setAsString("E");
        w2c.fieldByName("CB12Amt1").setAsMoney(Money::fromDollars(700));
        w2c.fieldByName("CAllTips").setAsMoney(Money::fromDollars(-25));
    });
    Table& w2c = window->txForm();
    // The fetch and save left one W-2c.
    ASSERT_EQ(1, w2c.recordCount());
    w2c.first();
    EXPECT_EQ("123456789", w2c.fieldByName("SSN").asString());
    EXPECT_EQ("JOHN", w2c.fieldByName("FirstName").asString());
    EXPECT_EQ(2009, w2c.fieldByName("Year").asInteger());
    EXPECT_EQ(Money::fromDollars(50000), w2c.fieldByName("PWages").asMoney());
    EXPECT_EQ("D", w2c.fieldByName("PB12Code1").asString());

    // Copy C may go to a PDF file per employee; this job writes one file.
    ScopedDialogHook pdf("TfmPDFOptions", [](QDialog& d) {
        // With a single file chosen, copy C goes to one PDF rather than one per employee.
        static_cast<TfmPDFOptions&>(d).chSingleFile->setChecked(true);
        return int(QDialog::Accepted);
    });
    QString message;
    // Printed is to be marked, copies B and C printed, and the dialog's message read while it is
    // still open.
    printForms([&](TGDIDlg& dialog) {
        dialog.chMarkPrinted->setChecked(true);
        press(dialog, {CopyBox::B, CopyBox::C});
        message = dialog.lbMessage->text();
    });
    EXPECT_EQ(message, "Total returns printed for each designated form: 1");
    const QString copyB = PdfText(env.path("PDF/B.pdf"));
    // The EIN and SSN come out with dashes, and the negative tips of -25 print with a closing
    // bracket as 25.00).
    for (const char* expected :
         {"ACME WIDGET CORPORATION", "36-1234567", "123-45-6789", "2009 / W-2", "JOHN", "PUBLIC",
          "50000.00", "52000.00", "700.00", "25.00)", "0.00", "Copy B"})
        EXPECT_TRUE(copyB.contains(expected)) << expected << "\n" << copyB.toStdString();
    // The federal tax and the state line stand as reported: no correction, nothing printed.
    for (const char* left : {"5000.00", "24000.00", "1100.00"})
        EXPECT_FALSE(copyB.contains(left)) << left << "\n" << copyB.toStdString();
    // One W-2c gives one page of copy B.
    EXPECT_EQ(1, PdfPageCount(env.path("PDF/B.pdf")));
    EXPECT_TRUE(PdfText(env.path("PDF/C.pdf")).contains("Copy C"));
    w2c.first();
    // The Printed flag was set because the dialog's mark box was checked.
    EXPECT_TRUE(w2c.fieldByName("Printed").asBool());
}

TEST_F(W2cWindowTest, ElectronicReportingWritesTheCorrectedWageFile)
{
    // Only the wages corrected: the federal tax, box 12 and the state line stand as fetched.
    enterCorrection(
        [](Table& w2c) { w2c.fieldByName("CWages").setAsMoney(Money::fromDollars(52000)); });
    // The submitter is set before the wage file is written.
    setSsaSubmitter();
    const QString folder = env.path("SSA_W2C");
    QDir().mkpath(folder);
    // The options dialog writes to a folder of the test's own and is confirmed with OK; its result
    // is returned as the dialog's.
    ScopedDialogHook hook("TfmSelectDriveW2c", [&](QDialog& dialog) {
        auto& options = static_cast<TfmSelectDriveW2c&>(dialog);
        options.SelectFolder(folder);
        options.OKClick();
        return options.result();
    });
    ScriptedPrompter prompts;
    prompts.expectContaining("", "W2REPORT", IDOK);
    // Focus starts in the SSN so the check afterwards shows the command moves it to the first
    // name.
    window->ControlWidget("edSSN")->setFocus();
    EXPECT_TRUE(runCommand([&] { window->muMainFileMagMediaClick(); }));
    ASSERT_NE(window->focusWidget(), nullptr);
    EXPECT_EQ(window->focusWidget()->objectName(), "edFirstName") << "back in the first name";
    QFile file(QDir(folder).filePath("W2REPORT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Records end at line feeds; the empty piece after the last one is skipped below.
    const QList<QByteArray> records = file.readAll().split('\n');
    QList<QByteArray> kinds;
    for (const QByteArray& record : records)
        if (!record.isEmpty())
            kinds << record.left(3);
    // One W-2c gives a single RCW between the header records RCA and RCE and the totals RCT and
    // the final RCF.
    EXPECT_EQ(kinds, (QList<QByteArray>{"RCA", "RCE", "RCW", "RCT", "RCF"}));
    ASSERT_GE(records.size(), 3);
    EXPECT_TRUE(records[2].startsWith("RCW         123456789")) << "the SSN as corrected";
    // Two 11-digit cent amounts: 00005000000 is 50000.00 reported, 00005200000 is 52000.00
    // corrected.
    EXPECT_EQ(records[2].mid(243, 22), "0000500000000005200000") << "wages before and after";
    // Everything from column 265 to 1002 is blank because no other amount was corrected.
    EXPECT_TRUE(records[2].mid(265, 1002 - 265).trimmed().isEmpty()) << "no other pair";
    EXPECT_FALSE(window->isActive(TTaxChild::Activity::RunningBatch));
}

TEST_F(W2cWindowTest, TheW3cShowsTheTotalsAndTheAdditionalInformation)
{
    enterCorrection([](Table& w2c) {
        w2c.fieldByName("CWages").setAsMoney(Money::fromDollars(52000));
        // A corrected state line with corrected wages makes NJ a state the W-3c may report, so the
        // options list holds an empty entry and NJ.
        w2c.fieldByName("CState1").setAsString("NJ");
        // The state line corrects its wages, so its state may be reported.
        w2c.fieldByName("CState1Wages").setAsMoney(Money::fromDollars(52000));
    });
    ScopedDialogHook w3c("TfmW3COptions", [](QDialog& d) {
        auto& options = static_cast<TfmW3COptions&>(d);
        EXPECT_EQ(2, options.coReportingStates->count()) << "empty, then NJ";
        // The additional information and the sick pay typed here must appear on the printed W-3c.
        options.edDecreases1->setText("WAGES OVERSTATED");
        options.edPSickPay->setText("12.50");
        return int(QDialog::Accepted);
    });
    printForms([&](TGDIDlg& dialog) { press(dialog, {CopyBox::Summary}); });
    const QString w3 = PdfText(env.path("PDF/W-3c.pdf"));
    for (const char* expected : {"50000.00", "52000.00", "2009 / W-2", "ACME WIDGET CORPORATION",
                                 "36-1234567", "WAGES OVERSTATED", "12.50", "Form W-3c"})
        EXPECT_TRUE(w3.contains(expected)) << expected << "\n" << w3.toStdString();
    // The totals count the one W-2c.
    EXPECT_EQ(1, window->W3cTotals().formCount());
}

// Totals tell the count, then offer a screen print of them in one question.
TEST_F(W2cWindowTest, TotalsOfferAScreenPrint)
{
    enterCorrection(
        [](Table& w2c) { w2c.fieldByName("CWages").setAsMoney(Money::fromDollars(52000)); });
    ScriptedPrompter prompts;
    prompts.expectContaining("", "Total forms tallied = 1", IDOK);
    // The screen print is declined with No.
    prompts.expect("", "Would you like a screen print of these totals?", {IDYES, IDNO}, IDNO);
    EXPECT_TRUE(runCommand([&] { window->muMainFileTotalsClick(); }));
    EXPECT_TRUE(prompts.allAnswered());
}

// The W-3c's questions, asked while the print dialog prints, come up in front of it, active,
// though the W-2c window owns them; the window owns them again afterwards.
TEST_F(W2cWindowTest, TheW3cQuestionsComeUpInFrontOfThePrintDialog)
{
    enterCorrection(
        [](Table& w2c) { w2c.fieldByName("CWages").setAsMoney(Money::fromDollars(52000)); });
    // The printer setup dialog is accepted as it comes up.
    ScopedDialogHook setup("TTopMostPrinterSetupDialog",
                           [](QDialog&) { return int(QDialog::Accepted); });
    QPointer<TGDIDlg> printing;
    QStringList asked;
    // The script answers each modal dialog in front: the first print dialog prints the Summary,
    // and the print dialog coming to the front again after that is rejected, ending the loop. Any
    // other dialog must come up while printing, in front of the print dialog; a file dialog gets
    // the PDF path typed and the rest are accepted.
    ModalLoopScript script([&](QDialog& front) {
        if (auto* dialog = qobject_cast<TGDIDlg*>(&front)) {
            if (printing) {
                dialog->reject();
                return true;
            }
            printing = dialog;
            dialog->TickMs = 0;
            dialog->box(CopyBox::Summary)->click();
            dialog->bPrint->click();
            return true;
        }
        EXPECT_TRUE(printing) << front.metaObject()->className();
        if (!printing)
            return false;
        ModalLoopScript::expectInFrontOf(front, *printing);
        asked << QString::fromLatin1(front.metaObject()->className());
        if (auto* save = qobject_cast<QFileDialog*>(&front))
            ModalLoopScript::typeFileName(*save, env.path("PDF/W-3c.pdf"));
        else
            front.accept();
        return true;
    });
    EXPECT_TRUE(runCommand([&] { window->muMainFilePrintFormsClick(); }));
    // The options dialog comes before the save dialog, and no other dialog comes up.
    EXPECT_EQ(asked, QStringList({"TfmW3COptions", "QFileDialog"}));
    EXPECT_TRUE(QFile::exists(env.path("PDF/W-3c.pdf")));
    // After printing, the options dialog is again a hidden child of the window.
    const auto* options = window->findChild<TfmW3COptions*>();
    ASSERT_NE(options, nullptr) << "the window owns its W-3c options again";
    EXPECT_FALSE(options->isVisible());
}

// The Summary asks the W-3c's options before it prints; a Close clicked meanwhile finds the print
// dialog busy. It asks whether to abort: No prints the W-3c, Yes prints nothing. Either way the
// dialog stays open and is at rest when the job has ended.
TEST_F(W2cWindowTest, CloseWhileTheW3cIsPreparedAsksWhetherToAbort)
{
    enterCorrection(
        [](Table& w2c) { w2c.fieldByName("CWages").setAsMoney(Money::fromDollars(52000)); });
    struct Case
    {
        const char* name;
        int answer;
        bool printed;
        const char* message;
    };
    // No lets the W-3c print; Yes aborts and nothing is printed; the message differs accordingly.
    const Case cases[] = {
        {"go on", IDNO, true, "Transmittal W-3c is complete and is now printing"},
        {"abort", IDYES, false, "Job aborted by operator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A W-3c left by the previous case is removed so the existence check reflects this case
        // alone.
        QFile::remove(env.path("PDF/W-3c.pdf"));
        ScriptedPrompter prompts;
        prompts.expect("", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {IDYES, IDNO},
                       c.answer);
        printForms([&](TGDIDlg& dialog) {
            // Accepting the options queues a Cancel click for the next turn of the event loop, so
            // it lands while the job is preparing the W-3c and raises the abort question.
            ScopedDialogHook w3c("TfmW3COptions", [&dialog](QDialog&) {
                QTimer::singleShot(0, &dialog, [&dialog] { dialog.bCancel->click(); });
                return int(QDialog::Accepted);
            });
            press(dialog, {CopyBox::Summary});
            // When press returns the job has ended; the dialog must still be open and no longer
            // busy.
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays while its job runs";
            EXPECT_FALSE(dialog.Busy);
            EXPECT_EQ(dialog.lbMessage->text(), c.message);
        });
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(QFile::exists(env.path("PDF/W-3c.pdf")), c.printed);
        EXPECT_FALSE(window->isActive(TTaxChild::Activity::Printing));
    }
}

TEST_F(W2cWindowTest, CorrectionsOfTwoYearsGiveNoW3c)
{
    // The first W-2c keeps the fetched year; the second is changed to 2008, so the two corrections
    // cover two years.
    enterCorrection([](Table&) {});
    enterCorrection([](Table& w2c) { w2c.fieldByName("Year").setAsInteger(2008); });
    // Options are accepted if asked, so only the multiple-years notice stops the W-3c.
    ScopedDialogHook w3c("TfmW3COptions", [](QDialog&) { return int(QDialog::Accepted); });
    ScriptedPrompter prompts;
    prompts.expectContaining("", "multiple reporting years", IDOK);
    QString message;
    printForms([&](TGDIDlg& dialog) {
        press(dialog, {CopyBox::Summary});
        message = dialog.lbMessage->text();
    });
    EXPECT_EQ(message, "Form W-3c has not been printed");
    EXPECT_FALSE(QFile::exists(env.path("PDF/W-3c.pdf")));
}

TEST_F(W2cWindowTest, F6SwapsTheContainersAndNewBringsTheFederalOneBack)
{
    // The federal container starts in front: box 1 shows, box 16 of the state side does not.
    EXPECT_TRUE(window->FederalInFront());
    EXPECT_TRUE(window->ControlWidget("pnBox1p")->isVisibleTo(window));
    EXPECT_FALSE(window->ControlWidget("pnBox161p")->isVisibleTo(window));
    EXPECT_TRUE(runCommand([&] { window->bContainerSwapClick(); }));
    EXPECT_FALSE(window->FederalInFront());
    EXPECT_FALSE(window->ControlWidget("pnBox1p")->isVisibleTo(window));
    EXPECT_TRUE(window->ControlWidget("pnBox161p")->isVisibleTo(window));
    ScriptedPrompter prompts;
    prompts.expectContaining("Did you know?", "double clicking", IDOK);
    // The table holds no W-2c yet, so New brings the notice scripted above; the new record is
    // cancelled afterwards.
    EXPECT_TRUE(runCommand([&] { window->muMainFileNewClick(); }));
    EXPECT_TRUE(window->FederalInFront());
    window->txForm().cancel();
}

// Every caption of both containers reads whole in the boxes' one face, and every mark of box 13
// with its caption.
TEST_F(W2cWindowTest, EveryCaptionAndMarkReadsWholeInOneFace)
{
    for (bool federal : {true, false}) {
        SCOPED_TRACE(federal ? "federal" : "state");
        // The containers are swapped only when the wanted one is not already in front.
        if (window->FederalInFront() != federal) {
            EXPECT_TRUE(runCommand([&] { window->bContainerSwapClick(); }));
        }
        window->grab(); // paints every box
        int boxes = 0;
        for (const TTaxPanel* panel : window->findChildren<TTaxPanel*>()) {
            // Hidden boxes and boxes without captions are not counted.
            if (!panel->isVisibleTo(window) || panel->caption().isEmpty())
                continue;
            ++boxes;
            // The drawn caption must be the whole caption at the panel's own point size, neither
            // cut nor shrunk.
            EXPECT_EQ(panel->drawnCaption(), panel->caption()) << panel->objectName().toStdString();
            EXPECT_EQ(panel->drawnPointSize(), panel->font().pointSizeF())
                << panel->objectName().toStdString();
        }
        // Each container must show more than 20 captioned boxes.
        EXPECT_GT(boxes, 20);
        // The headings stand over their columns.
        const QString first = federal ? "pnBox2c" : "pnBox151c";
        // The first heading stands over the first previous box, and the third (federal) or second
        // (state) over the first corrected box.
        EXPECT_EQ(window->findChild<QLabel*>("lbHeading0")->x(),
                  window->ControlWidget(federal ? "pnBox1p" : "pnBox151p")->x());
        EXPECT_EQ(window->findChild<QLabel*>(federal ? "lbHeading3" : "lbHeading2")->x(),
                  window->ControlWidget(first)->x());
    }
    for (const char* name : {"chPSTA", "chPRET", "chPTPS", "chCSTA", "chCRET", "chCTPS"}) {
        const auto* mark = window->findChild<QCheckBox*>(name);
        ASSERT_NE(mark, nullptr) << name;
        // Each mark must be as wide as its size hint and end at least 2 pixels inside its parent.
        EXPECT_LE(mark->sizeHint().width(), mark->width()) << name;
        EXPECT_LE(mark->geometry().right(), mark->parentWidget()->width() - 2) << name;
    }
    EXPECT_EQ(window->findChild<QCheckBox*>("chCTPS")->text(), "3rd-party");
}

} // namespace
