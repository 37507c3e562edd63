/*
 * These tests drive a TfmFilterDialog through its setters and check the filter text, the memo
 * lines and the enabled state of its buttons. Actions are select a field, pick an operator, set an
 * amount, then accept, reject or refresh. The fixture clears one dialog and gives it four box
 * fields. The table-driven test clears and reloads those fields before every case, so no condition
 * leaks from one case into the next. The last test shows the dialog modally, and a dialog hook
 * types into its controls as a user would and then presses Begin.
 */
#include "taxform/FilterDialog.h"

#include "common/DialogRunner.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Parses a literal amount for the steps below. When Money::parse returns false the expectation
// fails and names the offending text, so a mistyped case value is reported, not silently used.
Money amount(const char* text)
{
    Money value;
    EXPECT_TRUE(Money::parse(QLatin1String(text), value)) << text;
    return value;
}

class FilterTest : public QyTest
{
protected:
    // The fields are given out of order on purpose: Fields() comes back sorted as strings, so
    // "Box10" sorts before "Box2" (Box1, Box10, Box2, Box3).
    FilterTest()
    {
        dialog.ClearFilter();
        dialog.SetFields({"Box2", "Box10", "Box1", "Box3"});
    }
    TfmFilterDialog dialog;
};

TEST_F(FilterTest, ConditionsFilterTextAndMemo)
{
    using Op = TFilterOperator;
    // One scripted action. The field is read by 'A' and 'R', while op and value are read only by
    // 'A'; 'F' and 'V' use no field.
    struct Step
    {
        char action; // A accept, R reject, F refresh, V check "Clear VOID Indicators"
        const char* field = nullptr;
        Op op = Op::Equal;
        const char* value = nullptr;
    };
    // What the dialog must show after all steps of a case: the filter text, the memo lines in
    // order, and whether Begin is enabled.
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        const char* filterText;
        QStringList memo;
        bool begin;
    };
    // With no condition the text is the constant "1 = 0", and Begin is off unless "Clear VOID
    // Indicators" is checked. Accepting Box1 again keeps its first place in the text ("Box1 >
    // 700.25 AND Box3 = 0") but appends a memo line. Only Refresh or Reject rewrites the memo to
    // one line per live condition. Amounts print plainly in the text (1250.5) but as currency in
    // the memo ($1,250.50, negatives in parentheses).
    const Case cases[] = {
        {"nothing", {}, "1 = 0", {}, false},
        {"only clearing the VOID indicators", {{'V'}}, "1 = 0", {}, true},
        {"two conditions in the order accepted",
         {{'A', "Box2", Op::Less, "10"}, {'A', "Box1", Op::GreaterOrEqual, "600"}},
         "Box2 < 10 AND Box1 >= 600",
         {"Box2 < $10.00", "Box1 >= $600.00"},
         true},
        {"a second accept replaces the field's condition, its old line stays",
         {{'A', "Box1", Op::GreaterOrEqual, "600"},
          {'A', "Box3", Op::Equal, "0"},
          {'A', "Box1", Op::Greater, "700.25"}},
         "Box1 > 700.25 AND Box3 = 0",
         {"Box1 >= $600.00", "Box3 = $0.00", "Box1 > $700.25"},
         true},
        {"refresh writes one line per condition",
         {{'A', "Box1", Op::GreaterOrEqual, "600"}, {'A', "Box1", Op::Less, "5"}, {'F'}},
         "Box1 < 5",
         {"Box1 < $5.00"},
         true},
        {"cents and thousands",
         {{'A', "Box10", Op::LessOrEqual, "1250.50"}},
         "Box10 <= 1250.5",
         {"Box10 <= $1,250.50"},
         true},
        {"a negative amount",
         {{'A', "Box1", Op::Less, "-1234567.8"}},
         "Box1 < -1234567.8",
         {"Box1 < ($1,234,567.80)"},
         true},
        {"reject removes the condition and rewrites the memo",
         {{'A', "Box1", Op::GreaterOrEqual, "600"},
          {'A', "Box2", Op::Less, "10"},
          {'A', "Box2", Op::Less, "20"},
          {'R', "Box1"}},
         "Box2 < 20",
         {"Box2 < $20.00"},
         true},
        {"rejecting the last condition",
         {{'A', "Box1", Op::Equal, "1"}, {'R', "Box1"}},
         "1 = 0",
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop reuses the fixture's dialog, so every case starts from a cleared filter and a
        // fresh field list.
        dialog.ClearFilter();
        dialog.SetFields({"Box2", "Box10", "Box1", "Box3"});
        for (const Step& step : c.steps) {
            switch (step.action) {
            case 'A':
                dialog.SelectField(QLatin1String(step.field));
                dialog.SetOperator(step.op);
                dialog.SetValue(amount(step.value));
                dialog.Accept();
                break;
            case 'R':
                dialog.SelectField(QLatin1String(step.field));
                dialog.Reject();
                break;
            case 'F':
                dialog.Refresh();
                break;
            case 'V':
                dialog.SetResetVoids(true);
                break;
            }
        }
        // The text, the memo, its line count and Begin must all agree. The last check ties
        // GetFilterText to FilterText over the stored conditions, so both stay in step.
        EXPECT_EQ(QLatin1String(c.filterText), dialog.GetFilterText());
        EXPECT_EQ(c.memo, dialog.FilterLines());
        EXPECT_EQ(int(c.memo.size()), dialog.FilterLineCount());
        EXPECT_EQ(c.begin, dialog.BeginEnabled());
        EXPECT_EQ(dialog.GetFilterText(), FilterText(dialog.Filter().conditions));
    }
}

TEST_F(FilterTest, ButtonStatesFollowTheFieldAndItsCondition)
{
    EXPECT_EQ(QStringList({"Box1", "Box10", "Box2", "Box3"}), dialog.Fields());
    // With no field selected, the operator buttons, Accept and Reject are all disabled.
    EXPECT_FALSE(dialog.OperatorsEnabled());
    EXPECT_FALSE(dialog.AcceptEnabled());
    EXPECT_FALSE(dialog.RejectEnabled());

    dialog.SelectField("Box1");
    EXPECT_TRUE(dialog.OperatorsEnabled());
    EXPECT_FALSE(dialog.AcceptEnabled()); // no operator yet
    dialog.SetOperator(TFilterOperator::Greater);
    EXPECT_TRUE(dialog.AcceptEnabled());
    // Reject needs a stored condition for the selected field, not just an operator; it turns on
    // only after Accept.
    EXPECT_FALSE(dialog.RejectEnabled());
    dialog.SetValue(amount("600"));
    dialog.Accept();
    EXPECT_TRUE(dialog.RejectEnabled());

    // A field without a condition starts at 0 and keeps the pressed operator.
    dialog.SelectField("Box2");
    EXPECT_EQ(Money(), dialog.Value());
    EXPECT_EQ(TFilterOperator::Greater, dialog.PressedOperator());
    EXPECT_FALSE(dialog.RejectEnabled());
    dialog.SetOperator(TFilterOperator::Less);

    // Back on the field with a condition, its operator and value show again.
    dialog.SelectField("Box1");
    EXPECT_EQ(TFilterOperator::Greater, dialog.PressedOperator());
    EXPECT_EQ(amount("600"), dialog.Value());
    EXPECT_TRUE(dialog.RejectEnabled());

    // ClearFilter empties the field list as well as the conditions. This is why the fixture and
    // the table test call SetFields after it.
    dialog.ClearFilter();
    EXPECT_TRUE(dialog.Fields().isEmpty());
    EXPECT_TRUE(dialog.Conditions().empty());
    EXPECT_FALSE(dialog.PressedOperator());
    EXPECT_FALSE(dialog.ResetVoids());
    EXPECT_FALSE(dialog.BeginEnabled());
}

// The value edit shows two decimals, thousands separators and parentheses for negatives. SetValue
// replaces the text each time, so the cases can run in turn on one dialog.
TEST_F(FilterTest, TheValueEditShowsSeparatorsAndParentheses)
{
    struct Case
    {
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {"0", "0.00"},
        {"1250.5", "1,250.50"},
        {"-1250.5", "(1,250.50)"},
        {"-99999999.99", "(99,999,999.99)"},
    };
    for (const Case& c : cases) {
        dialog.SetValue(amount(c.value));
        EXPECT_EQ(QLatin1String(c.shown), dialog.valueEdit()->text()) << c.value;
    }
}

// The hook returns Rejected, yet the run is expected to end Accepted: the Begin click inside the
// hook decides the result.
TEST_F(FilterTest, TypedByTheUserAndBegun)
{
    dialog.setWindowTitle("1099-MISC Filtering Constraints");
    dialog.SetResetVoids(true); // an earlier use's choice does not carry over
    ScopedDialogHook hook("TfmFilterDialog", [&](QDialog& d) {
        QApplication::setActiveWindow(&d);
        EXPECT_FALSE(dialog.ResetVoids());
        EXPECT_FALSE(dialog.BeginEnabled());
        dialog.SelectField("Box1");
        // Return in the field list moves focus to the value edit, and Return in the value edit
        // accepts the condition.
        QTest::keyClick(dialog.fieldList(), Qt::Key_Return);
        EXPECT_TRUE(dialog.valueEdit()->hasFocus());
        dialog.SetOperator(TFilterOperator::GreaterOrEqual);
        dialog.valueEdit()->selectAll();
        QTest::keyClicks(dialog.valueEdit(), "1,250.50");
        QTest::keyClick(dialog.valueEdit(), Qt::Key_Return);
        // Accepted, and the focus is back on the fields.
        EXPECT_TRUE(dialog.fieldList()->hasFocus());
        EXPECT_EQ(QStringLiteral("1,250.50"), dialog.valueEdit()->text());

        dialog.SelectField("Box3");
        dialog.SetOperator(TFilterOperator::Less);
        dialog.valueEdit()->selectAll();
        // Parentheses typed by the user are read as a negative amount: "(12.5)" becomes -12.5 in
        // the text and ($12.50) in the memo.
        QTest::keyClicks(dialog.valueEdit(), "(12.5)");
        QTest::keyClick(dialog.valueEdit(), Qt::Key_Return);
        dialog.beginButton()->click();
        return QDialog::Rejected;
    });
    ASSERT_EQ(QDialog::Accepted, runDialog(dialog));
    EXPECT_EQ(QStringLiteral("Box1 >= 1250.5 AND Box3 < -12.5"), dialog.GetFilterText());
    EXPECT_EQ(QStringList({"Box1 >= $1,250.50", "Box3 < ($12.50)"}), dialog.FilterLines());
    // The true set before showing was cleared when the dialog opened, and nothing in the hook set
    // it again.
    EXPECT_FALSE(dialog.Filter().resetVoids);
}

} // namespace
