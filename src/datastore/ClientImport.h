#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class Table;

// What a client import wrote.
struct TClientImportCounts
{
    int imported = 0;
    int excluded = 0;
    bool cancelled = false; // progress asked to stop
};

// Reads the client layout of the ASCII import file: one client per line, 129 fields (the
// client's own 29, then 50 pairs of state code and state id), in UTF-8, the Windows code page or
// lines of both (ReadImportLine). Every line is checked before anything is written, so that a
// bad line anywhere leaves the register as it was; the caller runs the writing in one
// transaction.
class TClientImport
{
public:
    // The file's name as the messages show it.
    explicit TClientImport(const QString& filePath) : m_filePath(filePath) {}

    // Checks every line and returns their number. A line of another field count refuses the
    // file (EBadImportFile on line 1, EBadImportData later); a bad value refuses it with its
    // line (EBadImportData, or the user-error path for the client id).
    int scan(QIODevice& file) const;

    // Writes every line (after scan, from the file's start) into client and csid. A client
    // already on file is left alone and logged; a state id that cannot be posted is logged.
    // progress runs before each line (its number and client id) and returns false to stop.
    // Any other failure throws with the line's number, so the caller rolls everything back.
    TClientImportCounts
    write(QIODevice& file, Table& client, Table& csid, QStringList& log,
          const std::function<bool(int line, const QString& id)>& progress = nullptr) const;

    // Fills the client row being inserted from the fields of one checked line.
    static void FillClient(const QStringList& fields, Table& client);

private:
    void checkLine(const QStringList& fields, int line) const;
    [[noreturn]] void refuse(const QString& reason, int line) const;

    QString m_filePath;
};
