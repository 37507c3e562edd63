#pragma once

#include "AgencyFileOutput.h"
#include "AgencyRecord.h"
#include "core/Money.h"

#include <QAnyStringView>
#include <QString>
#include <array>
#include <memory>

// One record of the SSA wage file: data in 1-512, CR LF in 513-514.
class TW2Record : public TAgencyRecord<514, 512>
{
};

// The 23 amounts of an employee's wage record, in the order the writer sums them.
enum class W2Amount {
    Wages,
    FederalTax,
    SSWages,
    SSTax,
    MedicareWages,
    MedicareTax,
    SSTips,
    AdvanceEIC,
    DependentCare,
    GroupTermLife,
    Deferred401k,
    Deferred403b,
    Deferred408k6,
    Deferred457b,
    Deferred501c,
    CombatPay,
    StockOptions,
    HSAContributions,
    Deferred409A,
    Roth401k,
    Roth403b,
    Nonqualified457,
    NonqualifiedNot457,
    Count
};

// The 18 amounts of an employee's optional record.
enum class W2Optional {
    AllocatedTips,
    UncollectedSSTaxOnTips,
    UncollectedMedicareTaxOnTips,
    UncollectedSSTaxOnGTL,
    UncollectedMedicareTaxOnGTL,
    MedicalSavings,
    SimpleRetirement,
    AdoptionBenefits,
    Income409A,
    HireExemptWages,
    PRWages,
    PRCommissions,
    PRAllowances,
    PRTips,
    PRTax,
    PRRetirementFund,
    TerritoryWages,
    TerritoryTax,
    Count
};

using W2Amounts = std::array<Money, std::size_t(W2Amount::Count)>;
using W2OptionalAmounts = std::array<Money, std::size_t(W2Optional::Count)>;

// One employer of an existing W2REPORT, as the append list shows it.
struct TW2FileEmployer
{
    QString name, establishment, year, ein, jurisdiction, kind;
    int employees = 0;
    bool activeClient = false;
};

// The writer of the SSA wage file W2REPORT (EFW2, 512-character records): the submitter
// record, per employer its employer record, the employees' wage, optional and state records
// and the employer's totals, and the final record. The caller sets the values below and calls
// the operations in order; the state variant TMagW2 changes the records of a state file.
//
// The file is written to a temporary file beside the target and renamed into place only when
// it is complete: a failed or cancelled run leaves the previous file as it was. A lock file
// beside the target keeps a second station from writing it at the same time. An existing
// federal file is appended to only when it begins with an RA record and ends with its RF.
class TMagW2Base
{
public:
    TMagW2Base();
    virtual ~TMagW2Base();
    TMagW2Base(const TMagW2Base&) = delete;
    TMagW2Base& operator=(const TMagW2Base&) = delete;

    // --- file handling ---
    QString StateCode; // two letters for a state file, empty for the federal file
    QString ClientId;  // names a state file
    // The active client's EIN and establishment number: the append list marks its earlier run.
    QString ActiveClientTIN, ActiveClientEstablishment;

    void SetViewOnly(bool viewOnly) { m_viewOnly = viewOnly; }
    // "W2REPORT" in the folder, or "W2REPORT_" + client id + "." + state for a state file.
    void SetFolder(const QString& folder);
    QString FileName() const { return m_fileName; }
    // Takes the file's lock, lists the employers of an existing file through the writer
    // questions (Append goes on, anything else ends the command silently) and opens the
    // temporary file. View-only: lists and writes nothing.
    void Open();
    void WriteSubmitter();
    void BeginEmployer();
    void WriteEmployee();
    void WriteOptional();
    void WriteStateRecord();
    void EndEmployer();
    // The employer's totals, the final record, the state trailer, the submitter record again,
    // and the file renamed into place.
    void FinishFile();
    // Drops an unfinished file (the previous one stays) and releases the lock.
    void CloseFile();

    bool IsAppending() const { return m_appending; }
    int EmployerCount() const { return m_employerCount; }
    const QList<TW2FileEmployer>& ExistingEmployers() const { return m_existing; }

    // --- submitter (RA) ---
    QString SubmitterEIN, UserId;
    bool Resubmission = false;
    QString ResubWFID;
    QString CompanyName, CompanyLocationAddress, CompanyDeliveryAddress, CompanyCity, CompanyState,
        CompanyZip, CompanyZipExt;
    bool CompanyForeign = false;
    QString CompanyForeignState, CompanyForeignPostalCode, CompanyCountryCode;
    QString SubmitterName, SubmitterLocationAddress, SubmitterDeliveryAddress, SubmitterCity,
        SubmitterState, SubmitterZip, SubmitterZipExt;
    bool SubmitterForeign = false;
    QString SubmitterForeignState, SubmitterForeignPostalCode, SubmitterCountryCode;
    QString ContactName, ContactPhone, ContactPhoneExt, ContactEmail, ContactFax;
    QString NotificationMethod, PreparerCode;

    // --- employer (RE) ---
    QString TaxYear, AgentIndicator, EmployerEIN, AgentEIN, AgentForEIN;
    bool TerminatingBusiness = false;
    QString EstablishmentNumber, OtherEIN, EmployerName;
    QString EmployerLocationAddress, EmployerDeliveryAddress, EmployerCity;
    QString EmployerState, EmployerZip, EmployerZipExt;
    bool EmployerForeign = false;
    QString EmployerForeignState, EmployerForeignPostalCode, EmployerCountryCode;
    QString EmploymentCode, TaxJurisdiction;
    bool ThirdPartySickPayPayer = false;
    Money ThirdPartySickPayTax;

    // --- employee (RW, RO) ---
    qint64 RecordNumber = 0; // the W-2's record number, named in messages
    QString SSN, FirstName, MiddleName, LastName, Suffix;
    QString LocationAddress, DeliveryAddress, City, State, EmployeeStateFIPS, Zip, ZipExt;
    bool Foreign = false;
    QString ForeignState, ForeignPostalCode, CountryCode;
    QString Box14Line1, Box14Line2, Box14Line3, Box14Line4;
    W2Amounts Amounts{};
    bool StatutoryEmployee = false, RetirementPlan = false, ThirdPartySickPay = false;
    W2OptionalAmounts Optional{};

    // --- state line (RS) ---
    QString StateFIPS, TaxingEntity, OptionalCode, ReportingPeriod;
    Money SQUIWages, SQUITaxableWages;
    QString StateEmployerAccount;
    Money StateWages, StateTax;
    QString OtherStateData, TaxTypeCode;
    Money LocalWages, LocalTax;
    QString StateControlNumber, SupplementalData1, SupplementalData2;
    QString FLIPlanNumber;
    Money FLIAmount;

    Money amount(W2Amount which) const { return Amounts[std::size_t(which)]; }
    Money optional(W2Optional which) const { return Optional[std::size_t(which)]; }
    bool anyOptional() const;

    // Counters and totals of the current employer and the file.
    int EmployeeCount = 0;
    int OptionalCount = 0;
    W2Amounts EmployeeTotals{};
    W2OptionalAmounts OptionalTotals{};
    qint64 FileEmployeeCount = 0;
    QString LastStateAccount;

    // The record builders; a state variant calls the base and then changes the buffer.
    virtual void BuildRA();
    virtual void BuildRE();
    virtual void BuildRW();
    virtual void BuildRO();
    virtual void BuildRU();
    virtual void BuildRS();
    virtual void BuildRV();
    virtual void BuildRT();
    virtual void BuildRF();
    virtual void BuildBlank();

    TW2Record RecordBuffer;
    void ClearRecord();
    // Empties the buffer: the record is not written.
    void SuppressRecord() { m_suppressed = true; }
    bool Suppressed() const { return m_suppressed; }

    // An amount of a field of the given width: a negative amount, or one with more digits
    // than the field, stops the file with a message naming the W-2 (or the employer, for
    // totals) and the box.
    void putAmount(int position, int width, Money amount, QAnyStringView box);
    void putTotal(int position, int width, Money amount, QAnyStringView box);

protected:
    // Hands the record to the file (with its line end, as long as the file wants it).
    void WriteRecord();
    [[noreturn]] void failAmount(const QString& who, const QString& box, Money amount, int width);
    QString employeeName() const;
    // Bytes written per record: 514, or 512 for the final record and the AL file.
    virtual int recordLength(bool finalRecord) const;
    virtual void WriteStateTrailer();
    void seekAndWrite(qint64 offset);
    // The employee's SSN, name and address, from the SSN's position on (RW 3, RS 10).
    void putEmployee(int at);

private:
    void scanExisting();
    void ResetFileCount() { FileEmployeeCount = 0; }
    void ClearTotals();
    void WriteOptionalTotal();
    void WriteStateTotal();
    [[noreturn]] void failWrite(bool finalRecord);

    QString m_fileName;
    bool m_viewOnly = false;
    bool m_suppressed = false;
    bool m_submitterWritten = false;
    bool m_appending = false;
    bool m_employerOpen = false;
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
