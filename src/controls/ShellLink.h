#pragma once

#include "core/Exceptions.h"

#include <QString>

// Shortcuts of this platform are freedesktop launcher files ("<name>.desktop").
class EShellLinkError : public EQyError
{
public:
    using EQyError::EQyError;
};

// Writes a launcher for targetPath (run in workingFolder with the arguments, a command-line
// text whose quoting is kept) under linkFileName, a full path ending in ".desktop"; the
// description is its comment, the icon file its icon. The launcher takes the link file's base
// name as its title; an icon index has nothing to select on this platform. Raises
// EShellLinkError when the file cannot be written.
bool CreateShellLink(const QString& description, const QString& targetPath,
                     const QString& workingFolder, int iconIndex, const QString& linkFileName,
                     const QString& iconFile, const QString& arguments);

// The launcher file name for a shortcut titled title in folder.
QString ShellLinkFileName(const QString& folder, const QString& title);

// The Exec line of a launcher: the program and each argument quoted as launchers require.
QString DesktopExecLine(const QString& targetPath, const QString& arguments);

enum class SpecialFolder {
    Desktop,  // the user's desktop
    Programs, // the applications menu
    Startup,  // programs started at log-in
    Personal, // the user's documents
    AppData,  // the user's application data
};

// The folder's path: true when the system gives one that exists (the menu and start-up folders
// are made when missing), else false and an empty path.
bool GetSpecialFolderPath(SpecialFolder folder, QString& path);
