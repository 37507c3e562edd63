/*
 * Runs the 1099-H save rules and token output against a real in-memory return table for client
 * 1001. The fixture opens the table with the Currency CheckSum added as a calculated field, filled
 * through the descriptor's own value function on each calculation. It then inserts a row, applies
 * the rules' insert defaults and fills a complete domestic recipient. Each test edits that one
 * unposted row and asks rules.check or MemberTokenValue about it, and the destructor cancels the
 * row. The cases' figures show CheckSum working out as the sum of the twelve months.
 */
#include "forms/1099/Form1099HRules.h"

#include "core/AppContext.h"
#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/ReturnRules.h"
#include "forms/ReturnTotals.h"
#include "support/TestEnvironment.h"

#include <memory>

namespace {

// Parses a dollar text into Money and fails the test when the text does not parse.
Money dollars(const char* text)
{
    Money amount;
    EXPECT_TRUE(Money::parse(QLatin1String(text), amount)) << text;
    return amount;
}

// A fresh 1099-H table of one client, its rules, and a new domestic return in insert.
class Form1099HRulesTest : public QyTest
{
protected:
    Form1099HRulesTest() : h(*FormDescriptorOf(ftH)), rules(h)
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(h.tableCode)(QStringLiteral("1001")));
        returns = std::make_unique<Table>(db, h.tableCode + QStringLiteral("1001"));
        // Added and wired before open and insert, so the new row already carries a CheckSum, which
        // the first test expects to be 0 rather than null.
        returns->addCalculatedField(QStringLiteral("CheckSum"), FieldType::Currency);
        returns->onCalcFields = [this](Table& row) {
            row.fieldByName("CheckSum")
                .setAsString(h.calculatedFields.front().value(row, TCalcOptions{}));
        };
        returns->open();
        returns->insert();
        // These insert defaults are what put 0 in Months, box 1 and every month, as the first test
        // checks.
        rules.insertDefaults(*returns, QStringLiteral("1001"), {}, false);
        for (const auto& [name, value] : {std::pair{"TIN", "123456789"},
                                          {"Name1", "JOHN Q PUBLIC"},
                                          {"Street", "12 ELM STREET"},
                                          {"State", "IL"}})
            returns->fieldByName(QLatin1String(name)).setAsString(QLatin1String(value));
    }
    // Cancels the row the test left in insert, so nothing is posted.
    ~Form1099HRulesTest() override { returns->cancel(); }

    void setMoney(const char* field, const char* amount)
    {
        returns->fieldByName(QLatin1String(field)).setAsMoney(dollars(amount));
    }

    const TFormDescriptor& h;
    TReturnRules rules;
    Database db;
    std::unique_ptr<Table> returns;
};

TEST_F(Form1099HRulesTest, NewReturnStartsWithNoMonthsAndNothingPaid)
{
    // Months must be 0, not null, straight after insert.
    EXPECT_FALSE(returns->fieldByName("Months").isNull());
    EXPECT_EQ(0, returns->fieldByName("Months").asInteger());
    for (const char* field : {"HCTCAdvance", "Jan", "Jul", "Dec", "CheckSum"}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(returns->fieldByName(field).isNull());
        EXPECT_EQ(Money(), returns->fieldByName(field).asMoney());
    }
    // A fresh row with its defaults and a complete recipient passes every rule.
    EXPECT_EQ(std::nullopt, rules.check(*returns, false));
}

// The months may leave part of box 1 undistributed, never more than box 1; the rule holds for
// a correcting client too, which files no required fields.
TEST_F(Form1099HRulesTest, MonthsMayNotExceedTheAdvancePayments)
{
    struct Case
    {
        const char* name;
        const char* advance;
        std::vector<std::pair<const char*, const char*>> months;
        const char* checkSum;
        bool refused;
    };
    // CheckSum is the sum of the months. 50.00 + 50.01 = 100.01 tops a box 1 of 100.00 by a cent
    // and is refused. -5.00 + 15.00 = 10.00 just meets box 1 and passes.
    const Case cases[] = {
        {"months equal to box 1", "100.00", {{"Jan", "50.00"}, {"Dec", "50.00"}}, "100.00", false},
        {"months below box 1", "100.00", {{"Feb", "60.00"}}, "60.00", false},
        {"one cent more", "100.00", {{"Mar", "50.00"}, {"Nov", "50.01"}}, "100.01", true},
        {"months without box 1", "0.00", {{"Jun", "0.01"}}, "0.01", true},
        {"a negative month", "10.00", {{"Jul", "-5.00"}, {"Aug", "15.00"}}, "10.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every month is zeroed first because the cases share one row, and a month left from an
        // earlier case would join the sum.
        for (const char* month : HctcMonthFields)
            setMoney(month, "0");
        setMoney("HCTCAdvance", c.advance);
        for (const auto& [month, amount] : c.months)
            setMoney(month, amount);
        EXPECT_EQ(dollars(c.checkSum), returns->fieldByName("CheckSum").asMoney());
        // Each case runs both as a normal and as a correcting client, setting CorrectedG and the
        // check argument alike.
        for (const bool correcting : {false, true}) {
            returns->fieldByName("CorrectedG").setAsBool(correcting);
            const RuleResult result = rules.check(*returns, correcting);
            if (!c.refused) {
                EXPECT_EQ(std::nullopt, result);
                continue;
            }
            ASSERT_NE(std::nullopt, result);
            EXPECT_EQ(QString("Out of balance"), result->message);
            EXPECT_EQ(QString("HCTCAdvance"), result->field);
            EXPECT_TRUE(result->caption.isEmpty());
        }
    }
}

// The count of months keeps to its range as a count field of the descriptor, in the save rules
// every type shares.
TEST_F(Form1099HRulesTest, CountOfMonthsRunsFromNoneToTwelve)
{
    struct Case
    {
        const char* name;
        qint64 months;
        bool refused;
    };
    // 0 and 12 are the bounds and both pass. 13 and -1 are refused with a message giving the value
    // and the range 0 to 12.
    const Case cases[] = {{"none", 0, false},
                          {"a year", 12, false},
                          {"thirteen", 13, true},
                          {"below none", -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        returns->fieldByName("Months").setAsInteger(c.months);
        const RuleResult result = rules.check(*returns, false);
        EXPECT_EQ(c.refused, result.has_value());
        if (result) {
            EXPECT_EQ(QString("Months"), result->field);
            EXPECT_EQ(QString("%1 is not a valid value for field 'Months'. The allowed range is "
                              "0 to 12.")
                          .arg(c.months),
                      result->message);
        }
    }
}

// "~2" prints the count right-aligned in two places, and prints a count of none as well.
TEST_F(Form1099HRulesTest, MonthsTokenKeepsItsWidthAndShowsNone)
{
    struct Case
    {
        const char* name;
        qint64 months;
        bool suppressZero;
        const char* text;
    };
    // Even with zeros suppressed, a count of 0 prints as " 0", because the token pads to two
    // places in every case.
    const Case cases[] = {{"none, zeros suppressed", 0, true, " 0"},
                          {"one digit", 7, false, " 7"},
                          {"two digits", 12, true, "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx().prefs.SuppressZero = c.suppressZero;
        returns->fieldByName("Months").setAsInteger(c.months);
        QString value;
        ASSERT_TRUE(MemberTokenValue(*returns, h, QStringLiteral("~2"), value));
        EXPECT_EQ(QString(c.text), value);
    }
    // Set to true so the month token is read with zeros suppressed, whatever the loop left behind.
    ctx().prefs.SuppressZero = true;
    QString value = QStringLiteral("unchanged");
    // A month of zero gives an empty string yet the call still returns true, so true marks a known
    // token rather than drawn text.
    ASSERT_TRUE(MemberTokenValue(*returns, h, QStringLiteral("~3"), value));
    EXPECT_TRUE(value.isEmpty()) << "a month of nothing draws nothing with zeros suppressed";
    // An unknown token returns false.
    EXPECT_FALSE(MemberTokenValue(*returns, h, QStringLiteral("~OA"), value));
}

} // namespace
