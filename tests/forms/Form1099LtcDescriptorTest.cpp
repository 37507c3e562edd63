/*
 * Checks the 1099-LTC form descriptor and its rules. Descriptor tests read ltc() directly and pin,
 * for each paper box, its field, filing code, token and print position, plus the Form 1096 totals
 * and the screen boxes' captions, bounds and tab order. Row tests use LtcRowTest, which opens an
 * in-memory database, creates the return table and keeps one row in insert. Each case calls start
 * first: it cancels the previous row and inserts a fresh one with a complete domestic policyholder
 * and insured. Each case's values are then laid over that row before save checks, insured address
 * lines or calculated fields are read.
 */
#include "forms/1099/Form1099LtcRules.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"

#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "support/TestEnvironment.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// Dereferences FormDescriptorOf(ftLTC) without a null check, so every test here relies on the
// 1099-LTC descriptor being registered.
const TFormDescriptor& ltc()
{
    return *FormDescriptorOf(ftLTC);
}

// Linear search of the descriptor's screen boxes that returns the first box with the name, or
// nullptr. Callers assert on the result before using it.
const TFormBox* ltcBoxNamed(const QString& name)
{
    for (const TFormBox& box : ltc().boxes)
        if (box.name == name)
            return &box;
    return nullptr;
}

// The paper form's boxes: what each own field is, where it shows, prints and files.
struct FieldCase
{
    const char* name;
    const char* field;
    const char* box;
    // Zero for fields that carry no filing code; in kFields only the two amount boxes have one.
    char irsCode;
    bool amountTotal;
    const char* token;
    // Print position on the paper form as a column and a line. The line values are fractional, so
    // they are compared with EXPECT_FLOAT_EQ.
    float column, line;
    const char* screenBox; // the box on screen holding the field's control
};

// Box 3 and box 5 each hold two check-box fields that share one paper box and one screen box. Each
// field keeps its own token, with suffix A or B, and its own print position; only Box1 and Box2
// count toward the amount total.
const FieldCase kFields[] = {
    {"box 1 long-term care benefits", "Box1", "1", '1', true, "~1", 42, 5.8f, "pnBox1"},
    {"box 2 accelerated death benefits", "Box2", "2", '2', true, "~2", 42, 8.8f, "pnBox2"},
    {"box 3 per diem", "PerDiem", "3", 0, false, "~3A", 41, 10.9f, "pnBox3"},
    {"box 3 reimbursed", "Reimbursed", "3", 0, false, "~3B", 46, 10.9f, "pnBox3"},
    {"box 4 qualified contract", "Qualified", "4", 0, false, "~4", 29.6f, 19.7f, "pnBox4"},
    {"box 5 chronically ill", "Chronic", "5", 0, false, "~5A", 50.9f, 19.1f, "pnBox5"},
    {"box 5 terminally ill", "Terminal", "5", 0, false, "~5B", 50.9f, 20, "pnBox5"},
};

TEST(Form1099LtcDescriptor, EachBoxOfThePaperForm)
{
    for (const FieldCase& c : kFields) {
        // Labels any failure with the case's name, so a failure inside the loop shows which row of
        // kFields it came from.
        SCOPED_TRACE(c.name);
        const TFormField* f = ltc().field(QLatin1String(c.field));
        // ASSERT ends the test at the first missing field, because f is dereferenced on the lines
        // below.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->box, QLatin1String(c.box));
        EXPECT_EQ(f->irsCode, c.irsCode);
        EXPECT_EQ(ltc().amountTotalFields.contains(QLatin1String(c.field)), c.amountTotal);
        EXPECT_EQ(f->token, QLatin1String(c.token));
        EXPECT_TRUE(f->printed);
        EXPECT_FLOAT_EQ(f->printColumn, c.column);
        EXPECT_FLOAT_EQ(f->printLine, c.line);
        const TFormBox* box = ltcBoxNamed(QLatin1String(c.screenBox));
        ASSERT_NE(box, nullptr);
        bool holds = false;
        // holds turns true once any control of the screen box is bound to the field; the || skips
        // the comparison after the first match.
        for (const TBoxControl& control : box->controls)
            holds = holds || control.field == QLatin1String(c.field);
        EXPECT_TRUE(holds);
    }
}

TEST(Form1099LtcDescriptor, Form1096AndTotalsCarryTheTwoAmountsAndNoFederalTax)
{
    // Both lists name only the two amount boxes, so the check-box fields never enter the totals.
    // An empty federalField means no federal tax withheld is tallied.
    EXPECT_EQ(ltc().summedFields, (QStringList{"Box1", "Box2"}));
    EXPECT_EQ(ltc().amountTotalFields, (QStringList{"Box1", "Box2"}));
    EXPECT_TRUE(ltc().federalField.isEmpty());
    EXPECT_EQ(ltc().form1096Row, 1);
    EXPECT_DOUBLE_EQ(ltc().form1096Column, 76);
    // Compared as an exact string, trailing spaces included, so both the codes and the string's
    // length are pinned.
    EXPECT_EQ(ltc().irsAmountCodes, QStringLiteral("12            "));
    // The order differs from the box order: Qualified (box 4) comes before the box 3 and box 5
    // pairs.
    EXPECT_EQ(ltc().insertFlags,
              (QStringList{"Qualified", "PerDiem", "Reimbursed", "Chronic", "Terminal"}));
    EXPECT_EQ(ltc().insertAmounts, (QStringList{"Box1", "Box2"}));
}

TEST(Form1099LtcDescriptor, NoCombinedFilingSecondTinNoticeOrPayerStates)
{
    EXPECT_FALSE(ltc().cfsp);
    EXPECT_FALSE(ltc().combinedFederalState);
    EXPECT_TRUE(ltc().payerStates.empty());
    // field() returns nullptr for a name the descriptor does not define; that is how this test
    // shows the form has no second TIN notice field.
    EXPECT_EQ(ltc().field(QStringLiteral("SecondTINNotice")), nullptr);
    EXPECT_EQ(ltc().stateBoxes, (QStringList{"coState", "coInsState"}));
}

struct BoxCase
{
    const char* name;
    const char* box;
    const char* caption;
    // QRect's four-int constructor takes left, top, width and height, so each case pins the box's
    // position and size on screen.
    QRect bounds;
    int tabOrder;
};

TEST(Form1099LtcDescriptor, PolicyholderAndInsuredBoxesWhereTheFormHasThem)
{
    const BoxCase cases[] = {
        {"policyholder's TIN", "pnRecipientId", "POLICYHOLDER'S ID Number", {240, 120, 138, 39}, 7},
        {"policyholder's name", "pnRecipientName", "POLICYHOLDER'S name", {1, 158, 338, 56}, 8},
        {"narrow account box", "pnAccountNumber", "Account number", {1, 306, 191, 39}, 16},
        {"insured's SSN", "pnInsTIN", "INSURED'S social security", {508, 120, 134, 39}, 23},
        {"insured's city", "pnInsCity", "INSURED'S city", {377, 268, 126, 39}, 26},
        {"insured's nine-digit ZIP", "pnInsZipCode", "Zip Code (9 digit)", {545, 268, 97, 39}, 28},
        {"date certified", "pnCertified", "Date certified", {545, 306, 97, 39}, 30},
        {"short payer block",
         "pnPayerInformation",
         "PAYER'S name, street address, city, state, ZIP code, and telephone number",
         {1, 24, 377, 97},
         31},
        {"OMB number of the form", "pnOMBInformation", "OMB No. 1545-1519", {508, 24, 97, 97}, 33},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TFormBox* box = ltcBoxNamed(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->caption, QLatin1String(c.caption));
        EXPECT_EQ(box->bounds, c.bounds);
        EXPECT_EQ(box->tabOrder, c.tabOrder);
    }
    // The screen has no CFSP box, which agrees with cfsp being false in the test above.
    EXPECT_EQ(ltcBoxNamed(QStringLiteral("pnCFSP")), nullptr);
    EXPECT_EQ(ltc().screen.clientSize, QSize(651, 350));
    EXPECT_EQ(ltc().screen.locator, QPoint(218, 131));
    // Only the first entry of topStrip is pinned.
    EXPECT_EQ(ltc().screen.topStrip[0], 187);
}

// --- the save rules ---------------------------------------------------------------------------

using Values = std::vector<std::pair<const char*, QVariant>>;

// A fresh 1099-LTC return table and a return in insert with a complete domestic policyholder and
// insured.
class LtcRowTest : public QyTest
{
protected:
    // rules is built from the descriptor before the body runs. The table's name is the
    // descriptor's tableCode followed by "1001", the same suffix handed to the table definition,
    // so the Table opens the table just created.
    LtcRowTest() : rules(ltc())
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(ltc().tableCode)(QStringLiteral("1001")));
        row = std::make_unique<Table>(db, ltc().tableCode + QStringLiteral("1001"));
        row->open();
        // Leaves the row in insert with the complete defaults, so a test that uses the fixture as
        // built needs no setup.
        start({});
    }
    // A new return in insert: a complete domestic policyholder and insured, then the case's
    // values.
    void start(const Values& values)
    {
        // Cancelling first discards the previous case's unsaved values, so cases run in a loop do
        // not leak into each other.
        row->cancel();
        row->insert();
        set({{"TINType", "SSN"},
             {"TIN", "123456789"},
             {"Name1", "JOHN Q PUBLIC"},
             {"Street", "12 ELM STREET"},
             {"City", "CHAMPAIGN"},
             {"State", "IL"},
             {"Zip", "61820"},
             {"InsTIN", "987654321"},
             {"InsName1", "MARY PUBLIC"},
             {"InsStreet", "8 LAKE ST"},
             {"InsCity", "TOLEDO"},
             {"InsState", "OH"},
             {"InsZip", "436041234"}});
        set(values);
    }
    // Cancels the pending insert, so the test leaves nothing posted.
    ~LtcRowTest() override { row->cancel(); }
    void set(const Values& values)
    {
        // Pairs are applied in order, so a case's values override the defaults set before them;
        // for example {"InsTIN", ""} blanks the insured's SSN.
        for (const auto& [name, value] : values)
            row->fieldByName(QLatin1String(name)).setValue(value);
    }

    Database db;
    TReturnRules rules;
    std::unique_ptr<Table> row;
};

TEST_F(LtcRowTest, SaveRefusesAMissingInsuredOrAMalformedInsuredSsnOrZip)
{
    struct Case
    {
        const char* name;
        Values values;
        // An empty string marks a case that must save.
        const char* refusedField; // empty: saved
    };
    // The policyholder's name is refused before any insured field. Foreign turns off both the
    // insured's state and ZIP checks. A domestic insured's ZIP may be empty, five digits or nine
    // digits; seven digits or any letter is refused.
    const Case cases[] = {
        {"complete", {}, ""},
        {"insured's SSN missing", {{"InsTIN", ""}}, "InsTIN"},
        {"insured's name missing", {{"InsName1", " "}}, "InsName1"},
        {"insured's street missing", {{"InsStreet", ""}}, "InsStreet"},
        {"insured's state missing", {{"InsState", ""}}, "InsState"},
        {"foreign: no insured's state needed", {{"InsState", ""}, {"Foreign", true}}, ""},
        {"policyholder's name before the insured", {{"Name1", ""}, {"InsTIN", ""}}, "Name1"},
        {"eight-digit insured's SSN", {{"InsTIN", "98765432"}}, "InsTIN"},
        {"insured's SSN with a letter", {{"InsTIN", "98765432X"}}, "InsTIN"},
        {"five-digit insured's ZIP", {{"InsZip", "43604"}}, ""},
        {"no insured's ZIP", {{"InsZip", ""}}, ""},
        {"seven-digit insured's ZIP", {{"InsZip", "4360412"}}, "InsZip"},
        {"insured's ZIP with a letter", {{"InsZip", "4360X"}}, "InsZip"},
        {"foreign: the insured's ZIP is not read", {{"InsZip", "4360X"}, {"Foreign", true}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.values);
        const RuleResult refusal = rules.check(*row, false);
        // Tests for the empty string by its first character.
        if (*c.refusedField == 0) {
            EXPECT_FALSE(refusal.has_value()) << refusal->message.toStdString();
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(refusal->field, QLatin1String(c.refusedField));
        }
    }
}

TEST_F(LtcRowTest, InsuredBlockClosesUpBlankLinesAndSplitsTheZip)
{
    struct Case
    {
        const char* name;
        Values values;
        QStringList lines;
    };
    // Six lines come back: name, second name, street, second street and city line, with blank
    // entries closed up and empty strings padding the end. "436041234" is split into "43604-1234",
    // and for a foreign insured InsStreet3 takes the city line's place.
    const Case cases[] = {
        {"nine-digit ZIP", {}, {"MARY PUBLIC", "8 LAKE ST", "TOLEDO OH 43604-1234", "", "", ""}},
        {"second lines kept",
         {{"InsName2", "C/O CARE HOME"}, {"InsStreet2", "ROOM 4"}, {"InsZip", "43604"}},
         {"MARY PUBLIC", "C/O CARE HOME", "8 LAKE ST", "ROOM 4", "TOLEDO OH 43604", ""}},
        {"foreign: the foreign line in place of the city line",
         {{"Foreign", true}, {"InsStreet3", "LYON 69002 FRANCE"}},
         {"MARY PUBLIC", "8 LAKE ST", "LYON 69002 FRANCE", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.values);
        EXPECT_EQ(InsuredAddressLines(*row), c.lines);
    }
}

TEST_F(LtcRowTest, CalculatedFieldsCodeTheCheckBoxPairsAndFormatTheInsuredSsn)
{
    struct Case
    {
        const char* name;
        Values values;
        bool suppressDashes;
        const char* ssn;
        const char* payment;
        const char* illness;
    };
    // Each check-box pair gives a code: the first box "1", the second "2", neither "", and both
    // "2". With suppressDashes the SSN prints as nine bare digits.
    const Case cases[] = {
        {"neither box", {}, false, "987-65-4321", "", ""},
        {"first boxes", {{"PerDiem", true}, {"Chronic", true}}, false, "987-65-4321", "1", "1"},
        {"second boxes", {{"Reimbursed", true}, {"Terminal", true}}, true, "987654321", "2", "2"},
        {"both boxes give the second code",
         {{"PerDiem", true}, {"Reimbursed", true}, {"Chronic", true}, {"Terminal", true}},
         false,
         "987-65-4321",
         "2",
         "2"},
    };
    // Finds the calculated field by name. When the name is absent, ADD_FAILURE records a nonfatal
    // failure and an empty string is returned, so the remaining expectations still run.
    auto value = [&](const char* name, const TCalcOptions& options) {
        for (const TCalculatedField& field : ltc().calculatedFields)
            if (field.name == QLatin1String(name))
                return field.value(*row, options);
        ADD_FAILURE() << "no calculated field " << name;
        return QString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.values);
        const TCalcOptions options{c.suppressDashes};
        EXPECT_EQ(value("InsuredSSN", options), QLatin1String(c.ssn));
        EXPECT_EQ(value("TypeOfPayment", options), QLatin1String(c.payment));
        EXPECT_EQ(value("TypeOfIllness", options), QLatin1String(c.illness));
    }
}

TEST(Form1099LtcCertifiedDate, TwoDigitYearsCountFrom1950)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool ok;
        QDate date;
    };
    // Two-digit years pivot at 50: "49" reads as 2049 and "50" as 1950. Blank text is accepted as
    // a null date, while an impossible day or non-date text is refused.
    const Case cases[] = {
        {"49 is 2049", "01/02/49", true, QDate(2049, 1, 2)},
        {"50 is 1950", "01/02/50", true, QDate(1950, 1, 2)},
        {"four-digit year", "12/31/2010", true, QDate(2010, 12, 31)},
        {"empty: no date", "  ", true, QDate()},
        {"no such day", "02/30/10", false, QDate()},
        {"not a date", "tomorrow", false, QDate()},
    };
    // The box of the date certified is a date box of the field's facts.
    const TFormField* certified = ltc().field(QStringLiteral("Certified"));
    ASSERT_NE(certified, nullptr);
    const TDateFacts& facts = certified->date;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read with the Certified field's own date facts, so these cases pin that field's format.
        const TBoxDateRead read = ReadBoxDate(QLatin1String(c.text), facts);
        EXPECT_EQ(read.ok(), c.ok);
        // The date is compared only for accepted text, since a refused read carries no date worth
        // checking.
        if (c.ok) {
            EXPECT_EQ(read.date, c.date);
        }
    }
    // The reverse direction: 2049 is written back with a two-digit year, and a null date gives an
    // empty string.
    EXPECT_EQ(BoxDateText(QDate(2049, 1, 2), facts), QStringLiteral("01/02/49"));
    EXPECT_EQ(BoxDateText(QDate(), facts), QString());
}

} // namespace
