#pragma once

#include "core/Exceptions.h"
#include "forms/FormDescriptor.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Field;
class QIODevice;
class Table;
struct TFormDescriptor;

// The three comma-separated files written from a return table: the user's export of chosen
// fields, the print-and-mail service's file, and the per-form backup that Restore reads back.
enum class TReturnFileKind { Export, PrintAndMail, Backup };

// The one-byte key that hides TINs in per-form backups; part of their format.
constexpr quint8 BackupScrambleKey = 17;

// Whether a backup column is scrambled (TIN, TINTYPE, SSN, INSTIN, compared upper-cased).
bool IsScrambledColumn(const QString& name);
// A value as a line carries it: quoted, inner quotes doubled, when it holds a blank, a control
// character, a comma or a double quote.
QString CsvQuoted(const QString& value);
// The values joined as one line, without its end; a line of one empty value is two quotes.
QString CsvLine(const QStringList& values);
// A field's text in a file of the kind (US formats, whatever the locale).
QString ReturnFileValue(Field& field, TReturnFileKind kind, bool suppressZero);

struct TReturnFileOptions
{
    TReturnFileKind kind = TReturnFileKind::Export;
    QStringList fields;        // the table's fields, in column order
    bool header = true;        // Backup always writes one
    bool includeVoids = false; // Export only
    bool suppressZero = false; // Print and Mail: a zero amount is empty
    // Export: the active client's id, the last column ("ClientID" in the header).
    QString clientId;
    // Print and Mail: the filer's columns before the fields, names and values.
    QStringList filerHeader;
    QStringList filerValues;
    // Between records: the count written so far; false cancels the run.
    std::function<bool(int exported)> step;
};

struct TReturnFileCounts
{
    int exported = 0;
    int excluded = 0;
    bool cancelled = false;
};

// Writes the table's returns from the first, one line each, CR LF ended, as a text file of the
// program (TTextFileWriter; the print-and-mail file always in the code page). A write error throws
// EQyError "Unable to write record. Disk may be full"; a field the table lacks throws too.
TReturnFileCounts WriteReturnFile(Table& table, QIODevice& out, const TReturnFileOptions& options);

// The columns of a per-form backup: every field of the table but the auto-increment counter and
// the calculated fields, in field order, then moved to their places, one place after another.
QStringList BackupColumns(Table& table, const std::vector<TBackupPlace>& places = {});
// The columns of a type's per-form backup, placed as its window lists them, the descriptor's
// last columns after all the others.
QStringList BackupColumns(Table& table, const TFormDescriptor& form);

// Why a per-form backup was refused before anything was written, with its line.
class EBackupRestoreRefused : public EQyError
{
public:
    EBackupRestoreRefused(const QString& reason, int line, bool empty = false)
        : EQyError(reason), m_line(line), m_empty(empty)
    {
    }
    int line() const { return m_line; }
    // The file holds no return (a header line at most).
    bool empty() const { return m_empty; }

private:
    int m_line;
    bool m_empty;
};

// Reads a per-form backup file back: every line is checked first (known columns, enough values),
// then each becomes a new return of the window's client. The caller runs the writing in one
// transaction.
class TReturnBackupReader
{
public:
    // Reads and checks the whole file; throws EBackupRestoreRefused.
    void load(QIODevice& file, Table& table);
    int returns() const { return int(m_lines.size()); }
    // Appends the returns; step gets the count after each post and may cancel with false.
    int restore(Table& table, const QString& clientId,
                const std::function<bool(int restored)>& step = {}) const;

private:
    QStringList m_columns;
    std::vector<QStringList> m_lines;
};
