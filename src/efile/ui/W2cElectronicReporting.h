#pragma once

#include "efile/SsaCorrectionReporting.h"

class QWidget;
class Table;
class TQYDM;

// The W-2c family's part of the agency-file command (RunAgencyFileCommand): the SSA W-2c
// options dialog, then the corrected wage file W2REPORT (EFW2C) written and the user told where
// it went. `result`, when given, receives the run's outcome.
TAgencyFileCommand W2cAgencyFileCommand(QWidget* parent, TQYDM& dm, Table& w2cs,
                                        const QString& windowCaption,
                                        TW2cFileResult* result = nullptr);
