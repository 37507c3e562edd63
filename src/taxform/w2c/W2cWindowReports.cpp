// The W-2c window's own report: the corrected state and local wage report over a work table
// filled from the W-2cs' state slots. The control report and the register run through the
// framework.
#include "W2cWindow.h"

#include "core/Exceptions.h"
#include "datastore/DataModule.h"
#include "forms/w2c/W2cStateWages.h"
#include "print/ControlReportDialog.h"
#include "reports/ReportForm.h"
#include "reports/w2/W2cStateWageReport.h"

void TW2cWindow::StateWageReportClick()
{
    const QString title = QStringLiteral("State and Local Wage Report");
    if (TReportForm::IsRunning(TrptW2CStateWage::FormName()) || !txForm().isActive())
        return;
    const int destination = AskReportDestination(title);
    if (destination < 0)
        throw EAbort();
    TQYDM* dm = dataModule();
    if (!dm)
        return;
    RunWorkTableReport(destination == 1, title,
                       std::make_unique<TW2cStateWageTable>(dm->WorkDatabase),
                       [this](TReportWorkTable& work) {
                           return std::make_unique<TrptW2CStateWage>(work.table(), ClientRow());
                       });
}
