/*
 * Checks the FICA computation on a W-2 table from the fixture. Each test fills a record through
 * set, calls a static member of TFicaComputation with a TFicaEmployer made of the compute flag and
 * the kind of employer, and reads the results back with amount. The table-driven test covers box
 * 12 deferrals, the wage base, the household threshold and half-cent rounding. The other tests
 * check that a disabled employer leaves typed amounts alone, that a browsed record enters edit
 * only when a tax changes, that void W-2s are skipped, how box 12 codes are grouped and summed,
 * and which employers are offered the computation.
 */
#include "forms/w2/FicaComputation.h"

#include "W2Fixture.h"

namespace {

// Adds nothing to W2Fixture; it exists so the tests share the fixture's w2 table and its set,
// amount, money and addW2 helpers.
class FicaComputationTest : public W2Fixture
{
};

// The FICA table of tax year 2010: a W-2 being entered, computed as the Compute FICA button
// does. Taxes are rounded to the cent with halves up, exactly: 82.50 x 6.2 % = 5.115 is 5.12.
TEST_F(FicaComputationTest, TheFicaTable)
{
    // One W-2 per row: the kind of employer and the entered fields go in, and the five strings are
    // the amounts expected back, compared as money.
    struct Case
    {
        const char* name;
        const char* kindOfEmployer;
        W2Values entered;
        const char* ssWages;
        const char* ssTax;
        const char* mdWages;
        const char* mdTax;
        const char* ssTips;
    };
    // First row: 50,000.00 wages plus the 5,000.00 code D deferral give 55,000.00, so 55,000.00 x
    // 6.2 % = 3,410.00 and x 1.45 % = 797.50, while the Roth AA and code H amounts add nothing.
    // The second row expects 6,621.60, which is 6.2 % of 104,800.00 plus the 2,000.00 of tips.
    // Other half-cent rows: 157.50 x 6.2 % = 9.765 becomes 9.77, and 170.00 x 1.45 % = 2.465
    // becomes 2.47. In the last row, 100.005 becomes 100.01 before taxing, and 100.01 x 6.2 % =
    // 6.20062 gives 6.20.
    const Case cases[] = {
        {"deferrals D count, code H and Roth do not",
         "R",
         {{"Wages", "50000.00"},
          {"B12Code1", "D"},
          {"B12Amt1", "5000.00"},
          {"B12Code2", "AA"},
          {"B12Amt2", "1000.00"},
          {"B12Code3", "H"},
          {"B12Amt3", "700.00"}},
         "55000.00",
         "3410.00",
         "55000.00",
         "797.50",
         "0"},
        {"the wage base caps wages and tips together",
         "R",
         {{"Wages", "120000.00"}, {"SSTips", "2000.00"}},
         "104800.00",
         "6621.60",
         "120000.00",
         "1740.00",
         "2000.00"},
        {"a code typed with trailing blanks counts",
         "R",
         {{"Wages", "1000.00"}, {"B12Code4", "E "}, {"B12Amt4", "100.00"}},
         "1100.00",
         "68.20",
         "1100.00",
         "15.95",
         "0"},
        {"HIRE exempt wages (CC) are not FICA wages",
         "R",
         {{"Wages", "1000.00"}, {"B12Code1", "CC"}, {"B12Amt1", "500.00"}},
         "1000.00",
         "62.00",
         "1000.00",
         "14.50",
         "0"},
        {"household employer: 1,700.00 is free of FICA",
         "H",
         {{"Wages", "1700.00"}},
         "0",
         "0",
         "0",
         "0",
         "0"},
        {"household employer: 1,700.01 is not",
         "H",
         {{"Wages", "1700.01"}},
         "1700.01",
         "105.40",
         "1700.01",
         "24.65",
         "0"},
        {"household employer: wages and tips up to the threshold are zeroed with the tips",
         "H",
         {{"Wages", "1000.00"}, {"SSTips", "500.00"}},
         "0",
         "0",
         "0",
         "0",
         "0"},
        {"another employer: 1,700.00 is taxed",
         "R",
         {{"Wages", "1700.00"}},
         "1700.00",
         "105.40",
         "1700.00",
         "24.65",
         "0"},
        {"half cent: social security tax on 82.50",
         "R",
         {{"Wages", "82.50"}},
         "82.50",
         "5.12",
         "82.50",
         "1.20",
         "0"},
        {"half cent: social security tax on 157.50",
         "R",
         {{"Wages", "157.50"}},
         "157.50",
         "9.77",
         "157.50",
         "2.28",
         "0"},
        {"half cent: social security tax on 12.50",
         "R",
         {{"Wages", "12.50"}},
         "12.50",
         "0.78",
         "12.50",
         "0.18",
         "0"},
        {"half cent: Medicare tax on 10.00",
         "R",
         {{"Wages", "10.00"}},
         "10.00",
         "0.62",
         "10.00",
         "0.15",
         "0"},
        {"half cent: Medicare tax on 170.00",
         "R",
         {{"Wages", "170.00"}},
         "170.00",
         "10.54",
         "170.00",
         "2.47",
         "0"},
        {"half cent: Medicare tax on 30.00",
         "R",
         {{"Wages", "30.00"}},
         "30.00",
         "1.86",
         "30.00",
         "0.44",
         "0"},
        {"wages with a fraction of a cent round half up",
         "R",
         {{"Wages", "100.005"}},
         "100.01",
         "6.20",
         "100.01",
         "1.45",
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row is entered on a newly appended record after cancelling the one left by the
        // previous row.
        w2->cancel();
        w2->append();
        set(c.entered);
        // The flag true lets the computation run; the kind string is the one the row names.
        TFicaComputation::computeFica(*w2, {true, QLatin1String(c.kindOfEmployer)});
        EXPECT_EQ(money(c.ssWages), amount("SSWages"));
        EXPECT_EQ(money(c.ssTax), amount("SSTax"));
        EXPECT_EQ(money(c.mdWages), amount("MDWages"));
        EXPECT_EQ(money(c.mdTax), amount("MDTax"));
        // Tips are checked too, because household rows expect them zeroed along with the wages.
        EXPECT_EQ(money(c.ssTips), amount("SSTips"));
    }
}

// An employer that does not compute FICA keeps what was typed.
TEST_F(FicaComputationTest, NothingWithoutTheClientsSetting)
{
    w2->append();
    set({{"Wages", "1000.00"}, {"SSWages", "900.00"}, {"SSTax", "1.00"}, {"MDTax", "2.00"}});
    // With the flag false, even for an R employer, every typed amount stays as entered, including
    // an SSWages that differs from the wages.
    TFicaComputation::computeFica(*w2, {false, QStringLiteral("R")});
    EXPECT_EQ(money("900.00"), amount("SSWages"));
    EXPECT_EQ(money("1.00"), amount("SSTax"));
    EXPECT_EQ(money("2.00"), amount("MDTax"));
}

// A saved W-2 whose taxes are right is not put into edit mode; a wrong tax is corrected in an
// edit that the caller posts.
TEST_F(FicaComputationTest, BrowsedW2IsEditedOnlyToChangeATax)
{
    const TFicaEmployer employer{true, QStringLiteral("R")};
    addW2({{"Wages", "1000.00"},
           {"SSWages", "1000.00"},
           {"MDWages", "1000.00"},
           {"SSTax", "62.00"},
           {"MDTax", "14.50"}});
    // Both calls return false because the stored taxes already equal 62.00 and 14.50 of 1,000.00.
    EXPECT_FALSE(TFicaComputation::ComputeMedicareTax(*w2, employer));
    EXPECT_FALSE(TFicaComputation::ComputeSocialSecurityTax(*w2, employer));
    EXPECT_EQ(TableState::Browse, w2->state());

    // The result is not checked; the test only shows that this call does not start an edit on a
    // browsed record.
    TFicaComputation::ComputeSocialSecurityWages(*w2, employer);
    EXPECT_EQ(TableState::Browse, w2->state()) << "wages are computed only while editing";

    w2->edit();
    set({{"MDTax", "14.00"}});
    // Posting saves the wrong 14.00, so the next call meets a browsed record with a bad tax.
    w2->post();
    // Now the call returns true and leaves the table in Edit with 14.50 restored; posting is left
    // to the caller, as done below.
    EXPECT_TRUE(TFicaComputation::ComputeMedicareTax(*w2, employer));
    EXPECT_EQ(TableState::Edit, w2->state());
    EXPECT_EQ(money("14.50"), amount("MDTax"));
    w2->post();
}

// Compute FICA for All Employees passes over void W-2s.
TEST_F(FicaComputationTest, AllEmployeesButTheVoidOnes)
{
    addW2({{"Wages", "1000.00"}});
    addW2({{"Wages", "2000.00"}, {"Void", true}});
    addW2({{"Wages", "3000.00"}});
    // The returned count is 2, the number of non-void records computed.
    EXPECT_EQ(2, TFicaComputation::computeFicaForAll(*w2, {true, QStringLiteral("R")}));
    EXPECT_EQ(TableState::Browse, w2->state());
    QStringList taxes;
    for (w2->first(); !w2->eof(); w2->next())
        taxes << amount("SSTax").toPlainText() + QLatin1Char('/') + amount("MDTax").toPlainText();
    // The void record keeps 0.00 in both tax boxes; 3,000.00 gives 186.00 and 43.50.
    EXPECT_EQ(QStringList({"62.00/14.50", "0.00/0.00", "186.00/43.50"}), taxes);
}

TEST_F(FicaComputationTest, Box12CodeGroupsAndAmounts)
{
    struct Case
    {
        const char* code;
        bool deferral, roth, codeH;
    };
    // Matching is case sensitive (d is not D) but ignores trailing blanks (BB ). CC and the empty
    // code belong to no group, and H is a deferral that is also code H.
    const Case cases[] = {
        {"D", true, false, false},   {"E", true, false, false},  {"F", true, false, false},
        {"G", true, false, false},   {"H", true, false, true},   {"S", true, false, false},
        {"Y", true, false, false},   {"AA", true, true, false},  {"BB ", true, true, false},
        {"CC", false, false, false}, {"C", false, false, false}, {"d", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        const QString code = QLatin1String(c.code);
        EXPECT_EQ(c.deferral, TFicaComputation::IsFicaDeferralCode(code)) << c.code;
        EXPECT_EQ(c.roth, TFicaComputation::IsRothCode(code)) << c.code;
        EXPECT_EQ(c.codeH, TFicaComputation::IsCodeH(code)) << c.code;
    }

    // Slots 1 and 3 both hold D, to show how a repeated code is summed and looked up.
    w2->append();
    set({{"B12Code1", "D"},
         {"B12Amt1", "10.00"},
         {"B12Code2", "CC"},
         {"B12Amt2", "20.00"},
         {"B12Code3", "D"},
         {"B12Amt3", "30.00"},
         {"B12Code4", "BB"},
         {"B12Amt4", "40.00"}});
    const TBox12Deferrals sums = TFicaComputation::SumBox12Deferrals(*w2);
    // Deferred is 80.00: D 10.00 + D 30.00 + the Roth BB 40.00. Roth amounts therefore count in
    // deferred as well as in roth, and CC's 20.00 is in neither.
    EXPECT_EQ(money("80.00"), sums.deferred);
    EXPECT_EQ(money("40.00"), sums.roth);
    EXPECT_EQ(Money(), sums.codeH);
    EXPECT_EQ(money("20.00"), TFicaComputation::SumBox12CodeCC(*w2));
    EXPECT_EQ(money("30.00"), TFicaComputation::Box12AmountOfCode(*w2, QStringLiteral("D")))
        << "the later slot wins";
    // A code found in no slot yields an empty Money.
    EXPECT_EQ(Money(), TFicaComputation::Box12AmountOfCode(*w2, QStringLiteral("E")));
}

TEST(FicaEmployer, ComputeFicaIsOfferedToEmployersWhoseEmployeesPayIt)
{
    struct Case
    {
        bool computeFica;
        const char* kind;
        bool offered;
    };
    // Only a set compute flag with kind R, H or an empty kind offers the computation; other kinds
    // and a cleared flag do not.
    const Case cases[] = {{true, "R", true},  {true, "H", true},  {true, "", true},
                          {true, "X", false}, {true, "Q", false}, {false, "R", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.offered,
                  (TFicaEmployer{c.computeFica, QLatin1String(c.kind)}).offersComputeFica())
            << c.kind << c.computeFica;
}

} // namespace
