/*
 * Main-module menu commands for transmittal files, bound by InstallTransmittalTools to the main
 * window's actions by handler name. Folder items are refreshed each time their menus open, and
 * items that share a handler name are bound again by their caption. Each command picks a file or
 * folder through top-most dialogs, then copies a folder path, renames a transmittal, opens a
 * viewer for IRSTAX or W2REPORT files, copies a folder and opens an agency page, or opens the Form
 * 4804 viewer. Other commands write a BULKTIN request behind the main window's meter or process a
 * BULKTIN response, possibly from a zip. EAbort is rethrown wherever errors are caught so
 * cancellation reaches the command runner.
 */
#include "TransmittalTools.h"

#include "efile/SsaCorrectionReporting.h"
#include "efile/SsaElectronicReporting.h"

#include "BulkTinResultsWindow.h"
#include "IrsTaxViewerWindow.h"
#include "common/AgencyPages.h"
#include "common/DialogRunner.h"
#include "common/TopMostDialogs.h"
#include "common/WebLink.h"
#include "controls/Meter.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "efile/IrsFileWriter.h"
#include "irstools/BulkTinRequest.h"
#include "irstools/BulkTinResponse.h"
#include "irstools/ResponseZip.h"
#include "irstools/TransmittalFolders.h"
#include "shell/Hints.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QTreeView>
#include <QUrl>

namespace {

// Pairs a transmittal kind with the handler name of its copy-path menu action.
struct PathItem
{
    TransmittalKind kind;
    const char* handler;
};
const PathItem PathItems[] = {
    {TransmittalKind::IrsTax, "muMainModuleCopyPathIRSClick"},
    {TransmittalKind::W2Report, "muMainModuleCopyPathW2Click"},
    {TransmittalKind::W2cReport, "muMainModuleCopyPathW2CClick"},
    {TransmittalKind::BulkTin, "muMainModuleCopyPathBulkTinClick"},
};

// One rename command: the file filter as caption and pattern pairs, the dialog title, the prompt,
// and whether the new name is uppercased.
struct RenameItem
{
    TransmittalKind kind;
    const char* filter;
    const char* title;
    const char* prompt;
    bool upperCase;
};
const RenameItem RenameIrsTax = {
    TransmittalKind::IrsTax, "IRSTAX (Pub. 1220 compliant)|IRSTAX|All files (*.*)|*.*",
    "Locate the IRSTAX file to be renamed...", "Enter the IRS FILE NAME:", true};
const RenameItem RenameW2Report = {
    TransmittalKind::W2Report, "W2REPORT (EFW2 compliant)|W2REPORT|All files (*.*)|*.*",
    "Locate the W2REPORT file to be renamed...", "Enter the WAGE FILE IDENTIFIER (WFID):", true};
const RenameItem RenameW2cReport = {
    TransmittalKind::W2cReport, "W2REPORT (EFW2C compliant)|W2REPORT|All files (*.*)|*.*",
    "Locate the W2REPORT file to be renamed...", "Enter the WAGE FILE IDENTIFIER (WFID):", true};
const RenameItem RenameBulkTin = {
    TransmittalKind::BulkTin,
    "BULKTIN (Pub. 2108A compliant)|BULKTIN.TXT|Text files (*.txt)|*.txt|All files (*.*)|*.*",
    "Locate the BULKTIN transmittal to be renamed...", "Enter the TRACKING number:", false};

QAction* action(TqyMain& main, const char* handler)
{
    // Null when the main window has no action of that name; every caller checks before use.
    return main.menuAction(QLatin1String(handler));
}

// A filter of the form "caption|patterns|caption|patterns" as the file dialogs take it.
QStringList nameFilters(const QString& filter)
{
    // Pairs with no pattern part are dropped. Semicolons become spaces and *.* becomes *, so "All
    // files (*.*)|*.*" yields "All files (*.*) (*)" and "BULKTIN Results|*.TXT.*.TXT;*.TXT.*.ZIP"
    // yields "BULKTIN Results (*.TXT.*.TXT *.TXT.*.ZIP)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters << parts.at(i) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

// The file the user picks (it must exist); empty when cancelled.
QString chooseFile(QWidget* parent, const QString& title, const QString& filter,
                   const QString& startFolder)
{
    TTopMostOpenDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setNameFilters(nameFilters(filter));
    dialog.setDirectory(startFolder);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.resize(820, 480);
    if (!dialog.execute() || dialog.selectedFiles().isEmpty())
        return QString();
    const QString file = dialog.selectedFiles().constFirst();
    // A choice that is not a regular file is treated like a cancel.
    return QFileInfo(file).isFile() ? file : QString();
}

QString chooseFolder(QWidget* parent, const QString& title, const QString& startFolder)
{
    TTopMostOpenDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(startFolder);
    dialog.resize(820, 480);
    if (!dialog.execute() || dialog.selectedFiles().isEmpty())
        return QString();
    const QString folder = dialog.selectedFiles().constFirst();
    // A chosen folder comes back cleaned, for example with redundant separators removed; anything
    // that is not a directory gives an empty result.
    return QFileInfo(folder).isDir() ? QDir::cleanPath(folder) : QString();
}

void showClientManagementWhenIdle(TqyMain& main)
{
    // Client management is opened only when no tax form windows are open.
    if (main.taxFormWindows().isEmpty())
        if (QAction* clients = action(main, "muMainModuleClientManagementClick"))
            clients->trigger();
}

} // namespace

TransmittalToolsHooks& transmittalToolsHooks()
{
    // One function-local instance shared by every caller and created on first use; its
    // editingTaxForm callback is tested before use because it may be empty.
    static TransmittalToolsHooks hooks;
    return hooks;
}

namespace TransmittalTools {

void RefreshFolders(TqyMain& main)
{
    // Each path item shows its folder as a hint, keeps it in its data for CopyPath, and is enabled
    // only when that kind's transmittal file exists in the folder.
    for (const PathItem& item : PathItems) {
        QAction* path = action(main, item.handler);
        if (!path)
            continue;
        const QString folder = ReadTransmittalFolder(item.kind);
        SetHint(path, QDir::toNativeSeparators(folder));
        path->setData(folder);
        path->setEnabled(QFileInfo::exists(
            QDir(folder).filePath(QLatin1String(TransmittalInfoOf(item.kind).fileName))));
    }
}

void CopyPath(TqyMain& main, int kind)
{
    for (const PathItem& item : PathItems) {
        // Every item whose kind matches is copied and announced; kinds with no item do nothing.
        if (int(item.kind) != kind)
            continue;
        // The folder last read into the item; read now when the menu has not shown it yet.
        QAction* path = action(main, item.handler);
        QString folder = path ? path->data().toString() : QString();
        if (folder.isEmpty())
            folder = ReadTransmittalFolder(item.kind);
        folder = QDir::toNativeSeparators(folder);
        main.CopyTextToClipboard(folder);
        ctx().shell().showBalloon(QStringLiteral("Copied to Clipboard"), folder);
    }
}

void ViewIrsTaxFilers(TqyMain& main)
{
    RefreshFolders(main);
    const QString file = chooseFile(&main, QStringLiteral("Locate Transmittal IRSTAX"),
                                    QStringLiteral("IRS Transmittal (\"IRSTAX\")|IRSTAX"),
                                    ReadTransmittalFolder(TransmittalKind::IrsTax));
    if (file.isEmpty())
        return;
    // The name is compared trimmed and in upper case, so a file named "irstax" passes.
    const QString name = QFileInfo(file).fileName().trimmed().toUpper();
    if (name != QLatin1String("IRSTAX"))
        ShowError(QFileInfo(file).fileName() + QStringLiteral(" is not an \"IRSTAX\" transmittal"));
    TMagBase writer;
    // The guard closes the view-only file on every exit, including exceptions thrown while it
    // opens.
    auto closing = qScopeGuard([&writer] { writer.CloseFile(); });
    writer.SetViewOnly(true);
    writer.SetFolder(QFileInfo(file).absolutePath());
    writer.Open();
}

void ViewW2ReportFilers(TqyMain& main, int kind)
{
    RefreshFolders(main);
    // The W-2 and W-2c files share their name; the item tells which layout to read.
    const bool corrected = kind == int(TransmittalKind::W2cReport);
    const QString form = corrected ? QStringLiteral("W2C") : QStringLiteral("W2");
    const QString file = chooseFile(
        &main, QStringLiteral("Locate (%1) Transmittal W2REPORT").arg(form),
        QStringLiteral("%1 Transmittal (\"W2REPORT\")|W2REPORT").arg(form),
        ReadTransmittalFolder(corrected ? TransmittalKind::W2cReport : TransmittalKind::W2Report));
    if (file.isEmpty())
        return;
    if (QFileInfo(file).fileName().trimmed().toUpper() != QLatin1String("W2REPORT"))
        ShowError(QFileInfo(file).fileName() +
                  QStringLiteral(" is not a \"W2REPORT\" transmittal"));
    if (corrected)
        ViewW2cReportEmployers(QFileInfo(file).absolutePath());
    else
        ViewW2ReportEmployers(QFileInfo(file).absolutePath());
}

void RenameTransmittal(TqyMain& main, int kind)
{
    // Any kind other than BULKTIN, W-2 or W-2c uses the IRSTAX item.
    const RenameItem& item = kind == int(TransmittalKind::BulkTin)     ? RenameBulkTin
                             : kind == int(TransmittalKind::W2Report)  ? RenameW2Report
                             : kind == int(TransmittalKind::W2cReport) ? RenameW2cReport
                                                                       : RenameIrsTax;
    const QString file = chooseFile(&main, QLatin1String(item.title), QLatin1String(item.filter),
                                    ExistingTransmittalFolder(item.kind));
    if (file.isEmpty())
        return;
    const QFileInfo chosen(file);
    InputPrompt prompt;
    prompt.caption = QStringLiteral("Rename ") + chosen.fileName();
    prompt.label = QLatin1String(item.prompt);
    // The answer starts as the current file name and receives what the user enters.
    QString answer = chosen.fileName();
    if (!prompter().input(prompt, answer))
        return;
    // The entry is trimmed, uppercased for the IRS and W-2 items, and an empty entry renames
    // nothing.
    answer = answer.trimmed();
    if (item.upperCase)
        answer = answer.toUpper();
    if (answer.isEmpty())
        return;
    QString renamed;
    // EAbort is rethrown so a cancelled rename ends the command; other errors are shown, and an
    // empty result skips the success message.
    try {
        renamed = ::RenameTransmittal(file, answer);
    } catch (const EAbort&) {
        throw;
    } catch (const EQyError& error) {
        ShowError(error.message());
    }
    if (renamed.isEmpty())
        return;
    MessageBoxTopmost(chosen.fileName() + QStringLiteral(" renamed to ") + answer,
                      QStringLiteral("Success"), 1, 0, 2);
}

void OpenAgencyPage(TqyMain& main, const QString& page, int kind)
{
    // The folder ends with a separator. For W-2 the first "SSA_W2" segment is cut out, so
    // "C:\Data\SSA_W2\" becomes "C:\Data\".
    QString folder =
        QDir::toNativeSeparators(ReadTransmittalFolder(TransmittalKind(kind))) + QDir::separator();
    // The SSA site takes the wage files from the folder above SSA_W2.
    if (TransmittalKind(kind) == TransmittalKind::W2Report) {
        const QString ssa = QStringLiteral("SSA_W2") + QDir::separator();
        const qsizetype at = folder.indexOf(ssa);
        if (at >= 0)
            folder.remove(at, ssa.size());
    }
    main.CopyTextToClipboard(folder);
    OpenAddress(QUrl(page));
}

void PrepareLaser()
{
    // Yes queues the fonts for download and No takes them off the queue; either way the choice is
    // stored in SoftFontsPending and confirmed.
    const bool queue = MessageBoxTopmost(QStringLiteral("Do you want to queue ZORV fonts for "
                                                        "downloading?"),
                                         QStringLiteral("Initialize Laser"), 4, 0, 4) == IDYES;
    ctx().SoftFontsPending = queue;
    MessageBoxTopmost(queue ? QStringLiteral("ZORV fonts have been queued for downloading.")
                            : QStringLiteral("ZORV fonts have been removed from the download "
                                             "queue."),
                      QStringLiteral("Initialize Laser"), 1, 0, 2);
}

void CreateBulkTin(TqyMain& main, TQYDM& dataModule)
{
    const QString folder = chooseFolder(&main, QStringLiteral("Select a folder for BULKTIN.txt"),
                                        ExistingTransmittalFolder(TransmittalKind::BulkTin));
    if (folder.isEmpty())
        return;
    // Pending events run before the meter is shown, so the closed folder dialog has a chance to
    // repaint away.
    QCoreApplication::processEvents();
    TNeatoMeter* meter = main.Meter();
    const auto resetMeter = [meter] {
        meter->setVisible(false);
        meter->setTotal(0);
        meter->setCompleted(0);
    };
    // The guard hides and zeroes the meter on every exit; resetMeter is also called directly once
    // writing is done.
    auto hideMeter = qScopeGuard(resetMeter);
    TBulkTinRequestWriter writer(dataModule.CurrentYear());
    int done = 0;
    // The writer reports its total before writing; the meter appears only when there is something
    // to count.
    writer.onCounted = [meter](int total) {
        meter->setTotal(total);
        meter->setCompleted(0);
        meter->setVisible(total > 0);
    };
    writer.onLineWritten = [meter, &done] {
        // The test is the same as done <= total, so the meter never passes the total: with a total
        // of 3, a fourth line leaves it at 3. Events run every 500 lines.
        if (++done < meter->total() || done == meter->total())
            meter->setCompleted(done);
        if (done % 500 == 0)
            QCoreApplication::processEvents();
    };
    TBulkTinRequestResult result;
    // EAbort is rethrown so cancellation ends the command; other errors are shown.
    try {
        result = writer.write(folder);
    } catch (const EAbort&) {
        throw;
    } catch (const EQyError& error) {
        ShowError(error.message());
    }
    // The folder is stored as the BULKTIN folder after the write attempt, then the meter is
    // cleared.
    WriteTransmittalFolder(TransmittalKind::BulkTin, folder);
    resetMeter();
    // With no lines written, only a balloon is shown and no message box.
    if (result.lines == 0) {
        ctx().shell().showBalloon(QStringLiteral("Create BULKTIN Transmittal"),
                                  QStringLiteral("There are no TINs to be tested"));
        return;
    }
    QString text = QStringLiteral("A BULKTIN transmittal file has been written to folder\r\n\r\n") +
                   QDir::toNativeSeparators(folder);
    // A request holds at most 100,000 TINs; the rest wait for the next request.
    if (result.leftOut > 0)
        text += QStringLiteral("\r\n\r\n") + QLocale(QLocale::English).toString(result.leftOut) +
                QStringLiteral(" further returns were left out: a request holds at most "
                               "100,000 TINs. Create another transmittal after this one has "
                               "been answered.");
    MessageBoxTopmost(text,
                      QStringLiteral("Total TINs to be tested = ") + QString::number(result.lines),
                      1, 0, 2);
}

void ProcessBulkTinResponse(TqyMain& main, TQYDM& dataModule)
{
    // A tax form still being edited stops the command: its sub-window is activated and raised, the
    // user is asked to post it, and EAbort ends the command.
    if (transmittalToolsHooks().editingTaxForm) {
        const auto [window, formName] = transmittalToolsHooks().editingTaxForm();
        if (window) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                main.mdiArea()->setActiveSubWindow(sub);
            window->raise();
            MessageBoxTopmost(QStringLiteral("Please post your changes to form ") + formName +
                                  QStringLiteral(" before continuing."),
                              QStringLiteral("BULKTIN Response Processing"), 1, 0, 3);
            throw EAbort();
        }
    }
    const QString chosen = chooseFile(&main, QStringLiteral("Locate the response file..."),
                                      QStringLiteral("BULKTIN Results|*.TXT.*.TXT;*.TXT.*.ZIP"),
                                      ExistingTransmittalFolder(TransmittalKind::BulkTin));
    if (chosen.isEmpty())
        return;
    QString responseFile = chosen;
    if (QFileInfo(chosen).suffix().toUpper() == QLatin1String("ZIP")) {
        // The hourglass is optional so the replace question can end it early and show the normal
        // cursor while the user answers.
        std::optional<ScopedCursor> hourglass(std::in_place);
        const TResponseZipResult zip = ExtractBulkTinResponse(
            chosen, ctx().prefs.DatabasePassword, [&hourglass](const QString& existing) {
                hourglass.reset();
                return MessageBoxTopmost(QDir::toNativeSeparators(existing) +
                                             QStringLiteral(" already exists.\r\n\r\nReplace it "
                                                            "with the file of the archive?"),
                                         QStringLiteral("BULKTIN Response Processing"), 4, 2,
                                         4) == IDYES;
            });
        hourglass.reset();
        // A failed extraction with no error text is treated as a cancel; one with text is shown as
        // an error.
        if (!zip.extracted) {
            if (zip.error.isEmpty())
                throw EAbort();
            ShowError(zip.error);
        }
        responseFile = zip.textFile;
    }
    QString readError;
    // Read errors, an empty file and a failed content check are each reported through ShowError;
    // the check runs under an hourglass.
    const QStringList lines = ReadBulkTinResponseLines(responseFile, &readError);
    if (!readError.isEmpty())
        ShowError(readError);
    if (lines.isEmpty())
        ShowError(QStringLiteral("'") + QFileInfo(chosen).fileName() +
                  QStringLiteral("' is empty"));
    QString failure;
    {
        ScopedCursor hourglass;
        failure = CheckBulkTinResponse(lines, chosen);
    }
    if (!failure.isEmpty())
        ShowError(failure);
    {
        // The report window gets the chosen name, which may be the zip, and the extracted text
        // file, and runs modally in its own scope before client management may open.
        TfmBulkTINReport window(dataModule, &main, &main);
        window.SetChosenFileName(chosen);
        window.LoadResponseFile(responseFile);
        runDialog(window);
    }
    showClientManagementWhenIdle(main);
}

void ShowForm4804(TqyMain& main, TQYDM& dataModule)
{
    // The viewer belongs to the main window that opened it; a second use brings it forward.
    if (auto* viewer = main.findChild<TMagViewer*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A viewer that is already a direct child of the main window is brought forward instead of
        // creating another.
        viewer->show();
        viewer->raise();
        viewer->activateWindow();
        return;
    }
    const Preferences& prefs = ctx().prefs;
    const QChar kind = prefs.PrinterKind();
    // The printer kind picks the form printer: 'D' the dot-matrix form, 'L' the laser form,
    // anything else the GDI form.
    const QString printer = kind == QLatin1Char('D')   ? prefs.DotForm
                            : kind == QLatin1Char('L') ? prefs.LaserForm
                                                       : prefs.GDIForm;
    ScopedCursor hourglass;
    ShowMagViewer(dataModule, printer, QDir::currentPath(), &main);
}

} // namespace TransmittalTools

void InstallTransmittalTools(TqyMain& main, TQYDM& dm)
{
    using namespace TransmittalTools;
    if (auto* module = main.findChild<QMenu*>(QStringLiteral("muMainModule")))
        QObject::connect(module, &QMenu::aboutToShow, &main, [&main, &dm] {
            const Preferences& prefs = ctx().prefs;
            if (QAction* laser = action(main, "muMainModulePrepareLaserClick")) {
                laser->setCheckable(true);
                laser->setEnabled(prefs.PrinterKind() == QLatin1Char('L') && prefs.AutoDownload);
                laser->setChecked(laser->isEnabled() && !ctx().SoftFontsPending);
            }
            if (QAction* create = action(main, "muMainModuleCreateBULKTINClick"))
                create->setEnabled(dm.isConnected());
        });
    // The copy-path and view-filers submenus refresh every folder item each time they open.
    for (const char* submenu : {"muMainModuleCopyPath", "muMainModuleViewFilers"})
        if (auto* menu = main.findChild<QMenu*>(QLatin1String(submenu)))
            QObject::connect(menu, &QMenu::aboutToShow, &main,
                             [&main] { runCommand([&main] { RefreshFolders(main); }); });
    for (const PathItem& item : PathItems)
        main.setCommand(QLatin1String(item.handler),
                        [&main, kind = int(item.kind)] { CopyPath(main, kind); });
    main.setCommand(QStringLiteral("muMainModuleViewIRSClick"),
                    [&main] { ViewIrsTaxFilers(main); });
    main.setCommand(QStringLiteral("muMainModuleRenameIRSTAXClick"),
                    [&main] { RenameTransmittal(main, int(TransmittalKind::IrsTax)); });
    main.setCommand(QStringLiteral("muMainModuleViewW2Click"),
                    [&main] { ViewW2ReportFilers(main, int(TransmittalKind::W2Report)); });
    main.setCommand(QStringLiteral("muMainModuleViewW2CClick"),
                    [&main] { ViewW2ReportFilers(main, int(TransmittalKind::W2cReport)); });
    // The W-2 and W-2c items share their handler's name; the caption tells them apart.
    for (QAction* rename :
         main.findChildren<QAction*>(QStringLiteral("muMainModuleRenameW2REPORTClick"))) {
        const int kind =
            int(rename->text().contains(QLatin1String("W2C")) ? TransmittalKind::W2cReport
                                                              : TransmittalKind::W2Report);
        // All existing connections of the item's triggered signal are dropped before it is bound
        // to the rename for its own kind, so only that binding runs.
        QObject::disconnect(rename, &QAction::triggered, nullptr, nullptr);
        QObject::connect(rename, &QAction::triggered, &main, [&main, kind] {
            runCommand([&main, kind] { RenameTransmittal(main, kind); });
        });
    }
    main.setCommand(QStringLiteral("muMainModuleRenameBULKTINClick"),
                    [&main] { RenameTransmittal(main, int(TransmittalKind::BulkTin)); });
    main.setCommand(QStringLiteral("muMainModuleIRSFIREClick"), [&main] {
        OpenAgencyPage(main, AgencyPages::IrsFire(), int(TransmittalKind::IrsTax));
    });
    // The test-system item shares its handler's name with the production item; it is told
    // apart by its caption.
    for (QAction* fire : main.findChildren<QAction*>(QStringLiteral("muMainModuleIRSFIREClick")))
        if (fire->text().contains(QLatin1String("TEST"))) {
            // All existing connections of the test item's triggered signal are dropped, then it is
            // bound to the test page instead of the production page.
            QObject::disconnect(fire, &QAction::triggered, nullptr, nullptr);
            QObject::connect(fire, &QAction::triggered, &main, [&main] {
                runCommand([&main] {
                    OpenAgencyPage(main, AgencyPages::IrsFireTest(), int(TransmittalKind::IrsTax));
                });
            });
        }
    main.setCommand(QStringLiteral("muMainModuleSSABSOClick"), [&main] {
        OpenAgencyPage(main, AgencyPages::SsaBso(), int(TransmittalKind::W2Report));
    });
    // The 4804 command reuses an open viewer, found as a direct child of the main window.
    main.setCommand(QStringLiteral("muMainModuleMagTransmittalsClick"),
                    [&main, &dm] { ShowForm4804(main, dm); });
    main.setCommand(QStringLiteral("muMainModulePrepareLaserClick"), [] { PrepareLaser(); });
    main.setCommand(QStringLiteral("muMainModuleCreateBULKTINClick"),
                    [&main, &dm] { CreateBulkTin(main, dm); });
    main.setCommand(QStringLiteral("muMainModuleProcessBULKTINResponseClick"),
                    [&main, &dm] { ProcessBulkTinResponse(main, dm); });
    main.setCommand(QStringLiteral("muMainModuleIRSEServicesClick"), [&main] {
        OpenAgencyPage(main, AgencyPages::IrsTinMatching(), int(TransmittalKind::BulkTin));
    });
}
