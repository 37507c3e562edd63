#pragma once

#include "shell/MainWindow.h"

#include <QString>
#include <array>

// The main window's record buttons that the nine handler slots of an entry window drive, by
// slot: New, Locate, Delete, Totals, Control report, Print forms, Electronic reporting, Save,
// Cancel.
constexpr int ToolbarHandlerCount = 9;
extern const std::array<TqyMain::RecordButton, ToolbarHandlerCount> ToolbarHandlerButtons;

// Which record buttons the active entry window's state enables: the data state (1 browse,
// 2 edit, 3 insert), the number of returns and whether the table can be modified.
struct RecordButtonStates
{
    std::array<bool, TqyMain::RecordButtonCount> enabled{};
    QString firstHint;
    QString lastHint;
};
RecordButtonStates RecordButtonsFor(int dataState, int knownCount, bool canModify);

// The hints of the record buttons, for the entry window of form name N and record noun R.
QString NewButtonHint(const QString& formName, const QString& noun, bool autoInsert);
QString DeleteButtonHint(const QString& formName, const QString& noun, bool confirmDeletes);
QString LocateButtonHint(const QString& formName, const QString& noun);
QString EfileButtonHint(const QString& formName);
// The fixed hints of the other bound buttons ("[N] Save changes (F8)|..."); empty for the
// buttons whose hints are written elsewhere.
QString FixedButtonHint(TqyMain::RecordButton button, const QString& formName);
