#pragma once

#include "core/Prompter.h"

#include <csignal>
#include <optional>
#include <sys/resource.h>

// Writes below the given size only, as a full disk would take them, while the object lives or
// until lift(). The limit holds for the whole process, the test's own files included, and a
// write past it would end the process were its signal not ignored: so both last no longer than
// the write they are there for.
class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // A write past the limit fails with EFBIG instead of ending the process.
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{.rlim_cur = bytes, .rlim_max = m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() { lift(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void lift()
    {
        if (!m_full)
            return;
        m_full = false;
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }

private:
    bool m_full = true;
    rlimit m_previous{};
    void (*m_previousSignal)(int) = SIG_DFL;
};

// A full disk (FullDisk) from the moment the program has shown the given count of messages (0:
// from now; 1: after its question whether to go on) until it shows the next one (the run's
// report of the failed write). Messages go on to the prompter installed before, which answers
// them.
class FullDiskUntilNextMessage : public Prompter
{
public:
    explicit FullDiskUntilNextMessage(rlim_t bytes, int messagesFirst = 0)
        : m_answering(setPrompter(this)), m_bytes(bytes), m_messagesFirst(messagesFirst)
    {
        if (m_messagesFirst == 0)
            m_full.emplace(m_bytes);
    }
    ~FullDiskUntilNextMessage() override
    {
        m_full.reset();
        setPrompter(m_answering);
    }
    FullDiskUntilNextMessage(const FullDiskUntilNextMessage&) = delete;
    FullDiskUntilNextMessage& operator=(const FullDiskUntilNextMessage&) = delete;

    int show(const Prompt& prompt) override
    {
        m_full.reset();
        const int answer = m_answering->show(prompt);
        if (++m_shown == m_messagesFirst)
            m_full.emplace(m_bytes);
        return answer;
    }
    bool input(const InputPrompt& prompt, QString& value) override
    {
        m_full.reset();
        const bool accepted = m_answering->input(prompt, value);
        if (++m_shown == m_messagesFirst)
            m_full.emplace(m_bytes);
        return accepted;
    }

private:
    Prompter* m_answering;
    rlim_t m_bytes;
    int m_messagesFirst;
    int m_shown = 0;
    std::optional<FullDisk> m_full;
};
