/*
 * Tests for the logged-users window and the database information window, run over a database file
 * that the fixture opens under this station's session guid. SetUp creates the ActiveUsers and
 * Indicia tables and posts two sessions: one under another guid and one under the station's own.
 * The verify tests script each prompt in the order it must appear. In the refused case, a second
 * Database open under the other guid keeps that session live.
 */
#include "core/CommandGuard.h"
#include "datastore/tables/ActiveUsersTable.h"
#include "datastore/tables/IndiciaTable.h"
#include "db/Database.h"
#include "db/Table.h"
#include "shell/DatabaseInfoDialog.h"
#include "shell/LoggedUsersDialog.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTableView>

namespace {

// The fixture's Database opens under kOwnGuid, so the OWNER row is this station's; the CLERK row
// carries kOtherGuid.
const QString kOwnGuid = QStringLiteral("{11111111-1111-1111-1111-111111111111}");
const QString kOtherGuid = QStringLiteral("{22222222-2222-2222-2222-222222222222}");

// A current-year database with ActiveUsers holding this station's session and another's.
class DatabaseWindowsTest : public QyTest
{
protected:
    void SetUp() override
    {
        file = env.path(QStringLiteral("QY2010.abs"));
        DatabaseOptions options;
        options.createIfMissing = true;
        options.sessionGuid = kOwnGuid;
        station.open(file, options);
        station.createTable(ActiveUsers_f::DefineTable());
        station.createTable(Indicia_f::DefineTable());
        // The ActiveUsers table stays open for the fixture's lifetime; the read-only test resets
        // it before closing the station.
        users = std::make_unique<Table>(station, QStringLiteral("ActiveUsers"));
        users->open();
        addSession(*users, QStringLiteral("CLERK"), kOtherGuid, QStringLiteral("ACME"));
        addSession(*users, QStringLiteral("OWNER"), kOwnGuid, QString());
    }

    // Appends one row and posts it at once, stamping LogonDate with the current time.
    static void addSession(Table& table, const QString& user, const QString& guid,
                           const QString& client)
    {
        table.append();
        table.fieldByName(QStringLiteral("UserID")).setAsString(user);
        table.fieldByName(QStringLiteral("MyGuid")).setAsString(guid);
        table.fieldByName(QStringLiteral("ClientID")).setAsString(client);
        table.fieldByName(QStringLiteral("LogonDate")).setAsDateTime(QDateTime::currentDateTime());
        table.post();
    }

    QString file;
    Database station;
    std::unique_ptr<Table> users;
};

TEST_F(DatabaseWindowsTest, GridShowsBothSessionsAndMarksOwn)
{
    TfmLoggedUsers window(station, *users, kOwnGuid);
    window.show();
    QAbstractItemModel* model = window.grid()->model();
    ASSERT_EQ(2, model->rowCount());
    EXPECT_EQ(QStringLiteral("Logged User"), model->headerData(0, Qt::Horizontal).toString());
    EXPECT_EQ(QStringLiteral("Session ID"), model->headerData(3, Qt::Horizontal).toString());
    // With exactly two rows, 1 - own picks the other row, e.g. own 1 gives row 0 for the CLERK's
    // client ACME.
    const int own = window.ownRow();
    ASSERT_GE(own, 0);
    EXPECT_EQ(QStringLiteral("OWNER"), model->index(own, 0).data().toString().trimmed());
    EXPECT_EQ(QStringLiteral("ACME"), model->index(1 - own, 1).data().toString().trimmed());
    EXPECT_TRUE(window.legendVisible());
}

TEST_F(DatabaseWindowsTest, VerifyIsRefusedWhileAnotherStationRuns)
{
    // A second connection on the same file, under the other guid, keeps the CLERK's session live,
    // so exclusive access cannot be had.
    Database other;
    DatabaseOptions options;
    options.sessionGuid = kOtherGuid;
    other.open(file, options);
    Table otherUsers(other, QStringLiteral("ActiveUsers"));
    otherUsers.open();

    TfmLoggedUsers window(station, *users, kOwnGuid);
    window.show();
    ScriptedPrompter prompts;
    // The prompts are answered in order: the confirmation gets Yes, then the denial gets OK.
    prompts.expect(QString(),
                   QStringLiteral("Verification requires exclusive access to Quillary!\r\n\r\n"
                                  "Okay to proceed?"),
                   {IDYES, IDNO}, IDYES);
    prompts.expect(QString(),
                   QStringLiteral("Exclusive access denied!\r\n\r\nMake sure all users are "
                                  "logged off and try again."),
                   {IDOK}, IDOK);
    // A refused verify fails the command, yet the table must return to shared use with both rows
    // kept.
    EXPECT_FALSE(runCommand([&] { window.bVerifyClick(); }));
    EXPECT_TRUE(users->isActive());
    EXPECT_FALSE(users->exclusive()) << "back to shared use";
    EXPECT_EQ(2, users->recordCount());
}

TEST_F(DatabaseWindowsTest, VerifyRemovesSessionsThatEnded)
{
    TfmLoggedUsers window(station, *users, kOwnGuid);
    window.show();
    ScriptedPrompter prompts;
    prompts.expectContaining(QString(), QStringLiteral("exclusive access"), IDYES);
    prompts.expect(QStringLiteral("Session Verification"),
                   QStringLiteral("Completed successfully!"), {IDOK}, IDOK);
    // With no other connection, the CLERK's session counts as ended and is removed; the OWNER's
    // row moves to row 0 and the legend hides.
    EXPECT_TRUE(runCommand([&] { window.bVerifyClick(); }));
    EXPECT_FALSE(users->exclusive());
    ASSERT_EQ(1, users->recordCount());
    EXPECT_EQ(0, window.ownRow());
    EXPECT_FALSE(window.legendVisible());
}

TEST_F(DatabaseWindowsTest, DatabaseInformationOfAConnectedStation)
{
    // The transaction is open only while the window is built, so the file text it captures reads
    // "In Transaction" even after the rollback.
    station.startTransaction();
    TAboutQuillaryDB window(&station, QString());
    station.rollback();
    EXPECT_EQ(QStringLiteral("About Quillary's 2010 Database"), window.windowTitle());
    EXPECT_TRUE(window.versionText().startsWith(QStringLiteral("Version: SQLite 3.")));
    EXPECT_TRUE(window.versionText().endsWith(QStringLiteral(" (Network Ready)")));
    EXPECT_EQ(QDir::toNativeSeparators(QFileInfo(file).absolutePath()) + QDir::separator(),
              window.folderText());
    EXPECT_EQ(QStringLiteral("QY2010.abs  [ In Transaction ]"), window.fileText());
    const qint64 size = QFileInfo(file).size();
    // The table count is followed by the file size, e.g. 8192 bytes gives "2 (8192 Bytes, 8.0
    // KB)".
    EXPECT_EQ(QStringLiteral("2 (%1 Bytes, %2 KB)")
                  .arg(size)
                  .arg(QString::number(double(size) / 1024, 'f', 1)),
              window.tablesText());
    EXPECT_EQ(QString(), window.stateText());
    EXPECT_EQ(QStringLiteral("You are connected"), window.iconHint());
    EXPECT_FALSE(window.blinking());
}

TEST_F(DatabaseWindowsTest, DatabaseInformationReadOnlyAndNotConnected)
{
    // The table is released before its database closes.
    users.reset();
    station.close();
    {
        Database readOnly;
        DatabaseOptions options;
        options.readOnly = true;
        readOnly.open(file, options);
        TAboutQuillaryDB window(&readOnly, QString());
        EXPECT_EQ(QStringLiteral("(READ ONLY)"), window.stateText());
        EXPECT_EQ(QStringLiteral("QY2010.abs [ No Transactions Pending ]"), window.fileText());
    }
    // Given no database, only the file path, the window shows not authorized, blinks, and gives
    // the size without a table count.
    TAboutQuillaryDB window(nullptr, file);
    EXPECT_EQ(QStringLiteral("(NOT AUTHORIZED)"), window.stateText());
    EXPECT_EQ(QStringLiteral("You are not connected"), window.iconHint());
    EXPECT_TRUE(window.blinking());
    EXPECT_TRUE(window.tablesText().startsWith(QStringLiteral("(")))
        << "no table count, only the size";
}

} // namespace
