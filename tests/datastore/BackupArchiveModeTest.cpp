#include "BackupArchiveFixture.h"
#include "datastore/BackupArchive.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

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
    for (const As as : {As::superuser, As::ordinaryUser}) {
        SCOPED_TRACE(nameOf(as));
        if (as == As::superuser && ::geteuid() != 0) {
            std::cout << "[ note ] " << nameOf(as) << " left out: not run as the superuser\n";
            continue;
        }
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
