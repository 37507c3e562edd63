#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class Money;
class Table;
struct TCalcOptions;
struct TRuleContext;

// What 1098 has of its own: a cooperative housing corporation (a client with total shares)
// reports each shareholder's part of its mortgage interest, real estate taxes, amortization and
// capital reserve fund, by the shares held, the days occupied and the maintenance paid.

// The client is a cooperative: its total shares are above 0. Its period, shares and percentage
// boxes take input, and their rules apply.
bool Form1098Cooperative(const TRuleContext& context);
// The same as a condition of the save over a return.
bool Form1098CooperativeReturn(Table& row, const TRuleContext& context);
// Apportion is offered to a cooperative that files originals for the program's tax year.
bool Form1098ApportionOffered(const TRuleContext& context);

// A new return pays the whole maintenance.
void Form1098Defaults(Table& row, const TRuleContext& context);

// The days of the period of occupancy, both ends counted; 0 for a void return or a period
// without both dates.
int Form1098DaysOccupied(Table& row);
// The days of the tax year (365 for 2010).
int Form1098DaysInYear(int taxYear);
// The return's part of the cooperative's totals: shares / total shares x days occupied / days
// of the year x percentage / 100; 0 for a client that is no cooperative.
double Form1098Share(Table& row, const TRuleContext& context);
// The shares weighted by occupancy and maintenance, as Totals and the control report sum them.
double Form1098WeightedShares(Table& row, int taxYear);
// The ownership line of the description: apartment, period (MMDDYY-MMDDYY) and the shares paid
// for; empty unless the client prints it and the return has shares and an apartment.
QString Form1098Ownership(Table& row, const TRuleContext& context);
// The four lines of box 5: the typed lines, whose first empty ones take the apportioned
// amounts ("R/E TAXES $1,234.56", "AMORTIZATION ", "CAPITAL FUND ") and the ownership line.
QStringList Form1098DescriptionLines(Table& row, const TRuleContext& context);
// A money text as the description lines write it: "$1,234.56", a negative in brackets.
QString Form1098MoneyText(Money amount);

// The calculated fields.
QString Form1098DaysOccupiedOf(Table& row, const TCalcOptions& options);
QString Form1098WeightedSharesOf(Table& row, const TCalcOptions& options);
QString Form1098OwnershipOf(Table& row, const TCalcOptions& options);
QString Form1098Description1Of(Table& row, const TCalcOptions& options);
QString Form1098Description2Of(Table& row, const TCalcOptions& options);
QString Form1098Description3Of(Table& row, const TCalcOptions& options);
QString Form1098Description4Of(Table& row, const TCalcOptions& options);

// Apportion, for one return: its share of the cooperative's four totals, each rounded to cents
// (a half to the even cent). A share above one whole (shares or a percentage that the save
// would refuse, brought in otherwise) is refused, so that the run leaves every return as it was.
void Form1098Apportion(Table& row, const TRuleContext& context);
