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
// before its rename and puts a file, a link or a named pipe of his at its name, or nothing: the
// backup fails with words that say what became of the scratch file, and the archive's name keeps
// the earlier archive, also where he does so once the scratch file is checked and the file
// system cannot exchange two names.
TEST_F(BackupArchive, AScratchArchiveAnotherUserTookOverNeverTakesTheArchivesName)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as another user";
    const QString secret = env.path("rootonly/Secret.txt");
    writeRootOnly(secret, "the superuser's own");
    openToOtherUsers(env.path(""), archive());
    enum class Said { replaced, gone, tookItsPlace };
    struct Case
    {
        QString name;
        TakeOver takeOver;
        bool onceChecked; // else just before the check
        bool exchangeNames;
        Said said;
    };
    QList<Case> cases;
    for (const TakeOver& takeOver : takeOvers())
        cases << Case{takeOver.name, takeOver, false, true, Said::replaced};
    const auto everyone = [](Planted what) {
        return TakeOver{.folderMode = 0777, .folderGroup = 0, .what = what};
    };
    const auto group = [](Planted what) {
        return TakeOver{.folderMode = 02770, .folderGroup = kOfficeGroup, .what = what};
    };
    cases << Case{"moved away", everyone(Planted::nothing), false, true, Said::gone}
          << Case{"moved away once checked", everyone(Planted::nothing), true, true, Said::gone}
          << Case{"moved away once checked, names not exchanged", everyone(Planted::nothing), true,
                  false, Said::gone}
          << Case{"a file once checked, names not exchanged", everyone(Planted::file), true, false,
                  Said::tookItsPlace}
          << Case{"a link once checked, names not exchanged", everyone(Planted::link), true, false,
                  Said::tookItsPlace}
          << Case{"a pipe once checked, names not exchanged", everyone(Planted::pipe), true, false,
                  Said::tookItsPlace}
          << Case{"a file once checked, names not exchanged, a folder its group may write",
                  group(Planted::file), true, false, Said::tookItsPlace};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString shared = env.path("shared" + QString::number(++number));
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_TRUE(shareAsTheCaseSays(shared, c.takeOver));
        const QString named = shared + "/QY2010FULLSAVE.BCK";
        ASSERT_TRUE(TBackupFile().Backup(data(), files, named));
        const QByteArray earlier = FileBytes(named);

        TBackupFile backup;
        backup.ExchangeNames = c.exchangeNames;
        QStringList errors;
        QString scratch;
        QString said = "the hook never ran";
        backup.OnError = [&](int, const QString& text) { errors << text; };
        const auto takeOver = [&](const QString& path) {
            scratch = path;
            said = takeOverAsTheOtherUser(path, shared + "/moved", c.takeOver.what, secret);
        };
        (c.onceChecked ? backup.ScratchChecked : backup.BeforeRename) = takeOver;
        EXPECT_FALSE(backup.Backup(data(), files, named));
        if (said.startsWith("skip:"))
            GTEST_SKIP() << said.toStdString();
        EXPECT_EQ("", said);
        const QString head = "Cannot write to archive: " + QDir::toNativeSeparators(named) + ": ";
        const QString scratchFile = "the archive's scratch file " + scratch;
        const QString kept = "; the earlier archive is left as it was";
        const QString words =
            c.said == Said::replaced
                ? scratchFile + " was replaced by another file before it took its name"
            : c.said == Said::gone
                ? scratchFile + " was moved away or removed before it took its name"
                : QStringLiteral("another file took the place of the archive as it took its name");
        EXPECT_EQ(QStringList{head + words + kept}, errors);
        // Looked at before it is read: a pipe would hold the reading for ever.
        struct stat there = {};
        ASSERT_EQ(0, ::lstat(encoded(named).constData(), &there));
        ASSERT_TRUE(S_ISREG(there.st_mode));
        EXPECT_EQ(0u, there.st_uid);
        EXPECT_EQ(earlier, FileBytes(named));
        EXPECT_EQ("the superuser's own", FileBytes(secret));
        // Beside it only the scratch file he moved aside and, where he put his own at its name
        // before the check, his own; no second name of the earlier archive.
        QStringList left = {"QY2010FULLSAVE.BCK", "moved"};
        if (c.takeOver.what != Planted::nothing && !c.onceChecked)
            left << QFileInfo(scratch).fileName();
        QStringList entries = entriesOf(shared);
        left.sort();
        entries.sort();
        EXPECT_EQ(left, entries);
    }
}

// Where the file system cannot exchange two names, the archive still takes its name, in place
// of an earlier archive or where none stood, and leaves no other name beside it.
TEST_F(BackupArchive, ABackupTakesItsNameWhereNamesCannotBeExchanged)
{
    const struct
    {
        const char* name;
        bool earlierArchive;
    } cases[] = {{"over an earlier archive", true}, {"where no archive stood", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(archive());
        if (c.earlierArchive) {
            ASSERT_TRUE(TBackupFile().Backup(data(), files, archive()));
        }
        WriteFileBytes(data() + "/QY2010.abs", QByteArray("changed ") + c.name);
        TBackupFile backup;
        backup.ExchangeNames = false;
        ASSERT_TRUE(backup.Backup(data(), files, archive())) << backup.ErrorText;
        EXPECT_EQ(QStringList{"QY2010FULLSAVE.BCK"}, entriesOf(env.path("BACKUP")));
        const QString restored = env.path(QString("restored ") + c.name);
        ASSERT_TRUE(TBackupFile().Restore(archive(), restored));
        EXPECT_EQ(QByteArray("changed ") + c.name, FileBytes(restored + "/QY2010.abs"));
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
             file(path);
             return giveToTheOtherUser(path);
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

// Where the file system cannot exchange two names, the earlier archive keeps a second name while
// the archive takes its own. What a backup killed then left, the next backup settles before it
// writes: the second name goes once the archive's name holds that archive or the user's own new
// one; the earlier archive goes back to its name where no file stands there; beside another
// user's file it stays. The next backup is cancelled at its start, so that the archive's name
// shows what was settled.
TEST_F(BackupArchive, ABackupSettlesTheSecondNameOfAnEarlierArchiveAKilledBackupLeft)
{
    const QString folder = env.path("BACKUP");
    const QString kept = folder + "/.QY2010FULLSAVE.BCK.3f9a1c.old";
    const QString outside = env.path("outside/Kept.txt");
    WriteFileBytes(outside, "kept");
    const auto earlier = [&] { WriteFileBytes(kept, "the earlier archive"); };
    // Empty when the case is set up, else why not.
    const struct
    {
        const char* name;
        std::function<QString()> setUp;
        QByteArray atTheName; // "" for no file
        bool keptLeft;
    } cases[] = {
        {"a second name of the archive",
         [&] {
             WriteFileBytes(archive(), "the earlier archive");
             return ::link(encoded(archive()).constData(), encoded(kept).constData()) == 0
                        ? QString()
                        : QStringLiteral("no second name");
         },
         "the earlier archive", false},
        {"the archive of the killed run at the name",
         [&] {
             earlier();
             WriteFileBytes(archive(), "the new archive");
             return QString();
         },
         "the new archive", false},
        {"no file at the name",
         [&] {
             earlier();
             return QString();
         },
         "the earlier archive", false},
        {"a link at the name",
         [&] {
             earlier();
             return QFile::link(outside, archive()) ? QString() : QStringLiteral("no link");
         },
         "the earlier archive", false},
        {"a pipe at the name",
         [&] {
             earlier();
             return ::mkfifo(encoded(archive()).constData(), 0666) == 0 ? QString()
                                                                        : QStringLiteral("no pipe");
         },
         "the earlier archive", false},
        {"another user's file at the name",
         [&] {
             earlier();
             WriteFileBytes(archive(), "his own");
             return giveToTheOtherUser(archive());
         },
         "his own", true},
        {"a file of the user's with another name at the name",
         [&] {
             earlier();
             WriteFileBytes(archive(), "the user's own");
             return ::link(encoded(archive()).constData(),
                           encoded(env.path("outside/Linked.txt")).constData()) == 0
                        ? QString()
                        : QStringLiteral("no second name");
         },
         "the user's own", true},
        {"another user's second name",
         [&] {
             earlier();
             return giveToTheOtherUser(kept);
         },
         "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(archive());
        QFile::remove(kept);
        QFile::remove(env.path("outside/Linked.txt"));
        if (const QString why = c.setUp(); !why.isEmpty()) {
            std::cout << "[ note ] " << c.name << " left out: " << why.toStdString() << "\n";
            continue;
        }
        TBackupFile backup;
        backup.OnProgress = [](const QString&, int) { return false; };
        EXPECT_FALSE(backup.Backup(data(), files, archive()));
        struct stat there = {};
        if (c.atTheName.isEmpty()) {
            EXPECT_NE(0, ::lstat(encoded(archive()).constData(), &there));
        } else {
            ASSERT_EQ(0, ::lstat(encoded(archive()).constData(), &there));
            ASSERT_TRUE(S_ISREG(there.st_mode));
            EXPECT_EQ(c.atTheName, FileBytes(archive()));
        }
        EXPECT_EQ(c.keptLeft, QFileInfo::exists(kept));
        EXPECT_EQ("kept", FileBytes(outside));
    }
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
