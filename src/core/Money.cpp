/*
 * Implements the exact arithmetic of Money: parsing decimal text into ten-thousandths, the two
 * integer rounding divisions that every rounding goes through, and the plain and display texts.
 * Products and divisors are widened to __int128 before rounding and narrowed back to qint64
 * afterwards.
 */
#include "Money.h"

#include <cmath>
#include <limits>

qint64 divideRoundHalfEven(__int128 numerator, __int128 denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    __int128 quotient = numerator / denominator;
    __int128 remainder = numerator % denominator;
    if (remainder < 0)
        remainder = -remainder;
    const __int128 twice = remainder * 2;
    // Halves go to the even quotient: 25/10 gives 2, 35/10 gives 4, and -35/10 gives -4.
    if (twice > denominator || (twice == denominator && (quotient % 2) != 0))
        quotient += numerator < 0 ? -1 : 1;
    return static_cast<qint64>(quotient);
}

qint64 divideRoundHalfUp(__int128 numerator, __int128 denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    __int128 quotient = numerator / denominator;
    __int128 remainder = numerator % denominator;
    if (remainder < 0)
        remainder = -remainder;
    // Halves go away from zero: 25/10 gives 3 and -25/10 gives -3.
    if (remainder * 2 >= denominator)
        quotient += numerator < 0 ? -1 : 1;
    return static_cast<qint64>(quotient);
}

bool Money::parse(const QString& input, Money& out)
{
    const QString text = input.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+'))) {
        negative = text[pos] == QLatin1Char('-');
        ++pos;
    }
    __int128 digits = 0;
    int fractionDigits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; pos < text.size(); ++pos) {
        const QChar ch = text[pos];
        if (ch == QLatin1Char('.')) {
            if (seenPoint)
                return false;
            seenPoint = true;
            continue;
        }
        // Only ASCII digits are accepted, so other Unicode digits make the parse fail.
        if (!ch.isDigit() || ch.unicode() > '9')
            return false;
        seenDigit = true;
        // Digits past the precision that can matter are dropped only after the rounding digit.
        if (digits > (__int128(1) << 100))
            return false;
        digits = digits * 10 + (ch.unicode() - '0');
        if (seenPoint)
            ++fractionDigits;
    }
    if (!seenDigit)
        return false;
    __int128 scaled;
    // Texts with fewer than four decimals are scaled up: "12.3" reads as 123 with one decimal and
    // becomes 123,000.
    if (fractionDigits <= 4) {
        scaled = digits;
        for (int i = fractionDigits; i < 4; ++i)
            scaled *= 10;
    } else {
        __int128 divisor = 1;
        for (int i = 4; i < fractionDigits; ++i)
            divisor *= 10;
        // Decimals past the fourth are rounded away: "1.23455" reads as 123455, and dividing by 10
        // gives 12346 (12345.5 with an odd quotient), which is 1.2346.
        scaled = divideRoundHalfEven(digits, divisor);
    }
    if (scaled > std::numeric_limits<qint64>::max())
        return false;
    out = Money(static_cast<qint64>(negative ? -scaled : scaled));
    return true;
}

Money Money::fromDouble(double value)
{
    return Money(static_cast<qint64>(std::nearbyint(value * Scale)));
}

Money Money::roundedToCents() const
{
    return Money(divideRoundHalfEven(m_value, 100) * 100);
}

Money Money::roundedToCentsHalfUp() const
{
    return Money(divideRoundHalfUp(m_value, 100) * 100);
}

Money Money::timesRateToCentsHalfUp(qint64 numerator, qint64 denominator) const
{
    // For example, 1,000.00 is 10,000,000, and times 62 over 1000·100 gives 6,200 cents, so the
    // result is 62.00, held as 620,000.
    return Money(divideRoundHalfUp(__int128(m_value) * numerator, __int128(denominator) * 100) *
                 100);
}

Money Money::dividedBy(qint64 divisor) const
{
    return Money(divideRoundHalfEven(m_value, divisor));
}

QString Money::toPlainText() const
{
    const qint64 magnitude = m_value < 0 ? -m_value : m_value;
    QString text = QString::number(magnitude / Scale) + QLatin1Char('.');
    // For 123,450 this gives "12." and "3450", chopped to "12.345"; zeros stop being dropped once
    // two decimals are left.
    QString fraction = QString::number(magnitude % Scale).rightJustified(4, QLatin1Char('0'));
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    text += fraction;
    return m_value < 0 ? QLatin1Char('-') + text : text;
}

QString Money::toDisplayText() const
{
    // The amount is rounded to cents first: 12,345,678 gives 123,457 cents, shown as "1,234.57".
    const qint64 cents = divideRoundHalfEven(m_value, 100);
    const qint64 magnitude = cents < 0 ? -cents : cents;
    QString whole = QString::number(magnitude / 100);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    const QString text = whole + QLatin1Char('.') +
                         QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('-') + text : text;
}
