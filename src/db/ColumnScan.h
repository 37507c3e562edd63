#pragma once

#include "TableDef.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <deque>
#include <memory>

class ColumnScan;
class Money;
class SqliteStatement;
class Table;

// One field of a ColumnScan's row, read as the cursor's Field reads the same stored value.
class ScanField
{
public:
    const QString& name() const { return m_def.name; }
    FieldType type() const { return m_def.type; }

    bool isNull() const;
    QString asString() const;
    qint64 asInteger() const;
    Money asMoney() const;
    bool asBool() const;
    double asFloat() const;
    QDate asDate() const;

private:
    friend class ColumnScan;
    ScanField(const ColumnScan& scan, FieldDef def, int column)
        : m_scan(scan), m_def(std::move(def)), m_column(column)
    {
    }
    // The stored value in the form the cursor's record holds it, for the rarer conversions.
    QVariant stored() const;

    const ColumnScan& m_scan;
    FieldDef m_def;
    int m_column;
};

// A forward-only read of chosen fields of a cursor's rows, in the cursor's order (its active
// index, range and filter), for a walk over a whole table such as an agency file's: one
// statement from the first row to the last, reading only the columns asked for, each as its
// type. The cursor stays where it is. Fields are asked for before the walk starts.
class ColumnScan
{
public:
    explicit ColumnScan(Table& rows);
    ~ColumnScan();
    ColumnScan(const ColumnScan&) = delete;
    ColumnScan& operator=(const ColumnScan&) = delete;

    // The same field for the same name; a name the table lacks raises the engine's UnknownName
    // (findField: null).
    ScanField& fieldByName(const QString& name);
    ScanField* findField(const QString& name);
    const QString& tableName() const { return m_tableName; }
    // Whether any field was asked for.
    bool isUsed() const { return !m_fields.empty(); }
    // The rows the walk goes over, counted by SQLite without reading them.
    int count();

    // Runs the statement again from its first row.
    void first();
    void next();
    bool eof() const { return m_eof; }

private:
    friend class ScanField;
    void step();

    Table& m_rows;
    QString m_tableName;
    // Fields keep their place while more are asked for.
    std::deque<ScanField> m_fields;
    QHash<QString, int> m_byName;
    std::unique_ptr<SqliteStatement> m_statement;
    int m_statementColumns = 0;
    bool m_eof = true;
};
