#include "platform/FileInUseLock.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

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

} // namespace
