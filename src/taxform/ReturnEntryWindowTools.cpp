// The commands of an entry window that work on many returns at once: the indicator tools, the
// filter to VOID, Kill This File, Assign Account Numbers, Update Taxpayer Database and Verify,
// and the small tools beside them (Address Verification, Print Window, User Information).

#include "ReturnEntryWindow.h"

#include "FilterDialog.h"
#include "SelectRangeDialog.h"

#include "common/DialogRunner.h"
#include "common/WarningLogDialog.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Query.h"
#include "forms/ReturnVerify.h"
#include "shell/MainWindow.h"
#include "shell/ProgressWindow.h"
#include "shell/UserInfoDialog.h"

#include <QApplication>
#include <QScopeGuard>

namespace {

// Ids into the string table, read by LoadStr and ShowErrorRes.
constexpr int VerifyingCaption = 577;
constexpr int TotalRecordsText = 144;
constexpr int CannotEraseText = 1058;

struct IndicatorTool
{
    TIndicatorCommand command;
    const char* title; // the range dialog's caption before the window's caption
};
// RunIndicatorTool indexes this array by its tool argument, so the entry order is the tool
// numbering: 0 clears Print, 8 sets CORR(C).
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

void TReturnEntryWindow::RunBatch(const std::function<void()>& work, bool withMeter)
{
    // The order and position are saved because the work may change both, for example by switching
    // to IX_DEFAULT; the guard puts both back.
    const QString bookmark = m_table.bookmark();
    const QString order = m_table.indexName();
    ScopedCursor hourglass;
    auto batch = begin(Activity::RunningBatch);
    m_table.disableControls();
    // On any exit the guard cancels a half-made edit, and releases the controls, activity, cursor
    // and meter. It then restores order and position, shows the state and focuses the first
    // control.
    const auto restore = qScopeGuard([&] {
        if (m_table.state() == TableState::Edit || m_table.state() == TableState::Insert)
            m_table.cancel();
        while (m_table.controlsDisabled())
            m_table.enableControls();
        batch.restore();
        hourglass.restore();
        if (withMeter)
            shell().hideMeter();
        try {
            // The order goes back before the bookmark is sought, so the window lands on the same
            // return in the order it was shown in.
            m_table.setIndexName(order);
            if (bookmark.isEmpty() || !m_table.gotoBookmark(bookmark))
                m_table.refresh();
        } catch (const std::exception&) {
            // The window shows the table as the next refresh finds it.
        }
        DataSourceStateChange();
        ShowRecordNumber();
        focusControl(Descriptor().screen.firstControl);
    });
    if (withMeter)
        shell().startMeter(std::max(1, RecordCount()));
    work();
}

void TReturnEntryWindow::RunStatementsOnTable(const std::vector<TSqlPart>& statements)
{
    // The statements run without a meter, inside the batch frame's cursor and restore.
    RunBatch([&] {
        // The statements change rows under the cursor, which reads them again afterwards.
        RunStatements(m_table.database(), statements);
    });
}

// --- indicator tools -----------------------------------------------------------------------------

std::optional<TReturnRange> TReturnEntryWindow::PromptRange(const QString& title)
{
    TfmSelectRangeDlg dialog(this);
    // The caption is the tool's title, then the window title, then a closing parenthesis: "Set
    // CORR(G) Indicators (" with a window titled W-2 reads "Set CORR(G) Indicators (W-2)".
    dialog.setWindowTitle(title + windowTitle() + QLatin1Char(')'));
    dialog.SetFormName(formName());
    dialog.SetTable(m_table);
    const QStringList keys = m_table.indexFieldNames();
    // The first index field becomes the default filter; a table without index fields gets none.
    if (!keys.isEmpty())
        dialog.SetDefaultFilter(keys.first());
    // Any result other than Accepted returns no range, and the caller then does nothing.
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Range();
}

void TReturnEntryWindow::RunIndicatorTool(int tool)
{
    const IndicatorTool& spec = kIndicatorTools[tool];
    // The Summary flag marks a return for its family's transmittal.
    const QString title =
        QString::fromLatin1(spec.title)
            .replace(QStringLiteral("\"1096\""),
                     QLatin1Char('"') + Descriptor().transmittal + QLatin1Char('"'));
    const std::optional<TReturnRange> range = PromptRange(title);
    if (!range)
        return;
    RunStatementsOnTable({IndicatorStatement(m_table.definition(), spec.command, *range)});
}

// --- the filter to VOID ------------------------------------------------------------------------

void TReturnEntryWindow::muMainToolsFilterRecordsClick()
{
    TfmFilterDialog dialog(this);
    dialog.setWindowTitle(windowTitle() + QStringLiteral(" Filtering Constraints"));
    dialog.ClearFilter();
    dialog.SetFields(FilterFields(Descriptor(), m_table.definition()));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const TVoidFilter filter = dialog.Filter();
    // Resetting voids and marking filtered records can both apply; the two warnings are then
    // joined by a line break.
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
        VoidFilterStatements(Descriptor(), m_table.definition(), filter);
    shell().showProgressBalloon(QStringLiteral("Applying filter..."), windowTitle(), 10000,
                                RecordCount());
    // Declared after the balloon is shown, so the balloon is cleared even when a statement throws.
    const auto hideBalloon = qScopeGuard([this] { shell().showBalloon(QString(), QString()); });
    RunStatementsOnTable(statements);
}

// --- Kill This File ------------------------------------------------------------------------------

void TReturnEntryWindow::muMainToolsKillThisFileClick()
{
    if (!ConfirmDeleteAllReturns())
        return;
    ScopedCursor hourglass;
    m_table.disableControls();
    // Runs after success and failure alike, reopening the table only if it is still closed.
    const auto reopen = qScopeGuard([this, &hourglass] {
        try {
            if (!m_table.isActive())
                m_table.open();
        } catch (const std::exception&) {
            // The window stays closed; its next activation says why.
        }
        while (m_table.controlsDisabled())
            m_table.enableControls();
        hourglass.restore();
        DataSourceStateChange();
        ShowRecordNumber();
        focusControl(Descriptor().screen.firstControl);
    });
    try {
        // The window's own table is shut before every row of its table is deleted with one
        // statement.
        m_table.close();
        Query empty(m_table.database());
        empty.prepare(QStringLiteral("DELETE FROM %1").arg(m_table.definition().name));
        empty.exec();
        shell().showBalloon(windowTitle(),
                            QStringLiteral("All returns have been successfully deleted"));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // The normal cursor comes back before the error message; the guard restores it again
        // afterwards.
        hourglass.restore();
        ShowErrorRes(CannotEraseText);
    }
}

// --- Assign Account Numbers and Update Taxpayer Database ----------------------------------------

void TReturnEntryWindow::muMainToolsAssignClick()
{
    AssignNumbers(QStringLiteral("Account"), QStringLiteral("Name1"), QStringLiteral("account"));
}

void TReturnEntryWindow::AssignNumbers(const QString& field, const QString& nameField,
                                       const QString& noun)
{
    // The article follows the noun's first letter: "account" starts with a lowercase 'a' and gets
    // "an account number"; any other noun gets "a".
    if (!ConfirmProceed(
            QStringLiteral("A unique 10 character ") + noun +
            QStringLiteral(" number will be assigned to each ") + recordNoun() +
            QStringLiteral(" \r\nfor whom ") +
            (noun.startsWith(QLatin1Char('a')) ? QStringLiteral("an ") : QStringLiteral("a ")) +
            noun + QStringLiteral(" number has not already been assigned.")))
        return;
    // The true argument asks RunBatch for a meter; AssignAccountNumbers steps it through the
    // callback.
    RunBatch(
        [this, &field, &nameField, &noun] {
            // Numbers are handed out in the default order; RunBatch puts the window's own order
            // back afterwards.
            m_table.setIndexName(QStringLiteral("IX_DEFAULT"));
            Database& db = m_table.database();
            // All assignments share one transaction, so a failure anywhere cancels a half-edited
            // row and rolls back every number given.
            db.startTransaction();
            try {
                AssignAccountNumbers(
                    m_table, [this] { shell().stepMeter(); }, field, nameField);
                db.commit();
            } catch (...) {
                if (m_table.state() == TableState::Edit)
                    m_table.cancel();
                db.rollback();
                throw;
            }
            QString done = noun;
            // Capitalizes the first letter only: "account" gives "Account assignment complete."
            done[0] = done[0].toUpper();
            ShowInfoAt(done + QStringLiteral(" assignment complete."));
        },
        true);
}

void TReturnEntryWindow::muMainToolsUpdateTaxpayerDatabaseClick()
{
    if (!ConfirmProceed(QStringLiteral("Each ") + recordNoun() +
                        QStringLiteral("'s record will be copied to the shared taxpayer "
                                       "database.")))
        return;
    TQYDM* dm = dataModule();
    // Without a data module the command ends after the confirmation, with nothing copied.
    if (!dm)
        return;
    RunBatch(
        [this, dm] {
            m_table.setIndexName(QStringLiteral("IX_DEFAULT"));
            Database& db = m_table.database();
            db.startTransaction();
            try {
                // Every return is copied in default order, one meter step before each save. A
                // failure rolls back the whole copy.
                for (m_table.first(); !m_table.eof(); m_table.next()) {
                    shell().stepMeter();
                    SaveTaxpayer(m_table);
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

void TReturnEntryWindow::muMainToolsVerifyClick()
{
    TfmErrorLog* log = warningLog();
    // The log is cleared and titled before the question, so declining still leaves an empty log.
    log->ClearLog();
    log->setWindowTitle(windowTitle() + QStringLiteral(" Warning Log"));
    if (ConfirmVerifyFile(windowTitle()) != IDYES)
        return;
    const QString bookmark = m_table.bookmark();
    m_table.disableControls();
    ScopedCursor hourglass;
    const auto restore = qScopeGuard([this, &bookmark, &hourglass] {
        hourglass.restore();
        while (m_table.controlsDisabled())
            m_table.enableControls();
        try {
            if (bookmark.isEmpty() || !m_table.gotoBookmark(bookmark))
                m_table.refresh();
        } catch (const std::exception&) {
        }
        DataSourceStateChange();
        ShowRecordNumber();
    });

    auto* progress = new TqyProgress(QApplication::activeWindow());
    // Closing the window does not free it; dropProgress deletes it, and being declared after
    // restore it runs before restore does.
    progress->setAttribute(Qt::WA_DeleteOnClose, false);
    const auto dropProgress = qScopeGuard([progress] { delete progress; });
    progress->setWindowTitle(LoadStr(VerifyingCaption));
    const int total = RecordCount();
    progress->setTotal(total);
    progress->setPosition(0);
    progress->setDescription(FormatText(LoadStr(TotalRecordsText), {total}));
    progress->show();
    QCoreApplication::processEvents();

    // A clean run completes the progress window and shows it as a dialog; any warnings hide it and
    // open the log instead. This runs on both normal and thrown ends.
    const auto finishRun = [this, log, progress] {
        if (log->LineCount() == 0) {
            progress->Complete();
            runDialog(*progress);
        } else {
            progress->hide();
            log->showLog();
        }
    };
    try {
        // The client row is checked first, and its CorrectedReturns and CFSP flags are passed to
        // every return's check.
        Table& client = ClientRow();
        for (const QString& line : VerifyClient(client))
            log->AddLine(line);
        const bool corrected = client.fieldByName(QStringLiteral("CorrectedReturns")).asBool();
        const bool cfsp = client.fieldByName(QStringLiteral("CFSP")).asBool();
        for (m_table.first(); !m_table.eof(); m_table.next()) {
            progress->step();
            // Events are processed after each step so the progress window repaints and stays
            // responsive during the pass.
            QCoreApplication::processEvents();
            for (const QString& line : VerifyReturn(m_table, Descriptor(), corrected, cfsp))
                log->AddLine(line);
        }
    } catch (...) {
        finishRun();
        throw;
    }
    finishRun();
}

// --- the small tools
// -------------------------------------------------------------------------------

void TReturnEntryWindow::muMainToolsAddressVerificationClick()
{
    if (!m_table.isActive())
        return;
    // Reads the named field of the current return as text.
    const auto text = [this](const char* field) {
        return m_table.fieldByName(QString::fromLatin1(field)).asString();
    };
    VerifyAddressUsps(this, text("Street"), text("Street2"), text("Apartment"), text("City"),
                      text("State"), text("Zip"));
}

void TReturnEntryWindow::muMainToolsPrintWindowClick()
{
    PrintWindow();
}

void TReturnEntryWindow::muMainFileUserInformationClick()
{
    if (!m_table.isActive())
        return;
    TfmUserInfo info(this);
    // True marks a return that is still being inserted and has not been saved yet.
    info.SetRecordState(m_table.state() == TableState::Insert);
    info.SetCreateUser(m_table.fieldByName(QStringLiteral("CreateUser")).asString());
    info.SetCreateDate(m_table.fieldByName(QStringLiteral("CreateDate")).asDateTime());
    info.SetUpdateUser(m_table.fieldByName(QStringLiteral("UpdateUser")).asString());
    info.SetUpdateDate(m_table.fieldByName(QStringLiteral("UpdateDate")).asDateTime());
    runDialog(info);
}
