#include "FileInUseLock.h"

#include "LastError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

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
            fd = ::openat(m_folder, m_name.constData(), O_RDWR | opening);
            writable = fd >= 0;
            // A lock file another user left may refuse this user writing; it is still locked
            // through a descriptor for reading.
            if (fd < 0 && (errno == EACCES || errno == EPERM))
                fd = ::openat(m_folder, m_name.constData(), O_RDONLY | opening);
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
            ::close(fd);
            return;
        }
        if (!S_ISREG(held.st_mode)) {
            m_refusal = refusalOf(held.st_mode);
            ::close(fd);
            return;
        }
        // A record lock needs a descriptor for writing and reaches other stations over a
        // share; the whole-file lock beside it takes any descriptor, so a run that could only
        // read the lock file and one that could write it still exclude each other. Both are
        // of the open file description: two runs inside one process exclude each other.
        const bool shared = m_use == Use::shared;
        struct flock lock = {};
        lock.l_type = shared ? F_RDLCK : F_WRLCK;
        lock.l_whence = SEEK_SET;
        if ((writable && ::fcntl(fd, F_OFD_SETLK, &lock) != 0) ||
            ::flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
            m_error = errno;
            m_inUse = errno == EAGAIN || errno == EACCES || errno == EWOULDBLOCK;
            // Whoever holds it alone holds the whole-file lock alone too.
            m_onlyShared = m_inUse && !shared && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
            m_lockedDevice = held.st_dev;
            m_lockedInode = held.st_ino;
            ::close(fd);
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
            return;
        }
        ::close(fd);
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
    // The kernel lists the locks of this station with the process of each whole-file lock.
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
        for (const QByteArray& field : status.readAll().split('\n')) {
            if (!field.startsWith("Uid:"))
                continue;
            // The real, effective, saved and file system users: the effective one acts.
            const QList<QByteArray> users = field.mid(4).simplified().split(' ');
            const uint user = users.size() >= 2 ? users[1].toUInt(&ok) : 0;
            if (users.size() >= 2 && ok)
                return uid_t(user);
        }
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
    const bool last =
        m_use == Use::alone || ((!m_writable || ::fcntl(m_fd, F_OFD_SETLK, &alone) == 0) &&
                                ::flock(m_fd, LOCK_EX | LOCK_NB) == 0);
    // Only the lock file this run holds is removed, not what another put at its name since.
    struct stat named = {};
    if (last && ::fstatat(m_folder, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == m_device && named.st_ino == m_inode)
        ::unlinkat(m_folder, m_name.constData(), 0);
    ::close(m_fd);
    m_fd = -1;
}
