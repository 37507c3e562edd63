#pragma once

#include "core/Refusal.h"

#include <QDate>
#include <QString>
#include <functional>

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

    // --- the text import ---
    // The first pass of the text import refuses a line beyond the limit with this text, its
    // "%1" and "%2" the two sides as the line gives them ("Occupancy period %1 to %2?"); empty:
    // the import does not check the limit. The condition over the return is the save's; a
    // line is held to the limit whatever it says.
    QString importText;
    // The limit's condition where it reads only the client (a line has no return yet); the
    // save and Verify ask it too. None: it always holds.
    bool (*clientCondition)(const TRuleContext& context) = nullptr;
};

// One side of a limit as a text-import line gives it: an amount, a number, a date or nothing
// (the line has no such column, or it is empty), with the text the refusal shows.
struct TLimitOperand
{
    enum class Kind { Nothing, Amount, Number, Date };
    Kind kind = Kind::Nothing;
    double number = 0; // an amount or a number
    QDate date;
    QString text;
};

// Whether a line keeps the limit, its fields' values given by `valueOf`; a limit whose client
// condition does not hold is kept.
bool LineKeepsLimit(const TOrderedLimit& limit,
                    const std::function<TLimitOperand(const QString& field)>& valueOf,
                    const TRuleContext& context);
// The import's refusal of a line beyond the limit; empty when the line keeps it or the import
// does not check it.
QString LineLimitRefusal(const TOrderedLimit& limit,
                         const std::function<TLimitOperand(const QString& field)>& valueOf,
                         const TRuleContext& context);

// Whether the return keeps the limit (a limit whose condition does not apply is kept).
bool KeepsLimit(Table& row, const TOrderedLimit& limit, const TRuleContext& context);
// The save's check of a limit: its message and focus when the return goes beyond it.
RuleResult CheckLimit(Table& row, const TOrderedLimit& limit, const TRuleContext& context);
