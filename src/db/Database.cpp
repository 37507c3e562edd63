#include "Database.h"

#include "EngineError.h"
#include "FieldValue.h"
#include "LockService.h"
#include "Query.h"
#include "SqlSupport.h"
#include "Table.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUuid>

namespace {

// A process-wide counter that gives each connection a distinct Qt connection name, because
// addDatabase with a name already in use replaces that connection.
int connectionSerial = 0;

// Counters, flags and currency amounts are INTEGER columns; a Currency value is kept as Money's
// raw integer (see Field::setAsMoney). Every type not named here falls to TEXT.
QString columnType(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
    case FieldType::Boolean:
    case FieldType::Currency:
        return QStringLiteral("INTEGER");
    case FieldType::Float:
        return QStringLiteral("REAL");
    case FieldType::Blob:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT");
    }
}

// Returns the first AutoInc field, or null. createTable makes that field INTEGER PRIMARY KEY
// AUTOINCREMENT, so it aliases SQLite's rowid.
const FieldDef* autoIncField(const TableDef& def)
{
    for (const FieldDef& field : def.fields)
        if (field.type == FieldType::AutoInc)
            return &field;
    return nullptr;
}

// The primary index on the auto-increment field alone is SQLite's row id.
bool isRowIdIndex(const TableDef& def, const IndexDef& index)
{
    // Example: a primary index on the single ascending AutoInc field Id gives true, and
    // createTable makes no index for it. A descending or two-field primary index still gets a
    // unique index of its own.
    const FieldDef* counter = autoIncField(def);
    return counter && index.primary && index.fields.size() == 1 && !index.fields[0].descending &&
           index.fields[0].name.compare(counter->name, Qt::CaseInsensitive) == 0;
}

} // namespace

Database::Database() = default;

Database::~Database()
{
    // close() runs first, so tables are closed and locks released before queries are told the
    // database is gone.
    close();
    // Loops over a copy, so a query that detaches itself while being told does not disturb the
    // loop.
    for (Query* query : std::vector<Query*>(m_queries))
        query->databaseGone();
}

void Database::open(const QString& filePath, const DatabaseOptions& options)
{
    // Any earlier connection is closed, so one object is always at most one connection.
    close();
    // Without createIfMissing, a missing path is refused here rather than left to SQLite, which
    // would make an empty file.
    if (!options.createIfMissing && !QFileInfo::exists(filePath))
        throw EDBEngineError(DbErrorCode::CannotOpen,
                             QStringLiteral("Database file %1 does not exist").arg(filePath));
    if (options.createIfMissing && !options.readOnly)
        dbsql::makeSharedFile(filePath);
    // The third connection made in the process gets the name "qydb-3".
    m_connectionName = QStringLiteral("qydb-%1").arg(++connectionSerial);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(filePath);
    // Default options give "QSQLITE_BUSY_TIMEOUT=5000"; read-only adds ";QSQLITE_OPEN_READONLY".
    QString connectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.busyTimeoutMs);
    if (options.readOnly)
        connectOptions += QLatin1String(";QSQLITE_OPEN_READONLY");
    m_db.setConnectOptions(connectOptions);
    m_filePath = filePath;
    m_inMemory = false;
    // SQLite writes its journal beside the file: a folder that cannot be written is read only too.
    const QFileInfo info(filePath);
    // A missing file in a writable folder counts as writable; an existing file that cannot be
    // written counts as read only even when the caller did not ask for it.
    m_readOnly = options.readOnly || (info.exists() && !info.isWritable()) ||
                 !QFileInfo(info.absolutePath()).isWritable();
    // If setUp fails, close() removes the half-made connection and its name before the error goes
    // on.
    try {
        setUp(options);
    } catch (...) {
        close();
        throw;
    }
}

void Database::openInMemory()
{
    close();
    m_connectionName = QStringLiteral("qydb-%1").arg(++connectionSerial);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(QStringLiteral(":memory:"));
    m_filePath.clear();
    m_inMemory = true;
    m_readOnly = false;
    try {
        setUp(DatabaseOptions{});
    } catch (...) {
        close();
        throw;
    }
}

void Database::setUp(const DatabaseOptions& options)
{
    if (!m_db.open())
        throw EDBEngineError(
            DbErrorCode::CannotOpen,
            QStringLiteral("Cannot open %1: %2").arg(m_filePath, m_db.lastError().text()));
    // The driver links the system's SQLite: its handle serves the C interface as it is.
    const QVariant handle = m_db.driver()->handle();
    // The type name is checked before the cast, so the handle is only taken when the variant
    // really holds a sqlite3*.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3* const*>(handle.constData());
    if (!m_handle)
        throw EDBEngineError(
            DbErrorCode::CannotOpen,
            QStringLiteral("Cannot open %1: the SQLite driver has no handle").arg(m_filePath));
    // m_open is set only once the handle exists; an earlier failure is cleaned up by close()
    // through the connection name.
    m_open = true;
    m_sessionGuid = options.sessionGuid.isEmpty()
                        ? QUuid::createUuid().toString(QUuid::WithBraces).toUpper()
                        : options.sessionGuid;
    // The prefix is 32 hex digits and a colon; newHolderName appends a serial to it, and close()
    // releases every holder that has this prefix.
    m_holderPrefix = QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char(':');
    // The first statement reads the file's header: a file that is no database fails here.
    execute(QStringLiteral("PRAGMA cache_size=-32768"), m_filePath);
    if (!m_inMemory && !m_readOnly)
        execute(QStringLiteral("PRAGMA journal_mode=DELETE"), m_filePath);
    // Only writable databases get the catalogue; on a read-only file without one, tableNames
    // returns an empty list and tableDef returns nullopt.
    if (!m_readOnly)
        execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"_Catalogue\" (TableName TEXT NOT "
                               "NULL PRIMARY KEY COLLATE NOCASE, Definition TEXT NOT NULL)"),
                m_filePath);
    // In-memory and read-only databases have no LockService, and every lock step guarded by
    // m_locks is skipped for them.
    if (!m_inMemory && !m_readOnly)
        m_locks = std::make_unique<LockService>(m_filePath, m_sessionGuid, options.busyTimeoutMs);
}

void Database::close()
{
    // A never-opened or already closed object returns at once. A non-empty connection name alone
    // still counts, which covers a failed setUp.
    if (!m_open && m_connectionName.isEmpty())
        return;
    // Loops over a copy, so the loop does not depend on whether closing a table detaches it.
    for (Table* table : std::vector<Table*>(m_tables))
        table->close();
    // Queries stay with the database: prepared again, they run on the next connection.
    for (Query* query : m_queries)
        query->connectionClosing();
    m_tables.clear();
    // An open transaction is rolled back, never committed, when the connection closes.
    if (m_inTransaction) {
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        m_inTransaction = false;
    }
    if (m_locks) {
        try {
            // Errors here are swallowed, so close() always finishes.
            m_locks->releaseHolders(m_holderPrefix);
        } catch (const EDBEngineError&) {
            // Left behind, they are taken over once this session is gone.
        }
        m_locks.reset();
    }
    m_handle = nullptr; // every statement on it was finalized as its table closed
    m_db.close();
    // The handle object is cleared before removeDatabase, because Qt warns when a removed
    // connection is still referenced.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_open = false;
    // Reset so the first poll after a reopen only sets a baseline and counts no change.
    m_lastDataVersion = -1;
}

void Database::execute(const QString& sql, const QString& context)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        dbsql::raise(query.lastError(), context);
}

bool Database::isValidName(const QString& name)
{
    return dbsql::isValidName(name);
}

bool Database::isValidClientId(const QString& clientId)
{
    // "AB12" passes; "ab12" (lowercase), "" and the nine-character "123456789" fail.
    if (clientId.isEmpty() || clientId.size() > 8)
        return false;
    for (QChar c : clientId)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}

QString Database::storedIndexName(const QString& tableName, const QString& indexName)
{
    return dbsql::storedIndexName(tableName, indexName);
}

bool Database::tableExists(const QString& tableName) const
{
    // An invalid name gives false rather than an error. NOCASE makes "clients" find a table
    // defined as "Clients".
    if (!m_open || !dbsql::isValidName(tableName))
        return false;
    QSqlQuery query(m_db);
    dbsql::prepare(query, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                         "name = ? COLLATE NOCASE"));
    query.bindValue(0, tableName);
    dbsql::exec(query, tableName);
    return query.next();
}

void Database::createTable(const TableDef& def)
{
    // All checks run before any SQL: the definition, then read only, then existence.
    dbsql::requireValidDefinition(def);
    if (m_readOnly)
        throw EDBEngineError(
            DbErrorCode::ReadOnly,
            QStringLiteral("Cannot create table %1 in a read-only database").arg(def.name));
    if (tableExists(def.name))
        throw EDBEngineError(DbErrorCode::General,
                             QStringLiteral("Table %1 already exists").arg(def.name));

    const QString table = dbsql::quoted(def.name);
    QStringList columns;
    for (const FieldDef& field : def.fields) {
        QString column = dbsql::quoted(field.name) + QLatin1Char(' ') + columnType(field.type);
        if (field.type == FieldType::AutoInc)
            column += QLatin1String(" PRIMARY KEY AUTOINCREMENT");
        columns << column;
    }
    // The version column comes after the defined fields and starts every new row at 1.
    columns << dbsql::quoted(QString::fromLatin1(dbsql::VersionColumn)) +
                   QLatin1String(" INTEGER NOT NULL DEFAULT 1");
    QStringList statements;
    statements
        << QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QLatin1String(", ")));
    for (const IndexDef& index : def.indexes) {
        if (isRowIdIndex(def, index))
            continue;
        QStringList parts;
        for (const IndexField& indexField : index.fields) {
            const FieldDef* field = def.field(indexField.name);
            QString part = dbsql::quoted(field->name);
            // NOCASE is added only to the textual fields of a case-insensitive index; other fields
            // in the same index compare as stored.
            if (index.caseInsensitive && dbvalue::isTextual(field->type))
                part += QLatin1String(" COLLATE NOCASE");
            if (indexField.descending)
                part += QLatin1String(" DESC");
            parts << part;
        }
        // Both primary and unique indexes are created UNIQUE. Index names are per database in
        // SQLite, so the stored name is derived from the table and index names.
        statements << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(index.primary || index.unique ? QStringLiteral("UNIQUE ")
                                                             : QString(),
                               dbsql::quoted(dbsql::storedIndexName(def.name, index.name)), table,
                               parts.join(QLatin1String(", ")));
    }
    // Statements that change rows without saying so still move the row version on.
    const QString version = dbsql::quoted(QString::fromLatin1(dbsql::VersionColumn));
    // The trigger fires only when an UPDATE left the version as it was (IS also matches NULL).
    // Example: version 4, and a bulk UPDATE changes another column, so the version becomes 5. An
    // UPDATE that sets the version itself does not fire it.
    statements << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 FOR EACH ROW WHEN NEW.%3 "
                                 "IS OLD.%3 BEGIN UPDATE %2 SET %3 = OLD.%3 + 1 WHERE rowid = "
                                 "NEW.rowid; END")
                      .arg(dbsql::quoted(def.name + QLatin1String("___Version")), table, version);

    // A transaction the caller already opened is joined; only a transaction opened here is
    // committed or rolled back here.
    const bool ownTransaction = !m_inTransaction;
    if (ownTransaction)
        startTransaction();
    try {
        for (const QString& sql : statements)
            execute(sql, def.name);
        QSqlQuery catalogue(m_db);
        // INSERT OR REPLACE overwrites a leftover catalogue row of the same name.
        dbsql::prepare(catalogue, QStringLiteral("INSERT OR REPLACE INTO \"_Catalogue\" "
                                                 "(TableName, Definition) VALUES (?, ?)"));
        catalogue.bindValue(0, def.name);
        catalogue.bindValue(1, dbsql::definitionToJson(def));
        dbsql::exec(catalogue, def.name);
        if (ownTransaction)
            commit();
    } catch (...) {
        if (ownTransaction)
            rollback();
        throw;
    }
}

void Database::dropTable(const QString& tableName)
{
    dbsql::requireValidName(tableName, "table");
    if (!tableExists(tableName))
        throw EDBEngineError(DbErrorCode::CannotOpen,
                             QStringLiteral("Table %1 does not exist").arg(tableName));
    // Refused with TableLocked when the lock service does not grant the table. The guard below
    // returns it on every exit, thrown or not.
    if (m_locks && !m_locks->useTable(tableName, true))
        throw EDBEngineError(DbErrorCode::TableLocked,
                             EDBEngineError::defaultText(DbErrorCode::TableLocked));
    const auto unuse = qScopeGuard([locks = m_locks.get(), tableName] {
        if (locks)
            locks->unuseTable(tableName, true);
    });

    // This connection's own cursors on the table are closed before the DROP.
    for (Table* table : std::vector<Table*>(m_tables))
        if (table->tableName().compare(tableName, Qt::CaseInsensitive) == 0)
            table->close();
    // SQLite drops the table's indexes and trigger with it.
    execute(QStringLiteral("DROP TABLE %1").arg(dbsql::quoted(tableName)), tableName);
    QSqlQuery catalogue(m_db);
    dbsql::prepare(catalogue,
                   QStringLiteral("DELETE FROM \"_Catalogue\" WHERE TableName = ? COLLATE NOCASE"));
    catalogue.bindValue(0, tableName);
    dbsql::exec(catalogue, tableName);
}

QStringList Database::tableNames() const
{
    QStringList names;
    if (!m_open)
        return names;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The join lists only catalogued tables that still exist in the file.
    if (!query.exec(QStringLiteral(
            "SELECT c.TableName FROM \"_Catalogue\" c JOIN sqlite_master m ON m.type = 'table' "
            "AND m.name = c.TableName COLLATE NOCASE ORDER BY c.TableName")))
        return names; // a read-only file without a catalogue holds no defined tables
    while (query.next())
        names << query.value(0).toString();
    return names;
}

std::optional<TableDef> Database::tableDef(const QString& tableName) const
{
    if (!m_open || !dbsql::isValidName(tableName))
        return std::nullopt;
    QSqlQuery query(m_db);
    dbsql::prepare(query, QStringLiteral("SELECT Definition FROM \"_Catalogue\" WHERE TableName = "
                                         "? COLLATE NOCASE"));
    query.bindValue(0, tableName);
    // A failed exec (no catalogue) and a missing row both give nullopt.
    if (!query.exec() || !query.next())
        return std::nullopt;
    return dbsql::definitionFromJson(query.value(0).toString());
}

void Database::startTransaction()
{
    if (!m_open)
        throw EDBEngineError(DbErrorCode::InvalidOperation,
                             QStringLiteral("The database is not connected"));
    if (m_inTransaction)
        throw EDBEngineError(DbErrorCode::TransactionActive,
                             EDBEngineError::defaultText(DbErrorCode::TransactionActive));
    // Bulk work always writes: taking the write lock at once avoids a deadlock between two
    // stations that both read first.
    execute(QStringLiteral("BEGIN IMMEDIATE"), QString());
    // The flag is set only after BEGIN succeeded.
    m_inTransaction = true;
}

void Database::commit()
{
    if (!m_inTransaction)
        return;
    // The flag stays set if COMMIT fails, so the caller can still roll back.
    execute(QStringLiteral("COMMIT"), QString());
    m_inTransaction = false;
}

void Database::rollback()
{
    if (!m_inTransaction)
        return;
    // The flag is cleared first and the ROLLBACK result is ignored, so rollback never throws from
    // SQL.
    m_inTransaction = false;
    QSqlQuery query(m_db);
    query.exec(QStringLiteral("ROLLBACK"));
    // An empty name makes every cursor drop its read rows, none excepted, since they may hold rows
    // that were rolled back.
    dataChanged(QString(), nullptr);
}

void Database::clearSessionLocks(const QString& sessionGuid)
{
    if (m_locks)
        m_locks->clearSession(sessionGuid);
}

void Database::clearOtherSessionsLocks()
{
    if (m_locks)
        m_locks->clearOtherSessions();
}

QString Database::newHolderName()
{
    // Gives the prefix followed by "1", "2" and so on, unique for the connection.
    return m_holderPrefix + QString::number(++m_holderSerial);
}

void Database::attach(Table* table)
{
    // A table is attached only once; queries are not checked for duplicates.
    if (std::find(m_tables.begin(), m_tables.end(), table) == m_tables.end())
        m_tables.push_back(table);
}

void Database::detach(Table* table)
{
    std::erase(m_tables, table);
}

void Database::attach(Query* query)
{
    m_queries.push_back(query);
}

void Database::detach(Query* query)
{
    std::erase(m_queries, query);
}

void Database::dataChanged(const QString& tableName, const Table* except)
{
    // A cursor's listeners may close cursors while they hear of it.
    const std::vector<Table*> tables = m_tables;
    // Each table is looked up again, so a cursor closed by an earlier listener is skipped.
    for (Table* table : tables)
        if (std::find(m_tables.begin(), m_tables.end(), table) != m_tables.end() &&
            table != except &&
            (tableName.isEmpty() ||
             table->tableName().compare(tableName, Qt::CaseInsensitive) == 0))
            table->dropReadRows(true);
}

quint64 Database::externalChangeGeneration()
{
    if (!m_open || m_inMemory)
        return m_changeGeneration;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Polls at most once per 250 ms; the first poll after opening always runs.
    if (m_lastDataVersion >= 0 && now - m_lastPollMs < 250)
        return m_changeGeneration;
    m_lastPollMs = now;
    QSqlQuery query(m_db);
    if (query.exec(QStringLiteral("PRAGMA data_version")) && query.next()) {
        const qint64 version = query.value(0).toLongLong();
        // The first reading only sets the baseline. Example: versions 7 then 9 add one to the
        // generation, however many commits came between.
        if (m_lastDataVersion >= 0 && version != m_lastDataVersion)
            ++m_changeGeneration;
        m_lastDataVersion = version;
    }
    return m_changeGeneration;
}
