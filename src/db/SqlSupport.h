#pragma once

#include "EngineError.h"
#include "TableDef.h"

#include <QSqlError>
#include <QString>
#include <optional>

class QSqlQuery;

// Pieces of SQL text that the layer builds from definitions only, and the reading of SQLite's
// errors as engine errors.
namespace dbsql {

// The hidden column that counts a row's changes; every UPDATE raises it (a trigger does so for
// statements that do not set it themselves).
inline constexpr const char* VersionColumn = "_Version";
// The table inside each database file that keeps the definitions of its tables.
inline constexpr const char* CatalogueTable = "_Catalogue";

// A table, field or index name: letters, digits and "_", not beginning with "_" (the engine's
// own names) nor with "sqlite_", at most 64 characters.
bool isValidName(const QString& name);
void requireValidName(const QString& name, const char* what);
void requireValidDefinition(const TableDef& def);

QString quoted(const QString& name);
// SQLite index names are global to a file: the stored name carries the table name.
QString storedIndexName(const QString& tableName, const QString& indexName);

QString definitionToJson(const TableDef& def);
std::optional<TableDef> definitionFromJson(const QString& json);

// Raises the engine error that SQLite's error stands for: busy or locked as TableLocked,
// a unique or primary key constraint as KeyViolation, read-only as ReadOnly, an unopenable
// or damaged file as CannotOpen, anything else as General.
[[noreturn]] void raise(const QSqlError& error, const QString& context);
// The same for a result code of SQLite's C interface and its message.
[[noreturn]] void raise(int code, const QString& detail, const QString& context);
// Makes an empty database file where none stands, readable and writable by the file's group as
// the creation mask allows, as the lock file beside it is: SQLite would make it its owner's
// alone to write, and the other stations of a shared folder could then only read it. An empty
// file is a new database to SQLite.
void makeSharedFile(const QString& path);
// Prepares or runs the statement and raises the engine error when SQLite refuses it.
void prepare(QSqlQuery& query, const QString& sql);
void exec(QSqlQuery& query, const QString& context);

} // namespace dbsql
