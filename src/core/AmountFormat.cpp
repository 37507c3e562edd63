/*
 * Formats Money amounts through a float picture. FormatFloat picks the section, the positive one
 * or the one after ';' for negatives, and passes the absolute raw value to formatSection.
 * formatSection rounds to the section's decimal places, pads and groups the integer digits, and
 * keeps literal text around the digit places. The other functions build on it: they blank the
 * leading zeros, then suppress zero amounts by a flag, by the SuppressZero preference or by a
 * second amount.
 */
#include "AmountFormat.h"

#include "AppContext.h"
#include "TextFields.h"

namespace {

// Writes |raw| (ten-thousandths) into one picture section.
QString formatSection(const QString& section, qint64 magnitude, bool negativeSign)
{
    const qsizetype point = section.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < section.size(); ++i)
            if (section.at(i) == QLatin1Char('0') || section.at(i) == QLatin1Char('#'))
                ++decimals;
    }
    const bool thousands = section.contains(QLatin1Char(','));
    // Round half away from zero to the section's decimals.
    qint64 divisor = Money::Scale;
    for (int i = 0; i < decimals && divisor > 1; ++i)
        divisor /= 10;
    // With raw 1234567 (123.4567) and two decimals, the divisor is 100 and scaled is (1234567 +
    // 50) / 100 = 12346, giving digits "123" and "46".
    qint64 scaled = (magnitude + divisor / 2) / divisor; // in units of 10^-decimals
    // Beyond four decimals the divisor has stopped at 1, so each extra place appends a 0: with six
    // decimals, raw 15000 becomes 1500000, written "1.500000".
    int extra = decimals > 4 ? decimals - 4 : 0;
    for (int i = 0; i < extra; ++i)
        scaled *= 10;
    QString digits = QString::number(scaled);
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
    QString intDigits = digits.left(digits.size() - decimals);
    const QString fracDigits = digits.right(decimals);

    // Integer places of the picture: "0" forces a digit, "#" only shows a significant one.
    int zeroPlaces = 0;
    const QString intPart = point >= 0 ? section.left(point) : section;
    for (QChar ch : intPart)
        if (ch == QLatin1Char('0'))
            ++zeroPlaces;
    // A picture with no "0" integer place drops a lone 0, so "#.##" writes 0.5 as ".50".
    if (intDigits == QLatin1String("0") && zeroPlaces == 0)
        intDigits.clear();
    if (intDigits.size() < zeroPlaces)
        intDigits = QString(zeroPlaces - intDigits.size(), QLatin1Char('0')) + intDigits;
    if (thousands) {
        QString grouped;
        for (qsizetype i = 0; i < intDigits.size(); ++i) {
            // A comma goes before each digit whose remaining count is a multiple of three, so
            // 1234567 becomes 1,234,567.
            if (i > 0 && (intDigits.size() - i) % 3 == 0)
                grouped += QLatin1Char(',');
            grouped += intDigits.at(i);
        }
        intDigits = grouped;
    }
    QString number = intDigits;
    if (decimals > 0)
        number += QLatin1Char('.') + fracDigits;

    // Literal characters before the first digit place and after the last stay where they are.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar ch = section.at(i);
        if (ch == QLatin1Char('0') || ch == QLatin1Char('#') || ch == QLatin1Char('.') ||
            ch == QLatin1Char(',')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return section;
    const QString prefix = section.left(first);
    const QString suffix = section.mid(last + 1);
    // The number replaces everything from the first digit place to the last, so literals inside
    // that span are lost; the minus sign goes right after the prefix.
    return prefix + (negativeSign ? QStringLiteral("-") : QString()) + number + suffix;
}

} // namespace

QString FormatFloat(const QString& picture, Money amount)
{
    const qsizetype semicolon = picture.indexOf(QLatin1Char(';'));
    const QString positive = semicolon >= 0 ? picture.left(semicolon) : picture;
    const qint64 magnitude = amount.raw() < 0 ? -amount.raw() : amount.raw();
    if (amount.isNegative()) {
        // The negative section is written without a minus; its own literals carry the sign.
        if (semicolon >= 0)
            return formatSection(picture.mid(semicolon + 1), magnitude, false);
        return formatSection(positive, magnitude, true);
    }
    return formatSection(positive, magnitude, false);
}

QString FormatPictureAmount(const QString& picture, Money amount)
{
    return BlankLeadingZeros(FormatFloat(picture, amount));
}

QString FormatAmountIf(const QString& picture, bool force, Money amount)
{
    if (amount.isZero() && !force)
        return QString();
    return FormatPictureAmount(picture, amount);
}

QString FormatAmount(const QString& picture, Money amount)
{
    return FormatAmountIf(picture, !ctx().prefs.SuppressZero, amount);
}

QString FormatAmountPair(const QString& picture, Money amount, Money other)
{
    // The first amount is written even when it alone is zero, as long as the other is not.
    if (amount.isZero() && other.isZero())
        return QString();
    return FormatPictureAmount(picture, amount);
}
