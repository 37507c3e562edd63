/*
 * Tests TW3cTotals, which sums a table of W-2c records into previously reported and corrected
 * totals per box, box 12 slot, deferral and code CC sums and two state lines, and can write those
 * sums into a record for display. tally takes the table, a flag that limits it to records marked
 * Summary, a state filter and an optional callback called once per record read. Results are read
 * by item index, an enum value plus an offset, and a record or box whose two sides agree adds
 * nothing. reportingStates lists the states of state lines that correct something.
 */
#include "forms/w2c/W3cTotals.h"

#include "W2cFixture.h"

namespace {

using T = TW3cTotals;

// Three W-2cs for 2009: one for the W-3c with New Jersey previously and New York now, one not
// for the W-3c, and a void one of 2008.
class W3cTotalsTest : public W2cFixture
{
protected:
    W3cTotalsTest()
    {
        // CWages 150.0099 is cut to 150.00 in the tally, so the corrected box 1 sum is 150.00 +
        // 20.00 = 170.00.
        addW2c({{"SSN", "123456789"},
                {"Year", 2009},
                {"Summary", true},
                {"PWages", "100.00"},
                {"CWages", "150.0099"},
                {"PFederal", "10.00"},
                {"CNonqual", "5.00"},
                {"PB12Code1", "D"},
                {"PB12Amt1", "100.00"},
                {"PB12Code2", "CC"},
                {"PB12Amt2", "50.00"},
                {"CB12Code1", "AA"},
                {"CB12Amt1", "120.00"},
                {"PState1", "NJ"},
                {"PState1Wages", "100.00"},
                {"PLocal1Tax", "3.00"},
                {"CState2", "NY"},
                {"CState2Wages", "150.00"},
                {"CState2Tax", "7.00"}});
        addW2c({{"SSN", "000000001"},
                {"Year", 2009},
                {"Summary", false},
                {"PWages", "10.00"},
                {"CWages", "20.00"},
                {"PState1", "NY"},
                {"PState1Wages", "10.00"}});
        // The void 2008 record is still visited by the callback but neither counted nor summed,
        // which keeps the year single.
        addW2c({{"SSN", "555555555"}, {"Year", 2008}, {"Void", true}, {"PWages", "999.00"}});
    }
};

TEST_F(W3cTotalsTest, TotalsCountEveryW2cThatIsNotVoid)
{
    int steps = 0;
    // Three callbacks for three records, two forms counted; the SSN hash 123456790 is 123456789 +
    // 000000001.
    const T t = T::tally(*w2c, false, QString(), [&steps] { ++steps; });
    EXPECT_EQ(3, steps);
    ASSERT_FALSE(t.multipleYears());
    EXPECT_EQ(2009, t.year());
    EXPECT_EQ(2, t.formCount());
    EXPECT_EQ(123456790, t.ssnHash());
    EXPECT_EQ(money("110.00"), t.previous(T::Box1));
    EXPECT_EQ(money("170.00"), t.correct(T::Box1)) << "each amount cut to whole cents";
    // Offsets from Box1 are item indexes, not box numbers: the federal tax of 10.00 is read at
    // Box1 + 2 and box 11 at Box1 + 20.
    EXPECT_EQ(money("10.00"), t.previous(T::Box1 + 2));
    EXPECT_EQ(money("5.00"), t.correct(T::Box1 + 20)) << "box 11";
    EXPECT_EQ(money("100.00"), t.previous(T::Box12Slot1));
    EXPECT_EQ(money("120.00"), t.correct(T::Box12Slot1));
    // Box 12 slots lie two items apart, so Box12Slot1 + 2 holds slot 2, the CC amount of 50.00.
    EXPECT_EQ(money("50.00"), t.previous(T::Box12Slot1 + 2));
    EXPECT_EQ(money("100.00"), t.previous(T::Deferrals));
    EXPECT_EQ(money("120.00"), t.correct(T::Deferrals)) << "AA defers";
    EXPECT_EQ(money("50.00"), t.previous(T::CodeCC));
    EXPECT_EQ(Money(), t.correct(T::CodeCC));
    // State slot 1 sums the first state line of every record whatever its state: NJ 100.00 plus NY
    // 10.00 gives 110.00.
    EXPECT_EQ(money("110.00"), t.previous(T::StateSlot1 + int(T::StateWages)));
    EXPECT_EQ(money("3.00"), t.previous(T::StateSlot1 + int(T::LocalTax)));
    EXPECT_EQ(money("150.00"), t.correct(T::StateSlot2 + int(T::StateWages)));
    EXPECT_EQ(money("7.00"), t.correct(T::StateSlot2 + int(T::StateTax)));
    // correctOfBothLines adds slot 1 (nothing corrected) and slot 2 (150.00).
    EXPECT_EQ(money("150.00"), t.correctOfBothLines(T::StateWages));
    EXPECT_EQ(QStringLiteral("Total forms tallied = 2\r\rHash of TIN: 123456790\r\r"
                             "Review totals in each box before clicking OK."),
              t.talliedMessage());

    // writeDisplayRecord fills an appended record with the sums, and cancel drops it so the
    // fixture keeps three records.
    w2c->append();
    t.writeDisplayRecord(*w2c);
    EXPECT_EQ(money("110.00"), amountOf("PWages"));
    EXPECT_EQ(money("170.00"), amountOf("CWages"));
    EXPECT_EQ(money("50.00"), amountOf("PB12Amt2"));
    EXPECT_EQ(money("3.00"), amountOf("PLocal1Tax"));
    EXPECT_EQ(money("150.00"), amountOf("CState2Wages"));
    w2c->cancel();
}

TEST_F(W3cTotalsTest, W3cCountsTheW2csMarkedForIt)
{
    struct Case
    {
        const char* name;
        const char* state;
        int forms;
        const char* previousWages;
        const char* previousStateWages; // both state lines
        const char* correctStateWages;
    };
    // With the Summary flag only the first record counts; a state filter keeps only matching state
    // lines in the state sums, and a state the record lacks drops the whole form, so box 1 falls
    // to zero too.
    const Case cases[] = {
        {"every state", "", 1, "100.00", "100.00", "150.00"},
        // Counted in full for boxes 1 to 12, but only its New York line enters the state sums.
        {"New York", "NY", 1, "100.00", "0.00", "150.00"},
        {"New Jersey", "NJ", 1, "100.00", "100.00", "0.00"},
        {"a state of none", "CA", 0, "0.00", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const T t = T::tally(*w2c, true, QLatin1String(c.state));
        EXPECT_EQ(c.forms, t.formCount());
        EXPECT_EQ(money(c.previousWages), t.previous(T::Box1));
        EXPECT_EQ(money(c.previousStateWages), t.previousOfBothLines(T::StateWages));
        EXPECT_EQ(money(c.correctStateWages), t.correctOfBothLines(T::StateWages));
    }
}

// A W-2c fetched from its W-2 whose federal tax alone was corrected: the boxes left alone, a
// deferral that moved to another slot with its amount and an untouched state line add nothing.
TEST_F(W3cTotalsTest, BoxesThatStandAsReportedAddNothing)
{
    const T before = T::tally(*w2c, false, QString());
    // Box 1 differs only below a cent (500.00 and 500.004), the D amount moves from slot 1 to slot
    // 2 unchanged, CC and the state line are equal, and only the federal tax changes.
    addW2c({{"SSN", "000000002"},
            {"Year", 2009},
            {"PWages", "500.00"},
            {"CWages", "500.004"},
            {"PFederal", "10.00"},
            {"CFederal", "20.00"},
            {"PB12Code1", "D"},
            {"PB12Amt1", "40.00"},
            {"CB12Code2", "D"},
            {"CB12Amt2", "40.00"},
            {"PB12Code3", "CC"},
            {"PB12Amt3", "9.00"},
            {"CB12Code3", "CC"},
            {"CB12Amt3", "9.00"},
            {"PState1", "NJ"},
            {"CState1", "NJ"},
            {"PState1Wages", "500.00"},
            {"CState1Wages", "500.00"}});
    const T after = T::tally(*w2c, false, QString());
    EXPECT_EQ(before.formCount() + 1, after.formCount());
    EXPECT_EQ(before.previous(T::Box1), after.previous(T::Box1));
    EXPECT_EQ(before.correct(T::Box1), after.correct(T::Box1));
    // Only the federal sums grow, each by its own side: 10.00 previous and 20.00 corrected.
    EXPECT_EQ(before.previous(T::Box1 + 2) + money("10.00"), after.previous(T::Box1 + 2));
    EXPECT_EQ(before.correct(T::Box1 + 2) + money("20.00"), after.correct(T::Box1 + 2));
    // Box12Slot1 + 4 is slot 3, where the equal CC pair sits.
    for (int item : {int(T::Deferrals), int(T::CodeCC), int(T::Box12Slot1 + 4),
                     T::StateSlot1 + int(T::StateWages)}) {
        EXPECT_EQ(before.previous(item), after.previous(item)) << item;
        EXPECT_EQ(before.correct(item), after.correct(item)) << item;
    }
}

TEST_F(W3cTotalsTest, CorrectionsOfTwoYearsCannotBeTotalled)
{
    // A non-void 2008 record beside the 2009 ones makes the unrestricted tally span two years.
    addW2c({{"SSN", "666666666"}, {"Year", 2008}, {"Summary", false}});
    EXPECT_TRUE(T::tally(*w2c, false, QString()).multipleYears());
    EXPECT_FALSE(T::tally(*w2c, true, QString()).multipleYears())
        << "a W-2c not marked for the W-3c does not count there";
}

// The W-3c offers as its reporting state only the states of the state lines that correct
// something: a line that stands as reported is not filed, so it has nothing to report.
class W3cReportingStates : public W2cFixture
{
};

TEST_F(W3cReportingStates, AreThoseOfTheLinesThatCorrect)
{
    struct Case
    {
        const char* name;
        W2Values values;
        QStringList offered;
    };
    const Case cases[] = {
        {"a line as reported",
         {{"PState1", "NJ"}, {"CState1", "NJ"}, {"PState1Wages", "5.00"}, {"CState1Wages", "5.00"}},
         {}},
        {"a line whose wages are corrected",
         {{"PState1", "NJ"}, {"CState1", "NJ"}, {"PState1Wages", "5.00"}, {"CState1Wages", "6.00"}},
         {"NJ"}},
        {"a line that moves to another state",
         {{"PState1", "NJ"}, {"CState1", "NY"}},
         {"NJ", "NY"}},
        {"a line whose state id alone is corrected",
         {{"PState2", "CA"}, {"CState2", "CA"}, {"PState2ID", "1"}, {"CState2ID", "2"}},
         {"CA"}},
        {"only the second line corrects",
         {{"PState1", "NJ"},
          {"CState1", "NJ"},
          {"PState2", "NY"},
          {"CState2", "NY"},
          {"PLocal2Tax", "1.00"}},
         {"NY"}},
        {"a void W-2c", {{"Void", true}, {"PState1", "NJ"}, {"CState1", "NY"}}, {}},
        {"amounts equal in whole cents",
         {{"PState1", "NJ"}, {"CState1", "NJ"}, {"PState1Tax", "5.00"}, {"CState1Tax", "5.004"}},
         {}},
    };
    // Each case adds one record, reads the offered states, then deletes it again so the next case
    // starts from an empty table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addW2c(c.values);
        EXPECT_EQ(c.offered, TW3cTotals::reportingStates(*w2c));
        w2c->first();
        w2c->deleteRecord();
    }
}

// Codes are compared after trimming (" D " and "CC " match); any code outside the listed sets
// yields a zero Money.
TEST(W3cTotals, DeferralAndCcCodes)
{
    const Money amount = Money::fromDollars(10);
    for (const char* code : {"D", "E", "F", "G", "H", "S", "Y", "AA", "BB", " D "})
        EXPECT_EQ(amount, TW3cTotals::deferralAmount(code, amount)) << code;
    for (const char* code : {"", "A", "C", "CC", "W", "DD"})
        EXPECT_EQ(Money(), TW3cTotals::deferralAmount(code, amount)) << code;
    EXPECT_EQ(amount, TW3cTotals::codeCCAmount("CC ", amount));
    EXPECT_EQ(Money(), TW3cTotals::codeCCAmount("C", amount));
}

} // namespace
