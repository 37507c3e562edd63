#pragma once

class QWidget;

// A dialog must not come up under a top-most window: a dialog without an owner becomes the
// child of the window that opens it (the active modal dialog or the active window) for as long
// as it runs, and it stays on top itself when its owner does, or, with no owner, when a
// top-most window such as the splash screen is shown. runDialog and the message boxes apply it;
// the guard puts the dialog's own parent back at the end.
class TopMostOwnership
{
public:
    explicit TopMostOwnership(QWidget& dialog);
    ~TopMostOwnership();
    TopMostOwnership(const TopMostOwnership&) = delete;
    TopMostOwnership& operator=(const TopMostOwnership&) = delete;

private:
    QWidget& m_dialog;
    bool m_reparented = false;
};
