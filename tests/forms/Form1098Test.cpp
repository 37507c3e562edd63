// What 1098 has of its own over a row: the cooperative's rules, which read the client and the
// tax year, the box-5 lines, the apportionment of the cooperative's totals and the text import's
// checks of a line.
#include "ReturnRowFixture.h"

#include "core/Money.h"
#include "forms/1098/Form1098Rules.h"
#include "forms/ReturnCorrection.h"
#include "forms/ReturnTextImport.h"

#include <QBuffer>

namespace {

QVariant cooperativeMoney(qint64 cents)
{
    return QVariant::fromValue(Money::fromCents(cents));
}

// Each test starts rows of the 1098 table through the fixture's start and save. Call cooperative
// before start wherever the client's shares matter, since the rules read the client through
// context.
class Form1098Test : public ReturnRowTest
{
protected:
    Form1098Test() { use(*FormDescriptorOf(ft1098)); }

    // A cooperative of the given total shares (none: no cooperative) and its yearly totals.
    void cooperative(double shares, bool printOwnership = false)
    {
        // The four yearly totals are 100,000.00 of interest, 20,000.00 of real estate taxes,
        // 5,000.00 of amortization and 1,000.00 of capital reserve, and every apportioned amount
        // below is worked from them. Shares of 0 leave the client with no cooperative.
        setClient({{"T98TotalShares", shares},
                   {"T98MortgageInterest", cooperativeMoney(10000000)},
                   {"T98RealEstateTaxes", cooperativeMoney(2000000)},
                   {"T98Amortization", cooperativeMoney(500000)},
                   {"T98CapitalReserve", cooperativeMoney(100000)},
                   {"T98PrintOwnership", printOwnership},
                   {"TaxYear", "2010"}});
    }
    // The context is built from the current client, so take it again after each setClient or
    // cooperative call rather than keeping an old one.
    TRuleContext context() const { return TRuleContext::ofClient(*client); }
};

TEST_F(Form1098Test, ANewReturnCoversTheWholeYearAndTheWholeMaintenance)
{
    Table& row = start();
    // A fresh row spans 2010 from its first day to its last. Both ends count, so
    // Form1098DaysOccupied gives 365 rather than 364.
    EXPECT_EQ(row.fieldByName("OwnedFrom").asDate(), QDate(2010, 1, 1));
    EXPECT_EQ(row.fieldByName("OwnedTo").asDate(), QDate(2010, 12, 31));
    EXPECT_EQ(row.fieldByName("MntPaidPct").asFloat(), 100);
    EXPECT_EQ(row.fieldByName("TotalShares").asFloat(), 0);
    EXPECT_EQ(Form1098DaysOccupied(row), 365);
}

// With the repeated city line a cooperative's new return repeats the last street too: its
// shareholders live at one address.
TEST_F(Form1098Test, ACooperativesNewReturnRepeatsTheLastStreet)
{
    TLastAddress last;
    last.street = "100 PARK AVE";
    last.city = "NEW YORK";
    // A client with no cooperative (0 shares) and a cooperative of 1000 shares go through the same
    // steps. The city is repeated in both passes and the street only in the second.
    for (const double shares : {0.0, 1000.0}) {
        SCOPED_TRACE(shares);
        cooperative(shares);
        // The row left by the previous pass is cancelled before appending, so each pass fills a
        // record of its own.
        returns->cancel();
        returns->append();
        // The true argument asks for the repeated city line, which is what brings the street along
        // for a cooperative.
        TReturnRules(form).insertDefaults(*returns, "C1", last, true, context());
        EXPECT_EQ(returns->fieldByName("City").asString(), "NEW YORK");
        EXPECT_EQ(returns->fieldByName("Street").asString(),
                  shares > 0 ? QString("100 PARK AVE") : QString());
    }
}

// The period, shares and percentage hold only for a cooperative; each refusal names its box.
TEST_F(Form1098Test, TheCooperativesBoxesAreCheckedOnSaving)
{
    // These are the three refusal texts a case may expect. The field named beside each is where
    // the save puts the focus.
    const char* const period = "Period of occupancy is not acceptable";
    const char* const shares = "Total shares is not acceptable";
    const char* const percentage = "Percentage of maintenance paid is not acceptable";
    struct Case
    {
        const char* name;
        double clientShares;
        Values values;
        const char* refusal; // nullptr: saved
        const char* field;
    };
    // A 1000-share cooperative accepts 0 through 1000 shares and up to 100 percent. A period that
    // ends in the following year still names OwnedFrom as its field. With both the period and the
    // shares bad, the period is reported.
    const Case cases[] = {
        {"the whole year", 1000, {}, nullptr, nullptr},
        {"one day",
         1000,
         {{"OwnedFrom", QDate(2010, 12, 31)}, {"OwnedTo", QDate(2010, 12, 31)}},
         nullptr,
         nullptr},
        {"to before from",
         1000,
         {{"OwnedFrom", QDate(2010, 7, 1)}, {"OwnedTo", QDate(2010, 6, 30)}},
         period,
         "OwnedFrom"},
        {"from in the year before",
         1000,
         {{"OwnedFrom", QDate(2009, 12, 31)}},
         period,
         "OwnedFrom"},
        {"to in the year after", 1000, {{"OwnedTo", QDate(2011, 1, 1)}}, period, "OwnedFrom"},
        {"all the shares", 1000, {{"TotalShares", 1000.0}}, nullptr, nullptr},
        {"a share more", 1000, {{"TotalShares", 1001.0}}, shares, "TotalShares"},
        {"fewer than none", 1000, {{"TotalShares", -1.0}}, shares, "TotalShares"},
        {"a hundred percent", 1000, {{"MntPaidPct", 100.0}}, nullptr, nullptr},
        {"a hundred and one", 1000, {{"MntPaidPct", 101.0}}, percentage, "MntPaidPct"},
        {"the period before the shares",
         1000,
         {{"OwnedTo", QDate(2011, 1, 1)}, {"TotalShares", 1001.0}},
         period,
         "OwnedFrom"},
        {"no cooperative: nothing of it is checked",
         0,
         {{"OwnedTo", QDate(2011, 1, 1)}, {"TotalShares", 1001.0}, {"MntPaidPct", 101.0}},
         nullptr,
         nullptr},
    };
    // Each case sets up its own client before start, so the row's defaults and the save's checks
    // see that case's shares.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cooperative(c.clientShares);
        start(c.values);
        // Empty message and field strings mean the save must succeed.
        expectRefusal(save(), c.refusal ? QLatin1String(c.refusal) : QString(),
                      c.field ? QLatin1String(c.field) : QString());
    }
}

TEST_F(Form1098Test, BoxFiveTakesTheApportionedAmountsAndTheOwnershipInItsEmptyLines)
{
    struct Case
    {
        const char* name;
        Values values;
        bool printOwnership;
        QStringList lines;
    };
    // Typed lines are trimmed and keep their places. The amounts fill the empty lines in order,
    // and a negative amount is written in parentheses, so -1250 cents becomes ($12.50). The
    // ownership line comes after the amounts. When all four lines are typed, the amounts are
    // dropped.
    const Case cases[] = {
        {"typed lines only",
         {{"Desc1", " FIRST "}, {"Desc3", "THIRD"}},
         false,
         {"FIRST", "", "THIRD", ""}},
        {"amounts in the empty lines",
         {{"Desc2", "SECOND"},
          {"RETax", cooperativeMoney(123456)},
          {"CapitalReserve", cooperativeMoney(-1250)}},
         false,
         {"R/E TAXES $1,234.56", "SECOND", "CAPITAL FUND ($12.50)", ""}},
        {"the ownership line last",
         {{"Apartment", "4B"},
          {"TotalShares", 50.0},
          {"MntPaidPct", 50.0},
          {"OwnedFrom", QDate(2010, 7, 1)},
          {"Amortization", cooperativeMoney(100)}},
         true,
         {"AMORTIZATION $1.00", "4B 070110-123110 25", "", ""}},
        {"no room left",
         {{"Desc1", "A"},
          {"Desc2", "B"},
          {"Desc3", "C"},
          {"Desc4", "D"},
          {"RETax", cooperativeMoney(5)}},
         false,
         {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cooperative is set up again for each case with that case's ownership choice, so the
        // context below reads it.
        cooperative(1000, c.printOwnership);
        Table& row = start(c.values);
        EXPECT_EQ(Form1098DescriptionLines(row, context()), c.lines);
    }
    // Without shares, an apartment or the client's choice there is no ownership line.
    cooperative(1000, true);
    // Shares and an apartment are both needed: the apartment alone, or the shares alone, gives no
    // ownership line, even though the client asks for one.
    EXPECT_EQ(Form1098Ownership(start({{"Apartment", "4B"}}), context()), "");
    EXPECT_EQ(Form1098Ownership(start({{"TotalShares", 5.0}}), context()), "");
}

TEST_F(Form1098Test, DaysOccupiedCountBothEndsAndNoneForAVoidReturn)
{
    struct Case
    {
        const char* name;
        Values values;
        int days;
    };
    // Days run from OwnedFrom to OwnedTo with both ends included. July 1 to December 31, 2010 is
    // 31+31+30+31+30+31 = 184 days, and December 31 alone is 1. A void row, or one with no start
    // date, counts 0.
    const Case cases[] = {
        {"the whole year", {}, 365},
        {"the second half", {{"OwnedFrom", QDate(2010, 7, 1)}}, 184},
        {"one day", {{"OwnedFrom", QDate(2010, 12, 31)}}, 1},
        {"void", {{"Void", true}}, 0},
        {"no start", {{"OwnedFrom", QVariant()}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Form1098DaysOccupied(start(c.values)), c.days);
    }
}

// 1000 shares and 100,000.00 of interest: 50 shares the whole year at 100 percent take
// 5,000.00; the second half of the year 2,520.55 (each amount rounded on its own).
TEST_F(Form1098Test, ApportionGivesEachReturnItsShareOfTheFourTotals)
{
    struct Case
    {
        const char* name;
        Values values;
        qint64 interest, retax, amortization, capital; // cents
    };
    // With 50 of 1000 shares, half a year of interest is 10,000,000 × 0.05 × 184/365 = 252,054.79
    // cents, which rounds to 252055. The capital reserve's 2,520.55 rounds to 2521. In the last
    // case the row has no shares, so the typed 0.99 of interest is replaced by 0.
    const Case cases[] = {
        {"the whole year", {{"TotalShares", 50.0}}, 500000, 100000, 25000, 5000},
        {"half a year",
         {{"TotalShares", 50.0}, {"OwnedFrom", QDate(2010, 7, 1)}},
         252055,
         50411,
         12603,
         2521},
        {"void", {{"TotalShares", 50.0}, {"Void", true}}, 0, 0, 0, 0},
        {"no maintenance paid", {{"TotalShares", 50.0}, {"MntPaidPct", 0.0}}, 0, 0, 0, 0},
        {"typed amounts are overwritten", {{"Interest", cooperativeMoney(99)}}, 0, 0, 0, 0},
    };
    // The cooperative is set once here, because none of these cases changes the client.
    cooperative(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table& row = start(c.values);
        // Running twice on the same row shows that Apportion writes its amounts afresh each time
        // instead of adding to what it wrote before.
        for (int run = 0; run < 2; ++run) { // a second run gives the same amounts
            Form1098Apportion(row, context());
            EXPECT_EQ(row.fieldByName("Interest").asMoney(), Money::fromCents(c.interest));
            EXPECT_EQ(row.fieldByName("RETax").asMoney(), Money::fromCents(c.retax));
            EXPECT_EQ(row.fieldByName("Amortization").asMoney(), Money::fromCents(c.amortization));
            EXPECT_EQ(row.fieldByName("CapitalReserve").asMoney(), Money::fromCents(c.capital));
        }
    }
    // A share above one whole, which an import could bring, stops the run.
    Table& row = start({{"TotalShares", 1500.0}});
    // 1500 shares is more than the cooperative's 1000. The throw comes before any amount is
    // written, so the interest is still empty afterward.
    EXPECT_THROW(Form1098Apportion(row, context()), EQyError);
    EXPECT_EQ(row.fieldByName("Interest").asMoney(), Money());
    // Here the weight is the days held over the year's 365, times the shares, times the percentage
    // as a fraction: 184/365 × 50 × 0.5, about 12.6.
    EXPECT_DOUBLE_EQ(
        Form1098WeightedShares(
            start({{"TotalShares", 50.0}, {"MntPaidPct", 50.0}, {"OwnedFrom", QDate(2010, 7, 1)}}),
            2010),
        184.0 / 365 * 50 * 0.5);
}

TEST_F(Form1098Test, ApportionIsOfferedToACooperativeFilingOriginalsForTheYear)
{
    struct Case
    {
        const char* name;
        double shares;
        bool corrections;
        const char* year;
        bool offered;
    };
    // The first case meets every condition and is offered. Each later case removes one condition,
    // whether the shares, the choice of originals, or the year 2010, and loses the offer.
    const Case cases[] = {
        {"a cooperative", 1000, false, "2010", true},
        {"no shares", 0, false, "2010", false},
        {"corrections", 1000, true, "2010", false},
        {"another year", 1000, false, "2009", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole client is replaced here with no cooperative totals, so the offer is decided
        // without them.
        setClient({{"T98TotalShares", c.shares},
                   {"CorrectedReturns", c.corrections},
                   {"TaxYear", c.year}});
        EXPECT_EQ(Form1098ApportionOffered(context()), c.offered);
    }
}

// The text import holds every line to the occupancy within the year and in order (a blank end
// is the year's), and a cooperative's lines to the shares and the percentage the save allows; a
// bad last line leaves the table as it was.
TEST_F(Form1098Test, TheTextImportChecksEveryLineFirst)
{
    // Builds one comma-joined line of the import for client C1. Only the occupancy dates, shares
    // and percentage vary, and they follow the A1 field. Dates may be written MMddyy, MMddyyyy or
    // with slashes. Blank dates stand for the ends of the year.
    const auto line = [](const QString& from, const QString& to, const QString& shares = "10",
                         const QString& percentage = "100") {
        QStringList fields = {"JOHN", "", "1 ELM ST", "",   "AKRON", "OH",        "44301",
                              "",     "", "",         "4B", "SSN",   "123456789", "JOHN"};
        fields << "A1" << from << to << shares << percentage << ""
               << ""
               << ""
               << ""
               << "100.00"
               << "0"
               << "0"
               << "0"
               << "0"
               << "0"
               << "0"
               << "C1";
        return fields.join(QLatin1Char(','));
    };
    struct Case
    {
        const char* name;
        double clientShares;
        QString last;
        const char* refusal; // empty: accepted
    };
    const Case cases[] = {
        {"the whole year by blanks", 1000, line("", ""), ""},
        {"two dates of the year", 1000, line("030110", "06012010"), ""},
        {"to before from", 1000, line("060110", "030110"),
         "Occupancy period 06/01/2010 to 03/01/2010?"},
        {"a date of the year before", 1000, line("", "12/31/2009"),
         "Date occupied, 12/31/2009, is not in the 2010 calendar year."},
        {"shares beyond the cooperative's", 1000, line("", "", "1001"),
         "Total shares 1001 is more than the cooperative's 1000"},
        {"negative shares", 1000, line("", "", "-1"), "Total shares -1 is not acceptable"},
        {"a percentage over 100", 1000, line("", "", "10", "101"),
         "Percentage of maintenance paid 101 is not acceptable"},
        {"no cooperative: shares and percentage pass", 0, line("", "", "1001", "101"), ""},
        {"no cooperative: the period's order holds all the same", 0, line("060110", "030110"),
         "Occupancy period 06/01/2010 to 03/01/2010?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cooperative(c.clientShares);
        const TReturnTextImport reader(form, context());
        // Lines end in CR LF, and the text is encoded as Latin-1 before the buffer reads it.
        QByteArray bytes = (line("", "") + "\r\n" + c.last + "\r\n").toLatin1();
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        QString refusal;
        int refusedLine = 0;
        // scan throws ETextImportRefused at the first bad line. The message and line number are
        // caught so that accepted and refused cases are compared the same way.
        try {
            reader.scan(file, "C1");
        } catch (const ETextImportRefused& refused) {
            refusal = refused.message();
            refusedLine = refused.line();
        }
        EXPECT_EQ(refusal, QLatin1String(c.refusal));
        EXPECT_EQ(refusedLine, *c.refusal ? 2 : 0);
        // scan only checks the file, so the table holds no record whether the file is accepted or
        // refused.
        EXPECT_EQ(returns->recordCount(), 0);
    }
}

// Last year's returns come forward with their shareholders, shares and percentage for the
// whole new year: only those who held their shares to the end of last year, box 5's lines
// unless the user leaves them, and never the capital fund.
TEST_F(Form1098Test, RollForwardTakesThoseWhoHeldTheirSharesToTheYearsEnd)
{
    // The prior year's returns go in a table built from the same definition as the form's, under
    // the suffix P1.
    db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("P1")));
    Table prior(db, form.tableCode + QStringLiteral("P1"));
    prior.open();
    // The two prior returns differ only in their end date. The one held to December 31, 2009 rolls
    // forward; the one ending June 30 is counted as excluded.
    for (const QDate& to : {QDate(2009, 12, 31), QDate(2009, 6, 30)}) {
        prior.append();
        set(prior, {{"Id", "P1"},
                    {"TINType", "SSN"},
                    {"TIN", "123456789"},
                    {"Name1", "ALICE ADAMS"},
                    {"OwnedFrom", QDate(2009, 1, 1)},
                    {"OwnedTo", to},
                    {"TotalShares", 50.0},
                    {"MntPaidPct", 75.0},
                    {"Desc1", "UNIT 4B"},
                    {"Interest", cooperativeMoney(500000)},
                    {"CapitalReserve", cooperativeMoney(5000)}});
        prior.post();
    }
    struct Case
    {
        const char* name;
        TRollForwardChoices choices;
        const char* desc1;
        qint64 interestCents;
    };
    // The default choices start a fresh year, which clears the amounts. freshYear false carries
    // the interest over. thirdBox true leaves box 5's line behind.
    const Case cases[] = {
        {"a fresh year", {}, "UNIT 4B", 0},
        {"the amounts too", {.freshYear = false}, "UNIT 4B", 500000},
        {"box 5 left behind", {.thirdBox = true}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Any pending edit is cancelled and the table emptied, so each case's counts and first
        // record are its own.
        returns->cancel();
        for (returns->first(); !returns->eof();)
            returns->deleteRecord();
        // The callback gives each rolled row the defaults for client C1, with no last address and
        // no repeated city line.
        const TRollForwardCounts counts = RollReturnsForward(
            prior, *returns, form, c.choices, nullptr,
            [this](Table& row) { TReturnRules(form).insertDefaults(row, "C1", {}, false); },
            nullptr);
        EXPECT_EQ(counts.imported, 1);
        EXPECT_EQ(counts.excluded, 1);
        returns->first();
        // Whatever the choices, the period becomes the whole of 2010 and the shares and percentage
        // come over unchanged. The capital reserve is empty in every case.
        EXPECT_EQ(returns->fieldByName("OwnedFrom").asDate(), QDate(2010, 1, 1));
        EXPECT_EQ(returns->fieldByName("OwnedTo").asDate(), QDate(2010, 12, 31));
        EXPECT_EQ(returns->fieldByName("TotalShares").asFloat(), 50);
        EXPECT_EQ(returns->fieldByName("MntPaidPct").asFloat(), 75);
        EXPECT_EQ(returns->fieldByName("Desc1").asString(), QLatin1String(c.desc1));
        EXPECT_EQ(returns->fieldByName("Interest").asMoney(), Money::fromCents(c.interestCents));
        EXPECT_EQ(returns->fieldByName("CapitalReserve").asMoney(), Money());
    }
}

} // namespace
