#include "core/TextDecoder.h"

#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

// Each valid UTF-8 sequence beyond ASCII reads as UTF-8, every other byte as a code page byte:
// valid UTF-8 and 8-bit text read alike either way, a file that mixes them with every character as
// written. Every case holds whole, cut in two anywhere, and handed over a byte at a time.
TEST(TextDecoder, EachSequenceAsUtf8AndEveryOtherByteInTheCodePage)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString text;
        bool holdsUtf8; // a valid sequence beyond ASCII
    };
    const Case cases[] = {
        {"UTF-8 without the mark",
         "Jos\xC3\xA9,N\xC3\xBA\xC3\xB1"
         "ez\r\n",
         QStringLiteral("Jos\u00e9,N\u00fa\u00f1ez\r\n"), true},
        // The readers step over a file's mark; the decoder reads what it is given.
        {"the mark before ASCII", "\xEF\xBB\xBFJose\r\n", QStringLiteral("\ufeffJose\r\n"), true},
        {"the mark alone", "\xEF\xBB\xBF", QStringLiteral("\ufeff"), true},
        {"the mark before a code page byte", "\xEF\xBB\xBFJos\xE9",
         QStringLiteral("\ufeffJos\u00e9"), true},
        {"the Windows code page",
         "Jos\xE9,N\xFA\xF1"
         "ez\r\n",
         QStringLiteral("Jos\u00e9,N\u00fa\u00f1ez\r\n"), false},
        {"the code page's bytes 0x80-0x9F, one it leaves undefined",
         "O\x92"
         "Brien \x8Aimek \x80 \x81",
         QStringLiteral("O\u2019Brien \u0160imek \u20ac \u0081"), false},
        {"ASCII only", "Jose,Nunez\r\n", QStringLiteral("Jose,Nunez\r\n"), false},
        {"empty", "", QString(), false},
        {"one code page line after UTF-8", "Jos\xC3\xA9\r\nZo\xEB\r\n",
         QStringLiteral("Jos\u00e9\r\nZo\u00eb\r\n"), true},
        {"a code page byte before UTF-8 in one line", "M\xFCller \xC5\x81ukasz Ji\xC5\x99\xC3\xAD",
         QStringLiteral("M\u00fcller \u0141ukasz Ji\u0159\u00ed"), true},
        {"a beyond-ASCII character after a long ASCII run",
         QByteArray(37, 'a') + "\xC3\xA9" + QByteArray(9, 'b'),
         QString(37, QLatin1Char('a')) + QStringLiteral("\u00e9") + QString(9, QLatin1Char('b')),
         true},
        {"a code page byte after a long ASCII run", QByteArray(40, 'a') + "\xE9",
         QString(40, QLatin1Char('a')) + QStringLiteral("\u00e9"), false},
        {"four bytes", "\xF0\x9F\x98\x80", QStringLiteral("\U0001F600"), true},
        {"the last three-byte form below the surrogates", "\xED\x9F\xBF", QStringLiteral("\ud7ff"),
         true},
        {"the last code point", "\xF4\x8F\xBF\xBF", QStringLiteral("\U0010FFFF"), true},
        {"an overlong two-byte form", "\xC0\xAF", QStringLiteral("\u00c0\u00af"), false},
        {"an overlong three-byte form", "\xE0\x80\xAF", QStringLiteral("\u00e0\u20ac\u00af"),
         false},
        {"an overlong four-byte form", "\xF0\x80\x80\xAF",
         QStringLiteral("\u00f0\u20ac\u20ac\u00af"), false},
        {"a surrogate", "\xED\xA0\x80", QStringLiteral("\u00ed\u00a0\u20ac"), false},
        {"above the last code point", "\xF4\x90\x80\x80",
         QStringLiteral("\u00f4\u0090\u20ac\u20ac"), false},
        {"a lead byte no form has", "\xF8\x88\x80\x80\x80",
         QStringLiteral("\u00f8\u02c6\u20ac\u20ac\u20ac"), false},
        {"a continuation byte alone", "a\xA9", QStringLiteral("a\u00a9"), false},
        {"a character cut off at the end", "Jos\xC3", QStringLiteral("Jos\u00c3"), false},
        {"four bytes cut off at the end", "\xF0\x9F\x98", QStringLiteral("\u00f0\u0178\u02dc"),
         false},
        {"a character cut by a line end", "Jos\xC3\r\n\xA9", QStringLiteral("Jos\u00c3\r\n\u00a9"),
         false},
        {"a sequence broken by a byte that begins one", "\xC3\xC3\xA9",
         QStringLiteral("\u00c3\u00e9"), true},
        {"a three-byte sequence broken after two",
         "\xE2\x80"
         "A\xE2\x80\x99",
         QStringLiteral("\u00e2\u20ac"
                        "A\u2019"),
         true},
        {"the mark cut off", "\xEF\xBB", QStringLiteral("\u00ef\u00bb"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeText(c.bytes), c.text);
        EXPECT_EQ(HoldsUtf8Sequence(c.bytes), c.holdsUtf8);
        for (qsizetype cut = 0; cut <= c.bytes.size(); ++cut) {
            QString text = QStringLiteral("before ");
            TTextDecoder decoder;
            decoder.append(text, QByteArrayView(c.bytes).first(cut));
            decoder.append(text, QByteArrayView(c.bytes).sliced(cut));
            decoder.finish(text);
            EXPECT_EQ(text, QStringLiteral("before ") + c.text) << "cut after " << cut;
        }
        QString text;
        TTextDecoder decoder;
        for (const char byte : c.bytes)
            decoder.append(text, QByteArrayView(&byte, 1));
        decoder.finish(text);
        EXPECT_EQ(text, c.text) << "a byte at a time";
    }
}

// A file the program wrote for itself is in one encoding whole, so it is decided as a whole: a
// pair of code page characters whose bytes form a UTF-8 sequence reads as the two characters
// when any other byte of the file is no UTF-8.
TEST(OwnFileDecoder, AFileIsReadWholeInOneEncoding)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool utf8;
        QString text;
    };
    const Case cases[] = {
        {"UTF-8", "Jos\xC3\xA9\r\n\xC5\x81ukasz\r\n", true,
         QStringLiteral("Jos\u00e9\r\n\u0141ukasz\r\n")},
        {"ASCII", "Jose\r\n", true, QStringLiteral("Jose\r\n")},
        {"empty", "", true, QString()},
        {"the code page with pairs that form UTF-8",
         "REN\xC9\x92S CAF\xC9\r\nM\xCD\x8A"
         "A\r\n",
         false, QStringLiteral("REN\u00c9\u2019S CAF\u00c9\r\nM\u00cd\u0160A\r\n")},
        {"a UTF-8 sequence and a code page byte", "\xC5\x81ukasz Zo\xEB", false,
         QStringLiteral("\u00c5\u0081ukasz Zo\u00eb")},
        {"a sequence cut off at the end", "Jos\xC3\xA9 Jos\xC3", false,
         QStringLiteral("Jos\u00c3\u00a9 Jos\u00c3")},
        {"an overlong form", "\xC0\xAF", false, QStringLiteral("\u00c0\u00af")},
        {"a surrogate", "\xED\xA0\x80", false, QStringLiteral("\u00ed\u00a0\u20ac")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.utf8);
        EXPECT_EQ(DecodeOwnFile(c.bytes), c.text);
        const TOwnFileDecoder decoder(c.bytes);
        QString byLines;
        for (const QByteArray& line : c.bytes.split('\n'))
            byLines += decoder.decode(line) + '\n';
        byLines.chop(1);
        EXPECT_EQ(byLines, c.text) << "line by line";
    }
}
