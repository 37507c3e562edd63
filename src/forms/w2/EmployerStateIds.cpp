/*
 * Reads one employer client's state-id rows from table CSID. Each method first checks that the
 * database is open and has the table; if not, it answers as if there were no rows. It then runs a
 * prepared query that binds the client id. Both sides of every match are trimmed: the stored side
 * by TRIM and the given side in code.
 */
#include "EmployerStateIds.h"

#include "db/Database.h"
#include "db/Query.h"

// Trimming once here lets every query compare against TRIM(ClientID).
TEmployerStateIds::TEmployerStateIds(Database& database, const QString& clientId)
    : m_database(database), m_clientId(clientId.trimmed())
{
}

std::optional<TEmployerStateId> TEmployerStateIds::of(const QString& state) const
{
    const QString code = state.trimmed();
    if (code.isEmpty() || !m_database.isOpen() || !m_database.tableExists(QStringLiteral("CSID")))
        return std::nullopt;
    Query query(m_database);
    query.prepare(QStringLiteral("SELECT StateID, StateIndicator FROM CSID "
                                 "WHERE TRIM(ClientID) = ? AND TRIM(State) = ?"));
    query.bindValue(0, m_clientId);
    query.bindValue(1, code);
    query.exec();
    // When several rows hold the same state, the first row the query returns is used.
    if (!query.next())
        return std::nullopt;
    // The state id is trimmed here, but ids() returns the stored values untrimmed.
    return TEmployerStateId{query.value(0).toString().trimmed(), query.value(1).toBool()};
}

bool TEmployerStateIds::any() const
{
    if (!m_database.isOpen() || !m_database.tableExists(QStringLiteral("CSID")))
        return false;
    Query query(m_database);
    query.prepare(QStringLiteral("SELECT 1 FROM CSID WHERE TRIM(ClientID) = ? LIMIT 1"));
    query.bindValue(0, m_clientId);
    query.exec();
    return query.next();
}

QStringList TEmployerStateIds::ids() const
{
    QStringList list;
    if (!m_database.isOpen() || !m_database.tableExists(QStringLiteral("CSID")))
        return list;
    Query query(m_database);
    query.prepare(
        QStringLiteral("SELECT StateID FROM CSID WHERE TRIM(ClientID) = ? ORDER BY rowid"));
    query.bindValue(0, m_clientId);
    query.exec();
    while (query.next())
        list.append(query.value(0).toString());
    return list;
}
