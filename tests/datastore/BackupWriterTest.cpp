#include "BackupArchiveFixture.h"
#include "datastore/BackupArchive.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QScopeGuard>
#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The archive a backup writes takes its name only as the very file written, a killed backup
// leaves nothing that the next one keeps, and a folder of many folders is backed up within the
// usual limit of open files. A backup says it succeeded only of an archive its readers take
// whole, and its archive takes nothing of a file another user put at its names.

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

// Makes a file below a folder at the path of the parts given, one folder at a time, since the
// system takes no path of 4,096 bytes or more at once. False when it cannot.
bool makeFileBelow(const QString& folder, const QStringList& parts, const QByteArray& bytes)
{
    int at = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype i = 0; at >= 0 && i + 1 < parts.size(); ++i) {
        const QByteArray name = encoded(parts[i]);
        ::mkdirat(at, name.constData(), 0755);
        const int next =
            ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(at);
        at = next;
    }
    if (at < 0)
        return false;
    const int fd = ::openat(at, encoded(parts.constLast()).constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close(at);
    const bool written =
        fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    return fd >= 0 && ::close(fd) == 0 && written;
}

// Removes everything below a folder, however deep: the temporary folder's removal cannot name
// what lies at a path too long for the system.
void removeBelow(int folder)
{
    QList<QByteArray> names;
    if (DIR* dir = ::fdopendir(::dup(folder))) {
        while (const dirent* entry = ::readdir(dir))
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names << entry->d_name;
        ::closedir(dir);
    }
    for (const QByteArray& name : names) {
        if (::unlinkat(folder, name.constData(), 0) == 0)
            continue;
        const int below =
            ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (below >= 0) {
            removeBelow(below);
            ::close(below);
        }
        ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
    }
}

// A name or path that the archive cannot carry is refused with its cause before anything is
// written, never stored for a "successful" backup that its readers refuse: a line break or a TAB
// in a name would break its line in the file list, a name of more than 4,096 bytes the readers
// do not take, and a path the file system takes no file at no restore into the folder can put
// back.
TEST_F(BackupArchive, ANameOrPathTheArchiveCannotCarryIsRefusedWithItsCause)
{
    struct Case
    {
        QString name;
        QStringList parts; // of the file's path below the data folder
        QString cause;
    };
    const QString lineBreak = "its name holds a line break, which would split its line in the "
                              "archive's file list";
    QList<Case> cases = {
        {"a line feed", {"Sub", "line\nfeed.txt"}, lineBreak},
        {"a carriage return", {"carriage\rreturn.txt"}, lineBreak},
        {"a TAB",
         {"Sub", "Deeper", "tab\there.txt"},
         "its name holds a TAB, which the archive's file list takes for the end of a name"},
    };
    // 300 folders of 22 characters: 6,900 bytes with the file's name.
    QStringList deep;
    for (int i = 0; i < 300; ++i)
        deep << QStringLiteral("folder%1").arg(i, 16, 10, QLatin1Char('0'));
    deep << "Deep.dat";
    cases << Case{"a name past the readers' limit", deep,
                  "its name with its folders is 6908 bytes long, more than the 4096 an archive "
                  "holds"};
    // A name the readers take, at a path one byte past the longest the system takes.
    QStringList atTheLimit;
    int left = 4096 - int(encoded(data()).size());
    for (; left > 201; left -= 201)
        atTheLimit << QString(200, QLatin1Char('p'));
    atTheLimit << QString(left, QLatin1Char('p'));
    cases << Case{"a path past the system's limit", atTheLimit,
                  "its path is longer than the file system takes, so that no restore could "
                  "put it back"};
    const QString backupFolder = env.path("BACKUP");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(makeFileBelow(data(), c.parts, "cannot be carried"));
        const int folder = ::open(encoded(data()).constData(), O_RDONLY | O_DIRECTORY);
        const auto remove = qScopeGuard([&] {
            const QByteArray first = encoded(c.parts.constFirst());
            if (c.parts.size() == 1) {
                ::unlinkat(folder, first.constData(), 0);
            } else if (c.parts.constFirst() != "Sub") {
                const int below = ::openat(folder, first.constData(), O_RDONLY | O_DIRECTORY);
                removeBelow(below);
                ::close(below);
                ::unlinkat(folder, first.constData(), AT_REMOVEDIR);
            } else {
                QFile::remove(data() + "/" + c.parts.join('/'));
            }
            ::close(folder);
        });
        WriteFileBytes(archive(), "an earlier archive");
        const QString path = data() + "/" + c.parts.join('/');
        TBackupFile backup;
        QStringList errors;
        backup.OnError = [&](int, const QString& text) { errors << text; };
        EXPECT_FALSE(backup.Backup(data(), QStringList(files) << path, archive()));
        EXPECT_EQ(
            QStringList{"Cannot back up file: " + QDir::toNativeSeparators(path) + ": " + c.cause},
            errors);
        EXPECT_EQ("an earlier archive", FileBytes(archive()));
        EXPECT_EQ(QStringList{"QY2010FULLSAVE.BCK"}, entriesOf(backupFolder));
    }
    // Without them the folder backs up, and the readers take the archive.
    TBackupFile rest;
    ASSERT_TRUE(rest.Backup(data(), files, archive())) << rest.ErrorText;
    EXPECT_TRUE(TBackupFile().Verify(archive()));
}

// A title longer than its readers take is refused before anything is written; the longest one
// they take is written, and the archive's readers take it.
TEST_F(BackupArchive, ATitleTheReadersWouldRefuseIsRefused)
{
    WriteFileBytes(archive(), "an earlier archive");
    TBackupFile backup;
    QStringList errors;
    backup.OnError = [&](int, const QString& text) { errors << text; };
    backup.BackupTitle = QString(4095, QLatin1Char('T')) + QString::fromUtf8("\xc3\x89");
    EXPECT_FALSE(backup.Backup(data(), files, archive()));
    EXPECT_EQ(QStringList{"Cannot write to archive: " + QDir::toNativeSeparators(archive()) +
                          ": its title is longer than the 4096 bytes an archive holds"},
              errors);
    EXPECT_EQ("an earlier archive", FileBytes(archive()));

    TBackupFile longest;
    longest.BackupTitle = QString(4096, QLatin1Char('T'));
    ASSERT_TRUE(longest.Backup(data(), files, archive())) << longest.ErrorText;
    EXPECT_TRUE(TBackupFile().Verify(archive()));
    QString title;
    QStringList list;
    ASSERT_TRUE(TBackupFile().ReadArchiveInfo(archive(), &list, title));
    EXPECT_EQ(longest.BackupTitle, title);
    EXPECT_EQ(files.size(), list.size());
}

// A file list longer than its readers take (64 MB) is refused before anything is written: here
// files whose names are as long as a restore into the folder takes, until their list passes it.
TEST_F(BackupArchive, AFileListLongerThanItsReadersTakeIsRefused)
{
    constexpr int kNameLength = 250;
    const int relativeLength = 4094 - int(encoded(data()).size());
    QStringList parts;
    int left = relativeLength - kNameLength - 1;
    for (; left > 201; left -= 201)
        parts << QString(200, QLatin1Char('f'));
    parts << QString(left, QLatin1Char('f'));
    parts << QString(kNameLength, QLatin1Char('0'));
    ASSERT_TRUE(makeFileBelow(data(), parts, ""));
    const int top = ::open(encoded(data()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto remove = qScopeGuard([&] {
        const QByteArray first = encoded(parts.constFirst());
        const int below = ::openat(top, first.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        removeBelow(below);
        ::close(below);
        ::unlinkat(top, first.constData(), AT_REMOVEDIR);
        ::close(top);
    });
    int folder = ::dup(top);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(folder, encoded(parts[i]).constData(), O_RDONLY | O_DIRECTORY);
        ::close(folder);
        folder = next;
    }
    ASSERT_GE(folder, 0);
    const QString folderPath = data() + "/" + parts.mid(0, parts.size() - 1).join('/') + "/";
    // A line: the name, a TAB, a date of at least one digit, "=0" and CR LF.
    const int count = int(64ll * 1024 * 1024 / (relativeLength + 6)) + 1;
    QStringList many;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::number(i).rightJustified(kNameLength, QLatin1Char('0'));
        const int fd =
            ::openat(folder, encoded(name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        many << folderPath + name;
    }
    ::close(folder);
    WriteFileBytes(archive(), "an earlier archive");
    TBackupFile backup;
    QStringList errors;
    backup.OnError = [&](int, const QString& text) { errors << text; };
    EXPECT_FALSE(backup.Backup(data(), many, archive()));
    EXPECT_EQ(QStringList{"Cannot write to archive: " + QDir::toNativeSeparators(archive()) +
                          ": the file list of these " + QString::number(count) +
                          " files would be longer than the 67108864 bytes its readers take"},
              errors);
    EXPECT_EQ("an earlier archive", FileBytes(archive()));
}

// A file cut short, grown or written while the backup reads it would go in torn, its list line
// and its entry agreeing on bytes that never were the file: it is named, the backup fails, and
// an earlier archive of that name stays as it was.
TEST_F(BackupArchive, AFileThatChangesWhileItIsReadFailsTheBackup)
{
    const QString big = data() + "/Big.dat";
    const struct
    {
        const char* name;
        std::function<bool(int fd)> change;
    } cases[] = {
        {"cut short after its first chunk", [](int fd) { return ::ftruncate(fd, 1000) == 0; }},
        {"grown",
         [](int fd) {
             const QByteArray more(100000, 'm');
             return ::pwrite(fd, more.constData(), size_t(more.size()), 3000000) ==
                    ssize_t(more.size());
         }},
        {"written in place", [](int fd) { return ::pwrite(fd, "w", 1, 2000000) == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(big, randomBytes(3000000, 11));
        // An old date, so that a write is seen even within one tick of the system's clock.
        const struct timespec old[2] = {{.tv_sec = 1000000000, .tv_nsec = 0},
                                        {.tv_sec = 1000000000, .tv_nsec = 0}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, encoded(big).constData(), old, 0));
        WriteFileBytes(archive(), "an earlier archive");
        TBackupFile backup;
        QStringList errors;
        int changes = 0;
        backup.OnError = [&](int, const QString& text) { errors << text; };
        backup.OnProgress = [&](const QString& name, int) {
            if (name.endsWith("Big.dat") && changes++ == 0) {
                const int fd = ::open(encoded(big).constData(), O_WRONLY | O_CLOEXEC);
                EXPECT_TRUE(fd >= 0 && c.change(fd));
                ::close(fd);
            }
            return true;
        };
        EXPECT_FALSE(backup.Backup(data(), QStringList(files) << big, archive()));
        EXPECT_LT(0, changes);
        EXPECT_EQ(QStringList{"Cannot back up file: " + QDir::toNativeSeparators(big) +
                              ": it changed while it was read"},
                  errors);
        EXPECT_EQ("an earlier archive", FileBytes(archive()));
        EXPECT_EQ(QStringList{"QY2010FULLSAVE.BCK"}, entriesOf(env.path("BACKUP")));
    }
}

// Another user hard-links a file of the superuser's that he may write (a lock file, mode 0666)
// at the archive's name, or at the second name an earlier archive has while a backup takes its
// name, in a folder everyone may write, with the sticky bit or without: the superuser's backup
// never makes his link the archive, nor gives the archive its mode; he may not write the
// archive.
TEST_F(BackupArchive, AnotherUsersLinkToAFileOfTheUsersGivesTheArchiveNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as another user";
    openToOtherUsers(env.path(""), archive());
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const struct
    {
        const char* name;
        mode_t folderMode;
        bool atTheName; // else at the earlier archive's second name
        bool moved;     // the file itself moved there, keeping one name
    } cases[] = {
        {"a folder with the sticky bit, at the archive's name", 01777, true, false},
        {"a folder with the sticky bit, at a second name", 01777, false, false},
        {"a folder everyone may write, at the archive's name", 0777, true, false},
        {"a folder everyone may write, at a second name", 0777, false, false},
        {"a folder everyone may write, moved to the archive's name", 0777, true, true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shared = env.path("shared" + QString::number(++number));
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_EQ(0, ::chmod(encoded(shared).constData(), c.folderMode));
        const QString lock = shared + "/QY2010.LCK";
        WriteFileBytes(lock, "");
        ASSERT_EQ(0, ::chmod(encoded(lock).constData(), 0666));
        const QString named = shared + "/QY2010FULLSAVE.BCK";
        const QString link = c.atTheName ? named : shared + "/.QY2010FULLSAVE.BCK.3f9a1c.old";
        struct stat lockInfo = {};
        ASSERT_EQ(0, ::lstat(encoded(lock).constData(), &lockInfo));
        const QString linked = inChildProcess([&] {
            if (!becomeTheOtherUser())
                return QStringLiteral("skip: cannot become the other user");
            const QByteArray from = encoded(lock);
            const QByteArray to = encoded(link);
            return (c.moved ? ::rename(from.constData(), to.constData())
                            : ::link(from.constData(), to.constData())) == 0
                       ? QString()
                       : QStringLiteral("cannot link: ") + qt_error_string(errno);
        });
        if (linked.startsWith("skip:"))
            GTEST_SKIP() << linked.toStdString();
        ASSERT_EQ("", linked);

        TBackupFile backup;
        ASSERT_TRUE(backup.Backup(data(), files, named)) << backup.ErrorText;
        struct stat archiveInfo = {};
        ASSERT_EQ(0, ::lstat(encoded(named).constData(), &archiveInfo));
        EXPECT_NE(lockInfo.st_ino, archiveInfo.st_ino);
        EXPECT_EQ(0666 & ~mask, archiveInfo.st_mode & 0777);
        const QString wrote = inChildProcess([&] {
            if (!becomeTheOtherUser())
                return QStringLiteral("skip: cannot become the other user");
            const int fd = ::open(encoded(named).constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0)
                return QString();
            ::close(fd);
            return QStringLiteral("he may write the archive");
        });
        EXPECT_EQ("", wrote);
        EXPECT_TRUE(TBackupFile().Verify(named));
    }
}

// Where the file without a name cannot be named through the process's own files (no /proc), the
// backup writes its archive under a scratch name from the start: it succeeds, for the superuser
// and for a user without privileges, and leaves nothing beside the archive.
TEST_F(BackupArchive, ABackupTakesItsNameOnASystemWithoutProc)
{
    const struct
    {
        const char* name;
        bool superuser;
    } cases[] = {{"as the superuser", true}, {"as a user without privileges", false}};
    openToOtherUsers(env.path(""), archive());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.superuser && ::geteuid() != 0) {
            std::cout << "[ note ] " << c.name << " left out: not run as the superuser\n";
            continue;
        }
        const QString folder = env.path(c.superuser ? "root" : "user");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(0, ::chmod(encoded(folder).constData(), 0777));
        const QString named = folder + "/QY2010FULLSAVE.BCK";
        for (const char* run : {"a new archive", "over an earlier one"}) {
            SCOPED_TRACE(run);
            const QString said = inChildProcess([&] {
                if (!c.superuser && ::geteuid() == 0 && !becomeTheOtherUser())
                    return QStringLiteral("skip: cannot become the other user");
                TBackupFile backup;
                backup.ProcMounted = false;
                return backup.Backup(data(), files, named)
                           ? QStringLiteral("backed up")
                           : QStringLiteral("failed: ") + backup.ErrorText;
            });
            if (said.startsWith("skip:"))
                GTEST_SKIP() << said.toStdString();
            EXPECT_EQ("backed up", said);
            EXPECT_EQ(QStringList{"QY2010FULLSAVE.BCK"}, entriesOf(folder));
            EXPECT_TRUE(TBackupFile().Verify(named));
        }
    }
}

} // namespace
