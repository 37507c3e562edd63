/*
 * Turns Windows face names into families installed here and builds a QFont from a logical font.
 * substituteFontFamily trims the name, gives the default family for an empty name and otherwise
 * looks it up case-insensitively in the substitution table; fontForLogFont passes that family into
 * the QFont along with a size of at least one pixel.
 */
#include "EmfFonts.h"

namespace {
struct Substitute
{
    const char* windowsFace;
    const char* family;
};
constexpr Substitute kSubstitutes[] = {
    {"Courier New", "Liberation Mono"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
};
// The face of the stock fonts and of a logical font without a face name.
constexpr char kDefaultFamily[] = "Liberation Sans";
} // namespace

QString substituteFontFamily(const QString& windowsFace)
{
    const QString face = windowsFace.trimmed();
    if (face.isEmpty())
        return QString::fromLatin1(kDefaultFamily);
    for (const Substitute& s : kSubstitutes) {
        if (face.compare(QLatin1String(s.windowsFace), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.family);
    }
    return face;
}

QFont fontForLogFont(const EmfLogFont& logFont, int pixelSize)
{
    QFont font(substituteFontFamily(logFont.faceName));
    font.setPixelSize(qMax(1, pixelSize));
    // A weight of 0 means the default and is taken as 400. Any other weight is held within
    // 1..1000, so 1200 becomes 1000.
    font.setWeight(QFont::Weight(qBound(1, logFont.weight == 0 ? 400 : logFont.weight, 1000)));
    font.setItalic(logFont.italic);
    font.setUnderline(logFont.underline);
    font.setStrikeOut(logFont.strikeOut);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
