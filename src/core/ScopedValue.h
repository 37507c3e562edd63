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
    ~ScopedValue() { m_target = std::move(m_previous); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& m_target;
    T m_previous;
};
