/*
 * Expands printf-like directives in a message text, taking arguments in turn from a variant list.
 * An "index:" prefix moves the argument cursor, and later directives continue from that point.
 * Money arguments are turned into double before numeric formatting. A malformed directive, a
 * missing argument or an unknown type throws EConvertError quoting the format.
 */
#include "MessageFormat.h"

#include "Exceptions.h"
#include "Money.h"

#include <cmath>

namespace {

// Commas go into the whole part only, after the sign is set aside: "-1234567.89" becomes
// "-1,234,567.89".
QString groupThousands(const QString& number)
{
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? number : number.left(point);
    const QString rest = point < 0 ? QString() : number.mid(point);
    const bool negative = whole.startsWith(QLatin1Char('-'));
    if (negative)
        whole.remove(0, 1);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + rest;
}

double toDouble(const QVariant& value)
{
    if (value.canConvert<Money>())
        return value.value<Money>().toDouble();
    return value.toDouble();
}

} // namespace

QString FormatText(const QString& format, const QVariantList& args)
{
    QString out;
    // The index of the next argument: "%1:s" sets it to 1, so the directive after that takes
    // argument 2.
    int next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format.at(i);
        if (ch != QLatin1Char('%')) {
            out += ch;
            continue;
        }
        if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        auto readNumber = [&](int& value) {
            bool any = false;
            value = 0;
            while (j < format.size() && format.at(j).isDigit()) {
                value = value * 10 + format.at(j).digitValue();
                ++j;
                any = true;
            }
            return any;
        };
        int number = 0;
        const qsizetype start = j;
        // The digits count as an index only when a ':' follows. Otherwise the scan goes back to
        // start and the same digits are read again as the width, as in "%5d".
        if (readNumber(number) && j < format.size() && format.at(j) == QLatin1Char(':')) {
            next = number;
            ++j;
        } else {
            j = start;
        }
        bool left = false;
        if (j < format.size() && format.at(j) == QLatin1Char('-')) {
            left = true;
            ++j;
        }
        int width = 0;
        readNumber(width);
        // The value -1 means no precision was given; "%.f" gives 0, which f, n, m, g and e then
        // use as a precision of zero.
        int precision = -1;
        if (j < format.size() && format.at(j) == QLatin1Char('.')) {
            ++j;
            readNumber(precision);
        }
        if (j >= format.size())
            throw EConvertError(
                QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
        const QChar type = format.at(j).toLower();
        if (next >= args.size())
            throw EConvertError(
                QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
        const QVariant& arg = args.at(next++);
        QString piece;
        switch (type.unicode()) {
        case 'd':
        case 'u': {
            const qint64 value = arg.toLongLong();
            // The magnitude is padded before the sign goes on, so -5 with "%.3d" gives "-005".
            piece = QString::number(value < 0 ? -value : value);
            if (precision > 0)
                piece = piece.rightJustified(precision, QLatin1Char('0'));
            if (value < 0)
                piece.prepend(QLatin1Char('-'));
            break;
        }
        case 'x':
            piece = QString::number(arg.toULongLong(), 16).toUpper();
            if (precision > 0)
                piece = piece.rightJustified(precision, QLatin1Char('0'));
            break;
        case 's':
            piece = arg.toString();
            if (precision >= 0)
                piece = piece.left(precision);
            break;
        case 'f':
            piece = QString::number(toDouble(arg), 'f', precision < 0 ? 2 : precision);
            break;
        case 'n':
            piece =
                groupThousands(QString::number(toDouble(arg), 'f', precision < 0 ? 2 : precision));
            break;
        case 'm': {
            const double value = toDouble(arg);
            const QString digits = groupThousands(
                QString::number(std::fabs(value), 'f', precision < 0 ? 2 : precision));
            // Negative amounts are shown in parentheses: -1234.5 gives "($1,234.50)".
            piece = value < 0 ? QStringLiteral("($%1)").arg(digits) : QStringLiteral("$") + digits;
            break;
        }
        case 'g':
            piece = QString::number(toDouble(arg), 'g', precision < 0 ? 15 : precision);
            break;
        case 'e':
            piece = QString::number(toDouble(arg), 'E', precision < 0 ? 14 : precision);
            break;
        default:
            throw EConvertError(
                QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
        }
        // The width only pads and never cuts; "-" puts the padding spaces on the right.
        if (piece.size() < width)
            piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
        // j points at the type letter, and the loop's increment then steps past it.
        i = j;
    }
    return out;
}
