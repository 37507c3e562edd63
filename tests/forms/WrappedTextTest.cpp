/*
 * Tests word wrapping and numbered line tokens for wrapped client text. WrapWords takes a text, a
 * width and a measuring function, and the test measures one unit per character so every width is a
 * character count. WrappedLineToken maps a token made of a prefix and a line number to one line of
 * already wrapped text.
 */
#include "forms/WrappedText.h"

#include <gtest/gtest.h>

namespace {

// A width of one unit a character.
double characters(const QString& text)
{
    return double(text.size());
}

} // namespace

TEST(WrapWords, BreaksBeforeTheWordThatOverflowsAndKeepsParagraphs)
{
    struct Case
    {
        const char* name;
        const char* text;
        double width;
        QStringList lines;
    };
    // Leading and trailing blanks go; a text of blanks only gives no lines; an empty line between
    // CRLF pairs stays as an empty entry; a word longer than the width is cut into pieces of that
    // width, "abcdefghijk" at 4 giving abcd, efgh and ijk.
    const Case cases[] = {
        {"empty", "   ", 10, {}},
        {"fits", "  one two  ", 10, {"one two"}},
        {"a break drops its blank", "one two three", 9, {"one two", "three"}},
        {"exactly the width", "abcd efghi", 10, {"abcd efghi"}},
        {"paragraphs stay", "one\r\n\r\ntwo", 10, {"one", "", "two"}},
        {"a word wider than the line", "abcdefghijk xy", 4, {"abcd", "efgh", "ijk", "xy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WrapWords(QString::fromLatin1(c.text), c.width, characters), c.lines);
    }
}

TEST(WrappedLineToken, NumberedLinesUpToTheMemosLinesAndEmptyBeyondTheText)
{
    // lines = 25 bounds the numbers accepted: ~INS25 is valid though only two lines were wrapped,
    // and gives an empty value.
    const TWrappedClientText memo{.tokenPrefix = "~INS", .lines = 25};
    const QStringList wrapped{"first", "second"};
    QString value = "x";
    EXPECT_TRUE(WrappedLineToken(memo, wrapped, "~INS2", value));
    EXPECT_EQ(value, "second");
    EXPECT_TRUE(WrappedLineToken(memo, wrapped, "~INS25", value));
    EXPECT_EQ(value, "");
    // Refused: a number past 25, zero, a leading zero, no number at all, and any other prefix.
    for (const char* other : {"~INS26", "~INS0", "~INS02", "~INS", "~IND.1", "~1"})
        EXPECT_FALSE(WrappedLineToken(memo, wrapped, QString::fromLatin1(other), value)) << other;
}
