#pragma once

#include "Money.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>

// Text helpers of the record writers, importers and entry windows. Positions are 1-based;
// "blank" is the space character; a width or count of 0 or less gives an empty result.

// Trims blanks and control characters at both ends.
QString TrimText(const QString& text);

// How many of the text's first n units a cut keeps without parting a character: one fewer
// when the cut would fall between the two halves of a surrogate pair (an emoji, a rare letter).
inline qsizetype WholeCharacters(QStringView text, qsizetype n)
{
    if (n <= 0)
        return 0;
    if (n >= text.size())
        return text.size();
    return text[n].isLowSurrogate() && text[n - 1].isHighSurrogate() ? n - 1 : n;
}

// Drops every half of a surrogate pair that stands alone, as a length limit of an edit leaves
// of a character typed or pasted at its end; cursor, when given, keeps its place in the text.
// False when there was none.
bool DropLoneSurrogates(QString& text, int* cursor = nullptr);

QString RepeatChar(QChar ch, int n);
QString Blanks(int n);
QString Zeros(int n);
// The first (last) n units, or fewer, never parting a character (WholeCharacters).
QString TakeLeft(const QString& text, int n);
QString TakeRight(const QString& text, int n);
// Right-aligned in width, "0"-filled on the left; a longer text keeps its last width characters.
QString ZeroPadLeft(int width, const QString& text);
QString ZeroPadRight(int width, const QString& text);
// Right-aligned in width, blank-filled; a longer text keeps its last width characters.
QString BlankPadLeft(int width, const QString& text);
// Left-aligned in width, blank-filled and cut to width.
QString BlankPadRight(int width, const QString& text);
// count characters from position from; count blanks when the text does not reach that far.
QString MidOrBlanks(const QString& text, int from, int count);

QString AddTrailingBackslash(const QString& text);
QString RemoveTrailingBackslash(const QString& text);
QString AddTrailingPeriod(const QString& text);
QString RemoveTrailingBar(const QString& text);
QString Possessive(const QString& text);
void TrimAtNul(QString& text);
bool IsNotBlank(const QString& text);
void KeepDigits(QString& text);
void BlankInvalidNameChars(QString& text);
void BlankDollarSign(QString& text);
void RemoveCommas(QString& text);
void ReplaceNbsp(QString& text);
QString CapitalizeWords(const QString& text, bool enabled);
QString ProperCase(const QString& text);
QString BlankLeadingZeros(const QString& text);
// Text as the agencies' files carry it, in printable ASCII: ASCII as it is, a letter with an
// accent as its base letter ("É" as "E"), a Latin letter with none as its usual letters ("Ø" as
// "O", "ß" as "ss", "Æ" as "AE"), typographic quotes and dashes as ', " and -, any space as a
// blank; a character with no Latin form (another script, a symbol) is left out, never a blank.
// Letter case is kept.
//
// The most letters that one character becomes ("ffi" of the ligature).
inline constexpr int AgencyAsciiMaxLetters = 3;
// One character's letters written to out; returns how many (0 to AgencyAsciiMaxLetters).
int AgencyAscii(QChar ch, char* out);
// The text's letters written to out, cut at room bytes: the width of a field applies after the
// conversion, since a character may become two letters or none. The text is left-justified:
// every blank before its first letter (a blank typed first, an ideographic or em space an
// import kept, a blank after characters left out) is left out, so a field never begins with a
// blank and a text of blanks alone writes nothing. A field the layout aligns right is placed by
// AgencyAsciiRightInto.
// Returns the bytes written.
inline int AgencyAsciiInto(QStringView text, char* out, int room)
{
    int written = 0;
    for (qsizetype i = 0, size = text.size(); i < size && written < room; ++i) {
        const char16_t code = text[i].unicode();
        // Printable ASCII, nearly every character, is taken as it is.
        if (code >= 0x20 && code < 0x7F) {
            if (code != u' ' || written != 0)
                out[written++] = char(code);
            continue;
        }
        char letters[AgencyAsciiMaxLetters];
        const int count = std::min(AgencyAscii(text[i], letters), room - written);
        for (int k = 0; k < count; ++k)
            if (letters[k] != ' ' || written != 0)
                out[written++] = letters[k];
    }
    return written;
}
// The text's letters right-aligned in a field of width bytes at out, filled on the left with
// blanks, or with zeros where the layout zero-fills the field: converted first, then aligned, so
// that the letters end the field whatever their count. The blanks at either end of the
// converted text are left out, so none stands among the zeros; a longer text keeps its last
// width letters.
void AgencyAsciiRightInto(QStringView text, char* out, int width, char fill = ' ');
QString AgencyAsciiText(QStringView text);
// Text as a raw printer job sends it: every control character (U+0000-U+001F, U+007F) as a
// blank, since only the job's own commands, line ends and form feeds may control the printer;
// every other character beyond ASCII as its Latin letters, as the agencies' files write it
// (letter case kept; "ß" as "SS" in a word written in capitals). The printer draws the
// bytes by the symbol set it has selected, in which only printable ASCII is sure to draw the
// letter meant.
QByteArray PrinterAscii(QStringView text);
// The same as text, cut to width letters (0: whole): a raw job's value is cut to its box after
// the conversion, since a character may become two letters or none.
QString PrinterText(QStringView text, int width = 0);

double MinValue(double a, double b);
int SignOf(qint64 n);
double RoundToDigits(int digits, double value);
// Throws EConvertError when a non-empty text is not a number.
Money TextToMoney(const QString& text, bool impliedDecimal);
Money CentsFieldToMoney(const QString& record, int from, int count);
QString MoneyToCentsField(int width, Money money);
QString MoneyToDecimalField(int width, Money money);
QString ParseAmountText(const QString& text);
quint16 StringChecksum(const QString& text);

// Splits an import line at commas outside double quotes; quotes are dropped, a doubled quote
// inside a quoted field stands for one quote, every field is trimmed.
void SplitCSV(const QString& line, QStringList& list);
QStringList SplitCSV(const QString& line);

// The reversible shift that hides TINs in the per-form backup files, over code-page bytes.
QByteArray ScrambleText(const QByteArray& text, quint8 key);
QByteArray UnscrambleText(const QByteArray& text, quint8 key);
