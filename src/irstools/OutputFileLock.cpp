#include "OutputFileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TOutputFileLock::TOutputFileLock(const QString& outputFile)
    : m_lockFile(outputFile + QStringLiteral(".lock"))
{
    const QByteArray path = QFile::encodeName(m_lockFile);
    // Owner and group, as the shared office folder is used by every station of the group.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                  S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP);
    if (m_fd < 0)
        return;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    // Locks of the open file description also keep two runs of one process apart.
    if (::fcntl(m_fd, F_OFD_SETLK, &lock) == 0)
        m_locked = true;
    else if (errno == EINVAL)
        m_locked = ::fcntl(m_fd, F_SETLK, &lock) == 0;
}

TOutputFileLock::~TOutputFileLock()
{
    // Closing the descriptor drops the lock; the file stays, as another station may hold it.
    if (m_fd >= 0)
        ::close(m_fd);
}
