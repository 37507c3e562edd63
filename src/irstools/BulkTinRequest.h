#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Database;

// The account number of a bulk TIN-matching request line: the return's BulkTinId as 7 digits
// (a longer number keeps its last 7) followed by the return table's name, so that the answer
// finds its return again.
QString BulkTinAccountKey(qint64 bulkTinId, const QString& tableName);

// One request line of BULKTIN.TXT without its line end: TIN type (1 EIN, 2 SSN, 3 other), the
// TIN as 9 digits, the name with only letters, digits, blanks, hyphens and ampersands, and the
// account key; upper case, printable ASCII.
QString BulkTinRequestLine(const QString& tinType, const QString& tin, const QString& name1,
                           qint64 bulkTinId, const QString& tableName);

// Whether a table of the current-year database takes part in bulk TIN matching: a return
// table (table code of a type that takes part, followed by a valid client id).
bool TakesPartInBulkTin(const QString& tableName);

struct TBulkTinRequestResult
{
    QString fileName;
    int lines = 0;
    // Selectable returns beyond the request's limit, not written.
    int leftOut = 0;
};

// Writes the bulk TIN-matching request BULKTIN.TXT from the returns of every client: the
// returns not void and never tested, or answered as duplicate requests ("5"). The file is
// written beside its target and renamed into place when complete, under a lock that keeps
// other stations out for the whole run.
class TBulkTinRequestWriter
{
public:
    static constexpr int MaxRequests = 100000;
    static QString FileName() { return QStringLiteral("BULKTIN.TXT"); }

    explicit TBulkTinRequestWriter(Database& database) : m_db(database) {}

    // The selected returns counted (cut to the limit); then each line written.
    std::function<void(int total)> onCounted;
    std::function<void()> onLineWritten;

    // Throws EQyError when another station writes the file or it cannot be written, leaving
    // the previous file as it was. No line: the file is deleted.
    TBulkTinRequestResult write(const QString& folder);

    // The tables that take part, sorted by name (case ignored).
    QStringList participatingTables() const;
    int countSelected(const QString& tableName) const;

private:
    Database& m_db;
};
