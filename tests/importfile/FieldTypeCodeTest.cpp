/*
 * Tests the one-letter field type codes that begin every import schema entry: the first character
 * of an entry is its code, the rest its caption, and each code has a hint text. The test checks
 * the count of codes, the split of an entry, what a null or unknown code gives, and the form of
 * the hints.
 */
#include "importfile/FieldTypeCode.h"

#include "support/TestEnvironment.h"

namespace {

TEST(FieldTypeCode, EntriesAndHints)
{
    EXPECT_EQ(16, FieldTypeCodes().size());
    EXPECT_EQ(QLatin1Char('c'), FieldTypeCodeOf(QStringLiteral("cBox 1 - IRA contributions")));
    EXPECT_EQ(QStringLiteral("Box 1 - IRA contributions"),
              FieldCaptionOf(QStringLiteral("cBox 1 - IRA contributions")));
    // An empty entry has no first character, so its code is a null QChar.
    EXPECT_TRUE(FieldTypeCodeOf(QString()).isNull());
    EXPECT_FALSE(IsFieldTypeCode(QLatin1Char('x')));
    EXPECT_FALSE(IsFieldTypeCode(QChar()));
    // Every hint except the Number code's begins with CRLF; the Number code's hint is empty.
    for (QChar code : FieldTypeCodes()) {
        const QString hint = FieldTypeHint(code);
        if (code == QLatin1Char(FieldTypeCode::Number))
            EXPECT_TRUE(hint.isEmpty());
        else
            EXPECT_TRUE(hint.startsWith(QStringLiteral("\r\n"))) << QString(code);
    }
    EXPECT_EQ(QStringLiteral("\r\n(Currency: Dollar signs and commas are acceptable)\r\n"
                             "Must not be negative."),
              FieldTypeHint(QLatin1Char('c')));
    EXPECT_TRUE(
        FieldTypeHint(QLatin1Char('g')).endsWith(QStringLiteral("\r\n9 = All other winnings")));
}

} // namespace
