/*
 * Turns table definitions into short strings for test comparisons: typeName maps each FieldType to
 * a word, describeField adds the size, and describeIndexes writes all the indexes of a table on
 * one line. Any make-up the tests do not expect is marked with " ?" or " size N" in the output, so
 * an equality check fails and shows the odd part.
 */
#include "TableSupport.h"

namespace {
QString typeName(FieldType type)
{
    switch (type) {
    case FieldType::Text:
        return QStringLiteral("Text");
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::SmallInt:
        return QStringLiteral("SmallInt");
    case FieldType::AutoInc:
        return QStringLiteral("AutoInc");
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::Currency:
        return QStringLiteral("Currency");
    case FieldType::Float:
        return QStringLiteral("Float");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Memo:
        return QStringLiteral("Memo");
    case FieldType::Blob:
        return QStringLiteral("Blob");
    }
    // A value outside the listed enumerators falls through the switch and prints as "?".
    return QStringLiteral("?");
}
} // namespace

QString describeIndexes(const TableDef& table)
{
    QStringList parts;
    for (const IndexDef& index : table.indexes) {
        QStringList fields;
        for (const IndexField& field : index.fields)
            fields << (field.descending ? field.name + QStringLiteral(" desc") : field.name);
        QString part =
            index.name + QLatin1Char('(') + fields.join(QLatin1Char(';')) + QLatin1Char(')');
        // Only an index that is primary, unique and case-sensitive gets " primary". One that is
        // neither primary nor unique and is case-insensitive gets no suffix. Any other mix, such
        // as unique but not primary, gets " ?".
        if (index.primary && index.unique && !index.caseInsensitive)
            part += QStringLiteral(" primary");
        else if (index.primary || index.unique || !index.caseInsensitive)
            part += QStringLiteral(" ?");
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

QStringList fieldNames(const TableDef& table)
{
    QStringList names;
    for (const FieldDef& field : table.fields)
        names << field.name;
    return names;
}

QString describeField(const TableDef& table, const QString& fieldName)
{
    // When the table has no such field, field() returns nullptr and the result is "missing".
    const FieldDef* field = table.field(fieldName);
    if (!field)
        return QStringLiteral("missing");
    // Text and Memo fields carry their width, for example "Text 40".
    if (field->type == FieldType::Text || field->type == FieldType::Memo)
        return typeName(field->type) + QLatin1Char(' ') + QString::number(field->size);
    // Every other type is defined with size 0.
    if (field->size != 0)
        return typeName(field->type) + QStringLiteral(" size ") + QString::number(field->size);
    return typeName(field->type);
}
