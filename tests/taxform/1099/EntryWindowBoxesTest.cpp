// The information returns' windows as their forms lay them out: where the focus is when a
// window opens, whom the payer's memo says a click edits, the years a date box's calendar lists,
// and the captions and signs that follow the focus.
#include "FamilyWindowFixture.h"

#include "support/FormTypeParamName.h"

#include "taxform/DbControls.h"
#include "taxform/TaxPanel.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include <utility>
#include <vector>

namespace entryboxes {

struct OpeningCase
{
    const char* name;
    int formType;
    const char* focused;
    const char* memoHint;
};

const OpeningCase kOpenings[] = {
    {"Acquisition", ftA, "edTIN", "Click here to edit LENDER information|"},
    {"Proceeds", ftB, "coTINType", "Click here to edit PAYER information|"},
    {"Cancellation", ftC, "coTINType", "Click here to edit CREDITOR information|"},
    {"CorporateControl", ftCAP, "edTIN", "Click here to edit CORPORATE information|"},
    {"Dividends", ftDIV, "edTIN", "Click here to edit PAYER information|"},
};

class OpeningTest : public TypeWindowTest, public ::testing::WithParamInterface<OpeningCase>
{
protected:
    OpeningTest() : TypeWindowTest(GetParam().formType) {}
};

// The window opens with the focus in the box its form names, and the payer's memo, which covers
// its box, names whom a click edits.
TEST_P(OpeningTest, FocusAndPayerHint)
{
    T1099Window& w = openWindow();
    ASSERT_NE(w.focusWidget(), nullptr);
    EXPECT_EQ(w.focusWidget()->objectName(), GetParam().focused);
    auto* memo = w.findChild<QPlainTextEdit*>("memoClientInformation");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->property("hint").toString(), GetParam().memoHint);
}

INSTANTIATE_TEST_SUITE_P(Types, OpeningTest, ::testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

struct CalendarCase
{
    const char* name;
    int formType;
    const char* control;
    int first, last; // the years the calendar lists
};

const CalendarCase kCalendars[] = {
    {"AcquisitionDate", ftA, "edAcquired", 2009, 2011},
    {"SaleDate", ftB, "edSale", 2009, 2011},
    {"CancellationDate", ftC, "edCanceled", 2009, 2011},
    {"ExchangeDate", ftCAP, "edBox1", 2009, 2011},
    {"CertifiedDate", ftLTC, "edCertified", 1998, 2011},
    {"OccupiedFrom", ft1098, "edFrom", 2010, 2010},
    {"OccupiedTo", ft1098, "edTo", 2010, 2010},
    {"ContributionDate", ft1098C, "edBox1", 2010, 2011},
    {"VehicleSaleDate", ft1098C, "edBox4b", 2010, 2011},
    {"DateWon", ftW2G, "edBox4", 1992, 2011},
};

class CalendarTest : public TypeWindowTest, public ::testing::WithParamInterface<CalendarCase>
{
protected:
    CalendarTest() : TypeWindowTest(GetParam().formType) {}
};

// The year button lists the years from the one the form names, one under the other, through the
// latest the box takes (the year after the tax year for a box without a latest day).
TEST_P(CalendarTest, ListsTheYearsTheFormNames)
{
    T1099Window& w = openWindow();
    auto* date = w.Control<TDBDateEdit>(GetParam().control);
    ASSERT_NE(date, nullptr);
    auto* list = date->calendar()->findChild<QListWidget*>("yearList");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    EXPECT_EQ(list->item(0)->text(), QString::number(GetParam().first));
    EXPECT_EQ(list->item(list->count() - 1)->text(), QString::number(GetParam().last));
    EXPECT_EQ(list->count(), GetParam().last - GetParam().first + 1);
}

INSTANTIATE_TEST_SUITE_P(Types, CalendarTest, ::testing::ValuesIn(kCalendars),
                         [](const auto& info) { return std::string(info.param.name); });

using LtcDateBoxTest = TypeWindowOf<ftLTC>;

// The date box shows a date of its picture whole beside the calendar's button: the end of the
// text stands as far from its start as the text is wide, nothing scrolled out of sight.
TEST_F(LtcDateBoxTest, TheDateBoxShowsItsPictureWhole)
{
    T1099Window& w = openWindow();
    auto* date = w.Control<TDBDateEdit>("edCertified");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->placeholderText(), "MM/DD/YY");
    const QString text = "12/31/10";
    date->setText(text);
    date->setCursorPosition(0);
    const int start = date->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    date->setCursorPosition(int(text.size()));
    const int end = date->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    EXPECT_EQ(end - start, QFontMetrics(date->font()).horizontalAdvance(text));
}

using PensionWindowTest = TypeWindowOf<ftR>;

// Box 2b's arrow points at its check box that has the focus and is gone when neither has it.
TEST_F(PensionWindowTest, Box2bArrowFollowsTheFocus)
{
    T1099Window& w = openWindow();
    auto* arrow = w.findChild<QLabel*>("lb2bDirection");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->parentWidget()->objectName(), "pn2b");
    EXPECT_TRUE(arrow->text().isEmpty());
    struct Step
    {
        const char* control;
        const char* arrow;
    };
    for (const Step& step :
         {Step{"chTaxableAmount", "\u21D0"}, Step{"chTotalDistribution", "\u21D2"}}) {
        SCOPED_TRACE(step.control);
        QWidget* box = w.ControlWidget(step.control);
        ASSERT_NE(box, nullptr);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        EXPECT_EQ(arrow->text(), QString::fromUtf8(step.arrow));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        EXPECT_TRUE(arrow->text().isEmpty());
    }
}

// The payer's box as the form captions it, its five lines of memo at 10 points, and box 2b's
// check boxes captioned on two lines.
TEST_F(PensionWindowTest, CaptionsAndPayerMemoAsTheFormHasThem)
{
    dm->Client.setIndexName("CLIENT");
    ASSERT_TRUE(dm->Client.findKey({"1001"}));
    dm->Client.edit();
    using Value = std::pair<const char*, const char*>;
    for (const Value& value :
         {Value{"Name1", "ACME PENSION PLAN"}, Value{"Name2", "RETIREMENT TRUST"},
          Value{"Street1", "100 INDUSTRIAL PKWY"}, Value{"Street2", "SUITE 200"},
          Value{"City", "SPRINGFIELD"}, Value{"State", "IL"}, Value{"Zip", "62701"}})
        dm->Client.fieldByName(value.first).setAsString(value.second);
    dm->Client.post();
    T1099Window& w = openWindow();
    auto* payer = w.Control<TTaxPanel>("pnPayerInformation");
    ASSERT_NE(payer, nullptr);
    EXPECT_EQ(payer->caption(), "PAYER'S name, street address, city, state, and ZIP code");
    auto* memo = w.findChild<QPlainTextEdit*>("memoClientInformation");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText().split('\n').size(), 5);
    EXPECT_EQ(memo->font().pointSize(), 10);
    EXPECT_EQ(w.Control<TTaxPanel>("pnDistCode")->caption(), "7 Distribution code");
    EXPECT_EQ(w.Control<TTaxPanel>("pn2b")->caption(), "2b");
    EXPECT_EQ(w.Control<TDBCheckBox>("chTaxableAmount")->text(), "Taxable amount\nnot determined");
    EXPECT_EQ(w.Control<TDBCheckBox>("chTotalDistribution")->text(), "Total\nDistribution");
}

using TuitionWindowTest = TypeWindowOf<ftQ>;

// The distribution code's box points to the help while its edit has the focus.
TEST_F(TuitionWindowTest, DistributionCodeCaptionNamesTheHelpWhileFocused)
{
    T1099Window& w = openWindow();
    auto* box = w.Control<TTaxPanel>("pnDistCode");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption(), "Distribution Code");
    QWidget* code = w.ControlWidget("edDistCode");
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(code, &in);
    EXPECT_EQ(box->caption(), "F1 for Distribution Codes");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(code, &out);
    EXPECT_EQ(box->caption(), "Distribution Code");
}

class WholeControlsTest : public TypeWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    WholeControlsTest() : TypeWindowTest(GetParam()) {}
};

TEST_P(WholeControlsTest, EveryControlLiesWholeInItsBox)
{
    // The first-use notice is not shown for 3921 and 3922.
    T1099Window& w = openWindow(GetParam() != ft3921 && GetParam() != ft3922);
    expectControlsWholeInTheirBoxes(w);
}

// The types whose windows are the information returns' (the wage statements have their own).
std::vector<int> informationReturnTypes()
{
    std::vector<int> types;
    for (int type = 0; type < ReturnTypeCount; ++type)
        if (type != ftW2 && type != ftW2C)
            types.push_back(type);
    return types;
}

INSTANTIATE_TEST_SUITE_P(Types, WholeControlsTest, ::testing::ValuesIn(informationReturnTypes()),
                         FormTypeParamName);

// The correction's hand, shown while a correction is inserted, has a place of its own: no
// control of the window (a drop-down's arrow, the start of a TIN, a check box) lies under it.
void expectLocatorCoversNoControl(const QWidget& window)
{
    const auto* locator = window.findChild<QLabel*>(QStringLiteral("Locator"));
    ASSERT_NE(locator, nullptr);
    ASSERT_TRUE(locator->isVisibleTo(&window));
    const auto placeOf = [&](const QWidget& widget) {
        return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    };
    const QRect hand = placeOf(*locator);
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QWidget* parent = control->parentWidget();
        const bool onTheForm =
            parent == locator->parentWidget() || qobject_cast<const TTaxPanel*>(parent);
        if (!onTheForm || control == locator || qobject_cast<const QLabel*>(control) ||
            qobject_cast<const TTaxPanel*>(control) || !control->isVisibleTo(&window))
            continue;
        EXPECT_FALSE(hand.intersects(placeOf(*control)))
            << control->objectName().toStdString() << " under the hand at " << hand.x() << ","
            << hand.y();
    }
}

// A client that files corrections for a source filer, entering a new return: the window shows
// the hand that fetches the return to be corrected.
class CorrectionHandTest : public TypeWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    CorrectionHandTest() : TypeWindowTest(GetParam())
    {
        dm->Client.edit();
        dm->Client.fieldByName("CorrectedReturns").setAsBool(true);
        dm->Client.fieldByName("SourceId").setAsString("2002");
        dm->Client.post();
    }
};

TEST_P(CorrectionHandTest, TheHandCoversNoControl)
{
    // A correcting client is not shown the first-use notice.
    T1099Window& w = openWindow(false);
    ASSERT_TRUE(runCommand([&] { w.muMainFileNewClick(); }));
    expectLocatorCoversNoControl(w);
    w.txForm().cancel();
}

INSTANTIATE_TEST_SUITE_P(Types, CorrectionHandTest, ::testing::ValuesIn(informationReturnTypes()),
                         FormTypeParamName);

} // namespace entryboxes
