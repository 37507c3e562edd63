#include "WholeFile.h"

#include "LastError.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Pieces small enough that the file's buffer never holds a second copy of a large file.
constexpr qsizetype Piece = 1 << 16;

} // namespace

bool WriteInPieces(QIODevice& device, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const qsizetype piece = std::min(Piece, bytes.size() - done);
        if (device.write(bytes.data() + done, piece) != piece)
            return false;
        done += piece;
    }
    return true;
}

bool FlushWholeFile(QFileDevice& file, QString* reason)
{
    if (!file.flush()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    const int fd = file.handle();
    if (fd >= 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
        // A file system may learn only now that the bytes it took have no room (a share, a
        // quota).
        if (reason)
            *reason = LastError::textOf(errno);
        return false;
    }
    return true;
}

bool CommitWholeFile(QSaveFile& file, QString* reason)
{
    if (!FlushWholeFile(file, reason)) {
        file.cancelWriting();
        return false;
    }
    if (file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

bool WriteWholeFile(const QString& path, QByteArrayView bytes, QString* reason, bool* created)
{
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    if (created)
        *created = opened;
    if (!opened) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    if (!WriteInPieces(file, bytes)) {
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    return CommitWholeFile(file, reason);
}

bool PutInPlace(const QString& from, const QString& to, bool replace)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (replace)
        return ::rename(source.constData(), target.constData()) == 0;
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot rename without replacing: a link is never made over a file.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}
