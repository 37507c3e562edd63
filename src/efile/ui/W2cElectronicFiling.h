#pragma once

#include "efile/SsaCorrectionReporting.h"

class QWidget;
class Table;

// The W-2c window's "Electronic Reporting..." for the client: refuses a client without TIN and
// a table without W-2cs to report, runs the SSA W-2c options dialog, writes the corrected wage
// file W2REPORT (EFW2C) and tells the user where it went. Cancel in the options dialog ends
// the command silently (EAbort), as every refusal does. The W-2cs are walked in the order of
// the window's table when one is given (its record stays current), else in the order they
// were entered; the events let the window show its meter and restore itself.
TW2cFileResult W2cElectronicReporting(const QString& clientId, QWidget* parent,
                                      const QString& windowCaption = QStringLiteral("W2C"),
                                      Table* w2cs = nullptr, const TMagFileEvents& events = {});
