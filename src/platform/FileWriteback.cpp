#include "FileWriteback.h"

#include <QFileDevice>

#include <fcntl.h>

void StartWriteback(QFileDevice& file, qint64 offset, qint64 length)
{
    const int fd = file.handle();
    if (fd < 0 || offset < 0 || length <= 0)
        return;
#ifdef Q_OS_LINUX
    // Errors are left to the final sync, which reports them.
    (void)::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#endif
}
