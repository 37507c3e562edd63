#pragma once

#include "TableDef.h"

#include <QString>
#include <QVariant>

class Money;

// Values cross into SQLite in one storage form per field type: Text, Memo, Date ("yyyy-MM-dd")
// and DateTime ("yyyy-MM-ddTHH:mm:ss.zzz") as text; Integer, SmallInt, AutoInc, Boolean (0/1)
// and Currency (Money::raw(), ten-thousandths) as 64-bit integers; Float as double; Blob as
// bytes. A null QVariant is SQL NULL.
namespace dbvalue {

// The storage form of a typed value (QString, integers, bool, double, Money, QDate, QDateTime,
// QByteArray) for a field of the definition. A longer text is cut to the field's size. A text
// that does not read as the field's type raises EConvertError.
QVariant toStorage(const FieldDef& field, const QVariant& value);

// The storage form of a value bound to a query: Money as its raw count, bool as 0/1, dates as
// ISO text; anything else as it is.
QVariant toBindable(const QVariant& value);

// A stored value as text: amounts in plain decimals ("1234.5" as "1234.50"), Booleans as
// "True"/"False", dates in the program's US form "MM/dd/yyyy" ("MM/dd/yyyy HH:mm:ss" with time).
QString toText(FieldType type, const QVariant& stored);

// Whether values of the type compare as text (and so take an index's letter-case option).
bool isTextual(FieldType type);

// A stored value read as the cursor's typed accessors read it: null as 0, false or no amount;
// a text that does not read as a number raises EConvertError.
qint64 integerFromStorage(FieldType type, const QVariant& stored);
Money moneyFromStorage(FieldType type, const QVariant& stored);
bool flagFromStorage(FieldType type, const QVariant& stored);
double floatFromStorage(FieldType type, const QVariant& stored);

QString dateToStorage(const QDate& date);
QString dateTimeToStorage(const QDateTime& dateTime);
QDate dateFromStorage(const QVariant& stored);
QDateTime dateTimeFromStorage(const QVariant& stored);

} // namespace dbvalue
