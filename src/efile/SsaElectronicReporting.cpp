/*
 * Writes the client's W-2 rows as an SSA wage file, or as a file for one state when specificState
 * is set, and reports the outcome to the user. WriteW2File prepares a TMagW2 writer: state code,
 * client id, reconciliation, submitter block, employer and folder. SsaReporting::WriteWageFile
 * then builds one W2Reader over the run's scan and calls the row callback for each W-2. That
 * callback filters the row, fills the writer and writes the employee record, the optional record
 * and the state lines. W2Reader resolves every column once, caches each row's box-12 codes before
 * they are looked up, caches each state's employer id for the run and builds the reporting period
 * once.
 */
#include "SsaElectronicReporting.h"

#include "db/ColumnScan.h"

#include "SsaReportingSupport.h"

#include "SsaStateFileWriter.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/ColumnScan.h"
#include "db/Query.h"
#include "db/Table.h"
#include "forms/w2/EmployerStateIds.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

#include <algorithm>

namespace {

using namespace SsaReporting;

// Returns Money() in place of the amount when the jurisdiction does not report the box;
// keep(wages, false) gives Money().
Money keep(Money amount, bool keepIt)
{
    return keepIt ? amount : Money();
}

// Reads each W-2 into the writer's values, with its fields found once.
class W2Reader
{
public:
    // State ids are read for the data module's current year and this client.
    W2Reader(TQYDM& dm, ColumnScan& w2s, const QString& clientId)
        : m_stateIds(dm.CurrentYear(), clientId), m_employee(dm, w2s)
    {
        auto f = [&w2s](const char* name) { return &RequiredField(w2s, QLatin1String(name)); };
        m_tin = f("TIN");
        m_suffix = f("Suffix");
        for (int line = 0; line < 4; ++line)
            m_box14[line] = f(QStringLiteral("B14Line%1").arg(line + 1).toLatin1().constData());
        m_wages = f("Wages");
        m_federal = f("Federal");
        m_ssWages = f("SSWages");
        m_ssTax = f("SSTax");
        m_mdWages = f("MDWages");
        m_mdTax = f("MDTax");
        m_ssTips = f("SSTips");
        m_allTips = f("AllTips");
        m_advEic = f("AdvEIC");
        m_depCare = f("DepCare");
        m_nonqual = f("Nonqual");
        m_nonqualNot457 = f("NonqualNot457");
        for (int slot = 0; slot < 4; ++slot) {
            m_b12Code[slot] = f(QStringLiteral("B12Code%1").arg(slot + 1).toLatin1().constData());
            m_b12Amount[slot] = f(QStringLiteral("B12Amt%1").arg(slot + 1).toLatin1().constData());
        }
        m_statutory = f("StatutoryEmployee");
        m_retirement = f("RetirementPlan");
        m_sickPay = f("ThirdPartySickPay");
        for (int slot = 0; slot < 2; ++slot) {
            // Returns a QByteArray, so each constData below points into a value that lives for
            // that call.
            const auto name = [slot](const char* format) {
                return QString::fromLatin1(format).arg(slot + 1).toLatin1();
            };
            m_slot[slot].state = f(name("State%1").constData());
            m_slot[slot].wages = f(name("State%1Wages").constData());
            m_slot[slot].tax = f(name("State%1Tax").constData());
            m_slot[slot].local = f(name("Local%1").constData());
            m_slot[slot].localType = f(name("Local%1Type").constData());
            m_slot[slot].localWages = f(name("Local%1Wages").constData());
            m_slot[slot].localTax = f(name("Local%1Tax").constData());
        }
    }

    // A domestic row with no excluded states is selected without calling IsExcluded.
    bool selected(const TW2FileOptions& options) const
    {
        if (!m_employee.reportable())
            return false;
        const bool foreign = m_employee.foreign();
        if (!foreign && options.excludedStates.isEmpty())
            return true;
        return !options.IsExcluded(m_slot[0].state->asString(), m_slot[1].state->asString(),
                                   foreign);
    }

    void fillEmployee(TMagW2& w, const Jurisdiction& j, bool household)
    {
        // fill sets w.State among the shared fields, which is why EmployeeStateFIPS is derived
        // only after it.
        m_employee.fill(w);
        w.SSN = m_tin->asString();
        w.Suffix = m_suffix->asString();
        w.EmployeeStateFIPS = m_employee.fips(w.State);
        w.Box14Line1 = m_box14[0]->asString();
        w.Box14Line2 = m_box14[1]->asString();
        w.Box14Line3 = m_box14[2]->asString();
        w.Box14Line4 = m_box14[3]->asString();

        // Must run before any box12 lookup below, because box12 reads this row's cached codes and
        // amounts.
        readBox12();
        const bool notPN = j.notP && j.notN;
        auto set = [&w](W2Amount which, Money amount) { w.Amounts[std::size_t(which)] = amount; };
        // Wages and federal tax are read unconditionally. Besides boxes 1 and 2, which need a
        // plain jurisdiction, they also feed the Puerto Rico and territory optional amounts.
        const Money wages = m_wages->asMoney();
        const Money federal = m_federal->asMoney();
        set(W2Amount::Wages, keep(wages, j.plain));
        set(W2Amount::FederalTax, keep(federal, j.plain));
        set(W2Amount::SSWages, m_ssWages->asMoney());
        set(W2Amount::SSTax, m_ssTax->asMoney());
        set(W2Amount::MedicareWages, m_mdWages->asMoney());
        set(W2Amount::MedicareTax, m_mdTax->asMoney());
        set(W2Amount::SSTips, m_ssTips->asMoney());
        set(W2Amount::AdvanceEIC, keep(m_advEic->asMoney(), j.notP && j.notS));
        set(W2Amount::DependentCare, keep(m_depCare->asMoney(), j.plain));
        set(W2Amount::GroupTermLife, keep(box12(u"C"), j.notP));
        set(W2Amount::Deferred401k, keep(box12(u"D"), j.notP));
        set(W2Amount::Deferred403b, keep(box12(u"E"), j.notP));
        set(W2Amount::Deferred408k6, keep(box12(u"F"), j.notP));
        set(W2Amount::Deferred457b, keep(box12(u"G"), j.notP));
        set(W2Amount::Deferred501c, keep(box12(u"H"), j.notP));
        set(W2Amount::CombatPay, keep(box12(u"Q"), j.plain));
        set(W2Amount::StockOptions, keep(box12(u"V"), j.notP));
        set(W2Amount::HSAContributions, keep(box12(u"W"), notPN));
        set(W2Amount::Deferred409A, keep(box12(u"Y"), notPN));
        set(W2Amount::Roth401k, keep(box12(u"AA"), j.notP));
        set(W2Amount::Roth403b, keep(box12(u"BB"), j.notP));
        set(W2Amount::Nonqualified457, keep(m_nonqual->asMoney(), j.notP));
        set(W2Amount::NonqualifiedNot457, keep(m_nonqualNot457->asMoney(), j.notP));
        w.StatutoryEmployee = m_statutory->asBool();
        w.RetirementPlan = m_retirement->asBool();
        w.ThirdPartySickPay = m_sickPay->asBool();

        auto opt = [&w](W2Optional which, Money amount) {
            w.Optional[std::size_t(which)] = amount;
        };
        // Cleared first, so the Puerto Rico and territory slots of a previous W-2 do not carry
        // over when this one sets neither.
        w.Optional.fill(Money());
        opt(W2Optional::AllocatedTips, keep(m_allTips->asMoney(), j.plain));
        opt(W2Optional::UncollectedSSTaxOnTips, box12(u"A"));
        opt(W2Optional::UncollectedMedicareTaxOnTips, box12(u"B"));
        opt(W2Optional::UncollectedSSTaxOnGTL, keep(box12(u"M"), j.notP));
        opt(W2Optional::UncollectedMedicareTaxOnGTL, keep(box12(u"N"), j.notP));
        opt(W2Optional::MedicalSavings, keep(box12(u"R"), notPN));
        opt(W2Optional::SimpleRetirement, keep(box12(u"S"), j.notP));
        opt(W2Optional::AdoptionBenefits, keep(box12(u"T"), notPN));
        opt(W2Optional::Income409A, keep(box12(u"Z"), notPN));
        opt(W2Optional::HireExemptWages, keep(box12(u"CC"), !household));
        // For code P, wages and federal tax are reported again as Puerto Rico wages and tax. In a
        // territory they go to the territory fields instead.
        if (j.code == u"P") {
            opt(W2Optional::PRWages, wages);
            opt(W2Optional::PRTax, federal);
        }
        if (j.territory()) {
            opt(W2Optional::TerritoryWages, wages);
            opt(W2Optional::TerritoryTax, federal);
        }

        // New Jersey's family leave insurance line: the pseudo state "99", slot 2 winning.
        w.FLIPlanNumber.clear();
        // Both fields are reset for each W-2, so a form without a "99" slot writes no family leave
        // line.
        w.FLIAmount = Money();
        // Both slots are checked in order, so a "99" in slot 2 overwrites slot 1. The plan number
        // is the employer's id for "99", and the amount is that slot's state tax column.
        for (const StateSlot& slot : m_slot) {
            if (slot.state->asString().trimmed() != u"99")
                continue;
            w.FLIPlanNumber = stateId(QStringLiteral("99"));
            w.FLIAmount = slot.tax->asMoney();
        }
    }

    // The state codes of the W-2's two slots.
    QString slotState(int slot) const { return m_slot[slot].state->asString(); }

    // Fills the state line of one slot; false when its state has no numeric code.
    bool fillStateLine(TMagW2& w, int slotIndex)
    {
        const StateSlot& slot = m_slot[slotIndex];
        // The code is trimmed and uppercased before the numeric-code and id lookups, so "nj " and
        // "NJ" share one cached id.
        const QString state = slot.state->asString().trimmed().toUpper();
        const QString fips = m_employee.fips(state);
        if (fips.isEmpty())
            return false;
        w.StateFIPS = fips;
        w.TaxingEntity.clear();
        // The optional code is always "00".
        w.OptionalCode = QStringLiteral("00");
        // December of the tax year, made once per run.
        if (m_period.isEmpty())
            m_period = QStringLiteral("12") + w.TaxYear;
        w.ReportingPeriod = m_period;
        // These fields are reset on every line, so nothing from the previous state line is carried
        // into this one.
        w.SQUIWages = Money();
        w.SQUITaxableWages = Money();
        w.StateEmployerAccount = stateId(state);
        w.StateWages = slot.wages->asMoney();
        w.StateTax = slot.tax->asMoney();
        // The local name goes into OtherStateData and the local type into TaxTypeCode.
        w.OtherStateData = slot.local->asString();
        w.TaxTypeCode = slot.localType->asString();
        w.LocalWages = slot.localWages->asMoney();
        w.LocalTax = slot.localTax->asMoney();
        w.StateControlNumber.clear();
        w.SupplementalData1.clear();
        w.SupplementalData2.clear();
        return true;
    }

private:
    // Columns of one of the W-2's two state lines.
    struct StateSlot
    {
        ScanField *state, *wages, *tax, *local, *localType, *localWages, *localTax;
    };

    // Each code is trimmed and uppercased once per row, so " aa" is held as "AA". The conversion
    // is skipped when the code is already uppercase.
    void readBox12()
    {
        for (int slot = 0; slot < 4; ++slot) {
            m_codes[slot] = m_b12Code[slot]->asString().trimmed();
            if (!m_codes[slot].isUpper())
                m_codes[slot] = m_codes[slot].toUpper();
            m_amounts[slot] = m_b12Amount[slot]->asMoney();
        }
    }

    // The amount of the slot holding the code, the last one when several do.
    Money box12(QStringView code) const
    {
        // Twenty codes are looked up per W-2: compared here, without a call per comparison.
        Money amount;
        // The comparison is exact and case-sensitive: the length first, then each character.
        // Callers pass uppercase codes to match the uppercased cache, and the last slot that
        // matches wins.
        for (int slot = 0; slot < 4; ++slot) {
            const QString& held = m_codes[slot];
            if (held.size() == code.size() && std::equal(code.begin(), code.end(), held.begin()))
                amount = m_amounts[slot];
        }
        return amount;
    }

    // The employer's id in the state, read once per state.
    QString stateId(const QString& state)
    {
        // A state with no id is cached as an empty string too, so m_stateIds.of runs at most once
        // per state in a run.
        const auto found = m_ids.constFind(state);
        if (found != m_ids.constEnd())
            return *found;
        const auto id = m_stateIds.of(state);
        const QString text = id ? id->stateId : QString();
        m_ids.insert(state, text);
        return text;
    }

    TEmployerStateIds m_stateIds;
    EmployeeFields m_employee;
    QHash<QString, QString> m_ids;
    QString m_period;
    ScanField *m_tin, *m_suffix;
    ScanField* m_box14[4];
    ScanField *m_wages, *m_federal, *m_ssWages, *m_ssTax, *m_mdWages, *m_mdTax, *m_ssTips;
    ScanField *m_allTips, *m_advEic, *m_depCare, *m_nonqual, *m_nonqualNot457;
    ScanField* m_b12Code[4];
    ScanField* m_b12Amount[4];
    ScanField *m_statutory, *m_retirement, *m_sickPay;
    StateSlot m_slot[2];
    QString m_codes[4];
    Money m_amounts[4];
};

// The W-2 file names the submitter twice: as the company and in its own block.
void setSubmitter(TMagW2& w, TQYDM& dm, const TW2FileOptions& options)
{
    // Fills the company block shared with the correction file, and uses the WFID only for a
    // resubmission.
    SsaReporting::SetSubmitter(w, dm);
    w.Resubmission = options.resubmission;
    w.ResubId = options.resubmission ? options.wfid.trimmed() : QString();
    // The submitter block copies the company fields that SetSubmitter has just filled, so the
    // order of these steps matters.
    w.SubmitterName = w.CompanyName;
    w.SubmitterLocationAddress = w.CompanyLocationAddress;
    w.SubmitterDeliveryAddress = w.CompanyDeliveryAddress;
    w.SubmitterCity = w.CompanyCity;
    w.SubmitterState = w.CompanyState;
    w.SubmitterZip = w.CompanyZip;
    w.SubmitterZipExt = w.CompanyZipExt;
}

// Adds the W-3 fields the W-2 file needs to the shared employer setup.
void setEmployer(TMagW2& w, Table& client, const Jurisdiction& j)
{
    SsaReporting::SetEmployer(w, client);
    auto text = [&client](const char* name) {
        return client.fieldByName(QLatin1String(name)).asString();
    };
    auto flag = [&client](const char* name) {
        return client.fieldByName(QLatin1String(name)).asBool();
    };
    w.TerminatingBusiness = flag("MMREFTermBusiness");
    // The other EIN is sent only for a plain jurisdiction; otherwise it is empty.
    w.OtherEIN = j.plain ? text("W3OtherEIN") : QString();
    w.TaxJurisdiction = text("MMREFTaxCode");
    w.ThirdPartySickPayPayer = flag("W3ThirdPartySickPayPayer");
    w.ThirdPartySickPayTax = client.fieldByName(QStringLiteral("W3ThirdPartySickPayWH")).asMoney();
    w.EmployerContact = text("Contact");
    w.EmployerTelephone = text("Telephone");
}

} // namespace

// Unlike the W-2c version, there is no test for two blank states. With states checked, a form
// whose state codes are blank is judged by IsStateExcluded alone.
bool TW2FileOptions::IsExcluded(const QString& state1, const QString& state2, bool foreign) const
{
    if (excludeForeign && foreign)
        return true;
    if (excludedStates.isEmpty())
        return false;
    return IsStateExcluded(state1) && IsStateExcluded(state2);
}

TW2FileResult WriteW2File(TQYDM& dm, Table& w2s, const TW2FileOptions& options,
                          const TMagFileEvents& events, const TStateReconciliation& reconciliation)
{
    Table& client = dm.Client;
    const QString clientId = client.fieldByName(QStringLiteral("Id")).asString().trimmed();
    const Jurisdiction jurisdiction(client.fieldByName(QStringLiteral("MMREFTaxCode")).asString());
    const bool household =
        client.fieldByName(QStringLiteral("W2TypeOfEmployer")).asString().trimmed() == u"H";

    TMagW2 writer;
    writer.SetViewOnly(false);
    // Normalized the same way as the state codes read in fillStateLine.
    writer.StateCode = options.specificState.trimmed().toUpper();
    writer.ClientId = clientId;
    writer.Reconciliation = reconciliation;
    setSubmitter(writer, dm, options);
    setEmployer(writer, client, jurisdiction);
    writer.SetFolder(options.folder);
    return SsaReporting::WriteWageFile(
        writer, w2s, events,
        QStringLiteral("There are no W-2s to report in this run (marked for e-filing, not void, "
                       "not excluded); nothing was written"),
        [&](ColumnScan& rows) { return W2Reader(dm, rows, clientId); },
        [&](W2Reader& reader) {
            if (!reader.selected(options))
                return false;
            reader.fillEmployee(writer, jurisdiction, household);
            writer.WriteEmployee();
            // anyOptional decides whether an optional record is written for this employee.
            if (writer.anyOptional())
                writer.WriteOptional();
            for (int slot = 0; slot < 2; ++slot) {
                if (options.IsStateExcluded(reader.slotState(slot)))
                    continue;
                // Unlike the W-2c file, a state line is written whenever its state has a numeric
                // code; no change test applies.
                if (reader.fillStateLine(writer, slot))
                    writer.WriteStateRecord();
            }
            return true;
        });
}

TW2FileResult RunW2ElectronicReporting(TQYDM& dm, Table& w2s, const TW2FileOptions& options,
                                       const QString& windowCaption, const TMagFileEvents& events,
                                       const TStateReconciliation& reconciliation)
{
    // A specific state selects a file written rather than appended, message 588 with the state
    // code instead of 555, and opening the file's folder.
    const bool stateFile = !options.specificState.trimmed().isEmpty();
    TW2FileResult result;
    RunAgencyFile(
        dm.Client, QStringLiteral("Electronic Reporting: W2"),
        stateFile ? QStringLiteral("Writing ") : QStringLiteral("Appending "), events,
        [&](const TMagFileEvents& writing) {
            result = WriteW2File(dm, w2s, options, writing, reconciliation);
            return result.fileName;
        },
        [&](const QString& fileName) {
            if (stateFile) {
                ShowInfoAt(FormatText(LoadStr(588), {windowCaption, fileName,
                                                     options.specificState.trimmed().toUpper()}),
                           -1, -1);
                // Points the shell at the folder that holds the state file.
                ctx().shell().setExploreFolder(QFileInfo(fileName).absolutePath());
            } else {
                ShowInfoAt(FormatText(LoadStr(555), {windowCaption, fileName}), -1, -1);
            }
        });
    return result;
}

void ViewW2ReportEmployers(const QString& folder)
{
    // Uses the W-2 writer type to read the employers back.
    SsaReporting::ViewEmployers<TMagW2>(folder);
}
