/*
 * Checks how faces named in a Windows logical font map to installed Liberation families, and how
 * fontForLogFont turns an EmfLogFont's face, weight, slant and decorations into a QFont at a given
 * pixel size. The mapping is checked first by name alone, then against the family the font system
 * actually resolves, so a machine without those faces fails only the second test.
 */
#include "platform/emf/EmfFonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

struct FaceCase
{
    const char* face;
    const char* family;
};

// Each row pairs a stored face with the family substituteFontFamily must return: letter case and
// surrounding spaces are ignored, an empty face becomes the sans family, and faces without a
// mapping pass through unchanged.
const FaceCase kFaces[] = {
    {"Courier New", "Liberation Mono"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"arial", "Liberation Sans"}, // face names are not case-sensitive on Windows
    {" Courier New ", "Liberation Mono"},
    {"", "Liberation Sans"}, // the stock fonts and a logical font without a face
    {"Courier", "Courier"},  // only the three faces are mapped here
    {"ZORVTaxFont", "ZORVTaxFont"},
};

TEST(EmfFontsTest, WindowsFacesBecomeLiberationFaces)
{
    for (const FaceCase& c : kFaces) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(QString::fromLatin1(c.family), substituteFontFamily(QString::fromLatin1(c.face)));
    }
}

TEST(EmfFontsTest, SubstitutedFacesAreInstalled)
{
    for (const char* face : {"Courier New", "Arial", "Times New Roman"}) {
        EmfLogFont logFont;
        logFont.faceName = QString::fromLatin1(face);
        // QFontInfo reports the family the font system really picked, which matches the
        // substituted name only when that face is installed.
        const QFont font = fontForLogFont(logFont, 40);
        EXPECT_EQ(substituteFontFamily(logFont.faceName), QFontInfo(font).family())
            << face << ": fonts-liberation2 is needed";
    }
}

TEST(EmfFontsTest, LogicalFontAttributesCarryOver)
{
    EmfLogFont logFont;
    logFont.faceName = QStringLiteral("Times New Roman");
    // Weight 700 is the bold value of a logical font and must map to QFont::Bold.
    logFont.weight = 700;
    logFont.italic = true;
    logFont.underline = true;
    const QFont font = fontForLogFont(logFont, 25);
    // The pixel size passed to fontForLogFont is used as it is.
    EXPECT_EQ(25, font.pixelSize());
    EXPECT_EQ(QFont::Bold, font.weight());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    EXPECT_FALSE(font.kerning()) << "text output on Windows does not kern";

    logFont.weight = 0; // "don't care" is a normal weight
    EXPECT_EQ(QFont::Normal, fontForLogFont(logFont, 25).weight());
}

} // namespace
