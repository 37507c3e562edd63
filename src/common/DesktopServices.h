#pragma once

// Puts the desktop behind the engine's seams: message boxes and input prompts as Qt dialogs,
// the system beep, and the installed printers in the printer list. The programs call it once
// after making their QApplication; the engine alone (tests, command-line runs) goes without.
void InstallDesktopServices();

class Prompter;

// The prompter that InstallDesktopServices puts behind the engine's prompts: Qt message boxes
// and input dialogs.
Prompter& DesktopPrompter();
