#pragma once

#include "AgencyFileOutput.h"
#include "AgencyRecord.h"
#include "SsaFileWriter.h"

#include <QAnyStringView>
#include <QString>
#include <array>

// One record of the SSA corrected wage file: data in 1-1024, CR LF in 1025-1026.
class TW2cRecord : public TAgencyRecord<1026, 1024>
{
};

// A corrected value: the one originally reported and the correct one.
struct TW2cPair
{
    Money original, correct;
    // The file carries whole cents: a pair whose cents agree corrects nothing.
    bool differs() const { return original.wholeCents() != correct.wholeCents(); }
};

struct TW2cFlagPair
{
    bool original = false, correct = false;
};

// The employee amount pairs, indexed as the W-2 amounts (the W-2c has no separate
// non-section-457 plan amount), and the optional pairs, indexed as the first ten W-2 optional
// amounts.
using W2cAmountPairs = std::array<TW2cPair, std::size_t(W2Amount::Count)>;
using W2cOptionalPairs = std::array<TW2cPair, std::size_t(W2Optional::Count)>;

// The writer of the SSA corrected wage file W2REPORT (EFW2C, 1024-character records): the
// submitter record, the employer, per employee its wage correction, its optional correction
// and its state corrections, the employer's totals and the final record. Each correction is a
// pair, the originally reported value before the correct one, and a pair is written only when
// its two values differ, so the totals sum the changed amounts only.
//
// As the W-2 writer, it writes a temporary file beside the target that is renamed into place
// only when complete, holds a lock file for the run, and appends only to a file that begins
// with an RCA record and ends with its RCF.
class TMagW2C
{
public:
    TMagW2C();
    ~TMagW2C();
    TMagW2C(const TMagW2C&) = delete;
    TMagW2C& operator=(const TMagW2C&) = delete;

    // The active client's EIN and establishment number: the append list marks its earlier run.
    QString ActiveClientTIN, ActiveClientEstablishment;

    void SetViewOnly(bool viewOnly) { m_viewOnly = viewOnly; }
    // "W2REPORT" in the folder; nothing for an empty folder.
    void SetFolder(const QString& folder);
    QString FileName() const { return m_fileName; }
    // Takes the lock, lists the employers of an existing file through the writer questions
    // (Append goes on, anything else ends the command silently) and opens the temporary file.
    // View-only: lists and writes nothing.
    void Open();
    void WriteSubmitter();
    void BeginEmployer();
    void WriteEmployee();
    // The optional correction; nothing is written when no optional pair differs.
    void WriteOptional();
    // A state correction; nothing is written when no state pair differs.
    void WriteStateRecord();
    // The employer's totals, the final record, the submitter record again over the first, and
    // the file renamed into place.
    void FinishFile();
    // Drops an unfinished file (the previous one stays) and releases the lock.
    void CloseFile();

    bool IsAppending() const { return m_appending; }
    int EmployerCount() const { return m_employerCount; }
    const QList<TW2FileEmployer>& ExistingEmployers() const { return m_existing; }
    // Whether any optional pair or any state pair differs.
    bool anyOptionalChange() const;
    bool anyStateChange() const;

    // --- submitter (RCA) ---
    QString SubmitterEIN, UserId;
    bool Resubmission = false;
    QString ResubTLCN;
    QString CompanyName, CompanyLocationAddress, CompanyDeliveryAddress, CompanyCity, CompanyState,
        CompanyZip, CompanyZipExt;
    bool CompanyForeign = false;
    QString CompanyForeignState, CompanyForeignPostalCode, CompanyCountryCode;
    QString ContactName, ContactPhone, ContactPhoneExt, ContactEmail, ContactFax;
    QString NotificationMethod, PreparerCode;

    // --- employer (RCE) ---
    QString TaxYear, EmployerEIN, AgentIndicator, AgentEIN, AgentForEIN, EstablishmentNumber;
    QString EmployerName, EmployerLocationAddress, EmployerDeliveryAddress, EmployerCity;
    QString EmployerState, EmployerZip, EmployerZipExt;
    bool EmployerForeign = false;
    QString EmployerForeignState, EmployerForeignPostalCode, EmployerCountryCode;
    QString EmploymentCode;

    // --- employee (RCW, RCO, RCS) ---
    qint64 RecordNumber = 0; // the W-2c's record number, named in messages
    QString OrigSSN, SSN, OrigFirstName, OrigMiddleName, OrigLastName;
    QString FirstName, MiddleName, LastName;
    QString LocationAddress, DeliveryAddress, City, State, Zip, ZipExt;
    bool Foreign = false;
    QString ForeignState, ForeignPostalCode, CountryCode;
    W2cAmountPairs Amounts{};
    TW2cFlagPair StatutoryEmployee, RetirementPlan, ThirdPartySickPay;
    W2cOptionalPairs Optional{};

    // --- state line (RCS) ---
    QString StateFIPS, TaxingEntity;
    TW2cPair StateWages, StateTax, LocalWages;

    TW2cPair& amount(W2Amount which) { return Amounts[std::size_t(which)]; }
    TW2cPair& optional(W2Optional which) { return Optional[std::size_t(which)]; }

    // Counters and sums of the current employer (whole cents of the pairs written) and the
    // file.
    int EmployeeCount = 0;
    int OptionalCount = 0;
    W2cAmountPairs EmployeeTotals{};
    W2cOptionalPairs OptionalTotals{};
    TW2cPair UncollectedOnTipsTotal; // codes A and B, which share one field
    qint64 FileEmployeeCount = 0;

    TW2cRecord RecordBuffer;

private:
    void BuildRCA();
    void BuildRCE();
    void BuildRCW();
    // False when the record carries no pair.
    bool BuildRCO();
    bool BuildRCS();
    void BuildRCT();
    void BuildRCU();
    void BuildRCF();
    void EndEmployer();
    void ClearRecord() { RecordBuffer.clear(); }
    void WriteRecord();
    // Places a pair that differs (both values checked); false when it does not differ.
    bool putPair(int position, const TW2cPair& pair, const QString& box);
    void putTotalPair(int position, const TW2cPair& sums, const QString& box);
    [[noreturn]] void failAmount(const QString& who, const QString& box, Money amount, int width);
    [[noreturn]] void failWrite(bool finalRecord);
    QString employeeName() const;
    void scanExisting();

    QString m_fileName;
    bool m_viewOnly = false;
    bool m_submitterWritten = false;
    bool m_appending = false;
    bool m_employerOpen = false;
    qint64 m_appendBytes = 0;
    int m_employerCount = 0;
    QList<TW2FileEmployer> m_existing;
    TAgencyFileOutput m_out;
};
