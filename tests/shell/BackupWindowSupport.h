#pragma once

#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "datastore/BackupArchive.h"
#include "shell/BackupRestoreDialog.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QStringList>
#include <gtest/gtest.h>

// What the backup window's tests share: data files, an archive of them, the window on it.

// Writes each file (a name relative to the data folder), its bytes naming it.
inline void WriteDataFiles(const QStringList& names)
{
    for (const QString& name : names)
        WriteFileBytes(ctx().folders.DataFolder + "/" + name, "archived " + name.toUtf8());
}

// An archive of the data folder's files of these names (written first) in the backup folder.
inline QString MakeArchive(const QStringList& names = {"QY2010.abs", "Clients.dat"})
{
    const QString data = ctx().folders.DataFolder;
    WriteDataFiles(names);
    QDir().mkpath(ctx().folders.BackupFolder);
    const QString path = ctx().folders.BackupFolder + "/QY2010FULLSAVE.BCK";
    QStringList files;
    for (const QString& name : names)
        files << data + "/" + name;
    TBackupFile archive;
    archive.BackupTitle = "BEFORE";
    EXPECT_TRUE(archive.Backup(data, files, path)) << archive.ErrorText.toStdString();
    return path;
}

// A window on the data folder, its files listed, every one checked.
inline void OpenOnTheDataFolder(TqyBackup& window)
{
    window.SetYearTag("2010");
    window.SetSourceFile(ctx().folders.DataFolder + "/QY2010.abs");
}

// While it lives, the save dialog of a backup is answered with this name for the archive.
inline ScopedDialogHook NamingTheArchive(const QString& name)
{
    return ScopedDialogHook("TTopMostSaveDialog", [name](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(name);
        return int(QDialog::Accepted);
    });
}

// A window on the data folder, its one archive chosen on the Restore page.
inline void OpenOnTheArchive(TqyBackup& window)
{
    OpenOnTheDataFolder(window);
    window.RefreshArchives();
    window.ArchiveList()->setCurrentRow(0);
    window.ArchiveChosen();
}
