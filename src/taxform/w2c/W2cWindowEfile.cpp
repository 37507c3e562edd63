#include "W2cWindow.h"

#include "efile/ui/W2cElectronicReporting.h"

void TW2cWindow::muMainFileMagMediaClick()
{
    RunAgencyFileCommand(
        [this](TQYDM& dm) { return W2cAgencyFileCommand(this, dm, txForm(), windowTitle()); });
}
