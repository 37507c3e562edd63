/*
 * Carries out the client register's commands that it leaves to other windows: importing clients
 * from a text file, exporting them, the client activity report, the client master list, and
 * rolling clients forward from the prior year. InstallClientCommands makes one shared
 * TClientCommands and routes the register's command names to its methods. Each command records the
 * state it changes, such as the Client table's order, the open prior-year database or suspended
 * error handlers. It puts that state back in a qScopeGuard or destructor, which runs on a normal
 * return and on any exception, including the EAbort thrown when the user declines. Import and roll
 * forward gather per-client warnings into a list and show them in the register's warning log at
 * the end; import also writes inside one transaction.
 */
#include "ClientCommands.h"

#include "RollClientsDialog.h"
#include "clients/ClientRegisterDialog.h"
#include "common/DialogRunner.h"
#include "common/PrinterInfo.h"
#include "common/TopMostDialogs.h"
#include "common/WarningLogDialog.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/TextFileWriter.h"
#include "core/UserError.h"
#include "datastore/ClientActivity.h"
#include "datastore/ClientExport.h"
#include "datastore/ClientImport.h"
#include "datastore/DataModule.h"
#include "platform/Sound.h"
#include "platform/WholeFile.h"
#include "reports/ClientReports.h"
#include "shell/ExportOptionsDialog.h"
#include "shell/ImportProgressWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSaveFile>
#include <QScopeGuard>

namespace {

// String table id, read through LoadStr, of the hint added to the message when the prior year's
// client tables cannot be opened.
constexpr int PriorYearHintText = 140;
const QString kClientTable = QStringLiteral("Client");
const QString kCsidTable = QStringLiteral("CSID");

// The post errors of Client and CSID reach the command while it runs, not the data module's box.
class SuspendedErrorHandlers
{
public:
    // Guard object: both handlers are suspended for exactly its lifetime and restored when it is
    // destroyed, whichever way the command ends.
    explicit SuspendedErrorHandlers(TQYDM& dm) : m_dm(dm)
    {
        m_dm.SuspendErrorHandler(kClientTable);
        m_dm.SuspendErrorHandler(kCsidTable);
    }
    ~SuspendedErrorHandlers()
    {
        m_dm.RestoreErrorHandler(kClientTable);
        m_dm.RestoreErrorHandler(kCsidTable);
    }

private:
    TQYDM& m_dm;
};

// The printer of the reports for the printer kind of the settings.
int reportPrinterIndex()
{
    const Preferences& prefs = ctx().prefs;
    const QChar kind = prefs.PrinterKind();
    // Picks the report printer name by kind: 'L' gives LaserReport, 'D' gives DotReport, and any
    // other character, for example 'G', falls through to GDIReport.
    const QString name = kind == QLatin1Char('L')   ? prefs.LaserReport
                         : kind == QLatin1Char('D') ? prefs.DotReport
                                                    : prefs.GDIReport;
    TPrinterInfo info;
    GetPrinterInfo(name, info);
    return info.PrinterIndex;
}

// Clears and hides the log before a run, so lines from an earlier import or roll forward never mix
// with this one's.
void startLog(TfmErrorLog* log, const QString& title)
{
    log->ClearLog();
    log->hide();
    log->setWindowTitle(title);
}

// Adds the collected lines and shows the log only when it has any, so a run without warnings shows
// no log window.
void showLog(TfmErrorLog* log, const QStringList& lines)
{
    for (const QString& line : lines)
        log->AddLine(line);
    if (log->LineCount() > 0)
        log->showLog();
}

// The total set here is the number of records; each later SetPartsComplete call reports how many
// of them are done.
void showProgress(TRollForwardAvi& progress, const QString& caption, int total)
{
    progress.SetOperation(TProgressOperation::Import);
    progress.show();
    progress.setWindowTitle(caption);
    progress.SetTotalParts(total);
}

} // namespace

// Holds references only, so the register and the data module must outlive these commands.
TClientCommands::TClientCommands(TqyLocateClient& locate, TQYDM& dataModule)
    : m_locate(locate), m_dm(dataModule)
{
}

// --- import
// ---------------------------------------------------------------------------------------

void TClientCommands::ActionImportTextFileExecute()
{
    // Saved so the end guard can put the Client table's order back after the import has refreshed
    // it.
    const QString order = m_dm.Client.indexName();
    TTopMostOpenDialog open(&m_locate);
    open.setWindowTitle(QStringLiteral("Import ASCII Text File"));
    open.setDirectory(ctx().prefs.TextDirectory);
    open.setNameFilters(
        {QStringLiteral("Text files (*.TXT *.txt)"), QStringLiteral("All files (*)")});
    open.setFileMode(QFileDialog::ExistingFile);
    open.setProperty("HelpContext", 1310);
    // Returning here is before any guard exists: a cancelled or empty choice changes nothing.
    if (runDialog(open) != QDialog::Accepted || open.selectedFiles().isEmpty())
        return;
    const QString path = open.selectedFiles().constFirst();
    // Remembers the folder, with a trailing slash, so the next import opens there.
    ctx().prefs.TextDirectory = QFileInfo(path).absolutePath() + QLatin1Char('/');
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ShowError(file.errorString());

    // Declared before the end guard, so it is destroyed after it: the rollback and cancels in the
    // guard still run with the Client and CSID error handlers suspended.
    SuspendedErrorHandlers suspended(m_dm);
    TRollForwardAvi& progress = TRollForwardAvi::instance();
    // Decides at the end whether the progress window shows the result or is just hidden.
    bool committed = false;
    QStringList log;
    const auto end = qScopeGuard([&] {
        m_dm.Rollback(); // what was not committed goes
        // Errors while cancelling, refreshing and restoring are swallowed so the guard itself
        // never throws; the register is refreshed and moved to its first row.
        try {
            if (m_dm.Client.state() != TableState::Browse)
                m_dm.Client.cancel();
            if (m_dm.Csid.state() != TableState::Browse)
                m_dm.Csid.cancel();
            m_dm.Client.refresh();
            m_dm.Csid.refresh();
            m_locate.registerTable().refresh();
            m_locate.registerTable().first();
            m_dm.Client.setIndexName(order);
        } catch (const std::exception&) {
        }
        // The progress window is only visible once the import was confirmed, so a declined import
        // never touches it here.
        if (progress.isVisible()) {
            if (committed)
                progress.ShowResult();
            else
                progress.hide();
        }
        m_locate.searchBox()->setFocus();
        showLog(m_locate.ClientWarningLog(), log);
    });

    // Every line is checked first: a bad line anywhere leaves the register as it was.
    const TClientImport reader(path);
    // The scan reads the whole file under an hourglass; its count is both the confirmation text,
    // e.g. "C:/in.txt" contains 12 record(s)., and the progress total.
    int lines = 0;
    {
        ScopedCursor hourglass;
        lines = reader.scan(file);
    }
    // Any answer but Yes throws EAbort; the guard then rolls back and refreshes, which leaves the
    // register as it was.
    if (ConfirmImport(QLatin1Char('"') + path + QStringLiteral("\" contains ") +
                      QString::number(lines) + QStringLiteral(" record(s).")) != IDYES)
        throw EAbort();

    startLog(m_locate.ClientWarningLog(), QStringLiteral("Client Import Warning Log"));
    ScopedCursor busy(Qt::BusyCursor);
    showProgress(progress, QStringLiteral("Importing ") + path, lines);
    // Rewinds the file, since the scan has read it to the end.
    file.seek(0);
    // All the clients of the file or none of them.
    m_dm.StartTransaction();
    // The callback runs once per line: it processes events so the progress window's Cancel can be
    // pressed, and returns false once it has been, otherwise updating the text and part count.
    const TClientImportCounts counts =
        reader.write(file, m_dm.Client, m_dm.Csid, log, [&](int line, const QString& id) {
            QCoreApplication::processEvents();
            if (progress.Cancelled())
                return false;
            progress.SetProgressText(QStringLiteral("Client ID ") + id);
            progress.SetPartsComplete(line);
            return true;
        });
    progress.SetDoneCount(counts.imported);
    progress.SetExcludedCount(counts.excluded);
    // A cancelled import returns with committed still false, so the guard rolls back every client
    // already written and hides the progress window.
    if (counts.cancelled)
        return;
    // Commit happens only after write finished without a cancel; committed then makes the guard
    // show the result.
    m_dm.Commit();
    committed = true;
}

// --- export
// ---------------------------------------------------------------------------------------

void TClientCommands::ActionClientExportExecute()
{
    // The chooser is filled with two fixed field lists and given a handler; when the user exports,
    // the handler calls ExportClients with the chosen file name, fields and header choice.
    TfmExportOptions chooser(&m_locate);
    chooser.setWindowIcon(m_locate.windowIcon());
    chooser.SetTitle(QStringLiteral("Client (Filer)"));
    chooser.SetFileName(QStringLiteral("QY2010 Client Master"));
    chooser.SetExportFolder(ctx().folders.ExportFolder);
    chooser.SrcList()->clear();
    chooser.DstList()->clear();
    chooser.IncludeVoids()->setEnabled(false);
    chooser.SetExportHandler(
        [this](TfmExportOptions&, const QString& fileName, const QStringList& fields,
               bool withHeader) { ExportClients(fileName, fields, withHeader); });
    for (const char* field : {"Id", "TaxYear", "Foreign", "NameControl", "RTN", "OfficeCode",
                              "Telephone", "Contact", "Fax", "EMail", "T98TotalShares",
                              "T98Amortization", "T98MortgageInterest", "T98RealEstateTaxes"})
        chooser.SrcList()->addItem(QLatin1String(field));
    for (const char* field : {"Name1", "Name2", "Street1", "Street2", "Street3", "City", "State",
                              "Zip", "ZipExt", "TaxPayerID"})
        chooser.DstList()->addItem(QLatin1String(field));
    runDialog(chooser);
}

void TClientCommands::ExportClients(const QString& fileName, const QStringList& fields,
                                    bool withHeader)
{
    // Exports from the register's own table, in its current order; nothing happens when that table
    // is not open.
    Table& clients = m_locate.registerTable();
    if (!clients.isActive())
        return;
    // Put in the place of an earlier file only when whole.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        ShowError(QStringLiteral("Unable to create ") + QDir::toNativeSeparators(fileName));
    // The current client's Id is kept so the guard can return the register to the same row after
    // the refresh and the export's pass over the rows.
    const QString current = clients.fieldByName(QStringLiteral("Id")).asString();
    const auto back = qScopeGuard([&clients, current] {
        try {
            clients.findKey({current});
        } catch (const std::exception&) {
        }
    });
    // Refreshed so the export sees rows written by other stations or commands.
    clients.refresh();
    ::ExportClients(out, clients, fields, withHeader);
    // The file only replaces an earlier one when CommitWholeFile succeeds; otherwise the error is
    // shown.
    if (!CommitWholeFile(out))
        ShowError(QStringLiteral("Unable to write record. Disk may be full"));
}

// --- activity report
// ------------------------------------------------------------------------------

void TClientCommands::ActionActivityReportExecute()
{
    // Nothing to do while an activity report form is already open.
    if (TReportForm::IsRunning(QLatin1String(TrptActiveForms::FormName)))
        return;
    // This command can be reached again while the scan runs, because the scan processes events; a
    // second call only offers to abort, and Yes sets the flag the loop checks before each client.
    if (m_reportRunning) {
        Sound::play(Sound::Kind::Default);
        if (MessageBoxTopmost(QStringLiteral("Activity report\r\nhas not finished!\r\n\r\n"
                                             "Do you want to abort?"),
                              promptKindCaption(PromptKind::Confirmation), 4, 0, 4) == IDYES)
            m_reportTerminate = true;
        return;
    }
    ScopedCursor hourglass;
    const QString order = m_dm.Client.indexName();
    Table& registerTable = m_locate.registerTable();
    // The scan follows the register's order, or the CLIENT order when the register's table is not
    // open.
    const QString scanOrder =
        registerTable.isActive() ? registerTable.indexName() : QStringLiteral("CLIENT");
    m_reportTerminate = false;
    m_reportRunning = true;
    // When the prior year cannot be opened, prior stays null and clients are scanned for
    // current-year activity only.
    Database* prior = m_dm.OpenPriorYear() ? &m_dm.PriorYear() : nullptr;

    // The result table gets a new name each run, and the guard drops it from the work database on
    // any exit.
    const QString resultName = ClientActivity::NewResultTableName();
    std::unique_ptr<Table> result;
    std::unique_ptr<Table> clients;
    // Resets the running flags and the Client order, closes both Table objects before the result
    // table is dropped, then closes the prior year.
    const auto cleanUp = qScopeGuard([&] {
        m_reportRunning = false;
        m_reportTerminate = false;
        m_dm.Client.setIndexName(order);
        ctx().shell().clearMessage();
        clients.reset();
        result.reset();
        try {
            if (m_dm.WorkDatabase.tableExists(resultName))
                m_dm.WorkDatabase.dropTable(resultName);
        } catch (const std::exception&) {
        }
        m_dm.ClosePriorYear();
    });
    try {
        m_dm.WorkDatabase.createTable(ClientActivity::ResultTableDef(resultName));
        result = std::make_unique<Table>(m_dm.WorkDatabase, resultName);
        result->setIndexName(QStringLiteral("IX_PRIMARY"));
        result->open();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Error creating memory table ") + resultName +
                  QStringLiteral("\r\n\r\n") + QString::fromLocal8Bit(error.what()));
    }
    try {
        clients = std::make_unique<Table>(m_dm.CurrentYear(), kClientTable);
        clients->setReadOnly(true);
        clients->setIndexName(scanOrder);
        clients->open();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Error creating temporary client table \r\n\r\n") +
                  QString::fromLocal8Bit(error.what()));
    }

    {
        ScopedCursor working(Qt::BusyCursor);
        const bool suppressDashes = ctx().prefs.SuppressDashes;
        // One pass over all clients; the termination flag is checked at the top of each client, so
        // an abort takes effect between clients.
        for (clients->first(); !clients->eof(); clients->next()) {
            const QString id = clients->fieldByName(QStringLiteral("Id")).asString();
            ctx().shell().setMessageColor(0x000080);
            ctx().shell().setMessage(QStringLiteral("Working on Client ID: ") + id);
            if (m_reportTerminate) {
                ctx().shell().clearMessage();
                ShowError(QStringLiteral("Activity report has been terminated"));
            }
            // The callback keeps the report going only while the register is not closing; a false
            // result from AddClient ends the report with EAbort through the guard.
            const bool whole = ClientActivity::AddClient(*clients, m_dm.CurrentYear(), prior,
                                                         *result, suppressDashes, [this] {
                                                             QCoreApplication::processEvents();
                                                             return !m_locate.closing();
                                                         });
            if (!whole)
                throw EAbort();
        }
    }
    m_reportRunning = false;
    // The report runs with the Client table in the scan order; the guard later restores the order
    // saved at the start.
    m_dm.Client.setIndexName(scanOrder);
    ctx().shell().clearMessage();

    // An empty result ends with a message and EAbort, so no save is offered.
    if (result->isEmpty()) {
        Sound::play(Sound::Kind::Default);
        MessageBoxTopmost(QStringLiteral("No current or prior year activity encountered."),
                          QStringLiteral("Activity Report"), 1, 0, 2);
        throw EAbort();
    }
    {
        // Kept in its own scope so the report object is gone before the save question is asked.
        TrptActiveForms report(m_dm, *result, scanOrder);
        report.SetPrinterIndex(reportPrinterIndex());
        // The hourglass is lifted before the preview, so the pointer is normal while the preview
        // is shown.
        hourglass.restore();
        report.Preview(&m_locate);
    }
    Sound::play(Sound::Kind::Default);
    if (MessageBoxTopmost(QStringLiteral("Do you want to save the results to a text file?"),
                          QStringLiteral("Client Activity Report"), 4, 0, 4) != IDYES)
        throw EAbort();
    TTopMostSaveDialog save(&m_locate);
    save.setWindowTitle(QStringLiteral("Save Output As"));
    save.setDirectory(ctx().folders.ExportFolder);
    const QStringList filters{QStringLiteral("Comma separated text (*.csv)"),
                              QStringLiteral("Text file (*.txt)")};
    save.setNameFilters(filters);
    save.selectFile(QStringLiteral("QY2010 Client Activity"));
    save.setAcceptMode(QFileDialog::AcceptSave);
    if (runDialog(save) != QDialog::Accepted || save.selectedFiles().isEmpty())
        throw EAbort();
    QString fileName = save.selectedFiles().constFirst();
    // A name without suffix gets one from the chosen filter: "results" with the first filter
    // becomes "results.csv", with the other "results.txt"; "results.txt" stays as typed.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += save.selectedNameFilter() == filters.constFirst() ? QStringLiteral(".csv")
                                                                      : QStringLiteral(".txt");
    // Put in the place of an earlier file only when whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        ShowError(QStringLiteral("Unable to create ") + QDir::toNativeSeparators(fileName));
    ClientActivity::WriteFile(file, *result);
    if (!CommitWholeFile(file))
        ShowError(QStringLiteral("Unable to write record. Disk may be full"));
    Sound::play(Sound::Kind::Default);
    MessageBoxTopmost(QStringLiteral("Output has been written to file specification:\r\r") +
                          fileName,
                      QStringLiteral("Export complete"), 1, 0, 2);
    // Points the shell's explore folder at the folder of the written file.
    ctx().shell().setExploreFolder(QFileInfo(fileName).absolutePath());
}

// --- client master list
// ---------------------------------------------------------------------------

void TClientCommands::ActionReportClientMasterExecute()
{
    if (TReportForm::IsRunning(QLatin1String(TrptClientMaster::FormName)))
        return;
    // The order and the printer are read before the register is hidden; the guard restores the
    // order and shows the register again even when the preview fails.
    const QString order = m_dm.Client.indexName();
    const int printer = reportPrinterIndex();
    const auto restore = qScopeGuard([this, order] {
        try {
            m_dm.Client.setIndexName(order);
        } catch (const std::exception&) {
        }
        m_locate.show();
    });
    TrptClientMaster report(m_dm);
    m_locate.hide();
    // The master list follows the register's order whenever the register's table is open.
    if (m_locate.registerTable().isActive())
        m_dm.Client.setIndexName(m_locate.registerTable().indexName());
    report.SetPrinterIndex(printer);
    // Client management steps aside while its list is previewed: the preview belongs to the
    // window it leaves uncovered.
    report.Preview(m_locate.parentWidget());
}

// --- roll forward
// ---------------------------------------------------------------------------------

void TClientCommands::ActionRollForwardExecute()
{
    // The prior-year tables exist before the database is opened, so the guard can close them and
    // the prior year on any exit.
    Table priorClient(m_dm.PriorYear(), kClientTable);
    Table priorCsid(m_dm.PriorYear(), kCsidTable);
    const auto closePrior = qScopeGuard([&] {
        priorClient.close();
        priorCsid.close();
        m_dm.ClosePriorYear();
    });
    {
        ScopedCursor hourglass;
        // Opening counts as failed when the database cannot be opened or either table throws while
        // opening.
        bool opened = m_dm.OpenPriorYear();
        if (opened) {
            try {
                priorClient.setReadOnly(true);
                priorClient.setIndexName(QStringLiteral("CLIENT"));
                priorClient.open();
                priorCsid.setReadOnly(true);
                priorCsid.open();
            } catch (const std::exception&) {
                opened = false;
            }
        }
        // On failure everything is closed and the hourglass lifted before the error message is
        // shown.
        if (!opened) {
            priorClient.close();
            priorCsid.close();
            m_dm.ClosePriorYear();
            hourglass.restore();
            ShowError(QStringLiteral("Failed to open prior year client information.\r\n") +
                      LoadStr(PriorYearHintText));
        }
    }
    Sound::play(Sound::Kind::Default);
    // Declared before the end guard, so the handlers stay suspended while that guard cancels and
    // refreshes.
    SuspendedErrorHandlers suspended(m_dm);
    // The prior-year client count is shown in the dialog and is also the progress total.
    const int records = priorClient.recordCount();
    TClientRollOptions options;
    {
        TqyRollClientDlg dialog(&m_locate);
        dialog.SetSource(kClientTable, ctx().PriorYearDatabaseFile, records);
        dialog.raise();
        // A cancel throws before the end guard exists, so only the prior-year tables and database
        // are closed.
        if (runDialog(dialog) != QDialog::Accepted)
            throw EAbort();
        options = dialog.Options();
    }

    TRollForwardAvi& progress = TRollForwardAvi::instance();
    QStringList log;
    // Cancels unposted edits and refreshes the open tables among the three; this guard does no
    // rollback.
    const auto end = qScopeGuard([&] {
        try {
            for (Table* table : {&m_dm.Client, &m_dm.Csid, &m_locate.registerTable()}) {
                if (table->isActive() && table->state() != TableState::Browse)
                    table->cancel();
                if (table->isActive())
                    table->refresh();
            }
        } catch (const std::exception&) {
        }
        if (progress.isVisible())
            progress.ShowResult();
        showLog(m_locate.ClientWarningLog(), log);
    });
    ScopedCursor busy(Qt::BusyCursor);
    startLog(m_locate.ClientWarningLog(), QStringLiteral("Roll Forward Warning Log"));
    // The caption uses the last four characters of the prior year's name.
    showProgress(progress,
                 QStringLiteral("Importing ") + AppContext::priorYearName().right(4) +
                     QStringLiteral(" Client (Filer) Information"),
                 records);
    // The callback receives only a name, so the part count is kept here and advanced by one per
    // call.
    int position = 0;
    const TClientRollCounts counts =
        RollClientsForward(priorClient, priorCsid, m_dm.CurrentYear(), m_dm.Client, m_dm.Csid,
                           options, log, [&](const QString& name) {
                               QCoreApplication::processEvents();
                               if (progress.Cancelled())
                                   return false;
                               progress.SetProgressText(name);
                               progress.SetPartsComplete(++position);
                               return true;
                           });
    progress.SetDoneCount(counts.rolled);
    progress.SetExcludedCount(counts.excluded);
}

// The commands object lives as long as runOtherCommand holds a copy of this lambda, so every call
// shares one instance and its report-running flags. Names it does not know are reported as not
// available.
void InstallClientCommands(TqyLocateClient& locate, TQYDM& dataModule)
{
    auto commands = std::make_shared<TClientCommands>(locate, dataModule);
    locate.runOtherCommand = [commands](const QString& command) {
        if (command == QLatin1String("Import"))
            commands->ActionImportTextFileExecute();
        else if (command == QLatin1String("Export"))
            commands->ActionClientExportExecute();
        else if (command == QLatin1String("ActivityReport"))
            commands->ActionActivityReportExecute();
        else if (command == QLatin1String("ClientMaster"))
            commands->ActionReportClientMasterExecute();
        else if (command == QLatin1String("RollForward"))
            commands->ActionRollForwardExecute();
        else
            ShowNotAvailable(command);
    };
}
