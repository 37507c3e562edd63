/*
 * Checks the 1099-SA form descriptor: its paper boxes and print positions, Form 1096 totals,
 * roll-forward and file column lists, and the distribution-code grammar. Row tests use SaRowTest,
 * which points the shared ReturnRowTest fixture at this descriptor. They then pin what a save
 * refuses and which lines Verify reports, in order.
 */
#include "ReturnRowFixture.h"

#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "forms/CodeGrammar.h"
#include "forms/FieldKinds.h"
#include "forms/ReturnVerify.h"

namespace {

// Dereferences FormDescriptorOf(ftSA) without a null check.
const TFormDescriptor& sa()
{
    return *FormDescriptorOf(ftSA);
}

// Returns the first screen box with the name, or nullptr.
const TFormBox* saBoxNamed(const QString& name)
{
    for (const TFormBox& box : sa().boxes)
        if (box.name == name)
            return &box;
    return nullptr;
}

// The paper form's boxes: what each own field is, where it shows, prints and files.
struct SaFieldCase
{
    const char* field;
    const char* box;
    // Zero for the distribution code and the three box 5 check boxes; only boxes 1, 2 and 4 carry
    // a filing code.
    char irsCode;
    const char* token;
    float column, line;
    const char* screenBox;
};

// Box 5's three account-type check boxes share the screen box pnBox5 and column 47, printing on
// separate lines with tokens ~5A to ~5C.
const SaFieldCase kSaFields[] = {
    {"Box1", "1", '1', "~1", 42, 10.8f, "pnBox1"},
    {"Box2", "2", '2', "~2", 56, 10.8f, "pnBox2"},
    {"DistributionCode", "3", 0, "~3", 47, 13.8f, "pnBox3"},
    {"Box4", "4", '4', "~4", 56, 13.8f, "pnBox4"},
    {"Box5HSA", "5", 0, "~5A", 47, 15.1f, "pnBox5"},
    {"Box5Archer", "5", 0, "~5B", 47, 16.2f, "pnBox5"},
    {"Box5MSA", "5", 0, "~5C", 47, 17.7f, "pnBox5"},
};

TEST(Form1099SaDescriptor, EachBoxOfThePaperForm)
{
    for (const SaFieldCase& c : kSaFields) {
        SCOPED_TRACE(c.field);
        const TFormField* f = sa().field(QLatin1String(c.field));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->box, QLatin1String(c.box));
        EXPECT_EQ(f->irsCode, c.irsCode);
        EXPECT_EQ(f->token, QLatin1String(c.token));
        EXPECT_FLOAT_EQ(f->printColumn, c.column);
        EXPECT_FLOAT_EQ(f->printLine, c.line);
        const TFormBox* box = saBoxNamed(QLatin1String(c.screenBox));
        ASSERT_NE(box, nullptr);
        // Passes when any control of the screen box is bound to the field.
        EXPECT_TRUE(std::any_of(
            box->controls.begin(), box->controls.end(),
            [&](const TBoxControl& control) { return control.field == QLatin1String(c.field); }));
    }
    EXPECT_EQ(saBoxNamed(QStringLiteral("pnCFSP")), nullptr);
    EXPECT_EQ(saBoxNamed(QStringLiteral("pnOMBInformation"))->caption,
              QStringLiteral("OMB No. 1545-1517"));
}

// Form 1096 box 5 takes the gross distribution alone, although boxes 2 and 4 are totalled.
TEST(Form1099SaDescriptor, Form1096TakesBox1AloneAndNoFederalTax)
{
    // Boxes 2 and 4 are summed in the tally, but only Box1 counts toward the amount total.
    EXPECT_EQ(sa().summedFields, (QStringList{"Box1", "Box2", "Box4"}));
    EXPECT_EQ(sa().amountTotalFields, (QStringList{"Box1"}));
    EXPECT_TRUE(sa().federalField.isEmpty());
    EXPECT_EQ(sa().irsAmountCodes, QStringLiteral("124           "));
    EXPECT_EQ(sa().form1096Row, 2);
    EXPECT_FALSE(sa().combinedFederalState);
    EXPECT_TRUE(sa().bulkTinApplies);
}

TEST(Form1099SaDescriptor, RollForwardCarriesTheBoxesUnlessTheYearStartsAfresh)
{
    // ASSERT because rollForward is dereferenced next. Account is carried every time, and the own
    // boxes only when the year does not start afresh.
    ASSERT_TRUE(sa().rollForward);
    EXPECT_EQ(sa().rollForward->always, (QStringList{"Account"}));
    EXPECT_EQ(sa().rollForward->yearly, (QStringList{"Box1", "Box2", "DistributionCode", "Box4",
                                                     "Box5HSA", "Box5Archer", "Box5MSA"}));
    ASSERT_TRUE(sa().files);
    EXPECT_EQ(sa().files->exportAvailable,
              (QStringList{"NameControl", "Account", "Box1", "Box2", "DistributionCode", "Box4",
                           "Box5HSA", "Box5Archer", "Box5MSA", "CreateDate", "CreateUser",
                           "UpdateDate", "UpdateUser", "TaxpayerID"}));
    // mid(14) skips the first fourteen entries, so only the own-box columns at the end of the
    // print-and-mail list are pinned.
    EXPECT_EQ(sa().files->printAndMail.mid(14),
              (QStringList{"Box1", "Box2", "DistributionCode", "Box4", "Box5HSA", "Box5Archer",
                           "Box5MSA"}));
}

// The distribution code is one digit from 1 to 6 wherever it comes in; a blank one is saved,
// reported by Verify and refused by the file.
TEST(Form1099SaDistributionCode, OneDigitFromOneToSix)
{
    struct Case
    {
        const char* typed;
        bool accepted;
    };
    // Text is trimmed, so " 3 " passes. An empty code passes the grammar. "12" is refused even
    // though both digits lie in range, because only one digit is allowed.
    const Case cases[] = {{"1", true},  {"6", true},  {" 3 ", true}, {"", true},
                          {"0", false}, {"7", false}, {"12", false}, {"A", false}};
    const TFormField& code = *sa().field(QStringLiteral("DistributionCode"));
    ASSERT_NE(code.grammar, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(code.grammar->accepts(QLatin1String(c.typed)), c.accepted);
        // KindRefusal must agree with the grammar for every case.
        EXPECT_EQ(!KindRefusal(code, QLatin1String(c.typed)).has_value(), c.accepted);
    }
    // A blank code, including one of spaces only, gives the required-field message; "1" gives
    // none.
    EXPECT_EQ(NeededRefusal(code, QStringLiteral(" ")),
              QStringLiteral("Distribution code required"));
    EXPECT_FALSE(NeededRefusal(code, QStringLiteral("1")).has_value());
}

class SaRowTest : public ReturnRowTest
{
protected:
    SaRowTest() { use(sa()); }
};

// The save asks for the recipient's name, street and state and nothing of the own boxes; the
// code, when given, is one of the grammar's.
TEST_F(SaRowTest, SaveRules)
{
    struct Case
    {
        const char* name;
        Values values;
        const char* message; // empty: saved
        const char* field;
    };
    // A case with a field but an empty message checks only which field the refusal points at. The
    // foreign case needs Street3 set, not a state.
    const Case cases[] = {
        {"no distribution code", {}, "", ""},
        {"code 1 and every account type",
         {{"DistributionCode", "1"}, {"Box5HSA", true}, {"Box5Archer", true}, {"Box5MSA", true}},
         "",
         ""},
        {"code 7",
         {{"DistributionCode", "7"}},
         "Distribution code \"7\" is not acceptable for box 3 (acceptable: 1,2,3,4,5,6)",
         "DistributionCode"},
        {"no name", {{"Name1", ""}}, "", "Name1"},
        {"no street", {{"Street", ""}}, "", "Street"},
        {"no state", {{"State", ""}}, "", "State"},
        {"abroad without a state", {{"State", ""}, {"Foreign", true}, {"Street3", "LYON"}}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.values);
        const RuleResult refusal = save();
        if (*c.field == 0) {
            EXPECT_FALSE(refusal.has_value()) << refusal->message.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->field, QLatin1String(c.field));
        // The message is compared only when the case supplies one.
        if (*c.message) {
            EXPECT_EQ(refusal->message, QLatin1String(c.message));
        }
    }
}

// Verify's own lines come after the negative amounts: the distribution code, then box 5.
TEST_F(SaRowTest, VerifyFindsABlankCodeAndMoreThanOneAccountType)
{
    struct Case
    {
        const char* name;
        Values values;
        QStringList lines;
    };
    // Verify reports negative amounts first, then the code, then box 5. Three checked account
    // types still give a single box 5 line. A stored code 9 is reported with the grammar's
    // message.
    const Case cases[] = {
        {"complete", {{"DistributionCode", "1"}, {"Box5HSA", true}}, {}},
        {"no account type", {{"DistributionCode", "2"}}, {}},
        {"blank code, two account types",
         {{"Box5HSA", true}, {"Box5MSA", true}},
         {"ID # 7: Distribution code required", "ID # 7: More than one item is checked in box 5"}},
        {"negative box 4 before the code",
         {{"Box4", QVariant::fromValue(Money::fromDollars(-1))}},
         {"ID # 7: Field \"Box4\" must not be negative", "ID # 7: Distribution code required"}},
        {"three account types give one line",
         {{"DistributionCode", "5"}, {"Box5HSA", true}, {"Box5Archer", true}, {"Box5MSA", true}},
         {"ID # 7: More than one item is checked in box 5"}},
        {"a restored code 9",
         {{"DistributionCode", "9"}},
         {"ID # 7: Distribution code \"9\" is not acceptable for box 3 (acceptable: 1,2,3,4,5,6)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // start returns the row in insert, and Account is set on it afterwards so the account's
        // own Verify lines stay out of the expected list.
        Table& row = start(c.values);
        set(row, {{"Account", "A1"}});
        EXPECT_EQ(VerifyReturn(row, form, TRuleContext::ofClient(*client)), c.lines);
    }
}

} // namespace
