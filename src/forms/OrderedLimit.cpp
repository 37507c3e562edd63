/*
 * Checks a rule that one value of a return stays at most another, either on a saved row or on an
 * import line. Each side is a TLimitValue built by ReturnValue, ClientValue, FixedValue,
 * TaxYearStart or TaxYearEnd. valueOf and lineSide turn a side into a Comparable, and atMost
 * compares two of them, letting any pair that cannot compare pass. KeepsLimit and CheckLimit serve
 * the row; LineKeepsLimit and LineLimitRefusal serve a line whose fields come from the caller's
 * function.
 */
#include "forms/OrderedLimit.h"

#include "core/Money.h"
#include "db/Field.h"
#include "db/Table.h"
#include "forms/RuleContext.h"

#include <QDate>

namespace {

// A side's value as it compares: amounts exactly, dates as days, other numbers as numbers.
struct Comparable
{
    enum class Kind { Nothing, Amount, Number, Date };
    Kind kind = Kind::Nothing;
    Money amount;
    double number = 0;
    QDate date;

    // An amount becomes a double only when it is compared with a plain number; two amounts compare
    // exactly as Money.
    double asNumber() const { return kind == Kind::Amount ? amount.toDouble() : number; }
};

Comparable ofNumber(double number)
{
    return {.kind = Comparable::Kind::Number, .number = number};
}

Comparable ofDate(const QDate& date)
{
    // An invalid date, from an empty field or the context, becomes Nothing, so the limit holds.
    if (!date.isValid())
        return {};
    return {.kind = Comparable::Kind::Date, .date = date};
}

Comparable valueOf(Table& row, const TLimitValue& side, const TRuleContext& context)
{
    switch (side.of) {
    case TLimitValue::Of::Field: {
        const Field& field = row.fieldByName(side.field);
        switch (field.type()) {
        case FieldType::Currency:
            // An amount never typed is 0, as the window shows it.
            return {.kind = Comparable::Kind::Amount, .amount = field.asMoney()};
        case FieldType::Date:
        case FieldType::DateTime:
            return ofDate(field.asDate());
        case FieldType::Integer:
        case FieldType::SmallInt:
        case FieldType::Float:
            return ofNumber(field.asFloat());
        // Text and any other field type give Nothing, so a limit on them cannot fail.
        default:
            return {};
        }
    }
    case TLimitValue::Of::ClientField:
        return ofNumber(context.clientNumber(side.field));
    case TLimitValue::Of::Number:
        return ofNumber(side.number);
    case TLimitValue::Of::YearStart:
        return ofDate(context.yearStart());
    case TLimitValue::Of::YearEnd:
        return ofDate(context.yearEnd());
    }
    return {};
}

// Whether `value` is at most `limit`; sides that do not compare (a date against a number, an
// empty date) keep it.
bool atMost(const Comparable& value, const Comparable& limit)
{
    using K = Comparable::Kind;
    if (value.kind == K::Nothing || limit.kind == K::Nothing)
        return true;
    // A date against anything that is not a date passes, for example a date field limited by
    // FixedValue(5).
    if ((value.kind == K::Date) != (limit.kind == K::Date))
        return true;
    if (value.kind == K::Date)
        return value.date <= limit.date;
    if (value.kind == K::Amount && limit.kind == K::Amount)
        return value.amount <= limit.amount;
    // A mix of amount and number compares as doubles: an amount of 12.50 against FixedValue(10)
    // compares 12.5 <= 10 and fails.
    return value.asNumber() <= limit.asNumber();
}

} // namespace

TLimitValue ReturnValue(const char* field)
{
    return {.of = TLimitValue::Of::Field, .field = QString::fromLatin1(field)};
}

TLimitValue ClientValue(const char* field)
{
    return {.of = TLimitValue::Of::ClientField, .field = QString::fromLatin1(field)};
}

TLimitValue FixedValue(double number)
{
    return {.of = TLimitValue::Of::Number, .number = number};
}

TLimitValue TaxYearStart()
{
    return {.of = TLimitValue::Of::YearStart};
}

TLimitValue TaxYearEnd()
{
    return {.of = TLimitValue::Of::YearEnd};
}

bool KeepsLimit(Table& row, const TOrderedLimit& limit, const TRuleContext& context)
{
    // If either the client condition or applies is unmet, the limit holds, so CheckLimit refuses
    // nothing.
    if (limit.clientCondition && !limit.clientCondition(context))
        return true;
    if (limit.applies && !limit.applies(row, context))
        return true;
    return atMost(valueOf(row, limit.value, context), valueOf(row, limit.atMost, context));
}

RuleResult CheckLimit(Table& row, const TOrderedLimit& limit, const TRuleContext& context)
{
    if (KeepsLimit(row, limit, context))
        return std::nullopt;
    // The focus goes to the value's field unless the limit names another control. For a FixedValue
    // or tax-year value, that field is empty.
    return TRefusal{limit.message, limit.focus.isEmpty() ? limit.value.field : limit.focus};
}

namespace {

// A side of a limit on a line, as it compares, with its text.
std::pair<Comparable, QString> lineSide(const TLimitValue& side,
                                        const std::function<TLimitOperand(const QString&)>& valueOf,
                                        const TRuleContext& context)
{
    switch (side.of) {
    case TLimitValue::Of::Field: {
        const TLimitOperand operand = valueOf(side.field);
        switch (operand.kind) {
        case TLimitOperand::Kind::Amount:
            // The line's number passes through a double into Money, so it compares exactly with an
            // amount on the other side.
            return {{.kind = Comparable::Kind::Amount, .amount = Money::fromDouble(operand.number)},
                    operand.text};
        case TLimitOperand::Kind::Number:
            return {ofNumber(operand.number), operand.text};
        case TLimitOperand::Kind::Date:
            return {ofDate(operand.date), operand.text};
        case TLimitOperand::Kind::Nothing:
            break;
        }
        // A field the line does not supply gives Nothing, which passes, but its text is kept for
        // the refusal message.
        return {{}, operand.text};
    }
    case TLimitValue::Of::ClientField:
        return {ofNumber(context.clientNumber(side.field)),
                QString::number(context.clientNumber(side.field), 'g', 15)};
    case TLimitValue::Of::Number:
        return {ofNumber(side.number), QString::number(side.number, 'g', 15)};
    case TLimitValue::Of::YearStart:
        // The year bounds print as a two-digit month, a two-digit day and a four-digit year,
        // separated by slashes.
        return {ofDate(context.yearStart()),
                context.yearStart().toString(QStringLiteral("MM/dd/yyyy"))};
    case TLimitValue::Of::YearEnd:
        return {ofDate(context.yearEnd()),
                context.yearEnd().toString(QStringLiteral("MM/dd/yyyy"))};
    }
    return {};
}

} // namespace

bool LineKeepsLimit(const TOrderedLimit& limit,
                    const std::function<TLimitOperand(const QString& field)>& valueOf,
                    const TRuleContext& context)
{
    // applies is not consulted for a line, so only the client condition can waive the limit here.
    if (limit.clientCondition && !limit.clientCondition(context))
        return true;
    return atMost(lineSide(limit.value, valueOf, context).first,
                  lineSide(limit.atMost, valueOf, context).first);
}

QString LineLimitRefusal(const TOrderedLimit& limit,
                         const std::function<TLimitOperand(const QString& field)>& valueOf,
                         const TRuleContext& context)
{
    // Without an import text, a line is never refused, even when it breaks the limit.
    if (limit.importText.isEmpty() || LineKeepsLimit(limit, valueOf, context))
        return QString();
    // Each side in its own place, whichever of them the text names.
    QString text = limit.importText;
    // %1 takes the value's text and %2 the limit's text. For example, "Box 3 %1 exceeds %2"
    // becomes "Box 3 600 exceeds 500". Each placeholder is replaced everywhere it appears, so the
    // text may name the two sides in either order.
    text.replace(QStringLiteral("%1"), lineSide(limit.value, valueOf, context).second);
    return text.replace(QStringLiteral("%2"), lineSide(limit.atMost, valueOf, context).second);
}
