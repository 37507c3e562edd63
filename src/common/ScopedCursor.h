#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

// A pointer shape over the whole program (the hourglass of a command, by default) for the
// lifetime of the object, restored on every path. Without a GUI application (the command-line
// tools, some tests) it does nothing.
class ScopedCursor
{
public:
    explicit ScopedCursor(Qt::CursorShape shape = Qt::WaitCursor)
        : m_active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_active)
            QGuiApplication::setOverrideCursor(shape);
    }
    ~ScopedCursor() { restore(); }
    ScopedCursor(const ScopedCursor&) = delete;
    ScopedCursor& operator=(const ScopedCursor&) = delete;

    // Gives the pointer back before the object goes (a message that follows shows the arrow).
    void restore()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active;
};
