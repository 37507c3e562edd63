#pragma once

#include <QString>
#include <functional>

class Table;

// The two corrections of a corrected-returns client. The source is the current return of the
// source filer's table of the same type; the target the return being inserted in the window's
// table. Neither is posted here.

// The identifying return of a two-transaction correction: the source's text and date fields
// and its Foreign flag (no amounts, no other flag, no date-time stamp) over the insert
// defaults, the window's client id, and CORR(G).
void FillIdentifyingReturn(Table& source, Table& target, const QString& clientId);

// The original return copied for its correction: every field but the counter, the new return's
// bulk TIN id and the Printed, 1096 and Efile indicators, the window's client id, and the kind
// of correction (CORR(G) when correctedG, else CORR(C)).
void CopyOriginalForCorrection(Table& source, Table& target, const QString& clientId,
                               bool correctedG);

// Another client's returns copied into the window's table: every non-void return of the source
// with all its fields but the counter, under the window's client id, as an original never
// printed (Printed and the correction flags cleared). A return keeps its bulk TIN id unless the
// table holds that id already. step runs after each return with the count so
// far and returns false to stop the copy (EAbort). Returns how many were copied; the caller
// runs the copy in one transaction.
int CopyClientReturns(Table& source, Table& target, const QString& clientId,
                      const std::function<bool(int copied)>& step);

// Last year's returns of the client rolled into this year's table: the recipient block (in the
// type's shape) and the type's lasting fields, the type's fixed values, its yearly fields unless
// the year starts afresh, the CFSP code while it names a state of the combined program; each an
// original never printed (Printed and the correction flags cleared). A void return is left out
// when asked, and so is a return that the type's source filter does not take. The third check
// box of the dialog leaves its fields out, or sets its field, as the type says. Every new return
// gets its insert defaults from newReturn. step runs after each record with its number and
// returns false to stop (EAbort). Returns the counts.
struct TRollForwardCounts
{
    int imported = 0;
    int excluded = 0;
};
struct TRollForwardChoices
{
    bool excludeVoids = true;
    bool freshYear = true;
    bool thirdBox = false;
};
TRollForwardCounts RollReturnsForward(Table& prior, Table& target,
                                      const struct TFormDescriptor& descriptor,
                                      const TRollForwardChoices& choices,
                                      const std::function<bool(const QString& code)>& isCfspState,
                                      const std::function<void(Table& row)>& newReturn,
                                      const std::function<bool(int record)>& step);
