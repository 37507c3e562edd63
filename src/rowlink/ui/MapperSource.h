#pragma once

#include <QString>
#include <QStringList>

// The held source file as the main window browses it. The mapper's engine holds the lines,
// splits them by the chosen delimiter and applies the merges; the window only shows one record
// at a time through this view.
class TMapperSource
{
public:
    virtual ~TMapperSource() = default;
    // The number of held records (lines); 0 when none.
    virtual int recordCount() const = 0;
    // Record n (from 1) as held.
    virtual QString recordLine(int n) const = 0;
    // The fields of record n, merges applied; empty for an empty line.
    virtual QStringList recordFields(int n) const = 0;
    // The most characters a record may hold, for the width of the source view; 0 when unknown
    // (the view then fits its first record).
    virtual int longestRecord() const { return 0; }
};
