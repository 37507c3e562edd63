/*
 * Checks PictureMatch, which says whether text fits a picture mask wholly, only as a prefix still
 * being typed, or not at all; PictureMaskPattern's result for the mask is printed when a case
 * fails. The cases use "#" for one digit, "[ ]" for optional parts, "{ }" for grouping and ","
 * between alternatives. A "*" with an optional count repeats, and ";" makes the next character
 * literal. An empty mask gives an empty pattern and accepts anything.
 */
#include "core/PictureMask.h"
#include "support/TestEnvironment.h"

namespace {

TEST(PictureMask, WhatCanBeTyped)
{
    struct Case
    {
        const char* name;
        const char* mask;
        const char* text;
        PictureFit fit;
    };
    const Case cases[] = {
        {"nine digits", "{*9#}", "123456789", PictureFit::Whole},
        {"fewer digits while typing", "{*9#}", "12345", PictureFit::Partial},
        {"a tenth digit", "{*9#}", "1234567890", PictureFit::None},
        {"a letter in a TIN", "{*9#}", "12a", PictureFit::None},
        {"one digit point", "#[#]", "7", PictureFit::Whole},
        {"two digit point", "#[#]", "07", PictureFit::Whole},
        {"three digits", "#[#]", "123", PictureFit::None},
        {"year of the nineties", "199[#],20{0[#],10}", "1995", PictureFit::Whole},
        {"year 2010", "199[#],20{0[#],10}", "2010", PictureFit::Whole},
        {"year 2011", "199[#],20{0[#],10}", "2011", PictureFit::None},
        {"mailer id of six", "{0,1,2,3,4,5,6,7,8}{#####},9{########}", "812345", PictureFit::Whole},
        {"mailer id of nine", "{0,1,2,3,4,5,6,7,8}{#####},9{########}", "912345678",
         PictureFit::Whole},
        {"literal after escape", "#;##", "1#2", PictureFit::Whole},
        {"any repetition", "*#", "", PictureFit::Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fit, PictureMatch(c.mask, c.text)) << PictureMaskPattern(c.mask);
    }
    EXPECT_TRUE(PictureMaskPattern("").isEmpty());
    EXPECT_EQ(PictureFit::Whole, PictureMatch("", "anything"));
}

} // namespace
