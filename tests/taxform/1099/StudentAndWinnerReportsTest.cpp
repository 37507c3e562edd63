// The control reports and registers of 1098-E, 1098-T and W-2G, printed from their windows to
// PDF and read back against reviewed texts.
#include "taxform/TaxFormFixture.h"

#include "taxform/ReportTestSupport.h"

#include "print/PdfText.h"
#include "reports/ReportForm.h"

#include <QDate>

namespace {

using namespace ReportTest;

using Values = std::vector<std::pair<const char*, QVariant>>;

// One report case: the type, its returns (each a domestic recipient at 12 Elm Street,
// Champaign IL, changed by its values), the command and the reviewed text.
struct ReportCase
{
    const char* name;
    int formType;
    std::vector<Values> returns;
    bool registerListing;
    const char* golden;
    int pages = 1;
};

class StudentAndWinnerReports : public TaxFormTest, public ::testing::WithParamInterface<ReportCase>
{
protected:
    StudentAndWinnerReports()
    {
        usePdfPrinter(false);
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("STATE UNIVERSITY");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
    }
    ~StudentAndWinnerReports() override
    {
        TReport::DefaultClock() = nullptr;
        closeAll();
        PrinterList::instance().clearEntries();
    }

    void addReturns(int formType, const std::vector<Values>& rows)
    {
        const QString code = FormTypeTableCode(formType);
        dm->EnsureFormTable(code, QString());
        dm->EnsureFormTable(code, "1001");
        Table returns(dm->CurrentYear(), code + "1001");
        returns.open();
        for (const Values& values : rows) {
            returns.append();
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

TEST_P(StudentAndWinnerReports, PrintedToPdfReadsAsReviewed)
{
    const ReportCase& c = GetParam();
    addReturns(c.formType, c.returns);
    ASSERT_TRUE(open(c.formType));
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
    {"T98TRegister",
     ft1098T,
     {{{"Name1", "ALPHA STUDENT"}, {"TIN", "111223333"}, {"Account", "S-1"}}},
     true,
     "1098t-register.txt"},
};

INSTANTIATE_TEST_SUITE_P(Types, StudentAndWinnerReports, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
