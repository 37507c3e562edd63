// What 1099-R refuses on saving, in its order and with its messages, and which distribution
// codes print a zero taxable amount.
#include "forms/1099/Form1099RRules.h"
#include "ReturnRowFixture.h"

namespace {

class Form1099RRulesTest : public ReturnRowTest
{
protected:
    Form1099RRulesTest() { use(*FormDescriptorOf(ftR)); }
};

TEST_F(Form1099RRulesTest, SaveRefusesInTheFormsOrder)
{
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
        setClient({{"CorrectedReturns", c.corrections}});
        start(c.values);
        expectRefusal(save(), c.message, QString::fromLatin1(c.focus));
    }
}

TEST(Form1099RRules, CodesWithGNRorWPrintAZeroTaxableAmount)
{
    const std::pair<const char*, bool> cases[] = {
        {"7", false}, {"2", false}, {"", false},  {"G4", true},
        {"N", true},  {"R", true},  {"W6", true}, {" g ", true},
    };
    for (const auto& [code, prints] : cases)
        EXPECT_EQ(prints, Form1099RPrintsZeroTaxable(QLatin1String(code))) << code;
}

} // namespace
