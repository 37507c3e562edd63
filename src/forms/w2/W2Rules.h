#pragma once

#include "core/Money.h"
#include "core/Refusal.h"
#include "forms/ReturnRules.h"

#include <QString>

class Database;
class Table;
class TEmployerStateIds;

// The upper-cased name of a country code from the country list, or the code itself when the list
// lacks it.
QString CountryName(Database& database, const QString& code);

// What a new W-2 starts with besides the row: the employer client and the window's state.
struct TW2InsertContext
{
    QString clientId;
    // The client's State: box 15 of a new W-2 when the employer reports wages in that state.
    QString clientState;
    // W3ThirdPartySickPayPayer: the new W-2's box 13 third-party sick pay.
    bool thirdPartySickPayPayer = false;
    TLastAddress last;           // what TW2Rules::lastAddressAfter kept of the last W-2 saved
    bool repeatAddress = false;  // the RepeatCSZ preference, and the window not computing totals
    bool importing = false;      // any import or restore: box 15 stays empty
    bool asciiImporting = false; // the text import: the local tax types stay empty
};

// The record rules of a W-2 (the TqyW2 window's table events) over its table row: the defaults
// of a new W-2, the address it passes on, and the checks before a save; what the W-2 shares with
// the other return types comes from TReturnRules. The window stamps and tidies a save with
// TReturnRules::stamp and TReturnRules::normalise, skips the checks while it imports or prints,
// shows a refusal and focuses the control of its field.
class TW2Rules
{
public:
    TW2Rules();

    // A new W-2: the defaults every return starts with, TIN type "SSN", with repeat the last
    // W-2's city and its domestic or foreign rest, box 13 third-party sick pay as the employer
    // files, box 15 the client's own state when it reports wages there, local tax types "D".
    void insertDefaults(Table& row, const TW2InsertContext& context,
                        const TEmployerStateIds& stateIds) const;
    // What the next new W-2 repeats after this one was saved: the city and either the state and
    // ZIP code or the foreign province, postal code and country.
    static TLastAddress lastAddressAfter(Table& row, TLastAddress last);
    // The checks of a save, the first that fails: no box-12 code twice (focus on box 12a); first
    // name, last name and street unless the employer files as a third-party sick pay payer; a
    // nine-digit SSN when one is given.
    RuleResult check(Table& row, bool thirdPartySickPayPayer) const;

    // Computes the calculated fields of the W-2 table (TaxpayerID, EmployeeFullName, NQPlans,
    // ForeignStatePostalCC, ForeignCountry, PayerState1Number, State1Taxable, State1ToPrint and
    // the same of slot 2) for the current row; the state part (payer state numbers, taxable,
    // printed state) only with withStates (the window leaves it out while a progress window
    // steps, and calculates nothing while it imports or locates). Returns the employer's New
    // Jersey family-leave plan id when a slot holds the pseudo state "99" (the window's
    // FliStateId).
    static QString calculateFields(Table& w2, const TEmployerStateIds& stateIds,
                                   bool suppressDashes, bool withStates = true);

    // Whether an amount box can hold the amount: the wage files carry whole cents in eleven
    // digits and no sign, so the entry window refuses a negative or larger amount as typed.
    static bool amountFitsWageFile(Money amount);
    static Money largestWageFileAmount();

private:
    TReturnRules m_common;
};
