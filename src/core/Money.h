#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

// An amount of dollars as a signed count of ten-thousandths (12.34 is 123,400). Amounts are
// never held in floating point; decimal texts convert exactly and round halves to even.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(qint64 cents) { return Money(cents * 100); }
    static constexpr Money fromDollars(qint64 dollars) { return Money(dollars * Scale); }
    // Reads a plain decimal number ("-12.345", "7", ".5"); false when the text is not one.
    // The value rounds to the nearest ten-thousandth, halves to even.
    static bool parse(const QString& text, Money& out);
    // A floating-point value rounded to the nearest ten-thousandth, halves to even; for the few
    // figures that arrive as floating point (percentages times amounts).
    static Money fromDouble(double value);

    constexpr qint64 raw() const { return m_value; }
    // Whole cents, the fraction of a cent dropped (toward zero).
    constexpr qint64 wholeCents() const { return m_value / 100; }
    double toDouble() const { return double(m_value) / Scale; }
    constexpr bool isZero() const { return m_value == 0; }
    constexpr bool isNegative() const { return m_value < 0; }

    // The amount rounded to whole cents, halves to even.
    Money roundedToCents() const;
    // The amount rounded to whole cents, halves away from zero (commercial rounding, as taxes
    // computed on wages are rounded).
    Money roundedToCentsHalfUp() const;
    // The amount times numerator / denominator, rounded to whole cents with halves away from
    // zero; exact, for tax rates such as 62 / 1000.
    Money timesRateToCentsHalfUp(qint64 numerator, qint64 denominator) const;
    // Divides and rounds to the nearest ten-thousandth, halves to even.
    Money dividedBy(qint64 divisor) const;
    Money multipliedBy(qint64 factor) const { return Money(m_value * factor); }

    // "1234.5" style: minus sign when negative, always two decimals at least ("0.00"),
    // the third and fourth decimals only when they are not zero.
    QString toPlainText() const;
    // "1,234.50" with thousands separators and two decimals (rounded half to even).
    QString toDisplayText() const;

    constexpr Money operator-() const { return Money(-m_value); }
    constexpr Money operator+(Money other) const { return Money(m_value + other.m_value); }
    constexpr Money operator-(Money other) const { return Money(m_value - other.m_value); }
    Money& operator+=(Money other)
    {
        m_value += other.m_value;
        return *this;
    }
    Money& operator-=(Money other)
    {
        m_value -= other.m_value;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;
    // The sum, or nothing when it lies beyond the range of an amount (where + would wrap).
    constexpr std::optional<Money> checkedPlus(Money other) const
    {
        qint64 sum = 0;
        if (__builtin_add_overflow(m_value, other.m_value, &sum))
            return std::nullopt;
        return Money(sum);
    }

private:
    constexpr explicit Money(qint64 value) : m_value(value) {}
    qint64 m_value = 0;
};

// Rounds numerator / denominator to the nearest integer, halves to even.
qint64 divideRoundHalfEven(__int128 numerator, __int128 denominator);
// Rounds numerator / denominator to the nearest integer, halves away from zero.
qint64 divideRoundHalfUp(__int128 numerator, __int128 denominator);
