#include "W2Window.h"

#include "efile/ui/W2ElectronicReporting.h"

void TW2Window::muMainFileMagMediaClick()
{
    RunAgencyFileCommand(
        [this](TQYDM& dm) { return W2AgencyFileCommand(this, dm, txForm(), windowTitle()); });
}
