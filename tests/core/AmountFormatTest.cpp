/*
 * Tests amount formatting with picture strings. FormatFloat fills every digit of the picture,
 * while FormatPictureAmount turns leading zeros and their separators into spaces. The FormatAmount
 * family applies the SuppressZero preference held in the shared app context. m parses decimal text
 * into Money and fails the test on bad input.
 */
#include "core/AmountFormat.h"
#include "core/AppContext.h"

#include <gtest/gtest.h>

namespace {

Money m(const char* text)
{
    Money value;
    EXPECT_TRUE(Money::parse(QString::fromLatin1(text), value)) << text;
    return value;
}

struct PictureCase
{
    const char* name;
    const char* picture;
    const char* amount;
    const char* formatted;
    const char* blanked;
};

TEST(AmountFormat, PicturesWithAndWithoutNegativeSection)
{
    // The part after the semicolon formats negatives; without it, a minus sign is put in front.
    // Halves round away from zero, and blanking even turns the zero before the point into a space,
    // as in " .01".
    const PictureCase cases[] = {
        {"plain", "0000000000.00;(00000000.00)", "1234.5", "0000001234.50", "      1234.50"},
        {"negative section", "0000000000.00;(00000000.00)", "-12.3", "(00000012.30)",
         "(      12.30)"},
        {"zero keeps 0.00", "0000000000.00;(00000000.00)", "0", "0000000000.00", "         0.00"},
        {"half away from zero", "0.00", "0.005", "0.01", " .01"},
        {"negative half away", "0.00", "-0.005", "-0.01", "- .01"},
        {"thousands", "#,##0.00", "1234567.891", "1,234,567.89", "1,234,567.89"},
        {"small with thousands", "0,000,000.00", "12", "0,000,012.00", "       12.00"},
        {"whole dollars", "000000", "42.6", "000043", "    43"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.picture), m(c.amount)),
                  QString::fromLatin1(c.formatted));
        EXPECT_EQ(FormatPictureAmount(QString::fromLatin1(c.picture), m(c.amount)),
                  QString::fromLatin1(c.blanked));
    }
}

TEST(AmountFormat, ZeroFollowsSuppressZeroAndForce)
{
    const QString picture = QStringLiteral("00000000.00;(000000.00)");
    // SuppressZero turns a zero amount into an empty string, unless the amount is forced or paired
    // with a non-zero amount.
    ctx().prefs.SuppressZero = true;
    EXPECT_EQ(FormatAmount(picture, Money()), QString());
    EXPECT_EQ(FormatAmountIf(picture, true, Money()), QStringLiteral("       0.00"));
    EXPECT_EQ(FormatAmountPair(picture, Money(), m("3")), QStringLiteral("       0.00"));
    EXPECT_EQ(FormatAmountPair(picture, Money(), Money()), QString());
    ctx().prefs.SuppressZero = false;
    EXPECT_EQ(FormatAmount(picture, Money()), QStringLiteral("       0.00"));
    // Ends with the preference set again, as the first assignment in this test made it.
    ctx().prefs.SuppressZero = true;
}

} // namespace
