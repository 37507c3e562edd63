#include "FieldKinds.h"

#include "core/Exceptions.h"
#include "db/Table.h"
#include "forms/CodeGrammar.h"
#include "forms/FormDescriptor.h"
#include "forms/RuleContext.h"

#include <QRegularExpression>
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
        if (!ReadCount(value, count))
            return QStringLiteral("'%1' is not a valid integer value").arg(value.trimmed());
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

bool ReadCount(const QString& text, qint64& value)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return false;
    bool ok = false;
    value = trimmed.toLongLong(&ok);
    return ok;
}

bool ReadDecimal(const QString& text, double& value)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return false;
    bool ok = false;
    value = trimmed.toDouble(&ok);
    return ok && std::isfinite(value);
}

QString DecimalText(double value)
{
    return QString::number(value, 'g', 15);
}

std::optional<QString> FiledDecimal(double value, int width)
{
    if (value == 0)
        return QString(width, QLatin1Char(' '));
    const QString text = DecimalText(value);
    if (value < 0 || text.contains(QLatin1Char('e')) || text.size() > width)
        return std::nullopt;
    return text.rightJustified(width, QLatin1Char('0'));
}

void SetTypedCode(Field& field, const QString& text, const TCodeGrammar& grammar,
                  const QString& where)
{
    if (!grammar.accepts(text))
        throw EQyError(grammar.refusal(text, where));
    field.setAsString(grammar.normalised(text));
}
