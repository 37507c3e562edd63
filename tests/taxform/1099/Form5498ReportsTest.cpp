// The control reports and register listings of the 5498 family, printed to PDF from their
// windows and read as reviewed.
#include "taxform/TaxFormFixture.h"

#include "taxform/ReportTestSupport.h"

#include "platform/PrinterList.h"
#include "print/PdfText.h"
#include "reports/ReportForm.h"
#include "taxform/1099/Form1099Window.h"

#include <QDate>
#include <functional>

namespace {

using namespace ReportTest;

// A return of the fixture: its name, TIN and what the member's own fields hold.
struct Member
{
    // The control and registers fields are golden file names passed to expectGolden. fill receives
    // the row and a case index of 0 or 1.
    int formType;
    const char* control;   // the reviewed text of its control report
    const char* registers; // of its register listing
    std::function<void(Table& row, int index)> fill;
};

// If the parse fails, ASSERT_TRUE returns from this helper only, so the field is left unset and
// the test is marked failed.
void setDollars(Table& t, const char* field, const char* dollars)
{
    Money amount;
    ASSERT_TRUE(Money::parse(QLatin1String(dollars), amount));
    t.fieldByName(field).setAsMoney(amount);
}

// Case index 0 gets the fuller set of values. The constructor also fills the third, void return
// with index 0, so it repeats the first return's values.
const Member kMembers[] = {
    {ft5498, "5498-control.txt", "5498-register.txt",
     [](Table& t, int i) {
         if (i == 0) {
             setDollars(t, "IRA", "5000.00");
             setDollars(t, "FairMarket", "25000.75");
             setDollars(t, "LifeInsurance", "12.34");
             setDollars(t, "Box13a", "600.00");
             t.fieldByName("IRAInd").setAsBool(true);
             t.fieldByName("RothIRAInd").setAsBool(true);
             t.fieldByName("RMDInd").setAsBool(true);
             t.fieldByName("Box12a").setAsDate(QDate(2011, 4, 1));
             t.fieldByName("Box13b").setAsString("2008");
             t.fieldByName("Box13c").setAsString("PO");
             t.fieldByName("Box14b").setAsString("QR");
             t.fieldByName("CFSP").setAsString("IL");
             t.fieldByName("Account").setAsString("IRA-1");
         } else {
             setDollars(t, "Rollover", "100.00");
             setDollars(t, "SEP", "200.00");
             t.fieldByName("SEPInd").setAsBool(true);
         }
     }},
    {ft5498ESA, "5498esa-control.txt", "5498esa-register.txt",
     [](Table& t, int i) {
         setDollars(t, "Box1", i == 0 ? "2000.00" : "150.25");
         setDollars(t, "Box2", i == 0 ? "0" : "99.99");
         if (i == 0)
             t.fieldByName("Account").setAsString("ESA-7");
     }},
    {ft5498SA, "5498sa-control.txt", "5498sa-register.txt",
     [](Table& t, int i) {
         // The two rows differ in every amount and in which Box 6 marks are set, so each column of
         // the reports shows two distinct values.
         setDollars(t, "Box1", i == 0 ? "1.00" : "10.00");
         setDollars(t, "Box5", i == 0 ? "5.00" : "50.00");
         t.fieldByName("Box6HSA").setAsBool(i == 0);
         t.fieldByName("Box6Archer").setAsBool(i == 0);
         t.fieldByName("Box6MSA").setAsBool(i != 0);
     }},
};

// googletest shows a failing parameter by its form name through this function.
void PrintTo(const Member& m, std::ostream* out)
{
    *out << FormNameOf(m.formType).toStdString();
}

class Form5498ReportsTest : public TaxFormTest, public ::testing::WithParamInterface<Member>
{
protected:
    Form5498ReportsTest()
    {
        const int type = GetParam().formType;
        SetEntryWindowFactory(type, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        usePdfPrinter(false);
        // Fixing the report clock at 2011-01-14 09:30 keeps any printed date and time equal to the
        // golden text.
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME TRUST COMPANY");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
        const QString table = FormDescriptorOf(type)->tableCode;
        dm->EnsureFormTable(table, QString());
        dm->EnsureFormTable(table, "1001");
        Table returns(dm->CurrentYear(), table + "1001");
        returns.open();
        // Three recipients are created. The first has a Name2 of blanks, the second is a corrected
        // return with an apartment and delivery point, and the third is void and foreign with a
        // third street line.
        const char* names[] = {"ALPHA ONE", "BRAVO TWO", "CHARLIE THREE"};
        for (int i = 0; i < 3; ++i) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            // TINs are 111223333, 222446666 and 333669999, all within int range.
            returns.fieldByName("TIN").setAsString(QString::number(111223333 * (i + 1)));
            returns.fieldByName("Name1").setAsString(names[i]);
            // The name control is each name's first four letters, such as "ALPH" and "BRAV".
            returns.fieldByName("NameControl").setAsString(QString(names[i]).left(4));
            returns.fieldByName("Street").setAsString("12 ELM STREET");
            returns.fieldByName("City").setAsString("CHAMPAIGN");
            returns.fieldByName("State").setAsString("IL");
            returns.fieldByName("Zip").setAsString("61820");
            returns.fieldByName("Name2").setAsString(i == 0 ? "  " : "");
            if (i == 2) { // void and abroad: it prints, but adds nothing
                returns.fieldByName("Void").setAsBool(true);
                returns.fieldByName("Foreign").setAsBool(true);
                returns.fieldByName("Street3").setAsString("TORONTO ON M5V 2T6 CANADA");
            }
            if (i == 1) {
                returns.fieldByName("CorrectedG").setAsBool(true);
                returns.fieldByName("Apartment").setAsString("4B");
                returns.fieldByName("DeliveryPoint").setAsString("07");
            }
            GetParam().fill(returns, i == 2 ? 0 : i);
            returns.post();
        }
        EXPECT_TRUE(open(type));
        window = openedWindow<T1099Window>(type);
        // Sets the table's index before any report is printed, so both printouts run in that
        // index's order.
        window->txForm().setIndexName("IX_NAME1");
    }
    ~Form5498ReportsTest() override
    {
        // Clears the fixed clock so later tests see real time again.
        TReport::DefaultClock() = nullptr;
        closeAll();
        SetEntryWindowFactory(GetParam().formType, nullptr);
        PrinterList::instance().clearEntries();
    }

    T1099Window* window = nullptr;
};

// Each print runs inside its own block, so the destination and saveAs objects end before the PDF
// is read and compared with its golden text.
TEST_P(Form5498ReportsTest, ControlReportAndRegisterReadAsReviewed)
{
    const QString control = env.path("control.pdf");
    {
        auto dest = destination(true);
        auto save = saveAs(control);
        ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
    }
    expectGolden(PdfText(control), GetParam().control);
    const QString registers = env.path("register.pdf");
    {
        auto dest = destination(true);
        auto save = saveAs(registers);
        ASSERT_TRUE(runCommand([&] { window->muMainFileRegisterListingClick(); }));
    }
    expectGolden(PdfText(registers), GetParam().registers);
}

INSTANTIATE_TEST_SUITE_P(Members, Form5498ReportsTest, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& info) {
                             return FormNameOf(info.param.formType).remove('-').toStdString();
                         });

} // namespace
