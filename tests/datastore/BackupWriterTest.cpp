#include "BackupArchiveFixture.h"
#include "datastore/BackupArchive.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The archive a backup writes takes its name only as the very file written, a killed backup
// leaves nothing that the next one keeps, and a folder of many folders is backed up within the
// usual limit of open files.

namespace {

using namespace backuptest;

// Every entry of a folder, hidden ones included.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

// Another user of a folder without the sticky bit moves the archive's scratch file aside just
// before its rename and puts a file, a link or a named pipe of his at its name: the backup fails
// with words, and the archive's name keeps the earlier archive.
TEST_F(BackupArchive, AScratchArchiveAnotherUserTookOverNeverTakesTheArchivesName)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as another user";
    const QString secret = env.path("rootonly/Secret.txt");
    writeRootOnly(secret, "the superuser's own");
    openToOtherUsers(env.path(""), archive());
    int number = 0;
    for (const TakeOver& takeOver : takeOvers()) {
        SCOPED_TRACE(takeOver.name.toStdString());
        const QString shared = env.path("shared" + QString::number(++number));
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_TRUE(shareAsTheCaseSays(shared, takeOver));
        const QString named = shared + "/QY2010FULLSAVE.BCK";
        ASSERT_TRUE(TBackupFile().Backup(data(), files, named));
        const QByteArray earlier = FileBytes(named);

        TBackupFile backup;
        QStringList errors;
        QString scratch;
        QString said = "the hook never ran";
        backup.OnError = [&](int, const QString& text) { errors << text; };
        backup.BeforeRename = [&](const QString& path) {
            scratch = path;
            said = takeOverAsTheOtherUser(path, shared + "/moved", takeOver.what, secret);
        };
        EXPECT_FALSE(backup.Backup(data(), files, named));
        if (said.startsWith("skip:"))
            GTEST_SKIP() << said.toStdString();
        EXPECT_EQ("", said);
        EXPECT_EQ(QStringList{"Cannot write to archive: " + QDir::toNativeSeparators(named) +
                              ": the archive's scratch file " + scratch +
                              " was replaced by another file before it took its name"},
                  errors);
        // Looked at before it is read: a pipe would hold the reading for ever.
        struct stat there = {};
        ASSERT_EQ(0, ::lstat(encoded(named).constData(), &there));
        ASSERT_TRUE(S_ISREG(there.st_mode));
        EXPECT_EQ(0u, there.st_uid);
        EXPECT_EQ(earlier, FileBytes(named));
        EXPECT_EQ("the superuser's own", FileBytes(secret));
    }
}

// A backup killed at any stage leaves the archive it would have replaced whole; the next backup
// into the folder leaves nothing of the killed one behind.
TEST_F(BackupArchive, ABackupKilledAtAnyStageLeavesNothingTheNextOneKeeps)
{
    ASSERT_TRUE(TBackupFile().Backup(data(), files, archive()));
    const auto kill = [] { ::raise(SIGKILL); };
    const struct
    {
        const char* name;
        std::function<void(TBackupFile& backup)> killedAt;
    } stages[] = {
        {"once its files are checked",
         [&](TBackupFile& backup) {
             backup.OnProgress = [&](const QString&, int) {
                 kill();
                 return true;
             };
         }},
        {"while it reads a file",
         [&](TBackupFile& backup) {
             backup.OnProgress = [&](const QString& name, int) {
                 if (name.endsWith("Random.BIN"))
                     kill();
                 return true;
             };
         }},
        {"while it writes its file list",
         [&](TBackupFile& backup) {
             auto filesRead = std::make_shared<bool>(false);
             backup.OnProgress = [&, filesRead](const QString& name, int) {
                 if (!name.isEmpty())
                     *filesRead = true;
                 else if (*filesRead)
                     kill();
                 return true;
             };
         }},
        {"just before its rename",
         [&](TBackupFile& backup) { backup.BeforeRename = [&](const QString&) { kill(); }; }},
    };
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.name);
        const QByteArray earlier = FileBytes(archive());
        WriteFileBytes(data() + "/QY2010.abs", QByteArray("changed ") + stage.name);
        const QString said = inChildProcess([&] {
            TBackupFile backup;
            stage.killedAt(backup);
            return backup.Backup(data(), files, archive()) ? QStringLiteral("backed up")
                                                           : QStringLiteral("failed");
        });
        EXPECT_EQ("the child process died", said);
        EXPECT_EQ(earlier, FileBytes(archive()));
        ASSERT_TRUE(TBackupFile().Verify(archive()));

        TBackupFile next;
        ASSERT_TRUE(next.Backup(data(), files, archive())) << next.ErrorText;
        EXPECT_EQ(QStringList{"QY2010FULLSAVE.BCK"}, entriesOf(env.path("BACKUP")));
        EXPECT_TRUE(TBackupFile().Verify(archive()));
    }
}

// Before it writes, a backup removes what a killed backup of its archive left: this user's own
// regular files at exactly the archive's scratch names, and nothing else.
TEST_F(BackupArchive, ABackupRemovesOnlyWhatAKilledBackupOfItsArchiveLeft)
{
    const QString folder = env.path("BACKUP");
    const QString outside = env.path("outside/Kept.txt");
    WriteFileBytes(outside, "kept");
    const QString scratch = ".QY2010FULLSAVE.BCK.";
    const auto file = [](const QString& path) {
        WriteFileBytes(path, "a scratch archive");
        return QString();
    };
    const struct
    {
        const char* name;
        QString entry;
        std::function<QString(const QString& path)> make; // empty when made, else why not
        bool removed;
    } cases[] = {
        {"the user's own scratch archive", scratch + "3f9a1c.tmp", file, true},
        {"one of sixteen digits", scratch + "0123456789abcdef.tmp", file, true},
        {"one of another archive", ".QY2010PARTIALSAVE.BCK.3f9a1c.tmp", file, false},
        {"a name without digits", scratch + ".tmp", file, false},
        {"a name of seventeen digits", scratch + "0123456789abcdef0.tmp", file, false},
        {"a name of other letters", scratch + "3f9a1g.tmp", file, false},
        {"a name with more after it", scratch + "3f9a1c.tmp.keep", file, false},
        {"the user's link", scratch + "4b.tmp",
         [&](const QString& path) {
             return QFile::link(outside, path) ? QString() : QStringLiteral("no link");
         },
         false},
        {"a folder", scratch + "5c.tmp",
         [](const QString& path) {
             return QDir().mkdir(path) ? QString() : QStringLiteral("no folder");
         },
         false},
        {"a file with a second name", scratch + "6d.tmp",
         [&](const QString& path) {
             return ::link(encoded(outside).constData(), encoded(path).constData()) == 0
                        ? QString()
                        : QStringLiteral("no second name");
         },
         false},
        {"another user's file", scratch + "7e.tmp",
         [&](const QString& path) {
             if (::geteuid() != 0)
                 return QStringLiteral("only the superuser gives a file to another user");
             file(path);
             return ::chown(encoded(path).constData(), kOtherUser, kOtherUser) == 0
                        ? QString()
                        : QStringLiteral("cannot give the file to the other user");
         },
         false},
    };
    QStringList made;
    for (const auto& c : cases) {
        if (const QString why = c.make(folder + "/" + c.entry); why.isEmpty())
            made << c.entry;
        else
            std::cout << "[ note ] " << c.name << " left out: " << why.toStdString() << "\n";
    }
    ASSERT_TRUE(TBackupFile().Backup(data(), files, archive()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (made.contains(c.entry)) {
            struct stat info = {};
            EXPECT_EQ(!c.removed, ::lstat(encoded(folder + "/" + c.entry).constData(), &info) == 0);
        }
    }
    EXPECT_EQ("kept", FileBytes(outside));
}

// A backup of 2,000 folders runs within the usual limit of 1,024 open files, even where the
// limit cannot be raised, and so does a restore of its archive where the system lets the limit
// be raised. The restore puts back a few files changed since, each written file costing a flush
// to the disk, yet holds every folder of the archive as a whole one does.
TEST_F(BackupArchive, ABackupOfManyFoldersAtTheUsualDescriptorLimit)
{
    constexpr int kFolders = 2000;
    const QString many = env.path("many");
    QStringList list;
    for (int i = 0; i < kFolders; ++i) {
        list << many + QStringLiteral("/f%1/x.txt").arg(i);
        WriteFileBytes(list.constLast(), QByteArray::number(i));
    }
    const auto atTheUsualLimit = [](bool hardToo, const std::function<QString()>& work) {
        return inChildProcess([&] {
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            const rlim_t usual = 1024;
            const rlimit lowered{.rlim_cur = std::min(usual, limit.rlim_cur),
                                 .rlim_max =
                                     hardToo ? std::min(usual, limit.rlim_max) : limit.rlim_max};
            if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0)
                return QStringLiteral("skip: the limit cannot be lowered");
            return work();
        });
    };
    const QString backedUp = atTheUsualLimit(true, [&] {
        TBackupFile backup;
        const bool ok = backup.Backup(many, list, archive());
        return (ok ? QStringLiteral("backed up ") : QStringLiteral("failed ")) +
               QString::number(backup.FilesDone) + " " + backup.ErrorText;
    });
    if (backedUp.startsWith("skip:"))
        GTEST_SKIP() << backedUp.toStdString();
    ASSERT_EQ("backed up 2000 ", backedUp);

    const auto changed = [&](const QString& path) { return list.indexOf(path) % 500 == 0; };
    for (const QString& path : list)
        if (changed(path))
            WriteFileBytes(path, "changed since the backup");
    const QString restored = atTheUsualLimit(false, [&] {
        TBackupFile restore;
        restore.OnRestoreFile = [&](const QString& path, qint32, bool& doRestore) {
            doRestore = changed(path);
        };
        const bool ok = restore.Restore(archive(), many);
        return (ok ? QStringLiteral("restored ") : QStringLiteral("failed ")) +
               QString::number(restore.FilesDone) + " " + restore.ErrorText;
    });
    EXPECT_EQ("restored 4 ", restored);
    for (int i = 0; i < kFolders; i += 500)
        EXPECT_EQ(QByteArray::number(i), FileBytes(list[i])) << i;
}

} // namespace
