/*
 * Tests ClientRules against a Client row held in insert: the order of CheckClient's refusals, the
 * line ForeignCityLine builds, CheckNewId against rows on file, and the static CheckStateIdEntry.
 * start cancels any pending row, inserts a fresh one, fills a baseline that passes every check,
 * and then applies the case's values. Each case therefore differs from a valid record only in the
 * fields it lists. A refusal is a RuleResult holding the field to focus and the message; an empty
 * result means the check passed.
 */
#include "datastore/ClientRules.h"

#include "datastore/tables/ClientTable.h"
#include "db/Database.h"
#include "db/Table.h"
#include "support/TestEnvironment.h"

#include <utility>
#include <vector>

namespace {

using Values = std::vector<std::pair<const char*, QVariant>>;

// A fresh Client table.
class ClientRulesTest : public QyTest
{
protected:
    ClientRulesTest()
    {
        db.openInMemory();
        db.createTable(Client_f::DefineTable());
        // Built after the table exists; declared after db, so it is destroyed first.
        client = std::make_unique<Table>(db, QStringLiteral("Client"));
        client->open();
    }

    // A new row in insert, as the editor holds it while the user types: one that passes every
    // check, then the case's values.
    void start(const Values& values)
    {
        // Discards the previous case's unsaved row before inserting the next.
        client->cancel();
        client->insert();
        // Baseline values that pass every check; an EIN of nine digits is acceptable.
        for (const auto& [field, value] : Values{{"Name1", "Acme Tools"},
                                                 {"TelephoneForQuestions", "(555) 123-4567"},
                                                 {"TINType", "EIN"},
                                                 {"TIN", "123456789"}})
            client->fieldByName(QLatin1String(field)).setValue(value);
        // The case's values override the baseline, field by field.
        for (const auto& [field, value] : values)
            client->fieldByName(QLatin1String(field)).setValue(value);
    }

    // Uses a second Table so the test row stays in insert while the other row is posted.
    void addClientOnFile(const QString& id)
    {
        Table other(db, QStringLiteral("Client"));
        other.open();
        other.insert();
        other.fieldByName(QStringLiteral("Id")).setAsString(id);
        other.fieldByName(QStringLiteral("Name1")).setAsString(QStringLiteral("On file"));
        other.post();
    }

    Database db;
    std::unique_ptr<Table> client;
};

TEST_F(ClientRulesTest, SaveChecksInTheirOrder)
{
    struct Case
    {
        const char* name;
        Values values;
        const char* field; // nullptr: the record passes
        const char* message;
    };
    // Checks run in a fixed order: Name1, then CorporateName1 only while CorporateApplies is set,
    // then TelephoneForQuestions, then the TIN. Only the first failure is reported. Blank-only
    // text counts as empty. An EIN or SSN TIN must be nine digits, a blank TIN passes, and type
    // N/A skips the check.
    const Case cases[] = {
        {"a complete record", {}, nullptr, nullptr},
        {"name line 1 blank",
         {{"Name1", ""}},
         "Name1",
         "Field \"Filer's name line 1\" requires input"},
        {"name line 1 of blanks only",
         {{"Name1", "   "}},
         "Name1",
         "Field \"Filer's name line 1\" requires input"},
        {"name line 1 comes before everything else",
         {{"Name1", ""}, {"CorporateApplies", true}, {"TelephoneForQuestions", ""}, {"TIN", "12"}},
         "Name1",
         "Field \"Filer's name line 1\" requires input"},
        {"corporate name unneeded while the corporation is not reported",
         {{"CorporateApplies", false}, {"CorporateName1", ""}},
         nullptr,
         nullptr},
        {"corporate name line 1 when the corporation is reported",
         {{"CorporateApplies", true}, {"TelephoneForQuestions", ""}},
         "CorporateName1",
         "Field \"Corporate name line 1\" requires input"},
        {"reported corporation with its name",
         {{"CorporateApplies", true}, {"CorporateName1", "X"}},
         nullptr,
         nullptr},
        {"telephone for questions, before the TIN",
         {{"TelephoneForQuestions", " "}, {"TIN", "12"}},
         "TelephoneForQuestions",
         "Field \"Filer's Telephone\" requires input"},
        {"two-digit EIN",
         {{"TIN", "12"}},
         "TIN",
         "The Filer's TIN of an EIN must be nine digits; \"12\" is not"},
        {"seven-digit SSN",
         {{"TINType", "SSN"}, {"TIN", "1234567"}},
         "TIN",
         "The Filer's TIN of an SSN must be nine digits; \"1234567\" is not"},
        {"letters in an EIN",
         {{"TIN", "12345678A"}},
         "TIN",
         "The Filer's TIN of an EIN must be nine digits; \"12345678A\" is not"},
        {"nine-digit SSN", {{"TINType", "SSN"}, {"TIN", "987654321"}}, nullptr, nullptr},
        {"an EIN not given yet", {{"TIN", ""}}, nullptr, nullptr},
        {"no TIN of type N/A to check", {{"TINType", "N/A"}, {"TIN", "12"}}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.values);
        const RuleResult refusal = ClientRules(*client).CheckClient();
        // The result must be empty exactly when the case expects the record to pass.
        ASSERT_EQ(c.field != nullptr, refusal.has_value());
        if (refusal) {
            EXPECT_EQ(QLatin1String(c.field), refusal->field);
            EXPECT_EQ(QString::fromUtf8(c.message), refusal->message);
        }
    }
}

TEST_F(ClientRulesTest, ForeignAddressWithoutCityLineTakesTheSsaFields)
{
    struct Case
    {
        const char* name;
        Values values;
        const char* line; // nullptr: the record keeps its own
    };
    // A line is built only for a foreign address whose Street3 is blank or blank-only. It is the
    // trimmed state, two spaces and the trimmed postal code, so a missing code leaves "BAVARIA  "
    // with its two trailing spaces.
    const Case cases[] = {
        {"domestic address", {{"Foreign", false}, {"MMREFForeignState", "ONTARIO"}}, nullptr},
        {"foreign, city line blank",
         {{"Foreign", true}, {"MMREFForeignState", "ONTARIO"}, {"MMREFPostalCode", "K1A 0B1"}},
         "ONTARIO  K1A 0B1"},
        {"foreign, the parts trimmed",
         {{"Foreign", true}, {"MMREFForeignState", " ONTARIO "}, {"MMREFPostalCode", "K1A 0B1 "}},
         "ONTARIO  K1A 0B1"},
        {"foreign, city line of blanks only",
         {{"Foreign", true}, {"Street3", "  "}, {"MMREFForeignState", "BAVARIA"}},
         "BAVARIA  "},
        {"foreign, city line given",
         {{"Foreign", true}, {"Street3", "LONDON W1"}, {"MMREFForeignState", "ONTARIO"}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.values);
        const std::optional<QString> line = ClientRules(*client).ForeignCityLine();
        ASSERT_EQ(c.line != nullptr, line.has_value());
        if (line) {
            EXPECT_EQ(QLatin1String(c.line), *line);
        }
    }
}

TEST_F(ClientRulesTest, NewIdMustNotBeOnFile)
{
    struct Case
    {
        const char* name;
        const char* id;
        const char* message; // nullptr: the id is free
    };
    // A blank id passes here because another check covers it.
    const Case cases[] = {
        {"id on file", "A1", "Client ID \"A1\" has already been assigned"},
        {"id free", "A2", nullptr},
        {"blank id, checked elsewhere", "", nullptr},
    };
    addClientOnFile(QStringLiteral("A1"));
    start({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RuleResult refusal = ClientRules(*client).CheckNewId(QLatin1String(c.id));
        ASSERT_EQ(c.message != nullptr, refusal.has_value());
        if (refusal) {
            EXPECT_EQ(QLatin1String(c.message), refusal->message);
            EXPECT_EQ(QStringLiteral("Id"), refusal->field);
        }
    }
    // CheckNewId must leave the row being edited in insert, with its typed values intact.
    EXPECT_EQ(TableState::Insert, client->state()) << "the edited row stays as it was";
    EXPECT_EQ(QStringLiteral("Acme Tools"), client->fieldByName("Name1").asString());
}

TEST_F(ClientRulesTest, StateIdRowNeedsItsState)
{
    // Static; it checks only the given state text, with no row involved.
    const RuleResult refusal = ClientRules::CheckStateIdEntry(QString());
    ASSERT_TRUE(refusal);
    EXPECT_EQ(QStringLiteral("Field \"State\" requires input"), refusal->message);
    EXPECT_EQ(QStringLiteral("State"), refusal->field);
    EXPECT_FALSE(ClientRules::CheckStateIdEntry(QStringLiteral("NJ")));
}

} // namespace
