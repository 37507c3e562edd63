#pragma once

#include "AgencyRecord.h"
#include "SsaWageFile.h"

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

// The writer of the SSA wage file W2REPORT (EFW2, 512-character records): the submitter
// record, per employer its employer record, the employees' wage, optional and state records
// and the employer's totals, and the final record. The caller sets the values below and calls
// the operations in order; the state variant TMagW2 changes the records of a state file, which
// is written anew on every run (only the federal file is appended to).
class TMagW2Base : public TMagSsaFile
{
public:
    TMagW2Base();

    // --- file handling ---
    QString StateCode; // two letters for a state file, empty for the federal file
    QString ClientId;  // names a state file

    // "W2REPORT" in the folder, or "W2REPORT_" + client id + "." + state for a state file.
    void SetFolder(const QString& folder);
    void WriteSubmitter();
    void BeginEmployer();
    void WriteEmployee();
    void WriteOptional();
    void WriteStateRecord();
    void EndEmployer();
    // The employer's totals, the final record, the state trailer, the submitter record again,
    // and the file renamed into place.
    void FinishFile();

    // --- submitter (RA): the company, then the submitter's own block ---
    QString SubmitterName, SubmitterLocationAddress, SubmitterDeliveryAddress, SubmitterCity,
        SubmitterState, SubmitterZip, SubmitterZipExt;
    bool SubmitterForeign = false;
    QString SubmitterForeignState, SubmitterForeignPostalCode, SubmitterCountryCode;

    // --- employer (RE) ---
    bool TerminatingBusiness = false;
    QString OtherEIN, TaxJurisdiction;
    bool ThirdPartySickPayPayer = false;
    Money ThirdPartySickPayTax;

    // --- employee (RW, RO) ---
    QString Suffix, EmployeeStateFIPS;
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
    bool writtenAnew() const override;
    // Bytes written per record: 514, or 512 for the final record and the AL file.
    virtual int recordLength(bool finalRecord) const;
    virtual void WriteStateTrailer();
    void seekAndWrite(qint64 offset);
    // The employee's SSN, name and address, from the SSN's position on (RW 3, RS 10).
    void putEmployee(int at);

private:
    void ClearTotals();
    void WriteOptionalTotal();
    void WriteStateTotal();

    bool m_suppressed = false;
};
