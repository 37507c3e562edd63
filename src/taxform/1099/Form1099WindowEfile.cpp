/*
 * Runs the menu command that writes the IRS electronic file for this 1099 type. Inside
 * TReturnAgencyFileCommand the callback looks up the type's record layout and fails with an error
 * naming the form when there is none. It then builds a command whose first step shows the options
 * dialog with the counts and tax year, and whose second writes the file.
 */
#include "Form1099Window.h"

#include "taxform/commands/ReturnAgencyFileCommand.h"

#include "core/Exceptions.h"
#include "datastore/DataModule.h"
#include "efile/IrsElectronicReporting.h"
#include "efile/IrsRecordLayouts.h"
#include "efile/ui/FileDestinationDialog.h"

void T1099Window::muMainFileMagMediaClick()
{
    TReturnAgencyFileCommand(*this).run([this](TQYDM& dm) {
        const TMagLayout* layout = MagLayoutOfFormType(Descriptor().formType);
        if (!layout)
            throw EQyError(formName() + QStringLiteral(" has no IRS file layout"));
        return MakeAgencyFileCommand<TMagFileOptions>(
            windowTitle(), true,
            [this, &dm](const ReportableCounts& counts) {
                return ShowEfileOptions(formName(), windowTitle(), FieldText(&dm.Client, "TaxYear"),
                                        counts, this);
            },
            [this, &dm, layout](const TMagFileOptions& options, const TMagFileEvents& events) {
                RunElectronicReporting(dm, txForm(), *layout, options, windowTitle(), events);
            });
    });
}
