#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

class Database;
class Table;
struct TableDef;
struct TFormDescriptor;

// --- ranges ------------------------------------------------------------------------------------

// A column that the select-range dialog offers for a form: its caption and the return table's
// column behind it.
struct TRangeColumn
{
    QString caption;
    QString field;
};
// The columns offered for a form name, "ID Number" (Counter) first; an unknown form name gets
// that one alone.
QList<TRangeColumn> RangeFilterColumns(const QString& formName);

// A range of returns on one column as the user marked it in the select-range dialog: no end
// (every return), one value (equality), or two different values (from and to, inclusive). The
// values are those the table stores, so counters and dates compare as numbers and dates.
struct TReturnRange
{
    QString field;
    std::optional<QVariant> from;
    std::optional<QVariant> to;

    bool whole() const { return !from && !to; }
    // One value: only one end, or both ends on the same value.
    std::optional<QVariant> single() const;
    // The text that "Display" and the Begin question show, for the caption of the column.
    QString describe(const QString& caption) const;
};

// A piece of an SQL statement with the values its placeholders take, in order. Column and table
// names come from table definitions only; every value is bound.
struct TSqlPart
{
    QString text;
    QVariantList values;
};

// " AND (<condition>)" of the range with its values; empty for the whole table. Throws
// EQyError when the range's column is not one of the table's.
TSqlPart RangeCondition(const TReturnRange& range, const TableDef& table);

// --- indicator commands ------------------------------------------------------------------------

enum class TIndicatorCommand {
    ClearPrinted,
    SetPrinted,
    Clear1096,
    Set1096,
    ClearEfile,
    SetEfile,
    ClearCorrected,
    SetCorrectedG,
    SetCorrectedC,
};

// The UPDATE of an indicator command over the range. A return that already carries the target
// value is not touched; Set Corrected (G) leaves the returns marked C alone and the mirror.
TSqlPart IndicatorStatement(const TableDef& table, TIndicatorCommand command,
                            const TReturnRange& range);

// --- the filter to VOID ------------------------------------------------------------------------

enum class TFilterOperator { Less, LessOrEqual, Equal, GreaterOrEqual, Greater };
// " < ", " <= ", " = ", " >= ", " > ".
QString FilterOperatorText(TFilterOperator op);

// One condition of the filter dialog on a currency field.
struct TFilterCondition
{
    QString field;
    TFilterOperator op = TFilterOperator::Equal;
    Money value;
};

// What the filter dialog hands back: its conditions (all must hold) and whether every VOID
// indicator is cleared first.
struct TVoidFilter
{
    std::vector<TFilterCondition> conditions;
    bool resetVoids = false;
};

// The condition text of the filter as the dialog's memo and the help show it: "Box1 >= 600 AND
// Box2 < 10", "1 = 0" without a condition.
QString FilterText(const std::vector<TFilterCondition>& conditions);

// The fields that the filter dialog offers for a return type: the table's currency fields in
// field order, then its calculated currency fields.
QStringList FilterFields(const TFormDescriptor& descriptor, const TableDef& table);

// The statements of the filter: clearing every VOID indicator (when asked) and then voiding the
// returns that meet every condition. A condition on a calculated field compares the sum it
// stands for; one on any other field that is not a currency field of the table throws EQyError.
std::vector<TSqlPart> VoidFilterStatements(const TFormDescriptor& descriptor, const TableDef& table,
                                           const TVoidFilter& filter);

// Runs the statements in one transaction of the database: all of them or, when one fails, none
// (the error goes to the caller).
void RunStatements(Database& database, const std::vector<TSqlPart>& statements);

// --- account numbers ---------------------------------------------------------------------------

// Gives every return without an account number that is not void one: the first letter of
// Name1 in upper case and nine random digits from the process's one generator, drawn again
// while the table holds it already. The table walks in its own order and stays where the caller
// leaves it; `step` runs for each return walked. Returns how many were numbered.
int AssignAccountNumbers(Table& table, const std::function<void()>& step,
                         const QString& field = QStringLiteral("Account"),
                         const QString& nameField = QStringLiteral("Name1"));
// The account number of a name and a drawn number ("smith", 4711 gives "S000004711").
QString AccountNumberOf(const QString& name1, quint32 drawn);
