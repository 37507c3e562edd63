#include "shell/BackupRestoreDialog.h"

#include "core/AppContext.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

class BackupRestoreDialogTest : public QyTest
{
};

// A file the user may not overwrite is no failure of the restore: the rest comes back, the end
// message counts the files restored, and the Errors page then names the file left as it was.
TEST_F(BackupRestoreDialogTest, ARestoreOverAReadOnlyFileRestoresTheRestAndNamesIt)
{
    const QString data = ctx().folders.DataFolder;
    const QStringList names = {"QY2010.abs", "Clients.dat", "Locked.dat"};
    QStringList files;
    for (const QString& name : names) {
        files << data + "/" + name;
        WriteFileBytes(files.constLast(), "archived " + name.toUtf8());
    }
    QDir().mkpath(ctx().folders.BackupFolder);
    TBackupFile backup;
    backup.BackupTitle = "T";
    ASSERT_TRUE(backup.Backup(data, files, ctx().folders.BackupFolder + "/QY2010FULLSAVE.BCK"));
    for (const QString& file : files)
        WriteFileBytes(file, "changed");
    const QString locked = data + "/Locked.dat";
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));

    TqyBackup window;
    window.SetYearTag("2010");
    window.SetSourceFile(data + "/QY2010.abs");
    window.RefreshArchives();
    ASSERT_EQ(1, window.ArchiveList()->count());
    window.ArchiveList()->setCurrentRow(0);
    window.ArchiveChosen();

    ScriptedPrompter prompts;
    prompts.expect("Restore", "Click OK to restore the selected archive.", {IDOK, IDCANCEL}, IDOK)
        .expect("Quillary Backup/Restore Utility",
                "Restore complete!\r\n\r\n2 files restored to folder\r\n" +
                    QDir::toNativeSeparators(data + "/"),
                {IDOK}, IDOK)
        .expect("Error", "There were errors during this operation!", {IDOK}, IDOK);
    window.RestoreClick();
    EXPECT_TRUE(prompts.allAnswered());

    EXPECT_EQ("archived QY2010.abs", FileBytes(data + "/QY2010.abs"));
    EXPECT_EQ("archived Clients.dat", FileBytes(data + "/Clients.dat"));
    EXPECT_EQ("changed", FileBytes(locked));
    EXPECT_EQ("Errors During Restore\n" + QDir::toNativeSeparators(locked) +
                  " not restored.  Access denied.",
              window.ErrorsMemo()->toPlainText());
    EXPECT_EQ(window.ErrorsMemo()->parentWidget(), window.pages()->currentWidget());
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace
