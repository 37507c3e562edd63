#pragma once

#include <QString>

class TqyMain;

// Launchers of the program on the desktop and in the applications menu, made and removed from
// the Preferences menu's shortcut entries.
void InstallShortcutCommands(TqyMain& main);

namespace Shortcuts {
// "Quillary 2010".
QString ShortcutName();
// A folder given as the shell's special folder; "your desktop" and the like name it to the user.
void CreateShortcut(int specialFolder, const QString& place);
void DeleteShortcut(int specialFolder, const QString& place);
} // namespace Shortcuts
