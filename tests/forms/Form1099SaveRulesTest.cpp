/*
 * Each test builds an in-memory database holding one return type's table for client "1001", fills
 * a row through the table's fields, and then asks the code under test about it. The save-rule
 * cases call TReturnRules::check, the Form 1096 cases call TallyReturns and the token cases call
 * MemberTokenValue. Every case opens its own database, so no rows carry over between cases. The
 * only state shared across cases is the zero-suppression preference, which the token test sets on
 * the global context.
 */
#include "forms/ReturnRules.h"
#include "forms/ReturnTotals.h"

#include "core/FormTypeTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "support/TestEnvironment.h"

#include <QDate>
#include <QMap>
#include <memory>
#include <utility>
#include <vector>

// Tables over the types built over the shared window (1099-OID, -S, -Q, -PATR): their save rules,
// their Form 1096 figures and their own tokens.
namespace {

using Values = std::vector<std::pair<const char*, QVariant>>;

// The save rules of the types built over the shared window, in their order and with their
// messages: each case starts from a complete domestic return of its type.
struct SaveCase
{
    // Also the source of the gtest case name; the generator below turns every character that is
    // not a letter or digit into an underscore.
    const char* name;
    int formType;
    // Passed as the second argument of check. The correction cases also set CorrectedG on the row,
    // so both the flag and the field say the return is a correction.
    bool clientFilesCorrections;
    // Applied after the complete domestic recipient, so each case differs from a saveable return
    // only in these fields.
    Values values;
    const char* field; // nullptr: the return may be saved
    const char* message;
};

// Shared by every case that expects the name refusal, so the wording is compared in one form.
const char* const kNoName = "Field \"Name Line 1\" requires input";
const char* const kNoState = "Field \"State\" requires input";

// A case that blanks two fields and names one of them as the refusal checks the order of the
// rules. "OID: the name comes first" blanks both Name1 and State and expects Name1, so the name
// rule runs before the state rule.
const SaveCase kCases[] = {
    {"OID: blank descriptions and zero amounts", ftOID, false, {}, nullptr, nullptr},
    {"OID: the name comes first", ftOID, false, {{"Name1", ""}, {"State", ""}}, "Name1", kNoName},
    {"OID: a domestic return needs its state", ftOID, false, {{"State", ""}}, "State", kNoState},
    {"OID: abroad no state",
     ftOID,
     false,
     {{"Foreign", true}, {"State", ""}, {"Street3", "LYON FRANCE"}},
     nullptr,
     nullptr},
    {"OID: a correction needs no name",
     ftOID,
     true,
     {{"CorrectedG", true}, {"Name1", ""}},
     nullptr,
     nullptr},
    {"S: the closing date comes before the TIN",
     ftS,
     false,
     {{"Closing", QVariant()}, {"TIN", ""}},
     "Closing",
     "Date of closing required"},
    {"S: a correction still needs its closing date",
     ftS,
     true,
     {{"CorrectedG", true}, {"Closing", QVariant()}},
     "Closing",
     "Date of closing required"},
    {"S: a description is not required", ftS, false, {}, nullptr, nullptr},
    {"Q: one mark of box 5 and a code of the list",
     ftQ,
     false,
     {{"Box5S", true}, {"DistCode", "6"}},
     nullptr,
     nullptr},
    {"Q: a second mark of box 5",
     ftQ,
     false,
     {{"Box5P", true}, {"Box5C", true}},
     "Box5C",
     "Box 5 takes one mark: Private, State or Coverdell ESA"},
    {"Q: a code off the list",
     ftQ,
     false,
     {{"DistCode", "7"}},
     "DistCode",
     "Distribution code \"7\" is not acceptable for DistCode (acceptable: 1,2,3,4,5,6)"},
    {"PATR: zero amounts and no type of credit", ftPATR, false, {}, nullptr, nullptr},
    {"PATR: the street comes before the state",
     ftPATR,
     false,
     {{"Street", ""}, {"State", ""}},
     "Street",
     "Field \"Street Address\" requires input"},
};

// Found by gtest through argument-dependent lookup, so a failing case is printed by its name
// rather than as the raw bytes of the struct.
void PrintTo(const SaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class Form1099SaveRulesTest : public QyTest, public ::testing::WithParamInterface<SaveCase>
{
protected:
    // Members are built in declaration order, so form is bound before rules(form) reads it. The
    // descriptor is dereferenced unchecked, so every formType in kCases must have one.
    Form1099SaveRulesTest() : form(*FormDescriptorOf(GetParam().formType)), rules(form)
    {
        db.openInMemory();
        // ReturnTableDefinitionOf returns a builder that takes the client id. The table is then
        // opened under the type's table code followed by that same id.
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("1001")));
        returns = std::make_unique<Table>(db, form.tableCode + QStringLiteral("1001"));
        returns->open();
    }
    // Cancels the row the test inserted but never posted, before the table and database are
    // destroyed.
    ~Form1099SaveRulesTest() override { returns->cancel(); }

    // Values are applied in order, so a later pair for the same field overwrites an earlier one.
    void set(const Values& values)
    {
        for (const auto& [name, value] : values)
            returns->fieldByName(QLatin1String(name)).setValue(value);
    }

    const TFormDescriptor& form;
    const TReturnRules rules;
    Database db;
    std::unique_ptr<Table> returns;
};

} // namespace

TEST_P(Form1099SaveRulesTest, RefusesInOrderWithItsMessage)
{
    const SaveCase& c = GetParam();
    // insertDefaults fills the new row's defaults for client "1001" before the recipient and the
    // case's values go on top.
    returns->insert();
    rules.insertDefaults(*returns, QStringLiteral("1001"), {}, false);
    set({{"TINType", "SSN"},
         {"TIN", "123456789"},
         {"Name1", "JOHN Q PUBLIC"},
         {"Street", "12 ELM STREET"},
         {"City", "CHAMPAIGN"},
         {"State", "IL"},
         {"Zip", "61820"}});
    set(c.values);
    // Returns no value when the return may be saved; otherwise it holds the first refused field
    // and its message.
    const RuleResult refusal = rules.check(*returns, c.clientFilesCorrections);
    // Asserted first so that field and message are read only when a refusal exists. An unexpected
    // refusal's message is streamed to make the failure readable.
    ASSERT_EQ(c.field != nullptr, refusal.has_value()) << (refusal ? refusal->message : "");
    if (refusal) {
        EXPECT_EQ(QLatin1String(c.field), refusal->field);
        EXPECT_EQ(QLatin1String(c.message), refusal->message);
    }
}

// gtest accepts only letters, digits and underscores in case names. "OID: blank descriptions..."
// becomes "OID__blank_descriptions...", because both the colon and the space turn into
// underscores. The cast to unsigned char keeps isalnum defined for non-ASCII bytes.
INSTANTIATE_TEST_SUITE_P(Types, Form1099SaveRulesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

namespace {

// What each type gives Form 1096: the count of its returns marked for it, box 4 (federal tax
// withheld) and box 5 (the amounts the form's instructions name). Every currency field of a
// return holds a power of two of cents, so that each sum tells which fields it took.
struct FiguresCase
{
    const char* name;
    int formType;
    // Compared as a sum, so listing a field the tally skips, or leaving out one it adds, changes
    // the expected cents.
    std::vector<const char*> box5; // the fields whose amounts box 5 adds
    const char* box4;              // nullptr: the type withholds no federal tax
};

void PrintTo(const FiguresCase& c, std::ostream* out)
{
    *out << c.name;
}

const FiguresCase kFigureCases[] = {
    {"OriginalIssueDiscount", ftOID, {"Original", "Other", "OriginalUS"}, "Federal"},
    {"RealEstateProceeds", ftS, {"Gross"}, nullptr},
    {"EducationProgramPayments", ftQ, {"Box1"}, nullptr},
    {"CooperativeDistributions",
     ftPATR,
     {"Patronage", "NonPatronage", "PerUnitRetain", "Redemption"},
     "Federal"},
};

class Form1096FiguresTest : public QyTest, public ::testing::WithParamInterface<FiguresCase>
{
};

} // namespace

// Rows 0 and 1 are marked for the 1096 and not void. Row 2 is unmarked, and row 3 is marked but
// void. Only the first two should count, which gives the expected count of 2.
TEST_P(Form1096FiguresTest, CountBox4AndBox5OfTheReturnsMarkedForIt)
{
    const FiguresCase& c = GetParam();
    const TFormDescriptor& d = *FormDescriptorOf(c.formType);
    Database db;
    db.openInMemory();
    const TableDef def = ReturnTableDefinitionOf(d.tableCode)(QStringLiteral("1001"));
    db.createTable(def);
    Table returns(db, d.tableCode + QStringLiteral("1001"));
    returns.open();
    QMap<QString, qint64> cents;
    // Two returns for the 1096, one left out of it and one void.
    for (int i = 0; i < 4; ++i) {
        returns.append();
        returns.fieldByName("Id").setAsString("1001");
        returns.fieldByName("TIN").setAsString("123456789");
        returns.fieldByName("Summary").setAsBool(i != 2);
        returns.fieldByName("Void").setAsBool(i == 3);
        // The amount restarts at 1 for each row, so all four rows carry the same amounts and cents
        // ends with one value per field.
        qint64 amount = 1;
        // The order of def.fields decides which power of two each currency field gets. The nth
        // currency field holds 2^(n-1) cents.
        for (const FieldDef& field : def.fields)
            if (field.type == FieldType::Currency) {
                returns.fieldByName(field.name).setAsMoney(Money::fromCents(amount));
                cents[field.name] = amount;
                amount *= 2;
            }
        returns.post();
    }
    qint64 box5 = 0;
    for (const char* field : c.box5)
        box5 += 2 * cents.value(QLatin1String(field));
    // true selects tally mode for Form 1096, where only marked, non-void returns count.
    const TTally tally = TallyReturns(returns, d, true);
    EXPECT_EQ(tally.count, 2);
    EXPECT_EQ(tally.amountTotal, Money::fromCents(box5));
    // A type with no federal field must report zero withholding even though all of its currency
    // fields are filled.
    EXPECT_EQ(tally.federal, Money::fromCents(c.box4 ? 2 * cents.value(QLatin1String(c.box4)) : 0));
}

INSTANTIATE_TEST_SUITE_P(Types, Form1096FiguresTest, ::testing::ValuesIn(kFigureCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The type's own tokens of the plain-paper images, as a return's values make them (zeros
// suppressed).
struct TokenCase
{
    const char* name;
    int formType;
    Values values;
    // Looked up by name in the type's tokens; the test requires MemberTokenValue to know it.
    const char* token;
    const char* text;
};

// Amounts go in as text and come out right-aligned with two decimals, so "1234.5" becomes "
// 1234.50". "Q no FMV" leaves FMV at zero, which prints as "" because zeros are suppressed.
const TokenCase kTokenCases[] = {
    {"OID description line 2", ftOID, {{"Description2", "DUE 2015"}}, "~5.2", "DUE 2015"},
    {"OID box 6", ftOID, {{"OriginalUS", "1234.5"}}, "~6", "    1234.50"},
    {"S closing date", ftS, {{"Closing", QDate(2010, 6, 15)}}, "~1", "06/15/2010"},
    {"S without a closing date", ftS, {{"Closing", QVariant()}}, "~1", ""},
    {"S box 4", ftS, {{"Receive", true}}, "~4", "+"},
    {"Q FMV with its caption", ftQ, {{"FMV", "2000"}}, "~FMV", "    2000.00 (FMV)"},
    {"Q no FMV", ftQ, {}, "~FMV", ""},
    {"Q box 5, State", ftQ, {{"Box5S", true}}, "~5.2", "+"},
    {"Q box 5, Coverdell ESA unmarked", ftQ, {{"Box5S", true}}, "~5.3", ","},
    {"Q distribution code", ftQ, {{"DistCode", "3"}}, "~DCODE", "3"},
    {"PATR box 10 amount", ftPATR, {{"Box10", "15"}}, "~10A", "      15.00"},
    {"PATR box 10 type", ftPATR, {{"Box10Type", "SMALL PRODUCER"}}, "~10B", "SMALL PRODUCER"},
};

} // namespace

TEST(Form1099Tokens, TheReturnsValuesMakeTheText)
{
    // Set once before the loop, so every case sees zeros suppressed.
    ctx().prefs.SuppressZero = true;
    for (const TokenCase& c : kTokenCases) {
        // Labels any failure in this iteration with the case's name, since all cases run in one
        // test.
        SCOPED_TRACE(c.name);
        const TFormDescriptor& d = *FormDescriptorOf(c.formType);
        Database db;
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(d.tableCode)(QStringLiteral("1001")));
        Table returns(db, d.tableCode + QStringLiteral("1001"));
        returns.open();
        returns.append();
        for (const auto& [name, value] : c.values)
            returns.fieldByName(QLatin1String(name)).setValue(value);
        // Seeded with a value no case expects, so a call that reports success without writing the
        // text still fails the comparison.
        QString text = QStringLiteral("unknown");
        // Asserted because text is only meaningful when the token is one the type knows; an
        // unknown token stops the loop here.
        ASSERT_TRUE(MemberTokenValue(returns, d, QLatin1String(c.token), text));
        EXPECT_EQ(text, QLatin1String(c.text));
        // The appended row is never posted; cancelling it leaves the table clean before db goes
        // out of scope.
        returns.cancel();
    }
}
