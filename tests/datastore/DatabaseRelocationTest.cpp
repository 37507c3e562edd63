/*
 * Checks that CopyDatabaseFile can copy the program's SQLite database file to another folder and
 * back without losing anything, and that a failed copy leaves the target folder unchanged. The
 * first test adds rows through the Table class and compares the files with dump(). When a file
 * already stands at the target, it must be kept under a ".replaced-" name, and no ".copy-" file
 * may be left behind.
 */
#include "datastore/DatabaseRelocation.h"
#include "core/Exceptions.h"
#include "datastore/DataModule.h"
#include "db/Table.h"
#include "support/DataFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Every row of every table of a database file, as text.
QStringList dump(const QString& file)
{
    // First each sqlite_master entry as "name sql", then every table row as "table: v1|v2|…", so
    // equal lists mean equal schema and data, not equal bytes.
    QStringList rows;
    {
        // The inner block destroys db before removeDatabase, so the named connection is no longer
        // in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "dump");
        db.setDatabaseName(file);
        // Read-only, so dumping a file never changes the file under comparison.
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        EXPECT_TRUE(db.open()) << file;
        QSqlQuery tables("SELECT name, sql FROM sqlite_master ORDER BY name", db);
        QStringList names;
        while (tables.next()) {
            rows << tables.value(0).toString() + " " + tables.value(1).toString();
            // Only tables get their rows dumped; indexes and other objects are compared by their
            // SQL alone.
            if (tables.value(1).toString().startsWith("CREATE TABLE"))
                names << tables.value(0).toString();
        }
        for (const QString& name : names) {
            // Ordering by rowid keeps row order stable between two files holding the same data.
            QSqlQuery query("SELECT * FROM \"" + name + "\" ORDER BY rowid", db);
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i)
                    values << query.value(i).toString();
                rows << name + ": " + values.join('|');
            }
        }
    }
    QSqlDatabase::removeDatabase("dump");
    return rows;
}

class DatabaseRelocationTest : public DataFolderTest
{
};

TEST_F(DatabaseRelocationTest, MovingToAnotherFolderAndBackLosesNothing)
{
    const QString home = ctx().CurrentDatabaseFile;
    auto dm = std::make_unique<TQYDM>();
    ASSERT_TRUE(dm->isConnected());
    {
        Table book(dm->CurrentYear(), "Recipient");
        book.open();
        book.append();
        book.fieldByName("TIN").setAsString("123456789");
        book.fieldByName("Name1").setAsString("FIRST RECIPIENT");
        book.post();
    }
    const QStringList before = dump(home);
    ASSERT_GT(before.size(), 60) << "the seeded tables and their rows";

    // Away, while the program still has the database open.
    QDir().mkpath(env.path("server/data"));
    const QString away = env.path("server/data/QY2010.abs");
    // Copied while dm still holds the database open.
    const DatabaseCopy there = CopyDatabaseFile(home, away);
    EXPECT_EQ(away, there.target);
    // Nothing stood at the target, so nothing was kept aside.
    EXPECT_TRUE(there.keptFile.isEmpty());
    EXPECT_EQ(before, dump(away));
    EXPECT_EQ(before, dump(home)) << "the original is left as it was";
    // The program ends there and gives up its session row.
    dm.reset();
    // Taken after the session row is given up; the file kept aside later must match this state,
    // not the earlier one.
    const QStringList homeAtExit = dump(home);

    // Work goes on in the new place...
    {
        Database moved;
        moved.open(away);
        Table book(moved, "Recipient");
        book.open();
        book.append();
        book.fieldByName("TIN").setAsString("987654321");
        book.fieldByName("Name1").setAsString("ADDED AWAY");
        book.post();
    }
    const QStringList afterWork = dump(away);
    // Exactly one entry more: the row added away.
    ASSERT_EQ(before.size() + 1, afterWork.size());

    // ...and back home, where the old file still stands: it is kept, not overwritten.
    const DatabaseCopy back = CopyDatabaseFile(away, home);
    EXPECT_EQ(afterWork, dump(home));
    ASSERT_FALSE(back.keptFile.isEmpty());
    EXPECT_TRUE(back.keptFile.startsWith(home + ".replaced-")) << back.keptFile;
    EXPECT_EQ(homeAtExit, dump(back.keptFile));
    EXPECT_TRUE(QDir(QFileInfo(home).absolutePath()).entryList({"*.copy-*"}).isEmpty())
        << "no copy is left behind";
}

TEST_F(DatabaseRelocationTest, AFailedCopyLeavesTheTargetFolderAsItWas)
{
    const QString home = ctx().CurrentDatabaseFile;
    // A folder named QY2010.abs is the only entry in target, and every case must leave it that
    // way; the first case's target differs from it only in letter case.
    QDir().mkpath(env.path("target/QY2010.abs"));
    struct Case
    {
        const char* name;
        QString source;
        QString target;
    };
    const Case cases[] = {
        {"no source", env.path("none/QY2010.abs"), env.path("target/QY2010.ABS")},
        {"no target folder", home, env.path("missing/QY2010.abs")},
        {"a folder in the way", home, env.path("target/QY2010.abs")},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(CopyDatabaseFile(c.source, c.target), EQyError) << c.name;
        EXPECT_EQ(QStringList{"QY2010.abs"},
                  QDir(env.path("target")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            << c.name;
    }
}

} // namespace
