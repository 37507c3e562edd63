#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The employer's identification number in one state, as the client's state-id rows keep it.
struct TEmployerStateId
{
    QString stateId;        // trimmed
    bool reporting = false; // the state takes part in the wage reporting (StateIndicator)
};

// The state-id rows (table CSID) of one employer client, read from the current-year database
// with bound values. A database without the table holds no rows.
class TEmployerStateIds
{
public:
    TEmployerStateIds(Database& database, const QString& clientId);

    // The employer's row for a two-letter state code (or the pseudo state "99"); none when the
    // client has no row for it.
    std::optional<TEmployerStateId> of(const QString& state) const;
    // Whether the client has any state-id row at all (the print jobs then offer the state and
    // local filter).
    bool any() const;
    // The employer's state ids in the table's order.
    QStringList ids() const;

private:
    Database& m_database;
    QString m_clientId;
};
