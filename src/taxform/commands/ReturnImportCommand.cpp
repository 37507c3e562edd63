// The imports of an entry window: File > Import and the families' agency files.

#include "ReturnImportCommand.h"

#include "forms/ReturnCorrection.h"
#include "shell/Hints.h"
#include "shell/ImportProgressWindow.h"
#include "shell/RollForwardDialog.h"
#include "taxform/FormOpeners.h"
#include "taxform/ImportFilterDialog.h"
#include "taxform/IrstaxImportDialog.h"
#include "taxform/ReturnEntryWindow.h"
#include "taxform/RollupOptionDialog.h"
#include "taxform/SearchDialog.h"

#include "common/DialogRunner.h"
#include "common/EscapeWatch.h"
#include "common/TopMostDialogs.h"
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
#include "efile/ReturnIrsImport.h"
#include "forms/ReturnTextImport.h"
#include "shell/MainWindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Ids in the string table, read through LoadStr, ShowErrorRes and ShowErrorFmtRes.
// EscapeCancelsText alone holds its text directly; meteredImport shows it in the shell's message
// area while it writes.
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
const QString EscapeCancelsText = QStringLiteral("Press Esc to cancel the import");
constexpr int LocateTransmittalHelp = 1800;
constexpr int NoReturnsInFileText = 1054;
constexpr int ImportingText = 64550;
constexpr int ReadingCaption = 64551;

} // namespace

// Called by the text import inside meteredImport's transaction when the user chose to erase, so an
// abort later in the same import rolls the deletion back along with the written lines. The table
// name is taken from the table itself.
void EraseEveryReturn(Table& table)
{
    // Any std::exception from preparing or running the statement is caught here and turned into
    // the one error message.
    try {
        Query empty(table.database());
        empty.prepare(QStringLiteral("DELETE FROM %1").arg(table.tableName()));
        empty.exec();
    } catch (const std::exception&) {
        // The arrow cursor holds while the message shows, so the error does not sit under a busy
        // cursor that a caller left on.
        ScopedCursor arrow(Qt::ArrowCursor);
        ShowErrorRes(CannotEraseText);
    }
}

void TReturnImportCommand::textFile()
{
    // Nothing happens unless the table is open and browsing, or when the window has no text
    // reader. The file is read twice: scan checks and counts every line, then, after the
    // questions, import writes them.
    if (!table().isActive() || table().state() != TableState::Browse)
        return;
    const std::unique_ptr<TTextImportReader> reader = m_window.TextImportReader();
    if (!reader)
        return;
    TqyMain* main = m_window.mainWindow();
    if (main)
        main->LoadSettings(); // the import mapper may have changed the text folder
    // A text import comes back to the table's first return.
    const TImportPlace place{.order = table().indexName()};

    TTopMostOpenDialog open(&m_window);
    // The dialog's title carries the current client id.
    open.setWindowTitle(FormatText(LoadStr(LocateFileTitle), {ctx().CurrentClientId}));
    open.setDirectory(ctx().prefs.TextDirectory);
    QStringList filters{QStringLiteral("Text files (*.TXT *.txt)"),
                        QStringLiteral("All files (*)")};
    // When the window offers an agency-file filter it is listed first, but the text filter below
    // stays the selected one.
    if (const QString agencyFiles = m_window.AgencyFileFilter(); !agencyFiles.isEmpty())
        filters.prepend(agencyFiles);
    open.setNameFilters(filters);
    open.selectNameFilter(QStringLiteral("Text files (*.TXT *.txt)"));
    open.setFileMode(QFileDialog::ExistingFile);
    open.setProperty("HelpContext", LocateFileHelp);
    if (runDialog(open) != QDialog::Accepted || open.selectedFiles().isEmpty())
        return;
    const QString path = open.selectedFiles().constFirst();
    const QFileInfo info(path);
    // The chosen folder, with a trailing slash, goes into the preferences so the next text import
    // opens there; unlike agencyFile, it is not saved to the settings here.
    ctx().prefs.TextDirectory = info.absolutePath() + QLatin1Char('/');
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ShowError(file.errorString());

    // Every line is checked first: a bad line anywhere leaves the table as it was.
    const QString clientId = ctx().CurrentClientId.trimmed().toUpper();
    // Declared outside the try so the counts outlive the hourglass, which ends with the try block.
    TTextImportScan scan;
    try {
        ScopedCursor hourglass;
        scan = reader->scan(file, clientId);
    } catch (const ETextImportRefused& refused) {
        // A plain refusal shows its own message. Otherwise the box says either that the file is
        // not an import file for this form, or which line held bad data and why.
        if (refused.isPlain())
            ShowError(refused.message());
        const QString text =
            refused.badFile()
                ? FormatText(LoadStr(NotAnImportFileText), {path, m_window.formName()})
                : FormatText(LoadStr(BadImportDataText), {path, refused.message(), refused.line()});
        MessageBoxTopmost(text, LoadStr(ImportFailedCaption), 1, 0, 0);
        return;
    }

    TTextImportOptions options;
    options.clientId = clientId;
    // The filter question is asked only when the file's lines carry client ids; otherwise
    // filterByClient keeps its default.
    if (scan.carriesClientIds) {
        const std::optional<bool> filter = askTextImportFilter(path, scan);
        if (!filter)
            return;
        options.filterByClient = *filter;
    }
    // The count confirmed is the one that will be written: a file of 40 lines with 12 for the
    // active client confirms 12 when filtering and 40 when not.
    const int count = options.filterByClient ? scan.clientLines : scan.lines;
    if (ConfirmImport(QStringLiteral("File specification ") + info.fileName() +
                      QStringLiteral(" in folder\r\n") +
                      QDir::toNativeSeparators(info.absolutePath()) + QStringLiteral(" contains ") +
                      QString::number(count) + QStringLiteral(" record(s).")) != IDYES)
        return;
    TTextImportMode mode; // appending, the returns on file kept
    // Only readers that choose a mode ask how the lines are written; the others keep the default.
    if (reader->choosesMode()) {
        const std::optional<TTextImportMode> chosen = askTextImportMode();
        if (!chosen)
            return;
        mode = *chosen;
    }
    options.rollup = mode.rollup;

    TQYDM* dm = m_window.dataModule();
    // dm is captured by value; with no data module every code answers false.
    options.isCfspState = [dm](const QString& code) { return dm && dm->IsCFSPState(code); };
    int leftOut = 0;
    // The reader reports each line it leaves out; the int it passes is ignored and only the count
    // matters.
    options.leftOut = [&leftOut](int) { ++leftOut; };
    // The scan read the file through, so it is rewound before the second pass.
    file.seek(0);
    // The meter's total is every line of the file, even when only the client's lines are written;
    // 500 goes to the progress balloon as its minimum.
    meteredImport(place, info.fileName(), scan.lines, 500, [&](const TImportProgress& progress) {
        options.progress = progress;
        // The erasing and the writing are one transaction: all of it or none.
        if (mode.erase) {
            EraseEveryReturn(table());
            // Refreshed so that the table no longer shows the deleted returns before the reader
            // writes into it.
            table().refresh();
        }
        try {
            reader->import(file, table(), options);
        } catch (const ETextImportRefused& refused) {
            // A line the user refused while it was written: none of the file stays.
            MessageBoxTopmost(
                FormatText(LoadStr(BadImportDataText), {path, refused.message(), refused.line()}),
                LoadStr(ImportFailedCaption), 1, 0, 0);
            // EAbort leaves meteredImport before its commit; its guard then calls endImport, which
            // rolls back the erasing and every line already written.
            throw EAbort();
        }
    });
    // The lines left out for a key on file, after the others were written.
    if (leftOut > 0 && m_window.Descriptor().textImport) {
        // The message is built from the descriptor's text import, the confirmed count and the
        // number left out.
        const TTextImportEnd end =
            KeyedImportEnd(*m_window.Descriptor().textImport, count, leftOut);
        MessageBoxTopmost(end.text, end.caption, 1, 0, 2);
    }
}

std::optional<bool> TReturnImportCommand::askTextImportFilter(const QString& path,
                                                              const TTextImportScan& scan)
{
    const QFileInfo info(path);
    // The dialog is shared, so each field it shows is set anew here over what an earlier import
    // left in it.
    TfmASCImportDialog& dialog = TfmASCImportDialog::instance();
    dialog.SetTaxForm(m_window.formName());
    dialog.SetImportPath(QDir::toNativeSeparators(info.absolutePath()) + QDir::separator());
    dialog.SetImportFile(info.fileName());
    dialog.SetClientFilter(ctx().CurrentClientId);
    dialog.SetTotalRecords(scan.lines);
    dialog.SetFilteredRecords(scan.clientLines);
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Filtered();
}

std::optional<TReturnImportCommand::TTextImportMode> TReturnImportCommand::askTextImportMode()
{
    // Reset on every use: first item, erase off; the key options appear only when the form's text
    // import merges by key. Item 1 means rollup, so item 0 with erase ticked gives {false, true}:
    // the returns on file deleted, then the lines appended.
    TfmTwoPass& dialog = TfmTwoPass::instance();
    if (const auto& import = m_window.Descriptor().textImport;
        import && import->merge == TTextImport::Merge::ByKey)
        dialog.SetKeyOptions(import->mergeKeyName);
    dialog.SetItemIndex(0);
    dialog.SetEraseExisting(false);
    if (runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return TTextImportMode{dialog.ItemIndex() == 1, dialog.EraseExisting()};
}

// --- IRSTAX --------------------------------------------------------------------------------

void TReturnImportCommand::irstax()
{
    // A form without an IRS import shows the menu item's own text in the not-available message.
    if (!m_window.Descriptor().irsImport) {
        ShowNotAvailable(m_window.MenuItem(QStringLiteral("muMainFileImportIrstax"))->text());
        return;
    }
    if (!table().isActive() || table().state() != TableState::Browse)
        return;
    // reader and options are captured by reference in the lambdas below; these run only inside
    // agencyFile, while both still live.
    const TReturnIrsImport reader(m_window.Descriptor());
    TIrsImportOptions options;
    options.clientTin = m_window.ClientRow().fieldByName(QStringLiteral("TIN")).asString();
    options.stateOfProgramCode = [](const QString& code) { return StateOfCfspCode(code); };
    options.context = m_window.RuleContext();
    TAgencyFileImport run;
    run.title = FormatText(LoadStr(LocateTransmittalTitle), {ctx().CurrentClientId});
    run.filter = QStringLiteral("IRSTAX files (IRSTAX*)");
    run.recordLength = 750;
    run.dialog = &TfmIRSTAX::instance();
    run.scan = [&](QFile& file, const std::function<void(int)>& progress, ScopedCursor&) {
        options.progress = progress;
        const TIrsImportScan scan = reader.scan(file, options);
        // The file's payer records count as filers and its payee records as returns.
        return std::optional<TAgencyFileCounts>({.filers = scan.payers, .returns = scan.payees});
    };
    run.import = [&](QFile& file, const QString& path, bool includeAmounts,
                     const TImportProgress& progress) {
        options.includeAmounts = includeAmounts;
        options.progress = progress;
        try {
            reader.import(file, table(), options);
        } catch (const EIrsImportRefused& refused) {
            MessageBoxTopmost(
                FormatText(LoadStr(BadImportDataText), {path, refused.message(), refused.record()}),
                LoadStr(ImportFailedCaption), 1, 0, 0);
            // The refusal ends the import: meteredImport never commits and endImport rolls back
            // what this file had written.
            throw EAbort();
        }
    };
    agencyFile(run);
}

void TReturnImportCommand::agencyFile(const TAgencyFileImport& run)
{
    // The window comes back to the return it stands on; an empty table has none.
    const TImportPlace place{.order = table().indexName(), .bookmark = table().bookmark()};
    TTopMostOpenDialog open(&m_window);
    open.setWindowTitle(run.title);
    open.setDirectory(ctx().prefs.IRSTAXDirectory);
    open.setNameFilters(
        {run.filter, QStringLiteral("Text files (*.TXT *.txt)"), QStringLiteral("All files (*)")});
    open.selectNameFilter(run.filter);
    open.setFileMode(QFileDialog::ExistingFile);
    open.setProperty("HelpContext", LocateTransmittalHelp);
    const int chosen = runDialog(open);
    // Focus goes back to the screen's first control before the result is checked, so a cancelled
    // dialog leaves it there too.
    m_window.focusControl(m_window.Descriptor().screen.firstControl);
    if (chosen != QDialog::Accepted || open.selectedFiles().isEmpty())
        return;
    const QString path = open.selectedFiles().constFirst();
    const QFileInfo info(path);
    // Stored at once, so that the next import starts there even after the settings are read
    // again (a text import rereads them) or the program ends without saving them.
    QString folder = info.absolutePath();
    // The trailing slash keeps the stored folder in the same form that textFile stores its own.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    ctx().prefs.IRSTAXDirectory = folder;
    SavePreference(ctx().prefs, QStringLiteral("Import"), QStringLiteral("IRSTAXDirectory"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ShowError(file.errorString());

    // Pass 1: the records counted and checked before anything is written.
    const int records = int(info.size() / run.recordLength);
    std::optional<TAgencyFileCounts> counts;
    {
        // The guard takes the meter, balloon and message down at the end of this block, also when
        // scan throws.
        const auto hideMeter = qScopeGuard([&] {
            m_window.shell().hideMeter();
            m_window.shell().showBalloon(QString(), QString());
            m_window.shell().clearMessage();
        });
        // An empty file still gets a meter maximum of 1, never 0.
        m_window.shell().startMeter(std::max(1, records));
        m_window.shell().showProgressBalloon(LoadStr(ReadingCaption), info.fileName(), 500,
                                             records);
        const auto progress = [this, records](int count) {
            m_window.shell().moveMeter(count, std::max(1, records));
            // Events are let through only on every 500th record, so the scan is not slowed by
            // repainting.
            if (count % 500 == 0)
                QCoreApplication::processEvents();
        };
        ScopedCursor hourglass;
        counts = run.scan(file, progress, hourglass);
    }
    // An empty result means the scan refused the file and has already said so.
    if (!counts)
        return;
    if (counts->filers == 0 || counts->returns == 0)
        ShowErrorFmtRes(NoReturnsInFileText, {path, m_window.formName()});

    TfmIRSTAX& dialog = *run.dialog;
    dialog.SetFileName(path);
    // The dialog shows the filers as its A count and the returns as its B count.
    dialog.SetACount(counts->filers);
    dialog.SetBCount(counts->returns);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const bool includeAmounts = dialog.IncludePaymentInfo();

    // Pass 2: every return or none of them.
    file.seek(0);
    // The meter runs up to the return count of the first pass, and the second pass writes inside
    // meteredImport's transaction.
    meteredImport(
        place, info.fileName(), counts->returns, 200,
        [&](const TImportProgress& progress) { run.import(file, path, includeAmounts, progress); });
}

// --- the frame of the file imports ---------------------------------------------------------

void TReturnImportCommand::meteredImport(const TImportPlace& place, const QString& fileName,
                                         int total, int minimum,
                                         const std::function<void(const TImportProgress&)>& work)
{
    // Built first, so it is destroyed last, after the guard below has restored the window.
    TEscapeWatch escape; // from here on Escape belongs to the import
    TqyMain* main = m_window.mainWindow();
    ScopedCursor hourglass;
    auto importing = m_window.begin(TTaxChild::Activity::Importing);
    table().disableControls();
    Database& db = table().database();
    // The guard runs after the commit, on an EAbort from the progress check or the work, and on
    // any other exception. endImport rolls back only while a transaction is still open, so nothing
    // is lost after a commit.
    const auto restore = qScopeGuard([&] {
        importing.restore();
        hourglass.restore();
        m_window.shell().hideMeter();
        m_window.shell().clearMessage();
        endImport(place.order, place.bookmark);
        m_window.focusControl(m_window.Descriptor().screen.firstControl);
    });
    m_window.shell().startMeter(std::max(1, total));
    m_window.shell().showProgressBalloon(LoadStr(ImportingText), fileName, minimum, total);
    m_window.shell().setMessage(EscapeCancelsText);
    // The main window's return count shows 0 while the import runs; endImport refreshes the window
    // afterwards.
    if (main)
        main->SetReturnCount(0);
    // Writing runs in IX_DEFAULT order; endImport puts back place.order afterwards.
    table().setIndexName(QStringLiteral("IX_DEFAULT"));
    QCoreApplication::processEvents();
    // Each report moves the meter; only on counts that are multiples of 100 (100, 200, and so on)
    // is Escape checked, and the user is asked before cancelling.
    const TImportProgress progress = [&](int count) {
        m_window.shell().moveMeter(count, std::max(1, total));
        m_window.ProgressTick(100, count);
        if (count % 100 == 0 && escape.stopRequested(&ConfirmCancelProcess))
            throw EAbort(); // the transaction rolls back
    };
    // The transaction starts only after the meter and order are set up, so everything work writes
    // falls inside it.
    db.startTransaction();
    work(progress);
    db.commit();
}

// --- another client's returns --------------------------------------------------------------------

void TReturnImportCommand::anotherClient()
{
    // Runs only while the table is open and browsing.
    if (!table().isActive() || table().state() != TableState::Browse)
        return;
    Database& db = table().database();
    Table clients(db, QStringLiteral("Client"));
    clients.setIndexName(QStringLiteral("CLIENT"));
    clients.open();
    // The current client is filtered out, so the picker offers only other clients.
    clients.setFilter({{QStringLiteral("Id"), FilterOp::NotEqual, m_window.clientId()}});
    // With no other client on file, the error stops the command here.
    if (clients.isEmpty())
        ShowErrorRes(NoOtherClientsText);
    {
        // The block scope destroys the picker before the copy begins.
        TSearchDialog picker(clients, &m_window);
        picker.setWindowTitle(QStringLiteral("Select the client whose ") + m_window.formName() +
                              QStringLiteral("s you want to import"));
        picker.SetColumns({{QStringLiteral("Id"), 8, QStringLiteral("Client ID")},
                           {QStringLiteral("Name1"), 30, QStringLiteral("Name")},
                           {QStringLiteral("TIN"), 9, QStringLiteral("Taxpayer ID")},
                           {QStringLiteral("TaxYear"), 4, QStringLiteral("Year")}});
        // Hints are blanked on every child of the picker except its buttons.
        for (QWidget* child : picker.findChildren<QWidget*>())
            if (!qobject_cast<QAbstractButton*>(child))
                SetHint(child, QString());
        if (runDialog(picker) != QDialog::Accepted)
            return;
    }
    // Once the picker is accepted, the clients table stands on the chosen row, and both its id and
    // its password field are read from that row.
    const QString source = clients.fieldByName(QStringLiteral("Id")).asString().trimmed();
    // Another client's returns open only through that client's password for the form.
    CheckClientPassword(m_window.Descriptor().formType,
                        clients.fieldByName(m_window.Descriptor().passwordField).asString(),
                        source);

    // The source table's name is the form's table code followed by the client id; it is checked as
    // a valid name before it is put into the SQL text.
    const QString sourceTable = m_window.Descriptor().tableCode + source;
    if (!Database::isValidName(sourceTable) || !db.tableExists(sourceTable))
        ShowErrorFmtRes(NoReturnsText, {m_window.formName(), source});
    Table fetch(db, sourceTable);
    // The source is read in the same order as the window's table.
    fetch.setIndexName(table().indexName());
    fetch.open();
    Query count(db);
    count.prepare(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COALESCE(Void, 0) = 0").arg(sourceTable));
    count.exec();
    // A query with no row counts as 0 returns.
    const int returns = count.next() ? count.value(0).toInt() : 0;
    count.close();
    if (returns == 0)
        ShowErrorFmtRes(NoNonVoidReturnsText, {source});
    if (ConfirmImport(QStringLiteral("Client \"") + source + QStringLiteral("\" contains ") +
                      QString::number(returns) +
                      (returns == 1 ? QStringLiteral(" non-void return.")
                                    : QStringLiteral(" non-void returns."))) != IDYES)
        return;

    // All of another client's returns or none of them.
    returnsImport(FormatText(LoadStr(ImportingCaption), {source}), returns,
                  m_window.formName() + QStringLiteral(" returns from client \"") + source +
                      QLatin1Char('"'),
                  [&](TRollForwardAvi& progress) {
                      // Called for each copied return; it answers false once the progress window's
                      // Cancel was pressed, which tells the copy not to go on.
                      CopyClientReturns(fetch, table(), m_window.clientId(), [&](int copied) {
                          progress.SetPartsComplete(copied);
                          progress.SetDoneCount(copied);
                          m_window.ProgressTick(100, copied);
                          return !progress.Cancelled();
                      });
                  });
}

// --- the end of every import ---------------------------------------------------------------

void TReturnImportCommand::endImport(const QString& order, const QString& bookmark)
{
    Database& db = table().database();
    // A transaction is still open only on the abort or failure paths; after a commit there is none
    // to roll back.
    if (db.inTransaction())
        db.rollback(); // what was not committed goes
    // A return left half-written in edit or insert is dropped before the refresh.
    if (table().state() == TableState::Edit || table().state() == TableState::Insert)
        table().cancel();
    // A failure here is swallowed so that the rest of the cleanup, and the controls turned back
    // on, still happen.
    try {
        table().refresh();
        table().setIndexName(order);
        if (bookmark.isEmpty() || !table().gotoBookmark(bookmark))
            table().first();
    } catch (const std::exception&) {
        // The window shows the table as the next refresh finds it.
    }
    // Repeated until the table reports its controls enabled, so they come back however many times
    // they were disabled.
    while (table().controlsDisabled())
        table().enableControls();
    // The balloon is cleared, and the payer block, the state of the data source and the record
    // number are shown again from the refreshed table.
    m_window.shell().showBalloon(QString(), QString());
    m_window.RefreshPayerBlock();
    m_window.DataSourceStateChange();
    m_window.ShowRecordNumber();
}

// --- the frame of the copies -----------------------------------------------------------------

void TReturnImportCommand::returnsImport(const QString& caption, int total, const QString& balloon,
                                         const std::function<void(TRollForwardAvi&)>& work)
{
    Database& db = table().database();
    // The progress window is shared, so its operation, title and counts are reset before each use.
    TRollForwardAvi& progress = TRollForwardAvi::instance();
    progress.SetOperation(TProgressOperation::Import);
    progress.setWindowTitle(caption);
    progress.SetTotalParts(total);
    progress.SetDoneCount(0);
    progress.SetExcludedCount(0);
    progress.show();
    m_window.shell().showProgressBalloon(QStringLiteral("Importing..."), balloon, 200, total);
    ScopedCursor hourglass(Qt::BusyCursor);
    auto importing = m_window.begin(TTaxChild::Activity::Importing);
    table().disableControls();
    // Set only after the commit, so the guard shows the result box for a finished copy and just
    // hides the window after a cancel or failure.
    bool committed = false;
    const auto restore = qScopeGuard([&] {
        importing.restore();
        hourglass.restore();
        // The order is read when the guard runs; with no bookmark passed, endImport comes back to
        // the first return in that order.
        const QString order = table().indexName();
        endImport(order);
        if (committed)
            progress.ShowResult();
        else
            progress.hide();
    });
    db.startTransaction();
    work(progress);
    db.commit();
    committed = true;
}

// --- roll forward ------------------------------------------------------------------------------

void TReturnImportCommand::rollForward()
{
    TQYDM* dm = m_window.dataModule();
    // Runs only with a data module, a form that rolls forward, and a table that is open and
    // browsing.
    if (!dm || !m_window.Descriptor().rollForward || !table().isActive() ||
        table().state() != TableState::Browse)
        return;
    // From here on the prior year is closed on every exit, also when opening it failed or the
    // dialog was cancelled.
    const auto closePrior = qScopeGuard([dm] { dm->ClosePriorYear(); });
    {
        ScopedCursor hourglass;
        if (!dm->OpenRollForwardTable(table().tableName())) {
            // The hourglass is dropped before the error is shown.
            hourglass.restore();
            ShowErrorRes(PriorYearNotFoundText);
        }
    }
    Table& prior = dm->RollForwardTable;
    // The prior year's record count is shown in the dialog and is also the progress total.
    const int records = prior.recordCount();
    TqyRollForwardDlg dialog(&m_window);
    dialog.SetSource({m_window.formName(), ctx().PriorYearDatabaseFile, records});
    dialog.SetCaption(TqyRollForwardDlg::CaptionFor(m_window.formName(), m_window.clientId()));
    TRollForwardOptions options;
    // A fresh year is the starting choice only when the form's descriptor says so; the dialog can
    // change it.
    options.zeroNumerics = m_window.Descriptor().rollForward->freshYearByDefault;
    dialog.SetOptions(options);
    // The third box is offered only when the descriptor defines one, with its caption and help.
    if (const auto& third = m_window.Descriptor().rollForward->thirdBox)
        dialog.SetThirdBox(third->caption, third->help);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    options = dialog.Options();
    TRollForwardCounts counts;
    // A plain copy of the pointer, so the state callback can capture it by value.
    TQYDM* module = dm;
    // The dialog's erase1098Box4 option becomes the roll's thirdBox choice.
    const TRollForwardChoices choices{.excludeVoids = options.excludeVoids,
                                      .freshYear = options.zeroNumerics,
                                      .thirdBox = options.erase1098Box4};
    returnsImport(FormatText(LoadStr(ImportingCaption), {m_window.formName()}), records,
                  QStringLiteral("Rolling forward prior year..."), [&](TRollForwardAvi& progress) {
                      counts = RollReturnsForward(
                          prior, table(), m_window.Descriptor(), choices,
                          [module](const QString& code) { return module->IsCFSPState(code); },
                          nullptr,
                          [&](int record) {
                              // Reports each record read from the prior year; it answers false
                              // once Cancel was pressed.
                              progress.SetPartsComplete(record);
                              m_window.ProgressTick(100, record);
                              return !progress.Cancelled();
                          });
                      // The counts are set only after RollReturnsForward returns, so the result
                      // box shows how many returns were imported and how many were excluded.
                      progress.SetDoneCount(counts.imported);
                      progress.SetExcludedCount(counts.excluded);
                  });
}

// Every method works on the window's txForm through this.
Table& TReturnImportCommand::table() const
{
    return m_window.txForm();
}
