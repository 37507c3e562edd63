#include "taxform/TaxFormFixture.h"

#include "print/GdiPrintJob.h"
#include "print/PdfText.h"
#include "reports/3921/EmployeeStatement.h"
#include "taxform/1099/Form1099Window.h"
#include "taxform/AggregateOptionsDialog.h"
#include "taxform/ReportTestSupport.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTimer>

namespace {

// The texts of a statement's pages, one string a page.
QStringList statementPages(TEmployeeStatement& statement)
{
    statement.Report.run();
    QStringList pages;
    for (const TReportPage& page : statement.Report.pages()) {
        QStringList texts;
        for (const TPageItem& item : page.items)
            texts << item.text;
        pages << texts.join('\n');
    }
    return pages;
}

struct Stock
{
    const char* name;
    const char* tin;
    double shares;
    bool isVoid = false;
    bool printed = false;
};

// A 3921 client whose employees hold several returns: Ann two unprinted ones and a void one,
// Bob one unprinted and one printed, Carl none without a TIN.
class EmployeeStatementsTest : public TaxFormTest
{
protected:
    EmployeeStatementsTest() : log(*main)
    {
        ctx().setShell(&log);
        // The statements go to the PDF entry, into one file of the run.
        usePdfPrinter();
        QDir().mkpath(env.path("PDF"));
        SetEntryWindowFactory(ft3921, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        dm->Client.setIndexName("CLIENT");
        EXPECT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("361234567");
        dm->Client.fieldByName("Street1").setAsString("1 Main St");
        dm->Client.fieldByName("City").setAsString("Akron");
        dm->Client.fieldByName("State").setAsString("OH");
        dm->Client.fieldByName("Zip").setAsString("44301");
        dm->Client.post();
        dm->EnsureFormTable("T00N", QString());
        dm->EnsureFormTable("T00N", "1001");
        Table returns(dm->CurrentYear(), "T00N1001");
        returns.open();
        const Stock stock[] = {
            {"Ann Adams", "111223333", 100},
            {"Bob Brown", "222334444", 10},
            {"Ann Adams", "111223333", 50.5},
            {"Ann Adams", "111223333", 7, true},
            {"Bob Brown", "222334444", 3, false, true},
            {"Carl Cole", "", 1},
        };
        int day = 1;
        for (const Stock& s : stock) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString(s.tin);
            returns.fieldByName("Name1").setAsString(s.name);
            returns.fieldByName("Street").setAsString("9 Pine Rd");
            returns.fieldByName("City").setAsString("Akron");
            returns.fieldByName("State").setAsString("OH");
            returns.fieldByName("Zip").setAsString("44308");
            returns.fieldByName("OptionGranted").setAsDate(QDate(2009, 1, day++));
            returns.fieldByName("SharesTransferred").setAsFloat(s.shares);
            returns.fieldByName("Void").setAsBool(s.isVoid);
            returns.fieldByName("Printed").setAsBool(s.printed);
            returns.post();
        }
        EXPECT_TRUE(open(ft3921));
        window = openedWindow<T1099Window>(ft3921);
        window->AggregateOptions()->PauseMs = 0;
    }
    ~EmployeeStatementsTest() override
    {
        T1099Window::StatementPrinter() = [](TEmployeeStatement& s, GdiPrintJob& job) {
            return s.PrintInto(job);
        };
        closeAll();
        ctx().setShell(nullptr);
        PrinterList::instance().clearEntries();
        SetEntryWindowFactory(ft3921, nullptr);
    }

    // Runs the aggregate command with the options given, pressing Print once and taking the
    // printer set-up as it comes; the printer hook sees each statement.
    void runStatements(bool mark, bool truncate,
                       std::function<bool(TEmployeeStatement&)> print = nullptr)
    {
        if (print)
            T1099Window::StatementPrinter() = [print](TEmployeeStatement& s, GdiPrintJob&) {
                return print(s);
            };
        ScopedDialogHook setup("TTopMostPrinterSetupDialog",
                               [](QDialog&) { return int(QDialog::Accepted); });
        auto save = ReportTest::saveAs(pdfFile);
        ScopedDialogHook hook("TfmAggregateOptions", [&](QDialog& d) {
            auto& dialog = static_cast<TfmAggregateOptions&>(d);
            dialog.markBox()->setChecked(mark);
            dialog.truncateBox()->setChecked(truncate);
            dialog.printButton()->click();
            EXPECT_FALSE(dialog.Busy()) << "the dialog is idle again after a run";
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(runCommand([&] { window->muMainFilePrintAggregateClick(); }));
        EXPECT_EQ(hook.calls(), 1);
        fileDialogs = save.calls();
    }

    // Which returns are marked printed, in the order they were added.
    QList<bool> printedFlags()
    {
        Table returns(dm->CurrentYear(), "T00N1001");
        returns.setIndexName("IX_DEFAULT");
        returns.open();
        QList<bool> flags;
        for (returns.first(); !returns.eof(); returns.next())
            flags << returns.fieldByName("Printed").asBool();
        return flags;
    }

    BalloonLog log;
    T1099Window* window = nullptr;
    // The file of a run on the PDF entry, and how often the run asked for it.
    QString pdfFile = env.path("PDF/run.pdf");
    int fileDialogs = 0;
};

TEST_F(EmployeeStatementsTest, OneStatementPerEmployeeWithTheSummedSharesThenMarked)
{
    QStringList pages;
    runStatements(true, true, [&](TEmployeeStatement& statement) {
        pages << statementPages(statement);
        return true;
    });
    ASSERT_EQ(pages.size(), 2) << pages.join("\n----\n").toStdString();
    // Ann: her two unprinted returns, in the order of their grant dates; the void one left out.
    EXPECT_TRUE(pages[0].contains("ANN ADAMS"));
    EXPECT_TRUE(pages[0].contains("150.50"));
    EXPECT_TRUE(pages[0].contains("XXX-XX-3333"));
    EXPECT_TRUE(pages[0].contains("01/01/09"));
    EXPECT_TRUE(pages[0].contains("01/03/09"));
    EXPECT_FALSE(pages[0].contains("01/04/09")) << "the void return";
    EXPECT_TRUE(pages[0].contains("TRANSFEROR'S FEDERAL ID NO.  36-1234567"));
    EXPECT_TRUE(pages[0].contains("2010 Form 3921"));
    // Bob: his unprinted return only.
    EXPECT_TRUE(pages[1].contains("BOB BROWN"));
    EXPECT_TRUE(pages[1].contains("10.00"));
    EXPECT_FALSE(pages[1].contains("13.00"));
    EXPECT_EQ(printedFlags(), (QList<bool>{true, true, true, false, true, false}));

    // A second run finds nothing left to print.
    int second = 0;
    runStatements(true, false, [&](TEmployeeStatement&) {
        ++second;
        return true;
    });
    EXPECT_EQ(second, 0);
}

// Marks follow a good print only: a statement that failed marks nothing, and a run cancelled
// between two employees prints nothing further and marks nothing, not even the statements that
// printed before the Yes; nor does a Yes said as the last statement prints.
TEST_F(EmployeeStatementsTest, MarksOnlyAfterAGoodPrintAndACancelStopsBetweenEmployees)
{
    struct Case
    {
        const char* name;
        std::function<bool(int statement, TfmAggregateOptions& dialog)> print;
        int statements;
        QList<bool> printed;
        bool announced; // the balloon says the forms have been printed
    };
    const Case cases[] = {
        {"the first statement fails",
         [](int n, TfmAggregateOptions&) { return n != 0; },
         2,
         {false, true, false, false, true, false},
         true},
        {"cancelled after the first",
         [](int, TfmAggregateOptions& dialog) {
             dialog.SetAborted(true);
             return true;
         },
         1,
         {false, false, false, false, true, false},
         false},
        {"cancelled during the last",
         [](int n, TfmAggregateOptions& dialog) {
             dialog.SetAborted(n == 1);
             return true;
         },
         2,
         {false, false, false, false, true, false},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Table returns(dm->CurrentYear(), "T00N1001");
            returns.open();
            for (returns.first(); !returns.eof(); returns.next()) {
                returns.edit();
                returns.fieldByName("Printed").setAsBool(
                    returns.fieldByName("SharesTransferred").asFloat() == 3);
                returns.post();
            }
        }
        int count = 0;
        log.balloons.clear();
        runStatements(true, false, [&](TEmployeeStatement&) {
            return c.print(count++, *window->AggregateOptions());
        });
        EXPECT_EQ(count, c.statements);
        EXPECT_EQ(printedFlags(), c.printed);
        EXPECT_EQ(!log.balloons.filter("|Aggregate forms have been printed").isEmpty(), c.announced)
            << log.balloons.join(", ").toStdString();
    }
}

// Yes to the operator's interrupt holds: a Close pressed again asks nothing and leaves the abort
// as it is, so the run ends before the next employee.
TEST_F(EmployeeStatementsTest, ASecondCloseNeitherAsksAgainNorUndoesTheAbort)
{
    ScriptedPrompter prompts;
    prompts.expect("", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {IDYES, IDNO},
                   IDYES);
    QStringList printed;
    runStatements(false, false, [&](TEmployeeStatement& statement) {
        printed << statement.Header().employee[0];
        // The operator presses Close twice while the first statement prints.
        window->AggregateOptions()->closeButton()->click();
        window->AggregateOptions()->closeButton()->click();
        EXPECT_TRUE(window->AggregateOptions()->Aborted());
        return true;
    });
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(printed, QStringList{"ANN ADAMS"});
    EXPECT_TRUE(log.balloons.contains("3921 Aggregate Options|Printing aborted"));
    EXPECT_TRUE(log.balloons.filter("|Aggregate forms have been printed").isEmpty());
}

// Each statement printed is followed by the dialog's pause, in which the window answers: a
// Cancel answered Yes ends the pause and the run at once.
TEST_F(EmployeeStatementsTest, APauseFollowsEachStatementAndACancelEndsIt)
{
    QStringList printed;
    const auto statementPrinter = [&](TEmployeeStatement& statement) {
        printed << statement.Header().employee[0];
        return true;
    };
    QElapsedTimer elapsed;
    window->AggregateOptions()->PauseMs = 150;
    elapsed.start();
    runStatements(false, false, statementPrinter);
    EXPECT_EQ(printed, (QStringList{"ANN ADAMS", "BOB BROWN"}));
    EXPECT_GE(elapsed.elapsed(), 300) << "a pause after each of the two statements";

    printed.clear();
    ScriptedPrompter prompts;
    prompts.expect("", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {IDYES, IDNO},
                   IDYES);
    window->AggregateOptions()->PauseMs = 60000;
    // The Close click comes once the first statement is printed, in the pause that follows it,
    // however long the printing took.
    const auto cancelAfterTheFirst = [&](TEmployeeStatement& statement) {
        const bool ok = statementPrinter(statement);
        if (printed.size() == 1)
            QTimer::singleShot(0, window->AggregateOptions(),
                               [this] { window->AggregateOptions()->closeButton()->click(); });
        return ok;
    };
    elapsed.restart();
    runStatements(false, false, cancelAfterTheFirst);
    EXPECT_LT(elapsed.elapsed(), 20000);
    EXPECT_EQ(printed, QStringList{"ANN ADAMS"});
    EXPECT_TRUE(prompts.allAnswered());
}

// The record's employee alone, when the dialog says so; a record without a TIN cannot be chosen
// and its pane blinks "N/A".
TEST_F(EmployeeStatementsTest, TheSelectedEmployeeOnly)
{
    ASSERT_TRUE(window->txForm().locate({"TIN"}, {"222334444"}));
    QStringList printed;
    T1099Window::StatementPrinter() = [&](TEmployeeStatement& statement, GdiPrintJob&) {
        printed << statement.Header().employee[0];
        return true;
    };
    ScopedDialogHook setup("TTopMostPrinterSetupDialog",
                           [](QDialog&) { return int(QDialog::Accepted); });
    auto save = ReportTest::saveAs(env.path("PDF/one.pdf"));
    QString shown;
    ScopedDialogHook hook("TfmAggregateOptions", [&](QDialog& d) {
        auto& dialog = static_cast<TfmAggregateOptions&>(d);
        dialog.truncateBox()->setChecked(true);
        shown = dialog.ShownTIN();
        dialog.recipientBox()->setChecked(true);
        dialog.printButton()->click();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(runCommand([&] { window->muMainFilePrintAggregateClick(); }));
    EXPECT_EQ(shown, "XXX-XX-4444");
    EXPECT_EQ(printed, QStringList{"BOB BROWN"});

    ASSERT_TRUE(window->txForm().locate({"Name1"}, {"Carl Cole"}));
    ScopedDialogHook blank("TfmAggregateOptions", [&](QDialog& d) {
        auto& dialog = static_cast<TfmAggregateOptions&>(d);
        EXPECT_FALSE(dialog.recipientBox()->parentWidget()->isEnabled());
        EXPECT_EQ(dialog.ShownTIN(), "N/A");
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(runCommand([&] { window->muMainFilePrintAggregateClick(); }));
}

// On the PDF entry the run asks for one file and writes every statement into it, each with its
// pages numbered from 1; the returns are marked once the file is written.
TEST_F(EmployeeStatementsTest, APdfRunWritesOneFileAskedForOnce)
{
    const QString file = pdfFile = env.path("PDF/statements.pdf");
    runStatements(true, false);
    EXPECT_EQ(fileDialogs, 1) << "one file for the run";
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(PdfPageCount(file), 2);
    const QString text = PdfText(file);
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    EXPECT_TRUE(pages[0].contains("ANN ADAMS"));
    EXPECT_TRUE(pages[0].contains("150.50"));
    EXPECT_TRUE(pages[0].contains("Page 1"));
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8("employer\u2019s"))) << "as the form writes it";
    EXPECT_TRUE(pages[1].contains("BOB BROWN"));
    EXPECT_TRUE(pages[1].contains("Page 1"));
    EXPECT_EQ(printedFlags(), (QList<bool>{true, true, true, false, true, false}));
}

// The printer set-up or the PDF file refused: nothing printed, nothing marked, and the balloon
// says so.
TEST_F(EmployeeStatementsTest, ARefusedSetUpOrFilePrintsNothing)
{
    struct Case
    {
        const char* name;
        int setup;
        int save;
    };
    const Case cases[] = {{"set-up cancelled", QDialog::Rejected, QDialog::Accepted},
                          {"no file chosen", QDialog::Accepted, QDialog::Rejected}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int statements = 0;
        T1099Window::StatementPrinter() = [&](TEmployeeStatement&, GdiPrintJob&) {
            ++statements;
            return true;
        };
        ScopedDialogHook setup("TTopMostPrinterSetupDialog", [&](QDialog&) { return c.setup; });
        ScopedDialogHook save("QFileDialog", [&](QDialog&) { return c.save; });
        ScopedDialogHook hook("TfmAggregateOptions", [&](QDialog& d) {
            auto& dialog = static_cast<TfmAggregateOptions&>(d);
            dialog.markBox()->setChecked(true);
            dialog.printButton()->click();
            return int(QDialog::Accepted);
        });
        log.balloons.clear();
        ASSERT_TRUE(runCommand([&] { window->muMainFilePrintAggregateClick(); }));
        EXPECT_EQ(statements, 0);
        EXPECT_TRUE(log.balloons.contains("3921 Aggregate Options|Printing canceled"))
            << log.balloons.join(", ").toStdString();
        EXPECT_EQ(printedFlags(), (QList<bool>{false, false, false, false, true, false}));
    }
}

// The statement's bands as the form has them: the framed page header, the silver column header,
// the lines framed at their sides, the framed instructions whose text stays inside them, and
// the barcode drawn as its 65 bars.
TEST_F(EmployeeStatementsTest, BandsFramesAndBarcode)
{
    dm->EnsureFormTable("T00Z", "1001");
    struct Case
    {
        int formType;
        const char* table;
        double summary;
    };
    const Case cases[] = {{ft3921, "T00N1001", 1.98}, {ft3922, "T00Z1001", 2.55}};
    const QString bars = QString("FADT").repeated(16) + "F";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Table returns(dm->CurrentYear(), c.table);
        returns.open();
        TEmployeeStatement statement(c.formType, returns);
        TEmployeeStatementHeader header;
        header.barcode = bars;
        header.employee[0] = "Ann Adams";
        statement.SetHeader(header);
        const TReport& r = statement.Report;
        EXPECT_DOUBLE_EQ(r.pageHeader.height, 3.50);
        EXPECT_TRUE(r.pageHeader.frame.left && r.pageHeader.frame.top && r.pageHeader.frame.right &&
                    r.pageHeader.frame.bottom);
        EXPECT_DOUBLE_EQ(r.columnHeader.height, 0.61);
        EXPECT_EQ(r.columnHeader.fill, QColor(0xC0, 0xC0, 0xC0));
        EXPECT_TRUE(r.columnHeader.frame.bottom && !r.columnHeader.frame.top);
        EXPECT_DOUBLE_EQ(r.detail.height, 0.21);
        EXPECT_TRUE(r.detail.frame.left && r.detail.frame.right && !r.detail.frame.top);
        EXPECT_DOUBLE_EQ(r.summary.height, c.summary) << "the instructions fit the band";
        EXPECT_TRUE(r.summary.frame.top && r.summary.frame.bottom);
        for (const TReportItem& item : r.summary.items)
            EXPECT_LE(item.top + (item.fill.isValid() ? item.fillHeight : 8 / 72.0),
                      r.summary.height);

        ASSERT_TRUE(statement.Report.run());
        const TReportPage& page = statement.Report.pages().front();
        const auto barcode =
            std::find_if(page.items.begin(), page.items.end(),
                         [](const TPageItem& item) { return item.font.family == "USPS4CB"; });
        ASSERT_NE(barcode, page.items.end());
        EXPECT_EQ(barcode->text, bars);
        EXPECT_DOUBLE_EQ(barcode->rect.x(), 0.5 + 0.10);
        EXPECT_DOUBLE_EQ(barcode->rect.y(), 0.75 + 2.03);
        // A row through the middle of the bars, where even the trackers reach, at 300 dots an
        // inch: one dark run per bar.
        constexpr int dpi = 300;
        QImage image(int(3.5 * dpi), 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            const double middle = 0.75 + 2.03 + 0.66 * 14 / 72.0 / 2;
            RenderReportPage(painter, page, r.page, dpi, dpi, QPointF(0, -middle * dpi));
        }
        int runs = 0;
        bool dark = false;
        for (int x = int(0.55 * dpi); x < image.width(); ++x) {
            const bool now = qGray(image.pixel(x, 0)) < 128;
            runs += now && !dark;
            dark = now;
        }
        EXPECT_EQ(runs, 65);
    }
}

// The totals record sums the shares and shows no option dates: they are of no one return.
TEST_F(EmployeeStatementsTest, TotalsSumTheSharesWithoutDates)
{
    QStringList shown;
    {
        ActingPrompter prompts;
        prompts.onShow = [&](const Prompt& prompt) {
            if (prompt.text.contains("Total forms tallied"))
                for (const char* field : {"OptionGranted", "OptionExercised", "SharesTransferred"})
                    shown << window->txForm().fieldByName(field).asString();
        };
        prompts.expectContaining("Information", "Total forms tallied = 5", IDOK);
        prompts.expectContaining("Confirm", "screen print of these totals", IDNO);
        ASSERT_TRUE(runCommand([&] { window->muMainFileTotalsClick(); }));
    }
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], "");
    EXPECT_EQ(shown[1], "");
    EXPECT_EQ(shown[2].toDouble(), 164.5);
}

TEST(EmployeeStatementShares, PrintedWithoutAZeroBeforeThePoint)
{
    struct Case
    {
        double shares;
        const char* text;
    };
    const Case cases[] = {
        {0, ".00"}, {0.25, ".25"}, {150.5, "150.50"}, {1234567.5, "1,234,567.50"}};
    for (const Case& c : cases)
        EXPECT_EQ(TEmployeeStatement::SharesText(c.shares), QLatin1String(c.text));
}

} // namespace
