#pragma once

#include "forms/ReportWorkTable.h"

// The work table of the state and local wage report: one row per state slot of every W-2 that
// is not void and names a state, read in the order of state, locality and employee name.
class TW2StateWageTable : public TReportWorkTable
{
public:
    // Under a fresh name: eight random digits and "W".
    explicit TW2StateWageTable(Database& work);

    int fill(Table& w2) override;

protected:
    TableDef Definition() const override;
    QString ReportOrder() const override { return QStringLiteral("IX_STATE"); }
};
