#pragma once

#include "IrsElectronicReporting.h"
#include "SsaWageFile.h"
#include "StateReconciliation.h"

#include <QString>
#include <QStringList>

class Table;
class TQYDM;

// What the SSA W-2 options dialog hands to a wage-file run.
struct TW2FileOptions : TSsaFileOptions
{
    // The one state of a state W-2 file; empty for the federal W2REPORT.
    QString specificState;
    QString wfid; // the wage file identifier of the rejected file, with resubmission only

    // Whether a W-2 is left out: a foreign one when foreign entities are excluded; with any
    // state checked, one whose two state codes are each blank or checked.
    bool IsExcluded(const QString& state1, const QString& state2, bool foreign) const;
};

using TW2FileResult = TWageFileResult;

// Writes the client's W-2s to W2REPORT (or to the state W-2 file of the options' one state)
// in the options' folder: the submitter record from the transmitter row, the client as
// employer, per W-2 that is marked for e-filing, not void and not excluded, in the table's
// order (read through a cursor of the run's own), its wage record, its optional record when it
// has optional amounts and a state record per state line that is not excluded and whose state
// has a numeric code. The data module's client table stands on the client. A run that selects
// no W-2 writes nothing and says so.
TW2FileResult WriteW2File(TQYDM& dm, Table& w2s, const TW2FileOptions& options,
                          const TMagFileEvents& events = {},
                          const TStateReconciliation& reconciliation = {});

// The W-2 window's "Electronic Reporting..." after the options dialog closed with OK: refuses a
// client without TIN, writes the file and tells the user by balloon and by message 555 (the
// federal file) or 588 (a state file) with the window's caption. The balloon is cleared on
// every path.
TW2FileResult RunW2ElectronicReporting(TQYDM& dm, Table& w2s, const TW2FileOptions& options,
                                       const QString& windowCaption,
                                       const TMagFileEvents& events = {},
                                       const TStateReconciliation& reconciliation = {});

// The main window's view of a W2REPORT's employers; closing the list ends the command
// silently.
void ViewW2ReportEmployers(const QString& folder);
