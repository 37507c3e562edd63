#pragma once

#include <QString>

// The program folder is the executable's folder; every path of the system is built from it.
// Tests point it at a temporary folder.
namespace ProgramFolder {

// The folder without a trailing separator.
QString path();
void setPath(const QString& folder);
// Back to the executable's folder.
void reset();

} // namespace ProgramFolder
