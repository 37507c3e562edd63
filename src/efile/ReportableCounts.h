#pragma once

// The returns of one type that an IRS file can report, by kind of file: originals and the two
// kinds of correction. The entry windows keep them for the options dialog without the writer.
struct ReportableCounts
{
    int originals = 0;
    int correctedG = 0;
    int correctedC = 0;
    int total() const { return originals + correctedG + correctedC; }
};
