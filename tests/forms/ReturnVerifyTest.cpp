/*
 * Tests how returns are verified and how one return is copied into another for a correction,
 * against an in-memory database. The VerifyTest fixture creates and opens the Client table up
 * front. It creates a return table for client C1 the first time a form type asks for one, then
 * reuses it. returnOf puts a complete, domestic row of that table in insert, so each case only
 * changes the values it is about. Tests compare VerifyReturn's finding lines, in order, with the
 * expected ones; check VerifyClient on one client row; and check which fields
 * FillIdentifyingReturn and CopyOriginalForCorrection take from a source return.
 */
#include "forms/ReturnVerify.h"

#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "datastore/tables/ClientTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnCorrection.h"
#include "support/TestEnvironment.h"

#include <QDate>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Values = std::vector<std::pair<const char*, QVariant>>;

// Wraps a Money amount in a QVariant so it can sit in Values beside strings, bools and dates;
// dollars(-1) gives the negative amounts the negative-field findings need.
QVariant dollars(qint64 amount)
{
    return QVariant::fromValue(Money::fromDollars(amount));
}

// The return tables of the five 1099 windows of client C1, and its client row.
class VerifyTest : public QyTest
{
protected:
    // Only the client table exists at first; tableOf creates each return table the first time its
    // form type is used.
    VerifyTest()
    {
        db.openInMemory();
        db.createTable(Client_f::DefineTable());
        client = std::make_unique<Table>(db, QStringLiteral("Client"));
        client->open();
    }
    ~VerifyTest() override
    {
        // Cancels every table so no appended row is still in insert when the test ends.
        for (auto& [type, table] : tables)
            table->cancel();
        client->cancel();
    }
    // Linear search of the cached tables, so a form type gets at most one table per test and later
    // cases of the same type reuse it.
    Table& tableOf(int formType)
    {
        for (auto& [type, table] : tables)
            if (type == formType)
                return *table;
        // The table is named by the descriptor's table code followed by the client id, the same
        // scheme that gives "T00AS1" for client S1 below.
        const TFormDescriptor& d = *FormDescriptorOf(formType);
        db.createTable(ReturnTableDefinitionOf(d.tableCode)(QStringLiteral("C1")));
        tables.emplace_back(formType, std::make_unique<Table>(db, d.tableCode + "C1"));
        tables.back().second->open();
        return *tables.back().second;
    }
    // The return in insert: complete and domestic, then the case's values.
    Table& returnOf(int formType, const Values& values)
    {
        Table& row = tableOf(formType);
        // Drops whatever row the previous case left in insert, so the new row never starts from
        // another case's values.
        row.cancel();
        row.append();
        set(row, {{"Counter", 7},
                  {"Void", false},
                  {"CorrectedG", false},
                  {"CorrectedC", false},
                  {"TIN", "123456789"},
                  {"Name1", "JOHN"},
                  {"Street", "1 ELM"},
                  {"City", "TOLEDO"},
                  {"State", "OH"},
                  {"Zip", "43604"},
                  {"Foreign", false}});
        // Only types whose table has an Account field get one; a case that blanks it is then the
        // only source of the account finding.
        if (row.findField(QStringLiteral("Account")))
            set(row, {{"Account", "A1"}});
        // The insured's address is filled for LTC so the insured-line findings appear only in
        // cases that blank them.
        if (formType == ftLTC)
            set(row, {{"InsName1", "MARY"},
                      {"InsStreet", "8 LAKE"},
                      {"InsCity", "TOLEDO"},
                      {"InsState", "OH"},
                      {"InsZip", "43604"}});
        // HCTCAdvance 300 equals Jan 100 plus Feb 200, so a plain H return balances; setting Jan
        // to 50 and Mar to -1 makes the months 249 and gives "Out of balance".
        if (formType == ftH)
            set(row, {{"HCTCAdvance", dollars(300)}, {"Jan", dollars(100)}, {"Feb", dollars(200)}});
        set(row, values);
        return row;
    }
    // Writes each pair by field name in list order, so a later pair for the same field wins.
    static void set(Table& row, const Values& values)
    {
        for (const auto& [name, value] : values)
            row.fieldByName(QLatin1String(name)).setValue(value);
    }

    // Declared before client and tables, so it is destroyed after both of them.
    Database db;
    std::unique_ptr<Table> client;
    // Form type paired with its open table, in the order the tables were created.
    std::vector<std::pair<int, std::unique_ptr<Table>>> tables;
};

} // namespace

// Each case builds one return and compares the whole list of findings, so both which findings
// appear and their order are checked.
TEST_F(VerifyTest, FindingsOfEachMemberInItsOrder)
{
    struct Case
    {
        const char* name;
        int formType;
        Values values;
        // Passed to VerifyReturn as the client's correction mark; true against a return with no
        // correction mark gives the "client is marked for corrections" line.
        bool clientCorrected;
        // Passed as the client's CFSP setting; the cases show it yields a CFSP finding for MISC,
        // G, OID and PATR, but not for S, H, LTC or Q.
        bool clientCfsp;
        QStringList lines;
    };
    // The order of findings depends on the type. MISC gives the account, then CFSP; G gives CFSP,
    // negatives, tax year, then the account. OID reports Original before Investment although the
    // case sets them the other way, so negatives follow the type's column order, not the order
    // values are set in.
    const Case cases[] = {
        {"complete MISC", ftMISC, {}, false, false, {}},
        {"void return holds anything",
         ftMISC,
         {{"Void", true}, {"TIN", "12"}, {"Name1", ""}},
         false,
         false,
         {}},
        {"empty TIN is not invalid", ftMISC, {{"TIN", ""}}, false, false, {}},
        {"TIN of eight digits, all common lines in order",
         ftMISC,
         {{"TIN", "12345678"},
          {"Name1", " "},
          {"Street", ""},
          {"City", ""},
          {"State", ""},
          {"Zip", ""},
          {"CorrectedG", true}},
         false,
         false,
         {"ID # 7: Return is marked CORRECTED but client is not",
          "ID # 7: Taxpayer ID \"12345678\" is not valid", "ID # 7: Name line 1 required",
          "ID # 7: Street address line 1 required", "ID # 7: City required",
          "ID # 7: State required", "ID # 7: Zip code required"}},
        {"foreign: no city, state or zip",
         ftMISC,
         {{"Foreign", true}, {"City", ""}, {"State", ""}, {"Zip", ""}},
         false,
         false,
         {}},
        {"client corrected, return not",
         ftINT,
         {{"TIN", "000000000"}},
         true,
         false,
         {"ID # 7: Client is marked for corrections but return is not",
          "ID # 7: Taxpayer ID \"000000000\" is not valid"}},
        {"MISC: account, CFSP, then negatives by column",
         ftMISC,
         {{"Account", ""},
          {"Rents", dollars(-1)},
          {"Federal", dollars(-2)},
          {"State2Income", dollars(-3)}},
         false,
         true,
         {"ID # 7: IRS may require an account number (see the \"Tools\" menu)",
          "ID # 7: A Combined Federal State Code (CFSP) may be required",
          "ID # 7: Field \"Rents\" must not be negative",
          "ID # 7: Field \"Federal\" must not be negative",
          "ID # 7: Field \"State2Income\" must not be negative"}},
        {"G: CFSP, negatives, tax year, then account",
         ftG,
         {{"Account", ""}, {"Box1", dollars(-5)}, {"Box2", dollars(40)}, {"Box3", ""}},
         false,
         true,
         {"ID # 7: A Combined Federal State Code (CFSP) may be required",
          "ID # 7: Field \"Box1\" must not be negative", "ID # 7: Tax year is required",
          "ID # 7: IRS may require an account number (see the \"Tools\" menu)"}},
        {"G: no refund, no year needed", ftG, {{"Box3", ""}}, false, false, {}},
        {"H: balanced", ftH, {}, false, true, {}},
        {"H: out of balance either way",
         ftH,
         {{"Jan", dollars(50)}, {"Mar", dollars(-1)}},
         false,
         true,
         {"ID # 7: Field \"Mar\" must not be negative", "ID # 7: Out of balance"}},
        {"LTC: account, then the insured",
         ftLTC,
         {{"Account", ""},
          {"InsName1", ""},
          {"InsStreet", ""},
          {"InsCity", ""},
          {"InsState", ""},
          {"InsZip", ""}},
         false,
         true,
         {"ID # 7: IRS may require an account number (see the \"Tools\" menu)",
          "ID # 7: Insured name line 1 required", "ID # 7: Insured street address line 1 required",
          "ID # 7: Insured city required", "ID # 7: Insured state required",
          "ID # 7: Insured zip code required"}},
        {"OID: account, CFSP, then negatives by column",
         ftOID,
         {{"Account", ""}, {"Investment", dollars(-1)}, {"Original", dollars(-2)}},
         false,
         true,
         {"ID # 7: IRS may require an account number (see the \"Tools\" menu)",
          "ID # 7: A Combined Federal State Code (CFSP) may be required",
          "ID # 7: Field \"Original\" must not be negative",
          "ID # 7: Field \"Investment\" must not be negative"}},
        {"S: no CFSP; negatives, the closing date, then a description",
         ftS,
         {{"Gross", dollars(-1)}, {"Description3", " "}},
         false,
         true,
         {"ID # 7: Field \"Gross\" must not be negative", "ID # 7: Date is required",
          "ID # 7: A description should be supplied"}},
        {"S: a description on its third line alone",
         ftS,
         {{"Closing", QDate(2010, 6, 15)}, {"Description3", "LOT 7"}},
         false,
         true,
         {}},
        {"Q: earnings may be a loss; two marks of box 5 and an unknown code are findings",
         ftQ,
         {{"Box1", dollars(-1)},
          {"Box2", dollars(-2)},
          {"Box5P", true},
          {"Box5C", true},
          {"DistCode", "9"}},
         false,
         true,
         {"ID # 7: Field \"Box1\" must not be negative",
          "ID # 7: More than one item is checked in box 5",
          "ID # 7: Distribution code \"9\" is not acceptable for DistCode (acceptable: "
          "1,2,3,4,5,6)"}},
        {"PATR: account, CFSP, then negatives by column",
         ftPATR,
         {{"Account", ""}, {"Box10", dollars(-1)}, {"Patronage", dollars(-2)}},
         false,
         true,
         {"ID # 7: IRS may require an account number (see the \"Tools\" menu)",
          "ID # 7: A Combined Federal State Code (CFSP) may be required",
          "ID # 7: Field \"Patronage\" must not be negative",
          "ID # 7: Field \"Box10\" must not be negative"}},
        {"LTC: foreign policyholder, no insured city line",
         ftLTC,
         {{"Foreign", true}, {"InsCity", ""}, {"InsState", ""}, {"InsZip", ""}},
         false,
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reuses the cached table of its type; returnOf cancels the previous row first.
        Table& row = returnOf(c.formType, c.values);
        EXPECT_EQ(VerifyReturn(row, *FormDescriptorOf(c.formType), c.clientCorrected, c.clientCfsp),
                  c.lines);
    }
}

TEST_F(VerifyTest, ClientFindings)
{
    // Puts a client row in insert; the fixture's destructor cancels it.
    client->append();
    set(*client, {{"Id", "C1"},
                  {"TIN", "12345678A"},
                  {"Name1", ""},
                  {"Street1", ""},
                  {"Foreign", false},
                  {"CorporateApplies", true},
                  {"CorporateForeign", true}});
    EXPECT_EQ(VerifyClient(*client),
              QStringList({"Taxpayer ID for client \"C1\" is not valid",
                           "Name line 1 for client \"C1\" not specified",
                           "Address line 1 for client \"C1\" not specified",
                           "City for client \"C1\" not specified",
                           "State for client \"C1\" not specified",
                           "Zip code for client \"C1\" not specified",
                           "Corporate name line 1 for client \"C1\" not specified",
                           "Corporate address line 1 for client \"C1\" not specified"}));
}

TEST_F(VerifyTest, CorrectionsCopyWhatEachKindKeeps)
{
    // The source: another client's return of the same type.
    db.createTable(ReturnTableDefinitionOf(QStringLiteral("T00A"))(QStringLiteral("S1")));
    // Table code plus client id, as tableOf builds for C1.
    Table source(db, QStringLiteral("T00AS1"));
    source.open();
    source.append();
    set(source, {{"Id", "S1"},
                 {"TIN", "123456789"},
                 {"Name1", "JOHN"},
                 {"Foreign", true},
                 {"Street3", "LYON"},
                 {"Rents", dollars(900)},
                 {"Void", true},
                 {"Printed", true},
                 {"Summary", false},
                 {"Mag", false},
                 {"BulkTinId", 55},
                 {"CorrectedC", true},
                 {"SecondTINNotice", true}});
    // Posts the source so it is a stored row that the copy functions read.
    source.post();

    // returnOf creates C1's MISC table; the row it appends is cancelled at once, because fresh()
    // appends its own.
    Table& target = returnOf(ftMISC, {});
    target.cancel();
    // Fills the target with values opposite to the source's, so each check shows whether a field
    // came from the source or stayed as it was.
    const auto fresh = [&] {
        target.append();
        set(target, {{"Summary", true},
                     {"Mag", true},
                     {"Printed", false},
                     {"Void", false},
                     {"BulkTinId", 99},
                     {"Rents", dollars(0)},
                     {"SecondTINNotice", false}});
    };
    fresh();
    // Carries the identifying fields and sets Id to C1. Rents, Void and SecondTINNotice are not
    // taken from the source. The result is CorrectedG true and CorrectedC false, although the
    // source has CorrectedC true.
    FillIdentifyingReturn(source, target, QStringLiteral("C1"));
    EXPECT_EQ(target.fieldByName("Id").asString(), "C1");
    EXPECT_EQ(target.fieldByName("Name1").asString(), "JOHN");
    EXPECT_EQ(target.fieldByName("Street3").asString(), "LYON");
    EXPECT_TRUE(target.fieldByName("Foreign").asBool());
    EXPECT_TRUE(target.fieldByName("Rents").asMoney().isZero());
    EXPECT_FALSE(target.fieldByName("Void").asBool());
    EXPECT_FALSE(target.fieldByName("SecondTINNotice").asBool());
    EXPECT_TRUE(target.fieldByName("CorrectedG").asBool());
    EXPECT_FALSE(target.fieldByName("CorrectedC").asBool());
    // Drops this row so the second kind of copy starts from a fresh target.
    target.cancel();

    fresh();
    // Takes Rents 900, Void, SecondTINNotice and CorrectedC true from the source. Printed is not
    // taken from it, and Summary, Mag and BulkTinId 99 stay the target's own.
    CopyOriginalForCorrection(source, target, QStringLiteral("C1"), false);
    EXPECT_EQ(target.fieldByName("Id").asString(), "C1");
    EXPECT_EQ(target.fieldByName("Rents").asMoney(), Money::fromDollars(900));
    EXPECT_TRUE(target.fieldByName("Void").asBool());
    EXPECT_TRUE(target.fieldByName("SecondTINNotice").asBool());
    EXPECT_FALSE(target.fieldByName("Printed").asBool());
    EXPECT_TRUE(target.fieldByName("Summary").asBool());
    EXPECT_TRUE(target.fieldByName("Mag").asBool());
    EXPECT_EQ(target.fieldByName("BulkTinId").asInteger(), 99);
    EXPECT_FALSE(target.fieldByName("CorrectedG").asBool());
    EXPECT_TRUE(target.fieldByName("CorrectedC").asBool());
    target.cancel();
}

// Counts, decimals and codes: a code outside its grammar and a count outside its range are
// findings after the type's own; an amount, a count or a decimal below zero is one only where
// the type's form asks for it.
TEST_F(VerifyTest, CountsDecimalsAndCodesOfTheirKinds)
{
    struct Case
    {
        const char* name;
        int formType;
        Values values;
        QStringList lines;
    };
    // R accepts code "G4" and 100 percent but rejects "7B", 101 and the three-digit year "210"; H
    // rejects 13 months against 0 to 12. Only CAP reports negative shares, after its money; B
    // checks only Bartering, not Profit or Shares; 3921 never checks its shares.
    const Case cases[] = {
        {"R: codes of their grammars", ftR, {{"DistCode", "G4"}, {"YourPct", 100}}, {}},
        {"R: a code and a percentage outside",
         ftR,
         {{"DistCode", "7B"}, {"YourPct", 101}},
         {"ID # 7: Distribution code \"7B\" is not acceptable for box 7 (acceptable: the codes "
          "of the form's instructions, one or two characters)",
          "ID # 7: Percentage \"101\" is not acceptable for box 9a (acceptable: whole numbers "
          "from 0 to 100)"}},
        {"R: a year of three digits",
         ftR,
         {{"DistCode", "7"}, {"RothDate", "210"}},
         {"ID # 7: Year \"210\" is not acceptable for RothDate (acceptable: a year of four "
          "digits)"}},
        {"H: thirteen months",
         ftH,
         {{"Months", 13}},
         {"ID # 7: 13 is not a valid value for field 'Months'. The allowed range is 0 to 12."}},
        {"CAP: negative shares are a finding of their own",
         ftCAP,
         {{"Shares", -3}, {"Receipts", dollars(-1)}, {"TransactionDate", QDate(2010, 6, 15)}},
         {"ID # 7: Field \"Receipts\" must not be negative",
          "ID # 7: \"Shares\" must be nonnegative"}},
        {"B: only bartering and the tax withheld, then the description",
         ftB,
         {{"Shares", -3}, {"Profit", dollars(-1)}, {"Bartering", dollars(-2)}},
         {"ID # 7: Field \"Bartering\" must not be negative",
          "ID # 7: A description should be supplied"}},
        {"3921: shares are never checked", ft3921, {{"SharesTransferred", -2.5}}, {}},
        {"Q: earnings may be a loss",
         ftQ,
         {{"Box1", dollars(-1)}, {"Box2", dollars(-2)}},
         {"ID # 7: Field \"Box1\" must not be negative"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table& row = returnOf(c.formType, c.values);
        // Client correction and CFSP are both false, so neither adds a finding here.
        EXPECT_EQ(VerifyReturn(row, *FormDescriptorOf(c.formType), false, false), c.lines);
    }
}

// What a type states as data is reported whether or not it places the step: a limit's, a
// group's and a date's findings after its own steps, in that order, or where it places them.
TEST_F(VerifyTest, FindingsStatedAsDataAreReportedWhereverTheTypePlacesThem)
{
    // Builds an LTC descriptor with two amounts, two checks grouped as box 3, a date with its own
    // required text and a limit of Box2 at most Box1. Only the list of verify steps changes
    // between calls.
    const auto ltc = [](std::vector<TVerifyStep> steps) {
        TFormFacts f;
        f.formType = ftLTC;
        f.formName = "1099-LTC";
        f.fields = {AmountField("Box1"), AmountField("Box2"), CheckField("PerDiem"),
                    CheckField("Reimbursed"),
                    DateField("Certified").dated({.verifyText = "Date certified is required"})};
        f.markGroups = {{.box = "3",
                         .marks = {{.field = "PerDiem"}, {.field = "Reimbursed"}},
                         .secondMarkFinding = "More than one item is checked in box 3"}};
        f.limits = {{.value = ReturnValue("Box2"),
                     .atMost = ReturnValue("Box1"),
                     .message = "Box 2 is more than box 1",
                     .finding = "Box 2 is more than box 1"}};
        f.verify.steps = std::move(steps);
        return MakeFormDescriptor(std::move(f));
    };
    // Box2 2 exceeds Box1 1, both box 3 marks are checked, no Certified date is set and the
    // account is blank, so all four findings fire.
    Table& row = returnOf(ftLTC, {{"Account", ""},
                                  {"Box1", dollars(1)},
                                  {"Box2", dollars(2)},
                                  {"PerDiem", true},
                                  {"Reimbursed", true}});
    const QString account = "ID # 7: IRS may require an account number (see the \"Tools\" menu)";
    const QString limit = "ID # 7: Box 2 is more than box 1";
    const QString marks = "ID # 7: More than one item is checked in box 3";
    const QString date = "ID # 7: Date certified is required";
    // With only the Account step listed, the limit, mark-group and date findings follow it in that
    // order.
    EXPECT_EQ(VerifyReturn(row, ltc({TVerifyStep::Account}), false, false),
              (QStringList{account, limit, marks, date}));
    // Listing Dates first moves the date finding ahead of the account; the limit and marks still
    // come after the listed steps.
    EXPECT_EQ(VerifyReturn(row, ltc({TVerifyStep::Dates, TVerifyStep::Account}), false, false),
              (QStringList{date, account, limit, marks}));
}
