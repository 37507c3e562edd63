/*
 * Checks and reads the counts, decimals and codes of a return's own fields. KindRefusal tests one
 * value's text against its field's range and grammar; CheckFieldKinds stops at the first refusal
 * for a save, while FieldKindFindings collects one finding per field for Verify, with a missing
 * needed value reported instead of a kind check. ReadCount and ReadDecimal match the text's shape
 * by hand before Qt converts it, so only the shapes they accept are read. FiledDecimal shapes a
 * decimal for the IRS file, and SetTypedCode writes a typed code only once its grammar accepts it.
 */
#include "FieldKinds.h"

#include "core/Exceptions.h"
#include "db/Table.h"
#include "forms/CodeGrammar.h"
#include "forms/FormDescriptor.h"
#include "forms/RuleContext.h"

#include <cmath>

QString CountRangeRefusal(qint64 count, const QString& field, int low, int high)
{
    return QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4.")
        .arg(count)
        .arg(field)
        .arg(low)
        .arg(high);
}

std::optional<QString> KindRefusal(const TFormField& field, const QString& value)
{
    if (field.range) {
        qint64 count = 0;
        // A text that is no whole number returns here, so its grammar is not checked as well.
        if (!ReadCount(value, count))
            return QStringLiteral("'%1' is not a valid integer value").arg(value.trimmed());
        // The range is inclusive at both ends: with 0 to 12, "12" passes and "13" is refused.
        if (count < field.range->first || count > field.range->second)
            return CountRangeRefusal(count, field.field, field.range->first, field.range->second);
    }
    if (field.grammar && !field.grammar->accepts(value))
        return field.grammar->refusal(
            value, field.box.isEmpty() ? field.field : QStringLiteral("box ") + field.box);
    return std::nullopt;
}

std::optional<QString> NeededRefusal(const TFormField& field, const QString& value)
{
    if (!field.neededText.isEmpty() && value.trimmed().isEmpty())
        return field.neededText;
    return std::nullopt;
}

RuleResult CheckFieldKinds(const TFormDescriptor& descriptor, Table& row,
                           const TRuleContext& context)
{
    for (const TFormField& f : descriptor.fields) {
        // A field of neither kind has nothing to check here.
        if (!f.grammar && !f.range)
            continue;
        if (f.codeUncheckedForCorrections && context.correctsReturns)
            continue;
        if (std::optional<QString> refusal =
                KindRefusal(f, KindValueText(row.fieldByName(f.field))))
            return TRefusal{f.codeSaveRefusal.isEmpty() ? *refusal : f.codeSaveRefusal.arg(f.field),
                            f.field};
    }
    return std::nullopt;
}

QStringList FieldKindFindings(const TFormDescriptor& descriptor, Table& row)
{
    QStringList findings;
    // A blank needed field yields only its needed text, never a kind finding too.
    for (const TFormField& f : descriptor.fields)
        if (const std::optional<QString> missing =
                NeededRefusal(f, KindValueText(row.fieldByName(f.field))))
            findings << *missing;
        else if (f.grammar || f.range)
            if (std::optional<QString> refusal =
                    KindRefusal(f, KindValueText(row.fieldByName(f.field))))
                findings << *refusal;
    return findings;
}

namespace {

// The shapes of a count and a decimal, read by hand: the text import reads them twice on every
// line of files of a million lines.
bool isDigit(const QChar* at, const QChar* end)
{
    return at < end && at->unicode() >= u'0' && at->unicode() <= u'9';
}

// Skips the digits at the position; false when there are none.
bool skipDigits(const QChar*& at, const QChar* end)
{
    const QChar* start = at;
    while (isDigit(at, end))
        ++at;
    return at != start;
}

void skipSign(const QChar*& at, const QChar* end)
{
    if (at < end && (*at == QLatin1Char('+') || *at == QLatin1Char('-')))
        ++at;
}

// [+-]?[0-9]+
bool isWholeNumberText(const QString& text)
{
    const QChar* at = text.constData();
    const QChar* end = at + text.size();
    skipSign(at, end);
    return skipDigits(at, end) && at == end;
}

// [+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?
bool isDecimalText(const QString& text)
{
    const QChar* at = text.constData();
    const QChar* end = at + text.size();
    skipSign(at, end);
    // Digits may end with a bare point ("12."); a leading point needs digits after it, so "."
    // alone is refused.
    if (skipDigits(at, end)) {
        if (at < end && *at == QLatin1Char('.')) {
            ++at;
            skipDigits(at, end);
        }
    } else if (at < end && *at == QLatin1Char('.')) {
        ++at;
        if (!skipDigits(at, end))
            return false;
    } else {
        return false;
    }
    // An exponent needs digits: "1e" and "1e+" are refused, "1e+5" is taken.
    if (at < end && (*at == QLatin1Char('e') || *at == QLatin1Char('E'))) {
        ++at;
        skipSign(at, end);
        if (!skipDigits(at, end))
            return false;
    }
    return at == end;
}

} // namespace

bool ReadCount(const QString& text, qint64& value)
{
    const QString trimmed = text.trimmed();
    if (!isWholeNumberText(trimmed))
        return false;
    bool ok = false;
    // The shape check lets through digits too long for 64 bits; the conversion's flag refuses
    // them.
    value = trimmed.toLongLong(&ok);
    return ok;
}

bool ReadDecimal(const QString& text, double& value)
{
    const QString trimmed = text.trimmed();
    if (!isDecimalText(trimmed))
        return false;
    bool ok = false;
    value = trimmed.toDouble(&ok);
    // A value that converts to infinity is refused as well.
    return ok && std::isfinite(value);
}

QString DecimalText(double value)
{
    // Fifteen significant digits in 'g' form: 12.5 gives "12.5", 100 gives "100", but 1e20 gives
    // "1e+20".
    return QString::number(value, 'g', 15);
}

std::optional<QString> FiledDecimal(double value, int width)
{
    // Zero files as blanks of the full width.
    if (value == 0)
        return QString(width, QLatin1Char(' '));
    const QString text = DecimalText(value);
    // An exponent form cannot be zero-filled, so it is refused like a negative or a text too wide:
    // 12.5 at width 6 gives "0012.5", at width 3 none.
    if (value < 0 || text.contains(QLatin1Char('e')) || text.size() > width)
        return std::nullopt;
    return text.rightJustified(width, QLatin1Char('0'));
}

void SetTypedCode(Field& field, const QString& text, const TCodeGrammar& grammar,
                  const QString& where)
{
    // A refused text throws before the write, so the field keeps its value.
    if (!grammar.accepts(text))
        throw EQyError(grammar.refusal(text, where));
    field.setAsString(grammar.normalised(text));
}
