// The W-2 window: the employer header, Compute FICA, the field rules of leaving a box, the
// amounts the wage file cannot carry, and the totals with the W-3 figures.
#include "taxform/TaxFormFixture.h"

#include "core/Exceptions.h"
#include "db/Query.h"
#include "shell/Hints.h"
#include "taxform/DbControls.h"
#include "taxform/TaxPanel.h"
#include "taxform/w2/W2Window.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

class W2WindowTest : public TaxFormTest
{
protected:
    W2WindowTest()
    {
        SetEntryWindowFactory(ftW2, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new TW2Window(descriptor);
        });
        ctx().prefs.AutoInsert = false;
        ctx().prefs.DupTINAlert = false;
        ctx().prefs.RepeatCSZ = false;
        setClient([](Table& c) {
            c.fieldByName("TINType").setAsString("EIN");
            c.fieldByName("TIN").setAsString("123456789");
            c.fieldByName("State").setAsString("NJ");
            c.fieldByName("W2ComputeFICA").setAsBool(true);
            c.fieldByName("W2TypeOfEmployer").setAsString("R");
        });
        // The employer reports wages in New Jersey.
        Query id(dm->CurrentYear());
        id.prepare(
            "INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES (?, ?, ?, ?)");
        id.bindValue(0, "1001");
        id.bindValue(1, "NJ");
        id.bindValue(2, "NJ-998877");
        id.bindValue(3, 1);
        id.exec();
    }
    ~W2WindowTest() override
    {
        closeAll();
        SetEntryWindowFactory(ftW2, nullptr);
    }

    void setClient(const std::function<void(Table&)>& change)
    {
        dm->Client.setIndexName("CLIENT");
        ASSERT_TRUE(dm->Client.findKey({"1001"}));
        dm->Client.edit();
        change(dm->Client);
        dm->Client.post();
    }

    TW2Window& openWindow()
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("IMPORTANT - PLEASE READ", "Selected Client ID - 1001", IDOK);
        EXPECT_TRUE(open(ftW2));
        TW2Window* w = qobject_cast<TW2Window*>(TTaxChild::Instance(ftW2));
        EXPECT_NE(w, nullptr);
        w->activateWindow();
        QApplication::setActiveWindow(main.get());
        return *w;
    }

    // A new W-2 of a complete domestic employee, ready to save.
    void fillNew(TW2Window& w, const char* ssn = "123456789")
    {
        ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
        Table& t = w.txForm();
        t.fieldByName("TIN").setAsString(ssn);
        t.fieldByName("FirstName").setAsString("MARY");
        t.fieldByName("LastName").setAsString("SMITH");
        t.fieldByName("Street").setAsString("12 OAK ST");
        t.fieldByName("City").setAsString("NEWARK");
        t.fieldByName("State").setAsString("NJ");
        t.fieldByName("Zip").setAsString("07102");
    }

    static void leave(TW2Window& w, const char* control)
    {
        w.ControlWidget(control)->setFocus();
        QApplication::processEvents();
        w.ControlWidget("edTIN")->setFocus();
        QApplication::processEvents();
    }

    static Money money(TW2Window& w, const char* field)
    {
        return w.txForm().fieldByName(field).asMoney();
    }
};

TEST_F(W2WindowTest, EveryControlLiesWholeInItsBox)
{
    expectControlsWholeInTheirBoxes(openWindow());
}

TEST_F(W2WindowTest, EmployerHeaderFollowsTheClient)
{
    TW2Window& w = openWindow();
    EXPECT_EQ(QString("W2 - 1001"), w.windowTitle());
    struct Case
    {
        const char* kind;
        bool computeFica;
        const char* tin;
        bool sickPayPayer;
        const char* taxYear;
        const char* boxB;
        bool ficaOffered;
        const char* yearCaption;
    };
    const Case cases[] = {
        {"R", true, "123456789", false, "2010", "12-3456789 ( 941 )", true, "W-2 2010"},
        {"X", true, "123456789", false, "2010", "12-3456789 ( CT-1 )", false, "W-2 2010"},
        {"Q", true, "123456789", false, "2010", "12-3456789 ( MQGE )", false, "W-2 2010"},
        {"H", false, "123456789", false, "2010", "12-3456789 (Sch H)", false, "W-2 2010"},
        {"R", true, "", false, "2010", "000-00-0000 ( 941 )", true, "W-2 2010"},
        {"R", true, "", true, "2009", " ( 941 )", true, "W-2 2009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxB);
        setClient([&c](Table& t) {
            t.fieldByName("W2TypeOfEmployer").setAsString(c.kind);
            t.fieldByName("W2ComputeFICA").setAsBool(c.computeFica);
            t.fieldByName("TIN").setAsString(c.tin);
            t.fieldByName("W3ThirdPartySickPayPayer").setAsBool(c.sickPayPayer);
            t.fieldByName("TaxYear").setAsString(c.taxYear);
        });
        ASSERT_TRUE(runCommand([&] { w.RefreshPayerBlock(); }));
        EXPECT_EQ(QString(c.boxB), w.Control<QLabel>("lbPayerFederalId")->text());
        EXPECT_EQ(c.ficaOffered, w.Control<QPushButton>("bUpdateFICA")->isEnabled());
        w.updateMenuStates();
        EXPECT_EQ(c.ficaOffered, w.MenuItem("muMainFileComputeFica")->isEnabled());
        EXPECT_EQ(QString(c.yearCaption), w.Control<TTaxPanel>("pnW2Year")->caption());
    }
    const QString memo = w.Control<QPlainTextEdit>("memoClientInformation")->toPlainText();
    EXPECT_TRUE(memo.startsWith("\n")) << memo.toStdString();
}

TEST_F(W2WindowTest, ComputeFicaFillsBoxesThreeToSixAndTheW2Saves)
{
    TW2Window& w = openWindow();
    fillNew(w);
    Table& t = w.txForm();
    EXPECT_EQ(QString("SSN"), t.fieldByName("TINType").asString());
    EXPECT_EQ(QString("D"), t.fieldByName("Local1Type").asString());
    EXPECT_TRUE(t.fieldByName("Summary").asBool());
    t.fieldByName("Wages").setAsMoney(Money::fromDollars(50000));
    const std::pair<const char*, int> box12[] = {{"D", 5000}, {"AA", 1000}, {"H", 700}};
    for (int i = 0; i < 3; ++i) {
        t.fieldByName(QStringLiteral("B12Code%1").arg(i + 1)).setAsString(box12[i].first);
        t.fieldByName(QStringLiteral("B12Amt%1").arg(i + 1))
            .setAsMoney(Money::fromDollars(box12[i].second));
    }
    ASSERT_TRUE(runCommand([&] { w.bUpdateFICAClick(); }));
    EXPECT_EQ(Money::fromDollars(55000), money(w, "SSWages"));
    EXPECT_EQ(Money::fromDollars(55000), money(w, "MDWages"));
    EXPECT_EQ(Money::fromCents(341000), money(w, "SSTax"));
    EXPECT_EQ(Money::fromCents(79750), money(w, "MDTax"));
    EXPECT_FALSE(w.MenuItem("muMainFileMagMedia")->isEnabled());
    ASSERT_TRUE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    EXPECT_EQ(1, t.recordCount());
    EXPECT_EQ(QString("ID # 1"), w.RecordLabel()->text());
    // The keys of the File menu follow the table without the menu being opened.
    EXPECT_TRUE(w.MenuItem("muMainFileMagMedia")->isEnabled());

    // Two codes alike are refused at box 12a, and nothing is saved.
    fillNew(w, "987654321");
    t.fieldByName("B12Code1").setAsString("D");
    t.fieldByName("B12Amt1").setAsMoney(Money::fromDollars(1));
    t.fieldByName("B12Code2").setAsString("D ");
    t.fieldByName("B12Amt2").setAsMoney(Money::fromDollars(1));
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "Duplicate amount codes in box 12 are unacceptable", IDOK);
        EXPECT_FALSE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    }
    EXPECT_EQ(TableState::Insert, t.state());
}

// The W-2 table has no CORR (C) flag: a new W-2 of an SSN on file asks, as every new return does.
TEST_F(W2WindowTest, DuplicateSsnAsksForANewW2)
{
    TW2Window& w = openWindow();
    fillNew(w);
    ASSERT_TRUE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    ctx().prefs.DupTINAlert = true;
    fillNew(w);
    ScriptedPrompter prompts;
    prompts.expect("", "Taxpayer ID \"123456789\" is already on file!\r\n\r\nOkay to post?",
                   {IDYES, IDNO, IDABORT}, IDYES);
    ASSERT_TRUE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    EXPECT_EQ(2, w.txForm().recordCount());
}

TEST_F(W2WindowTest, LeavingABoxAppliesItsRule)
{
    TW2Window& w = openWindow();
    fillNew(w);
    Table& t = w.txForm();
    // A code left blank takes its amount; an amount of 0 takes its code.
    t.fieldByName("B12Amt1").setAsMoney(Money::fromDollars(10));
    leave(w, "coB12Code1");
    EXPECT_EQ(Money(), money(w, "B12Amt1"));
    t.fieldByName("B12Code2").setAsString("E");
    leave(w, "edB12Amt2");
    EXPECT_EQ(QString(), t.fieldByName("B12Code2").asString().trimmed());

    // A New Jersey employee's empty box 14 lines start with the state's texts.
    t.fieldByName("B14Line2").setAsString("DI 12.00");
    leave(w, "coState");
    EXPECT_EQ(QString("UI/HC/WF"), t.fieldByName("B14Line1").asString().trimmed());
    EXPECT_EQ(QString("DI 12.00"), t.fieldByName("B14Line2").asString().trimmed());
    EXPECT_EQ(QString("PP#"), t.fieldByName("B14Line3").asString().trimmed());

    // Box 1 typed with only the first state goes to its box 16, which turns yellow.
    ASSERT_EQ(QString("NJ"), t.fieldByName("State1").asString());
    auto* wages = w.Control<TDBEdit>("edWages");
    const auto type = [wages](const QString& text) {
        wages->setText(text);
        Q_EMIT wages->textEdited(text);
    };
    type("1234.50");
    EXPECT_EQ(Money::fromCents(123450), money(w, "State1Wages"));
    EXPECT_EQ(QColor(Qt::yellow), w.Control<TTaxPanel>("pnState1Wages")->color());
    // With both states nothing is copied.
    t.fieldByName("State2").setAsString("NY");
    type("99.00");
    EXPECT_EQ(Money::fromCents(123450), money(w, "State1Wages"));

    // Clearing the second state zeroes its slot and sends the focus to the SSN.
    t.fieldByName("State2Wages").setAsMoney(Money::fromDollars(7));
    t.fieldByName("Local2").setAsString("NYC");
    t.fieldByName("State2").setAsString("");
    leave(w, "coState2");
    EXPECT_EQ(Money(), money(w, "State2Wages"));
    EXPECT_EQ(QString(), t.fieldByName("Local2").asString().trimmed());

    // A save or cancel turns box 16 white again.
    ASSERT_TRUE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    EXPECT_EQ(QColor(Qt::white), w.Control<TTaxPanel>("pnState1Wages")->color());
}

// Box 12 holds a code list and an amount side by side: a click on the amount puts the caret in
// the amount, and what is typed there is the amount, the chosen code staying.
TEST_F(W2WindowTest, AClickOnABox12AmountTypesTheAmount)
{
    TW2Window& w = openWindow();
    fillNew(w);
    w.txForm().fieldByName("B12Code1").setAsString("D");
    auto* amount = w.Control<TDBEdit>("edB12Amt1");
    ASSERT_NE(amount, nullptr);
    QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(amount->width() / 2, 5));
    EXPECT_EQ(amount, QApplication::focusWidget());
    amount->selectAll();
    QTest::keyClicks(amount, "125.00");
    w.ControlWidget("edTIN")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Money::fromCents(12500), money(w, "B12Amt1"));
    EXPECT_EQ(QString("D"), w.txForm().fieldByName("B12Code1").asString().trimmed());
    // A click on the box beside its controls still starts at the code.
    auto* box = w.Control<TTaxPanel>("pnB12a");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(w.ControlWidget("coB12Code1"), QApplication::focusWidget());
}

// A menu opened over a box 12 amount being typed (the File menu clicked, then Escape twice) does
// not leave the box: its rule and its format wait until the focus goes on, and the digit typed
// after the menu adds to the amount.
TEST_F(W2WindowTest, AMenuOpenedOverABox12AmountDoesNotLeaveIt)
{
    TW2Window& w = openWindow();
    fillNew(w);
    w.txForm().fieldByName("B12Code1").setAsString("D");
    auto* amount = w.Control<TDBEdit>("edB12Amt1");
    ASSERT_NE(amount, nullptr);
    QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(amount->width() / 2, 5));
    ASSERT_EQ(amount, QApplication::focusWidget());
    amount->selectAll();
    QTest::keyClicks(amount, "25");
    QMenuBar* bar = main->menuBar();
    QAction* file = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == QLatin1String("&File"))
            file = a;
    ASSERT_NE(file, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_EQ(menu, file->menu());
    EXPECT_EQ(amount->text(), QString("25"));
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_EQ(main->menuBar(), QApplication::focusWidget());
    QTest::keyClick(main->menuBar(), Qt::Key_Escape);
    ASSERT_EQ(amount, QApplication::focusWidget());
    QTest::keyClicks(amount, "0");
    QTest::keyClick(amount, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(Money::fromDollars(250), money(w, "B12Amt1"));
    EXPECT_EQ(QString("D"), w.txForm().fieldByName("B12Code1").asString().trimmed());
    w.txForm().cancel();
}

// An employer without W-2s: the boxes take nothing typed until New, so nothing vanishes.
TEST_F(W2WindowTest, AnEmptyWindowTakesNoTypingUntilNew)
{
    TW2Window& w = openWindow();
    ASSERT_TRUE(w.txForm().isEmpty());
    auto* wages = w.Control<TDBEdit>("edWages");
    wages->setFocus();
    QTest::keyClicks(wages, "500");
    EXPECT_TRUE(wages->isReadOnly());
    EXPECT_EQ(QString(), wages->text().trimmed());
    EXPECT_EQ(TableState::Browse, w.txForm().state());
    ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
    EXPECT_FALSE(wages->isReadOnly());
    QTest::mouseClick(wages, Qt::LeftButton, {}, QPoint(wages->width() / 2, 5));
    QApplication::processEvents(); // the edit selects its text as it takes the focus
    QTest::keyClicks(wages, "500");
    w.ControlWidget("edTIN")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Money::fromDollars(500), money(w, "Wages"));
}

TEST_F(W2WindowTest, AmountsTheWageFileCannotCarryAreRefusedAsTyped)
{
    TW2Window& w = openWindow();
    fillNew(w);
    Field& wages = w.txForm().fieldByName("Wages");
    EXPECT_THROW(w.CurrencyFieldSetText(wages, "-5.00"), EConvertError);
    EXPECT_THROW(w.CurrencyFieldSetText(wages, "1000000000.00"), EConvertError);
    w.CurrencyFieldSetText(wages, "999999999.99");
    EXPECT_EQ(Money::fromCents(99999999999), wages.asMoney());
}

TEST_F(W2WindowTest, TotalsShowTheSumsAndTheW3CountsItsMarkedW2s)
{
    TW2Window& w = openWindow();
    const struct
    {
        const char* ssn;
        int wages;
        bool isVoid, summary;
    } rows[] = {{"111111111", 100, false, true},
                {"222222222", 200, false, false},
                {"333333333", 400, true, true}};
    for (const auto& r : rows) {
        fillNew(w, r.ssn);
        w.txForm().fieldByName("Wages").setAsMoney(Money::fromDollars(r.wages));
        w.txForm().fieldByName("Summary").setAsBool(r.summary);
        ASSERT_TRUE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
        if (r.isVoid) {
            w.txForm().edit();
            w.txForm().fieldByName("Void").setAsBool(true);
            ASSERT_TRUE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
        }
    }
    const qint64 counter = w.txForm().fieldByName("Counter").asInteger();
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "Total forms tallied = 2\r\rHash of TIN: 333333333", IDOK);
        prompts.expect("", "Would you like a screen print of these totals?", {IDYES, IDNO}, IDNO);
        ASSERT_TRUE(runCommand([&] { w.muMainFileTotalsClick(); }));
    }
    EXPECT_EQ(TableState::Browse, w.txForm().state());
    EXPECT_EQ(3, w.txForm().recordCount());
    EXPECT_EQ(counter, w.txForm().fieldByName("Counter").asInteger());
    EXPECT_EQ(Money::fromDollars(300), w.W3Totals().Wages);

    // The W-3 counts the W-2s marked for it; a sick-pay payer is asked about the recap.
    setClient([](Table& c) { c.fieldByName("W3ThirdPartySickPayPayer").setAsBool(true); });
    ScriptedPrompter prompts;
    prompts.expectContaining("Payers of Third-Party Sick Pay",
                             "Are you filing third-party sick pay recap Forms W-2?", IDYES);
    TW3Totals w3;
    ASSERT_TRUE(runCommand([&] { w3 = w.ComputeW3Totals(); }));
    EXPECT_EQ(1, w3.FormsTallied);
    EXPECT_EQ(Money::fromDollars(100), w3.Wages);
    EXPECT_EQ(QString("NJ"), w3.State);
    EXPECT_EQ(QString(ThirdPartySickPayRecap), w3.RecapText);
}

// The notices of the locality boxes: an Indiana locality's balloon while its box has the focus,
// the local tax type's help in the Messages pane; each withdrawn when the focus leaves. A long
// name shows from its start again once its box is left.
TEST_F(W2WindowTest, LocalityNoticesAndLongNamesFollowTheFocus)
{
    struct NoticeLog : BalloonLog
    {
        using BalloonLog::BalloonLog;
        QStringList messages;
        void setMessage(const QString& text) override { messages << text; }
        void clearMessage() override { messages << QStringLiteral("(cleared)"); }
    } log(*main);
    ctx().setShell(&log);
    const auto restore = qScopeGuard([this] { ctx().setShell(main.get()); });
    TW2Window& w = openWindow();
    fillNew(w);
    const auto visit = [&w](const char* control) {
        QWidget* box = w.ControlWidget(control);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    };
    struct Case
    {
        const char* state;
        const char* locality;
        QStringList balloons;
    };
    const QString indiana = "Indiana Locality|Must end with a 2-digit county code, e.g. C-XX, CXX, "
                            "etc.";
    for (const Case& c : {Case{"IN", "edLocal1", {indiana, "|"}},
                          Case{"IN", "edLocal2", {indiana, "|"}}, Case{"OH", "edLocal1", {"|"}}}) {
        SCOPED_TRACE(std::string(c.state) + " " + c.locality);
        const QString slot = QString(c.locality).right(1);
        w.Control<TDBComboBox>("coState" + slot)->setEditText(c.state);
        log.balloons.clear();
        visit(c.locality);
        EXPECT_EQ(log.balloons, c.balloons);
    }
    for (const char* type : {"coLocal1Type", "coLocal2Type"}) {
        log.messages.clear();
        visit(type);
        EXPECT_EQ(log.messages, QStringList({"Depress F1 for codes", "(cleared)"})) << type;
    }

    auto* last = w.Control<TDBEdit>("edLastName");
    const QString name = "WOLFESCHLEGELSTEINER"; // as long as the box takes
    last->setFocus();
    QApplication::processEvents();
    last->setText(name);
    Q_EMIT last->textEdited(name);
    last->end(false);
    w.ControlWidget("edSuffix")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.txForm().fieldByName("LastName").asString(), name);
    EXPECT_EQ(last->cursorPosition(), 0) << "shown from its first character";
}

} // namespace

namespace {

// A message box leaves no child active for a moment; the window's menus, and the keys of their
// items, stay until another child is activated.
TEST_F(W2WindowTest, MenusStayWhileAMessageBoxHasTheFocus)
{
    TW2Window& w = openWindow();
    const auto fileMenuShown = [this] {
        for (QAction* a : main->menuBar()->actions())
            if (a->text() == QLatin1String("&File"))
                return true;
        return false;
    };
    ASSERT_TRUE(fileMenuShown());
    Q_EMIT main->mdiArea()->subWindowActivated(nullptr);
    EXPECT_TRUE(fileMenuShown());
    fillNew(w);
    w.txForm().fieldByName("Wages").setAsMoney(Money::fromDollars(1000));
    auto* wages = w.Control<TDBEdit>("edWages");
    wages->setFocus();
    QTest::keyClick(wages, Qt::Key_F6);
    EXPECT_EQ(Money::fromCents(6200), money(w, "SSTax"));
}

} // namespace
