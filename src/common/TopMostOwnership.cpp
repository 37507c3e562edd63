#include "TopMostOwnership.h"

#include <QApplication>
#include <QWidget>

namespace {

bool staysOnTop(const QWidget* window)
{
    return window && window->isVisible() &&
           window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Whether the widget is the ancestor or one of its children, windows included.
bool within(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at == ancestor)
            return true;
    return false;
}

// A window the dialog may be given as its owner: shown, and not the dialog or one of its own.
bool mayOwn(const QWidget* window, const QWidget& dialog)
{
    return window && window->isVisible() && !within(window, &dialog);
}

// The window that opens a dialog now: the active modal dialog or the active window (a splash
// screen opens nothing).
QWidget* openingWindow(const QWidget& dialog)
{
    for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (mayOwn(candidate, dialog) && candidate->windowType() != Qt::SplashScreen)
            return candidate;
    return nullptr;
}

// The owner the dialog takes while it runs, or none when it keeps its own: the opening window
// for a dialog without an owner; the modal dialog that runs now for one whose owner it blocks,
// since the dialog is asked from within that modal dialog's run and must come up in front of it.
QWidget* runningOwner(const QWidget& dialog)
{
    const QWidget* owner = dialog.parentWidget();
    if (!owner)
        return openingWindow(dialog);
    QWidget* modal = QApplication::activeModalWidget();
    if (!mayOwn(modal, dialog) || within(owner, modal))
        return nullptr;
    return modal;
}

// A top-most window of the program on the screen other than the dialog: the splash screen, the
// client register kept on top, a top-most dialog.
bool topMostWindowShown(const QWidget& dialog)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &dialog && staysOnTop(window) && window->windowType() != Qt::ToolTip &&
            window->windowType() != Qt::Popup)
            return true;
    return false;
}

} // namespace

bool TopMostOwnership::OtherWindowStaysOnTop(const QWidget& window)
{
    return topMostWindowShown(window);
}

TopMostOwnership::TopMostOwnership(QWidget& dialog)
    : m_dialog(&dialog), m_ownOwner(dialog.parentWidget())
{
    if (QWidget* owner = runningOwner(dialog)) {
        dialog.setParent(owner, dialog.windowFlags());
        m_reparented = true;
    }
    const QWidget* parent = dialog.parentWidget();
    // Above its owner when that stays on top, and above every other window of the program that
    // does (the register kept on top over the main window that asks): one under such a window
    // could be neither seen nor clicked while it holds the program.
    const bool onTop = (parent && staysOnTop(parent->window())) || topMostWindowShown(dialog);
    if (onTop && !dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        const bool shown = dialog.isVisible();
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        m_madeTopMost = true;
        if (shown)
            dialog.show(); // changing the flags hid it
    }
}

TopMostOwnership::~TopMostOwnership()
{
    if (!m_dialog)
        return;
    // A dialog kept for later runs comes up as itself again, wherever that is.
    if (m_madeTopMost && !m_dialog->isVisible())
        m_dialog->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (m_reparented)
        m_dialog->setParent(m_ownOwner.data(), m_dialog->windowFlags());
}
