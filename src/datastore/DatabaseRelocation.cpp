/*
 * Copies an SQLite database file to a new place, step by step, and throws EQyError with a reason
 * when any step fails. Each step opens its own named Qt SQL connection through Connection, which
 * closes and removes that connection when its scope ends. The bytes go into a temporary file
 * beside the target while a read transaction is open on the source, and they are hashed as they
 * go. Fresh hashes of both files are then compared with that hash, and the engine checks the copy.
 * Only then is a database at the target renamed aside and the copy renamed into place.
 */
#include "DatabaseRelocation.h"

#include "core/Exceptions.h"
#include "platform/WholeFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>

namespace {

// One connection of its own, removed on every path.
class Connection
{
public:
    Connection(const QString& file, bool readOnly)
        : m_name(QStringLiteral("relocation-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        // The busy timeout lets a statement wait up to 5000 milliseconds for another station's
        // lock before it fails.
        db.setConnectOptions(readOnly
                                 ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                                 : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            throw EQyError(QStringLiteral("Unable to open database ") + file);
    }
    ~Connection()
    {
        {
            // This handle must be destroyed before removeDatabase; otherwise Qt reports the
            // connection as still in use.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The first column of the statement's first row; throws when it fails.
    QString value(const QString& sql) const
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        // A statement that yields no row counts as a failure too.
        if (!query.exec(sql) || !query.next())
            throw EQyError(QStringLiteral("The database could not be read"));
        return query.value(0).toString();
    }
    void exec(const QString& sql) const
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(sql))
            throw EQyError(QStringLiteral("The database could not be read"));
    }

private:
    QString m_name;
};

QByteArray fileHash(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw EQyError(QStringLiteral("Unable to read ") + file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&in))
        throw EQyError(QStringLiteral("Unable to read ") + file);
    return hash.result();
}

} // namespace

QString KeptDatabaseName(const QString& target, const QString& stamp)
{
    return target + QStringLiteral(".replaced-") + stamp;
}

DatabaseCopy CopyDatabaseFile(const QString& source, const QString& target)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile())
        throw EQyError(QStringLiteral("Database not found: ") + source);
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw EQyError(QStringLiteral("Folder not found: ") + folder);
    if (QFileInfo(target).isDir())
        throw EQyError(target + QStringLiteral(" is a folder"));

    // The copy is made in the target's own folder, so the last step is a rename there.
    // QTemporaryFile fills in the six X's and deletes the file when destroyed unless auto-remove
    // is turned off.
    QTemporaryFile copy(folder + QStringLiteral("/") + targetInfo.fileName() +
                        QStringLiteral(".copy-XXXXXX"));
    if (!copy.open())
        throw EQyError(QStringLiteral("Unable to create a file in ") + folder +
                       QStringLiteral(": ") + copy.errorString());
    {
        // A read transaction keeps every station from writing while the bytes are copied.
        Connection original(source, false);
        original.exec(QStringLiteral("BEGIN"));
        // The guard ends the transaction on every exit, including a throw. A failed ROLLBACK is
        // ignored so that it cannot replace the error being thrown.
        const auto release = qScopeGuard([&original] {
            try {
                original.exec(QStringLiteral("ROLLBACK"));
            } catch (const EQyError&) {
            }
        });
        // SQLite's BEGIN takes no lock until the first read, so this query is what actually takes
        // the shared lock that blocks writers.
        original.value(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            throw EQyError(QStringLiteral("Unable to read ") + source);
        QCryptographicHash read(QCryptographicHash::Sha256);
        while (!in.atEnd()) {
            // Reads 1 MiB (1 << 20 bytes) at a time and hashes each chunk as it is written.
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty() && in.error() != QFile::NoError)
                throw EQyError(QStringLiteral("Unable to read ") + source);
            read.addData(chunk);
            if (copy.write(chunk) != chunk.size())
                throw EQyError(QStringLiteral("Unable to write ") + copy.fileName() +
                               QStringLiteral(": ") + copy.errorString());
        }
        QString reason;
        if (!FlushWholeFile(copy, &reason))
            throw EQyError(QStringLiteral("Unable to write ") + copy.fileName() +
                           QStringLiteral(": ") + reason);
        copy.close();
        // Still under the read transaction: the copy holds the very bytes of the original.
        if (fileHash(copy.fileName()) != read.result() || fileHash(source) != read.result())
            throw EQyError(QStringLiteral("The copy of the database differs from ") + source);
    }
    {
        Connection check(copy.fileName(), true);
        // integrity_check returns the single row "ok" when the file passes; any other first row is
        // a failure.
        if (check.value(QStringLiteral("PRAGMA integrity_check")) != QLatin1String("ok"))
            throw EQyError(QStringLiteral("The copy of the database failed its check"));
    }
    copy.setPermissions(QFile(source).permissions());

    DatabaseCopy result;
    result.target = targetInfo.absoluteFilePath();
    // An existing target is renamed to a time-stamped kept name instead of being overwritten. If
    // that name is already taken, or the rename fails, the copy is abandoned.
    if (targetInfo.exists()) {
        result.keptFile = KeptDatabaseName(result.target, QDateTime::currentDateTime().toString(
                                                              QStringLiteral("yyyyMMdd-hhmmss")));
        if (QFileInfo::exists(result.keptFile) || !QFile::rename(result.target, result.keptFile))
            throw EQyError(QStringLiteral("Unable to keep the database found at ") + result.target);
    }
    if (!copy.rename(result.target)) {
        // When the copy cannot take the target's name, the kept database is renamed back to the
        // target.
        if (!result.keptFile.isEmpty())
            QFile::rename(result.keptFile, result.target);
        throw EQyError(QStringLiteral("Unable to create ") + result.target);
    }
    // Auto-remove is turned off only after the rename succeeds, so every earlier throw deletes the
    // temporary copy together with copy.
    copy.setAutoRemove(false);
    return result;
}
