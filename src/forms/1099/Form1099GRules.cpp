/*
 * Supplies the 1099-G rules that Form1099GFacts plugs in: box 3's year range, mask and hint, the
 * filer's-use print text, the save and Verify checks that a box 2 amount has a year, and two
 * import hooks. Each rule reads or writes only named fields of the row it is handed.
 */
#include "Form1099GRules.h"

#include "core/AppContext.h"
#include "core/Money.h"
#include "db/Table.h"

TTaxYearRange Form1099GTaxYears()
{
    // The year name ends in the program's tax year; a refund reported now is for an earlier one.
    const int year = AppContext::yearName().right(4).toInt();
    return {year - 10, year - 1};
}

// The mask lists allowed last digits only when both years share a decade. 2010 to 2019 gives
// 201{0,1,2,3,4,5,6,7,8,9}, while 2014 to 2023 falls back to ####.
QString Form1099GTaxYearMask(const TTaxYearRange& years)
{
    if (years.first / 10 != years.last / 10 || years.first < 1000)
        return QStringLiteral("####");
    QStringList digits;
    for (int d = years.first % 10; d <= years.last % 10; ++d)
        digits << QString::number(d);
    return QString::number(years.first / 10) + QLatin1Char('{') + digits.join(QLatin1Char(',')) +
           QLatin1Char('}');
}

QString Form1099GTaxYearHint(const TTaxYearRange& years)
{
    return QStringLiteral("Valid range: ") + QString::number(years.first) +
           QStringLiteral(" through ") + QString::number(years.last) +
           QStringLiteral("~(if applicable)|");
}

RuleResult Form1099GRefundNeedsYear(Table& row)
{
    if (row.fieldByName(QStringLiteral("Box2")).asMoney() > Money() &&
        row.fieldByName(QStringLiteral("Box3")).asString().trimmed().isEmpty())
        return TRefusal{
            QStringLiteral("Enter the tax year for which the refund, credit, or offset was issued"),
            QStringLiteral("Box3")};
    return std::nullopt;
}

QString Form1099GPrintMailBlankBox(Money blankBox)
{
    // Zero, negative amounts and amounts of 1000 or more print nothing. An amount of 0.50 has 0
    // dollars and gives INTEREST .50, and 12.30 gives INTEREST 12.30.
    if (blankBox <= Money() || blankBox >= Money::fromDollars(1000))
        return QString();
    // The picture "###.00": no digit before the point for an amount below one dollar; the
    // cents rounded half away from zero as on the printed forms.
    const qint64 cents = (blankBox.raw() + 50) / 100;
    const qint64 dollars = cents / 100;
    return QStringLiteral("INTEREST ") + (dollars > 0 ? QString::number(dollars) : QString()) +
           QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString Form1099GPrintMailBlankBoxOf(Table& row, const TCalcOptions&)
{
    return Form1099GPrintMailBlankBox(row.fieldByName(QStringLiteral("BlankBox")).asMoney());
}

// counter names the record in the finding, as in ID # 7: Tax year is required.
QStringList Form1099GVerify(Table& row, qint64 counter)
{
    if (!row.fieldByName(QStringLiteral("Box2")).asMoney().isZero() &&
        row.fieldByName(QStringLiteral("Box3")).asString().trimmed().isEmpty())
        return {QStringLiteral("ID # %1: Tax year is required").arg(counter)};
    return {};
}

// Only a blank box 3 is filled, so a year already given is kept.
void Form1099GImportedLine(Table& row)
{
    if (!row.fieldByName(QStringLiteral("Box2")).asMoney().isZero() &&
        row.fieldByName(QStringLiteral("Box3")).asString().trimmed().isEmpty())
        row.fieldByName(QStringLiteral("Box3"))
            .setAsString(QString::number(Form1099GTaxYears().last));
}

// The state is taken from the CFSP code only when box 11 holds tax; otherwise State1 keeps its
// value.
void Form1099GStateOfWithheldTax(Table& row)
{
    if (!row.fieldByName(QStringLiteral("State1IncomeTax")).asMoney().isZero())
        row.fieldByName(QStringLiteral("State1"))
            .setAsString(row.fieldByName(QStringLiteral("CFSP")).asString());
}
