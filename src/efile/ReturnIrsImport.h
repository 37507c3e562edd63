#pragma once

#include "core/Exceptions.h"
#include "forms/FormDescriptor.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class QIODevice;
class Table;

// Why an IRS file cannot be imported: a field of a taken payee record does not convert (a
// month count that is not a whole number, a date that is not one). Nothing was written.
class EIrsImportRefused : public EQyError
{
public:
    EIrsImportRefused(const QString& reason, int record) : EQyError(reason), m_record(record) {}
    int record() const { return m_record; }

private:
    int m_record;
};

// The records of an IRS information-return file as its readers see them: a record ends after
// 750 characters, or earlier at a CR LF once it holds more than two characters, or at the end
// of the file.
class TIrsRecordReader
{
public:
    explicit TIrsRecordReader(QIODevice& file) : m_file(file) {}
    // The next record with its line end; false at the end of the file.
    bool next(QByteArray& record);
    // The number of the record read last, from 1.
    int number() const { return m_number; }

private:
    bool fill();

    QIODevice& m_file;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    int m_number = 0;
};

// What the first pass over a file found for the active client and the type.
struct TIrsImportScan
{
    int payers = 0; // matching payer (A) records
    int payees = 0; // payee (B) records under them
};

struct TIrsImportOptions
{
    QString clientTin;          // the active client's TIN as stored
    bool includeAmounts = true; // payment amounts come with the names and addresses
    // The state whose program code of the combined federal/state program is given; empty for
    // none.
    std::function<QString(const QString& programCode)> stateOfProgramCode;
    // Runs for every record read (scan) or every return written (import).
    std::function<void(int count)> progress;
    // Gives a new return its insert defaults; the table's own handlers may do it instead.
    std::function<void(Table& row)> newReturn;
};

// A position of a payee (B) record of an IRS information-return file read into a new return,
// and when it is read; some only for a domestic or only for a foreign payee.
struct TIrsImportPosition
{
    enum class Rule {
        Text,       // the positions trimmed
        AsItStands, // the positions untrimmed
        Flag,       // set when the one position holds `mark`
        Amount,     // twelve positions of signed cents; not a number gives 0
        Count,      // a whole number; anything else refuses the file
        Date,       // YYYYMMDD; blank keeps the insert default, anything else not a date refuses
    };
    using When = TIrsReadWhen;
    enum class Address { Any, Domestic, Foreign };
    Rule rule = Rule::Text;
    int from = 0, to = 0; // 1-based, both included
    QString field;
    char mark = '1';
    When when = When::Always;
    Address address = Address::Any;
};

// The positions of a payee record that the IRSTAX import reads into a return of the type, after
// the payee block every type shares, as the type's payee layout places them: its own positions
// (but joined fields and numbers the writer reshapes), the state and local tax where one field
// holds each, and its payment amounts at their codes' places. Each is read when its field's row
// says, else an own position always and an amount as the type's import says. Empty for a type
// without a payee layout.
std::vector<TIrsImportPosition> IrsImportPositions(const TFormDescriptor& descriptor);

// Takes a type's returns out of an IRS information-return file (IRSTAX): the payee records
// under the payer records of the active client and of the type's code, each a new return.
// Existing returns are never changed and duplicates are not looked for.
class TReturnIrsImport
{
public:
    explicit TReturnIrsImport(const TFormDescriptor& descriptor);

    // First pass: counts the matching payer records and the payee records under them.
    TIrsImportScan scan(QIODevice& file, const TIrsImportOptions& options) const;
    // Checks every taken record, then writes one new return for each (from the file's start);
    // throws EIrsImportRefused before writing anything when a record fails. Returns how many
    // returns were written. The caller runs it in one transaction.
    int import(QIODevice& file, Table& table, const TIrsImportOptions& options) const;

    // Whether a payer record is one of the client's for the type.
    bool payerMatches(const QByteArray& record, const QString& clientTin) const;
    // What it reads of a payee record after the payee block.
    const std::vector<TIrsImportPosition>& readPositions() const { return m_positions; }

private:
    template <typename Taken>
    void forEachTaken(QIODevice& file, const QString& clientTin, Taken taken) const;
    void check(const QString& record, int number, bool includeAmounts) const;
    void write(const QString& record, Table& row, const TIrsImportOptions& options) const;

    const TFormDescriptor& m_descriptor;
    std::vector<TIrsImportPosition> m_positions;
};
