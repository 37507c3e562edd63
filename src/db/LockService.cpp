#include "LockService.h"

#include "EngineError.h"
#include "SqlSupport.h"

#include <QDateTime>
#include <QFile>
#include <QSqlQuery>
#include <QVariant>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Stable across machines and Qt versions: every station must find the same byte for a name.
quint64 nameHash(const QString& name)
{
    // Hashes the UTF-8 bytes of the upper-cased name by XOR-then-multiply, so names that differ
    // only in letter case land on the same byte.
    quint64 hash = 14695981039346656037ull;
    for (char byte : name.toUpper().toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511627776ull + 435;
    }
    return hash;
}

// Table bytes and session bytes lie in two separate halves far beyond the file's contents.
constexpr qint64 TableBase = qint64(1) << 40;
// Table bytes fall in [2^40, 2^40 + 2^39) and session bytes in [2^40 + 2^39, 2^41), so a table
// name and a session GUID with the same hash never share a byte.
constexpr qint64 SessionBase = (qint64(1) << 40) + (qint64(1) << 39);
constexpr quint64 HalfSpan = quint64(1) << 39;

qint64 tableByte(const QString& table)
{
    // The hash is reduced modulo HalfSpan, so two different names can still collide on one byte.
    return TableBase + qint64(nameHash(table) % HalfSpan);
}

qint64 sessionByte(const QString& guid)
{
    return SessionBase + qint64(nameHash(guid) % HalfSpan);
}

// A per-process counter that gives each instance its own Qt connection name, because Qt keys
// connections by name.
int serial = 0;

} // namespace

LockService::LockService(const QString& databaseFile, const QString& sessionGuid, int busyTimeoutMs)
    : m_sessionGuid(sessionGuid)
{
    const QString inUseFile = databaseFile + QLatin1String(".inuse");
    // O_CREAT lets the first station create the file. Byte locks need no file content, which is
    // why they can sit far beyond the file's size.
    m_fd = ::open(QFile::encodeName(inUseFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    if (m_fd < 0)
        throw EDBEngineError(DbErrorCode::CannotOpen,
                             QStringLiteral("Cannot open the lock file %1").arg(inUseFile));
    // The session's presence: a shared lock on its byte for as long as this connection lives,
    // taken before the lock table is read, so that no station repairs that table under it.
    if (!m_sessionGuid.isEmpty())
        setByteLock(sessionByte(m_sessionGuid), F_RDLCK);

    const QString locksFile = databaseFile + QLatin1String(".locks");
    m_connectionName = QStringLiteral("qydb-locks-%1").arg(++serial);
    try {
        // The session byte is already held at this point, so other stations see this station as
        // present while it repairs the lock table.
        openLockTable(locksFile, busyTimeoutMs);
    } catch (const EDBEngineError& error) {
        // A damaged lock table (a crash while it was written, a stray copy) holds only
        // transient locks: when no other station uses the database, it is made afresh.
        closeLockTable();
        // Rethrows unless all of these hold: the error is CannotOpen, no other station holds a
        // byte, and the locks file is gone (removed now, or never there).
        if (error.code() != DbErrorCode::CannotOpen || otherStationPresent() ||
            !(QFile::remove(locksFile) || !QFile::exists(locksFile))) {
            closeAll();
            throw;
        }
        // A leftover rollback journal would be replayed into the new file, so it is removed along
        // with the old lock table.
        QFile::remove(locksFile + QLatin1String("-journal"));
        try {
            openLockTable(locksFile, busyTimeoutMs);
        } catch (...) {
            closeAll();
            throw;
        }
    }
}

void LockService::openLockTable(const QString& locksFile, int busyTimeoutMs)
{
    // Makes a second open, the retry, start from a clean connection.
    closeLockTable();
    dbsql::makeSharedFile(locksFile);
    // The connection is separate from the user's database connection, so lock rows commit on their
    // own, outside the user's transactions.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(locksFile);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!m_db.open())
        throw EDBEngineError(
            DbErrorCode::CannotOpen,
            QStringLiteral("Cannot open the lock table: %1").arg(m_db.lastError().text()));
    QSqlQuery setup(m_db);
    // Locks are transient: after a crash they are taken over, so they need no disk syncs.
    for (const char* sql :
         {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=OFF",
          "CREATE TABLE IF NOT EXISTS RecordLocks (TableName TEXT NOT NULL COLLATE NOCASE, "
          "RecordId INTEGER NOT NULL, SessionGuid TEXT NOT NULL, Holder TEXT NOT NULL, "
          "Taken TEXT, PRIMARY KEY (TableName, RecordId)) WITHOUT ROWID"}) {
        if (!setup.exec(QString::fromLatin1(sql)))
            dbsql::raise(setup.lastError(), QStringLiteral("Lock table"));
    }
}

void LockService::closeLockTable()
{
    // The cached statements are dropped before the connection closes, and the handle is cleared
    // before removeDatabase. Qt's removeDatabase expects no queries or QSqlDatabase copies still
    // using the connection.
    m_insert.reset();
    m_select.reset();
    m_takeOver.reset();
    m_release.reset();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void LockService::closeAll()
{
    closeLockTable();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool LockService::otherStationPresent() const
{
    // Any lock of another connection on a table or session byte: someone uses the database.
    struct flock lock = {};
    // Tests whether a write lock could cover everything from TableBase to the end of the file. A
    // length of 0 means to the end, which covers both the table and session halves.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = TableBase;
    lock.l_len = 0;
    // Any other station's shared or exclusive lock in that range reports a type other than
    // F_UNLCK.
    if (::fcntl(m_fd, m_openFileDescriptionLocks ? F_OFD_GETLK : F_GETLK, &lock) != 0)
        return true; // cannot tell: leave the table as it is
    return lock.l_type != F_UNLCK;
}

LockService::~LockService()
{
    closeAll();
}

bool LockService::setByteLock(qint64 offset, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    if (m_openFileDescriptionLocks) {
        // Non-blocking: a conflicting lock makes this fail at once instead of waiting.
        if (::fcntl(m_fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINVAL)
            return false;
        // A file system without open-file-description locks: process locks still keep
        // stations (one process each) apart.
        m_openFileDescriptionLocks = false;
    }
    return ::fcntl(m_fd, F_SETLK, &lock) == 0;
}

bool LockService::sessionPresent(const QString& sessionGuid) const
{
    // This station's own session always counts as present, compared case-insensitively.
    if (sessionGuid.compare(m_sessionGuid, Qt::CaseInsensitive) == 0)
        return true;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = sessionByte(sessionGuid);
    // A write-lock test on the session's byte: any shared lock that the session's live program
    // holds makes the result something other than F_UNLCK.
    lock.l_len = 1;
    if (::fcntl(m_fd, m_openFileDescriptionLocks ? F_OFD_GETLK : F_GETLK, &lock) != 0)
        return true; // cannot tell: never take over a lock that may be live
    return lock.l_type != F_UNLCK;
}

QSqlQuery& LockService::statement(std::unique_ptr<QSqlQuery>& slot, const char* sql)
{
    // Each statement is prepared once on first use and then reused. closeLockTable clears these
    // slots so they are prepared again on a new connection.
    if (!slot) {
        slot = std::make_unique<QSqlQuery>(m_db);
        dbsql::prepare(*slot, QString::fromLatin1(sql));
    }
    return *slot;
}

bool LockService::acquireRecord(const QString& table, qint64 recordId, const QString& holder)
{
    QSqlQuery& insert = statement(
        m_insert, "INSERT OR IGNORE INTO RecordLocks (TableName, RecordId, SessionGuid, Holder, "
                  "Taken) VALUES (?, ?, ?, ?, ?)");
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    insert.bindValue(0, table);
    insert.bindValue(1, recordId);
    insert.bindValue(2, m_sessionGuid);
    insert.bindValue(3, holder);
    insert.bindValue(4, now);
    dbsql::exec(insert, QStringLiteral("Record lock"));
    // Exactly one inserted row means the lock was free and is now taken. Otherwise the primary key
    // already holds a row for this record.
    if (insert.numRowsAffected() == 1)
        return true;

    QSqlQuery& select = statement(
        m_select,
        "SELECT SessionGuid, Holder FROM RecordLocks WHERE TableName = ? AND RecordId = ?");
    select.bindValue(0, table);
    select.bindValue(1, recordId);
    dbsql::exec(select, QStringLiteral("Record lock"));
    if (!select.next()) {
        select.finish();
        // The row disappeared between the INSERT and the SELECT, so the insert is tried again.
        return acquireRecord(table, recordId, holder); // released in between
    }
    const QString ownerSession = select.value(0).toString();
    const QString ownerHolder = select.value(1).toString();
    select.finish();
    // The same holder asking again succeeds, so a repeated acquire by one cursor does not block
    // itself.
    if (ownerHolder == holder)
        return true;
    // A live owner keeps the record, so the caller gets false.
    if (sessionPresent(ownerSession))
        return false;

    // The holder's program has ended without releasing the lock.
    QSqlQuery& takeOver =
        statement(m_takeOver, "UPDATE RecordLocks SET SessionGuid = ?, Holder = ?, Taken = ? "
                              "WHERE TableName = ? AND RecordId = ? AND Holder = ?");
    takeOver.bindValue(0, m_sessionGuid);
    takeOver.bindValue(1, holder);
    takeOver.bindValue(2, now);
    takeOver.bindValue(3, table);
    takeOver.bindValue(4, recordId);
    // The WHERE on the old holder makes the takeover fail when another station has already taken
    // the row over. In that case no row changes and false is returned.
    takeOver.bindValue(5, ownerHolder);
    dbsql::exec(takeOver, QStringLiteral("Record lock"));
    return takeOver.numRowsAffected() == 1;
}

void LockService::releaseRecord(const QString& table, qint64 recordId, const QString& holder)
{
    QSqlQuery& release = statement(
        m_release, "DELETE FROM RecordLocks WHERE TableName = ? AND RecordId = ? AND Holder = ?");
    release.bindValue(0, table);
    release.bindValue(1, recordId);
    release.bindValue(2, holder);
    dbsql::exec(release, QStringLiteral("Record lock"));
}

void LockService::releaseHolders(const QString& holderPrefix)
{
    QSqlQuery query(m_db);
    dbsql::prepare(query, QStringLiteral("DELETE FROM RecordLocks WHERE substr(Holder, 1, ?) = ?"));
    // A prefix match on the holder name: the prefix "C1" removes "C1" and "C1:7" alike, as well as
    // "C10".
    query.bindValue(0, holderPrefix.size());
    query.bindValue(1, holderPrefix);
    dbsql::exec(query, QStringLiteral("Record lock"));
}

void LockService::clearSession(const QString& sessionGuid)
{
    QSqlQuery query(m_db);
    dbsql::prepare(query, QStringLiteral("DELETE FROM RecordLocks WHERE SessionGuid = ?"));
    query.bindValue(0, sessionGuid);
    dbsql::exec(query, QStringLiteral("Record lock"));
}

void LockService::clearOtherSessions()
{
    QSqlQuery query(m_db);
    // Removes every lock row except this session's own.
    dbsql::prepare(query, QStringLiteral("DELETE FROM RecordLocks WHERE SessionGuid <> ?"));
    query.bindValue(0, m_sessionGuid);
    dbsql::exec(query, QStringLiteral("Record lock"));
}

bool LockService::useTable(const QString& table, bool exclusive)
{
    const QString key = table.toUpper();
    Use use = m_uses.value(key);
    // An exclusive use needs the write lock only when none is held yet. A shared use needs a read
    // lock only when this connection holds no lock on the byte, since the write lock already
    // covers shared use.
    const bool needWrite = exclusive && use.exclusive == 0;
    const bool needRead = !exclusive && use.shared == 0 && use.exclusive == 0;
    // Asking for a write lock while a read lock is held replaces it in place. This fails if
    // another station has any lock on the byte.
    if (needWrite && !setByteLock(tableByte(key), F_WRLCK))
        return false;
    if (needRead && !setByteLock(tableByte(key), F_RDLCK))
        return false;
    (exclusive ? use.exclusive : use.shared) += 1;
    m_uses.insert(key, use);
    return true;
}

void LockService::unuseTable(const QString& table, bool exclusive)
{
    const QString key = table.toUpper();
    auto found = m_uses.find(key);
    // Ending a use that was never recorded is ignored.
    if (found == m_uses.end())
        return;
    Use& use = found.value();
    int& count = exclusive ? use.exclusive : use.shared;
    if (count > 0)
        --count;
    if (use.exclusive == 0 && use.shared == 0) {
        // With no uses left, the byte is unlocked and the entry is dropped.
        setByteLock(tableByte(key), F_UNLCK);
        m_uses.erase(found);
    } else if (use.exclusive == 0 && exclusive) {
        // The last exclusive use has ended but shared uses remain, so the lock goes back to a read
        // lock and other stations can share the table again.
        setByteLock(tableByte(key), F_RDLCK); // back to shared use
    }
}
