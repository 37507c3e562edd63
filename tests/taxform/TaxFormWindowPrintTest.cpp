/*
 * Drives a tax form window's printing services against a controlled printer list and recording
 * paint devices. The fixture turns off the system printers, registers a single PDF entry, adds one
 * 1099-MISC return and opens that window. Each test then either runs the printer setup through a
 * dialog hook, or points the window's print job at a RecordingPaintDevice with a chosen resolution
 * and physical offsets, prints, ends the document and inspects the recorded text operations or the
 * text extracted from the PDF. Positions are checked in device dots: form columns are tenths of an
 * inch counted from 1 and lines are sixths of an inch, and a recorded baseline plus the bold
 * printer font's descent gives the bottom of the text. The job must be dropped before the device
 * it draws on is destroyed, which JobEnd and the fixture's destructor handle.
 */
#include "TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "common/TopMostDialogs.h"
#include "platform/PrinterList.h"
#include "platform/emf/EmfTypes.h"
#include "platform/emf/RecordingPaintDevice.h"
#include "print/ControlReportDialog.h"
#include "print/GdiPrintJob.h"
#include "print/PdfText.h"
#include "print/PrintFormsDialog.h"
#include "print/PrintWindow.h"
#include "print/RecipientAddress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// The main window's Messages pane and its colour.
class MessagesPane : public ShellServices
{
public:
    // Every message is kept in order, so a test can compare the whole list and see that exactly
    // one was shown.
    void setMessage(const QString& text) override { messages << text; }
    void setMessageColor(unsigned rgb) override { colour = rgb; }
    QStringList messages;
    unsigned colour = 0;
};

// At first the list holds only the PDF entry, so setups that choose the PDF printer find it by
// name.
class PrintServicesTest : public TaxFormTest
{
protected:
    PrintServicesTest()
    {
        // System printers are switched off before anything is added, so the offered list, which
        // tests compare exactly, holds only entries made here.
        PrinterList::instance().setSystemPrintersEnabled(false);
        PrinterEntry pdf;
        pdf.name = QStringLiteral("ZORVPDF");
        pdf.kind = PrinterEntry::Kind::Pdf;
        PrinterList::instance().addEntry(pdf);
        // One return is added before opening, so the 1099-MISC window opens on a table that has a
        // record to print.
        addMiscReturns(1);
        EXPECT_TRUE(open(ftMISC));
        window = TTaxChild::Instance(ftMISC);
    }
    ~PrintServicesTest() override
    {
        // A test may have pointed the context at a Messages pane local to its body, which is gone
        // by now, so the main shell is put back before anything else runs.
        ctx().setShell(main.get());
        if (window)
            window->setPrintJob(nullptr);
        PrinterList::instance().clearEntries();
    }

    // Draws on a recording device; the window's metrics then say what the test wants.
    void onDevice(RecordingPaintDevice& device, int dpi, int offsetX, int offsetY)
    {
        // Resolution and offsets are set after the device, so the dot positions the tests expect
        // follow these numbers; the test stops if the document cannot begin.
        window->SetupDevice(&device);
        window->SetLogPixelsX(dpi);
        window->SetLogPixelsY(dpi);
        window->SetPhysicalOffsetX(offsetX);
        window->SetPhysicalOffsetY(offsetY);
        // Size 12 is the default for the position tests; the clipping test lowers it to 4
        // afterwards.
        window->SetPrinterFont(12);
        ASSERT_TRUE(window->printJob()->beginDocument(QStringLiteral("test")));
    }
    // Text operations record the left end of the baseline, so tests add this descent of the bold
    // printer font to get the bottom of the text, which is where the line position puts it.
    int descent(QPaintDevice& device) const
    {
        QFont font = window->printJob()->font();
        font.setBold(true);
        return QFontMetrics(font, &device).descent();
    }
    // The texts drawn, by their text: where the left end of the baseline lies.
    static QList<PaintOp> textsNamed(const RecordingPaintDevice& device, const QString& text)
    {
        // All matches are returned rather than the first, so callers can check that a text was
        // drawn exactly once.
        QList<PaintOp> found;
        for (const PaintOp& op : device.ops(PaintOp::Kind::Text))
            if (op.text == text)
                found << op;
        return found;
    }

    // The return is put into edit mode only when it is browsing, so repeated calls add to one
    // pending edit; each test that uses this cancels that edit at its end.
    void setReturn(std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        Table* table = window->DataSet();
        if (table->state() == TableState::Browse)
            table->edit();
        for (const auto& [name, value] : values)
            table->fieldByName(name).setValue(value);
    }

    // Client 1001 is edited in place and posted at once, so the values are stored before a form
    // reads them; the test stops if that client is not found.
    void setClient(std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        dm->Client.setIndexName("CLIENT");
        ASSERT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        for (const auto& [name, value] : values)
            dm->Client.fieldByName(name).setValue(value);
        dm->Client.post();
    }

    // Sets the configuration to "G", names the PDF entry as the forms printer and accepts the
    // setup dialog unchanged, which must leave the window with a PDF job.
    void setupPdfPrinter()
    {
        ctx().prefs.ConfigLGD = "G";
        ctx().prefs.GDIForm = "ZORVPDF";
        ScopedDialogHook setup("TTopMostPrinterSetupDialog",
                               [](QDialog&) { return int(QDialog::Accepted); });
        window->SetupPrinter();
        ASSERT_TRUE(window->printJob() && window->printJob()->isPdf());
    }

    TTaxChild* window = nullptr;
};

// Ends the window's job before the device it paints on goes, also when an assertion fails.
struct JobEnd
{
    TTaxChild* window;
    ~JobEnd() { window->setPrintJob(nullptr); }
};

TEST_F(PrintServicesTest, TheSetupOffersEveryPrinterAndTheJobTakesTheChoice)
{
    PrinterEntry laser;
    laser.name = "Office Laser";
    laser.kind = PrinterEntry::Kind::File;
    laser.filePath = env.path("laser.out");
    PrinterList::instance().addEntry(laser);
    ctx().prefs.ConfigLGD = "G";
    ctx().prefs.GDIForm = "Office Laser";
    // An empty choice or paper leaves the dialog's selection as offered; paperId is the size that
    // the printing entry must hold after the setup.
    struct Case
    {
        const char* name;
        const char* choice; // empty: OK on the printer offered
        const char* paper;
        const char* printing;
        bool pdf;
        int paperId;
    };
    const Case cases[] = {
        {"the forms printer is offered", "", "", "Office Laser", false, QPageSize::Letter},
        {"the PDF entry can be taken", "ZORVPDF", "", "ZORVPDF", true, QPageSize::Letter},
        {"the paper stays with the printer", "Office Laser", "Legal", "Office Laser", false,
         QPageSize::Legal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList offered;
        ScopedDialogHook setup("TTopMostPrinterSetupDialog", [&](QDialog& d) {
            auto& dialog = static_cast<TTopMostPrinterSetupDialog&>(d);
            for (int i = 0; i < dialog.cbPrinter->count(); ++i)
                offered << dialog.cbPrinter->itemText(i);
            // The dialog must open on the forms printer named in the preferences, even after the
            // previous case chose the PDF entry.
            EXPECT_EQ(dialog.cbPrinter->currentText(), "Office Laser");
            if (*c.choice)
                dialog.cbPrinter->setCurrentIndex(dialog.cbPrinter->findText(c.choice));
            if (*c.paper)
                dialog.cbPaper->setCurrentIndex(dialog.cbPaper->findText(c.paper));
            return int(QDialog::Accepted);
        });
        window->SetupPrinter();
        // The offered names must match the list's entries exactly and in the list's own order.
        EXPECT_EQ(offered, PrinterList::instance().names());
        ASSERT_TRUE(window->printJob());
        EXPECT_EQ(window->printJob()->printerName(), c.printing);
        EXPECT_EQ(window->printJob()->isPdf(), c.pdf);
        EXPECT_EQ(PrinterList::instance().currentName(), c.printing);
        const int index = PrinterList::instance().indexOf(c.printing);
        EXPECT_EQ(PrinterList::instance().entry(index).paperSizeId, c.paperId);
        // Letter is put back so the next case starts from the same paper and the Legal choice of
        // the last case does not carry over.
        PrinterList::instance().entry(index).paperSizeId = QPageSize::Letter;
    }
    ScopedDialogHook cancel("TTopMostPrinterSetupDialog",
                            [](QDialog&) { return int(QDialog::Rejected); });
    // Rejecting the setup must raise EAbort and leave the window without any job.
    EXPECT_THROW(window->SetupPrinter(), EAbort);
    EXPECT_FALSE(window->printJob());
}

TEST_F(PrintServicesTest, PrintTextPositions)
{
    struct Case
    {
        const char* name;
        int dpi, offsetX, offsetY;
        // formIndex and pitch move text down by whole forms, while the two adjustments are counted
        // in lines and columns.
        float column, line, formIndex;
        double pitch;
        int vreg;
        float verticalAdjust, horizontalAdjust;
        int x, bottom;
    };
    const Case cases[] = {
        {"600 dpi, top offset 50: line 6 ends at dot 550", 600, 0, 50, 1, 6, 0, 0, 0, 0, 0, 0, 550},
        {"second of three forms, pitch 3.5, VReg 10: 3.6 inches lower", 600, 0, 0, 11, 6, 1, 3.5,
         10, 0, 0, 600, 2760},
        {"adjustments in lines and columns, left offset", 600, 25, 0, 11, 6, 0, 0, 0, 1.5f, -0.5f,
         545, 750},
        {"dots truncate towards zero", 600, 0, 0, 2.55f, 6, 0, 0, 0, 0, 0, 92, 600},
    };
    for (const Case& c : cases) {
        RecordingPaintDevice device(QSize(5100, 6600));
        JobEnd end{window};
        onDevice(device, c.dpi, c.offsetX, c.offsetY);
        ctx().prefs.VReg = c.vreg;
        window->SetFormIndex(c.formIndex);
        window->SetFormPitch(c.pitch);
        window->SetVerticalAdjust(c.verticalAdjust);
        window->SetHorizontalAdjust(c.horizontalAdjust);
        window->PrintText(QStringLiteral("TEXT"), c.column, c.line);
        // A text of blanks must leave no operation at all, which is why exactly one drawn text is
        // expected.
        window->PrintText(QStringLiteral("   "), c.column, c.line);
        window->printJob()->endDocument();
        const QList<PaintOp> drawn = device.ops(PaintOp::Kind::Text);
        ASSERT_EQ(1, drawn.size()) << c.name;
        // 2.55f is stored just under 2.55, so 600 × 1.55 / 10 comes out just under 93 and must
        // truncate to 92 rather than round up to 93.
        EXPECT_EQ(c.x, qRound(drawn[0].origin.x())) << c.name;
        // The recorded y is the baseline; adding the descent gives the bottom, which must be where
        // the line position puts it.
        EXPECT_EQ(c.bottom, qRound(drawn[0].origin.y()) + descent(device)) << c.name;
        EXPECT_EQ(QString("TEXT"), drawn[0].text);
    }
}

TEST_F(PrintServicesTest, TextBelowThePrintableAreaIsMovedUpOrReported)
{
    MessagesPane pane;
    // The pane takes the place of the shell, so the clipping message and its colour can be read
    // back.
    ctx().setShell(&pane);
    for (bool adjust : {true, false}) {
        pane.messages.clear();
        ctx().prefs.AdjustClipping = adjust;
        RecordingPaintDevice device(QSize(5100, 6600));
        JobEnd end{window};
        onDevice(device, 600, 0, 0);
        // A 4-point font keeps the descent under the 30 dots the text hangs below the page, which
        // the assertion confirms, so the upward move stays positive.
        window->SetPrinterFont(4);
        const int d = descent(device);
        ASSERT_LT(d, 30);
        // Line 66.3 ends at dot 6630: 30 dots below the printable area.
        window->PrintText(QStringLiteral("CLIPPED"), 1, 66.3f);
        window->printJob()->endDocument();
        // With the adjustment on, the text rises by 30 - d + 1, so its baseline lands at 6630 - 30
        // - 1 = 6599, the last dot row of the 6600-dot page, whatever the descent is. Without it
        // the text stays in place and the 30 dots, 0.050 inch at 600 dpi, are reported instead.
        const int moved = adjust ? 30 - d + 1 : 0;
        const QList<PaintOp> drawn = textsNamed(device, "CLIPPED");
        ASSERT_EQ(1, drawn.size());
        EXPECT_EQ(6630 - moved, qRound(drawn[0].origin.y()) + d) << adjust;
        const QString expected =
            adjust ? QString::asprintf("Clip adjustment %3.3f inch", moved / 600.0)
                   : QStringLiteral("Data clipped 0.050 inch");
        EXPECT_EQ(QStringList{expected}, pane.messages);
        // Both messages must be shown in red.
        EXPECT_EQ(0xFF0000u, pane.colour);
    }
}

TEST_F(PrintServicesTest, AmountsFollowTheSuppressZeroPreference)
{
    QString text;
    ctx().prefs.SuppressZero = true;
    // With SuppressZero on, a zero amount yields an empty string rather than padded zeros.
    window->FormatAmount("00000000.00;(000000.00)", text, Money());
    EXPECT_EQ(QString(), text);
    // Passing true prints the zero anyway, right-aligned in the 11 characters of the positive
    // section.
    window->FormatAmountIf("00000000.00;(000000.00)", true, text, Money());
    EXPECT_EQ(QString("       0.00"), text);
    // -1234.56 takes the second section, with its leading zeros turned into blanks inside the
    // parentheses.
    window->FormatAmount("00000000.00;(000000.00)", text, Money::fromCents(-123456));
    EXPECT_EQ(QString("(  1234.56)"), text);
    // The first amount is zero but the second is 5 cents, so the zero is printed rather than
    // suppressed.
    window->FormatAmountPair("0000.00", text, Money(), Money::fromCents(5));
    EXPECT_EQ(QString("   0.00"), text);
}

TEST_F(PrintServicesTest, RecipientAddressBlocks)
{
    // Each case gives the six lines expected, blanks included, so a change in where a block starts
    // also shows up.
    struct Case
    {
        const char* name;
        const char* name2;
        const char* apartment;
        const char* street2;
        bool foreign;
        bool noApartment;
        bool apartmentOnStreet;
        QStringList lines;
    };
    const Case cases[] = {
        {"short domestic block ends one line lower",
         "",
         "",
         "",
         false,
         false,
         false,
         {"", "JANE DOE", "12 MAIN ST", "SPRINGFIELD IL 62701-1234", "", ""}},
        {"apartment on the street line",
         "",
         "4B",
         "",
         false,
         false,
         true,
         {"JANE DOE", "12 MAIN ST APT 4B", "SPRINGFIELD IL 62701-1234", "", "", ""}},
        {"apartment on a line of its own",
         "",
         "4B",
         "",
         false,
         false,
         false,
         {"", "JANE DOE", "APT 4B", "12 MAIN ST", "SPRINGFIELD IL 62701-1234", ""}},
        {"apartment left out",
         "C/O JOHN",
         "4B",
         "SUITE 9",
         false,
         true,
         false,
         {"", "JANE DOE", "C/O JOHN", "12 MAIN ST", "SUITE 9", "SPRINGFIELD IL 62701-1234"}},
        {"foreign address takes Street3",
         "",
         "",
         "",
         true,
         false,
         false,
         {"", "JANE DOE", "12 MAIN ST", "TORONTO ON M5V 2T6", "", ""}},
    };
    for (const Case& c : cases) {
        // Street3 is always filled, but only the foreign case must show it, where the domestic
        // cases show city, state and ZIP; the ZIP extension joins the ZIP with a dash.
        setReturn({{"Name1", "JANE DOE"},
                   {"Name2", c.name2},
                   {"Street", "12 MAIN ST"},
                   {"Street2", c.street2},
                   {"Apartment", c.apartment},
                   {"Street3", "TORONTO ON M5V 2T6"},
                   {"City", "SPRINGFIELD"},
                   {"State", "IL"},
                   {"Zip", "62701"},
                   {"ZipExt", "1234"},
                   {"Foreign", c.foreign}});
        window->BuildRecipientAddress(c.noApartment, c.apartmentOnStreet);
        const TRecipientAddressRecord& r = RecipientAddress();
        EXPECT_EQ(c.lines, QStringList({r.Line1, r.Line2, r.Line3, r.Line4, r.Line5, r.Line6}))
            << c.name;
    }
    // The edit left pending by setReturn is dropped so the window's table is back in browse mode.
    window->DataSet()->cancel();
}

TEST_F(PrintServicesTest, PdfOutputIsNamedPerRecipient)
{
    setupPdfPrinter();
    const QString folder = env.path("PDF/1001_1099-MISC");
    QDir().mkpath(folder);
    GdiPrintJob& job = *window->printJob();
    ASSERT_TRUE(job.beginDocument("1099-MISC (B)"));
    // Not the PDF printer: nothing changes.
    window->ConfigurePdfOutput(false, true, "999999999", folder, false);
    EXPECT_FALSE(job.recipientNaming());

    // The blanks around the TIN are trimmed, and the text printed next goes to a file named after
    // it.
    window->ConfigurePdfOutput(true, true, " 123-45-6789 ", folder, false);
    window->PrintText("FIRST", 10, 10);
    // A TIN holding '*' gives the name UNKNOWN.pdf instead, so the second text has to land in that
    // file.
    window->ConfigurePdfOutput(true, true, "12*34", folder, false);
    window->PrintText("SECOND", 10, 10);
    // Per-recipient naming must not change the job's document title.
    EXPECT_EQ(QString("1099-MISC (B)"), job.documentTitle());
    ASSERT_TRUE(job.finish()) << job.errors().join("\n");
    // Only after finish are both files in the folder, listed here sorted by name.
    EXPECT_EQ(QStringList({"123-45-6789.pdf", "UNKNOWN.pdf"}),
              QDir(folder).entryList(QDir::Files, QDir::Name));
    EXPECT_TRUE(PdfText(QDir(folder).filePath("UNKNOWN.pdf")).contains("SECOND"));
}

TEST_F(PrintServicesTest, DestinationQuestions)
{
    struct Case
    {
        const char* caption;
        // Each question is a member function without arguments that returns whether the user chose
        // a destination.
        bool (TTaxChild::*ask)();
    };
    const Case cases[] = {
        {"Control Report", &TTaxChild::AskDestinationControlReport},
        {"Register Listing", &TTaxChild::AskDestinationRegister},
        {"Missing TIN Register", &TTaxChild::AskDestinationMissingTin},
        {"TIN Matching Error Register", &TTaxChild::AskDestinationTinError},
    };
    for (const Case& c : cases) {
        QString shown;
        ScopedDialogHook hook("TfmControlReportDlg", [&](QDialog& dlg) {
            shown = dlg.windowTitle();
            // Clicking the print-now choice and accepting must make the question return true.
            static_cast<TfmControlReportDlg&>(dlg).rbPrintNow->click();
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE((window->*c.ask)());
        EXPECT_EQ(QString(c.caption), shown);
    }
    ScopedDialogHook cancel("TfmControlReportDlg", [](QDialog&) { return int(QDialog::Rejected); });
    // Rejecting the dialog must end the command with EAbort rather than returning false.
    EXPECT_THROW(window->AskDestinationRegister(), EAbort);
}

TEST_F(PrintServicesTest, PrintSelectedRefusesVoidAndPrintedReturns)
{
    {
        // A void return is refused: the notice is answered with OK and the request then aborts.
        setReturn({{"Void", true}});
        ScriptedPrompter prompter;
        prompter.expectContaining("", "The selected record has been marked \"VOID\"", IDOK);
        EXPECT_THROW(window->AskPrintSelected(), EAbort);
    }
    {
        // A return already marked Printed is refused in the same way.
        setReturn({{"Void", false}, {"Printed", true}});
        ScriptedPrompter prompter;
        prompter.expectContaining("", "has been marked \"Printed\"", IDOK);
        EXPECT_THROW(window->AskPrintSelected(), EAbort);
    }
    setReturn({{"Printed", false}});
    // The record's counter is read before asking, so the selection can be compared with it.
    const int counter = int(window->DataSet()->fieldByName("Counter").asInteger());
    {
        ScriptedPrompter prompter;
        prompter.expectContaining("",
                                  "You are requesting to print forms for the selected " +
                                      window->recordNoun() + " only.",
                                  IDYES);
        EXPECT_TRUE(window->AskPrintSelected());
        // Yes stores the current return's counter as the selected one.
        EXPECT_EQ(counter, window->selectedCounter());
    }
    {
        ScriptedPrompter prompter;
        prompter.expectContaining("", "You are requesting", IDNO);
        EXPECT_FALSE(window->AskPrintSelected());
        // No returns false and sets the selected counter back to 0.
        EXPECT_EQ(0, window->selectedCounter());
    }
    window->DataSet()->cancel();
}

TEST_F(PrintServicesTest, Form1096OnPreprintedStock)
{
    setClient({{"Name1", "ACME SUPPLY"},
               {"Street1", "1 DEPOT RD"},
               {"City", "AKRON"},
               {"State", "OH"},
               {"Zip", "44301"},
               {"TINType", "EIN"},
               {"TIN", "123456789"},
               {"ContactForQuestions", "PAT"},
               {"TelephoneForQuestions", "330-555-1212"},
               {"FinalReturn", true}});
    // column is the type's box in the second argument of Print1096; line is the row where that box
    // is expected.
    struct Case
    {
        const char* formName;
        int formType;
        float column;
        float line; // the first row of type boxes, or the second
    };
    // The framework's own window serves the 1099-INT here.
    SetEntryWindowFactory(ftINT,
                          [](const TFormDescriptor& d) { return new TReturnEntryWindow(d); });
    for (const Case& c : {Case{"1099-INT", ftINT, 70.5f, 25}, Case{"1099-MISC", ftMISC, 8, 29}}) {
        // The 1099-MISC window is already open from the fixture; the 1099-INT type has no returns,
        // so opening it shows a notice that is answered with OK.
        if (c.formType != ftMISC) {
            ScriptedPrompter prompts; // a type without returns opens with its notice
            prompts.expectContaining("IMPORTANT - PLEASE READ", c.formName, IDOK);
            ASSERT_TRUE(open(c.formType));
        }
        window = TTaxChild::Instance(c.formType);
        ASSERT_NE(nullptr, window);
        RecordingPaintDevice device(QSize(5100, 6600));
        JobEnd end{window};
        onDevice(device, 600, 0, 0);
        // Prints a count of 3, the type's box column, a total of 1234.56 and a zero federal total.
        window->Print1096(3, c.column, Money::fromCents(123456), Money());
        window->printJob()->endDocument();
        const int d = descent(device);
        // Turns a column and line into the recorded baseline: x = 600 × (column - 1) / 10 and y =
        // 600 × line / 6 - descent; at(10, 9), for example, is (540, 900 - d).
        auto at = [&](float column, float line) {
            return QPoint(int(600 * ((column - 1) / 10.0)), int(600 * (line / 6.0)) - d);
        };
        QList<QPoint> crosses;
        for (const PaintOp& op : textsNamed(device, "X"))
            crosses << op.origin.toPoint();
        EXPECT_EQ(QList<QPoint>({at(75.1f, 21.9f), at(c.column, c.line)}), crosses) << c.formName;
        auto origin = [&](const QString& text) {
            const QList<PaintOp> found = textsNamed(device, text);
            return found.size() == 1 ? found[0].origin.toPoint() : QPoint(-1, -1);
        };
        EXPECT_EQ(at(10, 9), origin("ACME SUPPLY")) << device.texts().join("|");
        EXPECT_EQ(at(10, 14.9f), origin("AKRON OH 44301"));
        // The nine-digit EIN is printed with a dash after two digits, and the telephone number's
        // first dash turns into a space.
        EXPECT_EQ(at(8, 20.9f), origin("12-3456789"));
        EXPECT_EQ(at(40, 20.9f), origin("3"));
        EXPECT_EQ(at(35, 16.9f), origin("330 555-1212"));
        // The total is right-aligned in a field of 15 characters.
        EXPECT_EQ(at(64, 20.9f), origin("        1234.56"));
        for (const PaintOp& op : device.ops(PaintOp::Kind::Text))
            EXPECT_NE(at(47, 20.9f), op.origin.toPoint()) << "nothing for a zero federal total";
    }
}

TEST_F(PrintServicesTest, Form1096InformationCopyToPdf)
{
    // The form image file is copied from the program's folder into the application folder, where
    // printing the information copy looks for it.
    const QString forms = ctx().folders.AppFolder + "/FORMS/2010";
    QDir().mkpath(forms);
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/FORMS/2010/GDIFORMS.ABS",
                            forms + "/GDIFORMS.ABS"));
    setClient({{"Name1", "ACME SUPPLY"},
               {"Street1", "1 DEPOT RD"},
               {"City", "AKRON"},
               {"State", "OH"},
               {"Zip", "44301"},
               {"TINType", "EIN"},
               {"TIN", "123456789"},
               {"ContactForQuestions", "PAT"},
               {"EMail", "PAT@ACME.TEST"}});
    // The filer address block is built from the client just stored, before the 1096 is drawn.
    dm->FilerAddressBlock40(dm->FilerAddress, false);

    // Kept for the whole test with its information-copy option checked, so that option is in
    // effect while printing.
    TGDIDlg dialog;
    dialog.chInfoCopy->setChecked(true);
    setupPdfPrinter();
    const QString file = env.path("PDF/1096.pdf");
    QDir().mkpath(env.path("PDF"));
    // The job asks for a file name through this callback, which always answers with the fixed
    // path, so no file dialog appears.
    window->printJob()->askFileName = [&](const QString&, const QString&) { return file; };
    // The pass totals are a count of 3, 123.45 and 9876.54; the zero arguments given to Print1096
    // must not take their place.
    window->setPassTotals({3, Money::fromCents(12345), Money::fromCents(987654)});
    ASSERT_TRUE(window->printJob()->beginDocument("1099-MISC 1096"));
    EXPECT_TRUE(window->Print1096(0, 0, Money(), Money()));
    // Printing the 1096 records this window as the current 1096 window.
    EXPECT_EQ(window, TTaxChild::Current1096Window());
    ASSERT_TRUE(window->printJob()->finish()) << window->printJob()->errors().join("\n");

    const QString text = PdfText(file);
    for (const char* expected : {"ACME SUPPLY", "1 DEPOT RD", "AKRON OH 44301", "PAT@ACME.TEST",
                                 "12-3456789", "123.45", "9876.54", "Annual Summary and"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
    // Boxes 1, 3, 4 and 5 share one line: the EIN, the count and the two totals.
    EXPECT_TRUE(text.contains(QRegularExpression("12-3456789 +3 \\$ +123\\.45 \\$ +9876\\.54")))
        << text;
    EXPECT_FALSE(text.contains("~")) << "every token of the 1096 image is known";
    // Exactly one form feed in the extracted text means the 1096 takes a single page.
    EXPECT_EQ(1, text.count('\f'));
}

TEST_F(PrintServicesTest, TokenScheme)
{
    EmfTextItem item;
    // The token "~r.1" stands for the first line of the recipient address block, so its value
    // comes from RecipientAddress().
    item.text = QStringLiteral("~r.1");
    RecipientAddress().Line1 = QStringLiteral("JANE DOE");
    // Tokens are resolved through the window's CommonFormToken, which gives a value and reports
    // whether it knows the token.
    auto common = [this](const QString& token, QString& value) {
        return window->CommonFormToken(token, value);
    };
    EXPECT_EQ(QString("JANE DOE"), TTaxChild::FormImageText(item, common));
    // Every name is drawn as held, in a token's value or in the image's own text.
    for (const QString& name : {QStringLiteral("\u0141UKASZ \u00d8STER-STRAUSS"),
                                QStringLiteral("Ji\u0159\u00ed \u0160imek"),
                                QStringLiteral("\u0141\u00f3d\u017a Caf\u00e9 \U0001F600")}) {
        item.text = QStringLiteral("~r.1");
        RecipientAddress().Line1 = name;
        EXPECT_EQ(name, TTaxChild::FormImageText(item, common));
        item.text = name;
        EXPECT_EQ(name, TTaxChild::FormImageText(item, common));
    }
    item.text = QStringLiteral("~NOSUCH");
    // An unknown token comes back as written, just as plain text does.
    EXPECT_EQ(QString("~NOSUCH"), TTaxChild::FormImageText(item, common));
    item.text = QStringLiteral("Plain caption");
    EXPECT_EQ(QString("Plain caption"), TTaxChild::FormImageText(item, common));
    // With CorrectedG set, "~C" must give "+", and an SSN must come out as 3-2-4 digits with
    // dashes.
    setReturn({{"CorrectedG", true}, {"TINType", "SSN"}, {"TIN", "123456789"}});
    QString value;
    ASSERT_TRUE(window->CommonFormToken("~C", value));
    EXPECT_EQ(QString("+"), value);
    ASSERT_TRUE(window->CommonFormToken("~RTIN", value));
    EXPECT_EQ(QString("123-45-6789"), value);
    {
        // While a TGDIDlg with its truncate option checked exists, the TIN must be masked down to
        // its last four digits.
        TGDIDlg dialog;
        dialog.chTruncate->setChecked(true);
        ASSERT_TRUE(window->CommonFormToken("~RTIN", value));
        EXPECT_EQ(QString("XXX-XX-6789"), value);
    }
    window->DataSet()->cancel();
}

TEST_F(PrintServicesTest, ScreenPrintUsesTheReportPrinterOfThePrinterKind)
{
    ctx().prefs.ConfigLGD = "G";
    ctx().prefs.GDIReport = "ZORVPDF";
    QString printer;
    // The hook reads the printer label and rejects, so PrintWindow must return false after showing
    // that printer.
    ScopedDialogHook cancel("TPrintWindow", [&](QDialog& dlg) {
        printer = static_cast<TPrintWindow&>(dlg).lbPrinter->text();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(window->PrintWindow());
    EXPECT_EQ(QString("ZORVPDF"), printer);
    // The dialog must keep a pointer back to the window that opened it.
    EXPECT_EQ(window, window->PrintWindowDialog1->Window.data());
}

} // namespace
