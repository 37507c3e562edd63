/*
 * Tests the token lookup that fills printed W-2c and W-3c forms. The fixture adds one W-2c whose
 * fields mix previously reported (P) and corrected (C) values, moves to it, and points the print
 * context at it together with the filer's address lines. Each test asks w2cToken or w3cToken for a
 * token and checks both the returned flag and the text written, so each case list reads as a table
 * of form output. The W-3c tests tally totals first and store a pointer to them in the context
 * before asking for any W-3c token.
 */
#include "forms/w2c/W2cTokens.h"

#include "W2cFixture.h"
#include "forms/w2c/W2cRules.h"
#include "forms/w2c/W3cTotals.h"

namespace {

// One W-2c with lower-case name and box 14 text, a negative corrected federal tax and a single
// corrected state and local line, so the cases can show upper-casing, parentheses and empty sides.
class W2cTokensTest : public W2cFixture
{
protected:
    W2cTokensTest()
    {
        addW2c({{"SSN", "123456789"},
                {"Year", 2009},
                {"Summary", true},
                {"FirstName", "ann"},
                {"MiddleInitial", "B"},
                {"LastName", "LEE"},
                {"Street", "12 ELM ST"},
                {"City", "NEWARK"},
                {"State", "NJ"},
                {"Zip", "07102"},
                {"IncorrectSSN", "123456780"},
                {"PLastName", "LEA"},
                {"CWages", "500.00"},
                {"PFederal", "40.00"},
                {"CFederal", "-25.00"},
                {"PB12Code2", "D"},
                {"PB12Amt2", "100.00"},
                {"CRET", true},
                {"CB14Line1", "dues"},
                {"CState2", "NY"},
                {"CState2ID", "NY-1"},
                {"CLocal1Tax", "3.00"}});
        // The context's row is taken from w2c.get() right after the added record is made current,
        // so the tokens read that record's fields.
        w2c->first();
        context.row = w2c.get();
        // Three filer lines, so ~A3 gives the third and ~A4, one past the end, gives an empty
        // string.
        context.filerLines = {QStringLiteral("ACME"), QStringLiteral("100 MAIN ST"),
                              QStringLiteral("TRENTON NJ 08601")};
    }
    TW2cPrintContext context;
};

TEST_F(W2cTokensTest, W2cTokens)
{
    struct Case
    {
        const char* token;
        const char* value; // nullptr: the set does not name it
    };
    // Worked readings: ~D formats SSN 123456789 as 123-45-6789, ~G gives the previous last name
    // behind a blank, ~H1 joins the upper-cased first name and middle initial, amounts sit
    // right-aligned in 14 characters and CFederal -25.00 prints as (       25.00). In ~12BCP and
    // ~12BAP, B picks slot 2, C or A picks code or amount, and the last letter picks the previous
    // or corrected side.
    const Case cases[] = {
        {"~A1", "ACME"},
        {"~A3", "TRENTON NJ 08601"},
        {"~A4", ""},
        {"~C", "2009 / W-2"},
        {"~D", "123-45-6789"},
        {"~E", "X"},
        {"~F", "123-45-6780"},
        {"~G", " LEA"},
        {"~H1", "ANN B"},
        {"~H2", "LEE"},
        {"~I1", "12 ELM ST"},
        {"~I2", "NEWARK NJ 07102"},
        {"~I3", ""},
        {"~HI.1", "ANN B LEE"},
        // Previously 0, now 500: both sides print; 0 on both sides prints nothing.
        {"~1P", "          0.00"},
        {"~1C", "        500.00"},
        {"~3P", ""},
        {"~3C", ""},
        {"~2C", "(       25.00)"},
        {"~12BCP", "D"},
        {"~12BAP", "        100.00"},
        {"~12BAC", "          0.00"},
        {"~12ACC", ""},
        {"~13RC", "X"},
        {"~13RP", ""},
        {"~14.1C", "DUES"},
        {"~14.4C", ""},
        {"~15.2C", "NY"},
        {"~15.2IDC", "NY-1"},
        {"~19.1C", "          3.00"},
        {"~19.1P", "          0.00"},
        {"~16.1C", ""},
        {"~12P", nullptr},
        {"~ZZ", nullptr},
    };
    // Each value starts as "unchanged", so a case that expects "" proves the call wrote the field;
    // for unknown tokens only the flag is checked.
    for (const Case& c : cases) {
        QString value = QStringLiteral("unchanged");
        const bool known = TW2cTokens::w2cToken(QLatin1String(c.token), context, value);
        EXPECT_EQ(c.value != nullptr, known) << c.token;
        if (c.value) {
            EXPECT_EQ(QLatin1String(c.value), value) << c.token;
        }
    }
    // With truncateTin set, ~D is still a known token but yields an empty value.
    context.truncateTin = true;
    QString value;
    EXPECT_TRUE(TW2cTokens::w2cToken("~D", context, value));
    EXPECT_TRUE(value.isEmpty());
}

TEST_F(W2cTokensTest, W3cTokens)
{
    // The true flag limits the tally to W-2cs marked Summary, which the fixture's only record is.
    const TW3cTotals totals = TW3cTotals::tally(*w2c, true, QString());
    context.totals = &totals;
    // Five filer lines: ~B2 gives the street and ~B4 the city line, as the case comment explains.
    context.filerLines = {QStringLiteral("ACME"), QStringLiteral("WIDGET DIVISION"),
                          QStringLiteral("100 MAIN ST"), QStringLiteral("SUITE 5"),
                          QStringLiteral("TRENTON NJ 08601")};
    // These items feed ~14P (12.00), ~Y and ~N (adjustment is true, so X and empty) and ~DATE,
    // which prints as MM/dd/yyyy.
    context.items.previousSickPayTax = Money::fromDollars(12);
    context.items.adjustment = true;
    context.items.dateFiled = QDate(2010, 3, 1);
    struct Case
    {
        const char* token;
        const char* value;
    };
    const Case cases[] = {
        {"~A", "2009 / W-2"},
        {"~B1", "ACME"},
        {"~B2", "100 MAIN ST"}, // five lines: the second name line gives way
        {"~B4", "TRENTON NJ 08601"},
        {"~D", "1"},
        {"~1C", "        500.00"},
        {"~12AP", "        100.00"},
        {"~12AC", "          0.00"},
        {"~12BP", ""},
        {"~14P", "         12.00"},
        {"~19C", "          3.00"},
        {"~Y", "X"},
        {"~N", ""},
        {"~DATE", "03/01/2010"},
    };
    for (const Case& c : cases) {
        QString value;
        EXPECT_TRUE(TW2cTokens::w3cToken(QLatin1String(c.token), context, value)) << c.token;
        EXPECT_EQ(QLatin1String(c.value), value) << c.token;
    }
}

// A box whose two values agree corrects nothing: neither side prints, nor does it add to the W-3c.
// A state line prints its state, id and locality while it corrects something.
TEST_F(W2cTokensTest, ABoxThatStandsAsReportedPrintsNothing)
{
    // Every pair set here is equal on both sides; box 12 codes "E" and "e" differing only in case
    // still count as equal.
    w2c->edit();
    set(*w2c, {{"PSSWages", "300.00"},
               {"CSSWages", "300.00"},
               {"PB12Code1", "E"},
               {"PB12Amt1", "50.00"},
               {"CB12Code1", "e"},
               {"CB12Amt1", "50.00"},
               {"PSTA", true},
               {"CSTA", true},
               {"PB14Line2", "X"},
               {"CB14Line2", "X"},
               {"PState1", "NJ"},
               {"CState1", "NJ"},
               {"PState1Wages", "10.00"},
               {"CState1Wages", "10.00"},
               {"PLocal1", "NEWARK"},
               {"CLocal1", "NEWARK"}});
    w2c->post();
    const auto expect = [this](std::initializer_list<std::pair<const char*, const char*>> cases) {
        for (const auto& [token, expected] : cases) {
            QString value = QStringLiteral("unchanged");
            EXPECT_TRUE(TW2cTokens::w2cToken(QLatin1String(token), context, value)) << token;
            EXPECT_EQ(QLatin1String(expected), value) << token;
        }
    };
    expect({{"~3P", ""},
            {"~3C", ""},
            {"~12ACP", ""},
            {"~12AAP", ""},
            {"~12ACC", ""},
            {"~12AAC", ""},
            {"~13SP", ""},
            {"~13SC", ""},
            {"~14.2P", ""},
            {"~14.2C", ""},
            {"~15.1P", "NJ"},
            {"~16.1P", ""},
            {"~16.1C", ""},
            {"~19.1C", "          3.00"},
            {"~20.1C", "NEWARK"}});
    // The W-3c sums of boxes 3 and 16 stay empty, so the equal pairs add nothing to the totals
    // either.
    const TW3cTotals totals = TW3cTotals::tally(*w2c, false, QString());
    context.totals = &totals;
    for (const char* token : {"~3P", "~3C", "~16P", "~16C"}) {
        QString value;
        EXPECT_TRUE(TW2cTokens::w3cToken(QLatin1String(token), context, value)) << token;
        EXPECT_EQ("", value) << token;
    }

    // With its local tax as reported the first state line corrects nothing.
    w2c->first();
    // The edit stays open while the tokens are read, and cancel then drops it so the record keeps
    // its posted values.
    w2c->edit();
    set(*w2c, {{"CLocal1Tax", "0"}});
    expect({{"~15.1P", ""}, {"~15.1C", ""}, {"~20.1P", ""}, {"~19.1C", ""}});
    w2c->cancel();
}

// An empty territory gives plain W-2, "V" gives W-2VI and "N" gives W-2CM, each after the year and
// a slash.
TEST(W2cTokens, YearCaptionNamesTheTerritory)
{
    EXPECT_EQ("2009 / W-2", TW2cTokens::yearCaption(2009, ""));
    EXPECT_EQ("2009 / W-2VI", TW2cTokens::yearCaption(2009, "V"));
    EXPECT_EQ("2008 / W-2CM", TW2cTokens::yearCaption(2008, "N"));
}

} // namespace
