#include "TextFields.h"

#include "AnsiCodePage.h"
#include "Exceptions.h"

#include <cmath>

namespace {
bool isTrimmed(QChar ch)
{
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

QString TakeLeft(const QString& text, int n)
{
    return n > 0 ? text.left(n) : QString();
}

QString TakeRight(const QString& text, int n)
{
    return n > 0 ? text.right(n) : QString();
}

QString ZeroPadLeft(int width, const QString& text)
{
    if (width <= 0)
        return QString();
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
    return text.size() >= width ? text.right(width) : Blanks(width - int(text.size())) + text;
}

QString BlankPadRight(int width, const QString& text)
{
    if (width <= 0)
        return QString();
    return text.size() >= width ? text.left(width) : text + Blanks(width - int(text.size()));
}

QString MidOrBlanks(const QString& text, int from, int count)
{
    if (count <= 0)
        return QString();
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
        const bool wordStart =
            i == 0 || result.at(i - 1) == QLatin1Char(' ') || result.at(i - 1) == QLatin1Char('.');
        if (wordStart && isAsciiLower(result.at(i)))
            result[i] = QChar(result.at(i).unicode() - 'a' + 'A');
    }
    static const char* const smallWords[] = {"An", "And", "For", "In",  "Of",
                                             "Or", "The", "To",  "With"};
    for (const char* word : smallWords) {
        const QString needle = QLatin1Char(' ') + QLatin1String(word) + QLatin1Char(' ');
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
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar ch = result.at(i);
        if (ch == QLatin1Char('(') || ch == QLatin1Char(')') || ch == QLatin1Char('-'))
            continue;
        if (ch == QLatin1Char('0') || ch == QLatin1Char(','))
            result[i] = QLatin1Char(' ');
        else
            break;
    }
    if (TrimText(result) == QLatin1String(".00")) {
        const qsizetype pos = result.indexOf(QLatin1String(".00"));
        if (pos > 0 && result.at(pos - 1) == QLatin1Char(' '))
            result[pos - 1] = QLatin1Char('0');
    }
    return result;
}

char AgencyAscii(QChar ch)
{
    const char16_t code = ch.unicode();
    if (code >= 0x20 && code < 0x7F)
        return char(code);
    if (code < 0x80)
        return ' ';
    // The canonical decomposition puts the base letter first and its accents after it.
    const QString parts = ch.decomposition();
    if (ch.decompositionTag() == QChar::Canonical && !parts.isEmpty()) {
        const QChar base = parts.at(0);
        if ((base >= u'A' && base <= u'Z') || (base >= u'a' && base <= u'z'))
            return char(base.unicode());
    }
    return ' ';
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
    return std::nearbyint(value * factor) / factor;
}

Money TextToMoney(const QString& text, bool impliedDecimal)
{
    const QString trimmed = TrimText(text);
    if (trimmed.isEmpty())
        return Money();
    Money value;
    if (!Money::parse(trimmed, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    if (impliedDecimal && !trimmed.contains(QLatin1Char('.')))
        value = value.dividedBy(100);
    return value;
}

Money CentsFieldToMoney(const QString& record, int from, int count)
{
    const QString field = TrimText(MidOrBlanks(record, from, count));
    bool ok = false;
    const qint64 cents = field.toLongLong(&ok);
    return ok ? Money::fromCents(cents) : Money();
}

QString MoneyToCentsField(int width, Money money)
{
    const qint64 cents = money.wholeCents();
    if (cents < 0)
        return QLatin1Char('-') + ZeroPadLeft(width - 1, QString::number(-cents));
    return ZeroPadLeft(width, QString::number(cents));
}

QString MoneyToDecimalField(int width, Money money)
{
    const qint64 cents = money.wholeCents();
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
        if (ch == QLatin1Char('(') || ch == QLatin1Char('-'))
            negative = !negative;
        else if (ch == QLatin1Char('.') || isAsciiDigit(ch))
            digits += ch;
    }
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
    if (negative && result != QLatin1String("0"))
        result.prepend(QLatin1Char('-'));
    return result;
}

quint16 StringChecksum(const QString& text)
{
    const QByteArray bytes = toAnsi(TrimText(text).toUpper());
    quint16 sum = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        sum = quint16(sum + quint16(static_cast<unsigned char>(bytes.at(i)) * (i + 1)));
    return sum;
}

void SplitCSV(const QString& line, QStringList& list)
{
    list.clear();
    if (line.isEmpty())
        return;
    QString text = line;
    ReplaceNbsp(text);
    bool inQuotes = false;
    QString field;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('"')) {
            // A doubled quote inside a quoted field is one quote, as the writers double it.
            if (inQuotes && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += ch;
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (ch == QLatin1Char(',') && !inQuotes) {
            list << TrimText(field);
            field.clear();
        } else {
            field += ch;
        }
    }
    list << TrimText(field);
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
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(quint8(quint8(out.at(i)) - key - quint8(i + 1)));
    return out;
}
