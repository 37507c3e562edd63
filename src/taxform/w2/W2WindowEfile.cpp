#include "W2Window.h"

#include "controls/Meter.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "efile/ui/W2ElectronicFiling.h"
#include "shell/MainWindow.h"

#include <QScopeGuard>

void TW2Window::muMainFileMagMediaClick()
{
    // The run walks the table's cursor: it starts only from a window at rest, as the menu item
    // is offered (a shortcut can come while a W-2 is being edited or another command runs).
    if (Busy() || !txForm().isActive() || txForm().state() != TableState::Browse)
        return;
    TQYDM* dm = dataModule();
    if (!dm)
        throw EQyError(QStringLiteral("The data module is not open"));

    // The employer is the active client: never another row the cursor was left on.
    Table& employer = client();
    employer.setIndexName(QStringLiteral("CLIENT"));
    if (!employer.findKey({ctx().CurrentClientId}))
        ShowError(QStringLiteral("Client \"") + ctx().CurrentClientId +
                  QStringLiteral("\" is not in the client register"));

    // What the run sets up for itself goes again on every path, a cancelled options dialog
    // or a refusal included: the busy flag that keeps the window open, the meter, an edit that
    // slipped in; then the focus returns to the SSN.
    TNeatoMeter* meter = mainWindow() ? mainWindow()->Meter() : nullptr;
    auto batch = begin(Activity::RunningBatch);
    bool restored = false;
    const auto restore = [this, meter, &restored, &batch] {
        if (std::exchange(restored, true))
            return;
        batch.restore();
        if (meter)
            meter->hide();
        if (txForm().state() == TableState::Edit || txForm().state() == TableState::Insert)
            txForm().cancel();
        UpdateToolbar();
    };
    const auto frame = qScopeGuard([this, &restore] {
        try {
            restore();
        } catch (const std::exception&) {
            // The flag and the meter are back; the table keeps whatever state it has.
        }
        focusControl(QStringLiteral("edTIN"));
    });

    TMagFileEvents events;
    events.opened = [this, meter](const QString&) {
        if (!meter)
            return;
        meter->setTotal(RecordCount());
        meter->setCompleted(0);
        meter->show();
    };
    events.progress = [meter](int done, int total) {
        if (!meter)
            return;
        if (meter->total() != total)
            meter->setTotal(total);
        meter->setCompleted(done);
    };
    events.closed = restore;
    W2ElectronicReporting(this, *dm, txForm(), windowTitle(), events);
}
