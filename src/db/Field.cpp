#include "Field.h"

#include "FieldValue.h"
#include "Table.h"
#include "core/Exceptions.h"
#include "core/Money.h"

namespace {

const QVariant& nullValue()
{
    static const QVariant value;
    return value;
}

} // namespace

const QVariant& Field::stored() const
{
    if (!m_table->isActive())
        return nullValue();
    return m_table->storedValue(m_index);
}

bool Field::isNull() const
{
    return stored().isNull();
}

void Field::clear()
{
    m_table->setFieldValue(m_index, QVariant());
}

QVariant Field::value() const
{
    if (!m_table->isActive())
        return QVariant();
    return m_table->storedValueCopy(m_index);
}

void Field::setValue(const QVariant& value)
{
    m_table->setFieldValue(m_index, dbvalue::toStorage(m_def, value));
}

void Field::assign(const Field& source)
{
    if (source.type() == type() && (type() != FieldType::Text || source.size() <= size())) {
        m_table->setFieldValue(m_index, source.value());
        return;
    }
    switch (source.type()) {
    case FieldType::Currency:
        setValue(source.isNull() ? QVariant() : QVariant::fromValue(source.asMoney()));
        break;
    case FieldType::Boolean:
        setValue(source.isNull() ? QVariant() : QVariant(source.asBool()));
        break;
    default:
        setValue(source.value());
        break;
    }
}

QString Field::asString() const
{
    return dbvalue::toText(m_def.type, stored());
}

void Field::setAsString(const QString& text)
{
    setValue(text);
}

qint64 Field::asInteger() const
{
    const QVariant& value = stored();
    if (value.isNull())
        return 0;
    switch (m_def.type) {
    case FieldType::Currency:
        return Money::fromRaw(value.toLongLong()).dividedBy(Money::Scale).raw();
    case FieldType::Float:
        return qRound64(value.toDouble());
    case FieldType::Text:
    case FieldType::Memo: {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw EConvertError(
                QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
        return number;
    }
    default:
        return value.toLongLong();
    }
}

void Field::setAsInteger(qint64 number)
{
    setValue(number);
}

Money Field::asMoney() const
{
    const QVariant& value = stored();
    if (value.isNull())
        return Money();
    switch (m_def.type) {
    case FieldType::Currency:
        return Money::fromRaw(value.toLongLong());
    case FieldType::Float:
        return Money::fromDouble(value.toDouble());
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
        return Money::fromDollars(value.toLongLong());
    default: {
        Money amount;
        if (!Money::parse(value.toString(), amount))
            throw EConvertError(
                QStringLiteral("'%1' is not a valid currency value").arg(value.toString()));
        return amount;
    }
    }
}

void Field::setAsMoney(const Money& amount)
{
    setValue(QVariant::fromValue(amount));
}

bool Field::asBool() const
{
    const QVariant& value = stored();
    if (value.isNull())
        return false;
    if (dbvalue::isTextual(m_def.type)) {
        const QString text = value.toString().trimmed().toUpper();
        return text == u"TRUE" || text == u"T" || text == u"Y" || text == u"YES" || text == u"1";
    }
    return value.toLongLong() != 0;
}

void Field::setAsBool(bool flag)
{
    setValue(flag);
}

double Field::asFloat() const
{
    const QVariant& value = stored();
    if (value.isNull())
        return 0.0;
    if (m_def.type == FieldType::Currency)
        return Money::fromRaw(value.toLongLong()).toDouble();
    return value.toDouble();
}

void Field::setAsFloat(double number)
{
    setValue(number);
}

QDate Field::asDate() const
{
    return dbvalue::dateFromStorage(stored());
}

void Field::setAsDate(const QDate& date)
{
    setValue(date.isValid() ? QVariant(date) : QVariant());
}

QDateTime Field::asDateTime() const
{
    return dbvalue::dateTimeFromStorage(stored());
}

void Field::setAsDateTime(const QDateTime& dateTime)
{
    setValue(dateTime.isValid() ? QVariant(dateTime) : QVariant());
}

QByteArray Field::asBytes() const
{
    return stored().toByteArray();
}

void Field::setAsBytes(const QByteArray& bytes)
{
    setValue(bytes);
}
