// The windows of 1099-A, 1099-C and 1099-CAP over three returns: a plain one, a void one
// (printed, counted, not summed) and a foreign corrected one. Their control reports and
// registers printed to PDF read as reviewed; their boxes and Copy A stand where the forms have
// them.
#include "taxform/TaxFormFixture.h"

#include "taxform/ReportTestSupport.h"

#include "platform/PrinterList.h"
#include "platform/emf/RecordingPaintDevice.h"
#include "print/GdiPrintJob.h"
#include "print/PrintFormsDialog.h"
#include "reports/ReportForm.h"
#include "taxform/1099/Form1099Window.h"
#include "taxform/DbControls.h"
#include "taxform/TaxPanel.h"

#include <QApplication>

#include <QDate>
#include <QVariant>

namespace {

using namespace ReportTest;
using Values = std::vector<std::pair<const char*, QVariant>>;

// A text of preprinted Copy A: a column in tenths and a line in sixths of an inch.
struct CopyAText
{
    const char* text;
    float column, line;
};

struct ReportCase
{
    int formType;
    const char* controlGolden;
    const char* registerGolden;
    Values plain, voided, foreign; // each type's own boxes of the three returns
    std::vector<CopyAText> copyA;  // of the plain return, beside its TINs and filer
    const char* dateBox;
    QStringList unusedBoxes; // filled with a pattern
};

void PrintTo(const ReportCase& c, std::ostream* out)
{
    *out << FormNameOf(c.formType).toStdString();
}

const ReportCase kCases[] = {
    {ftA,
     "1099a-control.txt",
     "1099a-register.txt",
     {{"Acquired", QDate(2010, 6, 15)},
      {"Responsible", true},
      {"Balance", 125000.5},
      {"FairMarket", 98000.0},
      {"Description1", "123 MAIN ST"},
      {"Description2", "SINGLE FAMILY HOME"}},
     {{"Acquired", QDate(2010, 2, 1)}, {"Balance", 999.0}, {"FairMarket", 5.0}},
     {{"Acquired", QDate(2010, 12, 31)}, {"Balance", 0.99}, {"Description1", "LOT 4"}},
     {{"06/15/2010", 43.5, 10.8f},
      {"125000.50", 56, 10.8f},
      {"98000.00", 56, 13.8f},
      {"X", 60, 15.95f},
      {"123 MAIN ST", 43, 18},
      {"ALPHA ONE", 6.5, 13.8f},
      {"APT 4B", 6.5, 15.8f}},
     "edAcquired",
     {"pnBox3", "pnUnused"}},
    {ftC,
     "1099c-control.txt",
     "1099c-register.txt",
     {{"Canceled", QDate(2010, 11, 30)},
      {"Bankrupt", true},
      {"Liable", true},
      {"Amount", 5000.0},
      {"Interest", 125.25},
      {"Description1", "CREDIT CARD"},
      {"Description2", "VISA"},
      {"Description3", "ACCT 1234"}},
     {{"Canceled", QDate(2010, 2, 1)}, {"Amount", 999.0}, {"Interest", 9.0}},
     {{"Canceled", QDate(2010, 1, 4)}, {"Amount", 600.0}, {"FairMarket", 450.75}},
     {{"11/30/2010", 43, 4.8f},
      {"5000.00", 42, 6.6f},
      {"125.25", 42, 8.8f},
      {"CREDIT CARD", 43, 11.3f},
      {"ACCT 1234", 43, 13.3f},
      {"X", 56.3f, 17.85f},
      {"X", 46.6f, 19.9f},
      {"APT 4B", 6.5, 15.8f}},
     "edCanceled",
     {"pnUnused"}},
    {ftCAP,
     "1099cap-control.txt",
     "1099cap-register.txt",
     {{"TransactionDate", QDate(2010, 9, 30)},
      {"Receipts", 12345.67},
      {"Shares", 1500},
      {"Classes", "COMMON A"}},
     {{"TransactionDate", QDate(2010, 2, 1)}, {"Receipts", 999.0}, {"Shares", 5}},
     {{"TransactionDate", QDate(2010, 10, 1)}, {"Receipts", 0.01}},
     // Without the apartment the block has four lines, from its second on (line 1 stands at 13).
     {{"09/30/2010", 42.5, 4.9f},
      {"12345.67", 41, 6.9f},
      {"1500", 42, 8.9f},
      {"COMMON A", 56, 8.9f},
      {"111-22-3333", 26, 11.25f},
      {"ALPHA ONE", 6.5, 14},
      {"CHAMPAIGN IL 61820", 6.5, 17}},
     "edBox1",
     {"pnBox5"}},
};

class ACCapReportsTest : public TaxFormTest, public ::testing::WithParamInterface<ReportCase>
{
protected:
    ACCapReportsTest()
    {
        const ReportCase& c = GetParam();
        SetEntryWindowFactory(c.formType, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        usePdfPrinter(false);
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME LENDING CORPORATION");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
        const QString table = FormDescriptorOf(c.formType)->tableCode;
        dm->EnsureFormTable(table, QString());
        dm->EnsureFormTable(table, "1001");
        Table returns(dm->CurrentYear(), table + "1001");
        returns.open();
        add(returns, "ALPHA ONE", "111223333", c.plain,
            {{"Name2", "DBA ALPHA SHOP"}, {"Apartment", "4B"}, {"DeliveryPoint", "07"}});
        add(returns, "BRAVO TWO", "222334444", c.voided, {{"Void", true}, {"TINType", "EIN"}});
        add(returns, "CHARLIE THREE", "333445555", c.foreign,
            {{"Foreign", true},
             {"Street3", "TORONTO ON M5V 2T6 CANADA"},
             {"CorrectedC", true},
             {"Account", "ACC-9"}});
        EXPECT_TRUE(open(c.formType));
        window = openedWindow<T1099Window>(c.formType);
    }
    ~ACCapReportsTest() override
    {
        TReport::DefaultClock() = nullptr;
        closeAll();
        SetEntryWindowFactory(GetParam().formType, nullptr);
        PrinterList::instance().clearEntries();
    }

    static void add(Table& returns, const char* name, const char* tin, const Values& own,
                    const Values& more)
    {
        returns.append();
        const Values common{{"Id", "1001"},
                            {"TINType", "SSN"},
                            {"TIN", tin},
                            {"Name1", name},
                            {"NameControl", QString(name).left(4)},
                            {"Street", "12 ELM STREET"},
                            {"City", "CHAMPAIGN"},
                            {"State", "IL"},
                            {"Zip", "61820"}};
        for (const Values* values : {&common, &own, &more})
            for (const auto& [field, value] : *values)
                returns.fieldByName(QLatin1String(field)).setValue(value);
        returns.post();
    }

    T1099Window* window = nullptr;
};

TEST_P(ACCapReportsTest, ControlReportAndRegisterReadAsReviewed)
{
    const ReportCase& c = GetParam();
    const struct
    {
        void (TReturnEntryWindow::*command)();
        const char* golden;
    } reports[] = {{&TReturnEntryWindow::muMainFilePrintControlClick, c.controlGolden},
                   {&TReturnEntryWindow::muMainFileRegisterListingClick, c.registerGolden}};
    for (const auto& report : reports) {
        SCOPED_TRACE(report.golden);
        const QString file = env.path(report.golden + QStringLiteral(".pdf"));
        auto dest = destination(true);
        auto save = saveAs(file);
        ASSERT_TRUE(runCommand([&] { (window->*report.command)(); }));
        expectGolden(PdfText(file), report.golden);
    }
}

// The window of each type: its date box, the boxes the form leaves unused filled with a
// pattern, the others not, every caption whole; the Locate dialog's Edit goes to the date box
// first.
TEST_P(ACCapReportsTest, TheWindowShowsItsDateAndItsUnusedBoxes)
{
    const ReportCase& c = GetParam();
    EXPECT_NE(qobject_cast<TDBDateEdit*>(window->ControlWidget(c.dateBox)), nullptr);
    for (const TFormBox& box : window->Descriptor().boxes) {
        auto* panel = qobject_cast<TTaxPanel*>(window->ControlWidget(box.name));
        ASSERT_NE(panel, nullptr) << box.name.toStdString();
        EXPECT_EQ(panel->FillMethod() == TFillMethod::fmPattern, c.unusedBoxes.contains(box.name))
            << box.name.toStdString();
    }
    // Every caption of a box in use reads whole, none cut short with dots.
    window->grab();
    for (const TTaxPanel* panel : window->findChildren<TTaxPanel*>()) {
        if (panel->isVisibleTo(window) && !panel->caption().isEmpty() &&
            panel->FillMethod() != TFillMethod::fmPattern) {
            EXPECT_EQ(panel->drawnCaption(), panel->caption()) << panel->objectName().toStdString();
        }
    }
    window->FocusFirstAmount();
    EXPECT_EQ(QApplication::focusWidget(), window->ControlWidget(c.dateBox));
}

// The plain return on preprinted Copy A, in the first form of the sheet: each box of the type
// at its place; only 1099-CAP leaves the apartment out of the recipient's block.
TEST_P(ACCapReportsTest, CopyAPrintsEachBoxAtItsPlace)
{
    const ReportCase& c = GetParam();
    dm->FilerAddressBlock40(dm->FilerAddress, true);
    RecordingPaintDevice device(QSize(5100, 6600));
    const int d = printCopyA(*window, device, FormNameOf(c.formType).toLatin1().constData(), 0,
                             [&](TGDIDlg&) { window->txForm().first(); });
    std::vector<std::pair<QString, QPoint>> printed;
    for (const PaintOp& op : device.ops(PaintOp::Kind::Text))
        printed.emplace_back(op.text.trimmed(), op.origin.toPoint());
    for (const CopyAText& t : c.copyA) {
        SCOPED_TRACE(t.text);
        const QPoint at(int(600 * ((t.column - 1) / 10.0)), int(600 * (t.line / 6.0)) - d);
        EXPECT_NE(std::find(printed.begin(), printed.end(), std::pair(QString(t.text), at)),
                  printed.end())
            << at.x() << "," << at.y();
    }
    const bool apartment = std::any_of(printed.begin(), printed.end(),
                                       [](const auto& p) { return p.first == "APT 4B"; });
    EXPECT_EQ(apartment, c.formType != ftCAP);
}

INSTANTIATE_TEST_SUITE_P(Types, ACCapReportsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReportCase>& info) {
                             return FormNameOf(info.param.formType).remove('-').toStdString();
                         });

} // namespace
