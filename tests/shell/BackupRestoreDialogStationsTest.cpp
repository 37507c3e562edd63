#include "shell/BackupRestoreDialog.h"

#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "shell/BackupWindowSupport.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

class BackupRestoreStationsTest : public QyTest
{
};

// The window asks who is logged in when Restore is clicked, and the restore asks again once it
// holds the folder and before its first rename: a station that logs in meanwhile fails the run
// with the words of the refusal at the click, and the folder is as it was.
TEST_F(BackupRestoreStationsTest, AStationThatLogsInDuringARestoreFailsIt)
{
    const QString data = ctx().folders.DataFolder;
    const QStringList files = {data + "/QY2010.abs", data + "/Clients.dat"};
    MakeArchive();
    for (const QString& file : files)
        WriteFileBytes(file, "changed");

    // No one at the click; a station logged in by the time the restore asks again.
    for (const int loggedAtAsking : {2, 3}) {
        SCOPED_TRACE(loggedAtAsking);
        TqyBackup window;
        OpenOnTheArchive(window);
        ASSERT_EQ(1, window.ArchiveList()->count());
        int asked = 0;
        window.loggedStations = [&] { return ++asked >= loggedAtAsking ? 1 : 0; };

        ScriptedPrompter prompts;
        prompts
            .expect("Restore", "Click OK to restore the selected archive.", {IDOK, IDCANCEL}, IDOK)
            .expectContaining("Error", "Restore failed or aborted!", IDOK)
            .expect("Error", "There were errors during this operation!", {IDOK}, IDOK);
        window.RestoreClick();
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(loggedAtAsking, asked);
        EXPECT_TRUE(window.ErrorsMemo()->toPlainText().contains(
            "The archive cannot be restored while other users are using Quillary."))
            << window.ErrorsMemo()->toPlainText().toStdString();
        for (const QString& file : files)
            EXPECT_EQ("changed", FileBytes(file));
        EXPECT_EQ(QStringList(),
                  QDir(data).entryList({".qyrestore*"}, QDir::Hidden | QDir::Files | QDir::Dirs));
    }
}

// Who is logged in cannot be read (the database is busy or damaged): the click is refused
// with the file and the engine's words, not blamed on other users, and nothing is restored.
TEST_F(BackupRestoreStationsTest, ARestoreRefusedForADatabaseThatCannotBeReadSaysWhy)
{
    const QString file = ctx().folders.DataFolder + "/QY2010.abs";
    MakeArchive({"QY2010.abs"});
    WriteFileBytes(file, "changed");
    TqyBackup window;
    OpenOnTheArchive(window);
    ASSERT_EQ(1, window.ArchiveList()->count());
    const QString cause = QDir::toNativeSeparators(file) + ": database is locked";
    window.loggedStations = [&] { return StationsLoggedIn(-1, cause); };
    ScriptedPrompter prompts;
    prompts.expect("Restore", "Click OK to restore the selected archive.", {IDOK, IDCANCEL}, IDOK)
        .expectContaining("Error",
                          "The archive cannot be restored: who is using Quillary cannot be read "
                          "from " +
                              cause,
                          IDOK);
    EXPECT_THROW(window.RestoreClick(), EAbort);
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ("changed", FileBytes(file));
}

} // namespace
