#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QDialog;

// Every custom modal dialog of the program runs through runDialog, so that no test ever blocks
// in exec(): a test installs a hook for the dialog's class name, which sets the controls (or
// clicks the dialog's buttons) and returns the result the dialog should end with.
using DialogHook = std::function<int(QDialog& dialog)>;

// Runs the dialog modally and returns its result (QDialog::Accepted or Rejected, or the value
// given to done()). With a hook installed for the dialog's class, the dialog is shown without a
// modal loop, the hook runs, and the dialog is ended with the hook's result unless the hook has
// already closed it (by clicking a button), in which case that result stands.
int runDialog(QDialog& dialog);

// Shows a window that leaves the others usable, runs its first work (a preview lays out its
// pages) and returns when it has closed, the message loop running meanwhile; hooked like
// runDialog. Give the window its owner, the window that runs the command, before: it takes its
// owner and look before it is first shown, so that the window system makes and maps it once. The
// wait also ends when the window is hidden or destroyed (Rejected then), and when the window
// system has not put it on the screen in time: it is then closed and the user told, so that no
// command waits for a window nobody can see or close.
int runModeless(QDialog& dialog, const std::function<void()>& whileShown = {});

// How long a window run modeless may take to come up on the screen; returns the time it
// replaces.
std::chrono::milliseconds setModelessShowDeadline(std::chrono::milliseconds deadline);

// Installs the hook for the class name (as QMetaObject::className() gives it); an empty hook
// removes it. Returns the hook it replaces.
DialogHook setDialogHook(const QString& className, DialogHook hook);

// The hook of every dialog class without one of its own; tests install one that fails, so that
// a dialog nobody scripted ends the test instead of waiting for a user. An empty hook lets such
// dialogs run modally again. Returns the hook it replaces.
DialogHook setFallbackDialogHook(DialogHook hook);

// Installs a hook for the lifetime of the object and puts the previous one back.
class ScopedDialogHook
{
public:
    ScopedDialogHook(const QString& className, DialogHook hook);
    ~ScopedDialogHook();
    ScopedDialogHook(const ScopedDialogHook&) = delete;
    ScopedDialogHook& operator=(const ScopedDialogHook&) = delete;
    // How often the hook ran.
    int calls() const { return *m_calls; }

private:
    QString m_className;
    DialogHook m_previous;
    std::shared_ptr<int> m_calls;
};
