#pragma once

#include "forms/ReportWorkTable.h"

// The work table of the corrected state and local wage report: one row per state slot of every
// W-2c that is not void, names a state on either side and corrects something in that line, with
// the previously reported and the corrected state and local amounts (0 on both sides for an
// amount that stands as reported), read in the order of the employees' names and SSNs.
class TW2cStateWageTable : public TReportWorkTable
{
public:
    // Under a fresh name: seven random digits (eight for a large number) and "WC".
    explicit TW2cStateWageTable(Database& work);

    int fill(Table& w2c) override;

protected:
    TableDef Definition() const override;
    QString ReportOrder() const override { return QStringLiteral("IX_EMPLOYEE"); }
};
