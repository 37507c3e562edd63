#pragma once

#include <Qt>

// A pointer shape over the whole program (the hourglass of a command, by default) for the
// lifetime of the object, restored on every path. The desktop installs what sets the pointer;
// without a desktop (the engine alone, command-line runs) it does nothing.
class ScopedCursor
{
public:
    struct Handlers
    {
        void (*push)(Qt::CursorShape) = nullptr;
        void (*pop)() = nullptr;
    };
    static void setHandlers(Handlers handlers) { handlersRef() = handlers; }
    // Drops the innermost pointer shape at once, so that an error box shows the arrow.
    static void popOne()
    {
        if (handlersRef().pop)
            handlersRef().pop();
    }

    explicit ScopedCursor(Qt::CursorShape shape = Qt::WaitCursor) : m_active(handlersRef().push)
    {
        if (m_active)
            handlersRef().push(shape);
    }
    ~ScopedCursor() { restore(); }
    ScopedCursor(const ScopedCursor&) = delete;
    ScopedCursor& operator=(const ScopedCursor&) = delete;

    // Gives the pointer back before the object goes (a message that follows shows the arrow).
    void restore()
    {
        if (m_active && handlersRef().pop)
            handlersRef().pop();
        m_active = false;
    }

private:
    static Handlers& handlersRef()
    {
        static Handlers handlers;
        return handlers;
    }
    bool m_active;
};
