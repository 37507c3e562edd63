/*
 * Checks that KeyExists answers lookups by index and key values, optionally limited to a client
 * id, without disturbing the caller's table. The table is left mid-edit on another index, and the
 * asserts after the loop check that its edit state, chosen index, unposted field change and
 * position all survive the eight calls.
 */
#include "db/KeyExists.h"

#include "DbTestSupport.h"
#include "support/TestEnvironment.h"

using namespace dbtest;

namespace {

TEST(KeyExists, LooksThroughItsOwnCursor)
{
    Database db;
    db.openInMemory();
    TableDef def = sampleDef(QStringLiteral("T00A"));
    db.createTable(def);
    Table table(db, QStringLiteral("T00A"));
    table.setIndexName(QStringLiteral("IX_AMOUNT"));
    table.open();
    addSampleRows(table);
    // The record found here has amount 300. The asserts after the loop expect it to post as Id C1
    // at position 1 under IX_AMOUNT, which shows the cursor never moved.
    table.findKey({QVariant::fromValue(Money::fromCents(300))});
    table.edit();
    table.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("pending"));

    struct Case
    {
        const char* name;
        QVariantList key;
        const char* index;
        const char* clientId;
        bool expected;
    };
    const Case cases[] = {
        {"by id", {QStringLiteral("B1")}, "IX_ID", "", true},
        {"id heeds case", {QStringLiteral("b1")}, "IX_ID", "", false},
        {"name ignores case", {QStringLiteral("BRAVO")}, "IX_NAME", "", true},
        {"two key fields", {QStringLiteral("alpha"), 5}, "IX_NAME", "", true},
        {"wrong second field", {QStringLiteral("alpha"), 4}, "IX_NAME", "", false},
        {"the client's own records", {QStringLiteral("bravo")}, "IX_NAME", "B1", true},
        {"another client's records", {QStringLiteral("bravo")}, "IX_NAME", "A1", false},
        {"unknown index falls back to the counter", {4}, "IX_NOPE", "", true},
    };
    // Each case gives the key values, the index to search, a client id (empty means no limit) and
    // the expected answer. The case name labels a failing row.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, KeyExists(c.key, table, QString::fromLatin1(c.index),
                                        QString::fromLatin1(c.clientId)))
            << c.name;

    EXPECT_EQ(TableState::Edit, table.state());
    EXPECT_EQ(QStringLiteral("IX_AMOUNT"), table.indexName());
    EXPECT_EQ(QStringLiteral("pending"), table.fieldByName(QStringLiteral("Name")).asString());
    table.post();
    EXPECT_EQ(QStringLiteral("C1"), table.fieldByName(QStringLiteral("Id")).asString());
    EXPECT_EQ(1, table.position());
}

} // namespace
