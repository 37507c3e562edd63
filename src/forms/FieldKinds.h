#pragma once

#include "core/Refusal.h"
#include "db/TableDef.h"
#include "forms/RuleContext.h"

#include <QString>
#include <QStringList>
#include <optional>

class Field;
class Table;
QString DecimalText(double value);
struct TCodeGrammar;
struct TFormDescriptor;
struct TFormField;

// The kinds of a return's own fields beyond amounts and marks, as the descriptors state them: a
// whole-number count within its range, a decimal number, a code of its grammar. Each has one
// check and one reading, which the entry window, the text import, the IRSTAX import, the save
// rules, Verify and the IRS file share.

// The text a field's value has for its kind: a number field's number ("35"), a text field's
// text; of a cursor's field or of a scanned one.
template <typename AnyField> QString KindValueText(const AnyField& value)
{
    switch (value.type()) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
        return QString::number(value.asInteger());
    case FieldType::Float:
        return DecimalText(value.asFloat());
    default:
        return value.asString();
    }
}
// Why a field's value (its text for its kind) does not keep to its kind: a count outside its
// range, a code outside its grammar. None when it keeps to it, and for a field of no such kind.
std::optional<QString> KindRefusal(const TFormField& field, const QString& value);
// Why a field that the file needs is missing: its text when the value is blank; none when the
// field is not needed or holds a value.
std::optional<QString> NeededRefusal(const TFormField& field, const QString& value);
// The first of a return's fields whose value does not keep to its kind, as a save refuses it
// (the field takes the focus); none when all keep to theirs. A code that its row leaves
// unchecked for a correcting client is not checked when the context's client corrects.
RuleResult CheckFieldKinds(const TFormDescriptor& descriptor, Table& row,
                           const TRuleContext& context = {});
// Every field of a return whose value does not keep to its kind, one finding each.
QStringList FieldKindFindings(const TFormDescriptor& descriptor, Table& row);

// A count outside its range, in the words of the field's range check.
QString CountRangeRefusal(qint64 count, const QString& field, int low, int high);

// A whole number as the import files write it (an optional sign and digits, blanks around);
// false for anything else, an empty text among them.
bool ReadCount(const QString& text, qint64& value);
// A decimal number read as an amount is (an optional sign, digits, a decimal point and an
// exponent, "." whatever the locale, blanks around); false for anything else, an empty text
// among them.
bool ReadDecimal(const QString& text, double& value);
// DecimalText: the shortest decimal text of a number, as the files write it: "100", "12.5".
// A decimal as the IRS file carries it in a field of that width: its shortest text zero-filled
// on the left, blank for 0. None when the field cannot carry it (below zero, which the field
// has no sign for, or wider than the field): the file stops rather than drop a digit.
std::optional<QString> FiledDecimal(double value, int width);

// Writes a code typed into its box: blank, or a code of the grammar as it keeps it; anything else
// is refused with the grammar's words naming where it stands ("box 7") and the field keeps its
// value.
void SetTypedCode(Field& field, const QString& text, const TCodeGrammar& grammar,
                  const QString& where);
