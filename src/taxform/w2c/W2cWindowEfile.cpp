#include "W2cWindow.h"

#include "core/AppContext.h"
#include "efile/ui/W2cElectronicFiling.h"

void TW2cWindow::muMainFileMagMediaClick()
{
    // The run walks the table's cursor: it starts only from a window at rest, as the menu item
    // is offered (a shortcut can come while a W-2c is being edited or another command runs).
    if (Busy() || !txForm().isActive() || txForm().state() != TableState::Browse)
        return;
    RunAgencyFileWriter([&](const TMagFileEvents& events) {
        W2cElectronicReporting(ctx().CurrentClientId, this, windowTitle(), &txForm(), events);
    });
}
