/*
 * Shares text routines among the record writers, importers and entry windows: trimming, padding
 * and cutting fields to fixed widths, small edits of typed names and amounts, conversion of any
 * text to the printable ASCII of agency files and raw printer jobs, money fields, CSV splitting
 * and the byte shift of backup files. The functions keep no state between calls. The blank-padding
 * cuts go through TakeLeft and TakeRight so that a surrogate pair stays whole. Every ASCII
 * conversion ends in AgencyAscii, which looks a character up in a sorted table first and falls
 * back on its Unicode decomposition.
 */
#include "TextFields.h"

#include "AnsiCodePage.h"
#include "Exceptions.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {
bool isTrimmed(QChar ch)
{
    // Control characters and the space count as trimmable; the no-break space U+00A0 does not,
    // which is why SplitCSV and ReplaceNbsp treat it on their own.
    return ch.unicode() <= 0x20;
}

bool isAsciiLower(QChar ch)
{
    return ch.unicode() >= 'a' && ch.unicode() <= 'z';
}

bool isAsciiDigit(QChar ch)
{
    return ch.unicode() >= '0' && ch.unicode() <= '9';
}
} // namespace

QString TrimText(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Leading units are cut first, then trailing ones, and end never passes start, so a text of
    // blanks alone gives an empty string.
    while (start < end && isTrimmed(text.at(start)))
        ++start;
    while (end > start && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString RepeatChar(QChar ch, int n)
{
    return n > 0 ? QString(n, ch) : QString();
}

QString Blanks(int n)
{
    return RepeatChar(QLatin1Char(' '), n);
}

QString Zeros(int n)
{
    return RepeatChar(QLatin1Char('0'), n);
}

bool DropLoneSurrogates(QString& text, int* cursor)
{
    // A text without a lone half is returned untouched and reported as false.
    if (text.isValidUtf16())
        return false;
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A high half followed by a low half is a whole character and is copied as a pair,
        // skipping the low half on the next step.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept += ch;
            kept += text.at(++i);
        } else if (ch.isSurrogate()) {
            // The cursor moves back only for a dropped unit in front of it: for "a", a lone high
            // half, "b" with the cursor at 3, the half is dropped when kept holds one unit, 3 > 1,
            // so the cursor becomes 2 at the end of "ab"; a cursor at 1 stays.
            if (cursor && *cursor > kept.size())
                --*cursor;
        } else {
            kept += ch;
        }
    }
    text = kept;
    return true;
}

QString TakeLeft(const QString& text, int n)
{
    return text.left(WholeCharacters(text, n));
}

QString TakeRight(const QString& text, int n)
{
    // n is at least 1 below size from here on, so from is at least 1 and from - 1 is a valid
    // index.
    if (n <= 0)
        return QString();
    if (n >= text.size())
        return text;
    const qsizetype from = text.size() - n;
    // For "a" followed by an emoji (three units) and n = 1, from falls on the low half, so nothing
    // is returned instead of half a character.
    const bool parts = text[from].isLowSurrogate() && text[from - 1].isHighSurrogate();
    return text.right(parts ? n - 1 : n);
}

QString ZeroPadLeft(int width, const QString& text)
{
    if (width <= 0)
        return QString();
    // "123" in width 5 gives "00123"; "123456" in width 4 keeps "3456".
    return text.size() >= width ? text.right(width) : Zeros(width - int(text.size())) + text;
}

QString ZeroPadRight(int width, const QString& text)
{
    if (width <= 0)
        return QString();
    return text.size() >= width ? text.left(width) : text + Zeros(width - int(text.size()));
}

QString BlankPadLeft(int width, const QString& text)
{
    if (width <= 0)
        return QString();
    // TakeRight may keep one unit fewer than width to avoid parting a pair; the blanks then make
    // up the difference.
    const QString kept = TakeRight(text, width);
    return Blanks(width - int(kept.size())) + kept;
}

QString BlankPadRight(int width, const QString& text)
{
    if (width <= 0)
        return QString();
    const QString kept = TakeLeft(text, width);
    return kept + Blanks(width - int(kept.size()));
}

QString MidOrBlanks(const QString& text, int from, int count)
{
    if (count <= 0)
        return QString();
    // The whole range must lie inside the text: for "abc", from 2 and count 5 need 6 units, so the
    // result is 5 blanks, not "bc" padded.
    if (from < 1 || text.size() < qsizetype(from) + count - 1)
        return Blanks(count);
    return text.mid(from - 1, count);
}

QString AddTrailingBackslash(const QString& text)
{
    return text.endsWith(QLatin1Char('\\')) ? text : text + QLatin1Char('\\');
}

QString RemoveTrailingBackslash(const QString& text)
{
    return text.endsWith(QLatin1Char('\\')) ? text.chopped(1) : text;
}

QString AddTrailingPeriod(const QString& text)
{
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

QString RemoveTrailingBar(const QString& text)
{
    return text.endsWith(QLatin1Char('|')) ? text.chopped(1) : text;
}

QString Possessive(const QString& text)
{
    // "James" becomes "James'" and "Bob" becomes "Bob's"; only a final s or S counts.
    if (text.endsWith(QLatin1Char('s')) || text.endsWith(QLatin1Char('S')))
        return text + QLatin1Char('\'');
    return text + QStringLiteral("'s");
}

void TrimAtNul(QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
}

bool IsNotBlank(const QString& text)
{
    return !TrimText(text).isEmpty();
}

void KeepDigits(QString& text)
{
    // A blank text is left exactly as it was, blanks included, rather than emptied.
    if (TrimText(text).isEmpty())
        return;
    QString digits;
    for (QChar ch : text)
        if (isAsciiDigit(ch))
            digits += ch;
    text = digits;
}

void BlankInvalidNameChars(QString& text)
{
    // As in KeepDigits, a blank text is left unchanged; otherwise each unit other than an ASCII
    // letter, digit, blank, hyphen or ampersand becomes a blank, one for one, so the length stays
    // the same.
    if (TrimText(text).isEmpty())
        return;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '&';
        if (!valid)
            text[i] = QLatin1Char(' ');
    }
}

void BlankDollarSign(QString& text)
{
    // Only the first dollar sign is blanked.
    const qsizetype pos = text.indexOf(QLatin1Char('$'));
    if (pos >= 0)
        text[pos] = QLatin1Char(' ');
}

void RemoveCommas(QString& text)
{
    text.remove(QLatin1Char(','));
}

void ReplaceNbsp(QString& text)
{
    text.replace(QChar(0xA0), QLatin1Char(' '));
}

QString CapitalizeWords(const QString& text, bool enabled)
{
    if (!enabled)
        return text;
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        // A word starts at the text's start or after a blank or a period; only ASCII small letters
        // are raised, so an accented first letter stays as it is.
        const bool wordStart =
            i == 0 || result.at(i - 1) == QLatin1Char(' ') || result.at(i - 1) == QLatin1Char('.');
        if (wordStart && isAsciiLower(result.at(i)))
            result[i] = QChar(result.at(i).unicode() - 'a' + 'A');
    }
    static const char* const smallWords[] = {"An", "And", "For", "In",  "Of",
                                             "Or", "The", "To",  "With"};
    for (const char* word : smallWords) {
        const QString needle = QLatin1Char(' ') + QLatin1String(word) + QLatin1Char(' ');
        // Each search restarts from the text's start; lowering the found word makes the
        // case-sensitive needle stop matching there, so the loop ends. "the lord of the rings"
        // becomes "The Lord of the Rings": a word at the very start has no blank before it and
        // keeps its capital.
        for (qsizetype pos = result.indexOf(needle); pos >= 0; pos = result.indexOf(needle))
            result[pos + 1] = result.at(pos + 1).toLower();
    }
    return result;
}

QString ProperCase(const QString& text)
{
    return CapitalizeWords(text.toLower(), true);
}

QString BlankLeadingZeros(const QString& text)
{
    QString result = text;
    // Parentheses and minus signs are stepped over, and zeros and commas are blanked, until the
    // first other character: "0,012.50" becomes "   12.50".
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar ch = result.at(i);
        if (ch == QLatin1Char('(') || ch == QLatin1Char(')') || ch == QLatin1Char('-'))
            continue;
        if (ch == QLatin1Char('0') || ch == QLatin1Char(','))
            result[i] = QLatin1Char(' ');
        else
            break;
    }
    // An amount of zeros alone, "000.00" giving "   .00", gets one zero back in front of the
    // point: "  0.00".
    if (TrimText(result) == QLatin1String(".00")) {
        const qsizetype pos = result.indexOf(QLatin1String(".00"));
        if (pos > 0 && result.at(pos - 1) == QLatin1Char(' '))
            result[pos - 1] = QLatin1Char('0');
    }
    return result;
}

namespace {

// One entry of the lookup table: a UTF-16 code and the ASCII letters written for it.
struct OwnLetters
{
    char16_t ch;
    const char* letters;
};

// Characters whose letters no decomposition gives, in the order of their codes: the Latin
// letters with no accent to strip, the typographic apostrophes, quotes and dashes.
constexpr OwnLetters OwnLetterTable[] = {
    {u'\u00AB', "\""}, {u'\u00B4', "'"},  {u'\u00BB', "\""}, {u'\u00C6', "AE"}, {u'\u00D0', "D"},
    {u'\u00D8', "O"},  {u'\u00DE', "TH"}, {u'\u00DF', "ss"}, {u'\u00E6', "ae"}, {u'\u00F0', "d"},
    {u'\u00F8', "o"},  {u'\u00FE', "th"}, {u'\u0110', "D"},  {u'\u0111', "d"},  {u'\u0126', "H"},
    {u'\u0127', "h"},  {u'\u0131', "i"},  {u'\u0138', "q"},  {u'\u0141', "L"},  {u'\u0142', "l"},
    {u'\u014A', "N"},  {u'\u014B', "n"},  {u'\u0152', "OE"}, {u'\u0153', "oe"}, {u'\u0166', "T"},
    {u'\u0167', "t"},  {u'\u0180', "b"},  {u'\u0181', "B"},  {u'\u0186', "O"},  {u'\u0189', "D"},
    {u'\u018A', "D"},  {u'\u018E', "E"},  {u'\u018F', "A"},  {u'\u0190', "E"},  {u'\u0191', "F"},
    {u'\u0192', "f"},  {u'\u0194', "G"},  {u'\u0197', "I"},  {u'\u0198', "K"},  {u'\u0199', "k"},
    {u'\u019D', "N"},  {u'\u01B2', "V"},  {u'\u01B3', "Y"},  {u'\u01B4', "y"},  {u'\u01B7', "Z"},
    {u'\u01DD', "e"},  {u'\u01E4', "G"},  {u'\u01E5', "g"},  {u'\u0253', "b"},  {u'\u0254', "o"},
    {u'\u0256', "d"},  {u'\u0257', "d"},  {u'\u0259', "a"},  {u'\u025B', "e"},  {u'\u0263', "g"},
    {u'\u0268', "i"},  {u'\u0272', "n"},  {u'\u028B', "v"},  {u'\u0292', "z"},  {u'\u02BB', "'"},
    {u'\u02BC', "'"},  {u'\u1E9E', "SS"}, {u'\u2010', "-"},  {u'\u2011', "-"},  {u'\u2012', "-"},
    {u'\u2013', "-"},  {u'\u2014', "-"},  {u'\u2015', "-"},  {u'\u2018', "'"},  {u'\u2019', "'"},
    {u'\u201A', "'"},  {u'\u201B', "'"},  {u'\u201C', "\""}, {u'\u201D', "\""}, {u'\u201E', "\""},
    {u'\u201F', "\""}, {u'\u2032', "'"},  {u'\u2033', "\""}, {u'\u2035', "'"},  {u'\u2036', "\""},
    {u'\u2039', "'"},  {u'\u203A', "'"},  {u'\u2212', "-"},
};
// std::lower_bound in AgencyAscii needs the codes in ascending order; an entry out of place fails
// the build here.
static_assert(std::is_sorted(std::begin(OwnLetterTable), std::end(OwnLetterTable),
                             [](const OwnLetters& a, const OwnLetters& b) { return a.ch < b.ch; }),
              "the table is searched by halving, so it is kept in order");

} // namespace

// out must have room for AgencyAsciiMaxLetters bytes; the return is the count written, and no
// terminator is added.
int AgencyAscii(QChar ch, char* out)
{
    const char16_t code = ch.unicode();
    // Printable ASCII is returned as it is, before any lookup.
    if (code >= 0x20 && code < 0x7F) {
        out[0] = char(code);
        return 1;
    }
    // A tab or a typographic space still parts two words.
    if (ch.isSpace()) {
        out[0] = ' ';
        return 1;
    }
    // A binary search over the sorted table; a match yields its letters even when the character
    // has a decomposition.
    const auto own =
        std::lower_bound(std::begin(OwnLetterTable), std::end(OwnLetterTable), code,
                         [](const OwnLetters& entry, char16_t c) { return entry.ch < c; });
    if (own != std::end(OwnLetterTable) && own->ch == code) {
        int count = 0;
        for (const char* letter = own->letters; *letter != '\0'; ++letter)
            out[count++] = *letter;
        return count;
    }
    // A letter with accents decomposes into its letter and the accents, which have no letters
    // of their own; a Latin ligature, long s or full-width letter into the letters it stands for.
    const QChar::Decomposition tag = ch.decompositionTag();
    // Canonical decompositions count for any script, but the compatibility kinds (ligatures,
    // full-width forms) only for Latin letters. A letter of another script that decomposes
    // canonically still yields nothing, as its base letter is not ASCII and not in the table.
    if (!ch.isLetter() || tag == QChar::NoDecomposition ||
        (tag != QChar::Canonical && ch.script() != QChar::Script_Latin))
        return 0;
    int count = 0;
    // Each part converts by the same rules, so "É" gives "E" plus an accent that gives no letter;
    // the min keeps the total within AgencyAsciiMaxLetters.
    for (const QChar part : ch.decomposition()) {
        char letters[AgencyAsciiMaxLetters];
        const int letterCount = std::min(AgencyAscii(part, letters), AgencyAsciiMaxLetters - count);
        for (int k = 0; k < letterCount; ++k)
            out[count++] = letters[k];
    }
    return count;
}

QString AgencyAsciiText(QStringView text)
{
    // Each unit becomes at most AgencyAsciiMaxLetters letters, so this buffer cannot be too small
    // and AgencyAsciiInto never cuts the text short.
    QByteArray letters(text.size() * AgencyAsciiMaxLetters, Qt::Uninitialized);
    letters.truncate(AgencyAsciiInto(text, letters.data(), int(letters.size())));
    return QString::fromLatin1(letters);
}

void AgencyAsciiRightInto(QStringView text, char* out, int width, char fill)
{
    if (width <= 0)
        return;
    QVarLengthArray<char, 64> letters(text.size() * AgencyAsciiMaxLetters);
    int count = AgencyAsciiInto(text, letters.data(), int(letters.size()));
    // AgencyAsciiInto already leaves out leading blanks; trailing ones are dropped here so the
    // letters end the field.
    while (count > 0 && letters[count - 1] == ' ')
        --count;
    // For "Oslo " in width 6 with fill '0', count drops from 5 to 4 and the field becomes
    // "00Oslo"; exactly width bytes are written, with no terminator.
    const int kept = std::min(count, width);
    std::memset(out, fill, std::size_t(width - kept));
    // When the text is longer than width, its last width letters are copied.
    std::memcpy(out + width - kept, letters.data() + count - kept, std::size_t(kept));
}

namespace {

// Whether the word a character stands in is written in capitals: it holds a capital and no
// small letter but the sharp s, which most texts hold in small form even in capitals.
bool inCapitalWord(QStringView text, qsizetype at)
{
    // Combining marks count as part of the word, so a decomposed accent does not split it.
    const auto inWord = [](QChar ch) { return ch.isLetter() || ch.isMark(); };
    qsizetype start = at;
    qsizetype end = at + 1;
    while (start > 0 && inWord(text[start - 1]))
        --start;
    while (end < text.size() && inWord(text[end]))
        ++end;
    bool capital = false;
    for (qsizetype i = start; i < end; ++i) {
        const QChar ch = text[i];
        // The sharp s is skipped, so "STRAßE" still counts as capitals while "Straße" does not.
        if (ch.unicode() == 0xDF)
            continue;
        if (ch.isLower())
            return false;
        capital = capital || ch.isUpper() || ch.isTitleCase();
    }
    return capital;
}

} // namespace

QByteArray PrinterAscii(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0, size = text.size(); i < size; ++i) {
        const char16_t code = text[i].unicode();
        // Tabs and other control characters become a blank here, before AgencyAscii sees them.
        if (code < 0x20 || code == 0x7F) {
            bytes.append(' ');
        } else if (code < 0x7F) {
            bytes.append(char(code));
        } else if (code == 0xDF && inCapitalWord(text, i)) {
            bytes.append("SS", 2);
        } else {
            char letters[AgencyAsciiMaxLetters];
            bytes.append(letters, AgencyAscii(text[i], letters));
        }
    }
    return bytes;
}

QString PrinterText(QStringView text, int width)
{
    const QByteArray letters = PrinterAscii(text);
    // The cut counts converted letters, not the units of the text.
    return QString::fromLatin1(width > 0 ? letters.left(width) : letters);
}

double MinValue(double a, double b)
{
    return a < b ? a : b;
}

int SignOf(qint64 n)
{
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

double RoundToDigits(int digits, double value)
{
    const double factor = std::pow(10.0, digits);
    // std::nearbyint follows the current rounding mode; under the default one halves go to the
    // even neighbour: digits 1 and 0.25 give 2.5, then 2, then 0.2. A negative digits rounds to
    // tens, hundreds and so on.
    return std::nearbyint(value * factor) / factor;
}

Money TextToMoney(const QString& text, bool impliedDecimal)
{
    const QString trimmed = TrimText(text);
    // A blank text is an empty Money, not an error.
    if (trimmed.isEmpty())
        return Money();
    Money value;
    if (!Money::parse(trimmed, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    // With an implied decimal, "1234" is read as 12.34, while "12.34" is taken as written.
    if (impliedDecimal && !trimmed.contains(QLatin1Char('.')))
        value = value.dividedBy(100);
    return value;
}

Money CentsFieldToMoney(const QString& record, int from, int count)
{
    const QString field = TrimText(MidOrBlanks(record, from, count));
    bool ok = false;
    // A field that is blank or not a whole number, such as "12.5", gives an empty Money instead of
    // throwing.
    const qint64 cents = field.toLongLong(&ok);
    return ok ? Money::fromCents(cents) : Money();
}

QString MoneyToCentsField(int width, Money money)
{
    const qint64 cents = money.wholeCents();
    // The minus sign takes one place of width: -1234 cents in width 6 gives "-01234".
    if (cents < 0)
        return QLatin1Char('-') + ZeroPadLeft(width - 1, QString::number(-cents));
    return ZeroPadLeft(width, QString::number(cents));
}

QString MoneyToDecimalField(int width, Money money)
{
    const qint64 cents = money.wholeCents();
    // width covers the sign, the digits and the point. 5 cents in width 8 pads to "      5" in 7
    // places; the last two become "05", giving "     .05". For -5 cents the sign comes first: "-
    // .05".
    QString field = cents < 0 ? QLatin1Char('-') + BlankPadLeft(width - 2, QString::number(-cents))
                              : BlankPadLeft(width - 1, QString::number(cents));
    if (field.size() < 2)
        return field;
    QString lastTwo = field.right(2);
    for (auto& ch : lastTwo)
        if (ch == QLatin1Char(' '))
            ch = QLatin1Char('0');
    return field.left(field.size() - 2) + QLatin1Char('.') + lastTwo;
}

QString ParseAmountText(const QString& text)
{
    bool negative = false;
    QString digits;
    for (QChar ch : text) {
        // Each '(' or '-' flips the sign, so "(12)" is negative and "--12" positive; ')' and all
        // other characters are ignored.
        if (ch == QLatin1Char('(') || ch == QLatin1Char('-'))
            negative = !negative;
        else if (ch == QLatin1Char('.') || isAsciiDigit(ch))
            digits += ch;
    }
    // More than one point, or a point alone, gives "0".
    if (digits.isEmpty() || digits.count(QLatin1Char('.')) > 1 || digits == QLatin1String("."))
        return QStringLiteral("0");
    // The shortest decimal form: no leading zeros, no trailing zeros after the point.
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    QString fraction =
        digits.contains(QLatin1Char('.')) ? digits.section(QLatin1Char('.'), 1) : QString();
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString result = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    // "-0.00" reduces to "0" and is not given a sign; "$(1,200.50)" gives "-1200.5".
    if (negative && result != QLatin1String("0"))
        result.prepend(QLatin1Char('-'));
    return result;
}

quint16 StringChecksum(const QString& text)
{
    // The sum is taken over the code-page bytes of the trimmed text in capitals, each weighted by
    // its 1-based position and wrapped modulo 65536: "AB" gives 65*1 + 66*2 = 197.
    const QByteArray bytes = toAnsi(TrimText(text).toUpper());
    quint16 sum = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        sum = quint16(sum + quint16(static_cast<unsigned char>(bytes.at(i)) * (i + 1)));
    return sum;
}

namespace {

// A field that holds a quote or a no-break space, built from its raw characters: quotes
// dropped, a doubled quote inside quotes kept as one, a no-break space read as a blank, the
// whole trimmed. It is built in place, in the one string that it becomes; a field of quotes
// alone is a null string, one of blanks an empty one, as the fields cut from the line are.
QString unquotedField(const QChar* chars, qsizetype size)
{
    QString field;
    const auto put = [&](QChar ch) {
        // The string is allocated only by the first character kept, so a field of quotes alone
        // stays null.
        if (field.isNull())
            field.reserve(size);
        field += ch;
    };
    bool inQuotes = false;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = chars[i];
        if (ch == QLatin1Char('"')) {
            // A doubled quote inside a quoted field is one quote, as the writers double it.
            if (inQuotes && i + 1 < size && chars[i + 1] == QLatin1Char('"')) {
                put(ch);
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
        } else {
            // The no-break space becomes a blank here so that the trimming below removes it.
            put(ch.unicode() == 0xA0 ? QChar(u' ') : ch);
        }
    }
    qsizetype end = field.size();
    // Trailing units are trimmed first, then the leading ones, to remove the prefix in one step.
    while (end > 0 && isTrimmed(field.at(end - 1)))
        --end;
    field.truncate(end);
    qsizetype start = 0;
    while (start < end && isTrimmed(field.at(start)))
        ++start;
    field.remove(0, start);
    return field;
}

} // namespace

void SplitCSV(const QString& line, QStringList& list)
{
    list.clear();
    if (line.isEmpty())
        return;
    // Every line of a large import passes here twice, so a plain field (no quote, no no-break
    // space) is cut from the line directly: one string a field and no building character by
    // character.
    const QChar* chars = line.constData();
    const qsizetype size = line.size();
    // The quote state outlives each field, but a field only ends at a comma outside quotes, so
    // every new field begins unquoted.
    bool inQuotes = false;
    for (qsizetype i = 0;; ++i) {
        const qsizetype start = i;
        bool plain = true;
        // The inner loop stops at the field's comma or at the line end; i then indexes that comma,
        // and the outer ++i steps past it.
        for (; i < size; ++i) {
            const char16_t ch = chars[i].unicode();
            if (ch == u'"') {
                plain = false;
                // A doubled quote inside quotes is stepped over as one so it does not close the
                // quotes; unquotedField later keeps one quote of it.
                if (inQuotes && i + 1 < size && chars[i + 1] == QLatin1Char('"'))
                    ++i;
                else
                    inQuotes = !inQuotes;
            } else if (ch == u',' && !inQuotes) {
                break;
            } else if (ch == 0xA0) {
                plain = false;
            }
        }
        if (plain) {
            qsizetype first = start;
            qsizetype end = i;
            while (first < end && isTrimmed(chars[first]))
                ++first;
            while (end > first && isTrimmed(chars[end - 1]))
                --end;
            // An empty stretch is a null string, one of blanks alone an empty one.
            list.append(start < i ? QString(chars + first, end - first) : QString());
        } else {
            list.append(unquotedField(chars + start, i - start));
        }
        // A line ending in a comma still produces its last, empty field before the loop ends.
        if (i >= size)
            break;
    }
}

QStringList SplitCSV(const QString& line)
{
    QStringList list;
    SplitCSV(line, list);
    return list;
}

QByteArray ScrambleText(const QByteArray& text, quint8 key)
{
    QByteArray out = text;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(quint8(quint8(out.at(i)) + key + quint8(i + 1)));
    return out;
}

QByteArray UnscrambleText(const QByteArray& text, quint8 key)
{
    QByteArray out = text;
    // The shift is subtracted with the same wraparound, so UnscrambleText(ScrambleText(t, k), k)
    // gives back t.
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(quint8(quint8(out.at(i)) - key - quint8(i + 1)));
    return out;
}
