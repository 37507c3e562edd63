// The 1098 window: the cooperative's boxes that the client's total shares enable, the greyed
// apartment of a client that leaves it off, the apportionment of the cooperative's totals in one
// transaction, and the weighted shares of Totals.
#include "taxform/TaxFormFixture.h"

#include "taxform/ReportTestSupport.h"

#include "platform/PrinterList.h"
#include "platform/emf/RecordingPaintDevice.h"
#include "print/GdiPrintJob.h"
#include "print/PdfOptionsDialog.h"
#include "print/PdfText.h"
#include "print/PrintFormsDialog.h"
#include "reports/ReportForm.h"
#include "shell/MainWindow.h"
#include "taxform/1099/Form1099Window.h"
#include "taxform/DbControls.h"
#include "taxform/TaxPanel.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>

namespace {

class Form1098WindowTest : public TaxFormTest
{
protected:
    Form1098WindowTest()
    {
        SetEntryWindowFactory(ft1098, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        ctx().prefs.AutoInsert = false;
        ctx().prefs.DupTINAlert = false;
        ctx().prefs.RepeatCSZ = false;
    }
    ~Form1098WindowTest() override
    {
        closeAll();
        SetEntryWindowFactory(ft1098, nullptr);
    }

    // The client, a cooperative of 1000 shares with 100,000.00 of mortgage interest.
    void setClient(double shares, bool suppressApartment = false)
    {
        dm->Client.setIndexName("CLIENT");
        ASSERT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        dm->Client.fieldByName("T98TotalShares").setAsFloat(shares);
        dm->Client.fieldByName("T98MortgageInterest").setAsMoney(Money::fromDollars(100000));
        dm->Client.fieldByName("T98RealEstateTaxes").setAsMoney(Money::fromDollars(20000));
        dm->Client.fieldByName("T98SuppressApartment").setAsBool(suppressApartment);
        dm->Client.post();
    }

    // Returns of the client's 1098 table, made before the window opens: their shares, from
    // date and maintenance percentage.
    void addReturns(const std::vector<std::tuple<double, QDate, double>>& shareholders)
    {
        dm->EnsureFormTable("T003", QString());
        dm->EnsureFormTable("T003", "1001");
        Table returns(dm->CurrentYear(), "T0031001");
        returns.open();
        int n = 0;
        for (const auto& [shares, from, percentage] : shareholders) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString(QString::number(123456780 + n++));
            returns.fieldByName("Name1").setAsString("SHAREHOLDER");
            returns.fieldByName("Street").setAsString("1 PARK AVE");
            returns.fieldByName("City").setAsString("NEW YORK");
            returns.fieldByName("State").setAsString("NY");
            returns.fieldByName("Zip").setAsString("10001");
            returns.fieldByName("TotalShares").setAsFloat(shares);
            returns.fieldByName("OwnedFrom").setAsDate(from);
            returns.fieldByName("OwnedTo").setAsDate(QDate(2010, 12, 31));
            returns.fieldByName("MntPaidPct").setAsFloat(percentage);
            returns.fieldByName("Interest").setAsMoney(Money::fromDollars(1));
            returns.post();
        }
    }

    T1099Window& openWindow(bool firstUse = false)
    {
        ScriptedPrompter prompts;
        if (firstUse)
            prompts.expectContaining("IMPORTANT - PLEASE READ", notice("1098", "1001"), IDOK);
        EXPECT_TRUE(open(ft1098));
        T1099Window* w = openedWindow<T1099Window>(ft1098);
        EXPECT_NE(w, nullptr);
        return *w;
    }

    // The interest of every return, in entry order.
    static std::vector<Money> interest(T1099Window& w)
    {
        std::vector<Money> amounts;
        Table& t = w.txForm();
        for (t.first(); !t.eof(); t.next())
            amounts.push_back(t.fieldByName("Interest").asMoney());
        return amounts;
    }

    bool apportion(T1099Window& w)
    {
        QAction* item = w.MenuItem("muMainFileApportion");
        EXPECT_NE(item, nullptr);
        return item && runCommand([&] { item->trigger(); });
    }
};

TEST_F(Form1098WindowTest, TheCooperativesBoxesTakeInputOnlyForACooperative)
{
    for (const double shares : {0.0, 1000.0}) {
        SCOPED_TRACE(shares);
        setClient(shares, shares > 0);
        T1099Window& w = openWindow(true);
        for (const char* box : {"pnPeriodOccupied", "pnSharesOwned", "pnMaintenancePercent"})
            EXPECT_EQ(w.ControlWidget(box)->isEnabled(), shares > 0) << box;
        ASSERT_TRUE(runCommand([&] { w.updateMenuStates(); }));
        // Apportion wants returns besides a cooperative.
        EXPECT_FALSE(w.MenuItem("muMainFileApportion")->isEnabled());
        EXPECT_EQ(w.MenuItem("muMainFileApportion")->shortcut(), QKeySequence("F7"));
        // The apartment of a client that leaves it off is greyed, also after the settings
        // change.
        EXPECT_EQ(w.Control<TTaxPanel>("pnApartment")->color() == QColor(Qt::white), shares == 0);
        QEvent settings(SettingsChangedEvent);
        QCoreApplication::sendEvent(&w, &settings);
        EXPECT_EQ(w.ControlWidget("edApartment")->palette().color(QPalette::Base) ==
                      QColor(Qt::white),
                  shares == 0);
        EXPECT_EQ(w.NoApartmentInPrint(), shares > 0);
        closeAll();
    }
}

// A click on one of the cooperative's figures opens the client's editor on the setup page; the
// request names this window, so the editor of another active window leaves it.
TEST_F(Form1098WindowTest, TheCooperativesFiguresOpenTheClientsSetupPage)
{
    setClient(1000);
    T1099Window& w = openWindow(true);
    // By another window's editor, by this window's; shared, as the command outlives the test's
    // body when the window's closing runs it again.
    auto taken = std::make_shared<QList<std::pair<bool, bool>>>();
    main->setCommand(QStringLiteral("muMainModuleClientManagementClick"), [this, taken] {
        const bool other = main->TakeShowClient1098Setup(QStringLiteral("1098-T"));
        taken->append({other, main->TakeShowClient1098Setup(QStringLiteral("1098"))});
    });
    auto* shares = w.findChild<QLabel*>("dbtCoopShares");
    ASSERT_NE(shares, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), shares->mapToGlobal(QPoint(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(shares, &press);
    EXPECT_EQ(*taken, (QList<std::pair<bool, bool>>{{false, true}}));
    EXPECT_FALSE(main->TakeShowClient1098Setup(QStringLiteral("1098"))) << "no request is left";
}

// A click on "From" or "To" focuses its date while the cooperative's boxes take input; the two
// dates carry the "What's this?" popup only while they have the focus, and a double-click
// opens their calendar.
TEST_F(Form1098WindowTest, ThePeriodsLabelsFocusItsDatesWhichCarryTheHelpPopup)
{
    for (const double shares : {0.0, 1000.0}) {
        SCOPED_TRACE(shares);
        setClient(shares);
        T1099Window& w = openWindow(true);
        for (const auto& [label, date] : {std::pair{"Label3", "edFrom"}, {"Label2", "edTo"}}) {
            auto* caption = w.findChild<QLabel*>(label);
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->text(), QString::fromLatin1(label) == "Label3" ? "From" : "To");
            w.ControlWidget("edInterest")->setFocus();
            QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2),
                              caption->mapToGlobal(QPoint(2, 2)), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(caption, &click);
            EXPECT_EQ(w.focusWidget() == w.ControlWidget(date), shares > 0) << date;
        }
        auto* popup = w.findChild<QMenu*>("popupHelp");
        ASSERT_NE(popup, nullptr);
        QWidget* from = w.ControlWidget("edFrom");
        from->setContextMenuPolicy(Qt::NoContextMenu); // the edit's own menu would wait
        for (const QEvent::Type focus : {QEvent::FocusIn, QEvent::FocusOut}) {
            QFocusEvent moved(focus, Qt::TabFocusReason);
            QCoreApplication::sendEvent(from, &moved);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2),
                                   from->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(from, &menu);
            EXPECT_EQ(popup->isVisible(), focus == QEvent::FocusIn);
            if (!popup->isVisible())
                continue;
            // The right button is the popup's: the box's tab-stop dialog, which no hook answers
            // here, does not open.
            QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 2),
                              from->mapToGlobal(QPoint(2, 2)), Qt::RightButton, Qt::RightButton,
                              Qt::NoModifier);
            EXPECT_TRUE(QCoreApplication::sendEvent(from, &right));
            ScriptedPrompter prompts;
            prompts.expectContaining("What's this?", "(topic 260)", IDOK);
            popup->actions().front()->trigger();
            popup->hide();
        }
        auto* to = w.Control<TDBDateEdit>("edTo");
        ASSERT_NE(to, nullptr);
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), to->mapToGlobal(QPoint(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &twice);
        EXPECT_EQ(to->calendar()->isVisible(), shares > 0);
        to->calendar()->hide();
        closeAll();
    }
}

// Both dates of the period show the whole day they hold: the box does not scroll its first digit
// out of sight to show the last one.
TEST_F(Form1098WindowTest, ThePeriodsDatesShowTheirWholeDay)
{
    setClient(1000);
    addReturns({{1000, QDate(2010, 1, 1), 100}});
    T1099Window& w = openWindow();
    for (const char* name : {"edFrom", "edTo"}) {
        auto* date = w.Control<TDBDateEdit>(name);
        ASSERT_NE(date, nullptr);
        ASSERT_EQ(date->text().size(), 10) << name;
        // Where the cursor stands is painted with the box's scroll of its text.
        const auto cursorAt = [date](int position) {
            date->setCursorPosition(position);
            date->grab();
            return date->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        };
        const int first = cursorAt(0);
        EXPECT_EQ(cursorAt(int(date->text().size())) - first,
                  date->fontMetrics().horizontalAdvance(date->text()))
            << name;
    }
}

// The Import menus of the 1098 family and W-2G offer the prior year right after the text file,
// with the captions each window gives its items.
TEST_F(Form1098WindowTest, TheImportMenuOffersThePriorYearAfterTheTextFile)
{
    for (const int type : {ft1098, ft1098C, ft1098E, ft1098T, ftW2G}) {
        const QString form = FormDescriptorOf(type)->formName;
        SCOPED_TRACE(form.toStdString());
        SetEntryWindowFactory(type, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        {
            ScriptedPrompter prompts;
            prompts.expectContaining("IMPORTANT - PLEASE READ", notice(form, "1001"), IDOK);
            ASSERT_TRUE(open(type));
        }
        auto* w = openedWindow<T1099Window>(type);
        ASSERT_NE(w, nullptr);
        QAction* importItem = w->MenuItem("muMainFileImport");
        ASSERT_NE(importItem, nullptr);
        QMenu* import = importItem->menu();
        ASSERT_NE(import, nullptr);
        QStringList items;
        for (QAction* action : import->actions())
            if (!action->isSeparator())
                items << action->objectName();
        ASSERT_GE(items.size(), 2);
        EXPECT_EQ(items.mid(0, 2),
                  QStringList({"muMainFileImportText", "muMainFileImportRollForward"}));
        // The 1098's items carry their accelerators; the 1098-C names two of its own way.
        const QString client = w->MenuItem("muMainFileImportClient")->text();
        EXPECT_EQ(client, type == ft1098    ? "Another &Client's Returns..."
                          : type == ft1098C ? "Another Client's Returns"
                                            : "Another Client's Returns...");
        EXPECT_EQ(w->MenuItem("muMainFileBackup")->text(),
                  type == ft1098C ? "Backup.." : "Backup...");
        closeAll();
        if (type != ft1098)
            SetEntryWindowFactory(type, nullptr);
    }
}

TEST_F(Form1098WindowTest, ApportionDividesTheTotalsAmongAllReturnsInOneTransaction)
{
    setClient(1000);
    addReturns({{50, QDate(2010, 1, 1), 100}, {50, QDate(2010, 7, 1), 100}, {0, QDate(), 100}});
    T1099Window& w = openWindow(false);
    ASSERT_TRUE(runCommand([&] { w.updateMenuStates(); }));
    ASSERT_TRUE(w.MenuItem("muMainFileApportion")->isEnabled());
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("Confirm", "among all shareholders in this cooperative.", IDYES);
        prompts.expect("Information", "Apportionment complete.", {IDOK}, IDOK);
        EXPECT_TRUE(apportion(w));
    }
    const std::vector<Money> apportioned = {Money::fromCents(500000), Money::fromCents(252055),
                                            Money()};
    EXPECT_EQ(interest(w), apportioned);

    // A return whose share is more than the cooperative has (as an import could bring, which
    // the save would refuse) stops the run: nothing of it stays.
    {
        Table returns(dm->CurrentYear(), "T0031001");
        returns.open();
        returns.last();
        returns.edit();
        returns.fieldByName("TotalShares").setAsFloat(2500);
        returns.fieldByName("OwnedFrom").setAsDate(QDate(2010, 1, 1));
        returns.post();
    }
    w.txForm().refresh();
    setClient(2000); // every amount of this run would be half of the last one's
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("Confirm", "among all shareholders in this cooperative.", IDYES);
        prompts.expectContaining("Error", "is more than the cooperative has", IDOK);
        apportion(w);
    }
    EXPECT_EQ(interest(w), apportioned);
    EXPECT_FALSE(w.isActive(TTaxChild::Activity::RunningBatch));
}

TEST_F(Form1098WindowTest, TotalsWeighTheSharesByOccupancyAndMaintenance)
{
    setClient(1000);
    addReturns({{50, QDate(2010, 1, 1), 100}, {50, QDate(2010, 7, 1), 50}});
    T1099Window& w = openWindow(false);
    double shown = 0;
    {
        ActingPrompter prompts;
        prompts.onShow = [&](const Prompt& prompt) {
            if (prompt.text.contains("Total forms tallied"))
                shown = w.txForm().fieldByName("TotalShares").asFloat();
        };
        prompts.expectContaining("Information", "Total forms tallied = 2", IDOK);
        prompts.expectContaining("Confirm", "screen print of these totals", IDNO);
        ASSERT_TRUE(runCommand([&] { w.muMainFileTotalsClick(); }));
    }
    // 50 + 184 / 365 x 50 x 0.5, shown to two decimals; the refund is no 1096 amount.
    EXPECT_DOUBLE_EQ(shown, 62.6);
    EXPECT_EQ(w.LastTally().amountTotal, Money::fromDollars(2));
}

// The control report and the register of a cooperative's returns printed to PDF read as
// reviewed: the shares, period and percentage, the apportioned amounts beside box 5's lines,
// amounts without thousands separators and the weighted shares in the totals.
TEST_F(Form1098WindowTest, TheReportsPrintedToPdfReadAsReviewed)
{
    using namespace ReportTest;
    usePdfPrinter(false);
    TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
    const auto restoreClock = qScopeGuard([] {
        TReport::DefaultClock() = nullptr;
        PrinterList::instance().clearEntries();
    });
    setClient(1000);
    dm->Client.edit();
    dm->Client.fieldByName("Name1").setAsString("PARK TOWERS COOPERATIVE");
    dm->Client.fieldByName("TINType").setAsString("EIN");
    dm->Client.fieldByName("TIN").setAsString("361234567");
    dm->Client.post();
    addReturns({{50, QDate(2010, 1, 1), 100}, {50, QDate(2010, 7, 1), 50}});
    {
        Table returns(dm->CurrentYear(), "T0031001");
        returns.open();
        returns.first();
        returns.edit();
        returns.fieldByName("Name1").setAsString("ALICE ADAMS");
        returns.fieldByName("NameControl").setAsString("ADAM");
        returns.fieldByName("Apartment").setAsString("4B");
        returns.fieldByName("Account").setAsString("LOAN-1");
        returns.fieldByName("Interest").setAsMoney(Money::fromCents(123456789));
        returns.fieldByName("PointsPaid").setAsMoney(Money::fromCents(25000));
        returns.fieldByName("Refund").setAsMoney(Money::fromCents(1050));
        returns.fieldByName("Insurance").setAsMoney(Money::fromCents(60000));
        returns.fieldByName("RETax").setAsMoney(Money::fromCents(310000));
        returns.fieldByName("Amortization").setAsMoney(Money::fromCents(45000));
        returns.fieldByName("CapitalReserve").setAsMoney(Money::fromCents(7500));
        returns.fieldByName("Desc1").setAsString("100 PARK AVE APT 4B");
        returns.post();
        returns.next();
        returns.edit();
        returns.fieldByName("Name1").setAsString("BOB BAKER");
        returns.fieldByName("NameControl").setAsString("BAKE");
        returns.fieldByName("Void").setAsBool(true);
        returns.post();
    }
    T1099Window& w = openWindow(false);
    w.txForm().setIndexName("IX_NAME1");
    w.txForm().first();
    for (const auto& [name, golden, isRegister] :
         {std::tuple("t98-control.pdf", "t98-control.txt", false),
          std::tuple("t98-register.pdf", "t98-register.txt", true)}) {
        SCOPED_TRACE(golden);
        const QString file = env.path(name);
        auto dest = destination(true);
        auto save = saveAs(file);
        ASSERT_TRUE(runCommand([&] {
            if (isRegister)
                w.muMainFileRegisterListingClick();
            else
                w.muMainFilePrintControlClick();
        }));
        expectGolden(PdfText(file), golden);
    }
}

// Copy A on preprinted stock: boxes 1 to 4, the first line of box 5 with an apportioned amount,
// and on the federal copy the street without the apartment of a client that leaves it off.
TEST_F(Form1098WindowTest, CopyAPrintsItsBoxesAndLeavesTheApartmentOff)
{
    setClient(1000, true);
    addReturns({{50, QDate(2010, 1, 1), 100}});
    {
        Table returns(dm->CurrentYear(), "T0031001");
        returns.open();
        returns.first();
        returns.edit();
        returns.fieldByName("Apartment").setAsString("4B");
        returns.fieldByName("RETax").setAsMoney(Money::fromDollars(1000));
        returns.post();
    }
    T1099Window& w = openWindow(false);
    struct Case
    {
        const char* name;
        bool fedCopyA;
        const char* text;
        float column;
        float line; // -1: not printed
    };
    const Case cases[] = {
        {"box 1", false, "1.00", 42, 10.8f},
        {"box 5's first line", false, "R/E TAXES $1,000.00", 43, 19.8f},
        {"the federal copy's street alone", true, "1 PARK AVE", 6.45f, 15.8f},
        {"no apartment", true, "1 PARK AVE #4B", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPaintDevice device(QSize(5100, 6600));
        const int d = printCopyA(w, device, "1098", 0, [&](TGDIDlg& dialog) {
            dialog.chFedCopyA->setChecked(c.fedCopyA);
            w.txForm().first();
        });
        bool found = false;
        QPoint where;
        for (const PaintOp& op : device.ops(PaintOp::Kind::Text))
            if (op.text.trimmed() == c.text) {
                found = true;
                where = op.origin.toPoint();
            }
        if (c.line < 0) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_NEAR(where.x(), 600 * ((c.column - 1) / 10.0), 1);
        EXPECT_NEAR(where.y(), 600 * (c.line / 6.0) - d, 2);
    }
}

// Copy B printed to PDF from its image reads back with its values: box 1, box 5's lines with
// the apportioned amount, the payer; with its instructions it takes a sheet a return.
TEST_F(Form1098WindowTest, CopyBPrintedToPdfReadsBackWithBoxFive)
{
    usePdfPrinter();
    installFormImages();
    QDir().mkpath(env.path("PDF"));
    const auto noPrinters = qScopeGuard([] { PrinterList::instance().clearEntries(); });
    setClient(1000);
    addReturns({{50, QDate(2010, 1, 1), 100}, {25, QDate(2010, 1, 1), 100}});
    {
        Table returns(dm->CurrentYear(), "T0031001");
        returns.open();
        returns.first();
        returns.edit();
        returns.fieldByName("Desc1").setAsString("UNIT 4B");
        returns.fieldByName("RETax").setAsMoney(Money::fromCents(123456));
        returns.fieldByName("Interest").setAsMoney(Money::fromCents(500000));
        returns.post();
    }
    T1099Window& w = openWindow(false);
    ScopedDialogHook pdfOptions("TfmPDFOptions", [](QDialog& d) {
        auto& options = static_cast<TfmPDFOptions&>(d);
        options.chSingleFile->setChecked(true);
        options.rbTIN->setChecked(true);
        return int(QDialog::Accepted);
    });
    QString message;
    printFormsToPdf(w, [&](TGDIDlg& dialog) {
        dialog.box(CopyBox::B)->click();
        dialog.box(CopyBox::BInstructions)->setChecked(true);
        dialog.bPrint->click();
        message = dialog.lbMessage->text();
    });
    w.setPrintJob(nullptr);
    EXPECT_EQ(message, "Total returns printed for each designated form: 2");
    const QString file = env.path("PDF/B.pdf");
    EXPECT_EQ(PdfPageCount(file), 2);
    const QString text = PdfText(file);
    for (const char* expected :
         {"Mortgage", "Copy B", "For Payer", "UNIT 4B", "R/E TAXES $1,234.56", "5000.00",
          "SHAREHOLDER", "Instructions for Payer/Borrower"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

} // namespace
