#pragma once

#include <QtGlobal>

#include <deque>
#include <functional>

class QObject;

// The exit handlers of the fields that the focus has left, each run a moment after its field was
// left (not inside the focus change, whose boxes would take the click that moved the focus), in
// the order the fields were left. A command started by the click that left a field runs them
// first, so that its own work comes after their checks, as when the field had been left before
// the click; each handler runs once.
class FieldExitQueue
{
public:
    // The handlers' timers belong to the owner: none runs after it has gone.
    explicit FieldExitQueue(QObject* owner) : m_owner(owner) {}
    FieldExitQueue(const FieldExitQueue&) = delete;
    FieldExitQueue& operator=(const FieldExitQueue&) = delete;

    // Queues the handler of a field just left; unless a command runs it first, its own timer
    // runs it through the command guard.
    void queue(std::function<void()> handler);
    // Runs the handlers still pending, oldest first, inside the command that calls it. A handler
    // that refuses (throws) stops the command; those after it stay queued.
    void runPending();
    // Drops the handlers still pending, for a command that abandons what they would check.
    void discard();
    bool isEmpty() const { return m_pending.empty(); }

private:
    struct Pending
    {
        quint64 ticket = 0;
        std::function<void()> handler;
    };
    QObject* m_owner;
    std::deque<Pending> m_pending;
    quint64 m_lastTicket = 0;
};
