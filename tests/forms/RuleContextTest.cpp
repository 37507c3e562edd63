// The rule context: what a type's rules read of the client's row, the tax year and the
// window's run, and the save rules, defaults and calculated fields that read it.
#include "forms/RuleContext.h"

#include "ReturnRowFixture.h"
#include "core/FormTypeTable.h"
#include "core/Money.h"

namespace {

// A 1098 rule of a cooperative: a shareholder's shares are read against the client's own
// total, which only a client with shares of a cooperative has.
RuleResult sharesWithinTheCooperative(Table& row, const TRuleContext& context)
{
    const double total = context.clientNumber(QStringLiteral("T98TotalShares"));
    if (total > 0 && row.fieldByName(QStringLiteral("TotalShares")).asFloat() > total)
        return TRefusal{QStringLiteral("Total shares is not acceptable"),
                        QStringLiteral("TotalShares")};
    return std::nullopt;
}

// The 1098's own defaults: the whole tax year occupied, and all of the maintenance paid.
void occupiedTheWholeYear(Table& row, const TRuleContext& context)
{
    row.fieldByName(QStringLiteral("OwnedFrom")).setAsDate(context.yearStart());
    row.fieldByName(QStringLiteral("OwnedTo")).setAsDate(context.yearEnd());
    row.fieldByName(QStringLiteral("MntPaidPct")).setAsFloat(100);
}

// The client's own line of the form: a calculated field that reads a setting of the client
// and leaves it out while Verify walks the returns.
QString ownershipLine(Table& row, const TCalcOptions& options)
{
    if (options.context.verifying() ||
        !options.context.clientFlag(QStringLiteral("T98PrintOwnership")))
        return QString();
    return row.fieldByName(QStringLiteral("Apartment")).asString().trimmed();
}

// Client C1 and its 1098 returns, under a 1098 descriptor with the rules above.
class RuleContextTest : public ReturnRowTest
{
protected:
    RuleContextTest()
    {
        TFormDescriptor d = *FormDescriptorOf(ft1098);
        d.ownRule = &sharesWithinTheCooperative;
        d.ownDefaults = &occupiedTheWholeYear;
        use(std::move(d));
    }
    void setClient(bool corrections, double totalShares, bool printOwnership = false)
    {
        ReturnRowTest::setClient({{"CorrectedReturns", corrections},
                                  {"T98TotalShares", totalShares},
                                  {"T98PrintOwnership", printOwnership}});
    }
};

TEST_F(RuleContextTest, ReadsTheClientsRowOrNothingWithoutOne)
{
    setClient(true, 120.5, true);
    const TRuleContext context = TRuleContext::ofClient(*client, TRuleContext::Run::Verifying);
    EXPECT_TRUE(context.correctsReturns);
    EXPECT_TRUE(context.verifying());
    EXPECT_FALSE(context.importing());
    EXPECT_DOUBLE_EQ(context.clientNumber("T98TotalShares"), 120.5);
    EXPECT_TRUE(context.clientFlag("T98PrintOwnership"));
    EXPECT_EQ(context.clientText("Id"), QStringLiteral("C1"));
    // A field the client's row lacks reads as nothing.
    EXPECT_FALSE(context.clientFlag("NoSuchField"));
    EXPECT_EQ(context.taxYear, 2010);
    EXPECT_EQ(context.yearStart(), QDate(2010, 1, 1));
    EXPECT_EQ(context.yearEnd(), QDate(2010, 12, 31));

    const TRuleContext none;
    EXPECT_FALSE(none.correctsReturns);
    EXPECT_EQ(none.run, TRuleContext::Run::Entry);
    EXPECT_DOUBLE_EQ(none.clientNumber("T98TotalShares"), 0);
    EXPECT_TRUE(none.clientText("Id").isEmpty());
}

TEST_F(RuleContextTest, TheSaveReadsTheClientsCorrectionFlagAndItsOwnSettings)
{
    struct Case
    {
        const char* name;
        bool corrections;
        double clientShares;
        double shares;
        bool correctedG;
        const char* refusal; // nullptr: saved
    };
    const char* const correction = "You must specify either a type \"G\" or type \"C\" correction";
    const Case cases[] = {
        {"no cooperative: any shares", false, 0, 500, false, nullptr},
        {"the cooperative's shares", false, 100, 100, false, nullptr},
        {"one share beyond the cooperative's", false, 100, 101, false,
         "Total shares is not acceptable"},
        {"a correcting client's return is a correction", true, 100, 10, false, correction},
        {"a correcting client's correction", true, 100, 10, true, nullptr},
        {"a correcting client's shares are read too", true, 100, 101, true,
         "Total shares is not acceptable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setClient(c.corrections, c.clientShares);
        start({{"TotalShares", c.shares}, {"CorrectedG", c.correctedG}});
        expectRefusal(save(), QLatin1String(c.refusal));
    }
}

TEST_F(RuleContextTest, ANewReturnTakesTheOwnDefaultsOfTheTaxYear)
{
    setClient(false, 0);
    start({}, TRuleContext::Run::Importing);
    EXPECT_EQ(returns->fieldByName("OwnedFrom").asDate(), QDate(2010, 1, 1));
    EXPECT_EQ(returns->fieldByName("OwnedTo").asDate(), QDate(2010, 12, 31));
    EXPECT_DOUBLE_EQ(returns->fieldByName("MntPaidPct").asFloat(), 100);
    // The shared defaults are there besides.
    EXPECT_EQ(returns->fieldByName("TINType").asString(), QStringLiteral("SSN"));
}

TEST_F(RuleContextTest, ACalculatedFieldReadsTheClientAndTheRun)
{
    struct Case
    {
        const char* name;
        bool printOwnership;
        TRuleContext::Run run;
        const char* line;
    };
    const Case cases[] = {
        {"the client prints the ownership", true, TRuleContext::Run::Entry, "4B"},
        {"the client does not", false, TRuleContext::Run::Entry, ""},
        {"left out while Verify walks", true, TRuleContext::Run::Verifying, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setClient(false, 100, c.printOwnership);
        start();
        returns->fieldByName("Apartment").setAsString("4B");
        const TCalcOptions options{.context = TRuleContext::ofClient(*client, c.run)};
        EXPECT_EQ(ownershipLine(*returns, options), QLatin1String(c.line));
    }
}

} // namespace
