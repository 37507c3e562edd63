#include "platform/FileInUseLock.h"
#include "support/LockChurn.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <csignal>
#include <fcntl.h>
#include <memory>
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
    const OnOneProcessor together;
    const LockChurn churn(env.path("others"));
    ASSERT_TRUE(churn.running());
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

// A run kept out by a lock of its own process names this process's user every time, which the
// kernel never tells the holder itself, while another process takes and drops many locks; so
// for a lock held alone or shared, on a lock file this process may write or only read. Looking
// again and again keeps no more descriptors open than the first look did, and once the lock is
// let go, a run takes it.
TEST_F(FileInUseLockTest, ALockOfThisProcessNamesItsUserWhileAnotherTakesAndDropsLocks)
{
    const struct
    {
        const char* name;
        Use held;
        mode_t lockFile;
    } cases[] = {
        {"a run", Use::alone, 0666},
        {"a check", Use::shared, 0666},
        {"a run on a lock file it can only read", Use::alone, 0444},
    };
    const auto openDescriptors = [] {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .size();
    };
    const OnOneProcessor together;
    const LockChurn churn(env.path("others"));
    ASSERT_TRUE(churn.running());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int made = ::open(QFile::encodeName(env.path("folder/run.lck")).constData(),
                                O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(made, 0);
        EXPECT_EQ(0, ::fchmod(made, c.lockFile));
        ::close(made);
        auto holding = std::make_unique<FileInUseLock>(folder, "run", env.path("folder"), c.held);
        ASSERT_TRUE(holding->held());
        int unnamed = 0;
        const auto look = [&] {
            const FileInUseLock kept(folder, "run", env.path("folder"));
            EXPECT_TRUE(kept.inUse());
            unnamed += kept.holder() != std::optional<uid_t>(::geteuid());
        };
        look();
        const qsizetype afterFirstLook = openDescriptors();
        constexpr int kTries = 200;
        for (int i = 1; i < kTries; ++i)
            look();
        EXPECT_EQ(0, unnamed) << "of " << kTries;
        EXPECT_EQ(afterFirstLook, openDescriptors()) << "descriptors kept by the looks";
        holding.reset();
        EXPECT_TRUE(FileInUseLock(folder, "run", env.path("folder")).held());
        QFile::remove(env.path("folder/run.lck"));
    }
}

} // namespace
