#include "core/TextFileWriter.h"
#include "core/TextDecoder.h"

#include "support/QStringPrinting.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QByteArray written(const QStringList& lines)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TTextFileWriter writer(buffer);
    for (const QString& line : lines)
        EXPECT_TRUE(writer.writeLine(line));
    EXPECT_TRUE(writer.finish());
    return bytes;
}

} // namespace

// Text the code page holds goes out in it, byte for byte and without a mark; anything else in
// UTF-8, the code page lines before it too; each reads back as written, line by line or whole.
TEST(TextFileWriter, WritesTheCodePageWhereItHoldsTheTextAndUtf8Elsewhere)
{
    struct Case
    {
        const char* name;
        QStringList lines;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"ASCII", {"Jose,Nunez", "2"}, "Jose,Nunez\r\n2\r\n"},
        {"code page letters",
         {QStringLiteral("Jos\u00e9 N\u00fa\u00f1ez"), QStringLiteral("Zo\u00eb Bront\u00eb")},
         "Jos\xE9 N\xFA\xF1"
         "ez\r\nZo\xEB Bront\xEB\r\n"},
        {"a letter beyond the code page after code page lines",
         {"NAME", QStringLiteral("Jos\u00e9"), QStringLiteral("\u0141ukasz \u00d8ster")},
         "NAME\r\nJos\xC3\xA9\r\n\xC5\x81ukasz \xC3\x98ster\r\n"},
        {"code page lines after a letter beyond it",
         {QStringLiteral("Ji\u0159\u00ed"), QStringLiteral("Jos\u00e9")},
         "Ji\xC5\x99\xC3\xAD\r\nJos\xC3\xA9\r\n"},
        // Its code page bytes would read back as "é".
        {"code page letters that spell UTF-8",
         {QStringLiteral("\u00c3\u00a9")},
         "\xC3\x83\xC2\xA9\r\n"},
        {"an emoji", {QStringLiteral("Zo\u00eb \U0001F600")}, "Zo\xC3\xAB \xF0\x9F\x98\x80\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = written(c.lines);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(DecodeText(bytes), c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        EXPECT_EQ(TextFileBytes(c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
                  c.bytes);
    }
}

// A refused write is reported: at the line that goes out, or at the end for the lines held
// until then.
TEST(TextFileWriter, ReportsARefusedWrite)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly); // refuses every write
    TTextFileWriter ascii(buffer);
    EXPECT_FALSE(ascii.writeLine(QStringLiteral("Jose")));
    TTextFileWriter held(buffer);
    EXPECT_TRUE(held.writeLine(QStringLiteral("Jos\u00e9")));
    EXPECT_FALSE(held.finish());
    TTextFileWriter turned(buffer);
    EXPECT_TRUE(turned.writeLine(QStringLiteral("Jos\u00e9")));
    EXPECT_FALSE(turned.writeLine(QStringLiteral("\u0141ukasz")));
}
