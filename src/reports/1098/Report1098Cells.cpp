/*
 * Builds report cells as lambdas that capture the field name, converted once to a QString, and
 * read a TReturnReport only when a record is printed. The amount cells reuse the shared money text
 * and strip its commas. The date cell copes with a missing field. The flag cells choose between a
 * fixed text and a second text or an empty one.
 */
#include "Report1098Cells.h"

#include "core/TextFields.h"
#include "db/Table.h"
#include "forms/DateFacts.h"

namespace Cells1098 {

TReportValue PlainAmount(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) {
        QString text = ReportAmountText(r.money(name));
        // Only the commas are removed, so 1,234.50 prints as 1234.50 and every other character
        // ReportAmountText produced stays.
        text.remove(QLatin1Char(','));
        return text;
    };
}

TReportValue PlainTotal(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) {
        QString text = ReportMoneyText(Money::fromRaw(r.total(name)));
        text.remove(QLatin1Char(','));
        return text;
    };
}

TReportValue DateOf(const char* field, const char* picture)
{
    const QString name = QString::fromLatin1(field);
    const QString format = QString::fromLatin1(picture);
    return [name, format](TReturnReport& r) {
        const Field* date = r.returns().findField(name);
        // A field the record does not have and a field holding no date both give an empty cell.
        return !date || IsNoDate(*date) ? QString() : DateText(date->asDate(), format);
    };
}

TReportValue BoxMark(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) {
        return r.flag(name) ? QStringLiteral("[X]") : QStringLiteral("[ ]");
    };
}

TReportValue WhenSet(const char* field, const QString& text)
{
    const QString name = QString::fromLatin1(field);
    return [name, text](TReturnReport& r) { return r.flag(name) ? text : QString(); };
}

TReportValue RoundedDecimalTotal(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) {
        // Precision 15 in 'g' drops trailing zeros, so 12.30 prints as 12.3. Exponent form appears
        // only from 15 integer digits up.
        return QString::number(RoundToDigits(2, r.decimalTotal(name)), 'g', 15);
    };
}

} // namespace Cells1098
