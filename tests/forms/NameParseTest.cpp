/*
 * Checks how TNameParse splits a full name into first, middle and last names by the chosen format,
 * using one table of cases, each run on a new parser. Each case sets the format, first, last and
 * full name in that order, then calls ParseFullName. Its result says whether the split is settled
 * (true) or left open (false). A second test checks the cleaned full name the parser keeps and the
 * format that Reset restores.
 */
#include "forms/w2/NameParse.h"

#include <gtest/gtest.h>

TEST(NameParseTest, FullNamesSplitByTheChosenFormat)
{
    struct Case
    {
        const char* name;
        TNameFormat format;
        const char* first;
        const char* last;
        const char* full;
        // The expected result of ParseFullName: false when no format is chosen, or when more than
        // three words make the last name uncertain.
        bool settled;
        const char* wantFirst;
        const char* wantMiddle;
        const char* wantLast;
    };
    const auto FML = TNameFormat::FirstMiddleLast;
    const auto LFM = TNameFormat::LastFirstMiddle;
    const auto None = TNameFormat::None;
    // For example, "ROSA MARIA DE LEON" under FirstMiddleLast gives ROSA as first, MARIA as middle
    // and "DE LEON" as the rest, and returns false; under LastFirstMiddle, "DE LA CRUZ JUAN P"
    // takes its last two words as first and middle.
    const Case cases[] = {
        {"first and last given: never parsed", None, "ANN", "LEE", "SOMEONE ELSE", true, "ANN", "",
         "LEE"},
        {"no full name", None, "ANN", "", "", true, "ANN", "", ""},
        {"no format chosen yet: the dialog asks", None, "", "", "ANN B LEE", false, "", "", ""},
        {"one word is the last name", FML, "", "", "CHER", true, "", "", "CHER"},
        {"first last", FML, "", "", "ANN LEE", true, "ANN", "", "LEE"},
        {"first middle last", FML, "", "", "ANN  B   LEE", true, "ANN", "B", "LEE"},
        {"four words: the rest is the last name, confirmed", FML, "", "", "ROSA MARIA DE LEON",
         false, "ROSA", "MARIA", "DE LEON"},
        {"last first", LFM, "", "", "LEE ANN", true, "ANN", "", "LEE"},
        {"comma and double blank", LFM, "", "", "GARCIA, ELENA R", true, "ELENA", "R", "GARCIA"},
        {"last first middle, more words", LFM, "", "", "DE LA CRUZ JUAN P", false, "JUAN", "P",
         "DE LA CRUZ"},
        {"a given first name alone is parsed again", LFM, "ANN", "", "LEE ANN B", true, "ANN", "B",
         "LEE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNameParse parse;
        // Reset runs even on the new parser, so every case starts from the state Reset leaves,
        // whose format is None as the second test shows.
        parse.Reset();
        parse.SetFormat(c.format);
        parse.SetFirstName(QString::fromLatin1(c.first));
        parse.SetLastName(QString::fromLatin1(c.last));
        parse.SetFullName(QString::fromLatin1(c.full));
        // Expected names compare as QLatin1String, so an empty C string expects an empty name.
        EXPECT_EQ(parse.ParseFullName(), c.settled);
        EXPECT_EQ(parse.FirstName(), QLatin1String(c.wantFirst));
        EXPECT_EQ(parse.MiddleName(), QLatin1String(c.wantMiddle));
        EXPECT_EQ(parse.LastName(), QLatin1String(c.wantLast));
    }
}

TEST(NameParseTest, TheCleanedFullNameIsWhatTheDialogShows)
{
    TNameParse parse;
    parse.SetFormat(TNameFormat::LastFirstMiddle);
    // The outer blanks, the comma and the double blank are dropped, so FullName afterwards holds
    // the single-blank form.
    parse.SetFullName(QStringLiteral(" GARCIA,  ELENA R "));
    EXPECT_TRUE(parse.ParseFullName());
    EXPECT_EQ(parse.FullName(), QStringLiteral("GARCIA ELENA R"));
    // Reset brings the format back to None, the state in which ParseFullName leaves the split
    // undecided.
    parse.Reset();
    EXPECT_EQ(parse.Format(), TNameFormat::None);
}
