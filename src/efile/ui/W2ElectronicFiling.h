#pragma once

#include "efile/SsaElectronicReporting.h"

class QWidget;
class Table;
class TQYDM;

// Stops the command when no return of the table is marked for e-filing and not void.
void RequireReportableReturns(Table& returns, const QString& windowCaption);

// The W-2 window's "Electronic Reporting...": refuses a client without TIN and a table without
// W-2s to report, runs the SSA W-2 options dialog, writes W2REPORT or the chosen state's W-2
// file (with the Maryland and Idaho reconciliation dialogs) and tells the user where it went.
// Cancel in the options dialog ends the command silently (EAbort), as every refusal does; the
// window puts the focus back on the SSN. The data module's client table stands on the client;
// the events let the window show its meter and restore itself.
TW2FileResult W2ElectronicReporting(QWidget* parent, TQYDM& dm, Table& w2s,
                                    const QString& windowCaption,
                                    const TMagFileEvents& events = {});
