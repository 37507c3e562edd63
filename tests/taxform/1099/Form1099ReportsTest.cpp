/*
 * Drives the 1099-family entry windows' report commands end to end and compares what they print
 * with reviewed text. Each fixture edits client 1001, writes a few returns into the year's form
 * table, opens the entry window and fixes the report clock. Each test then runs a command through
 * runCommand, answers the destination and preview dialogs with ScopedDialogHook, and reads either
 * the PDF's text or the preview's page items. Tests also check that a report hands the window back
 * as it found it: unfiltered, every row present, the same row shown, printing over and the toolbar
 * enabled. A parameterized suite repeats the control report, register, column placement and totals
 * checks for each type in kGoldenReports.
 */
#include "taxform/TaxFormFixture.h"

#include "taxform/ReportTestSupport.h"

#include "common/DialogRunner.h"
#include "platform/PrinterList.h"
#include "print/ControlReportDialog.h"
#include "print/PdfText.h"
#include "reports/ReportForm.h"
#include "reports/ReportPreviewWindow.h"
#include "taxform/1099/Form1099Window.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

using namespace ReportTest;

// The texts drawn on a preview's page.
QString pageText(const TReport& report, int page)
{
    // Page numbers here are zero-based, while TrptPreview::CurrentPage counts from one, so
    // pageText(report, 1) reads the page the preview calls page 2.
    QStringList texts;
    // Items are read in the order the page stores them, so the joined text follows drawing order
    // rather than position on the page.
    for (const TPageItem& item : report.pages()[std::size_t(page)].items)
        texts << item.text;
    // Joining with '\n' keeps a label and its value as neighbouring lines, which lets tests match
    // "Total recipients recorded:\n5" as one string.
    return texts.join('\n');
}

// One 1099-MISC return of the fixture; the defaulted members let most rows give only a name, TIN
// and rent.
struct Ret
{
    const char* name;
    const char* tinType;
    const char* tin;
    // Whole cents, so 123450 is $1,234.50 once Money::fromCents converts it.
    qint64 rentsCents;
    bool isVoid = false;
    bool corrected = false;
    bool foreign = false;
    // Stored as given; only DELTA FOUR's "3" makes a return show on the TIN matching error
    // register, while ECHO FIVE's "6" does not.
    const char* bulkTinResult = "";
};

// Five MISC returns for client 1001, sorted by IX_NAME1 so the window's rows run ALPHA ONE to ECHO
// FIVE.
class Form1099ReportsTest : public TaxFormTest
{
protected:
    Form1099ReportsTest()
    {
        // The factory must be in place before open(ftMISC), which builds the entry window through
        // it; the destructor clears it again.
        SetEntryWindowFactory(ftMISC, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        // Taken with destination() and saveAs() in the tests, this keeps the output on the PDF
        // file the test reads rather than on a real printer.
        usePdfPrinter(false);
        // A fixed clock makes every run stamp the same date and time on the pages, which the
        // golden texts compare word for word.
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        // The trailing blanks stay in the stored name, so the control report's golden text sees
        // whatever the report does with them.
        dm->Client.fieldByName("Name1").setAsString("ACME WIDGET CORPORATION  ");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
        // Both calls are needed: one with an empty id and one for client 1001, whose table
        // T00A1001 then receives the returns.
        dm->EnsureFormTable("T00A", QString());
        dm->EnsureFormTable("T00A", "1001");
        Table returns(dm->CurrentYear(), "T00A1001");
        returns.open();
        // Rows in order: a plain return with extras, a void return, a corrected foreign one with
        // no rent, one without a TIN, and one with a small rent. Non-void rents total 1234.50 + 0
        // + 10.00 + 0.50 = $1,245.00.
        const Ret fixture[] = {
            {"ALPHA ONE", "SSN", "111223333", 123450},
            {"BRAVO TWO", "EIN", "222334444", 99999, true},
            {"CHARLIE THREE", "SSN", "333445555", 0, false, true, true},
            {"DELTA FOUR", "SSN", "", 1000, false, false, false, "3"},
            {"ECHO FIVE", "SSN", "555667777", 50, false, false, false, "6"},
        };
        for (const Ret& r : fixture) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString(r.tinType);
            returns.fieldByName("TIN").setAsString(r.tin);
            returns.fieldByName("Name1").setAsString(r.name);
            // The name control is the name's first four characters, e.g. "ALPH" for ALPHA ONE.
            returns.fieldByName("NameControl").setAsString(QString(r.name).left(4));
            returns.fieldByName("Street").setAsString("12 ELM STREET");
            returns.fieldByName("City").setAsString("CHAMPAIGN");
            returns.fieldByName("State").setAsString("IL");
            returns.fieldByName("Zip").setAsString("61820");
            returns.fieldByName("Rents").setAsMoney(Money::fromCents(r.rentsCents));
            returns.fieldByName("Void").setAsBool(r.isVoid);
            returns.fieldByName("CorrectedG").setAsBool(r.corrected);
            returns.fieldByName("CorrectedC").setAsBool(r.corrected);
            returns.fieldByName("BulkTinResult").setAsString(r.bulkTinResult);
            // Only CHARLIE THREE is foreign; its $5,000.00 nonemployee amount is the only one in
            // the fixture, so that total appears only if foreign returns are counted.
            if (r.foreign) {
                returns.fieldByName("Foreign").setAsBool(true);
                returns.fieldByName("Street3").setAsString("TORONTO ON M5V 2T6 CANADA");
                returns.fieldByName("Nonemployee").setAsMoney(Money::fromDollars(5000));
                returns.fieldByName("Account").setAsString("ACC-9");
            }
            // ALPHA ONE alone carries a second name, a state amount, federal withholding and the
            // second TIN notice, so each of these texts on a register can come from that row only.
            if (QString(r.name) == "ALPHA ONE") {
                returns.fieldByName("Name2").setAsString("DBA ALPHA SHOP");
                returns.fieldByName("State1").setAsString("IL");
                returns.fieldByName("State1Income").setAsMoney(Money::fromDollars(1000));
                returns.fieldByName("Federal").setAsMoney(Money::fromDollars(100));
                returns.fieldByName("SecondTINNotice").setAsBool(true);
            }
            returns.post();
        }
        // The returns are written and posted before the window opens, so the window's table sees
        // all five rows from the start.
        EXPECT_TRUE(open(ftMISC));
        window = openedWindow<T1099Window>(ftMISC);
        window->txForm().setIndexName("IX_NAME1");
        window->txForm().first();
        // Under IX_NAME1, first() lands on ALPHA ONE and next() on BRAVO TWO; tests check that
        // each report puts the window back on that row.
        window->txForm().next(); // BRAVO TWO is shown when the command starts
    }
    ~Form1099ReportsTest() override
    {
        // The clock is global and would leak into later tests if left set; the factory and printer
        // entries are cleared for the same reason.
        TReport::DefaultClock() = nullptr;
        closeAll();
        SetEntryWindowFactory(ftMISC, nullptr);
        PrinterList::instance().clearEntries();
    }

    // The Name1 of the window's current row, used to prove that a report leaves the cursor where
    // it was.
    QString shownName() { return window->txForm().fieldByName("Name1").asString(); }

    T1099Window* window = nullptr;
};

// Prints straight to PDF and checks the page count, the text against the golden copy, and that the
// window's row, printing state and toolbar are restored afterwards.
TEST_F(Form1099ReportsTest, TheControlReportPrintedToPdfReadsAsReviewed)
{
    const QString file = env.path("misc-control.pdf");
    // Both guards have to stay alive until runCommand returns so the report's output is written to
    // file.
    auto dest = destination(true);
    auto save = saveAs(file);
    ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
    // Two pages: the second one carries the totals the preview test reads.
    EXPECT_EQ(PdfPageCount(file), 2);
    expectGolden(PdfText(file), "misc-control.txt");
    EXPECT_EQ(shownName(), "BRAVO TWO");
    // Printing must be marked inactive once the command ends, or later print commands would be
    // refused.
    EXPECT_FALSE(window->isActive(TTaxChild::Activity::Printing));
    EXPECT_TRUE(main->toolbarEnabled());
}

TEST_F(Form1099ReportsTest, ThePreviewPagesZoomsAndPrintsTheSameTotals)
{
    const QString file = env.path("from-preview.pdf");
    // With the print dialog suppressed, the preview's Print button runs straight to the PDF
    // destination set below.
    ctx().prefs.SuppressPrintDlg = true;
    auto dest = destination(false);
    auto save = saveAs(file);
    QString previewSummary;
    // The hook runs while the preview is modal, so every check inside it sees the window
    // mid-report: printing active and toolbar disabled.
    ScopedDialogHook preview("TrptPreview", [&](QDialog& d) {
        auto& p = static_cast<TrptPreview&>(d);
        EXPECT_EQ(p.windowTitle(), "Preview - 1099-MISC Control Report");
        EXPECT_EQ(p.PageCount(), 2);
        EXPECT_EQ(p.CurrentPage(), 1);
        EXPECT_TRUE(window->isActive(TTaxChild::Activity::Printing));
        EXPECT_FALSE(main->toolbarEnabled());
        // A second request for the same report while its preview is open does nothing.
        EXPECT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));

        // Moving to the last page disables Next and enables First.
        p.bNext->click();
        EXPECT_EQ(p.CurrentPage(), 2);
        EXPECT_FALSE(p.bNext->isEnabled());
        EXPECT_TRUE(p.bFirst->isEnabled());
        EXPECT_EQ(p.lbPageCount->text(), "Page 2 of 2");
        // The page edit allows one character because the report has only two pages, one digit.
        EXPECT_EQ(p.edPage->maxLength(), 1);
        // Out-of-range pages ("3", "0") and non-numbers ("x") are rejected alike: the edit is
        // emptied and the current page stays at 2.
        for (const char* wrong : {"3", "0", "x"}) {
            p.edPage->setText(wrong);
            p.ApplyGoTo();
            EXPECT_TRUE(p.edPage->text().isEmpty()) << wrong;
            EXPECT_EQ(p.CurrentPage(), 2);
        }
        p.edPage->setText("1");
        p.ApplyGoTo();
        EXPECT_EQ(p.CurrentPage(), 1);
        // 1:1 sets the zoom to 100 and disables its own button until the zoom changes again; one
        // ZoomIn step then gives 110.
        p.b1to1->click();
        EXPECT_EQ(p.Zoom(), 100);
        EXPECT_FALSE(p.b1to1->isEnabled());
        p.ZoomIn();
        EXPECT_EQ(p.Zoom(), 110);
        EXPECT_TRUE(p.b1to1->isEnabled());

        // Index 1 is the second page, the one holding the totals.
        previewSummary = pageText(p.report(), 1);
        // Printing from the preview re-runs the report; the page count and the totals page must
        // come out the same as the ones the preview showed.
        p.bPrint->click(); // the report runs again and prints the same pages
        EXPECT_EQ(p.PageCount(), 2);
        EXPECT_EQ(pageText(p.report(), 1), previewSummary);
        // Rejected closes the preview, which ends the command.
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
    // One call only: the nested print request inside the hook must not have opened a second
    // preview.
    ASSERT_EQ(preview.calls(), 1);
    const QString printed = PdfText(file);
    // $1,245.00 is the non-void rent sum, $5,000.00 CHARLIE's nonemployee pay, $100.00 and
    // $1,000.00 ALPHA's federal and state amounts, and 1000336665 equals 111223333 + 333445555 +
    // 555667777, the TINs of the non-void returns that have one.
    for (const char* total : {"$1,245.00", "$5,000.00", "$100.00", "$1,000.00", "1000336665"}) {
        EXPECT_TRUE(previewSummary.contains(total)) << total << "\n" << previewSummary;
        EXPECT_TRUE(printed.contains(total)) << total;
    }
    // Adding BRAVO's void $999.99 to the $1,245.00 would give $2,244.99, so that figure must never
    // appear.
    EXPECT_FALSE(printed.contains("$2,244.99")) << "the void return adds nothing";
    EXPECT_EQ(shownName(), "BRAVO TWO");
    EXPECT_TRUE(main->toolbarEnabled());
}

TEST_F(Form1099ReportsTest, TheRegistersListTheirReturnsAndGiveTheWindowItsTableBack)
{
    // One register command with the destination dialog's caption, the title it prints, texts it
    // must and must not list, and its recipient count.
    struct Case
    {
        const char* name;
        void (TReturnEntryWindow::*command)();
        const char* caption; // of the destination dialog
        const char* title;
        QStringList listed;
        QStringList left;
        int count;
    };
    // The "all" register lists five rows; the missing-TIN and TIN-error registers list DELTA FOUR
    // only, so a count of 1 also marks the cases that filter the window's table.
    const Case cases[] = {
        {"all",
         &TReturnEntryWindow::muMainFileRegisterListingClick,
         "Register Listing",
         "1099-MISC Register Listing (2010)",
         {"ALPHA ONE", "DBA ALPHA SHOP", "2nd Notice", "VOID", "(C)", "TORONTO ON M5V 2T6 CANADA",
          "CHAMPAIGN IL 61820", "111-22-3333", "22-2334444"},
         {},
         5},
        {"missing TIN",
         &TReturnEntryWindow::muMainFileMissingTINReportClick,
         "Missing TIN Register",
         "1099-MISC Missing TIN Register (2010)",
         {"DELTA FOUR"},
         {"ALPHA ONE", "ECHO FIVE", "CHAMPAIGN"},
         1},
        {"TIN matching errors",
         &TReturnEntryWindow::muMainFileTINErrorReportClick,
         "TIN Matching Error Register",
         "1099-MISC TIN Matching Error Register (2010)",
         {"DELTA FOUR"},
         {"ECHO FIVE", "ALPHA ONE"},
         1},
    };
    // Each case installs fresh hooks, so call counts and the captured caption start from zero
    // every round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString caption;
        ScopedDialogHook dest("TfmControlReportDlg", [&](QDialog& d) {
            caption = d.windowTitle();
            // Item 0 of the destination dialog leads to the preview, whose hook below then reads
            // the page.
            static_cast<TfmControlReportDlg&>(d).SetItemIndex(0);
            return int(QDialog::Accepted);
        });
        ScopedDialogHook preview("TrptPreview", [&](QDialog& d) {
            auto& p = static_cast<TrptPreview&>(d);
            // A register that lists a subset filters the window's own table while its preview is
            // up; the full listing leaves the table unfiltered.
            EXPECT_EQ(window->txForm().isFiltered(), c.count == 1);
            const QString text = pageText(p.report(), 0);
            EXPECT_TRUE(text.contains(c.title)) << text.toStdString();
            EXPECT_TRUE(text.contains("Sorted by Recipient Name"));
            for (const QString& name : c.listed)
                EXPECT_TRUE(text.contains(name)) << name.toStdString();
            for (const QString& name : c.left)
                EXPECT_FALSE(text.contains(name)) << name.toStdString();
            // The label and the count are separate page items, so pageText puts them on adjacent
            // lines.
            EXPECT_TRUE(text.contains("Total recipients recorded:\n" + QString::number(c.count)))
                << text.toStdString();
            return int(QDialog::Rejected);
        });
        // Calls the register command through a pointer to member, so one loop body serves all
        // three commands.
        ASSERT_TRUE(runCommand([&] { (window->*c.command)(); }));
        EXPECT_EQ(preview.calls(), 1);
        EXPECT_EQ(caption, c.caption);
        // After the preview closes, the filter must be gone, all 5 rows back and BRAVO TWO current
        // again, whichever register ran.
        EXPECT_FALSE(window->txForm().isFiltered());
        EXPECT_EQ(window->txForm().recordCount(), 5);
        EXPECT_EQ(shownName(), "BRAVO TWO");
        // The register report must no longer be running, or the next case's command could not
        // start it again.
        EXPECT_FALSE(TReportForm::IsRunning("rptMiscRegister"));
    }
}

TEST_F(Form1099ReportsTest, CancelInTheDestinationDialogRunsNothing)
{
    // Cancelling the destination dialog must stop the command before any preview or filter
    // happens.
    ScopedDialogHook dest("TfmControlReportDlg", [](QDialog&) { return int(QDialog::Rejected); });
    ScopedDialogHook preview("TrptPreview", [](QDialog&) { return int(QDialog::Rejected); });
    // runCommand reports false here because the command ended without running its report.
    EXPECT_FALSE(runCommand([&] { window->muMainFileMissingTINReportClick(); }))
        << "Cancel ends the command silently";
    EXPECT_EQ(preview.calls(), 0);
    EXPECT_FALSE(window->txForm().isFiltered());
}

// The 1099-SA control report: amounts, the distribution code as stored, the account types of
// box 5 one under the other, and the totals of the three amounts without the void return.
class SaReportsTest : public TaxFormTest
{
protected:
    // Three 1099-SA returns of client 1001 in table T00M1001, the second one void.
    SaReportsTest()
    {
        SetEntryWindowFactory(ftSA, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        usePdfPrinter(false);
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME HEALTH TRUST");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
        dm->EnsureFormTable("T00M", QString());
        dm->EnsureFormTable("T00M", "1001");
        Table returns(dm->CurrentYear(), "T00M1001");
        returns.open();
        struct Sa
        {
            const char* name;
            const char* tin;
            qint64 box1, box2, box4;
            const char* code;
            bool hsa, archer, msa, isVoid, foreign;
        };
        // Non-void totals: box 1 $1,250.75 + $0 = $1,250.75, box 2 $12.00, box 4 $5,000.00;
        // BRAVO's void $999.99 stays out.
        const Sa fixture[] = {
            {"ALPHA ONE", "111223333", 125075, 1200, 0, "1", true, false, false, false, false},
            {"BRAVO TWO", "222334444", 99999, 0, 0, "2", false, true, false, true, false},
            {"CHARLIE THREE", "333445555", 0, 0, 500000, "4", true, true, false, false, true},
        };
        for (const Sa& r : fixture) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString(r.tin);
            returns.fieldByName("Name1").setAsString(r.name);
            returns.fieldByName("NameControl").setAsString(QString(r.name).left(4));
            returns.fieldByName("Street").setAsString("12 ELM STREET");
            returns.fieldByName("City").setAsString("CHAMPAIGN");
            returns.fieldByName("State").setAsString("IL");
            returns.fieldByName("Zip").setAsString("61820");
            returns.fieldByName("Box1").setAsMoney(Money::fromCents(r.box1));
            returns.fieldByName("Box2").setAsMoney(Money::fromCents(r.box2));
            returns.fieldByName("Box4").setAsMoney(Money::fromCents(r.box4));
            returns.fieldByName("DistributionCode").setAsString(r.code);
            returns.fieldByName("Box5HSA").setAsBool(r.hsa);
            returns.fieldByName("Box5Archer").setAsBool(r.archer);
            returns.fieldByName("Box5MSA").setAsBool(r.msa);
            returns.fieldByName("Void").setAsBool(r.isVoid);
            if (r.foreign) {
                returns.fieldByName("Foreign").setAsBool(true);
                returns.fieldByName("Street3").setAsString("TORONTO ON M5V 2T6 CANADA");
                returns.fieldByName("Account").setAsString("HSA-9");
            }
            returns.post();
        }
        // Unlike the MISC fixture, no index is set, so the window keeps its default row order.
        EXPECT_TRUE(open(ftSA));
        window = openedWindow<T1099Window>(ftSA);
    }
    ~SaReportsTest() override
    {
        TReport::DefaultClock() = nullptr;
        closeAll();
        SetEntryWindowFactory(ftSA, nullptr);
        PrinterList::instance().clearEntries();
    }

    T1099Window* window = nullptr;
};

TEST_F(SaReportsTest, TheControlReportPrintedToPdfReadsAsReviewed)
{
    const QString file = env.path("1099sa-control.pdf");
    auto dest = destination(true);
    auto save = saveAs(file);
    ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
    // Checks the whole PDF text against the reviewed copy; the blanks the PDF text loses are
    // covered by the next test.
    expectGolden(PdfText(file), "1099sa-control.txt");
}

// The reports' own text keeps the blanks of the padded headings and every text's place.
TEST_F(SaReportsTest, PagesReadAsReviewedWithTheirBlanks)
{
    // PreviewedPageLog captures the preview's page items while the command runs, so spacing and
    // positions are compared too.
    expectGoldenPages(PreviewedPageLog([&] {
                          EXPECT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
                      }),
                      "1099sa-control-pages.txt");
    expectGoldenPages(
        PreviewedPageLog(
            [&] { EXPECT_TRUE(runCommand([&] { window->muMainFileRegisterListingClick(); })); }),
        "1099sa-register-pages.txt");
}

// The control reports of 3921 and 3922: dates as MM/DD/YY, prices with their "$", the shares
// with two decimals and their total without the void return.
class StockReportsTest : public TaxFormTest
{
protected:
    // Only the client is set up here; printControlReport builds the form table and window for
    // whichever of ft3921 and ft3922 it is given.
    StockReportsTest()
    {
        usePdfPrinter(false);
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME STOCK PLANS");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
    }
    ~StockReportsTest() override
    {
        TReport::DefaultClock() = nullptr;
        closeAll();
        // Both factories are cleared because either test may have set its own.
        SetEntryWindowFactory(ft3921, nullptr);
        SetEntryWindowFactory(ft3922, nullptr);
        PrinterList::instance().clearEntries();
    }
    // Three returns: 1234.5 shares, 100 shares on a void return, 0.25 shares abroad.
    void printControlReport(int formType, const char* golden)
    {
        // Installed here rather than in the constructor because the form type is known only once a
        // test calls this.
        SetEntryWindowFactory(formType, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        // The table name is the descriptor's table code plus the client id, as with the fixed
        // codes of the other fixtures.
        const QString code = FormDescriptorOf(formType)->tableCode;
        dm->EnsureFormTable(code, QString());
        dm->EnsureFormTable(code, "1001");
        {
            Table returns(dm->CurrentYear(), code + "1001");
            returns.open();
            const struct
            {
                const char* name;
                const char* tin;
                double shares;
                bool isVoid, foreign;
            } fixture[] = {{"ALPHA ONE", "111223333", 1234.5, false, false},
                           {"BRAVO TWO", "222334444", 100, true, false},
                           {"CHARLIE THREE", "333445555", 0.25, false, true}};
            for (const auto& r : fixture) {
                returns.append();
                returns.fieldByName("Id").setAsString("1001");
                returns.fieldByName("TINType").setAsString("SSN");
                returns.fieldByName("TIN").setAsString(r.tin);
                returns.fieldByName("Name1").setAsString(r.name);
                returns.fieldByName("NameControl").setAsString(QString(r.name).left(4));
                returns.fieldByName("Street").setAsString("12 ELM STREET");
                returns.fieldByName("City").setAsString("CHAMPAIGN");
                returns.fieldByName("State").setAsString("IL");
                returns.fieldByName("Zip").setAsString("61820");
                returns.fieldByName("OptionGranted").setAsDate(QDate(2008, 3, 1));
                // The foreign return has no exercise date, so the report's date column has to cope
                // with an empty date.
                if (!r.foreign)
                    returns.fieldByName("OptionExercised").setAsDate(QDate(2010, 6, 15));
                returns.fieldByName("SharePrice").setAsMoney(Money::fromCents(1050));
                returns.fieldByName("SharesTransferred").setAsFloat(r.shares);
                returns.fieldByName("Void").setAsBool(r.isVoid);
                // The two types store different fields: 3921 a fair market value and another name,
                // 3922 a grant-date value and a transfer date.
                if (formType == ft3921) {
                    returns.fieldByName("FMV").setAsMoney(Money::fromCents(4275));
                    returns.fieldByName("Other1").setAsString("ACME HOLDINGS INC");
                } else {
                    returns.fieldByName("FMVG").setAsMoney(Money::fromCents(2000));
                    returns.fieldByName("TransferDate").setAsDate(QDate(2010, 7, 15));
                }
                if (r.foreign) {
                    returns.fieldByName("Foreign").setAsBool(true);
                    returns.fieldByName("Street3").setAsString("TORONTO ON M5V 2T6 CANADA  ");
                    // An empty Money replaces the $10.50 set above, so the foreign return shows no
                    // price.
                    returns.fieldByName("SharePrice").setAsMoney(Money());
                }
                returns.post();
            }
        }
        ASSERT_TRUE(open(formType));
        auto* window = openedWindow<T1099Window>(formType);
        // The golden name also names the PDF, e.g. "3921-control.txt.pdf".
        const QString file = env.path(QString(golden) + ".pdf");
        auto dest = destination(true);
        auto save = saveAs(file);
        ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
        expectGolden(PdfText(file), golden);
        // The reports' own text keeps the blanks of the padded headings and every place.
        const QString stem = QString(golden).section('-', 0, 0);
        expectGoldenPages(
            PreviewedPageLog(
                [&] { EXPECT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); })); }),
            stem + "-control-pages.txt");
        expectGoldenPages(PreviewedPageLog([&] {
                              EXPECT_TRUE(
                                  runCommand([&] { window->muMainFileRegisterListingClick(); }));
                          }),
                          stem + "-register-pages.txt");
    }
};

TEST_F(StockReportsTest, Form3921ControlReportReadsAsReviewed)
{
    printControlReport(ft3921, "3921-control.txt");
}

TEST_F(StockReportsTest, Form3922ControlReportReadsAsReviewed)
{
    printControlReport(ft3922, "3922-control.txt");
}

// The other windows: each report runs over the window's own table with its own row.
class OtherWindowsReportsTest : public TaxFormTest
{
protected:
    // No clock is fixed here, so these checks match only texts that do not depend on the date.
    OtherWindowsReportsTest() { usePdfPrinter(false); }
    ~OtherWindowsReportsTest() override
    {
        PrinterList::instance().clearEntries();
        closeAll();
        // Each of the six types gets a factory inside the test, so all six are cleared however far
        // the loop got.
        for (int type : {int(ftG), int(ftH), int(ftINT), int(ftLTC), int(ftDIV), int(ftB)})
            SetEntryWindowFactory(type, nullptr);
    }
};

TEST_F(OtherWindowsReportsTest, EachWindowPreviewsItsControlReportAndRegister)
{
    struct Case
    {
        // Each case pairs a form type with its window factory, the amount field to fill, and texts
        // the control report and register must contain.
        int formType;
        std::function<TTaxChild*(const TFormDescriptor&)> make;
        // $12.34 on each of the two returns, so counting the void one too would give $24.68.
        const char* field; // an amount of the window's own, set to 12.34 on both returns
        QStringList control;
        QStringList registerTexts;
    };
    const Case cases[] = {
        {ftG,
         [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); },
         "Box1",
         {"1099-G Control Report (2010)", "TIN 36-1234567", " 12.34", "$12.34",
          "* Reflects interest payments of less than $600", "Total recipients recorded:"},
         {"1099-G Register Listing (2010)", "Recipient's Name"}},
        {ftH,
         [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); },
         "Jan",
         {"1099-H Control Report (2010)", "Monthly Distribution", "Jan", "Dec", "$12.34"},
         {"1099-H Register Listing (2010)", "Months"}},
        {ftINT,
         [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); },
         "InterestIncome",
         {"1099-INT Control Report (2010)", "Int. income", "Priv. Activity", "$12.34"},
         {"1099-INT Register Listing (2010)"}},
        {ftLTC,
         [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); },
         "Box1",
         {"1099-LTC Control Report (2010)", "Policyholder", "Insured",
          "ACCT: ", "Total policyholders recorded:", "$12.34", "VOID"},
         {"1099-LTC Register Listing (2010)", "Policyholder's Name",
          "Total policyholders recorded:"}},
        {ftDIV,
         [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); },
         "Ordinary",
         {"1099-DIV Control Report (2010)", "TIN 36-1234567", "Ordinary", "Noncash", "$12.34"},
         {"1099-DIV Register Listing (2010)", "Recipient's Name"}},
        {ftB,
         [](const TFormDescriptor& d) -> TTaxChild* { return new T1099Window(d); },
         "Stocks",
         {"1099-B Control Report (2010)", "Stocks, bonds", "Shares", "Aggregate", "$12.34"},
         {"1099-B Register Listing (2010)", "Recipient's Name"}},
    };
    dm->Client.setIndexName("CLIENT");
    ASSERT_TRUE(dm->Client.findKey({"1001"}));
    dm->Client.edit();
    dm->Client.fieldByName("TINType").setAsString("EIN");
    dm->Client.fieldByName("TIN").setAsString("361234567");
    dm->Client.post();
    // Each round builds its own table, window and hooks and ends with closeAll, so no case sees
    // the previous one's window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formType);
        SetEntryWindowFactory(c.formType, c.make);
        const QString table = FormDescriptorOf(c.formType)->tableCode;
        dm->EnsureFormTable(table, QString());
        dm->EnsureFormTable(table, "1001");
        {
            Table returns(dm->CurrentYear(), table + "1001");
            returns.open();
            for (int i = 0; i < 2; ++i) {
                returns.append();
                returns.fieldByName("Id").setAsString("1001");
                returns.fieldByName("TINType").setAsString("SSN");
                // TINs 111223333 and 222446666; the second return is the void one.
                returns.fieldByName("TIN").setAsString(QString::number(111223333 * (i + 1)));
                returns.fieldByName("Name1").setAsString(QString("PERSON %1").arg(i));
                returns.fieldByName("Void").setAsBool(i == 1);
                returns.fieldByName(c.field).setAsMoney(Money::fromCents(1234));
                returns.post();
            }
        }
        ASSERT_TRUE(open(c.formType));
        // TTaxChild::Instance gives the window open(formType) just created.
        auto* window = static_cast<TReturnEntryWindow*>(TTaxChild::Instance(c.formType));
        ScopedDialogHook dest("TfmControlReportDlg", [](QDialog& d) {
            static_cast<TfmControlReportDlg&>(d).SetItemIndex(0);
            return int(QDialog::Accepted);
        });
        // One string shared by both commands: the register's preview overwrites the control
        // report's text before the register checks read it.
        QString text;
        ScopedDialogHook preview("TrptPreview", [&](QDialog& d) {
            text = pageText(static_cast<TrptPreview&>(d).report(), 0);
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
        for (const QString& expected : c.control)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                                 << text.toStdString();
        // $24.68 is 2 × $12.34, which would mean the void return had been counted.
        EXPECT_FALSE(text.contains("$24.68")) << "the void return adds nothing";
        ASSERT_TRUE(runCommand([&] { window->muMainFileRegisterListingClick(); }));
        for (const QString& expected : c.registerTexts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                                 << text.toStdString();
        EXPECT_TRUE(text.contains("111223333")) << "the hash leaves the void return out";
        // Two previews in total: one for the control report and one for the register.
        EXPECT_EQ(preview.calls(), 2);
        closeAll();
    }
}

} // namespace

namespace {

// The control report and the register of the types built over the shared window, printed to
// PDF and read as reviewed: three returns a type, the second void, the third abroad.
struct GoldenReportCase
{
    const char* name;
    int formType;
    // The type's own values of each of the three returns.
    std::function<void(Table&, int)> fill;
    // None where the type's control report is read as reviewed by a test of its own.
    const char* control;
    // Its stem names the pages' texts too ("oid-register.txt": "oid-register-pages.txt").
    const char* registerListing;
};

// Gives gtest the case's name instead of a byte dump when it prints a failing parameter.
void PrintTo(const GoldenReportCase& c, std::ostream* out)
{
    *out << c.name;
}

// Writes a cent amount into a named money field, e.g. money(t, "Box1", 500000) stores $5,000.00.
void money(Table& t, const char* field, qint64 cents)
{
    t.fieldByName(QLatin1String(field)).setAsMoney(Money::fromCents(cents));
}

// The first return's second TIN notice and delivery point, which a register's second line
// shows.
void noticeAndDeliveryPoint(Table& t, int i)
{
    // Not every type has this field, so it is set only where the table defines one; DeliveryPoint
    // is set on every type listed.
    if (t.findField(QStringLiteral("SecondTINNotice")))
        t.fieldByName("SecondTINNotice").setAsBool(i == 0);
    t.fieldByName("DeliveryPoint").setAsString(i == 0 ? "12" : "");
}

const GoldenReportCase kGoldenReports[] = {
    {"OriginalIssueDiscount", ftOID,
     [](Table& t, int i) {
         // $1,000.00 then $2,000.00 then $3,000.00, so each row differs while the totals leave the
         // void row's $2,000.00 out.
         money(t, "Original", 100000 * (i + 1));
         money(t, "Other", 2550);
         money(t, "Early", 500);
         // Zero on the first return, so the first row also shows how an empty withholding prints.
         money(t, "Federal", 2800 * i);
         money(t, "OriginalUS", 30000);
         money(t, "Investment", 125);
         t.fieldByName("Description1").setAsString("5% TREASURY NOTE");
         t.fieldByName("Description2").setAsString(i == 0 ? "DUE 2015" : "");
         t.fieldByName("SecondTINNotice").setAsBool(i == 0);
         t.fieldByName("CFSP").setAsString(i == 0 ? "OH" : "");
     },
     "oid-control.txt", "oid-register.txt"},
    {"RealEstateProceeds", ftS,
     [](Table& t, int i) {
         // The void second return has no closing date; the others close on June 15 and June 17.
         if (i != 1)
             t.fieldByName("Closing").setAsDate(QDate(2010, 6, 15 + i));
         money(t, "Gross", 25000000 * (i + 1));
         // $0, $123.45 and $246.90 across the three returns.
         money(t, "Tax", 12345 * i);
         t.fieldByName("Description1").setAsString("12 OAK AVE");
         t.fieldByName("Description4").setAsString(i == 0 ? "LOT 7" : "");
         t.fieldByName("Receive").setAsBool(i == 0);
     },
     "s-control.txt", "s-register.txt"},
    {"EducationProgramPayments", ftQ,
     [](Table& t, int i) {
         money(t, "Box1", 500000 * (i + 1));
         // Negative amounts, $0, -$12.34 and -$24.68, check how the reports print a minus.
         money(t, "Box2", -1234 * i);
         money(t, "Box3", 501234);
         money(t, "FMV", i == 0 ? 200000 : 0);
         t.fieldByName("Box4").setAsBool(i == 0);
         t.fieldByName("Box5S").setAsBool(i == 0);
         // Only the third, foreign return ticks box 5C, while the first ticks 5S, so the two
         // columns never show a mark on the same row.
         t.fieldByName("Box5C").setAsBool(i == 2);
         t.fieldByName("Box6").setAsBool(i == 0);
         t.fieldByName("DistCode").setAsString(i == 0 ? "3" : "");
     },
     "q-control.txt", "q-register.txt"},
    {"CooperativeDistributions", ftPATR,
     [](Table& t, int i) {
         money(t, "Patronage", 10000 * (i + 1));
         money(t, "NonPatronage", 20000);
         money(t, "PerUnitRetain", 30000);
         money(t, "Federal", 400 * i);
         money(t, "Redemption", 50000);
         money(t, "DomesticDeduction", 600);
         money(t, "InvestmentCredit", 700);
         money(t, "WorkOpportunityCredit", 800);
         money(t, "PatronAMTAdjustment", 900);
         money(t, "Box10", 1000);
         // Only the first return names a box 10 type; the totals test checks the scratch record's
         // own text for this field.
         t.fieldByName("Box10Type").setAsString(i == 0 ? "SMALL PRODUCER" : "");
         t.fieldByName("SecondTINNotice").setAsBool(i == 0);
         t.fieldByName("CFSP").setAsString(i == 0 ? "IN" : "");
     },
     "patr-control.txt", "patr-register.txt"},
    {"MiscellaneousIncome", ftMISC,
     [](Table& t, int i) {
         money(t, "Rents", 123450 * (i + 1));
         noticeAndDeliveryPoint(t, i);
     },
     nullptr, "misc-register.txt"},
    {"GovernmentPayments", ftG,
     [](Table& t, int i) {
         money(t, "Box1", 250000 * (i + 1));
         noticeAndDeliveryPoint(t, i);
     },
     nullptr, "g-register.txt"},
    {"HealthCoverageTaxCredit", ftH,
     [](Table& t, int i) {
         money(t, "HCTCAdvance", 120000 * (i + 1));
         t.fieldByName("Months").setAsInteger(i == 0 ? 12 : 6);
         noticeAndDeliveryPoint(t, i);
     },
     nullptr, "h-register.txt"},
    {"Interest", ftINT,
     [](Table& t, int i) {
         money(t, "InterestIncome", 5075 * (i + 1));
         noticeAndDeliveryPoint(t, i);
     },
     nullptr, "int-register.txt"},
    {"LongTermCare", ftLTC,
     [](Table& t, int i) {
         money(t, "Box1", 300000 * (i + 1));
         noticeAndDeliveryPoint(t, i);
     },
     nullptr, "ltc-register.txt"},
    {"BrokerProceeds", ftB,
     [](Table& t, int i) {
         money(t, "Stocks", 1000000 * (i + 1));
         noticeAndDeliveryPoint(t, i);
     },
     nullptr, "b-register.txt"},
    {"Dividends", ftDIV,
     [](Table& t, int i) {
         money(t, "Ordinary", 45000 * (i + 1));
         noticeAndDeliveryPoint(t, i);
     },
     nullptr, "div-register.txt"},
    {"VehicleDonations", ft1098C,
     [](Table& t, int i) {
         // A distinct Box3 text on each return: the fixed text followed by 0, 1 or 2.
         t.fieldByName("Box3").setAsString(QString("1HGCM82633A00435%1").arg(i));
         money(t, "Box4c", 350000 * (i + 1));
         noticeAndDeliveryPoint(t, i);
     },
     nullptr, "t98c-register.txt"},
};

// Each instance opens one type from kGoldenReports over a T1099Window, with three returns: the
// second void, the third foreign and corrected.
class GoldenReportsTest : public TaxFormTest, public ::testing::WithParamInterface<GoldenReportCase>
{
protected:
    GoldenReportsTest()
    {
        // GetParam() is usable in the fixture constructor, so the factory matches the instance's
        // type.
        SetEntryWindowFactory(GetParam().formType, [](const TFormDescriptor& d) -> TTaxChild* {
            return new T1099Window(d);
        });
        usePdfPrinter(false);
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME WIDGET CORPORATION");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
        const QString code = FormDescriptorOf(GetParam().formType)->tableCode;
        dm->EnsureFormTable(code, QString());
        dm->EnsureFormTable(code, "1001");
        Table returns(dm->CurrentYear(), code + "1001");
        returns.open();
        // The names sort in this same order under IX_NAME1, so fixture order is also listing
        // order.
        const char* names[] = {"ALPHA ONE", "BRAVO TWO", "CHARLIE THREE"};
        for (int i = 0; i < 3; ++i) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            // TINs 111223333, 222446666 and 333669999.
            returns.fieldByName("TIN").setAsString(QString::number(111223333 * (i + 1)));
            returns.fieldByName("Name1").setAsString(names[i]);
            returns.fieldByName("NameControl").setAsString(QString(names[i]).left(4));
            returns.fieldByName("Street").setAsString("12 ELM STREET");
            returns.fieldByName("Apartment").setAsString(i == 0 ? "4B" : "");
            returns.fieldByName("City").setAsString("CHAMPAIGN");
            returns.fieldByName("State").setAsString("IL");
            returns.fieldByName("Zip").setAsString("61820");
            // Only types whose table has an Account field get one, "ACC-0" to "ACC-2".
            if (returns.findField(QStringLiteral("Account")))
                returns.fieldByName("Account").setAsString(QString("ACC-%1").arg(i));
            returns.fieldByName("Void").setAsBool(i == 1);
            if (i == 2) {
                returns.fieldByName("Foreign").setAsBool(true);
                returns.fieldByName("Street3").setAsString("TORONTO ON M5V 2T6 CANADA");
                returns.fieldByName("CorrectedG").setAsBool(true);
            }
            // The shared fields are written first so a type's fill can override any of them before
            // the post.
            GetParam().fill(returns, i);
            returns.post();
        }
        EXPECT_TRUE(open(GetParam().formType));
        window = openedWindow<T1099Window>(GetParam().formType);
        // Registers and the name column test rely on name order, which this index gives.
        window->txForm().setIndexName("IX_NAME1");
    }
    ~GoldenReportsTest() override
    {
        TReport::DefaultClock() = nullptr;
        closeAll();
        SetEntryWindowFactory(GetParam().formType, nullptr);
        PrinterList::instance().clearEntries();
    }

    T1099Window* window = nullptr;
};

TEST_P(GoldenReportsTest, ControlReportAndRegisterReadAsReviewed)
{
    // Types with a null control only print their register here.
    if (GetParam().control) {
        const QString control = env.path("control.pdf");
        auto dest = destination(true);
        auto save = saveAs(control);
        ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
        expectGolden(PdfText(control), GetParam().control);
    }
    const QString listing = env.path("register.pdf");
    {
        auto dest = destination(true);
        auto save = saveAs(listing);
        ASSERT_TRUE(runCommand([&] { window->muMainFileRegisterListingClick(); }));
    }
    expectGolden(PdfText(listing), GetParam().registerListing);
}

// The reports' own text keeps the blanks of the padded headings, which a PDF's text does not
// show, and the place of every text.
TEST_P(GoldenReportsTest, PagesReadAsReviewedWithTheirBlanks)
{
    // "oid-register.txt" gives "oid", "t98c-register.txt" gives "t98c".
    const QString stem = QString(GetParam().registerListing).section('-', 0, 0);
    if (GetParam().control)
        expectGoldenPages(
            PreviewedPageLog(
                [&] { EXPECT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); })); }),
            stem + "-control-pages.txt");
    expectGoldenPages(
        PreviewedPageLog(
            [&] { EXPECT_TRUE(runCommand([&] { window->muMainFileRegisterListingClick(); })); }),
        stem + "-register-pages.txt");
}

// The register's name column stands where the type's listing has it: 1099-S a hundredth of an
// inch to the right of the others.
TEST_P(GoldenReportsTest, TheRegistersNameColumnStandsInItsPlace)
{
    // Printing is not chosen, so the register stops at the preview, where the hook reads its first
    // page.
    auto dest = destination(false);
    std::vector<double> lefts;
    ScopedDialogHook preview("TrptPreview", [&](QDialog& d) {
        for (const TPageItem& item : static_cast<TrptPreview&>(d).report().pages()[0].items)
            if (item.text == "ALPHA ONE")
                lefts.push_back(item.rect.left());
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(runCommand([&] { window->muMainFileRegisterListingClick(); }));
    // ALPHA ONE has to appear exactly once on the first page, as the name column's entry.
    ASSERT_EQ(lefts.size(), 1u);
    // From the paper's edge: past the half-inch margin.
    EXPECT_NEAR(lefts.front(), 0.5 + (GetParam().formType == ftS ? 0.47 : 0.46), 1e-9);
}

// Totals shows the sums in a scratch record, with the texts the type gives that record
// (1099-PATR: box 10's type).
TEST_P(GoldenReportsTest, TotalsShowTheTypesOwnTexts)
{
    // totalsTexts pairs each field with the text the type writes into it in the scratch totals
    // record.
    const TFormDescriptor& d = window->Descriptor();
    std::map<QString, QString> shown;
    {
        ActingPrompter prompts;
        // The fields are read while the totals prompt is up, since the scratch record is what the
        // window shows at that moment.
        prompts.onShow = [&](const Prompt& prompt) {
            if (prompt.text.contains("Total forms tallied"))
                for (const auto& [field, text] : d.totalsTexts)
                    shown[QLatin1String(field)] = window->txForm().fieldByName(field).asString();
        };
        // OK dismisses the tally; No declines the screen print so the command ends without
        // printing.
        prompts.expectContaining("Information", "Total forms tallied", IDOK);
        prompts.expectContaining("Confirm", "screen print of these totals", IDNO);
        ASSERT_TRUE(runCommand([&] { window->muMainFileTotalsClick(); }));
    }
    // Every listed field must have held its type's own text.
    for (const auto& [field, text] : d.totalsTexts)
        EXPECT_EQ(shown[QLatin1String(field)], QLatin1String(text)) << field;
    if (GetParam().formType == ftPATR) {
        // For 1099-PATR the text is also checked literally, so an empty totalsTexts list cannot
        // pass unnoticed.
        EXPECT_EQ(shown["Box10Type"], "= TOTAL CREDITS");
    }
}

// Instances are named after the case, e.g.
// Types/GoldenReportsTest.PagesReadAsReviewedWithTheirBlanks/Interest.
INSTANTIATE_TEST_SUITE_P(Types, GoldenReportsTest, ::testing::ValuesIn(kGoldenReports),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The 1099-R control report of two returns: one column of boxes, its indicators and state ids,
// and the state and local rows under each return.
class Form1099RReportTest : public TaxFormTest
{
protected:
    // Two 1099-R returns of client 1001 in table T0091001: one with nearly every box, state and
    // local row filled, and one almost empty.
    Form1099RReportTest()
    {
        SetEntryWindowFactory(ftR, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        usePdfPrinter(false);
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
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
        // add writes the shared name and address fields first and then the given values, so a
        // given value can override a shared one.
        const auto add = [&](const char* name, const char* tin,
                             std::initializer_list<std::pair<const char*, QVariant>> values) {
            returns.append();
            for (const auto& [field, value] :
                 std::initializer_list<std::pair<const char*, QVariant>>{
                     {"Id", "1001"},
                     {"TINType", "SSN"},
                     {"TIN", tin},
                     {"Name1", name},
                     {"NameControl", QString(name).left(4)},
                     {"Street", "12 ELM STREET"},
                     {"City", "CHAMPAIGN"},
                     {"State", "IL"},
                     {"Zip", "61820"}})
                returns.fieldByName(field).setValue(value);
            // Values go in through QVariant, so a double, int, bool or string each reaches its
            // field through setValue.
            for (const auto& [field, value] : values)
                returns.fieldByName(field).setValue(value);
            returns.post();
        };
        add("ALPHA ONE", "111223333",
            {{"Gross", 1234.5},
             {"Taxable", 1000.0},
             {"Federal", 100.0},
             {"Other", 50.0},
             {"OtherPct", 10},
             {"TotalEmployee", 20.0},
             {"YourPct", 25},
             {"DistCode", "7"},
             {"TotalDist", true},
             {"IRASEP", true},
             {"RothDate", "2008"},
             {"CFSP", "IL"},
             {"State1", "IL"},
             {"State1Tax", 12.5},
             {"State1Dist", 1000.0},
             {"Local1", "CHAMPAIGN"},
             {"Local1Tax", 3.0},
             {"Local1Dist", 1000.0},
             {"Account", "ACC-1"}});
        // An empty distribution code with the not-determined flag, plus the apartment, shows how a
        // sparse return prints beside a full one.
        add("BRAVO TWO", "222334444",
            {{"Gross", 500.0},
             {"DistCode", ""},
             {"TaxableNotDetermined", true},
             {"Apartment", "4B"}});
        EXPECT_TRUE(open(ftR));
        window = openedWindow<T1099Window>(ftR);
    }
    ~Form1099RReportTest() override
    {
        TReport::DefaultClock() = nullptr;
        closeAll();
        SetEntryWindowFactory(ftR, nullptr);
        PrinterList::instance().clearEntries();
    }

    T1099Window* window = nullptr;
};

} // namespace

TEST_F(Form1099RReportTest, TheControlReportPrintedToPdfReadsAsReviewed)
{
    const QString file = env.path("r-control.pdf");
    auto dest = destination(true);
    auto save = saveAs(file);
    ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
    expectGolden(PdfText(file), "r-control.txt");
}

// The title line keeps the two blanks before "Control" that this report has always printed,
// and the preview's caption follows it; the golden text above reads blanks as one.
TEST_F(Form1099RReportTest, TheTitleLineKeepsItsTwoBlanks)
{
    auto dest = destination(false);
    QString caption, page;
    // Only the caption and the first page's text are kept; Rejected closes the preview without
    // printing.
    ScopedDialogHook preview("TrptPreview", [&](QDialog& d) {
        auto& p = static_cast<TrptPreview&>(d);
        caption = p.windowTitle();
        page = pageText(p.report(), 0);
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
    EXPECT_EQ(caption, "Preview - 1099-R  Control Report");
    // Matching a whole line of the page keeps the two blanks in the comparison, which a contains
    // on the joined text would also accept with more around it.
    EXPECT_TRUE(page.split('\n').contains("1099-R  Control Report (2010)")) << page.toStdString();
}

TEST_F(Form1099RReportTest, PagesReadAsReviewedWithTheirBlanks)
{
    // The control report and register are logged in separate runs, each compared with its own
    // pages file.
    expectGoldenPages(PreviewedPageLog([&] {
                          EXPECT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
                      }),
                      "r-control-pages.txt");
    expectGoldenPages(
        PreviewedPageLog(
            [&] { EXPECT_TRUE(runCommand([&] { window->muMainFileRegisterListingClick(); })); }),
        "r-register-pages.txt");
}
