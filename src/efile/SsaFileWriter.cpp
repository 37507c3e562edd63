/*
 * Builds the EFW2 wage file one 514-byte record at a time in RecordBuffer, and hands each record
 * to the file. Callers go in a fixed order. WriteSubmitter writes the RA record once per file.
 * BeginEmployer writes the RE record and zeroes the employer's totals. Each W-2 then gets
 * WriteEmployee, WriteOptional when it has optional amounts, and WriteStateRecord per state line.
 * EndEmployer writes RT, then RU, then RV. FinishFile writes RF, rewrites the first record, and
 * commits. The Build methods are virtual, so a state variant can change or suppress a record after
 * the base has filled it.
 */
#include "SsaFileWriter.h"

#include "IrsFileWriter.h"
#include "SsaVendorConfig.h"
#include "core/Exceptions.h"
#include "core/UserError.h"

#include <QDir>

#include <span>

using namespace Qt::StringLiterals;

namespace {

constexpr int RecordSize = TW2Record::Size;
constexpr int DataSize = TW2Record::LastDataPosition;
// Fewer bytes than five records cannot hold an employer.
constexpr qint64 MinimumExistingSize = 2560;
// Given to the base class by the constructor. It holds the record identifiers, the form's label,
// the column titles of the employer list and the prompt shown when the file already holds this
// employer.
const TSsaFileLayout FileLayout{
    {RecordSize, DataSize, MinimumExistingSize, 2, "RA", "RF"},
    "RE",
    "RW",
    "RT",
    3,
    8,
    40,
    27,
    3,
    8,
    219,
    220,
    "W-2",
    {"Employer's Name", "Estab", "Year", "   EIN   ", "Employees", "Tax Jurisdiction",
     "Kind of Employer"},
    "%1 already holds the W-2s of %2 (EIN %3).\r\n\r\nAppend this employer's W-2s a second time?"};

// Ties one wage amount to its 11-wide RW field and its 15-wide RT field. Example: Wages fills RW
// 188-198 and RT 10-24, and FederalTax follows at RW 199 and RT 25.
struct AmountSpot
{
    W2Amount amount;
    int rw; // position in the wage record, 11 wide
    int rt; // position in the employer total record, 15 wide
    // Named in the message that putCheckedAmount gives when the amount does not fit.
    QLatin1StringView box;
};

// Where each employee amount goes. RW 342-352 and RT 220-234 are reserved and stay blank.
constexpr AmountSpot AmountSpots[] = {
    {W2Amount::Wages, 188, 10, "box 1"_L1},
    {W2Amount::FederalTax, 199, 25, "box 2"_L1},
    {W2Amount::SSWages, 210, 40, "box 3"_L1},
    {W2Amount::SSTax, 221, 55, "box 4"_L1},
    {W2Amount::MedicareWages, 232, 70, "box 5"_L1},
    {W2Amount::MedicareTax, 243, 85, "box 6"_L1},
    {W2Amount::SSTips, 254, 100, "box 7"_L1},
    {W2Amount::AdvanceEIC, 265, 115, "box 9"_L1},
    {W2Amount::DependentCare, 276, 130, "box 10"_L1},
    {W2Amount::Deferred401k, 287, 145, "box 12 code D"_L1},
    {W2Amount::Deferred403b, 298, 160, "box 12 code E"_L1},
    {W2Amount::Deferred408k6, 309, 175, "box 12 code F"_L1},
    {W2Amount::Deferred457b, 320, 190, "box 12 code G"_L1},
    {W2Amount::Deferred501c, 331, 205, "box 12 code H"_L1},
    {W2Amount::Nonqualified457, 353, 235, "box 11 (Section 457)"_L1},
    {W2Amount::HSAContributions, 364, 250, "box 12 code W"_L1},
    {W2Amount::NonqualifiedNot457, 375, 265, "box 11 (not Section 457)"_L1},
    {W2Amount::CombatPay, 386, 280, "box 12 code Q"_L1},
    {W2Amount::GroupTermLife, 408, 310, "box 12 code C"_L1},
    {W2Amount::StockOptions, 419, 340, "box 12 code V"_L1},
    {W2Amount::Deferred409A, 430, 355, "box 12 code Y"_L1},
    {W2Amount::Roth401k, 441, 370, "box 12 code AA"_L1},
    {W2Amount::Roth403b, 452, 385, "box 12 code BB"_L1},
};

// Ties one optional amount to its 11-wide RO field and its 15-wide RU field. PRWages appears
// twice, so the same amount lands at RO 275 and RO 319, and its total at RU 355 and RU 415.
struct OptionalSpot
{
    W2Optional amount;
    int ro; // 11 wide
    int ru; // 15 wide
    QLatin1StringView box;
};

// Where each optional amount goes; codes A and B share one field, the Puerto Rico wages appear
// twice.
constexpr OptionalSpot OptionalSpots[] = {
    {W2Optional::AllocatedTips, 12, 10, "box 8"_L1},
    {W2Optional::MedicalSavings, 34, 40, "box 12 code R"_L1},
    {W2Optional::SimpleRetirement, 45, 55, "box 12 code S"_L1},
    {W2Optional::AdoptionBenefits, 56, 70, "box 12 code T"_L1},
    {W2Optional::UncollectedSSTaxOnGTL, 67, 85, "box 12 code M"_L1},
    {W2Optional::UncollectedMedicareTaxOnGTL, 78, 100, "box 12 code N"_L1},
    {W2Optional::Income409A, 89, 115, "box 12 code Z"_L1},
    {W2Optional::HireExemptWages, 100, 130, "box 12 code CC"_L1},
    {W2Optional::PRWages, 275, 355, "box 1 (Puerto Rico wages)"_L1},
    {W2Optional::PRCommissions, 286, 370, "Puerto Rico commissions"_L1},
    {W2Optional::PRAllowances, 297, 385, "Puerto Rico allowances"_L1},
    {W2Optional::PRTips, 308, 400, "Puerto Rico tips"_L1},
    {W2Optional::PRWages, 319, 415, "box 1 (Puerto Rico wages)"_L1},
    {W2Optional::PRTax, 330, 430, "box 2 (Puerto Rico tax)"_L1},
    {W2Optional::PRRetirementFund, 341, 445, "Puerto Rico retirement fund"_L1},
    {W2Optional::TerritoryWages, 363, 460, "box 1 (territory wages)"_L1},
    {W2Optional::TerritoryTax, 374, 475, "box 2 (territory tax)"_L1},
};
// Labels the single field, RO 23 and RU 25, that holds uncollected social security tax on tips
// plus uncollected Medicare tax on tips.
const QString UncollectedOnTipsBox = QStringLiteral("box 12 codes A and B");

// The address block that the submitter, employer, wage and state records share, placed from
// its location address on: the state and ZIP of a domestic address or the foreign block.
struct AddressBlock
{
    // The members are references, so each block is built inside the call that uses it and points
    // at the writer's own strings.
    const QString &location, &delivery, &city, &state, &zip, &zipExt;
    bool foreign;
    const QString &foreignState, &foreignPostalCode, &countryCode;
};

// A domestic address fills the state, ZIP and extension and leaves the foreign block blank from
// ClearRecord; a foreign address does the opposite. Example: the company block starts at 95, so
// its city is at 139, its state at 161, its ZIP at 163 and its country code at 215-216, just
// before the submitter name at 217.
void putAddress(TW2Record& r, int at, const AddressBlock& a)
{
    r.putFitted(at, 22, a.location);
    r.putFitted(at + 22, 22, a.delivery);
    r.putFitted(at + 44, 22, a.city);
    if (!a.foreign) {
        r.putFitted(at + 66, 2, a.state);
        r.putFitted(at + 68, 5, a.zip);
        r.putFitted(at + 73, 4, a.zipExt);
    } else {
        r.putFitted(at + 82, 23, a.foreignState);
        r.putFitted(at + 105, 15, a.foreignPostalCode);
        r.putFitted(at + 120, 2, a.countryCode);
    }
}

} // namespace

TMagW2Base::TMagW2Base() : TMagSsaFile(FileLayout) {}

// Tells whether the current W-2 needs an RO record at all.
bool TMagW2Base::anyOptional() const
{
    for (const Money& amount : Optional)
        if (!amount.isZero())
            return true;
    return false;
}

void TMagW2Base::SetFolder(const QString& folder)
{
    // An empty folder leaves the earlier file name in place.
    if (folder.isEmpty())
        return;
    // Example: ClientId " AB1 " with state "ny" gives "W2REPORT_AB1.NY".
    const QString name = StateCode.isEmpty() ? QStringLiteral("W2REPORT")
                                             : QStringLiteral("W2REPORT_") + ClientId.trimmed() +
                                                   QLatin1Char('.') + StateCode.trimmed().toUpper();
    setFileName(QDir(folder).filePath(name));
}

bool TMagW2Base::writtenAnew() const
{
    // A state file starts anew on every run; the federal file is appended to.
    return !StateCode.isEmpty();
}

// --- writing -------------------------------------------------------------------------------

void TMagW2Base::ClearRecord()
{
    // Also lifts suppression, so a SuppressRecord by a builder drops only the record being built.
    RecordBuffer.clear();
    m_suppressed = false;
}

void TMagW2Base::ClearTotals()
{
    EmployeeCount = 0;
    OptionalCount = 0;
    EmployeeTotals.fill(Money());
    OptionalTotals.fill(Money());
}

// Guarded by m_submitterWritten, so a run writes one RA record however many employers it has.
void TMagW2Base::WriteSubmitter()
{
    if (m_submitterWritten)
        return;
    // The RF record counts the RW records of this file only, so the count restarts with the
    // submitter.
    FileEmployeeCount = 0;
    BuildRA();
    WriteRecord();
    ClearRecord();
    m_submitterWritten = true;
}

void TMagW2Base::BeginEmployer()
{
    // Totals are zeroed before RE so the RT record sums this employer's W-2s only.
    ClearTotals();
    BuildRE();
    WriteRecord();
    ClearRecord();
    // Lets EndEmployer close the employer once; further calls do nothing.
    m_employerOpen = true;
}

void TMagW2Base::WriteEmployee()
{
    BuildRW();
    WriteRecord();
    ClearRecord();
    ++EmployeeCount;
    // Totals are indexed by the enum, not by the order of AmountSpots. Each amount is added
    // through WholeCents.
    for (std::size_t i = 0; i < Amounts.size(); ++i)
        EmployeeTotals[i] += WholeCents(Amounts[i]);
    ++FileEmployeeCount;
}

void TMagW2Base::WriteOptional()
{
    BuildRO();
    WriteRecord();
    ClearRecord();
    // OptionalCount decides in EndEmployer whether an RU record follows RT.
    ++OptionalCount;
    for (std::size_t i = 0; i < Optional.size(); ++i)
        OptionalTotals[i] += WholeCents(Optional[i]);
}

void TMagW2Base::WriteStateRecord()
{
    BuildRS();
    WriteRecord();
    ClearRecord();
}

void TMagW2Base::WriteStateTotal()
{
    BuildRV();
    // Dropped when suppressed, or when the 512 data bytes hold nothing but "RV". The base BuildRV
    // writes only the identifier, so the federal file gets an RV only if an override adds data.
    if (!m_suppressed && QByteArray(RecordBuffer.data(), DataSize).trimmed() != "RV")
        WriteRecord();
    ClearRecord();
}

void TMagW2Base::WriteOptionalTotal()
{
    BuildRU();
    WriteRecord();
    ClearRecord();
}

void TMagW2Base::EndEmployer()
{
    if (!m_employerOpen)
        return;
    // Cleared before the records are written, so FinishFile after EndEmployer does not repeat the
    // totals.
    m_employerOpen = false;
    BuildRT();
    WriteRecord();
    ClearRecord();
    // The RU record is written only when at least one RO record was.
    if (OptionalCount > 0)
        WriteOptionalTotal();
    WriteStateTotal();
}

void TMagW2Base::FinishFile()
{
    if (!isOpen())
        ShowError(QStringLiteral("The W2REPORT file is not open"));
    // Any employer still open is closed first, so its totals come before RF.
    EndEmployer();
    BuildRF();
    WriteRecord();
    // In the base class the trailer is an empty buffer that is never written, so only variants add
    // a record here.
    WriteStateTrailer();
    ClearRecord();
    // The RA record is rebuilt from the current values and written over the first record at offset
    // 0. This happens only when this run wrote an RA. Resetting the flag lets the next file begin
    // with its own RA.
    if (m_submitterWritten) {
        m_submitterWritten = false;
        BuildRA();
        seekAndWrite(0);
        ClearRecord();
    }
    commitFile();
}

void TMagW2Base::WriteStateTrailer()
{
    BuildBlank();
}

void TMagW2Base::seekAndWrite(qint64 offset)
{
    // Rewrites one full record length of recordLength(false), which is 514 bytes in the base
    // class.
    if (!m_suppressed)
        rewriteAt(offset, RecordBuffer.data(), recordLength(false));
}

int TMagW2Base::recordLength(bool) const
{
    // Every record, the final one too, ends with its CR LF.
    return RecordSize;
}

void TMagW2Base::WriteRecord()
{
    if (m_suppressed)
        return;
    // Finds the final record by the "RF" that BuildRF puts at positions 1-2; the write gets that
    // flag.
    const bool finalRecord = RecordBuffer.at(1) == 'R' && RecordBuffer.at(2) == 'F';
    writeRecord(RecordBuffer.data(), recordLength(finalRecord), finalRecord);
}

// --- amounts -------------------------------------------------------------------------------

void TMagW2Base::putAmount(int position, int width, Money amount, QAnyStringView box)
{
    // The false flag makes a failing amount name the W-2 rather than the employer.
    putCheckedAmount(RecordBuffer, position, width, amount, box, false);
}

void TMagW2Base::putTotal(int position, int width, Money amount, QAnyStringView box)
{
    // Same as putAmount, except that the true flag makes a failure name the employer.
    putCheckedAmount(RecordBuffer, position, width, amount, box, true);
}

// --- records -------------------------------------------------------------------------------

void TMagW2Base::BuildRA()
{
    // Positions 24-28 stay blank. The company block starts at 95 and the submitter's own block at
    // 274.
    TW2Record& r = RecordBuffer;
    ClearRecord();
    r.putFitted(1, 2, u"RA");
    r.putFitted(3, 9, SubmitterEIN);
    r.putFitted(12, 8, UserId);
    r.putFitted(20, 4, QString::fromLatin1(SsaSoftwareVendorCode));
    r.putChar(29, Resubmission ? '1' : '0');
    r.putFitted(30, 6, ResubId);
    r.putFitted(36, 2, u"99");
    r.putFitted(38, 57, CompanyName);
    putAddress(r, 95,
               {CompanyLocationAddress, CompanyDeliveryAddress, CompanyCity, CompanyState,
                CompanyZip, CompanyZipExt, CompanyForeign, CompanyForeignState,
                CompanyForeignPostalCode, CompanyCountryCode});
    r.putFitted(217, 57, SubmitterName);
    putAddress(r, 274,
               {SubmitterLocationAddress, SubmitterDeliveryAddress, SubmitterCity, SubmitterState,
                SubmitterZip, SubmitterZipExt, SubmitterForeign, SubmitterForeignState,
                SubmitterForeignPostalCode, SubmitterCountryCode});
    r.putFitted(396, 27, ContactName);
    r.putFitted(423, 10, ContactPhone);
    r.putFitted(438, 5, ContactPhoneExt);
    r.putFitted(446, 40, ContactEmail);
    r.putFitted(489, 10, ContactFax);
    r.putFitted(499, 1, NotificationMethod);
    r.putFitted(500, 1, PreparerCode);
}

void TMagW2Base::BuildRE()
{
    TW2Record& r = RecordBuffer;
    ClearRecord();
    r.putFitted(1, 2, u"RE");
    r.putFitted(3, 4, TaxYear);
    // For an agent, position 7 takes the indicator and the agent's EIN replaces the employer's EIN
    // at 8. The EIN for which the agent files, at 17, is written only when the indicator is "1".
    const bool agent = SsaIsAgent(AgentIndicator);
    if (agent)
        r.putFitted(7, 1, AgentIndicator.trimmed());
    r.putFitted(8, 9, agent ? AgentEIN : EmployerEIN);
    if (AgentIndicator.trimmed() == u"1")
        r.putFitted(17, 9, AgentForEIN);
    r.putChar(26, TerminatingBusiness ? '1' : '0');
    r.putFitted(27, 4, EstablishmentNumber);
    r.putFitted(31, 9, OtherEIN);
    r.putFitted(40, 57, EmployerName);
    putAddress(r, 97,
               {EmployerLocationAddress, EmployerDeliveryAddress, EmployerCity, EmployerState,
                EmployerZip, EmployerZipExt, EmployerForeign, EmployerForeignState,
                EmployerForeignPostalCode, EmployerCountryCode});
    r.putFitted(219, 1, EmploymentCode);
    // A "?" jurisdiction leaves position 220 blank.
    if (TaxJurisdiction.trimmed() != u"?")
        r.putFitted(220, 1, TaxJurisdiction);
    r.putChar(221, ThirdPartySickPayPayer ? '1' : '0');
}

void TMagW2Base::BuildRW()
{
    TW2Record& r = RecordBuffer;
    ClearRecord();
    r.putFitted(1, 2, u"RW");
    // The employee's SSN goes at 3-11, the name parts at 12-65 and the address from 66.
    putEmployee(3);
    for (const AmountSpot& spot : AmountSpots)
        putAmount(spot.rw, 11, amount(spot.amount), spot.box);
    // Position 487 stays blank between the statutory and retirement flags.
    r.putChar(486, StatutoryEmployee ? '1' : '0');
    r.putChar(488, RetirementPlan ? '1' : '0');
    r.putChar(489, ThirdPartySickPay ? '1' : '0');
}

void TMagW2Base::putEmployee(int at)
{
    TW2Record& r = RecordBuffer;
    // Fields run back to back: the SSN takes 9, the first name 15, the middle name 15, the last
    // name 20 and the suffix 4, and then the address follows at at+63. For RS, with at=10, the
    // address starts at 73.
    r.putFitted(at, 9, SsaSsnOrZeros(SSN));
    r.putFitted(at + 9, 15, FirstName);
    r.putFitted(at + 24, 15, MiddleName);
    r.putFitted(at + 39, 20, LastName);
    r.putFitted(at + 59, 4, Suffix);
    putAddress(r, at + 63,
               {LocationAddress, DeliveryAddress, City, State, Zip, ZipExt, Foreign, ForeignState,
                ForeignPostalCode, CountryCode});
}

void TMagW2Base::BuildRO()
{
    ClearRecord();
    RecordBuffer.putFitted(1, 2, u"RO");
    // Each of codes A and B goes through WholeCents before they are added into the one field.
    putAmount(23, 11,
              WholeCents(optional(W2Optional::UncollectedSSTaxOnTips)) +
                  WholeCents(optional(W2Optional::UncollectedMedicareTaxOnTips)),
              UncollectedOnTipsBox);
    for (const OptionalSpot& spot : OptionalSpots)
        putAmount(spot.ro, 11, optional(spot.amount), spot.box);
}

void TMagW2Base::BuildRU()
{
    ClearRecord();
    RecordBuffer.putFitted(1, 2, u"RU");
    RecordBuffer.putCount(3, 7, OptionalCount);
    // The employer total of this field is the sum of the two separate totals.
    putTotal(25, 15,
             OptionalTotals[std::size_t(W2Optional::UncollectedSSTaxOnTips)] +
                 OptionalTotals[std::size_t(W2Optional::UncollectedMedicareTaxOnTips)],
             UncollectedOnTipsBox);
    for (const OptionalSpot& spot : OptionalSpots)
        putTotal(spot.ru, 15, OptionalTotals[std::size_t(spot.amount)], spot.box);
}

void TMagW2Base::BuildRS()
{
    TW2Record& r = RecordBuffer;
    // Keeps the account of the latest state line for the code that runs after this builder.
    LastStateAccount = StateEmployerAccount;
    ClearRecord();
    r.putFitted(1, 2, u"RS");
    r.putFitted(3, 2, StateFIPS);
    r.putFitted(5, 5, TaxingEntity);
    putEmployee(10);
    r.putFitted(195, 2, OptionalCode);
    r.putFitted(197, 6, ReportingPeriod);
    putAmount(203, 11, SQUIWages, QStringLiteral("state unemployment wages"));
    putAmount(214, 11, SQUITaxableWages, QStringLiteral("state unemployment taxable wages"));
    r.putFitted(248, 20, StateEmployerAccount);
    // The FIPS code is written twice, at 3 and at 274. Positions 225-247 stay blank.
    r.putFitted(274, 2, StateFIPS);
    putAmount(276, 11, StateWages, QStringLiteral("box 16 (state wages)"));
    putAmount(287, 11, StateTax, QStringLiteral("box 17 (state income tax)"));
    r.putFitted(298, 10, OtherStateData);
    r.putFitted(308, 1, TaxTypeCode);
    putAmount(309, 11, LocalWages, QStringLiteral("box 18 (local wages)"));
    putAmount(320, 11, LocalTax, QStringLiteral("box 19 (local income tax)"));
    r.putFitted(331, 7, StateControlNumber);
    r.putFitted(338, 75, SupplementalData1);
    r.putFitted(413, 75, SupplementalData2);
}

void TMagW2Base::BuildRV()
{
    // Carries only its identifier, which is why WriteStateTotal skips it unless an override fills
    // it.
    ClearRecord();
    RecordBuffer.putFitted(1, 2, u"RV");
}

void TMagW2Base::BuildRT()
{
    ClearRecord();
    RecordBuffer.putFitted(1, 2, u"RT");
    RecordBuffer.putCount(3, 7, EmployeeCount);
    // Totals are looked up by enum index, so the order of AmountSpots only sets where each total
    // is placed.
    for (const AmountSpot& spot : AmountSpots)
        putTotal(spot.rt, 15, EmployeeTotals[std::size_t(spot.amount)], spot.box);
    // This is the employer's own field, not a sum over W-2s.
    putTotal(325, 15, ThirdPartySickPayTax,
             QStringLiteral("income tax withheld by a third-party "
                            "payer of sick pay"));
}

void TMagW2Base::BuildRF()
{
    ClearRecord();
    RecordBuffer.putFitted(1, 2, u"RF");
    // The employee count of the whole file, 9 wide from 8; positions 3-7 stay blank.
    RecordBuffer.putCount(8, 9, FileEmployeeCount);
}

void TMagW2Base::BuildBlank()
{
    // The base state trailer: an empty buffer that WriteStateTrailer leaves unwritten.
    ClearRecord();
}
