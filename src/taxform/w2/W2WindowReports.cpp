// The W-2 window's own report: the state and local wage report over a work table filled from
// the W-2s' state slots. The control report and the register run through the framework.
#include "W2Window.h"

#include "taxform/commands/ReturnReportCommand.h"

#include "core/UserError.h"
#include "forms/w2/W2StateWages.h"
#include "reports/w2/W2StateWageReport.h"

void TW2Window::muMainFileStateWageReportClick()
{
    const QString title = QStringLiteral("State and Local Wage Report");
    int suppress = IDNO;
    TReturnReportCommand(*this).runWorkTable(
        TrptW2StateWage::FormName(), title,
        [](Database& work) { return std::make_unique<TW2StateWageTable>(work); },
        [this, &suppress](TReportWorkTable& work) {
            auto report = std::make_unique<TrptW2StateWage>(work.table(), ClientRow());
            report->SetSuppressDetails(suppress == IDYES);
            return report;
        },
        [&] {
            suppress = MessageBoxTopmost(QStringLiteral("Do you want to suppress details?"), title,
                                         5, 1, 4);
            return suppress != IDCANCEL;
        });
}
