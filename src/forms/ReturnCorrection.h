#pragma once

#include <QString>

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
