#include "FileInUseLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FileInUseLock::FileInUseLock(const QString& target)
    : m_path(QFile::encodeName(target + QStringLiteral(".lck")))
{
    // A run that ends removes its lock file; a lock taken on a file that was removed meanwhile
    // guards nothing, so the lock is taken again on the file that is there now.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // A lock file another user left may refuse this user writing; it is still locked
        // through a descriptor for reading.
        int fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        const bool writable = fd >= 0;
        if (fd < 0) {
            m_error = errno;
            if (m_error == EACCES)
                fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            m_error = 0;
        }
        // A record lock needs a descriptor for writing and reaches other stations over a
        // share; the whole-file lock beside it takes any descriptor, so a run that could only
        // read the lock file and one that could write it still exclude each other. Both are
        // of the open file description: two runs inside one process exclude each other.
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if ((writable && ::fcntl(fd, F_OFD_SETLK, &lock) != 0) ||
            ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            m_error = errno;
            m_inUse = errno == EAGAIN || errno == EACCES;
            ::close(fd);
            return;
        }
        struct stat held = {}, named = {};
        if (::fstat(fd, &held) == 0 && ::stat(m_path.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
}

QString FileInUseLock::errorString() const
{
    return held() || m_error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(m_error));
}

FileInUseLock::~FileInUseLock()
{
    release();
}

void FileInUseLock::release()
{
    if (m_fd >= 0) {
        ::unlink(m_path.constData());
        ::close(m_fd);
        m_fd = -1;
    }
}
