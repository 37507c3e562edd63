/*
 * Wraps a forward-only QSqlQuery on the Database's connection for raw SQL. It registers with the
 * Database in the constructor and unregisters in the destructor. The Database calls
 * connectionClosing and databaseGone to drop the statement. prepare must run before binding or
 * exec, bound values pass through dbvalue::toBindable, and an exec that is not a SELECT reports
 * the change to the Database.
 */
#include "Query.h"

#include "Database.h"
#include "EngineError.h"
#include "FieldValue.h"
#include "SqlSupport.h"
#include "core/Money.h"

#include <QSqlQuery>
#include <QSqlRecord>

Query::Query(Database& database) : m_db(&database)
{
    m_db->attach(this);
}

Query::Query(Database& database, const QString& sql) : Query(database)
{
    prepare(sql);
}

Query::~Query()
{
    // The statement is released before detaching, so it does not outlive the registration.
    m_query.reset();
    if (m_db)
        m_db->detach(this);
}

void Query::connectionClosing()
{
    // The statement belongs to the connection that is closing, so it is dropped. m_db stays set,
    // so prepare can build a new statement after the database reopens.
    m_query.reset();
}

void Query::databaseGone()
{
    m_query.reset();
    // With m_db cleared, the destructor skips detach and prepare throws instead of touching a
    // Database that is gone.
    m_db = nullptr;
}

QSqlQuery& Query::query() const
{
    if (!m_query)
        throw EDBEngineError(DbErrorCode::InvalidOperation,
                             QStringLiteral("The query has no prepared statement"));
    return *m_query;
}

void Query::prepare(const QString& sql)
{
    // Also fails while the Database is closed.
    if (!m_db || !m_db->isOpen())
        throw EDBEngineError(DbErrorCode::CannotOpen,
                             QStringLiteral("The database of the query is not connected"));
    m_sql = sql;
    // Replaces any earlier statement. Forward-only mode is set before execution so that rows are
    // not buffered for scrolling back.
    m_query = std::make_unique<QSqlQuery>(m_db->connection());
    m_query->setForwardOnly(true);
    dbsql::prepare(*m_query, sql);
}

void Query::bindValue(const QString& placeholder, const QVariant& value)
{
    // Names are accepted with or without the leading colon: "id" and ":id" bind the same
    // placeholder.
    query().bindValue(placeholder.startsWith(QLatin1Char(':')) ? placeholder
                                                               : QLatin1Char(':') + placeholder,
                      dbvalue::toBindable(value));
}

void Query::bindValue(int position, const QVariant& value)
{
    query().bindValue(position, dbvalue::toBindable(value));
}

void Query::exec()
{
    QSqlQuery& statement = query();
    dbsql::exec(statement, QString());
    // A statement that is not a SELECT may have changed rows, so the Database is told that data
    // changed, with no table name and no cursor given.
    if (!statement.isSelect())
        m_db->dataChanged(QString(), nullptr);
}

bool Query::next()
{
    // Returns false instead of throwing when there is no statement or it is not active.
    return m_query && m_query->isActive() && m_query->next();
}

bool Query::isActive() const
{
    return m_query && m_query->isActive();
}

QVariant Query::value(int column) const
{
    return query().value(column);
}

QVariant Query::value(const QString& column) const
{
    const QSqlRecord record = query().record();
    // The column is looked up by name on every call, and an unknown name raises UnknownName.
    const int index = record.indexOf(column);
    if (index < 0)
        throw EDBEngineError(
            DbErrorCode::UnknownName,
            QStringLiteral("Column %1 not found in the query's result").arg(column));
    return query().value(index);
}

QString Query::asString(const QString& column) const
{
    return value(column).toString();
}

qint64 Query::asInteger(const QString& column) const
{
    return value(column).toLongLong();
}

Money Query::asMoney(const QString& column) const
{
    // The column is expected to hold a raw count as Currency fields store it, not a dollar amount.
    return Money::fromRaw(value(column).toLongLong());
}

bool Query::asBool(const QString& column) const
{
    return value(column).toLongLong() != 0;
}

int Query::numRowsAffected() const
{
    return query().numRowsAffected();
}

void Query::close()
{
    // finish releases the result but keeps the prepared statement, so it can be bound and run
    // again.
    if (m_query)
        m_query->finish();
}
