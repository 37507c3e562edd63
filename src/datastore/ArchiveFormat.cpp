// The dates and names of a backup archive, as its writing and its reading both need them.
#include "ArchiveFormat.h"

#include "HeldFolders.h"

#include <QFile>
#include <climits>

namespace ArchiveFormat {

// Invalid or pre-1980 dates clamp to 1 Jan 1980 00:00, and dates after 2107 clamp to 31 Dec 2107
// 23:59:58, the range that seven year bits allow.
qint32 dosDateTime(const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    QDate date = local.date();
    QTime time = local.time();
    if (!date.isValid() || date.year() < 1980) {
        date = QDate(1980, 1, 1);
        time = QTime(0, 0);
    } else if (date.year() > 2107) {
        date = QDate(2107, 12, 31);
        time = QTime(23, 59, 58);
    }
    const quint32 dosDate = quint32(((date.year() - 1980) << 9) | (date.month() << 5) | date.day());
    // Seconds are stored halved: 14:30:45 packs as 14<<11 | 30<<5 | 22, and reads back as
    // 14:30:44.
    const quint32 dosTime =
        quint32((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    return qint32((dosDate << 16) | dosTime);
}

QDateTime fromDosDateTime(qint32 value)
{
    const quint32 bits = quint32(value);
    const int dosDate = int(bits >> 16);
    const int dosTime = int(bits & 0xFFFF);
    // The date is decoded as local time, as dosDateTime wrote it, and the seconds always come back
    // even.
    const QDate date(1980 + (dosDate >> 9), (dosDate >> 5) & 15, dosDate & 31);
    const QTime time((dosTime >> 11) & 31, (dosTime >> 5) & 63, (dosTime & 31) * 2);
    return QDateTime(date, time);
}

bool isSafeStoredName(const QString& name)
{
    // A drive letter is no part of a name below the folder.
    return !name.contains(QLatin1Char(':')) && HeldFolders::IsBelow(restoredName(name));
}

QString restoredName(const QString& stored)
{
    // For example, "DATA\A.DBF" becomes "DATA/A.DBF".
    return QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QByteArray listLine(const QByteArray& stored, qint32 date, qint64 size)
{
    // For example, "A.DBF" with date 12345 and size 900 gives "A.DBF\t12345=900\r\n".
    return stored + '\t' + QByteArray::number(date) + '=' + QByteArray::number(size) + "\r\n";
}

QByteArray listedName(const QByteArray& line)
{
    return line.left(line.indexOf('\t'));
}

QString notListable(const QByteArray& stored)
{
    if (stored.contains('\n') || stored.contains('\r'))
        return QStringLiteral("its name holds a line break, which would split its line in the "
                              "archive's file list");
    if (stored.contains('\t'))
        return QStringLiteral("its name holds a TAB, which the archive's file list takes for "
                              "the end of a name");
    return QString();
}

qint64 fileListLimit(qint32 fileCount)
{
    // A line: the name, a TAB, the date, "=", the size and CR LF.
    constexpr qint64 lineMax = MaxNameLength + 40;
    constexpr qint64 ceiling = 64ll * 1024 * 1024;
    // One hundred files allow 100 × 4136 = 413,600 bytes, and a negative count allows 0. From
    // 16,226 files on, the 64 MiB ceiling of 67,108,864 bytes applies.
    return std::min(qint64(std::max(fileCount, 0)) * lineMax, ceiling);
}

bool isPathTooLong(const QString& path)
{
    // The path's encoded length in bytes is compared, not its characters. Equal to PATH_MAX counts
    // as too long, since PATH_MAX includes the terminating NUL.
    return QFile::encodeName(path).size() >= PATH_MAX;
}

} // namespace ArchiveFormat
