#include "TopMostOwnership.h"

#include <QApplication>
#include <QWidget>

namespace {

bool staysOnTop(const QWidget* window)
{
    return window && window->isVisible() &&
           window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The window that opens a dialog now: the active modal dialog or the active window (a splash
// screen opens nothing).
QWidget* openingWindow(const QWidget& dialog)
{
    for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (candidate && candidate != &dialog && candidate->isVisible() &&
            candidate->windowType() != Qt::SplashScreen)
            return candidate;
    return nullptr;
}

// A top-most window on the screen (the splash screen, which takes no focus).
bool topMostWindowShown(const QWidget& dialog)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &dialog && staysOnTop(window) && window->windowType() != Qt::ToolTip &&
            window->windowType() != Qt::Popup)
            return true;
    return false;
}

} // namespace

TopMostOwnership::TopMostOwnership(QWidget& dialog) : m_dialog(dialog)
{
    if (!dialog.parentWidget()) {
        if (QWidget* owner = openingWindow(dialog)) {
            dialog.setParent(owner, dialog.windowFlags());
            m_reparented = true;
        }
    }
    const QWidget* parent = dialog.parentWidget();
    // A window that opened nothing keeps its own look: the dialog only comes up above it.
    const bool onTop = parent ? staysOnTop(parent->window()) : topMostWindowShown(dialog);
    if (onTop && !dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        const bool shown = dialog.isVisible();
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        if (shown)
            dialog.show(); // changing the flags hid it
    }
}

TopMostOwnership::~TopMostOwnership()
{
    if (m_reparented)
        m_dialog.setParent(nullptr, m_dialog.windowFlags());
}
