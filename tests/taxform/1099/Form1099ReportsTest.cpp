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
    QStringList texts;
    for (const TPageItem& item : report.pages()[std::size_t(page)].items)
        texts << item.text;
    return texts.join('\n');
}

struct Ret
{
    const char* name;
    const char* tinType;
    const char* tin;
    qint64 rentsCents;
    bool isVoid = false;
    bool corrected = false;
    bool foreign = false;
    const char* bulkTinResult = "";
};

class Form1099ReportsTest : public TaxFormTest
{
protected:
    Form1099ReportsTest()
    {
        SetEntryWindowFactory(ftMISC, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        usePdfPrinter(false);
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("ACME WIDGET CORPORATION  ");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
        dm->EnsureFormTable("T00A", QString());
        dm->EnsureFormTable("T00A", "1001");
        Table returns(dm->CurrentYear(), "T00A1001");
        returns.open();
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
            if (r.foreign) {
                returns.fieldByName("Foreign").setAsBool(true);
                returns.fieldByName("Street3").setAsString("TORONTO ON M5V 2T6 CANADA");
                returns.fieldByName("Nonemployee").setAsMoney(Money::fromDollars(5000));
                returns.fieldByName("Account").setAsString("ACC-9");
            }
            if (QString(r.name) == "ALPHA ONE") {
                returns.fieldByName("Name2").setAsString("DBA ALPHA SHOP");
                returns.fieldByName("State1").setAsString("IL");
                returns.fieldByName("State1Income").setAsMoney(Money::fromDollars(1000));
                returns.fieldByName("Federal").setAsMoney(Money::fromDollars(100));
                returns.fieldByName("SecondTINNotice").setAsBool(true);
            }
            returns.post();
        }
        EXPECT_TRUE(open(ftMISC));
        window = openedWindow<T1099Window>(ftMISC);
        window->txForm().setIndexName("IX_NAME1");
        window->txForm().first();
        window->txForm().next(); // BRAVO TWO is shown when the command starts
    }
    ~Form1099ReportsTest() override
    {
        TReport::DefaultClock() = nullptr;
        closeAll();
        SetEntryWindowFactory(ftMISC, nullptr);
        PrinterList::instance().clearEntries();
    }

    QString shownName() { return window->txForm().fieldByName("Name1").asString(); }

    T1099Window* window = nullptr;
};

TEST_F(Form1099ReportsTest, TheControlReportPrintedToPdfReadsAsReviewed)
{
    const QString file = env.path("misc-control.pdf");
    auto dest = destination(true);
    auto save = saveAs(file);
    ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
    EXPECT_EQ(PdfPageCount(file), 2);
    expectGolden(PdfText(file), "misc-control.txt");
    EXPECT_EQ(shownName(), "BRAVO TWO");
    EXPECT_FALSE(window->isActive(TTaxChild::Activity::Printing));
    EXPECT_TRUE(main->toolbarEnabled());
}

TEST_F(Form1099ReportsTest, ThePreviewPagesZoomsAndPrintsTheSameTotals)
{
    const QString file = env.path("from-preview.pdf");
    ctx().prefs.SuppressPrintDlg = true;
    auto dest = destination(false);
    auto save = saveAs(file);
    QString previewSummary;
    ScopedDialogHook preview("TrptPreview", [&](QDialog& d) {
        auto& p = static_cast<TrptPreview&>(d);
        EXPECT_EQ(p.windowTitle(), "Preview - 1099-MISC Control Report");
        EXPECT_EQ(p.PageCount(), 2);
        EXPECT_EQ(p.CurrentPage(), 1);
        EXPECT_TRUE(window->isActive(TTaxChild::Activity::Printing));
        EXPECT_FALSE(main->toolbarEnabled());
        // A second request for the same report while its preview is open does nothing.
        EXPECT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));

        p.bNext->click();
        EXPECT_EQ(p.CurrentPage(), 2);
        EXPECT_FALSE(p.bNext->isEnabled());
        EXPECT_TRUE(p.bFirst->isEnabled());
        EXPECT_EQ(p.lbPageCount->text(), "Page 2 of 2");
        EXPECT_EQ(p.edPage->maxLength(), 1);
        for (const char* wrong : {"3", "0", "x"}) {
            p.edPage->setText(wrong);
            p.ApplyGoTo();
            EXPECT_TRUE(p.edPage->text().isEmpty()) << wrong;
            EXPECT_EQ(p.CurrentPage(), 2);
        }
        p.edPage->setText("1");
        p.ApplyGoTo();
        EXPECT_EQ(p.CurrentPage(), 1);
        p.b1to1->click();
        EXPECT_EQ(p.Zoom(), 100);
        EXPECT_FALSE(p.b1to1->isEnabled());
        p.ZoomIn();
        EXPECT_EQ(p.Zoom(), 110);
        EXPECT_TRUE(p.b1to1->isEnabled());

        previewSummary = pageText(p.report(), 1);
        p.bPrint->click(); // the report runs again and prints the same pages
        EXPECT_EQ(p.PageCount(), 2);
        EXPECT_EQ(pageText(p.report(), 1), previewSummary);
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
    ASSERT_EQ(preview.calls(), 1);
    const QString printed = PdfText(file);
    for (const char* total : {"$1,245.00", "$5,000.00", "$100.00", "$1,000.00", "1000336665"}) {
        EXPECT_TRUE(previewSummary.contains(total)) << total << "\n" << previewSummary;
        EXPECT_TRUE(printed.contains(total)) << total;
    }
    EXPECT_FALSE(printed.contains("$2,244.99")) << "the void return adds nothing";
    EXPECT_EQ(shownName(), "BRAVO TWO");
    EXPECT_TRUE(main->toolbarEnabled());
}

TEST_F(Form1099ReportsTest, TheRegistersListTheirReturnsAndGiveTheWindowItsTableBack)
{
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString caption;
        ScopedDialogHook dest("TfmControlReportDlg", [&](QDialog& d) {
            caption = d.windowTitle();
            static_cast<TfmControlReportDlg&>(d).SetItemIndex(0);
            return int(QDialog::Accepted);
        });
        ScopedDialogHook preview("TrptPreview", [&](QDialog& d) {
            auto& p = static_cast<TrptPreview&>(d);
            EXPECT_EQ(window->txForm().isFiltered(), c.count == 1);
            const QString text = pageText(p.report(), 0);
            EXPECT_TRUE(text.contains(c.title)) << text.toStdString();
            EXPECT_TRUE(text.contains("Sorted by Recipient Name"));
            for (const QString& name : c.listed)
                EXPECT_TRUE(text.contains(name)) << name.toStdString();
            for (const QString& name : c.left)
                EXPECT_FALSE(text.contains(name)) << name.toStdString();
            EXPECT_TRUE(text.contains("Total recipients recorded:\n" + QString::number(c.count)))
                << text.toStdString();
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(runCommand([&] { (window->*c.command)(); }));
        EXPECT_EQ(preview.calls(), 1);
        EXPECT_EQ(caption, c.caption);
        EXPECT_FALSE(window->txForm().isFiltered());
        EXPECT_EQ(window->txForm().recordCount(), 5);
        EXPECT_EQ(shownName(), "BRAVO TWO");
        EXPECT_FALSE(TReportForm::IsRunning("rptMiscRegister"));
    }
}

TEST_F(Form1099ReportsTest, CancelInTheDestinationDialogRunsNothing)
{
    ScopedDialogHook dest("TfmControlReportDlg", [](QDialog&) { return int(QDialog::Rejected); });
    ScopedDialogHook preview("TrptPreview", [](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(runCommand([&] { window->muMainFileMissingTINReportClick(); }))
        << "Cancel ends the command silently";
    EXPECT_EQ(preview.calls(), 0);
    EXPECT_FALSE(window->txForm().isFiltered());
}

// The other windows: each report runs over the window's own table with its own row.
class OtherWindowsReportsTest : public TaxFormTest
{
protected:
    OtherWindowsReportsTest() { usePdfPrinter(false); }
    ~OtherWindowsReportsTest() override
    {
        PrinterList::instance().clearEntries();
        closeAll();
        for (int type : {int(ftG), int(ftH), int(ftINT), int(ftLTC), int(ftDIV), int(ftB)})
            SetEntryWindowFactory(type, nullptr);
    }
};

TEST_F(OtherWindowsReportsTest, EachWindowPreviewsItsControlReportAndRegister)
{
    struct Case
    {
        int formType;
        std::function<TTaxChild*(const TFormDescriptor&)> make;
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
                returns.fieldByName("TIN").setAsString(QString::number(111223333 * (i + 1)));
                returns.fieldByName("Name1").setAsString(QString("PERSON %1").arg(i));
                returns.fieldByName("Void").setAsBool(i == 1);
                returns.fieldByName(c.field).setAsMoney(Money::fromCents(1234));
                returns.post();
            }
        }
        ASSERT_TRUE(open(c.formType));
        auto* window = static_cast<TReturnEntryWindow*>(TTaxChild::Instance(c.formType));
        ScopedDialogHook dest("TfmControlReportDlg", [](QDialog& d) {
            static_cast<TfmControlReportDlg&>(d).SetItemIndex(0);
            return int(QDialog::Accepted);
        });
        QString text;
        ScopedDialogHook preview("TrptPreview", [&](QDialog& d) {
            text = pageText(static_cast<TrptPreview&>(d).report(), 0);
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
        for (const QString& expected : c.control)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                                 << text.toStdString();
        EXPECT_FALSE(text.contains("$24.68")) << "the void return adds nothing";
        ASSERT_TRUE(runCommand([&] { window->muMainFileRegisterListingClick(); }));
        for (const QString& expected : c.registerTexts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                                 << text.toStdString();
        EXPECT_TRUE(text.contains("111223333")) << "the hash leaves the void return out";
        EXPECT_EQ(preview.calls(), 2);
        closeAll();
    }
}

} // namespace
