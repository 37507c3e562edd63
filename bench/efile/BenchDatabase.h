#pragma once

#include "core/AppContext.h"
#include "datastore/DataModule.h"
#include "db/FieldValue.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"

#include <QDir>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

// What the agency file benchmarks share: a data folder with a fresh database, a client's
// returns inserted in one transaction, and the cursor read that the writers are measured
// against.
namespace BenchDatabase {

inline double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The program's folders and a new database in the directory, and the data module on it.
inline std::unique_ptr<TQYDM> open(const QTemporaryDir& dir)
{
    ProgramFolder::setPath(dir.path());
    Registry::setFilePath(dir.filePath(QStringLiteral("registry.ini")));
    AppContext::reset(dir.path());
    QDir().mkpath(ctx().folders.DataFolder);
    ctx().CurrentDatabaseFile = ctx().folders.DataFolder + QStringLiteral("/QY2010.abs");
    {
        Database create;
        DatabaseOptions options;
        options.createIfMissing = true;
        create.open(ctx().CurrentDatabaseFile, options);
    }
    return std::make_unique<TQYDM>();
}

// The rows of a client's return table, each field's value given by `valueOf`.
inline void insertRows(TQYDM& dm, const TableDef& def, int rows,
                       const std::function<QVariant(const FieldDef&, int row)>& valueOf)
{
    QStringList columns, marks;
    for (const FieldDef& field : def.fields) {
        columns << QLatin1Char('"') + field.name + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    dm.CurrentYear().startTransaction();
    QSqlQuery insert(dm.CurrentYear().connection());
    insert.prepare(
        QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
            .arg(def.name, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < int(def.fields.size()); ++column) {
            const FieldDef& field = def.fields[std::size_t(column)];
            insert.bindValue(column, dbvalue::toStorage(field, valueOf(field, row)));
        }
        insert.exec();
    }
    insert.finish();
    dm.CurrentYear().commit();
}

// Reads every field of every row through the cursor, as the writers' runs do; the seconds.
inline double readEveryField(TQYDM& dm, const QString& tableName, qint64& checksum)
{
    const double start = now();
    Table table(dm.CurrentYear(), tableName);
    table.setIndexName(QStringLiteral("IX_DEFAULT"));
    table.open();
    const int fields = table.fieldCount();
    for (table.first(); !table.eof(); table.next())
        for (int i = 0; i < fields; ++i)
            checksum += table.field(i).value().isNull() ? 0 : 1;
    return now() - start;
}

} // namespace BenchDatabase
