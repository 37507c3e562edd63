#pragma once

#include "core/Refusal.h"

#include <QString>
#include <QStringList>

class Table;
struct TCalcOptions;
class Money;

// What 1099-G has of its own: the years that box 3 accepts, the refusal of a refund without
// its year, and the For filer's use amount as the print-and-mail text.

// The years a refund in box 2 may be for: from ten years before the program's tax year to the
// year before it.
struct TTaxYearRange
{
    int first = 0;
    int last = 0;
};
TTaxYearRange Form1099GTaxYears();
// The picture mask of box 3 that keeps a typed year inside the range.
QString Form1099GTaxYearMask(const TTaxYearRange& years);
// The hint of box 3.
QString Form1099GTaxYearHint(const TTaxYearRange& years);

// A refund, credit or offset in box 2 needs the year it is for in box 3.
RuleResult Form1099GRefundNeedsYear(Table& row);

// "INTEREST " and the For filer's use amount when it is above 0 and below 1000; else empty.
QString Form1099GPrintMailBlankBox(Money blankBox);
QString Form1099GPrintMailBlankBoxOf(Table& row, const TCalcOptions&);

// A line of a text import was added: a refund without its year is for the latest year box 3
// accepts.
void Form1099GImportedLine(Table& row);
// A return taken from an IRS file with state income tax withheld carries its CFSP state as the
// state of that tax.
void Form1099GStateOfWithheldTax(Table& row);

// Verify's own finding of a 1099-G: a refund without its tax year.
QStringList Form1099GVerify(Table& row, qint64 counter);
