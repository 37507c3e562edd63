/*
 * Builds the bulk TIN-matching request file from the database. write() takes a lock on the target
 * path and collects the participating return tables: a four-character table code of a TIN-matching
 * form type, followed by a valid client id. It counts their selected rows to report a total, then
 * streams one line per selected row through QSaveFile, with MaxRequests as the cap across all
 * tables. Each line comes from BulkTinRequestLine. Its account key from BulkTinAccountKey is what
 * ParseBulkTinResponseLine later splits back into id, table code and client id. If no line is
 * written, the save is cancelled and any earlier file at that path is removed; otherwise the whole
 * file is committed.
 */
#include "BulkTinRequest.h"

#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "core/TextFields.h"
#include "db/Database.h"
#include "db/Query.h"
#include "platform/FileInUseLock.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace {

// Returns never tested, or answered as a duplicate request, are asked about again.
const QString SelectedRows =
    QStringLiteral("(BulkTinResult IS NULL OR TRIM(BulkTinResult) = '' OR BulkTinResult = '5') "
                   "AND COALESCE(Void, 0) = 0");

// Keeps the last width characters of a long value and passes a short one to ZeroPadLeft. With
// width 9, "12345678901" becomes "345678901".
QString digitsRightAligned(const QString& text, int width)
{
    return text.size() >= width ? text.right(width) : ZeroPadLeft(width, text);
}

// The name's letters as every agency file carries them ("Łukasz" as LUKASZ); of those, letters,
// digits, blanks, hyphens and ampersands stay, the rest become blanks, runs of blanks become one.
QString requestName(const QString& name1)
{
    // The text goes through AgencyAsciiText before filtering, so the filter only sees its output
    // and not the original characters.
    QString name = AgencyAsciiText(name1.trimmed());
    for (QChar& ch : name) {
        const char16_t code = ch.unicode();
        const bool kept = (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') ||
                          (code >= u'0' && code <= u'9') || code == u'-' || code == u'&';
        if (!kept)
            ch = QLatin1Char(' ');
    }
    // Every character outside the kept set is now a blank, so simplified() trims the ends and
    // collapses runs. "O'Neil, Inc." becomes "O Neil  Inc " and then "O Neil Inc". No ';' can
    // survive, so the line's separator count stays fixed.
    return name.simplified();
}

} // namespace

QString BulkTinAccountKey(qint64 bulkTinId, const QString& tableName)
{
    // A negative id is clamped to 0, so the key always opens with characters the response parser
    // accepts as its seven digits. An id of 12345678 keeps "2345678".
    return digitsRightAligned(QString::number(std::max<qint64>(bulkTinId, 0)), 7) +
           tableName.trimmed();
}

QString BulkTinRequestLine(const QString& tinType, const QString& tin, const QString& name1,
                           qint64 bulkTinId, const QString& tableName)
{
    const QString type = tinType.trimmed();
    // The comparison is exact and case-sensitive after trimming, so "ein", an empty type or any
    // other text becomes '3'.
    const QChar typeCode = type == QLatin1String("EIN")   ? QLatin1Char('1')
                           : type == QLatin1String("SSN") ? QLatin1Char('2')
                                                          : QLatin1Char('3');
    const QString line = typeCode + QLatin1Char(';') + digitsRightAligned(tin.trimmed(), 9) +
                         QLatin1Char(';') + requestName(name1) + QLatin1Char(';') +
                         BulkTinAccountKey(bulkTinId, tableName);
    // The whole line, table name included, is converted and upper-cased. ParseBulkTinResponseLine
    // upper-cases the account field for the same reason.
    return AgencyAsciiText(line).toUpper();
}

bool TakesPartInBulkTin(const QString& tableName)
{
    // At least five characters are needed: the four-character table code plus a client id of at
    // least one character.
    if (tableName.size() <= 4)
        return false;
    // A code that no form type has gives a negative index, which fails the next test before the
    // table is indexed.
    const int formType = FormTypeIndexOfTableCode(tableName.left(4));
    return formType >= 0 &&
           FormTypeTable[std::size_t(formType)].tinMatching == QLatin1String("1") &&
           Database::isValidClientId(tableName.mid(4));
}

QStringList TBulkTinRequestWriter::participatingTables() const
{
    QStringList tables;
    for (const QString& name : m_db.tableNames())
        if (TakesPartInBulkTin(name))
            tables << name;
    // The case-insensitive order fixes the order of tables in the file. Within a table, rows
    // follow Counter.
    std::sort(tables.begin(), tables.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return tables;
}

int TBulkTinRequestWriter::countSelected(const QString& tableName) const
{
    // A table that cannot be read adds nothing.
    try {
        // The same SelectedRows condition as the write query, so the total matches the rows that
        // write() reads.
        Query count(
            m_db,
            QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(tableName, SelectedRows));
        count.exec();
        // A result with no row counts as zero.
        return count.next() ? int(count.value(0).toLongLong()) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

TBulkTinRequestResult TBulkTinRequestWriter::write(const QString& folder)
{
    TBulkTinRequestResult result;
    result.fileName = QDir(folder).filePath(FileName());
    // The lock is taken before anything is counted or opened and is held until write() returns or
    // throws.
    FileInUseLock lock(result.fileName);
    // Neither held nor in use means the lock itself could not be made. Held false while in use
    // means another station has it.
    if (!lock.held() && !lock.inUse())
        throw EQyError(QStringLiteral("Unable to create ") +
                       QDir::toNativeSeparators(lock.fileName()) + QStringLiteral(": ") +
                       lock.errorString());
    if (!lock.held())
        throw EQyError(QDir::toNativeSeparators(result.fileName) +
                       QStringLiteral(" is in use by another station.\r\n\r\nNothing was "
                                      "written; try again when that station has finished."));

    const QStringList tables = participatingTables();
    qint64 selected = 0;
    for (const QString& table : tables)
        selected += countSelected(table);
    // The total passed to onCounted is capped at MaxRequests, matching what the loop below can
    // write at most.
    const int total = int(std::min<qint64>(selected, MaxRequests));
    if (onCounted)
        onCounted(total);

    QSaveFile out(result.fileName);
    if (!out.open(QIODevice::WriteOnly))
        throw EQyError(QStringLiteral("Unable to create ") +
                       QDir::toNativeSeparators(result.fileName) + QStringLiteral(": ") +
                       out.errorString());
    // The file holds full TINs: no access for other users.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::WriteGroup);
    for (const QString& table : tables) {
        // The cap applies across all tables, so once it is reached the remaining tables are not
        // queried.
        if (result.lines >= MaxRequests)
            break;
        // A table that fails while it is read ends there; the next one follows.
        try {
            Query rows(m_db, QStringLiteral("SELECT TINType, TIN, Name1, BulkTinId FROM \"%1\" "
                                            "WHERE %2 ORDER BY Counter")
                                 .arg(table, SelectedRows));
            rows.exec();
            // The limit is tested before next(), so no row is fetched past the cap.
            while (result.lines < MaxRequests && rows.next()) {
                const QString line =
                    BulkTinRequestLine(rows.value(0).toString(), rows.value(1).toString(),
                                       rows.value(2).toString(), rows.value(3).toLongLong(), table);
                out.write(line.toLatin1());
                // Each line ends with CR LF.
                out.write("\r\n", 2);
                ++result.lines;
                if (onLineWritten)
                    onLineWritten();
            }
        } catch (const std::exception&) {
        }
    }
    // leftOut comes from the counts, not from lines skipped. A selected total of 100250 gives 250.
    if (selected > MaxRequests)
        result.leftOut = int(selected - MaxRequests);
    if (result.lines == 0) {
        // With no lines, the temporary file is discarded and any earlier file of that name is
        // deleted, so no old request is left behind.
        out.cancelWriting();
        QFile::remove(result.fileName);
        return result;
    }
    QString reason;
    // Only here does the new file replace the target. On failure the reason goes into the thrown
    // message.
    if (!CommitWholeFile(out, &reason))
        throw EQyError(QStringLiteral("Unable to write ") +
                       QDir::toNativeSeparators(result.fileName) + QStringLiteral(": ") + reason);
    return result;
}
