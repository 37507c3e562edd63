/*
 * Reads, checks, parses and posts the bulk TIN-matching response. Lines from
 * ReadBulkTinResponseLines go through CheckBulkTinResponse first. ParseBulkTinResponseLine relies
 * on the four separators that the check enforces. Each parsed TBulkTinRow splits its account field
 * back into the BulkTinId, the four-character table code and the client id, so tableName() names
 * the return table the request came from. PostBulkTinResults writes each result code to the
 * matching return and recipient-book rows inside one transaction. It also gathers the counts and
 * unmatched rows that TBulkTinPostResult::notice turns into the closing message.
 */
#include "BulkTinResponse.h"

#include "BulkTinRequest.h"
#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {

// Indexed by the code's digit, so position n must hold the text of code n. isResultCode keeps the
// index within 0 to 8.
constexpr std::array<const char*, 9> ResultDescriptions = {
    "0: Matches IRS records",
    "1: Missing or invalid TIN",
    "2: TIN has not been issued",
    "3: TIN does not match IRS records",
    "4: Invalid TIN matching request",
    "5: Duplicate TIN matching request",
    "6: TIN Matches IRS SSN records",
    "7: TIN Matches IRS EIN records",
    "8: Matches IRS SSN and EIN records",
};

// A return answers a response line when its TIN type and TIN read as the request wrote them:
// the type as its code, the TIN as its last nine characters with leading zeros. So a return
// without a TIN (requested as 000000000) gets its answer too.
const QString RequestedAs = QStringLiteral(
    "(CASE TRIM(COALESCE(TINType, '')) WHEN 'EIN' THEN '1' WHEN 'SSN' THEN '2' ELSE '3' END) "
    "= :type AND SUBSTR('000000000' || TRIM(COALESCE(TIN, '')), -9) = :tin");

bool isResultCode(const QString& code)
{
    // Exactly one character from '0' to '8'. "", "9" and "10" all fail.
    return code.size() == 1 && code.at(0) >= QLatin1Char('0') && code.at(0) <= QLatin1Char('8');
}

} // namespace

QString BulkTinResultDescription(const QString& code)
{
    // For "3", digitValue() is 3 and gives "3: TIN does not match IRS records".
    return isResultCode(code) ? QString::fromLatin1(ResultDescriptions[code.at(0).digitValue()])
                              : QString();
}

QString TBulkTinRow::formDesc() const
{
    // An empty table code skips the lookup and yields an empty name.
    const int formType = formId.isEmpty() ? -1 : FormTypeIndexOfTableCode(formId);
    return formType >= 0 ? FormTypeName(formType) : QString();
}

QString TBulkTinRow::typeOfTin() const
{
    // This turns the code back into the TINType text the tables hold. The recipient update
    // compares against it, so a "3" row only reaches entries whose type is "N/A".
    if (tinType == QLatin1String("1"))
        return QStringLiteral("EIN");
    if (tinType == QLatin1String("2"))
        return QStringLiteral("SSN");
    if (tinType == QLatin1String("3"))
        return QStringLiteral("N/A");
    return QString();
}

QString TBulkTinRow::description() const
{
    return BulkTinResultDescription(resultCode);
}

bool TBulkTinRow::namesReturnTable() const
{
    // The code must be four characters because tableName() simply joins code and client id.
    // TakesPartInBulkTin then checks the form type and the client id.
    return requestIdRead && formId.size() == 4 && TakesPartInBulkTin(tableName());
}

QStringList ReadBulkTinResponseLines(const QString& fileName, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"") + QDir::toNativeSeparators(fileName) +
                     QStringLiteral("\". ") + file.errorString();
        return {};
    }
    // Latin-1 maps each byte to one character. "\r\n" is tried first, so a CR LF pair splits once
    // rather than leaving an empty line.
    QStringList lines =
        QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // The line end of the last line does not begin another line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString CheckBulkTinResponse(const QStringList& lines, const QString& chosenFile)
{
    const QFileInfo chosen(chosenFile);
    // The first failing line ends the check, and its record number in the message is 1-based.
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const int delimiters = int(line.count(QLatin1Char(';')));
        QString reasons;
        // A line shorter than three characters skips the code and type tests. An empty line fails
        // only on its delimiter count, "(BAD DELIMITER COUNT = 0)".
        bool passes = line.size() >= 3;
        if (line.size() >= 3) {
            // The last two characters must be ';' and a digit from 0 to 8. A line ending ";12" is
            // reported as "INVALID RESPONSE CODE 12".
            const QString code = line.right(2);
            static const QRegularExpression validCode(QStringLiteral("^;[0-8]$"));
            static const QRegularExpression validType(QStringLiteral("^[123];$"));
            if (!validCode.match(code).hasMatch()) {
                reasons = QStringLiteral("(INVALID RESPONSE CODE ") + code + QStringLiteral(") ");
                passes = false;
            } else if (!validType.match(line.left(2)).hasMatch()) {
                reasons =
                    QStringLiteral("(INVALID TIN TYPE ") + line.left(2) + QStringLiteral(") ");
                passes = false;
            }
        }
        // Tested for every line, in addition to any code or type reason. A name holding an extra
        // ';' gives a count of 5.
        if (delimiters != 4) {
            reasons += QStringLiteral("(BAD DELIMITER COUNT = ") + QString::number(delimiters) +
                       QLatin1Char(')');
            passes = false;
        }
        if (passes)
            continue;
        return QStringLiteral("Unable to process results from\r\n\r\nFile specification: ") +
               chosen.fileName() + QStringLiteral("\r\n") + QStringLiteral("in folder: ") +
               QDir::toNativeSeparators(chosen.absolutePath()) + QStringLiteral("\r\n\r\n") +
               reasons + QStringLiteral(" (RECORD ") + QString::number(i + 1) + QLatin1Char(')');
    }
    return QString();
}

TBulkTinRow ParseBulkTinResponseLine(const QString& line, int counter)
{
    TBulkTinRow row;
    row.counter = counter;
    // A checked line has exactly four separators, so its fields are the parts between them.
    const QStringList parts = line.trimmed().split(QLatin1Char(';'));
    // A missing field reads as empty, so an unchecked line still parses without indexing past the
    // list.
    const auto part = [&parts](int index) {
        return index < parts.size() ? parts.at(index) : QString();
    };
    // Fields are cut to their widths: type 1, TIN 9, name 40, code 1.
    row.tinType = part(0).left(1);
    row.tin = part(1).left(9);
    row.recipient = part(2).toUpper().left(40);
    const QString account = part(3).toUpper();
    row.resultCode = part(4).left(1);
    // Twelve characters is the least a key can be: seven id digits, a four-character table code
    // and at least one client-id character. Shorter keys leave requestIdRead false.
    if (account.size() >= 12) {
        // Signs, blanks and other characters that a number reader would pass over are not of
        // an id the request wrote.
        const QString digits = account.left(7);
        row.requestIdRead = std::all_of(digits.begin(), digits.end(), [](QChar ch) {
            return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        });
        // A key that is not all digits leaves the id at 0 and namesReturnTable() false.
        row.bulkTinId = row.requestIdRead ? digits.toLongLong() : 0;
        // "2345678ABCDXYZ" gives id 2345678, table code "ABCD" and client "XYZ". The client id
        // keeps at most eight characters.
        row.formId = account.mid(7, 4);
        row.clientId = account.mid(11).left(8);
    }
    return row;
}

QString TBulkTinPostResult::notice() const
{
    const QString complete = QStringLiteral("Posting complete");
    if (unmatched.isEmpty())
        return complete;
    QList<TBulkTinRow> lines = unmatched;
    // Sorting by counter lists lines in response order whatever order the rows were posted in. The
    // stable sort keeps equal counters as they came.
    std::stable_sort(lines.begin(), lines.end(), [](const TBulkTinRow& a, const TBulkTinRow& b) {
        return a.counter < b.counter;
    });
    QStringList named;
    for (const TBulkTinRow& row : lines) {
        QString who = row.recipient;
        if (!row.clientId.isEmpty())
            who += QStringLiteral(", client ") + row.clientId;
        named << QString::number(row.counter) + QStringLiteral(" (") + who + QLatin1Char(')');
    }
    // rowsPosted counts rows that reached a return. results counts all rows that carried a code to
    // post.
    const QString counted = QString::number(rowsPosted) + QStringLiteral(" of ") +
                            QString::number(results) + QStringLiteral(" results posted.");
    return complete + QStringLiteral(": ") + counted +
           QStringLiteral("\r\n\r\nNo return matched ") +
           (named.size() == 1 ? QStringLiteral("line ") : QStringLiteral("lines ")) +
           named.join(QStringLiteral(", ")) + QLatin1Char('.');
}

TBulkTinPostResult PostBulkTinResults(Database& database, const QList<TBulkTinRow>& rows,
                                      const std::function<void()>& rowDone)
{
    TBulkTinPostResult result;
    // One transaction covers every row, so a failure part-way leaves nothing posted.
    database.startTransaction();
    // Tracks the row in progress for the error message. It stays null if the failure comes before
    // the first row.
    const TBulkTinRow* current = nullptr;
    try {
        // The book's entries are known by their TIN alone.
        Query recipients(database,
                         QStringLiteral("UPDATE Recipient SET BulkTinResult = :code WHERE "
                                        "TRIM(TINType) = :type AND TRIM(TIN) = :tin"));
        for (const TBulkTinRow& row : rows) {
            current = &row;
            // A duplicate request says nothing of the TIN; a key that names no return table of
            // ours posts nowhere.
            if (row.resultCode == QLatin1String("5") || !isResultCode(row.resultCode)) {
                if (rowDone)
                    rowDone();
                continue;
            }
            // Only codes other than "5" that pass isResultCode are counted as results.
            ++result.results;
            // A row whose key names no taking-part table is recorded as unmatched. Unlike a
            // missing table, it does not update the recipient book.
            if (!row.namesReturnTable()) {
                result.unmatched << row;
                if (rowDone)
                    rowDone();
                continue;
            }
            // The return of a client removed since the request is gone; the book still learns.
            int returns = 0;
            if (database.tableExists(row.tableName())) {
                // The return must carry the same BulkTinId and still read as the requested TIN
                // type and TIN. A return whose TIN changed since the request takes no answer.
                Query update(database, QStringLiteral("UPDATE \"%1\" SET BulkTinResult = :code "
                                                      "WHERE BulkTinId = :id AND ")
                                               .arg(row.tableName()) +
                                           RequestedAs);
                update.bindValue(QStringLiteral(":code"), row.resultCode);
                update.bindValue(QStringLiteral(":id"), row.bulkTinId);
                update.bindValue(QStringLiteral(":type"), row.tinType);
                update.bindValue(QStringLiteral(":tin"), row.tin);
                update.exec();
                // More than one return can share the id, so returnsUpdated adds up the affected
                // rows while rowsPosted counts the row once.
                returns = update.numRowsAffected();
            }
            result.returnsUpdated += returns;
            if (returns > 0)
                ++result.rowsPosted;
            else
                result.unmatched << row;
            recipients.bindValue(QStringLiteral(":code"), row.resultCode);
            recipients.bindValue(QStringLiteral(":type"), row.typeOfTin());
            recipients.bindValue(QStringLiteral(":tin"), row.tin);
            recipients.exec();
            result.recipientsUpdated += recipients.numRowsAffected();
            if (rowDone)
                rowDone();
        }
        database.commit();
    } catch (const std::exception& error) {
        // The rollback comes before the rethrow. An EQyError keeps its own message; any other
        // exception contributes what().
        database.rollback();
        const QString reason = dynamic_cast<const EQyError*>(&error)
                                   ? static_cast<const EQyError&>(error).message()
                                   : QString::fromLocal8Bit(error.what());
        throw EQyError(QStringLiteral("Nothing was posted: response record ") +
                       QString::number(current ? current->counter : 0) +
                       QStringLiteral(" could not be posted.\r\n\r\n") + reason);
    }
    return result;
}
