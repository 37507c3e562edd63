#pragma once

#include "TableDef.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class Money;
class Table;

// One field of a cursor's record buffer, found by name through Table::fieldByName. Reading
// shows the current record (or the record being edited); writing needs the edit or insert
// state, except for calculated fields inside the cursor's onCalcFields. A text assigned to a
// Text field is cut to the field's size.
class Field
{
public:
    const QString& name() const { return m_def.name; }
    FieldType type() const { return m_def.type; }
    int size() const { return m_def.size; }
    int index() const { return m_index; }
    bool isCalculated() const { return m_calculated; }

    bool isNull() const;
    void clear();
    // The stored form (see FieldValue.h); setValue takes any typed value.
    QVariant value() const;
    void setValue(const QVariant& value);
    // Takes the value of another cursor's field: as stored when both have one type (a stored
    // currency is a count of ten-thousandths, which setValue would read as dollars), else
    // converted as setValue converts it.
    void assign(const Field& source);

    QString asString() const;
    void setAsString(const QString& text);
    qint64 asInteger() const;
    void setAsInteger(qint64 number);
    Money asMoney() const;
    void setAsMoney(const Money& amount);
    bool asBool() const;
    void setAsBool(bool flag);
    double asFloat() const;
    void setAsFloat(double number);
    QDate asDate() const;
    void setAsDate(const QDate& date);
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime& dateTime);
    QByteArray asBytes() const;
    void setAsBytes(const QByteArray& bytes);

private:
    friend class Table;
    Field(Table* table, int index, FieldDef def, bool calculated)
        : m_table(table), m_index(index), m_def(std::move(def)), m_calculated(calculated)
    {
    }
    const QVariant& stored() const;

    Table* m_table;
    int m_index;
    FieldDef m_def;
    bool m_calculated;
};
