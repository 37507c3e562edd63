/*
 * Tests Query against an in-memory database holding the five sample rows, with the cursor on
 * IX_NAME. It covers binding by name and position, and updates that must show in an open cursor.
 * It also covers engine error codes, exact storage of 64-bit money amounts, and a prepared query
 * that outlives its database closing and reopening. Rollback of work done in a transaction is
 * tested as well.
 */
#include "db/Query.h"

#include "DbTestSupport.h"
#include "db/EngineError.h"
#include "support/TestEnvironment.h"

#include <limits>

using namespace dbtest;

namespace {

class QueryTest : public QyTest
{
protected:
    void SetUp() override
    {
        db.openInMemory();
        db.createTable(sampleDef());
        table.setIndexName(QStringLiteral("IX_NAME"));
        table.open();
        addSampleRows(table);
    }

    Database db;
    Table table{db, QStringLiteral("Sample")};
};

TEST_F(QueryTest, BindsByNameAndPosition)
{
    Query count(db, QStringLiteral("SELECT COUNT(*) AS N, SUM(Amount) AS Total FROM Sample "
                                   "WHERE Amount >= :least AND Name <> ?"));
    count.bindValue(QStringLiteral("least"), QVariant::fromValue(Money::fromCents(150)));
    // Position 1 is the "?" marker, counted after the named :least at position 0.
    count.bindValue(1, QStringLiteral("delta"));
    count.exec();
    ASSERT_TRUE(count.next());
    // Among the sample rows, three have at least 150 cents and a name other than "delta", and
    // their amounts total 650 cents.
    EXPECT_EQ(3, count.asInteger(QStringLiteral("N")));
    EXPECT_EQ(Money::fromCents(650), count.asMoney(QStringLiteral("Total")));
    EXPECT_FALSE(count.next());

    // A text that looks like SQL stays a value.
    Query same(db, QStringLiteral("SELECT COUNT(*) FROM Sample WHERE Name = ?"));
    // The injected-looking text is compared as a plain value, so no row matches and the count is
    // 0.
    same.bindValue(0, QStringLiteral("x' OR 1=1 --"));
    same.exec();
    ASSERT_TRUE(same.next());
    EXPECT_EQ(0, same.value(0).toInt());
}

TEST_F(QueryTest, UpdatesReachOpenCursors)
{
    table.findKey({QStringLiteral("bravo")});
    Query update(db, QStringLiteral("UPDATE Sample SET Flag = ? WHERE Amount < ?"));
    update.bindValue(0, true);
    update.bindValue(1, QVariant::fromValue(Money::fromCents(250)));
    update.exec();
    EXPECT_EQ(3, update.numRowsAffected());
    table.first();
    QStringList flagged;
    for (; !table.eof(); table.next())
        if (table.fieldByName(QStringLiteral("Flag")).asBool())
            flagged << table.fieldByName(QStringLiteral("Name")).asString();
    // Amounts below 250 cents flag three rows. Walking from first lists them in IX_NAME order,
    // where "Alpha" comes before "alpha".
    EXPECT_EQ(names({"Alpha", "alpha", "bravo"}), flagged);

    Query remove(db, QStringLiteral("DELETE FROM Sample WHERE Flag = TRUE"));
    // Deleting the three flagged rows leaves two, and the open cursor's count follows without
    // reopening.
    remove.exec();
    EXPECT_EQ(2, table.recordCount());
}

TEST_F(QueryTest, EngineErrorsCarryTheirCodes)
{
    struct Case
    {
        const char* name;
        const char* sql;
        DbErrorCode expected;
    };
    const Case cases[] = {
        {"key violation", "UPDATE Sample SET Id = 'A1'", DbErrorCode::KeyViolation},
        {"unknown table", "SELECT * FROM Nowhere", DbErrorCode::General},
        {"bad text", "SELEKT 1", DbErrorCode::General},
    };
    for (const Case& c : cases) {
        try {
            Query query(db, QString::fromLatin1(c.sql));
            query.exec();
            FAIL() << c.name;
        } catch (const EDBEngineError& error) {
            EXPECT_EQ(c.expected, error.code()) << c.name;
        }
    }
    // None of the failing statements changes the row count.
    EXPECT_EQ(5, table.recordCount());
}

TEST_F(QueryTest, AmountsStayExactThroughStorage)
{
    // The qint64 extremes check that amounts go through storage as raw 64-bit values. Each row is
    // read back by its Counter.
    const qint64 amounts[] = {1, -123456, 99999999999, std::numeric_limits<qint64>::max(),
                              std::numeric_limits<qint64>::min()};
    for (qint64 raw : amounts) {
        table.append();
        table.fieldByName(QStringLiteral("Amount")).setAsMoney(Money::fromRaw(raw));
        table.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("exact"));
        table.post();
        Query read(db, QStringLiteral("SELECT Amount FROM Sample WHERE Counter = ?"));
        read.bindValue(0, table.fieldByName(QStringLiteral("Counter")).asInteger());
        read.exec();
        ASSERT_TRUE(read.next());
        EXPECT_EQ(raw, read.asMoney(QStringLiteral("Amount")).raw());
    }
    // The appended "exact" rows are left out, because summing the extremes would overflow. The
    // five sample rows total 1150 cents.
    Query sum(db, QStringLiteral("SELECT SUM(Amount) FROM Sample WHERE Name <> 'exact'"));
    sum.exec();
    ASSERT_TRUE(sum.next());
    EXPECT_EQ(Money::fromCents(1150).raw(), sum.value(0).toLongLong());
}

TEST_F(QueryTest, AWorkQueryOutlivesAReconnection)
{
    // This test uses its own file database instead of the fixture's in-memory one, so it can close
    // and reopen it.
    Database file;
    const QString path = env.path(QStringLiteral("work.abs"));
    file.open(path, station(QStringLiteral("{A}"), true));
    file.createTable(sampleDef());
    Query work(file);
    work.prepare(QStringLiteral("SELECT COUNT(*) FROM Sample"));
    file.close(); // a backup closes the databases
    // exec throws while the database is closed. After reopening, the same Query object can be
    // prepared again and run.
    EXPECT_THROW(work.exec(), EDBEngineError);
    file.open(path, station(QStringLiteral("{A}")));
    work.prepare(QStringLiteral("DELETE FROM Sample"));
    work.exec();
    // The table was created empty, so the delete touches no rows.
    EXPECT_EQ(0, work.numRowsAffected());
}

TEST_F(QueryTest, WorkInsideATransactionRollsBack)
{
    db.startTransaction();
    Query update(db, QStringLiteral("UPDATE Sample SET Amount = 0"));
    update.exec();
    // Rollback undoes the UPDATE, so the sum is back to the sample total of 1150 cents.
    db.rollback();
    Query sum(db, QStringLiteral("SELECT SUM(Amount) FROM Sample"));
    sum.exec();
    ASSERT_TRUE(sum.next());
    EXPECT_EQ(Money::fromCents(1150).raw(), sum.value(0).toLongLong());
}

} // namespace
