/*
 * Takes an agency file command from the client register to the written file. RunAgencyFileCommand
 * finds the client and requires its TIN. It then derives the reporting scope, counts the
 * reportable returns in one SQL statement, and ends the command when there are none or the options
 * dialog is cancelled. After that it hands the run to the caller's frame. RunAgencyFile wraps the
 * writing itself in a balloon and an hourglass, and tells the caller's events when the file opens
 * and when the run is over. TAgencyRows gives a run its own read-only cursor in the shown table's
 * index order.
 */
#include "AgencyFileRun.h"

#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Query.h"

#include <QScopeGuard>

#include <optional>

namespace {

// Above this many rows the count is announced while it runs.
constexpr int PreparingNoticeAbove = 5000;

const QString NoReturns = QStringLiteral(
    "There are no returns to report?\r\n\r\nRecall that a return is not reported if it has "
    "been\r\nmarked \"Void\" or if its \"Efile\" indicator is NOT checked.");

// The counts of the command, under the hourglass and, for a large table, a balloon.
ReportableCounts countForCommand(Table& returns, ReportableScope scope,
                                 const QString& windowCaption)
{
    // The hourglass is held for the whole count. The balloon appears only for tables above
    // PreparingNoticeAbove records, and its guard clears it even if the count throws.
    ScopedCursor hourglass;
    ShellServices& shell = ctx().shell();
    const bool notice = returns.recordCount() > PreparingNoticeAbove;
    if (notice)
        shell.showBalloon(QStringLiteral("Preparing ") + windowCaption,
                          QStringLiteral("Please wait..."));
    const auto hide = qScopeGuard([&shell, notice] {
        if (notice)
            shell.showBalloon(QString(), QString());
    });
    return CountReportable(returns, scope);
}

// Nothing to report ends the command; an IRS file says why the client's kind counts.
void requireReportable(const ReportableCounts& counts, ReportableScope scope,
                       const QString& clientId)
{
    // Each ShowError ends the command, so only one message is shown. An IRS file's scope adds why
    // the client's kind leaves the other returns out.
    if (counts.total() > 0)
        return;
    switch (scope) {
    case ReportableScope::Every:
        ShowError(NoReturns);
    case ReportableScope::Corrections:
        ShowErrorFmt(NoReturns +
                         QStringLiteral("\r\n\r\nFurthermore, client \"%s\" is a \"Correction "
                                        "Client\", so\r\neach return must be marked as either "
                                        "CORR(G) or CORR(C)."),
                     {clientId});
    case ReportableScope::Originals:
        ShowErrorFmt(NoReturns + QStringLiteral("\r\n\r\nFurthermore, client \"%s\" is NOT a "
                                                "\"Correction Client\", so\r\neach return "
                                                "marked as either CORR(G) or CORR(C) is not "
                                                "reported."),
                     {clientId});
    }
}

} // namespace

void RequireFilerTin(Table& client)
{
    // A TIN of only blanks counts as missing.
    if (client.fieldByName(QStringLiteral("TIN")).asString().trimmed().isEmpty())
        ShowErrorFmt(
            QStringLiteral("A Taxpayed ID is required for\r\n\r\n%s\r\n\r\nSee Edit "
                           "Filer \"%s\" on the 'File' menu"),
            {client.fieldByName(QStringLiteral("Name1")).asString(), ctx().CurrentClientId});
}

ReportableCounts CountReportable(Table& returns, ReportableScope scope)
{
    const QString table = returns.tableName();
    // The table name is pasted into the SQL text because identifiers cannot be bound, so only a
    // name the database accepts as valid gets that far.
    if (!Database::isValidName(table))
        throw EQyError(QStringLiteral("Not a table name: ") + table);
    // COALESCE, with :no bound to 0, makes a NULL flag read as unset.
    const QString corrected =
        QStringLiteral("(COALESCE(CorrectedG, :no) <> :no OR COALESCE(CorrectedC, :no) <> :no)");
    QString sql;
    if (scope == ReportableScope::Every) {
        sql = QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE COALESCE(Mag, :no) <> :no AND "
                             "COALESCE(Void, :no) = :no")
                  .arg(table);
    } else {
        // Alongside the count come the G, C and either-flag totals, and the WHERE clause keeps
        // only the corrected or only the uncorrected returns. For example, with three G-flagged
        // returns of which one is also C, a correction client's query yields a count of 3, G 3, C
        // 1 and either-flag 3.
        sql = QStringLiteral(
                  "SELECT COUNT(*),"
                  " SUM(CASE WHEN COALESCE(CorrectedG, :no) <> :no THEN 1 ELSE 0 END),"
                  " SUM(CASE WHEN COALESCE(CorrectedC, :no) <> :no THEN 1 ELSE 0 END),"
                  " SUM(CASE WHEN %1 THEN 1 ELSE 0 END)"
                  " FROM \"%2\" WHERE COALESCE(Mag, :no) <> :no AND COALESCE(Void, :no) = :no")
                  .arg(corrected, table);
        sql += scope == ReportableScope::Corrections ? QStringLiteral(" AND ") + corrected
                                                     : QStringLiteral(" AND NOT ") + corrected;
    }
    Query query(returns.database(), sql);
    query.bindValue(QStringLiteral(":no"), 0);
    query.exec();
    ReportableCounts counts;
    // An aggregate query returns one row; without one, the counts stay at their defaults.
    if (!query.next())
        return counts;
    const int returnsCounted = query.value(0).toInt();
    if (scope == ReportableScope::Corrections) {
        counts.correctedG = query.value(1).toInt();
        counts.correctedC = query.value(2).toInt();
        // Subtracting the either-flag total removes a return flagged both G and C only once.
        counts.originals = returnsCounted - query.value(3).toInt();
    } else {
        // Outside the correction scope, only the plain count is used.
        counts.originals = returnsCounted;
    }
    return counts;
}

ScanField& RequiredField(ColumnScan& rows, const QString& name)
{
    ScanField* field = rows.findField(name);
    if (!field)
        throw EQyError(QStringLiteral("Table %1 has no field %2").arg(rows.tableName(), name));
    return *field;
}

std::vector<ScanField*> RequiredFields(ColumnScan& rows, const char* names, char separator)
{
    std::vector<ScanField*> fields;
    if (!names)
        return fields;
    // The list is split on the separator, so "TIN;Name1" with ';' gives two fields. The first
    // missing name throws, and no partial list is returned.
    for (const QString& name : QString::fromLatin1(names).split(QLatin1Char(separator)))
        fields.push_back(&RequiredField(rows, name));
    return fields;
}

namespace {

Table& opened(Table& rows, const QString& indexName)
{
    // Returns the same table so the member initialiser can open m_rows before passing it to
    // m_columns. m_rows is declared first, so it is built before this runs.
    rows.setIndexName(indexName);
    rows.setReadOnly(true);
    rows.open();
    return rows;
}

} // namespace

// Opens a separate cursor on the shown table's database, table name and index, leaving the shown
// cursor where it is.
TAgencyRows::TAgencyRows(Table& shown)
    : m_rows(shown.database(), shown.tableName()), m_columns(opened(m_rows, shown.indexName()))
{
}

void RunAgencyFile(Table& client, const QString& title, const QString& doing,
                   const TMagFileEvents& events,
                   const std::function<QString(const TMagFileEvents& writing)>& write,
                   const std::function<void(const QString& fileName)>& done)
{
    RequireFilerTin(client);
    ShellServices& shell = ctx().shell();
    // The last word of every run, whichever way it ends.
    const auto clearer = qScopeGuard([&shell] {
        // This runs in a scope guard's destructor, possibly while an exception unwinds. An
        // exception escaping there would end the program, so a failure to clear the balloon is
        // swallowed.
        try {
            shell.showBalloon(QString(), QString());
        } catch (const std::exception&) {
            // A balloon left up is no reason to lose the run's own outcome.
        }
    });

    std::optional<ScopedCursor> hourglass; // while the rows are written
    // A copy whose opened callback is replaced; progress and closed reach the write function
    // unchanged.
    TMagFileEvents writing = events;
    writing.opened = [&shell, &title, &doing, &hourglass, &events](const QString& fileName) {
        shell.showBalloon(title, doing + fileName);
        // Lets the balloon paint before the hourglass appears and the writing begins; clicks and
        // keys are not processed.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        hourglass.emplace();
        if (events.opened)
            events.opened(fileName);
    };
    // Closing drops the hourglass before the caller's closed runs. This happens on success and on
    // failure alike, and before the error goes on.
    const auto close = [&hourglass, &events] {
        hourglass.reset();
        if (events.closed)
            events.closed();
    };
    QString fileName;
    try {
        fileName = write(writing);
    } catch (...) {
        close();
        throw;
    }
    close();
    // Reached only after write returns, so the success balloon and done never follow a failed run.
    shell.showBalloon(title, fileName + QStringLiteral(" successfully written"));
    done(fileName);
}

void RunAgencyFileCommand(TQYDM& dm, const QString& clientId, Table& returns,
                          const TAgencyFileCommand& command, const TAgencyFileFrame& frame)
{
    // The filer is the client asked for: never another row the cursor was left on.
    Table& client = dm.Client;
    // findKey searches the index set here, so the CLIENT index must be chosen first. On success,
    // the client table stands on that client's record.
    client.setIndexName(QStringLiteral("CLIENT"));
    if (!client.findKey({clientId.trimmed()}))
        ShowError(QStringLiteral("Client \"") + clientId.trimmed() +
                  QStringLiteral("\" is not in the client register"));
    RequireFilerTin(client);

    // A wage file reports every return, while an IRS file follows the client's CorrectedReturns
    // flag.
    const ReportableScope scope = !command.irsFile ? ReportableScope::Every
                                  : client.fieldByName(QStringLiteral("CorrectedReturns")).asBool()
                                      ? ReportableScope::Corrections
                                      : ReportableScope::Originals;
    const ReportableCounts counts = countForCommand(returns, scope, command.windowCaption);
    requireReportable(counts, scope, clientId.trimmed());
    // A cancelled options dialog aborts without a message.
    if (!command.chooseOptions(counts))
        throw EAbort();
    // Lets the closed dialog's area repaint before the run starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Without a frame, the run gets default events with no callbacks set.
    if (frame)
        frame(command.run);
    else
        command.run({});
}
