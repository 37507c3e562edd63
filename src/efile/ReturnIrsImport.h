#pragma once

#include "core/Exceptions.h"
#include "forms/FormDescriptor.h"
#include "forms/RuleContext.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class QIODevice;
class Table;

// Why an IRS file cannot be imported: a field of a taken payee record does not convert (a
// month count that is not a whole number, a date that is not one), or the return it makes does
// not keep to its kinds or its check-box groups (a code outside its grammar, a count outside its
// range, a second mark). Nothing of the file is kept.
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
    // The client's row and the tax year for the rules; the import runs it as importing.
    TRuleContext context;
    // Gives a new return its insert defaults, in that context; the table's own handlers may do
    // it instead.
    std::function<void(Table& row, const TRuleContext& context)> newReturn;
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
        // A whole number; anything else refuses the file, or gives 0 where `notNumberZero`.
        Count,
        // YYYYMMDD; a blank (or the zero date) reads as no date where `blankAllowed`,
        // whatever date a new return starts with; anything else that is not a date refuses.
        Date,
        // A code of the field's grammar, as the grammar keeps it (trimmed, in upper case).
        Code,
        // A coded number (a percentage) into its number field: a whole number; a blank keeps
        // the insert default, anything else refuses.
        CodedNumber,
        // A decimal number (of shares); a blank keeps the insert default, anything else that is
        // not a number refuses.
        Decimal,
    };
    using When = TIrsReadWhen;
    enum class Address { Any, Domestic, Foreign };
    Rule rule = Rule::Text;
    int from = 0, to = 0; // 1-based, both included
    QString field;
    char mark = '1';
    When when = When::Always;
    Address address = Address::Any;
    // From the field's row: what the import's refusals call it, a date's blank read as no date
    // (unless a save requires the date), a count that is not a number read as 0.
    QString caption;
    bool blankAllowed = false;
    bool notNumberZero = false;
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
    // Checks that every taken record converts, then writes one new return for each (from the
    // file's start), each checked for its kinds and its check-box groups before it is posted.
    // All or nothing: it runs in the caller's transaction, or in one of its own when none is
    // open; a record that fails throws EIrsImportRefused, and then nothing of the file stays
    // once that transaction rolls back (its own does at once). Returns how many returns were
    // written.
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
    int writeAll(QIODevice& file, Table& table, const TIrsImportOptions& options) const;

    const TFormDescriptor& m_descriptor;
    std::vector<TIrsImportPosition> m_positions;
};
