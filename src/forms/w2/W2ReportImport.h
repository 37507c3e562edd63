#pragma once

#include "core/Exceptions.h"
#include "core/Money.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;
class Table;

// Why a W2REPORT cannot be imported: an employee record of the client carries an SSN that is
// neither nine digits nor blank. Nothing was written.
class EW2ReportRefused : public EQyError
{
public:
    EW2ReportRefused(const QString& reason, int record) : EQyError(reason), m_record(record) {}
    int record() const { return m_record; }

private:
    int m_record;
};

// The records of an SSA wage file as the import reads them: line ends are skipped and every
// 512 characters make a record, so a file with and one without line breaks read alike; a
// shorter rest at the end is no record.
class TW2ReportRecordReader
{
public:
    explicit TW2ReportRecordReader(QIODevice& file) : m_file(file) {}
    // The next record; false at the end of the file.
    bool next(QByteArray& record);
    // The number of the record read last, from 1.
    int number() const { return m_number; }

private:
    QIODevice& m_file;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    int m_number = 0;
};

// What the first pass found for the active employer.
struct TW2ReportScan
{
    int employers = 0; // matching employer (RE) records
    int employees = 0; // employee (RW) records under them
};

struct TW2ReportOptions
{
    QString clientTin; // the employer's EIN as stored
    QString agentEin;  // MMREFAgentEIN: matched when the RE names an agent
    QString taxCode;   // MMREFTaxCode: where territory and Puerto Rico wages are
    bool includeAmounts = false;
    // The two-letter state of a numeric state code; empty for none.
    std::function<QString(const QString& fipsCode)> stateOfFips;
    // Runs for every record read (scan) or every employee written (import).
    std::function<void(int count)> progress;
    // Gives a new W-2 its insert defaults; the table's own handlers may do it instead.
    std::function<void(Table& row)> newReturn;
};

// Takes an employer's W-2s out of an SSA wage file (W2REPORT, EFW2): one new W-2 per employee
// record after the employer's own RE record of tax year 2009 or 2010, with its optional and
// state records. Names, address and control number always; wages, withholding, box 12, box 13
// and the state slots only with includeAmounts. Existing W-2s are never changed.
class TW2ReportImport
{
public:
    // First pass: counts the employer's RE records and the RW records under them, and checks
    // their SSNs; throws EW2ReportRefused at the first that is bad.
    TW2ReportScan scan(QIODevice& file, const TW2ReportOptions& options) const;
    // Writes the employees (after scan, from the file's start); returns how many. The caller
    // runs it in one transaction.
    int import(QIODevice& file, Table& table, const TW2ReportOptions& options) const;

    // Whether an employer record is the client's: year 2009 or 2010 and its EIN (the agent's
    // when the record names an agent).
    static bool employerMatches(const QByteArray& record, const TW2ReportOptions& options);
    // Puts a positive amount with its code into the first empty box-12 slot; an amount without
    // a free slot, zero or negative, is dropped.
    static void PutBox12Amount(Table& row, const QString& code, Money amount);

private:
    void writeEmployee(const QByteArray& record, Table& row, const TW2ReportOptions& options) const;
    void writeOptional(const QByteArray& record, Table& row, const TW2ReportOptions& options) const;
    void writeState(const QByteArray& record, Table& row, const TW2ReportOptions& options) const;
};
