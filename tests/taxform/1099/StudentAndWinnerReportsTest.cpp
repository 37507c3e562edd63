// The control reports and registers of 1098-E, 1098-T and W-2G, printed from their windows to
// PDF and read back against reviewed texts.
#include "taxform/TaxFormFixture.h"

#include "taxform/ReportTestSupport.h"

#include "print/PdfText.h"
#include "reports/ReportForm.h"
#include "taxform/DateRangeDialog.h"

#include <QDate>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

using namespace ReportTest;

using Values = std::vector<std::pair<const char*, QVariant>>;

// One report case: the type, its returns (each a domestic recipient at 12 Elm Street,
// Champaign IL, changed by its values), the command and the reviewed text.
struct ReportCase
{
    // Used as the instance's test name; the INSTANTIATE_TEST_SUITE_P below turns it into the name
    // suffix.
    const char* name;
    int formType;
    // One record per entry. Each entry's pairs are written after the shared address fields in
    // addReturns, so an entry can override one of them, as the W-2G fixture's BRAVO does with
    // TINType "N/A".
    std::vector<Values> returns;
    // True runs the window's register listing command; false runs its print control command.
    bool registerListing;
    // Name of the reviewed text, and also the stem of the PDF written: "1098e-control.txt" is
    // printed to "1098e-control.txt.pdf" under the environment's path.
    const char* golden;
    int pages = 1;
};

class StudentAndWinnerReports : public TaxFormTest, public ::testing::WithParamInterface<ReportCase>
{
protected:
    // Fixes the report clock at 2011-01-14 09:30 and gives client 1001 a name and an EIN, so what
    // the reports take from the clock or the client is the same on every run.
    StudentAndWinnerReports()
    {
        usePdfPrinter(false);
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        dm->Client.setIndexName("CLIENT");
        // Only an EXPECT: if client 1001 is not found, the test still goes on, and the edit below
        // acts on whatever record is current.
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("STATE UNIVERSITY");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
    }
    // Resets the clock to nullptr, so later tests do not keep the fixed time. Also closes the open
    // windows and empties the printer list.
    ~StudentAndWinnerReports() override
    {
        TReport::DefaultClock() = nullptr;
        closeAll();
        PrinterList::instance().clearEntries();
    }

    // Makes sure both the type's base table (empty id) and client 1001's table (table code +
    // "1001") exist. It then appends and posts one record per row to the client table of the
    // current year.
    void addReturns(int formType, const std::vector<Values>& rows)
    {
        const QString code = FormTypeTableCode(formType);
        dm->EnsureFormTable(code, QString());
        dm->EnsureFormTable(code, "1001");
        Table returns(dm->CurrentYear(), code + "1001");
        returns.open();
        for (const Values& values : rows) {
            returns.append();
            // The shared fields come first so that a row's own values, set next, win over them on
            // the same field name.
            const Values common = {
                {"Id", "1001"},        {"TINType", "SSN"}, {"Street", "12 ELM STREET"},
                {"City", "CHAMPAIGN"}, {"State", "IL"},    {"Zip", "61820"},
                {"Summary", true},     {"Mag", true}};
            for (const auto& [field, value] : common)
                returns.fieldByName(QLatin1String(field)).setValue(value);
            for (const auto& [field, value] : values)
                returns.fieldByName(QLatin1String(field)).setValue(value);
            returns.post();
        }
    }
};

// Adds the case's returns, opens the type's window and runs one print command into a PDF. It then
// checks the page count and the text read back from the PDF against the reviewed text.
TEST_P(StudentAndWinnerReports, PrintedToPdfReadsAsReviewed)
{
    const ReportCase& c = GetParam();
    addReturns(c.formType, c.returns);
    ASSERT_TRUE(open(c.formType));
    // The cast takes the window registered for the type to be a TReturnEntryWindow; the ASSERT
    // below only rules out null.
    auto* window = static_cast<TReturnEntryWindow*>(TTaxChild::Instance(c.formType));
    ASSERT_NE(window, nullptr);
    const QString file = env.path(QString::fromLatin1(c.golden) + ".pdf");
    auto dest = destination(true);
    auto save = saveAs(file);
    ASSERT_TRUE(runCommand([&] {
        if (c.registerListing)
            window->muMainFileRegisterListingClick();
        else
            window->muMainFilePrintControlClick();
    }));
    EXPECT_EQ(PdfPageCount(file), c.pages);
    expectGolden(PdfText(file), c.golden);
}

// The 1098-E control case mixes a plain row, a void row and a foreign, corrected row with a third
// street line. The register cases set only name, TIN and account, or the W-2G box 4 and 5 values.
const ReportCase kReports[] = {
    {"T98EControl",
     ft1098E,
     {{{"Name1", "ALPHA BORROWER"},
       {"NameControl", "ALPH"},
       {"TIN", "111223333"},
       {"Account", "LN-1"},
       {"Apartment", "4B"},
       {"Box1", 1234.5},
       {"Box2", true}},
      {{"Name1", "BRAVO BORROWER"},
       {"NameControl", "BRAV"},
       {"TIN", "222334444"},
       {"Box1", 99.99},
       {"Void", true}},
      {{"Name1", "CHARLIE ABROAD"},
       {"NameControl", "CHAR"},
       {"TIN", "333445555"},
       {"Foreign", true},
       {"Street3", "TORONTO ON M5V 2T6 CANADA"},
       {"CorrectedG", true},
       {"Box1", 600}}},
     false,
     "1098e-control.txt"},
    {"T98ERegister",
     ft1098E,
     {{{"Name1", "ALPHA BORROWER"}, {"TIN", "111223333"}, {"Account", "LN-1"}},
      {{"Name1", "BRAVO BORROWER"}, {"TIN", "222334444"}}},
     true,
     "1098e-register.txt"},
    {"T98TControl",
     ft1098T,
     {{{"Name1", "ALPHA STUDENT"},
       {"NameControl", "ALPH"},
       {"TIN", "111223333"},
       {"Account", "S-1"},
       {"Box1", 5000},
       {"Box4", 100},
       {"Box6", 50.5},
       {"Box5", 2500},
       {"Box10", 10},
       {"Halftime", true},
       {"Box3", true}},
      {{"Name1", "BRAVO STUDENT"},
       {"NameControl", "BRAV"},
       {"TIN", "222334444"},
       {"Box2", 1234.56},
       {"Graduate", true},
       {"Box7", true}}},
     false,
     "1098t-control.txt"},
    {"W2gRegister",
     ftW2G,
     {{{"Name1", "ALPHA WINNER"},
       {"TIN", "111223333"},
       {"Box5", "TRX-1"},
       {"Box4", QDate(2010, 3, 1)}}},
     true,
     "w2g-register.txt"},
    {"T98TRegister",
     ft1098T,
     {{{"Name1", "ALPHA STUDENT"}, {"TIN", "111223333"}, {"Account", "S-1"}}},
     true,
     "1098t-register.txt"},
};

INSTANTIATE_TEST_SUITE_P(Types, StudentAndWinnerReports, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.name); });

// The W-2G control report asks for the dates won first and, when asked, narrows the run to the
// winner of the current return; both reach the table as bound conditions and go again.
class W2gControlReport : public StudentAndWinnerReports
{
protected:
    // Three winnings, dated 2010-03-01, 2010-09-30 and 2009-12-31. The date-range tests below
    // depend on these dates.
    W2gControlReport()
    {
        addReturns(ftW2G, {{{"Name1", "ALPHA WINNER"},
                            {"Name2", "C/O CASINO"},
                            {"NameControl", "ALPH"},
                            {"TIN", "111223333"},
                            {"Apartment", "12B"},
                            {"Box1", 1500},
                            {"Box2", 375},
                            {"Box3Type", "4"},
                            {"Box3Amount", 5},
                            {"Box4", QDate(2010, 3, 1)},
                            {"Box5", "TRX-1"},
                            {"Box6", "R7"},
                            {"Box7", 25},
                            {"Box8", "C9"},
                            {"Box10", "W2"},
                            {"Box11", "DL 1234"},
                            {"Box12", "PASSPORT"},
                            {"Box13", "NY"},
                            {"Box14", 42.75},
                            {"CorrectedG", true}},
                           {{"Name1", "BRAVO WINNER"},
                            {"NameControl", "BRAV"},
                            {"TIN", ""},
                            {"TINType", "N/A"},
                            {"Box1", 1200},
                            {"Box3Type", "7"},
                            {"Box4", QDate(2010, 9, 30)},
                            {"Void", true}},
                           {{"Name1", "CHARLIE EARLY"},
                            {"TIN", "333445555"},
                            {"Box1", 600},
                            {"Box3Type", "1"},
                            {"Box4", QDate(2009, 12, 31)}}});
        // The window is opened once here, and every test in this fixture works on it.
        EXPECT_TRUE(open(ftW2G));
        window = static_cast<TReturnEntryWindow*>(TTaxChild::Instance(ftW2G));
    }
    // The control report over those dates, for the current winner alone when asked.
    void report(const TDateBounds& bounds, bool oneWinner, const QString& file)
    {
        // The hook captures the bounds and the flag by value. It sets the bounds, ticks or clears
        // the winner box, and accepts the dialog.
        ScopedDialogHook dates("TDateRangeDialog", [bounds, oneWinner](QDialog& d) {
            auto& dialog = static_cast<TDateRangeDialog&>(d);
            dialog.SetBounds({bounds});
            // If the dialog has no such check box, oneWinner has no effect.
            if (auto* winner = dialog.findChild<QCheckBox*>("cbWinnerName"))
                winner->setChecked(oneWinner);
            return int(QDialog::Accepted);
        });
        auto dest = destination(true);
        auto save = saveAs(file);
        ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
    }

    TReturnEntryWindow* window = nullptr;
};

TEST_F(W2gControlReport, DatesWonOnOrAfterADayReadAsReviewed)
{
    const QString file = env.path("w2g-control.pdf");
    // From 2010-01-01 with no end: ALPHA (2010-03-01) and BRAVO (2010-09-30) fall in the range,
    // CHARLIE (2009-12-31) does not.
    report({.from = QDate(2010, 1, 1)}, false, file);
    expectGolden(PdfText(file), "w2g-control.txt");
    // After the run the window's table is neither filtered nor short of records: all 3 are still
    // counted.
    EXPECT_FALSE(window->txForm().isFiltered());
    EXPECT_EQ(window->txForm().recordCount(), 3);
}

TEST_F(W2gControlReport, TheCurrentWinnerAloneIsNamedInTheSummary)
{
    window->txForm().first(); // ALPHA WINNER
    const QString file = env.path("w2g-one.pdf");
    // Empty bounds put no date limit, so only the winner box narrows the run. CHARLIE's absence in
    // the text shows that it did.
    report({}, true, file);
    const QString text = PdfText(file);
    EXPECT_TRUE(text.contains("*** SINGLE WINNER DETAIL ***"));
    EXPECT_TRUE(text.contains("Complete Listing"));
    EXPECT_FALSE(text.contains("CHARLIE"));
    EXPECT_FALSE(window->txForm().isFiltered());
}

TEST_F(W2gControlReport, NoWinningsInTheRangeEndsWithItsMessage)
{
    ScriptedPrompter prompts;
    prompts.expectContaining("Error", "No activity found On or Before 01/01/2009", IDOK);
    ScopedDialogHook dates("TDateRangeDialog", [](QDialog& d) {
        // An end of 2009-01-01 comes before the earliest winning (2009-12-31), so nothing falls in
        // the range.
        static_cast<TDateRangeDialog&>(d).SetBounds({{.to = QDate(2009, 1, 1)}});
        return int(QDialog::Accepted);
    });
    // The result is not checked. The test is the expected error prompt and the table left as it
    // was.
    runCommand([&] { window->muMainFilePrintControlClick(); });
    EXPECT_FALSE(window->txForm().isFiltered());
    EXPECT_EQ(window->txForm().recordCount(), 3);
}

// Box 9 shows the winner's TIN as the window formats it; a click on the box or on its display
// puts the caret into the winner's ID box, which edits it.
TEST_F(W2gControlReport, BoxNineShowsTheWinnersTinAndAClickEditsIt)
{
    window->txForm().first(); // ALPHA WINNER
    auto* shown = qobject_cast<QLineEdit*>(window->ControlWidget("dbtTaxpayerID"));
    ASSERT_NE(shown, nullptr);
    // The stored "111223333" is shown with dashes as 111-22-3333.
    EXPECT_EQ(shown->text(), "111-22-3333");
    EXPECT_TRUE(shown->isReadOnly());
    for (const char* clicked : {"pnBox9", "dbtTaxpayerID"}) {
        SCOPED_TRACE(clicked);
        // Focus is put on box 1 on each pass, so focus on edTIN afterwards can only come from the
        // click.
        window->ControlWidget("edBox1")->setFocus();
        QWidget* source = window->ControlWidget(QLatin1String(clicked));
        // The press is at local (2,2) and at that same point mapped to global coordinates.
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2),
                          source->mapToGlobal(QPoint(2, 2)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(source, &click);
        EXPECT_EQ(window->focusWidget(), window->ControlWidget("edTIN"));
    }
}

} // namespace
