#pragma once

#include "core/Money.h"
#include "core/Refusal.h"
#include "forms/ReturnRules.h"

#include <QString>

class Table;
class TEmployerStateIds;

// What the next new W-2c repeats of the last one saved: the framework's address and the year.
struct TW2cLast
{
    TLastAddress address;
    int year = 0; // 0 until a W-2c is known
};

// What a new W-2c starts with besides the row.
struct TW2cInsertContext
{
    QString clientId;
    QString clientTaxYear; // the year of a first W-2c
    TW2cLast last;
    bool repeatAddress = false; // the RepeatCSZ preference, and the window not computing totals
};

// The record rules of a W-2c (the TqyW2C window's table events) over its table row: the defaults
// of a new W-2c, the one required entry, the calculated fields, the fetch of the previously
// reported values from the employee's W-2 and the lookups of the electronic file. Apart from the
// SSNs every value is taken as typed.
class TW2cRules
{
public:
    TW2cRules();

    // A new W-2c: the defaults every return starts with, the last city and its domestic or
    // foreign rest with repeat, the year of the last W-2c (the client's tax year for the first),
    // every amount 0 and every box-13 mark off. Throws when the client's tax year is no number.
    void insertDefaults(Table& row, const TW2cInsertContext& context) const;
    // What the next new W-2c repeats after this one was saved.
    static TW2cLast lastAfter(Table& row, TW2cLast last);
    // The checks of a save: the correct SSN is required; an SSN given is nine digits.
    static RuleResult check(Table& row);
    // The calculated fields of the current row: TaxpayerID, CorrectedSSNorName, EmployeeFullName,
    // EmployeePFullName, ForeignStatePostalCC and ForeignCountry.
    static void calculateFields(Table& row, bool suppressDashes);

    // The W-2 of the employee into a new W-2c: the correct identity and address, the SSN and
    // both box-13 columns; with amounts also boxes 1 to 20 as previously reported, the state ids
    // of the employer filled in where none came, and the same values as correct wherever the
    // correct column is still untouched (a box, a box-12 slot, a box-14 line, a state line), so
    // that only what the user then changes is a correction. Texts longer than the W-2c's are cut.
    static void fetchFromW2(Table& w2, Table& w2c, bool withAmounts,
                            const TEmployerStateIds& stateIds);
    // The employer's id for the state of a state line, when the line has none yet; an empty
    // state empties the id.
    static void fillStateId(Table& row, const QString& stateField, const QString& idField,
                            const TEmployerStateIds& stateIds);

    // Whether a box corrects anything: its previously reported and its correct value differ. A
    // box whose two values agree is no correction, so the printed W-2c, Form W-3c, the reports
    // and the corrected wage file all leave it out. Amounts agree when their whole cents do (what
    // the forms and the file carry); texts when they agree trimmed, in any case.
    static bool corrects(Money previous, Money correct);
    static bool corrects(const QString& previous, const QString& correct);
    static bool corrects(bool previous, bool correct);
    // The row's box by its field without the side: "Wages", "STA", "B14Line1", "State1Tax".
    static bool boxCorrects(Table& row, const QString& field);
    // A box-12 slot (1 to 4) corrects its code or its amount.
    static bool box12SlotCorrects(Table& row, int slot);
    // A state line (1 or 2) corrects its state, its id, its locality or one of its amounts.
    static bool stateLineCorrects(Table& row, int slot);

    // The amount of the last previous (correct) box-12 slot with that code; 0 when none has it.
    static Money previousBox12Amount(Table& row, const QString& code);
    static Money correctBox12Amount(Table& row, const QString& code);
    // Whether the employer files under another jurisdiction than the code (the client's
    // MMREFTaxCode; an empty code stands for the states).
    static bool jurisdictionDiffers(const QString& mmrefTaxCode, const QString& code);

private:
    TReturnRules m_common;
};
