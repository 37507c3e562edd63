/*
 * Guards and runs the W-2 window's electronic reporting. W2ElectronicReporting checks the filer
 * TIN, then calls RequireReportableReturns to count the rows marked for e-filing, then shows the
 * options dialog. It hands the chosen options, together with Maryland and Idaho reconciliation
 * callbacks, to RunW2ElectronicReporting. A cancelled options dialog throws EAbort before anything
 * is written.
 */
#include "W2ElectronicFiling.h"

#include "IdahoReconciliationDialog.h"
#include "MarylandReconciliationDialog.h"
#include "W2FileOptionsDialog.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Table.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

// Above this many rows the count is announced while it runs.
constexpr int PreparingNoticeAbove = 5000;

} // namespace

void RequireReportableReturns(Table& w2s, const QString& windowCaption)
{
    ScopedCursor hourglass;
    ShellServices& shell = ctx().shell();
    // Only a large table gets the balloon; for example, 5001 rows show it and 5000 do not.
    const bool notice = w2s.recordCount() > PreparingNoticeAbove;
    if (notice)
        shell.showBalloon(QStringLiteral("Preparing ") + windowCaption,
                          QStringLiteral("Please wait..."));
    // The guard clears the balloon on every exit, including a throw from the query or from
    // ShowError, and only when a balloon was shown.
    const auto hide = qScopeGuard([&shell, notice] {
        if (notice)
            shell.showBalloon(QString(), QString());
    });
    const QString table = w2s.tableName();
    // The name is spliced into the SQL text inside double quotes, so it is checked first; an
    // invalid name throws EQyError.
    if (!Database::isValidName(table))
        throw EQyError(QStringLiteral("Not a table name: ") + table);
    // COALESCE maps NULL to :no (bound to 0). A row counts when Mag is non-null and non-zero and
    // Void is NULL or 0. For example, a row with Mag NULL is left out, while Mag 1 with Void NULL
    // counts.
    Query query(w2s.database(),
                QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE COALESCE(Mag, :no) <> :no AND "
                               "COALESCE(Void, :no) = :no")
                    .arg(table));
    query.bindValue(QStringLiteral(":no"), 0);
    query.exec();
    // A query that returns no row is treated like a count of zero.
    if (!query.next() || query.value(0).toInt() == 0)
        ShowError(QStringLiteral("There are no returns to report?\r\n\r\nRecall that a return "
                                 "is not reported if it has been\r\nmarked \"Void\" or if its "
                                 "\"Efile\" indicator is NOT checked."));
}

TW2FileResult W2ElectronicReporting(QWidget* parent, TQYDM& dm, Table& w2s,
                                    const QString& windowCaption, const TMagFileEvents& events)
{
    RequireFilerTin(dm.Client);
    RequireReportableReturns(w2s, windowCaption);
    const std::optional<TW2FileOptions> options = ShowW2EfileOptions(windowCaption, parent);
    if (!options)
        throw EAbort();
    // Lets pending non-input events, such as repaints after the dialog closes, run before the long
    // run starts, without letting the user act in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The callbacks capture parent, so the reconciliation dialogs raised during the run open over
    // the W-2 window.
    TStateReconciliation reconciliation;
    reconciliation.maryland = [parent](const TMw508Figures& given) {
        return ShowMarylandReconciliation(given, parent);
    };
    reconciliation.idaho = [parent](const TIdahoFigures& given) {
        return ShowIdahoReconciliation(given, parent);
    };
    return RunW2ElectronicReporting(dm, w2s, *options, windowCaption, events, reconciliation);
}
