/*
 * Shared fixtures for the database tests. They give a sample table definition that covers each
 * field type and index option, five sample rows and a helper that appends them, helpers that walk
 * a cursor and build string lists, and options for opening the data folder's database as a named
 * station.
 */
#pragma once

#include "core/Money.h"
#include "db/Database.h"
#include "db/Table.h"
#include "db/TableDef.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace dbtest {

// A small table with every field type and every index option.
inline TableDef sampleDef(const QString& name = QStringLiteral("Sample"))
{
    TableDef def;
    def.name = name;
    // Sizes apply to texts: Id holds 8 characters and Name 10. Memo is declared as 128 but keeps
    // any length, and 0 is used for types without a size.
    def.fields = {
        {QStringLiteral("Counter"), FieldType::AutoInc, 0},
        {QStringLiteral("Id"), FieldType::Text, 8},
        {QStringLiteral("Name"), FieldType::Text, 10},
        {QStringLiteral("Amount"), FieldType::Currency, 0},
        {QStringLiteral("Flag"), FieldType::Boolean, 0},
        {QStringLiteral("Count"), FieldType::Integer, 0},
        {QStringLiteral("Small"), FieldType::SmallInt, 0},
        {QStringLiteral("Rate"), FieldType::Float, 0},
        {QStringLiteral("Day"), FieldType::Date, 0},
        {QStringLiteral("Stamp"), FieldType::DateTime, 0},
        {QStringLiteral("Note"), FieldType::Memo, 128},
        {QStringLiteral("Data"), FieldType::Blob, 0},
    };
    // Each index lists its fields with a descending flag, then three flags that DatabaseTest reads
    // back as primary, unique and case-insensitive. IX_DEFAULT on the counter is primary, IX_ID is
    // unique, and IX_NAME and IX_AMOUNT ignore case.
    def.indexes = {
        {QStringLiteral("IX_DEFAULT"), {{QStringLiteral("Counter"), false}}, true, true, false},
        {QStringLiteral("IX_NAME"),
         {{QStringLiteral("Name"), false}, {QStringLiteral("Counter"), false}},
         false,
         false,
         true},
        {QStringLiteral("IX_ID"), {{QStringLiteral("Id"), false}}, false, true, false},
        {QStringLiteral("IX_AMOUNT"),
         {{QStringLiteral("Amount"), true}, {QStringLiteral("Name"), false}},
         false,
         false,
         true},
    };
    return def;
}

struct SampleRow
{
    const char* name;
    const char* id;
    qint64 cents;
};

// Counters 1..5 in this order; by name without regard to case: Alpha, alpha, bravo, charlie,
// delta.
inline const SampleRow sampleRows[] = {
    {"delta", "D1", 400}, {"Alpha", "A1", 100}, {"charlie", "C1", 300},
    {"bravo", "B1", 200}, {"alpha", "A2", 150},
};

inline void addSampleRows(Table& table)
{
    for (const SampleRow& row : sampleRows) {
        // Each row is appended and posted in turn, so Counter takes 1 to 5 in array order; fields
        // other than Name, Id and Amount stay null.
        table.append();
        table.fieldByName(QStringLiteral("Name")).setAsString(QString::fromLatin1(row.name));
        table.fieldByName(QStringLiteral("Id")).setAsString(QString::fromLatin1(row.id));
        table.fieldByName(QStringLiteral("Amount")).setAsMoney(Money::fromCents(row.cents));
        table.post();
    }
}

// The values of a field over the whole cursor, first to last.
inline QStringList walk(Table& table, const QString& field = QStringLiteral("Name"))
{
    QStringList values;
    // Moves the cursor itself, leaving it at eof when done.
    for (table.first(); !table.eof(); table.next())
        values << table.fieldByName(field).asString();
    return values;
}

inline QStringList names(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* name : list)
        result << QString::fromLatin1(name);
    return result;
}

// Without create, opening a missing file throws; busyMs defaults to 2000 milliseconds.
inline DatabaseOptions station(const QString& guid, bool create = false, int busyMs = 2000)
{
    DatabaseOptions options;
    options.sessionGuid = guid;
    options.createIfMissing = create;
    options.busyTimeoutMs = busyMs;
    return options;
}

// The data folder's database made and opened by station {A}; returns its file.
inline QString openFirstStation(const TestEnvironment& env, Database& db)
{
    // Makes the data folder first, because opening with create makes the file but the test
    // environment starts without the folder.
    QDir().mkpath(env.path(QStringLiteral("data")));
    const QString file = env.path(QStringLiteral("data/QY2010.abs"));
    db.open(file, station(QStringLiteral("{A}"), true));
    return file;
}

} // namespace dbtest
