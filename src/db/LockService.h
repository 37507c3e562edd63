#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class QSqlQuery;

// The locks that stations sharing one database file take, kept apart from the user's
// transactions. Record locks are rows of "<file>.locks", a SQLite file of its own with its own
// connection: each row names the table, the record, the session GUID of the station and the
// cursor that holds it. Table use (shared or exclusive) and the presence of a session are
// byte-range locks on "<file>.inuse", which the system drops when a program ends however it
// ends; so a record lock whose session is no longer present is taken over, not left behind.
class LockService
{
public:
    LockService(const QString& databaseFile, const QString& sessionGuid, int busyTimeoutMs);
    ~LockService();
    LockService(const LockService&) = delete;
    LockService& operator=(const LockService&) = delete;

    // False when another live holder has the record.
    bool acquireRecord(const QString& table, qint64 recordId, const QString& holder);
    void releaseRecord(const QString& table, qint64 recordId, const QString& holder);
    // Every lock of holders whose name starts with the prefix (a cursor, or a whole connection).
    void releaseHolders(const QString& holderPrefix);
    void clearSession(const QString& sessionGuid);
    void clearOtherSessions();
    bool sessionPresent(const QString& sessionGuid) const;

    // Shared or exclusive use of a table by this connection; false when another station's use
    // conflicts. Calls nest: each successful use is ended by one unuse of the same kind.
    bool useTable(const QString& table, bool exclusive);
    void unuseTable(const QString& table, bool exclusive);

private:
    struct Use
    {
        int shared = 0;
        int exclusive = 0;
    };
    bool setByteLock(qint64 offset, short type);
    void openLockTable(const QString& locksFile, int busyTimeoutMs);
    void closeLockTable();
    void closeAll();
    bool otherStationPresent() const;
    QSqlQuery& statement(std::unique_ptr<QSqlQuery>& slot, const char* sql);

    QString m_sessionGuid;
    QString m_connectionName;
    QSqlDatabase m_db;
    int m_fd = -1;
    bool m_openFileDescriptionLocks = true;
    QHash<QString, Use> m_uses;
    std::unique_ptr<QSqlQuery> m_insert, m_select, m_takeOver, m_release;
};
