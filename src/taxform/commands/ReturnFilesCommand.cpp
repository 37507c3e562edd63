// The files of an entry window: File > Export, Print and Mail, Backup and Restore.

#include "ReturnFilesCommand.h"
#include "ReturnImportCommand.h"

#include "common/DialogRunner.h"
#include "common/TopMostDialogs.h"
#include "core/AppContext.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/TextFileWriter.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Database.h"
#include "forms/ReturnFiles.h"
#include "platform/WholeFile.h"
#include "shell/ExportOptionsDialog.h"
#include "shell/ImportProgressWindow.h"
#include "shell/MainWindow.h"
#include "taxform/FormOpeners.h"
#include "taxform/ReturnEntryWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSaveFile>
#include <QScopeGuard>

namespace {

// String-table id handed to LoadStr when the chosen backup file holds nothing to restore.
constexpr int FileIsEmptyText = 515;

// The question of Print and Mail and Backup.
QString WillBeWrittenText(const QString& formName, const QString& clientId, const QString& file,
                          const QString& folder)
{
    // Builds the question asked before Print and Mail and Backup write. The folder is shown with
    // the platform's separators. For example, form "1099", client "ACME", file "a.txt" and folder
    // "C:/X" give "1099 forms for client "ACME" will be written to", then the file spec, the
    // folder as C:\X, and "Okay to proceed?".
    return formName + QStringLiteral(" forms for client \"") + clientId +
           QStringLiteral("\" will be written to\r\n\r\nFile Spec: ") + file +
           QStringLiteral("\r\nIn Folder: ") + QDir::toNativeSeparators(folder) +
           QStringLiteral("\r\n\r\nOkay to proceed?");
}

// The folder of client backups, or the BACKUP folder when the remembered one is gone.
QString ClientBackupFolder()
{
    // Busy cursor for this lookup only; the guard puts the cursor back when the function returns.
    ScopedCursor hourglass;
    const QString remembered = ctx().prefs.ClientBackupDirectory;
    // Falls back when no folder was remembered or the path is no longer a directory. The
    // preference itself is not changed here; only backup() rewrites it, after a confirmed run.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return ctx().folders.BackupFolder;
}

} // namespace

// Every command checks this first. Only descriptors that carry a files section offer Export, Print
// and Mail, Backup and Restore; the others show the not-available message with the menu item's
// text.
bool TReturnFilesCommand::hasReturnFiles() const
{
    return m_window.Descriptor().files.has_value();
}

void TReturnFilesCommand::writeFile(TProgressOperation operation, const QString& path,
                                    TReturnFileOptions options, bool restrictAccess)
{
    // A closed table has nothing to write, so no file is made and no progress window appears.
    if (!table().isActive())
        return;
    // Written beside and put in the place of the earlier file only when whole: a full disk or a
    // cancel leaves last week's backup as it was, not a half file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ShowError(QStringLiteral("Unable to create ") + QDir::toNativeSeparators(path));
    // Files that hold full TINs are for the owner and the group only.
    if (restrictAccess)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    // The current row is remembered so that the guard can return the table to it after the writer
    // has walked every record.
    const QString bookmark = table().bookmark();
    // The guard calls enableControls until controlsDisabled reports false, so it also undoes any
    // extra disable the writer left behind.
    table().disableControls();
    ScopedCursor starting(Qt::BusyCursor);
    TRollForwardAvi& progress = TRollForwardAvi::instance();
    progress.SetOperation(operation);
    if (operation == TProgressOperation::Export)
        progress.setWindowTitle(QStringLiteral("Exporting..."));
    // The total counts every record, exported and excluded alike, which is why the guard sets the
    // parts complete to their sum.
    progress.SetTotalParts(table().recordCount());
    progress.SetDoneCount(0);
    progress.SetExcludedCount(0);
    progress.show();
    // Lets the progress window paint before the write takes over the event loop.
    QCoreApplication::processEvents();
    TReturnFileCounts counts;
    bool written = false;
    // Runs on a normal return, a cancel and an exception alike. An unfinished file is dropped with
    // cancelWriting, so whatever was at path stays. Then the counters, the controls, the row, the
    // cursor and the window are put back, in that order.
    const auto end = qScopeGuard([&] {
        if (!written)
            file.cancelWriting();
        // The walk steps before each return: the bar shows the last one done too.
        progress.SetPartsComplete(counts.exported + counts.excluded);
        progress.SetDoneCount(counts.exported);
        progress.SetExcludedCount(counts.excluded);
        while (table().controlsDisabled())
            table().enableControls();
        // The bookmark is used only while its row still exists.
        if (!bookmark.isEmpty() && table().bookmarkValid(bookmark))
            table().gotoBookmark(bookmark);
        starting.restore();
        // A failed write is reported by its error alone, never as a success first.
        if (progress.isVisible() && written)
            progress.ShowResult();
        else
            progress.hide();
    });
    // The writer calls this with its running export count. Pumping events lets the progress
    // window's Cancel be pressed, and returning false stops the writer.
    options.step = [&progress, &counts](int exported) {
        progress.SetPartsComplete(exported);
        QCoreApplication::processEvents();
        counts.exported = exported;
        return !progress.Cancelled();
    };
    // Replaces the partial tallies that step kept with the writer's final counts, which include
    // the excluded and cancelled results.
    counts = WriteReturnFile(table(), file, options);
    // written stays false, so the guard discards the partial file and only hides the progress
    // window.
    if (counts.cancelled)
        return;
    // The last lines may wait in the file's buffer: a full disk shows when they go out.
    if (!CommitWholeFile(file))
        throw EQyError(QStringLiteral("Unable to write record. Disk may be full"));
    // Only past this point may the guard show the result; any exception thrown earlier skips it.
    written = true;
}

void TReturnFilesCommand::exportReturns()
{
    if (!hasReturnFiles()) {
        ShowNotAvailable(m_window.MenuItem(QStringLiteral("muMainFileExport"))->text());
        return;
    }
    if (!table().isActive())
        return;
    // The guard deletes the dialog when this method returns, so each Export opens a fresh one even
    // though the window is its parent.
    auto* dialog = new TfmExportOptions(&m_window);
    const auto free = qScopeGuard([dialog] { delete dialog; });
    dialog->setWindowIcon(m_window.windowIcon());
    dialog->SetTitle(m_window.windowTitle());
    // The default name joins the year name, client id and form name with spaces, e.g. "TY", "ACME"
    // and "1099" give "TY ACME 1099".
    dialog->SetFileName(AppContext::yearName() + QLatin1Char(' ') + ctx().CurrentClientId +
                        QLatin1Char(' ') + m_window.formName());
    dialog->SetExportFolder(ctx().folders.ExportFolder);
    dialog->IncludeVoids()->setEnabled(true);
    dialog->IncludeHeader()->setChecked(true);
    // hasReturnFiles above proved that files holds a value.
    const TReturnFiles& files = *m_window.Descriptor().files;
    for (const QString& field : files.exportAvailable)
        dialog->SrcList()->addItem(field);
    for (const QString& field : files.exportChosen)
        dialog->DstList()->addItem(field);
    // Runs for each export started from the dialog, possibly several before it closes. Each run
    // writes its own file with default permissions.
    dialog->SetExportHandler([this](TfmExportOptions& chooser, const QString& fileName,
                                    const QStringList& fields, bool withHeader) {
        TReturnFileOptions options;
        options.kind = TReturnFileKind::Export;
        options.fields = fields;
        options.header = withHeader;
        options.includeVoids = chooser.IncludeVoids()->isChecked();
        options.clientId = ctx().CurrentClientId;
        writeFile(TProgressOperation::Export, fileName, options, false);
    });
    runDialog(*dialog);
}

QStringList TReturnFilesCommand::printAndMailFilerHeader() const
{
    // Thirteen fixed filer columns. printAndMailFilerValues must build its values in the same
    // order.
    QStringList header{QStringLiteral("FormType"),       QStringLiteral("FilerName1"),
                       QStringLiteral("FilerName2"),     QStringLiteral("FilerStreet1"),
                       QStringLiteral("FilerStreet2"),   QStringLiteral("FilerForeign"),
                       QStringLiteral("FilerStreet3"),   QStringLiteral("FilerCity"),
                       QStringLiteral("FilerState"),     QStringLiteral("FilerZip"),
                       QStringLiteral("FilerZipExt"),    QStringLiteral("FilerTelephone"),
                       QStringLiteral("FilerTaxpayerID")};
    // Only client fields with a print-and-mail column name are added. The values loop walks the
    // same list with the same test, so headers and values stay aligned.
    for (const TClientFieldBox& field : m_window.Descriptor().traits.clientFields)
        if (!field.printAndMailColumn.isEmpty())
            header << field.printAndMailColumn;
    return header;
}

QStringList TReturnFilesCommand::printAndMailFilerValues() const
{
    Table& client = m_window.ClientRow();
    // Upper-cases the client's name and address fields; the telephone, TIN and extra fields keep
    // their case.
    const auto text = [&client](const char* field) {
        return client.fieldByName(QString::fromLatin1(field)).asString().toUpper();
    };
    QString telephone;
    // With neither source available, the telephone stays empty, yet the column is still written so
    // the count matches the header.
    if (m_window.Descriptor().traits.telephoneForQuestions)
        telephone = client.fieldByName(QStringLiteral("TelephoneForQuestions")).asString();
    else if (TQYDM* dm = m_window.dataModule())
        telephone = dm->FilerTelephoneLine(true);
    QStringList values{m_window.formName(),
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
    for (const TClientFieldBox& field : m_window.Descriptor().traits.clientFields)
        if (!field.printAndMailColumn.isEmpty())
            values << client.fieldByName(field.field).asString();
    return values;
}

void TReturnFilesCommand::printAndMail()
{
    if (!hasReturnFiles()) {
        ShowNotAvailable(m_window.MenuItem(QStringLiteral("muMainFilePrintandMail"))->text());
        return;
    }
    // The name is the padded type code, an underscore, the customer key and ".txt". It does not
    // change between runs, so each run replaces the previous file in the folder.
    const QString fileName = m_window.Descriptor().paddedTypeCode() + QLatin1Char('_') +
                             PrintMailCustomerKey + QStringLiteral(".txt");
    const QString folder = ctx().folders.PMailFolder;
    // Any answer but Yes ends the command before the folder or the file is created.
    if (MessageBoxTopmost(
            WillBeWrittenText(m_window.formName(), ctx().CurrentClientId, fileName, folder),
            QStringLiteral("Create Print and Mail File"), 4, 2, 4) != IDYES)
        return;
    QStringList fields = m_window.Descriptor().files->printAndMail;
    // The main window's export field list is set to the columns of this file.
    if (TqyMain* main = m_window.mainWindow())
        main->ExportFields() = fields;
    TReturnFileOptions options;
    options.kind = TReturnFileKind::PrintAndMail;
    options.fields = fields;
    options.header = true;
    options.suppressZero = ctx().prefs.SuppressZero;
    options.filerHeader = printAndMailFilerHeader();
    options.filerValues = printAndMailFilerValues();
    // mkpath creates the folder and its parents when missing and succeeds when they already exist.
    QDir().mkpath(folder);
    writeFile(TProgressOperation::PrintMailFile, QDir(folder).filePath(fileName), options, true);
}

void TReturnFilesCommand::backup()
{
    if (!hasReturnFiles()) {
        ShowNotAvailable(m_window.MenuItem(QStringLiteral("muMainFileBackup"))->text());
        return;
    }
    const QString start = ClientBackupFolder();
    TTopMost<QFileDialog> select(&m_window);
    select.setObjectName(QStringLiteral("SelectBackupFolderDialog"));
    select.setWindowTitle(QStringLiteral("Select the folder for this backup"));
    select.setFileMode(QFileDialog::Directory);
    select.setOption(QFileDialog::ShowDirsOnly);
    select.setDirectory(start);
    // A cancelled dialog or an empty selection ends the command with nothing written.
    if (runDialog(select) != QDialog::Accepted || select.selectedFiles().isEmpty())
        return;
    const QString folder = select.selectedFiles().constFirst();
    // Prefix, form name, a dot and the padded type code. The type code is the extension that
    // Restore filters on and uses as its default suffix.
    const QString fileName = ClientFilePrefix + m_window.formName() + QLatin1Char('.') +
                             m_window.Descriptor().paddedTypeCode();
    if (MessageBoxTopmost(
            WillBeWrittenText(m_window.formName(), ctx().CurrentClientId, fileName, folder),
            QStringLiteral("Create Client Backup File"), 4, 2, 4) != IDYES)
        return;
    // Remembered only after the user confirms, so a cancelled backup leaves the start folder of
    // the next Backup or Restore unchanged.
    ctx().prefs.ClientBackupDirectory = folder;
    const QStringList columns = BackupColumns(table(), m_window.Descriptor());
    if (TqyMain* main = m_window.mainWindow())
        main->ExportFields() = columns;
    TReturnFileOptions options;
    options.kind = TReturnFileKind::Backup;
    options.fields = columns;
    writeFile(TProgressOperation::ClientBackup, QDir(folder).filePath(fileName), options, true);
}

void TReturnFilesCommand::restore()
{
    if (!hasReturnFiles()) {
        ShowNotAvailable(m_window.MenuItem(QStringLiteral("muMainFileRestore"))->text());
        return;
    }
    // Restore starts only when the table is open and in browse state, not while a row is being
    // edited.
    if (!table().isActive() || table().state() != TableState::Browse)
        return;
    const QString start = ClientBackupFolder();
    const QString code = m_window.Descriptor().paddedTypeCode();
    TTopMostOpenDialog open(&m_window);
    open.setObjectName(QStringLiteral("RestoreDialog"));
    // With form "1099", code "05" and year name "TY", the filter reads "1099 Backup files (*.05)
    // (TY*.05)".
    open.setNameFilters({m_window.formName() + QStringLiteral(" Backup files (*.") + code +
                         QStringLiteral(") (") + AppContext::yearName() + QStringLiteral("*.") +
                         code + QLatin1Char(')')});
    const QString title = QStringLiteral("Restore ") + m_window.formName() +
                          QStringLiteral(" Backup for Client \"") + m_window.clientId() +
                          QLatin1Char('"');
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
        ScopedCursor hourglass;
        // load throws EBackupRestoreRefused when the file is empty or a line is refused, before
        // the table is touched.
        reader.load(file, table());
    } catch (const EBackupRestoreRefused& refused) {
        if (refused.empty())
            ShowError(QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\n") +
                      LoadStr(FileIsEmptyText));
        ShowError(QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\nLine ") +
                  QString::number(refused.line()) + QStringLiteral(": ") + refused.message());
    }
    // The count the user confirms comes from the loaded reader, not from the file's size.
    if (!ConfirmRestore(QStringLiteral("The selected file,\r\n\r\n") +
                        QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\ncontains ") +
                        QString::number(reader.returns()) + QStringLiteral(" return(s).")))
        return;
    bool erase = false;
    // The erase question is asked only when rows exist. Cancel ends the command, Yes erases first,
    // and No adds the backup's returns to those already there.
    if (!table().isEmpty()) {
        const int answer = MessageBoxTopmost(
            QStringLiteral("Do you want to erase the existing returns prior to restoring?"), title,
            5, 3, 4);
        if (answer == IDCANCEL)
            return;
        erase = answer == IDYES;
    }
    // The index in use is saved; endImport gets it back after the restore has switched to
    // IX_DEFAULT.
    const QString order = table().indexName();
    m_window.shell().showProgressBalloon(QStringLiteral("Restoring..."), QFileInfo(path).fileName(),
                                         100, reader.returns());
    ScopedCursor hourglass;
    auto importing = m_window.begin(TTaxChild::Activity::Importing);
    table().disableControls();
    // Runs on success and on exception: it hides the meter, ends the importing activity, restores
    // the cursor and calls endImport with the saved index.
    const auto restore = qScopeGuard([&] {
        m_window.shell().hideMeter();
        importing.restore();
        hourglass.restore();
        TReturnImportCommand(m_window).endImport(order);
    });
    Database& db = table().database();
    // The erasing and the restoring are one transaction: all of it or none.
    db.startTransaction();
    if (erase) {
        EraseEveryReturn(table());
        table().refresh();
    }
    // std::max keeps the meter's total at one or more, e.g. a backup reporting 0 returns still
    // gets a meter of 1.
    m_window.shell().startMeter(std::max(1, reader.returns()));
    table().setIndexName(QStringLiteral("IX_DEFAULT"));
    // The callback always returns true, so the restore is never stopped from here.
    reader.restore(table(), m_window.clientId(), [&](int restored) {
        m_window.shell().moveMeter(restored, std::max(1, reader.returns()));
        m_window.ProgressTick(100, restored);
        return true;
    });
    db.commit();
}

Table& TReturnFilesCommand::table() const
{
    // Every command of this class works on the window's txForm.
    return m_window.txForm();
}
