// The commands of an entry window that work on many returns at once: the indicator tools, the
// filter to VOID, Kill This File, Assign Account Numbers, Update Taxpayer Database and Verify,
// and the small tools beside them (Address Verification, Print Window, User Information).

#include "ReturnToolsCommand.h"
#include "ReturnImportCommand.h"

#include "taxform/ReturnEntryWindow.h"

#include "taxform/FilterDialog.h"
#include "taxform/SelectRangeDialog.h"

#include "common/DialogRunner.h"
#include "common/WarningLogDialog.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnVerify.h"
#include "shell/MainWindow.h"
#include "shell/ProgressWindow.h"
#include "shell/UserInfoDialog.h"

#include <QApplication>
#include <QScopeGuard>

namespace {

// String table identifiers passed to LoadStr for the verify progress window: the caption, and a
// description that FormatText fills with the record count as its one argument.
constexpr int VerifyingCaption = 577;
constexpr int TotalRecordsText = 144;

// One indicator tool: the command IndicatorStatement turns into SQL, and the opening of the range
// dialog's caption, which promptRange completes with the window title and a closing ")".
struct IndicatorTool
{
    TIndicatorCommand command;
    const char* title; // the range dialog's caption before the window's caption
};
// Indexed directly by indicatorTool's argument, so a row's position here is the tool number the
// caller passes, 0 to 8.
const IndicatorTool kIndicatorTools[] = {
    {TIndicatorCommand::ClearPrinted, "Clear \"Print\" Indicators ("},
    {TIndicatorCommand::SetPrinted, "Set \"Print\" Indicators ("},
    {TIndicatorCommand::Clear1096, "Clear \"1096\" Indicators ("},
    {TIndicatorCommand::Set1096, "Set \"1096\" Indicators ("},
    {TIndicatorCommand::ClearEfile, "Clear \"Efile\" Indicators ("},
    {TIndicatorCommand::SetEfile, "Set \"EFile\" Indicators ("},
    {TIndicatorCommand::ClearCorrected, "Clear \"Corrected\" Indicators ("},
    {TIndicatorCommand::SetCorrectedG, "Set CORR(G) Indicators ("},
    {TIndicatorCommand::SetCorrectedC, "Set CORR(C) Indicators ("},
};

} // namespace

// --- the batch frame ---------------------------------------------------------------------------

void TReturnToolsCommand::runBatch(const std::function<void()>& work, bool withMeter)
{
    // The bookmark and index name are saved before work runs, so the guard can return to the
    // user's return and order even when work changes them, as assignNumbers does by switching to
    // IX_DEFAULT.
    const QString bookmark = table().bookmark();
    const QString order = table().indexName();
    ScopedCursor hourglass;
    // The returned object keeps the RunningBatch activity in force until the guard calls its
    // restore.
    auto batch = m_window.begin(TTaxChild::Activity::RunningBatch);
    table().disableControls();
    // The guard runs both when work returns and while an exception from work unwinds, and the
    // exception still reaches the caller afterwards.
    const auto restore = qScopeGuard([&] {
        // A row that a failed step left in Edit or Insert is cancelled before the controls come
        // back, so its half-written values are neither shown nor posted.
        if (table().state() == TableState::Edit || table().state() == TableState::Insert)
            table().cancel();
        // Looping until controlsDisabled is false also undoes any extra disableControls made
        // inside work, not just the one above.
        while (table().controlsDisabled())
            table().enableControls();
        batch.restore();
        hourglass.restore();
        if (withMeter)
            m_window.shell().hideMeter();
        // Errors while restoring the position are swallowed because the guard may already be
        // running during an exception, and a second exception escaping its destructor would end
        // the program.
        try {
            table().setIndexName(order);
            // An empty bookmark (nothing was current) or a return that no longer exists falls back
            // to a refresh instead of a jump.
            if (bookmark.isEmpty() || !table().gotoBookmark(bookmark))
                table().refresh();
        } catch (const std::exception&) {
            // The window shows the table as the next refresh finds it.
        }
        m_window.DataSourceStateChange();
        m_window.ShowRecordNumber();
        m_window.focusControl(m_window.Descriptor().screen.firstControl);
    });
    // With an empty table the meter starts at 1 instead of 0.
    if (withMeter)
        m_window.shell().startMeter(std::max(1, m_window.RecordCount()));
    work();
}

// Runs the statements inside the batch frame without the meter, so the window rereads its rows and
// position afterwards.
void TReturnToolsCommand::runStatementsOnTable(const std::vector<TSqlPart>& statements)
{
    runBatch([&] {
        // The statements change rows under the cursor, which reads them again afterwards.
        RunStatements(table().database(), statements);
    });
}

// --- indicator tools -----------------------------------------------------------------------------

std::optional<TReturnRange> TReturnToolsCommand::promptRange(const QString& title)
{
    // The caption is the tool's prefix, the window title and ")": with the title "Returns", the
    // last tool reads "Set CORR(C) Indicators (Returns)".
    TfmSelectRangeDlg dialog(&m_window);
    dialog.setWindowTitle(title + m_window.windowTitle() + QLatin1Char(')'));
    dialog.SetFormName(m_window.formName());
    dialog.SetTable(table());
    // The first index field becomes the dialog's default filter; a table without index fields gets
    // no default.
    const QStringList keys = table().indexFieldNames();
    if (!keys.isEmpty())
        dialog.SetDefaultFilter(keys.first());
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Range();
}

void TReturnToolsCommand::indicatorTool(int tool)
{
    // The row chosen by the tool number supplies both the command and the caption prefix.
    const IndicatorTool& spec = kIndicatorTools[tool];
    // The Summary flag marks a return for its family's transmittal.
    const QString title =
        QString::fromLatin1(spec.title)
            .replace(QStringLiteral("\"1096\""),
                     QLatin1Char('"') + m_window.Descriptor().transmittal + QLatin1Char('"'));
    // A cancelled dialog ends the tool before any statement is built or run.
    const std::optional<TReturnRange> range = promptRange(title);
    if (!range)
        return;
    runStatementsOnTable({IndicatorStatement(table().definition(), spec.command, *range)});
}

// --- the filter to VOID ------------------------------------------------------------------------

void TReturnToolsCommand::filterRecords()
{
    // Built fresh on each call; ClearFilter runs before SetFields, so no constraints carry over
    // from an earlier run.
    TfmFilterDialog dialog(&m_window);
    dialog.setWindowTitle(m_window.windowTitle() + QStringLiteral(" Filtering Constraints"));
    dialog.ClearFilter();
    dialog.SetFields(FilterFields(m_window.Descriptor(), table().definition()));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const TVoidFilter filter = dialog.Filter();
    // The warning joins up to two parts with CRLF: one when VOIDs are to be reset, one when the
    // dialog holds filter lines.
    QString warning;
    if (filter.resetVoids)
        warning = QStringLiteral("All VOID indicators will be cleared!");
    if (dialog.FilterLineCount() > 0) {
        if (!warning.isEmpty())
            warning += QStringLiteral("\r\n");
        warning += QStringLiteral("Filtered records will be marked VOID!");
    }
    if (!ConfirmProceed(warning))
        return;
    const std::vector<TSqlPart> statements =
        VoidFilterStatements(m_window.Descriptor(), table().definition(), filter);
    // The balloon goes up before the batch; hideBalloon is declared after it, so the balloon is
    // cleared even when the statements throw.
    m_window.shell().showProgressBalloon(QStringLiteral("Applying filter..."),
                                         m_window.windowTitle(), 10000, m_window.RecordCount());
    const auto hideBalloon =
        qScopeGuard([this] { m_window.shell().showBalloon(QString(), QString()); });
    runStatementsOnTable(statements);
}

// --- Kill This File ------------------------------------------------------------------------------

void TReturnToolsCommand::killThisFile()
{
    // Nothing is touched unless the user confirms deleting all returns.
    if (!ConfirmDeleteAllReturns())
        return;
    ScopedCursor hourglass;
    table().disableControls();
    // The guard reopens the table and brings back the controls even when EraseEveryReturn throws;
    // a failed reopen is swallowed and leaves the table closed.
    const auto reopen = qScopeGuard([this, &hourglass] {
        try {
            if (!table().isActive())
                table().open();
        } catch (const std::exception&) {
            // The window stays closed; its next activation says why.
        }
        while (table().controlsDisabled())
            table().enableControls();
        hourglass.restore();
        m_window.DataSourceStateChange();
        m_window.ShowRecordNumber();
        m_window.focusControl(m_window.Descriptor().screen.firstControl);
    });
    // The table is closed before EraseEveryReturn runs, and the guard opens it again afterwards
    // with whatever is left.
    table().close();
    EraseEveryReturn(table());
    // Only reached when the erase returned normally.
    m_window.shell().showBalloon(m_window.windowTitle(),
                                 QStringLiteral("All returns have been successfully deleted"));
}

// --- Assign Account Numbers and Update Taxpayer Database ----------------------------------------

void TReturnToolsCommand::assignNumbers(const QString& field, const QString& nameField,
                                        const QString& noun)
{
    // The article depends only on a lowercase first letter a: noun "account" gives "for whom an
    // account number", and any other noun gets "a".
    if (!ConfirmProceed(
            QStringLiteral("A unique 10 character ") + noun +
            QStringLiteral(" number will be assigned to each ") + m_window.recordNoun() +
            QStringLiteral(" \r\nfor whom ") +
            (noun.startsWith(QLatin1Char('a')) ? QStringLiteral("an ") : QStringLiteral("a ")) +
            noun + QStringLiteral(" number has not already been assigned.")))
        return;
    runBatch(
        [this, &field, &nameField, &noun] {
            // The order switch lasts only for the batch; runBatch's guard puts back the order
            // saved before work started.
            table().setIndexName(QStringLiteral("IX_DEFAULT"));
            Database& db = table().database();
            // All numbers are assigned in one transaction: a failure cancels any open edit, rolls
            // everything back and rethrows, so runBatch's guard still restores the window.
            db.startTransaction();
            try {
                AssignAccountNumbers(
                    table(), [this] { m_window.shell().stepMeter(); }, field, nameField);
                db.commit();
            } catch (...) {
                if (table().state() == TableState::Edit)
                    table().cancel();
                db.rollback();
                throw;
            }
            QString done = noun;
            // Capitalises the first letter for the message, so "account" gives "Account assignment
            // complete.".
            done[0] = done[0].toUpper();
            ShowInfoAt(done + QStringLiteral(" assignment complete."));
        },
        true);
}

void TReturnToolsCommand::batchCommand(const TBatchCommand& command)
{
    // Focus moves to the first control even when the command has no function or the user declines.
    m_window.focusControl(m_window.Descriptor().screen.firstControl);
    // A command with an empty apply function ends silently, without asking its question.
    if (!command.apply || !ConfirmProceed(command.question))
        return;
    // The rule context and count are taken once, before the batch; every return receives the same
    // context.
    const TRuleContext context = m_window.RuleContext();
    const int count = m_window.RecordCount();
    runBatch(
        [&] {
            m_window.shell().showProgressBalloon(command.progressTitle, m_window.windowTitle(), 200,
                                                 count);
            const auto noBalloon =
                qScopeGuard([this] { m_window.shell().showBalloon(QString(), QString()); });
            Database& db = table().database();
            db.startTransaction();
            try {
                // Walks in the table's current order; unlike assignNumbers, this command does not
                // switch to IX_DEFAULT.
                for (table().first(); !table().eof(); table().next()) {
                    m_window.shell().stepMeter();
                    // Each return is opened for edit, changed by the type's function and posted on
                    // its own, all inside the one transaction.
                    table().edit();
                    command.apply(table(), context);
                    table().post();
                }
                db.commit();
            } catch (...) {
                // A return still in Edit when something throws is cancelled before the rollback,
                // so no unposted change survives.
                if (table().state() == TableState::Edit)
                    table().cancel();
                db.rollback();
                throw;
            }
            ShowInfoAt(command.done);
        },
        true);
}

void TReturnToolsCommand::updateTaxpayerDatabase()
{
    if (!ConfirmProceed(QStringLiteral("Each ") + m_window.recordNoun() +
                        QStringLiteral("'s record will be copied to the shared taxpayer "
                                       "database.")))
        return;
    // Without a data module nothing is done, even though the user has already agreed.
    TQYDM* dm = m_window.dataModule();
    if (!dm)
        return;
    runBatch(
        [this, dm] {
            table().setIndexName(QStringLiteral("IX_DEFAULT"));
            Database& db = table().database();
            db.startTransaction();
            try {
                for (table().first(); !table().eof(); table().next()) {
                    m_window.shell().stepMeter();
                    // SaveTaxpayer reads the current row and opens no edit, so the failure path
                    // only rolls back.
                    m_window.SaveTaxpayer(table());
                }
                db.commit();
            } catch (...) {
                db.rollback();
                throw;
            }
            ShowInfoAt(QStringLiteral("Update complete."));
        },
        true);
}

// --- Verify --------------------------------------------------------------------------------------

void TReturnToolsCommand::verify()
{
    // The log is cleared and retitled before the question, so declining still leaves an empty log
    // behind.
    TfmErrorLog* log = m_window.warningLog();
    log->ClearLog();
    log->setWindowTitle(m_window.windowTitle() + QStringLiteral(" Warning Log"));
    // Only IDYES goes ahead; every other answer returns.
    if (ConfirmVerifyFile(m_window.windowTitle()) != IDYES)
        return;
    // Verify keeps its own frame instead of runBatch: no RunningBatch activity, no index change
    // and no meter; the guard only restores the cursor, controls and position.
    const QString bookmark = table().bookmark();
    table().disableControls();
    ScopedCursor hourglass;
    const auto restore = qScopeGuard([this, &bookmark, &hourglass] {
        hourglass.restore();
        while (table().controlsDisabled())
            table().enableControls();
        try {
            if (bookmark.isEmpty() || !table().gotoBookmark(bookmark))
                table().refresh();
        } catch (const std::exception&) {
        }
        m_window.DataSourceStateChange();
        m_window.ShowRecordNumber();
    });

    // The progress window is held by a raw pointer and freed by dropProgress alone;
    // WA_DeleteOnClose is switched off so closing it cannot delete it first.
    auto* progress = new TqyProgress(QApplication::activeWindow());
    progress->setAttribute(Qt::WA_DeleteOnClose, false);
    const auto dropProgress = qScopeGuard([progress] { delete progress; });
    progress->setWindowTitle(LoadStr(VerifyingCaption));
    const int total = m_window.RecordCount();
    progress->setTotal(total);
    progress->setPosition(0);
    progress->setDescription(FormatText(LoadStr(TotalRecordsText), {total}));
    progress->show();
    // Lets the progress window paint before the first return is read.
    QCoreApplication::processEvents();

    // An empty log ends with the progress window marked complete and shown modally; otherwise the
    // progress window is hidden and the log shown instead.
    const auto finishRun = [this, log, progress] {
        if (log->LineCount() == 0) {
            progress->Complete();
            runDialog(*progress);
        } else {
            progress->hide();
            log->showLog();
        }
    };
    // The client row is checked first, and its lines go into the same log as the returns' lines.
    try {
        Table& client = m_window.ClientRow();
        for (const QString& line : VerifyClient(client))
            log->AddLine(line);
        // The verifying state lasts as long as this object, which is until the try block is left.
        const auto verifying = m_window.beginVerifying();
        const TRuleContext context = m_window.RuleContext();
        for (table().first(); !table().eof(); table().next()) {
            progress->step();
            // Processing events for each return keeps the progress window repainting during a long
            // pass.
            QCoreApplication::processEvents();
            for (const QString& line : VerifyReturn(table(), m_window.Descriptor(), context))
                log->AddLine(line);
        }
    } catch (...) {
        // A failure part way still shows what was logged so far before the exception is passed on.
        finishRun();
        throw;
    }
    finishRun();
}

// --- the small tools
// -------------------------------------------------------------------------------

void TReturnToolsCommand::addressVerification()
{
    // With the table closed there is no address to check.
    if (!table().isActive())
        return;
    // The address as it stands on screen: a box being typed in when the menu opened has not
    // been left yet.
    m_window.DataSource().updateRecord();
    // Reads a named field of the current row as text.
    const auto text = [this](const char* field) {
        return table().fieldByName(QString::fromLatin1(field)).asString();
    };
    m_window.VerifyAddressUsps(&m_window, text("Street"), text("Street2"), text("Apartment"),
                               text("City"), text("State"), text("Zip"));
}

void TReturnToolsCommand::userInformation()
{
    if (!table().isActive())
        return;
    TfmUserInfo info(&m_window);
    // True only for a new return not yet posted.
    info.SetRecordState(table().state() == TableState::Insert);
    info.SetCreateUser(table().fieldByName(QStringLiteral("CreateUser")).asString());
    info.SetCreateDate(table().fieldByName(QStringLiteral("CreateDate")).asDateTime());
    info.SetUpdateUser(table().fieldByName(QStringLiteral("UpdateUser")).asString());
    info.SetUpdateDate(table().fieldByName(QStringLiteral("UpdateDate")).asDateTime());
    runDialog(info);
}

// Every command works on the window's txForm table, reached through this accessor.
Table& TReturnToolsCommand::table()
{
    return m_window.txForm();
}
