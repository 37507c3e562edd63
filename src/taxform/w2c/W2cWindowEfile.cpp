/*
 * Runs File > Electronic Reporting through the agency file command with this window's W-2c agency
 * file command.
 */
#include "W2cWindow.h"

#include "taxform/commands/ReturnAgencyFileCommand.h"

#include "efile/ui/W2cElectronicReporting.h"

void TW2cWindow::muMainFileMagMediaClick()
{
    TReturnAgencyFileCommand(*this).run(
        [this](TQYDM& dm) { return W2cAgencyFileCommand(this, dm, txForm(), windowTitle()); });
}
