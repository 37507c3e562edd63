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
constexpr int MaxNameLength = 4096;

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

} // namespace ArchiveFormat
