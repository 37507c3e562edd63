// The W-2 window's own report: the state and local wage report over a work table filled from
// the W-2s' state slots. The control report and the register run through the framework.
#include "W2Window.h"

#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "forms/w2/W2StateWages.h"
#include "print/ControlReportDialog.h"
#include "reports/ReportForm.h"
#include "reports/w2/W2StateWageReport.h"

#include <QScopeGuard>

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
    // The work table outlives the report, which the run frees first.
    std::unique_ptr<TW2StateWageTable> work;
    RunReport(destination == 1, [&]() -> std::unique_ptr<TReportForm> {
        const QString name = TW2StateWageTable::NewName();
        try {
            work = std::make_unique<TW2StateWageTable>(dm->WorkDatabase, name);
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& error) {
            ShowError(QStringLiteral("Error creating memory table ") + name +
                      QStringLiteral("\r\n\r\n") + QString::fromLocal8Bit(error.what()));
        }
        int rows = 0;
        {
            ctx().shell().setMessage(QStringLiteral("Preparing report..."));
            txForm().disableControls();
            const auto cleared = qScopeGuard([this] {
                txForm().enableControls();
                ctx().shell().clearMessage();
            });
            rows = work->fill(txForm());
        }
        if (rows == 0) {
            work.reset();
            MessageBoxTopmost(QStringLiteral("No State or Local wages to report."), title, 1, 0, 2);
            throw EAbort();
        }
        auto report = std::make_unique<TrptW2StateWage>(work->table(), ClientRow());
        report->SetSuppressDetails(suppress == IDYES);
        return report;
    });
}
