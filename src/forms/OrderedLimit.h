#pragma once

#include "core/Refusal.h"

#include <QString>

class Table;
struct TRuleContext;

// One side of an ordered limit: a field of the return (an amount, a number or a date), a number
// of the client's row, a fixed number, or the first or last day of the tax year.
struct TLimitValue
{
    enum class Of { Field, ClientField, Number, YearStart, YearEnd };
    Of of = Of::Field;
    QString field;
    double number = 0;
};
TLimitValue ReturnValue(const char* field);
TLimitValue ClientValue(const char* field);
TLimitValue FixedValue(double number);
TLimitValue TaxYearStart();
TLimitValue TaxYearEnd();

// One value of a return at most another (1099-DIV: qualified dividends at most the ordinary
// ones; 1098: the shares at most the client's shares of the cooperative). Equal values pass; a
// side with nothing to compare (an empty date) lets the limit pass. The save refuses a value
// beyond its limit with the message and the focus on the box of `focus`; Verify reports it
// when it has a finding for it.
struct TOrderedLimit
{
    TLimitValue value;
    TLimitValue atMost;
    QString message;
    QString focus;   // the field whose box takes the focus; empty: the value's own field
    QString finding; // Verify's line after "ID # n: "; empty: Verify does not check the limit
    // The type's condition for the limit, a function of its rules file (1098: only for a
    // client with shares of a cooperative); none: it always holds.
    bool (*applies)(Table& row, const TRuleContext& context) = nullptr;
};

// Whether the return keeps the limit (a limit whose condition does not apply is kept).
bool KeepsLimit(Table& row, const TOrderedLimit& limit, const TRuleContext& context);
// The save's check of a limit: its message and focus when the return goes beyond it.
RuleResult CheckLimit(Table& row, const TOrderedLimit& limit, const TRuleContext& context);
