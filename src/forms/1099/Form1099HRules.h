#pragma once

#include "core/Refusal.h"

#include <QString>
#include <QStringList>

class Money;
class Table;
struct TCalcOptions;

// The months of a 1099-H that its window and its rules accept.
inline constexpr int MonthsOfCoverageMax = 12;

// The twelve monthly amounts of a 1099-H, in the order of their boxes 3 to 14.
inline constexpr const char* HctcMonthFields[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The calculated CheckSum of a 1099-H: the sum of its twelve monthly amounts, as the text of
// the amount.
QString HctcCheckSum(Table& row, const TCalcOptions&);

// A 1099-H is refused when its months add up to more than the advance payments of box 1 ("Out
// of balance"). Its count of months keeps to 0 to 12 as a count field of its descriptor.
RuleResult CheckHctcReturn(Table& row);

// Verify's own finding of a 1099-H: the months do not add up to the advance payments, in
// either direction.
QStringList Form1099HVerify(Table& row, qint64 counter);

// What the advance payments of box 1 have not yet distributed over the months: box 1 less the
// months' sum; below zero when the months exceed it.
Money Form1099HUndistributed(Table& row);
