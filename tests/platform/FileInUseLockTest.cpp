#include "platform/FileInUseLock.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Use = FileInUseLock::Use;

class FileInUseLockTest : public QyTest
{
protected:
    FileInUseLockTest()
    {
        QDir().mkpath(env.path("folder"));
        folder = ::open(QFile::encodeName(env.path("folder")).constData(),
                        O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    ~FileInUseLockTest() override { ::close(folder); }

    bool lockFileThere() const { return QFileInfo::exists(env.path("folder/run.lck")); }

    int folder = -1;
};

// Checks share the lock with each other and keep a run out; a run keeps everyone out. A run
// that is kept out learns whether only checks hold the lock. Two locks of one process exclude
// each other as two processes' do.
TEST_F(FileInUseLockTest, ChecksShareTheLockARunHoldsItAlone)
{
    const struct
    {
        const char* name;
        Use first;
        Use second;
        bool bothHeld;
        bool onlyShared;
    } cases[] = {
        {"two checks", Use::shared, Use::shared, true, false},
        {"a run while a check holds it", Use::shared, Use::alone, false, true},
        {"a check while a run holds it", Use::alone, Use::shared, false, false},
        {"a run while a run holds it", Use::alone, Use::alone, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileInUseLock first(folder, "run", env.path("folder"), c.first);
        ASSERT_TRUE(first.held());
        const FileInUseLock second(folder, "run", env.path("folder"), c.second);
        EXPECT_EQ(c.bothHeld, second.held());
        EXPECT_EQ(!c.bothHeld, second.inUse());
        EXPECT_EQ(c.onlyShared, second.onlyShared());
    }
    EXPECT_FALSE(lockFileThere());
}

// The lock file is removed by the last check that lets it go, never while another still holds
// it: a run that made the file anew would otherwise start under that check.
TEST_F(FileInUseLockTest, OnlyTheLastCheckRemovesTheLockFile)
{
    auto first = std::make_unique<FileInUseLock>(folder, "run", env.path("folder"), Use::shared);
    auto second = std::make_unique<FileInUseLock>(folder, "run", env.path("folder"), Use::shared);
    ASSERT_TRUE(first->held() && second->held());
    first.reset();
    EXPECT_TRUE(lockFileThere());
    EXPECT_TRUE(FileInUseLock(folder, "run", env.path("folder")).onlyShared());
    second.reset();
    EXPECT_FALSE(lockFileThere());
    EXPECT_TRUE(FileInUseLock(folder, "run", env.path("folder")).held());
}

// Keeps the calling thread to one processor, the first it may run on, and lets it go back to
// all it was allowed when it ends.
class OnOneProcessor
{
public:
    OnOneProcessor()
    {
        CPU_ZERO(&m_allowed);
        ::sched_getaffinity(0, sizeof m_allowed, &m_allowed);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_allowed)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        ::sched_setaffinity(0, sizeof one, &one);
    }
    ~OnOneProcessor() { ::sched_setaffinity(0, sizeof m_allowed, &m_allowed); }
    OnOneProcessor(const OnOneProcessor&) = delete;
    OnOneProcessor& operator=(const OnOneProcessor&) = delete;

private:
    cpu_set_t m_allowed;
};

// A process that takes and drops 3,000 locks on files of their own, over and over, until it is
// ended: the kernel's list of locks shifts all along. Gives its process once its first round is
// done.
pid_t churnLocks(const QString& folder)
{
    constexpr int kFiles = 10;
    constexpr int kRangesEach = 300; // apart, so that they stay separate locks
    QDir().mkpath(folder);
    std::vector<int> files;
    for (int i = 0; i < kFiles; ++i)
        files.push_back(::open(QFile::encodeName(folder + QStringLiteral("/%1").arg(i)).constData(),
                               O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    int started[2];
    if (::pipe(started) != 0)
        return -1;
    const pid_t churn = ::fork();
    if (churn == 0) {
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
    if (churn > 0 && ::read(started[0], &byte, 1) != 1) {
        ::kill(churn, SIGKILL);
        ::waitpid(churn, nullptr, 0);
        ::close(started[0]);
        return -1;
    }
    ::close(started[0]);
    return churn;
}

// A run kept out names the user whose process holds the lock, acting as that user, every time,
// while another process takes and drops many locks of other files; once the holder is killed, it
// names no one. So it is for a holder that tried the lock once more since it took it, and for one
// that could only read the lock file (as another user where the superuser could write it).
TEST_F(FileInUseLockTest, TheHolderIsNamedWhileAnotherProcessTakesAndDropsLocks)
{
    constexpr uid_t kOtherUser = 65534;
    const bool superuser = ::geteuid() == 0;
    const struct
    {
        const char* name;
        bool actsAsAnotherUser; // its effective user only; its real one stays
        bool triesAgain;
        mode_t lockFile;
    } cases[] = {
        {"a process of this user", false, false, 0666},
        {"a process that tried the lock once more since", false, true, 0666},
        {"a process acting as another user", true, false, 0666},
        {"a process that could only read the lock file", superuser, false, 0444},
    };
    // The kernel lists the locks taken on each processor apart: all of them are taken on one, so
    // that the locks of the other process stand before the holder's, and it runs while the check
    // waits between two pieces of the list.
    const OnOneProcessor together;
    const pid_t churn = churnLocks(env.path("others"));
    ASSERT_GT(churn, 0);
    const auto endingTheChurn = qScopeGuard([churn] {
        ::kill(churn, SIGKILL);
        ::waitpid(churn, nullptr, 0);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.actsAsAnotherUser && !superuser)
            continue; // only the superuser may act as another user
        const int made = ::open(QFile::encodeName(env.path("folder/run.lck")).constData(),
                                O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(made, 0);
        EXPECT_EQ(0, ::fchmod(made, c.lockFile));
        ::close(made);
        int held[2];
        ASSERT_EQ(0, ::pipe(held));
        const pid_t holder = ::fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            if (c.actsAsAnotherUser && ::seteuid(kOtherUser) != 0)
                ::_exit(1);
            const FileInUseLock lock(folder, "run", env.path("folder"));
            if (c.triesAgain)
                (void)FileInUseLock(folder, "run", env.path("folder"));
            (void)!::write(held[1], lock.held() ? "h" : "x", 1);
            ::pause(); // until it is killed
            ::_exit(0);
        }
        ::close(held[1]);
        bool killed = false;
        const auto kill = [&] {
            if (!std::exchange(killed, true)) {
                ::kill(holder, SIGKILL);
                ::waitpid(holder, nullptr, 0);
            }
        };
        const auto endingTheHolder = qScopeGuard(kill);
        char state = 0;
        EXPECT_EQ(1, ::read(held[0], &state, 1));
        ::close(held[0]);
        EXPECT_EQ('h', state);
        const uid_t expected = c.actsAsAnotherUser ? kOtherUser : ::geteuid();
        int unnamed = 0;
        constexpr int kTries = 200;
        for (int i = 0; i < kTries && state == 'h'; ++i) {
            const FileInUseLock kept(folder, "run", env.path("folder"));
            ASSERT_TRUE(kept.inUse());
            unnamed += kept.holder() != std::optional<uid_t>(expected);
        }
        EXPECT_EQ(0, unnamed) << "of " << kTries;
        const FileInUseLock keptLast(folder, "run", env.path("folder"));
        EXPECT_TRUE(keptLast.inUse());
        kill();
        EXPECT_EQ(std::nullopt, keptLast.holder());
    }
}

} // namespace
