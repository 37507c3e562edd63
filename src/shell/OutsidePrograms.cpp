/*
 * Registers the main window's commands that move or locate database files and that start helper
 * programs outside this one. InstallOutsidePrograms binds each command to a handler name through
 * setCommand, and the handlers share the context's stored program paths and database file paths.
 * Every database location chosen is written both to the context and to DBLOC.INI, so it lasts
 * beyond this run. A re-allocation always ends in restartWithDatabase, which saves all settings
 * and then calls the window's endProgram.
 */
#include "OutsidePrograms.h"

#include "MainWindow.h"
#include "common/TopMostDialogs.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "datastore/DatabaseRelocation.h"
#include "db/Database.h"
#include "irstools/TransmittalFolders.h"
#include "platform/OutsideProgram.h"
#include "platform/ProgramFolder.h"
#include "platform/Sound.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QSqlQuery>

namespace OutsidePrograms {

namespace {

QString year()
{
    // Takes the characters from index 2 of the year name, at most four, for the short year shown
    // in captions and errors.
    return AppContext::yearName().mid(2, 4);
}

QString priorYear()
{
    return AppContext::priorYearName().mid(2, 4);
}

void writeDbloc(const QString& key, const QString& file)
{
    // The sync writes the key at once, so a program that ends right after a re-allocation still
    // finds the new location.
    QSettings dbloc(ctx().folders.AppFolder + QStringLiteral("/DBLOC.INI"), QSettings::IniFormat);
    dbloc.setValue(QStringLiteral("databases/") + key, file);
    dbloc.sync();
}

// A file dialog on top of the others; the chosen file, empty when cancelled.
QString chooseFile(TqyMain& main, const QString& title, const QString& filter, const QString& start,
                   bool mustExist)
{
    // A start that is a folder opens the dialog there; a start that is a file opens its folder
    // with the file's name preselected; an empty start leaves the dialog's own folder.
    TTopMostOpenDialog dialog(&main);
    dialog.setWindowTitle(title);
    dialog.setNameFilter(filter);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QFileInfo startInfo(start);
    if (startInfo.isDir()) {
        dialog.setDirectory(start);
    } else if (!start.isEmpty()) {
        dialog.setDirectory(startInfo.absolutePath());
        dialog.selectFile(startInfo.fileName());
    }
    dialog.resize(820, 480);
    if (!dialog.execute() || dialog.selectedFiles().isEmpty())
        return QString();
    const QString file = dialog.selectedFiles().constFirst();
    // A typed name that is not an existing file counts as a cancel when an existing file is
    // required.
    if (mustExist && !QFileInfo(file).isFile())
        return QString();
    // The path is absolute and cleaned, so it compares with sameFile and stored paths without
    // stray "..", "." or doubled separators.
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

bool sameFile(const QString& a, const QString& b)
{
    // Letter case is ignored, so "C:/Data/../Data/x.abs" and "c:/data/X.ABS" count as the same
    // file.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()).toUpper() ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath()).toUpper();
}

// The box that ends a re-allocation; the program then ends without its exit question.
void restartWithDatabase(TqyMain& main, const QString& file)
{
    // Order matters: the context, DBLOC.INI and every settings group ("*") hold the new file
    // before the box shows and the program ends. Without endProgram set, the program goes on with
    // the new file in its context.
    ctx().CurrentDatabaseFile = file;
    writeDbloc(AppContext::yearName(), file);
    main.SaveSettings(QStringLiteral("*"));
    Sound::play(Sound::Kind::Default);
    MessageBoxTopmost(QStringLiteral("New Database: \r\n") + file +
                          QStringLiteral("\r\n\r\nIt is necessary to restart Quillary!"),
                      QStringLiteral("Database Re-allocation"), 1, 0, 2);
    if (main.endProgram)
        main.endProgram();
}

struct CheckerInfo
{
    const char* name; // "AccuWage"
    QString Preferences::*path;
    TransmittalKind folder;
};

CheckerInfo checkerInfo(Checker checker)
{
    // Any checker other than AccuWage gets the second entry; the path is a pointer to the
    // Preferences string that stores that program's location.
    return checker == Checker::AccuWage
               ? CheckerInfo{"AccuWage", &Preferences::AccuwagePath, TransmittalKind::W2Report}
               : CheckerInfo{"AccuW2C", &Preferences::AccuW2CPath, TransmittalKind::W2cReport};
}

// A stored path that names a file which is not a program is refused, never run.
void refuseNotExecutable(const QString& caption, const QString& path)
{
    MessageBoxTopmost(path + QStringLiteral("\r\n\r\nis not an executable program."), caption, 1, 0,
                      3);
}

} // namespace

QString FileInFolder(const QString& folder, const QString& name)
{
    // Hidden and system files are listed too. The first entry whose upper-cased name matches is
    // returned with its own spelling, e.g. "qy.abs" for the name "QY.ABS".
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.toUpper() == name.toUpper())
            return dir.filePath(entry);
    return dir.filePath(name);
}

void LocatePriorYearDatabase(TqyMain& main)
{
    const QString remembered = ctx().PriorYearDatabaseFile;
    const QString name = AppContext::priorYearName() + QStringLiteral(".ABS");
    const QString file = chooseFile(main, QStringLiteral("Locate prior year database ") + name,
                                    QStringLiteral("Prior Year Database (") + name +
                                        QLatin1Char(' ') + name.toLower() + QLatin1Char(')'),
                                    remembered, true);
    if (file.isEmpty())
        return;
    // The chosen name is upper-cased and compared with the prior-year name plus ".ABS".
    if (QFileInfo(file).fileName().toUpper() != name)
        ShowError(file + QStringLiteral(" is an invalid ") + priorYear() +
                  QStringLiteral(" database"));
    if (!ConfirmProceed(QStringLiteral("Quillary will use ") + priorYear() +
                        QStringLiteral(" database\r\n\r\n") + file))
        return;
    // The new location is stored before any connection test. Declining the test keeps it; a failed
    // test puts back the remembered one.
    ctx().PriorYearDatabaseFile = file.trimmed();
    writeDbloc(AppContext::priorYearName(), ctx().PriorYearDatabaseFile);
    if (!ConfirmQuestion(QStringLiteral("Do you want to verify connectivity to \r\n\r\n") + file))
        return;
    bool connected = false;
    try {
        Database prior;
        DatabaseOptions options;
        options.readOnly = true;
        // Opened read-only, so the test cannot change the prior year's file.
        prior.open(file, options);
        // The engine reads the file's catalogue: a file that is no database fails here.
        QSqlQuery catalogue(prior.connection());
        // Connected only when the file opened, the catalogue query ran and it returned a row.
        connected = prior.isOpen() &&
                    catalogue.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) &&
                    catalogue.next();
    } catch (const std::exception&) {
        // A file that does not open is reported below.
    }
    if (connected) {
        main.ShowBalloon(QStringLiteral("Successful Connection"), file);
        return;
    }
    Sound::play(Sound::Kind::Error);
    main.ShowBalloon(QStringLiteral("ERROR: Connection Failed"), file);
    // Both the context and DBLOC.INI go back to the path known before the dialog.
    ctx().PriorYearDatabaseFile = remembered;
    writeDbloc(AppContext::priorYearName(), remembered);
}

void ReallocateDatabase(TqyMain& main)
{
    if (!main.taxFormWindows().isEmpty())
        ShowError(QStringLiteral("Re-allocation is not possible while there are tax forms open"));
    const QString name = AppContext::yearName() + QStringLiteral(".ABS");
    const QString current = ctx().CurrentDatabaseFile;
    QString file = chooseFile(
        main, QStringLiteral("Where should Quillary look for database ") + name + QLatin1Char('?'),
        QStringLiteral("Absolute Database  (") + name + QLatin1Char(' ') + name.toLower() +
            QLatin1Char(')'),
        current, false);
    // Nothing happens on a cancel or when the chosen file is the current one.
    if (file.isEmpty() || sameFile(file, current))
        return;
    if (QFileInfo(file).fileName().toUpper() != name)
        ShowError(file + QStringLiteral(" is an invalid ") + year() + QStringLiteral(" database"));
    // The database already in that folder, whatever the letter case of its name.
    file = FileInFolder(QFileInfo(file).absolutePath(), QFileInfo(file).fileName());
    // The second check catches a case-only difference that FileInFolder resolved to the current
    // file.
    if (sameFile(file, current))
        return;

    // With no database in the target folder the current one is moved; with one there, Yes uses it,
    // No moves the current one and keeps the found one under another name, Cancel stops.
    bool move = true;
    if (QFileInfo::exists(file)) {
        const int answer = MessageBoxTopmost(
            QStringLiteral("A database is already in this folder:\r\n\r\n") + file +
                QStringLiteral("\r\n\r\nYes: Quillary will use that database.\r\n"
                               "No: Quillary will move its database there; the one found is "
                               "kept as\r\n") +
                KeptDatabaseName(QFileInfo(file).fileName(), QStringLiteral("<date>-<time>")),
            QStringLiteral("Database Re-allocation"), 5, 1, 4);
        if (answer == IDCANCEL)
            return;
        move = answer == IDNO;
    }
    if (!move) {
        if (!ConfirmProceed(QStringLiteral("Quillary will use database\r\n\r\n") + file))
            return;
        restartWithDatabase(main, file);
        return;
    }
    // Moving a database that other stations use would leave their later work behind.
    if (DataModuleServices* data = ctx().dataModule;
        data && data->isConnected() && data->countLoggedUsers() > 1)
        ShowError(QStringLiteral("The database cannot be moved while other users are using "
                                 "Quillary.\r\nHave these users exit Quillary and try again."
                                 "\r\n\r\nSee the \"Logged Users\" selection on the \"Module\" "
                                 "menu"));
    if (!ConfirmProceed(QStringLiteral("Quillary will move its database to\r\n\r\n") + file +
                        QStringLiteral("\r\n\r\nThe database in\r\n") + current +
                        QStringLiteral("\r\nis left as it is.")))
        return;
    // The copy runs under an hourglass; the cursor is put back before the error box so it is not
    // shown busy.
    DatabaseCopy copy;
    {
        ScopedCursor hourglass;
        try {
            copy = CopyDatabaseFile(current, file);
        } catch (const EQyError& error) {
            hourglass.restore();
            ShowError(error.message());
        }
    }
    // The restart uses the copy's own target path.
    restartWithDatabase(main, copy.target);
}

void LaunchChecker(TqyMain& main, Checker checker)
{
    const CheckerInfo info = checkerInfo(checker);
    const QString name = QLatin1String(info.name);
    const QString caption =
        QStringLiteral("SSA ") + name + QStringLiteral(" Utility for ") + year();
    // A reference into the preferences, so clearing it forgets the stored location itself.
    QString& path = ctx().prefs.*info.path;
    // A stored path whose file has vanished is forgotten; the second check then sees it as not
    // set.
    if (OutsideProgram::check(path) == OutsideProgram::State::Missing)
        path.clear();
    switch (OutsideProgram::check(path)) {
    case OutsideProgram::State::NotSet:
    case OutsideProgram::State::Missing:
        MessageBoxTopmost(QStringLiteral("The SSA ") + name +
                              QStringLiteral(" utility runs on Windows only."),
                          caption, 1, 0, 2);
        return;
    case OutsideProgram::State::NotExecutable:
        refuseNotExecutable(caption, path);
        return;
    case OutsideProgram::State::Ready:
        break;
    }
    // The checker's file dialog starts wherever the user pastes this folder.
    main.CopyTextToClipboard(QDir::toNativeSeparators(ReadTransmittalFolder(info.folder)) +
                             QDir::separator());
    // A start failure is silent; the stored path stays.
    OutsideProgram::start(path);
}

QString MapperBesideProgram()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("Rowlink.exe");
#else
    const QString name = QStringLiteral("Rowlink");
#endif
    // "Rowlink.exe" on Windows, "Rowlink" elsewhere, always in the program folder.
    return ProgramFolder::path() + QLatin1Char('/') + name;
}

void LaunchImportMapping(TqyMain& main)
{
    // The mapper installed with this program comes first: the stored path may name an older
    // copy, and the mapper records its own path only once its window shows.
    const QString beside = MapperBesideProgram();
    if (OutsideProgram::check(beside) == OutsideProgram::State::Ready) {
        OutsideProgram::start(beside);
        return;
    }
    const QString caption = QStringLiteral("Import Mapping Utility for ") + year();
    QString& path = ctx().prefs.RowlinkPath;
    if (OutsideProgram::check(path) == OutsideProgram::State::Missing)
        path.clear();
    // With no stored path the user is asked whether the mapper is installed; No points the Explore
    // command at the Import folder and shows setup steps.
    if (path.isEmpty()) {
        const int answer = MessageBoxTopmost(
            QStringLiteral("Have you installed the Import Mapping Utility on this workstation?"),
            caption, 5, 1, 4);
        if (answer == IDCANCEL)
            return;
        if (answer == IDNO) {
            const QString folder = ctx().folders.AppFolder + QStringLiteral("/Import");
            main.SetExploreFolder(folder);
            MessageBoxTopmost(
                QStringLiteral(
                    "Installation Instructions:\r\n\r\n1) Select \"Explore\" from the \"Module\" "
                    "menu\r\n2) Double-click the file \"setup.exe\"\r\n3) Follow the "
                    "installation instructions.\r\n\r\nIf the \"Explore\" selection fails to "
                    "run,\r\nyou will find the \"setup.exe\" in folder\r\n") +
                    QDir::toNativeSeparators(folder),
                QStringLiteral("Import Mapping Utility"), 1, 0, 2);
            return;
        }
        // The mapper records its own path when its window first shows.
        main.LoadSettings();
        // A path that is now set is saved; otherwise the user locates the program, and a cancel
        // ends the command.
        if (OutsideProgram::check(path) != OutsideProgram::State::NotSet &&
            OutsideProgram::check(path) != OutsideProgram::State::Missing) {
            main.SaveSettings(QStringLiteral("Desktop"));
        } else {
            Sound::play(Sound::Kind::Default);
            const QString chosen =
                chooseFile(main, QStringLiteral("Locate the \"Import Mapping Utility\"..."),
                           QStringLiteral("Import Mapping (Rowlink Rowlink.exe)"),
                           ctx().folders.AppFolder, true);
            if (chosen.isEmpty())
                return;
            path = chosen;
            main.SaveSettings(QStringLiteral("Desktop"));
        }
    }
    // A stored or chosen path that is not a program is refused here instead of being started.
    if (OutsideProgram::check(path) == OutsideProgram::State::NotExecutable) {
        refuseNotExecutable(caption, path);
        return;
    }
    OutsideProgram::start(path);
}

void HelpDeskSupport()
{
    MessageBoxTopmost(QStringLiteral("The help-desk tool runs on Windows only."),
                      QStringLiteral("Help Desk Support"), 1, 0, 2);
}

} // namespace OutsidePrograms

void InstallOutsidePrograms(TqyMain& main)
{
    using namespace OutsidePrograms;
    // The handlers capture the window by reference, so they run only while it exists.
    main.setCommand(QStringLiteral("muMainHelpLocatePriorYearClick"),
                    [&main] { LocatePriorYearDatabase(main); });
    main.setCommand(QStringLiteral("muMainModuleReallocateDatabaseClick"),
                    [&main] { ReallocateDatabase(main); });
    main.setCommand(QStringLiteral("muMainModuleLaunchAccuwageClick"),
                    [&main] { LaunchChecker(main, Checker::AccuWage); });
    main.setCommand(QStringLiteral("muMainModuleLaunchAccuW2CClick"),
                    [&main] { LaunchChecker(main, Checker::AccuW2C); });
    main.setCommand(QStringLiteral("muMainModuleLaunchImportMappingClick"),
                    [&main] { LaunchImportMapping(main); });
    main.setCommand(QStringLiteral("muMainHelpDeskSupportClick"), [] { HelpDeskSupport(); });
    main.setCommand(QStringLiteral("muMainModuleReallocateSSAAccuwageUtilityClick"), [&main] {
        // The path is cleared first, so the launch that follows takes the not-set path and shows
        // the Windows-only notice.
        ctx().prefs.AccuwagePath.clear();
        LaunchChecker(main, Checker::AccuWage);
    });
    main.setCommand(QStringLiteral("muMainModuleReallocateSSAAccuW2CUtilityClick"), [&main] {
        ctx().prefs.AccuW2CPath.clear();
        LaunchChecker(main, Checker::AccuW2C);
    });
    main.setCommand(QStringLiteral("muMainModuleReallocateImportMappingUtilityClick"), [&main] {
        ctx().prefs.RowlinkPath.clear();
        // The cleared path is saved before the launch, so the mapper beside the program, or the
        // install question, decides what runs.
        main.SaveSettings(QStringLiteral("Desktop"));
        LaunchImportMapping(main);
    });
    // The utility entries are greyed while their program path is empty.
    if (auto* reallocate = main.findChild<QMenu*>(QStringLiteral("muMainModuleReallocate")))
        QObject::connect(reallocate, &QMenu::aboutToShow, &main, [&main] {
            const Preferences& p = ctx().prefs;
            const std::pair<const char*, const QString*> entries[] = {
                {"muMainModuleReallocateSSAAccuwageUtilityClick", &p.AccuwagePath},
                {"muMainModuleReallocateSSAAccuW2CUtilityClick", &p.AccuW2CPath},
                {"muMainModuleReallocateImportMappingUtilityClick", &p.RowlinkPath}};
            for (const auto& [handler, path] : entries)
                if (QAction* action = main.menuAction(QLatin1String(handler)))
                    action->setEnabled(!path->isEmpty());
        });
}
