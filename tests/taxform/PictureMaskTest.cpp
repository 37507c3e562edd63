/*
 * Checks that the regular expression PictureMaskPattern builds from a picture mask makes a
 * QRegularExpressionValidator accept, hold as intermediate or refuse typed text, one table row per
 * mask and text, and that an empty mask gives an empty pattern.
 */
#include "taxform/PictureMask.h"
#include "support/TestEnvironment.h"

#include <QRegularExpressionValidator>

namespace {

TEST(PictureMask, WhatCanBeTyped)
{
    struct Case
    {
        const char* name;
        const char* mask;
        const char* text;
        QValidator::State state;
    };
    // Intermediate means the text can still grow into an acceptable one: "12345" under the
    // nine-digit mask passes while typing, but a tenth digit or a letter is refused at once.
    const Case cases[] = {
        {"nine digits", "{*9#}", "123456789", QValidator::Acceptable},
        {"fewer digits while typing", "{*9#}", "12345", QValidator::Intermediate},
        {"a tenth digit", "{*9#}", "1234567890", QValidator::Invalid},
        {"a letter in a TIN", "{*9#}", "12a", QValidator::Invalid},
        {"one digit point", "#[#]", "7", QValidator::Acceptable},
        {"two digit point", "#[#]", "07", QValidator::Acceptable},
        {"three digits", "#[#]", "123", QValidator::Invalid},
        {"year of the nineties", "199[#],20{0[#],10}", "1995", QValidator::Acceptable},
        {"year 2010", "199[#],20{0[#],10}", "2010", QValidator::Acceptable},
        {"year 2011", "199[#],20{0[#],10}", "2011", QValidator::Invalid},
        {"mailer id of six", "{0,1,2,3,4,5,6,7,8}{#####},9{########}", "812345",
         QValidator::Acceptable},
        {"mailer id of nine", "{0,1,2,3,4,5,6,7,8}{#####},9{########}", "912345678",
         QValidator::Acceptable},
        {"literal after escape", "#;##", "1#2", QValidator::Acceptable},
        {"any repetition", "*#", "", QValidator::Acceptable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new validator for each case; validate takes the text and cursor by reference, so both
        // are local copies and the cursor starts at 0.
        QRegularExpressionValidator validator(QRegularExpression(PictureMaskPattern(c.mask)));
        QString text = c.text;
        int position = 0;
        EXPECT_EQ(c.state, validator.validate(text, position)) << PictureMaskPattern(c.mask);
    }
    // Checked apart from the table, which builds a validator from every mask.
    EXPECT_TRUE(PictureMaskPattern("").isEmpty());
}

} // namespace
