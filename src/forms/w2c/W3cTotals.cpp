/*
 * Adds up W-2c correction rows into paired previous and correct sums, laid out by the Item enum,
 * and also counts the forms and sums the numeric SSNs into a hash. tally walks the table from its
 * first row. It skips void rows and, in W-3c mode, rows not marked Summary. With a reporting
 * state, it also skips rows naming no matching state. A counted row adds only the boxes that
 * TW2cRules says correct something, each cut to whole cents first. reportingStates gathers the
 * states that may be passed to tally. writeDisplayRecord, the messages and the both-lines sums
 * only read what tally stored.
 */
#include "W3cTotals.h"

#include "W2cRules.h"
#include "datastore/tables/FormW2cTable.h"
#include "db/Table.h"

#include <QStringList>

namespace {

const auto& kBoxes = W2C_f::PairedBoxes;
// The order matches the Part values, so part n lands at base + 2 * n; %1 takes the line number, as
// in "Local2Tax".
const char* const kStateParts[4] = {"State%1Wages", "State%1Tax", "Local%1Wages", "Local%1Tax"};
// Index 0 is the previous value and index 1 the correct one, matching item and item + 1 in
// m_totals.
const char* const kSides[2] = {"P", "C"};

// Rebuilds the amount from Money::wholeCents so each added value is the whole-cent amount the wage
// file writes.
Money wholeCents(Money amount)
{
    return Money::fromCents(amount.wholeCents());
}

Money amountOf(Table& row, const QString& field)
{
    return wholeCents(row.fieldByName(field).asMoney());
}

QString trimmed(Table& row, const QString& field)
{
    return row.fieldByName(field).asString().trimmed();
}

} // namespace

Money TW3cTotals::deferralAmount(const QString& code, Money amount)
{
    static const QStringList deferrals{
        QStringLiteral("D"), QStringLiteral("E"),  QStringLiteral("F"),
        QStringLiteral("G"), QStringLiteral("H"),  QStringLiteral("S"),
        QStringLiteral("Y"), QStringLiteral("AA"), QStringLiteral("BB")};
    // The code is trimmed but not upper-cased here; tally passes codes already upper-cased. Any
    // other code yields an empty Money, so adding it changes nothing: "AA" returns the amount,
    // "DD" returns nothing.
    return deferrals.contains(code.trimmed()) ? amount : Money();
}

Money TW3cTotals::codeCCAmount(const QString& code, Money amount)
{
    return code.trimmed() == QLatin1String("CC") ? amount : Money();
}

TW3cTotals TW3cTotals::tally(Table& w2c, bool w3cMode, const QString& reportingState,
                             const std::function<void()>& step)
{
    TW3cTotals t;
    const QString state = reportingState.trimmed();
    // The loop moves the caller's table cursor to the end.
    for (w2c.first(); !w2c.eof(); w2c.next()) {
        if (step)
            step();
        if (w2c.fieldByName(QStringLiteral("Void")).asBool() ||
            (w3cMode && !w2c.fieldByName(QStringLiteral("Summary")).asBool()))
            continue;
        const QString states[2][2] = {
            {trimmed(w2c, QStringLiteral("PState1")), trimmed(w2c, QStringLiteral("PState2"))},
            {trimmed(w2c, QStringLiteral("CState1")), trimmed(w2c, QStringLiteral("CState2"))}};
        // A row counts when any of its four state fields equals the reporting state; an empty
        // reporting state counts every row.
        if (!state.isEmpty() && states[0][0] != state && states[0][1] != state &&
            states[1][0] != state && states[1][1] != state)
            continue;
        const int year = int(w2c.fieldByName(QStringLiteral("Year")).asInteger());
        // The first counted row fixes the year.
        if (t.m_year == 0)
            t.m_year = year;
        // Returns at once with the totals and form count of the earlier rows, so callers must
        // check multipleYears() before using them.
        if (year != t.m_year) {
            t.m_multipleYears = true;
            return t;
        }
        bool number = false;
        const qint64 ssn = trimmed(w2c, QStringLiteral("SSN")).toLongLong(&number);
        // An SSN that does not parse as a number, such as one with dashes, adds 0 to the hash.
        t.m_ssnHash += number ? ssn : 0;
        // Only the boxes that correct something add up, as only they are filed.
        const auto add = [&t, &w2c](int item, const QString& field) {
            if (!TW2cRules::boxCorrects(w2c, field))
                return;
            for (int side = 0; side < 2; ++side)
                t.m_totals[std::size_t(item + side)] +=
                    amountOf(w2c, QLatin1String(kSides[side]) + field);
        };
        // Box index 10 (box 11) lands at 20 and 21.
        for (int box = 0; box < 11; ++box)
            add(Box1 + 2 * box, QLatin1String(kBoxes[box]));
        QStringList codes;
        for (int slot = 1; slot <= 4; ++slot) {
            // Slot 3 lands at Box12Slot1 + 4, so 26 holds its previous amount and 27 its correct
            // one.
            if (TW2cRules::box12SlotCorrects(w2c, slot))
                for (int side = 0; side < 2; ++side)
                    t.m_totals[std::size_t(Box12Slot1 + 2 * (slot - 1) + side)] += amountOf(
                        w2c, QLatin1String(kSides[side]) + QStringLiteral("B12Amt%1").arg(slot));
            for (const char* side : kSides) {
                const QString code =
                    trimmed(w2c, QLatin1String(side) + QStringLiteral("B12Code%1").arg(slot))
                        .toUpper();
                // Codes from both sides are upper-cased and kept once each, so a code on both
                // sides is totaled only once below.
                if (!code.isEmpty() && !codes.contains(code))
                    codes << code;
            }
        }
        // The deferrals and code CC by code, as the wage file pairs them: a code that moved to
        // another slot with its amount corrects nothing.
        for (const QString& code : codes) {
            const Money amounts[2] = {wholeCents(TW2cRules::previousBox12Amount(w2c, code)),
                                      wholeCents(TW2cRules::correctBox12Amount(w2c, code))};
            // A code whose previous and correct amounts do not correct, as TW2cRules::corrects
            // judges them, adds nothing.
            if (!TW2cRules::corrects(amounts[0], amounts[1]))
                continue;
            for (int side = 0; side < 2; ++side) {
                // Each code passes through both filters, but CC is not a deferral, so at most one
                // of them adds.
                t.m_totals[std::size_t(Deferrals + side)] += deferralAmount(code, amounts[side]);
                t.m_totals[std::size_t(CodeCC + side)] += codeCCAmount(code, amounts[side]);
            }
        }
        for (int slot = 1; slot <= 2; ++slot) {
            const int base = slot == 1 ? StateSlot1 : StateSlot2;
            for (int part = 0; part < 4; ++part) {
                const QString field = QString::fromLatin1(kStateParts[part]).arg(slot);
                if (!TW2cRules::boxCorrects(w2c, field))
                    continue;
                for (int side = 0; side < 2; ++side)
                    if (state.isEmpty() || states[side][slot - 1] == state)
                        t.m_totals[std::size_t(base + 2 * part + side)] +=
                            amountOf(w2c, QLatin1String(kSides[side]) + field);
            }
        }
        // Counts only rows that passed every filter.
        ++t.m_formCount;
    }
    return t;
}

QStringList TW3cTotals::reportingStates(Table& w2c)
{
    QStringList states;
    // Unlike tally, this ignores the Summary flag and the year.
    for (w2c.first(); !w2c.eof(); w2c.next()) {
        if (w2c.fieldByName(QStringLiteral("Void")).asBool())
            continue;
        for (int slot = 1; slot <= 2; ++slot) {
            // A line that stands as reported is not filed, so its state reports nothing.
            if (!TW2cRules::stateLineCorrects(w2c, slot))
                continue;
            for (const char* side : kSides) {
                const QString state =
                    trimmed(w2c, QLatin1String(side) + QStringLiteral("State%1").arg(slot));
                // States are kept exactly as written, in first-seen order, with no duplicates.
                if (!state.isEmpty() && !states.contains(state))
                    states << state;
            }
        }
    }
    return states;
}

Money TW3cTotals::previousOfBothLines(Part part) const
{
    // Part values are already doubled, so StateTax reads 36 and 44 (previous) and correct() reads
    // 37 and 45.
    return previous(StateSlot1 + int(part)) + previous(StateSlot2 + int(part));
}

Money TW3cTotals::correctOfBothLines(Part part) const
{
    return correct(StateSlot1 + int(part)) + correct(StateSlot2 + int(part));
}

void TW3cTotals::writeDisplayRecord(Table& row) const
{
    for (int side = 0; side < 2; ++side) {
        const QString p = QLatin1String(kSides[side]);
        // For side 0, total(item) reads the previous value; for side 1, it reads item + 1, the
        // correct value.
        const auto total = [this, side](int item) { return m_totals[std::size_t(item + side)]; };
        // The Deferrals and CodeCC sums are not written to the row.
        for (int box = 0; box < 11; ++box)
            row.fieldByName(p + QLatin1String(kBoxes[box])).setAsMoney(total(Box1 + 2 * box));
        for (int slot = 1; slot <= 4; ++slot)
            row.fieldByName(p + QStringLiteral("B12Amt%1").arg(slot))
                .setAsMoney(total(Box12Slot1 + 2 * (slot - 1)));
        for (int slot = 1; slot <= 2; ++slot)
            for (int part = 0; part < 4; ++part)
                row.fieldByName(p + QString::fromLatin1(kStateParts[part]).arg(slot))
                    .setAsMoney(total((slot == 1 ? StateSlot1 : StateSlot2) + 2 * part));
    }
}

QString TW3cTotals::talliedMessage() const
{
    return QStringLiteral("Total forms tallied = %1\r\rHash of TIN: %2\r\rReview totals in each "
                          "box before clicking OK.")
        .arg(m_formCount)
        .arg(m_ssnHash);
}

QString TW3cTotals::multipleYearsMessage()
{
    return QStringLiteral(
        "File contains corrections for multiple reporting years and cannot be accurately totaled");
}
