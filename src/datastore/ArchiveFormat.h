#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtEndian>
#include <algorithm>

// What the writing and the reading of a backup archive (.BCK) share: its markers, its integers
// and its dates. Every integer is 32-bit little-endian; a file's data is stored in chunks of at
// most 16,384 bytes.
namespace ArchiveFormat {

inline const QByteArray MarkerCurrent("EC2\0", 4);
inline const QByteArray MarkerOld("ECS\0", 4);
inline const QByteArray FileList("FILE:LIST");
inline const QByteArray NextDisk("NEXT:DISK");
constexpr int ChunkSize = 16384;
// The longest stored name, and title, that the readers take.
constexpr int MaxNameLength = 4096;

// Whether the readers take a stored name, or a title, of that many bytes.
constexpr bool isNameLengthRead(qint64 length)
{
    return length > 0 && length <= MaxNameLength;
}
constexpr bool isTitleLengthRead(qint64 length)
{
    return length >= 0 && length <= MaxNameLength;
}

inline void putInt(QByteArray& out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

inline int percentOf(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0;
    return int(std::min<qint64>(100, done * 100 / total));
}

// The DOS date-time of a moment (local time, date in the high 16 bits) and back.
qint32 dosDateTime(const QDateTime& when);
QDateTime fromDosDateTime(qint32 value);
// Whether a stored name may be restored: relative, without a drive, "..", "." or empty parts.
bool isSafeStoredName(const QString& name);
// The path below the folder at which a restore writes a stored name: "\" and "/" both part its
// folders, since archives made elsewhere use either.
QString restoredName(const QString& stored);

// A line of the file-ID list: the stored name, a TAB, the DOS date-time, "=", the size in bytes
// and CR LF; and the stored name that a line lists.
QByteArray listLine(const QByteArray& stored, qint32 date, qint64 size);
QByteArray listedName(const QByteArray& line);
// Why a stored name would not come back from its line of the file-ID list (a line break splits
// the line, a TAB ends the name); empty when it would.
QString notListable(const QByteArray& stored);
// The most bytes a file-ID list may hold: one line per file the header counts, each at most a
// stored name and its date and size; never above 64 MB.
qint64 fileListLimit(qint32 fileCount);
// Whether a path is too long for the file system to take a file at it.
bool isPathTooLong(const QString& path);

} // namespace ArchiveFormat
