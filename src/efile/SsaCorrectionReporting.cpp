/*
 * Writes the client's W-2c rows as an SSA corrected wage file and reports the outcome to the user.
 * WriteWageFile drives the run: it builds one W2cReader over the run's column scan, then calls the
 * row callback for each W-2c, which filters the row, fills the writer's correction pairs and
 * writes the employee, optional and state records in that order. W2cReader holds two Side objects,
 * one over the "P" columns and one over the "C" columns, so every pair is read as previously
 * reported first and correct second. Columns are resolved once in the constructors and only read
 * per row.
 */
#include "SsaCorrectionReporting.h"

#include "SsaReportingSupport.h"
#include "datastore/tables/FormW2cTable.h"

#include "SsaCorrectionFileWriter.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/ColumnScan.h"
#include "db/Query.h"
#include "db/Table.h"

#include <QCoreApplication>
#include <QHash>
#include <QScopeGuard>

#include <optional>

namespace {

using namespace SsaReporting;

// One side of a W-2c: the previously reported ("P") or the correct ("C") fields.
class Side
{
public:
    // Each column name is this side's prefix followed by the base name, so prefix 'P' and "Wages"
    // look up "PWages". Every column is resolved once here and kept as a pointer.
    Side(ColumnScan& w2cs, QChar prefix)
    {
        auto f = [&w2cs, prefix](const QString& name) {
            return &RequiredField(w2cs, prefix + name);
        };
        // Keyed by the unprefixed name, so amount("Wages") finds "PWages" on one side and "CWages"
        // on the other.
        for (const char* name : W2C_f::PairedBoxes)
            m_amounts.insert(QLatin1String(name), f(QLatin1String(name)));
        // Column names are 1-based: slot 0 reads B12Code1 and B12Amt1.
        for (int slot = 0; slot < 4; ++slot) {
            m_b12Code[slot] = f(QStringLiteral("B12Code%1").arg(slot + 1));
            m_b12Amount[slot] = f(QStringLiteral("B12Amt%1").arg(slot + 1));
        }
        m_sta = f(QStringLiteral("STA"));
        m_ret = f(QStringLiteral("RET"));
        m_tps = f(QStringLiteral("TPS"));
        for (int slot = 0; slot < 2; ++slot) {
            m_state[slot] = f(QStringLiteral("State%1").arg(slot + 1));
            m_stateWages[slot] = f(QStringLiteral("State%1Wages").arg(slot + 1));
            m_stateTax[slot] = f(QStringLiteral("State%1Tax").arg(slot + 1));
            m_localWages[slot] = f(QStringLiteral("Local%1Wages").arg(slot + 1));
        }
    }

    // The name must be one of W2C_f::PairedBoxes, the only keys inserted into the hash.
    Money amount(const char* name) const { return m_amounts.value(QLatin1String(name))->asMoney(); }
    // The amount of the box-12 slot holding the code, the last one when several do.
    Money box12(QLatin1StringView code) const
    {
        // Money() is the result when no slot holds the code. Codes are trimmed and compared
        // case-insensitively, so slots "D" holding 100 and "d " holding 50 both match, and the
        // later one gives 50.
        Money amount;
        for (int slot = 0; slot < 4; ++slot)
            if (m_b12Code[slot]->asString().trimmed().compare(code, Qt::CaseInsensitive) == 0)
                amount = m_b12Amount[slot]->asMoney();
        return amount;
    }
    bool statutory() const { return m_sta->asBool(); }
    bool retirement() const { return m_ret->asBool(); }
    bool sickPay() const { return m_tps->asBool(); }
    QString state(int slot) const { return m_state[slot]->asString(); }
    Money stateWages(int slot) const { return m_stateWages[slot]->asMoney(); }
    Money stateTax(int slot) const { return m_stateTax[slot]->asMoney(); }
    Money localWages(int slot) const { return m_localWages[slot]->asMoney(); }

private:
    QHash<QString, ScanField*> m_amounts;
    ScanField* m_b12Code[4];
    ScanField* m_b12Amount[4];
    ScanField *m_sta, *m_ret, *m_tps;
    ScanField* m_state[2];
    ScanField* m_stateWages[2];
    ScanField* m_stateTax[2];
    ScanField* m_localWages[2];
};

// Reads each W-2c into the writer's values, with its fields found once.
class W2cReader
{
public:
    // Both sides and the shared employee fields are built over the same scan.
    W2cReader(TQYDM& dm, ColumnScan& w2cs)
        : m_previous(w2cs, u'P'), m_correct(w2cs, u'C'), m_employee(dm, w2cs)
    {
        auto f = [&w2cs](const char* name) { return &RequiredField(w2cs, QLatin1String(name)); };
        m_ssn = f("SSN");
        m_incorrectSsn = f("IncorrectSSN");
        m_pFirst = f("PFirstName");
        m_pMiddle = f("PMiddleInitial");
        m_pLast = f("PLastName");
    }

    bool selected(const TW2cFileOptions& options) const
    {
        // Rows that are not reportable are dropped before any state test. The exclusion uses the
        // previously reported states, not the corrected ones.
        if (!m_employee.reportable())
            return false;
        return !options.IsExcluded(m_previous.state(0), m_previous.state(1), m_employee.foreign());
    }

    void fillEmployee(TMagW2C& w, const Jurisdiction& j, bool household) const
    {
        // The shared employee fields are filled first. The SSN and the originally reported name
        // are then set over them: OrigSSN comes from IncorrectSSN and SSN from the correct SSN
        // column.
        m_employee.fill(w);
        w.OrigSSN = m_incorrectSsn->asString();
        w.SSN = m_ssn->asString();
        w.OrigFirstName = m_pFirst->asString();
        w.OrigMiddleName = m_pMiddle->asString();
        w.OrigLastName = m_pLast->asString();

        // Set only when the jurisdiction is neither P nor N.
        const bool notPN = j.notP && j.notN;
        // When a box is not reported for the jurisdiction (keep false), a default pair is used
        // instead of the row's two values.
        auto pair = [this](auto read, bool keep) {
            return keep ? TW2cPair{read(m_previous), read(m_correct)} : TW2cPair{};
        };
        // field reads a named paired column; code reads the box-12 amount held under a code on
        // each side.
        auto field = [&pair](const char* name, bool keep) {
            return pair([name](const Side& s) { return s.amount(name); }, keep);
        };
        auto code = [&pair](const char* box12Code, bool keep) {
            return pair([box12Code](const Side& s) { return s.box12(QLatin1String(box12Code)); },
                        keep);
        };
        auto set = [&w](W2Amount which, TW2cPair value) { w.amount(which) = value; };
        set(W2Amount::Wages, field("Wages", j.plain));
        set(W2Amount::FederalTax, field("Federal", j.plain));
        set(W2Amount::SSWages, field("SSWages", true));
        set(W2Amount::SSTax, field("SSTax", true));
        set(W2Amount::MedicareWages, field("MDWages", true));
        set(W2Amount::MedicareTax, field("MDTax", true));
        set(W2Amount::SSTips, field("SSTips", true));
        set(W2Amount::AdvanceEIC, field("AdvEIC", j.notP && j.notS));
        set(W2Amount::DependentCare, field("DepCare", j.plain));
        set(W2Amount::Deferred401k, code("D", j.notP));
        set(W2Amount::Deferred403b, code("E", j.notP));
        set(W2Amount::Deferred408k6, code("F", j.notP));
        set(W2Amount::Deferred457b, code("G", j.notP));
        set(W2Amount::Deferred501c, code("H", j.notP));
        set(W2Amount::Nonqualified457, field("Nonqual", j.notP));
        set(W2Amount::HSAContributions, code("W", notPN));
        set(W2Amount::CombatPay, code("Q", notPN));
        set(W2Amount::GroupTermLife, code("C", j.notP));
        set(W2Amount::StockOptions, code("V", j.notP));
        set(W2Amount::Deferred409A, code("Y", notPN));
        set(W2Amount::Roth401k, code("AA", j.notP));
        set(W2Amount::Roth403b, code("BB", j.notP));
        set(W2Amount::NonqualifiedNot457, TW2cPair{});
        // The three checkbox pairs are always read, whatever the jurisdiction.
        w.StatutoryEmployee = {m_previous.statutory(), m_correct.statutory()};
        w.RetirementPlan = {m_previous.retirement(), m_correct.retirement()};
        w.ThirdPartySickPay = {m_previous.sickPay(), m_correct.sickPay()};

        // Cleared first, so no slot left unset below keeps the previous W-2c's values.
        w.Optional.fill(TW2cPair{});
        auto opt = [&w](W2Optional which, TW2cPair value) { w.optional(which) = value; };
        opt(W2Optional::AllocatedTips, field("AllTips", j.plain));
        // Codes A and B are kept for every jurisdiction.
        opt(W2Optional::UncollectedSSTaxOnTips, code("A", true));
        opt(W2Optional::UncollectedMedicareTaxOnTips, code("B", true));
        opt(W2Optional::UncollectedSSTaxOnGTL, code("M", j.notP));
        opt(W2Optional::UncollectedMedicareTaxOnGTL, code("N", j.notP));
        opt(W2Optional::MedicalSavings, code("R", notPN));
        opt(W2Optional::SimpleRetirement, code("S", j.notP));
        opt(W2Optional::AdoptionBenefits, code("T", notPN));
        opt(W2Optional::Income409A, code("Z", notPN));
        // Code CC is dropped for household employers.
        opt(W2Optional::HireExemptWages, code("CC", !household));
    }

    // The previously reported state of a slot.
    QString slotState(int slot) const { return m_previous.state(slot); }

    // Fills the state line of one slot; false when its state has no numeric code.
    bool fillStateLine(TMagW2C& w, int slot) const
    {
        // The numeric code comes from the previously reported state. An empty result means the
        // line has no numeric code, and no state record is written for it.
        const QString fips = m_employee.fips(m_previous.state(slot));
        if (fips.isEmpty())
            return false;
        w.StateFIPS = fips;
        w.TaxingEntity.clear();
        // Each state pair is previously reported then correct, both taken from the same slot.
        w.StateWages = {m_previous.stateWages(slot), m_correct.stateWages(slot)};
        w.StateTax = {m_previous.stateTax(slot), m_correct.stateTax(slot)};
        w.LocalWages = {m_previous.localWages(slot), m_correct.localWages(slot)};
        return true;
    }

private:
    Side m_previous, m_correct;
    EmployeeFields m_employee;
    ScanField *m_ssn, *m_incorrectSsn;
    ScanField *m_pFirst, *m_pMiddle, *m_pLast;
};

} // namespace

// A W-2c is excluded by state only when both of its slots are excluded, so one slot in a checked
// state does not by itself drop the form. WriteW2cFile still filters the state lines one by one.
bool TW2cFileOptions::IsExcluded(const QString& state1, const QString& state2, bool foreign) const
{
    if (excludeForeign && foreign)
        return true;
    // Unlike TW2FileOptions::IsExcluded, a form with both state codes blank is never excluded by
    // state, even when states are checked.
    if (state1.trimmed().isEmpty() && state2.trimmed().isEmpty())
        return false;
    if (excludedStates.isEmpty())
        return false;
    return IsStateExcluded(state1) && IsStateExcluded(state2);
}

// The jurisdiction comes from the client's MMREFTaxCode. The employer counts as a household
// employer when W2TypeOfEmployer trims to "H".
TW2cFileResult WriteW2cFile(TQYDM& dm, Table& w2cs, const TW2cFileOptions& options,
                            const TMagFileEvents& events)
{
    Table& client = dm.Client;
    const Jurisdiction jurisdiction(client.fieldByName(QStringLiteral("MMREFTaxCode")).asString());
    const bool household =
        client.fieldByName(QStringLiteral("W2TypeOfEmployer")).asString().trimmed() == u"H";

    TMagW2C writer;
    writer.SetViewOnly(false);
    SsaReporting::SetSubmitter(writer, dm);
    writer.Resubmission = options.resubmission;
    // The control number is used only for a resubmission; otherwise ResubId is empty.
    writer.ResubId = options.resubmission ? options.tlcn.trimmed() : QString();
    SsaReporting::SetEmployer(writer, client);
    writer.SetFolder(options.folder);
    // The row callback returns true for a W-2c it wrote and false for one it skipped.
    return SsaReporting::WriteWageFile(
        writer, w2cs, events,
        QStringLiteral("There are no W-2cs to report in this run (marked for e-filing, not void, "
                       "not excluded); nothing was written"),
        [&](ColumnScan& rows) { return W2cReader(dm, rows); },
        [&](const W2cReader& reader) {
            if (!reader.selected(options))
                return false;
            reader.fillEmployee(writer, jurisdiction, household);
            // Records go out per employee in a fixed order: the wage correction, then the optional
            // correction if any optional pair changed, then the state corrections slot by slot.
            writer.WriteEmployee();
            if (writer.anyOptionalChange())
                writer.WriteOptional();
            for (int slot = 0; slot < 2; ++slot) {
                // Slots are skipped by their previously reported state.
                if (options.IsStateExcluded(reader.slotState(slot)))
                    continue;
                // fillStateLine must run first, because anyStateChange checks the state pairs it
                // has just set. The short-circuit also stops a line with no numeric code from
                // being tested or written.
                if (reader.fillStateLine(writer, slot) && writer.anyStateChange())
                    writer.WriteStateRecord();
            }
            return true;
        });
}

TW2cFileResult RunW2cElectronicReporting(TQYDM& dm, Table& w2cs, const TW2cFileOptions& options,
                                         const QString& windowCaption, const TMagFileEvents& events)
{
    TW2cFileResult result;
    // The result is captured by reference and set inside the write callback, so it holds whatever
    // WriteW2cFile returned. The callback hands back only the file name to RunAgencyFile.
    RunAgencyFile(
        dm.Client, QStringLiteral("Electronic Reporting: W2C"), QStringLiteral("Appending "),
        events,
        [&](const TMagFileEvents& writing) {
            result = WriteW2cFile(dm, w2cs, options, writing);
            return result.fileName;
        },
        [&windowCaption](const QString& fileName) {
            // Message 578 is filled with the window caption and the file name written.
            ShowInfoAt(FormatText(LoadStr(578), {windowCaption, fileName}), -1, -1);
        });
    return result;
}

void ViewW2cReportEmployers(const QString& folder)
{
    // Uses the corrected-file writer type to read the employers back.
    SsaReporting::ViewEmployers<TMagW2C>(folder);
}
