#pragma once

#include "db/Table.h"

#include <QString>
#include <memory>

class Database;

// The work table of a report that a window fills just before the run: created in the work
// database under a name of its own, filled from the window's returns, read in its report's
// order, and dropped again when it goes.
class TReportWorkTable
{
public:
    TReportWorkTable(Database& work, const QString& name);
    virtual ~TReportWorkTable();
    TReportWorkTable(const TReportWorkTable&) = delete;
    TReportWorkTable& operator=(const TReportWorkTable&) = delete;

    // A fresh name: a random number below 100000000 written with at least that many digits
    // (zeros on the left), then the suffix.
    static QString RandomName(int digits, const QString& suffix);

    // Creates and opens the table on the report's order; throws what the engine throws.
    void create();
    // Adds the rows of the window's returns, walked from their first; returns the rows added.
    virtual int fill(Table& returns) = 0;
    QString name() const { return m_name; }
    Table& table() { return *m_table; }

protected:
    virtual TableDef Definition() const = 0;
    virtual QString ReportOrder() const = 0;

private:
    Database& m_work;
    QString m_name;
    std::unique_ptr<Table> m_table;
};
