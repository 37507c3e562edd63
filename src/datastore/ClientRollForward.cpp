/*
 * Walks the prior year's client table row by row, skips the rows the options exclude and the ids
 * already in the current client table, and copies each remaining client into the current table.
 * The client's prior state id rows are filtered by its id and copied with it, all inside one
 * transaction per client. Values move between tables by matching field names, so a column that
 * only one year has is passed over. The result is a count of clients rolled and of clients
 * excluded, plus log lines. The prior state id filter is cleared once the loop ends.
 */
#include "ClientRollForward.h"

#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "datastore/tables/ClientTable.h"
#include "db/Database.h"
#include "db/EngineError.h"
#include "db/Table.h"

namespace {

const QString kPriorYear = QStringLiteral("2009");

// Tests the options in order and stops at the first one that applies. A flag field missing from
// the prior table reads as false, so that option excludes nothing; TaxYear is trimmed before it is
// compared with kPriorYear.
bool excluded(Table& prior, const TClientRollOptions& options)
{
    const auto flag = [&prior](const char* name) {
        const Field* f = prior.findField(QLatin1String(name));
        return f && f->asBool();
    };
    if (options.excludeTerminated && flag("MMREFTermBusiness"))
        return true;
    if (options.excludeFinalReturn && flag("FinalReturn"))
        return true;
    if (options.excludeTaxReportPrior &&
        prior.fieldByName(QStringLiteral("TaxYear")).asString().trimmed() != kPriorYear)
        return true;
    return options.excludeCorrectedReturns && flag("CorrectedReturns");
}

// Copies every field that both rows have; a value the target refuses is left at its default.
void copyByName(Table& from, Table& to)
{
    // Walks the target's fields rather than the source's, so a target column with no namesake in
    // the source keeps its default, and calculated fields on either side are never assigned.
    for (int i = 0; i < to.fieldCount(); ++i) {
        Field& target = to.field(i);
        if (target.isCalculated())
            continue;
        const Field* source = from.findField(target.name());
        if (!source || source->isCalculated())
            continue;
        try {
            target.assign(*source);
        } catch (const std::exception&) {
        }
    }
}

} // namespace

TClientRollCounts RollClientsForward(Table& priorClient, Table& priorCsid, Database& target,
                                     Table& client, Table& csid, const TClientRollOptions& options,
                                     QStringList& log,
                                     const std::function<bool(const QString& name)>& progress)
{
    TClientRollCounts counts;
    client.setIndexName(QStringLiteral("CLIENT"));
    for (priorClient.first(); !priorClient.eof(); priorClient.next()) {
        // Progress is asked before the row is handled, with its first name line; a false answer
        // stops the run, and that row is counted neither as rolled nor as excluded.
        if (progress && !progress(priorClient.fieldByName(QStringLiteral("Name1")).asString())) {
            counts.cancelled = true;
            break;
        }
        if (excluded(priorClient, options)) {
            ++counts.excluded;
            continue;
        }
        // Trimmed, so the key lookup, the CSID filter and the log all use the same form of the id.
        const QString id = priorClient.fieldByName(QStringLiteral("Id")).asString().trimmed();
        const QString onFile =
            QStringLiteral("Client ID \"") + id + QStringLiteral("\" is already on file");
        // The current client stays as it is, state ids included.
        if (client.findKey({id})) {
            log << onFile;
            ++counts.excluded;
            continue;
        }
        // The overrides below run after copyByName, so they win over the prior year's values;
        // TaxYear always becomes the current year.
        try {
            target.startTransaction();
            client.insert();
            copyByName(priorClient, client);
            client.fieldByName(QStringLiteral("TaxYear")).setAsString(AppContext::taxYear());
            if (options.doNotCopyNotes)
                client.fieldByName(QStringLiteral("Notes")).setAsString(QString());
            // Without maintainSecurity, the deletion password and each form password field are
            // blanked.
            if (!options.maintainSecurity) {
                client.fieldByName(QLatin1String(Client_f::DeletionPasswordField))
                    .setAsString(QString());
                for (const QString& name : Client_f::FormPasswordFields())
                    client.fieldByName(name).setAsString(QString());
            }
            client.post();
            priorCsid.setFilter({FilterCondition{QStringLiteral("ClientID"), FilterOp::Equal, id}});
            for (priorCsid.first(); !priorCsid.eof(); priorCsid.next()) {
                // A state id row that the engine refuses is cancelled and logged, and the client
                // still commits with its other state ids.
                try {
                    csid.insert();
                    copyByName(priorCsid, csid);
                    csid.post();
                } catch (const EDBEngineError& error) {
                    csid.cancel();
                    log << QStringLiteral("Client ID \"") + id + QStringLiteral("\": state id ") +
                               priorCsid.fieldByName(QStringLiteral("State")).asString() +
                               QStringLiteral(" not rolled forward: ") + error.message();
                }
            }
            target.commit();
            ++counts.rolled;
        } catch (const EDBEngineError& error) {
            target.rollback();
            client.cancel();
            log << (error.code() == DbErrorCode::KeyViolation
                        ? onFile
                        : id + QStringLiteral(": ") + error.message());
            ++counts.excluded;
        } catch (const std::exception& error) {
            target.rollback();
            client.cancel();
            log << QStringLiteral("Failed to Roll Client ID ") + id + QStringLiteral(": ") +
                       QString::fromLocal8Bit(error.what());
            ++counts.excluded;
        }
    }
    priorCsid.clearFilter();
    return counts;
}
