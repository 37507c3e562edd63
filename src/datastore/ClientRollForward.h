#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Database;
class Table;

// The choices of a client roll forward, defaults as the dialog opens.
struct TClientRollOptions
{
    bool excludeTerminated = true;
    bool excludeFinalReturn = true;
    bool excludeTaxReportPrior = true;
    bool excludeCorrectedReturns = false;
    bool doNotCopyNotes = false;
    bool maintainSecurity = true;
};

struct TClientRollCounts
{
    int rolled = 0;
    int excluded = 0; // exclusions, clients on file and failures together
    bool cancelled = false;
};

// Carries last year's client register into this year's: every prior-year client that the
// options do not exclude is copied field by field with its state ids, for the current tax year.
// A client already on file is left as it is, with its state ids, and logged. Each client goes
// in with its state ids in one transaction of the target database; a client that fails is
// logged and the run goes on.
TClientRollCounts
RollClientsForward(Table& priorClient, Table& priorCsid, Database& target, Table& client,
                   Table& csid, const TClientRollOptions& options, QStringList& log,
                   const std::function<bool(const QString& name)>& progress = nullptr);
