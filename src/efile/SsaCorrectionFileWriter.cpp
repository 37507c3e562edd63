#include "SsaCorrectionFileWriter.h"

#include "IrsFileWriter.h"
#include "SsaVendorConfig.h"
#include "core/Exceptions.h"
#include "core/UserError.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Caption = QStringLiteral("Electronic Reporting");
constexpr int RecordSize = TW2cRecord::Size;
constexpr int DataSize = TW2cRecord::LastDataPosition;
constexpr int DetailWidth = 11;
constexpr int TotalWidth = 15;
// Fewer bytes than five records cannot hold an employer.
constexpr qint64 MinimumExistingSize = 5120;
const TAgencyFileShape FileShape{RecordSize, DataSize, MinimumExistingSize, 3, "RCA", "RCF"};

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
constexpr int UncollectedOnTipsRco = 35;
constexpr int UncollectedOnTipsRcu = 41;
const QString UncollectedOnTipsBox = QStringLiteral("box 12 codes A and B");

struct FlagSpot
{
    TW2cFlagPair TMagW2C::*flag;
    int rcw;
};

// Box 13: the originally reported mark, then the correct one; written only when they differ.
constexpr FlagSpot FlagSpots[] = {
    {&TMagW2C::StatutoryEmployee, 1003},
    {&TMagW2C::RetirementPlan, 1005},
    {&TMagW2C::ThirdPartySickPay, 1007},
};

QString textAt(const QByteArray& record, int position, int width)
{
    return QString::fromLatin1(record.mid(position - 1, width));
}

qint64 countAt(const QByteArray& record, int position, int width, const QString& fileName)
{
    bool ok = false;
    const qint64 count = textAt(record, position, width).trimmed().toLongLong(&ok);
    if (!ok)
        ShowError(QStringLiteral("%1 holds \"%2\" where a count belongs (record %3, positions "
                                 "%4-%5)")
                      .arg(fileName, textAt(record, position, width), textAt(record, 1, 3))
                      .arg(position)
                      .arg(position + width - 1));
    return count;
}

TW2cPair wholeCents(const TW2cPair& pair)
{
    return {WholeCents(pair.original), WholeCents(pair.correct)};
}

TW2cPair operator+(const TW2cPair& a, const TW2cPair& b)
{
    return {a.original + b.original, a.correct + b.correct};
}

} // namespace

TMagW2C::TMagW2C() = default;

TMagW2C::~TMagW2C()
{
    CloseFile();
}

void TMagW2C::SetFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    m_fileName = QDir(folder).filePath(QStringLiteral("W2REPORT"));
}

bool TMagW2C::anyOptionalChange() const
{
    for (const OptionalSpot& spot : OptionalSpots)
        if (Optional[std::size_t(spot.amount)].differs())
            return true;
    const TW2cPair tips =
        wholeCents(Optional[std::size_t(W2Optional::UncollectedSSTaxOnTips)]) +
        wholeCents(Optional[std::size_t(W2Optional::UncollectedMedicareTaxOnTips)]);
    return tips.differs();
}

bool TMagW2C::anyStateChange() const
{
    return StateWages.differs() || StateTax.differs() || LocalWages.differs();
}

// --- opening -------------------------------------------------------------------------------

void TMagW2C::Open()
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

void TMagW2C::scanExisting()
{
    TMagFileListing list;
    list.fileName = m_fileName;
    list.columns = {QStringLiteral("Employer"),
                    QStringLiteral("Estab."),
                    QStringLiteral("Year"),
                    QStringLiteral("   EIN   "),
                    QStringLiteral("Employees"),
                    QStringLiteral("Kind of Employer"),
                    QString()};
    QString sameEmployer;
    QByteArray employerRecord;
    auto listEmployer = [&](int employees) {
        TW2FileEmployer e;
        e.name = textAt(employerRecord, 44, 50).trimmed();
        e.establishment = textAt(employerRecord, 40, 4);
        e.year = textAt(employerRecord, 4, 4);
        e.ein = textAt(employerRecord, 17, 9);
        e.employees = employees;
        e.kind = SsaKindOfEmployerName(employerRecord.at(222));
        e.activeClient = e.ein.trimmed() == ActiveClientTIN.trimmed() &&
                         e.establishment.trimmed() == ActiveClientEstablishment.trimmed();
        if (e.activeClient) {
            list.filerOnFile = true;
            if (sameEmployer.isEmpty())
                sameEmployer = e.name;
        }
        m_existing.append(e);
        list.payers.append({(e.activeClient ? QStringLiteral("==> ") : QString()) + e.name,
                            e.establishment, e.year, e.ein, QString::number(e.employees), e.kind,
                            QString()});
    };
    const TAgencyFileScan scan = ScanAgencyFile(
        m_fileName, FileShape, [&](const QByteArray& record, const QByteArray& kind) {
            if (kind == "RCE") {
                ++m_employerCount;
                employerRecord = record;
            } else if (kind == "RCT" && !employerRecord.isEmpty()) {
                listEmployer(int(countAt(record, 4, 7, m_fileName)));
            } else if (kind == "RCF") {
                FileEmployeeCount = countAt(record, 4, 9, m_fileName);
            }
        });
    list.totalFilers = m_employerCount;
    list.totalText = QStringLiteral("Total employers: %1").arg(m_employerCount);
    list.viewOnly = m_viewOnly;
    if (!m_viewOnly && !scan.fault.isEmpty())
        ShowError(m_fileName + QStringLiteral(" cannot be appended to: it ") + scan.fault);
    if (!magFileQuestions().confirmAppend(list) || m_viewOnly)
        throw EAbort();
    // An employer corrected twice in one file is reported twice; only the user may want that.
    if (!sameEmployer.isEmpty()) {
        const QString text =
            QStringLiteral("%1 already holds the W-2c corrections of %2 (EIN %3).\r\n\r\n"
                           "Appending reports this employer's corrections a second time. "
                           "Append anyway?")
                .arg(m_fileName, sameEmployer, ActiveClientTIN.trimmed());
        if (MessageBoxTopmost(text, Caption, 4, 2, 4) != IDYES)
            throw EAbort();
    }
    m_appending = true;
    m_submitterWritten = true;
    m_appendBytes = scan.finalRecordAt;
}

// --- writing -------------------------------------------------------------------------------

void TMagW2C::WriteSubmitter()
{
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
    EmployeeTotals = sums;
    ++EmployeeCount;
    ++FileEmployeeCount;
}

void TMagW2C::WriteOptional()
{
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
    if (tips.differs())
        UncollectedOnTipsTotal = UncollectedOnTipsTotal + tips;
    WriteRecord();
    ClearRecord();
    ++OptionalCount;
}

void TMagW2C::WriteStateRecord()
{
    if (BuildRCS())
        WriteRecord();
    ClearRecord();
}

void TMagW2C::EndEmployer()
{
    if (!m_employerOpen)
        return;
    m_employerOpen = false;
    BuildRCT();
    WriteRecord();
    ClearRecord();
    if (OptionalCount > 0) {
        BuildRCU();
        WriteRecord();
        ClearRecord();
    }
}

void TMagW2C::FinishFile()
{
    if (!m_out.isOpen())
        ShowError(QStringLiteral("The W2REPORT file is not open"));
    EndEmployer();
    BuildRCF();
    WriteRecord();
    ClearRecord();
    if (m_submitterWritten) {
        // An appended file's submitter record is written anew over the first record.
        m_submitterWritten = false;
        BuildRCA();
        const qint64 end = m_out.pos();
        if (!m_out.seek(0))
            failWrite(false);
        WriteRecord();
        if (!m_out.seek(end))
            failWrite(false);
        ClearRecord();
    }
    if (!m_out.commit())
        failWrite(false);
}

void TMagW2C::CloseFile()
{
    m_out.cancel();
    m_employerOpen = false;
}

void TMagW2C::WriteRecord()
{
    if (!m_out.isOpen())
        return;
    // Every record, the RCF too, ends with its CR LF.
    const bool finalRecord = RecordBuffer.mid(1, 3) == "RCF";
    if (!m_out.write(RecordBuffer.data(), RecordSize) || (finalRecord && !m_out.flush()))
        failWrite(finalRecord);
}

void TMagW2C::failWrite(bool finalRecord)
{
    CloseFile();
    ShowError(SsaWriteFailure(finalRecord, m_fileName));
}

// --- amounts -------------------------------------------------------------------------------

QString TMagW2C::employeeName() const
{
    return SsaEmployeeName(QStringLiteral("W-2c"), FirstName, LastName, SSN, RecordNumber);
}

void TMagW2C::failAmount(const QString& who, const QString& box, Money amount, int width)
{
    CloseFile();
    ShowError(SsaAmountRefusal(QStringLiteral("W-2c"), who, box, amount, width));
}

bool TMagW2C::putPair(int position, const TW2cPair& pair, const QString& box)
{
    if (!pair.differs())
        return false;
    const std::pair<Money, const char*> sides[] = {{pair.original, " (previously reported)"},
                                                   {pair.correct, " (correct)"}};
    int at = position;
    for (const auto& [value, side] : sides) {
        if (value.isNegative() || !TW2cRecord::centsFit(DetailWidth, value))
            failAmount(employeeName(), box + QLatin1String(side), value, DetailWidth);
        RecordBuffer.putCents(at, DetailWidth, value);
        at += DetailWidth;
    }
    return true;
}

void TMagW2C::putTotalPair(int position, const TW2cPair& sums, const QString& box)
{
    if (sums.original.isZero() && sums.correct.isZero())
        return;
    const std::pair<Money, const char*> sides[] = {{sums.original, " (previously reported)"},
                                                   {sums.correct, " (correct)"}};
    int at = position;
    for (const auto& [value, side] : sides) {
        if (value.isNegative() || !TW2cRecord::centsFit(TotalWidth, value))
            failAmount(QStringLiteral("The total of employer %1 (EIN %2)")
                           .arg(EmployerName.trimmed(), EmployerEIN.trimmed()),
                       box + QLatin1String(side), value, TotalWidth);
        RecordBuffer.putCents(at, TotalWidth, value);
        at += TotalWidth;
    }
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
    r.putFitted(318, 6, ResubTLCN);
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

void TMagW2C::BuildRCW()
{
    TW2cRecord& r = RecordBuffer;
    ClearRecord();
    r.putFitted(1, 3, u"RCW");
    r.putFitted(4, 9, OrigSSN);
    r.putFitted(13, 9, SsaSsnOrZeros(SSN));
    r.putFitted(22, 15, OrigFirstName);
    r.putFitted(37, 15, OrigMiddleName);
    r.putFitted(52, 20, OrigLastName);
    r.putFitted(72, 15, FirstName);
    r.putFitted(87, 15, MiddleName);
    r.putFitted(102, 20, LastName);
    r.putFitted(122, 22, LocationAddress);
    r.putFitted(144, 22, DeliveryAddress);
    r.putFitted(166, 22, City);
    if (!Foreign) {
        r.putFitted(188, 2, State);
        r.putFitted(190, 5, Zip);
        r.putFitted(195, 4, ZipExt);
    } else {
        r.putFitted(204, 23, ForeignState);
        r.putFitted(227, 15, ForeignPostalCode);
        r.putFitted(242, 2, CountryCode);
    }
    for (const AmountSpot& spot : AmountSpots)
        putPair(spot.rcw, Amounts[std::size_t(spot.amount)], QLatin1String(spot.box));
    for (const FlagSpot& spot : FlagSpots) {
        const TW2cFlagPair& flag = this->*spot.flag;
        if (flag.original == flag.correct)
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
    r.putFitted(16, 9, OrigSSN);
    r.putFitted(25, 9, SsaSsnOrZeros(SSN));
    r.putFitted(34, 15, OrigFirstName);
    r.putFitted(49, 15, OrigMiddleName);
    r.putFitted(64, 20, OrigLastName);
    r.putFitted(84, 15, FirstName);
    r.putFitted(99, 15, MiddleName);
    r.putFitted(114, 20, LastName);
    r.putFitted(134, 22, LocationAddress);
    r.putFitted(156, 22, DeliveryAddress);
    r.putFitted(178, 22, City);
    if (!Foreign) {
        r.putFitted(200, 2, State);
        r.putFitted(202, 5, Zip);
        r.putFitted(207, 4, ZipExt);
    } else {
        r.putFitted(216, 23, ForeignState);
        r.putFitted(239, 15, ForeignPostalCode);
    }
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
    RecordBuffer.putCount(4, 7, EmployeeCount);
    for (const AmountSpot& spot : AmountSpots)
        putTotalPair(spot.rct, EmployeeTotals[std::size_t(spot.amount)], QLatin1String(spot.box));
}

void TMagW2C::BuildRCU()
{
    ClearRecord();
    RecordBuffer.putFitted(1, 3, u"RCU");
    RecordBuffer.putCount(4, 7, OptionalCount);
    for (const OptionalSpot& spot : OptionalSpots)
        putTotalPair(spot.rcu, OptionalTotals[std::size_t(spot.amount)], QLatin1String(spot.box));
    putTotalPair(UncollectedOnTipsRcu, UncollectedOnTipsTotal, UncollectedOnTipsBox);
}

void TMagW2C::BuildRCF()
{
    ClearRecord();
    RecordBuffer.putFitted(1, 3, u"RCF");
    RecordBuffer.putCount(4, 9, FileEmployeeCount);
}
