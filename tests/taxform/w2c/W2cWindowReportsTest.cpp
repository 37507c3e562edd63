// The W-2c window's reports: the control report, the register and the corrected state and local
// wage report, started from the window's File menu, printed to PDF and read back.
#include "W2cWindowFixture.h"

#include "taxform/ReportTestSupport.h"

#include "common/DialogRunner.h"
#include "core/FormTypeTable.h"
#include "efile/IrsFileTestSupport.h"
#include "print/ControlReportDialog.h"
#include "print/PdfText.h"
#include "reports/ControlReport.h"
#include "reports/ReportForm.h"
#include "reports/w2/W2cStateWageReport.h"
#include "taxform/w2c/W2cWindow.h"

#include <QFileDialog>

namespace {

using namespace ReportTest;

void money(Table& t, const char* field, qint64 cents)
{
    t.fieldByName(QLatin1String(field)).setAsMoney(Money::fromCents(cents));
}

class W2cReportsTest : public W2cEmployerTest
{
protected:
    W2cReportsTest()
    {
        usePdfPrinter(false);
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        // No street 2 and no previous name: the city line moves up to line 3. Box 12 with and
        // without a code; the statutory mark on the previous side only. Social security wages,
        // the retirement mark and the state tax stand as reported: no correction.
        addW2c("JOHN", "ALPHA", "111223333", [](Table& t) {
            set(t, "MiddleInitial", "Q");
            money(t, "PWages", 100000);
            money(t, "CWages", 123450);
            money(t, "PFederal", 10000);
            money(t, "CFederal", 12345);
            money(t, "PSSWages", 100000);
            money(t, "CSSWages", 100000);
            set(t, "PSTA", true);
            set(t, "PRET", true);
            set(t, "CRET", true);
            money(t, "PState1Tax", 1000);
            set(t, "PB12Code1", "D");
            money(t, "PB12Amt1", 123400);
            money(t, "CB12Amt1", 50000);
            set(t, "CB12Code2", "E");
            money(t, "CB12Amt2", 2500);
            set(t, "PB14Line1", "UNION 10.00");
            set(t, "CB14Line1", "UNION 12.00");
            set(t, "PState1", "NJ");
            money(t, "PState1Wages", 100000);
            set(t, "PLocal1", "NEWARK");
            money(t, "PLocal1Wages", 100000);
            money(t, "PLocal1Tax", 500);
            set(t, "CState1", "NJ");
            money(t, "CState1Wages", 123450);
            money(t, "CState1Tax", 1000);
            set(t, "CLocal1", "NEWARK");
            money(t, "CLocal1Wages", 123450);
            money(t, "CLocal1Tax", -1250);
        });
        // Void: printed and counted, neither totalled nor hashed, nor in the state report.
        addW2c("MARY", "BRAVO", "222334444", [](Table& t) {
            set(t, "Void", true);
            set(t, "IncorrectSSN", "222334445");
            set(t, "PFirstName", "MARY");
            set(t, "PLastName", "SMITH");
            set(t, "Street2", "APT 4");
            money(t, "PWages", 999900);
            money(t, "CWages", 888800);
            set(t, "CB12Code1", "D");
            money(t, "CB12Amt1", 77700);
            set(t, "PState1", "NJ");
            money(t, "PState1Wages", 999900);
        });
        // Abroad; only the corrected side of its first state slot is filled; its second stands
        // as reported and is no row of the state report.
        addW2c("PIERRE", "CHARLIE", "333445555", [](Table& t) {
            set(t, "Street", "1 KING ST W");
            set(t, "City", "TORONTO");
            set(t, "State", "");
            set(t, "Zip", "");
            set(t, "Foreign", true);
            set(t, "ForeignState", "ON");
            set(t, "ForeignPostalCode", "M5V 2T6");
            set(t, "CountryCode", "CA");
            money(t, "PWages", 50000);
            money(t, "CWages", 60000);
            set(t, "CSTA", true);
            set(t, "PB12Code1", "D");
            money(t, "PB12Amt1", 10000);
            set(t, "CState1", "NY");
            money(t, "CState1Wages", 60000);
            set(t, "PState2", "NY");
            set(t, "CState2", "NY");
            money(t, "PState2Wages", 10000);
            money(t, "CState2Wages", 10000);
        });
        EXPECT_TRUE(open(ftW2C));
        window = qobject_cast<TW2cWindow*>(TTaxChild::Instance(ftW2C));
        window->txForm().setIndexName("IX_DEFAULT");
        window->txForm().first();
        window->txForm().next(); // BRAVO is shown when the command starts
    }
    ~W2cReportsTest() override
    {
        TReport::DefaultClock() = nullptr;
        closeAll();
        PrinterList::instance().clearEntries();
    }

    // The report that the File menu's item prints to PDF, as text.
    QString printed(const char* item)
    {
        const QString file = env.path(QString(item) + ".pdf");
        auto dest = destination(true);
        auto save = saveAs(file);
        EXPECT_TRUE(runCommand([&] { window->MenuItem(item)->trigger(); }));
        return PdfText(file);
    }

    // The window is back on the W-2c it showed, with all its W-2cs and its tools.
    void expectBack()
    {
        EXPECT_EQ(window->txForm().fieldByName("LastName").asString(), "BRAVO");
        EXPECT_EQ(window->RecordCount(), 3);
        EXPECT_FALSE(window->isActive(TTaxChild::Activity::Printing));
        EXPECT_FALSE(window->txForm().controlsDisabled());
        EXPECT_TRUE(main->toolbarEnabled());
        for (const char* report : {"rptW2c", "rptW2CRegister", "rptW2CStateWage"})
            EXPECT_FALSE(TReportForm::IsRunning(report)) << report;
    }

    TW2cWindow* window = nullptr;
};

TEST_F(W2cReportsTest, TheReportsPrintedFromTheFileMenuReadAsReviewed)
{
    const struct
    {
        const char* item;
        const char* golden;
        const char* focusAfter;
    } cases[] = {{"muMainFilePrintControl", "w2c-control.txt", "edFirstName"},
                 {"muMainFileRegisterListing", "w2c-register.txt", "edSSN"},
                 {"muMainFileStateWageReport", "w2c-state-wages.txt", "edFirstName"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        expectGolden(printed(c.item), c.golden);
        expectBack();
        ASSERT_NE(window->focusWidget(), nullptr);
        EXPECT_EQ(window->focusWidget()->objectName(), c.focusAfter);
    }
}

TEST_F(W2cReportsTest, EachBox13MarkStandsUnderItsSideAndARuleClosesTheMarkedLines)
{
    TControlReport report(*ControlReportLayout(ftW2C), window->txForm(), dm->Client);
    ASSERT_TRUE(report.Report.run());
    std::vector<double> marks;
    int rules = 0;
    for (const TPageItem& item : report.Report.pages().front().items) {
        if (item.text == "X")
            marks.push_back(item.rect.left());
        if (item.fill == QColor(Qt::black)) {
            ++rules;
            EXPECT_NEAR(item.rect.left(), 0.55, 1e-9);
            EXPECT_NEAR(item.rect.width(), 7.32, 1e-9);
        }
    }
    // Within the half-inch margin: ALPHA's previous mark at 1.76, CHARLIE's corrected at 3.06.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0], 2.26, 1e-9);
    EXPECT_NEAR(marks[1], 3.56, 1e-9);
    EXPECT_EQ(rules, 3);
}

TEST_F(W2cReportsTest, NoStateWagesSaySoAndLeaveNoWorkTableBehind)
{
    // A void W-2c's states do not count.
    Query clear(dm->CurrentYear());
    clear.prepare("UPDATE TW2C1001 SET PState1 = '', CState1 = '' WHERE SSN <> ?");
    clear.bindValue(0, "222334444");
    clear.exec();
    window->txForm().refresh();
    window->txForm().first();
    window->txForm().next();
    ScriptedPrompter prompts;
    prompts.expect("State and Local Wage Report", "No State or Local wages to report.", {IDOK},
                   IDOK);
    auto dest = destination(false);
    EXPECT_FALSE(runCommand([&] { window->StateWageReportClick(); }));
    EXPECT_TRUE(prompts.allAnswered());
    Query tables(dm->WorkDatabase);
    tables.prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE '%WC'");
    tables.exec();
    ASSERT_TRUE(tables.next());
    EXPECT_EQ(tables.value(0).toInt(), 0);
    expectBack();
}

TEST(W2cStateWageTexts, BlankZeroDetailsAndBracketNegativeSums)
{
    const struct
    {
        qint64 tenThousandths;
        const char* amount;
        const char* sum;
    } cases[] = {{0, "", "0.00"},
                 {40, "", "0.00"},
                 {12345000, " 1,234.50", "1,234.50"},
                 {-125000, "( 12.50)", "(12.50)"},
                 {100, " 0.01", "0.01"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CorrectedStateWageAmountText(Money::fromRaw(c.tenThousandths)), c.amount)
            << c.tenThousandths;
        EXPECT_EQ(CorrectedStateWageSumText(c.tenThousandths), c.sum) << c.tenThousandths;
    }
}

} // namespace
