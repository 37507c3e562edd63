#pragma once

#include <functional>

class TQYDM;
class TReturnEntryWindow;
struct TAgencyFileCommand;
struct TMagFileEvents;

// File > "Electronic Reporting..." of every family, from a window at rest: the active client's
// TIN, the count of the window's reportable returns, the family's options dialog (Cancel puts
// the focus back in the TIN box) and the run. While the file is written the window stays busy
// and the main window's meter follows the rows; on every path an edit that slipped in is
// cancelled, the window restored and the focus put back in the TIN box.
class TReturnAgencyFileCommand
{
public:
    explicit TReturnAgencyFileCommand(TReturnEntryWindow& window) : m_window(window) {}

    // `family` makes the family's part of the command over the data module.
    void run(const std::function<TAgencyFileCommand(TQYDM& dm)>& family);

private:
    // The window's part of the run: `write` runs the writer with the events that drive the
    // meter and restore the window when it closes.
    void runFrame(const std::function<void(const TMagFileEvents&)>& write);

    TReturnEntryWindow& m_window;
};
