#pragma once

#include <QString>
#include <functional>

class Table;
class TReturnEntryWindow;

struct TTotalsRun;

// File > Totals over an entry window's returns: the tally, then, unless the run serves a
// transmittal, the sums in a scratch record of the form image with the count and hash and the
// offer of a screen print. The window comes back on its return on every path.
class TReturnTotalsCommand
{
public:
    explicit TReturnTotalsCommand(TReturnEntryWindow& window) : m_window(window) {}
    void run(const TTotalsRun& run);

private:
    TReturnEntryWindow& m_window;
};

// What a family tallies and shows in one run of File > Totals.
struct TTotalsRun
{
    // Walks the table from its first return and adds it up, step once per return read;
    // returns the returns tallied.
    std::function<int(const std::function<void()>& step)> tally;
    // Fills the scratch record; empty: the run ends after the tally.
    std::function<void(Table& row)> display;
    std::function<QString()> message;
    QString messageBox;                          // the box whose corner places the message
    std::function<void(bool printing)> printing; // around the screen print
};
