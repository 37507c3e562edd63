#pragma once

#include <utility>

// Sets a variable (a busy flag, a mode, a handler) for the lifetime of the object and puts the
// previous value back on every path, exceptions included. Other cleanups use qScopeGuard.
template <typename T> class ScopedValue
{
public:
    ScopedValue(T& target, T value)
        : m_target(target), m_previous(std::exchange(target, std::move(value)))
    {
    }
    ~ScopedValue() { restore(); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

    // Puts the previous value back before the object goes, where a clean-up step must see it
    // back at a given point; the object then leaves the variable alone.
    void restore()
    {
        if (std::exchange(m_active, false))
            m_target = std::move(m_previous);
    }

private:
    T& m_target;
    T m_previous;
    bool m_active = true;
};
