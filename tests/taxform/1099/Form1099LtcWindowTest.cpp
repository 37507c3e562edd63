/*
 * Drives the 1099-LTC entry window through TaxFormTest, with auto insert, duplicate TIN alerts and
 * dash suppression turned off. addReturns writes complete policyholder and insured rows from
 * LtcRow values, openWindow shows the window, and startEdit puts the first return into edit
 * through the data source. Tests cover the layout and paired check boxes, F6 switching both
 * address blocks to foreign lines, two-digit years, Copy A and token output, and Form 1096 totals.
 * LtcGroupWindowTest builds its windows from a changed copy of the descriptor's mark groups.
 */
#include "taxform/TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "platform/emf/RecordingPaintDevice.h"
#include "print/GdiPrintJob.h"
#include "print/PrintFormsDialog.h"
#include "taxform/1099/Form1099Window.h"
#include "taxform/DbControls.h"
#include "taxform/TaxPanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

namespace {

// One seeded return: TIN, the void and 1096 summary flags, and boxes 1 and 2 in cents.
struct LtcRow
{
    const char* tin;
    bool isVoid, summary;
    qint64 box1Cents, box2Cents;
};

class LtcWindowTest : public TaxFormTest
{
protected:
    LtcWindowTest()
    {
        SetEntryWindowFactory(ftLTC, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new T1099Window(descriptor);
        });
        // SuppressDashes off is why the insured TIN token below carries dashes.
        ctx().prefs.AutoInsert = false;
        ctx().prefs.DupTINAlert = false;
        ctx().prefs.SuppressDashes = false;
    }
    ~LtcWindowTest() override
    {
        closeAll();
        SetEntryWindowFactory(ftLTC, nullptr);
    }

    // Each row becomes a return for client 1001 named POLICYHOLDER 1 upward, with the same
    // recipient and insured addresses; the insured ZIP 436041234 later prints as 43604-1234.
    void addReturns(std::initializer_list<LtcRow> rows)
    {
        dm->EnsureFormTable("T00T", QString());
        dm->EnsureFormTable("T00T", "1001");
        Table returns(dm->CurrentYear(), "T00T1001");
        returns.open();
        int i = 0;
        for (const LtcRow& r : rows) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("TINType").setAsString("SSN");
            returns.fieldByName("TIN").setAsString(r.tin);
            returns.fieldByName("Name1").setAsString(QString("POLICYHOLDER %1").arg(++i));
            returns.fieldByName("Street").setAsString("1 MAIN ST");
            returns.fieldByName("City").setAsString("AKRON");
            returns.fieldByName("State").setAsString("OH");
            returns.fieldByName("Zip").setAsString("44301");
            returns.fieldByName("InsTIN").setAsString("987654321");
            returns.fieldByName("InsName1").setAsString("MARY PUBLIC");
            returns.fieldByName("InsStreet").setAsString("8 LAKE ST");
            returns.fieldByName("InsCity").setAsString("TOLEDO");
            returns.fieldByName("InsState").setAsString("OH");
            returns.fieldByName("InsZip").setAsString("436041234");
            returns.fieldByName("Void").setAsBool(r.isVoid);
            returns.fieldByName("Summary").setAsBool(r.summary);
            returns.fieldByName("Box1").setAsMoney(Money::fromCents(r.box1Cents));
            returns.fieldByName("Box2").setAsMoney(Money::fromCents(r.box2Cents));
            returns.post();
        }
    }

    T1099Window& openWindow()
    {
        EXPECT_TRUE(open(ftLTC));
        EXPECT_NE(openedWindow<T1099Window>(ftLTC), nullptr);
        openedWindow<T1099Window>(ftLTC)->activateWindow();
        return *openedWindow<T1099Window>(ftLTC);
    }

    // Moves to the first return and asks the data source to start editing, returning whether it
    // could.
    bool startEdit(T1099Window& w)
    {
        w.txForm().first();
        return w.DataSource().autoEdit();
    }
};

TEST_F(LtcWindowTest, OpensAsPolicyholderFormWithoutCombinedFilingBoxes)
{
    addReturns({{"111223333", false, true, 100, 0}});
    T1099Window& w = openWindow();
    EXPECT_EQ(w.Descriptor().formName, QStringLiteral("1099-LTC"));
    // Combined filing and second TIN notice controls are absent for this form, while the date
    // certified edit is present.
    EXPECT_EQ(w.Control<QWidget>("pnCFSP"), nullptr);
    EXPECT_EQ(w.Control<QWidget>("chSecondTINNotice"), nullptr);
    ASSERT_NE(w.Control<QLineEdit>("edCertified"), nullptr);
    EXPECT_EQ(w.Control<TDBCheckBox>("chPerDiem")->text(), QStringLiteral("Per diem"));
}

TEST_F(LtcWindowTest, CheckBoxCaptionsShowWholeInsideTheirBoxes)
{
    addReturns({{"111223333", false, true, 100, 0}});
    T1099Window& w = openWindow();
    struct Case
    {
        const char* name;
        const char* first;
        const char* second; // the partner to its right in the same box; nullptr for none
    };
    const Case cases[] = {
        {"box 3, type of payment", "chPerDiem", "chReimbursed"},
        {"box 5, status of illness", "chChronic", "chTerminal"},
        {"box 4, qualified contract", "chQualified", nullptr},
    };
    // A caption shows whole when the box is wider than the indicator plus the text's advance and
    // lies wholly inside its parent.
    const auto showsWhole = [](const TDBCheckBox* check) {
        const int mark = check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check);
        EXPECT_GT(check->width(), mark + check->fontMetrics().horizontalAdvance(check->text()))
            << check->text().toStdString();
        EXPECT_TRUE(check->parentWidget()->rect().contains(check->geometry()))
            << check->text().toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* first = w.Control<TDBCheckBox>(c.first);
        ASSERT_NE(first, nullptr);
        showsWhole(first);
        if (!c.second)
            continue;
        auto* second = w.Control<TDBCheckBox>(c.second);
        ASSERT_NE(second, nullptr);
        showsWhole(second);
        // Partners share one parent box, and the second starts at or right of the first's right
        // edge.
        EXPECT_EQ(second->parentWidget(), first->parentWidget());
        EXPECT_LE(first->geometry().right(), second->x());
    }
}

TEST_F(LtcWindowTest, TickingOneOfAPairClearsItsPartner)
{
    addReturns({{"111223333", false, true, 100, 0}});
    T1099Window& w = openWindow();
    ASSERT_TRUE(startEdit(w));
    struct Case
    {
        const char* name;
        const char* first;
        const char* second;
        const char* firstField;
        const char* secondField;
    };
    // Clicking the second of a pair must set its field and clear the first's, both in the record
    // and on screen; the second case runs the pair from its other end.
    const Case cases[] = {
        {"type of payment", "chPerDiem", "chReimbursed", "PerDiem", "Reimbursed"},
        {"status of illness", "chTerminal", "chChronic", "Terminal", "Chronic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.Control<TDBCheckBox>(c.first)->click();
        EXPECT_TRUE(w.txForm().fieldByName(c.firstField).asBool());
        w.Control<TDBCheckBox>(c.second)->click();
        EXPECT_TRUE(w.txForm().fieldByName(c.secondField).asBool());
        EXPECT_FALSE(w.txForm().fieldByName(c.firstField).asBool());
        EXPECT_FALSE(w.Control<TDBCheckBox>(c.first)->isChecked());
    }
}

TEST_F(LtcWindowTest, F6InTheInsuredCityBoxSwitchesBothAddressBlocks)
{
    addReturns({{"111223333", false, true, 100, 0}});
    T1099Window& w = openWindow();
    auto* insCity = w.Control<TDBEdit>("edInsCity");
    ASSERT_NE(insCity, nullptr);
    // Width taken in the domestic layout before F6, so the return to domestic can be checked
    // against it.
    const int domesticWidth = insCity->width();
    ASSERT_TRUE(startEdit(w));
    insCity->setFocus();
    // Events are processed so the focus change has taken effect before F6 is sent to the box.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), insCity);

    // F6 sets Foreign, rebinds the insured city box to InsStreet3, hides state and ZIP and widens
    // the box to the street's width; the recipient's city box switches to Street3 as well.
    QTest::keyClick(insCity, Qt::Key_F6);
    EXPECT_TRUE(w.txForm().fieldByName("Foreign").asBool());
    EXPECT_EQ(insCity->fieldName(), QStringLiteral("InsStreet3"));
    EXPECT_TRUE(w.Control<QWidget>("pnInsState")->isHidden());
    EXPECT_TRUE(w.Control<QWidget>("pnInsZipCode")->isHidden());
    EXPECT_EQ(insCity->width(), w.Control<QWidget>("edInsStreet")->width());
    EXPECT_EQ(w.Control<TDBEdit>("edCity")->fieldName(), QStringLiteral("Street3"));
    // The foreign line holds more than a city: none of it may be cut while typing.
    const QString foreignLine = QStringLiteral("LYON 69002 FRANCE RHONE");
    insCity->selectAll();
    QTest::keyClicks(insCity, foreignLine);
    // updateRecord writes the typed text, and the 23-character line must come back whole.
    w.DataSource().updateRecord();
    EXPECT_EQ(w.txForm().fieldByName("InsStreet3").asString().trimmed(), foreignLine);

    QTest::keyClick(insCity, Qt::Key_F6);
    EXPECT_FALSE(w.txForm().fieldByName("Foreign").asBool());
    EXPECT_EQ(insCity->fieldName(), QStringLiteral("InsCity"));
    EXPECT_EQ(w.Control<TTaxPanel>("pnInsCity")->caption(), QStringLiteral("INSURED'S City"));
    EXPECT_FALSE(w.Control<QWidget>("pnInsState")->isHidden());
    EXPECT_EQ(insCity->width(), domesticWidth);
    insCity->selectAll();
    QTest::keyClicks(insCity, "NORTH RIDGEVILLE");
    w.DataSource().updateRecord();
    // Back in domestic mode the city field keeps 13 characters, so "NORTH RIDGEVILLE" is stored as
    // "NORTH RIDGEVI".
    EXPECT_EQ(w.txForm().fieldByName("InsCity").asString().trimmed(),
              QStringLiteral("NORTH RIDGEVI"));
}

TEST_F(LtcWindowTest, AForeignReturnOpensWithBothAddressBlocksAbroad)
{
    addReturns({{"111223333", false, true, 100, 0}});
    {
        // The return is made foreign in the table before opening, so the window must bind both
        // blocks to the foreign lines from the start.
        Table returns(dm->CurrentYear(), "T00T1001");
        returns.open();
        returns.first();
        returns.edit();
        returns.fieldByName("Foreign").setAsBool(true);
        returns.fieldByName("InsStreet3").setAsString("LYON 69002 FRANCE");
        returns.post();
    }
    T1099Window& w = openWindow();
    EXPECT_EQ(w.Control<TDBEdit>("edCity")->fieldName(), QStringLiteral("Street3"));
    EXPECT_EQ(w.Control<TDBEdit>("edInsCity")->fieldName(), QStringLiteral("InsStreet3"));
    EXPECT_TRUE(w.Control<QWidget>("pnInsState")->isHidden());
    EXPECT_TRUE(w.Control<QWidget>("pnInsZipCode")->isHidden());
}

TEST_F(LtcWindowTest, DateCertifiedTakesTwoDigitYearsFrom1950)
{
    addReturns({{"111223333", false, true, 100, 0}});
    T1099Window& w = openWindow();
    auto* edit = w.Control<QLineEdit>("edCertified");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Typing alone puts the table in Edit; "49" is read as 2049, and the edit still shows the
    // two-digit text.
    QTest::keyClicks(edit, "01/02/49");
    EXPECT_EQ(w.txForm().state(), TableState::Edit);
    w.DataSource().updateRecord();
    EXPECT_EQ(w.txForm().fieldByName("Certified").asDate(), QDate(2049, 1, 2));
    EXPECT_EQ(edit->text(), QStringLiteral("01/02/49"));
}

// Copy A prints the date certified as its row places it, and nothing for a return without one.
TEST_F(LtcWindowTest, CopyAPrintsTheDateCertifiedAtItsPlace)
{
    addReturns({{"111223333", false, true, 100, 0}, {"222334444", false, true, 100, 0}});
    usePdfPrinter();
    T1099Window& w = openWindow();
    w.txForm().first();
    ASSERT_TRUE(w.DataSource().autoEdit());
    w.txForm().fieldByName("Certified").setAsDate(QDate(2010, 3, 15));
    w.txForm().post();
    // Prints Copy A twice: the first return by default index carries the date and the second does
    // not.
    for (const bool dated : {true, false}) {
        SCOPED_TRACE(dated ? "dated" : "no date");
        RecordingPaintDevice device(QSize(5100, 6600));
        // Position 0 adds no form offset, so the date lands at x = 600 x 5.9 = 3540 and y = 600 x
        // 3.3 = 1980 less the descent.
        const int descent = printCopyA(w, device, "1099-LTC", 0, [&](TGDIDlg&) {
            w.txForm().setIndexName("IX_DEFAULT");
            w.txForm().first();
            if (!dated)
                w.txForm().next();
        });
        const auto ops = device.ops(PaintOp::Kind::Text);
        const auto date = std::find_if(ops.begin(), ops.end(), [](const PaintOp& op) {
            // The date prints as eight digits with no separators, so it is matched as 03152010.
            return op.text.trimmed() == QLatin1String("03152010");
        });
        ASSERT_EQ(date != ops.end(), dated);
        if (dated) {
            EXPECT_NEAR(date->origin.x(), 600 * ((60 - 1) / 10.0), 1);
            EXPECT_NEAR(date->origin.y(), 600 * (19.8 / 6.0) - descent, 2);
        }
    }
}

TEST_F(LtcWindowTest, InsuredTokensOfThePlainPaperCopies)
{
    addReturns({{"111223333", false, true, 100, 0}});
    T1099Window& w = openWindow();
    w.txForm().first();
    ASSERT_TRUE(w.DataSource().autoEdit());
    w.txForm().fieldByName("PerDiem").setAsBool(true);
    w.txForm().fieldByName("Certified").setAsDate(QDate(2010, 3, 15));
    struct Case
    {
        const char* token;
        const char* value;
    };
    // With box 1 at 100 cents and PerDiem ticked: the TIN shows dashes, the insured lines run ~I.1
    // to ~I.3 with ~I.4 empty, ~3A gives "+" and its partner ~3B gives ",".
    const Case cases[] = {
        {"~ITIN", "987-65-4321"},
        {"~I.1", "MARY PUBLIC"},
        {"~I.2", "8 LAKE ST"},
        {"~I.3", "TOLEDO OH 43604-1234"},
        {"~I.4", ""},
        {"~DATE", "03/15/2010"},
        {"~3A", "+"},
        {"~3B", ","},
        {"~1", "1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        QString value;
        EXPECT_TRUE(w.FormToken(QLatin1String(c.token), value));
        EXPECT_EQ(value.trimmed(), QLatin1String(c.value));
    }
    QString value;
    // ~I.7 is not answered, so FormToken returns false; a cleared date still returns true, with an
    // empty value.
    EXPECT_FALSE(w.FormToken(QStringLiteral("~I.7"), value));
    w.txForm().fieldByName("Certified").clear();
    EXPECT_TRUE(w.FormToken(QStringLiteral("~DATE"), value));
    EXPECT_TRUE(value.isEmpty());
}

// The window applies a group's data whatever the type: here box 3 of 1099-LTC made to qualify
// box 1 as 1099-B's box 2 qualifies its gross proceeds, and to refuse a second mark.
class LtcGroupWindowTest : public LtcWindowTest
{
protected:
    // Copies the LTC descriptor and sets its box 3 group to qualify Box1 with the given message;
    // the factory ignores the descriptor it is passed and builds every window from this copy.
    LtcGroupWindowTest() : form(*FormDescriptorOf(ftLTC))
    {
        for (TMarkGroup& group : form.markGroups)
            if (group.box == QLatin1String("3")) {
                group.amount = QStringLiteral("Box1");
                group.markNeeded = QStringLiteral("Type of payment required");
            }
        SetEntryWindowFactory(
            ftLTC, [this](const TFormDescriptor&) -> TTaxChild* { return new T1099Window(form); });
    }
    // The windows go before the descriptor they show.
    ~LtcGroupWindowTest() override { closeAll(); }
    // Destroyed after this destructor's body but before the base destructor runs its own closeAll.
    TFormDescriptor form;
};

TEST_F(LtcGroupWindowTest, LeavingTheAmountAtZeroClearsTheMarksAndAnAmountNeedsOne)
{
    addReturns({{"111223333", false, true, 100, 0}});
    T1099Window& w = openWindow();
    ASSERT_TRUE(startEdit(w));
    auto* perDiem = w.Control<TDBCheckBox>("chPerDiem");
    auto* box1 = w.Control<QLineEdit>("edBox1");
    ASSERT_TRUE(perDiem && box1);
    struct Case
    {
        const char* name;
        const char* typed;
        bool kept;
    };
    // 25.00 keeps a ticked PerDiem and 0 clears it; focus moves to box 2 so box 1 is left and its
    // value applied before the check.
    const Case cases[] = {{"an amount keeps the mark", "25.00", true}, {"0 clears it", "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!perDiem->isChecked())
            perDiem->click();
        ASSERT_TRUE(w.txForm().fieldByName("PerDiem").asBool());
        box1->setFocus();
        box1->selectAll();
        QTest::keyClicks(box1, c.typed);
        w.Control<QWidget>("edBox2")->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(w.txForm().fieldByName("PerDiem").asBool(), c.kept);
        EXPECT_EQ(perDiem->isChecked(), c.kept);
    }
    // An amount without a mark is refused on saving, with the focus on the first mark.
    box1->setFocus();
    box1->selectAll();
    QTest::keyClicks(box1, "10");
    perDiem->setFocus();
    QApplication::processEvents();
    // Focus leaves box 1 so 10 is applied; the mark is still clear from the 0 case, so saving must
    // fail, stay in Edit and focus PerDiem.
    ASSERT_FALSE(w.txForm().fieldByName("PerDiem").asBool());
    ScriptedPrompter prompts;
    prompts.expectContaining("Error", "Type of payment required", IDOK);
    EXPECT_FALSE(runCommand([&] { w.muMainFileSaveChangesClick(); }));
    EXPECT_EQ(w.txForm().state(), TableState::Edit);
    EXPECT_EQ(QApplication::focusWidget(), perDiem);
}

TEST_F(LtcWindowTest, Form1096FiguresOfTheTotalsPass)
{
    // Counted rows: the first gives 100.00 + 25.50 and the last 1.25, so the amount is 126.75 over
    // 2 forms; the second row is off the 1096 and the third is void.
    addReturns({
        {"000000012", false, true, 10000, 2550}, // both boxes are amounts of box 5
        {"111223333", false, false, 5000, 0},    // not for the 1096: tallied, not transmitted
        {"999999999", true, true, 100000, 1000}, // void never counts
        {"222334444", false, true, 0, 125},
    });
    T1099Window& w = openWindow();
    w.setTotalsFor1096(true);
    EXPECT_TRUE(runCommand([&] { w.muMainFileTotalsClick(); }));
    EXPECT_EQ(w.passTotals().formCount, 2);
    EXPECT_EQ(w.passTotals().amount, Money::fromCents(10000 + 2550 + 125));
    EXPECT_EQ(w.passTotals().federal, Money());
    EXPECT_EQ(w.txForm().state(), TableState::Browse);
}

} // namespace
