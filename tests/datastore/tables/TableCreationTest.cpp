/*
 * Creates tables in a database file opened by the fixture and checks them through the Table cursor
 * API. The checks cover field counts and index names after opening, key violations on unique
 * indexes, and case-insensitive key lookups. The first test asserts that none of its tables exists
 * before it creates it. The key test drops each table at the end of its case.
 */
#include "TableSupport.h"

#include "core/FormTypeTable.h"
#include "datastore/tables/ActiveUsersTable.h"
#include "datastore/tables/ClientStateIdTable.h"
#include "datastore/tables/CountryTable.h"
#include "datastore/tables/FormW3cTable.h"
#include "datastore/tables/RecipientTable.h"
#include "datastore/tables/TableCatalog.h"
#include "datastore/tables/TransmitterTable.h"
#include "db/Database.h"
#include "db/EngineError.h"
#include "db/Field.h"
#include "db/Table.h"
#include "support/TestEnvironment.h"

#include <QVariantMap>

namespace {

class TableCreation : public QyTest
{
protected:
    // Opens the database file in the test environment's folder, creating it when it does not
    // exist.
    TableCreation()
    {
        DatabaseOptions options;
        options.createIfMissing = true;
        database.open(env.path(QStringLiteral("QY2010.abs")), options);
    }

    Database database;
};

TEST_F(TableCreation, EveryTableIsCreatedAndOpensWithItsIndexes)
{
    std::vector<TableDef> tables;
    for (const GlobalTable& table : GlobalTables())
        tables.push_back(table.define());
    // Each return type is created twice: once for an 8-character client id and once with an empty
    // id. The per-client table and the bare table must both be creatable side by side.
    for (int i = 0; i < ReturnTypeCount; ++i) {
        const ReturnTableDefinition define = ReturnTableDefinitionOf(FormTypeTableCode(i));
        tables.push_back(define(QStringLiteral("12345678")));
        tables.push_back(define(QString())); // the bare table of the type
    }
    tables.push_back(W3C_f::DefineTable());

    for (const TableDef& def : tables) {
        SCOPED_TRACE(def.name.toStdString());
        // If two definitions produced the same name, this assert would stop at the second of them.
        ASSERT_FALSE(database.tableExists(def.name));
        ASSERT_NO_THROW(database.createTable(def));
        EXPECT_TRUE(database.tableExists(def.name));
        Table table(database, def.name);
        ASSERT_NO_THROW(table.open());
        EXPECT_EQ(int(def.fields.size()), table.fieldCount());
        // Selecting each index by name and reading the name back proves the index was created. The
        // two names are compared in upper case.
        for (const IndexDef& index : def.indexes) {
            table.setIndexName(index.name);
            EXPECT_EQ(index.name.toUpper(), table.indexName().toUpper());
        }
        EXPECT_TRUE(table.isEmpty());
        table.close();
    }
}

// secondRefused says whether posting the second row must raise a key violation on that table.
TEST_F(TableCreation, KeysAreRefusedOnlyWhereTheIndexIsUnique)
{
    struct Case
    {
        const char* name;
        TableDef def;
        QVariantMap first;
        QVariantMap second;
        bool secondRefused;
    };
    const Case cases[] = {
        {"CSID, same client and state",
         Csid_f::DefineTable(),
         {{"ClientID", "C1"}, {"State", "NY"}},
         {{"ClientID", "C1"}, {"State", "NY"}},
         true},
        {"CSID, same client, other state",
         Csid_f::DefineTable(),
         {{"ClientID", "C1"}, {"State", "NY"}},
         {{"ClientID", "C1"}, {"State", "NJ"}},
         false},
        {"ActiveUsers, same session",
         ActiveUsers_f::DefineTable(),
         {{"MyGuid", "{A}"}, {"UserID", "ann"}},
         {{"MyGuid", "{A}"}, {"UserID", "bob"}},
         true},
        {"Transmitter, same TIN",
         Transmitter_f::DefineTable(),
         {{"TIN", "123456789"}},
         {{"TIN", "123456789"}},
         false},
        {"Recipient, same TIN",
         Recipient_f::DefineTable(),
         {{"TIN", "123456789"}},
         {{"TIN", "123456789"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that share a definition recreate the table, because each case drops it at the end.
        // Without the drop, the CSID row of the first case would clash with the second case.
        if (!database.tableExists(c.def.name))
            database.createTable(c.def);
        Table table(database, c.def.name);
        table.open();
        // Appends one row, sets each given field and posts it. A key violation surfaces as the
        // exception thrown by post.
        const auto add = [&table](const QVariantMap& values) {
            table.append();
            for (auto it = values.begin(); it != values.end(); ++it)
                table.fieldByName(it.key()).setValue(it.value());
            table.post();
        };
        add(c.first);
        if (c.secondRefused) {
            try {
                add(c.second);
                // This line is reached only when the duplicate row was accepted.
                ADD_FAILURE() << "second row accepted";
            } catch (const EDBEngineError& error) {
                EXPECT_EQ(DbErrorCode::KeyViolation, error.code());
                // cancel drops the row that failed to post before the table is closed.
                table.cancel();
            }
        } else {
            EXPECT_NO_THROW(add(c.second));
        }
        table.close();
        database.dropTable(c.def.name);
    }
}

// The code is stored as "CA" and searched as "ca" through IX_CODE. The search succeeds only if
// that index ignores letter case.
TEST_F(TableCreation, CountryCodesAreFoundRegardlessOfLetterCase)
{
    database.createTable(Country_f::DefineTable());
    Table country(database, QStringLiteral("Country"));
    country.open();
    country.append();
    country.fieldByName("Country").setValue("Canada");
    country.fieldByName("Code").setValue("CA");
    country.post();
    country.setIndexName("IX_CODE");
    ASSERT_TRUE(country.findKey({"ca"}));
    EXPECT_EQ(QStringLiteral("Canada"), country.fieldByName("Country").asString());
}

} // namespace
