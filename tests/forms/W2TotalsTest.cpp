/*
 * Checks how TW2Totals sums an employer's W-2 table into W-3 totals, box-14 sums, a list of
 * states, a message and a record for display. The fixture adds employer ids for two states and
 * four W-2s whose amounts let each sum be traced by hand. Each test calls tally in Totals or W3
 * mode and then reads w3Totals(), states(), box14Sum() and talliedMessage(), or writes the sums
 * into an unsaved appended W-2. Void W-2s add nothing in either mode. The optional callback given
 * to tally runs once for each W-2 read, void ones included.
 */
#include "forms/w2/W2Totals.h"

#include "W2Fixture.h"
#include "forms/w2/EmployerStateIds.h"

namespace {

// Four W-2s of one employer: New Jersey with its family-leave plan, New York (not for the W-3),
// a void one and New Jersey again.
class W2TotalsTest : public W2Fixture
{
protected:
    W2TotalsTest()
    {
        // NJ and NY get employer ids here; CA, used only by the void W-2, gets none.
        addStateId("NJ", "123-456-789/000", true);
        addStateId("NY", "NY-55", true);
        // Summary is true, so this W-2 counts in both modes; its State2 "99" wages still reach
        // StateWages, but states() lists only NJ and NY.
        addW2({{"TIN", "111111111"},
               {"Summary", true},
               {"Wages", "50000.00"},
               {"Federal", "5000.00"},
               {"SSWages", "51000.00"},
               {"SSTax", "3162.00"},
               {"MDWages", "51000.00"},
               {"MDTax", "739.50"},
               {"Nonqual", "100.00"},
               {"NonqualNot457", "50.00"},
               {"B12Code1", "D"},
               {"B12Amt1", "1000.00"},
               {"B12Code2", "CC"},
               {"B12Amt2", "200.00"},
               {"B14Line1", "DI 52.10"},
               {"State1", "NJ"},
               {"State1Wages", "50000.00"},
               {"State1Tax", "1500.00"},
               {"Local1Wages", "50000.00"},
               {"Local1Tax", "100.00"},
               {"State2", "99"},
               {"State2Wages", "50000.00"}});
        addW2({{"TIN", "222222222"},
               {"Summary", false},
               {"Wages", "1000.00"},
               {"SSTips", "10.00"},
               {"AllTips", "20.00"},
               {"AdvEIC", "30.00"},
               {"DepCare", "40.00"},
               {"B12Code1", "AA"},
               {"B12Amt1", "300.00"},
               {"B12Code3", "H"},
               {"B12Amt3", "100.00"},
               {"B14Line1", "(125.50)"},
               {"B14Line2", "UI/HC/WF "},
               {"State2", "NY"},
               {"State2Wages", "1000.00"},
               {"State2Tax", "40.00"},
               {"Local2Wages", "1000.00"},
               {"Local2Tax", "5.00"}});
        addW2({{"TIN", "333333333"},
               {"Void", true},
               {"Summary", true},
               {"Wages", "999.00"},
               {"B14Line3", "9.99"},
               {"State1", "CA"}});
        // The letter in the TIN keeps it out of TinHash; 0.0099 wages truncate to 0.00 and 1.005
        // federal to 1.00, giving Federal 5000.00 + 1.00 = 5001.00.
        addW2({{"TIN", "44444444A"},
               {"Summary", true},
               {"Wages", "0.0099"},
               {"Federal", "1.005"},
               {"B14Line3", "7.5"},
               {"State1", "NJ"}});
    }

    // Tallies with the employer's state ids read from db for clientId, without a per-row callback.
    TW2Totals tally(TW2Totals::Mode mode)
    {
        return TW2Totals::tally(*w2, mode, TEmployerStateIds(db, clientId));
    }
};

TEST_F(W2TotalsTest, TotalsCountEveryW2ThatIsNotVoid)
{
    int steps = 0;
    const TW2Totals totals = TW2Totals::tally(
        *w2, TW2Totals::Mode::Totals, TEmployerStateIds(db, clientId), [&steps] { ++steps; });
    const TW3Totals& w3 = totals.w3Totals();
    // Four steps because the callback runs for every row, the void one included, while
    // FormsTallied below is 3.
    EXPECT_EQ(4, steps);
    EXPECT_EQ(3, w3.FormsTallied);
    // The numeric TINs add up: 111111111 + 222222222 = 333333333, the hash the message prints.
    EXPECT_EQ(111111111 + 222222222, w3.TinHash) << "a TIN that is no number adds nothing";
    // Each amount counts with its whole cents: 0.0099 adds nothing, 1.005 adds 1.00.
    EXPECT_EQ(money("51000.00"), w3.Wages);
    EXPECT_EQ(money("5001.00"), w3.Federal);
    EXPECT_EQ(money("51000.00"), w3.SSWages);
    EXPECT_EQ(money("3162.00"), w3.SSTax);
    EXPECT_EQ(money("51000.00"), w3.MDWages);
    EXPECT_EQ(money("739.50"), w3.MDTax);
    EXPECT_EQ(money("10.00"), w3.SSTips);
    EXPECT_EQ(money("20.00"), w3.AllTips);
    EXPECT_EQ(money("30.00"), w3.AdvEIC);
    EXPECT_EQ(money("40.00"), w3.DepCare);
    EXPECT_EQ(money("150.00"), w3.Nonqual) << "both kinds of plan";
    // D 1000.00 + AA 300.00 + H 100.00 = 1400.00; code CC goes to HireExempt instead.
    EXPECT_EQ(money("1400.00"), w3.Deferred) << "D, AA and H";
    EXPECT_EQ(money("200.00"), w3.HireExempt) << "CC";
    // NJ slot 1 50000.00 + slot 2 "99" 50000.00 + NY slot 2 1000.00 = 101000.00.
    EXPECT_EQ(money("101000.00"), w3.StateWages) << "both slots";
    // NJ 1500.00 + NY 40.00; the "99" slot has no tax.
    EXPECT_EQ(money("1540.00"), w3.StateTax);
    EXPECT_EQ(money("51000.00"), w3.LocalWages);
    // Local taxes 100.00 + 5.00 from the two counted W-2s that have them.
    EXPECT_EQ(money("105.00"), w3.LocalTax);
    EXPECT_EQ(QStringList({"NJ", "NY"}), totals.states());
    // With two states in Totals mode, State is "X" and no single employer id applies.
    EXPECT_EQ(QStringLiteral("X"), w3.State);
    EXPECT_TRUE(w3.StateId.isEmpty());
    EXPECT_TRUE(w3.RecapText.isEmpty());
    // Box 14 by its digits and periods, without the sign; "UI/HC/WF " adds nothing.
    EXPECT_EQ(money("177.60"), totals.box14Sum(1));
    EXPECT_EQ(Money(), totals.box14Sum(2));
    EXPECT_EQ(money("7.50"), totals.box14Sum(3));
    EXPECT_EQ(QStringLiteral("Total forms tallied = 3\r\rHash of TIN: 333333333\r\r"
                             "Review totals in each box before clicking OK."),
              totals.talliedMessage());
}

// The W-3 counts only the W-2s marked for it; the family-leave plan's pseudo state is New
// Jersey, so one state remains, with the employer's id there.
TEST_F(W2TotalsTest, W3CountsTheW2sMarkedForIt)
{
    // W3 mode keeps only non-void W-2s with Summary true: the first and the fourth.
    TW2Totals totals = tally(TW2Totals::Mode::W3);
    const TW3Totals& w3 = totals.w3Totals();
    EXPECT_EQ(2, w3.FormsTallied);
    EXPECT_EQ(money("50000.00"), w3.Wages);
    // Only D 1000.00 remains; AA and H belong to the W-2 that is not for the W-3.
    EXPECT_EQ(money("1000.00"), w3.Deferred);
    EXPECT_EQ(QStringLiteral("NJ"), w3.State);
    EXPECT_EQ(QStringLiteral("123-456-789/000"), w3.StateId);
    // The recap text is set after tallying and shows in the next w3Totals().
    totals.setThirdPartySickPayRecap(true);
    EXPECT_EQ(QStringLiteral("THIRD-PARTY SICK PAY RECAP"), totals.w3Totals().RecapText);
}

TEST_F(W2TotalsTest, OnlyVoidW2sGiveNothing)
{
    // Marks every W-2 void, one edit and post per row, so both modes find nothing to count.
    w2->first();
    while (!w2->eof()) {
        w2->edit();
        w2->fieldByName(QStringLiteral("Void")).setAsBool(true);
        w2->post();
        w2->next();
    }
    const TW2Totals totals = tally(TW2Totals::Mode::Totals);
    const TW3Totals& w3 = totals.w3Totals();
    EXPECT_EQ(0, w3.FormsTallied);
    EXPECT_EQ(0, w3.TinHash);
    EXPECT_EQ(Money(), w3.Wages);
    EXPECT_EQ(Money(), w3.StateWages);
    // With no state tallied, State stays empty rather than becoming "X".
    EXPECT_TRUE(w3.State.isEmpty());
    EXPECT_EQ(Money(), totals.box14Sum(1));
}

// The Totals command shows its sums in a new W-2 that it never saves: boxes slot by slot,
// box 14 as currency text, no state in slot 1.
TEST_F(W2TotalsTest, DisplayRecordHoldsTheSumsOfEachBox)
{
    const TW2Totals totals = tally(TW2Totals::Mode::Totals);
    // Appended and never posted; State1 is set so the test can show writeDisplayRecord clearing
    // it.
    w2->append();
    w2->fieldByName(QStringLiteral("State1")).setAsString(QStringLiteral("NJ"));
    totals.writeDisplayRecord(*w2);
    EXPECT_EQ(money("100.00"), amount("Nonqual"));
    EXPECT_EQ(money("50.00"), amount("NonqualNot457"));
    // Slot 1 sums regardless of code: D 1000.00 + AA 300.00.
    EXPECT_EQ(money("1300.00"), amount("B12Amt1")) << "slot 1 whatever its code";
    EXPECT_EQ(money("200.00"), amount("B12Amt2"));
    EXPECT_EQ(money("100.00"), amount("B12Amt3"));
    // Slot 1 wages come only from the first W-2; slot 2 adds the "99" 50000.00 and NY's 1000.00 =
    // 51000.00.
    EXPECT_EQ(money("50000.00"), amount("State1Wages"));
    EXPECT_EQ(money("51000.00"), amount("State2Wages"));
    EXPECT_EQ(money("5.00"), amount("Local2Tax"));
    EXPECT_EQ(QStringLiteral("$177.60"), w2->fieldByName(QStringLiteral("B14Line1")).asString());
    // An empty box-14 sum is still written, as "$0.00".
    EXPECT_EQ(QStringLiteral("$0.00"), w2->fieldByName(QStringLiteral("B14Line2")).asString());
    EXPECT_TRUE(w2->fieldByName(QStringLiteral("State1")).asString().isEmpty());
    // Discards the display record so the table keeps only the four fixture W-2s.
    w2->cancel();
}

} // namespace
