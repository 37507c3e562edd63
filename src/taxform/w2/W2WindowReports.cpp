// The W-2 window's own report: the state and local wage report over a work table filled from
// the W-2s' state slots. The control report and the register run through the framework.
#include "W2Window.h"

#include "core/Exceptions.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "forms/w2/W2StateWages.h"
#include "print/ControlReportDialog.h"
#include "reports/ReportForm.h"
#include "reports/w2/W2StateWageReport.h"

void TW2Window::muMainFileStateWageReportClick()
{
    const QString title = QStringLiteral("State and Local Wage Report");
    if (TReportForm::IsRunning(TrptW2StateWage::FormName()) || !txForm().isActive())
        return;
    const int destination = AskReportDestination(title);
    if (destination < 0)
        throw EAbort();
    const int suppress =
        MessageBoxTopmost(QStringLiteral("Do you want to suppress details?"), title, 5, 1, 4);
    if (suppress == IDCANCEL)
        throw EAbort();
    TQYDM* dm = dataModule();
    if (!dm)
        return;
    RunWorkTableReport(
        destination == 1, title, std::make_unique<TW2StateWageTable>(dm->WorkDatabase),
        [&](TReportWorkTable& work) {
            auto report = std::make_unique<TrptW2StateWage>(work.table(), ClientRow());
            report->SetSuppressDetails(suppress == IDYES);
            return report;
        });
}
