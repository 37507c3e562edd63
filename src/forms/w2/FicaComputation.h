#pragma once

#include "core/Money.h"

#include <QString>
#include <functional>

class Table;

// What the FICA computation of a W-2 depends on besides the W-2: the employer client's
// settings.
struct TFicaEmployer
{
    bool computeFica = false; // W2ComputeFICA: the program computes boxes 3 to 6
    QString kindOfEmployer;   // W2TypeOfEmployer: "H" Schedule H household, "X" CT-1, "Q" MQGE ...

    // From the client's row (W2ComputeFICA, W2TypeOfEmployer).
    static TFicaEmployer of(Table& client);
    // Whether the window offers Compute FICA (its button, the File menu item and Compute FICA
    // for All Employees): the client computes it and is neither a railroad (CT-1) nor an MQGE
    // employer, whose employees pay other taxes.
    bool offersComputeFica() const;
};

// The box-12 amounts of one W-2 that FICA wages take in: the deferrals (codes D, E, F, G, H, S,
// Y, AA, BB) and, among them, code H and the Roth codes, which do not count.
struct TBox12Deferrals
{
    Money deferred; // W-3 box 12a
    Money codeH;
    Money roth;
};

// Social security and Medicare wages and taxes of one W-2 (boxes 3 to 6) for tax year 2010,
// over the W-2 table's current row. Amounts are Money throughout; wages and taxes are rounded
// to the cent with halves up, exactly (82.50 x 6.2 % is 5.12).
class TFicaComputation
{
public:
    static constexpr Money SocialSecurityWageBase = Money::fromDollars(106800);
    // A household employer's wages up to this amount are free of FICA (an amount of exactly
    // this is free too).
    static constexpr Money HouseholdThreshold = Money::fromDollars(1700);

    // Box-12 code groups; the code is trimmed, then compared exactly.
    static bool IsFicaDeferralCode(const QString& code);
    static bool IsRothCode(const QString& code);
    static bool IsCodeH(const QString& code);

    // The sums over slots 1-4 of box 12 (the TqyW2 window keeps codeH and roth as its
    // CodeHTotal and RothTotal).
    static TBox12Deferrals SumBox12Deferrals(Table& w2);
    // The amounts of code CC (HIRE exempt wages): W-3 box 12b.
    static Money SumBox12CodeCC(Table& w2);
    // The amount of the slot holding the code, the last of slots 1-4 when several do; 0 when
    // none.
    static Money Box12AmountOfCode(Table& w2, const QString& code);

    // 6.2 % and 1.45 %, rounded to the cent with halves up.
    static Money socialSecurityTaxOn(Money wagesAndTips);
    static Money medicareTaxOn(Money medicareWages);

    // Boxes 3 and 5 from box 1, box 7 and the deferrals: the wage base caps box 3 plus box 7,
    // Medicare wages have no cap; a household employer's wages up to the threshold are zeroed.
    // Acts only when the employer computes FICA and the row is being edited or inserted.
    static void ComputeSocialSecurityWages(Table& w2, const TFicaEmployer& employer);
    // Box 6 from box 5, and box 4 from boxes 3 and 7. A tax that is already right (in whole
    // cents) leaves the row untouched; a browsed row is put into edit mode only to change it.
    // Acts only when the employer computes FICA; true when the tax was changed.
    static bool ComputeMedicareTax(Table& w2, const TFicaEmployer& employer);
    static bool ComputeSocialSecurityTax(Table& w2, const TFicaEmployer& employer);
    // The three steps in the window's order: wages, Medicare tax, social security tax. For the
    // Compute FICA button (after putting a browsed row into edit mode) and for each W-2 of
    // Compute FICA for All Employees (edited, computed, posted).
    static void computeFica(Table& w2, const TFicaEmployer& employer);
    // Compute FICA for All Employees: every W-2 that is not void, from the first in the table's
    // order, edited, computed and posted; step runs once per row read (the window's progress).
    // The window asks first and runs this inside one transaction. Returns the W-2s computed.
    static int computeFicaForAll(Table& w2s, const TFicaEmployer& employer,
                                 const std::function<void()>& step = {});
};
