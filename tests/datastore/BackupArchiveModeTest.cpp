#include "BackupArchiveFixture.h"
#include "datastore/BackupArchive.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QScopeGuard>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>
#include <vector>

// Who may read the archive a backup writes: it takes the access a new file gets, known with or
// without /proc, and opens to its group or to others only where they could reach and read every
// file it holds, through every folder above the data folder too. Where the system will not name
// the archive written without a name, it still takes its name, whole.

// A namespace of its own: the tests of one program are compiled together.
namespace archivemodetest {

using namespace backuptest;

QString octal(mode_t mode)
{
    return QString::number(mode & 07777, 8);
}

// The permission bits of a file, in octal; "none" when it is not there.
QString modeOf(const QString& path)
{
    struct stat info = {};
    return ::lstat(encoded(path).constData(), &info) == 0 ? octal(info.st_mode) : "none";
}

// Every entry of a folder, hidden ones included.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

// Hides /proc from this (child) process, as on a system without it mounted; true when hidden.
bool hideProc()
{
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("none", "/proc", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0 &&
           !QFileInfo::exists("/proc/self/status");
}

// The user a case runs as: the superuser, or one without privileges (another user when the
// tests run as the superuser, else the user running them).
enum class As { superuser, ordinaryUser };
const char* nameOf(As as)
{
    return as == As::superuser ? "as the superuser" : "as an ordinary user";
}
// The users a case can run as here: the superuser only when the tests run as the superuser.
std::vector<As> usersHere()
{
    if (::geteuid() == 0)
        return {As::superuser, As::ordinaryUser};
    std::cout << "[ note ] " << nameOf(As::superuser) << " left out: not run as the superuser\n";
    return {As::ordinaryUser};
}
// Whether the child could become the user; false notes a case left out.
bool become(As as)
{
    if (as == As::superuser)
        return ::geteuid() == 0;
    return ::geteuid() != 0 || becomeTheOtherUser();
}

// A backup in a child process, as the user, under the creation mask given: the archive's mode,
// or why the backup failed.
QString backUpAs(As as, mode_t mask, const std::function<void(TBackupFile&)>& setUp,
                 const QString& folder, const QStringList& files, const QString& archive,
                 bool withoutProc = false)
{
    return inChildProcess([&] {
        const bool hidden = withoutProc && ::geteuid() == 0 && hideProc();
        if (withoutProc && ::geteuid() == 0 && !hidden)
            std::cout << "[ note ] /proc could not be hidden: only the backup's own switch\n";
        if (!become(as))
            return QStringLiteral("skip: cannot become the user");
        ::umask(mask);
        TBackupFile backup;
        if (setUp)
            setUp(backup);
        if (!backup.Backup(folder, files, archive))
            return "failed: " + backup.ErrorText;
        return modeOf(archive);
    });
}

// A fixture whose folders every user may pass, with a data folder every user may read whatever
// the creation mask, and a shared folder with the sticky bit for the archives.
class BackupArchiveMode : public BackupArchive
{
protected:
    void SetUp() override
    {
        BackupArchive::SetUp();
        ASSERT_EQ(0, ::chmod(encoded(env.path("")).constData(), 0755));
        openTree(data());
        ASSERT_TRUE(QDir().mkpath(shared()));
        ASSERT_EQ(0, ::chmod(encoded(shared()).constData(), 01777));
    }
    QString shared() const { return env.path("shared"); }
    // Every folder below a folder, and it, 0755; every file 0644.
    static void openTree(const QString& folder)
    {
        ASSERT_EQ(0, ::chmod(encoded(folder).constData(), 0755));
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            ASSERT_EQ(0, ::chmod(encoded(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644));
        }
    }
};

// Under each creation mask, with /proc and without it (where the tests may, truly hidden from
// the backup), for the superuser and an ordinary user, an archive of files that everyone reads
// gets the access a new file gets; on a file system that makes no file without a name too,
// where without /proc nothing wider than the owner's alone is assumed.
TEST_F(BackupArchiveMode, TheArchiveTakesTheCreationMaskWithOrWithoutProc)
{
    const struct
    {
        const char* name;
        mode_t mask;
        bool withProc;
        bool unnamedFiles;
        mode_t expected;
    } cases[] = {
        {"umask 077, with /proc", 077, true, true, 0600},
        {"umask 077, without /proc", 077, false, true, 0600},
        {"umask 002, with /proc", 002, true, true, 0664},
        {"umask 002, without /proc", 002, false, true, 0664},
        {"umask 022, with /proc", 022, true, true, 0644},
        {"umask 022, without /proc", 022, false, true, 0644},
        {"no file without a name, umask 002, with /proc", 002, true, false, 0664},
        {"no file without a name, umask 002, without /proc", 002, false, false, 0600},
        {"no file without a name, umask 077, with /proc", 077, true, false, 0600},
    };
    int number = 0;
    for (const As as : usersHere()) {
        SCOPED_TRACE(nameOf(as));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const QString named = shared() + "/MASK" + QString::number(++number) + ".BCK";
            const QString said = backUpAs(
                as, c.mask,
                [&](TBackupFile& backup) {
                    backup.ProcMounted = c.withProc;
                    backup.UnnamedFiles = c.unnamedFiles;
                },
                data(), files, named, !c.withProc);
            if (said.startsWith("skip:"))
                GTEST_SKIP() << said.toStdString();
            EXPECT_EQ(octal(c.expected), said);
            EXPECT_TRUE(TBackupFile().Verify(named));
        }
    }
}

// An archive opens to its group, or to others, only where each of them could read every file
// it holds and pass every folder on the way to it, the folders above the data folder included.
// Each is judged as the system judges him: a member of a file's or folder's group by its group
// bits, even where others' are wider.
TEST_F(BackupArchiveMode, TheArchiveOpensToAClassOnlyWhereItCouldReadEveryFile)
{
    const struct
    {
        const char* name;
        mode_t above;        // the folder the data folder stands in
        const char* changed; // a file or folder below the data folder, if any
        mode_t changedMode;
        bool anotherGroup; // the changed file is of a group the archive's is not
        mode_t mask;
        mode_t expected;
    } cases[] = {
        {"a data folder in a folder of the user's alone", 0700, nullptr, 0, false, 022, 0600},
        {"a data folder in a folder its group may pass", 0750, nullptr, 0, false, 022, 0640},
        {"a data folder in a folder everyone may pass", 0711, nullptr, 0, false, 022, 0644},
        {"a data folder in a folder others may pass, its group not", 0701, nullptr, 0, false, 022,
         0604},
        {"a file of its owner alone", 0755, "exact.dat", 0600, false, 022, 0600},
        {"a file its group may read, others not", 0755, "exact.dat", 0640, false, 022, 0640},
        {"a file others may read, its group not", 0755, "exact.dat", 0604, false, 022, 0604},
        {"a folder its group may enter, others not", 0755, "Sub/Deeper", 0750, false, 022, 0640},
        // The archive's list shows the names that such a folder hides.
        {"a folder everyone may pass but only its owner list", 0755, "Sub/Deeper", 0711, false, 022,
         0600},
        {"a folder everyone may pass, its group list", 0755, "Sub", 0751, false, 022, 0640},
        {"a file its group may read, under umask 002", 0755, "exact.dat", 0660, false, 002, 0660},
        {"a file its group may read, under umask 077", 0755, "exact.dat", 0640, false, 077, 0600},
        {"a file of another group, which only that group may read", 0755, "exact.dat", 0640, true,
         022, 0600},
        {"a file of another group, which everyone may read", 0755, "exact.dat", 0644, true, 022,
         0644},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.anotherGroup && ::geteuid() != 0) {
            std::cout << "[ note ] " << c.name << " left out: not run as the superuser\n";
            continue;
        }
        const QString above = env.path("above" + QString::number(++number));
        const QString folder = above + "/2010DATA";
        ASSERT_TRUE(QDir().mkpath(folder));
        const QStringList listed = [&] {
            const mode_t mask = ::umask(022);
            const auto restoreMask = qScopeGuard([mask] { ::umask(mask); });
            return makeDataFolder(folder);
        }();
        openTree(folder);
        ASSERT_EQ(0, ::chmod(encoded(above).constData(), c.above));
        if (c.changed) {
            const QByteArray changed = encoded(folder + "/" + c.changed);
            if (c.anotherGroup) {
                ASSERT_EQ(0, ::chown(changed.constData(), uid_t(-1), kOfficeGroup));
            }
            ASSERT_EQ(0, ::chmod(changed.constData(), c.changedMode));
        }
        const QString named = shared() + "/CLASS" + QString::number(number) + ".BCK";
        const mode_t mask = ::umask(c.mask);
        TBackupFile backup;
        const bool ok = backup.Backup(folder, listed, named);
        ::umask(mask);
        ASSERT_TRUE(ok) << backup.ErrorText;
        EXPECT_EQ(octal(c.expected), modeOf(named));
    }
}

// A file or folder with an access list shows the list's mask as its group's bits: its group
// may have less, and a user the list names may be refused what others are allowed. The archive
// opens to its group then only as its mode says, and to others only when every entry allows.
TEST_F(BackupArchiveMode, AFileOrFolderWithAnAccessListOpensTheArchiveToNoOneItCouldRefuse)
{
    const struct
    {
        const char* name;
        const char* changed;
        QByteArray list;
        mode_t expected;
    } cases[] = {
        {"a file whose group may not read it, behind a mask that may", "exact.dat",
         accessList({{kOwner, 6, kNoId},
                     {kNamedUser, 4, kOtherUser},
                     {kGroup, 0, kNoId},
                     {kMask, 4, kNoId},
                     {kOthers, 0, kNoId}}),
         0600},
        {"a file everyone may read but a user it names", "exact.dat",
         accessList({{kOwner, 6, kNoId},
                     {kNamedUser, 0, kOtherUser},
                     {kGroup, 4, kNoId},
                     {kMask, 4, kNoId},
                     {kOthers, 4, kNoId}}),
         0600},
        {"a file everyone may read, a user it names too", "exact.dat",
         accessList({{kOwner, 6, kNoId},
                     {kNamedUser, 6, kOtherUser},
                     {kGroup, 4, kNoId},
                     {kMask, 6, kNoId},
                     {kOthers, 4, kNoId}}),
         0604},
        {"a folder whose group may not enter it, behind a mask that may", "Sub/Deeper",
         accessList({{kOwner, 7, kNoId},
                     {kNamedUser, 5, kOtherUser},
                     {kGroup, 0, kNoId},
                     {kMask, 5, kNoId},
                     {kOthers, 0, kNoId}}),
         0600},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = env.path("listed" + QString::number(++number));
        const QStringList listed = [&] {
            const mode_t mask = ::umask(022);
            const auto restoreMask = qScopeGuard([mask] { ::umask(mask); });
            return makeDataFolder(folder);
        }();
        openTree(folder);
        if (!putList(folder + "/" + c.changed, "system.posix_acl_access", c.list))
            GTEST_SKIP() << "the file system keeps no access lists: " << std::strerror(errno);
        const QString named = shared() + "/LISTED" + QString::number(number) + ".BCK";
        const mode_t mask = ::umask(022);
        TBackupFile backup;
        const bool ok = backup.Backup(folder, listed, named);
        ::umask(mask);
        ASSERT_TRUE(ok) << backup.ErrorText;
        EXPECT_EQ(octal(c.expected), modeOf(named));
    }
}

// A default access list on the backup folder stands for the creation mask there: the archive
// takes no wider mode than the list gives its group and others, on a file system that makes
// no file without a name too, and keeps no list of its own, through which a user the folder's
// list names would read it.
TEST_F(BackupArchiveMode, TheBackupFoldersDefaultAccessListOpensTheArchiveToNoOneItNames)
{
    const QByteArray namingAUser = accessList({{kOwner, 7, kNoId},
                                               {kNamedUser, 7, kOtherUser},
                                               {kGroup, 7, kNoId},
                                               {kMask, 7, kNoId},
                                               {kOthers, 0, kNoId}});
    const struct
    {
        const char* name;
        QByteArray list;
        bool unnamedFiles;
        mode_t expected;
    } cases[] = {
        {"a list naming a user", namingAUser, true, 0660},
        {"a list naming a user, no file without a name", namingAUser, false, 0600},
        {"a list refusing the group, behind a mask that allows",
         accessList({{kOwner, 7, kNoId},
                     {kNamedUser, 7, kOtherUser},
                     {kGroup, 0, kNoId},
                     {kMask, 7, kNoId},
                     {kOthers, 0, kNoId}}),
         true, 0600},
        {"a list of the owner alone, no file without a name",
         accessList({{kOwner, 7, kNoId}, {kGroup, 0, kNoId}, {kOthers, 0, kNoId}}), false, 0600},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = env.path("defaults" + QString::number(++number));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(0, ::chmod(encoded(folder).constData(), 0770));
        if (!putList(folder, "system.posix_acl_default", c.list))
            GTEST_SKIP() << "the file system keeps no access lists: " << std::strerror(errno);
        const QString named = folder + "/QY2010FULLSAVE.BCK";
        const mode_t mask = ::umask(022);
        TBackupFile backup;
        backup.UnnamedFiles = c.unnamedFiles;
        const bool ok = backup.Backup(data(), files, named);
        ::umask(mask);
        ASSERT_TRUE(ok) << backup.ErrorText;
        EXPECT_EQ(octal(c.expected), modeOf(named));
        EXPECT_EQ(QByteArray(), aclOf(named));
        EXPECT_TRUE(TBackupFile().Verify(named));
    }
}

// The owner of a backup folder every user may write gives others read and write in its default
// access list, as `setfacl -d -m o::rw` does. Whatever the creation mask, the archive of files
// everyone reads opens to others for reading only: whoever rewrote it would have his bytes put
// in the data folder by its maker's next restore. Its group may write it as the list allows.
TEST_F(BackupArchiveMode, AnArchiveIsNeverWritableByOthersWhateverTheFoldersDefaultList)
{
    const struct
    {
        const char* name;
        mode_t mask;
        quint16 groupRights; // the default list's for the group
        mode_t expected;
    } cases[] = {
        {"umask 077", 077, 7, 0664},
        {"umask 022", 022, 7, 0664},
        {"umask 077, the group may read only", 077, 5, 0644},
        {"umask 022, the group may read only", 022, 5, 0644},
    };
    int number = 0;
    for (const As as : usersHere()) {
        SCOPED_TRACE(nameOf(as));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const QString folder = env.path("rewritable" + QString::number(++number));
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(0, ::chmod(encoded(folder).constData(), 0777));
            const QByteArray defaults = accessList(
                {{kOwner, 7, kNoId}, {kGroup, c.groupRights, kNoId}, {kOthers, 6, kNoId}});
            if (!putList(folder, "system.posix_acl_default", defaults))
                GTEST_SKIP() << "the file system keeps no access lists: " << std::strerror(errno);
            const QString named = folder + "/QY2010FULLSAVE.BCK";
            const QString said = backUpAs(as, c.mask, {}, data(), files, named);
            if (said.startsWith("skip:"))
                GTEST_SKIP() << said.toStdString();
            EXPECT_EQ(octal(c.expected), said);
            EXPECT_EQ(QByteArray(), aclOf(named));
        }
    }
}

// A data folder in a home of the user's alone, its files readable by all under the usual umask,
// backed up into a folder every user may write: another user, who could not reach the files,
// cannot read the archive either. Where every user may pass the home, he reads it.
TEST_F(BackupArchiveMode, AnArchiveOfAFolderInAHomeOfTheUsersAloneIsHisAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as the users";
    const struct
    {
        const char* name;
        mode_t home;
        mode_t expected;
        const char* anotherUserSays;
    } cases[] = {
        {"a home of the user's alone", 0700, 0600, "Permission denied"},
        {"a home everyone may pass", 0711, 0644, "verified"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString home = env.path("home" + QString::number(++number));
        const QString folder = home + "/2010DATA";
        const QStringList listed = [&] {
            const mode_t mask = ::umask(022);
            const auto restoreMask = qScopeGuard([mask] { ::umask(mask); });
            return makeDataFolder(folder);
        }();
        openTree(folder);
        QStringList owned{home, folder};
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            owned << it.next();
        for (const QString& path : owned)
            ASSERT_EQ(0, ::lchown(encoded(path).constData(), kOtherUser, kOtherUsersGroup));
        ASSERT_EQ(0, ::chmod(encoded(home).constData(), c.home));

        const QString named = shared() + "/HOME" + QString::number(number) + ".BCK";
        const QString said = backUpAs(As::ordinaryUser, 022, {}, folder, listed, named);
        if (said.startsWith("skip:"))
            GTEST_SKIP() << said.toStdString();
        EXPECT_EQ(octal(c.expected), said);
        const QString read = inChildProcess([&] {
            if (!becomeUser(kOfficeClerk, kOfficeClerk))
                return QStringLiteral("skip: cannot become the user");
            TBackupFile verify;
            return verify.Verify(named) ? QStringLiteral("verified") : verify.ErrorText;
        });
        if (read.startsWith("skip:"))
            GTEST_SKIP() << read.toStdString();
        EXPECT_TRUE(read.endsWith(c.anotherUserSays)) << read;
    }
}

// A clerk backs up the office's data folder, in a set-group-ID office folder whose files are of
// the office's group, into the office's backup folder: the archive is of the office's group,
// which may read it as far as the creation mask allows, and another clerk verifies it and
// restores it. An archive also holding a file of the clerk's alone is his alone, and so is one
// written into a folder of his own, of his own group, which not every reader of the files is of.
TEST_F(BackupArchiveMode, AnOfficesArchiveOpensToTheOfficesGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to act as the office's clerks";
    const struct
    {
        const char* name;
        mode_t mask;
        bool privateFile;
        bool inTheOffice; // else in the clerk's own folder
        mode_t expected;
    } cases[] = {
        {"umask 007", 007, false, true, 0660},
        {"umask 002", 002, false, true, 0660},
        // The other clerk may not write the folder then: he restores into one of his own.
        {"umask 027", 027, false, true, 0640},
        {"a file of the clerk's alone too", 007, true, true, 0600},
        {"an archive in a folder of the clerk's own", 007, false, false, 0600},
    };
    const QString office = env.path("office");
    const QString backups = office + "/BACKUP";
    const QString own = env.path("clerk");
    ASSERT_TRUE(QDir().mkpath(backups));
    ASSERT_TRUE(QDir().mkpath(own));
    for (const QString& folder : {office, backups}) {
        ASSERT_EQ(0, ::chown(encoded(folder).constData(), kOfficeOwner, kOfficeGroup));
        ASSERT_EQ(0, ::chmod(encoded(folder).constData(), 02770));
    }
    ASSERT_EQ(0, ::chown(encoded(own).constData(), kOfficeClerk, kOfficeClerk));
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = office + "/DATA" + QString::number(++number);
        const QString named =
            (c.inTheOffice ? backups : own) + "/OFFICE" + QString::number(number) + ".BCK";
        const QString made = inChildProcess([&] {
            if (!becomeUser(kOfficeClerk, kOfficeClerk))
                return QStringLiteral("skip: cannot become the clerk");
            ::umask(c.mask);
            makeDataFolder(folder);
            if (c.privateFile && ::chmod(encoded(folder + "/exact.dat").constData(), 0600) != 0)
                return QStringLiteral("cannot make the file private");
            return QString();
        });
        if (made.startsWith("skip:"))
            GTEST_SKIP() << made.toStdString();
        ASSERT_EQ("", made);
        TFindFile find;
        find.SetDirectory(folder);
        find.Recurse = true;
        find.Execute();
        const auto before = dataOf(folder);

        const QString said = inChildProcess([&] {
            if (!becomeUser(kOfficeClerk, kOfficeClerk))
                return QStringLiteral("skip: cannot become the clerk");
            ::umask(c.mask);
            TBackupFile backup;
            if (!backup.Backup(folder, find.Files, named))
                return "failed: " + backup.ErrorText;
            struct stat info = {};
            ::stat(encoded(named).constData(), &info);
            return octal(info.st_mode) + (info.st_gid == kOfficeGroup ? " office" : " own");
        });
        EXPECT_EQ(octal(c.expected) + (c.inTheOffice ? " office" : " own"), said);

        const bool opens = (c.expected & S_IRGRP) != 0;
        const bool shared = (c.mask & S_IWGRP) == 0;
        const QString into = shared ? folder : env.path("other" + QString::number(number));
        if (!shared) {
            ASSERT_TRUE(QDir().mkpath(into));
            ASSERT_EQ(0, ::chown(encoded(into).constData(), kOtherUser, kOtherUsersGroup));
        }
        const QString restored = inChildProcess([&] {
            if (!becomeTheOtherUser())
                return QStringLiteral("skip: cannot become the other clerk");
            TBackupFile verify;
            if (!verify.Verify(named))
                return "not verified: " + verify.ErrorText;
            for (const QString& file : find.Files)
                if (shared)
                    WriteFileBytes(file, "changed by the other clerk");
            TBackupFile restore;
            if (!restore.Restore(named, into))
                return "not restored: " + restore.ErrorText;
            return QString::number(restore.FilesDone) + " restored";
        });
        if (opens) {
            EXPECT_EQ(QString::number(find.Files.size()) + " restored", restored);
            EXPECT_EQ(before, dataOf(into));
        } else {
            EXPECT_EQ("not verified: Cannot read archive: " + QDir::toNativeSeparators(named) +
                          ": Permission denied",
                      restored);
        }
    }
}

// Where /proc is mounted but the system will not name the archive written without a name through
// it (a policy refuses the link, or the file is on another mount), nor directly, the backup
// names it as it does without /proc: it takes its name whole, with the access a new file gets,
// and leaves nothing beside it, for the superuser and for an ordinary user, over an earlier
// archive too. The superuser still names it directly where only /proc refuses.
TEST_F(BackupArchiveMode, AnArchiveTheSystemWillNotNameThroughProcTakesItsNameWhole)
{
    const struct
    {
        const char* name;
        int throughProc;
        int directly;
    } cases[] = {
        {"EACCES through /proc and directly", EACCES, EPERM},
        {"EPERM through /proc and directly", EPERM, EPERM},
        {"EXDEV through /proc and directly", EXDEV, EXDEV},
        {"ENOENT through /proc and directly", ENOENT, ENOENT},
        {"EACCES through /proc only", EACCES, 0},
    };
    int number = 0;
    for (const As as : usersHere()) {
        SCOPED_TRACE(nameOf(as));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const QString folder = env.path("named" + QString::number(++number));
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(0, ::chmod(encoded(folder).constData(), 01777));
            const QString named = folder + "/QY2010FULLSAVE.BCK";
            for (const char* run : {"a new archive", "over an earlier one"}) {
                SCOPED_TRACE(run);
                const QString said = backUpAs(
                    as, 022,
                    [&](TBackupFile& backup) {
                        backup.LinkRefusedThroughProc = c.throughProc;
                        backup.LinkRefusedDirectly = c.directly;
                    },
                    data(), files, named);
                if (said.startsWith("skip:"))
                    GTEST_SKIP() << said.toStdString();
                EXPECT_EQ("644", said);
                EXPECT_EQ(QStringList{"QY2010FULLSAVE.BCK"}, entriesOf(folder));
                EXPECT_TRUE(TBackupFile().Verify(named));
            }
            const QString restored = env.path("restored" + QString::number(number));
            TBackupFile restore;
            ASSERT_TRUE(restore.Restore(named, restored)) << restore.ErrorText;
            EXPECT_EQ(snapshot(data()), dataOf(restored));
        }
    }
}

} // namespace archivemodetest
