// What 1099-R refuses on saving and what Verify finds, in their order and with their messages,
// what its tally gives Form 1096, and which distribution codes print a zero taxable amount.
#include "forms/1099/Form1099RRules.h"
#include "ReturnRowFixture.h"
#include "core/Money.h"
#include "forms/ReturnTotals.h"
#include "forms/ReturnVerify.h"

namespace {

class Form1099RRulesTest : public ReturnRowTest
{
protected:
    // use points the shared return-row fixture at the 1099-R descriptor, so start, save, form and
    // the row all belong to this form.
    Form1099RRulesTest() { use(*FormDescriptorOf(ftR)); }
};

TEST_F(Form1099RRulesTest, SaveRefusesInTheFormsOrder)
{
    // Messages are compared exactly; notDetermined contains a CRLF line break.
    const QString required = QStringLiteral("Field \"Distribution Code\" requires input");
    const QString exceeds =
        QStringLiteral("The taxable amount cannot exceed the gross distribution");
    const QString notDetermined =
        QStringLiteral("The \"Taxable amount not determined\" indicator cannot be checked\r\nif "
                       "the taxable amount of the gross distribution is specified");
    struct Case
    {
        const char* name;
        Values values;
        bool corrections; // the client files corrected returns only
        QString message;
        const char* focus;
    };
    // The cases pin the order of checks: the missing code is refused before the amounts, and
    // taxable above gross is refused before the not-determined check. Equal taxable and gross
    // saves, but 100.01 against 100.00 is refused. With the IRA/SEP box checked, the
    // not-determined flag may stand beside a taxable amount, and a client that files corrections
    // may leave the code blank.
    const Case cases[] = {
        {"a whole return", {{"DistCode", "7"}}, false, {}, ""},
        {"no distribution code", {{"DistCode", ""}}, false, required, "DistCode"},
        {"a correcting client's return without a code",
         {{"DistCode", ""}, {"CorrectedG", true}},
         true,
         {},
         ""},
        {"taxable equal to gross",
         {{"DistCode", "7"}, {"Gross", 100.0}, {"Taxable", 100.0}},
         false,
         {},
         ""},
        {"taxable a cent above gross",
         {{"DistCode", "7"}, {"Gross", 100.0}, {"Taxable", 100.01}},
         false,
         exceeds,
         "Taxable"},
        {"the code before the amounts",
         {{"DistCode", ""}, {"Gross", 1.0}, {"Taxable", 2.0}},
         false,
         required,
         "DistCode"},
        {"a cent taxable, not determined",
         {{"DistCode", "7"}, {"Gross", 1.0}, {"Taxable", 0.01}, {"TaxableNotDetermined", true}},
         false,
         notDetermined,
         "TaxableNotDetermined"},
        {"not determined of an IRA",
         {{"DistCode", "7"},
          {"Gross", 1.0},
          {"Taxable", 0.01},
          {"TaxableNotDetermined", true},
          {"IRASEP", true}},
         false,
         {},
         ""},
        {"nothing taxable, not determined",
         {{"DistCode", "7"}, {"Gross", 1.0}, {"TaxableNotDetermined", true}},
         false,
         {},
         ""},
        {"above gross before not determined",
         {{"DistCode", "7"}, {"Gross", 1.0}, {"Taxable", 2.0}, {"TaxableNotDetermined", true}},
         false,
         exceeds,
         "Taxable"},
        {"a code outside the form's",
         {{"DistCode", "7B"}},
         false,
         QStringLiteral("Distribution code \"7B\" is not acceptable for box 7 (acceptable: the "
                        "codes of the form's instructions, one or two characters)"),
         "DistCode"},
        {"a percentage above a hundred",
         {{"DistCode", "7"}, {"YourPct", 101}},
         false,
         QStringLiteral("Percentage \"101\" is not acceptable for box 9a (acceptable: whole "
                        "numbers from 0 to 100)"),
         "YourPct"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before start on each pass, so the client's correction setting applies to this case's
        // save.
        setClient({{"CorrectedReturns", c.corrections}});
        start(c.values);
        // An empty message and focus make expectRefusal require that the save succeeds.
        expectRefusal(save(), c.message, QString::fromLatin1(c.focus));
    }
}

// Verify's lines of a 1099-R after the account's, in their order: the combined filer's missing
// CFSP state, each negative amount, the missing distribution code, a taxable amount above gross.
TEST_F(Form1099RRulesTest, VerifyReportsInTheFormsOrder)
{
    struct Case
    {
        const char* name;
        Values values;
        QStringList findings;
    };
    // A negative taxable amount with no gross yields only the negative-amount line, not also an
    // above-gross line. The all-at-once case lists its findings in the order Verify reports them.
    const Case cases[] = {
        {"a whole return", {{"DistCode", "7"}, {"CFSP", "OH"}}, {}},
        {"everything at once",
         {{"DistCode", ""}, {"Gross", 1.0}, {"Taxable", 2.0}, {"State2Tax", -1.0}},
         {"ID # 7: A Combined Federal State Code (CFSP) may be required",
          "ID # 7: Field \"State2Tax\" must not be negative", "ID # 7: Distribution code required",
          "ID # 7: Taxable amount exceeds gross"}},
        {"a negative taxable amount is only negative",
         {{"DistCode", "7"}, {"CFSP", "OH"}, {"Taxable", -1.0}},
         {"ID # 7: Field \"Taxable\" must not be negative"}},
    };
    // The client is a CFSP filer for every case. A return with no CFSP state therefore draws the
    // first finding, and the whole return sets "OH" to avoid it.
    setClient({{"CFSP", true}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.values);
        // Set after start so the account's own Verify lines stay out of the findings.
        returns->fieldByName("Account").setAsString("A-1");
        EXPECT_EQ(VerifyReturn(*returns, form, TRuleContext::ofClient(*client)), c.findings);
    }
}

// Form 1096 of 1099-R: box 4 the federal tax withheld, box 5 the gross distributions; the totals
// sum every box with an amount, the state and local rows too.
TEST_F(Form1099RRulesTest, TheTallySumsEveryBoxAndGivesForm1096ItsTwoFigures)
{
    // The third row is void. The expected figures count only the first two: count 2, federal 50 +
    // 25 = 75.00 (7500 cents), amount total 1000 + 250.25 = 1250.25 (125025 cents).
    const std::pair<Values, bool> rows[] = {
        {{{"Gross", 1000.0},
          {"Taxable", 400.0},
          {"Federal", 50.0},
          {"State1Tax", 12.5},
          {"Local2Dist", 3.0}},
         false},
        {{{"Gross", 250.25}, {"Federal", 25.0}, {"TotalEmployee", 9.0}}, false},
        {{{"Gross", 999.0}, {"Federal", 99.0}}, true}, // void
    };
    int counter = 1;
    for (const auto& [values, isVoid] : rows) {
        start(values);
        // Each posted row gets a distinct Counter, 1 to 3.
        returns->fieldByName("Counter").setAsInteger(counter++);
        returns->fieldByName("DistCode").setAsString("7");
        returns->fieldByName("Void").setAsBool(isVoid);
        returns->post();
    }
    const TTally tally = TallyReturns(*returns, form, true);
    EXPECT_EQ(tally.count, 2);
    EXPECT_EQ(tally.federal, Money::fromCents(7500));
    EXPECT_EQ(tally.amountTotal, Money::fromCents(125025));
    // sums runs parallel to form.summedFields, so a field's sum sits at the field's position in
    // that list.
    const auto sum = [&](const char* field) {
        return tally.sums[std::size_t(form.summedFields.indexOf(QLatin1String(field)))];
    };
    // Taxable, State1Tax and Local2Dist come from the first row only, TotalEmployee from the
    // second, and the void row adds nothing.
    EXPECT_EQ(sum("Taxable"), Money::fromCents(40000));
    EXPECT_EQ(sum("State1Tax"), Money::fromCents(1250));
    EXPECT_EQ(sum("Local2Dist"), Money::fromCents(300));
    EXPECT_EQ(sum("TotalEmployee"), Money::fromCents(900));
}

TEST(Form1099RRules, CodesWithGNRorWPrintAZeroTaxableAmount)
{
    // A code prints a zero taxable amount when it contains G, N, R or W anywhere, in either case
    // and with spaces around it: "W6" and " g " print zero, while "7" and an empty code do not.
    const std::pair<const char*, bool> cases[] = {
        {"7", false}, {"2", false}, {"", false},  {"G4", true},
        {"N", true},  {"R", true},  {"W6", true}, {" g ", true},
    };
    for (const auto& [code, prints] : cases)
        EXPECT_EQ(prints, Form1099RPrintsZeroTaxable(QLatin1String(code))) << code;
}

} // namespace
