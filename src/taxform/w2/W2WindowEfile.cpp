#include "W2Window.h"

#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "efile/ui/W2ElectronicFiling.h"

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

    RunAgencyFileWriter([&](const TMagFileEvents& events) {
        W2ElectronicReporting(this, *dm, txForm(), windowTitle(), events);
    });
}
