/*
 * Checks how Table stores and reads rows in a file database and how it reports SQLite failures.
 * The fixture opens the data file as the first station and creates Sample and a Twin with the same
 * fields. The storage test writes each case through the cursor, and binds the same storage values
 * through Qt Sql into Twin. It then compares the stored types and bytes, and the values read back
 * by paging and by editing. Other tests hold the file in an exclusive transaction from a third
 * connection, drop the table under an open cursor, and close the database with cursors open to see
 * that no file stays held.
 */
#include "db/Table.h"

#include "DbTestSupport.h"
#include "db/FieldValue.h"
#include "db/Query.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace dbtest;

namespace {

// The cursor stores and reads rows through SQLite's own interface; what it stores and what it
// reads back must be what Qt Sql stores and reads for the same values.
class TableStorageTest : public QyTest
{
protected:
    void SetUp() override
    {
        file = openFirstStation(env, db);
        db.createTable(sampleDef());
        db.createTable(sampleDef(QStringLiteral("Twin")));
    }

    // Each stored column as SQLite holds it: its type and its bytes.
    QStringList storedForm(const QString& table, qint64 rowId)
    {
        // One expression per sample field yields SQLite's type name and hex bytes, for example
        // "text:4131" for the text "A1". A missing row gives an empty list, so the comparison
        // fails visibly.
        QStringList columns;
        for (const FieldDef& field : sampleDef().fields)
            columns << QStringLiteral("typeof(%1) || ':' || hex(%1)").arg(field.name);
        QSqlQuery query(db.connection());
        query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                          .arg(columns.join(QLatin1String(", ")), table));
        query.addBindValue(rowId);
        EXPECT_TRUE(query.exec());
        QStringList form;
        if (query.next())
            for (int i = 0; i < columns.size(); ++i)
                form << query.value(i).toString();
        return form;
    }

    // The stored columns as Qt Sql reads them.
    QVariantList qtSqlRow(qint64 rowId)
    {
        // Qt Sql's own conversions of the stored row are the reference that the cursor's reads
        // must match.
        QSqlQuery query(db.connection());
        query.prepare(QStringLiteral("SELECT * FROM Sample WHERE rowid = ?"));
        query.addBindValue(rowId);
        EXPECT_TRUE(query.exec());
        QVariantList row;
        if (query.next())
            for (std::size_t i = 0; i < sampleDef().fields.size(); ++i)
                row << query.value(int(i));
        return row;
    }

    QString file;
    Database db;
};

::testing::AssertionResult sameValue(const QVariant& expected, const QVariant& actual)
{
    // Equal QVariants are not enough. The type and the null flag must match too, and for strings
    // and byte arrays a null value must not read back as an empty one or the reverse.
    const bool same = expected.metaType() == actual.metaType() &&
                      expected.isNull() == actual.isNull() && expected == actual &&
                      (expected.typeId() != QMetaType::QString ||
                       expected.toString().isNull() == actual.toString().isNull()) &&
                      (expected.typeId() != QMetaType::QByteArray ||
                       expected.toByteArray().isNull() == actual.toByteArray().isNull());
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << expected.metaType().name() << " " << expected.toString()
           << (expected.isNull() ? " (null)" : "") << ", read " << actual.metaType().name() << " "
           << actual.toString() << (actual.isNull() ? " (null)" : "");
}

TEST_F(TableStorageTest, RowsAreStoredAndReadAsQtSqlDoes)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, QVariant>> values;
    };
    // A string with an embedded NUL character, to check that text is kept past the first zero.
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    const Case cases[] = {
        {"nothing set", {}},
        {"texts", {{"Id", QStringLiteral("A1")}, {"Name", QStringLiteral("Alpha")}}},
        {"empty texts", {{"Name", QStringLiteral("")}, {"Note", QStringLiteral("")}}},
        {"accents", {{"Name", QStringLiteral("Zoë Núñez")}}},
        {"beyond the basic plane", {{"Note", QStringLiteral("tax \U0001F600 due")}}},
        {"a lone surrogate", {{"Note", QString(QChar(0xd800)) + QStringLiteral("x")}}},
        {"a noncharacter", {{"Note", QString(QChar(0xffff))}}},
        {"a nul inside", {{"Note", nul}}},
        {"empty blob", {{"Data", QByteArray("")}}},
        {"blob", {{"Data", QByteArray("\0\xff\x80z", 4)}}},
        {"amounts",
         {{"Amount", QVariant::fromValue(Money::fromRaw(Q_INT64_C(9000000000000000000)))}}},
        {"negative amount", {{"Amount", QVariant::fromValue(Money::fromCents(-12345))}}},
        {"numbers",
         {{"Count", -2147483647 - 1}, {"Small", 32767}, {"Rate", 1234.5678}, {"Flag", true}}},
        {"dates",
         {{"Day", QDate(2010, 12, 31)},
          {"Stamp", QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5, 678))}}},
    };

    const TableDef def = sampleDef();
    Table writer(db, QStringLiteral("Sample"));
    writer.open();
    QSqlQuery twin(db.connection());
    QStringList marks;
    for (std::size_t i = 0; i < def.fields.size(); ++i)
        marks << QStringLiteral("?");
    ASSERT_TRUE(
        twin.prepare(QStringLiteral("INSERT INTO Twin VALUES (%1, 1)").arg(marks.join(u','))));
    std::vector<qint64> rowIds;
    for (const Case& c : cases) {
        writer.append();
        // Fields a case leaves unset keep a default QVariant in the twin insert.
        std::vector<QVariant> stored(def.fields.size());
        for (const auto& [name, value] : c.values) {
            writer.fieldByName(QString::fromLatin1(name)).setValue(value);
            stored[std::size_t(writer.fieldByName(QString::fromLatin1(name)).index())] =
                dbvalue::toStorage(*def.field(QString::fromLatin1(name)), value);
        }
        writer.post();
        // The row's Counter is used as its rowid in storedForm and qtSqlRow.
        rowIds.push_back(writer.fieldByName(QStringLiteral("Counter")).asInteger());
        // Qt Sql binds the same storage values, as the cursor did before.
        for (std::size_t i = 0; i < stored.size(); ++i)
            twin.bindValue(int(i), stored[i]);
        ASSERT_TRUE(twin.exec()) << c.name;
        EXPECT_EQ(storedForm(QStringLiteral("Twin"), twin.lastInsertId().toLongLong()),
                  storedForm(QStringLiteral("Sample"), rowIds.back()))
            << c.name;
    }

    // Read by pages while walking, and record by record when an edit starts.
    Table reader(db, QStringLiteral("Sample"));
    // Row `at` is compared with rowIds[at], so IX_DEFAULT must walk the rows in insertion order.
    reader.setIndexName(QStringLiteral("IX_DEFAULT"));
    reader.open();
    std::size_t at = 0;
    for (reader.first(); !reader.eof(); reader.next(), ++at) {
        ASSERT_LT(at, std::size_t(std::size(cases)));
        const QVariantList expected = qtSqlRow(rowIds[at]);
        ASSERT_EQ(int(def.fields.size()), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(sameValue(expected.at(i), reader.field(i).value()))
                << cases[at].name << ", " << def.fields[std::size_t(i)].name;
        // Starting an edit reads the record on its own, so the same values are checked a second
        // time on that path. Cancel returns to browsing before next.
        reader.edit();
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(sameValue(expected.at(i), reader.field(i).value()))
                << cases[at].name << ", " << def.fields[std::size_t(i)].name << " when edited";
        reader.cancel();
    }
    EXPECT_EQ(std::size(cases), at);
}

TEST_F(TableStorageTest, LockedDatabaseIsATableLockUntilItIsFree)
{
    Table a(db, QStringLiteral("Sample"));
    a.open();
    addSampleRows(a);
    Database other;
    other.open(file, station(QStringLiteral("{B}"), false, 200));
    Table editor(other, QStringLiteral("Sample"));
    editor.setIndexName(QStringLiteral("IX_DEFAULT"));
    editor.open();
    editor.edit();
    editor.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("by B"));
    Table adder(other, QStringLiteral("Sample"));
    adder.open();
    adder.append();
    adder.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("echo"));
    Table reader(other, QStringLiteral("Sample"));
    reader.open();

    struct Case
    {
        const char* name;
        Table& table;
        std::function<void(Table&)> operation;
        TableState stateAfter;
    };
    const Case cases[] = {
        {"update", editor, [](Table& t) { t.post(); }, TableState::Edit},
        {"insert", adder, [](Table& t) { t.post(); }, TableState::Insert},
        {"reading", reader, [](Table& t) { t.refresh(); }, TableState::Browse},
    };

    // A third program writes the file: while it holds it, nobody else may even read.
    const QString holderName = QStringLiteral("holder");
    // A separate Qt Sql connection opens the file. Once it runs BEGIN EXCLUSIVE, SQLite refuses
    // the other connections both reading and writing until ROLLBACK.
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
    holder.setDatabaseName(file);
    ASSERT_TRUE(holder.open());
    {
        QSqlQuery exclusive(holder);
        ASSERT_TRUE(exclusive.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        for (const Case& c : cases) {
            try {
                c.operation(c.table);
                ADD_FAILURE() << c.name << " went on under the lock";
            } catch (const EDBEngineError& error) {
                EXPECT_EQ(DbErrorCode::TableLocked, error.code()) << c.name;
            }
            // After TableLocked each cursor keeps its state, so the pending edit and insert post
            // unchanged once the lock is gone.
            EXPECT_EQ(c.stateAfter, c.table.state()) << c.name << " can be done later";
        }
        ASSERT_TRUE(exclusive.exec(QStringLiteral("ROLLBACK")));
    }
    holder.close();
    // The handle is dropped before removeDatabase, since Qt objects to removing a connection still
    // in use.
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(holderName);

    for (const Case& c : cases)
        c.operation(c.table);
    // Walking on IX_DEFAULT shows B's edited first row, and the appended "echo" last.
    EXPECT_EQ(names({"by B", "Alpha", "charlie", "bravo", "alpha", "echo"}), walk(editor));
    EXPECT_EQ(6, reader.recordCount());
    // A's cursor, on the first connection, sees B's change only after refresh.
    a.refresh();
    a.first();
    EXPECT_EQ(QStringLiteral("by B"), a.fieldByName(QStringLiteral("Name")).asString());
}

TEST_F(TableStorageTest, EngineErrorsOfSqliteKeepTheirCodeAndText)
{
    Table a(db, QStringLiteral("Sample"));
    a.open();
    addSampleRows(a);
    Database other;
    other.open(file, station(QStringLiteral("{B}")));
    // Another station drops the table under A's open cursor. A's insert then gets SQLite's "no
    // such table", reported as General with the table name in front of SQLite's text.
    Query(other, QStringLiteral("DROP TABLE Sample")).exec();

    a.append();
    a.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("orphan"));
    try {
        a.post();
        FAIL() << "posted into a table that is gone";
    } catch (const EDBEngineError& error) {
        EXPECT_EQ(DbErrorCode::General, error.code());
        EXPECT_EQ(QStringLiteral("Sample: no such table: Sample"), error.engineText());
    }
}

TEST_F(TableStorageTest, ClosingTheDatabaseLetsGoOfItsFilesWithCursorsOpen)
{
    Table a(db, QStringLiteral("Sample"));
    a.open();
    addSampleRows(a);
    a.setFilter({{QStringLiteral("Name"), FilterOp::StartsWith, QStringLiteral("a")}});
    a.last();
    a.edit();
    // Closing the database must end the cursor too, even while it is filtered, positioned and
    // editing. The scan then checks Linux's /proc/self/fd for any descriptor whose target lies in
    // the data file's directory.
    db.close();
    EXPECT_FALSE(a.isActive());

    QStringList held;
    const QString data = QFileInfo(file).absolutePath();
    for (const QFileInfo& link :
         QDir(QStringLiteral("/proc/self/fd"))
             .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (link.symLinkTarget().startsWith(data))
            held << link.symLinkTarget();
    EXPECT_TRUE(held.isEmpty()) << held.join(u' ');
}

} // namespace
