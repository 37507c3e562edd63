#pragma once

#include "AgencyFileOutput.h"
#include "core/Money.h"

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QStringList>

// What a wage file run is asked for in its options dialog: the folder, a resubmission, and the
// states and foreign employees left out.
struct TSsaFileOptions
{
    QString folder;
    bool resubmission = false;
    QStringList excludedStates; // two-letter codes checked in the dialog's state list
    bool excludeForeign = false;

    // Whether a state line is left out: its code is blank or checked.
    bool IsStateExcluded(const QString& state) const;
};

// What a wage file run wrote.
struct TWageFileResult
{
    QString fileName;
    int employees = 0;
    bool appended = false;
};

// One employer of an existing W2REPORT, as the append list shows it.
struct TW2FileEmployer
{
    QString name, establishment, year, ein, jurisdiction, kind;
    int employees = 0;
    bool activeClient = false;
};

// How a kind of wage file keeps its employers: the records that open an employer, carry an
// employee and close the employer with its count, the final record's count, and where the
// employer record keeps what the append list shows (1-based positions).
struct TSsaFileLayout
{
    TAgencyFileShape shape;
    const char* employerKind; // "RE", "RCE"
    const char* employeeKind; // "RW", "RCW"
    const char* totalKind;    // "RT", "RCT"
    int totalCountAt;         // 7 digits
    int finalCountAt;         // 9 digits
    int nameAt, establishmentAt, yearAt, einAt, kindAt;
    int jurisdictionAt;      // 0: the list has no jurisdiction column
    const char* form;        // "W-2", "W-2c": how messages name a statement
    const char* columns[7];  // the append list's column titles
    const char* alreadyHeld; // the question for an employer the file holds already
};

// What the SSA wage file writers share: the file (a temporary file renamed into place only when
// complete, a lock file for the run, an existing file appended to only when it begins with its
// submitter record and ends with its final record, after the user saw its employers), the
// submitter and employer they name, the employee's identity, and the texts of a refused amount
// and a failed write.
class TMagSsaFile
{
public:
    virtual ~TMagSsaFile();
    TMagSsaFile(const TMagSsaFile&) = delete;
    TMagSsaFile& operator=(const TMagSsaFile&) = delete;

    // The active client's EIN and establishment number: the append list marks its earlier run.
    QString ActiveClientTIN, ActiveClientEstablishment;

    void SetViewOnly(bool viewOnly) { m_viewOnly = viewOnly; }
    QString FileName() const { return m_fileName; }
    // Takes the file's lock, lists the employers of an existing file through the writer
    // questions (Append goes on, anything else ends the command silently) and opens the
    // temporary file. View-only: lists and writes nothing.
    void Open();
    // Drops an unfinished file (the previous one stays) and releases the lock.
    void CloseFile();

    bool IsAppending() const { return m_appending; }
    int EmployerCount() const { return m_employerCount; }
    const QList<TW2FileEmployer>& ExistingEmployers() const { return m_existing; }

    // --- submitter ---
    QString SubmitterEIN, UserId;
    bool Resubmission = false;
    QString ResubId; // the WFID of a resubmitted wage file, the TLCN of a corrected one
    QString CompanyName, CompanyLocationAddress, CompanyDeliveryAddress, CompanyCity, CompanyState,
        CompanyZip, CompanyZipExt;
    bool CompanyForeign = false;
    QString CompanyForeignState, CompanyForeignPostalCode, CompanyCountryCode;
    QString ContactName, ContactPhone, ContactPhoneExt, ContactEmail, ContactFax;
    QString NotificationMethod, PreparerCode;

    // --- employer ---
    QString TaxYear, AgentIndicator, EmployerEIN, AgentEIN, AgentForEIN, EstablishmentNumber;
    QString EmployerName, EmployerLocationAddress, EmployerDeliveryAddress, EmployerCity;
    QString EmployerState, EmployerZip, EmployerZipExt;
    bool EmployerForeign = false;
    QString EmployerForeignState, EmployerForeignPostalCode, EmployerCountryCode;
    QString EmploymentCode;

    // --- employee (the correct identity on a corrected file) ---
    qint64 RecordNumber = 0; // the statement's record number, named in messages
    QString SSN, FirstName, MiddleName, LastName;
    QString LocationAddress, DeliveryAddress, City, State, Zip, ZipExt;
    bool Foreign = false;
    QString ForeignState, ForeignPostalCode, CountryCode;

    qint64 FileEmployeeCount = 0;

protected:
    explicit TMagSsaFile(const TSsaFileLayout& layout);

    void setFileName(const QString& fileName) { m_fileName = fileName; }
    bool viewOnly() const { return m_viewOnly; }
    // A file written anew on every run (a state file): an existing one is neither listed nor
    // appended to, and the new file takes its place only when complete.
    virtual bool writtenAnew() const { return false; }
    // Hands a record to the file; a final record reaches it at once, so that a failure names it.
    void writeRecord(const char* data, int length, bool finalRecord);
    // Writes a record over the one at the offset (the submitter record, written again when
    // the file is complete, names the whole file), then goes on at the end.
    void rewriteAt(qint64 offset, const char* data, int length);
    // Renames the finished file into place.
    void commitFile();
    bool isOpen() const { return m_out.isOpen(); }

    // How messages name the current employee's statement, and the employer's totals.
    QString employeeName() const;
    QString employerTotalName() const;
    [[noreturn]] void failAmount(const QString& who, const QString& box, Money amount, int width);
    // Places an amount of a field of the given width: a negative amount, or one with more
    // digits than the field, stops the file with a message naming the employee's statement
    // (or the employer, for a total) and the box with the side of a corrected pair. The names
    // are made only for the message.
    template <typename Record>
    void putCheckedAmount(Record& record, int position, int width, Money amount, QAnyStringView box,
                          bool total, QLatin1StringView side = {})
    {
        if (amount.isNegative() || !Record::centsFit(width, amount))
            failAmount(total ? employerTotalName() : employeeName(), box.toString() + side, amount,
                       width);
        record.putCents(position, width, amount);
    }
    [[noreturn]] void failWrite(bool finalRecord);

    bool m_submitterWritten = false;
    bool m_employerOpen = false;

private:
    void scanExisting();

    const TSsaFileLayout& m_layout;
    QString m_fileName;
    bool m_viewOnly = false;
    bool m_appending = false;
    qint64 m_appendBytes = 0;
    int m_employerCount = 0;
    QList<TW2FileEmployer> m_existing;
    TAgencyFileOutput m_out;
};

// The kind of employer of an employer record's code, as the append list shows it ("941").
QString SsaKindOfEmployerName(char code);
// How a message names an employee's form: "The W-2 of JOHN SMITH (SSN 123456789, record 4)".
QString SsaEmployeeName(const QString& form, const QString& firstName, const QString& lastName,
                        const QString& ssn, int recordNumber);
// The text of an amount the file cannot carry (negative or wider than its field).
QString SsaAmountRefusal(const QString& form, const QString& who, const QString& box, Money amount,
                         int width);
// The text of a failed write: of the final record or of any other.
QString SsaWriteFailure(bool finalRecord, const QString& fileName);
// An agent files for the employer: the agent indicator is 1, 2 or 3.
bool SsaIsAgent(const QString& indicator);
// The SSN as the files carry it: nine zeros for an employee without one.
QStringView SsaSsnOrZeros(const QString& ssn);

// Whole cents of an amount as a money value: the file and its totals carry no fraction of a
// cent, so every total is the sum of the values its detail records show.
inline Money WholeCents(Money amount)
{
    return Money::fromCents(amount.wholeCents());
}
