/*
 * Converts field values between the typed forms the program uses and the one storage form per
 * field type that goes to SQLite, and back. toStorage picks a branch by field type and hands the
 * value to integerOf, booleanOf or currencyOf, or parses dates, raising EConvertError through notA
 * when text does not read as that type. The *FromStorage readers, toText and toBindable read or
 * pass on values already in storage form. Dates are written digit by digit in fixed forms, and
 * parsing tries the storage form first before falling back to slower general parsers.
 */
#include "FieldValue.h"

#include "core/Exceptions.h"
#include "core/Money.h"
#include "core/TextFields.h"

#include <QDate>
#include <QDateTime>

namespace dbvalue {
namespace {

bool isMoney(const QVariant& value)
{
    // Compares against the metatype registered for Money, so only a QVariant that holds a Money
    // object counts, not a number or a text amount.
    return value.metaType() == QMetaType::fromType<Money>();
}

// Declared noreturn, so the converters below can call it in place of a return on a failed parse.
[[noreturn]] void notA(const QString& what, const QVariant& value, const FieldDef& field)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2 value for field %3")
                            .arg(value.toString(), what, field.name));
}

qint64 integerOf(const QVariant& value, const FieldDef& field)
{
    // A Money becomes whole dollars by integer division, which truncates toward zero: a raw count
    // of 3 * Scale - 1 gives 2, and -(Scale + 1) gives -1.
    if (isMoney(value))
        return value.value<Money>().raw() / Money::Scale;
    // Text is trimmed and must be a whole number: " 42 " gives 42, while "4.2" or "12abc" raises
    // EConvertError.
    if (value.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            notA(QStringLiteral("integer"), value, field);
        return number;
    }
    // A double is rounded rather than truncated, with halves going away from zero: 2.5 gives 3 and
    // -2.5 gives -3.
    if (value.metaType().id() == QMetaType::Double)
        return qRound64(value.toDouble());
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        notA(QStringLiteral("integer"), value, field);
    return number;
}

qint64 booleanOf(const QVariant& value, const FieldDef& field)
{
    // Text is matched case-insensitively after trimming, so " yes " and "t" both give 1. Blank
    // text gives 0, and any other word raises EConvertError.
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toUpper();
        if (text == u"TRUE" || text == u"T" || text == u"YES" || text == u"Y" || text == u"1")
            return 1;
        if (text == u"FALSE" || text == u"F" || text == u"NO" || text == u"N" || text == u"0" ||
            text.isEmpty())
            return 0;
        notA(QStringLiteral("Boolean"), value, field);
    }
    // Values that are not text go through QVariant::toBool, so any nonzero number gives 1.
    return value.toBool() ? 1 : 0;
}

qint64 currencyOf(const QVariant& value, const FieldDef& field)
{
    // A Money is kept as its raw count of Scale units, unchanged.
    if (isMoney(value))
        return value.value<Money>().raw();
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        Money amount;
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return 0;
        if (!Money::parse(text, amount))
            notA(QStringLiteral("currency"), value, field);
        return amount.raw();
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Floating values are turned into a raw count by Money::fromDouble.
        return Money::fromDouble(value.toDouble()).raw();
    default:
        // Any other type goes through integerOf and is taken as whole dollars, so an integer 5 is
        // stored as 5 * Scale, not as 5 raw units.
        return Money::fromDollars(integerOf(value, field)).raw();
    }
}

// Dates in the fixed forms of storage and of the record's text, written and read digit by
// digit: QDate's own formatting goes through its calendar and locale machinery, which is most
// of the cost of a date on every insert and read.
void putDigits(QChar*& out, int value, int digits)
{
    // Digits are written from the right, so shorter values get leading zeros: 7 with two digits is
    // "07". Higher digits of a wider value are lost, which is why fixedDateText only passes years
    // from 1 to 9999.
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    // Moves the caller's pointer past the digits just written, so separators and the next field
    // can follow.
    out += digits;
}

// "yyyy-MM-dd" (storage) or "MM/dd/yyyy" (text); empty for no date.
QString fixedDateText(const QDate& date, bool storage)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // Invalid dates and years outside 1..9999 go to QDate::toString, which gives empty text for an
    // invalid date. Every other date takes the fast path that follows.
    if (!date.isValid() || year < 1 || year > 9999)
        return date.toString(storage ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("MM/dd/yyyy"));
    // Exactly 10 characters: 4 for the year, 2 each for month and day, and 2 separators. Year 7 is
    // written as "0007".
    QString text(10, Qt::Uninitialized);
    QChar* out = text.data();
    if (storage) {
        putDigits(out, year, 4);
        *out++ = u'-';
        putDigits(out, month, 2);
        *out++ = u'-';
        putDigits(out, day, 2);
    } else {
        putDigits(out, month, 2);
        *out++ = u'/';
        putDigits(out, day, 2);
        *out++ = u'/';
        putDigits(out, year, 4);
    }
    return text;
}

// The digits of text[from, from + count) as a number; -1 when any is no digit.
int digitsAt(const QString& text, int from, int count)
{
    // The caller must keep from + count within the text, because at() is not bounds-checked here.
    // Only ASCII '0' to '9' are accepted.
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

QDate parseDate(const QString& text)
{
    // The stored form, as every date is written.
    if (text.size() == 10 && text.at(4) == u'-' && text.at(7) == u'-') {
        const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2),
                  day = digitsAt(text, 8, 2);
        if (year >= 0 && month >= 0 && day >= 0) {
            const QDate date(year, month, day);
            if (date.isValid())
                return date;
        }
    }
    const QString trimmed = text.trimmed();
    // Each format is applied to as many leading characters as the format string has, so a time
    // that follows a fixed-width date is ignored.
    for (const char* format : {"yyyy-MM-dd", "MM/dd/yyyy", "M/d/yyyy", "yyyyMMdd"}) {
        const QDate date = QDate::fromString(trimmed.left(QString::fromLatin1(format).size()),
                                             QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    // Last try is a full ISO date-time, keeping only its date. Unreadable text ends here as a null
    // QDate, which toStorage turns into EConvertError.
    const QDateTime full = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    return full.date();
}

QDateTime parseDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    // ISO first, because that is the form dateTimeToStorage writes.
    QDateTime value = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (value.isValid())
        return value;
    for (const char* format : {"MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy HH:mm", "M/d/yyyy H:mm:ss"}) {
        value = QDateTime::fromString(trimmed, QString::fromLatin1(format));
        if (value.isValid())
            return value;
    }
    const QDate date = parseDate(trimmed);
    // A text holding only a date gives midnight of that date. Text that cannot be read gives an
    // invalid QDateTime.
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

} // namespace

bool isTextual(FieldType type)
{
    // Date and DateTime are stored as text whose fields run from the year down, so they compare as
    // text in date order.
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Date:
    case FieldType::DateTime:
        return true;
    default:
        return false;
    }
}

qint64 integerFromStorage(FieldType type, const QVariant& stored)
{
    // A null value reads as 0 for every type.
    if (stored.isNull())
        return 0;
    switch (type) {
    case FieldType::Currency:
        // A raw currency count is scaled back to dollars through Money::dividedBy.
        return Money::fromRaw(stored.toLongLong()).dividedBy(Money::Scale).raw();
    case FieldType::Float:
        return qRound64(stored.toDouble());
    case FieldType::Text:
    case FieldType::Memo: {
        bool ok = false;
        const qint64 number = stored.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw EConvertError(
                QStringLiteral("'%1' is not a valid integer value").arg(stored.toString()));
        return number;
    }
    default:
        // Integer-stored types are read directly as numbers.
        return stored.toLongLong();
    }
}

Money moneyFromStorage(FieldType type, const QVariant& stored)
{
    if (stored.isNull())
        return Money();
    switch (type) {
    case FieldType::Currency:
        return Money::fromRaw(stored.toLongLong());
    case FieldType::Float:
        return Money::fromDouble(stored.toDouble());
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
        // Integer-stored types are taken as whole dollars, matching how currencyOf reads plain
        // integers.
        return Money::fromDollars(stored.toLongLong());
    default: {
        // Any other type goes through Money::parse, which covers text stored in Text or Memo
        // fields. Text that does not parse raises EConvertError.
        Money amount;
        if (!Money::parse(stored.toString(), amount))
            throw EConvertError(
                QStringLiteral("'%1' is not a valid currency value").arg(stored.toString()));
        return amount;
    }
    }
}

bool flagFromStorage(FieldType type, const QVariant& stored)
{
    if (stored.isNull())
        return false;
    // Unlike booleanOf, an unknown word here reads as false instead of raising.
    if (isTextual(type)) {
        const QString text = stored.toString().trimmed().toUpper();
        return text == u"TRUE" || text == u"T" || text == u"Y" || text == u"YES" || text == u"1";
    }
    return stored.toLongLong() != 0;
}

double floatFromStorage(FieldType type, const QVariant& stored)
{
    if (stored.isNull())
        return 0.0;
    if (type == FieldType::Currency)
        return Money::fromRaw(stored.toLongLong()).toDouble();
    return stored.toDouble();
}

QString dateToStorage(const QDate& date)
{
    return fixedDateText(date, true);
}

QString dateTimeToStorage(const QDateTime& dateTime)
{
    // A fixed form with milliseconds and a 'T' separator, matching the form parseDateTime reads
    // first. No time zone is written.
    return dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QDate dateFromStorage(const QVariant& stored)
{
    return stored.isNull() ? QDate() : parseDate(stored.toString());
}

QDateTime dateTimeFromStorage(const QVariant& stored)
{
    return stored.isNull() ? QDateTime() : parseDateTime(stored.toString());
}

QVariant toStorage(const FieldDef& field, const QVariant& value)
{
    // Null or invalid input stores as SQL NULL for every field type.
    if (value.isNull() || !value.isValid())
        return QVariant();
    // A blank text given to a field of another type empties it.
    if (value.metaType().id() == QMetaType::QString && field.type != FieldType::Text &&
        field.type != FieldType::Memo && field.type != FieldType::Blob &&
        value.toString().trimmed().isEmpty())
        return QVariant();
    // The input type may differ from the field type. Each branch converts to the one storage type
    // listed in FieldValue.h.
    switch (field.type) {
    case FieldType::Text: {
        // A Money assigned to a text field is written as its plain decimal text.
        QString text = isMoney(value) ? value.value<Money>().toPlainText() : value.toString();
        // Cut before a character that does not fit whole: half of a surrogate pair is no text
        // that another reader of the database accepts.
        if (field.size > 0 && text.size() > field.size)
            text.truncate(WholeCharacters(text, field.size));
        return text;
    }
    case FieldType::Memo:
        return isMoney(value) ? value.value<Money>().toPlainText() : value.toString();
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
        // Integer, SmallInt and AutoInc share one conversion. No range check for SmallInt is made
        // here.
        return integerOf(value, field);
    case FieldType::Boolean:
        return booleanOf(value, field);
    case FieldType::Currency:
        return currencyOf(value, field);
    case FieldType::Float: {
        if (isMoney(value))
            return value.value<Money>().toDouble();
        bool ok = false;
        // Text is trimmed before it is parsed. Other types use QVariant's own conversion, whose ok
        // flag catches things like a byte array.
        const double number = value.metaType().id() == QMetaType::QString
                                  ? value.toString().trimmed().toDouble(&ok)
                                  : value.toDouble(&ok);
        if (!ok)
            notA(QStringLiteral("floating point"), value, field);
        return number;
    }
    case FieldType::Date: {
        QDate date;
        // A QDateTime gives up its date and loses its time. Text is parsed with parseDate, and
        // blank text of a non-string type stores as NULL.
        if (value.metaType().id() == QMetaType::QDate)
            date = value.toDate();
        else if (value.metaType().id() == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else if (value.toString().trimmed().isEmpty())
            return QVariant();
        else
            date = parseDate(value.toString());
        // An unreadable date raises EConvertError instead of storing NULL.
        if (!date.isValid())
            notA(QStringLiteral("date"), value, field);
        return dateToStorage(date);
    }
    case FieldType::DateTime: {
        QDateTime dateTime;
        if (value.metaType().id() == QMetaType::QDateTime)
            dateTime = value.toDateTime();
        else if (value.metaType().id() == QMetaType::QDate)
            dateTime = QDateTime(value.toDate(), QTime(0, 0));
        else if (value.toString().trimmed().isEmpty())
            return QVariant();
        else
            dateTime = parseDateTime(value.toString());
        if (!dateTime.isValid())
            notA(QStringLiteral("date and time"), value, field);
        return dateTimeToStorage(dateTime);
    }
    case FieldType::Blob:
        // Blob takes the bytes as they are, without checking the field's size.
        return value.toByteArray();
    }
    // Reached only for a field type outside the enumerators handled above.
    return QVariant();
}

QVariant toBindable(const QVariant& value)
{
    // This is the conversion Query::bindValue uses, so parameters compare equal to values written
    // through toStorage.
    if (value.isNull() || !value.isValid())
        return QVariant();
    if (isMoney(value))
        return value.value<Money>().raw();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // Bound as a 64-bit 1 or 0, matching how Boolean fields are stored.
        return value.toBool() ? qint64(1) : qint64(0);
    case QMetaType::QDate:
        return dateToStorage(value.toDate());
    case QMetaType::QDateTime:
        return dateTimeToStorage(value.toDateTime());
    default:
        // Strings, numbers and bytes are bound unchanged.
        return value;
    }
}

QString toText(FieldType type, const QVariant& stored)
{
    // NULL shows as empty text for every type.
    if (stored.isNull() || !stored.isValid())
        return QString();
    switch (type) {
    case FieldType::Boolean:
        return stored.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Currency:
        return Money::fromRaw(stored.toLongLong()).toPlainText();
    case FieldType::Float:
        // Up to 15 significant digits with no trailing zeros: 0.1 gives "0.1" and 1e20 gives
        // "1e+20".
        return QString::number(stored.toDouble(), 'g', 15);
    case FieldType::Date:
        // The stored text is parsed and then rewritten in the US month/day/year form.
        return fixedDateText(dateFromStorage(stored), false);
    case FieldType::DateTime:
        return dateTimeFromStorage(stored).toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    case FieldType::Blob:
        // Each byte becomes one character, so any byte sequence turns into text of the same
        // length.
        return QString::fromLatin1(stored.toByteArray());
    default:
        return stored.toString();
    }
}

} // namespace dbvalue
