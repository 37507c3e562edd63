/*
 * Writes a W-2c correction file (W2REPORT) of fixed-size records on top of TMagSsaFile, using the
 * FileLayout below. A Build method fills RecordBuffer with one record at 1-based positions,
 * WriteRecord writes it, and ClearRecord empties the buffer. The counters need this order:
 * WriteSubmitter; then for each employer BeginEmployer, the employee records (WriteEmployee,
 * WriteOptional, WriteStateRecord) and EndEmployer; and last FinishFile. Each amount is a pair of
 * an originally reported value and a correct value. Only pairs that differ are written, and their
 * whole-cent values are added into the employer's RCT and RCU totals.
 */
#include "SsaCorrectionFileWriter.h"

#include "IrsFileWriter.h"
#include "SsaVendorConfig.h"
#include "core/Exceptions.h"
#include "core/UserError.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int RecordSize = TW2cRecord::Size;
constexpr int DataSize = TW2cRecord::LastDataPosition;
// Each detail pair is two 11-position fields, 22 in all, which is why AmountSpots step by 22 (244,
// 266, 288...).
constexpr int DetailWidth = 11;
// Each total pair is two 15-position fields, 30 in all, which is why the RCT spots step by 30 (11,
// 41, 71...).
constexpr int TotalWidth = 15;
// Fewer bytes than five records cannot hold an employer.
constexpr qint64 MinimumExistingSize = 5120;
// Holds the W-2c record codes, the record and data sizes, the employer-summary column titles, and
// the prompt used when the file already holds this employer.
const TSsaFileLayout FileLayout{
    {RecordSize, DataSize, MinimumExistingSize, 3, "RCA", "RCF"},
    "RCE",
    "RCW",
    "RCT",
    4,
    4,
    44,
    40,
    4,
    17,
    223,
    0,
    "W-2c",
    {"Employer", "Estab.", "Year", "   EIN   ", "Employees", "Kind of Employer", ""},
    "%1 already holds the W-2c corrections of %2 (EIN %3).\r\n\r\nAppend this employer's "
    "corrections a second time?"};

// Each row ties one employee amount to its RCW place, its RCT total place and the box named in
// amount messages.
struct AmountSpot
{
    W2Amount amount;
    int rcw; // the originally reported value; the correct one follows 11 positions later
    int rct; // the sum of the originally reported values; the correct sum follows 15 later
    const char* box;
};

// Where each employee pair goes. The nonqualified plan pair takes RCW 596-617 and RCT 491-520;
// RCW 552-595 and 640-661 and RCT 431-490 and 551-640 stay blank.
constexpr AmountSpot AmountSpots[] = {
    {W2Amount::Wages, 244, 11, "box 1"},
    {W2Amount::FederalTax, 266, 41, "box 2"},
    {W2Amount::SSWages, 288, 71, "box 3"},
    {W2Amount::SSTax, 310, 101, "box 4"},
    {W2Amount::MedicareWages, 332, 131, "box 5"},
    {W2Amount::MedicareTax, 354, 161, "box 6"},
    {W2Amount::SSTips, 376, 191, "box 7"},
    {W2Amount::AdvanceEIC, 398, 221, "box 9"},
    {W2Amount::DependentCare, 420, 251, "box 10"},
    {W2Amount::Deferred401k, 442, 281, "box 12 code D"},
    {W2Amount::Deferred403b, 464, 311, "box 12 code E"},
    {W2Amount::Deferred408k6, 486, 341, "box 12 code F"},
    {W2Amount::Deferred457b, 508, 371, "box 12 code G"},
    {W2Amount::Deferred501c, 530, 401, "box 12 code H"},
    {W2Amount::Nonqualified457, 596, 491, "box 11"},
    {W2Amount::HSAContributions, 618, 521, "box 12 code W"},
    {W2Amount::CombatPay, 662, 581, "box 12 code Q"},
    {W2Amount::GroupTermLife, 706, 641, "box 12 code C"},
    {W2Amount::StockOptions, 728, 671, "box 12 code V"},
    {W2Amount::Deferred409A, 750, 701, "box 12 code Y"},
    {W2Amount::Roth401k, 772, 731, "box 12 code AA"},
    {W2Amount::Roth403b, 794, 761, "box 12 code BB"},
};

// rco is the RCO position of the original value and rcu the RCU position of the original sum, each
// followed by its correct value. They step by 22 and 30 as in AmountSpots.
struct OptionalSpot
{
    W2Optional amount;
    int rco;
    int rcu;
    const char* box;
};

// Codes A and B share RCO 35-56 and RCU 41-70 (see UncollectedOnTips).
constexpr OptionalSpot OptionalSpots[] = {
    {W2Optional::AllocatedTips, 13, 11, "box 8"},
    {W2Optional::MedicalSavings, 57, 71, "box 12 code R"},
    {W2Optional::SimpleRetirement, 79, 101, "box 12 code S"},
    {W2Optional::AdoptionBenefits, 101, 131, "box 12 code T"},
    {W2Optional::UncollectedSSTaxOnGTL, 123, 161, "box 12 code M"},
    {W2Optional::UncollectedMedicareTaxOnGTL, 145, 191, "box 12 code N"},
    {W2Optional::Income409A, 167, 221, "box 12 code Z"},
    {W2Optional::HireExemptWages, 189, 251, "box 12 code CC"},
};
// Codes A and B go as one summed pair, so they have their own place: RCO 35 between allocated tips
// (13) and code R (57), and RCU 41 between 11 and 71.
constexpr int UncollectedOnTipsRco = 35;
constexpr int UncollectedOnTipsRcu = 41;
const QString UncollectedOnTipsBox = QStringLiteral("box 12 codes A and B");

struct FlagSpot
{
    // A member pointer to the flag pair inside TMagW2C. The original mark goes at rcw and the
    // correct one at rcw + 1.
    TW2cFlagPair TMagW2C::*flag;
    int rcw;
};

// Box 13: the originally reported mark, then the correct one; written only when they differ.
constexpr FlagSpot FlagSpots[] = {
    {&TMagW2C::StatutoryEmployee, 1003},
    {&TMagW2C::RetirementPlan, 1005},
    {&TMagW2C::ThirdPartySickPay, 1007},
};

TW2cPair wholeCents(const TW2cPair& pair)
{
    // Totals add these whole-cent values rather than the raw amounts.
    return {WholeCents(pair.original), WholeCents(pair.correct)};
}

TW2cPair operator+(const TW2cPair& a, const TW2cPair& b)
{
    // Originals and correct values are added separately, so the sum of two pairs is still a pair.
    return {a.original + b.original, a.correct + b.correct};
}

} // namespace

TMagW2C::TMagW2C() : TMagSsaFile(FileLayout) {}

void TMagW2C::SetFolder(const QString& folder)
{
    // An empty folder keeps the current file name; otherwise the file is W2REPORT inside the
    // folder.
    if (folder.isEmpty())
        return;
    setFileName(QDir(folder).filePath(QStringLiteral("W2REPORT")));
}

bool TMagW2C::anyOptionalChange() const
{
    // This uses the same test BuildRCO makes, so it is true exactly when WriteOptional would write
    // an RCO.
    for (const OptionalSpot& spot : OptionalSpots)
        if (Optional[std::size_t(spot.amount)].differs())
            return true;
    // Codes A and B count only through their sum. For example, A going from 10 to 15 while B goes
    // from 10 to 5 sums 20 to 20, which is no change.
    const TW2cPair tips =
        wholeCents(Optional[std::size_t(W2Optional::UncollectedSSTaxOnTips)]) +
        wholeCents(Optional[std::size_t(W2Optional::UncollectedMedicareTaxOnTips)]);
    return tips.differs();
}

bool TMagW2C::anyStateChange() const
{
    // These are the three pairs BuildRCS writes; none differing means no RCS.
    return StateWages.differs() || StateTax.differs() || LocalWages.differs();
}

// --- writing -------------------------------------------------------------------------------

void TMagW2C::WriteSubmitter()
{
    // The submitter record is written once; FileEmployeeCount restarts here, so the RCF counts
    // every employee since this call.
    if (m_submitterWritten)
        return;
    FileEmployeeCount = 0;
    BuildRCA();
    WriteRecord();
    ClearRecord();
    m_submitterWritten = true;
}

void TMagW2C::BeginEmployer()
{
    // Resets everything RCT and RCU report for one employer. m_employerOpen lets EndEmployer close
    // the employer only once.
    EmployeeCount = 0;
    OptionalCount = 0;
    EmployeeTotals.fill(TW2cPair());
    OptionalTotals.fill(TW2cPair());
    UncollectedOnTipsTotal = TW2cPair();
    BuildRCE();
    WriteRecord();
    ClearRecord();
    m_employerOpen = true;
}

void TMagW2C::WriteEmployee()
{
    // Built in full before a sum changes: an amount the file cannot carry stops the run.
    W2cAmountPairs sums = EmployeeTotals;
    BuildRCW();
    for (const AmountSpot& spot : AmountSpots) {
        const TW2cPair& pair = Amounts[std::size_t(spot.amount)];
        if (pair.differs())
            sums[std::size_t(spot.amount)] = sums[std::size_t(spot.amount)] + wholeCents(pair);
    }
    WriteRecord();
    ClearRecord();
    // The totals and counts change only after WriteRecord returns, so a throw while building or
    // writing leaves them as they were.
    EmployeeTotals = sums;
    ++EmployeeCount;
    ++FileEmployeeCount;
}

void TMagW2C::WriteOptional()
{
    // No pair differs, so nothing is written and the buffer holding only "RCO" is cleared.
    // OptionalCount counts only written RCOs.
    if (!BuildRCO()) {
        ClearRecord();
        return;
    }
    for (const OptionalSpot& spot : OptionalSpots) {
        const TW2cPair& pair = Optional[std::size_t(spot.amount)];
        if (pair.differs())
            OptionalTotals[std::size_t(spot.amount)] =
                OptionalTotals[std::size_t(spot.amount)] + wholeCents(pair);
    }
    const TW2cPair tips =
        wholeCents(Optional[std::size_t(W2Optional::UncollectedSSTaxOnTips)]) +
        wholeCents(Optional[std::size_t(W2Optional::UncollectedMedicareTaxOnTips)]);
    // The tips sum is added only when it differs, exactly as BuildRCO decides whether to write it.
    if (tips.differs())
        UncollectedOnTipsTotal = UncollectedOnTipsTotal + tips;
    WriteRecord();
    ClearRecord();
    ++OptionalCount;
}

void TMagW2C::WriteStateRecord()
{
    // An RCS is written only when one of its three pairs differs. No count or total is kept for
    // it.
    if (BuildRCS())
        WriteRecord();
    ClearRecord();
}

void TMagW2C::EndEmployer()
{
    // A second call, such as the one FinishFile makes, writes nothing.
    if (!m_employerOpen)
        return;
    m_employerOpen = false;
    BuildRCT();
    WriteRecord();
    ClearRecord();
    // An RCU follows only when at least one RCO was written for this employer.
    if (OptionalCount > 0) {
        BuildRCU();
        WriteRecord();
        ClearRecord();
    }
}

void TMagW2C::FinishFile()
{
    if (!isOpen())
        ShowError(QStringLiteral("The W2REPORT file is not open"));
    // The last employer's totals are written here, so they come before the RCF.
    EndEmployer();
    BuildRCF();
    WriteRecord();
    ClearRecord();
    // The RCA is rebuilt from the current submitter fields and written over record 0. The flag is
    // reset so the next run writes a new submitter record.
    if (m_submitterWritten) {
        // An appended file's submitter record is written anew over the first record.
        m_submitterWritten = false;
        BuildRCA();
        rewriteAt(0, RecordBuffer.data(), RecordSize);
        ClearRecord();
    }
    commitFile();
}

void TMagW2C::WriteRecord()
{
    // Every record, the RCF too, ends with its CR LF.
    writeRecord(RecordBuffer.data(), RecordSize, RecordBuffer.mid(1, 3) == "RCF");
}

// --- amounts -------------------------------------------------------------------------------

void TMagW2C::placePair(int position, int width, const TW2cPair& pair, const QString& box,
                        bool total)
{
    // The original value goes at position and the correct value right after. For example, RCW box
    // 1 fills 244-254 then 255-265, and RCT box 1 fills 11-25 then 26-40. The suffix names the
    // half in amount messages.
    putCheckedAmount(RecordBuffer, position, width, pair.original, box, total,
                     QLatin1StringView(" (previously reported)"));
    putCheckedAmount(RecordBuffer, position + width, width, pair.correct, box, total,
                     QLatin1StringView(" (correct)"));
}

bool TMagW2C::putPair(int position, const TW2cPair& pair, const QString& box)
{
    // The return value tells BuildRCO and BuildRCS whether the record carries anything.
    if (!pair.differs())
        return false;
    placePair(position, DetailWidth, pair, box, false);
    return true;
}

void TMagW2C::putTotalPair(int position, const TW2cPair& sums, const QString& box)
{
    // A total is written when either sum is non-zero, even if both sums are equal; zero sums leave
    // the place blank.
    if (!sums.original.isZero() || !sums.correct.isZero())
        placePair(position, TotalWidth, sums, box, true);
}

// --- records -------------------------------------------------------------------------------

void TMagW2C::BuildRCA()
{
    TW2cRecord& r = RecordBuffer;
    ClearRecord();
    r.putFitted(1, 3, u"RCA");
    r.putFitted(4, 9, SubmitterEIN);
    r.putFitted(13, 8, UserId);
    r.putFitted(21, 4, QString::fromLatin1(SsaSoftwareVendorCode));
    r.putFitted(30, 2, u"99");
    r.putFitted(32, 57, CompanyName);
    r.putFitted(89, 22, CompanyLocationAddress);
    r.putFitted(111, 22, CompanyDeliveryAddress);
    r.putFitted(133, 22, CompanyCity);
    // A foreign address replaces state and ZIP with foreign state, postal code and country at
    // 172-211.
    if (!CompanyForeign) {
        r.putFitted(155, 2, CompanyState);
        r.putFitted(157, 5, CompanyZip);
        r.putFitted(162, 4, CompanyZipExt);
    } else {
        r.putFitted(172, 23, CompanyForeignState);
        r.putFitted(195, 15, CompanyForeignPostalCode);
        r.putFitted(210, 2, CompanyCountryCode);
    }
    r.putFitted(212, 27, ContactName);
    r.putFitted(239, 10, ContactPhone);
    r.putFitted(254, 5, ContactPhoneExt);
    r.putFitted(262, 40, ContactEmail);
    r.putFitted(305, 10, ContactFax);
    r.putFitted(315, 1, NotificationMethod);
    r.putFitted(316, 1, PreparerCode);
    r.putChar(317, Resubmission ? '1' : '0');
    r.putFitted(318, 6, ResubId);
}

void TMagW2C::BuildRCE()
{
    TW2cRecord& r = RecordBuffer;
    ClearRecord();
    r.putFitted(1, 3, u"RCE");
    r.putFitted(4, 4, TaxYear);
    // The EIN the wage file of the employer carries: the agent's when an agent files.
    const bool agent = SsaIsAgent(AgentIndicator);
    r.putFitted(17, 9, agent ? AgentEIN : EmployerEIN);
    // The agent indicator is written only for an agent, and AgentForEIN only when the indicator is
    // "1".
    if (agent)
        r.putFitted(26, 1, AgentIndicator.trimmed());
    if (AgentIndicator.trimmed() == u"1")
        r.putFitted(27, 9, AgentForEIN);
    r.putFitted(40, 4, EstablishmentNumber);
    r.putFitted(44, 57, EmployerName);
    r.putFitted(101, 22, EmployerLocationAddress);
    r.putFitted(123, 22, EmployerDeliveryAddress);
    r.putFitted(145, 22, EmployerCity);
    if (!EmployerForeign) {
        r.putFitted(167, 2, EmployerState);
        r.putFitted(169, 5, EmployerZip);
        r.putFitted(174, 4, EmployerZipExt);
    } else {
        r.putFitted(182, 23, EmployerForeignState);
        r.putFitted(205, 15, EmployerForeignPostalCode);
        r.putFitted(220, 2, EmployerCountryCode);
    }
    r.putFitted(223, 1, EmploymentCode);
}

void TMagW2C::putEmployee(int at, bool withCountry)
{
    TW2cRecord& r = RecordBuffer;
    r.putFitted(at, 9, OrigSSN);
    r.putFitted(at + 9, 9, SsaSsnOrZeros(SSN));
    r.putFitted(at + 18, 15, OrigFirstName);
    r.putFitted(at + 33, 15, OrigMiddleName);
    r.putFitted(at + 48, 20, OrigLastName);
    r.putFitted(at + 68, 15, FirstName);
    r.putFitted(at + 83, 15, MiddleName);
    r.putFitted(at + 98, 20, LastName);
    r.putFitted(at + 118, 22, LocationAddress);
    r.putFitted(at + 140, 22, DeliveryAddress);
    r.putFitted(at + 162, 22, City);
    if (!Foreign) {
        r.putFitted(at + 184, 2, State);
        r.putFitted(at + 186, 5, Zip);
        r.putFitted(at + 191, 4, ZipExt);
    } else {
        r.putFitted(at + 200, 23, ForeignState);
        r.putFitted(at + 223, 15, ForeignPostalCode);
        if (withCountry)
            r.putFitted(at + 238, 2, CountryCode);
    }
}

void TMagW2C::BuildRCW()
{
    TW2cRecord& r = RecordBuffer;
    ClearRecord();
    r.putFitted(1, 3, u"RCW");
    putEmployee(4, true);
    // The result of putPair is ignored here, because an RCW is written even when no amount
    // differs. Unchanged pairs stay blank.
    for (const AmountSpot& spot : AmountSpots)
        putPair(spot.rcw, Amounts[std::size_t(spot.amount)], QLatin1String(spot.box));
    for (const FlagSpot& spot : FlagSpots) {
        const TW2cFlagPair& flag = this->*spot.flag;
        // A flag pair is written as two marks only when it differs; otherwise both places stay
        // blank.
        if (!flag.differs())
            continue;
        r.putChar(spot.rcw, flag.original ? '1' : '0');
        r.putChar(spot.rcw + 1, flag.correct ? '1' : '0');
    }
}

bool TMagW2C::BuildRCO()
{
    ClearRecord();
    RecordBuffer.putFitted(1, 3, u"RCO");
    bool any = false;
    for (const OptionalSpot& spot : OptionalSpots)
        any |= putPair(spot.rco, Optional[std::size_t(spot.amount)], QLatin1String(spot.box));
    const TW2cPair tips =
        wholeCents(Optional[std::size_t(W2Optional::UncollectedSSTaxOnTips)]) +
        wholeCents(Optional[std::size_t(W2Optional::UncollectedMedicareTaxOnTips)]);
    // Codes A and B are written as one summed pair at RCO 35.
    any |= putPair(UncollectedOnTipsRco, tips, UncollectedOnTipsBox);
    return any;
}

bool TMagW2C::BuildRCS()
{
    TW2cRecord& r = RecordBuffer;
    ClearRecord();
    r.putFitted(1, 3, u"RCS");
    r.putFitted(4, 2, StateFIPS);
    r.putFitted(6, 5, TaxingEntity);
    putEmployee(16, false);
    // The pairs step by 22: state wages 398-419, state tax 420-441, local wages 464-485.
    r.putFitted(396, 2, StateFIPS);
    bool any = putPair(398, StateWages, QStringLiteral("box 16 (state wages)"));
    any |= putPair(420, StateTax, QStringLiteral("box 17 (state income tax)"));
    any |= putPair(464, LocalWages, QStringLiteral("box 18 (local wages)"));
    return any;
}

void TMagW2C::BuildRCT()
{
    ClearRecord();
    RecordBuffer.putFitted(1, 3, u"RCT");
    // The count covers every RCW written for this employer, including ones whose amounts did not
    // change.
    RecordBuffer.putCount(4, 7, EmployeeCount);
    for (const AmountSpot& spot : AmountSpots)
        putTotalPair(spot.rct, EmployeeTotals[std::size_t(spot.amount)], QLatin1String(spot.box));
}

void TMagW2C::BuildRCU()
{
    ClearRecord();
    RecordBuffer.putFitted(1, 3, u"RCU");
    // This counts the RCOs written, not all employees.
    RecordBuffer.putCount(4, 7, OptionalCount);
    for (const OptionalSpot& spot : OptionalSpots)
        putTotalPair(spot.rcu, OptionalTotals[std::size_t(spot.amount)], QLatin1String(spot.box));
    putTotalPair(UncollectedOnTipsRcu, UncollectedOnTipsTotal, UncollectedOnTipsBox);
}

void TMagW2C::BuildRCF()
{
    ClearRecord();
    RecordBuffer.putFitted(1, 3, u"RCF");
    // The count covers every employer since WriteSubmitter.
    RecordBuffer.putCount(4, 9, FileEmployeeCount);
}
