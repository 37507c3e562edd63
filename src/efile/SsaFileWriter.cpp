#include "SsaFileWriter.h"

#include "IrsFileWriter.h"
#include "SsaVendorConfig.h"
#include "core/Exceptions.h"
#include "core/UserError.h"

#include <QDir>
#include <QFileInfo>

#include <span>

using namespace Qt::StringLiterals;

namespace {

const QString Caption = QStringLiteral("Electronic Reporting");
constexpr int RecordSize = TW2Record::Size;
constexpr int DataSize = TW2Record::LastDataPosition;
// Fewer bytes than five records cannot hold an employer.
constexpr qint64 MinimumExistingSize = 2560;
const TAgencyFileShape FileShape{RecordSize, DataSize, MinimumExistingSize, 2, "RA", "RF"};

struct AmountSpot
{
    W2Amount amount;
    int rw; // position in the wage record, 11 wide
    int rt; // position in the employer total record, 15 wide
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
const QString UncollectedOnTipsBox = QStringLiteral("box 12 codes A and B");

QString textAt(const QByteArray& record, int position, int width)
{
    return QString::fromLatin1(record.mid(position - 1, width));
}

// A count field of an existing file; anything but digits ends the command.
qint64 countAt(const QByteArray& record, int position, int width, const QString& fileName)
{
    bool ok = false;
    const qint64 count = textAt(record, position, width).trimmed().toLongLong(&ok);
    if (!ok)
        ShowError(QStringLiteral("%1 holds \"%2\" where a count belongs (record %3, positions "
                                 "%4-%5)")
                      .arg(fileName, textAt(record, position, width), textAt(record, 1, 2))
                      .arg(position)
                      .arg(position + width - 1));
    return count;
}

struct CodeName
{
    char code;
    const char* shown;
};

// How the append lists name RE 220 (tax jurisdiction) and RE 219 (kind of employer).
constexpr CodeName Jurisdictions[] = {{'V', "Virgin Islands"}, {'G', "Guam"},
                                      {'S', "American Samoa"}, {'N', "N. Mariana Isl."},
                                      {'P', "Puerto Rico"},    {' ', "Domestic"}};
constexpr CodeName KindsOfEmployer[] = {{'A', "943"},  {'H', "Household"}, {'M', "Military"},
                                        {'Q', "MQGE"}, {'X', "CT-1"},      {'R', "941"},
                                        {'F', "944"}};

QString nameOf(std::span<const CodeName> names, char code)
{
    for (const CodeName& name : names)
        if (name.code == code)
            return QLatin1String(name.shown);
    return QStringLiteral("?");
}

// The address block that the submitter, employer, wage and state records share, placed from
// its location address on: the state and ZIP of a domestic address or the foreign block.
struct AddressBlock
{
    const QString &location, &delivery, &city, &state, &zip, &zipExt;
    bool foreign;
    const QString &foreignState, &foreignPostalCode, &countryCode;
};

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

QString SsaKindOfEmployerName(char code)
{
    return nameOf(KindsOfEmployer, code);
}

bool SsaIsAgent(const QString& indicator)
{
    const QString code = indicator.trimmed();
    return code == u"1" || code == u"2" || code == u"3";
}

QString SsaEmployeeName(const QString& form, const QString& firstName, const QString& lastName,
                        const QString& ssn, int recordNumber)
{
    QString name = (firstName.trimmed() + QLatin1Char(' ') + lastName.trimmed()).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("(no name)");
    QString identity = QStringLiteral("SSN ") + ssn.trimmed();
    if (recordNumber > 0)
        identity += QStringLiteral(", record %1").arg(recordNumber);
    return QStringLiteral("The %1 of %2 (%3)").arg(form, name, identity);
}

QString SsaAmountRefusal(const QString& form, const QString& who, const QString& box, Money amount,
                         int width)
{
    const QString fault = amount.isNegative()
                              ? QStringLiteral("a negative amount")
                              : QStringLiteral("an amount too large for the wage file");
    const QString reason =
        amount.isNegative()
            ? QStringLiteral("The wage file cannot carry a negative amount.")
            : QStringLiteral("The wage file carries at most %1 digits there; no digit is "
                             "dropped.")
                  .arg(width);
    return QStringLiteral("%1 has %2 in %3: %4.\r\n\r\n%5 The file was not written; correct "
                          "the %6 and write the file again")
        .arg(who, fault, box, amount.toDisplayText(), reason, form);
}

QString SsaWriteFailure(bool finalRecord, const QString& fileName)
{
    return (finalRecord ? QStringLiteral("Failed to write file total record to ")
                        : QStringLiteral("Failed to write to ")) +
           fileName;
}

QStringView SsaSsnOrZeros(const QString& ssn)
{
    return QStringView(ssn).trimmed().isEmpty() ? QStringView(u"000000000") : QStringView(ssn);
}

TMagW2Base::TMagW2Base() = default;

TMagW2Base::~TMagW2Base()
{
    CloseFile();
}

bool TMagW2Base::anyOptional() const
{
    for (const Money& amount : Optional)
        if (!amount.isZero())
            return true;
    return false;
}

void TMagW2Base::SetFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QString name = StateCode.isEmpty() ? QStringLiteral("W2REPORT")
                                             : QStringLiteral("W2REPORT_") + ClientId.trimmed() +
                                                   QLatin1Char('.') + StateCode.trimmed().toUpper();
    m_fileName = QDir(folder).filePath(name);
}

// --- opening -------------------------------------------------------------------------------

void TMagW2Base::Open()
{
    if (m_fileName.isEmpty())
        ShowError(QStringLiteral("No destination folder was chosen for W2REPORT"));
    CloseFile();
    m_appending = false;
    m_submitterWritten = false;
    m_appendBytes = 0;
    m_employerCount = 0;
    m_existing.clear();
    FileEmployeeCount = 0;

    if (!m_viewOnly)
        m_out.lock(m_fileName);
    const QFileInfo existing(m_fileName);
    if (existing.exists() && existing.size() > 0)
        scanExisting();
    if (m_viewOnly)
        return;
    m_out.open(m_appending ? m_appendBytes : 0);
}

void TMagW2Base::scanExisting()
{
    // A state file is written anew on every run; only the federal file is appended to.
    if (!StateCode.isEmpty() && !m_viewOnly && QFileInfo(m_fileName).size() >= MinimumExistingSize)
        ShowError(m_fileName + QStringLiteral(" already exists and is written anew only after "
                                              "it has been deleted"));

    TMagFileListing list;
    list.fileName = m_fileName;
    list.columns = {QStringLiteral("Employer's Name"),
                    QStringLiteral("Estab"),
                    QStringLiteral("Year"),
                    QStringLiteral("   EIN   "),
                    QStringLiteral("Employees"),
                    QStringLiteral("Tax Jurisdiction"),
                    QStringLiteral("Kind of Employer")};
    QString sameEmployer;
    QByteArray previousRE;
    int pending = 0;
    auto listEmployer = [&](int employees) {
        TW2FileEmployer e;
        e.name = textAt(previousRE, 40, 50).trimmed();
        e.establishment = textAt(previousRE, 27, 4);
        e.year = textAt(previousRE, 3, 4);
        e.ein = textAt(previousRE, 8, 9);
        e.employees = employees;
        e.jurisdiction = nameOf(Jurisdictions, previousRE.at(219));
        e.kind = SsaKindOfEmployerName(previousRE.at(218));
        e.activeClient = e.ein.trimmed() == ActiveClientTIN.trimmed() &&
                         e.establishment.trimmed() == ActiveClientEstablishment.trimmed();
        if (e.activeClient) {
            list.filerOnFile = true;
            if (sameEmployer.isEmpty())
                sameEmployer = e.name;
        }
        m_existing.append(e);
        list.payers.append({(e.activeClient ? QStringLiteral("==> ") : QString()) + e.name,
                            e.establishment, e.year, e.ein, QString::number(e.employees),
                            e.jurisdiction, e.kind});
    };
    const TAgencyFileScan scan = ScanAgencyFile(
        m_fileName, FileShape, [&](const QByteArray& record, const QByteArray& kind) {
            if (kind == "RE") {
                if (pending > 0)
                    listEmployer(pending);
                pending = 0;
                ++m_employerCount;
                previousRE = record;
            } else if (kind == "RW") {
                // Counted for an employer whose total record is missing; its state records
                // are no employees.
                ++pending;
            } else if (kind == "RT" && !previousRE.isEmpty()) {
                listEmployer(int(countAt(record, 3, 7, m_fileName)));
                pending = 0;
            } else if (kind == "RF") {
                FileEmployeeCount = countAt(record, 8, 9, m_fileName);
                if (pending > 0 && !previousRE.isEmpty())
                    listEmployer(pending);
                pending = 0;
            }
        });
    list.totalFilers = m_employerCount;
    list.totalText = QStringLiteral("Total employers: %1").arg(m_employerCount);
    list.viewOnly = m_viewOnly;
    if (!m_viewOnly && !scan.fault.isEmpty())
        ShowError(m_fileName + QStringLiteral(" cannot be appended to: it ") + scan.fault);
    if (!magFileQuestions().confirmAppend(list) || m_viewOnly)
        throw EAbort();
    // An employer reported twice is filed twice; only the user may want that (default No).
    if (!sameEmployer.isEmpty()) {
        const QString text =
            QStringLiteral("%1 already holds the W-2s of %2 (EIN %3).\r\n\r\nAppending files "
                           "this employer's W-2s a second time. Append anyway?")
                .arg(m_fileName, sameEmployer, ActiveClientTIN.trimmed());
        if (MessageBoxTopmost(text, Caption, 4, 2, 4) != IDYES)
            throw EAbort();
    }
    m_appending = true;
    m_submitterWritten = true;
    m_appendBytes = scan.finalRecordAt;
}

// --- writing -------------------------------------------------------------------------------

void TMagW2Base::ClearRecord()
{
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

void TMagW2Base::WriteSubmitter()
{
    if (m_submitterWritten)
        return;
    ResetFileCount();
    BuildRA();
    WriteRecord();
    ClearRecord();
    m_submitterWritten = true;
}

void TMagW2Base::BeginEmployer()
{
    ClearTotals();
    BuildRE();
    WriteRecord();
    ClearRecord();
    m_employerOpen = true;
}

void TMagW2Base::WriteEmployee()
{
    BuildRW();
    WriteRecord();
    ClearRecord();
    ++EmployeeCount;
    for (std::size_t i = 0; i < Amounts.size(); ++i)
        EmployeeTotals[i] += WholeCents(Amounts[i]);
    ++FileEmployeeCount;
}

void TMagW2Base::WriteOptional()
{
    BuildRO();
    WriteRecord();
    ClearRecord();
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
    m_employerOpen = false;
    BuildRT();
    WriteRecord();
    ClearRecord();
    if (OptionalCount > 0)
        WriteOptionalTotal();
    WriteStateTotal();
}

void TMagW2Base::FinishFile()
{
    if (!m_out.isOpen())
        ShowError(QStringLiteral("The W2REPORT file is not open"));
    EndEmployer();
    BuildRF();
    WriteRecord();
    WriteStateTrailer();
    ClearRecord();
    if (m_submitterWritten) {
        m_submitterWritten = false;
        BuildRA();
        seekAndWrite(0);
        ClearRecord();
    }
    if (!m_out.commit())
        failWrite(false);
}

void TMagW2Base::WriteStateTrailer()
{
    BuildBlank();
}

void TMagW2Base::seekAndWrite(qint64 offset)
{
    if (m_suppressed || !m_out.isOpen())
        return;
    const qint64 end = m_out.pos();
    if (!m_out.seek(offset))
        failWrite(false);
    WriteRecord();
    if (!m_out.seek(end))
        failWrite(false);
}

void TMagW2Base::CloseFile()
{
    m_out.cancel();
    m_employerOpen = false;
}

int TMagW2Base::recordLength(bool) const
{
    // Every record, the final one too, ends with its CR LF.
    return RecordSize;
}

void TMagW2Base::WriteRecord()
{
    if (!m_out.isOpen() || m_suppressed)
        return;
    const bool finalRecord = RecordBuffer.at(1) == 'R' && RecordBuffer.at(2) == 'F';
    const int length = recordLength(finalRecord);
    if (!m_out.write(RecordBuffer.data(), length) || (finalRecord && !m_out.flush()))
        failWrite(finalRecord);
}

void TMagW2Base::failWrite(bool finalRecord)
{
    CloseFile();
    ShowError(SsaWriteFailure(finalRecord, m_fileName));
}

// --- amounts -------------------------------------------------------------------------------

QString TMagW2Base::employeeName() const
{
    return SsaEmployeeName(QStringLiteral("W-2"), FirstName, LastName, SSN, RecordNumber);
}

void TMagW2Base::failAmount(const QString& who, const QString& box, Money amount, int width)
{
    CloseFile();
    ShowError(SsaAmountRefusal(QStringLiteral("W-2"), who, box, amount, width));
}

void TMagW2Base::putAmount(int position, int width, Money amount, QAnyStringView box)
{
    if (amount.isNegative() || !TW2Record::centsFit(width, amount))
        failAmount(employeeName(), box.toString(), amount, width);
    RecordBuffer.putCents(position, width, amount);
}

void TMagW2Base::putTotal(int position, int width, Money amount, QAnyStringView box)
{
    if (amount.isNegative() || !TW2Record::centsFit(width, amount))
        failAmount(QStringLiteral("The total of employer %1 (EIN %2)")
                       .arg(EmployerName.trimmed(), EmployerEIN.trimmed()),
                   box.toString(), amount, width);
    RecordBuffer.putCents(position, width, amount);
}

// --- records -------------------------------------------------------------------------------

void TMagW2Base::BuildRA()
{
    TW2Record& r = RecordBuffer;
    ClearRecord();
    r.putFitted(1, 2, u"RA");
    r.putFitted(3, 9, SubmitterEIN);
    r.putFitted(12, 8, UserId);
    r.putFitted(20, 4, QString::fromLatin1(SsaSoftwareVendorCode));
    r.putChar(29, Resubmission ? '1' : '0');
    r.putFitted(30, 6, ResubWFID);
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
    if (TaxJurisdiction.trimmed() != u"?")
        r.putFitted(220, 1, TaxJurisdiction);
    r.putChar(221, ThirdPartySickPayPayer ? '1' : '0');
}

void TMagW2Base::BuildRW()
{
    TW2Record& r = RecordBuffer;
    ClearRecord();
    r.putFitted(1, 2, u"RW");
    putEmployee(3);
    for (const AmountSpot& spot : AmountSpots)
        putAmount(spot.rw, 11, amount(spot.amount), spot.box);
    r.putChar(486, StatutoryEmployee ? '1' : '0');
    r.putChar(488, RetirementPlan ? '1' : '0');
    r.putChar(489, ThirdPartySickPay ? '1' : '0');
}

void TMagW2Base::putEmployee(int at)
{
    TW2Record& r = RecordBuffer;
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
    ClearRecord();
    RecordBuffer.putFitted(1, 2, u"RV");
}

void TMagW2Base::BuildRT()
{
    ClearRecord();
    RecordBuffer.putFitted(1, 2, u"RT");
    RecordBuffer.putCount(3, 7, EmployeeCount);
    for (const AmountSpot& spot : AmountSpots)
        putTotal(spot.rt, 15, EmployeeTotals[std::size_t(spot.amount)], spot.box);
    putTotal(325, 15, ThirdPartySickPayTax,
             QStringLiteral("income tax withheld by a third-party "
                            "payer of sick pay"));
}

void TMagW2Base::BuildRF()
{
    ClearRecord();
    RecordBuffer.putFitted(1, 2, u"RF");
    RecordBuffer.putCount(8, 9, FileEmployeeCount);
}

void TMagW2Base::BuildBlank()
{
    ClearRecord();
}
