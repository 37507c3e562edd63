#pragma once

#include <QString>

class TqyMain;

// The main window's commands that change where the program finds its data or that start
// programs outside it: the prior year's database, the re-allocation of the current-year
// database, the SSA checking programs, the import mapper and the help-desk tool.
void InstallOutsidePrograms(TqyMain& main);

namespace OutsidePrograms {
void LocatePriorYearDatabase(TqyMain& main);
void ReallocateDatabase(TqyMain& main);
enum class Checker { AccuWage, AccuW2C };
void LaunchChecker(TqyMain& main, Checker checker);
void LaunchImportMapping(TqyMain& main);
// Where the mapper installed with this program sits: "Rowlink" in the program folder.
QString MapperBesideProgram();
void HelpDeskSupport();
// The file in the folder whose name, upper-cased, is the given name (file systems that tell
// letter cases apart); folder + "/" + name when there is none.
QString FileInFolder(const QString& folder, const QString& name);
} // namespace OutsidePrograms
