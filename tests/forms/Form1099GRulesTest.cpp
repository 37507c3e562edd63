// What 1099-G has of its own over a row: the year that a refund needs, the years box 3 takes,
// and the For filer's use amount as the print-and-mail text.
#include "forms/1099/Form1099GRules.h"

#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "forms/ReturnTotals.h"
#include "support/TestEnvironment.h"

#include <memory>

namespace {

// Parses a dollar text into Money. A text that fails to parse fails the test through EXPECT_TRUE,
// and the default-constructed Money is returned as it stands.
Money dollars(const char* text)
{
    Money money;
    EXPECT_TRUE(Money::parse(QLatin1String(text), money)) << text;
    return money;
}

// Each test gets its own in-memory database holding a 1099-G return table for client 1001, named
// from the descriptor's table code plus the client id. The rules object is built over the same
// descriptor.
class Form1099GRulesTest : public QyTest
{
protected:
    // g must stay declared before rules, as it is, because rules is built from g here and members
    // initialize in declaration order.
    Form1099GRulesTest() : g(*FormDescriptorOf(ftG)), rules(g)
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(g.tableCode)("1001"));
        returns = std::make_unique<Table>(db, g.tableCode + "1001");
        returns->open();
    }

    // A new return with a complete domestic recipient.
    void start(const char* box2, const char* box3)
    {
        // Drops any row still in insert from the previous case before starting another, so a case
        // never inherits values from an unposted row of the case before.
        returns->cancel();
        returns->insert();
        // Box3 goes in as text with the recipient fields, which is how the blank-year case can
        // hold four spaces. Box2 is set apart as Money.
        const std::pair<const char*, const char*> values[] = {
            {"TINType", "SSN"},          {"TIN", "123456789"}, {"Name1", "JOHN Q PUBLIC"},
            {"Street", "12 ELM STREET"}, {"State", "IL"},      {"Box3", box3}};
        for (const auto& [name, value] : values)
            returns->fieldByName(QLatin1String(name)).setAsString(QLatin1String(value));
        returns->fieldByName("Box2").setAsMoney(dollars(box2));
    }

    const TFormDescriptor& g;
    TReturnRules rules;
    Database db;
    std::unique_ptr<Table> returns;
};

TEST_F(Form1099GRulesTest, RefundNeedsItsYear)
{
    struct Case
    {
        const char* name;
        const char* box2;
        const char* box3;
        bool corrections; // the client files corrections only (the rule holds for it too)
        bool refused;
    };
    // A refund here is any Box2 above zero, down to a single cent. 0 and -5.00 need no year, and
    // four blanks count as no year at all.
    const Case cases[] = {
        {"no refund, no year", "0", "", false, false},
        {"a refund without its year", "10.00", "", false, true},
        {"a cent of refund without its year", "0.01", "", false, true},
        {"a year of blanks is none", "10.00", "    ", false, true},
        {"a refund with its year", "10.00", "2008", false, false},
        {"a negative refund asks no year", "-5.00", "", false, false},
        {"a correcting client's refund needs it too", "10.00", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.box2, c.box3);
        // A correcting client both marks the row CorrectedG and passes true to check, so the
        // refusal is shown to hold with both signals set.
        if (c.corrections)
            returns->fieldByName("CorrectedG").setAsBool(true);
        const RuleResult result = rules.check(*returns, c.corrections);
        // ASSERT ends the case before result is dereferenced when the expected refusal is missing.
        ASSERT_EQ(c.refused, result.has_value());
        if (c.refused) {
            EXPECT_EQ(QString("Enter the tax year for which the refund, credit, or offset was "
                              "issued"),
                      result->message);
            EXPECT_EQ(QString("Box3"), result->field);
        }
    }
}

// The figures of Form 1096 from the tally in its mode: the returns marked for it and not void.
TEST_F(Form1099GRulesTest, Form1096FiguresOfATally)
{
    struct Row
    {
        const char* tin;
        bool isVoid;
        bool summary;
        const char* box1;
        const char* box2;
        const char* box4;
        const char* box9;
        const char* blankBox;
    };
    // Worked 1096 figures use rows 1 and 2 only, since row 3 is void and row 4 is unmarked. That
    // gives a count of 2, a federal total from box 4 of 10.00 + 2.50 = 12.50, and boxes 1, 2 and 9
    // of 100 + 20 + 1 + 50 = 171.00. BlankBox's 5.00 stays out.
    const Row rows[] = {
        {"111111111", false, true, "100.00", "20.00", "10.00", "1.00", "5.00"},
        {"222222222", false, true, "50.00", "0", "2.50", "0", "0"},
        {"333333333", true, true, "1000.00", "0", "99.00", "0", "0"}, // void
        {"444444444", false, false, "7.00", "0", "1.00", "0", "0"},   // not for the 1096
    };
    for (const Row& r : rows) {
        // Every row carries the year 2008, so row 1's 20.00 refund has its year.
        start(r.box2, "2008");
        returns->fieldByName("TIN").setAsString(r.tin);
        returns->fieldByName("Void").setAsBool(r.isVoid);
        returns->fieldByName("Summary").setAsBool(r.summary);
        returns->fieldByName("Box1").setAsMoney(dollars(r.box1));
        returns->fieldByName("Box4").setAsMoney(dollars(r.box4));
        returns->fieldByName("Box9").setAsMoney(dollars(r.box9));
        returns->fieldByName("BlankBox").setAsMoney(dollars(r.blankBox));
        returns->post();
    }
    const TTally for1096 = TallyReturns(*returns, g, true);
    EXPECT_EQ(2, for1096.count);
    EXPECT_EQ(dollars("12.50"), for1096.federal);
    // Boxes 1, 2 and 9; neither the federal tax nor the filer's own box.
    EXPECT_EQ(dollars("171.00"), for1096.amountTotal);
    // The TIN hash is the sum of the counted TINs read as numbers.
    EXPECT_EQ(111111111 + 222222222, for1096.tinHash);

    // Without the 1096 mode, the unmarked row 4 joins but void row 3 still stays out. That gives a
    // count of 3, federal 12.50 + 1.00 = 13.50, and amounts 171.00 + 7.00 = 178.00.
    const TTally all = TallyReturns(*returns, g, false);
    EXPECT_EQ(3, all.count);
    EXPECT_EQ(dollars("13.50"), all.federal);
    EXPECT_EQ(dollars("178.00"), all.amountTotal);
}

TEST(Form1099GRules, TaxYearMaskFollowsTheRange)
{
    struct Case
    {
        const char* name;
        TTaxYearRange years;
        const char* mask;
        const char* hint;
    };
    // When the range sits in one decade, the mask lists each allowed last digit in braces, so 2003
    // to 2007 gives 200{3,4,5,6,7}. A range crossing a decade falls back to four digit places. The
    // hint text follows the range either way.
    const Case cases[] = {
        {"the program's own years", Form1099GTaxYears(), "200{0,1,2,3,4,5,6,7,8,9}",
         "Valid range: 2000 through 2009~(if applicable)|"},
        {"a part of a decade",
         {2003, 2007},
         "200{3,4,5,6,7}",
         "Valid range: 2003 through 2007~(if applicable)|"},
        {"across two decades: any four digits",
         {2001, 2011},
         "####",
         "Valid range: 2001 through 2011~(if applicable)|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QString(c.mask), Form1099GTaxYearMask(c.years));
        EXPECT_EQ(QString(c.hint), Form1099GTaxYearHint(c.years));
    }
}

TEST(Form1099GRules, PrintMailBlankBox)
{
    struct Case
    {
        const char* amount;
        const char* text;
    };
    // Of the amounts tried, only those above zero and below 1000.00 give text. 0.50 drops its
    // leading zero, 100 gains two decimals and 1.005 comes out as 1.01. 1000.00, 0 and negatives
    // all give an empty string.
    const Case cases[] = {
        {"12.50", "INTEREST 12.50"},
        {"0.50", "INTEREST .50"},
        {"999.99", "INTEREST 999.99"},
        {"1000.00", ""},
        {"0", ""},
        {"-3.00", ""},
        {"1.005", "INTEREST 1.01"},
        {"100", "INTEREST 100.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(QString(c.text), Form1099GPrintMailBlankBox(dollars(c.amount)));
    }
}

} // namespace
