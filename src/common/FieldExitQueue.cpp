/*
 * Each handler gets a rising ticket and a zero-delay timer that runs it only if that ticket is
 * still pending, so a handler taken by runPending or dropped by discard never runs twice.
 */
#include "FieldExitQueue.h"

#include "core/CommandGuard.h"

#include <QTimer>
#include <algorithm>

void FieldExitQueue::queue(std::function<void()> handler)
{
    const quint64 ticket = ++m_lastTicket;
    m_pending.push_back({.ticket = ticket, .handler = std::move(handler)});
    QTimer::singleShot(0, m_owner, [this, ticket] {
        const auto pending = std::ranges::find(m_pending, ticket, &Pending::ticket);
        if (pending == m_pending.end())
            return;
        const std::function<void()> run = std::move(pending->handler);
        m_pending.erase(pending);
        runCommand(run);
    });
}

void FieldExitQueue::runPending()
{
    while (!m_pending.empty()) {
        // Popped before it runs, so a handler that throws is not retried and later ones stay
        // queued.
        const std::function<void()> run = std::move(m_pending.front().handler);
        m_pending.pop_front();
        run();
    }
}

void FieldExitQueue::discard()
{
    m_pending.clear();
}
