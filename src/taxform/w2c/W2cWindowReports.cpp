// The W-2c window's own report: the corrected state and local wage report over a work table
// filled from the W-2cs' state slots. The control report and the register run through the
// framework.
#include "W2cWindow.h"

#include "taxform/commands/ReturnReportCommand.h"

#include "forms/w2c/W2cStateWages.h"
#include "reports/w2/W2cStateWageReport.h"

void TW2cWindow::StateWageReportClick()
{
    TReturnReportCommand(*this).runWorkTable(
        TrptW2CStateWage::FormName(), QStringLiteral("State and Local Wage Report"),
        [](Database& work) { return std::make_unique<TW2cStateWageTable>(work); },
        [this](TReportWorkTable& work) {
            return std::make_unique<TrptW2CStateWage>(work.table(), ClientRow());
        });
}
