/*
 * Tests the free functions that split, join and detect delimited source lines and that map
 * delimiter values to names and characters. The cases sit in tables, and each case's name is
 * streamed into its failure message.
 */
#include "rowlink/SourceText.h"

#include "support/TestEnvironment.h"

TEST(SourceText, SplitsALineAsTheMapperReadsIt)
{
    // One line split with one delimiter, and the fields expected back from it.
    struct Case
    {
        const char* name;
        SourceDelimiter delimiter;
        QString line;
        QStringList fields;
    };
    // U+00A0 is built from its code so the last case can show it turning into an ordinary blank
    // inside a field and being trimmed away when it stands alone.
    const QChar nbsp(0xA0);
    // An empty line gives no fields, but three blanks give one empty field. n delimiters give n +
    // 1 fields, so "||" yields three empty strings. A doubled quote inside quotes is kept as one
    // quote, while a"" "b outside quotes reads as ab.
    const Case cases[] = {
        {"quoted comma", SourceDelimiter::Comma, "\"a\",\"b,c\",d", {"a", "b,c", "d"}},
        {"empty middle field", SourceDelimiter::Comma, "a,,b", {"a", "", "b"}},
        {"empty line", SourceDelimiter::Comma, "", {}},
        {"three blanks", SourceDelimiter::Comma, "   ", {""}},
        {"n delimiters give n + 1", SourceDelimiter::Pipe, "||", {"", "", ""}},
        {"doubled quote kept as one",
         SourceDelimiter::Comma,
         "\"say \"\"hi\"\"\",x",
         {"say \"hi\"", "x"}},
        {"quoted doubled quote alone", SourceDelimiter::Comma, "\"\"\"\"", {"\""}},
        {"two quotes outside a value", SourceDelimiter::Comma, "a\"\"b", {"ab"}},
        {"fields trimmed", SourceDelimiter::Tab, " a \t b ", {"a", "b"}},
        {"tab inside quotes", SourceDelimiter::Tab, "\"a\tb\"\tc", {"a\tb", "c"}},
        {"comma is text with tabs", SourceDelimiter::Tab, "a,b\tc", {"a,b", "c"}},
        {"pipe", SourceDelimiter::Pipe, "1|\"x|y\"|3", {"1", "x|y", "3"}},
        {"none splits at tabs", SourceDelimiter::None, "a\tb,c", {"a", "b,c"}},
        {"non-breaking space",
         SourceDelimiter::Comma,
         QString("a") + nbsp + "b," + nbsp,
         {"a b", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitDelimitedLine(c.line, c.delimiter), c.fields) << c.name;
}

TEST(SourceText, DetectsTheDelimiterOfTheFirstLine)
{
    // The counts decide the result. "a\tb\tc,d" has two tabs to one comma, so Tab wins. A pipe
    // wins a tie with either rival, as "a|b|c,d,e" shows with two of each. Five tabs against five
    // commas keep the current choice, even None.
    struct Case
    {
        const char* name;
        QString line;
        SourceDelimiter current;
        SourceDelimiter chosen;
    };
    const Case cases[] = {
        {"nothing to count keeps", "abc", SourceDelimiter::Tab, SourceDelimiter::Tab},
        {"tabs win", "a\tb\tc,d", SourceDelimiter::None, SourceDelimiter::Tab},
        {"commas win", "a,b,c\td", SourceDelimiter::Tab, SourceDelimiter::Comma},
        {"pipes tie commas", "a|b|c,d,e", SourceDelimiter::Tab, SourceDelimiter::Pipe},
        {"pipes tie tabs", "a|b\tc", SourceDelimiter::Comma, SourceDelimiter::Pipe},
        {"tabs equal commas keep", "a,b,c,d,e,f\t\t\t\t\t", SourceDelimiter::Pipe,
         SourceDelimiter::Pipe},
        {"tabs equal commas keep none", "a,b\t", SourceDelimiter::None, SourceDelimiter::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectDelimiter(c.line, c.current), c.chosen) << c.name;
}

TEST(SourceText, AnEditedRecordSplitsBackToItsValues)
{
    // Each value holds something one of the delimiters must guard, such as a comma, quotes, a
    // pipe, a tab or nothing at all. Every delimiter, None included, must join and split them back
    // unchanged.
    const QStringList values = {"ACME, INC.", "say \"hi\"", "a|b", "tab\there", "", "plain"};
    for (SourceDelimiter d : {SourceDelimiter::Comma, SourceDelimiter::Tab, SourceDelimiter::Pipe,
                              SourceDelimiter::None})
        EXPECT_EQ(SplitDelimitedLine(JoinSourceLine(values, d), d), values) << int(d);
    // The comma text quotes a value with a comma or a blank, as the import file does.
    EXPECT_EQ(JoinSourceLine({"A,B", "C"}, SourceDelimiter::Comma), "\"A,B\",C");
    // With a pipe, a blank alone gets no quotes.
    EXPECT_EQ(JoinSourceLine({"A B", "C"}, SourceDelimiter::Pipe), "A B|C");
}

TEST(SourceText, DelimiterValuesAndNames)
{
    // 0 is Tab and 2 is Pipe, and 7 yields None. None still carries the tab character, which fits
    // the split case where None splits at tabs.
    EXPECT_EQ(DelimiterOfValue(0), SourceDelimiter::Tab);
    EXPECT_EQ(DelimiterOfValue(2), SourceDelimiter::Pipe);
    EXPECT_EQ(DelimiterOfValue(7), SourceDelimiter::None);
    EXPECT_EQ(DelimiterName(SourceDelimiter::Comma), "Comma");
    EXPECT_EQ(DelimiterChar(SourceDelimiter::None), QChar('\t'));
}
