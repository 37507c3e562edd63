#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// One line of the IRS bulk TIN-matching response: the request line with the result code.
struct TBulkTinRow
{
    int counter = 0; // line number in the response, as submitted
    QString tinType; // "1" EIN, "2" SSN, "3" not known
    QString tin;
    QString recipient;
    QString clientId;
    QString formId; // the table code of the return type
    qint64 bulkTinId = 0;
    // The request id is seven digits, as the request wrote it; anything else names no return.
    bool requestIdRead = false;
    QString resultCode;

    // The form name of the table code; empty when no type has it.
    QString formDesc() const;
    // "EIN", "SSN", "N/A" or empty.
    QString typeOfTin() const;
    // The window's text of the result code ("3: TIN does not match IRS records").
    QString description() const;
    // Whether the key names a return: a request id as the request wrote it, and a return table
    // that takes part in TIN matching.
    bool namesReturnTable() const;
    QString tableName() const { return formId + clientId; }
};

// The window's text of a result code; empty for a code outside 0-8.
QString BulkTinResultDescription(const QString& code);

// The response file's lines (split at line breaks, read as ANSI text).
QStringList ReadBulkTinResponseLines(const QString& fileName, QString* error = nullptr);

// Checks every line of a response before anything is loaded. Empty when every line passes,
// else the user's message naming the file, the reasons and the first failing record.
QString CheckBulkTinResponse(const QStringList& lines, const QString& chosenFile);

// Splits a response line into its row.
TBulkTinRow ParseBulkTinResponseLine(const QString& line, int counter);

struct TBulkTinPostResult
{
    // Rows that carry a result to post: every row but the duplicate requests.
    int results = 0;
    // Of them, the rows whose result reached a return.
    int rowsPosted = 0;
    int returnsUpdated = 0;
    int recipientsUpdated = 0;
    // The rows with a result that reached no return (no such client, form or return), in the
    // response's order.
    QList<TBulkTinRow> unmatched;

    // The notice at the end: "Posting complete", followed, when some results reached no return,
    // by how many did and the lines that did not.
    QString notice() const;
};

// Posts the result codes back: for each row but the duplicate requests ("5") the return of its
// table with the same BulkTinId, TIN type and TIN, and the recipient-book entries with that TIN
// type and TIN. A row whose key names no return table of a known type and valid client posts
// nothing. All of it runs in one transaction: a failing statement rolls everything back and
// throws EQyError naming the response line.
TBulkTinPostResult PostBulkTinResults(Database& database, const QList<TBulkTinRow>& rows,
                                      const std::function<void()>& rowDone = {});
