// The W-2 window's reports: the control report, the register and its Missing TIN variant, and
// the state and local wage report, printed to PDF and read back.
#include "W2WindowFixture.h"

#include "taxform/ReportTestSupport.h"

#include "common/DialogRunner.h"
#include "print/ControlReportDialog.h"
#include "print/PdfText.h"
#include "reports/ReportForm.h"
#include "reports/w2/W2StateWageReport.h"

#include <QFileDialog>

namespace {

using namespace ReportTest;

// Fixture with four W-2s that cover the register's and wage report's edge cases: ALPHA with
// repeated and unplaced box 12 codes and two states, BRAVO void, CHARLIE with no TIN and a foreign
// address, and DELTA with a delivery point and the same locality as ALPHA.
class W2ReportsTest : public W2EmployerTest
{
protected:
    W2ReportsTest()
    {
        usePdfPrinter(false);
        // A fixed clock keeps the printed date and time equal to the golden text on every run.
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        // Code D in two slots adds up; code X is summed without a place in the grid.
        addW2("JOHN", "ALPHA", "111223333", 123450, [](Table& t) {
            set(t, "MiddleInitial", "Q");
            set(t, "Control", "A000000001");
            set(t, "StatutoryEmployee", true);
            money(t, "Federal", 12345);
            money(t, "SSWages", 123450);
            money(t, "SSTax", 7654);
            money(t, "Nonqual", 1000);
            money(t, "NonqualNot457", 500);
            set(t, "B12Code1", "D");
            money(t, "B12Amt1", 10000);
            set(t, "B12Code2", "D");
            money(t, "B12Amt2", 5000);
            set(t, "B12Code3", "X");
            money(t, "B12Amt3", 2500);
            set(t, "B14Line1", "UNION 12.00");
            set(t, "State1", "NJ");
            money(t, "State1Wages", 100000);
            money(t, "State1Tax", 5000);
            set(t, "Local1", "NEWARK");
            money(t, "Local1Wages", 100000);
            money(t, "Local1Tax", 1000);
            set(t, "State2", "NY");
            money(t, "State2Wages", 23450);
            money(t, "State2Tax", 500);
        });
        addW2("MARY", "BRAVO", "222334444", 99999, [](Table& t) {
            set(t, "Void", true);
            set(t, "Street2", "APT 4");
            set(t, "B12Code1", "A");
            money(t, "B12Amt1", 777700);
            set(t, "State1", "NJ");
            money(t, "State1Wages", 99999);
        });
        addW2("PIERRE", "CHARLIE", "", 50000, [](Table& t) {
            set(t, "TINType", "N/A");
            set(t, "AppliedFor", true);
            set(t, "Street2", "SUITE 9");
            set(t, "Foreign", true);
            set(t, "City", "TORONTO");
            set(t, "ForeignState", "ON");
            set(t, "ForeignPostalCode", "M5V 2T6");
            set(t, "CountryCode", "CA");
            set(t, "B12Code1", "AA");
            money(t, "B12Amt1", 30000);
            set(t, "State1", "NJ");
            money(t, "State1Wages", 50000);
            money(t, "State1Tax", 2000);
        });
        addW2("DAN", "DELTA", "444556666", 30000, [](Table& t) {
            set(t, "DeliveryPoint", "12");
            set(t, "State1", "NJ");
            money(t, "State1Wages", 30000);
            money(t, "State1Tax", 300);
            set(t, "Local1", "NEWARK");
            money(t, "Local1Wages", 30000);
            money(t, "Local1Tax", 300);
        });
        // Under IX_NAME the W-2s sort ALPHA, BRAVO, CHARLIE, DELTA, so first() then next() lands
        // on BRAVO, the record expectBack later demands.
        window = &openWindow();
        window->txForm().setIndexName("IX_NAME");
        window->txForm().first();
        window->txForm().next(); // BRAVO is shown when the command starts
    }
    ~W2ReportsTest() override
    {
        // Reset so later tests do not inherit the fixed clock.
        TReport::DefaultClock() = nullptr;
        closeAll();
        PrinterList::instance().clearEntries();
    }

    // The report printed by the command to PDF, as text.
    QString printed(void (TW2Window::*command)(), const QString& name)
    {
        // dest and save stay in scope until the command has run and PdfText has read the file.
        const QString file = env.path(name + ".pdf");
        auto dest = destination(true);
        auto save = saveAs(file);
        EXPECT_TRUE(runCommand([&] { (window->*command)(); }));
        return PdfText(file);
    }

    // The window is back on the W-2 it showed, with all its W-2s and its tools.
    void expectBack()
    {
        // Still 4 records and no filter: the Missing TIN register narrows the table while printing
        // and must restore it, and the void BRAVO must not be dropped.
        EXPECT_EQ(window->txForm().fieldByName("LastName").asString(), "BRAVO");
        EXPECT_EQ(window->RecordCount(), 4);
        EXPECT_FALSE(window->txForm().isFiltered());
        EXPECT_FALSE(window->isActive(TTaxChild::Activity::Printing));
        EXPECT_FALSE(window->txForm().controlsDisabled());
        EXPECT_TRUE(main->toolbarEnabled());
        // The state wage report form must have finished, not merely been hidden.
        EXPECT_FALSE(TReportForm::IsRunning("rptW2StateWage"));
    }

    TW2Window* window = nullptr;
};

TEST_F(W2ReportsTest, TheControlReportPrintedToPdfReadsAsReviewed)
{
    using W = TW2Window;
    // The cast names the no-argument member's exact type, which picks it if the name is
    // overloaded.
    const QString text =
        printed(static_cast<void (W::*)()>(&W::muMainFilePrintControlClick), "w2-control");
    expectGolden(text, "w2-control.txt");
    expectBack();
}

TEST_F(W2ReportsTest, TheRegistersListTheirEmployeesAndGiveTheWindowItsTableBack)
{
    struct Case
    {
        const char* name;
        // A base-class member; printed() takes a TW2Window member, so the call below casts it
        // down.
        void (TReturnEntryWindow::*command)();
        QStringList listed;
        QStringList left;
    };
    // Hash 555779999 is 111223333 + 444556666: the void BRAVO and TIN-less CHARLIE add nothing,
    // while the employee count of 4 still includes them.
    const Case cases[] = {
        {"all",
         &TReturnEntryWindow::muMainFileRegisterListingClick,
         {"W-2 Register Listing (2010)", "Sorted by Employee Name", "A000000001", "JOHN Q ALPHA",
          "111-22-3333", "VOID", "APT 4", "APPLIED FOR", "ON M5V 2T6 (CA)", "AKRON OH 44308 DP: 12",
          "NEWARK", "Total employees recorded: 4", "Hash of social security: 555779999"},
         {}},
        {"missing TIN",
         &TReturnEntryWindow::muMainFileMissingTINReportClick,
         {"W-2 Missing TIN Register (2010)", "PIERRE CHARLIE", "APPLIED FOR"},
         {"ALPHA", "BRAVO", "DELTA", "SUITE 9"}},
    };
    // Each case runs on the same window, so expectBack after each one also proves the next command
    // starts from the restored state.
    for (const Case& c : cases) {
        const QString text =
            printed(static_cast<void (TW2Window::*)()>(c.command), QString("register-") + c.name)
                .simplified();
        for (const QString& part : c.listed)
            EXPECT_TRUE(text.contains(part)) << c.name << ": " << part.toStdString() << "\n"
                                             << text.toStdString();
        // The Missing TIN case lists CHARLIE but expects its SUITE 9 street line absent, along
        // with every employee that has a TIN.
        for (const QString& part : c.left)
            EXPECT_FALSE(text.contains(part)) << c.name << ": " << part.toStdString();
        expectBack();
    }
}

// The register's own text keeps the blanks of its padded headings and every text's place.
TEST_F(W2ReportsTest, TheRegistersPagesReadAsReviewedWithTheirBlanks)
{
    // Unlike printed(), the page log keeps blanks and positions, so changes to padding or
    // placement show up here.
    expectGoldenPages(
        PreviewedPageLog(
            [&] { EXPECT_TRUE(runCommand([&] { window->muMainFileRegisterListingClick(); })); }),
        "w2-register-pages.txt");
    expectBack();
}

TEST_F(W2ReportsTest, TheStateWageReportGroupsByStateAndLocality)
{
    ScriptedPrompter prompts;
    // Answering No keeps the employee details, so names and SSNs appear in the golden text.
    prompts.expect("State and Local Wage Report", "Do you want to suppress details?",
                   {IDYES, IDNO, IDCANCEL}, IDNO);
    const QString text = printed(&TW2Window::muMainFileStateWageReportClick, "state-wages");
    expectGolden(text, "w2-state-wages.txt");
    expectBack();
}

TEST_F(W2ReportsTest, TheStateWageReportWithDetailsSuppressedPrintsTheSumsOnly)
{
    ScriptedPrompter prompts;
    prompts.expect("State and Local Wage Report", "Do you want to suppress details?",
                   {IDYES, IDNO, IDCANCEL}, IDYES);
    const QString text =
        printed(&TW2Window::muMainFileStateWageReportClick, "state-sums").simplified();
    // Counts follow from the fixture: NJ with no locality has only CHARLIE because the void BRAVO
    // is excluded, NJ/NEWARK has ALPHA and DELTA, and NY has ALPHA's second state.
    for (const char* part :
         {"Taxpayer ID 98-7654321 -- Details Suppressed", "1 NJ / LOCAL EMPLOYEE",
          "2 NJ / NEWARK EMPLOYEES", "NJ TOTALS", "1,800.00", "1 NY / LOCAL EMPLOYEE", "NY TOTALS",
          "GRAND TOTALS", "2,034.50"})
        EXPECT_TRUE(text.contains(part)) << part << "\n" << text.toStdString();
    // With details suppressed no employee name or SSN may print.
    for (const char* part : {"ALPHA", "DELTA", "111-22-3333"})
        EXPECT_FALSE(text.contains(part)) << part;
    expectBack();
}

TEST_F(W2ReportsTest, NoStateWagesSaySoAndLeaveNoWorkTableBehind)
{
    // Blanking both state codes in the year table leaves the report nothing to list.
    Query clear(dm->CurrentYear());
    clear.prepare("UPDATE T0W21001 SET State1 = '', State2 = ''");
    clear.exec();
    // Refresh and return to BRAVO so expectBack's record check still applies.
    window->txForm().refresh();
    window->txForm().first();
    window->txForm().next();
    ScriptedPrompter prompts;
    prompts.expect("State and Local Wage Report", "Do you want to suppress details?", {}, IDNO);
    prompts.expect("State and Local Wage Report", "No State or Local wages to report.", {IDOK},
                   IDOK);
    auto dest = destination(false);
    // The command reports failure when there is nothing to print, after the message is
    // acknowledged.
    EXPECT_FALSE(runCommand([&] { window->muMainFileStateWageReportClick(); }));
    EXPECT_TRUE(prompts.allAnswered());
    Query tables(dm->WorkDatabase);
    // Counts tables whose names end in W in the work database; zero means the report dropped its
    // work table even though it stopped early.
    tables.prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE '%W'");
    tables.exec();
    ASSERT_TRUE(tables.next());
    EXPECT_EQ(tables.value(0).toInt(), 0);
    expectBack();
}

TEST(W2StateWageSums, PrintWithTheMaskOfTheSums)
{
    struct Case
    {
        // Amount in ten-thousandths of a unit: 12345000 is 1234.5, printed as 1,234.50.
        qint64 tenThousandths;
        const char* text;
    };
    // Traced: 0 prints ".00" with no leading zero, 4900 is .49, 50 is .005 and rounds up to .01,
    // and a negative sum keeps its minus sign before the grouped digits.
    const Case cases[] = {
        {12345000, "1,234.50"},   {0, ".00"}, {4900, ".49"}, {123456789012345, "12,345,678,901.23"},
        {-12345000, "-1,234.50"}, {50, ".01"}};
    for (const Case& c : cases)
        EXPECT_EQ(StateWageSumText(c.tenThousandths), c.text) << c.tenThousandths;
}

} // namespace
