#include "Form1099HRules.h"

#include "core/Money.h"
#include "db/Table.h"

namespace {

Money monthsTotal(Table& row)
{
    Money sum;
    for (const char* month : HctcMonthFields)
        sum += row.fieldByName(QString::fromLatin1(month)).asMoney();
    return sum;
}

} // namespace

QString HctcCheckSum(Table& row, const TCalcOptions&)
{
    return monthsTotal(row).toPlainText();
}

RuleResult CheckHctcReturn(Table& row)
{
    // The sum is taken from the months themselves: a return read without its calculated fields
    // (an import, a test) is held to the same balance.
    if (monthsTotal(row) > row.fieldByName(QStringLiteral("HCTCAdvance")).asMoney())
        return TRefusal{QStringLiteral("Out of balance"), QStringLiteral("HCTCAdvance")};
    return std::nullopt;
}

QStringList Form1099HVerify(Table& row, qint64 counter)
{
    if (monthsTotal(row) != row.fieldByName(QStringLiteral("HCTCAdvance")).asMoney())
        return {QStringLiteral("ID # %1: Out of balance").arg(counter)};
    return {};
}

Money Form1099HUndistributed(Table& row)
{
    return row.fieldByName(QStringLiteral("HCTCAdvance")).asMoney() -
           row.fieldByName(QStringLiteral("CheckSum")).asMoney();
}
