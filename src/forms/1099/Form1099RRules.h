#pragma once

#include "core/Refusal.h"

#include <QString>
#include <QStringList>

class Table;
struct TCalcOptions;

// What 1099-R has of its own: box 2a printed at zero for the distribution codes that call for
// it, the "taxable amount not determined" box against a known taxable amount, and the state of
// the withheld tax taken from an IRS file.

// Whether box 2a prints when the taxable amount is 0: the distribution code holds G, N, R or W
// (a direct rollover, an excess contribution, a recharacterization, a charge for insurance).
bool Form1099RPrintsZeroTaxable(const QString& distributionCode);
// The calculated flag of the row that the printed copies force box 2a by: "T" or empty.
QString Form1099RPrintZeroTaxableOf(Table& row, const TCalcOptions&);

// A taxable amount of a cent or more leaves no room for "not determined", unless the
// distribution is from an IRA, SEP or SIMPLE.
RuleResult Form1099RTaxableDetermined(Table& row);

// Verify's own finding of a 1099-R: a return without a distribution code.
QStringList Form1099RVerify(Table& row, qint64 counter);

// A return taken from an IRS file with its payment amounts: the state of its state tax is the
// state of its combined federal/state code.
void Form1099RStateOfWithheldTax(Table& row);
