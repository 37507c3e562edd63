#include "FileInUseLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileInUseLock::FileInUseLock(const QString& target)
    : m_path(QFile::encodeName(target + QStringLiteral(".lck")))
{
    // A run that ends removes its lock file; a lock taken on a file that was removed meanwhile
    // guards nothing, so the lock is taken again on the file that is there now.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
        if (fd < 0) {
            m_error = errno;
            return;
        }
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // Locks of the open file description: two runs inside one process exclude each other.
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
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
