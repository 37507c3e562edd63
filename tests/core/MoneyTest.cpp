/*
 * Checks Money, an amount held as a 64-bit count of ten-thousandths (raw 123400 is 12.34), through
 * parsing, text forms, division, rounding and overflow-checked addition. Parsing, display,
 * division and fromDouble round halves to even; wholeCents truncates toward zero; the HalfUp
 * methods round halves away from zero.
 */
#include "core/Money.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(Money, ParseRoundsHalfToEven)
{
    struct Case
    {
        const char* text;
        bool ok;
        qint64 raw;
    };
    // A fifth decimal is rounded away: "0.00015" is 1.5 raw and rounds to the even 2, while
    // "0.00005" is 0.5 and rounds to 0. Surrounding blanks and a plus sign are accepted; commas
    // and exponents are not.
    const Case cases[] = {
        {"12.34", true, 123400}, {"-12.34", true, -123400}, {"0.00005", true, 0},
        {"0.00015", true, 2},    {"0.000151", true, 2},     {"-0.00015", true, -2},
        {".5", true, 5000},      {"7", true, 70000},        {"+3", true, 30000},
        {"", false, 0},          {"-", false, 0},           {"1,000", false, 0},
        {"1e5", false, 0},       {" 2.5 ", true, 25000},
    };
    for (const auto& c : cases) {
        Money value;
        EXPECT_EQ(c.ok, Money::parse(QString::fromLatin1(c.text), value)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.raw, value.raw()) << c.text;
        }
    }
}

TEST(Money, TextForms)
{
    EXPECT_EQ(QStringLiteral("12.34"), Money::fromRaw(123400).toPlainText());
    EXPECT_EQ(QStringLiteral("-0.0005"), Money::fromRaw(-5).toPlainText());
    EXPECT_EQ(QStringLiteral("0.00"), Money().toPlainText());
    EXPECT_EQ(QStringLiteral("1,234,567.89"), Money::fromCents(123456789).toDisplayText());
    EXPECT_EQ(QStringLiteral("-1,000.00"), Money::fromDollars(-1000).toDisplayText());
    EXPECT_EQ(QStringLiteral("0.02"), Money::fromRaw(250).toDisplayText()) << "half to even";
}

TEST(Money, Arithmetic)
{
    // 7 / 2 is 3.5 and rounds to the even 4, so subtracting 1 leaves 3; 9 / 2 is 4.5 and rounds to
    // 4.
    EXPECT_EQ(Money::fromRaw(3), Money::fromRaw(7).dividedBy(2) - Money::fromRaw(1));
    EXPECT_EQ(Money::fromRaw(4), Money::fromRaw(9).dividedBy(2));
    EXPECT_EQ(Money::fromCents(2), Money::fromRaw(250).roundedToCents());
    EXPECT_EQ(-Money::fromCents(2), Money::fromRaw(-150).roundedToCents());
    // Raw 1299 is 12.99 cents, and dropping the fraction toward zero gives 12 and -12.
    EXPECT_EQ(12, Money::fromRaw(1299).wholeCents());
    EXPECT_EQ(-12, Money::fromRaw(-1299).wholeCents());
    EXPECT_EQ(Money::fromRaw(-12500), Money::fromDouble(-1.25));
    EXPECT_EQ(Money::fromRaw(2), Money::fromDouble(0.00025)) << "nearest, halves to even";
}

// Taxes on wages round to the cent with halves away from zero, exactly, never through binary
// floating point (82.50 x 6.2 % is exactly 5.115).
TEST(Money, CheckedSumRefusesWhatWouldWrap)
{
    const Money top = Money::fromRaw(std::numeric_limits<qint64>::max());
    const Money bottom = Money::fromRaw(std::numeric_limits<qint64>::min());
    Money rents;
    // 922337203685477 is 9223372036854770000 raw, just under the qint64 maximum, so doubling it
    // must overflow and checkedPlus returns no value.
    ASSERT_TRUE(Money::parse(QStringLiteral("922337203685477"), rents));
    struct Case
    {
        const char* name;
        Money a, b;
        std::optional<Money> sum;
    };
    const Case cases[] = {
        {"ordinary", Money::fromCents(150), Money::fromCents(-25), Money::fromCents(125)},
        {"up to the top", top - Money::fromRaw(1), Money::fromRaw(1), top},
        {"past the top", rents, rents, std::nullopt},
        {"past the bottom", bottom, Money::fromRaw(-1), std::nullopt},
        {"down to the bottom", bottom + Money::fromRaw(1), Money::fromRaw(-1), bottom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.sum, c.a.checkedPlus(c.b)) << c.name;
}

TEST(Money, CommercialRoundingOfRates)
{
    struct Case
    {
        const char* name;
        qint64 raw;
        qint64 numerator, denominator;
        qint64 cents;
    };
    // Raw 825000 is 82.50, and at 62/1000 that is exactly 511.5 cents, which rounds up to 512; raw
    // 824999 gives 511.49938 cents and rounds down.
    const Case cases[] = {
        {"exact half up", 825000, 62, 1000, 512},
        {"just below half", 824999, 62, 1000, 511},
        {"negative half away from zero", -825000, 62, 1000, -512},
        {"sub-cent wages", 1, 145, 10000, 0},
        {"rate one", 12345, 1, 1, 123},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::fromCents(c.cents),
                  Money::fromRaw(c.raw).timesRateToCentsHalfUp(c.numerator, c.denominator))
            << c.name;
    // Raw -149 is -1.49 cents, short of the half, so it goes to -1; raw -150 goes away from zero
    // to -2.
    EXPECT_EQ(Money::fromCents(3), Money::fromRaw(250).roundedToCentsHalfUp());
    EXPECT_EQ(-Money::fromCents(2), Money::fromRaw(-150).roundedToCentsHalfUp());
    EXPECT_EQ(-Money::fromCents(1), Money::fromRaw(-149).roundedToCentsHalfUp());
}

} // namespace
