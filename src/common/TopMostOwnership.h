#pragma once

#include <QPointer>

class QWidget;

// A dialog must not come up under a top-most window: while it runs, a dialog without an owner
// becomes the child of the window that opens it (the active modal dialog or the active window),
// and one whose owner the running modal dialog blocks (an entry window that asks something while
// its print dialog prints) the child of that modal dialog; it stays on top itself when its owner
// does or when any other top-most window of the program is shown (the splash screen, the client
// register kept on top). runDialog and the message boxes apply it, so every box and dialog of
// the program comes up this way; the guard gives the dialog its own owner and look back at the
// end.
class TopMostOwnership
{
public:
    // Whether a window of the program other than this one stays on top now: a window the
    // program shows on its own (a warning log) then stays on top too while it is shown.
    static bool OtherWindowStaysOnTop(const QWidget& window);

    explicit TopMostOwnership(QWidget& dialog);
    ~TopMostOwnership();
    TopMostOwnership(const TopMostOwnership&) = delete;
    TopMostOwnership& operator=(const TopMostOwnership&) = delete;

private:
    // Gone when the dialog was destroyed while it ran (with its owner).
    QPointer<QWidget> m_dialog;
    QPointer<QWidget> m_ownOwner;
    bool m_reparented = false;
    bool m_madeTopMost = false;
};
