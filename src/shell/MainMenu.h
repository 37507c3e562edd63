#pragma once

// One row of the main window's menu: nesting level (0 = menu group), caption ("-" for a
// separator), the handler's name, shortcut and hint.
struct MainMenuRow
{
    int level;
    const char* caption;
    const char* name;
    const char* shortcut;
    const char* hint;
};
