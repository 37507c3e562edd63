/*
 * Packages the W-2 e-file steps as a TAgencyFileCommand. The options callback shows the W-2
 * options dialog and ignores the reportable counts. The run callback writes the file through
 * RunW2ElectronicReporting, with Maryland and Idaho reconciliation dialogs parented to the window.
 */
#include "W2ElectronicReporting.h"

#include "IdahoReconciliationDialog.h"
#include "MarylandReconciliationDialog.h"
#include "W2FileOptionsDialog.h"

TAgencyFileCommand W2AgencyFileCommand(QWidget* parent, TQYDM& dm, Table& w2s,
                                       const QString& windowCaption, TW2FileResult* result)
{
    // dm and w2s are captured by reference, so both must outlive the returned command.
    return MakeAgencyFileCommand<TW2FileOptions>(
        windowCaption, false,
        [windowCaption, parent](const ReportableCounts&) {
            return ShowW2EfileOptions(windowCaption, parent);
        },
        [windowCaption, parent, &dm, &w2s, result](const TW2FileOptions& options,
                                                   const TMagFileEvents& events) {
            TStateReconciliation reconciliation;
            reconciliation.maryland = [parent](const TMw508Figures& given) {
                return ShowMarylandReconciliation(given, parent);
            };
            reconciliation.idaho = [parent](const TIdahoFigures& given) {
                return ShowIdahoReconciliation(given, parent);
            };
            const TW2FileResult written =
                RunW2ElectronicReporting(dm, w2s, options, windowCaption, events, reconciliation);
            // result is written only when the run returns normally; a throw leaves it untouched.
            if (result)
                *result = written;
        });
}
