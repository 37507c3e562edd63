/*
 * Exercises record and table locking between two stations on one data file. The fixture fills
 * station A with the sample rows, opens station B on the same file, and puts both cursors on the
 * first record. Tests provoke locked, modified, deleted and key-violation errors and check their
 * codes and messages. They also check the edit, post and delete handlers, whose returned action
 * means retry, abort with EAbort, or let the engine error through. Further tests cover exclusive
 * use, transaction write locks, clearing a session's locks, a lock left by a program that ended,
 * and a damaged lock file.
 */
#include "db/LockService.h"

#include "DbTestSupport.h"
#include "core/Exceptions.h"
#include "db/EngineError.h"
#include "db/Query.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <unistd.h>

using namespace dbtest;

namespace {

// Two stations on one data file: each its own connection and session GUID.
class LockServiceTest : public QyTest
{
protected:
    void SetUp() override
    {
        file = openFirstStation(env, dbA);
        dbA.createTable(sampleDef());
        a.open();
        addSampleRows(a);
        // B opens the file openFirstStation returned, under its own session GUID "{B}". The lock
        // tests tell the stations apart by these GUIDs, for example clearSessionLocks("{A}").
        dbB.open(file, station(QStringLiteral("{B}"), false, 200));
        b.open();
        a.first();
        b.first();
    }

    // Returns the code of the EDBEngineError the operation throws. Any other exception passes
    // through. If nothing is thrown, the result is General, so a test expecting a lock code fails
    // instead of passing.
    static DbErrorCode codeOf(const std::function<void()>& operation)
    {
        try {
            operation();
        } catch (const EDBEngineError& error) {
            return error.code();
        }
        return DbErrorCode::General;
    }

    QString file;
    Database dbA, dbB;
    // Both cursors name "Sample" but use different connections, so each acts as a separate
    // station.
    Table a{dbA, QStringLiteral("Sample")};
    Table b{dbB, QStringLiteral("Sample")};
};

TEST_F(LockServiceTest, RecordLockedUntilTheOtherStationPosts)
{
    // A's edit takes the lock on record 1. B's edit must then fail with engine code -12 and leave
    // B browsing.
    a.edit();
    a.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("by A"));
    try {
        b.edit();
        FAIL() << "both stations edit one record";
    } catch (const EDBEngineError& error) {
        EXPECT_EQ(-12, error.errorCode());
        EXPECT_EQ(QStringLiteral("Record is locked by another user!"), error.message());
    }
    EXPECT_EQ(TableState::Browse, b.state());
    EXPECT_EQ(DbErrorCode::RecordLocked, codeOf([this] { b.deleteRecord(); }));

    QList<int> seen;
    // Posting A's change inside the handler releases the lock. Retry then makes B's second attempt
    // succeed, so the list holds exactly one failure.
    b.onEditError = [&](Table&, const EDBEngineError& error) {
        seen << error.errorCode();
        a.post(); // meanwhile the other station saves its change
        return DbErrorAction::Retry;
    };
    b.edit();
    EXPECT_EQ(QList<int>{-12}, seen);
    EXPECT_EQ(TableState::Edit, b.state());
    EXPECT_EQ(QStringLiteral("by A"), b.fieldByName(QStringLiteral("Name")).asString())
        << "the edit starts from what the other station posted";
    b.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("by B"));
    b.post();
    // A's new edit rereads the record, so it shows B's posted value and not A's earlier one.
    a.edit();
    EXPECT_EQ(QStringLiteral("by B"), a.fieldByName(QStringLiteral("Name")).asString());
    a.cancel();
    b.deleteRecord();
}

TEST_F(LockServiceTest, HandlerAbortEndsSilently)
{
    a.edit();
    // Abort turns the lock error into EAbort. Fail lets the engine error itself through, which
    // codeOf reports as RecordLocked.
    b.onEditError = [](Table&, const EDBEngineError&) { return DbErrorAction::Abort; };
    EXPECT_THROW(b.edit(), EAbort);
    b.onDeleteError = [](Table&, const EDBEngineError&) { return DbErrorAction::Fail; };
    EXPECT_EQ(DbErrorCode::RecordLocked, codeOf([this] { b.deleteRecord(); }));
}

TEST_F(LockServiceTest, ChangesMadeWithoutTheLockAreDetected)
{
    struct Case
    {
        const char* name;
        std::function<void(Table&)> before;    // station A's own step first
        std::function<void()> other;           // then station B
        std::function<void(Table&)> operation; // then A again
        DbErrorCode expected;
    };
    // Builds an action that runs a statement on B's connection, changing record 1 outside A's
    // cursor.
    const auto sql = [this](const char* text) {
        return [this, text] {
            Query query(dbB, QString::fromLatin1(text));
            query.exec();
        };
    };
    const auto edit = [](Table& t) {
        t.edit();
        t.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("mine"));
    };
    // Each case is A's own step, B's interfering change to record 1, then the operation by A that
    // must detect it. The handler should see exactly the one expected code.
    const Case cases[] = {
        {"changed by a bulk update while editing", edit,
         sql("UPDATE Sample SET Amount = 90000 WHERE Counter = 1"), [](Table& t) { t.post(); },
         DbErrorCode::RecordModified},
        {"deleted while editing", edit, sql("DELETE FROM Sample WHERE Counter = 1"),
         [](Table& t) { t.post(); }, DbErrorCode::RecordDeletedOnPost},
        {"deleted before the edit", [](Table&) {},
         [this] {
             b.setFilter({{QStringLiteral("Counter"), FilterOp::Equal, 1}});
             b.deleteRecord();
         },
         [](Table& t) { t.edit(); }, DbErrorCode::RecordDeleted},
        {"changed before the delete", [](Table&) {},
         sql("UPDATE Sample SET Flag = 1 WHERE Counter = 1"), [](Table& t) { t.deleteRecord(); },
         DbErrorCode::RecordModifiedOnDelete},
    };
    // Every cursor and connection is closed before the file is removed. SetUp then builds a fresh
    // file with the five sample rows, so no case sees another's changes.
    for (const Case& c : cases) {
        // A fresh file for every case.
        a.close();
        b.close();
        dbA.close();
        dbB.close();
        QFile::remove(file);
        SetUp();
        c.before(a);
        c.other();
        QList<DbErrorCode> seen;
        // The handler records the code, refreshes A to the stored row and aborts. The checks below
        // therefore expect EAbort, Browse state, and that the unposted "mine" is gone.
        const auto handler = [&seen](Table& t, const EDBEngineError& error) {
            seen << error.code();
            t.refresh();
            return DbErrorAction::Abort;
        };
        // One handler serves edit, post and delete, because the cases fail in different
        // operations.
        a.onEditError = a.onPostError = a.onDeleteError = handler;
        EXPECT_THROW(c.operation(a), EAbort) << c.name;
        EXPECT_EQ(QList<DbErrorCode>{c.expected}, seen) << c.name;
        EXPECT_EQ(TableState::Browse, a.state()) << c.name;
        EXPECT_NE(QStringLiteral("mine"), a.fieldByName(QStringLiteral("Name")).asString())
            << c.name;
    }
}

TEST_F(LockServiceTest, ExclusiveUseLocksTheTable)
{
    a.close();
    // Exclusive is set while A is closed. Opening then fails because B still has the table open.
    // Once B closes, A's exclusive open succeeds, and B is refused with code -13 and cannot drop
    // the table.
    a.setExclusive(true);
    EXPECT_EQ(DbErrorCode::TableLocked, codeOf([this] { a.open(); }))
        << "another station has the table open";
    b.close();
    a.open();
    try {
        b.open();
        FAIL() << "opened a table used exclusively";
    } catch (const EDBEngineError& error) {
        EXPECT_EQ(-13, error.errorCode());
        EXPECT_EQ(QStringLiteral("Table is locked!"), error.message());
    }
    EXPECT_EQ(DbErrorCode::TableLocked,
              codeOf([this] { dbB.dropTable(QStringLiteral("Sample")); }));

    // A second cursor of station A still opens, since exclusivity keeps out other stations only.
    // After it closes, B stays refused until A's exclusive cursor closes too.
    Table second(dbA, QStringLiteral("Sample"));
    second.open(); // the same station may look at its own table
    EXPECT_EQ(5, second.recordCount());
    second.close();
    EXPECT_EQ(DbErrorCode::TableLocked, codeOf([this] { b.open(); }));
    a.close();
    b.open();
    EXPECT_EQ(5, b.recordCount());
}

TEST_F(LockServiceTest, KeyViolationNamesTheIndex)
{
    QString text;
    // With Fail, post rethrows the engine error, and engineText names the violated index and
    // table.
    a.onPostError = [&text](Table&, const EDBEngineError& error) {
        text = error.engineText();
        return DbErrorAction::Fail;
    };
    // Id A1 already belongs to a sample row, so IX_ID rejects the new record. The record stays in
    // Insert, so changing Id to an unused value lets the second post succeed.
    a.append();
    a.fieldByName(QStringLiteral("Id")).setAsString(QStringLiteral("A1"));
    EXPECT_EQ(DbErrorCode::KeyViolation, codeOf([this] { a.post(); }));
    EXPECT_EQ(QStringLiteral("Key violation in index IX_ID of table Sample"), text);
    EXPECT_EQ(TableState::Insert, a.state()) << "the new record can still be corrected";
    a.fieldByName(QStringLiteral("Id")).setAsString(QStringLiteral("A3"));
    a.post();
    EXPECT_EQ(6, a.recordCount());
}

TEST_F(LockServiceTest, WriteLockOfAnotherStationIsATableLock)
{
    // A posts inside an open transaction. B can still read, but B's insert and B's own transaction
    // start fail with TableLocked until A commits. After the commit, B's pending insert posts.
    dbA.startTransaction();
    a.edit();
    a.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("pending"));
    a.post();
    EXPECT_EQ(5, b.recordCount()) << "reading goes on";

    b.append();
    b.fieldByName(QStringLiteral("Id")).setAsString(QStringLiteral("X1"));
    EXPECT_EQ(DbErrorCode::TableLocked, codeOf([this] { b.post(); }));
    EXPECT_EQ(DbErrorCode::TableLocked, codeOf([this] { dbB.startTransaction(); }));
    EXPECT_FALSE(dbB.inTransaction());
    dbA.commit();
    b.post();
    EXPECT_EQ(6, b.recordCount());
}

TEST_F(LockServiceTest, LocksOfASessionAreCleared)
{
    a.edit();
    EXPECT_EQ(DbErrorCode::RecordLocked, codeOf([this] { b.edit(); }));
    // Clearing A's session drops its lock on record 1 even though A is still editing, so B can
    // edit.
    dbB.clearSessionLocks(QStringLiteral("{A}"));
    b.edit();
    b.cancel();

    a.cancel();
    a.edit();
    dbA.clearOtherSessionsLocks(); // leaves A's own lock
    EXPECT_EQ(DbErrorCode::RecordLocked, codeOf([this] { b.edit(); }));
    // From B's side, A is one of the other sessions, so this removes A's lock and B's edit goes
    // through.
    dbB.clearOtherSessionsLocks();
    b.edit();
}

TEST_F(LockServiceTest, LockOfAProgramThatEndedIsTakenOver)
{
    // Another program edits record 1 and ends without releasing anything.
    QProcess child;
    // The child runs this same test binary filtered to StationProcess.DISABLED_EditsAndEnds and
    // finds the data file through QY_DB_STATION_FILE. The offscreen platform lets it run without a
    // display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QY_DB_STATION_FILE"), file);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=StationProcess.DISABLED_EditsAndEnds"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // The child has 60 seconds to finish. On a nonzero exit its output is shown.
    ASSERT_EQ(0, child.exitCode()) << child.readAllStandardOutput().toStdString();

    {
        // Reads the lock file directly under a separate Qt SQLite connection to confirm that
        // session {C} left its row. The scope ends the query and connection before removeDatabase.
        QSqlDatabase locks =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        locks.setDatabaseName(file + QStringLiteral(".locks"));
        ASSERT_TRUE(locks.open());
        QSqlQuery query(locks);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT SessionGuid FROM RecordLocks")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(QStringLiteral("{C}"), query.value(0).toString()) << "the lock was left";
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));

    b.first();
    // B's edit of record 1 succeeds although {C}'s lock row was left behind.
    b.edit();
    EXPECT_EQ(TableState::Edit, b.state());
}

// Run only as the child of the test above.
// A lock table spoiled on disk is made afresh by a station that finds nobody else on the
// database, and left alone while another station works with it.
TEST(DamagedLockTable, IsMadeAfreshOnlyWhenNoOtherStationUsesTheDatabase)
{
    struct Case
    {
        const char* name;
        bool otherStationOpen;
        bool opens;
    };
    const Case cases[] = {
        {"no other station", false, true},
        {"another station working", true, false},
    };
    // The same text repeated 200 times overwrites the lock file, so it no longer holds a lock
    // table.
    const QByteArray damage = QByteArray("no lock table here ").repeated(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        const QString file = env.path(QStringLiteral("QY2010.abs"));
        {
            // The creating connection is scoped, so it is closed before the lock file is damaged.
            Database create;
            create.open(file, station(QStringLiteral("{A}"), true));
            create.createTable(sampleDef());
        }
        Database other;
        // While station {A} keeps the database open, B's open must fail with CannotOpen and leave
        // the damaged bytes untouched. Without that station, B opens, and then editing and posting
        // a record show that locking works again.
        if (c.otherStationOpen)
            other.open(file, station(QStringLiteral("{A}")));
        QFile locks(file + QStringLiteral(".locks"));
        ASSERT_TRUE(locks.open(QIODevice::WriteOnly | QIODevice::Truncate));
        locks.write(damage);
        locks.close();

        Database db;
        if (c.opens) {
            db.open(file, station(QStringLiteral("{B}")));
            Table table(db, QStringLiteral("Sample"));
            table.open();
            addSampleRows(table);
            table.first();
            table.edit();
            table.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("locked"));
            table.post();
        } else {
            try {
                db.open(file, station(QStringLiteral("{B}")));
                ADD_FAILURE() << "opened over a lock table another station still uses";
            } catch (const EDBEngineError& error) {
                EXPECT_EQ(DbErrorCode::CannotOpen, error.code());
            }
            ASSERT_TRUE(locks.open(QIODevice::ReadOnly));
            EXPECT_EQ(damage, locks.readAll()) << "the other station's lock table is kept";
        }
    }
}

TEST(StationProcess, DISABLED_EditsAndEnds)
{
    const QString file = qEnvironmentVariable("QY_DB_STATION_FILE");
    // Run on its own rather than as the child, the variable is unset and the test skips.
    if (file.isEmpty())
        GTEST_SKIP();
    Database db;
    db.open(file, station(QStringLiteral("{C}")));
    Table table(db, QStringLiteral("Sample"));
    table.open();
    // _exit ends the process at once without destructors, leaving session {C}'s edit lock in the
    // lock file.
    table.edit();
    ::_exit(0);
}

} // namespace
