#include "core/StringTable.h"
#include "core/MessageFormat.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The directives of the program's message texts ("%d", "%s", "%u", "%2:s", "%.3d" ...).
const QRegularExpression kDirective(QStringLiteral("%(?:\\d+:)?-?\\d*(?:\\.\\d+)?([dusxfngem])"));

// Every text of the string table that takes values formats through the one formatting routine:
// each directive takes its value and none is left for the user to read.
TEST(StringTable, EveryTextWithDirectivesFormatsWhole)
{
    int texts = 0;
    for (int id = 0; id <= 0xFFFF; ++id) {
        const QString text = LoadStr(id);
        if (text.isEmpty())
            continue;
        QVariantList args;
        for (const QRegularExpressionMatch& m : kDirective.globalMatch(text)) {
            const QChar type = m.captured(1).at(0);
            if (type == u'd' || type == u'u' || type == u'x')
                args << 7;
            else if (type == u's')
                args << QStringLiteral("WORD");
            else
                args << 1.5;
        }
        if (args.isEmpty())
            continue;
        ++texts;
        QString formatted;
        ASSERT_NO_THROW(formatted = FormatText(text, args)) << id;
        EXPECT_FALSE(formatted.contains(kDirective)) << id << ": " << formatted.toStdString();
    }
    EXPECT_GT(texts, 30);
}

TEST(StringTable, CountsReadAsNumbers)
{
    struct Case
    {
        const char* name;
        int id;
        QVariantList args;
        const char* expected;
    };
    const Case cases[] = {
        {"the verify run's record count", 144, {3}, "Total Records = 3"},
        {"the record label", 143, {12}, "ID # 12"},
        {"the print job's count", 1039, {2}, "Total returns printed for each designated form: 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.expected), FormatText(LoadStr(c.id), c.args)) << c.name;
}

} // namespace
