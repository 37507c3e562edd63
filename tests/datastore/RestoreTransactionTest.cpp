#include "BackupArchiveFixture.h"
#include "datastore/BackupArchive.h"
#include "datastore/FindFile.h"
#include "datastore/RestoreJournal.h"
#include "platform/FileInUseLock.h"
#include "platform/UserName.h"
#include "support/BirthTimes.h"
#include "support/FileBytes.h"
#include "support/LockChurn.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtEndian>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <iostream>
#include <map>
#include <poll.h>
#include <sched.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>
namespace {

using namespace backuptest;

// The restore of an archive into a data folder, as one transaction through folders held open:
// its checks, its journal, its undo after a failure and at the next start after a kill, and
// what other users of a shared folder can and cannot make it do.
class DataFolderRestore : public BackupArchive
{
protected:
    // The archive of files (a name below the folder and its bytes) of a folder of their own,
    // which the other users of a test may read.
    void archiveForOtherUsers(const std::vector<std::pair<QString, QByteArray>>& named)
    {
        const QString source = env.path("source");
        QStringList list;
        for (const auto& [name, bytes] : named) {
            list << source + "/" + name;
            WriteFileBytes(list.constLast(), bytes);
        }
        TBackupFile backup;
        ASSERT_TRUE(backup.Backup(source, list, archive()));
        openToOtherUsers(env.path("."), archive());
    }
};

// The words of a start, and of a restore asked meanwhile, while a restore runs in the folder.
QString runningBy(const QString& folder, const QString& user)
{
    return "A restore into the data folder " + QDir::toNativeSeparators(folder) + " by " + user +
           " is running; its files are not opened until it ends: " +
           QDir::toNativeSeparators(folder + "/.qyrestore.lck");
}

// The words about files of a restore that stand in the folder without a journal: each named as
// its path and " of " its owner.
QString leftWithoutJournal(const QString& folder, const QStringList& named)
{
    return "A restore of the data folder " + QDir::toNativeSeparators(folder) +
           " left files of its own without its journal, so the folder may be half restored; its "
           "files are not opened, and no restore into the folder can run, until the journal is "
           "put back at " +
           QDir::toNativeSeparators(folder + "/.qyrestore.journal") +
           " or these files are removed by hand: " + named.join("; ");
}

// The words about a journal of the user's own that is not carried out, for the reason given.
QString notCarriedOut(const QString& folder, const QString& why, bool halfRestored)
{
    const QString journal = QDir::toNativeSeparators(folder + "/.qyrestore.journal");
    return "A restore of the data folder " + QDir::toNativeSeparators(folder) +
           " was cut short, and its journal is not carried out: " + journal + ": " + why +
           (halfRestored ? "; the folder may be half restored, and its files are not opened "
                           "until then"
                         : "") +
           ". Once the restore's files in the folder are seen to, removing " + journal +
           " ends the refusal of restores into the folder";
}
// The words a start adds when files of a restore stand in the folder beside something at the
// journal's name that it does not carry out: each file named as its path and " of " its owner.
QString filesLeftBeside(const QString& folder, const QStringList& named)
{
    return ". Files of a restore stand in the folder, so it may be half restored; its files are "
           "not opened until the start of the user whose restore it was carries out its journal "
           "at " +
           QDir::toNativeSeparators(folder + "/.qyrestore.journal") +
           ", or these files are removed by hand: " + named.join("; ");
}

// The restore's own files in a folder as a start names them, with their owners.
QStringList restoresFilesIn(const QString& folder)
{
    QStringList named;
    for (const auto& [name, bytes] : dataOf(folder)) {
        struct stat info = {};
        if (QFileInfo(name).fileName().startsWith(".qyrestore-") &&
            ::lstat(QFile::encodeName(folder + "/" + name).constData(), &info) == 0)
            named << QDir::toNativeSeparators(folder + "/" + name) + " of " +
                         UserName::nameOf(info.st_uid);
    }
    return named;
}

const QString kEarlierKind =
    "it was written by an earlier version of the program, which did not tie a journal to its run";
const QString kNotItsFile = "it is not the file its restore made, and may hold another user's text";

// A journal as a run of this user's writes it, for the plan given, left at the stage given with
// what stands at the paths given noted as made: the very file its run made.
void writeJournal(const QString& folder, const QStringList& folders,
                  const std::vector<RestoreJournal::Placing>& files, RestoreJournal::Stage stage,
                  const QStringList& foldersMade = {}, const QStringList& filesMade = {})
{
    using Stage = RestoreJournal::Stage;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    RestoreJournal journal;
    journal.folders = folders;
    journal.files = files;
    ASSERT_EQ("", journal.create(fd));
    ASSERT_EQ("", journal.writePlan());
    for (const Stage next : {Stage::writing, Stage::renaming, Stage::done}) {
        if (int(next) <= int(stage)) {
            ASSERT_EQ("", journal.setStage(next));
        }
    }
    const auto madeAt = [](const QString& path) {
        return RestoreJournal::MadeAt(AT_FDCWD, QFile::encodeName(path));
    };
    for (qsizetype i = 0; i < foldersMade.size(); ++i)
        ASSERT_EQ("", journal.noteFolderMade(std::size_t(i), madeAt(foldersMade[i])));
    for (qsizetype i = 0; i < filesMade.size(); ++i)
        ASSERT_EQ("", journal.noteFileMade(std::size_t(i), madeAt(filesMade[i])));
}

ino_t inodeOf(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Archives whose check passes but whose targets cannot all take their files, volumes that name
// each other, a file list beyond its header and entries that a restore would write at one name
// (a name stored twice, or as bytes its text does not give back): the restore says why and
// leaves the data folder byte for byte as it was, scratch files and made folders included.
TEST_F(DataFolderRestore, ARestoreThatCannotFinishLeavesTheFolderAsItWas)
{
    const QString elsewhere = env.path("elsewhere");
    QDir().mkpath(elsewhere);
    const auto link = [](const QString& target, const QString& at) {
        ASSERT_TRUE(QFile::link(target, at)) << at;
    };
    const QByteArray looping = le(0) + le(0) + le(2) + storedEntry("QY2010.abs", "restored") +
                               le(9) + "Split.dat" + le(0) + QByteArray("EC2\0", 4) + le(-5) +
                               "first" + le(0) + le(12) + "NEXT:DISK002";
    const QByteArray loopingSecond =
        QByteArray("EC2\0", 4) + le(-3) + "abc" + le(0) + le(12) + "NEXT:DISK002";
    const QByteArray bigList = compressedBlock(QList<QByteArray>(4, QByteArray(16384, 'a')));
    struct Case
    {
        const char* name;
        QByteArray archive;
        std::function<void(const QString& folder)> arrange;
        const char* why;
        bool whole; // the archive itself passes its check
    };
    const Case cases[] = {
        {"an entry named like a folder",
         archiveOf({"QY2010.abs", "Sub"}),
         {},
         "Sub: a folder of that name is in the way",
         true},
        {"an entry below a file",
         archiveOf({"QY2010.abs", "exact.dat\\inner.txt"}),
         {},
         "exact.dat is a file, not a folder",
         true},
        {"a file and a folder of one name",
         archiveOf({"QY2010.abs", "New", "New\\inner.txt"}),
         {},
         "the archive also restores a file",
         false},
        {"a name too long",
         archiveOf({"QY2010.abs", QByteArray(300, 'n')}),
         {},
         "the name is longer than the file system takes",
         true},
        {"a link to another folder", archiveOf({"QY2010.abs", "link\\evil.txt"}),
         [&](const QString& folder) { link(elsewhere, folder + "/link"); },
         "link is a link, not a folder", true},
        {"a target that is a link", archiveOf({"QY2010.abs", "Alias.abs"}),
         [&](const QString& folder) { link(folder + "/exact.dat", folder + "/Alias.abs"); },
         "Alias.abs: the file there is a link", true},
        {"a target that is a dangling link", archiveOf({"QY2010.abs", "Gone.txt"}),
         [&](const QString& folder) { link(elsewhere + "/gone.txt", folder + "/Gone.txt"); },
         "Gone.txt: the file there is a link", true},
        {"volumes that loop", looping,
         [&](const QString&) { WriteFileBytes(env.path("BACKUP/case.002"), loopingSecond); },
         "Volume 2 of the archive names volume 2 as the next one", false},
        {"a file list beyond its header",
         archiveOf({"QY2010.abs"}, 1, bigList),
         {},
         "The file list is larger than the header declares",
         false},
        {"a name and its twin behind a byte-order mark",
         archiveOf({"QY2010.abs", "\xEF\xBB\xBFQY2010.abs"}),
         {},
         "begins with a byte-order mark",
         false},
        {"a name stored twice",
         archiveOf({"exact.dat", "Sub\\New.txt", "exact.dat"}),
         {},
         "The entry exact.dat is stored twice in the archive",
         false},
        {"a name not UTF-8 read as the text of another entry",
         archiveOf({"caf\xC3\xA9.txt", "caf\xE9.txt"}),
         {},
         "is stored twice in the archive",
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString folder = env.path(QStringLiteral("case%1").arg(++n));
        makeDataFolder(folder);
        if (c.arrange)
            c.arrange(folder);
        const QString path = env.path("BACKUP/case.BCK");
        WriteFileBytes(path, c.archive);
        const auto before = snapshot(folder);
        const auto beforeElsewhere = snapshot(elsewhere);

        TBackupFile restore;
        QStringList errors;
        restore.OnError = [&](int, const QString& text) { errors << text; };
        int steps = 0; // a run that never ends is stopped here instead of hanging the test
        restore.OnProgress = [&](const QString&, int) { return ++steps < 5000; };
        EXPECT_FALSE(restore.Restore(path, folder)) << c.name;
        EXPECT_TRUE(restore.ErrorText.contains(c.why)) << c.name << ": " << restore.ErrorText;
        EXPECT_EQ(QStringList{restore.ErrorText}, errors) << c.name;
        EXPECT_EQ(before, snapshot(folder)) << c.name;
        EXPECT_EQ(beforeElsewhere, snapshot(elsewhere)) << c.name;
        EXPECT_EQ(0, restore.FilesDone) << c.name;
        steps = 0;
        EXPECT_EQ(c.whole, restore.Verify(path)) << c.name;
    }
}

// Entries a restore would write at one path as it writes them ("\" as "/"): one file named with
// either separator, or a file where another entry's folder must be, in either order. Verify and
// the restore refuse the archive alike, naming the entries, and nothing is written.
TEST_F(DataFolderRestore, EntriesWrittenAtOnePathAreRefusedBeforeAnythingIsWritten)
{
    const struct
    {
        const char* name;
        QList<QByteArray> entries;
        QString why;
    } cases[] = {
        {"one file named with either separator",
         {"QY2010.abs", "x/y.txt", "x\\y.txt"},
         "The entries x/y.txt and x\\y.txt are both restored as x/y.txt"},
        {"a file, then a file in a folder of its name",
         {"sub", "sub/x.txt"},
         "The entry sub/x.txt lies in a folder where the archive also restores a file sub"},
        {"a file in a folder, then a file of the folder's name",
         {"sub\\x.txt", "sub"},
         "The entry sub is a file where the archive also restores sub\\x.txt in a folder of that "
         "name"},
        {"a file named with one separator, a folder of its name with the other",
         {"x\\y.txt", "x/y.txt/z.txt"},
         "The entry x/y.txt/z.txt lies in a folder where the archive also restores a file "
         "x\\y.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(archive(), archiveOf(c.entries));
        const auto before = snapshot(data());
        const QString words = "Invalid archive type: " + c.why;
        TBackupFile verify;
        QStringList errors;
        verify.OnError = [&](int, const QString& text) { errors << text; };
        EXPECT_FALSE(verify.Verify(archive()));
        EXPECT_EQ(QStringList{words}, errors);

        TBackupFile restore;
        errors.clear();
        restore.OnError = [&](int, const QString& text) { errors << text; };
        EXPECT_FALSE(restore.Restore(archive(), data()));
        EXPECT_EQ(QStringList{words}, errors);
        EXPECT_EQ(0, restore.FilesDone);
        EXPECT_EQ(before, snapshot(data()));
    }
}

// An archive in a folder the user may not enter is refused by Verify and by the restore, each
// saying why, and nothing is written. The superuser enters every folder, so the runs are another
// user's then, into a data folder of his.
TEST_F(DataFolderRestore, AnArchiveInAFolderTheUserMayNotEnterIsRefusedSayingWhy)
{
    const bool asSuperuser = ::geteuid() == 0;
    const QString closed = env.path("closed");
    const QString path = closed + "/QY2010.BCK";
    ASSERT_TRUE(QDir().mkpath(closed));
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, path));
    openToOtherUsers(env.path("."), archive());
    if (asSuperuser) {
        QDirIterator inside(data(), QDir::AllEntries | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
        while (inside.hasNext())
            ASSERT_EQ(0, ::chown(encoded(inside.next()).constData(), kOtherUser, kOtherUser));
        ASSERT_EQ(0, ::chown(encoded(data()).constData(), kOtherUser, kOtherUser));
    }
    ASSERT_EQ(0, ::chmod(encoded(closed).constData(), asSuperuser ? 0700 : 0));
    // So that the test's folder can be removed by its user.
    const auto reopen = qScopeGuard([&] { ::chmod(encoded(closed).constData(), 0700); });
    const auto before = snapshot(data());
    const QString said = inChildProcess([&] {
        if (asSuperuser && !becomeTheOtherUser())
            return QStringLiteral("skip: the user cannot be changed");
        QStringList told;
        TBackupFile verify;
        verify.OnError = [&](int, const QString& text) { told << text; };
        told << (verify.Verify(path) ? QStringLiteral("verified") : QStringLiteral("refused"));
        TBackupFile restore;
        restore.OnError = [&](int, const QString& text) { told << text; };
        told << (restore.Restore(path, data()) ? QStringLiteral("restored")
                                               : QStringLiteral("refused"));
        return told.join('|');
    });
    if (said.startsWith("skip:"))
        GTEST_SKIP() << said.toStdString();
    const QString why =
        "Cannot read archive: " + QDir::toNativeSeparators(path) + ": Permission denied";
    EXPECT_EQ(why + "|refused|" + why + "|refused", said);
    EXPECT_EQ(before, snapshot(data()));
}

// A restore stopped after any change to its folder, as a kill would stop it, leaves old and new
// files mixed; the next start puts the folder back from the journal, or finishes the restore once
// its journal says it is done, and leaves nothing of the restore's own.
TEST_F(DataFolderRestore, ARestoreStoppedAfterAnyChangeIsUndoneAtTheNextStart)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    TBackupFile backup;
    backup.BackupTitle = "T";
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    const auto archived = snapshot(data());
    const auto arrange = [&] {
        // Since the backup: a file changed, a folder with its file deleted, a file added.
        WriteFileBytes(data() + "/QY2010.abs", "changed");
        QDir(data() + "/Sub/Deeper").removeRecursively();
        WriteFileBytes(data() + "/Added.txt", "added");
    };
    arrange();
    const auto before = snapshot(data());
    auto restored = archived;
    restored["Added.txt"] = "added";

    int done = 0;
    for (int stopAt = 1;; ++stopAt) {
        SCOPED_TRACE(stopAt);
        TBackupFile restore;
        bool stopped = false;
        restore.StopAfterChange = [&](int changes) { return stopped = changes == stopAt; };
        const bool ok = restore.Restore(archive(), data());
        if (!stopped) {
            EXPECT_TRUE(ok) << restore.ErrorText;
            EXPECT_EQ(restored, snapshot(data()));
            break;
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(before, snapshot(data()));
        EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data()));
        const auto after = snapshot(data());
        if (after == restored) {
            ++done;
            arrange();
            continue;
        }
        EXPECT_EQ(0, done) << "undone after a stop that came once the restore was done";
        EXPECT_EQ(before, after);
        if (HasFailure())
            return;
    }
    EXPECT_GT(done, 0);
}

// Each file is closed once written, so a restore needs one open file however many it restores.
TEST_F(DataFolderRestore, ARestoreOfMoreFilesThanMayBeOpenAtOnce)
{
    const QString many = env.path("many");
    QStringList list;
    for (int i = 0; i < 300; ++i) {
        list << many + QStringLiteral("/F%1.dat").arg(i);
        WriteFileBytes(list.constLast(), QByteArray::number(i));
    }
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(many, list, archive()));
    rlimit limit{};
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &limit));
    const rlimit lowered{.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 128),
                         .rlim_max = limit.rlim_max};
    ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &lowered));
    TBackupFile restore;
    const bool ok = restore.Restore(archive(), env.path("restored"));
    setrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_TRUE(ok) << restore.ErrorText;
    EXPECT_EQ(300, restore.FilesDone);
    EXPECT_EQ(snapshot(many), snapshot(env.path("restored")));
}

// A target the user may not overwrite is left as it is and named, every other file is restored
// and the run succeeds. A file or folder kept read-only is left by the superuser too.
TEST_F(DataFolderRestore, ATargetTheUserMayNotOverwriteIsLeftAndTheRestRestored)
{
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    const auto archived = snapshot(data());
    const auto readOnly = [](const QString& path) {
        return QFile::setPermissions(path, QFileInfo(path).isDir()
                                               ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                               : QFileDevice::ReadOwner);
    };
    struct Case
    {
        const char* name;
        const char* denied;                            // the target left as it is
        const char* locked;                            // the file or folder the user may not write
        std::function<bool(const QString& path)> lock; // false: not possible for this user
    };
    const Case cases[] = {
        {"a read-only file", "exact.dat", "exact.dat", readOnly},
        {"a file in a read-only folder", "Sub/Deeper/Notes.txt", "Sub/Deeper", readOnly},
        {"a new file in a read-only folder", "Sub/Deeper/Notes.txt", "Sub/Deeper",
         [&](const QString& path) { return QFile::remove(path + "/Notes.txt") && readOnly(path); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = env.path(QStringLiteral("case%1").arg(++n));
        for (const auto& [name, bytes] : archived)
            if (bytes != "<folder>")
                WriteFileBytes(folder + "/" + name, "changed since the backup");
        const QString locked = folder + "/" + c.locked;
        if (!c.lock(locked)) {
            std::cout << "[ SKIPPED  ] " << c.name << ": needs the superuser" << std::endl;
            continue;
        }
        const auto lockedMode = QFileInfo(locked).permissions();
        auto expected = archived;
        const auto before = snapshot(folder);
        if (before.count(c.denied))
            expected[c.denied] = before.at(c.denied);
        else
            expected.erase(c.denied);

        TBackupFile restore;
        QStringList errors, notRestored;
        restore.OnError = [&](int, const QString& text) { errors << text; };
        restore.OnNotRestored = [&](const QString& line) { notRestored << line; };
        EXPECT_TRUE(restore.Restore(archive(), folder)) << restore.ErrorText;
        EXPECT_EQ(0, restore.ErrorCode);
        EXPECT_EQ(QStringList(), errors);
        EXPECT_EQ(QStringList{QDir::toNativeSeparators(folder + "/" + c.denied) +
                              " not restored.  Access denied."},
                  notRestored);
        EXPECT_EQ(int(files.size()) - 1, restore.FilesDone);
        EXPECT_EQ(expected, snapshot(folder));
        EXPECT_EQ(lockedMode, QFileInfo(locked).permissions());
        QFile::setPermissions(locked, lockedMode | QFileDevice::WriteOwner);
    }
}

// A folder the user may not write is named as such, not as taken by another restore.
TEST_F(DataFolderRestore, ARestoreIntoAFolderTheUserMayNotWriteSaysSo)
{
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    const QString folder = env.path("readonly");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto writable = qScopeGuard([&] {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    });
    if (QFile(folder + "/probe").open(QIODevice::WriteOnly))
        GTEST_SKIP() << "the superuser writes into any folder";
    TBackupFile restore;
    EXPECT_FALSE(restore.Restore(archive(), folder));
    EXPECT_EQ(1, restore.ErrorCode);
    EXPECT_EQ("Cannot write file: " + QDir::toNativeSeparators(folder) +
                  ": the folder cannot be written: Permission denied",
              restore.ErrorText);
    EXPECT_EQ(QStringList(),
              QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// A restore killed while it writes its temporary files, before its journal lists them: the next
// start removes the folders it made as well as its temporary files.
TEST_F(DataFolderRestore, ARestoreKilledWhileWritingLeavesNothingAfterTheNextStart)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), {data() + "/Sub/Deeper/Notes.txt", data() + "/QY2010.abs"},
                              archive()));
    ASSERT_TRUE(QDir(data() + "/Sub").removeRecursively());
    const auto before = snapshot(data());

    int report[2];
    ASSERT_EQ(0, ::pipe(report));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        TBackupFile restore;
        // Killed once the first file is written into the folders made for it.
        restore.OnProgress = [&](const QString& name, int percent) {
            if (name.endsWith("QY2010.abs") && percent > 50) {
                const char done = 1;
                (void)!::write(report[1], &done, 1);
                for (;;)
                    ::pause();
            }
            return true;
        };
        restore.Restore(archive(), data());
        ::_exit(1);
    }
    ::close(report[1]);
    char done = 0;
    const bool reached = ::read(report[0], &done, 1) == 1;
    ::close(report[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(reached);
    ASSERT_TRUE(QFileInfo(data() + "/Sub/Deeper").isDir());

    EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data()));
    EXPECT_EQ(before, snapshot(data()));
}

// A restore killed at any point (each step of its progress, each change to its journal, each
// folder and file it makes, each rename and removal) is undone at the next start, also when the
// archive's new folders come after files of folders that were there: no journal, scratch file,
// lock or folder of the killed run is left. Killed once its journal says it is done, it stays
// restored.
TEST_F(DataFolderRestore, ARestoreKilledAtAnyPointIsUndoneAtTheNextStart)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    const QString folder = env.path("office");
    const QStringList names = {"Notes.txt", "QY2009.abs",     "QY2010.abs",       "sub/Report.txt",
                               "New.txt",   "NewDir/new.txt", "NewDir/Deep/x.txt"};
    QStringList list;
    for (const QString& name : names) {
        list << folder + "/" + name;
        const bool large = name == "QY2010.abs"; // of several chunks
        WriteFileBytes(list.constLast(),
                       large ? randomBytes(40000, 11) : "archived " + name.toUtf8());
    }
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(folder, list, archive())) << backup.ErrorText;
    const auto archived = snapshot(folder);
    const auto arrange = [&] {
        QFile::remove(folder + "/New.txt");
        QDir(folder + "/NewDir").removeRecursively();
        for (const QString& name : names.mid(0, 4))
            WriteFileBytes(folder + "/" + name, "changed since the backup");
    };
    arrange();
    const auto before = snapshot(folder);

    constexpr int killed = 9;
    int points = 0, done = 0;
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE(killAt);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int reached = 0;
            const auto point = [&] {
                if (++reached == killAt)
                    ::_exit(killed);
            };
            TBackupFile restore;
            restore.OnProgress = [&](const QString&, int) {
                point();
                return true;
            };
            restore.StopAfterChange = [&](int) {
                point();
                return false;
            };
            ::_exit(restore.Restore(archive(), folder) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) != killed) {
            EXPECT_EQ(0, WEXITSTATUS(status)) << "the restore that ran to its end failed";
            break;
        }
        ++points;
        EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(folder));
        const auto after = snapshot(folder);
        if (after == archived) {
            ++done;
            arrange();
            continue;
        }
        EXPECT_EQ(0, done) << "undone after a kill that came once the restore was done";
        EXPECT_EQ(before, after);
        if (HasFailure())
            return;
    }
    // Beside the steps of progress: the journal made and written, two folders made, seven
    // files made, four replaced and three new. Once the journal says the restore is done, a
    // kill leaves it done, up to the progress step at the end; the next start removes the files
    // it replaced.
    EXPECT_GT(points, 2 + 2 + 7 + 4 * 2 + 3);
    EXPECT_GT(done, 4);
    EXPECT_EQ(archived, snapshot(folder));
}

// Whom a restore skips is the system's answer for the user who restores, but a file kept
// read-only is left by the superuser too. A file that replaces another keeps its owner, group,
// mode and access-control list wherever the system lets the user give them; where the group
// cannot be kept, the user's own group gets no more than others had, and no list is copied. In
// an ordinary user's restore only a file of the user's own lends them: a file of anyone else's
// is replaced by one made as a new file is, open to the folder's group when the user belongs to
// it. A new file takes its folder's group as the system gives it.
TEST_F(DataFolderRestore, ARestoreSkipsWhomTheSystemSaysAndKeepsOwners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to make files of other users";
    const QString source = env.path("source");
    WriteFileBytes(source + "/Target.dat", "archived");
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(source, {source + "/Target.dat"}, archive()));
    // The other user must reach the folders of the test and read the archive.
    openToOtherUsers(env.path("."), archive());
    const uid_t root = 0;
    struct Case
    {
        const char* name;
        bool byTheOtherUser; // else by the superuser
        uid_t folderOwner;
        gid_t folderGroup;
        mode_t folderMode;
        bool exists; // the target is there before the restore
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool acl;     // the target gives the other user write through an access-control entry
        bool aclKept; // the restored file has the target's access-control list
        bool restored;
        uid_t ownerAfter;
        gid_t groupAfter;
        mode_t modeAfter;
    };
    const Case cases[] = {
        {.name = "another user's file, by the superuser",
         .folderOwner = root,
         .folderGroup = root,
         .folderMode = 0755,
         .exists = true,
         .owner = kOtherUser,
         .group = kOtherUsersGroup,
         .mode = 0640,
         .restored = true,
         .ownerAfter = kOtherUser,
         .groupAfter = kOtherUsersGroup,
         .modeAfter = 0640},
        {.name = "another user's file in their sticky folder, by the superuser",
         .folderOwner = kOtherUser,
         .folderGroup = kOtherUsersGroup,
         .folderMode = 01777,
         .exists = true,
         .owner = kOtherUser,
         .group = kOtherUsersGroup,
         .mode = 0644,
         .restored = true,
         .ownerAfter = kOtherUser,
         .groupAfter = kOtherUsersGroup,
         .modeAfter = 0644},
        {.name = "a file with an access-control entry, by the superuser",
         .folderOwner = root,
         .folderGroup = root,
         .folderMode = 0755,
         .exists = true,
         .owner = root,
         .group = root,
         .mode = 0644,
         .acl = true,
         .aclKept = true,
         .restored = true,
         .ownerAfter = root,
         .groupAfter = root,
         .modeAfter = 0664},
        {.name = "a file kept read-only, by the superuser",
         .folderOwner = root,
         .folderGroup = root,
         .folderMode = 0755,
         .exists = true,
         .owner = kOtherUser,
         .group = kOtherUsersGroup,
         .mode = 0444,
         .restored = false},
        {.name = "a file an access-control entry lets the user write",
         .byTheOtherUser = true,
         .folderOwner = root,
         .folderGroup = kOfficeGroup,
         .folderMode = 0775,
         .exists = true,
         .owner = root,
         .group = root,
         .mode = 0644,
         .acl = true,
         .restored = true,
         .ownerAfter = kOtherUser,
         .groupAfter = kOfficeGroup,
         .modeAfter = 0660},
        {.name = "a file of the office group, by a member",
         .byTheOtherUser = true,
         .folderOwner = root,
         .folderGroup = kOfficeGroup,
         .folderMode = 0775,
         .exists = true,
         .owner = root,
         .group = kOfficeGroup,
         .mode = 0664,
         .restored = true,
         .ownerAfter = kOtherUser,
         .groupAfter = kOfficeGroup,
         .modeAfter = 0660},
        {.name = "a file the user may not write",
         .byTheOtherUser = true,
         .folderOwner = root,
         .folderGroup = kOfficeGroup,
         .folderMode = 0775,
         .exists = true,
         .owner = root,
         .group = root,
         .mode = 0644,
         .restored = false},
        {.name = "a file of another owner in a sticky folder",
         .byTheOtherUser = true,
         .folderOwner = root,
         .folderGroup = root,
         .folderMode = 01777,
         .exists = true,
         .owner = root,
         .group = root,
         .mode = 0666,
         .restored = false},
        {.name = "a new file in another user's folder, by the superuser",
         .folderOwner = kOtherUser,
         .folderGroup = kOtherUsersGroup,
         .folderMode = 0755,
         .exists = false,
         .restored = true,
         .ownerAfter = kOtherUser,
         .groupAfter = kOtherUsersGroup,
         .modeAfter = 0660},
        {.name = "a new file in a folder of the office group",
         .byTheOtherUser = true,
         .folderOwner = root,
         .folderGroup = kOfficeGroup,
         .folderMode = 02775,
         .exists = false,
         .restored = true,
         .ownerAfter = kOtherUser,
         .groupAfter = kOfficeGroup,
         .modeAfter = 0660},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = env.path(QStringLiteral("case%1").arg(++n));
        const QString target = folder + "/Target.dat";
        const QByteArray targetName = QFile::encodeName(target);
        QDir().mkpath(folder);
        if (c.exists) {
            WriteFileBytes(target, "changed");
            ASSERT_EQ(0, ::chown(targetName.constData(), c.owner, c.group));
            ASSERT_EQ(0, ::chmod(targetName.constData(), c.mode));
            const QByteArray acl = aclGivingTheOtherUserWrite();
            if (c.acl) {
                ASSERT_EQ(0, ::setxattr(targetName.constData(), "system.posix_acl_access",
                                        acl.constData(), size_t(acl.size()), 0))
                    << std::strerror(errno);
            }
        }
        ASSERT_EQ(0, ::chown(QFile::encodeName(folder).constData(), c.folderOwner, c.folderGroup));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(folder).constData(), c.folderMode));
        const QByteArray aclBefore = aclOf(target);

        const QString said = inChildProcess([&] {
            if (c.byTheOtherUser && !becomeTheOtherUser())
                return QStringLiteral("skip: the user cannot be changed");
            return restoreReport(archive(), folder);
        });
        ASSERT_FALSE(said.startsWith("skip:")) << said;
        const QString left =
            c.restored ? QString()
                       : QDir::toNativeSeparators(target) + " not restored.  Access denied.";
        EXPECT_EQ("restored||" + left, said);
        struct stat after = {};
        ASSERT_EQ(c.exists || c.restored ? 0 : -1, ::stat(targetName.constData(), &after));
        if (!c.restored) {
            EXPECT_EQ("changed", FileBytes(target));
            EXPECT_EQ(c.owner, after.st_uid);
            continue;
        }
        EXPECT_EQ("archived", FileBytes(target));
        EXPECT_EQ(c.ownerAfter, after.st_uid);
        EXPECT_EQ(c.groupAfter, after.st_gid);
        EXPECT_EQ(QString::number(c.modeAfter, 8), QString::number(after.st_mode & 07777, 8));
        EXPECT_EQ(c.aclKept ? aclBefore : QByteArray(), aclOf(target));
        EXPECT_EQ(QStringList{"Target.dat"},
                  QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

// What a restore cannot write is named with the system's own cause: a folder the user may not
// write, a disk full before the restore's lock, before its file or part-way through the file or
// the journal, a read-only file system. The folder stays as it was.
TEST_F(DataFolderRestore, ARestoreNamesTheCauseOfWhatItCannotWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to mount small file systems";
    const QString source = env.path("source");
    WriteFileBytes(source + "/Target.dat", randomBytes(20000, 5));
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(source, {source + "/Target.dat"}, archive()));
    openToOtherUsers(env.path("."), archive());
    // Each case's folder in a child of its own, a small file system mounted only there.
    const auto mountSmall = [](const QString& folder, const char* options) {
        return ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options) == 0;
    };
    const auto fill = [](const QString& folder, bool files) {
        for (int i = 0;; ++i) {
            QFile filler(folder + QStringLiteral("/Filler%1").arg(i));
            if (!filler.open(QIODevice::WriteOnly))
                return;
            if (!files) {
                while (filler.write(QByteArray(4096, 'f')) == 4096 && filler.flush()) {
                }
                return;
            }
        }
    };
    // Leaves only so many bytes of a full small file system free.
    const auto leave = [&](const QString& folder, qint64 bytes) {
        fill(folder, false);
        QFile filler(folder + "/Filler0");
        return filler.resize(filler.size() - bytes);
    };
    // Empty files of long names: a journal of many lines and no data.
    QByteArray many = le(1) + "X" + le(0) + le(40);
    for (int i = 0; i < 40; ++i)
        many += storedEntry(QByteArray(240, 'e') + QByteArray::number(i), QByteArray());
    const QString manyNames = env.path("BACKUP/MANY.BCK");
    WriteFileBytes(manyNames, many + le(0));
    ::chmod(QFile::encodeName(manyNames).constData(), 0644);
    struct Case
    {
        const char* name;
        std::function<bool(const QString& folder)> arrange; // false: not possible here
        const char* at;                                     // "": the folder itself
        const char* cause;
        QString archive; // empty: the one of Target.dat
    };
    const Case cases[] = {
        {"a folder the user may not write",
         [](const QString& folder) {
             WriteFileBytes(folder + "/Target.dat", "before");
             return becomeTheOtherUser();
         },
         "", "the folder cannot be written: Permission denied"},
        {"a disk full before the lock",
         [&](const QString& folder) {
             if (!mountSmall(folder, "size=256k,nr_inodes=8"))
                 return false;
             WriteFileBytes(folder + "/Target.dat", "before");
             fill(folder, true);
             return true;
         },
         "", "the folder cannot be written: No space left on device"},
        {"a disk full before the journal",
         [&](const QString& folder) {
             if (!mountSmall(folder, "size=64k"))
                 return false;
             WriteFileBytes(folder + "/Target.dat", "before");
             fill(folder, false);
             return true;
         },
         "/.qyrestore.journal", "the restore's journal cannot be written: No space left on device"},
        {"a disk that fills up part-way through the file",
         [&](const QString& folder) {
             if (!mountSmall(folder, "size=64k"))
                 return false;
             WriteFileBytes(folder + "/Target.dat", "before");
             return leave(folder, 12288);
         },
         "/Target.dat", "No space left on device"},
        {"a disk that fills up part-way through the journal",
         [&](const QString& folder) {
             return mountSmall(folder, "size=64k") && leave(folder, 8192);
         },
         "/.qyrestore.journal", "the restore's journal cannot be written: No space left on device",
         manyNames},
        {"a read-only file system",
         [&](const QString& folder) {
             if (!mountSmall(folder, "size=64k"))
                 return false;
             WriteFileBytes(folder + "/Target.dat", "before");
             return ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr,
                            MS_REMOUNT | MS_RDONLY, nullptr) == 0;
         },
         "", "the folder cannot be written: Read-only file system"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = env.path(QStringLiteral("case%1").arg(++n));
        QDir().mkpath(folder);
        const QString said = inChildProcess([&] {
            if (!c.arrange(folder))
                return QStringLiteral("skip: ") + std::strerror(errno);
            const auto before = snapshot(folder);
            const QString report =
                restoreReport(c.archive.isEmpty() ? archive() : c.archive, folder);
            return report + (before == snapshot(folder) ? "|as it was" : "|changed");
        });
        if (said.startsWith("skip:")) {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << said.toStdString() << std::endl;
            continue;
        }
        EXPECT_EQ("failed|Cannot write file: " + QDir::toNativeSeparators(folder + c.at) + ": " +
                      c.cause + "||as it was",
                  said);
    }
}

// The words of a start, and of a restore asked meanwhile, about a restore of another user cut
// short between its renames, and about one that finished all but removing the files it replaced.
QString halfRestoredBy(const QString& folder, const QString& user)
{
    return "A restore of the data folder " + QDir::toNativeSeparators(folder) +
           " was cut short by " + user +
           " between its renames, which leaves the folder half restored; its files are not "
           "opened until " +
           user +
           "'s next start puts the folder back, and no restore into the folder can run until "
           "then: " +
           QDir::toNativeSeparators(folder + "/.qyrestore.journal");
}
QString finishedBy(const QString& folder, const QString& user)
{
    return "A restore of the data folder " + QDir::toNativeSeparators(folder) + " by " + user +
           " finished; the files it replaced are removed at " + user +
           "'s next start, and no restore into the folder can run until then: " +
           QDir::toNativeSeparators(folder + "/.qyrestore.journal");
}

// The stage a journal shows to other users, in its mode.
mode_t journalMode(const QString& folder)
{
    struct stat journal = {};
    if (::lstat(QFile::encodeName(folder + "/.qyrestore.journal").constData(), &journal) != 0)
        return 0;
    return journal.st_mode & 07777;
}

// A restore of the superuser killed in a folder the office shares is undone by the superuser's
// next start alone: another user's start says so by the stage the restore reached, names the
// restore's files it sees and changes nothing, and does not open the folder while those files
// stand (the journal's mode that shows the stage may be forged), and that user's restore is
// refused with the same words until then. Its lock file, left whatever the
// umask, keeps no one out once no restore holds it, nor does one a member of the office group
// may only read.
TEST_F(DataFolderRestore, ARestoreCutShortIsUndoneOnlyByTheUserWhoseItWas)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to restore as two users";
    const QString folder = env.path("office");
    QStringList list;
    for (const char* name : {"Notes.txt", "QY2010.abs", "NewDir/new.txt"}) {
        list << folder + "/" + name;
        WriteFileBytes(list.constLast(), QByteArray("archived ") + name);
    }
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(folder, list, archive())) << backup.ErrorText;
    openToOtherUsers(env.path("."), archive());
    ASSERT_TRUE(QDir(folder + "/NewDir").removeRecursively());
    for (const QString& file : list.mid(0, 2)) {
        WriteFileBytes(file, "changed since the backup");
        ASSERT_EQ(0, ::chmod(QFile::encodeName(file).constData(), 0666));
    }
    ASSERT_EQ(0, ::chmod(QFile::encodeName(folder).constData(), 0777));
    const auto before = snapshot(folder);
    // The superuser's restore, killed where stop says.
    const auto killedWhere = [&](const std::function<bool()>& stop) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::umask(077);
            TBackupFile restore;
            restore.StopAfterChange = [&](int) -> bool {
                if (stop())
                    ::_exit(9);
                return false;
            };
            ::_exit(restore.Restore(archive(), folder) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 9;
    };
    // What the other user's start and restore say, and whether the start opens the folder.
    const auto otherUsersStart = [&] {
        return inChildProcess([&] {
            if (!becomeTheOtherUser())
                return QStringLiteral("skip: the user cannot be changed");
            bool halfRestored = false;
            const QString warning = TBackupFile::RecoverInterruptedRestore(folder, &halfRestored);
            return warning + (halfRestored ? "|not opened|" : "|opened|") +
                   restoreReport(archive(), folder);
        });
    };

    // The restore's files the other user sees: not those in the new folder, the superuser's,
    // which that user may not read.
    const auto seenByTheOtherUser = [&] {
        QStringList named;
        for (const QString& file : restoresFilesIn(folder))
            if (!file.startsWith(QDir::toNativeSeparators(folder + "/NewDir/")))
                named << file;
        return filesLeftBeside(folder, named);
    };

    // Killed with the new folder made and the first file in place.
    ASSERT_TRUE(killedWhere([&] { return FileBytes(list[0]) == "archived Notes.txt"; }));
    struct stat lockFile = {};
    ASSERT_EQ(0, ::stat(QFile::encodeName(folder + "/.qyrestore.lck").constData(), &lockFile));
    EXPECT_EQ("666", QString::number(lockFile.st_mode & 07777, 8));
    auto cut = dataOf(folder);
    ASSERT_NE(cut, before);
    QString words = halfRestoredBy(folder, "root") + seenByTheOtherUser();
    EXPECT_EQ(words + "|not opened|failed|" + words + "|", otherUsersStart());
    EXPECT_EQ(cut, dataOf(folder));
    EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(folder));
    EXPECT_EQ(before, snapshot(folder));

    // Killed before its first rename: the folder is as it was, beside the restore's files, but
    // the journal's mode, which tells the other user so, may be forged.
    ASSERT_TRUE(killedWhere([&] {
        return journalMode(folder) == 0400 &&
               !QDir(folder + "/NewDir")
                    .entryList({".qyrestore-*.tmp"}, QDir::Files | QDir::Hidden)
                    .isEmpty();
    }));
    cut = dataOf(folder);
    words = cutShortBy(folder, "root") + seenByTheOtherUser();
    EXPECT_EQ(words + "|not opened|failed|" + words + "|", otherUsersStart());
    EXPECT_EQ(cut, dataOf(folder));
    EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(folder));
    EXPECT_EQ(before, snapshot(folder));

    // Killed once every file is in place, with the files it replaced left to remove: the folder
    // is whole, and said to be, but only the superuser's start may know it.
    ASSERT_TRUE(killedWhere([&] { return journalMode(folder) == 0500; }));
    cut = dataOf(folder);
    words = finishedBy(folder, "root") + seenByTheOtherUser();
    EXPECT_EQ(words + "|not opened|failed|" + words + "|", otherUsersStart());
    EXPECT_EQ(cut, dataOf(folder));
    EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(folder));
    EXPECT_EQ(QStringList(), QDir(folder).entryList({".qyrestore*"}, QDir::Hidden | QDir::Files));
    EXPECT_EQ("archived Notes.txt", FileBytes(list[0]));

    // Killed once done, before its lock file is gone: the lock file no run holds is taken.
    for (const QString& file : list.mid(0, 2))
        WriteFileBytes(file, "changed again");
    const pid_t done = ::fork();
    ASSERT_GE(done, 0);
    if (done == 0) {
        ::umask(077);
        TBackupFile restore;
        restore.OnProgress = [](const QString& name, int percent) -> bool {
            if (name.isEmpty() && percent == 100)
                ::_exit(9);
            return true;
        };
        ::_exit(restore.Restore(archive(), folder) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(done, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
    ASSERT_TRUE(QFileInfo::exists(folder + "/.qyrestore.lck"));
    for (const QString& file : list)
        WriteFileBytes(file, "changed again");
    // The superuser's new folder is the folder owner's, the superuser's here.
    const QString leftNew =
        QDir::toNativeSeparators(folder + "/NewDir/new.txt") + " not restored.  Access denied.";
    EXPECT_EQ("|opened|restored||" + leftNew, otherUsersStart());
    EXPECT_EQ("archived Notes.txt", FileBytes(folder + "/Notes.txt"));

    // A lock file the user may not open at all, such as one of another user's of mode 0600, is
    // named as what keeps the restore out; one the office group may read lets a member in.
    const QString lockName = folder + "/.qyrestore.lck";
    const QByteArray lockPath = QFile::encodeName(lockName);
    WriteFileBytes(lockName, QByteArray());
    ASSERT_EQ(0, ::chmod(lockPath.constData(), 0600));
    QString said = inChildProcess([&] {
        if (!becomeTheOtherUser())
            return QStringLiteral("skip: the user cannot be changed");
        return restoreReport(archive(), folder);
    });
    EXPECT_EQ("failed|Cannot write file: " + QDir::toNativeSeparators(lockName) +
                  ": Permission denied|",
              said);
    ASSERT_EQ(0, ::chown(lockPath.constData(), 0, kOfficeGroup));
    ASSERT_EQ(0, ::chmod(lockPath.constData(), 0640));
    WriteFileBytes(list[0], "changed again");
    said = inChildProcess([&] {
        if (!becomeTheOtherUser())
            return QStringLiteral("skip: the user cannot be changed");
        return restoreReport(archive(), folder);
    });
    EXPECT_EQ("restored||" + leftNew, said);
    EXPECT_EQ("archived Notes.txt", FileBytes(list[0]));
}

// A restore killed while it writes its plan, or once its run has ended (its journal emptied,
// its name not yet removed, whether the run put every file in place or was undone), has left
// the folder whole: other users are told that it was cut short, not that the folder is half
// restored, and their start opens the folder.
TEST_F(DataFolderRestore, AJournalWhileItsPlanIsWrittenOrAtItsEndShowsOtherUsersAWholeFolder)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to restore as two users";
    const QString folder = env.path("office");
    const QString file = folder + "/Notes.txt";
    WriteFileBytes(file, "archived notes");
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(folder, {file}, archive())) << backup.ErrorText;
    openToOtherUsers(env.path("."), archive());
    ASSERT_EQ(0, ::chmod(QFile::encodeName(folder).constData(), 0777));
    const QString journal = folder + "/.qyrestore.journal";
    const auto journalEmpty = [&] {
        return QFileInfo::exists(journal) && QFileInfo(journal).size() == 0;
    };
    const struct
    {
        const char* name;
        std::function<bool()> stop;
        bool fails; // the run fails at its last check and is undone
    } cases[] = {
        {"its journal made", [&] { return journalEmpty(); }, false},
        {"its plan written", [&] { return QFileInfo(journal).size() > 0; }, false},
        {"every file in place, its journal emptied",
         [&] { return journalEmpty() && FileBytes(file) == "archived notes"; }, false},
        {"undone, its journal emptied",
         [&] { return journalEmpty() && FileBytes(file) == "changed since the backup"; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(file, "changed since the backup");
        int asked = 0;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TBackupFile restore;
            restore.StopAfterChange = [&](int) -> bool {
                if (c.stop())
                    ::_exit(9);
                return false;
            };
            // Asked before the archive is read, once the lock is held, and before the renames.
            restore.LoggedStations = [&] { return ++asked == 3 && c.fails ? 1 : 0; };
            ::_exit(restore.Restore(archive(), folder) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        EXPECT_EQ("1600", QString::number(journalMode(folder), 8));
        const QString said = inChildProcess([&] {
            if (!becomeTheOtherUser())
                return QStringLiteral("skip: the user cannot be changed");
            bool halfRestored = false;
            const QString warning = TBackupFile::RecoverInterruptedRestore(folder, &halfRestored);
            return warning + (halfRestored ? "|not opened" : "|opened");
        });
        EXPECT_EQ(cutShortBy(folder, "root") + "|opened", said);
        EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(folder));
        EXPECT_EQ(QStringList(),
                  QDir(folder).entryList({".qyrestore*"}, QDir::Files | QDir::Hidden));
    }
}

// A journal that another user wrote is never acted on, whatever it names: the start warns,
// naming that user, and changes nothing, neither a file of the superuser's in a folder the other
// user may not write, nor a third user's database in a sticky folder.
TEST_F(DataFolderRestore, AJournalAnotherUserPlantedChangesNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to make files of other users";
    constexpr uid_t kThirdUser = 4343;
    const uid_t root = 0;
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    openToOtherUsers(env.path("."), archive());
    const QString elsewhere = env.path("elsewhere");
    WriteFileBytes(elsewhere + "/journal",
                   "QY2010 RESTORE JOURNAL 1\nF ro/.qyrestore-9.tmp ro/Locked.txt *\n");
    struct Case
    {
        const char* name;
        uid_t starter;
        mode_t folderMode;
        QByteArray line; // empty: the journal is a link to a journal of the superuser's
    };
    const Case cases[] = {
        {"a journal that removes a file of the superuser's", root, 0777,
         "F ro/.qyrestore-9.tmp ro/Locked.txt *"},
        {"a journal that puts the other user's bytes in its place", root, 0777,
         "F .qyrestore-ab.tmp ro/Locked.txt .qyrestore-ab.old"},
        {"a journal against a third user's database in a sticky folder", kThirdUser, 01777,
         "F .qyrestore-1.tmp QY2010.abs *"},
        {"a link to a journal of the superuser's", root, 0777, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = env.path(QStringLiteral("planted%1").arg(++n));
        const auto put = [&](const QString& name, const QByteArray& bytes, uid_t owner,
                             mode_t mode) {
            const QByteArray path = QFile::encodeName(folder + "/" + name);
            WriteFileBytes(folder + "/" + name, bytes);
            return ::chown(path.constData(), owner, owner == root ? root : owner) == 0 &&
                   ::chmod(path.constData(), mode) == 0;
        };
        ASSERT_TRUE(put("ro/Locked.txt", "the superuser's own", root, 0444));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(folder + "/ro").constData(), 0555));
        ASSERT_TRUE(put("QY2010.abs", "the starter's database", c.starter, 0644));
        ASSERT_TRUE(put(".qyrestore-ab.old", "the other user's bytes", kOtherUser, 0644));
        const QString journal = folder + "/.qyrestore.journal";
        if (c.line.isEmpty()) {
            ASSERT_TRUE(QFile::link(elsewhere + "/journal", journal));
            ASSERT_EQ(
                0, ::lchown(QFile::encodeName(journal).constData(), kOtherUser, kOtherUsersGroup));
        } else {
            ASSERT_TRUE(put(".qyrestore.journal", "QY2010 RESTORE JOURNAL 1\n" + c.line + "\n",
                            kOtherUser, 0644));
        }
        ASSERT_EQ(0, ::chmod(QFile::encodeName(folder).constData(), c.folderMode));
        const auto before = dataOf(folder);
        const auto elsewhereBefore = snapshot(elsewhere);

        const QString said = inChildProcess([&] {
            // The third user keeps none of the superuser's groups, which a login gives it.
            if (c.starter != root && (::setgroups(0, nullptr) != 0 ||
                                      ::setresgid(c.starter, c.starter, c.starter) != 0 ||
                                      ::setresuid(c.starter, c.starter, c.starter) != 0))
                return QStringLiteral("skip: the user cannot be changed");
            return TBackupFile::RecoverInterruptedRestore(folder) + "|" +
                   restoreReport(archive(), folder);
        });
        // A link is no journal of anyone's: it is named with who made it. A journal whose mode
        // shows no stage may be of a folder half restored. The file named like the restore's
        // own that the other user put beside it is named, and keeps the folder shut.
        const QString words =
            (c.line.isEmpty()
                 ? "A restore of the data folder " + QDir::toNativeSeparators(folder) +
                       " was cut short and cannot be undone: " + QDir::toNativeSeparators(journal) +
                       ": a link made by nobody stands in its place; remove it"
                 : halfRestoredBy(folder, "nobody")) +
            filesLeftBeside(
                folder, {QDir::toNativeSeparators(folder + "/.qyrestore-ab.old") + " of nobody"});
        EXPECT_EQ(words + "|failed|" + words + "|", said);
        EXPECT_EQ(before, dataOf(folder));
        EXPECT_EQ(elsewhereBefore, snapshot(elsewhere));
        struct stat locked = {};
        ASSERT_EQ(0, ::stat(QFile::encodeName(folder + "/ro/Locked.txt").constData(), &locked));
        EXPECT_EQ(root, locked.st_uid);
    }
}

// Beside a journal of the superuser's own, another user plants a file where a replaced file would
// wait: the undo puts back only the file it put aside, so a third user's database that the
// killed run had not reached yet stays as it was.
TEST_F(DataFolderRestore, AFilePlantedWhereAReplacedFileWaitsIsNeverPutBack)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to make files of other users";
    constexpr uid_t kThirdUser = 4343;
    const QString folder = env.path("sticky");
    QStringList list;
    for (const char* name : {"Notes.txt", "QY2010.abs"}) {
        list << folder + "/" + name;
        WriteFileBytes(list.constLast(), QByteArray("archived ") + name);
    }
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(folder, list, archive())) << backup.ErrorText;
    WriteFileBytes(list[0], "changed since the backup");
    WriteFileBytes(list[1], "the third user's database");
    ASSERT_EQ(0, ::chown(QFile::encodeName(list[1]).constData(), kThirdUser, kThirdUser));
    ASSERT_EQ(0, ::chown(QFile::encodeName(folder).constData(), kThirdUser, kThirdUser));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(folder).constData(), 01777));
    const auto before = snapshot(folder);

    TBackupFile restore;
    // Stopped with Notes.txt in place.
    restore.StopAfterChange = [&](int) { return FileBytes(list[0]) == "archived Notes.txt"; };
    ASSERT_FALSE(restore.Restore(archive(), folder));
    QString waiting;
    for (const QByteArray& line : FileBytes(folder + "/.qyrestore.journal").split('\n'))
        if (line.startsWith("F ") && line.split(' ').value(2) == "QY2010.abs")
            waiting = QString::fromUtf8(line.split(' ').value(3));
    ASSERT_TRUE(waiting.endsWith(".old")) << waiting.toStdString();
    const QString planted = folder + "/" + waiting;
    WriteFileBytes(planted, "the other user's bytes");
    ASSERT_EQ(0, ::chown(QFile::encodeName(planted).constData(), kOtherUser, kOtherUsersGroup));

    // The rest is put back; the planted file, named like the restore's own, keeps the folder
    // shut until it is removed by hand.
    bool halfRestored = false;
    EXPECT_EQ(leftWithoutJournal(folder, {planted + " of nobody"}),
              TBackupFile::RecoverInterruptedRestore(folder, &halfRestored));
    EXPECT_TRUE(halfRestored);
    auto after = snapshot(folder);
    EXPECT_EQ("the other user's bytes", after[waiting]);
    after.erase(waiting);
    EXPECT_EQ(before, after);
    ASSERT_TRUE(QFile::remove(planted));
    EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(folder));
    struct stat database = {};
    ASSERT_EQ(0, ::stat(QFile::encodeName(list[1]).constData(), &database));
    EXPECT_EQ(kThirdUser, database.st_uid);
}

// What stands at the name of the restore's lock file is never followed nor opened unless it is
// a plain file: nothing is made or changed where a link leads, and a restore names what is in
// the way.
TEST_F(DataFolderRestore, TheLockFileIsNeverALinkOrAFolder)
{
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    const QString elsewhere = env.path("elsewhere");
    WriteFileBytes(elsewhere + "/kept.txt", "not of the folder");
    const struct
    {
        const char* name;
        std::function<bool(const QString& lock)> plant;
        const char* what;
    } cases[] = {
        {"a link to a file that is not there",
         [&](const QString& lock) { return QFile::link(elsewhere + "/made-by-the-lock", lock); },
         "a link"},
        {"a link to a file outside",
         [&](const QString& lock) { return QFile::link(elsewhere + "/kept.txt", lock); }, "a link"},
        {"a folder", [](const QString& lock) { return QDir().mkpath(lock); }, "a folder"},
        {"a pipe",
         [](const QString& lock) {
             return ::mkfifo(QFile::encodeName(lock).constData(), 0666) == 0;
         },
         "something that is not a plain file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString lock = data() + "/.qyrestore.lck";
        ASSERT_TRUE(c.plant(lock));
        const auto before = snapshot(data());
        const auto elsewhereBefore = snapshot(elsewhere);
        EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data()));
        TBackupFile restore;
        EXPECT_FALSE(restore.Restore(archive(), data()));
        EXPECT_EQ("Cannot write file: " + QDir::toNativeSeparators(lock) + ": " + c.what +
                      " stands in the place of the lock file",
                  restore.ErrorText);
        EXPECT_EQ(before, snapshot(data()));
        EXPECT_EQ(elsewhereBefore, snapshot(elsewhere));
        if (QFileInfo(lock).isSymLink() || !QFileInfo(lock).isDir())
            QFile::remove(lock);
        else
            QDir().rmdir(lock);
    }
}

// An undo that cannot finish says what it could not remove and why, and keeps the journal, so
// the next start finishes it.
TEST_F(DataFolderRestore, ARecoveryThatCannotFinishSaysSoAndKeepsItsJournal)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    // Another process takes and drops many locks all along, as on a busy station.
    const LockChurn churn(env.path("others"));
    ASSERT_TRUE(churn.running());
    const OnOneProcessor apart(OnOneProcessor::Which::last);
    WriteFileBytes(data() + "/NewDir/new.txt", "archived");
    TBackupFile backup;
    ASSERT_TRUE(
        backup.Backup(data(), {data() + "/NewDir/new.txt", data() + "/exact.dat"}, archive()));
    ASSERT_TRUE(QDir(data() + "/NewDir").removeRecursively());
    const auto before = snapshot(data());
    TBackupFile restore;
    // Killed once the new folder is made.
    restore.StopAfterChange = [&](int) { return QFileInfo(data() + "/NewDir").isDir(); };
    ASSERT_FALSE(restore.Restore(archive(), data()));
    ASSERT_TRUE(QFileInfo(data() + "/NewDir").isDir());
    WriteFileBytes(data() + "/NewDir/someone's.txt", "put there since");

    const QString ending = ". Once these files are seen to, removing " +
                           QDir::toNativeSeparators(data() + "/.qyrestore.journal") +
                           " ends the refusal of restores into the folder";
    EXPECT_EQ("A restore of the data folder " + QDir::toNativeSeparators(data()) +
                  " was cut short and could not be wholly undone; it is tried again at the next "
                  "start: " +
                  QDir::toNativeSeparators(data() + "/NewDir") + ": Directory not empty" + ending,
              TBackupFile::RecoverInterruptedRestore(data()));
    EXPECT_TRUE(QFileInfo::exists(data() + "/.qyrestore.journal"));
    QFile::remove(data() + "/NewDir/someone's.txt");
    EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data()));
    EXPECT_EQ(before, snapshot(data()));

    // Killed with exact.dat replaced: a replaced file that is no longer where the restore put
    // it is named, never passed over.
    TBackupFile again;
    again.StopAfterChange = [&](int) {
        const QDir folder(data());
        return folder.entryList({".qyrestore-*.old"}, QDir::Files | QDir::Hidden).size() == 1 &&
               folder.entryList({".qyrestore-*.tmp"}, QDir::Files | QDir::Hidden).isEmpty();
    };
    ASSERT_FALSE(again.Restore(archive(), data()));
    QString aside;
    for (const QByteArray& line : FileBytes(data() + "/.qyrestore.journal").split('\n'))
        if (line.startsWith("F ") && line.split(' ').value(2) == "exact.dat")
            aside = QString::fromUtf8(line.split(' ').value(3));
    ASSERT_TRUE(aside.endsWith(".old")) << aside.toStdString();
    ASSERT_EQ(QByteArray(16384, 'x'), FileBytes(data() + "/exact.dat"));
    const QString elsewhere = env.path("moved.dat");
    ASSERT_TRUE(QFile::rename(data() + "/" + aside, elsewhere));
    bool halfRestored = false;
    EXPECT_EQ("A restore of the data folder " + QDir::toNativeSeparators(data()) +
                  " was cut short and could not be wholly undone; it is tried again at the next "
                  "start: " +
                  QDir::toNativeSeparators(data() + "/exact.dat") +
                  ": the file it replaced is not where the restore put it: " +
                  QDir::toNativeSeparators(data() + "/" + aside) + ending,
              TBackupFile::RecoverInterruptedRestore(data(), &halfRestored));
    EXPECT_TRUE(halfRestored) << "left between its renames";
    ASSERT_TRUE(QFile::rename(elsewhere, data() + "/" + aside));

    // While another process holds the folder's lock the journal is not undone, and said.
    {
        const FileInUseLock holder(data() + "/.qyrestore");
        ASSERT_TRUE(holder.held());
        halfRestored = false;
        EXPECT_EQ(runningBy(data(), UserName::nameOf(::geteuid())),
                  TBackupFile::RecoverInterruptedRestore(data(), &halfRestored));
        EXPECT_TRUE(halfRestored);
    }
    EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data()));
    EXPECT_EQ(before, snapshot(data()));
}

// A file that changes, or comes where none was, while the restore writes its files is kept: the
// restore stops before it is replaced and puts the folder back.
TEST_F(DataFolderRestore, AFileThatChangesWhileTheRestoreRunsIsKept)
{
    TBackupFile backup;
    // The new file first, so that its place is taken while the other one is written.
    ASSERT_TRUE(backup.Backup(data(), {data() + "/Empty.LCK", data() + "/exact.dat"}, archive()));
    const struct
    {
        const char* name;
        const char* file;
        const char* said;
    } cases[] = {
        {"a file saved anew", "exact.dat", "the file changed while the restore ran"},
        {"a file where none was", "Empty.LCK", "a file came in its place while the restore ran"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = data() + "/" + c.file;
        if (QByteArray(c.file) == "Empty.LCK")
            QFile::remove(file);
        TBackupFile restore;
        bool saved = false;
        restore.OnProgress = [&](const QString&, int percent) {
            // Once the check is done and the first file written: another program saves the file
            // as editors do, through a new file renamed over it.
            if (percent > 50 && !saved) {
                saved = true;
                WriteFileBytes(data() + "/saved.tmp", "saved meanwhile");
                QFile::remove(file);
                QFile::rename(data() + "/saved.tmp", file);
            }
            return true;
        };
        EXPECT_FALSE(restore.Restore(archive(), data()));
        EXPECT_EQ("Cannot write file: " + QDir::toNativeSeparators(file) + ": " + c.said,
                  restore.ErrorText);
        EXPECT_EQ("saved meanwhile", FileBytes(file));
        EXPECT_EQ(QStringList(),
                  QDir(data()).entryList({".qyrestore*"}, QDir::Hidden | QDir::Files));
    }
}

// The restore reads its archive twice: the check, then the writing of its scratch files. An
// archive that changes in between (another user may write it, or feed a volume through a pipe
// once the scratch file it would fill exists) puts nothing in place: each entry must give the
// very bytes that the check read, or the run fails before any rename and is undone, its scratch
// files and journal gone.
TEST_F(DataFolderRestore, AnArchiveThatChangesBetweenItsTwoReadingsPutsNothingInPlace)
{
    const QByteArray header = le(1) + "X" + le(0) + le(3);
    const QByteArray split = le(9) + "Split.dat" + le(0) + QByteArray("EC2\0", 4) + le(-5) +
                             "first" + le(0) + le(12) + "NEXT:DISK002";
    const auto archiveWith = [&](const QByteArray& notes, const QByteArray& deeper) {
        return header + storedEntry("Notes.txt", notes) +
               storedEntry("Sub\\Deeper\\Notes.txt", deeper) + split;
    };
    const auto continuation = [](const QByteArray& rest) {
        return QByteArray("EC2\0", 4) + le(-qint32(rest.size())) + rest + le(0) + le(0);
    };
    const QString next = env.path("BACKUP/QY2010FULLSAVE.002");
    const QByteArray checked = archiveWith("archived notes", "archived deeper notes");
    const struct
    {
        const char* name;
        QByteArray first;
        QByteArray second;
    } cases[] = {
        {"other bytes of the same length", archiveWith("forged notes!!", "archived deeper notes"),
         continuation(" second")},
        {"more bytes", archiveWith("archived notes", "archived deeper notes, and more"),
         continuation(" second")},
        {"other bytes in the next volume", checked, continuation(" forged")},
        {"an entry fewer", header + storedEntry("Notes.txt", "archived notes") + le(0),
         continuation(" second")},
    };
    const auto before = dataOf(data());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(archive(), checked);
        WriteFileBytes(next, continuation(" second"));
        TBackupFile restore;
        bool rewritten = false;
        restore.StopAfterChange = [&](int) {
            // Once the check is done: the run has made its journal.
            if (!rewritten) {
                rewritten = true;
                WriteFileBytes(archive(), c.first);
                WriteFileBytes(next, c.second);
            }
            return false;
        };
        EXPECT_FALSE(restore.Restore(archive(), data()));
        EXPECT_TRUE(rewritten);
        EXPECT_EQ("Cannot write file: " + QDir::toNativeSeparators(archive()) +
                      ": the archive changed while it was restored",
                  restore.ErrorText);
        EXPECT_EQ(before, dataOf(data()));
    }
    // Unchanged, the same archive restores.
    WriteFileBytes(archive(), checked);
    WriteFileBytes(next, continuation(" second"));
    TBackupFile restore;
    ASSERT_TRUE(restore.Restore(archive(), data())) << restore.ErrorText;
    EXPECT_EQ("archived deeper notes", FileBytes(data() + "/Sub/Deeper/Notes.txt"));
    EXPECT_EQ("first second", FileBytes(data() + "/Split.dat"));
}

// A new file or folder of the superuser's restore is the folder's: its owner and group, the
// access of a new file, and the search bits for a folder, so the folder's owner can open it.
TEST_F(DataFolderRestore, WhatTheSuperusersRestoreAddsIsTheFoldersOwners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to restore into another user's folder";
    ASSERT_NO_FATAL_FAILURE(archiveForOtherUsers({{"NewDir/Deep/x.txt", "archived"}}));
    const QString folder = env.path("theirs");
    QDir().mkpath(folder);
    ASSERT_EQ(0, ::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUsersGroup));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(folder).constData(), 0755));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::umask(022);
        TBackupFile restore;
        ::_exit(restore.Restore(archive(), folder) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const auto& [name, mode] : {std::pair{"NewDir", 0770}, std::pair{"NewDir/Deep", 0770},
                                     std::pair{"NewDir/Deep/x.txt", 0660}}) {
        SCOPED_TRACE(name);
        struct stat made = {};
        ASSERT_EQ(0, ::stat(QFile::encodeName(folder + "/" + name).constData(), &made));
        EXPECT_EQ(kOtherUser, made.st_uid);
        EXPECT_EQ(kOtherUsersGroup, made.st_gid);
        EXPECT_EQ(QString::number(mode, 8), QString::number(made.st_mode & 07777, 8));
    }
    EXPECT_EQ("archived", inChildProcess([&] {
                  if (!becomeTheOtherUser())
                      return QStringLiteral("skip: the user cannot be changed");
                  return QString::fromUtf8(FileBytes(folder + "/NewDir/Deep/x.txt"));
              }));
}

// Each file a restore writes is its owner's alone from the moment it is made, whatever the
// user's file-creation mask: seen as the system opens it, before any byte is written.
TEST_F(DataFolderRestore, ARestoreMakesEachOfItsFilesForItsOwnerAlone)
{
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive())) << backup.ErrorText;
    // The system holds every open in the folder until the test has looked at the file.
    const int watch = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
    if (watch < 0)
        GTEST_SKIP() << "needs the superuser, to hold opens: " << std::strerror(errno);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    for (const QString& folder : {data(), data() + "/Sub", data() + "/Sub/Deeper"}) {
        ASSERT_EQ(0, ::fanotify_mark(watch, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD,
                                     AT_FDCWD, QFile::encodeName(folder).constData()))
            << std::strerror(errno);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::umask(0);
        TBackupFile restore;
        ::_exit(restore.Restore(archive(), data()) ? 0 : 1);
    }
    QStringList made;
    int journals = 0;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        pollfd ready{.fd = watch, .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, 50) <= 0)
            continue;
        alignas(fanotify_event_metadata) char buffer[4096];
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
        for (ssize_t left = n; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
            if (event->fd < 0)
                continue;
            struct stat opened = {};
            const QString name =
                QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(event->fd)))
                    .fileName();
            if (::fstat(event->fd, &opened) == 0 &&
                (name.endsWith(".tmp") || name == ".qyrestore.journal")) {
                made << QString::number(opened.st_mode & 07777, 8);
                journals += name == ".qyrestore.journal";
            }
            fanotify_response allow{.fd = event->fd, .response = FAN_ALLOW};
            (void)!::write(watch, &allow, sizeof allow);
            ::close(event->fd);
        }
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    // Every file of the folder, and the journal once, before them all.
    ASSERT_EQ(1, journals);
    ASSERT_EQ(files.size() + 1, made.size());
    EXPECT_EQ(QStringList(made.size(), "600"), made);
}

// A journal of the user's own is still refused, and nothing is changed, where its paths pass
// through a link planted in the folder, wherever it leads, or through a file, where a scratch
// file does not stand beside its target, and where it was written for another folder.
TEST_F(DataFolderRestore, AJournalThroughALinkIsRefused)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    using Placing = RestoreJournal::Placing;
    const QString elsewhere = env.path("elsewhere");
    WriteFileBytes(elsewhere + "/victim.txt", "not of the folder");
    ASSERT_TRUE(QFile::link(elsewhere, data() + "/x"));
    ASSERT_TRUE(QFile::link(data() + "/Sub", data() + "/y"));
    WriteFileBytes(elsewhere + "/.qyrestore-2.old", "waiting elsewhere");
    const QString native = QDir::toNativeSeparators(data());
    const QByteArray waiting =
        QByteArray::number(quint64(inodeOf(elsewhere + "/.qyrestore-2.old")));
    const struct
    {
        const char* name;
        QStringList folders;
        Placing file;
        QString reason;
        bool ownWords;  // refused in the words of a journal that is not carried out
        bool elsewhere; // written in another folder and moved into this one
    } cases[] = {
        {"a file to remove",
         {},
         {.temp = "x/.qyrestore-1.tmp", .target = "x/victim.txt"},
         native + "/x is a link, not a folder",
         false,
         false},
        {"a file to put back",
         {},
         {.temp = "x/.qyrestore-1.tmp",
          .target = "x/victim.txt",
          .aside = "x/.qyrestore-2.old",
          .replaced = waiting},
         native + "/x is a link, not a folder",
         false,
         false},
        {"a folder made",
         {"x/made"},
         {.temp = ".qyrestore-1.tmp", .target = "exact.dat"},
         native + "/x is a link, not a folder",
         false,
         false},
        {"a link that leads inside",
         {},
         {.temp = "y/.qyrestore-1.tmp", .target = "y/Random.BIN"},
         native + "/y is a link, not a folder",
         false,
         false},
        {"a path through a file",
         {},
         {.temp = "QY2010.abs/.qyrestore-1.tmp", .target = "QY2010.abs/y"},
         native + "/QY2010.abs is a file, not a folder",
         false,
         false},
        {"a scratch file away from its target",
         {},
         {.temp = ".qyrestore-1.tmp", .target = "Sub/Random.BIN"},
         "it is damaged",
         true,
         false},
        {"a journal of another folder",
         {},
         {.temp = ".qyrestore-1.tmp", .target = "exact.dat"},
         "it was written for another folder",
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(elsewhere).mkpath("made");
        const QString written = c.elsewhere ? elsewhere : data();
        writeJournal(written, c.folders, {c.file}, RestoreJournal::Stage::renaming);
        if (c.elsewhere) {
            ASSERT_TRUE(
                QFile::rename(elsewhere + "/.qyrestore.journal", data() + "/.qyrestore.journal"));
        }
        const auto folderBefore = snapshot(data());
        const auto elsewhereBefore = snapshot(elsewhere);
        const QString ending =
            (c.reason.startsWith(native) ? ". Once these files are seen to, removing "
                                         : ". Removing ") +
            native + "/.qyrestore.journal ends the refusal of restores into the folder";
        bool halfRestored = false;
        EXPECT_EQ(c.ownWords ? notCarriedOut(data(), c.reason, true)
                             : "A restore of the data folder " + native +
                                   " was cut short and cannot be undone: " + native +
                                   "/.qyrestore.journal: " + c.reason + ending,
                  TBackupFile::RecoverInterruptedRestore(data(), &halfRestored));
        // A journal of another folder says nothing of this one's files.
        EXPECT_EQ(!c.elsewhere, halfRestored);
        EXPECT_EQ(elsewhereBefore, snapshot(elsewhere));
        EXPECT_EQ(folderBefore, snapshot(data()));
        QFile::remove(data() + "/.qyrestore.journal");
    }
}

// Exchanges two names in a folder, as another user who may write it can at any moment.
bool exchange(const QString& a, const QString& b)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD,
                       QFile::encodeName(b).constData(), RENAME_EXCHANGE) == 0;
}

// The owner, mode and entries of a folder and everything below it, as another user's privacy
// is seen.
std::map<QString, QByteArray> ownedSnapshot(const QString& folder)
{
    auto entries = snapshot(folder);
    entries["."] = "<folder>";
    for (auto& [name, bytes] : entries) {
        struct stat info = {};
        ::lstat(QFile::encodeName(folder + "/" + name).constData(), &info);
        bytes += " " + QByteArray::number(info.st_uid) + " " +
                 QByteArray::number(info.st_mode & 07777, 8);
    }
    return entries;
}

// Another user who may write the shared folder renames in it while the superuser's restore, or
// the undo of one at the superuser's start, runs: after every change each makes, a folder of
// the archive is swapped for a link to a folder of the superuser's alone, or a folder the
// restore makes for a third user's private folder. Nothing outside the folder is made, changed
// or removed, no folder of anyone else's is given away, a restore that finds its folder swapped
// fails naming it, and once the names are swapped back the folder is as it was or restored.
TEST_F(DataFolderRestore, RenamesOfAnotherUserNeverCarryARestoreOutOfItsFolder)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to restore into another user's folder";
    constexpr uid_t kThirdUser = 4343;
    const QString source = env.path("source");
    const QStringList names = {"Top.txt", "sub/Old.txt", "sub/Fresh.txt", "NewDir/x.txt"};
    QStringList list;
    for (const QString& name : names) {
        list << source + "/" + name;
        WriteFileBytes(list.constLast(), "archived " + name.toUtf8());
    }
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(source, list, archive()));
    const QString outside = env.path("rootonly");
    for (const char* name : {"Old.txt", "Fresh.txt", "x.txt", "Top.txt"})
        WriteFileBytes(outside + "/" + name, "the superuser's own");
    ASSERT_TRUE(QDir().mkpath(outside + "/Empty"));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(outside).constData(), 0700));
    const auto outsideBefore = ownedSnapshot(outside);

    const QString folder = env.path("shared");
    const auto chownTo = [](const QString& path, uid_t user, mode_t mode) {
        const QByteArray name = QFile::encodeName(path);
        return ::chown(name.constData(), user, user) == 0 && ::chmod(name.constData(), mode) == 0;
    };
    // The folder of the other user's: a folder and a file of the archive that were there, and a
    // third user's private folder.
    const auto arrange = [&] {
        QDir(folder).removeRecursively();
        WriteFileBytes(folder + "/Top.txt", "changed since the backup");
        WriteFileBytes(folder + "/sub/Old.txt", "changed since the backup");
        WriteFileBytes(folder + "/private/secret.txt", "the third user's");
        bool ok = QFile::link(outside, folder + "/decoy") &&
                  chownTo(folder + "/private/secret.txt", kThirdUser, 0600) &&
                  chownTo(folder + "/private", kThirdUser, 0700);
        for (const char* name : {"", "/Top.txt", "/sub", "/sub/Old.txt"})
            ok = ok &&
                 chownTo(folder + name, kOtherUser, QByteArray(name).contains('.') ? 0666 : 0777);
        return ok;
    };
    ASSERT_TRUE(arrange());
    const auto before = dataOf(folder);
    auto restored = before;
    for (const QString& name : names)
        restored[name] = "archived " + name.toUtf8();
    restored["NewDir"] = "<folder>";
    const auto privateBefore = ownedSnapshot(folder + "/private");

    const struct
    {
        const char* name;
        const char* swapped;
        const char* with;
    } swaps[] = {
        {"a folder of the archive for a link", "sub", "decoy"},
        {"a folder the restore makes for a link", "NewDir", "decoy"},
        {"a folder the restore makes for a private folder", "NewDir", "private"},
    };
    for (const auto& swap : swaps) {
        SCOPED_TRACE(swap.name);
        const QString a = folder + "/" + swap.swapped;
        const QString b = folder + "/" + swap.with;
        // Checks the harm, swaps the names back and lets the superuser's start finish.
        const auto afterwards = [&](bool swapped) {
            EXPECT_EQ(outsideBefore, ownedSnapshot(outside));
            const QString privateNow = swapped && QByteArray(swap.with) == "private" ? a : b;
            if (QByteArray(swap.with) == "private") {
                EXPECT_EQ(privateBefore, ownedSnapshot(privateNow));
            }
            if (swapped) {
                EXPECT_TRUE(exchange(a, b));
            }
            TBackupFile::RecoverInterruptedRestore(folder);
            const auto after = dataOf(folder);
            EXPECT_TRUE(after == before || after == restored);
        };
        // While the restore runs, and while it puts the folder back after the swap.
        for (int swapAt = 1;; ++swapAt) {
            SCOPED_TRACE(swapAt);
            ASSERT_TRUE(arrange());
            bool swapped = false;
            int reached = 0;
            TBackupFile restore;
            restore.StopAfterChange = [&](int changes) {
                reached = changes;
                if (changes == swapAt)
                    swapped = exchange(a, b);
                return false;
            };
            const bool ok = restore.Restore(archive(), folder);
            if (reached < swapAt) {
                EXPECT_TRUE(ok) << restore.ErrorText;
                break;
            }
            if (!ok) {
                EXPECT_TRUE(restore.ErrorText.contains("was moved or replaced while the restore "
                                                       "ran") ||
                            restore.ErrorText.contains("the folder cannot be made"))
                    << restore.ErrorText;
            }
            // Swapped once the plan is written and before anything is made in it, or once the
            // restore made the folder: the run fails naming the folder.
            const bool sub = QByteArray(swap.swapped) == "sub";
            if (swapped && swapAt == (sub ? 2 : 3)) {
                EXPECT_FALSE(ok);
                EXPECT_TRUE(
                    restore.ErrorText.contains(QDir::toNativeSeparators(a) +
                                               (sub ? " was moved or replaced while the restore ran"
                                                    : ": the folder cannot be made")))
                    << restore.ErrorText;
            }
            afterwards(swapped);
            if (HasFailure())
                return;
        }
        // While the superuser's start undoes a restore killed at any change.
        for (int stopAt = 1;; ++stopAt) {
            ASSERT_TRUE(arrange());
            TBackupFile restore;
            restore.StopAfterChange = [&](int changes) { return changes == stopAt; };
            if (restore.Restore(archive(), folder))
                break;
            for (int swapAt = 1;; ++swapAt) {
                SCOPED_TRACE(QStringLiteral("killed at %1, swapped at %2").arg(stopAt).arg(swapAt));
                if (swapAt > 1) {
                    ASSERT_TRUE(arrange());
                    TBackupFile again;
                    again.StopAfterChange = [&](int changes) { return changes == stopAt; };
                    ASSERT_FALSE(again.Restore(archive(), folder));
                }
                bool swapped = false;
                int undone = 0;
                TBackupFile::RecoverInterruptedRestore(folder, nullptr, [&](int changes) {
                    undone = changes;
                    if (changes == swapAt)
                        swapped = exchange(a, b);
                    return false;
                });
                afterwards(swapped);
                if (HasFailure())
                    return;
                if (undone < swapAt)
                    break;
            }
        }
    }
}

// Another user who may write the shared folder puts a file of theirs at a target's name while
// the superuser's restore runs, and takes it away again at the next change: the archive's bytes
// never go to that user. A file the restore replaces keeps its own owner and mode, a new one
// takes the folder owner's, and a folder that another user made where the restore makes one is
// never removed by the restore nor by its undo.
TEST_F(DataFolderRestore, AFileSwappedInAtATargetsNameIsNeverGivenTheArchivesBytes)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to make files of other users";
    constexpr uid_t kThirdUser = 4343;
    const QString source = env.path("source");
    for (const char* name : {"Secret.abs", "Fresh.txt", "NewDir/x.txt"})
        WriteFileBytes(source + "/" + name, QByteArray("archived ") + name);
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(
        source, {source + "/Secret.abs", source + "/Fresh.txt", source + "/NewDir/x.txt"},
        archive()));
    const QString folder = env.path("shared");
    const QString secret = folder + "/Secret.abs";
    const QString fresh = folder + "/Fresh.txt";
    const QString planted = folder + "/planted";
    const auto put = [](const QString& path, const QByteArray& bytes, uid_t owner, mode_t mode) {
        WriteFileBytes(path, bytes);
        const QByteArray name = QFile::encodeName(path);
        return ::chown(name.constData(), owner, owner) == 0 && ::chmod(name.constData(), mode) == 0;
    };
    const auto ownerAndMode = [](const QString& path) {
        struct stat info = {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return QString("none");
        return QString::number(info.st_uid) + " " + QString::number(info.st_mode & 07777, 8);
    };
    const struct
    {
        const char* name;
        const char* at; // the target another user plants a file at
    } cases[] = {{"a file replaced", "Secret.abs"}, {"a new file", "Fresh.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = folder + "/" + c.at;
        for (int plantAt = 1;; ++plantAt) {
            SCOPED_TRACE(plantAt);
            QDir(folder).removeRecursively();
            ASSERT_TRUE(put(secret, "the third user's secret", kThirdUser, 0600));
            QFile::remove(fresh);
            ASSERT_EQ(0, ::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser));
            ASSERT_EQ(0, ::chmod(QFile::encodeName(folder).constData(), 0755));
            int reached = 0;
            bool plantedThere = false;
            TBackupFile restore;
            restore.StopAfterChange = [&](int changes) {
                reached = changes;
                if (changes == plantAt) {
                    // The other user's file takes the target's name, the target kept aside.
                    QFile::rename(target, planted);
                    plantedThere = put(target, "the other user's", kOtherUser, 0666);
                } else if (changes == plantAt + 1 && plantedThere) {
                    QFile::remove(target);
                    QFile::rename(planted, target);
                }
                return false;
            };
            const bool ok = restore.Restore(archive(), folder);
            if (reached < plantAt) {
                EXPECT_TRUE(ok) << restore.ErrorText;
                break;
            }
            TBackupFile::RecoverInterruptedRestore(folder);
            // Whoever owns a file holding the archive's bytes is the one who should.
            for (const QString& path : {secret, fresh, planted}) {
                if (!FileBytes(path).startsWith("archived"))
                    continue;
                const bool theSecret =
                    path == secret || (path == planted && QByteArray(c.at) == "Secret.abs");
                const QString expected = theSecret ? "4343 600" : "65534 660";
                EXPECT_EQ(expected, ownerAndMode(path)) << path.toStdString();
            }
            if (HasFailure())
                return;
        }
    }

    // Another user makes the folder the restore is about to make.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(put(secret, "the third user's secret", kThirdUser, 0600));
    ASSERT_EQ(0, ::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(folder).constData(), 0755));
    const auto theirs = [&] {
        return QDir().mkdir(folder + "/NewDir") &&
               ::chown(QFile::encodeName(folder + "/NewDir").constData(), kOtherUser, kOtherUser) ==
                   0;
    };
    TBackupFile restore;
    restore.StopAfterChange = [&](int changes) {
        if (changes == 2) {
            EXPECT_TRUE(theirs());
        }
        return false;
    };
    EXPECT_FALSE(restore.Restore(archive(), folder));
    EXPECT_TRUE(restore.ErrorText.contains("NewDir: the folder cannot be made: File exists"))
        << restore.ErrorText;
    EXPECT_EQ("65534 755", ownerAndMode(folder + "/NewDir"));
    // And once a restore was killed just before it: its user's start leaves that folder too.
    ASSERT_TRUE(QDir().rmdir(folder + "/NewDir"));
    TBackupFile killed;
    killed.StopAfterChange = [&](int changes) { return changes == 2; };
    EXPECT_FALSE(killed.Restore(archive(), folder));
    ASSERT_TRUE(theirs());
    EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(folder));
    EXPECT_EQ("65534 755", ownerAndMode(folder + "/NewDir"));
    EXPECT_EQ(QStringList(), QDir(folder).entryList({".qyrestore*"}, QDir::Files | QDir::Hidden));
}

// The entries below a folder with each one's owner and mode, the restore's lock file left out:
// it is only the name of a kernel lock in a folder of the superuser's.
std::map<QString, QByteArray> ownedData(const QString& folder)
{
    auto entries = ownedSnapshot(folder);
    std::erase_if(entries,
                  [](const auto& entry) { return entry.first.endsWith(".qyrestore.lck"); });
    return entries;
}

// The files below a folder that hold bytes of an archive and belong to the user given.
QStringList archivedFilesOf(const QString& folder, uid_t user)
{
    QStringList found;
    for (const auto& [name, bytes] : snapshot(folder)) {
        struct stat info = {};
        if (bytes.startsWith("archived") &&
            ::lstat(QFile::encodeName(folder + "/" + name).constData(), &info) == 0 &&
            info.st_uid == user)
            found << name;
    }
    return found;
}

// Makes a folder of the owner and mode given, with its group the owner's.
bool folderOf(const QString& path, uid_t owner, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return QDir().mkpath(path) && ::chown(name.constData(), owner, owner) == 0 &&
           ::chmod(name.constData(), mode) == 0;
}

// Another user who may write the folder that holds the data folder, or the data folder itself,
// puts a folder of his own where the superuser's restore puts its files: at the data folder's
// name once he moved it away, first where none is yet, or at a subfolder's name. The restore
// is refused before anything is written, naming his folder and him, and gives him nothing. A
// data folder of the office's user where no one else may have put it restores as before, its
// new files that user's.
TEST_F(DataFolderRestore, AFolderAnotherUserMayHavePutInPlaceTakesNoFileOfTheSuperusers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to restore into another user's folder";
    ASSERT_NO_FATAL_FAILURE(archiveForOtherUsers(
        {{"QY2010.abs", "archived database"}, {"Sub/Secret.txt", "archived secret"}}));
    const QString share = env.path("share");
    const QString data = share + "/2010DATA";
    // What the other user does, as himself; empty when it was done.
    const auto asHim = [](const std::function<bool()>& work) {
        return inChildProcess([&] {
            if (!becomeTheOtherUser())
                return QStringLiteral("skip: the user cannot be changed");
            return work() ? QString() : QString::fromLocal8Bit(std::strerror(errno));
        });
    };
    const auto moveAwayAndMake = [](const QString& folder) {
        return [folder] {
            const QByteArray name = QFile::encodeName(folder);
            return ::rename(name.constData(), (name + ".moved").constData()) == 0 &&
                   ::mkdir(name.constData(), 0755) == 0;
        };
    };
    const auto make = [](const QString& folder) {
        return [folder] { return ::mkdir(QFile::encodeName(folder).constData(), 0755) == 0; };
    };
    const QString refusedWords =
        ", a folder other users may write, so the superuser's restore puts none of its files in "
        "it; restore as nobody";
    const struct
    {
        const char* name;
        uid_t shareOwner;
        mode_t shareMode;
        gid_t shareGroup;
        uid_t dataOwner;
        mode_t dataMode; // 0: there is no data folder yet
        bool withSub;    // whether the data folder has its subfolder
        std::function<bool()> his;
        QString refused;          // the run's error; empty when it restores
        QString into = QString(); // the folder restored into, when not the data folder
    } cases[] = {
        {"the data folder moved away in a share anyone may write, and his own made at its name", 0,
         0777, 0, 0, 0755, true, moveAwayAndMake(data),
         "The archive cannot be restored: " + QDir::toNativeSeparators(data) +
             " belongs to nobody and stands in " + QDir::toNativeSeparators(share) + refusedWords},
        {"his own data folder made first in a share with the sticky bit", 0, 01777, 0, 0, 0, false,
         make(data),
         "The archive cannot be restored: " + QDir::toNativeSeparators(data) +
             " belongs to nobody and stands in " + QDir::toNativeSeparators(share) + refusedWords},
        {"the data folder moved away in a share his group may write", 0, 02770, kOfficeGroup, 0,
         0755, true, moveAwayAndMake(data),
         "The archive cannot be restored: " + QDir::toNativeSeparators(data) +
             " belongs to nobody and stands in " + QDir::toNativeSeparators(share) + refusedWords},
        {"a subfolder moved away in a data folder anyone may write, and his own made at its name",
         0, 0755, 0, 0, 0777, true, moveAwayAndMake(data + "/Sub"),
         "Cannot write file: " + QDir::toNativeSeparators(data + "/Sub/Secret.txt") + ": " +
             QDir::toNativeSeparators(data + "/Sub") + " belongs to nobody and stands in " +
             QDir::toNativeSeparators(data) + refusedWords},
        {"his own subfolder made first in a data folder with the sticky bit", 0, 0755, 0, 0, 01777,
         false, make(data + "/Sub"),
         "Cannot write file: " + QDir::toNativeSeparators(data + "/Sub/Secret.txt") + ": " +
             QDir::toNativeSeparators(data + "/Sub") + " belongs to nobody and stands in " +
             QDir::toNativeSeparators(data) + refusedWords},
        {"the folder above the data folder moved away in a share anyone may write, and his own "
         "made at its name with a data folder in it",
         0, 0777, 0, 0, 0755, true,
         [&] {
             return moveAwayAndMake(data)() &&
                    ::mkdir(QFile::encodeName(data + "/2010DATA").constData(), 0755) == 0;
         },
         "The archive cannot be restored: " + QDir::toNativeSeparators(data) +
             " belongs to nobody and stands in " + QDir::toNativeSeparators(share) + refusedWords,
         data + "/2010DATA"},
        {"the office user's data folder in a share only the superuser may write", 0, 0755, 0,
         kOtherUser, 0770, true, [] { return true; }, QString()},
        {"the office user's data folder in a share of his own", kOtherUser, 0777, 0, kOtherUser,
         0770, true, [] { return true; }, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(share).removeRecursively();
        ASSERT_TRUE(folderOf(share, c.shareOwner, c.shareMode));
        ASSERT_EQ(0, ::chown(QFile::encodeName(share).constData(), c.shareOwner, c.shareGroup));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(share).constData(), c.shareMode));
        if (c.dataMode) {
            WriteFileBytes(data + "/QY2010.abs", "the office's database");
            if (c.withSub) {
                WriteFileBytes(data + "/Sub/Secret.txt", "the office's secret");
                ASSERT_EQ(0,
                          ::chmod(QFile::encodeName(data + "/Sub/Secret.txt").constData(), 0600));
            }
            ASSERT_TRUE(folderOf(data, c.dataOwner, c.dataMode));
            // The office user's data folder holds his files.
            QDirIterator inside(data, QDir::AllEntries | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
            while (inside.hasNext())
                ASSERT_EQ(0, ::chown(QFile::encodeName(inside.next()).constData(), c.dataOwner,
                                     c.dataOwner));
        }
        ASSERT_EQ(QString(), asHim(c.his));
        const auto before = ownedData(share);
        TBackupFile restore;
        const bool ok = restore.Restore(archive(), c.into.isEmpty() ? data : c.into);
        if (c.refused.isEmpty()) {
            EXPECT_TRUE(ok) << restore.ErrorText;
            EXPECT_EQ((QStringList{"2010DATA/QY2010.abs", "2010DATA/Sub/Secret.txt"}),
                      archivedFilesOf(share, kOtherUser));
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(c.refused, restore.ErrorText);
        EXPECT_EQ(before, ownedData(share));
        EXPECT_EQ(QStringList(), archivedFilesOf(share, kOtherUser));
    }
}

// As the other user, in a child process: empty when the work was done, else why not.
QString asTheOtherUser(const std::function<bool()>& work)
{
    return inChildProcess([&] {
        if (!becomeTheOtherUser())
            return QStringLiteral("skip: the user cannot be changed");
        return work() ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    });
}

// What a user, as become makes the child, may do with a file: "read", "write", both or nothing.
QString whatAUserMayDo(const QString& path, const std::function<bool()>& become)
{
    return inChildProcess([&] {
        if (!become())
            return QStringLiteral("skip: the user cannot be changed");
        QStringList may;
        for (const auto& [how, word] :
             {std::pair{O_RDONLY, "read"}, std::pair{O_WRONLY, "write"}}) {
            const int fd = ::open(QFile::encodeName(path).constData(), how | O_CLOEXEC);
            if (fd >= 0) {
                may << word;
                ::close(fd);
            }
        }
        return may.join(' ');
    });
}

QString whatTheOtherUserMayDo(const QString& path)
{
    return whatAUserMayDo(path, becomeTheOtherUser);
}

// In a data folder of the superuser's that others may write (everyone, the office group, or
// everyone with the sticky bit), another user removes the superuser's file and makes his own at
// its name, or makes it where none is yet. The superuser's restore, which gives a file it
// replaces that file's owner, is refused naming his file and him, and changes nothing; so it is
// when his file takes the place of the one checked after the plan, with its number. Nothing of
// the archive's becomes his.
TEST_F(DataFolderRestore, AnotherUsersFileAtATargetsNameTakesNothingOfTheSuperusersRestore)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to restore as one and act as another user";
    ASSERT_NO_FATAL_FAILURE(
        archiveForOtherUsers({{"Notes.txt", "archived notes"}, {"Secret.abs", "archived secret"}}));
    const QString data = env.path("shared");
    const QString secret = data + "/Secret.abs";
    const auto removeAndMakeHisOwn = [&] {
        const QByteArray name = QFile::encodeName(secret);
        ::unlink(name.constData());
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && ::write(fd, "his own", 7) == 7;
        return fd >= 0 && ::close(fd) == 0 && written;
    };
    const QString refused = "Cannot write file: " + QDir::toNativeSeparators(secret) +
                            ": it belongs to nobody and stands in " +
                            QDir::toNativeSeparators(data) +
                            ", a folder other users may write, so the superuser's restore puts "
                            "no file in its place; restore as nobody";
    const struct
    {
        const char* name;
        mode_t mode;
        gid_t group;
        bool secretThere; // the superuser's file is there before
        bool afterThePlan;
    } cases[] = {
        {"a folder everyone may write", 0777, 0, true, false},
        {"a folder the office group may write", 02770, kOfficeGroup, true, false},
        {"a folder with the sticky bit, the file missing", 01777, 0, false, false},
        {"his file with the number of the one checked, after the plan", 0777, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(data).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(data));
        if (c.secretThere)
            writeRootOnly(secret, "the superuser's secret");
        ASSERT_EQ(0, ::chown(QFile::encodeName(data).constData(), 0, c.group));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(data).constData(), c.mode));
        if (!c.afterThePlan) {
            ASSERT_EQ(QString(), asTheOtherUser(removeAndMakeHisOwn));
        }
        const auto before = ownedData(data);
        TBackupFile restore;
        restore.StopAfterChange = [&](int changes) {
            // The journal is made once every file is checked: his file now stands where the
            // superuser's was, as a number given out again would put it.
            if (c.afterThePlan && changes == 1) {
                EXPECT_EQ(0, ::chown(QFile::encodeName(secret).constData(), kOtherUser,
                                     kOtherUsersGroup));
            }
            return false;
        };
        EXPECT_FALSE(restore.Restore(archive(), data));
        EXPECT_EQ(refused, restore.ErrorText);
        if (!c.afterThePlan) {
            EXPECT_EQ(before, ownedData(data));
            EXPECT_EQ("his own", FileBytes(secret));
        }
        EXPECT_EQ(QStringList(), archivedFilesOf(data, kOtherUser));
        EXPECT_EQ(QStringList(), QDir(data).entryList({".qyrestore*"}, QDir::Files | QDir::Hidden));
    }
}

// In a data folder of the superuser's with the sticky bit, or that everyone may write, another
// user links a file of the superuser's that everyone may read and write (the program's lock
// files are such) at the name of a file the folder lacks. The superuser's restore makes that
// file as it makes a new one: nothing the other user may read or write, and the linked file
// keeps its bytes and mode.
TEST_F(DataFolderRestore, AFileOfTwoNamesLendsNoModeToTheFileRestoredAtOne)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to restore as one and act as another user";
    ASSERT_NO_FATAL_FAILURE(archiveForOtherUsers({{"Secret.abs", "archived secret"}}));
    const QString data = env.path("shared");
    const QString lock = data + "/Session.lck";
    const QString secret = data + "/Secret.abs";
    for (const mode_t mode : {01777, 0777}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        QDir(data).removeRecursively();
        WriteFileBytes(lock, "lock");
        ASSERT_EQ(0, ::chmod(QFile::encodeName(lock).constData(), 0666));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(data).constData(), mode));
        const QString linked = asTheOtherUser([&] {
            return ::link(QFile::encodeName(lock).constData(),
                          QFile::encodeName(secret).constData()) == 0;
        });
        if (linked.startsWith("skip:"))
            GTEST_SKIP() << linked.toStdString();
        ASSERT_EQ(QString(), linked);
        EXPECT_EQ("restored||", restoreReport(archive(), data));
        EXPECT_EQ("archived secret", FileBytes(secret));
        EXPECT_EQ("", whatTheOtherUserMayDo(secret));
        EXPECT_EQ("lock", FileBytes(lock));
        EXPECT_EQ("read write", whatTheOtherUserMayDo(lock));
    }
}

// The office user restores into a folder with the set-group-ID bit that a third user put at the
// data folder's name, his group the folder's: the files and folders the restore adds give that
// group nothing, so a member of it reads none of them. In the office's own such folder, whose
// group the user belongs to, they stay open to the group.
TEST_F(DataFolderRestore, WhatARestoreAddsOpensOnlyToAGroupOfTheUsers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as other users";
    constexpr uid_t kThirdUser = 4343;
    ASSERT_NO_FATAL_FAILURE(archiveForOtherUsers(
        {{"QY2010.abs", "archived database"}, {"Sub/Secret.txt", "archived secret"}}));
    const QString share = env.path("share");
    const QString data = share + "/2010DATA";
    // What a member of a group, and of no other, may read of what the restore made: the files,
    // and the names in the folder it made.
    const auto readByAMemberOf = [&](gid_t group) {
        return inChildProcess([&] {
            const gid_t groups[] = {group};
            if (::setgroups(1, groups) != 0 || ::setresgid(group, group, group) != 0 ||
                ::setresuid(4344, 4344, 4344) != 0)
                return QStringLiteral("skip: the user cannot be changed");
            QStringList read;
            for (const char* name : {"QY2010.abs", "Sub/Secret.txt"})
                if (FileBytes(data + "/" + name).startsWith("archived"))
                    read << name;
            if (const int sub = ::open(QFile::encodeName(data + "/Sub").constData(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                sub >= 0) {
                ::close(sub);
                read << "Sub";
            }
            return read.join(' ');
        });
    };
    const struct
    {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        QString readByTheGroup;
    } cases[] = {
        {"a third user's folder with his group", kThirdUser, kThirdUser, 02777, ""},
        {"the office's folder", 0, kOfficeGroup, 02770, "QY2010.abs Sub/Secret.txt Sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(share).removeRecursively();
        ASSERT_TRUE(folderOf(share, 0, 0755));
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_EQ(0, ::chown(QFile::encodeName(data).constData(), c.owner, c.group));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(data).constData(), c.mode));
        const QString said = inChildProcess([&] {
            if (!becomeTheOtherUser())
                return QStringLiteral("skip: the user cannot be changed");
            return restoreReport(archive(), data);
        });
        ASSERT_EQ("restored||", said);
        for (const char* name : {"QY2010.abs", "Sub", "Sub/Secret.txt"}) {
            struct stat made = {};
            ASSERT_EQ(0, ::stat(QFile::encodeName(data + "/" + name).constData(), &made));
            EXPECT_EQ(kOtherUser, made.st_uid) << name;
        }
        EXPECT_EQ(c.readByTheGroup, readByAMemberOf(c.group));
    }
}

// In a data folder that others may write, a third user removes the office user's file of hers
// alone and makes his own of mode 0666 at its name, or moves there a file of the superuser's that
// everyone may read and write; or, in her folder with the sticky bit, he makes such a file where
// the folder lacks hers. Her restore makes the file it puts at that name as it makes a file it
// adds, open to the folder's group only when she belongs to it, so he neither reads nor writes
// it, also when her own group is his too. A file of her own at the name lends it its mode.
TEST_F(DataFolderRestore, AnOrdinaryUsersRestoreTakesAModeOnlyFromAFileOfHerOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as other users";
    constexpr uid_t kThirdUser = 4343;
    ASSERT_NO_FATAL_FAILURE(archiveForOtherUsers({{"Secret.abs", "archived secret"},
                                                  {"Added.abs", "archived addition"},
                                                  {"Sub/Added.abs", "archived addition"}}));
    const QString data = env.path("shared");
    const QString secret = data + "/Secret.abs";
    const QString lock = data + "/Session.lck";
    // The third user, of his own group or of hers.
    gid_t hisGroup = kThirdUser;
    const auto becomeTheThirdUser = [&hisGroup] {
        return ::setgroups(0, nullptr) == 0 && ::setresgid(hisGroup, hisGroup, hisGroup) == 0 &&
               ::setresuid(kThirdUser, kThirdUser, kThirdUser) == 0;
    };
    enum class His { nothing, fileOfHisOwn, superusersFileMoved };
    // As the third user: her file, if there, removed and his put at its name.
    const auto putHis = [&](His what) {
        return inChildProcess([&] {
            if (!becomeTheThirdUser())
                return QStringLiteral("skip: the user cannot be changed");
            const QByteArray name = QFile::encodeName(secret);
            if (::unlink(name.constData()) != 0 && errno != ENOENT)
                return QStringLiteral("cannot remove her file: ") + qt_error_string(errno);
            if (what == His::superusersFileMoved)
                return ::rename(QFile::encodeName(lock).constData(), name.constData()) == 0
                           ? QString()
                           : QStringLiteral("cannot move the file: ") + qt_error_string(errno);
            ::umask(0);
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            const bool written = fd >= 0 && ::write(fd, "his own", 7) == 7;
            return fd >= 0 && ::close(fd) == 0 && written
                       ? QString()
                       : QStringLiteral("cannot make his file: ") + qt_error_string(errno);
        });
    };
    struct Case
    {
        const char* name;
        uid_t folderOwner;
        mode_t folderMode;
        mode_t hersMode; // her file at the name before; 0 when the folder lacks it
        His his;
        gid_t hisGroup;
        mode_t modeAfter;
        mode_t addedMode; // of the file the restore adds
        QString hisAfter; // what the third user may do with the restored file
    };
    // Her group is the folder's only in her own folder.
    const Case cases[] = {
        {"his file in place of hers, in a folder everyone may write", 0, 0777, 0600,
         His::fileOfHisOwn, kThirdUser, 0600, 0600, ""},
        {"his file in place of hers, he of her own group, in a folder everyone may write", 0, 0777,
         0600, His::fileOfHisOwn, kOtherUsersGroup, 0600, 0600, ""},
        {"the superuser's file moved in place of hers, in a folder everyone may write", 0, 0777,
         0600, His::superusersFileMoved, kThirdUser, 0600, 0600, ""},
        {"his file where her folder with the sticky bit lacks hers", kOtherUser, 01777, 0,
         His::fileOfHisOwn, kThirdUser, 0660, 0660, ""},
        {"her own file, in a folder all may write", 0, 0777, 0644, His::nothing, kThirdUser, 0644,
         0600, "read"},
        {"her own file, in her folder with the sticky bit", kOtherUser, 01777, 0640, His::nothing,
         kThirdUser, 0640, 0660, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hisGroup = c.hisGroup;
        QDir(data).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(data));
        WriteFileBytes(lock, "lock");
        ASSERT_EQ(0, ::chmod(QFile::encodeName(lock).constData(), 0666));
        if (c.hersMode) {
            WriteFileBytes(secret, "her secret");
            const QByteArray hers = QFile::encodeName(secret);
            ASSERT_EQ(0, ::chown(hers.constData(), kOtherUser, kOtherUsersGroup));
            ASSERT_EQ(0, ::chmod(hers.constData(), c.hersMode));
        }
        ASSERT_EQ(0, ::chown(QFile::encodeName(data).constData(), c.folderOwner,
                             c.folderOwner == 0 ? 0 : kOtherUsersGroup));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(data).constData(), c.folderMode));
        if (c.his != His::nothing) {
            ASSERT_EQ(QString(), putHis(c.his));
        }
        const QString said = inChildProcess([&] {
            if (!becomeTheOtherUser())
                return QStringLiteral("skip: the user cannot be changed");
            return restoreReport(archive(), data);
        });
        ASSERT_EQ("restored||", said);
        EXPECT_EQ("archived secret", FileBytes(secret));
        // A file the restore adds is hers, of the group the system gave, open to it only where
        // that is the folder's.
        for (const auto& [path, mode] :
             {std::pair{secret, c.modeAfter}, std::pair{data + "/Added.abs", c.addedMode}}) {
            struct stat after = {};
            ASSERT_EQ(0, ::stat(QFile::encodeName(path).constData(), &after)) << path;
            EXPECT_EQ(kOtherUser, after.st_uid) << path;
            EXPECT_EQ(kOtherUsersGroup, after.st_gid) << path;
            EXPECT_EQ(QString::number(mode, 8), QString::number(after.st_mode & 07777, 8)) << path;
        }
        EXPECT_EQ(c.hisAfter, whatAUserMayDo(secret, becomeTheThirdUser));
        for (const char* added : {"Added.abs", "Sub/Added.abs"})
            EXPECT_EQ("", whatAUserMayDo(data + "/" + added, becomeTheThirdUser)) << added;
    }
}

// Three clerks share the office's folder with the set-group-ID bit, each file one clerk's and
// open to the office's group. Whichever clerk restores, every file stays open to that group:
// her own keeps its mode, and another clerk's is made as a file the restore adds.
TEST_F(DataFolderRestore, TheOfficesFilesStayOpenToItsGroupWhicheverClerkRestores)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as other users";
    const struct
    {
        uid_t user;
        gid_t group;
        const char* file; // the clerk's own file in the folder
    } clerks[] = {{kOtherUser, kOtherUsersGroup, "QY2010.abs"},
                  {kOfficeOwner, kOfficeOwner, "Notes.txt"},
                  {kOfficeClerk, kOfficeClerk, "Payroll.dat"}};
    ASSERT_NO_FATAL_FAILURE(archiveForOtherUsers({{"QY2010.abs", "archived database"},
                                                  {"Notes.txt", "archived notes"},
                                                  {"Payroll.dat", "archived payroll"}}));
    const QString share = env.path("share");
    const QString data = share + "/2010DATA";
    ASSERT_TRUE(folderOf(share, 0, 0755));
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(0, ::chown(QFile::encodeName(data).constData(), 0, kOfficeGroup));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(data).constData(), 02770));
    for (const auto& clerk : clerks) {
        const QString path = data + "/" + clerk.file;
        WriteFileBytes(path, "the office's");
        ASSERT_EQ(0, ::chown(QFile::encodeName(path).constData(), clerk.user, kOfficeGroup));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(path).constData(), 0660));
    }
    for (const auto& restoring : clerks) {
        SCOPED_TRACE(restoring.user);
        const QString said = inChildProcess([&] {
            if (!becomeUser(restoring.user, restoring.group))
                return QStringLiteral("skip: the user cannot be changed");
            return restoreReport(archive(), data);
        });
        ASSERT_EQ("restored||", said);
        for (const auto& clerk : clerks) {
            struct stat after = {};
            ASSERT_EQ(0, ::stat(QFile::encodeName(data + "/" + clerk.file).constData(), &after));
            EXPECT_EQ(kOfficeGroup, after.st_gid) << clerk.file;
            EXPECT_EQ("660", QString::number(after.st_mode & 07777, 8)) << clerk.file;
        }
    }
}

// In a folder every user may write (a data folder, with the sticky bit or without, or the share
// that holds it, with the sticky bit), a clerk makes a folder of his own first, open to all and
// of the office's group, which the user restoring belongs to too, at the name of a subfolder the
// archive restores or of the data folder itself. Her restore is refused before anything is
// written, naming his folder and him, and nothing of the archive's goes into it. His folder of
// his own group, not hers, takes her files hers alone, also in place of a file of hers there
// that others may read, and so does the data folder her restore makes in it, whatever her
// creation mask. In the office's folder, which only its
// group may write, the subfolder another clerk made takes her files as before, open to the
// office's group; a file of hers there keeps its mode and no list his default list names him in.
TEST_F(DataFolderRestore, AFolderAnotherUserMadeFirstWhereEveryUserMayWriteTakesNoFileOfHers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as other users";
    ASSERT_NO_FATAL_FAILURE(archiveForOtherUsers(
        {{"QY2010.abs", "archived database"}, {"Sub/Secret.txt", "archived secret"}}));
    const QString share = env.path("share");
    const QString data = share + "/2010DATA";
    const QString secret = data + "/Sub/Secret.txt";
    const QString clerk = UserName::shownNameOf(kOfficeClerk);
    const auto refused = [&](const QString& folder, const QString& standsIn) {
        return QDir::toNativeSeparators(folder) + " belongs to " + clerk + " and stands in " +
               QDir::toNativeSeparators(standsIn) +
               ", a folder every user may write, so the restore puts none of its files in it; "
               "restore as " +
               clerk;
    };
    struct Case
    {
        const char* name;
        mode_t shareMode;
        mode_t dataMode; // 0: no data folder yet
        gid_t dataGroup;
        QString his;                 // the folder the clerk makes
        mode_t hisMode;              // 0: as the office's folder makes it under umask 007
        gid_t hisGroup;              // the clerk's group as he makes it
        QString refused;             // the run's error; empty when it restores
        mode_t secretMode;           // of the file restored in his folder
        QString clerkMay;            // what the clerk may do with it
        mode_t hersMode = 0;         // her own file at its name in his folder before; 0: none
        bool hisDefaultList = false; // his folder's default list gives him read and write
        QString dataIn;              // where the restore makes the data folder; empty: the share
        mode_t madeDataMode = 0;     // the mode the data folder it makes takes under umask 007
    };
    const Case cases[] = {
        {"a subfolder's name, in a data folder every user may write", 0755, 0777, 0, data + "/Sub",
         02777, kOfficeGroup,
         "Cannot write file: " + QDir::toNativeSeparators(secret) + ": " +
             refused(data + "/Sub", data),
         0, ""},
        {"a subfolder's name, in a data folder with the sticky bit", 0755, 01777, 0, data + "/Sub",
         02777, kOfficeGroup,
         "Cannot write file: " + QDir::toNativeSeparators(secret) + ": " +
             refused(data + "/Sub", data),
         0, ""},
        {"the data folder's name, in a share with the sticky bit", 01777, 0, 0, data, 02777,
         kOfficeGroup, "The archive cannot be restored: " + refused(data, share), 0, ""},
        {"a subfolder's name, his folder of his own group", 0755, 0777, 0, data + "/Sub", 02777,
         kOfficeClerk, QString(), 0600, ""},
        {"her own file others may read, in his folder of his own group", 0755, 0777, 0,
         data + "/Sub", 02777, kOfficeClerk, QString(), 0600, "", 0644},
        {"another clerk's subfolder in the office's folder", 0755, 02770, kOfficeGroup,
         data + "/Sub", 0, kOfficeGroup, QString(), 0660, "read write"},
        {"her own file of her group, his default list naming him, in the office's folder", 0755,
         02770, kOfficeGroup, data + "/Sub", 0, kOfficeGroup, QString(), 0640, "", 0640, true},
        {"the data folder made in his folder of his own group, in a share with the sticky bit",
         01777, 0, 0, share + "/his", 02777, kOfficeClerk, QString(), 0600, "", 0, false,
         share + "/his", 0700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(share).removeRecursively();
        ASSERT_TRUE(folderOf(share, 0, c.shareMode));
        if (c.dataMode) {
            ASSERT_TRUE(QDir().mkpath(data));
            ASSERT_EQ(0, ::chown(QFile::encodeName(data).constData(), 0, c.dataGroup));
            ASSERT_EQ(0, ::chmod(QFile::encodeName(data).constData(), c.dataMode));
        }
        const QString made = inChildProcess([&] {
            if (!becomeUser(kOfficeClerk, c.hisGroup))
                return QStringLiteral("skip: the user cannot be changed");
            ::umask(007);
            const QByteArray his = QFile::encodeName(c.his);
            return ::mkdir(his.constData(), 0777) == 0 &&
                           (!c.hisMode || ::chmod(his.constData(), c.hisMode) == 0)
                       ? QString()
                       : QString::fromLocal8Bit(std::strerror(errno));
        });
        if (made.startsWith("skip:"))
            GTEST_SKIP() << made.toStdString();
        ASSERT_EQ(QString(), made);
        if (c.hersMode) {
            WriteFileBytes(secret, "her secret");
            const QByteArray hers = QFile::encodeName(secret);
            ASSERT_EQ(0, ::chown(hers.constData(), kOtherUser, kOtherUsersGroup));
            ASSERT_EQ(0, ::chmod(hers.constData(), c.hersMode));
        }
        if (c.hisDefaultList) {
            // Owner, the clerk, group and mask all, others nothing.
            const QByteArray list = accessList({{kOwner, 7, kNoId},
                                                {kNamedUser, 6, kOfficeClerk},
                                                {kGroup, 7, kNoId},
                                                {kMask, 7, kNoId},
                                                {kOthers, 0, kNoId}});
            ASSERT_TRUE(putList(c.his, "system.posix_acl_default", list)) << std::strerror(errno);
        }
        const auto before = ownedData(share);
        const QString restoredInto = c.dataIn.isEmpty() ? data : c.dataIn + "/2010DATA";
        const QString restored = restoredInto + "/Sub/Secret.txt";
        const QString said = inChildProcess([&] {
            if (!becomeTheOtherUser())
                return QStringLiteral("skip: the user cannot be changed");
            if (c.madeDataMode)
                ::umask(007);
            return restoreReport(archive(), restoredInto);
        });
        if (c.refused.isEmpty()) {
            ASSERT_EQ("restored||", said);
            const QString dataName = QDir(share).relativeFilePath(restoredInto);
            EXPECT_EQ((QStringList{dataName + "/QY2010.abs", dataName + "/Sub/Secret.txt"}),
                      archivedFilesOf(share, kOtherUser));
            struct stat after = {};
            ASSERT_EQ(0, ::stat(QFile::encodeName(restored).constData(), &after));
            EXPECT_EQ(QString::number(c.secretMode, 8), QString::number(after.st_mode & 07777, 8));
            if (c.madeDataMode) {
                ASSERT_EQ(0, ::stat(QFile::encodeName(restoredInto).constData(), &after));
                EXPECT_EQ(QString::number(c.madeDataMode, 8),
                          QString::number(after.st_mode & 07777, 8));
            }
            EXPECT_EQ(c.clerkMay, whatAUserMayDo(restored, [] {
                          return becomeUser(kOfficeClerk, kOfficeGroup);
                      }));
            if (c.hisDefaultList) {
                EXPECT_EQ(QByteArray(), aclOf(restored));
            }
            continue;
        }
        EXPECT_EQ("failed|" + c.refused + "|", said);
        EXPECT_EQ(before, ownedData(share));
        EXPECT_EQ(QStringList(), archivedFilesOf(share, kOtherUser));
    }
}

// Gives a folder a group from the test's own process while a restore runs in a child that may
// not: the child asks, and waits until it is done.
class GroupGiver
{
public:
    explicit GroupGiver(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        m_ready = ::pipe(m_asked) == 0 && ::pipe(m_done) == 0;
        if (m_ready)
            m_giving = std::thread([this] { serve(); });
    }
    ~GroupGiver()
    {
        if (m_ready) {
            ::close(m_asked[1]);
            m_giving.join();
            for (const int fd : {m_asked[0], m_done[0], m_done[1]})
                ::close(fd);
        }
    }
    GroupGiver(const GroupGiver&) = delete;
    GroupGiver& operator=(const GroupGiver&) = delete;
    bool ready() const { return m_ready; }
    // From the child: the folder's group is group once this returns true.
    bool give(gid_t group) const
    {
        char given = 0;
        return ::write(m_asked[1], &group, sizeof group) == ssize_t(sizeof group) &&
               ::read(m_done[0], &given, 1) == 1 && given == 1;
    }

private:
    void serve()
    {
        gid_t group = 0;
        while (::read(m_asked[0], &group, sizeof group) == ssize_t(sizeof group)) {
            const char given = ::chown(m_folder.constData(), uid_t(-1), group) == 0 ? 1 : 0;
            if (::write(m_done[1], &given, 1) != 1)
                break;
        }
    }

    QByteArray m_folder;
    int m_asked[2] = {-1, -1};
    int m_done[2] = {-1, -1};
    bool m_ready = false;
    std::thread m_giving;
};

// A clerk's folder of his own group at a subfolder's name, in a data folder every user may
// write, takes the restore of a user who is not of that group. While it runs he gives his folder
// the office's group, which she belongs to, until the folder she makes in it is made, then his
// own again before her files are written. Nothing she restores there opens to the office's group.
TEST_F(DataFolderRestore, AGroupAnotherUserGivesHisFolderWhileARestoreRunsOpensNothingOfHers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as other users";
    ASSERT_NO_FATAL_FAILURE(archiveForOtherUsers(
        {{"QY2010.abs", "archived database"}, {"Sub/Deeper/Secret.txt", "archived secret"}}));
    const QString data = env.path("shared");
    const QString his = data + "/Sub";
    ASSERT_TRUE(folderOf(data, 0, 0777));
    ASSERT_TRUE(QDir().mkpath(his));
    ASSERT_EQ(0, ::chown(QFile::encodeName(his).constData(), kOfficeClerk, kOfficeClerk));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(his).constData(), 02777));
    const GroupGiver giver(his);
    ASSERT_TRUE(giver.ready());
    const QString said = inChildProcess([&] {
        if (!becomeTheOtherUser())
            return QStringLiteral("skip: the user cannot be changed");
        TBackupFile restore;
        bool given = false;
        bool takenBack = false;
        restore.StopAfterChange = [&](int) {
            // Once the journal is made, and once the first file of the archive is.
            if (!given)
                given = giver.give(kOfficeGroup);
            else if (!takenBack && !QDir(data)
                                        .entryList({".qyrestore-*.tmp"}, QDir::Files | QDir::Hidden)
                                        .isEmpty())
                takenBack = giver.give(kOfficeClerk);
            return false;
        };
        const bool ok = restore.Restore(archive(), data);
        return (ok ? QStringLiteral("restored|") : QStringLiteral("failed|")) + restore.ErrorText +
               (given ? "|given" : "|") + (takenBack ? "|taken back" : "|");
    });
    if (said.startsWith("skip:"))
        GTEST_SKIP() << said.toStdString();
    ASSERT_EQ("restored||given|taken back", said);
    const auto asAClerk = [] { return becomeUser(kOfficeClerk, kOfficeGroup); };
    EXPECT_EQ("", whatAUserMayDo(his + "/Deeper/Secret.txt", asAClerk));
    struct stat deeper = {};
    ASSERT_EQ(0, ::stat(QFile::encodeName(his + "/Deeper").constData(), &deeper));
    EXPECT_EQ(0u, deeper.st_mode & 077) << QString::number(deeper.st_mode & 07777, 8).toStdString();
}

// A folder of another user on the way to the data folder, or below it, leads only into what he
// owns: his link there to a folder of the superuser's alone, by its path or back up out of his
// folder, and a folder of a third user's in his, never take the superuser's restore into them;
// the run is refused naming both owners and folders, and nothing there is changed. The user's
// own link, and his link among his own folders, restore as before.
TEST_F(DataFolderRestore, ARestoreNeverStepsOutOfAnotherUsersFolderIntoAThirdOwners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to make folders and links of other users";
    constexpr uid_t kThirdUser = 4343;
    const QString source = env.path("source");
    WriteFileBytes(source + "/QY2010.abs", "archived database");
    WriteFileBytes(source + "/Sub/Deeper/Notes.txt", "archived notes");
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(source, {source + "/QY2010.abs", source + "/Sub/Deeper/Notes.txt"},
                              archive()));
    const QString rootOnly = env.path("rootonly");
    WriteFileBytes(rootOnly + "/QY2010.abs", "the superuser's own");
    WriteFileBytes(rootOnly + "/Sub/Deeper/Notes.txt", "the superuser's own");
    ASSERT_EQ(0, ::chmod(QFile::encodeName(rootOnly).constData(), 0700));
    const QString share = env.path("share");
    const QString his = share + "/his";
    const QString data = env.path("2010DATA");
    const auto linkOfHis = [](const QString& target, const QString& link) {
        return QFile::link(target, link) &&
               ::lchown(QFile::encodeName(link).constData(), kOtherUser, kOtherUser) == 0;
    };
    const QString outOfHis = ": a path through another user's folder does not leave his folders";
    const QString intoAThirds =
        ": a path through another user's folder is not followed into a third user's";
    const auto shown = [](const QString& path) { return QDir::toNativeSeparators(path); };
    const struct
    {
        const char* name;
        std::function<bool()> arrange;
        QString restoredInto;
        QString refused; // the error; empty when it restores
        uid_t owner;     // of the files restored
        mode_t shareMode = 0777;
    } cases[] = {
        {"his link to a folder of the superuser's alone, by its path",
         [&] { return linkOfHis(rootOnly, his + "/way"); }, his + "/way",
         "Cannot write file: " + shown(his + "/way") + ": " + shown(his + "/way") +
             " is a link of nobody in " + shown(his) + ", a folder of nobody, to " + rootOnly +
             ", a path from /, which belongs to root" + outOfHis},
        {"his link to a folder of the superuser's alone, up out of his folder",
         [&] { return linkOfHis("../../rootonly", his + "/way"); }, his + "/way",
         "Cannot write file: " + shown(his + "/way") + ": " + shown(his + "/..") +
             " leads out of " + shown(his) + ", a folder of nobody, into " + shown(share) +
             ", which belongs to root" + outOfHis},
        {"a folder of a third user's in his subfolder of the data folder",
         [&] {
             return folderOf(data + "/Sub", kOtherUser, 0755) &&
                    folderOf(data + "/Sub/Deeper", kThirdUser, 0777);
         },
         data,
         "Cannot write file: " + shown(data + "/Sub/Deeper/Notes.txt") + ": " +
             shown(data + "/Sub/Deeper") + " belongs to user 4343 and stands in " +
             shown(data + "/Sub") + ", a folder of nobody" + intoAThirds},
        {"the user's own link in the share", [&] { return QFile::link(data, share + "/mine"); },
         share + "/mine", QString(), 0},
        {"his link among his own folders, in a share only the superuser may write",
         [&] {
             return folderOf(his + "/real", kOtherUser, 0755) && linkOfHis("real", his + "/way");
         },
         his + "/way", QString(), kOtherUser, 0755},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(share).removeRecursively();
        QDir(data).removeRecursively();
        ASSERT_TRUE(folderOf(share, 0, c.shareMode));
        ASSERT_TRUE(folderOf(his, kOtherUser, 0755));
        ASSERT_TRUE(folderOf(data, 0, 0755));
        ASSERT_TRUE(c.arrange());
        const auto rootOnlyBefore = ownedSnapshot(rootOnly);
        const auto dataBefore = ownedData(data);
        TBackupFile restore;
        const bool ok = restore.Restore(archive(), c.restoredInto);
        EXPECT_EQ(rootOnlyBefore, ownedSnapshot(rootOnly));
        if (c.refused.isEmpty()) {
            EXPECT_TRUE(ok) << restore.ErrorText;
            const QString restored = QFileInfo(c.restoredInto).canonicalFilePath();
            EXPECT_EQ("archived notes", FileBytes(restored + "/Sub/Deeper/Notes.txt"));
            EXPECT_EQ((QStringList{"QY2010.abs", "Sub/Deeper/Notes.txt"}),
                      archivedFilesOf(restored, c.owner));
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(c.refused, restore.ErrorText);
        EXPECT_EQ(dataBefore, ownedData(data));
        // Nor does a start open a database there, for the same cause.
        const QString cannotWrite = "Cannot write file: " + shown(c.restoredInto) + ": ";
        if (c.refused.startsWith(cannotWrite)) {
            EXPECT_EQ("The data folder " + shown(c.restoredInto) +
                          " is not opened: " + c.refused.mid(cannotWrite.size()),
                      TBackupFile::RecoverInterruptedRestore(c.restoredInto));
        }
    }
}

// A data folder that is a third user's folder in another user's, reached by its own entry: a
// member of the office whom the system lets write there restores into it as anywhere, every
// file back, while the superuser's restore, which the system's permissions do not hold back,
// puts nothing there and names both folders and their owners.
TEST_F(DataFolderRestore, AThirdUsersFolderInAnotherUsersTakesAMembersRestoreNotTheSuperusers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to make folders of other users";
    constexpr uid_t kThirdUser = 4343;
    const QString source = env.path("source");
    WriteFileBytes(source + "/QY2010.abs", "archived database");
    WriteFileBytes(source + "/Sub/Notes.txt", "archived notes");
    ASSERT_TRUE(TBackupFile().Backup(source, {source + "/QY2010.abs", source + "/Sub/Notes.txt"},
                                     archive()));
    openToOtherUsers(env.path("."), archive());
    const QString his = env.path("share/his");
    const QString data = his + "/thirds";
    ASSERT_TRUE(folderOf(env.path("share"), 0, 0755));
    ASSERT_TRUE(folderOf(his, kOtherUser, 0755));
    ASSERT_TRUE(folderOf(data, kThirdUser, 0777));
    const auto before = ownedData(data);

    TBackupFile restore;
    EXPECT_FALSE(restore.Restore(archive(), data));
    EXPECT_EQ("The archive cannot be restored: " + QDir::toNativeSeparators(data) +
                  " belongs to user 4343 and stands in " + QDir::toNativeSeparators(his) +
                  ", a folder of nobody: a path through another user's folder is not followed "
                  "into a third user's",
              restore.ErrorText);
    EXPECT_EQ(before, ownedData(data));

    const QString said = inChildProcess([&] {
        if (!becomeUser(kOfficeClerk, kOfficeClerk))
            return QStringLiteral("skip: the user cannot be changed");
        TBackupFile member;
        return member.Restore(archive(), data) ? QString() : member.ErrorText;
    });
    if (said.startsWith("skip:"))
        GTEST_SKIP() << said.toStdString();
    EXPECT_EQ(QString(), said);
    EXPECT_EQ((QStringList{"QY2010.abs", "Sub/Notes.txt"}), archivedFilesOf(data, kOfficeClerk));
}

// Another user of a data folder without the sticky bit moves a scratch file of the superuser's
// restore aside just before its rename, for the first file or once one is in place, and puts a
// file, a link to a file of the superuser's alone or a named pipe of his at its name: the restore
// stops naming the file and puts the folder back, and nothing of his takes a file's place.
TEST_F(DataFolderRestore, AScratchFileAnotherUserTookOverIsNeverPutInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as another user";
    const QString source = env.path("source");
    const QStringList names = {"Old.txt", "New.txt"};
    QStringList list;
    for (const QString& name : names) {
        list << source + "/" + name;
        WriteFileBytes(list.constLast(), "archived " + name.toUtf8());
    }
    ASSERT_TRUE(TBackupFile().Backup(source, list, archive()));
    const QString secret = env.path("rootonly/Secret.txt");
    writeRootOnly(secret, "the superuser's own");
    openToOtherUsers(env.path(""), archive());
    int number = 0;
    for (const TakeOver& takeOver : takeOvers()) {
        for (int takenOver = 1; takenOver <= int(names.size()); ++takenOver) {
            SCOPED_TRACE(
                QStringLiteral("%1, rename %2").arg(takeOver.name).arg(takenOver).toStdString());
            const QString shared = env.path("shared" + QString::number(++number));
            WriteFileBytes(shared + "/Old.txt", "the file the restore replaces");
            ASSERT_TRUE(shareAsTheCaseSays(shared, takeOver));
            const auto before = dataOf(shared);

            TBackupFile restore;
            int renames = 0;
            QString scratch;
            QString said = "the hook never ran";
            restore.BeforeRename = [&](const QString& path) {
                if (++renames != takenOver)
                    return;
                scratch = path;
                said = takeOverAsTheOtherUser(path, shared + "/moved", takeOver.what, secret);
            };
            EXPECT_FALSE(restore.Restore(archive(), shared));
            if (said.startsWith("skip:"))
                GTEST_SKIP() << said.toStdString();
            EXPECT_EQ("", said);
            const QString target = shared + "/" + names[takenOver - 1];
            EXPECT_EQ("Cannot write file: " + QDir::toNativeSeparators(target) +
                          ": its scratch file " + scratch +
                          " was replaced by another file before it took its place",
                      restore.ErrorText);
            // His own stays at the scratch name, where he put it, and the file he moved
            // aside where he moved it; everything else is as it was.
            auto after = dataOf(shared);
            after.erase(QFileInfo(scratch).fileName());
            after.erase("moved");
            EXPECT_EQ(before, after);
            EXPECT_EQ("the superuser's own", FileBytes(secret));
        }
    }
}

// Puts bytes in place of a file's, keeping the file itself (its inode and birth) and its mode.
void rewriteInPlace(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    ASSERT_EQ(0, ::lstat(name.constData(), &info));
    ASSERT_EQ(0, ::chmod(name.constData(), 0600));
    const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ssize_t(bytes.size()), ::write(fd, bytes.constData(), size_t(bytes.size())));
    ::close(fd);
    ASSERT_EQ(0, ::chmod(name.constData(), info.st_mode & 07777));
}

// A journal cut short anywhere, or with one bit changed, at any change of a restore, is never
// carried out in part. The start either refuses it, keeping it and the folder as they are (and
// shut while the journal's stage says the renames began), or, where the cut came while its plan
// was first written and nothing was made yet, removes it and opens the folder as it was. The
// journal is changed in place, so it stays the very file its run made.
TEST_F(DataFolderRestore, AJournalCutShortOrChangedIsNeverCarriedOutInPart)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    const auto restored = snapshot(data());
    const auto arrange = [&] {
        WriteFileBytes(data() + "/QY2010.abs", "changed since the backup");
        QDir(data() + "/Sub").removeRecursively();
    };
    arrange();
    const auto before = snapshot(data());
    const QString journal = data() + "/.qyrestore.journal";
    std::map<QString, QByteArray> beforeListed;
    // Each entry as the file system keeps it (which file, its size, its last change), cheaper
    // to take thousands of times than the bytes.
    const auto withoutJournal = [&] {
        std::map<QString, QByteArray> entries;
        QDirIterator it(data(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat info = {};
            ::lstat(QFile::encodeName(path).constData(), &info);
            entries[QDir(data()).relativeFilePath(path)] =
                QByteArray::number(quint64(info.st_ino)) + ' ' + QByteArray::number(info.st_size) +
                ' ' + QByteArray::number(info.st_mtim.tv_sec) + '.' +
                QByteArray::number(info.st_mtim.tv_nsec);
        }
        entries.erase(".qyrestore.journal");
        entries.erase(".qyrestore.lck");
        return entries;
    };
    // The variants of a journal: cut at every ninth length, then one bit changed in every
    // thirteenth byte.
    constexpr qsizetype kCutStep = 9;
    constexpr qsizetype kFlipStep = 13;
    const auto variantsOf = [](const QByteArray& whole) {
        return (whole.size() + kCutStep - 1) / kCutStep +
               (whole.size() + kFlipStep - 1) / kFlipStep;
    };
    const auto variant = [](const QByteArray& whole, qsizetype i) {
        const qsizetype cuts = (whole.size() + kCutStep - 1) / kCutStep;
        if (i < cuts)
            return whole.left(i * kCutStep);
        QByteArray changed = whole;
        const qsizetype at = (i - cuts) * kFlipStep;
        changed[at] = char(changed[at] ^ (1 << (at % 8)));
        return changed;
    };
    beforeListed = withoutJournal();
    int refused = 0, refusedHalfRestored = 0, removed = 0;
    for (int stopAt = 1;; ++stopAt) {
        SCOPED_TRACE(stopAt);
        const auto stop = [&] {
            TBackupFile restore;
            bool stopped = false;
            restore.StopAfterChange = [&](int changes) { return stopped = changes == stopAt; };
            const bool ok = restore.Restore(archive(), data());
            EXPECT_EQ(!stopped, ok) << restore.ErrorText;
            return stopped;
        };
        if (!stop())
            break;
        auto cut = withoutJournal();
        for (qsizetype i = 0; QFileInfo::exists(journal); ++i) {
            const QByteArray whole = FileBytes(journal);
            if (i >= variantsOf(whole)) {
                rewriteInPlace(journal, whole);
                break;
            }
            SCOPED_TRACE(i);
            struct stat info = {};
            ASSERT_EQ(0, ::lstat(QFile::encodeName(journal).constData(), &info));
            rewriteInPlace(journal, variant(whole, i));
            bool halfRestored = false;
            const QString said = TBackupFile::RecoverInterruptedRestore(data(), &halfRestored);
            if (QFileInfo::exists(journal)) {
                EXPECT_NE("", said);
                EXPECT_EQ(cut, withoutJournal());
                if ((info.st_mode & 07777) == 0700) {
                    EXPECT_TRUE(halfRestored) << "between the renames";
                    ++refusedHalfRestored;
                }
                ++refused;
                rewriteInPlace(journal, whole);
            } else {
                // Only a plan that nothing was made of yet is removed.
                EXPECT_EQ("", said);
                EXPECT_FALSE(halfRestored);
                EXPECT_EQ(beforeListed, withoutJournal());
                ++removed;
                if (HasFailure() || !stop())
                    return;
                cut = withoutJournal();
            }
            if (HasFailure())
                return;
        }
        // The journal whole again is carried out.
        EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data()));
        const auto after = snapshot(data());
        EXPECT_TRUE(after == before || after == restored);
        arrange();
        beforeListed = withoutJournal();
        if (HasFailure())
            return;
    }
    EXPECT_GT(refusedHalfRestored, 0);
    EXPECT_GT(removed, 0);
    EXPECT_GT(refused, removed);
}

// A restore of the user's own left between its renames that cannot be undone now (the lock file
// refused), or only in part, leaves the folder half restored: the start says so and its files are
// not opened, so no work is keyed into files that the undo replaces later. A journal of the first
// kind, which tied nothing to its run, is not carried out, and the folder stays shut.
TEST_F(DataFolderRestore, AFolderLeftHalfRestoredIsNotOpenedUntilItIsPutBack)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(
        data(), {data() + "/exact.dat", data() + "/QY2010.abs", data() + "/Sub/Random.BIN"},
        archive()));
    WriteFileBytes(data() + "/exact.dat", "changed since the backup");
    WriteFileBytes(data() + "/QY2010.abs", "changed since the backup");
    QFile::remove(data() + "/Sub/Random.BIN");
    const auto before = snapshot(data());
    const QString journal = data() + "/.qyrestore.journal";
    const auto stopBetweenRenames = [&] {
        TBackupFile restore;
        restore.StopAfterChange = [&](int) {
            return FileBytes(data() + "/exact.dat") == QByteArray(16384, 'x');
        };
        ASSERT_FALSE(restore.Restore(archive(), data()));
        ASSERT_NE(before, snapshot(data()));
    };

    stopBetweenRenames();
    const QString lock = data() + "/.qyrestore.lck";
    ASSERT_TRUE(QFile::link(env.path("elsewhere"), lock));
    bool halfRestored = false;
    EXPECT_EQ("A restore of the data folder " + QDir::toNativeSeparators(data()) +
                  " was cut short and cannot be undone now: " + QDir::toNativeSeparators(lock) +
                  ": a link stands in the place of the lock file" +
                  filesLeftBeside(data(), restoresFilesIn(data())),
              TBackupFile::RecoverInterruptedRestore(data(), &halfRestored));
    EXPECT_TRUE(halfRestored);
    QFile::remove(lock);
    halfRestored = false;
    EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data(), &halfRestored));
    EXPECT_FALSE(halfRestored);
    EXPECT_EQ(before, snapshot(data()));

    // The same left by a journal of the first kind.
    stopBetweenRenames();
    QByteArray first;
    for (const QByteArray& line : FileBytes(journal).split('\n')) {
        QList<QByteArray> parts = line.split(' ');
        if (line.startsWith("QY2010"))
            first += "QY2010 RESTORE JOURNAL 1 2049:" + parts.constLast() + '\n';
        else if (line.startsWith("D ") || line.startsWith("F "))
            first += parts.mid(0, parts.size() - 1).join(' ') + '\n';
    }
    WriteFileBytes(journal, first);
    const auto cut = snapshot(data());
    halfRestored = false;
    EXPECT_EQ(notCarriedOut(data(), kEarlierKind, true) +
                  filesLeftBeside(data(), restoresFilesIn(data())),
              TBackupFile::RecoverInterruptedRestore(data(), &halfRestored));
    EXPECT_TRUE(halfRestored);
    EXPECT_EQ(cut, snapshot(data()));
}

// A journal that another user renames away while the restore runs, and puts back later, names
// nothing afterwards: the restore empties its journal through its own descriptor whenever it
// ends, so the user's next start changes nothing of what the user did since.
TEST_F(DataFolderRestore, AJournalMovedAwayAndPutBackChangesNothing)
{
    WriteFileBytes(data() + "/NewDir/new.txt", "archived");
    TBackupFile backup;
    ASSERT_TRUE(
        backup.Backup(data(), {data() + "/NewDir/new.txt", data() + "/exact.dat"}, archive()));
    const QString journal = data() + "/.qyrestore.journal";
    const QString away = data() + "/Sub/moved.journal";
    for (int moveAt = 1;; ++moveAt) {
        SCOPED_TRACE(moveAt);
        QDir(data() + "/NewDir").removeRecursively();
        WriteFileBytes(data() + "/exact.dat", "changed since the backup");
        bool moved = false;
        TBackupFile restore;
        restore.StopAfterChange = [&](int changes) {
            if (changes == moveAt)
                moved = QFile::rename(journal, away);
            return false;
        };
        const bool ok = restore.Restore(archive(), data());
        if (!moved) {
            EXPECT_TRUE(ok) << restore.ErrorText;
            break;
        }
        // The user's work since, then the journal put back.
        QDir().mkpath(data() + "/NewDir");
        WriteFileBytes(data() + "/NewDir/new.txt", "keyed since");
        WriteFileBytes(data() + "/exact.dat", "keyed since");
        ASSERT_TRUE(QFile::rename(away, journal));
        const auto since = dataOf(data());
        EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data()));
        auto after = dataOf(data());
        EXPECT_EQ(0u, after.erase(".qyrestore.journal"));
        auto expected = since;
        expected.erase(".qyrestore.journal");
        EXPECT_EQ(expected, after);
        if (HasFailure())
            return;
    }
}

// The journal is one file from the restore's first change to its last, written whole before the
// first scratch file is made and then changed only in place: its cost grows with the files, not
// with their square.
TEST_F(DataFolderRestore, TheJournalIsOneFileWrittenWholeBeforeAnyScratchFile)
{
    const QString many = env.path("many");
    QStringList list;
    for (int i = 0; i < 200; ++i) {
        list << many + QStringLiteral("/F%1.dat").arg(i);
        WriteFileBytes(list.constLast(), QByteArray::number(i));
    }
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(many, list, archive()));
    const QString folder = env.path("restored");
    for (const QString& file : list.mid(0, 100))
        WriteFileBytes(folder + "/" + QFileInfo(file).fileName(), "there before");
    struct Seen
    {
        ino_t journal;
        off_t size;
        int scratch;
    };
    std::vector<Seen> seen;
    TBackupFile restore;
    restore.StopAfterChange = [&](int) {
        struct stat journal = {};
        if (::lstat(QFile::encodeName(folder + "/.qyrestore.journal").constData(), &journal) != 0)
            journal = {};
        seen.push_back(
            {journal.st_ino, journal.st_size,
             int(QDir(folder).entryList({".qyrestore-*.tmp"}, QDir::Files | QDir::Hidden).size())});
        return false;
    };
    ASSERT_TRUE(restore.Restore(archive(), folder)) << restore.ErrorText;
    ASSERT_GT(seen.size(), 400u);
    const Seen& plan = seen[1];
    EXPECT_GT(plan.size, 200 * 40);
    EXPECT_EQ(0, plan.scratch);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        if (seen[i].journal == 0 || seen[i].size == 0)
            continue; // emptied and removed at the end
        EXPECT_EQ(plan.journal, seen[i].journal);
        EXPECT_EQ(plan.size, seen[i].size);
    }
    EXPECT_EQ(QStringList(), QDir(folder).entryList({".qyrestore*"}, QDir::Files | QDir::Hidden));
}

// An archive made while a restore's own files stood in the folder restores: each such entry is
// left with its line, every other file is restored. A start also removes the drafts that
// journals of the first kind left beside them, the user's own only.
TEST_F(DataFolderRestore, TheRestoresOwnNamesAreNeverRestoredNorLeftBehind)
{
    WriteFileBytes(data() + "/.qyrestore-5c0ffee.jnl", "a draft of a journal");
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), {data() + "/.qyrestore-5c0ffee.jnl", data() + "/exact.dat"},
                              archive()));
    QFile::remove(data() + "/.qyrestore-5c0ffee.jnl");
    WriteFileBytes(data() + "/exact.dat", "changed since the backup");
    TBackupFile restore;
    QStringList left, errors;
    restore.OnNotRestored = [&](const QString& line) { left << line; };
    restore.OnError = [&](int, const QString& text) { errors << text; };
    EXPECT_TRUE(restore.Restore(archive(), data())) << restore.ErrorText;
    EXPECT_EQ(QStringList{QDir::toNativeSeparators(data() + "/.qyrestore-5c0ffee.jnl") +
                          " not restored.  The name is kept for the restore's own files."},
              left);
    EXPECT_EQ(QStringList(), errors);
    EXPECT_EQ(1, restore.FilesDone);
    EXPECT_EQ(QByteArray(16384, 'x'), FileBytes(data() + "/exact.dat"));
    EXPECT_EQ(QStringList(), QDir(data()).entryList({".qyrestore*"}, QDir::Files | QDir::Hidden));

    WriteFileBytes(data() + "/.qyrestore-1.jnl", "the user's own draft");
    WriteFileBytes(data() + "/.qyrestore-2.jnl", "another user's draft");
    if (::geteuid() == 0) {
        ASSERT_EQ(0, ::chown(QFile::encodeName(data() + "/.qyrestore-2.jnl").constData(),
                             kOtherUser, kOtherUsersGroup));
    }
    EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data()));
    EXPECT_EQ(::geteuid() == 0 ? QStringList{".qyrestore-2.jnl"} : QStringList(),
              QDir(data()).entryList({".qyrestore*"}, QDir::Files | QDir::Hidden));
}

// The journal names its folder and the files it replaced so that it stays its user's own when
// the folder's disk comes back under another device number: a restore killed at any change is
// put back at the next start after the disk was mounted through another loop device.
TEST_F(DataFolderRestore, AJournalStaysItsUsersOwnOnTheDiskMountedThroughAnotherDevice)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to mount a disk image";
    const QString image = env.path("disk.img");
    const QString mountPoint = env.path("mnt");
    QDir().mkpath(mountPoint);
    {
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(16 * 1024 * 1024));
    }
    const auto run = [](const QString& command) {
        return std::system((command + " >/dev/null 2>&1").toLocal8Bit().constData()) == 0;
    };
    if (!run("mkfs.ext4 -q -F " + image))
        GTEST_SKIP() << "mkfs.ext4 is not there";
    // Each kill in a child of its own mount namespace, so no mount outlives the test.
    const QString said = inChildProcess([&]() -> QString {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return "skip: no mount namespace";
        // The device in use stays attached while the next is taken, so the two differ.
        QString current;
        const auto attach = [&]() -> QString {
            QFile out(env.path("loop.txt"));
            const QString command =
                "losetup -f --show " + image + " 2>/dev/null >" + out.fileName();
            if (std::system(command.toLocal8Bit().constData()) != 0 ||
                !out.open(QIODevice::ReadOnly))
                return QString();
            const QString device = QString::fromLocal8Bit(out.readAll()).trimmed();
            if (!current.isEmpty())
                run("losetup -d " + current);
            return current = device;
        };
        const auto detach = qScopeGuard([&] {
            ::umount(QFile::encodeName(mountPoint).constData());
            if (!current.isEmpty())
                run("losetup -d " + current);
        });
        const auto mountThrough = [&](const QString& device) {
            return !device.isEmpty() &&
                   ::mount(QFile::encodeName(device).constData(),
                           QFile::encodeName(mountPoint).constData(), "ext4", 0, nullptr) == 0;
        };
        if (const QString device = attach(); !mountThrough(device))
            return "skip: the disk image cannot be mounted here: " + device + ": " +
                   std::strerror(errno);
        const QString folder = mountPoint + "/data";
        QStringList list;
        for (const char* name : {"Notes.txt", "QY2010.abs", "NewDir/new.txt"}) {
            list << folder + "/" + name;
            WriteFileBytes(list.constLast(), QByteArray("archived ") + name);
        }
        const QString bck = env.path("BACKUP/disk.BCK");
        TBackupFile backup;
        if (!backup.Backup(folder, list, bck))
            return "the backup failed";
        QStringList faults;
        for (int stopAt = 1;; ++stopAt) {
            QDir(folder + "/NewDir").removeRecursively();
            for (const QString& file : list.mid(0, 2))
                WriteFileBytes(file, "changed since the backup");
            const auto before = snapshot(folder);
            TBackupFile restore;
            restore.StopAfterChange = [&](int changes) { return changes == stopAt; };
            if (restore.Restore(bck, folder))
                break;
            // The disk comes back through another device.
            struct stat was = {};
            struct stat now = {};
            ::stat(QFile::encodeName(folder).constData(), &was);
            if (::umount(QFile::encodeName(mountPoint).constData()) != 0 || !mountThrough(attach()))
                return "the disk cannot be mounted again";
            ::stat(QFile::encodeName(folder).constData(), &now);
            if (was.st_dev == now.st_dev)
                return "the device number stayed the same";
            const QString warning = TBackupFile::RecoverInterruptedRestore(folder);
            const auto after = snapshot(folder);
            auto restored = before;
            for (const QString& file : list) {
                const QString name = QDir(folder).relativeFilePath(file);
                restored[name] = "archived " + name.toUtf8();
            }
            restored["NewDir"] = "<folder>";
            if (!warning.isEmpty() || (after != before && after != restored))
                faults << QStringLiteral("killed at %1: %2").arg(stopAt).arg(warning);
        }
        return faults.join('\n');
    });
    if (said.startsWith("skip:"))
        GTEST_SKIP() << said.toStdString();
    EXPECT_EQ("", said);
}

// A file of the user's holding text another user chose (a restore writes one from an archive
// that took the other user's file along), renamed to the journal's name by that user in a
// folder without the sticky bit: the start refuses it in words and carries out nothing of it,
// whichever kind of journal its text is written as, a copy of a journal its run made included.
// The superuser's start leaves a file of another user's in that user's private folder.
TEST_F(DataFolderRestore, AJournalThatIsNotTheFileItsRunMadeIsNeverCarriedOut)
{
    using Stage = RestoreJournal::Stage;
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    const bool superuser = ::geteuid() == 0;
    const QString victim = data() + "/dpriv/Report.txt";
    WriteFileBytes(victim, "another user's report");
    if (superuser) {
        ASSERT_EQ(0, ::chown(QFile::encodeName(victim).constData(), kOtherUser, kOtherUsersGroup));
        ASSERT_EQ(0, ::chown(QFile::encodeName(data() + "/dpriv").constData(), kOtherUser,
                             kOtherUsersGroup));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(data() + "/dpriv").constData(), 0700));
    }
    struct stat folder = {};
    ASSERT_EQ(0, ::stat(QFile::encodeName(data()).constData(), &folder));
    const QByteArray here = QByteArray::number(quint64(folder.st_ino));
    const QByteArray victimInode = QByteArray::number(quint64(inodeOf(victim)));
    // A journal this user's run made, elsewhere, whose text is copied.
    const QString elsewhere = env.path("elsewhere");
    QDir().mkpath(elsewhere);
    writeJournal(elsewhere, {}, {{.temp = "dpriv/.qyrestore-1.tmp", .target = "dpriv/Report.txt"}},
                 Stage::renaming, {}, {victim});
    const QByteArray copied = FileBytes(elsewhere + "/.qyrestore.journal");
    const struct
    {
        const char* name;
        QByteArray text;
        QString why;
    } cases[] = {
        {"of the first kind",
         "QY2010 RESTORE JOURNAL 1 " + QByteArray::number(quint64(folder.st_dev)) + ':' + here +
             "\nF dpriv/.qyrestore-1.tmp dpriv/Report.txt *\n",
         kEarlierKind},
        {"of the second kind",
         "QY2010 RESTORE JOURNAL 2 R " + here + "\nF dpriv/.qyrestore-1.tmp dpriv/Report.txt * * " +
             victimInode.rightJustified(20, '0') + "\n",
         kEarlierKind},
        {"of the third kind, whose notes held inode numbers alone",
         "QY2010 RESTORE JOURNAL 3 R " + here + " 1 2.000000003 64 " + QByteArray(64, 'a') +
             " 0\nF dpriv/.qyrestore-1.tmp dpriv/Report.txt * " +
             victimInode.rightJustified(28, '0') + "\n",
         "it was written by an earlier version of the program, which knew the files its run "
         "made by their inode numbers alone"},
        {"a copy of a journal its run made", copied, kNotItsFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(data() + "/Notes.txt", c.text);
        ASSERT_TRUE(QFile::rename(data() + "/Notes.txt", data() + "/.qyrestore.journal"));
        const auto before = snapshot(data());
        bool halfRestored = false;
        EXPECT_EQ(notCarriedOut(data(), c.why, true),
                  TBackupFile::RecoverInterruptedRestore(data(), &halfRestored));
        EXPECT_TRUE(halfRestored) << "its mode shows no stage";
        EXPECT_EQ(before, snapshot(data()));
        EXPECT_EQ("another user's report", FileBytes(victim));
        const QString refused = restoreReport(archive(), data());
        EXPECT_TRUE(refused.startsWith("failed|" + notCarriedOut(data(), c.why, true)))
            << refused.toStdString();
        QFile::remove(data() + "/.qyrestore.journal");
    }
}

// A journal its run made names as made what was there before it (an inode number that went to
// another file since): the undo removes only what was born after its journal.
TEST_F(DataFolderRestore, AnUndoRemovesOnlyWhatWasBornAfterItsJournal)
{
    using Stage = RestoreJournal::Stage;
    QDir().mkpath(data() + "/Kept");
    const auto before = snapshot(data());
    writeJournal(data(), {"Kept"}, {{.temp = ".qyrestore-1.tmp", .target = "exact.dat"}},
                 Stage::renaming, {data() + "/Kept"}, {data() + "/exact.dat"});
    TBackupFile::RecoverInterruptedRestore(data());
    auto after = snapshot(data());
    after.erase(".qyrestore.journal");
    EXPECT_EQ(before, after);
}

// On a file system that keeps no birth time a restore still runs, and puts the folder back
// itself when it fails; but a start cannot know a journal left by a run cut short as that
// run's own, so it refuses the journal with words, carries out nothing and keeps the journal,
// and does not open a folder that may be half restored.
TEST_F(DataFolderRestore, AJournalOnAFileSystemWithoutBirthTimesIsRefusedWithWords)
{
    RestoreJournal::BirthTimesUnknown = true;
    const auto known = qScopeGuard([] { RestoreJournal::BirthTimesUnknown = false; });
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    WriteFileBytes(data() + "/QY2010.abs", "changed since the backup");
    const auto before = dataOf(data());
    {
        TBackupFile failing;
        failing.LoggedStations = [asked = 0]() mutable { return ++asked == 2 ? 1 : 0; };
        EXPECT_FALSE(failing.Restore(archive(), data()));
        EXPECT_EQ(TBackupFile::OtherUsersRefusal(), failing.ErrorText);
        EXPECT_EQ(before, dataOf(data()));
    }
    const QString why = "the file system keeps no birth time of its files, so the journal cannot "
                        "be known as its run's own";
    const struct
    {
        const char* name;
        mode_t mode; // the journal's mode where the run is cut short
        bool halfRestored;
    } cases[] = {
        {"while writing its files", 0400, false},
        {"between its renames", 0700, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(data() + "/.qyrestore.journal");
        TBackupFile restore;
        restore.StopAfterChange = [&](int) { return journalMode(data()) == c.mode; };
        EXPECT_FALSE(restore.Restore(archive(), data()));
        const auto cut = dataOf(data());
        // Between the renames the restore's files stand, and are named; stopped as it begins to
        // write them, there are none yet.
        const QStringList named = restoresFilesIn(data());
        EXPECT_EQ(c.halfRestored, !named.isEmpty());
        bool halfRestored = false;
        EXPECT_EQ(notCarriedOut(data(), why, c.halfRestored) +
                      (named.isEmpty() ? QString() : filesLeftBeside(data(), named)),
                  TBackupFile::RecoverInterruptedRestore(data(), &halfRestored));
        EXPECT_EQ(c.halfRestored, halfRestored);
        EXPECT_EQ(cut, dataOf(data()));
        EXPECT_TRUE(QFileInfo::exists(data() + "/.qyrestore.journal"));
    }
}

// After a kill between the renames, the journal moved away (by another user, say): the restore's
// files keep the folder shut, named with their owner, and a restore asked meanwhile is refused
// with the same words, until the journal is put back, whose undo then puts the folder back.
TEST_F(DataFolderRestore, FilesOfARestoreWithoutItsJournalKeepTheFolderShut)
{
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    WriteFileBytes(data() + "/QY2010.abs", "changed since the backup");
    WriteFileBytes(data() + "/Sub/Random.BIN", "changed since the backup");
    const auto before = snapshot(data());
    TBackupFile restore;
    restore.StopAfterChange = [&](int) {
        return FileBytes(data() + "/QY2010.abs") != before.at("QY2010.abs");
    };
    ASSERT_FALSE(restore.Restore(archive(), data()));
    const QString journal = data() + "/.qyrestore.journal";
    const QString away = env.path("away.journal");
    ASSERT_TRUE(QFile::rename(journal, away));
    const auto cut = dataOf(data());
    QStringList named;
    for (const auto& [name, bytes] : cut)
        if (QFileInfo(name).fileName().startsWith(".qyrestore-"))
            named << QDir::toNativeSeparators(data() + "/" + name) + " of " +
                         UserName::nameOf(::geteuid());
    ASSERT_GE(named.size(), 2);
    bool halfRestored = false;
    const QString words = leftWithoutJournal(data(), named);
    EXPECT_EQ(words, TBackupFile::RecoverInterruptedRestore(data(), &halfRestored));
    EXPECT_TRUE(halfRestored);
    EXPECT_EQ("failed|" + words + "|", restoreReport(archive(), data()));
    EXPECT_EQ(cut, dataOf(data()));

    ASSERT_TRUE(QFile::rename(away, journal));
    halfRestored = false;
    EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data(), &halfRestored));
    EXPECT_FALSE(halfRestored);
    EXPECT_EQ(before, snapshot(data()));
}

// After a kill between the renames, whatever is put at the journal's name in its place (the
// journal moved away) or the journal changed to name another folder, the restore's files keep
// the folder shut: every start refuses, says what stands at the name, names the files with their
// owner and what ends the refusal, and changes nothing; a restore asked meanwhile is refused with
// the same words. The journal put back is carried out.
TEST_F(DataFolderRestore, FilesOfARestoreKeepTheFolderShutWhateverStandsAtTheJournalsName)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    const auto arrange = [&] {
        WriteFileBytes(data() + "/QY2010.abs", "changed since the backup");
        WriteFileBytes(data() + "/Sub/Random.BIN", "changed since the backup");
    };
    arrange();
    const auto before = snapshot(data());
    const QString native = QDir::toNativeSeparators(data());
    const QString journal = data() + "/.qyrestore.journal";
    const QString shownJournal = QDir::toNativeSeparators(journal);
    const QByteArray journalName = QFile::encodeName(journal);
    const QString away = env.path("away.journal");
    const bool superuser = ::geteuid() == 0;
    // A file at the journal's name, of the owner and mode given.
    const auto putFile = [&](const QByteArray& bytes, uid_t owner, mode_t mode) {
        WriteFileBytes(journal, bytes);
        return ::chown(journalName.constData(), owner, owner) == 0 &&
               ::chmod(journalName.constData(), mode) == 0;
    };
    // The journal's text with the field of its head given changed: the stage letter set, or the
    // last digit of a number turned.
    const auto changedHead = [](QByteArray text, int field, char letter) {
        qsizetype at = 0;
        for (int i = 0; i < field; ++i)
            at = text.indexOf(' ', at) + 1;
        if (letter != 0) {
            text[at] = letter;
        } else {
            const qsizetype last = text.indexOf(' ', at) - 1;
            text[last] = char('0' + (text[last] - '0' + 1) % 10);
        }
        return text;
    };
    constexpr int kStageField = 4;
    constexpr int kFolderField = 5;
    const QString removeIt = "A restore of the data folder " + native +
                             " was cut short and cannot be undone: " + shownJournal + ": ";
    const QString copied = "it is not the file its restore made, and may hold another user's text";
    struct Case
    {
        const char* name;
        bool journalMoved; // else the journal itself is changed in place
        bool anotherUsers; // needs the superuser
        std::function<bool()> put;
        QString said; // what the start says stands at the journal's name
    };
    const Case cases[] = {
        {"a link to the journal", true, false, [&] { return QFile::link(away, journal); },
         removeIt + "a link stands in its place; remove it"},
        {"a fifo", true, false, [&] { return ::mkfifo(journalName.constData(), 0600) == 0; },
         removeIt + "something not a file stands in its place; remove it"},
        {"a folder", true, false, [&] { return QDir().mkdir(journal); },
         removeIt + "something not a file stands in its place; remove it"},
        {"a copy of the journal of the user's, mode 0400", true, false,
         [&] { return putFile(changedHead(FileBytes(away), kStageField, 'W'), ::geteuid(), 0400); },
         notCarriedOut(data(), copied, false)},
        {"a copy of the journal of the user's, mode 0500", true, false,
         [&] { return putFile(changedHead(FileBytes(away), kStageField, 'W'), ::geteuid(), 0500); },
         notCarriedOut(data(), copied, false)},
        {"a copy of the journal of the user's, mode 01600", true, false,
         [&] {
             return putFile(changedHead(FileBytes(away), kStageField, 'W'), ::geteuid(), 01600);
         },
         notCarriedOut(data(), copied, false)},
        {"an empty file of the user's, mode 0400", true, false,
         [&] { return putFile(QByteArray(), ::geteuid(), 0400); },
         notCarriedOut(data(), "it is damaged", false)},
        {"a journal of an earlier kind", true, false,
         [&] { return putFile("QY2010 RESTORE JOURNAL 2 W 12\n", ::geteuid(), 0400); },
         notCarriedOut(data(), kEarlierKind, false)},
        {"the journal with one digit of its folder changed", false, false,
         [&] {
             rewriteInPlace(journal, changedHead(FileBytes(journal), kFolderField, 0));
             return !HasFatalFailure();
         },
         removeIt + "it was written for another folder. Removing " + shownJournal +
             " ends the refusal of restores into the folder"},
        {"another user's file, mode 0400", true, true,
         [&] { return putFile("unread", kOtherUser, 0400); }, cutShortBy(data(), "nobody")},
        {"another user's file, mode 0500", true, true,
         [&] { return putFile("unread", kOtherUser, 0500); }, finishedBy(data(), "nobody")},
        {"another user's file, mode 01600", true, true,
         [&] { return putFile("unread", kOtherUser, 01600); }, cutShortBy(data(), "nobody")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.anotherUsers && !superuser)
            continue; // only the superuser makes files of another user's
        TBackupFile restore;
        restore.StopAfterChange = [&](int) {
            return FileBytes(data() + "/QY2010.abs") != before.at("QY2010.abs");
        };
        ASSERT_FALSE(restore.Restore(archive(), data()));
        const QByteArray whole = FileBytes(journal);
        if (c.journalMoved) {
            ASSERT_TRUE(QFile::rename(journal, away));
        }
        ASSERT_TRUE(c.put());
        const auto cut = snapshot(data());
        const QStringList named = restoresFilesIn(data());
        ASSERT_GE(named.size(), 2);
        const QString words = c.said + filesLeftBeside(data(), named);
        bool halfRestored = false;
        EXPECT_EQ(words, TBackupFile::RecoverInterruptedRestore(data(), &halfRestored));
        EXPECT_TRUE(halfRestored);
        EXPECT_EQ("failed|" + words + "|", restoreReport(archive(), data()));
        EXPECT_EQ(cut, snapshot(data()));

        // The journal back in its place is carried out.
        if (c.journalMoved) {
            ASSERT_EQ(0, ::remove(journalName.constData()));
            ASSERT_TRUE(QFile::rename(away, journal));
        } else {
            rewriteInPlace(journal, whole);
        }
        halfRestored = false;
        EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data(), &halfRestored));
        EXPECT_FALSE(halfRestored);
        EXPECT_EQ(before, snapshot(data()));
        if (HasFailure())
            return;
        arrange();
    }
}

// Moves what make made at a path aside (beside it, under another name) until the file system
// gives the one it makes the inode number wanted, as it gives out a freed number again; then
// removes what was moved aside. False when the number does not come within the bound.
bool madeWithInodeNumber(const QString& path, ino_t wanted, const std::function<void()>& make)
{
    constexpr int kTries = 4000;
    QStringList aside;
    bool taken = false;
    for (int i = 0; i < kTries && !taken; ++i) {
        make();
        taken = inodeOf(path) == wanted;
        if (!taken) {
            aside << path + ".held" + QString::number(i);
            if (!QFile::rename(path, aside.constLast()))
                break;
        }
    }
    for (const QString& held : aside)
        ::remove(QFile::encodeName(held).constData());
    return taken;
}

// After a kill between the renames, the restore's new file, the file it put in place of another,
// or a folder it made, is removed, and another one saved at its name takes its inode number:
// the start leaves that one as it is and names it (the file replaced waiting where the restore
// put it), as does each start after, and puts the rest of the folder back.
TEST_F(DataFolderRestore, AFileThatTakesTheNumberOfOneTheRestoreMadeIsLeftAsItIs)
{
    if (!KeepsBirthTimes(env.path(".")))
        GTEST_SKIP() << kNoBirthTimes;
    WriteFileBytes(data() + "/New.txt", "archived new");
    WriteFileBytes(data() + "/NewDir/new.txt", "archived in a new folder");
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(
        data(), files + QStringList{data() + "/New.txt", data() + "/NewDir/new.txt"}, archive()));
    const auto arrange = [&] {
        QFile::remove(data() + "/New.txt");
        QDir(data() + "/NewDir").removeRecursively();
        WriteFileBytes(data() + "/exact.dat", "changed since the backup");
    };
    arrange();
    const auto before = dataOf(data());
    const struct
    {
        const char* name;
        const char* path;
        bool folder;
        const char* said; // after the path
    } cases[] = {
        {"a file the restore added", "New.txt", false,
         ": another file came in its place; it is left as it is"},
        {"a file the restore replaced", "exact.dat", false,
         ": another file came in its place; the file the restore replaced waits at "},
        {"a folder the restore made", "NewDir", true,
         ": the folder was moved or replaced while the restore ran"},
    };
    QStringList notReproduced;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = data() + "/" + c.path;
        TBackupFile restore;
        restore.StopAfterChange = [&](int) {
            return journalMode(data()) == 0700 && QFileInfo::exists(data() + "/New.txt") &&
                   QFileInfo::exists(data() + "/NewDir/new.txt") &&
                   FileBytes(data() + "/exact.dat") == QByteArray(16384, 'x');
        };
        ASSERT_FALSE(restore.Restore(archive(), data()));
        const ino_t made = inodeOf(path);
        ASSERT_NE(ino_t(0), made);
        if (c.folder) {
            ASSERT_TRUE(QDir(path).removeRecursively());
        } else {
            ASSERT_TRUE(QFile::remove(path));
        }
        const bool reused = madeWithInodeNumber(path, made, [&] {
            if (c.folder)
                QDir().mkdir(path);
            else
                WriteFileBytes(path, "another user's work");
        });
        if (reused) {
            // Where the journal says the file replaced waits.
            QString aside;
            for (const QByteArray& line : FileBytes(data() + "/.qyrestore.journal").split('\n'))
                if (line.startsWith("F ") && line.split(' ').value(2) == c.path)
                    aside = QString::fromUtf8(line.split(' ').value(3));
            bool halfRestored = false;
            const QString said = TBackupFile::RecoverInterruptedRestore(data(), &halfRestored);
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path) + c.said))
                << said.toStdString();
            EXPECT_TRUE(halfRestored);
            EXPECT_EQ(made, inodeOf(path));
            if (c.folder) {
                EXPECT_TRUE(QFileInfo(path).isDir());
            } else {
                EXPECT_EQ("another user's work", FileBytes(path));
            }
            auto after = dataOf(data());
            EXPECT_EQ(1u, after.erase(".qyrestore.journal"));
            after.erase(c.path);
            // The file replaced waits where the restore put it, and is named.
            if (QString(c.path) == "exact.dat") {
                ASSERT_TRUE(aside.endsWith(".old")) << aside.toStdString();
                EXPECT_EQ("changed since the backup", after[aside]);
                EXPECT_TRUE(said.contains(QDir::toNativeSeparators(data() + "/" + aside)));
                after.erase(aside);
            }
            auto expected = before;
            expected.erase(c.path);
            EXPECT_EQ(expected, after);
            // Each start after says the same and changes nothing.
            const auto once = dataOf(data());
            EXPECT_EQ(said, TBackupFile::RecoverInterruptedRestore(data()));
            EXPECT_EQ(once, dataOf(data()));
        } else {
            notReproduced << c.name;
        }
        // Once that one is moved away, the next start puts the rest back.
        if (c.folder)
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
        EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data()));
        EXPECT_EQ(before, dataOf(data()));
        if (HasFailure())
            return;
        arrange();
    }
    if (!notReproduced.isEmpty())
        GTEST_SKIP() << "the file system gave no freed inode number again for: "
                     << notReproduced.join(", ").toStdString();
}

// A restore that makes many folders works at the usual soft limit of descriptors (here a
// quarter of it, with a quarter of the folders); where the hard limit leaves too few, the run
// fails with the system's words, puts the folder back and blames no other user.
TEST_F(DataFolderRestore, ARestoreOfManyFoldersAtTheUsualDescriptorLimit)
{
    const QString many = env.path("many");
    QStringList list;
    for (int i = 0; i < 500; ++i) {
        list << many + QStringLiteral("/D%1/F.dat").arg(i);
        WriteFileBytes(list.constLast(), QByteArray::number(i));
    }
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(many, list, archive()));
    const QString target = env.path("restored");
    QDir().mkpath(target);
    const QString said = inChildProcess([&] {
        const rlimit usual{.rlim_cur = 256, .rlim_max = RLIM_INFINITY};
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        const rlimit lowered{.rlim_cur = std::min(usual.rlim_cur, limit.rlim_cur),
                             .rlim_max = limit.rlim_max};
        if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0)
            return QStringLiteral("skip: the limit cannot be lowered");
        TBackupFile restore;
        const bool ok = restore.Restore(archive(), target);
        return (ok ? QStringLiteral("restored ") : QStringLiteral("failed ")) +
               QString::number(restore.FilesDone) + " " + restore.ErrorText;
    });
    EXPECT_EQ("restored 500 ", said);
    EXPECT_EQ(snapshot(many), snapshot(target));

    QDir(target).removeRecursively();
    QDir().mkpath(target);
    const QString tooFew = inChildProcess([&] {
        const rlimit low{.rlim_cur = 64, .rlim_max = 64};
        if (::setrlimit(RLIMIT_NOFILE, &low) != 0)
            return QStringLiteral("skip: the limit cannot be lowered");
        TBackupFile restore;
        return (restore.Restore(archive(), target) ? QStringLiteral("restored|")
                                                   : QStringLiteral("failed|")) +
               restore.ErrorText;
    });
    EXPECT_TRUE(tooFew.startsWith("failed|")) << tooFew.toStdString();
    EXPECT_TRUE(tooFew.endsWith(": Too many open files")) << tooFew.toStdString();
    EXPECT_FALSE(tooFew.contains("another folder")) << tooFew.toStdString();
    EXPECT_EQ(QStringList(), QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                    QDir::Hidden | QDir::System))
        << tooFew.toStdString();
}

// While a restore holds the folder's lock, whatever its stage (checking its targets before its
// journal exists, its journal made, written, its files written, between its renames, done), a
// start on another station does not open the folder and names the user whose restore runs; so
// does a restore asked meanwhile. The restore then ends as it would have.
TEST_F(DataFolderRestore, NoStationOpensTheFolderWhileARestoreRunsInIt)
{
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    openToOtherUsers(env.path("."), archive());
    const bool superuser = ::geteuid() == 0;
    if (superuser) {
        ASSERT_EQ(0, ::chmod(QFile::encodeName(data()).constData(), 0777));
    }
    const QString me = UserName::nameOf(::geteuid());
    const struct
    {
        const char* name;
        int change; // 0: while it checks its targets
    } points[] = {{"checking its targets", 0}, {"its journal made", 1},     {"its plan written", 2},
                  {"writing its files", 5},    {"between its renames", 12}, {"done", 20}};
    for (const auto& point : points) {
        SCOPED_TRACE(point.name);
        WriteFileBytes(data() + "/QY2010.abs", "changed since the backup");
        int reached[2], release[2];
        ASSERT_EQ(0, ::pipe(reached));
        ASSERT_EQ(0, ::pipe(release));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool waited = false;
            const auto wait = [&] {
                if (waited)
                    return;
                waited = true;
                char byte = 0;
                (void)!::write(reached[1], "r", 1);
                (void)!::read(release[0], &byte, 1);
            };
            TBackupFile restore;
            restore.OnRestoreFile = [&](const QString&, qint32, bool&) {
                if (point.change == 0)
                    wait();
            };
            restore.StopAfterChange = [&](int changes) {
                if (changes == point.change)
                    wait();
                return false;
            };
            const bool ok = restore.Restore(archive(), data());
            ::_exit(ok && waited ? 0 : 1);
        }
        ::close(reached[1]);
        ::close(release[0]);
        char byte = 0;
        ASSERT_EQ(1, ::read(reached[0], &byte, 1));
        const QString said = inChildProcess([&] {
            if (superuser && !becomeTheOtherUser())
                return QStringLiteral("skip: the user cannot be changed");
            bool halfRestored = false;
            const QString warning = TBackupFile::RecoverInterruptedRestore(data(), &halfRestored);
            return warning + (halfRestored ? "|not opened|" : "|opened|") +
                   restoreReport(archive(), data());
        });
        const QString words = runningBy(data(), me);
        // A restore asked meanwhile is refused with the start's words, before the archive is read.
        EXPECT_EQ(words + "|not opened|failed|" + words + "|", said);
        (void)!::write(release[1], "g", 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ::close(reached[0]);
        ::close(release[1]);
        EXPECT_EQ(QByteArray(16384, 'x'), FileBytes(data() + "/exact.dat"));
        EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data()));
    }
}

// The restore asks who is logged in before it reads the archive, and again once it holds the
// folder's lock and before its first rename: a station that logged in since the click fails the
// run with the words of the refusal at the click, and the folder is as it was.
TEST_F(DataFolderRestore, ARestoreRunsOnlyWhileNoOtherStationIsLoggedIn)
{
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    WriteFileBytes(data() + "/QY2010.abs", "changed since the backup");
    const auto before = snapshot(data());
    for (int loggedAt = 1; loggedAt <= 4; ++loggedAt) {
        SCOPED_TRACE(loggedAt);
        TBackupFile restore;
        int asked = 0;
        bool renamed = false;
        restore.LoggedStations = [&] {
            renamed = renamed || FileBytes(data() + "/QY2010.abs") != before.at("QY2010.abs");
            return ++asked >= loggedAt ? 1 : 0;
        };
        QStringList errors;
        restore.OnError = [&](int, const QString& text) { errors << text; };
        const bool ok = restore.Restore(archive(), data());
        EXPECT_FALSE(renamed) << "asked after a rename";
        if (loggedAt > 3) {
            EXPECT_TRUE(ok) << restore.ErrorText;
            EXPECT_EQ(3, asked);
            break;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(TBackupFile::OtherUsersRefusal(), restore.ErrorText);
        EXPECT_EQ(QStringList{TBackupFile::OtherUsersRefusal()}, errors);
        EXPECT_EQ(before, snapshot(data()));
    }
}

// Who is logged in is read from the database's session table. A database that cannot be read
// (not a database, or busy) is not taken for one where no one is logged in: the restore is
// refused, at the click and while it runs, with the file and the database engine's words rather
// than blaming other users.
TEST_F(DataFolderRestore, ARestoreRefusedForADatabaseThatCannotBeReadSaysWhy)
{
    const QString folder = env.path("stations");
    QDir().mkpath(folder);
    const auto databaseOf = [&](const QString& file, const QStringList& statements) {
        const QString connection = "stations-" + file;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
            db.setDatabaseName(folder + "/" + file);
            EXPECT_TRUE(db.open());
            for (const QString& statement : statements)
                EXPECT_TRUE(QSqlQuery(db).exec(statement)) << statement.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return folder + "/" + file;
    };
    const QString garbage = folder + "/garbage.abs";
    WriteFileBytes(garbage, QByteArray(4096, 'x'));
    const QString notADatabase = QDir::toNativeSeparators(garbage) + ": file is not a database";
    const struct
    {
        const char* name;
        QString file;
        int count;
        QString cause;
    } cases[] = {
        {"no file", folder + "/none.abs", 0, ""},
        {"no session table", databaseOf("old.abs", {"CREATE TABLE Clients (Id INTEGER)"}), 0, ""},
        {"two stations",
         databaseOf("two.abs", {"CREATE TABLE ActiveUsers (Station TEXT)",
                                "INSERT INTO ActiveUsers VALUES ('A')",
                                "INSERT INTO ActiveUsers VALUES ('B')"}),
         2, ""},
        {"no one", databaseOf("none.abs", {"CREATE TABLE activeusers (Station TEXT)"}), 0, ""},
        {"not a database", garbage, -1, notADatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StationsLoggedIn loggedIn = LoggedStationsIn(c.file);
        EXPECT_EQ(c.count, loggedIn.count);
        EXPECT_EQ(c.cause, loggedIn.cause);
    }

    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive()));
    WriteFileBytes(data() + "/QY2010.abs", "changed since the backup");
    const auto before = snapshot(data());
    TBackupFile restore;
    restore.LoggedStations = [&] { return LoggedStationsIn(garbage); };
    EXPECT_FALSE(restore.Restore(archive(), data()));
    const QString words =
        "The archive cannot be restored: who is using Quillary cannot be read from " + notADatabase;
    EXPECT_EQ(words, restore.ErrorText);
    EXPECT_EQ(words, TBackupFile::StationsRefusal(LoggedStationsIn(garbage)));
    EXPECT_EQ(TBackupFile::OtherUsersRefusal(), TBackupFile::StationsRefusal(2));
    EXPECT_EQ(before, snapshot(data()));
}

} // namespace

namespace {

// Two starts that check the folder at the same moment share its restore lock: neither is told
// that a restore runs. The system holds the first inside its check, with the lock taken, while
// the second checks.
TEST_F(DataFolderRestore, TwoStartsCheckingAtOnceNeverRefuseEachOther)
{
    const int watch = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
    if (watch < 0)
        GTEST_SKIP() << "needs the superuser, to hold opens: " << std::strerror(errno);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    ASSERT_EQ(0,
              ::fanotify_mark(watch, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_ONDIR | FAN_EVENT_ON_CHILD,
                              AT_FDCWD, QFile::encodeName(data()).constData()))
        << std::strerror(errno);
    struct Start
    {
        pid_t pid = -1;
        int said = -1; // what its check said, once it ends
    };
    const auto start = [&] {
        int report[2];
        if (::pipe(report) != 0)
            return Start{};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(report[0]);
            bool half = false;
            const QByteArray said = (TBackupFile::RecoverInterruptedRestore(data(), &half) +
                                     (half ? " (half restored)" : ""))
                                        .toUtf8();
            (void)!::write(report[1], said.constData(), size_t(said.size()));
            ::_exit(0);
        }
        ::close(report[1]);
        return Start{.pid = pid, .said = report[0]};
    };
    const auto said = [](const Start& start) {
        QByteArray text;
        char buffer[4096];
        for (ssize_t n; start.said >= 0 && (n = ::read(start.said, buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        ::close(start.said);
        return QString::fromUtf8(text);
    };
    const auto ended = [](pid_t pid) {
        int status = 0;
        return pid <= 0 || ::waitpid(pid, &status, WNOHANG) != 0;
    };
    const auto allow = [watch](int fd) {
        fanotify_response allowed{.fd = fd, .response = FAN_ALLOW};
        (void)!::write(watch, &allowed, sizeof allowed);
        ::close(fd);
    };
    int held = -1; // the first start's first opening of a folder: inside its check
    // Lets every opening through but that one, until done says so (20 seconds at most).
    const auto serve = [&](pid_t holding, const std::function<bool()>& done) {
        for (int round = 0; round < 400 && !done(); ++round) {
            pollfd ready{.fd = watch, .events = POLLIN, .revents = 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            alignas(fanotify_event_metadata) char buffer[4096];
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = n; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                struct stat opened = {};
                if (event->fd < 0)
                    continue;
                if (held < 0 && event->pid == holding && ::fstat(event->fd, &opened) == 0 &&
                    S_ISDIR(opened.st_mode))
                    held = event->fd;
                else
                    allow(event->fd);
            }
        }
    };
    const Start first = start();
    ASSERT_GT(first.pid, 0);
    serve(first.pid, [&] { return held >= 0 || ended(first.pid); });
    const bool firstHeld = held >= 0;
    const Start second = firstHeld ? start() : Start{};
    serve(-1, [&] { return ended(second.pid); });
    const QString secondSaid = said(second);
    if (held >= 0)
        allow(held);
    serve(-1, [&] { return ended(first.pid); });
    ASSERT_TRUE(firstHeld) << "the first start never opened a folder in its check";
    EXPECT_EQ("", secondSaid);
    EXPECT_EQ("", said(first));
}

// While a start holds its check, a restore waits a moment and is then refused with words that
// name a check, not a restore; a start that finds a restore running is still refused with the
// name of its user.
TEST_F(DataFolderRestore, ARestoreAndAStartsCheckKeepEachOtherOut)
{
    // Another process takes and drops many locks all along, as on a busy station.
    const LockChurn churn(env.path("others"));
    ASSERT_TRUE(churn.running());
    const OnOneProcessor apart(OnOneProcessor::Which::last);
    TBackupFile backup;
    ASSERT_TRUE(backup.Backup(data(), files, archive())) << backup.ErrorText;
    const auto before = snapshot(data());
    {
        std::unique_ptr<FileInUseLock> checking;
        EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data(), nullptr, {}, &checking));
        ASSERT_TRUE(checking && checking->held());
        EXPECT_EQ("", TBackupFile::RecoverInterruptedRestore(data())) << "checks share the lock";
        TBackupFile restore;
        EXPECT_FALSE(restore.Restore(archive(), data()));
        EXPECT_EQ("The archive cannot be restored into " + QDir::toNativeSeparators(data()) +
                      " while another station is starting Quillary on the folder or backing it "
                      "up.\r\nTry again when it is done",
                  restore.ErrorText);
    }
    EXPECT_EQ(before, snapshot(data())) << "nothing restored, and the last check's lock file gone";
    const FileInUseLock restoring(data() + "/.qyrestore");
    ASSERT_TRUE(restoring.held());
    std::unique_ptr<FileInUseLock> checking;
    bool halfRestored = false;
    EXPECT_EQ(runningBy(data(), UserName::nameOf(::geteuid())),
              TBackupFile::RecoverInterruptedRestore(data(), &halfRestored, {}, &checking));
    EXPECT_TRUE(halfRestored);
    EXPECT_FALSE(checking) << "no check is held while a restore runs";
}

} // namespace
