#pragma once

#include "IrsElectronicReporting.h"
#include "SsaWageFile.h"

#include <QString>
#include <QStringList>

class Table;
class TQYDM;

// What the SSA W-2c options dialog hands to a corrected wage file run.
struct TW2cFileOptions : TSsaFileOptions
{
    QString tlcn; // the tape library control number of the rejected file, with resubmission only

    // Whether a W-2c is left out: a foreign one when foreign entities are excluded; one whose
    // two state codes are both blank never otherwise; with any state checked, one whose two
    // state codes are each blank or checked.
    bool IsExcluded(const QString& state1, const QString& state2, bool foreign) const;
};

using TW2cFileResult = TWageFileResult;

// Writes the client's W-2cs to W2REPORT in the options' folder (EFW2C): the submitter record
// from the transmitter row, the client as employer, per W-2c that is marked for e-filing, not
// void and not excluded, in the table's order (read through a cursor of the run's own), its
// wage correction, its optional correction when an optional pair changed, and a state
// correction per previously reported state line that is not excluded, has a numeric code and
// changed. The data module's client table stands on the client. A run that selects no W-2c
// writes nothing, leaves an existing file as it was and says so.
TW2cFileResult WriteW2cFile(TQYDM& dm, Table& w2cs, const TW2cFileOptions& options,
                            const TMagFileEvents& events = {});

// The W-2c window's "Electronic Reporting..." after the options dialog closed with OK: writes
// the file and tells the user by balloon and by message 578 with the window's caption. The
// balloon is cleared on every path.
TW2cFileResult RunW2cElectronicReporting(TQYDM& dm, Table& w2cs, const TW2cFileOptions& options,
                                         const QString& windowCaption,
                                         const TMagFileEvents& events = {});

// The main window's view of a corrected W2REPORT's employers; closing the list ends the
// command silently.
void ViewW2cReportEmployers(const QString& folder);
