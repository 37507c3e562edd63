/*
 * Computes the social security and Medicare boxes of a W-2 row from its wages, tips and box-12
 * codes, using Money arithmetic rounded to whole cents. The wage step writes SSWages and MDWages,
 * and the two tax steps read those fields back, so computeFica runs the wages first. The batch
 * routine walks a table, editing, computing and posting each non-void row. Employer settings
 * arrive as a TFicaEmployer read from the client row.
 */
#include "FicaComputation.h"

#include "db/Table.h"

#include <algorithm>

namespace {

// 6.2 % and 1.45 % as exact fractions.
constexpr qint64 SocialSecurityRate = 62, SocialSecurityRateScale = 1000;
// These are 62/1000 = 0.062 and 145/10000 = 0.0145.
constexpr qint64 MedicareRate = 145, MedicareRateScale = 10000;

Money amount(Table& w2, const QString& name)
{
    return w2.fieldByName(name).asMoney();
}

void setAmount(Table& w2, const char* name, Money value)
{
    w2.fieldByName(QLatin1String(name)).setAsMoney(value);
}

QString slotField(const char* prefix, int slot)
{
    return QLatin1String(prefix) + QString::number(slot);
}

bool editing(const Table& w2)
{
    // Fields can be set only in one of these two states, so updateTax puts a browsed row into edit
    // mode first.
    return w2.state() == TableState::Edit || w2.state() == TableState::Insert;
}

// Puts the tax into the field unless it already holds it in whole cents.
bool updateTax(Table& w2, const char* field, Money tax)
{
    // The stored value is rounded before comparing, so a value that differs from the tax only
    // below the cent is not rewritten.
    const Money current = amount(w2, QLatin1String(field)).roundedToCentsHalfUp();
    if (current == tax)
        return false;
    if (!editing(w2))
        w2.edit();
    setAmount(w2, field, tax);
    return true;
}

} // namespace

TFicaEmployer TFicaEmployer::of(Table& client)
{
    return {client.fieldByName(QStringLiteral("W2ComputeFICA")).asBool(),
            client.fieldByName(QStringLiteral("W2TypeOfEmployer")).asString().trimmed()};
}

bool TFicaEmployer::offersComputeFica() const
{
    return computeFica && kindOfEmployer != QLatin1String("X") &&
           kindOfEmployer != QLatin1String("Q");
}

bool TFicaComputation::IsFicaDeferralCode(const QString& code)
{
    static const QStringList codes = {"D", "E", "F", "G", "H", "S", "Y", "AA", "BB"};
    return codes.contains(code.trimmed());
}

bool TFicaComputation::IsRothCode(const QString& code)
{
    const QString trimmed = code.trimmed();
    return trimmed == QLatin1String("AA") || trimmed == QLatin1String("BB");
}

bool TFicaComputation::IsCodeH(const QString& code)
{
    return code.trimmed() == QLatin1String("H");
}

TBox12Deferrals TFicaComputation::SumBox12Deferrals(Table& w2)
{
    TBox12Deferrals sums;
    for (int slot = 1; slot <= 4; ++slot) {
        const QString code = w2.fieldByName(slotField("B12Code", slot)).asString();
        const Money value = amount(w2, slotField("B12Amt", slot));
        // Codes H, AA and BB count in deferred as well as in their own sums. The wage step
        // subtracts codeH and roth again.
        if (IsFicaDeferralCode(code))
            sums.deferred += value;
        if (IsCodeH(code))
            sums.codeH += value;
        if (IsRothCode(code))
            sums.roth += value;
    }
    return sums;
}

Money TFicaComputation::SumBox12CodeCC(Table& w2)
{
    Money sum;
    for (int slot = 1; slot <= 4; ++slot)
        if (w2.fieldByName(slotField("B12Code", slot)).asString().trimmed() == QLatin1String("CC"))
            sum += amount(w2, slotField("B12Amt", slot));
    return sum;
}

Money TFicaComputation::Box12AmountOfCode(Table& w2, const QString& code)
{
    Money found;
    for (int slot = 1; slot <= 4; ++slot)
        if (w2.fieldByName(slotField("B12Code", slot)).asString().trimmed() == code.trimmed())
            found = amount(w2, slotField("B12Amt", slot));
    return found;
}

Money TFicaComputation::socialSecurityTaxOn(Money wagesAndTips)
{
    return wagesAndTips.timesRateToCentsHalfUp(SocialSecurityRate, SocialSecurityRateScale);
}

Money TFicaComputation::medicareTaxOn(Money medicareWages)
{
    return medicareWages.timesRateToCentsHalfUp(MedicareRate, MedicareRateScale);
}

void TFicaComputation::ComputeSocialSecurityWages(Table& w2, const TFicaEmployer& employer)
{
    // A row in browse state is left alone, so computeFica on a browsed row only recomputes the
    // taxes from the wages already stored.
    if (!employer.computeFica || !editing(w2))
        return;
    // Box 1 plus the deferrals of codes D, E, F, G, S and Y.
    const TBox12Deferrals box12 = SumBox12Deferrals(w2);
    const Money base =
        amount(w2, QStringLiteral("Wages")) + box12.deferred - box12.codeH - box12.roth;
    const Money tips = amount(w2, QStringLiteral("SSTips"));
    // Example: a base of 110,000.00 with 2,000.00 of tips is capped at 106,800.00, giving social
    // security wages of 104,800.00. Medicare wages stay at 110,000.00.
    Money ssWages = (std::min(base, SocialSecurityWageBase) - tips).roundedToCentsHalfUp();
    Money mdWages = base.roundedToCentsHalfUp();
    if (employer.kindOfEmployer == QLatin1String("H")) {
        // Box 3 plus box 7 at or below 1,700.00 clears both boxes; for example, 1,500.00 of wages
        // and no tips give 0. Medicare wages are tested separately.
        if (ssWages + tips <= HouseholdThreshold) {
            ssWages = Money();
            setAmount(w2, "SSTips", Money());
        }
        if (mdWages <= HouseholdThreshold)
            mdWages = Money();
    }
    setAmount(w2, "SSWages", ssWages);
    setAmount(w2, "MDWages", mdWages);
}

bool TFicaComputation::ComputeMedicareTax(Table& w2, const TFicaEmployer& employer)
{
    if (!employer.computeFica)
        return false;
    // On 110,000.00 of Medicare wages the tax is 1,595.00.
    return updateTax(w2, "MDTax", medicareTaxOn(amount(w2, QStringLiteral("MDWages"))));
}

bool TFicaComputation::ComputeSocialSecurityTax(Table& w2, const TFicaEmployer& employer)
{
    if (!employer.computeFica)
        return false;
    // The tips are added back so the tax falls on the capped total: 104,800.00 plus 2,000.00 gives
    // 6,621.60.
    const Money base = amount(w2, QStringLiteral("SSWages")) + amount(w2, QStringLiteral("SSTips"));
    return updateTax(w2, "SSTax", socialSecurityTaxOn(base));
}

void TFicaComputation::computeFica(Table& w2, const TFicaEmployer& employer)
{
    ComputeSocialSecurityWages(w2, employer);
    ComputeMedicareTax(w2, employer);
    ComputeSocialSecurityTax(w2, employer);
}

int TFicaComputation::computeFicaForAll(Table& w2s, const TFicaEmployer& employer,
                                        const std::function<void()>& step)
{
    int computed = 0;
    w2s.first();
    while (!w2s.eof()) {
        // The step callback also runs for void rows, so progress can be counted against the full
        // row count; only non-void rows add to the result.
        if (step)
            step();
        if (!w2s.fieldByName(QStringLiteral("Void")).asBool()) {
            // The row is edited before computeFica because the wage step acts only on a row in
            // edit or insert state.
            w2s.edit();
            computeFica(w2s, employer);
            w2s.post();
            ++computed;
        }
        w2s.next();
    }
    return computed;
}
