/*
 * Turns the text mapped to a destination field into the file form of its field type code, in two
 * stages. Stage 1, NormalizeDestinationValues, rewrites a record's shown values in place. Stage 2,
 * NormalizeFileValue, normalises one value again and either accepts it or returns it with a
 * refusal message. The helpers here share a C-locale number reader and the "NOT ALLOCATED" marker,
 * which reads as zero. They also share the dash-stripping of SSN and EIN forms and the currency
 * steps: drop signs and commas, sum blank-separated parts, then, in implied mode, divide by 100.
 */
#include "ValueNormalization.h"

#include "FieldTypeCode.h"

#include <QDate>
#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// A value that contains this text anywhere, once the stripped characters are gone, becomes "0" for
// currency, whole numbers and numbers.
const QString notAllocated = QStringLiteral("NOT ALLOCATED");

// Numbers in the file use "." and no thousands separator, whatever the desktop's locale.
const QLocale& fileLocale()
{
    // Built once, on the first call. RejectGroupSeparator makes "1,500" fail to read instead of
    // reading as 1500.
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return c;
    }();
    return locale;
}

// Blanks around the value are ignored. A read that succeeds but gives an infinite or NaN value is
// refused. number receives the read value even when false is returned.
bool readsAsDecimal(const QString& value, double* number = nullptr)
{
    bool ok = false;
    const double read = fileLocale().toDouble(value.trimmed(), &ok);
    if (number)
        *number = read;
    return ok && std::isfinite(read);
}

// Accepts any signed value that fits 64 bits; used for delivery points.
bool readsAsWholeNumber(const QString& value)
{
    bool ok = false;
    fileLocale().toLongLong(value.trimmed(), &ok);
    return ok;
}

// Like readsAsWholeNumber but the value must fit 32 bits, so "3000000000" is refused.
bool readsAs32BitWholeNumber(const QString& value)
{
    bool ok = false;
    fileLocale().toInt(value.trimmed(), &ok);
    return ok;
}

// value is taken by copy, so the caller's string is left as it was.
QString removeChars(QString value, const QString& chars)
{
    for (QChar ch : chars)
        value.remove(ch);
    return value;
}

// Sums the blank-separated parts of a value as the mapper does (100 50 gives 150); false when
// the last part is no amount.
bool sumOfParts(const QString& value, Money& sum)
{
    // Runs of blanks give empty parts, which are skipped. A part that is not an amount is also
    // skipped unless it is the last: "abc 50" sums to 50, while "50 abc" fails. An overflowing
    // total fails the whole sum, and sum is only written on success.
    const QStringList parts = value.trimmed().split(QLatin1Char(' '));
    Money total;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        Money part;
        if (parts[i].isEmpty() && !last)
            continue;
        if (!Money::parse(parts[i], part)) {
            if (last)
                return false;
            continue;
        }
        const std::optional<Money> next = total.checkedPlus(part);
        if (!next)
            return false;
        total = *next;
    }
    sum = total;
    return true;
}

// Steps 1-3 of the currency rule: what is left once signs, dollars and commas are dealt with.
QString currencyBeforeDecimals(const QString& value, QChar code)
{
    // For Amount every "-" is dropped too, so "-$1,200" becomes "1200", while SignedAmount keeps
    // its sign. When the parts cannot be summed, the stripped text is returned as it stands so
    // that stage 2 can refuse it.
    QString result = removeChars(value, QStringLiteral("$+,"));
    if (code == QLatin1Char(FieldTypeCode::Amount))
        result.remove(QLatin1Char('-'));
    if (result.trimmed().isEmpty() || result.contains(notAllocated))
        return QStringLiteral("0");
    if (result == QLatin1String("0"))
        return result;
    Money sum;
    return sumOfParts(result, sum) ? AmountText(sum) : result;
}

// Lines are joined with CRLF.
QString routineError(int recordNumber, const QString& caption, const QString& text)
{
    return QStringLiteral("Source record: ") + QString::number(recordNumber) +
           QStringLiteral("\r\n\r\nDestination Field:\r\n") + caption + QStringLiteral("\r\n\r\n") +
           text;
}

TFileValue refused(const QString& value, const QString& error)
{
    return TFileValue{value, error};
}

// Parses "M/D/YY" or "MM/DD/YYYY" strictly: three parts of digits only.
QDate readDate(const QString& value, int currentYear)
{
    // Month and day take one or two digits, and the year two or four. Any other part length gives
    // an invalid date, as does a value the QDate constructor rejects, such as 2/30/2024.
    const QStringList parts = value.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return QDate();
    for (const QString& part : parts)
        if (part.isEmpty() || !IsAllDigits(part))
            return QDate();
    const QString& monthText = parts[0];
    const QString& dayText = parts[1];
    const QString& yearText = parts[2];
    if (monthText.size() > 2 || dayText.size() > 2 ||
        (yearText.size() != 2 && yearText.size() != 4))
        return QDate();
    int year = yearText.toInt();
    if (yearText.size() == 2) {
        // The hundred years that begin twenty years before this one.
        const int first = currentYear - 20;
        // With currentYear 2024 the window is 2004 to 2103: "05" gives 2004 + ((5 - 2004) % 100 +
        // 100) % 100 = 2005, and "03" gives 2004 + 99 = 2103.
        year = first + ((year - first) % 100 + 100) % 100;
    }
    return QDate(year, monthText.toInt(), dayText.toInt());
}

QString faultText(const QString& caption, const char* kind, const QString& value,
                  const TValueContext& context)
{
    QString text = QStringLiteral("Execution failed!\r\n\r\nDestination field \"") + caption +
                   QStringLiteral("\" maps ") + QLatin1String(kind) + QLatin1Char('"') + value +
                   QLatin1Char('"');
    // A header line read as data is most likely to fail on the first record, so the hint is added
    // only there.
    if (context.recordNumber == 1 && context.headerRead)
        text += QStringLiteral("\r\n\r\nTry skipping the header (see the \"Header\" group above) "
                               "and executing your mapping again");
    return text;
}

bool isNineDigits(const QString& value)
{
    return value.size() == 9 && IsAllDigits(value);
}

// 123-45-6789 as 123456789; the characters dropped are not looked at.
QString ssnWithoutDashes(const QString& value)
{
    // Takes characters 0-2, 4-5 and 7-10. Callers use it only on 11-character values.
    return value.mid(0, 3) + value.mid(4, 2) + value.mid(7, 4);
}

// 12-3456789 as 123456789.
QString einWithoutDash(const QString& value)
{
    // Callers use it only on 10-character values.
    return value.mid(0, 2) + value.mid(3, 7);
}

} // namespace

// The magnitude is computed unsigned, so the most negative raw value negates without overflow. The
// remainder is padded to four digits and then trailing zeros are chopped: a remainder of 2500
// becomes "2500" and then "25". Zero gives "0".
QString AmountText(Money amount)
{
    const qint64 raw = amount.raw();
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    QString text = QString::number(magnitude / quint64(Money::Scale));
    QString fraction =
        QStringLiteral("%1").arg(magnitude % quint64(Money::Scale), 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return raw < 0 ? QLatin1Char('-') + text : text;
}

// Only ASCII 0-9 count. An empty value returns true, so callers check length or emptiness
// themselves.
bool IsAllDigits(const QString& value)
{
    for (QChar ch : value)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// Normal mode returns the result of steps 1-3 unchanged. In implied mode, text that does not parse
// is also returned unchanged. The point test looks at the source value, not the stripped result:
// "1234" gives 12.34, "1200" gives "12" padded to "12.00", and "12.5" stays "12.5" with no ".00"
// added.
QString NormalizeCurrency(const QString& value, QChar code, DecimalMode decimal)
{
    const QString result = currencyBeforeDecimals(value, code);
    if (decimal == DecimalMode::Normal)
        return result;
    Money amount;
    if (!Money::parse(result, amount))
        return result;
    // Implied: a source amount without a point is in cents; one with a point is already dollars.
    if (!value.contains(QLatin1Char('.')))
        amount = amount.dividedBy(100);
    QString text = AmountText(amount);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".00");
    return text;
}

// "+" and "," are stripped but "-" is kept. "1,500.0" reads as 1500 and gives "1500". "2.5",
// unreadable text and values outside 32 bits are returned as stripped, for stage 2 to judge.
QString NormalizeWholeNumber(const QString& value)
{
    const QString result = removeChars(value, QStringLiteral("+,"));
    if (result.trimmed().isEmpty() || result.contains(notAllocated))
        return QStringLiteral("0");
    double number = 0;
    if (!readsAsDecimal(result, &number))
        return result;
    const double whole = std::trunc(number);
    if (whole != number || whole < std::numeric_limits<qint32>::min() ||
        whole > std::numeric_limits<qint32>::max())
        return result;
    return QString::number(qint32(whole));
}

// Only strips and replaces blanks; whether the result reads as a number is tested in stage 2.
QString NormalizeNumber(const QString& value)
{
    const QString result = removeChars(value, QStringLiteral("$+,"));
    if (result.trimmed().isEmpty() || result.contains(notAllocated))
        return QStringLiteral("0");
    return result;
}

// The comparison is exact, so callers pass trimmed text. Any text other than blank, "1" or "2" is
// kept as given.
QString NormalizeTINType(const QString& value)
{
    if (value.trimmed().isEmpty())
        return QStringLiteral("N/A");
    if (value == QLatin1String("1"))
        return QStringLiteral("EIN");
    if (value == QLatin1String("2"))
        return QStringLiteral("SSN");
    return value;
}

// Matching ignores case. Text in neither list is returned upper-cased, and stage 2 refuses it.
QString NormalizeIndicator(const QString& value)
{
    const QString upper = value.toUpper();
    static const QStringList notSet = {"NULL", "0", "N", "F", "FALSE", "NO"};
    static const QStringList set = {"X", "1", "Y", "T", "TRUE", "YES"};
    if (notSet.contains(upper))
        return QString();
    if (set.contains(upper))
        return QStringLiteral("X");
    return upper;
}

QString NormalizeSSN(const QString& value)
{
    return value.size() == 11 ? ssnWithoutDashes(value) : value;
}

QString NormalizeTaxpayerId(const QString& value)
{
    if (value.size() == 10)
        return einWithoutDash(value);
    if (value.size() == 11)
        return ssnWithoutDashes(value);
    return value;
}

// Only the first character counts, so "regular" gives "R"; a blank value defaults to "R". The
// refusal carries the whole upper-cased value.
TFileValue NormalizeEmployerType(int recordNumber, const QString& value, const QString& caption)
{
    const QString upper = value.trimmed().toUpper();
    if (upper.isEmpty())
        return {QStringLiteral("R"), QString()};
    const QChar type = upper.at(0);
    if (!QStringLiteral("AFHMQRX").contains(type))
        return refused(upper, routineError(recordNumber, caption,
                                           QStringLiteral("ERROR: Invalid employer type")));
    return {QString(type), QString()};
}

TFileValue NormalizeDate(int recordNumber, const QString& value, bool required,
                         const QString& caption, int currentYear)
{
    QString text = value.trimmed();
    if (text.isEmpty()) {
        if (!required)
            return {};
        return refused(text,
                       routineError(recordNumber, caption, QStringLiteral("ERROR: Date required")));
    }
    if (!text.contains(QLatin1Char('/'))) {
        // Digits without slashes are padded or cut to six digits when fewer than 7, or to the
        // rightmost eight otherwise. "10524" becomes "010524" and then "01/05/24"; "1052024"
        // becomes "01/05/2024".
        const int width = text.size() < 7 ? 6 : 8;
        text = text.rightJustified(width, QLatin1Char('0')).right(width);
        text = text.mid(0, 2) + QLatin1Char('/') + text.mid(2, 2) + QLatin1Char('/') + text.mid(4);
    }
    // A currentYear of 0 or below falls back to the clock's year.
    const QDate date = readDate(text, currentYear > 0 ? currentYear : QDate::currentDate().year());
    if (!date.isValid())
        return refused(text, QStringLiteral("'%1' is not a valid date").arg(text));
    return {date.toString(QStringLiteral("MMddyyyy")), QString()};
}

// Two- or four-character years only. Below 50, 2000 is added ("49" gives 2049, and "0049" also
// gives 2049). From 50 to 99, 1900 is added ("50" gives 1950). A negative value such as "-5"
// passes the length test but is refused.
TFileValue NormalizeYear(int recordNumber, const QString& value, const QString& caption)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return refused(text,
                       routineError(recordNumber, caption, QStringLiteral("ERROR: Year required")));
    if (text.size() != 2 && text.size() != 4)
        return refused(text,
                       routineError(recordNumber, caption, QStringLiteral("ERROR: Invalid Year")));
    bool ok = false;
    int year = fileLocale().toInt(text, &ok);
    if (!ok)
        return refused(text, QStringLiteral("'%1' is not a valid integer value").arg(text));
    if (year < 0)
        return refused(text, routineError(recordNumber, caption,
                                          QStringLiteral("ERROR: Year is not acceptable")));
    if (year < 50)
        year += 2000;
    if (year < 100)
        year += 1900;
    return {QString::number(year), QString()};
}

// A blank value is accepted as empty. Digits are tested before length, so "20a4" gives "Invalid
// year" rather than the 4-digit message.
TFileValue NormalizeFourDigitYear(int recordNumber, const QString& value, const QString& caption)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return {};
    if (!IsAllDigits(text))
        return refused(text,
                       routineError(recordNumber, caption, QStringLiteral("ERROR: Invalid year")));
    if (text.size() != 4)
        return refused(text, routineError(recordNumber, caption,
                                          QStringLiteral("ERROR: Enter a 4-digit year or leave "
                                                         "blank")));
    return {text, QString()};
}

// TIN type rows are normalised first so that the type decided from the taxpayer id afterwards
// overrides them. When several rows share the TinType, TaxpayerId or Ssn code, only the last one
// is remembered. A taxpayer id that is neither blank nor 10 or 11 characters long is kept trimmed
// and leaves the TIN type as mapped. For example, "12-3456789" becomes "123456789" with type
// "EIN".
void NormalizeDestinationValues(std::vector<TDestinationRow>& rows, DecimalMode decimal)
{
    for (TDestinationRow& row : rows)
        if (row.code == QLatin1Char(FieldTypeCode::TinType))
            row.value = NormalizeTINType(row.value.trimmed());

    TDestinationRow* tinType = nullptr;
    TDestinationRow* taxpayerId = nullptr;
    TDestinationRow* ssn = nullptr;
    for (TDestinationRow& row : rows) {
        switch (row.code.unicode()) {
        case FieldTypeCode::Amount:
        case FieldTypeCode::SignedAmount:
            row.value = NormalizeCurrency(row.value.trimmed(), row.code, decimal);
            break;
        case FieldTypeCode::WholeNumber:
            row.value = NormalizeWholeNumber(row.value.trimmed());
            break;
        case FieldTypeCode::TinType:
            tinType = &row;
            break;
        case FieldTypeCode::TaxpayerId:
            taxpayerId = &row;
            break;
        case FieldTypeCode::Ssn:
            ssn = &row;
            break;
        default:
            break;
        }
    }

    // The taxpayer id's own form decides the TIN type, whatever was mapped to it.
    if (taxpayerId) {
        QString id = taxpayerId->value.trimmed();
        QString decided;
        if (id.isEmpty()) {
            decided = QStringLiteral("N/A");
        } else if (id.size() == 10) {
            decided = QStringLiteral("EIN");
            id = einWithoutDash(id);
        } else if (id.size() == 11) {
            decided = QStringLiteral("SSN");
            id = ssnWithoutDashes(id);
        }
        taxpayerId->value = id;
        if (!decided.isEmpty() && tinType)
            tinType->value = decided;
    }
    if (ssn)
        ssn->value = NormalizeSSN(ssn->value.trimmed());

    for (TDestinationRow& row : rows)
        if (row.code == QLatin1Char(FieldTypeCode::Indicator))
            row.value = NormalizeIndicator(row.value.trimmed());
}

// Every value is trimmed first, and the default case passes it through unchanged. The refusal of
// an amount carries the value that NormalizeCurrency leaves.
TFileValue NormalizeFileValue(QChar code, const QString& input, const TValueContext& context)
{
    const QString value = input.trimmed();
    const QString& caption = context.caption;
    switch (code.unicode()) {
    case FieldTypeCode::Amount:
    case FieldTypeCode::SignedAmount: {
        Money amount;
        if (!Money::parse(currencyBeforeDecimals(value, code), amount)) {
            const QString left = NormalizeCurrency(value, code, context.decimal);
            return refused(left,
                           faultText(caption, "to an invalid currency value ", left, context));
        }
        return {NormalizeCurrency(value, code, context.decimal), QString()};
    }
    case FieldTypeCode::DeliveryPoint:
        // A blank delivery point is accepted; any other value must read as a 64-bit whole number.
        if (!value.isEmpty() && !readsAsWholeNumber(value))
            return refused(value, faultText(caption,
                                            "to an invalid US Postal Service Delivery Point "
                                            "value ",
                                            value, context));
        return {value, QString()};
    case FieldTypeCode::WholeNumber:
        // Only tested, not rewritten: a blank value or one within 32 bits is kept as given.
        if (!value.isEmpty() && !readsAs32BitWholeNumber(value))
            return refused(value,
                           faultText(caption, "to an invalid whole number value ", value, context));
        return {value, QString()};
    case FieldTypeCode::Number: {
        const QString number = NormalizeNumber(value);
        // A blank value or one containing "NOT ALLOCATED" has already become "0" and passes.
        if (!readsAsDecimal(number))
            return refused(
                number, faultText(caption, "to an invalid floating point value ", number, context));
        return {number, QString()};
    }
    case FieldTypeCode::Indicator: {
        const QString indicator = NormalizeIndicator(value);
        // Only blank or "X" is accepted, so "MAYBE" is refused as "MAYBE".
        if (!indicator.isEmpty() && indicator != QLatin1String("X"))
            return refused(indicator, faultText(caption, "to an invalid indicator value ",
                                                indicator, context));
        return {indicator, QString()};
    }
    case FieldTypeCode::RequiredDate:
    case FieldTypeCode::OptionalDate:
        return NormalizeDate(context.recordNumber, value,
                             code == QLatin1Char(FieldTypeCode::RequiredDate), caption,
                             context.currentYear);
    case FieldTypeCode::EmployerType:
        return NormalizeEmployerType(context.recordNumber, value, caption);
    case FieldTypeCode::Ssn: {
        const QString ssn = NormalizeSSN(value);
        // "123-45-6789" is accepted as "123456789"; "12345678" is refused.
        if (!ssn.isEmpty() && !isNineDigits(ssn))
            return refused(
                ssn, faultText(caption, "to an invalid social security value ", ssn, context));
        return {ssn, QString()};
    }
    case FieldTypeCode::TaxpayerId: {
        const QString id = NormalizeTaxpayerId(value);
        if (!id.isEmpty() && !isNineDigits(id))
            return refused(id, faultText(caption, "to an invalid taxpayer identification value ",
                                         id, context));
        return {id, QString()};
    }
    case FieldTypeCode::RequiredYear:
        return NormalizeYear(context.recordNumber, value, caption);
    case FieldTypeCode::OptionalYear:
        return NormalizeFourDigitYear(context.recordNumber, value, caption);
    default:
        return {value, QString()};
    }
}
