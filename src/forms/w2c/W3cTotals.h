#pragma once

#include "core/Money.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class Table;

// The sums of the W-2c corrections: on the screen (every W-2c that is not void) or for Form W-3c
// (only those marked for it), optionally of one reporting state. Only a box that corrects
// something adds its two values (a box-12 deferral or code CC by its code, as the wage file
// pairs them), and each amount is cut to whole cents before it is added, as the wage file writes
// it, so the W-3c and the file agree.
class TW3cTotals
{
public:
    // The places of the previous (P) and correct (C) pairs; the correct value follows the
    // previous one.
    enum Item {
        Box1 = 0,        // boxes 1 to 11 at Box1 + 2 * (box - 1)
        Box12Slot1 = 22, // the box-12 slots 1 to 4 at Box12Slot1 + 2 * (slot - 1), any code
        Deferrals = 30,  // the box-12 deferrals (D, E, F, G, H, S, Y, AA, BB)
        CodeCC = 32,     // box-12 code CC
        StateSlot1 = 34, // state wages, state tax, local wages, local tax of state line 1
        StateSlot2 = 42, // the same of state line 2
        ItemCount = 50
    };
    enum Part { StateWages = 0, StateTax = 2, LocalWages = 4, LocalTax = 6 };

    // Adds up the W-2cs from the first, step once per row read. A second tax year among the
    // counted rows stops the tally (multipleYears()).
    static TW3cTotals tally(Table& w2c, bool w3cMode, const QString& reportingState,
                            const std::function<void()>& step = {});

    int year() const { return m_year; }
    int formCount() const { return m_formCount; }
    qint64 ssnHash() const { return m_ssnHash; }
    bool multipleYears() const { return m_multipleYears; }
    Money previous(int item) const { return m_totals[std::size_t(item)]; }
    Money correct(int item) const { return m_totals[std::size_t(item) + 1]; }
    // A pair of both state lines together: the wages or tax of StateSlot1 plus those of StateSlot2.
    Money previousOfBothLines(Part part) const;
    Money correctOfBothLines(Part part) const;
    const std::array<Money, ItemCount>& totals() const { return m_totals; }

    // The totals shown in a scratch W-2c: boxes 1 to 11, the box-12 amounts and both state
    // lines, previous and correct.
    void writeDisplayRecord(Table& row) const;
    QString talliedMessage() const;
    static QString multipleYearsMessage();

    // The states the W-3c may report, in the order the rows first name them: those of the
    // state lines that correct something on the W-2cs that are not void, either side's.
    static QStringList reportingStates(Table& w2c);

    static Money deferralAmount(const QString& code, Money amount);
    static Money codeCCAmount(const QString& code, Money amount);

private:
    int m_year = 0;
    int m_formCount = 0;
    qint64 m_ssnHash = 0;
    bool m_multipleYears = false;
    std::array<Money, ItemCount> m_totals{};
};
