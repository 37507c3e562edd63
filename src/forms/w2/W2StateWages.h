#pragma once

#include "db/Table.h"

#include <QString>
#include <memory>

class Database;

// The work table of the state and local wage report: one row per state slot of every W-2 that
// is not void and names a state, read in the order of state, locality and employee name. It is
// created in the work database under a name of its own and dropped again when it goes.
class TW2StateWageTable
{
public:
    // A fresh name: eight random digits and "W".
    static QString NewName();
    static TableDef Definition(const QString& name);

    // Creates and opens the table; throws what the engine throws.
    TW2StateWageTable(Database& work, const QString& name);
    ~TW2StateWageTable();
    TW2StateWageTable(const TW2StateWageTable&) = delete;
    TW2StateWageTable& operator=(const TW2StateWageTable&) = delete;

    // Adds the slots of the W-2 table's returns, walked from its first; returns the rows added.
    int fill(Table& w2);
    QString name() const { return m_name; }
    // The rows on index IX_STATE.
    Table& table() { return *m_table; }

private:
    Database& m_work;
    QString m_name;
    std::unique_ptr<Table> m_table;
};
