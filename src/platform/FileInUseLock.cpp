#include "FileInUseLock.h"

#include "LastError.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Where the lock that keeps runs out ends, on a file system of this station, and the holder's
// name tag begins: a record lock of the process from there to the end of the file, which the
// kernel reports with the process in one call. Runs that lock the whole file still meet the lock
// of the first byte.
constexpr off_t kTagStart = 1;

// Whether the kernel of this station keeps the file's locks itself, so that a process a lock
// names is one of this station's: over a network file system the server keeps them for every
// station, and a process it names may be another station's.
bool locksKeptHere(int fd)
{
    struct statfs system = {};
    if (::fstatfs(fd, &system) != 0)
        return false;
    switch (quint32(system.f_type)) {
    case EXT4_SUPER_MAGIC: // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case REISERFS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case 0x2fc12fc1: // zfs
    case 0x3153464a: // jfs
    case 0xca451a4e: // bcachefs
        return true;
    default:
        return false;
    }
}

// What this process holds of the lock files, kept for the whole process. A process's own record
// locks are the process's, not a descriptor's: closing any descriptor of their file drops them
// all. So while a lock of this process carries the tag, no descriptor of that file is closed,
// but kept, its own locks let go, until the last tag on the file goes; a later look or try on
// the file takes a kept one again, so that they stay as few as the descriptors open at once.
// The kernel never names the holder of a lock to its own process, which learns it here.
class ProcessLocks
{
public:
    static ProcessLocks& instance()
    {
        static ProcessLocks locks;
        return locks;
    }

    // Tags the lock held through fd, of the file given; false when the tag cannot be taken.
    bool tag(int fd, dev_t device, ino_t inode, bool alone)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        forgetForAChild();
        struct flock tag = {};
        tag.l_type = alone ? F_WRLCK : F_RDLCK;
        tag.l_whence = SEEK_SET;
        tag.l_start = kTagStart;
        if (::fcntl(fd, F_SETLK, &tag) != 0)
            return false;
        ++m_files[{device, inode}].tags;
        return true;
    }

    // A lock of this process holds the file, or lets it go.
    void hold(dev_t device, ino_t inode)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        forgetForAChild();
        ++m_files[{device, inode}].held;
    }
    void letGo(dev_t device, ino_t inode)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        forgetForAChild();
        const auto file = m_files.find({device, inode});
        if (file == m_files.end())
            return;
        --file->second.held;
        forgetIfDone(file);
    }
    bool holds(dev_t device, ino_t inode)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        forgetForAChild();
        const auto file = m_files.find({device, inode});
        return file != m_files.end() && file->second.held > 0;
    }

    // A kept descriptor of the file, which the caller now owns, or -1 when none is kept;
    // writable: only one open for writing.
    int reuse(dev_t device, ino_t inode, bool writable)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        forgetForAChild();
        const auto file = m_files.find({device, inode});
        if (file == m_files.end())
            return -1;
        std::vector<Descriptor>& kept = file->second.kept;
        const auto found = std::find_if(kept.begin(), kept.end(), [writable](const Descriptor& d) {
            return d.writable || !writable;
        });
        if (found == kept.end())
            return -1;
        const int fd = found->fd;
        kept.erase(found);
        return fd;
    }

    // Closes fd, of the file given, letting go of the locks it holds; untag when its lock
    // carried the tag.
    void close(int fd, dev_t device, ino_t inode, bool untag)
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        forgetForAChild();
        const auto file = m_files.find({device, inode});
        if (file == m_files.end()) {
            ::close(fd);
            return;
        }
        if (untag)
            --file->second.tags;
        if (file->second.tags > 0) {
            struct flock none = {};
            none.l_type = F_UNLCK;
            none.l_whence = SEEK_SET;
            (void)::fcntl(fd, F_OFD_SETLK, &none);
            (void)::flock(fd, LOCK_UN);
            const int flags = ::fcntl(fd, F_GETFL);
            file->second.kept.push_back({fd, flags >= 0 && (flags & O_ACCMODE) == O_RDWR});
            return;
        }
        ::close(fd);
        forgetIfDone(file);
    }

private:
    ProcessLocks() = default;

    struct Descriptor
    {
        int fd;
        bool writable;
    };
    struct File
    {
        int tags = 0;
        int held = 0;
        std::vector<Descriptor> kept;
    };
    using Files = std::map<std::pair<dev_t, ino_t>, File>;

    // Once no tag is left, a kept descriptor guards nothing; once nothing is held either, the
    // file is forgotten.
    void forgetIfDone(Files::iterator file)
    {
        if (file->second.tags > 0)
            return;
        for (const Descriptor& kept : file->second.kept)
            ::close(kept.fd);
        file->second.kept.clear();
        if (file->second.held <= 0)
            m_files.erase(file);
    }

    // A child process holds none of its parent's record locks, nor is it the holder of what
    // its parent holds.
    void forgetForAChild()
    {
        const pid_t process = ::getpid();
        if (process == m_process)
            return;
        for (const auto& [key, file] : m_files)
            for (const Descriptor& kept : file.kept)
                ::close(kept.fd);
        m_files.clear();
        m_process = process;
    }

    std::mutex m_mutex;
    pid_t m_process = ::getpid();
    Files m_files;
};

// The effective user in a process's status, which is the one it acts as.
std::optional<uid_t> effectiveUserIn(const QByteArray& status)
{
    for (const QByteArray& field : status.split('\n')) {
        if (!field.startsWith("Uid:"))
            continue;
        // The real, effective, saved and file system users.
        const QList<QByteArray> users = field.mid(4).simplified().split(' ');
        bool ok = false;
        const uint user = users.size() >= 2 ? users[1].toUInt(&ok) : 0;
        if (ok)
            return uid_t(user);
    }
    return std::nullopt;
}

QString refusalOf(mode_t type)
{
    if (S_ISLNK(type))
        return QStringLiteral("a link stands in the place of the lock file");
    if (S_ISDIR(type))
        return QStringLiteral("a folder stands in the place of the lock file");
    return QStringLiteral("something that is not a plain file stands in the place of the lock "
                          "file");
}

} // namespace

FileInUseLock::FileInUseLock(const QString& target)
{
    const QFileInfo info(target + QStringLiteral(".lck"));
    m_shown = info.filePath();
    m_name = QFile::encodeName(info.fileName());
    m_folder = ::open(QFile::encodeName(info.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) {
        m_error = errno;
        return;
    }
    take();
}

FileInUseLock::FileInUseLock(int folder, const QString& name, const QString& shownFolder, Use use)
    : m_folder(::fcntl(folder, F_DUPFD_CLOEXEC, 0)),
      m_name(QFile::encodeName(name + QStringLiteral(".lck"))),
      m_shown(shownFolder + QLatin1Char('/') + name + QStringLiteral(".lck")), m_use(use)
{
    if (m_folder < 0) {
        m_error = errno;
        return;
    }
    take();
}

void FileInUseLock::take()
{
    // A run that ends removes its lock file; a lock taken on a file that was removed meanwhile
    // guards nothing, so the lock is taken again on the file that is there now.
    for (int attempt = 0; attempt < 8; ++attempt) {
        constexpr int opening = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        m_existing = false;
        // The file found at the name, of which a descriptor this process kept may serve.
        dev_t reusedDevice = 0;
        ino_t reusedInode = 0;
        int fd = ::openat(m_folder, m_name.constData(), O_RDWR | O_CREAT | O_EXCL | opening, 0666);
        bool writable = fd >= 0;
        if (fd >= 0) {
            // Open to all whatever the umask: a lock file left by a killed run must still be
            // locked, over a share too, by every user who may write the folder. It holds nothing.
            (void)!::fchmod(fd, 0666);
        } else if (errno == EEXIST) {
            m_existing = true;
            // Only a plain file is opened: never a device, a pipe or where a link leads.
            struct stat named = {};
            if (::fstatat(m_folder, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT)
                    continue;
                m_error = errno;
                return;
            }
            if (!S_ISREG(named.st_mode)) {
                m_refusal = refusalOf(named.st_mode);
                return;
            }
            // A descriptor this process keeps of the file serves first: opening another
            // would only add one more to keep.
            fd = ProcessLocks::instance().reuse(named.st_dev, named.st_ino, true);
            if (fd < 0)
                fd = ::openat(m_folder, m_name.constData(), O_RDWR | opening);
            writable = fd >= 0;
            // A lock file another user left may refuse this user writing; it is still locked
            // through a descriptor for reading.
            if (fd < 0 && (errno == EACCES || errno == EPERM)) {
                fd = ProcessLocks::instance().reuse(named.st_dev, named.st_ino, false);
                if (fd < 0)
                    fd = ::openat(m_folder, m_name.constData(), O_RDONLY | opening);
            }
            reusedDevice = named.st_dev;
            reusedInode = named.st_ino;
        }
        if (fd < 0) {
            m_error = errno;
            if (m_error == ENOENT)
                continue;
            if (m_error == ELOOP)
                m_refusal = refusalOf(S_IFLNK);
            return;
        }
        struct stat held = {};
        if (::fstat(fd, &held) != 0) {
            m_error = errno;
            ProcessLocks::instance().close(fd, reusedDevice, reusedInode, false);
            return;
        }
        if (!S_ISREG(held.st_mode)) {
            m_refusal = refusalOf(held.st_mode);
            ProcessLocks::instance().close(fd, held.st_dev, held.st_ino, false);
            return;
        }
        // A record lock needs a descriptor for writing and reaches other stations over a
        // share; the whole-file lock beside it takes any descriptor, so a run that could only
        // read the lock file and one that could write it still exclude each other. Both are
        // of the open file description: two runs inside one process exclude each other.
        const bool shared = m_use == Use::shared;
        const bool tagging = locksKeptHere(fd);
        struct flock lock = {};
        lock.l_type = shared ? F_RDLCK : F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_len = tagging ? kTagStart : 0;
        m_length = lock.l_len;
        if ((writable && ::fcntl(fd, F_OFD_SETLK, &lock) != 0) ||
            ::flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
            m_error = errno;
            m_inUse = errno == EAGAIN || errno == EACCES || errno == EWOULDBLOCK;
            // Whoever holds it alone holds the whole-file lock alone too.
            m_onlyShared = m_inUse && !shared && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
            m_lockedDevice = held.st_dev;
            m_lockedInode = held.st_ino;
            ProcessLocks::instance().close(fd, held.st_dev, held.st_ino, false);
            return;
        }
        struct stat named = {};
        if (::fstatat(m_folder, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            m_writable = writable;
            m_device = held.st_dev;
            m_inode = held.st_ino;
            m_error = 0;
            ProcessLocks::instance().hold(m_device, m_inode);
            // The holder's name for runs it keeps out; without it they look for it in the
            // kernel's list of locks.
            m_tagged = tagging && ProcessLocks::instance().tag(fd, held.st_dev, held.st_ino,
                                                               !shared && writable);
            return;
        }
        ProcessLocks::instance().close(fd, held.st_dev, held.st_ino, false);
    }
    // The lock file was replaced under every try: other runs are taking and leaving it now.
    m_inUse = true;
    m_error = EAGAIN;
}

QString FileInUseLock::fileName() const
{
    return m_shown;
}

QString FileInUseLock::errorString() const
{
    if (held())
        return QString();
    if (refused())
        return m_refusal;
    return m_error == 0 ? QString() : LastError::textOf(m_error);
}

std::optional<uid_t> FileInUseLock::holder() const
{
    if (!m_inUse || m_lockedInode == 0)
        return std::nullopt;
    // The kernel never names a process its own lock: this process knows its locks itself.
    if (ProcessLocks::instance().holds(m_lockedDevice, m_lockedInode))
        return ::geteuid();
    if (const std::optional<uid_t> user = taggedHolder())
        return user;
    if (const std::optional<uid_t> user = listedHolder())
        return user;
    // A run that took the lock a moment ago tags it a moment later.
    return taggedHolder();
}

std::optional<uid_t> FileInUseLock::taggedHolder() const
{
    // Only the lock file that was found held is asked, and only a plain file is opened.
    struct stat named = {};
    if (::fstatat(m_folder, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(named.st_mode) || named.st_dev != m_lockedDevice || named.st_ino != m_lockedInode)
        return std::nullopt;
    int fd = ProcessLocks::instance().reuse(m_lockedDevice, m_lockedInode, false);
    if (fd < 0)
        fd = ::openat(m_folder, m_name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0) {
        opened.st_dev = m_lockedDevice;
        opened.st_ino = m_lockedInode;
    }
    const bool trusted = S_ISREG(opened.st_mode) && opened.st_dev == m_lockedDevice &&
                         opened.st_ino == m_lockedInode && locksKeptHere(fd);
    std::optional<uid_t> user;
    // The process that holds the tag holds the lock; the kernel names it while it lives.
    const auto tagHolder = [fd]() -> pid_t {
        struct flock asked = {};
        asked.l_type = F_WRLCK;
        asked.l_whence = SEEK_SET;
        asked.l_start = kTagStart;
        // A lock of an open file description names no process.
        return ::fcntl(fd, F_GETLK, &asked) == 0 && asked.l_type != F_UNLCK ? asked.l_pid : 0;
    };
    for (int attempt = 0; trusted && !user && attempt < 4; ++attempt) {
        const pid_t process = tagHolder();
        if (process <= 0)
            break;
        // The process is held as it is found, and is the holder still once held: its status is
        // then of the holder and not of a later process given its number.
        const int found = ::open(QByteArray("/proc/" + QByteArray::number(process)).constData(),
                                 O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (found < 0)
            continue;
        if (tagHolder() == process) {
            const int status = ::openat(found, "status", O_RDONLY | O_CLOEXEC);
            if (status >= 0) {
                QFile read;
                if (read.open(status, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
                    user = effectiveUserIn(read.readAll());
                ::close(status);
            }
        }
        ::close(found);
    }
    ProcessLocks::instance().close(fd, opened.st_dev, opened.st_ino, false);
    return user;
}

std::optional<uid_t> FileInUseLock::listedHolder() const
{
    // The kernel lists the locks of this station with the process of each whole-file lock. It
    // gives the list in pieces and no snapshot: a lock can be passed over while others go.
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray file = QByteArray::number(major(m_lockedDevice), 16).rightJustified(2, '0') +
                            ':' +
                            QByteArray::number(minor(m_lockedDevice), 16).rightJustified(2, '0') +
                            ':' + QByteArray::number(quint64(m_lockedInode));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // "1: FLOCK ADVISORY WRITE <process> <major>:<minor>:<inode> 0 EOF"
        const qsizetype at = parts.indexOf(file);
        if (at < 1 || parts[1] == "->")
            continue;
        bool ok = false;
        const int process = parts[at - 1].toInt(&ok);
        if (!ok || process <= 0)
            continue; // a lock of an open file description names no process
        QFile status(QStringLiteral("/proc/%1/status").arg(process));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        if (const std::optional<uid_t> user = effectiveUserIn(status.readAll()))
            return user;
    }
    return std::nullopt;
}

FileInUseLock::~FileInUseLock()
{
    release();
    if (m_folder >= 0)
        ::close(m_folder);
}

void FileInUseLock::release()
{
    if (m_fd < 0)
        return;
    // A shared lock file is removed only by the last one to hold it, when it can be held
    // alone: whoever shares it still would otherwise lose it to a run that makes it anew.
    struct flock alone = {};
    alone.l_type = F_WRLCK;
    alone.l_whence = SEEK_SET;
    alone.l_len = m_length;
    const bool last =
        m_use == Use::alone || ((!m_writable || ::fcntl(m_fd, F_OFD_SETLK, &alone) == 0) &&
                                ::flock(m_fd, LOCK_EX | LOCK_NB) == 0);
    // Only the lock file this run holds is removed, not what another put at its name since.
    struct stat named = {};
    if (last && ::fstatat(m_folder, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == m_device && named.st_ino == m_inode)
        ::unlinkat(m_folder, m_name.constData(), 0);
    ProcessLocks::instance().close(m_fd, m_device, m_inode, m_tagged);
    ProcessLocks::instance().letGo(m_device, m_inode);
    m_fd = -1;
    m_tagged = false;
}
