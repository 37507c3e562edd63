/*
 * Tests the W-2 rules on rows of the fixture's W-2 table: the save checks and their order, the
 * defaults a new row gets, the address passed on to the next new W-2, the calculated display
 * fields, and the limit on amounts a wage file carries. Each table-driven test cancels and appends
 * before every case, so no case sees another's edits. The rules are used both through an instance
 * (check, insertDefaults) and through static calls. calculateFields runs from the table's
 * onCalcFields hook, and the test reads its results right after start sets values, without
 * posting.
 */
#include "forms/w2/W2Rules.h"

#include "W2Fixture.h"
#include "datastore/tables/CountryTable.h"
#include "forms/w2/EmployerStateIds.h"

namespace {

// Adds a helper that begins an unsaved W-2 with a complete employee, so a save case differs only
// where it sets values, and readers for a field's text or flag.
class W2RulesTest : public W2Fixture
{
protected:
    // A W-2 being entered: a complete employee, then the case's values.
    void start(const W2Values& values)
    {
        // Drops the row the previous case left in insert mode, so append gives each case a fresh
        // unposted row rather than the last case's values.
        w2->cancel();
        w2->append();
        set({{"TINType", "SSN"},
             {"TIN", "123456789"},
             {"FirstName", "ANN"},
             {"LastName", "LEE"},
             {"Street", "12 ELM STREET"}});
        set(values);
    }

    QString text(const char* field) { return w2->fieldByName(QLatin1String(field)).asString(); }
    bool flag(const char* field) { return w2->fieldByName(QLatin1String(field)).asBool(); }

    const TW2Rules rules;
};

// The expected field is the one the first failing check names, so cases with two faults pin the
// order: box 12 duplicates before the names, and last name before street.
TEST_F(W2RulesTest, SaveChecksInTheirOrder)
{
    struct Case
    {
        const char* name;
        bool sickPayPayer;
        W2Values values;
        const char* field; // nullptr: the W-2 may be saved
        const char* message;
    };
    // The duplicate refusal always names B12Code1, even when the repeated codes sit in slots 2 and
    // 4, so it points at box 12's first slot rather than at either copy.
    const char* const duplicate = "Duplicate amount codes in box 12 are unacceptable";
    // 'AA' and 'AA ' count as one code, while empty and space-only slots are never compared. A
    // sick-pay payer skips the name and street checks but not the nine-digit SSN check, and an
    // empty TIN passes for either kind of payer.
    const Case cases[] = {
        {"a complete W-2", false, {}, nullptr, nullptr},
        {"D in slots 1 and 3, slot 2 blank",
         false,
         {{"B12Code1", "D"}, {"B12Code3", "D"}},
         "B12Code1",
         duplicate},
        {"D and E", false, {{"B12Code1", "D"}, {"B12Code2", "E"}}, nullptr, nullptr},
        {"blank slots are never duplicates",
         false,
         {{"B12Code1", " "}, {"B12Code2", ""}, {"B12Code4", " "}},
         nullptr,
         nullptr},
        {"a code with a trailing blank is the same code",
         false,
         {{"B12Code2", "AA"}, {"B12Code4", "AA "}},
         "B12Code1",
         duplicate},
        {"duplicates come before the names",
         false,
         {{"B12Code1", "C"}, {"B12Code2", "C"}, {"FirstName", ""}},
         "B12Code1",
         duplicate},
        {"no first name",
         false,
         {{"FirstName", " "}},
         "FirstName",
         "Field \"First name\" requires input"},
        {"no last name",
         false,
         {{"LastName", ""}},
         "LastName",
         "Field \"Last name\" requires input"},
        {"no street", false, {{"Street", ""}}, "Street", "Field \"Street Address\" requires input"},
        {"the first missing one is named",
         false,
         {{"LastName", ""}, {"Street", ""}},
         "LastName",
         "Field \"Last name\" requires input"},
        {"a third-party sick pay payer needs no name or street",
         true,
         {{"FirstName", ""}, {"LastName", ""}, {"Street", ""}},
         nullptr,
         nullptr},
        {"no SSN (applied for, sick pay)", false, {{"TIN", ""}}, nullptr, nullptr},
        {"a seven-digit SSN",
         false,
         {{"TIN", "1234567"}},
         "TIN",
         "The Taxpayer ID of an SSN must be nine digits; \"1234567\" is not."},
        {"a sick-pay payer's SSN is still nine digits",
         true,
         {{"TIN", "12345678X"}},
         "TIN",
         "The Taxpayer ID of an SSN must be nine digits; \"12345678X\" is not."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.values);
        // An empty result means the W-2 may be saved; otherwise it carries the field to focus and
        // the message.
        const RuleResult refusal = rules.check(*w2, c.sickPayPayer);
        if (!c.field) {
            // gtest streams the message only when the expectation fails, which is exactly when the
            // refusal holds a value.
            EXPECT_FALSE(refusal.has_value()) << refusal->message;
            continue;
        }
        // ASSERT ends the test here, because the two lines below dereference the refusal.
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(QLatin1String(c.field), refusal->field);
        EXPECT_EQ(QLatin1String(c.message), refusal->message);
    }
}

TEST_F(W2RulesTest, NewW2Defaults)
{
    // IL reports for this client, WI is on file but does not report, and OH has no row at all, so
    // box 15 is tested in all three states.
    addStateId("IL", "IL-1", true);
    addStateId("WI", "WI-1", false);
    TLastAddress domestic;
    domestic.city = QStringLiteral("CHAMPAIGN");
    domestic.state = QStringLiteral("IL");
    domestic.zip = QStringLiteral("61820");
    domestic.zipExt = QStringLiteral("1234");
    TLastAddress foreign;
    foreign.foreign = true;
    foreign.city = QStringLiteral("TORONTO");
    foreign.foreignState = QStringLiteral("ONTARIO");
    foreign.foreignPostalCode = QStringLiteral("M5V 2T6");
    foreign.countryCode = QStringLiteral("CA");

    struct Case
    {
        const char* name;
        TW2InsertContext context;
        W2Values expected;
    };
    // The lambda takes the flags in the cases' order, while TW2InsertContext takes sick pay before
    // the last address and then repeat, importing and ascii, so it reorders them.
    const auto context = [&](const char* clientState, const TLastAddress& last, bool repeat,
                             bool importing, bool ascii, bool sickPay) {
        return TW2InsertContext{
            clientId, QLatin1String(clientState), sickPay, last, repeat, importing, ascii};
    };
    // Without repeat, the city stays blank. State1 takes the client's state only when that state
    // reports and the row is not imported. The local types are D unless the import is the text
    // one. ThirdPartySickPay follows the payer's sick-pay flag.
    const Case cases[] = {
        {"without repeat: domestic, no city; the client's reporting state",
         context("IL", domestic, false, false, false, false),
         {{"City", ""},
          {"Foreign", false},
          {"State1", "IL"},
          {"Local1Type", "D"},
          {"Local2Type", "D"},
          {"ThirdPartySickPay", false}}},
        {"repeat of a domestic address",
         context("IL", domestic, true, false, false, false),
         {{"City", "CHAMPAIGN"},
          {"State", "IL"},
          {"Zip", "61820"},
          {"ZipExt", "1234"},
          {"Foreign", false},
          {"ForeignState", ""}}},
        {"repeat of a foreign address",
         context("IL", foreign, true, false, false, false),
         {{"City", "TORONTO"},
          {"State", ""},
          {"Zip", ""},
          {"Foreign", true},
          {"ForeignState", "ONTARIO"},
          {"ForeignPostalCode", "M5V 2T6"},
          {"CountryCode", "CA"}}},
        {"a state where the client does not report",
         context("WI", domestic, false, false, false, false),
         {{"State1", ""}}},
        {"a state without a state id",
         context("OH", domestic, false, false, false, false),
         {{"State1", ""}}},
        {"an import leaves box 15 empty",
         context("IL", domestic, false, true, false, false),
         {{"State1", ""}, {"Local1Type", "D"}}},
        {"the text import leaves the local types empty",
         context("IL", domestic, false, true, true, false),
         {{"State1", ""}, {"Local1Type", ""}, {"Local2Type", ""}}},
        {"a sick-pay payer's W-2s are third-party sick pay",
         context("IL", domestic, false, false, false, true),
         {{"ThirdPartySickPay", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w2->cancel();
        // Values an earlier entry could leave behind; each is set so the checks after
        // insertDefaults prove that it resets them.
        w2->append();
        // What a new row must not keep.
        set({{"Void", true},
             {"Corrected", true},
             {"AppliedFor", true},
             {"Wages", "5.00"},
             {"State2Tax", "5.00"},
             {"StatutoryEmployee", true}});
        // The state ids come from the CSID rows added above for this client, and they decide
        // State1.
        rules.insertDefaults(*w2, c.context, TEmployerStateIds(db, clientId));
        EXPECT_EQ(clientId, text("Id"));
        EXPECT_EQ(QStringLiteral("SSN"), text("TINType"));
        EXPECT_GE(w2->fieldByName(QStringLiteral("BulkTinId")).asInteger(), 1);
        for (const char* name : {"Void", "Printed", "Corrected", "Reissue", "AppliedFor",
                                 "StatutoryEmployee", "RetirementPlan"})
            EXPECT_FALSE(flag(name)) << name;
        EXPECT_TRUE(flag("Summary"));
        EXPECT_TRUE(flag("Mag"));
        // B12Amt4 and Local1Wages were never set here, so these checks cover amounts that start
        // clean as well as those set above.
        for (const char* name : {"Wages", "B12Amt4", "State2Tax", "Local1Wages"})
            EXPECT_EQ(Money(), amount(name)) << name;
        for (const auto& [name, value] : c.expected) {
            // A Bool in the table compares as a flag and anything else as the field's text, so
            // {"Foreign", false} checks a flag while {"City", ""} checks empty text.
            if (value.typeId() == QMetaType::Bool)
                EXPECT_EQ(value.toBool(), flag(name)) << name;
            else
                EXPECT_EQ(value.toString(), text(name)) << name;
        }
    }
}

// The address a new W-2 repeats: a foreign W-2 passes on its foreign rest and no state or ZIP
// code, a domestic one the reverse.
TEST_F(W2RulesTest, LastAddressAfterASave)
{
    start({{"City", "TORONTO"},
           {"State", "ON"},
           {"Zip", "11111"},
           {"Foreign", true},
           {"ForeignState", "ONTARIO"},
           {"ForeignPostalCode", "M5V 2T6"},
           {"CountryCode", "CA"}});
    // The first call has no earlier address. From the foreign row, State 'ON' and Zip '11111' are
    // dropped, giving empty state and ZIP.
    TLastAddress last = TW2Rules::lastAddressAfter(*w2, {});
    EXPECT_TRUE(last.foreign);
    EXPECT_EQ(QStringList({"TORONTO", "", "", "ONTARIO", "M5V 2T6", "CA"}),
              QStringList({last.city, last.state, last.zip, last.foreignState,
                           last.foreignPostalCode, last.countryCode}));

    start({{"City", "CHAMPAIGN"}, {"State", "IL"}, {"Zip", "61820"}, {"ZipExt", "1234"}});
    // The foreign result is passed in, and the domestic row clears its foreign state and country
    // code.
    last = TW2Rules::lastAddressAfter(*w2, last);
    EXPECT_FALSE(last.foreign);
    EXPECT_EQ(QStringList({"CHAMPAIGN", "IL", "61820", "1234", "", ""}),
              QStringList({last.city, last.state, last.zip, last.zipExt, last.foreignState,
                           last.countryCode}));
}

TEST_F(W2RulesTest, CalculatedFields)
{
    // The country table maps CA to Canada. The foreign case expects it in capitals, 'CANADA', and
    // expects an unknown code such as ZZ to show as itself.
    db.createTable(Country_f::DefineTable());
    Table country(db, QStringLiteral("Country"));
    country.open();
    country.append();
    set(country, {{"Country", "Canada"}, {"Code", "CA"}});
    country.post();
    addStateId("NJ", "NJ-77", true);
    // State '99' with id '1234', not reporting: paired with NJ as State1, it becomes 'FLI PP#
    // 1234', and '1234' is the value calculateFields returns.
    addStateId("99", "1234", false);
    // w2 stays closed while the calculated fields and the hook are added, and it is reopened after
    // them.
    w2->close();
    // The calculated fields as the entry window declares them from the W-2 descriptor.
    const TFormDescriptor& descriptor = *FormDescriptorOf(ftW2);
    // Eleven characters hold an SSN with dashes, such as '123-45-6789'.
    w2->addCalculatedField(QStringLiteral("TaxpayerID"), FieldType::Text, 11);
    for (const TPayerStateHint& state : descriptor.payerStates)
        w2->addCalculatedField(state.calcField, FieldType::Text, 15);
    for (const TCalculatedField& field : descriptor.calculatedFields)
        w2->addCalculatedField(field.name, field.type, field.size);
    const TEmployerStateIds stateIds(db, clientId);
    bool suppressDashes = false;
    QString fli;
    // The hook keeps calculateFields' return value in fli. It reads suppressDashes by reference,
    // so each case's setting is in place before start triggers it.
    w2->onCalcFields = [&](Table& row) {
        fli = TW2Rules::calculateFields(row, stateIds, suppressDashes);
    };
    w2->open();

    struct Case
    {
        const char* name;
        W2Values values;
        bool suppressDashes;
        W2Values expected;
        const char* fliStateId;
    };
    // start supplies ANN and LEE, so only the differing parts are listed. In the cut case,
    // 'NIAGARA-ON-THE-LAKE, ONTARIO' is 28 characters, and cutting it at 27 gives
    // 'NIAGARA-ON-THE-LAKE, ONTARI' before the postal code.
    const Case cases[] = {
        {"name without initial, with suffix",
         {{"FirstName", "ANN "}, {"MiddleInitial", " "}, {"LastName", "LEE"}, {"Suffix", "JR"}},
         false,
         {{"EmployeeFullName", "ANN LEE JR"}, {"TaxpayerID", "123-45-6789"}},
         ""},
        {"name with initial",
         {{"MiddleInitial", "B"}, {"Suffix", "JR"}},
         false,
         {{"EmployeeFullName", "ANN B LEE JR"}},
         ""},
        {"SSN without dashes", {}, true, {{"TaxpayerID", "123456789"}}, ""},
        {"applied for",
         {{"TIN", ""}, {"AppliedFor", true}},
         false,
         {{"TaxpayerID", "APPLIED FOR"}},
         ""},
        {"third-party sick pay leaves a missing SSN blank",
         {{"TIN", ""}, {"ThirdPartySickPay", true}},
         false,
         {{"TaxpayerID", ""}},
         ""},
        {"foreign address",
         {{"Foreign", true},
          {"City", "TORONTO"},
          {"ForeignState", "ONTARIO"},
          {"ForeignPostalCode", "M5V 2T6"},
          {"CountryCode", "CA"}},
         false,
         {{"ForeignStatePostalCC", "TORONTO, ONTARIO M5V 2T6"}, {"ForeignCountry", "CANADA"}},
         ""},
        {"city and province cut at 27, an unknown country as its code",
         {{"Foreign", true},
          {"City", "NIAGARA-ON-THE-LAKE"},
          {"ForeignState", "ONTARIO"},
          {"ForeignPostalCode", "L0S 1J0"},
          {"CountryCode", "ZZ"}},
         false,
         {{"ForeignStatePostalCC", "NIAGARA-ON-THE-LAKE, ONTARI L0S 1J0"},
          {"ForeignCountry", "ZZ"}},
         ""},
        {"domestic: no foreign lines",
         {{"City", "TORONTO"}},
         false,
         {{"ForeignStatePostalCC", ""}, {"ForeignCountry", ""}},
         ""},
        {"New Jersey and its family-leave plan",
         {{"State1", "NJ"}, {"State2", "99"}},
         false,
         {{"PayerState1Number", "NJ-77"},
          {"State1Taxable", true},
          {"State1ToPrint", "NJ"},
          {"PayerState2Number", "FLI PP# 1234"},
          {"State2Taxable", false},
          {"State2ToPrint", "NJ"}},
         "1234"},
        {"a state without the employer's id",
         {{"State1", "OH"}},
         false,
         {{"PayerState1Number", ""},
          {"State1Taxable", false},
          {"State1ToPrint", "OH"},
          {"State2ToPrint", ""}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        suppressDashes = c.suppressDashes;
        start(c.values);
        EXPECT_EQ(QLatin1String(c.fliStateId), fli);
        for (const auto& [name, value] : c.expected) {
            if (value.typeId() == QMetaType::Bool)
                EXPECT_EQ(value.toBool(), flag(name)) << name;
            else
                EXPECT_EQ(value.toString(), text(name)) << name;
        }
    }
    // After the loop, NQPlans is checked as the sum of Nonqual and NonqualNot457: 10.00 + 2.50 =
    // 12.50.
    start({{"Nonqual", "10.00"}, {"NonqualNot457", "2.50"}});
    EXPECT_EQ(money("12.50"), amount("NQPlans"));
}

// The wage files carry eleven digits of whole cents and no sign.
TEST(W2Rules, AmountsTheWageFileCarries)
{
    struct Case
    {
        qint64 raw;
        bool fits;
    };
    // With 999,999,999.99 as the largest amount, the raw value 9999999999900 is exactly that, and
    // 9999999999999 adds only a fraction of a cent, so it still fits. 10000000000000 is the first
    // whole cent above the largest. Negatives fail because no sign is written.
    const Case cases[] = {{0, true},
                          {9999999999900, true},
                          {9999999999999, true}, // the fraction of a cent is not written
                          {10000000000000, false},
                          {-100, false},
                          {-1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.fits, TW2Rules::amountFitsWageFile(Money::fromRaw(c.raw))) << c.raw;
    EXPECT_EQ(QStringLiteral("999,999,999.99"), TW2Rules::largestWageFileAmount().toDisplayText());
}

} // namespace
