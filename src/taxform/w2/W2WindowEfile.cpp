/*
 * Runs the return agency-file command with a factory that builds the W-2 wage-file command for
 * each data module.
 */
#include "W2Window.h"

#include "taxform/commands/ReturnAgencyFileCommand.h"

#include "efile/ui/W2ElectronicReporting.h"

void TW2Window::muMainFileMagMediaClick()
{
    TReturnAgencyFileCommand(*this).run(
        [this](TQYDM& dm) { return W2AgencyFileCommand(this, dm, txForm(), windowTitle()); });
}
