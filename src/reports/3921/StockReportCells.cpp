/*
 * Builds the text cells that the stock-transfer control reports print, each as a function that the
 * report calls on its current return. SharesText formats with the US locale and then drops the
 * zero before the point; Shares and SharesTotal pass one return's field or the report's total
 * through it, and ShortDate and NonZeroDollars capture the field name once and read the field on
 * each call.
 */
#include "StockReportCells.h"

#include "core/Money.h"
#include "db/Table.h"
#include "forms/DateFacts.h"

#include <QLocale>

namespace StockCells {

QString SharesText(double shares)
{
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    QString text = us.toString(shares, 'f', 2);
    // The pattern "###,###,###.00" has no digit before the point for less than one share.
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    // Traced: 0.25 gives "0.25", then ".25"; -0.5 gives "-0.50", then "-.50"; 1234.5 gives
    // "1,234.50" and stays as it is.
    return text;
}

TReportValue Shares()
{
    return [](TReturnReport& r) {
        const Field* shares = r.returns().findField(QStringLiteral("SharesTransferred"));
        // A return without the field counts as 0 shares and prints ".00".
        return SharesText(shares ? shares->asFloat() : 0);
    };
}

TReportValue SharesTotal()
{
    return [](TReturnReport& r) {
        return SharesText(r.decimalTotal(QStringLiteral("SharesTransferred")));
    };
}

TReportValue ShortDate(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) {
        const Field* date = r.returns().findField(name);
        return date && !IsNoDate(*date) ? DateText(date->asDate(), QStringLiteral("MM/dd/yy"))
                                        : QString();
    };
}

TReportValue NonZeroDollars(const char* field)
{
    const QString name = QString::fromLatin1(field);
    return [name](TReturnReport& r) {
        const Money amount = r.money(name);
        return amount.isZero() ? QString() : ReportMoneyText(amount);
    };
}

} // namespace StockCells
