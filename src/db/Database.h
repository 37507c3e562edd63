#pragma once

#include "TableDef.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class LockService;
class Query;
class Table;
struct sqlite3;

struct DatabaseOptions
{
    bool readOnly = false;
    // A missing file is an error unless the caller means to make a new database.
    bool createIfMissing = false;
    // The station's session GUID: record locks carry it, and a station's locks are cleared by
    // it. Empty: the connection makes a GUID of its own.
    QString sessionGuid;
    int busyTimeoutMs = 5000;
};

// One database: a SQLite file (rollback journal, so that stations sharing a data folder over a
// network can use it) or a private in-memory database for work tables. Several Database
// objects, in one process or several, may open the same file; each is one station's
// connection. Tables are created from definitions kept in the file's catalogue, so a table
// opened later knows its fields and index names.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void open(const QString& filePath, const DatabaseOptions& options = {});
    void openInMemory();
    // Closes every table and query of the connection and releases its locks.
    void close();
    bool isOpen() const { return m_open; }
    bool isReadOnly() const { return m_readOnly; }
    bool isInMemory() const { return m_inMemory; }
    QString filePath() const { return m_filePath; }
    QString sessionGuid() const { return m_sessionGuid; }

    bool tableExists(const QString& tableName) const;
    // Creates the table, its indexes in order and its catalogue entry. The primary index on
    // the auto-increment field is the row id itself and has no SQLite index of its own.
    void createTable(const TableDef& def);
    // Refused with TableLocked while another station has the table open.
    void dropTable(const QString& tableName);
    // The names of the tables created from definitions, as they were defined.
    QStringList tableNames() const;
    std::optional<TableDef> tableDef(const QString& tableName) const;

    // A name of a table, field or index that the layer accepts in SQL text.
    static bool isValidName(const QString& name);
    // A client id as it may follow a table code in a table name: 1 to 8 of [0-9A-Z].
    static bool isValidClientId(const QString& clientId);
    static QString storedIndexName(const QString& tableName, const QString& indexName);

    // Raises TransactionActive when one is already open, TableLocked when another station
    // keeps the database's write lock past the busy timeout.
    void startTransaction();
    // Commit and rollback do nothing outside a transaction.
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Removes every record lock that the session holds (its session row was taken over or
    // removed).
    void clearSessionLocks(const QString& sessionGuid);
    // Removes every record lock of the other sessions (no other station is running).
    void clearOtherSessionsLocks();

    // For the layer's own classes.
    QSqlDatabase& connection() { return m_db; }
    // The connection's own SQLite handle, for statements that must share its transactions;
    // null while closed.
    sqlite3* handle() const { return m_handle; }
    LockService* locks() const { return m_locks.get(); }
    QString newHolderName();
    void attach(Table* table);
    void detach(Table* table);
    void attach(Query* query);
    void detach(Query* query);
    // Own changes made outside a cursor: every cursor (but the one named) drops what it read.
    void dataChanged(const QString& tableName, const Table* except);
    // Counts changes committed by other connections, looked at no more than a few times a
    // second, so cursors can drop rows they read before.
    quint64 externalChangeGeneration();

private:
    void execute(const QString& sql, const QString& context);
    void setUp(const DatabaseOptions& options);

    QSqlDatabase m_db;
    sqlite3* m_handle = nullptr;
    QString m_connectionName;
    QString m_filePath;
    QString m_sessionGuid;
    QString m_holderPrefix;
    bool m_open = false;
    bool m_readOnly = false;
    bool m_inMemory = false;
    bool m_inTransaction = false;
    int m_holderSerial = 0;
    std::unique_ptr<LockService> m_locks;
    std::vector<Table*> m_tables;
    std::vector<Query*> m_queries;
    qint64 m_lastDataVersion = -1;
    qint64 m_lastPollMs = 0;
    quint64 m_changeGeneration = 0;
};
