#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Keeps the calling thread to one processor, the first it may run on or the last, and lets it
// go back to all it was allowed when it ends. The kernel lists the locks taken on each processor
// apart, the first processor's first, and a lock churn runs on the first: a holder there has
// the churn's newer locks before its own in the list, and they change while a look waits
// between two pieces of it; a holder on the last has the churn's list before its own, which
// changes all along while the churn runs beside it.
class OnOneProcessor
{
public:
    enum class Which { first, last };

    explicit OnOneProcessor(Which which = Which::first)
    {
        CPU_ZERO(&m_allowed);
        ::sched_getaffinity(0, sizeof m_allowed, &m_allowed);
        cpu_set_t one;
        CPU_ZERO(&one);
        int chosen = -1;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_allowed)) {
                chosen = cpu;
                if (which == Which::first)
                    break;
            }
        }
        if (chosen >= 0)
            CPU_SET(chosen, &one);
        ::sched_setaffinity(0, sizeof one, &one);
    }
    ~OnOneProcessor() { ::sched_setaffinity(0, sizeof m_allowed, &m_allowed); }
    OnOneProcessor(const OnOneProcessor&) = delete;
    OnOneProcessor& operator=(const OnOneProcessor&) = delete;

private:
    cpu_set_t m_allowed;
};

// A process on the first processor that takes and drops 3,000 locks on files of their own in
// the folder, over and over, for as long as the object lives: the kernel's list of locks shifts
// all along. It has done its first round when the constructor returns; running() is false when
// it could not start.
class LockChurn
{
public:
    explicit LockChurn(const QString& folder)
    {
        constexpr int kFiles = 10;
        constexpr int kRangesEach = 300; // apart, so that they stay separate locks
        QDir().mkpath(folder);
        std::vector<int> files;
        for (int i = 0; i < kFiles; ++i)
            files.push_back(
                ::open(QFile::encodeName(folder + QStringLiteral("/%1").arg(i)).constData(),
                       O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        int started[2];
        if (::pipe(started) != 0)
            return;
        m_process = ::fork();
        if (m_process == 0) {
            const OnOneProcessor first;
            const auto lockAll = [&files](short type) {
                for (const int fd : files) {
                    for (int range = 0; range < kRangesEach; ++range) {
                        struct flock lock = {};
                        lock.l_type = type;
                        lock.l_whence = SEEK_SET;
                        lock.l_start = 2 * range;
                        lock.l_len = 1;
                        ::fcntl(fd, F_SETLK, &lock);
                    }
                }
            };
            for (bool first = true;; first = false) {
                lockAll(F_WRLCK);
                lockAll(F_UNLCK);
                if (first)
                    (void)!::write(started[1], "s", 1);
            }
        }
        for (const int fd : files)
            ::close(fd);
        ::close(started[1]);
        char byte = 0;
        if (m_process > 0 && ::read(started[0], &byte, 1) != 1)
            stop();
        ::close(started[0]);
    }
    ~LockChurn() { stop(); }
    LockChurn(const LockChurn&) = delete;
    LockChurn& operator=(const LockChurn&) = delete;

    bool running() const { return m_process > 0; }

private:
    void stop()
    {
        if (m_process <= 0)
            return;
        ::kill(m_process, SIGKILL);
        ::waitpid(m_process, nullptr, 0);
        m_process = -1;
    }

    pid_t m_process = -1;
};
