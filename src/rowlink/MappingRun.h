#pragma once

#include "LineStore.h"

#include <QString>
#include <functional>

class TMapping;
class TSourceFile;

// Execute: every record of the source becomes one record of the ASCII import file by the
// mapping, each value normalised and tested by its field's type code.

struct TRunCallbacks
{
    // Told at the first record, the last one and every ProgressStep-th one: (record, count).
    std::function<void(int record, int count)> progress;
    // Asked before each record; true stops the run, which then gives no output.
    std::function<bool()> cancelled;
};

enum class RunOutcome {
    Written,       // lines holds the output (empty when every record was NULL)
    NothingMapped, // no field is fed by a source field; the run did not start
    Failed,        // a value failed its test, or a mapped source field is missing in a record
    Cancelled,     // stopped by the callback; no output
};

struct TRunResult
{
    RunOutcome outcome = RunOutcome::Written;
    TLineStore lines;    // the import file's lines; empty unless Written
    int nullRecords = 0; // records without fields (empty lines), which give no line
    int record = 0;      // the failing record, or the last one reached
    int field = -1;      // the failing destination field (0-based), -1 when none
    QString message;     // what to show for NothingMapped and Failed; names record and field
};

// 1, 10 for a source of more than 500 records, 25 for more than 1000.
int ProgressStep(int recordCount);

// Runs the mapping over the source. currentYear places two-digit years of dates (0: the
// clock's). Besides each field's own test, a record's TIN type and taxpayer id pass the check
// the main program's readers make of them, so that what is written is taken.
TRunResult RunMapping(const TMapping& mapping, const TSourceFile& source,
                      const TRunCallbacks& callbacks = {}, int currentYear = 0);

// "Your source file contains 2 NULL records. ..." for a count above 0.
QString NullRecordsMessage(int count);

// Writes the output lines, each ended by CR LF, in the store's encoding: the Windows code page
// when it holds every character, else UTF-8, which the import reads as such. Through a temporary
// file in the target's folder renamed into place; false with error when that failed, and the
// target is left as it was.
bool WriteOutputFile(const QString& path, const TLineStore& lines, QString* error = nullptr);

// The instructions shown after the output was saved to path, for the layout (the client ones
// for layout 0 or none).
QString ImportingInstructions(const QString& path, int layout);
