#pragma once

#include <QtGlobal>
#include <functional>

class TPrintOptionsDlg;
class TReturnEntryWindow;

// A print command's walk over the window's returns. The window's controls are off while it
// lasts; whatever ends it, a return left in edit or insert is cancelled and then every level of
// the controls comes back on, so the window shows the table as the walk left it.
class TReturnPrintWalk
{
public:
    explicit TReturnPrintWalk(TReturnEntryWindow& window);
    ~TReturnPrintWalk();
    TReturnPrintWalk(const TReturnPrintWalk&) = delete;
    TReturnPrintWalk& operator=(const TReturnPrintWalk&) = delete;

    // Visits the returns that print, from the window's selected return alone or else from the
    // first: each one the dialog selects that is neither printed nor void and that the window
    // prints. `print` gets its counter and returns false to end the walk. A dialog aborted
    // meanwhile ends it with EAbort; with `meter`, the dialog's meter counts the returns read.
    void each(TPrintOptionsDlg& dialog, bool meter, const std::function<bool(qint64)>& print);

    // A safe point of a print job: a job that the operator aborted, or whose question was
    // cancelled, ends here with EAbort, before it prints or says anything more.
    static void stopIfAborted(const TPrintOptionsDlg& dialog);

private:
    TReturnEntryWindow& m_window;
};
