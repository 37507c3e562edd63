/*
 * Field reads and writes one column of its Table's current record through the table's stored
 * values. Getters convert the stored QVariant by the field's type with dbvalue helpers, and an
 * inactive table reads as null. Setters normally convert with dbvalue::toStorage and pass the
 * result to Table::setFieldValue. A few setters store a value already of the field's kind
 * directly, skipping that conversion.
 */
#include "Field.h"

#include "FieldValue.h"
#include "Table.h"
#include "core/Exceptions.h"
#include "core/Money.h"
#include "core/TextFields.h"

namespace {

// One shared empty variant, so stored() can return a reference even when there is no record.
const QVariant& nullValue()
{
    static const QVariant value;
    return value;
}

} // namespace

const QVariant& Field::stored() const
{
    // An inactive table is not asked for its record at all.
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
    // A value of the same type is copied as stored, but text only when the source size fits.
    // Example: Text 40 into Text 30 goes through setValue and its conversion.
    if (source.type() == type() && (type() != FieldType::Text || source.size() <= size())) {
        m_table->setFieldValue(m_index, source.value());
        return;
    }
    switch (source.type()) {
    case FieldType::Currency:
        // Currency and Boolean sources pass a Money or a bool, so the target's conversion sees a
        // typed value rather than the raw stored integer.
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

// The setters below store a value of the field's own kind directly, as setValue would store it
// after its conversion: an import sets dozens of fields on each of a million lines.

void Field::setAsString(const QString& text)
{
    if (m_def.type != FieldType::Text) {
        setValue(text);
        return;
    }
    QString stored = text;
    // A size of 0 means no limit; longer text is cut at the length WholeCharacters gives for the
    // field size.
    if (m_def.size > 0 && stored.size() > m_def.size)
        stored.truncate(WholeCharacters(stored, m_def.size));
    m_table->setFieldValue(m_index, QVariant(std::move(stored)));
}

qint64 Field::asInteger() const
{
    return dbvalue::integerFromStorage(m_def.type, stored());
}

void Field::setAsInteger(qint64 number)
{
    setValue(number);
}

Money Field::asMoney() const
{
    return dbvalue::moneyFromStorage(m_def.type, stored());
}

void Field::setAsMoney(const Money& amount)
{
    // A Currency column holds Money's raw integer.
    if (m_def.type == FieldType::Currency)
        m_table->setFieldValue(m_index, QVariant(amount.raw()));
    else
        setValue(QVariant::fromValue(amount));
}

bool Field::asBool() const
{
    return dbvalue::flagFromStorage(m_def.type, stored());
}

void Field::setAsBool(bool flag)
{
    // A Boolean column holds 1 or 0 as a 64-bit integer.
    if (m_def.type == FieldType::Boolean)
        m_table->setFieldValue(m_index, QVariant(qint64(flag ? 1 : 0)));
    else
        setValue(flag);
}

double Field::asFloat() const
{
    return dbvalue::floatFromStorage(m_def.type, stored());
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
    // An invalid date is stored as null.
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
