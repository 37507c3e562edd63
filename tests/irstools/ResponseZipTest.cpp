/*
 * Tests extracting a bulk TIN response from a ZIP archive into the archive's own folder. Each test
 * builds an archive with libzip, calls ExtractBulkTinResponse with a password and an overwrite
 * question, then inspects the result's fields and the files on disk. The tests expect only an
 * entry named exactly as the archive, with its ZIP suffix changed to TXT, to be written. They also
 * expect nothing to be written through a link of that name, or over an existing file the user
 * declines to replace.
 */
#include "irstools/ResponseZip.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace {

// Writes an archive holding the named entries with their contents.
void makeZip(const QString& file, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A fatal assertion here returns from makeZip only; the calling test goes on and fails on its
    // own checks.
    ASSERT_NE(nullptr, archive);
    for (const auto& [name, content] : entries) {
        // With a free flag of 0 the buffer stays owned by the caller, and libzip reads it at
        // zip_close, which runs while entries is still alive.
        zip_source_t* source =
            zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(0, zip_close(archive));
}

QByteArray contentOf(const QString& file)
{
    QFile in(file);
    // A missing file reads as <no file>, so it can be told apart from an empty file.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<no file>");
}

class ResponseZipTest : public QyTest
{
protected:
    QString folder() const { return env.path("BULK_TIN/in"); }
    QString zipFile() const { return folder() + "/BULKTIN.TXT.5551.ZIP"; }
    QString textFile() const { return folder() + "/BULKTIN.TXT.5551.TXT"; }
    // The folder is created before each test so the archives can be written into it.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder())); }
};

TEST_F(ResponseZipTest, OnlyTheExpectedTextFileIsExtracted)
{
    makeZip(zipFile(), {{"README.TXT", "not this"}, {"BULKTIN.TXT.5551.TXT", "2;1;A;B;0\r\n"}});
    // The archive is not encrypted, so the password passed here does not stop extraction.
    const TResponseZipResult result = ExtractBulkTinResponse(zipFile(), "secret", {});
    EXPECT_TRUE(result.extracted) << result.error;
    EXPECT_EQ(textFile(), result.textFile);
    EXPECT_EQ(QByteArray("2;1;A;B;0\r\n"), contentOf(textFile()));
    EXPECT_FALSE(QFile::exists(folder() + "/README.TXT"));
    // The extracted file gets read and write for owner and group only; Qt reports the current
    // user's flags alongside the owner's.
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::WriteGroup | QFileDevice::ReadUser | QFileDevice::WriteUser,
              QFile::permissions(textFile()));
}

TEST_F(ResponseZipTest, AnEntryWithAPathIsNeverWritten)
{
    makeZip(zipFile(), {{"../BULKTIN.TXT.5551.TXT", "escaped"},
                        {"sub/BULKTIN.TXT.5551.TXT", "nested"},
                        {"/tmp/BULKTIN.TXT.5551.TXT", "absolute"}});
    // Each entry has the right file name behind a relative, nested or absolute path. None of them
    // counts as the response, so the error matches that of an archive without it.
    const TResponseZipResult result = ExtractBulkTinResponse(zipFile(), QString(), {});
    EXPECT_FALSE(result.extracted);
    EXPECT_EQ("The archive " + QDir::toNativeSeparators(zipFile()) +
                  " does not hold the response file BULKTIN.TXT.5551.TXT.",
              result.error);
    EXPECT_FALSE(QFile::exists(textFile()));
    EXPECT_FALSE(QFile::exists(env.path("BULK_TIN/BULKTIN.TXT.5551.TXT")));
    EXPECT_FALSE(QDir(folder() + "/sub").exists());
}

TEST_F(ResponseZipTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    makeZip(zipFile(), {{"BULKTIN.TXT.5551.TXT", "new"}});
    QFile existing(textFile());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();

    QStringList asked;
    // Declining the overwrite is not an error: extracted is false, the message is empty and the
    // old bytes stay.
    TResponseZipResult result = ExtractBulkTinResponse(zipFile(), QString(), [&](const QString& f) {
        asked << f;
        return false;
    });
    EXPECT_FALSE(result.extracted);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(QStringList{textFile()}, asked);
    EXPECT_EQ(QByteArray("old"), contentOf(textFile()));

    result = ExtractBulkTinResponse(zipFile(), QString(), [](const QString&) { return true; });
    EXPECT_TRUE(result.extracted);
    EXPECT_EQ(QByteArray("new"), contentOf(textFile()));
}

// A link of the response's name is never written through, whether it leads somewhere or not.
TEST_F(ResponseZipTest, ALinkOfTheResponsesNameIsRefused)
{
    makeZip(zipFile(), {{"BULKTIN.TXT.5551.TXT", "new"}});
    const QString outside = env.path("outside.txt");
    struct Case
    {
        const char* name;
        bool targetExists;
    };
    // Both files are removed first, so a link or target from the previous case does not carry
    // over.
    for (const Case c : {Case{"a dangling link", false}, Case{"a link to a file", true}}) {
        QFile::remove(outside);
        QFile::remove(textFile());
        if (c.targetExists) {
            QFile file(outside);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("outside");
        }
        ASSERT_TRUE(QFile::link(outside, textFile()));
        int asked = 0;
        const TResponseZipResult result =
            ExtractBulkTinResponse(zipFile(), QString(), [&](const QString&) {
                ++asked;
                return true;
            });
        EXPECT_FALSE(result.extracted) << c.name;
        EXPECT_EQ("Unable to create " + QDir::toNativeSeparators(textFile()) +
                      ": a link of that name is in the way.",
                  result.error)
            << c.name;
        // The link is refused before the user is asked, and its target is neither created nor
        // changed.
        EXPECT_EQ(0, asked) << c.name;
        EXPECT_EQ(c.targetExists ? QByteArray("outside") : QByteArray("<no file>"),
                  contentOf(outside))
            << c.name;
        EXPECT_TRUE(QFileInfo(textFile()).isSymLink()) << c.name;
    }
}

} // namespace
