#pragma once

// What the tests of the backup archive and of the restore of the data folder share: archives made
// by hand, data folders and their snapshots, and the other users a test restores as.

#include "datastore/BackupArchive.h"
#include "datastore/FindFile.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QtEndian>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <initializer_list>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <zlib.h>

namespace backuptest {

inline QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

inline QByteArray le(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

inline qint32 intAt(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

// Every entry below a folder, hidden ones included: files with their bytes, folders and links
// marked, by relative name.
inline std::map<QString, QByteArray> snapshot(const QString& folder)
{
    std::map<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        struct stat entry = {};
        ::lstat(QFile::encodeName(path).constData(), &entry);
        entries[QDir(folder).relativeFilePath(path)] =
            info.isSymLink()          ? "<link to " + info.symLinkTarget().toUtf8() + ">"
            : info.isDir()            ? QByteArray("<folder>")
            : !S_ISREG(entry.st_mode) ? QByteArray("<neither file nor folder>")
                                      : FileBytes(path);
    }
    return entries;
}

// An archive made by hand: a header, a file-ID list when given, and one entry per name whose
// bytes are stored as they are.
inline QByteArray storedEntry(const QByteArray& name, const QByteArray& bytes)
{
    return le(qint32(name.size())) + name + le(0) + QByteArray("EC2\0", 4) +
           (bytes.isEmpty() ? QByteArray() : le(-qint32(bytes.size())) + bytes) + le(0);
}
inline QByteArray archiveOf(const QList<QByteArray>& names, qint32 fileCount = -1,
                            const QByteArray& listBlock = QByteArray())
{
    QByteArray bytes = le(1) + "X" + le(0) + le(fileCount < 0 ? qint32(names.size()) : fileCount);
    if (!listBlock.isEmpty())
        bytes += le(9) + "FILE:LIST" + le(0) + listBlock;
    for (const QByteArray& name : names)
        bytes += storedEntry(name, "restored " + name);
    return bytes + le(0);
}

// A data block of the chunks given, each one zlib stream.
inline QByteArray compressedBlock(const QList<QByteArray>& chunks)
{
    QByteArray block("EC2\0", 4);
    for (const QByteArray& chunk : chunks) {
        QByteArray packed(int(compressBound(uLong(chunk.size()))), '\0');
        uLongf size = uLongf(packed.size());
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(chunk.constData()), uLong(chunk.size()), 9);
        block += le(qint32(size)) + packed.left(qsizetype(size));
    }
    return block + le(0);
}

inline QByteArray randomBytes(int n, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(n, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// A data folder of database-like files, in subfolders and mixed case.
inline QStringList makeDataFolder(const QString& folder)
{
    QByteArray pages;
    for (int i = 0; i < 3000; ++i)
        pages += "row " + QByteArray::number(i) + QByteArray(30, '\0');
    WriteFileBytes(folder + "/QY2010.abs", pages);
    WriteFileBytes(folder + "/Empty.LCK", QByteArray());
    WriteFileBytes(folder + "/exact.dat", QByteArray(16384, 'x'));
    WriteFileBytes(folder + "/Sub/Random.BIN", randomBytes(40000, 7));
    WriteFileBytes(folder + "/Sub/Deeper/Notes.txt", "Notes of client ACME\r\n");
    TFindFile find;
    find.SetDirectory(folder);
    find.Recurse = true;
    find.Execute();
    return find.Files;
}

class BackupArchive : public QyTest
{
protected:
    QString data() const { return env.path("2010DATA"); }
    QString archive() const { return env.path("BACKUP/QY2010FULLSAVE.BCK"); }
    void SetUp() override
    {
        QDir().mkpath(env.path("BACKUP"));
        files = makeDataFolder(data());
    }
    QStringList files;
};

// The user a restore runs as when a test asks for another one, and a group of the office that
// that user belongs to.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherUsersGroup = 65534;
constexpr gid_t kOfficeGroup = 4242;

// Runs work in a child process and gives back the text it returned; "skip: why" when the
// child cannot be set up here. The child ends without running anything of the test's process.
inline QString inChildProcess(const std::function<QString()>& work)
{
    int report[2];
    if (::pipe(report) != 0)
        return "skip: no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "skip: no child process";
    if (child == 0) {
        ::close(report[0]);
        const QByteArray text = work().toUtf8();
        for (qsizetype at = 0; at < text.size();) {
            const ssize_t n = ::write(report[1], text.constData() + at, size_t(text.size() - at));
            if (n <= 0)
                break;
            at += n;
        }
        ::_exit(0);
    }
    ::close(report[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child process died";
    return QString::fromUtf8(text);
}

// Two more users of the office: the one whose folder the office's data folder is, and a clerk.
constexpr uid_t kOfficeOwner = 65533;
constexpr uid_t kOfficeClerk = 65532;

// Makes the child that user, of that group and a member of the office group; false when it may
// not.
inline bool becomeUser(uid_t user, gid_t group)
{
    const gid_t groups[] = {kOfficeGroup};
    return ::setgroups(1, groups) == 0 && ::setresgid(group, group, group) == 0 &&
           ::setresuid(user, user, user) == 0;
}

// Makes the child another user, a member of the office group; false when it may not.
inline bool becomeTheOtherUser()
{
    return becomeUser(kOtherUser, kOtherUsersGroup);
}

// Makes a folder, with a file in it, as the office's clerk in a child process (the folder it
// stands in must let him write), or as the user himself where no other user can be taken on:
// empty when made, "skip: why" when the clerk cannot be taken on here, else why not.
inline QString makeFolderOfTheClerk(const QString& folder)
{
    const auto make = [&folder] {
        QFile file(folder + "/wages.dat");
        return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) &&
                       file.write("the clerk's payroll") == 19
                   ? QString()
                   : QStringLiteral("cannot make the folder");
    };
    if (::geteuid() != 0)
        return make();
    return inChildProcess([&] {
        if (!becomeUser(kOfficeClerk, kOfficeGroup))
            return QStringLiteral("skip: the user cannot be changed");
        return make();
    });
}

// Removes a file or folder and everything below it by the bytes of the names: Qt's own walk
// cannot name a file whose name its text decoding changes.
inline void removeByBytes(const QString& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(encoded(path).toStdString(), ignored);
}

// What another user may put at a scratch file's name once he has moved that file aside.
enum class Planted { file, link, pipe, nothing };

// A scratch file taken over by the other user in a folder of the superuser's without the sticky
// bit: one that everyone may write, or one that the office group may write; he puts a file, a
// link to a file of the superuser's alone or a named pipe at its name.
struct TakeOver
{
    QString name;
    mode_t folderMode;
    gid_t folderGroup;
    Planted what;
};
inline QList<TakeOver> takeOvers()
{
    QList<TakeOver> cases;
    const struct
    {
        const char* name;
        mode_t mode;
        gid_t group;
    } folders[] = {{"a folder everyone may write", 0777, 0},
                   {"a folder its group may write", 02770, kOfficeGroup}};
    const struct
    {
        const char* name;
        Planted what;
    } kinds[] = {{"a file", Planted::file}, {"a link", Planted::link}, {"a pipe", Planted::pipe}};
    for (const auto& folder : folders)
        for (const auto& kind : kinds)
            cases << TakeOver{.name = QStringLiteral("%1, %2").arg(folder.name, kind.name),
                              .folderMode = folder.mode,
                              .folderGroup = folder.group,
                              .what = kind.what};
    return cases;
}
// Gives the folder to the superuser and the case's group, with the case's mode.
inline bool shareAsTheCaseSays(const QString& folder, const TakeOver& takeOver)
{
    const QByteArray path = encoded(folder);
    return ::chown(path.constData(), 0, takeOver.folderGroup) == 0 &&
           ::chmod(path.constData(), takeOver.folderMode) == 0;
}
// Gives a file, not a link's target, to the other user: empty when done, else why not.
inline QString giveToTheOtherUser(const QString& path)
{
    if (::geteuid() != 0)
        return QStringLiteral("only the superuser gives a file to another user");
    return ::lchown(encoded(path).constData(), kOtherUser, kOtherUser) == 0
               ? QString()
               : QStringLiteral("cannot give the file to the other user");
}
// A file of the superuser's alone, with its bytes.
inline void writeRootOnly(const QString& path, const QByteArray& bytes)
{
    WriteFileBytes(path, bytes);
    ASSERT_EQ(0, ::chmod(encoded(path).constData(), 0600));
}

// As the other user, in a child process: moves the file at a scratch name aside and puts one of
// his own there instead, a link leading to linkTarget, or nothing. Empty when done, else why not
// ("skip: why" when the other user cannot be taken on here).
inline QString takeOverAsTheOtherUser(const QString& scratch, const QString& aside, Planted what,
                                      const QString& linkTarget)
{
    return inChildProcess([&] {
        if (!becomeTheOtherUser())
            return QStringLiteral("skip: cannot become the other user");
        const QByteArray name = QFile::encodeName(scratch);
        if (::rename(name.constData(), QFile::encodeName(aside).constData()) != 0)
            return QStringLiteral("cannot move the scratch file: ") + qt_error_string(errno);
        bool put = false;
        switch (what) {
        case Planted::file: {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            put = fd >= 0 && ::write(fd, "his own", 7) == 7;
            put = fd >= 0 && ::close(fd) == 0 && put;
            break;
        }
        case Planted::link:
            put = ::symlink(QFile::encodeName(linkTarget).constData(), name.constData()) == 0;
            break;
        case Planted::pipe:
            put = ::mkfifo(name.constData(), 0666) == 0;
            break;
        case Planted::nothing:
            put = true;
            break;
        }
        return put ? QString() : QStringLiteral("cannot put his own: ") + qt_error_string(errno);
    });
}

// What a restore said, as one text: its result, its error and the files it left.
inline QString restoreReport(const QString& archive, const QString& folder)
{
    TBackupFile restore;
    QStringList left;
    restore.OnNotRestored = [&](const QString& line) { left << line; };
    const bool ok = restore.Restore(archive, folder);
    return (ok ? QStringLiteral("restored") : QStringLiteral("failed")) + "|" + restore.ErrorText +
           "|" + left.join('|');
}

// An access list as the system keeps it in a file's attribute: its entries of tag (ACL_USER_OBJ
// and so on), rights and id, in the order the system takes them.
inline QByteArray accessList(std::initializer_list<std::tuple<quint16, quint16, quint32>> entries)
{
    QByteArray value(4, '\0');
    qToLittleEndian<quint32>(2, value.data());
    for (const auto& [tag, rights, id] : entries) {
        char bytes[8];
        qToLittleEndian(tag, bytes);
        qToLittleEndian(rights, bytes + 2);
        qToLittleEndian(id, bytes + 4);
        value.append(bytes, 8);
    }
    return value;
}
inline constexpr quint32 kNoId = 0xFFFFFFFF;
inline constexpr quint16 kOwner = 0x01, kNamedUser = 0x02, kGroup = 0x04, kMask = 0x10,
                         kOthers = 0x20;

// Gives a file or folder an access list, or a folder a default one; false where the file
// system keeps none.
inline bool putList(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(encoded(path).constData(), name, value.constData(), size_t(value.size()),
                      0) == 0;
}

// An access-control list of "system.posix_acl_access": owner read and write, the other user
// read and write, group and others read.
inline QByteArray aclGivingTheOtherUserWrite()
{
    return accessList({{kOwner, 6, kNoId},
                       {kNamedUser, 6, kOtherUser},
                       {kGroup, 4, kNoId},
                       {kMask, 6, kNoId},
                       {kOthers, 4, kNoId}});
}

inline QByteArray aclOf(const QString& path)
{
    QByteArray acl(256, '\0');
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), "system.posix_acl_access",
                                 acl.data(), size_t(acl.size()));
    return n > 0 ? acl.left(n) : QByteArray();
}

// The entries of a folder that hold its data: the restore's lock file is only the name of a
// kernel lock, which whoever takes the lock next removes.
inline std::map<QString, QByteArray> dataOf(const QString& folder)
{
    auto entries = snapshot(folder);
    entries.erase(".qyrestore.lck");
    return entries;
}

// The words of a start, and of a restore asked meanwhile, about a journal of another user.
inline QString cutShortBy(const QString& folder, const QString& user)
{
    return "A restore of the data folder " + QDir::toNativeSeparators(folder) +
           " was cut short by " + user + "; it is undone at " + user +
           "'s next start, and no restore into the folder can run until then: " +
           QDir::toNativeSeparators(folder + "/.qyrestore.journal");
}

// Lets the users of a test reach its folders and read its archive.
inline void openToOtherUsers(const QString& root, const QString& archive)
{
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    ::chmod(QFile::encodeName(QFileInfo(archive).absolutePath()).constData(), 0755);
    ::chmod(QFile::encodeName(archive).constData(), 0644);
}

// Watches a named pipe while it lives: whenever a reader has it open, or waits to open it, the
// pipe is opened for writing and closed at once, so that the reader reaches its end rather than
// wait for ever. opened tells whether anyone ever read it.
class PipeReaders
{
public:
    explicit PipeReaders(const QString& pipe) : m_pipe(QFile::encodeName(pipe)) {}
    ~PipeReaders()
    {
        m_stop = true;
        m_watch.join();
    }
    PipeReaders(const PipeReaders&) = delete;
    PipeReaders& operator=(const PipeReaders&) = delete;
    bool opened() const { return m_opened; }

private:
    void watch()
    {
        while (!m_stop) {
            if (const int fd = ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            ::usleep(5000);
        }
    }

    QByteArray m_pipe;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_watch{[this] { watch(); }};
};

} // namespace backuptest
