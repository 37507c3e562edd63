#include "platform/WholeFile.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <unistd.h>

namespace {

class WholeFileTest : public QyTest
{
protected:
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    QStringList folderEntries() const
    {
        return QDir(env.path("out"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString path() const { return env.path("out/file.txt"); }

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(env.path("out")));
        QFile earlier(path());
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(kEarlier);
    }

    static constexpr const char* kEarlier = "the earlier file\r\n";
};

// Bytes that fit the file's buffer and bytes that do not.
const struct
{
    const char* name;
    qsizetype size;
} kSizes[] = {{"within a write buffer", 4 * 1024}, {"larger than a write buffer", 300 * 1024}};

// With room, the file holds the bytes and nothing else is left beside it. On a full disk the
// write says it failed and why, whether the bytes wait in the buffer until the end or not: the
// earlier file stays byte for byte, and the file written beside it is gone.
TEST_F(WholeFileTest, AFullDiskLeavesTheEarlierFileAndNothingBesideIt)
{
    for (const auto& size : kSizes) {
        SCOPED_TRACE(size.name);
        const QByteArray bytes(size.size, 'x');
        QString reason;
        bool created = false;
        {
            const FullDisk full(1000);
            EXPECT_FALSE(WriteWholeFile(path(), bytes, &reason, &created));
        }
        EXPECT_TRUE(created);
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(kEarlier, read(path()));
        EXPECT_EQ(QStringList{"file.txt"}, folderEntries());

        EXPECT_TRUE(WriteWholeFile(path(), bytes));
        EXPECT_EQ(bytes, read(path()));
        EXPECT_EQ(QStringList{"file.txt"}, folderEntries());
        ASSERT_TRUE(WriteWholeFile(path(), kEarlier));
    }
}

// A file of the caller's whose last bytes wait in its buffer until the commit: the commit says
// that it failed and why, and leaves the earlier file and nothing beside it.
TEST_F(WholeFileTest, ACommitMeetsTheFullDiskWithTheBytesItsBufferHeld)
{
    QString reason;
    {
        QSaveFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(WriteInPieces(file, QByteArray(4 * 1024, 'x')));
        const FullDisk full(1000);
        EXPECT_FALSE(CommitWholeFile(file, &reason));
    }
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(kEarlier, read(path()));
    EXPECT_EQ(QStringList{"file.txt"}, folderEntries());
}

// A file put in place replaces the earlier one in one step; without leave to replace, the file
// found there stays and the new one is not put in place.
TEST_F(WholeFileTest, PutInPlaceReplacesOnlyWithLeave)
{
    const QString written = env.path("out/.written");
    WriteFileBytes(written, "new");
    EXPECT_FALSE(PutInPlace(written, path(), false));
    EXPECT_EQ(kEarlier, read(path()));
    EXPECT_TRUE(PutInPlace(written, path(), true));
    EXPECT_EQ("new", read(path()));
    EXPECT_EQ(QStringList{"file.txt"}, folderEntries());
    WriteFileBytes(written, "another");
    EXPECT_TRUE(PutInPlace(written, env.path("out/other.txt"), false));
    EXPECT_EQ("another", read(env.path("out/other.txt")));
}

// A folder that refuses a new file is told from a full disk; the earlier file stays.
TEST_F(WholeFileTest, AFolderThatRefusesANewFileIsToldApart)
{
    QFile::setPermissions(env.path("out"), QFile::ReadOwner | QFile::ExeOwner);
    QString reason;
    bool created = true;
    const bool written = WriteWholeFile(path(), "new", &reason, &created);
    QFile::setPermissions(env.path("out"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (written)
        GTEST_SKIP() << "the folder's permissions do not hold here (running as root)";
    EXPECT_FALSE(created);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(kEarlier, read(path()));
}

} // namespace
