/*
 * Creates and deletes program launchers in the user's desktop and applications-menu folders from
 * the Preferences menu. kEntries ties each menu entry to a special folder and to the words naming
 * the place to the user; InstallShortcutCommands registers a create and a delete command per entry
 * and greys the common-menu entries whenever either submenu opens. Both commands work on the link
 * file ShellLinkFileName gives for the folder and ShortcutName, and report the outcome after the
 * busy cursor has ended.
 */
#include "Shortcuts.h"

#include "MainWindow.h"
#include "controls/ShellLink.h"
#include "core/AppContext.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace Shortcuts {

namespace {

// The commands are named "muMainPreferencesCreateShortcut" or "muMainPreferencesDeleteShortcut" +
// item + "Click".
struct Entry
{
    const char* item; // the entry's name after "muMainPreferencesCreateShortcut"
    int folder;       // SpecialFolder, or -1 for the machine's common menus
    const char* place;
};

// The start menu and the programs menu are one applications menu on this desktop. Common menus
// for every user of the machine are no folder a user may write to, so their entries stay grey.
const Entry kEntries[] = {
    {"Desktop", int(SpecialFolder::Desktop), "your desktop"},
    {"StartMenu", int(SpecialFolder::Programs), "your start menu"},
    {"ProgramsMenu", int(SpecialFolder::Programs), "your programs menu"},
    {"CommonStartMenu", -1, "your common start menu"},
    {"CommonProgramsMenu", -1, "your common programs menu"},
};

QString caption()
{
    return QStringLiteral("Shortcut to ") + ShortcutName();
}

} // namespace

// The same name titles the link and names its file, so create and delete meet on one file.
QString ShortcutName()
{
    return QStringLiteral("Quillary ") + AppContext::yearName().right(4);
}

// A negative folder or a failed lookup shows an error, with the busy cursor restored first. A link
// failure is kept in failure and shown only once the block has ended the cursor.
void CreateShortcut(int specialFolder, const QString& place)
{
    QString failure;
    {
        ScopedCursor hourglass;
        QString folder;
        if (specialFolder < 0 || !GetSpecialFolderPath(SpecialFolder(specialFolder), folder)) {
            hourglass.restore();
            ShowError(QStringLiteral("Unable to locate the folder for ") + place);
        }
        const QString program = QCoreApplication::applicationFilePath();
        try {
            // The link runs this executable with its folder as the working directory and is
            // written under the shortcut name in the folder found.
            CreateShellLink(ShortcutName(), program, QFileInfo(program).absolutePath(), 0,
                            ShellLinkFileName(folder, ShortcutName()), program, QString());
        } catch (const EShellLinkError&) {
            failure = QStringLiteral("Unable to create a shortcut on ") + place + QLatin1Char('.');
        }
    }
    if (!failure.isEmpty()) {
        MessageBoxTopmost(failure, QStringLiteral("Information"), 1, 0, 0);
        return;
    }
    MessageBoxTopmost(QStringLiteral("Shortcut successfully created on ") + place +
                          QLatin1Char('.'),
                      caption(), 1, 0, 2);
}

// Only an existing link file that is removed counts as deleted; an empty folder, from a
// common-menu entry or a failed lookup, gives the failure message. Start menu and programs menu
// share a folder, so deleting one's link removes the other's.
void DeleteShortcut(int specialFolder, const QString& place)
{
    bool deleted = false;
    {
        ScopedCursor hourglass;
        QString folder;
        // A folder that cannot be found gives a file that does not exist.
        if (specialFolder >= 0)
            GetSpecialFolderPath(SpecialFolder(specialFolder), folder);
        const QString link = ShellLinkFileName(folder, ShortcutName());
        deleted = !folder.isEmpty() && QFileInfo(link).isFile() && QFile::remove(link);
    }
    if (deleted)
        MessageBoxTopmost(QStringLiteral("Shortcut successfully deleted from ") + place +
                              QLatin1Char('.'),
                          caption(), 1, 0, 2);
    else
        MessageBoxTopmost(QStringLiteral("Unable to delete the shortcut from ") + place +
                              QLatin1Char('.'),
                          caption(), 1, 0, 0);
}

} // namespace Shortcuts

// folder and place are captured by value, so each command keeps its own entry's values.
void InstallShortcutCommands(TqyMain& main)
{
    for (const Shortcuts::Entry& entry : Shortcuts::kEntries) {
        const QString place = QLatin1String(entry.place);
        const int folder = entry.folder;
        main.setCommand(QStringLiteral("muMainPreferencesCreateShortcut") +
                            QLatin1String(entry.item) + QStringLiteral("Click"),
                        [folder, place] { Shortcuts::CreateShortcut(folder, place); });
        main.setCommand(QStringLiteral("muMainPreferencesDeleteShortcut") +
                            QLatin1String(entry.item) + QStringLiteral("Click"),
                        [folder, place] { Shortcuts::DeleteShortcut(folder, place); });
    }
    // Redone each time either submenu is about to show: entries with folder -1 are greyed, the
    // others enabled. A submenu not found is skipped.
    for (const char* submenu :
         {"muMainPreferencesCreateShortcut", "muMainPreferencesDeleteShortcut"})
        if (auto* menu = main.findChild<QMenu*>(QLatin1String(submenu)))
            QObject::connect(menu, &QMenu::aboutToShow, &main, [&main, submenu] {
                for (const Shortcuts::Entry& entry : Shortcuts::kEntries)
                    if (QAction* action =
                            main.menuAction(QLatin1String(submenu) + QLatin1String(entry.item) +
                                            QStringLiteral("Click")))
                        action->setEnabled(entry.folder >= 0);
            });
}
