/*
 * Checks the taxpayer-number helpers: formatting and masking by number type, print forms with
 * their placeholders, validity checks, city-state-ZIP lines fitted to a width, and phone number
 * layouts. Formatting and masking share one signature, so a single case table drives both.
 */
#include "core/TinFormat.h"
#include "support/TestEnvironment.h"

namespace {

TEST(TinFormat, FormatAndMask)
{
    struct Case
    {
        const char* name;
        // Holds FormatTIN or MaskTIN. The final flag asks for the value without dashes.
        QString (*format)(const QString&, const QString&, bool);
        const char* type;
        const char* tin;
        bool raw;
        const char* expected;
    };
    // An SSN is dashed 3-2-4 and zero-filled on the left to nine digits, and an EIN is dashed 2-7.
    // An N/A type gives an empty string, while an unknown type or a blank value comes back
    // unchanged. Masking hides all but the last four SSN digits, even when only four were stored,
    // and never masks an EIN.
    const Case cases[] = {
        {"SSN dashed", FormatTIN, "SSN", "123456789", false, "123-45-6789"},
        {"SSN zero-filled", FormatTIN, "SSN", "23456789", false, "023-45-6789"},
        {"EIN dashed", FormatTIN, "EIN", "123456789", false, "12-3456789"},
        {"raw as stored", FormatTIN, "SSN", "123456789", true, "123456789"},
        {"N/A empty", FormatTIN, "N/A", "123456789", false, ""},
        {"unknown type unchanged", FormatTIN, "XYZ", "123456789", false, "123456789"},
        {"blank unchanged", FormatTIN, "SSN", "  ", false, "  "},
        {"mask SSN", MaskTIN, "SSN", "123456789", false, "XXX-XX-6789"},
        {"mask SSN raw", MaskTIN, "SSN", "123456789", true, "XXXXX6789"},
        {"mask SSN short", MaskTIN, "SSN", "6789", false, "XXX-XX-6789"},
        {"EIN never masked", MaskTIN, "EIN", "123456789", false, "12-3456789"},
        {"EIN raw", MaskTIN, "EIN", "123456789", true, "123456789"},
        {"mask N/A", MaskTIN, "N/A", "123456789", false, ""},
        {"mask blank", MaskTIN, "SSN", "", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.expected),
                  c.format(QString::fromLatin1(c.type), QString::fromLatin1(c.tin), c.raw))
            << c.name;
}

TEST(TinFormat, FormatForPrint)
{
    // An empty SSN prints as all zeros, and an N/A type prints zeros too. The fourth argument
    // replaces this with APPLIED FOR. Setting the third or the last argument gives an empty string
    // instead.
    EXPECT_EQ(QStringLiteral("000-00-0000"),
              FormatTINForPrint("SSN", QString(), false, false, false));
    EXPECT_EQ(QStringLiteral("APPLIED FOR"),
              FormatTINForPrint("SSN", QString(), false, true, false));
    EXPECT_EQ(QString(), FormatTINForPrint("SSN", QString(), true, false, false));
    EXPECT_EQ(QStringLiteral("12-3456789"),
              FormatTINForPrint("EIN", "123456789", false, false, false));
    EXPECT_EQ(QStringLiteral("000-00-0000"),
              FormatTINForPrint("N/A", "123456789", false, false, false));
    EXPECT_EQ(QString(), FormatTINForPrint("SSN", QString(), false, false, true)) << "raw";
}

TEST(TinFormat, InvalidTIN)
{
    struct Case
    {
        const char* tin;
        bool invalid;
    };
    // Empty or blank text is not flagged. Eight digits, a repeated single digit, a dash or a
    // letter are flagged. Ten digits and a leading blank before nine digits are not.
    const Case cases[] = {
        {"", false},           {"   ", false},      {"123456789", false}, {"12345678", true},
        {"111111111", true},   {"000000000", true}, {"123-45678", true},  {"1234567890", false},
        {" 123456789", false}, {"12345678X", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.invalid, IsInvalidTIN(QString::fromLatin1(c.tin))) << c.tin;
}

TEST(TinFormat, CityLines)
{
    const QString full = QStringLiteral("Springfield IL 62701-1234");
    // A width of 0 means no limit, and the city is trimmed. When the line is one character too
    // long, the ZIP hyphen is dropped. When it is two too long, the ZIP+4 is dropped. The city,
    // state and ZIP base line is never cut, even when it exceeds the width.
    EXPECT_EQ(full, FormatCityStateZip("Springfield", "IL", "62701", "1234", 0));
    EXPECT_EQ(full, FormatCityStateZip(" Springfield ", "IL", "62701", "1234", int(full.size())));
    EXPECT_EQ(QStringLiteral("Springfield IL 627011234"),
              FormatCityStateZip("Springfield", "IL", "62701", "1234", int(full.size()) - 1));
    EXPECT_EQ(QStringLiteral("Springfield IL 62701"),
              FormatCityStateZip("Springfield", "IL", "62701", "1234", int(full.size()) - 2));
    // With no state, the city is followed directly by the ZIP and its extension, joined without a
    // hyphen.
    EXPECT_EQ(QStringLiteral("Toronto M5V1234"),
              FormatCityStateZip("Toronto", "", "M5V", "1234", 0));
    EXPECT_EQ(QStringLiteral("A VERY LONG CITY NAME THAT IS LONG XX 12345"),
              FormatCityStateZip("A VERY LONG CITY NAME THAT IS LONG", "XX", "12345", "", 10))
        << "the base line is never cut";

    const QString city40 = QString(40, QLatin1Char('C'));
    // A 40-character city is cut so the whole line is 31 characters, while the state and full
    // ZIP+4 stay intact at the end.
    const QString line = CityStateZip32(city40, "CA", "90210", "1234");
    EXPECT_EQ(31, line.size());
    EXPECT_TRUE(line.endsWith(QStringLiteral(" CA 90210-1234")));
    EXPECT_EQ(QStringLiteral("Reno NV 89501"), CityStateZip32("Reno", "NV", "89501", ""));
    EXPECT_EQ(CityStateZip40("Reno", "NV", "89501", "1"),
              FormatCityStateZip("Reno", "NV", "89501", "1", 40));
}

TEST(TinFormat, Phones)
{
    // Dashed or parenthesized ten-digit phones print as area code, blank, then 3-4. A bare
    // ten-digit value is right-aligned in twelve places without dashes.
    EXPECT_EQ(QStringLiteral("555 123-4567"), FormatPhoneForPrint("555-123-4567"));
    EXPECT_EQ(QStringLiteral("555 123-4567"), FormatPhoneForPrint("(555) 123-4567"));
    EXPECT_EQ(QStringLiteral("  5551234567"), FormatPhoneForPrint("5551234567"));
    // Seven digits are grouped 3-4, ten digits 3-3-4, and twelve digits add the last two after a
    // slash. Other lengths come back as given.
    EXPECT_EQ(QStringLiteral("123-4567"), FormatPhoneDigits("1234567"));
    EXPECT_EQ(QStringLiteral("555-123-4567"), FormatPhoneDigits("5551234567"));
    EXPECT_EQ(QStringLiteral("555-123-4567/89"), FormatPhoneDigits("555123456789"));
    EXPECT_EQ(QStringLiteral("12345"), FormatPhoneDigits("12345"));
}

} // namespace
