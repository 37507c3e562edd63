/*
 * Wraps the W-2c options dialog and the file writer into an agency-file command; the reportable
 * counts go unused. The writer holds dm, w2cs and result by reference or pointer, so all three
 * must outlive the returned command.
 */
#include "W2cElectronicReporting.h"

#include "W2FileOptionsDialog.h"

TAgencyFileCommand W2cAgencyFileCommand(QWidget* parent, TQYDM& dm, Table& w2cs,
                                        const QString& windowCaption, TW2cFileResult* result)
{
    return MakeAgencyFileCommand<TW2cFileOptions>(
        windowCaption, false,
        [windowCaption, parent](const ReportableCounts&) {
            return ShowW2cEfileOptions(windowCaption, parent);
        },
        [windowCaption, &dm, &w2cs, result](const TW2cFileOptions& options,
                                            const TMagFileEvents& events) {
            const TW2cFileResult written =
                RunW2cElectronicReporting(dm, w2cs, options, windowCaption, events);
            if (result)
                *result = written;
        });
}
