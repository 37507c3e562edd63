// The 1098-C window: box 7's mark, and the control report over the dates that its dialog takes,
// which goes to the table as bound conditions and leaves it whole again afterwards.
#include "taxform/TaxFormFixture.h"

#include "taxform/ReportTestSupport.h"

#include "common/DialogRunner.h"
#include "platform/PrinterList.h"
#include "print/PdfText.h"
#include "reports/ReportForm.h"
#include "taxform/1099/Form1099Window.h"
#include "taxform/DateRangeDialog.h"
#include "taxform/TaxPanel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Each test starts with the 1098-C window open on client 1001's two donations, sorted by name and
// standing on the last, under a fixed report clock; teardown undoes the factory, the clock and the
// printer entries.
class Form1098CWindowTest : public TaxFormTest
{
protected:
    // The returns are posted straight into the client's table before open(ft1098C), so the window
    // finds both of them when it opens.
    Form1098CWindowTest()
    {
        SetEntryWindowFactory(ft1098C, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        usePdfPrinter(false);
        // The time the report prints stays the same from run to run, which the golden comparison
        // of the control report relies on.
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("Name1").setAsString("CITY ANIMAL SHELTER");
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.post();
        // The table is ensured both with an empty id and for 1001 before the client's table is
        // opened directly by name below.
        dm->EnsureFormTable("T00X", QString());
        dm->EnsureFormTable("T00X", "1001");
        Table returns(dm->CurrentYear(), "T00X1001");
        returns.open();
        struct Donation
        {
            const char* name;
            QDate contributed, sold;
            qint64 proceedsCents;
            bool smallDeduction;
        };
        // ALICE ADAMS sold her vehicle for 1500.50; BOB BAKER has no sale date, no proceeds and
        // box 7 set.
        const Donation donations[] = {
            {"ALICE ADAMS", QDate(2010, 2, 1), QDate(2010, 3, 1), 150050, false},
            {"BOB BAKER", QDate(2010, 5, 1), QDate(), 0, true},
        };
        int n = 0;
        for (const Donation& d : donations) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            // The TINs come out as 123456780 and 123456781; n has already been stepped here, so
            // box 3 reads VIN-1 and then VIN-2.
            returns.fieldByName("TIN").setAsString(QString::number(123456780 + n++));
            returns.fieldByName("Name1").setAsString(d.name);
            // The name control is the first four characters as given, so "ALIC" and "BOB ".
            returns.fieldByName("NameControl").setAsString(QString(d.name).left(4));
            returns.fieldByName("Street").setAsString("1 ELM ST");
            returns.fieldByName("City").setAsString("AKRON");
            returns.fieldByName("State").setAsString("OH");
            returns.fieldByName("Zip").setAsString("44301");
            returns.fieldByName("Box1").setAsDate(d.contributed);
            returns.fieldByName("Box2").setAsString("2004 FORD TAURUS");
            returns.fieldByName("Box3").setAsString(QString("VIN-%1").arg(n));
            // Box 4a follows the sale date and box 6a its opposite, so each donation has exactly
            // one of the two set.
            returns.fieldByName("Box4a").setAsBool(d.sold.isValid());
            if (d.sold.isValid())
                returns.fieldByName("Box4b").setAsDate(d.sold);
            returns.fieldByName("Box4c").setAsMoney(Money::fromCents(d.proceedsCents));
            returns.fieldByName("Box5c").setAsString("NEW TIRES");
            returns.fieldByName("Box6a").setAsBool(!d.sold.isValid());
            returns.fieldByName("Box7").setAsBool(d.smallDeduction);
            returns.post();
        }
        EXPECT_TRUE(open(ft1098C));
        window = openedWindow<T1099Window>(ft1098C);
        // By name, BOB BAKER sorts after ALICE ADAMS, so last() leaves him current.
        window->txForm().setIndexName("IX_NAME1");
        window->txForm().last(); // BOB BAKER is shown when a report starts
    }
    ~Form1098CWindowTest() override
    {
        // The clock goes back to the real one, so later tests get their own report times.
        TReport::DefaultClock() = nullptr;
        closeAll();
        SetEntryWindowFactory(ft1098C, nullptr);
        PrinterList::instance().clearEntries();
    }

    // The control report over those bounds, printed to the PDF file.
    bool report(const std::vector<TDateBounds>& bounds, const QString& file)
    {
        using namespace ReportTest;
        // The hook answers the date range dialog with the given bounds and Accepted. The bounds
        // are captured by value, so the lambda keeps its own copy.
        ScopedDialogHook dates("TDateRangeDialog", [bounds](QDialog& d) {
            static_cast<TDateRangeDialog&>(d).SetBounds(bounds);
            return int(QDialog::Accepted);
        });
        // Both objects are kept in locals so they stay in force while the print command runs.
        auto dest = destination(true);
        auto save = saveAs(file);
        return runCommand([&] { window->muMainFilePrintControlClick(); });
    }

    T1099Window* window = nullptr;
};

// The description of 6c shows whole as its hint from 53 characters on.
TEST_F(Form1098CWindowTest, ALongDescriptionOfTheGoodsShowsAsTheHint)
{
    QWidget* edit = window->ControlWidget("edBox6cDesc");
    ASSERT_NE(edit, nullptr);
    // 52 and 53 are the lengths on either side of the point where the hint starts showing.
    for (const int length : {52, 53}) {
        SCOPED_TRACE(length);
        Table& t = window->txForm();
        t.edit();
        t.fieldByName("Box6cDesc").setAsString(QString(length, QLatin1Char('A')));
        // The mouse move is what makes the edit refresh its tooltip for the new text.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &move);
        EXPECT_EQ(edit->toolTip().isEmpty(), length == 52) << edit->toolTip().toStdString();
        // Cancelling drops the edit, so each length starts again from the stored record.
        t.cancel();
    }
}

TEST_F(Form1098CWindowTest, BoxSevenIsMarkedWhileItIsSet)
{
    auto* box = window->Control<TTaxPanel>("pnBox7");
    ASSERT_NE(box, nullptr);
    // BOB BAKER's box 7 is set, so the panel is yellow; ALICE ADAMS's is clear, so the panel turns
    // white.
    EXPECT_EQ(box->color(), QColor(Qt::yellow)); // BOB BAKER
    window->txForm().first();
    EXPECT_EQ(box->color(), QColor(Qt::white));
}

TEST_F(Form1098CWindowTest, TheControlReportRunsOverTheChosenDatesAndReadsAsReviewed)
{
    using namespace ReportTest;
    const QString file = env.path("t98c-control.pdf");
    // Of the stored dates, only ALICE ADAMS's contribution date, 2010-02-01, lies within the first
    // pair; the second pair is left empty.
    ASSERT_TRUE(report({{QDate(2010, 1, 1), QDate(2010, 2, 28)}, {}}, file));
    expectGolden(PdfText(file), "t98c-control.txt");
    // The window shows every return again, on the one it stood on.
    EXPECT_FALSE(window->txForm().isFiltered());
    // A count of 2 shows the filter the report applied has been removed again.
    EXPECT_EQ(window->txForm().recordCount(), 2);
    EXPECT_EQ(window->txForm().fieldByName("Name1").asString(), "BOB BAKER");
}

TEST_F(Form1098CWindowTest, NoReturnWithinTheDatesEndsTheCommandWithItsMessage)
{
    ScriptedPrompter prompts;
    prompts.expectContaining("Error", "There are no records satisfying the specified date range",
                             IDOK);
    // All stored dates are in 2010, so a bound from 2011-01-01 with no end matches nothing, and
    // the command stops at the message.
    report({{}, {QDate(2011, 1, 1), std::nullopt}}, env.path("none.pdf"));
    EXPECT_FALSE(window->txForm().isFiltered());
    EXPECT_EQ(window->txForm().fieldByName("Name1").asString(), "BOB BAKER");
}

// The dates dialog is wide enough for its caption and its Help button tells of its topic;
// Cancel ends the command and leaves every return shown.
TEST_F(Form1098CWindowTest, TheDatesDialogShowsItsCaptionAndHelp)
{
    ScriptedPrompter prompts;
    // Clicking Help raises this prompt, and the text it shows carries the dialog's topic number.
    prompts.expectContaining("What's this?", "(topic 3060)", IDOK);
    ScopedDialogHook dates("TDateRangeDialog", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "1098-C Date Range Options");
        // The dialog's minimum width must exceed the pixel width of its own caption.
        EXPECT_GT(d.minimumWidth(), d.fontMetrics().horizontalAdvance(d.windowTitle()));
        auto* help = d.findChild<QPushButton*>("bHelp");
        EXPECT_NE(help, nullptr);
        if (help)
            help->click();
        // Rejected stands for Cancel, so no report is made and no filter should remain.
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(runCommand([&] { window->muMainFilePrintControlClick(); }));
    EXPECT_FALSE(window->txForm().isFiltered());
}

// Copy C printed to PDF from its image, two donations a sheet, reads back with the vehicle, its
// dates and proceeds; the No box of 6a is ticked while 6a is clear.
TEST_F(Form1098CWindowTest, CopyCPrintedToPdfReadsBackWithTheVehicle)
{
    usePdfPrinter();
    installFormImages();
    QDir().mkpath(env.path("PDF"));
    QString message;
    // The dialog callback picks Copy C, prints, and keeps the status line so it can be checked
    // after the dialog closes.
    printFormsToPdf(*window, [&](TGDIDlg& dialog) {
        dialog.box(CopyBox::C)->click();
        dialog.bPrint->click();
        message = dialog.lbMessage->text();
    });
    // The window's print job is detached once the dialog has finished with it.
    window->setPrintJob(nullptr);
    EXPECT_EQ(message, "Total returns printed for each designated form: 2");
    const QString file = env.path("PDF/C.pdf");
    // Both donations share one page, two to a sheet.
    EXPECT_EQ(PdfPageCount(file), 1);
    const QString text = PdfText(file);
    for (const char* expected :
         {"Copy C", "Donor's Records", "2004 FORD TAURUS", "VIN-1", "02/01/2010", "03/01/2010",
          "1500.50", "NEW TIRES", "ALICE ADAMS", "BOB BAKER"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

} // namespace
