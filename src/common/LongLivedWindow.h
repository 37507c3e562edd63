#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

// The one instance of a window that the program keeps for its whole run: made on first use,
// deleted when the application quits, so that its settings carry from one use to the next.
template <class Window> Window& LongLivedInstance(QPointer<Window>& slot)
{
    if (!slot) {
        auto* window = new Window;
        slot = window;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, window,
                         [window] { delete window; });
    }
    return *slot;
}
