/*
 * Tests IsUtf8Text in its three forms: over a whole byte view, over pieces handed out by a
 * callback, and over a device from its current position. Each case is checked whole and split into
 * two pieces at every cut. It is also read from a buffer whose first two bytes are not UTF-8, and
 * the device must come back to where it started with all its bytes still readable.
 */
#include "core/AnsiCodePage.h"

#include <QBuffer>
#include <gtest/gtest.h>

// Which files read as UTF-8: the mark, or valid UTF-8 with a character beyond ASCII. Every
// case holds whole, in any two pieces, and from where a device stands.
TEST(TextFileEncoding, Utf8OnlyWhereEveryByteReadsSoAndOneCharacterIsBeyondAscii)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool utf8;
    };
    // A leading mark decides the answer on its own, even before refused bytes. Without a mark,
    // pure ASCII and empty input are refused.
    const Case cases[] = {
        {"UTF-8 without the mark",
         "Jos\xC3\xA9,N\xC3\xBA\xC3\xB1"
         "ez\r\n",
         true},
        {"the mark before ASCII", "\xEF\xBB\xBFJose\r\n", true},
        {"the mark alone", "\xEF\xBB\xBF", true},
        {"the mark before bytes UTF-8 refuses", "\xEF\xBB\xBFJos\xE9", true},
        {"the Windows code page",
         "Jos\xE9,N\xFA\xF1"
         "ez\r\n",
         false},
        {"ASCII only", "Jose,Nunez\r\n", false},
        {"empty", "", false},
        {"one refused byte after UTF-8", "Jos\xC3\xA9\r\nZo\xEB\r\n", false},
        {"a beyond-ASCII character after a long ASCII run",
         QByteArray(37, 'a') + "\xC3\xA9" + QByteArray(9, 'b'), true},
        {"a refused byte after a long ASCII run", QByteArray(40, 'a') + "\xE9", false},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"the last three-byte form below the surrogates", "\xED\x9F\xBF", true},
        {"the last code point", "\xF4\x8F\xBF\xBF", true},
        {"an overlong two-byte form", "\xC0\xAF", false},
        {"an overlong three-byte form", "\xE0\x80\xAF", false},
        {"an overlong four-byte form", "\xF0\x80\x80\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"above the last code point", "\xF4\x90\x80\x80", false},
        {"a lead byte no form has", "\xF8\x88\x80\x80\x80", false},
        {"a continuation byte alone", "a\xA9", false},
        {"a character cut off at the end", "Jos\xC3", false},
        {"a character cut by a line end", "Jos\xC3\r\n\xA9", false},
        {"the mark cut off", "\xEF\xBB", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsUtf8Text(QByteArrayView(c.bytes)), c.utf8);
        // Cuts run from 0 to the full size, so at either end one piece is empty, and a cut can
        // fall inside a character or the mark.
        for (qsizetype cut = 0; cut <= c.bytes.size(); ++cut) {
            const QByteArrayView pieces[] = {QByteArrayView(c.bytes).first(cut),
                                             QByteArrayView(c.bytes).sliced(cut)};
            std::size_t given = 0;
            // The callback hands out the two pieces in order, then returns false to report there
            // is no more input.
            EXPECT_EQ(IsUtf8Text([&](QByteArrayView& piece) {
                          if (given == std::size(pieces))
                              return false;
                          piece = pieces[given++];
                          return true;
                      }),
                      c.utf8)
                << "cut after " << cut;
        }
        // Read from where the device stands, after bytes UTF-8 refuses, and left there.
        QByteArray bytes = "\xE9\xE9" + c.bytes;
        QBuffer device(&bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        // Starting past the two refused bytes shows that they are not read.
        ASSERT_TRUE(device.seek(2));
        EXPECT_EQ(IsUtf8Text(device), c.utf8);
        // The check must put the device back where it stood, leaving its data for the caller.
        EXPECT_EQ(device.pos(), 2);
        EXPECT_EQ(device.readAll(), c.bytes);
    }
}
