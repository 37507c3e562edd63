#pragma once

#include <QStringList>

class Table;
struct TFormDescriptor;
struct TRuleContext;

// The findings of Tools > Verify, one line each without the final period: what a filing needs
// of the client's filer record and of every return that is not void. Nothing is changed.

// The filer record: the client's current row.
QStringList VerifyClient(Table& client);

// The current return of a window's table, checked as its type's plan says; nothing for a void
// return. The client's CorrectedReturns and CFSP flags decide the correction and CFSP lines;
// the type's limits read the context.
QStringList VerifyReturn(Table& row, const TFormDescriptor& descriptor,
                         const TRuleContext& context);
// The same for a context of nothing but the client's two flags.
QStringList VerifyReturn(Table& row, const TFormDescriptor& descriptor, bool clientCorrected,
                         bool clientCfsp);

// Whether a text is blank: empty once blanks and control characters are taken off both ends.
bool IsBlankText(const QString& text);
