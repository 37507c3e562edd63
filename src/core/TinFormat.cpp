/*
 * Formats taxpayer identification numbers (TINs), city-state-ZIP lines and phone numbers for
 * screens and print, and checks a TIN's shape. EIN and SSN values share one dashing helper, and
 * the type "N/A" gives empty text both when displayed and when masked. The city lines all go
 * through FormatCityStateZip, whose width decides whether the ZIP extension is kept, kept without
 * its dash, or dropped. The fixed-width wrappers only pass a width, except the 32-wide one, which
 * first shortens the city.
 */
#include "TinFormat.h"

#include "TextFields.h"

namespace {
// The text is brought to nine characters with ZeroPadLeft before it is cut. For a nine-digit EIN
// "123456789" this gives "12-3456789"; for every other type it gives the SSN pattern
// "123-45-6789".
QString dashed(const QString& tinType, const QString& tin)
{
    const QString nine = ZeroPadLeft(9, tin);
    if (tinType == QLatin1String("EIN"))
        return nine.left(2) + QLatin1Char('-') + nine.mid(2);
    return nine.left(3) + QLatin1Char('-') + nine.mid(3, 2) + QLatin1Char('-') + nine.mid(5);
}
} // namespace

QString FormatTIN(const QString& tinType, const QString& tin, bool raw)
{
    // Raw output and a blank TIN come back unchanged, blanks included. A type other than EIN, SSN
    // or "N/A" also comes back as is.
    if (raw || TrimText(tin).isEmpty())
        return tin;
    if (tinType == QLatin1String("EIN") || tinType == QLatin1String("SSN"))
        return dashed(tinType, tin);
    if (tinType == QLatin1String("N/A"))
        return QString();
    return tin;
}

QString MaskTIN(const QString& tinType, const QString& tin, bool raw)
{
    // Unlike FormatTIN, raw does not skip the type checks: "N/A" still gives empty text, and raw
    // only leaves out the dashes.
    if (TrimText(tin).isEmpty())
        return tin;
    if (tinType == QLatin1String("N/A"))
        return QString();
    if (tinType == QLatin1String("EIN"))
        return raw ? tin : dashed(tinType, tin);
    if (tinType == QLatin1String("SSN")) {
        // Only the last four of the nine characters stay visible: SSN "123456789" becomes
        // "XXX-XX-6789", or "XXXXX6789" when raw.
        const QString lastFour = ZeroPadLeft(9, tin).mid(5);
        return raw ? QStringLiteral("XXXXX") + lastFour : QStringLiteral("XXX-XX-") + lastFour;
    }
    return tin;
}

QString FormatTINForPrint(const QString& tinType, const QString& tin, bool allowBlank,
                          bool appliedFor, bool raw)
{
    // Raw returns the TIN even when it is empty, so no placeholder is printed.
    if (raw)
        return tin;
    QString result;
    // Only a non-empty EIN or SSN is dashed. Any other type, or an empty TIN, leaves the result
    // empty for the placeholder step below.
    if (!tin.isEmpty() && (tinType == QLatin1String("EIN") || tinType == QLatin1String("SSN")))
        result = dashed(tinType, tin);
    // For example, an empty SSN with allowBlank false prints "000-00-0000", or "APPLIED FOR" when
    // appliedFor is set.
    if (result.isEmpty() && !allowBlank)
        result = appliedFor ? QStringLiteral("APPLIED FOR") : QStringLiteral("000-00-0000");
    return result;
}

bool IsInvalidTIN(const QString& tin)
{
    // Only the first nine trimmed characters are checked. Some characters but fewer than nine is
    // invalid, and any non-digit among them is invalid. A blank TIN passes every test and counts
    // as valid. "123456789abc" is also valid, because only its first nine characters are read.
    const QString first = TrimText(tin).left(9);
    if (!first.isEmpty() && first.size() < 9)
        return true;
    for (QChar ch : first)
        if (ch.unicode() < '0' || ch.unicode() > '9')
            return true;
    // The untrimmed TIN is then compared with nine copies of one digit, so "000000000" and
    // "999999999" are invalid.
    for (char digit = '0'; digit <= '9'; ++digit)
        if (tin == QString(9, QLatin1Char(digit)))
            return true;
    return false;
}

QString FormatCityStateZip(const QString& cityIn, const QString& stateIn, const QString& zipIn,
                           const QString& extIn, int width)
{
    const QString city = TrimText(cityIn);
    const QString state = TrimText(stateIn);
    const QString zip = TrimText(zipIn);
    const QString ext = TrimText(extIn);
    // The base is the city, then " state" when there is a state, then always " zip". The
    // extension's "-" is added only when there is a state; without one, the extension follows the
    // ZIP directly.
    QString base = city;
    if (!state.isEmpty())
        base += QLatin1Char(' ') + state;
    base += QLatin1Char(' ') + zip;
    QString full = base;
    if (!ext.isEmpty())
        full += (state.isEmpty() ? QString() : QStringLiteral("-")) + ext;
    // A width of zero or below means no limit, which is how CityStateZipFull keeps the whole line.
    if (width <= 0 || full.size() <= width)
        return full;
    // When the line is one character too long, the dash is dropped rather than the extension:
    // width 32 with "... ST 12345-6789" at 33 characters gives "... ST 123456789".
    if (full.size() == width + 1 && !ext.isEmpty())
        return base + ext;
    // Otherwise the extension is dropped entirely.
    return base;
}

QString CityStateZip32(const QString& cityIn, const QString& state, const QString& zip,
                       const QString& extIn)
{
    QString city = TrimText(cityIn);
    const QString ext = TrimText(extIn);
    // The line is estimated as city plus extension plus its dash plus 10 for state, ZIP and
    // spaces. A city of 20 with an extension of 4 gives 20+4+1+10 = 35, so the city is cut to
    // 20-35+32 = 17 characters.
    const int sum = int(ext.size() + city.size()) + (ext.isEmpty() ? 0 : 1) + 10;
    if (sum > 32)
        city = TakeLeft(city, int(city.size()) - sum + 32);
    return FormatCityStateZip(city, state, zip, ext, 32);
}

QString CityStateZip40(const QString& city, const QString& state, const QString& zip,
                       const QString& ext)
{
    return FormatCityStateZip(city, state, zip, ext, 40);
}

QString CityStateZip37(const QString& city, const QString& state, const QString& zip,
                       const QString& ext)
{
    return FormatCityStateZip(city, state, zip, ext, 37);
}

QString CityStateZipFull(const QString& city, const QString& state, const QString& zip,
                         const QString& ext)
{
    return FormatCityStateZip(city, state, zip, ext, 0);
}

QString FormatPhoneForPrint(const QString& phone)
{
    QString text = TrimText(phone);
    // Twelve characters: the fourth is turned into a space, so "555-555-1212" becomes "555
    // 555-1212".
    if (text.size() == 12) {
        text[3] = QLatin1Char(' ');
        return text;
    }
    // Fourteen characters: the first is removed, then the one that was fifth. "(555) 555-1212"
    // becomes "555) 555-1212", then "555 555-1212".
    if (text.size() == 14) {
        text.remove(0, 1);
        text.remove(3, 1);
        return text;
    }
    return BlankPadLeft(12, text);
}

QString FormatPhoneDigits(const QString& digits)
{
    // Seven digits give "555-1212" and ten give "555-555-1212". Digits beyond ten follow a slash:
    // "55555512129" gives "555-555-1212/9". Eight or nine digits come back unchanged.
    if (digits.size() == 7)
        return digits.left(3) + QLatin1Char('-') + digits.mid(3);
    if (digits.size() >= 10) {
        QString text = digits.left(3) + QLatin1Char('-') + digits.mid(3, 3) + QLatin1Char('-') +
                       digits.mid(6, 4);
        if (digits.size() > 10)
            text += QLatin1Char('/') + digits.mid(10);
        return text;
    }
    return digits;
}

qint64 TinHashValue(const QString& tin)
{
    bool ok = false;
    // Only surrounding whitespace is trimmed. A dashed TIN such as "12-3456789" does not parse and
    // so hashes as 0, the same as "0".
    const qint64 value = tin.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}
