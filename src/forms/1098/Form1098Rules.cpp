/*
 * Computes a 1098 row's part of a cooperative's yearly totals and the text lines printed from it.
 * A client counts as a cooperative when its T98TotalShares number is above zero. The row's share
 * multiplies its part of the shares, its part of the year owned and its paid part of the
 * maintenance, and Form1098Apportion writes that share of each client total into the row. The
 * functions ending in Of return text for calculated fields, and the description and ownership ones
 * return empty text while verifying.
 */
#include "Form1098Rules.h"

#include "core/Exceptions.h"
#include "core/Money.h"
#include "db/Field.h"
#include "db/Table.h"
#include "forms/DateFacts.h"
#include "forms/FormDescriptor.h"
#include "forms/RuleContext.h"

#include <cmath>

namespace {

// The client setting for the cooperative's total shares; a value above zero makes the client a
// cooperative.
const QString kTotalShares = QStringLiteral("T98TotalShares");

double number(Table& row, const char* field)
{
    return row.fieldByName(QString::fromLatin1(field)).asFloat();
}

QString text(Table& row, const char* field)
{
    return row.fieldByName(QString::fromLatin1(field)).asString();
}

// The calculated fields give their numbers as text, as the files write them.
QString numberText(double value)
{
    // Seventeen significant digits are enough to read the same double back from the text.
    return QString::number(value, 'g', 17);
}

// An amount rounded to cents, a half to the even cent.
Money roundedToCents(double dollars)
{
    // Under the default rounding mode std::nearbyint rounds a tie to the even integer, so 12.5
    // cents becomes 12.
    return Money::fromCents(qint64(std::nearbyint(dollars * 100)));
}

QString descriptionLine(Table& row, const TCalcOptions& options, int line)
{
    // Verify reads every return; the lines are not needed then.
    if (options.context.verifying())
        return QString();
    // value() gives an empty string for an index outside the list.
    return Form1098DescriptionLines(row, options.context).value(line);
}

} // namespace

bool Form1098Cooperative(const TRuleContext& context)
{
    return context.clientNumber(kTotalShares) > 0;
}

bool Form1098CooperativeReturn(Table&, const TRuleContext& context)
{
    return Form1098Cooperative(context);
}

bool Form1098ApportionOffered(const TRuleContext& context)
{
    // Offered only to a cooperative that is not correcting returns, and only when the client's
    // TaxYear text matches the year being worked.
    return Form1098Cooperative(context) && !context.correctsReturns &&
           context.clientText(QStringLiteral("TaxYear")).trimmed() ==
               QString::number(context.taxYear);
}

void Form1098Defaults(Table& row, const TRuleContext&)
{
    // A new row pays all of the maintenance, so its share is not reduced until the user changes
    // it.
    row.fieldByName(QStringLiteral("MntPaidPct")).setAsFloat(100);
}

int Form1098DaysOccupied(Table& row)
{
    // A voided row counts no days, so its share and weighted shares are zero.
    if (row.fieldByName(QStringLiteral("Void")).asBool())
        return 0;
    const Field& from = row.fieldByName(QStringLiteral("OwnedFrom"));
    const Field& to = row.fieldByName(QStringLiteral("OwnedTo"));
    if (IsNoDate(from) || IsNoDate(to))
        return 0;
    // Both ends count: from January 1 to January 31 is 30 days apart, plus one gives 31.
    return int(from.asDate().daysTo(to.asDate())) + 1;
}

int Form1098DaysInYear(int taxYear)
{
    // Gives 365, or 366 in a leap year.
    return int(QDate(taxYear, 1, 1).daysTo(QDate(taxYear, 12, 31))) + 1;
}

double Form1098Share(Table& row, const TRuleContext& context)
{
    const double total = context.clientNumber(kTotalShares);
    // Keeps the division below from dividing by zero; a client that is not a cooperative gets a
    // share of 0.
    if (total <= 0)
        return 0;
    // Evaluated in this order, as the cooperative's statements have always been figured.
    return (number(row, "TotalShares") / total) *
           (double(Form1098DaysOccupied(row)) / Form1098DaysInYear(context.taxYear)) *
           (number(row, "MntPaidPct") / 100);
}

// Example: 183 of 365 days, 100 shares and 100% paid give about 50.14 weighted shares.
double Form1098WeightedShares(Table& row, int taxYear)
{
    return double(Form1098DaysOccupied(row)) / Form1098DaysInYear(taxYear) *
           number(row, "TotalShares") * (number(row, "MntPaidPct") / 100);
}

QString Form1098Ownership(Table& row, const TRuleContext& context)
{
    const QString apartment = text(row, "Apartment").trimmed();
    // Empty unless the client asks for the ownership line, is a cooperative, the row has shares
    // and its apartment is filled in.
    if (!context.clientFlag(QStringLiteral("T98PrintOwnership")) || !Form1098Cooperative(context) ||
        number(row, "TotalShares") <= 0 || apartment.isEmpty())
        return QString();
    const auto day = [&row](const char* field) {
        const Field& date = row.fieldByName(QString::fromLatin1(field));
        return IsNoDate(date) ? QString() : date.asDate().toString(QStringLiteral("MMddyy"));
    };
    // Example: 50% paid on 200 shares gives 100.
    const double paidFor = number(row, "MntPaidPct") / 100 * number(row, "TotalShares");
    // Example: apartment 4B owned all of 2024 with 100 shares paid for gives "4B 010124-123124
    // 100", cut to 32 characters.
    return (text(row, "Apartment") + QLatin1Char(' ') + day("OwnedFrom") + QLatin1Char('-') +
            day("OwnedTo") + QLatin1Char(' ') + QString::number(paidFor, 'g', 15))
        .left(32);
}

QString Form1098MoneyText(Money amount)
{
    const QString text = amount.toDisplayText();
    // Negative amounts print in parentheses: -12.50 becomes ($12.50).
    return text.startsWith(QLatin1Char('-')) ? QStringLiteral("($") + text.mid(1) + QLatin1Char(')')
                                             : QLatin1Char('$') + text;
}

QStringList Form1098DescriptionLines(Table& row, const TRuleContext& context)
{
    QStringList lines;
    for (const char* field : {"Desc1", "Desc2", "Desc3", "Desc4"})
        lines << text(row, field).trimmed();
    // The apportioned amounts and the ownership line take the first empty lines; what finds
    // none is left out.
    const auto place = [&lines](const QString& line) {
        for (QString& l : lines)
            if (l.isEmpty()) {
                // Each placed line is cut to 26 characters, and a row has no more than four lines.
                l = line.left(26);
                return;
            }
    };
    const struct
    {
        const char* field;
        const char* caption;
    } amounts[] = {{"RETax", "R/E TAXES "},
                   {"Amortization", "AMORTIZATION "},
                   {"CapitalReserve", "CAPITAL FUND "}};
    // Lines fill in this order: taxes, amortization, capital fund, then the ownership line.
    for (const auto& a : amounts) {
        const Money amount = row.fieldByName(QString::fromLatin1(a.field)).asMoney();
        if (!amount.isZero())
            place(QString::fromLatin1(a.caption) + Form1098MoneyText(amount));
    }
    const QString ownership = Form1098Ownership(row, context);
    if (!ownership.isEmpty())
        place(ownership);
    return lines;
}

QString Form1098DaysOccupiedOf(Table& row, const TCalcOptions&)
{
    return QString::number(Form1098DaysOccupied(row));
}

QString Form1098WeightedSharesOf(Table& row, const TCalcOptions& options)
{
    return numberText(Form1098WeightedShares(row, options.context.taxYear));
}

QString Form1098OwnershipOf(Table& row, const TCalcOptions& options)
{
    if (options.context.verifying())
        return QString();
    return Form1098Ownership(row, options.context);
}

QString Form1098Description1Of(Table& row, const TCalcOptions& options)
{
    return descriptionLine(row, options, 0);
}

QString Form1098Description2Of(Table& row, const TCalcOptions& options)
{
    return descriptionLine(row, options, 1);
}

QString Form1098Description3Of(Table& row, const TCalcOptions& options)
{
    return descriptionLine(row, options, 2);
}

QString Form1098Description4Of(Table& row, const TCalcOptions& options)
{
    return descriptionLine(row, options, 3);
}

void Form1098Apportion(Table& row, const TRuleContext& context)
{
    const double share = Form1098Share(row, context);
    // A share outside 0 to 1 throws before any field is written, so the row keeps its earlier
    // amounts.
    if (share > 1 || share < 0)
        throw EQyError(
            QStringLiteral("ID # %1: the share of this payer (%2 shares, %3% of the maintenance) "
                           "is more than the cooperative has; nothing was apportioned")
                .arg(row.fieldByName(QStringLiteral("Counter")).asInteger())
                .arg(numberText(number(row, "TotalShares")),
                     numberText(number(row, "MntPaidPct"))));
    const struct
    {
        const char* field;
        const char* total;
    } targets[] = {{"Interest", "T98MortgageInterest"},
                   {"Amortization", "T98Amortization"},
                   {"CapitalReserve", "T98CapitalReserve"},
                   {"RETax", "T98RealEstateTaxes"}};
    // Each field gets the share times the client's total, rounded: 0.005 of 12345.67 is 61.72835,
    // written as 61.73.
    for (const auto& t : targets)
        row.fieldByName(QString::fromLatin1(t.field))
            .setAsMoney(roundedToCents(share * context.clientNumber(QString::fromLatin1(t.total))));
}
