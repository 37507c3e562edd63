#pragma once

#include "reports/ReturnReport.h"

// The corrected state and local wage report: each employee's W-2c state slots with the
// previously reported state and local wages and taxes above the corrected ones, and the grand
// totals of both. It reads the work table the W-2c window fills.
class TrptW2CStateWage : public TReturnReport
{
public:
    TrptW2CStateWage(Table& work, Table& client);
    static QString FormName() { return QStringLiteral("rptW2CStateWage"); }
};

// A detail amount of the report: its text with the "$" made a blank, empty when that reads as
// zero.
QString CorrectedStateWageAmountText(Money amount);
// A grand total as the mask "#,##0.00;(#,##0.00)" prints it: 1,234.50, 0.00, (12.50).
QString CorrectedStateWageSumText(qint64 tenThousandths);
