// The files of an entry window: File > Export, Print and Mail, Backup and Restore.

#include "ReturnEntryWindow.h"

#include "FormOpeners.h"
#include "common/DialogRunner.h"
#include "controls/TopMostDialogs.h"
#include "core/AppContext.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Database.h"
#include "db/Query.h"
#include "efile/IrsElectronicReporting.h"
#include "forms/ReturnFiles.h"
#include "shell/ExportOptionsDialog.h"
#include "shell/ImportProgressWindow.h"
#include "shell/MainWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSaveFile>
#include <QScopeGuard>

namespace {

// String-table ids: the restore reads the first through LoadStr when the backup is empty, and
// ShowErrorRes shows the second when the erase before a restore fails.
constexpr int FileIsEmptyText = 515;
constexpr int CannotEraseText = 1058;

// The question of Print and Mail and Backup.
QString WillBeWrittenText(const QString& formName, const QString& clientId, const QString& file,
                          const QString& folder)
{
    // Both confirmations share this one text. The client id is quoted, the folder gets native
    // separators, and CRLF pairs put the file spec and the folder on their own lines above the
    // question.
    return formName + QStringLiteral(" forms for client \"") + clientId +
           QStringLiteral("\" will be written to\r\n\r\nFile Spec: ") + file +
           QStringLiteral("\r\nIn Folder: ") + QDir::toNativeSeparators(folder) +
           QStringLiteral("\r\n\r\nOkay to proceed?");
}

// The folder of client backups, or the BACKUP folder when the remembered one is gone.
QString ClientBackupFolder()
{
    // The busy cursor is held while the remembered folder is checked on disk.
    ScopedCursor hourglass;
    const QString remembered = ctx().prefs.ClientBackupDirectory;
    // The remembered folder is used only while it is non-empty and still exists as a directory. An
    // empty preference, or one whose folder was removed, falls back to the BACKUP folder from the
    // application context.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return ctx().folders.BackupFolder;
}

} // namespace

// Each File menu handler here checks this first and shows the not-available message when the
// descriptor has no files section. Export, Print and Mail then dereference Descriptor().files on
// the strength of this check.
bool TReturnEntryWindow::HasReturnFiles() const
{
    return Descriptor().files.has_value();
}

// This is the writer shared by Export, Print and Mail, and Backup. It opens the target with
// truncation and shows the progress window sized to the table's record count. WriteReturnFile then
// walks the table while the step callback moves the bar and polls Cancel. A scope guard puts
// table, cursor and progress window back whether the write returns or throws.
void TReturnEntryWindow::WriteFile(TProgressOperation operation, const QString& path,
                                   TReturnFileOptions options, bool restrictAccess)
{
    // An inactive table writes nothing, and because the file is opened only after this check, no
    // empty file is created.
    if (!m_table.isActive())
        return;
    // Files that hold full TINs are for the owner and the group only.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ShowError(QStringLiteral("Unable to create ") + QDir::toNativeSeparators(path));
    // Owner and group keep read and write and everyone else gets nothing. The permissions are set
    // right after the open, before any return is written.
    if (restrictAccess)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    // The user's current row is remembered so the guard can move the cursor back to it after the
    // walk.
    const QString bookmark = m_table.bookmark();
    m_table.disableControls();
    ScopedCursor starting(Qt::BusyCursor);
    TRollForwardAvi& progress = TRollForwardAvi::instance();
    progress.SetOperation(operation);
    if (operation == TProgressOperation::Export)
        progress.setWindowTitle(QStringLiteral("Exporting..."));
    // The bar's total is the full record count, so exported and excluded returns together fill it.
    progress.SetTotalParts(m_table.recordCount());
    progress.SetDoneCount(0);
    progress.SetExcludedCount(0);
    progress.show();
    // This lets the progress window paint before the first return is written.
    QCoreApplication::processEvents();
    TReturnFileCounts counts;
    // The guard runs on a normal return and during unwinding alike, so the file is closed, the
    // controls re-enabled and the progress window settled on either path.
    const auto end = qScopeGuard([&] {
        file.close();
        // The walk steps before each return: the bar shows the last one done too.
        progress.SetPartsComplete(counts.exported + counts.excluded);
        progress.SetDoneCount(counts.exported);
        progress.SetExcludedCount(counts.excluded);
        // The loop runs until controlsDisabled is false, so nested disableControls calls are fully
        // unwound, not just the one above.
        while (m_table.controlsDisabled())
            m_table.enableControls();
        // The bookmark is used only if one was taken and it still points at a row. Otherwise the
        // cursor stays wherever the walk left it.
        if (!bookmark.isEmpty() && m_table.bookmarkValid(bookmark))
            m_table.gotoBookmark(bookmark);
        starting.restore();
        // The result panel stays up only when the window is still shown and the run was not
        // cancelled. A cancelled run just hides it.
        if (progress.isVisible() && !counts.cancelled)
            progress.ShowResult();
        else
            progress.hide();
    });
    // WriteReturnFile calls this with the running count of exported returns. It moves the bar and
    // pumps events so Cancel can be clicked, and it records the count so the guard can still show
    // it after an exception. It returns false to stop the walk once Cancel was pressed.
    options.step = [&progress, &counts](int exported) {
        progress.SetPartsComplete(exported);
        QCoreApplication::processEvents();
        counts.exported = exported;
        return !progress.Cancelled();
    };
    // The returned counts replace what the step recorded. On a normal return, the guard therefore
    // shows WriteReturnFile's own exported, excluded and cancelled figures.
    counts = WriteReturnFile(m_table, file, options);
}

void TReturnEntryWindow::muMainFileExportClick()
{
    // Export runs through TfmExportOptions. The dialog calls the handler set below to write the
    // file, so the writing happens while the dialog is still open.
    if (!HasReturnFiles()) {
        ShowNotAvailable(MenuItem(QStringLiteral("muMainFileExport"))->text());
        return;
    }
    if (!m_table.isActive())
        return;
    auto* dialog = new TfmExportOptions(this);
    // The dialog is deleted when the click handler ends, on an exception as well.
    const auto free = qScopeGuard([dialog] { delete dialog; });
    dialog->setWindowIcon(windowIcon());
    dialog->SetTitle(windowTitle());
    // The default file name is the year name, client id and form name, joined by single spaces.
    dialog->SetFileName(AppContext::yearName() + QLatin1Char(' ') + ctx().CurrentClientId +
                        QLatin1Char(' ') + formName());
    dialog->SetExportFolder(ctx().folders.ExportFolder);
    dialog->IncludeVoids()->setEnabled(true);
    dialog->IncludeHeader()->setChecked(true);
    // This is dereferenced unchecked because HasReturnFiles passed above.
    const TReturnFiles& files = *Descriptor().files;
    // The source list offers the descriptor's available fields, and the destination list starts
    // with its preselected ones.
    for (const QString& field : files.exportAvailable)
        dialog->SrcList()->addItem(field);
    for (const QString& field : files.exportChosen)
        dialog->DstList()->addItem(field);
    // Include voids is read from the dialog when the user exports, not when the dialog opens.
    // Export files are written without restricted permissions.
    dialog->SetExportHandler([this](TfmExportOptions& chooser, const QString& fileName,
                                    const QStringList& fields, bool withHeader) {
        TReturnFileOptions options;
        options.kind = TReturnFileKind::Export;
        options.fields = fields;
        options.header = withHeader;
        options.includeVoids = chooser.IncludeVoids()->isChecked();
        options.clientId = ctx().CurrentClientId;
        WriteFile(TProgressOperation::Export, fileName, options, false);
    });
    runDialog(*dialog);
}

QStringList TReturnEntryWindow::PrintAndMailFilerHeader() const
{
    // There are thirteen fixed filer columns, then one per client field box that names a Print and
    // Mail column, in descriptor order. PrintAndMailFilerValues must produce the same count in the
    // same order.
    QStringList header{QStringLiteral("FormType"),       QStringLiteral("FilerName1"),
                       QStringLiteral("FilerName2"),     QStringLiteral("FilerStreet1"),
                       QStringLiteral("FilerStreet2"),   QStringLiteral("FilerForeign"),
                       QStringLiteral("FilerStreet3"),   QStringLiteral("FilerCity"),
                       QStringLiteral("FilerState"),     QStringLiteral("FilerZip"),
                       QStringLiteral("FilerZipExt"),    QStringLiteral("FilerTelephone"),
                       QStringLiteral("FilerTaxpayerID")};
    // The values list uses the same filter, so each extra column lines up with its value.
    for (const TClientFieldBox& field : Descriptor().traits.clientFields)
        if (!field.printAndMailColumn.isEmpty())
            header << field.printAndMailColumn;
    return header;
}

QStringList TReturnEntryWindow::PrintAndMailFilerValues() const
{
    Table& client = ClientRow();
    // Address text is upper-cased. The telephone, the formatted TIN and the extra client-field
    // values are taken as they are.
    const auto text = [&client](const char* field) {
        return client.fieldByName(QString::fromLatin1(field)).asString().toUpper();
    };
    QString telephone;
    // The telephone comes from the client's TelephoneForQuestions field when the form's traits ask
    // for it, otherwise from the data module's filer line. With no data module it stays empty.
    if (Descriptor().traits.telephoneForQuestions)
        telephone = client.fieldByName(QStringLiteral("TelephoneForQuestions")).asString();
    else if (TQYDM* dm = dataModule())
        telephone = dm->FilerTelephoneLine(true);
    // The first value is the form name, under the FormType column.
    QStringList values{formName(),
                       text("Name1"),
                       text("Name2"),
                       text("Street1"),
                       text("Street2"),
                       client.fieldByName(QStringLiteral("Foreign")).asBool() ? QStringLiteral("X")
                                                                              : QString(),
                       text("Street3"),
                       text("City"),
                       text("State"),
                       text("Zip"),
                       text("ZipExt"),
                       telephone,
                       FormatTIN(client.fieldByName(QStringLiteral("TINType")).asString(),
                                 client.fieldByName(QStringLiteral("TIN")).asString(),
                                 ctx().prefs.SuppressDashes)};
    for (const TClientFieldBox& field : Descriptor().traits.clientFields)
        if (!field.printAndMailColumn.isEmpty())
            values << client.fieldByName(field.field).asString();
    return values;
}

void TReturnEntryWindow::muMainFilePrintandMailClick()
{
    if (!HasReturnFiles()) {
        ShowNotAvailable(MenuItem(QStringLiteral("muMainFilePrintandMail"))->text());
        return;
    }
    // The name is fixed: padded type code, an underscore, the customer key and .txt. Each
    // confirmed run therefore truncates the previous file for this form in the Print and Mail
    // folder.
    const QString fileName = Descriptor().paddedTypeCode() + QLatin1Char('_') +
                             PrintMailCustomerKey + QStringLiteral(".txt");
    const QString folder = ctx().folders.PMailFolder;
    if (MessageBoxTopmost(WillBeWrittenText(formName(), ctx().CurrentClientId, fileName, folder),
                          QStringLiteral("Create Print and Mail File"), 4, 2, 4) != IDYES)
        return;
    // The main window's export field list is set to the same fields this file is written with.
    QStringList fields = Descriptor().files->printAndMail;
    if (TqyMain* main = mainWindow())
        main->ExportFields() = fields;
    TReturnFileOptions options;
    options.kind = TReturnFileKind::PrintAndMail;
    options.fields = fields;
    options.header = true;
    // Print and Mail is the only kind in this file that sets suppressZero, and the only one that
    // passes filer header and values.
    options.suppressZero = ctx().prefs.SuppressZero;
    options.filerHeader = PrintAndMailFilerHeader();
    options.filerValues = PrintAndMailFilerValues();
    // The folder is created if it is missing, because QFile::open does not create directories.
    QDir().mkpath(folder);
    // Access is restricted because the filer values include the taxpayer id.
    WriteFile(TProgressOperation::PrintMailFile, QDir(folder).filePath(fileName), options, true);
}

void TReturnEntryWindow::muMainFileBackupClick()
{
    if (!HasReturnFiles()) {
        ShowNotAvailable(MenuItem(QStringLiteral("muMainFileBackup"))->text());
        return;
    }
    // The picker starts in the remembered backup folder, or in the BACKUP folder when that is
    // gone.
    const QString start = ClientBackupFolder();
    TTopMost<QFileDialog> select(this);
    select.setObjectName(QStringLiteral("SelectBackupFolderDialog"));
    select.setWindowTitle(QStringLiteral("Select the folder for this backup"));
    select.setFileMode(QFileDialog::Directory);
    select.setOption(QFileDialog::ShowDirsOnly);
    select.setDirectory(start);
    // If the dialog is cancelled or nothing is selected, the handler ends here: nothing is written
    // and the remembered folder is unchanged.
    if (runDialog(select) != QDialog::Accepted || select.selectedFiles().isEmpty())
        return;
    const QString folder = select.selectedFiles().constFirst();
    // The file name is ClientFilePrefix plus the form name, with the padded type code as
    // extension. The Restore dialog filters on that same extension.
    const QString fileName =
        ClientFilePrefix + formName() + QLatin1Char('.') + Descriptor().paddedTypeCode();
    if (MessageBoxTopmost(WillBeWrittenText(formName(), ctx().CurrentClientId, fileName, folder),
                          QStringLiteral("Create Client Backup File"), 4, 2, 4) != IDYES)
        return;
    // The folder is remembered only after the user confirms, so the next Backup or Restore starts
    // there.
    ctx().prefs.ClientBackupDirectory = folder;
    // Backups carry every column BackupColumns reports for the table, with no header or voids
    // options.
    const QStringList columns = BackupColumns(m_table);
    if (TqyMain* main = mainWindow())
        main->ExportFields() = columns;
    TReturnFileOptions options;
    options.kind = TReturnFileKind::Backup;
    options.fields = columns;
    WriteFile(TProgressOperation::ClientBackup, QDir(folder).filePath(fileName), options, true);
}

void TReturnEntryWindow::muMainFileRestoreClick()
{
    // Restore reads and checks the whole backup first, then asks for confirmation and whether to
    // erase. Erasing and restoring run inside one transaction, and EndImport in the guard rolls
    // back whatever was not committed.
    if (!HasReturnFiles()) {
        ShowNotAvailable(MenuItem(QStringLiteral("muMainFileRestore"))->text());
        return;
    }
    // Restore starts only in browse state, so no pending edit or insert gets mixed into it.
    if (!m_table.isActive() || m_table.state() != TableState::Browse)
        return;
    const QString start = ClientBackupFolder();
    const QString code = Descriptor().paddedTypeCode();
    TTopMostOpenDialog open(this);
    open.setObjectName(QStringLiteral("RestoreDialog"));
    // The dialog filters on the form's backup extension, with a second pattern for names that
    // start with the year name.
    open.setNameFilters({formName() + QStringLiteral(" Backup files (*.") + code +
                         QStringLiteral(") (") + AppContext::yearName() + QStringLiteral("*.") +
                         code + QLatin1Char(')')});
    const QString title = QStringLiteral("Restore ") + formName() +
                          QStringLiteral(" Backup for Client \"") + clientId() + QLatin1Char('"');
    open.setWindowTitle(title);
    open.setDirectory(start);
    open.setDefaultSuffix(code);
    open.setFileMode(QFileDialog::ExistingFile);
    if (runDialog(open) != QDialog::Accepted || open.selectedFiles().isEmpty())
        return;
    const QString path = open.selectedFiles().constFirst();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ShowError(file.errorString());

    // Every line is checked before anything is written.
    TReturnBackupReader reader;
    try {
        // The hourglass is scoped to the load, so it is gone before any error message appears.
        ScopedCursor hourglass;
        reader.load(file, m_table);
    } catch (const EBackupRestoreRefused& refused) {
        // An empty file gets its own message. Any other refusal names the line and the reader's
        // message.
        if (refused.empty())
            ShowError(QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\n") +
                      LoadStr(FileIsEmptyText));
        ShowError(QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\nLine ") +
                  QString::number(refused.line()) + QStringLiteral(": ") + refused.message());
    }
    // The count shown comes from the load pass, before anything in the table has changed.
    if (!ConfirmRestore(QStringLiteral("The selected file,\r\n\r\n") +
                        QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\ncontains ") +
                        QString::number(reader.returns()) + QStringLiteral(" return(s).")))
        return;
    bool erase = false;
    // Erasing is offered only when returns exist. Cancel ends the restore, Yes erases first, and
    // No keeps the existing returns and restores alongside them.
    if (!m_table.isEmpty()) {
        const int answer = MessageBoxTopmost(
            QStringLiteral("Do you want to erase the existing returns prior to restoring?"), title,
            5, 3, 4);
        if (answer == IDCANCEL)
            return;
        erase = answer == IDYES;
    }
    // The current index is saved so EndImport can bring back the user's order after the restore
    // switches to IX_DEFAULT.
    const QString order = m_table.indexName();
    shell().showProgressBalloon(QStringLiteral("Restoring..."), QFileInfo(path).fileName(), 100,
                                reader.returns());
    ScopedCursor hourglass;
    auto importing = begin(Activity::Importing);
    m_table.disableControls();
    // The guard runs after the commit or after any throw. Because EndImport rolls back an open
    // transaction, a failure midway leaves the table as it was, erased rows included.
    const auto restore = qScopeGuard([&] {
        shell().hideMeter();
        importing.restore();
        hourglass.restore();
        EndImport(order);
    });
    Database& db = m_table.database();
    // The erasing and the restoring are one transaction: all of it or none.
    db.startTransaction();
    if (erase) {
        try {
            Query empty(db);
            empty.prepare(QStringLiteral("DELETE FROM %1").arg(m_table.tableName()));
            empty.exec();
        } catch (const std::exception&) {
            ShowErrorRes(CannotEraseText);
        }
        // The refresh drops the deleted rows from the table's view before the restore writes.
        m_table.refresh();
    }
    // max(1, …) keeps the meter's range positive when the backup holds no returns.
    shell().startMeter(std::max(1, reader.returns()));
    m_table.setIndexName(QStringLiteral("IX_DEFAULT"));
    // Returns are restored under the current client id. The callback moves the meter and balloon
    // and always returns true, so a running restore has no cancel.
    reader.restore(m_table, clientId(), [&](int restored) {
        shell().moveMeter(restored, std::max(1, reader.returns()));
        ProgressTick(100, restored);
        return true;
    });
    db.commit();
}

void TReturnEntryWindow::RunAgencyFileCommand(
    const std::function<TAgencyFileCommand(TQYDM& dm)>& family)
{
    // The run starts only from a window at rest, as the menu item is offered (a shortcut can
    // come while a return is being edited or another command runs).
    if (Busy() || !txForm().isActive() || txForm().state() != TableState::Browse)
        return;
    // A missing data module is reported by throwing EQyError, not by returning quietly.
    TQYDM* dm = dataModule();
    if (!dm)
        throw EQyError(QStringLiteral("The data module is not open"));
    const TAgencyFileCommand command = family(*dm);
    // The framed copy keeps every part of the command except chooseOptions, which it wraps. The
    // wrapper calls the original through a reference to the local command, which lives until
    // ::RunAgencyFileCommand returns.
    TAgencyFileCommand framed = command;
    framed.chooseOptions = [this, &command](const ReportableCounts& counts) {
        // When the user declines the options, focus goes back to the TIN control before false is
        // returned.
        if (command.chooseOptions(counts))
            return true;
        focusControl(Descriptor().screen.tinControl);
        return false;
    };
    ::RunAgencyFileCommand(*dm, ctx().CurrentClientId, txForm(), framed,
                           [this](const std::function<void(const TMagFileEvents&)>& write) {
                               // Each write the command performs runs inside the frame, which sets
                               // the busy activity and the meter.
                               runAgencyFileFrame(write);
                           });
}

void TReturnEntryWindow::runAgencyFileFrame(const std::function<void(const TMagFileEvents&)>& write)
{
    // The busy activity lasts until restore runs, either from the writer's closed event or from
    // the guard at exit.
    auto batch = begin(Activity::RunningBatch);
    bool restored = false;
    const auto restore = [this, &restored, &batch] {
        // std::exchange makes restore run once, even though both the closed event and the exit
        // guard call it.
        if (std::exchange(restored, true))
            return;
        batch.restore();
        shell().hideMeter();
        // An edit or insert the writer left open is cancelled, so the window returns to browse.
        if (txForm().state() == TableState::Edit || txForm().state() == TableState::Insert)
            txForm().cancel();
        UpdateToolbar();
    };
    const auto frame = qScopeGuard([this, &restore] {
        // The guard also runs during unwinding, so an exception from restore is swallowed here.
        // Focus still moves to the TIN control afterwards.
        try {
            restore();
        } catch (const std::exception&) {
            // The flag and the meter are back; the table keeps whatever state it has.
        }
        focusControl(Descriptor().screen.tinControl);
    });

    TMagFileEvents events;
    // The meter's range is the window's record count at the moment the file opens. The progress
    // event then moves it by the writer's done and total.
    events.opened = [this](const QString&) { shell().startMeter(RecordCount()); };
    events.progress = [this](int done, int total) { shell().moveMeter(done, total); };
    events.closed = restore;
    write(events);
}
