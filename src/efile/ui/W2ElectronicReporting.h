#pragma once

#include "efile/SsaElectronicReporting.h"

class QWidget;
class Table;
class TQYDM;

// The W-2 family's part of the agency-file command (RunAgencyFileCommand): the SSA W-2 options
// dialog, then W2REPORT or the chosen state's W-2 file written (with the Maryland and Idaho
// reconciliation dialogs) and the user told where it went. `result`, when given, receives the
// run's outcome.
TAgencyFileCommand W2AgencyFileCommand(QWidget* parent, TQYDM& dm, Table& w2s,
                                       const QString& windowCaption,
                                       TW2FileResult* result = nullptr);
