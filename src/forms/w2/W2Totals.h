#pragma once

#include "core/Money.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Table;
class TEmployerStateIds;

// The W-3 figures of one employer's W-2s (the TqyW2 window's W3Totals). Amounts are sums of the
// W-2s' whole-cent values, as the wage file carries them, so the printed W-3 and the file agree.
struct TW3Totals
{
    int FormsTallied = 0; // box c
    qint64 TinHash = 0;   // the SSNs read as whole numbers and added
    Money Wages, Federal, SSWages, SSTax, MDWages, MDTax, SSTips, AllTips, AdvEIC, DepCare;
    Money Nonqual;    // box 11: Section 457 and the other nonqualified plans together
    Money Deferred;   // box 12a: the deferral codes D, E, F, G, H, S, Y, AA, BB
    Money HireExempt; // box 12b: code CC
    Money StateWages, StateTax, LocalWages, LocalTax; // boxes 16 to 19, both slots
    QString State;     // box 15: empty, the one state, or "X" for several
    QString StateId;   // box 15: the employer's id in that one state, when it has one
    QString RecapText; // the kind of payer: empty, or ThirdPartySickPayRecap when the window
                       // was told so
};

// The W-3 figures and texts by the names the raw layouts give them (W2RawLayout): "Wages" ...
// "LocalTax"; "State", "StateId", "RecapText". None for a name that is no figure or text. The
// names of the figures in the order of the boxes.
std::optional<Money> W3Figure(const TW3Totals& w3, const char* name);
QStringList W3FigureNames();
std::optional<QString> W3Text(const TW3Totals& w3, const char* name);

// What box "Kind of Payer" of the W-3 reads for a recap of third-party sick pay.
inline constexpr const char* ThirdPartySickPayRecap = "THIRD-PARTY SICK PAY RECAP";

// One pass over an employer's W-2s that adds them up: for File > Totals (every W-2 that is not
// void, shown in the form image as a record that is never saved) and for the W-3 print routines
// (only the W-2s marked for the W-3). The window keeps the current W-2, the progress and the
// third-party sick pay question (a W-3 of a sick-pay payer: "Are you filing third-party sick
// pay recap Forms W-2?"); this class only reads the table.
class TW2Totals
{
public:
    enum class Mode {
        Totals, // every W-2 that is not void
        W3      // and marked for the W-3 (Summary)
    };

    // Walks the table from its first row in its current order; step runs once per row read
    // (the window's progress meter). The pseudo state "99" (New Jersey family-leave plan)
    // counts as "NJ" in box 15, since it is New Jersey.
    static TW2Totals tally(Table& w2s, Mode mode, const TEmployerStateIds& stateIds,
                           const std::function<void()>& step = {});

    const TW3Totals& w3Totals() const { return m_w3; }
    // The answer of a sick-pay payer to the recap question of a W-3 run.
    void setThirdPartySickPayRecap(bool recap)
    {
        m_w3.RecapText = recap ? QString::fromLatin1(ThirdPartySickPayRecap) : QString();
    }
    // The distinct states of the counted W-2s in order of appearance (the window's StateList).
    const QStringList& states() const { return m_states; }
    // The sum of one amount field of the W-2 over the counted W-2s.
    Money sumOf(const QString& field) const { return m_sums.value(field); }
    // The sum of box-14 line 1, 2 or 3: each line's digits and periods read as an amount,
    // without its sign; a line that is no amount adds nothing.
    Money box14Sum(int line) const;

    // Fills the Totals command's display record, a new W-2 the window has just inserted (with
    // its insert defaults) and will cancel: every amount box its sum, box-14 lines 1-3 their
    // sums as "$1,234.50", the box-15 state of the first slot empty.
    void writeDisplayRecord(Table& row) const;
    // "Total forms tallied = 3\r\rHash of TIN: 370370368\r\rReview totals in each box before
    // clicking OK." for the Totals command's message.
    QString talliedMessage() const;

private:
    TW3Totals m_w3;
    QStringList m_states;
    QHash<QString, Money> m_sums;
    Money m_box14[3];
};
