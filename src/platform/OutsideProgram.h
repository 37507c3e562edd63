#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Programs outside the system (the agencies' checkers, the import mapper) start from a path
// named in the settings: never through a shell line, only when the path is an existing
// executable file, and without waiting for them.
namespace OutsideProgram {

enum class State { NotSet, Missing, NotExecutable, Ready };

// What the path names: nothing, no file, a file that cannot be run, or a program.
State check(const QString& path);

// Starts the program with the argument list when check() says Ready; false when it was
// refused or did not start.
bool start(const QString& path, const QStringList& arguments = {});

// Replaces what starts a checked program (tests); an empty function restores QProcess.
using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
void setStarter(Starter starter);

} // namespace OutsideProgram
