#pragma once

#include "reports/ReturnReport.h"

// The state and local wage report: the state and local wages and taxes of each employee's
// state slot, grouped by state and locality, with the count and sums of each locality, the
// sums of each state and the grand totals. It reads the work table the W-2 window fills.
class TrptW2StateWage : public TReturnReport
{
public:
    TrptW2StateWage(Table& work, Table& client);
    static QString FormName() { return QStringLiteral("rptW2StateWage"); }

    // Only the locality and state sums and the grand totals print.
    void SetSuppressDetails(bool flag);
    bool SuppressDetails() const { return m_suppressDetails; }

private:
    QString m_state;
    QString m_local;
    bool m_suppressDetails = false;
};

// A sum as the mask "###,###,###.00" prints it: 1,234.50; zero is .00.
QString StateWageSumText(qint64 tenThousandths);
