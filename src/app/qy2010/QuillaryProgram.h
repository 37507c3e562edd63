#pragma once

#include "shell/LongLivedWindows.h"

#include <memory>

class TqyMain;
class TQYDM;

// The program's windows wired together in the start-up order: the main window, the data
// module, the entry windows' openers and the long-lived windows. The tests start the same
// wiring that the program runs.
class QuillaryProgram
{
public:
    // Makes the windows; startFailed() when the main window could not be made (its error has
    // been shown).
    QuillaryProgram();
    // Closes the entry windows while the data module is still there, then the data module, then
    // the main window.
    ~QuillaryProgram();
    QuillaryProgram(const QuillaryProgram&) = delete;
    QuillaryProgram& operator=(const QuillaryProgram&) = delete;

    bool startFailed() const { return !m_dataModule; }
    TqyMain& mainWindow() { return *m_main; }
    TQYDM& dataModule() { return *m_dataModule; }
    const AppWindows& windows() const { return m_windows; }

private:
    std::unique_ptr<TqyMain> m_main;
    std::unique_ptr<TQYDM> m_dataModule;
    AppWindows m_windows;
};

// The whole run of the program: one copy per user, the splash screen, the windows, the loop.
int RunQuillary(int argc, char* argv[]);
