#include "db/Database.h"

#include "DbTestSupport.h"
#include "db/EngineError.h"
#include "db/Query.h"
#include "db/Table.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>

#include <sys/stat.h>

using namespace dbtest;

namespace {

class DatabaseTest : public QyTest
{
protected:
    void SetUp() override { file = openFirstStation(env, db); }

    // What SQLite itself reports, one text per row.
    QStringList pragmaRows(const QString& pragma, const QList<int>& columns)
    {
        QStringList rows;
        QSqlQuery query(db.connection());
        EXPECT_TRUE(query.exec(pragma)) << pragma.toStdString();
        while (query.next()) {
            QStringList parts;
            for (int column : columns)
                parts << query.value(column).toString();
            rows << parts.join(QLatin1Char('|'));
        }
        return rows;
    }

    QString file;
    Database db;
};

TEST_F(DatabaseTest, CreatedTableIsWhatSqliteHolds)
{
    db.createTable(sampleDef());

    // name | declared type | part of the primary key
    EXPECT_EQ(
        names({"Counter|INTEGER|1", "Id|TEXT|0", "Name|TEXT|0", "Amount|INTEGER|0",
               "Flag|INTEGER|0", "Count|INTEGER|0", "Small|INTEGER|0", "Rate|REAL|0", "Day|TEXT|0",
               "Stamp|TEXT|0", "Note|TEXT|0", "Data|BLOB|0", "_Version|INTEGER|0"}),
        pragmaRows(QStringLiteral("PRAGMA table_info(\"Sample\")"), {1, 2, 5}));

    // The primary index on the counter is the row id: only the other three are SQLite indexes,
    // named after their table. name | unique
    QStringList indexes = pragmaRows(QStringLiteral("PRAGMA index_list(\"Sample\")"), {1, 2});
    indexes.sort();
    // Stored index names are the table name, two underscores and the index name. Only IX_ID is
    // unique.
    EXPECT_EQ(names({"Sample__IX_AMOUNT|0", "Sample__IX_ID|1", "Sample__IX_NAME|0"}), indexes);

    struct Case
    {
        const char* index;
        QStringList keyColumns; // column | descending | collation
    };
    // The case-insensitive flag gives text key columns NOCASE; Counter and Amount keep BINARY, and
    // IX_AMOUNT's Amount key is descending.
    const Case cases[] = {
        {"Sample__IX_NAME", names({"Name|0|NOCASE", "Counter|0|BINARY"})},
        {"Sample__IX_ID", names({"Id|0|BINARY"})},
        {"Sample__IX_AMOUNT", names({"Amount|1|BINARY", "Name|0|NOCASE"})},
    };
    for (const Case& c : cases) {
        QStringList keys;
        for (const QString& row :
             pragmaRows(QStringLiteral("PRAGMA index_xinfo(\"%1\")").arg(QLatin1String(c.index)),
                        {2, 3, 4, 5}))
            if (row.endsWith(QLatin1String("|1"))) // key columns only
                keys << row.chopped(2);
        EXPECT_EQ(c.keyColumns, keys) << c.index;
    }
    // The database uses SQLite's delete journal mode.
    EXPECT_EQ(names({"delete"}), pragmaRows(QStringLiteral("PRAGMA journal_mode"), {0}));
}

TEST_F(DatabaseTest, AnotherConnectionKnowsTheDefinition)
{
    db.createTable(sampleDef(QStringLiteral("T00A12345678")));
    Database other;
    other.open(file, station(QStringLiteral("{B}")));

    // tableExists ignores case, while tableNames gives the name as it was created.
    EXPECT_TRUE(other.tableExists(QStringLiteral("t00a12345678")));
    EXPECT_EQ(names({"T00A12345678"}), other.tableNames());
    const std::optional<TableDef> def = other.tableDef(QStringLiteral("T00A12345678"));
    ASSERT_TRUE(def.has_value());
    const TableDef expected = sampleDef(QStringLiteral("T00A12345678"));
    ASSERT_EQ(expected.fields.size(), def->fields.size());
    for (std::size_t i = 0; i < expected.fields.size(); ++i) {
        EXPECT_EQ(expected.fields[i].name, def->fields[i].name);
        EXPECT_EQ(expected.fields[i].type, def->fields[i].type);
        // Names, types and sizes of every field survive the trip through the file to a second
        // connection.
        EXPECT_EQ(expected.fields[i].size, def->fields[i].size);
    }
    ASSERT_EQ(expected.indexes.size(), def->indexes.size());
    // Index lookup ignores case too, and the descending, case-insensitive, unique and primary
    // flags are all read back.
    const IndexDef* amount = def->index(QStringLiteral("ix_amount"));
    ASSERT_NE(nullptr, amount);
    EXPECT_TRUE(amount->fields[0].descending);
    EXPECT_TRUE(amount->caseInsensitive);
    EXPECT_TRUE(def->index(QStringLiteral("IX_ID"))->unique);
    EXPECT_TRUE(def->index(QStringLiteral("IX_DEFAULT"))->primary);
}

TEST_F(DatabaseTest, DefinitionsThatCannotBeSqlAreRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(TableDef&)> spoil;
    };
    // Each case breaks one rule. Renaming field 2 (Name) to "ID" clashes with "Id" regardless of
    // case. Field 5 (Count) becomes a second AutoInc. IX_NAME's first field is renamed to one that
    // does not exist, and IX_ID loses all its fields.
    const Case cases[] = {
        {"quote in table name", [](TableDef& d) { d.name = QStringLiteral("T\"; DROP"); }},
        {"engine's own prefix", [](TableDef& d) { d.name = QStringLiteral("_Catalogue"); }},
        {"sqlite prefix", [](TableDef& d) { d.name = QStringLiteral("sqlite_x"); }},
        {"blank in field name", [](TableDef& d) { d.fields[1].name = QStringLiteral("I d"); }},
        {"duplicate field", [](TableDef& d) { d.fields[2].name = QStringLiteral("ID"); }},
        {"two counters", [](TableDef& d) { d.fields[5].type = FieldType::AutoInc; }},
        {"index on unknown field",
         [](TableDef& d) { d.indexes[1].fields[0].name = QStringLiteral("Nope"); }},
        {"index without fields", [](TableDef& d) { d.indexes[2].fields.clear(); }},
    };
    for (const Case& c : cases) {
        TableDef def = sampleDef();
        c.spoil(def);
        EXPECT_THROW(db.createTable(def), EDBEngineError) << c.name;
    }
    // No refused definition leaves a table behind or a transaction open.
    EXPECT_TRUE(db.tableNames().isEmpty());
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DatabaseTest, TransactionsRefuseNestingAndEndQuietly)
{
    // Commit and rollback with no transaction open do nothing.
    db.commit();
    db.rollback();
    EXPECT_FALSE(db.inTransaction());

    db.createTable(sampleDef());
    Table table(db, QStringLiteral("Sample"));
    table.open();

    db.startTransaction();
    try {
        db.startTransaction();
        FAIL() << "a second transaction started";
    } catch (const EDBEngineError& error) {
        // Nesting is refused with TransactionActive, and the outer transaction stays open for the
        // appends that follow.
        EXPECT_EQ(DbErrorCode::TransactionActive, error.code());
    }
    addSampleRows(table);
    EXPECT_EQ(5, table.recordCount());
    db.rollback();
    EXPECT_FALSE(db.inTransaction());
    // Rows appended inside the rolled-back transaction are gone from the open cursor as well as
    // from the file.
    EXPECT_EQ(0, table.recordCount()) << "the cursor forgets rolled-back rows";
    db.rollback();

    db.startTransaction();
    addSampleRows(table);
    db.commit();
    db.rollback(); // clean-up after a commit changes nothing
    EXPECT_EQ(5, table.recordCount());
}

TEST_F(DatabaseTest, FilesThatAreNoDatabaseDoNotOpen)
{
    Database other;
    // Without createIfMissing, opening a missing file throws and creates no file.
    EXPECT_THROW(other.open(env.path(QStringLiteral("data/missing.abs"))), EDBEngineError);
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("data/missing.abs"))));

    QFile junk(env.path(QStringLiteral("data/junk.abs")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    try {
        other.open(junk.fileName());
        FAIL() << "a file of junk opened";
    } catch (const EDBEngineError& error) {
        // 4096 bytes of 'x' are not a SQLite file, so opening them throws CannotOpen and leaves
        // the database closed.
        EXPECT_EQ(DbErrorCode::CannotOpen, error.code());
    }
    EXPECT_FALSE(other.isOpen());
}

// The data folder is shared by the office: a database that one clerk's start makes, and its lock
// table, are written by the group's other clerks too, as the creation mask allows.
TEST_F(DatabaseTest, ANewDatabaseIsWritableByItsGroupAsTheCreationMaskAllows)
{
    // A mask of 007 withholds every permission from others only, so the expected 0660 means owner
    // and group both read and write. The guard puts the previous mask back however the test ends.
    const mode_t mask = ::umask(007);
    const auto maskBack = qScopeGuard([mask] { ::umask(mask); });
    const QString shared = env.path(QStringLiteral("data/Shared.abs"));
    Database made;
    made.open(shared, station(QStringLiteral("{B}"), true));
    made.createTable(sampleDef());
    // Checks the database file and its ".locks" companion, which createTable must have caused to
    // exist.
    for (const QString& path : {shared, shared + QStringLiteral(".locks")}) {
        struct stat info = {};
        ASSERT_EQ(0, ::stat(QFile::encodeName(path).constData(), &info)) << path.toStdString();
        EXPECT_EQ(0660u, info.st_mode & 0777u) << path.toStdString();
    }
}

TEST_F(DatabaseTest, ReadOnlyDatabaseRefusesChanges)
{
    db.createTable(sampleDef());
    Table writer(db, QStringLiteral("Sample"));
    writer.open();
    addSampleRows(writer);

    Database reader;
    DatabaseOptions options;
    options.readOnly = true;
    // This reader opens the file that station {A} holds open, with readOnly set and no session
    // GUID.
    reader.open(file, options);
    EXPECT_TRUE(reader.isReadOnly());
    Table table(reader, QStringLiteral("Sample"));
    table.open();
    EXPECT_EQ(5, table.recordCount());
    // The cursor reads the five rows but refuses editing, and the read-only database refuses new
    // tables.
    EXPECT_FALSE(table.canModify());
    EXPECT_THROW(table.edit(), EDBEngineError);
    EXPECT_THROW(reader.createTable(sampleDef(QStringLiteral("Other"))), EDBEngineError);
}

TEST_F(DatabaseTest, InMemoryDatabasesArePrivate)
{
    Database first, second;
    first.openInMemory();
    second.openInMemory();
    // A table name may begin with a digit. Each in-memory database holds its own tables, so the
    // second never sees the first's.
    first.createTable(sampleDef(QStringLiteral("01234567W")));
    EXPECT_TRUE(first.tableExists(QStringLiteral("01234567W")));
    EXPECT_FALSE(second.tableExists(QStringLiteral("01234567W")));

    Table table(first, QStringLiteral("01234567W"));
    table.setIndexName(QStringLiteral("IX_NAME"));
    table.open();
    addSampleRows(table);
    EXPECT_EQ(names({"Alpha", "alpha", "bravo", "charlie", "delta"}), walk(table));
    first.dropTable(QStringLiteral("01234567W"));
    // Dropping a table deactivates a cursor that is open on it.
    EXPECT_FALSE(table.isActive());
    EXPECT_FALSE(first.tableExists(QStringLiteral("01234567W")));
}

TEST_F(DatabaseTest, DropRemovesTableAndIndexes)
{
    db.createTable(sampleDef());
    // Dropping finds the table regardless of case and removes its definition and every SQLite
    // table and index whose name starts with it.
    db.dropTable(QStringLiteral("sample"));
    EXPECT_TRUE(db.tableNames().isEmpty());
    EXPECT_FALSE(db.tableDef(QStringLiteral("Sample")).has_value());
    EXPECT_TRUE(pragmaRows(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE "
                                          "'Sample%'"),
                           {0})
                    .isEmpty());
    db.createTable(sampleDef()); // the name can be used again
}

TEST(DatabaseNames, ClientIds)
{
    struct Case
    {
        const char* id;
        bool valid;
    };
    // Valid ids are one to eight capital letters or digits. Lowercase, '-', a quote, an empty id
    // and the nine-character "ACME00012" are refused.
    const Case cases[] = {{"12345", true}, {"ACME0001", true}, {"", false},   {"ACME00012", false},
                          {"acme", false}, {"A-1", false},     {"A'1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, Database::isValidClientId(QString::fromLatin1(c.id))) << c.id;
    EXPECT_EQ(QStringLiteral("T00AACME__IX_TIN"),
              Database::storedIndexName(QStringLiteral("T00AACME"), QStringLiteral("IX_TIN")));
}

} // namespace
