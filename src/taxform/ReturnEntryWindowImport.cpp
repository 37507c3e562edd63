// The imports of an entry window: File > Import > ASCII Text File.

#include "ReturnEntryWindow.h"

#include "FormOpeners.h"
#include "ImportFilterDialog.h"
#include "IrstaxImportDialog.h"
#include "RollupOptionDialog.h"
#include "SearchDialog.h"
#include "forms/ReturnCorrection.h"
#include "shell/Hints.h"
#include "shell/ImportProgressWindow.h"
#include "shell/RollForwardDialog.h"

#include "common/DialogRunner.h"
#include "common/EscapeWatch.h"
#include "controls/TopMostDialogs.h"
#include "core/AppContext.h"
#include "core/MessageFormat.h"
#include "core/Preferences.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "datastore/SeedData.h"
#include "db/Database.h"
#include "db/Query.h"
#include "forms/ReturnIrsImport.h"
#include "forms/ReturnTextImport.h"
#include "shell/MainWindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// String-table ids for the captions and messages read through LoadStr, ShowErrorRes and
// ShowErrorFmtRes in the imports below.
constexpr int LocateFileTitle = 535;
constexpr int ImportFailedCaption = 502;
constexpr int NotAnImportFileText = 1010;
constexpr int BadImportDataText = 1011;
constexpr int LocateFileHelp = 1770;
constexpr int CannotEraseText = 1058;
constexpr int NoOtherClientsText = 1050;
constexpr int NoReturnsText = 1061;
constexpr int NoNonVoidReturnsText = 1063;
constexpr int ImportingCaption = 538;
constexpr int PriorYearNotFoundText = 589;
constexpr int LocateTransmittalTitle = 566;
// This text stays in the status line while RunMeteredImport watches for Escape.
const QString EscapeCancelsText = QStringLiteral("Press Esc to cancel the import");
constexpr int LocateTransmittalHelp = 1800;
constexpr int NoReturnsInFileText = 1054;
constexpr int ImportingText = 64550;
constexpr int ReadingCaption = 64551;

} // namespace

std::unique_ptr<TTextImportReader> TReturnEntryWindow::TextImportReader()
{
    // A descriptor without text import gives no reader, and the ASCII import menu item then does
    // nothing.
    if (!Descriptor().textImport)
        return nullptr;
    return std::make_unique<TReturnTextImport>(Descriptor());
}

QString TReturnEntryWindow::AgencyFileFilter() const
{
    // This filter is put first in the ASCII dialog's list. An empty string would leave it out.
    return QStringLiteral("IRSTAX files (IRSTAX*)");
}

void TReturnEntryWindow::muMainFileImportTextClick()
{
    // Text import picks a file and scans all of it. It asks about the client filter and the mode
    // when they apply and confirms the count. Then it erases if asked and imports inside
    // RunMeteredImport's single transaction.
    if (!m_table.isActive() || m_table.state() != TableState::Browse)
        return;
    const std::unique_ptr<TTextImportReader> reader = TextImportReader();
    if (!reader)
        return;
    TqyMain* main = mainWindow();
    if (main)
        main->LoadSettings(); // the import mapper may have changed the text folder
    // The index is saved for EndImport, which restores it after the import switches to IX_DEFAULT.
    const QString order = m_table.indexName();

    TTopMostOpenDialog open(this);
    open.setWindowTitle(FormatText(LoadStr(LocateFileTitle), {ctx().CurrentClientId}));
    open.setDirectory(ctx().prefs.TextDirectory);
    QStringList filters{QStringLiteral("Text files (*.TXT *.txt)"),
                        QStringLiteral("All files (*)")};
    if (const QString agencyFiles = AgencyFileFilter(); !agencyFiles.isEmpty())
        filters.prepend(agencyFiles);
    open.setNameFilters(filters);
    // Text files is preselected even when the agency filter comes first in the list.
    open.selectNameFilter(QStringLiteral("Text files (*.TXT *.txt)"));
    open.setFileMode(QFileDialog::ExistingFile);
    open.setProperty("HelpContext", LocateFileHelp);
    if (runDialog(open) != QDialog::Accepted || open.selectedFiles().isEmpty())
        return;
    const QString path = open.selectedFiles().constFirst();
    const QFileInfo info(path);
    // The folder is remembered with a trailing slash before the file is opened, so a failed open
    // still starts the next dialog there.
    ctx().prefs.TextDirectory = info.absolutePath() + QLatin1Char('/');
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ShowError(file.errorString());

    // Every line is checked first: a bad line anywhere leaves the table as it was.
    const QString clientId = ctx().CurrentClientId.trimmed().toUpper();
    // The client id is trimmed and upper-cased once, and that same form is used for both the scan
    // and the import.
    TTextImportScan scan;
    try {
        ScopedCursor hourglass;
        scan = reader->scan(file, clientId);
    } catch (const ETextImportRefused& refused) {
        // badFile means the file is not an import file for this form at all. Otherwise the message
        // names the offending line and what was wrong.
        const QString text =
            refused.badFile()
                ? FormatText(LoadStr(NotAnImportFileText), {path, formName()})
                : FormatText(LoadStr(BadImportDataText), {path, refused.message(), refused.line()});
        MessageBoxTopmost(text, LoadStr(ImportFailedCaption), 1, 0, 0);
        return;
    }

    TTextImportOptions options;
    options.clientId = clientId;
    // The filter question is asked only when the scan found client ids in the lines. Otherwise
    // filterByClient keeps its default.
    if (scan.carriesClientIds) {
        const std::optional<bool> filter = AskTextImportFilter(path, scan);
        if (!filter)
            return;
        options.filterByClient = *filter;
    }
    // The count confirmed follows the filter choice. For example, with 40 lines of which 12 carry
    // this client, filtering shows 12 record(s) and not filtering shows 40.
    const int count = options.filterByClient ? scan.clientLines : scan.lines;
    if (ConfirmImport(QStringLiteral("File specification ") + info.fileName() +
                      QStringLiteral(" in folder\r\n") +
                      QDir::toNativeSeparators(info.absolutePath()) + QStringLiteral(" contains ") +
                      QString::number(count) + QStringLiteral(" record(s).")) != IDYES)
        return;
    TTextImportMode mode; // appending, the returns on file kept
    // Only readers that report choosesMode ask for the mode. The default mode neither rolls up nor
    // erases.
    if (reader->choosesMode()) {
        const std::optional<TTextImportMode> chosen = AskTextImportMode();
        if (!chosen)
            return;
        mode = *chosen;
    }
    // Only rollup goes into the options. Erase is acted on inside the work lambda, within the
    // transaction.
    options.rollup = mode.rollup;

    TQYDM* dm = dataModule();
    // The lambda answers false when there is no data module.
    options.isCfspState = [dm](const QString& code) { return dm && dm->IsCFSPState(code); };
    // The scan read to the end of the file, so it is rewound before the import reads it again.
    file.seek(0);
    // The meter total is every line in the file, even when filtering imports fewer.
    RunMeteredImport(order, info.fileName(), scan.lines, 500, [&](const TImportProgress& progress) {
        options.progress = progress;
        // The erasing and the writing are one transaction: all of it or none.
        if (mode.erase) {
            try {
                Query empty(m_table.database());
                empty.prepare(QStringLiteral("DELETE FROM %1").arg(m_table.tableName()));
                empty.exec();
            } catch (const std::exception&) {
                ShowErrorRes(CannotEraseText);
            }
            // The refresh drops the deleted rows from the view before the import writes.
            m_table.refresh();
        }
        try {
            reader->import(file, m_table, options);
        } catch (const ETextImportRefused& refused) {
            // A line the user refused while it was written: none of the file stays.
            MessageBoxTopmost(
                FormatText(LoadStr(BadImportDataText), {path, refused.message(), refused.line()}),
                LoadStr(ImportFailedCaption), 1, 0, 0);
            // EAbort leaves the work lambda and skips the commit. EndImport then rolls back, the
            // erase included.
            throw EAbort();
        }
    });
}

std::optional<bool> TReturnEntryWindow::AskTextImportFilter(const QString& path,
                                                            const TTextImportScan& scan)
{
    const QFileInfo info(path);
    TfmASCImportDialog& dialog = TfmASCImportDialog::instance();
    dialog.SetTaxForm(formName());
    dialog.SetImportPath(QDir::toNativeSeparators(info.absolutePath()) + QDir::separator());
    dialog.SetImportFile(info.fileName());
    dialog.SetClientFilter(ctx().CurrentClientId);
    dialog.SetTotalRecords(scan.lines);
    dialog.SetFilteredRecords(scan.clientLines);
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Filtered();
}

std::optional<TReturnEntryWindow::TTextImportMode> TReturnEntryWindow::AskTextImportMode()
{
    // The shared dialog is reset to item 0 with no erase on each call, so earlier choices do not
    // carry over. Item index 1 means rollup.
    TfmTwoPass& dialog = TfmTwoPass::instance();
    dialog.SetItemIndex(0);
    dialog.SetEraseExisting(false);
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return TTextImportMode{dialog.ItemIndex() == 1, dialog.EraseExisting()};
}

// --- IRSTAX --------------------------------------------------------------------------------

void TReturnEntryWindow::muMainFileImportIrstaxClick()
{
    // IRSTAX import fills a TAgencyFileImport: the scan counts payers and payees, and the import
    // writes the returns. RunAgencyFileImport runs the dialogs and both passes.
    if (!Descriptor().irsImport) {
        ShowNotAvailable(MenuItem(QStringLiteral("muMainFileImportIrstax"))->text());
        return;
    }
    if (!m_table.isActive() || m_table.state() != TableState::Browse)
        return;
    const TReturnIrsImport reader(Descriptor());
    TIrsImportOptions options;
    // The client's TIN goes to the reader with the import options.
    options.clientTin = ClientRow().fieldByName(QStringLiteral("TIN")).asString();
    options.stateOfProgramCode = [](const QString& code) { return StateOfCfspCode(code); };
    TAgencyFileImport run;
    run.title = FormatText(LoadStr(LocateTransmittalTitle), {ctx().CurrentClientId});
    run.filter = QStringLiteral("IRSTAX files (IRSTAX*)");
    // RunAgencyFileImport divides the file size by this to size the scan meter. For example, a
    // 75,000-byte file gives 100 records.
    run.recordLength = 750;
    run.dialog = &TfmIRSTAX::instance();
    // Both lambdas capture options by reference, so the scan's progress callback is replaced by
    // the import's before the second pass.
    run.scan = [&](QFile& file, const std::function<void(int)>& progress, ScopedCursor&) {
        options.progress = progress;
        const TIrsImportScan scan = reader.scan(file, options);
        // Payers become filers and payees become returns, both for the counts dialog and for the
        // empty-file check.
        return std::optional<TAgencyFileCounts>({.filers = scan.payers, .returns = scan.payees});
    };
    run.import = [&](QFile& file, const QString& path, bool includeAmounts,
                     const TImportProgress& progress) {
        // The choice from the counts dialog decides whether payment amounts are imported.
        options.includeAmounts = includeAmounts;
        options.progress = progress;
        try {
            reader.import(file, m_table, options);
        } catch (const EIrsImportRefused& refused) {
            // A refused record ends the import with a message naming the record. EAbort then skips
            // the commit, so no return from the file stays.
            MessageBoxTopmost(
                FormatText(LoadStr(BadImportDataText), {path, refused.message(), refused.record()}),
                LoadStr(ImportFailedCaption), 1, 0, 0);
            throw EAbort();
        }
    };
    RunAgencyFileImport(run);
}

void TReturnEntryWindow::RunAgencyFileImport(const TAgencyFileImport& run)
{
    // The index is saved for EndImport, which restores it after the import pass.
    const QString order = m_table.indexName();
    TTopMostOpenDialog open(this);
    open.setWindowTitle(run.title);
    open.setDirectory(ctx().TransmittalImportFolder);
    open.setNameFilters(
        {run.filter, QStringLiteral("Text files (*.TXT *.txt)"), QStringLiteral("All files (*)")});
    open.selectNameFilter(run.filter);
    open.setFileMode(QFileDialog::ExistingFile);
    open.setProperty("HelpContext", LocateTransmittalHelp);
    const int chosen = runDialog(open);
    // Focus moves to the first control whether or not the dialog was accepted.
    focusControl(Descriptor().screen.firstControl);
    if (chosen != QDialog::Accepted || open.selectedFiles().isEmpty())
        return;
    const QString path = open.selectedFiles().constFirst();
    const QFileInfo info(path);
    ctx().TransmittalImportFolder = info.absolutePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ShowError(file.errorString());

    // Pass 1: the records counted and checked before anything is written.
    const int records = int(info.size() / run.recordLength);
    std::optional<TAgencyFileCounts> counts;
    {
        // The meter, balloon and status message are cleared when the block ends, including after a
        // throw from the scan.
        const auto hideMeter = qScopeGuard([&] {
            shell().hideMeter();
            shell().showBalloon(QString(), QString());
            shell().clearMessage();
        });
        shell().startMeter(std::max(1, records));
        shell().showProgressBalloon(LoadStr(ReadingCaption), info.fileName(), 500, records);
        const auto progress = [this, records](int count) {
            shell().moveMeter(count, std::max(1, records));
            // Events are pumped every 500 records, so the window stays responsive without slowing
            // the scan.
            if (count % 500 == 0)
                QCoreApplication::processEvents();
        };
        ScopedCursor hourglass;
        counts = run.scan(file, progress, hourglass);
    }
    // A scan that returns no counts ends the import without a message.
    if (!counts)
        return;
    // Zero filers or zero returns is reported as an error naming the file and the form.
    if (counts->filers == 0 || counts->returns == 0)
        ShowErrorFmtRes(NoReturnsInFileText, {path, formName()});

    TfmIRSTAX& dialog = *run.dialog;
    dialog.SetFileName(path);
    dialog.SetACount(counts->filers);
    dialog.SetBCount(counts->returns);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    // The payment-info choice is read before the dialog is reused.
    const bool includeAmounts = dialog.IncludePaymentInfo();

    // Pass 2: every return or none of them.
    file.seek(0);
    // The meter total for the import pass is the returns count from the scan.
    RunMeteredImport(
        order, info.fileName(), counts->returns, 200,
        [&](const TImportProgress& progress) { run.import(file, path, includeAmounts, progress); });
}

// --- the frame of the file imports ---------------------------------------------------------

void TReturnEntryWindow::RunMeteredImport(const QString& order, const QString& fileName, int total,
                                          int minimum,
                                          const std::function<void(const TImportProgress&)>& work)
{
    // This is the frame shared by the text and agency imports. It sets the importing activity,
    // shows the meter and the Escape hint, and runs work inside one transaction. Cleanup is left
    // to the guard, where EndImport rolls back anything not committed.
    TEscapeWatch escape; // from here on Escape belongs to the import
    TqyMain* main = mainWindow();
    ScopedCursor hourglass;
    auto importing = begin(Activity::Importing);
    m_table.disableControls();
    Database& db = m_table.database();
    // The guard runs after the commit and on any throw, including EAbort from the progress
    // callback.
    const auto restore = qScopeGuard([&] {
        importing.restore();
        hourglass.restore();
        shell().hideMeter();
        shell().clearMessage();
        EndImport(order);
        focusControl(Descriptor().screen.firstControl);
    });
    shell().startMeter(std::max(1, total));
    shell().showProgressBalloon(LoadStr(ImportingText), fileName, minimum, total);
    shell().setMessage(EscapeCancelsText);
    // The main window's return count is zeroed for the run.
    if (main)
        main->SetReturnCount(0);
    // Imports write under IX_DEFAULT, and EndImport restores the saved order afterwards.
    m_table.setIndexName(QStringLiteral("IX_DEFAULT"));
    QCoreApplication::processEvents();
    // Every call moves the meter. Every hundredth count also checks Escape, so a cancel is noticed
    // within 100 records, and a confirmed stop throws EAbort.
    const TImportProgress progress = [&](int count) {
        shell().moveMeter(count, std::max(1, total));
        ProgressTick(100, count);
        if (count % 100 == 0 && escape.stopRequested(&ConfirmCancelProcess))
            throw EAbort(); // the transaction rolls back
    };
    db.startTransaction();
    work(progress);
    db.commit();
}

// --- another client's returns --------------------------------------------------------------------

void TReturnEntryWindow::muMainFileImportClientClick()
{
    // Importing another client's returns means picking the client, passing that client's password
    // check, and confirming the count of non-void returns. The copy then runs inside
    // RunReturnsImport's transaction.
    if (!m_table.isActive() || m_table.state() != TableState::Browse)
        return;
    Database& db = m_table.database();
    Table clients(db, QStringLiteral("Client"));
    clients.setIndexName(QStringLiteral("CLIENT"));
    clients.open();
    // The current client is filtered out, so the picker lists only others.
    clients.setFilter({{QStringLiteral("Id"), FilterOp::NotEqual, clientId()}});
    if (clients.isEmpty())
        ShowErrorRes(NoOtherClientsText);
    {
        TSearchDialog picker(clients, this);
        picker.setWindowTitle(QStringLiteral("Select the client whose ") + formName() +
                              QStringLiteral("s you want to import"));
        picker.SetColumns({{QStringLiteral("Id"), 8, QStringLiteral("Client ID")},
                           {QStringLiteral("Name1"), 30, QStringLiteral("Name")},
                           {QStringLiteral("TIN"), 9, QStringLiteral("Taxpayer ID")},
                           {QStringLiteral("TaxYear"), 4, QStringLiteral("Year")}});
        // Hints are cleared on every child of the picker except buttons.
        for (QWidget* child : picker.findChildren<QWidget*>())
            if (!qobject_cast<QAbstractButton*>(child))
                SetHint(child, QString());
        if (runDialog(picker) != QDialog::Accepted)
            return;
    }
    // The picked client is read from the clients table's current row after the picker closes.
    const QString source = clients.fieldByName(QStringLiteral("Id")).asString().trimmed();
    // Another client's returns open only through that client's password for the form.
    CheckClientPassword(Descriptor().formType,
                        clients.fieldByName(Descriptor().passwordField).asString(), source);

    // The source table name is the form's table code followed by the client id. It is checked as a
    // valid name and for existence before it goes into SQL.
    const QString sourceTable = Descriptor().tableCode + source;
    if (!Database::isValidName(sourceTable) || !db.tableExists(sourceTable))
        ShowErrorFmtRes(NoReturnsText, {formName(), source});
    Table fetch(db, sourceTable);
    fetch.setIndexName(m_table.indexName());
    fetch.open();
    Query count(db);
    // A NULL Void counts as not void.
    count.prepare(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COALESCE(Void, 0) = 0").arg(sourceTable));
    count.exec();
    const int returns = count.next() ? count.value(0).toInt() : 0;
    count.close();
    if (returns == 0)
        ShowErrorFmtRes(NoNonVoidReturnsText, {source});
    // The wording is singular for one return and plural otherwise.
    if (ConfirmImport(QStringLiteral("Client \"") + source + QStringLiteral("\" contains ") +
                      QString::number(returns) +
                      (returns == 1 ? QStringLiteral(" non-void return.")
                                    : QStringLiteral(" non-void returns."))) != IDYES)
        return;

    // All of another client's returns or none of them.
    RunReturnsImport(FormatText(LoadStr(ImportingCaption), {source}), returns,
                     formName() + QStringLiteral(" returns from client \"") + source +
                         QLatin1Char('"'),
                     [&](TRollForwardAvi& progress) {
                         // Each copied return moves the bar and the done count. The callback
                         // returns false once Cancel is pressed.
                         CopyClientReturns(fetch, m_table, clientId(), [&](int copied) {
                             progress.SetPartsComplete(copied);
                             progress.SetDoneCount(copied);
                             ProgressTick(100, copied);
                             return !progress.Cancelled();
                         });
                     });
}

// --- the end of every import ---------------------------------------------------------------

void TReturnEntryWindow::EndImport(const QString& order)
{
    // Every import ends here. Uncommitted work is rolled back, a pending edit or insert cancelled,
    // and the table refreshed in the given order at the first row. Then controls are re-enabled
    // and the payer block, data state and record number redrawn.
    Database& db = m_table.database();
    if (db.inTransaction())
        db.rollback(); // what was not committed goes
    if (m_table.state() == TableState::Edit || m_table.state() == TableState::Insert)
        m_table.cancel();
    // Refresh, reorder and first are tried together. If one of them fails, the table stays where
    // it stopped, and the rest of the cleanup still runs.
    try {
        m_table.refresh();
        m_table.setIndexName(order);
        m_table.first();
    } catch (const std::exception&) {
        // The window shows the table as the next refresh finds it.
    }
    // The loop unwinds every nested disableControls.
    while (m_table.controlsDisabled())
        m_table.enableControls();
    shell().showBalloon(QString(), QString());
    RefreshPayerBlock();
    DataSourceStateChange();
    ShowRecordNumber();
}

// --- the frame of the copies -----------------------------------------------------------------

void TReturnEntryWindow::RunReturnsImport(const QString& caption, int total, const QString& balloon,
                                          const std::function<void(TRollForwardAvi&)>& work)
{
    // This is the frame for client copies and roll forward. It shows the progress window sized to
    // total and runs work in one transaction, and the result panel appears only if the commit was
    // reached.
    Database& db = m_table.database();
    TRollForwardAvi& progress = TRollForwardAvi::instance();
    progress.SetOperation(TProgressOperation::Import);
    progress.setWindowTitle(caption);
    progress.SetTotalParts(total);
    progress.SetDoneCount(0);
    progress.SetExcludedCount(0);
    progress.show();
    shell().showProgressBalloon(QStringLiteral("Importing..."), balloon, 200, total);
    ScopedCursor hourglass(Qt::BusyCursor);
    auto importing = begin(Activity::Importing);
    m_table.disableControls();
    bool committed = false;
    const auto restore = qScopeGuard([&] {
        importing.restore();
        hourglass.restore();
        // EndImport is given the table's index name as it is at cleanup time.
        const QString order = m_table.indexName();
        EndImport(order);
        if (committed)
            progress.ShowResult();
        else
            progress.hide();
    });
    db.startTransaction();
    work(progress);
    db.commit();
    // This is set only after commit returns, so a throw from work or commit hides the progress
    // window instead of showing a result.
    committed = true;
}

// --- roll forward ------------------------------------------------------------------------------

void TReturnEntryWindow::muMainFileImportRollForwardClick()
{
    // Roll forward opens the prior year's table of the same name and lets the user choose options.
    // It then copies the returns inside RunReturnsImport.
    TQYDM* dm = dataModule();
    if (!dm || !Descriptor().rollForward || !m_table.isActive() ||
        m_table.state() != TableState::Browse)
        return;
    // The guard closes the prior year on every exit from here, including the error below.
    const auto closePrior = qScopeGuard([dm] { dm->ClosePriorYear(); });
    {
        ScopedCursor hourglass;
        if (!dm->OpenRollForwardTable(m_table.tableName())) {
            // The cursor is restored before the error, so the message shows with the normal
            // cursor.
            hourglass.restore();
            ShowErrorRes(PriorYearNotFoundText);
        }
    }
    Table& prior = dm->RollForwardTable;
    const int records = prior.recordCount();
    TqyRollForwardDlg dialog(this);
    dialog.SetSource({formName(), ctx().PriorYearDatabaseFile, records});
    dialog.SetCaption(TqyRollForwardDlg::CaptionFor(formName(), clientId()));
    TRollForwardOptions options;
    // Zeroing numerics defaults to the descriptor's freshYearByDefault, and the dialog may change
    // it.
    options.zeroNumerics = Descriptor().rollForward->freshYearByDefault;
    dialog.SetOptions(options);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    // The options the user confirmed replace the defaults.
    options = dialog.Options();
    TRollForwardCounts counts;
    TQYDM* module = dm;
    RunReturnsImport(
        FormatText(LoadStr(ImportingCaption), {formName()}), records,
        QStringLiteral("Rolling forward prior year..."), [&](TRollForwardAvi& progress) {
            // Voids are excluded when the user asked. The counts returned feed the done and
            // excluded figures shown after the copy.
            counts = RollReturnsForward(
                prior, m_table, Descriptor(), options.excludeVoids, options.zeroNumerics,
                [module](const QString& code) { return module->IsCFSPState(code); }, nullptr,
                [&](int record) {
                    // Each record moves the bar. The callback returns false once Cancel is
                    // pressed.
                    progress.SetPartsComplete(record);
                    ProgressTick(100, record);
                    return !progress.Cancelled();
                });
            progress.SetDoneCount(counts.imported);
            progress.SetExcludedCount(counts.excluded);
        });
}
