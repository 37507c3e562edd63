#pragma once

#include "core/Prompter.h"

#include <csignal>
#include <sys/resource.h>

// Writes below the given size only, as a full disk would take them, from the moment the program
// has shown the given count of messages (0: from now; 1: after its question whether to go on)
// until it shows the next one (the run's report of the failed write). The limit holds for the
// whole process, the test's own files included, and a write past it would end the process were
// its signal not ignored: so both last no longer than the write they are there for. Messages go
// on to the prompter installed before, which answers them.
class FullDiskUntilNextMessage : public Prompter
{
public:
    explicit FullDiskUntilNextMessage(rlim_t bytes, int messagesFirst = 0)
        : m_answering(setPrompter(this)), m_bytes(bytes), m_messagesFirst(messagesFirst)
    {
        if (m_messagesFirst == 0)
            fill();
    }
    ~FullDiskUntilNextMessage() override
    {
        lift();
        setPrompter(m_answering);
    }
    FullDiskUntilNextMessage(const FullDiskUntilNextMessage&) = delete;
    FullDiskUntilNextMessage& operator=(const FullDiskUntilNextMessage&) = delete;

    int show(const Prompt& prompt) override
    {
        lift();
        const int answer = m_answering->show(prompt);
        if (++m_shown == m_messagesFirst)
            fill();
        return answer;
    }
    bool input(const InputPrompt& prompt, QString& value) override
    {
        lift();
        const bool accepted = m_answering->input(prompt, value);
        if (++m_shown == m_messagesFirst)
            fill();
        return accepted;
    }

private:
    void fill()
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // A write past the limit fails with EFBIG instead of ending the process.
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{.rlim_cur = m_bytes, .rlim_max = m_previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        m_full = true;
    }
    void lift()
    {
        if (!m_full)
            return;
        m_full = false;
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }

    Prompter* m_answering;
    rlim_t m_bytes;
    int m_messagesFirst;
    int m_shown = 0;
    bool m_full = false;
    rlimit m_previous{};
    void (*m_previousSignal)(int) = SIG_DFL;
};
