/*
 * Tests the file helpers: file-name checks, the user name read through the UserName override,
 * folder creation, and reading the first characters of a file. The fixture adds nothing to QyTest
 * beyond giving these tests its env paths.
 */
#include "core/FileHelpers.h"
#include "core/Exceptions.h"
#include "platform/PrinterList.h"
#include "platform/UserName.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QFile>

namespace {

class FileHelpers : public QyTest
{
};

TEST_F(FileHelpers, ValidFileNames)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    // Reserved device names are refused only in upper case. Names containing ?, +, brackets, an
    // apostrophe or a slash are refused, and so is the empty name.
    const Case cases[] = {
        {"PRN", false},         {"COM3", false}, {"prn", true},    {"com3", true},  {"a?b", false},
        {"a+b", false},         {"", false},     {"IRSTAX", true}, {"x[1]", false}, {"it's", false},
        {"W2REPORT.TXT", true}, {"a/b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, IsValidFileName(QString::fromLatin1(c.name))) << c.name;
}

TEST_F(FileHelpers, WindowsUserName)
{
    // The name is cut to 32 characters and then trimmed, and a blank name becomes UNKNOWN.
    UserName::setOverride(QString(40, QLatin1Char('u')));
    EXPECT_EQ(QString(32, QLatin1Char('u')), GetWindowsUserName());
    UserName::setOverride(QString(31, QLatin1Char('u')) + QStringLiteral("  tail"));
    EXPECT_EQ(QString(31, QLatin1Char('u')), GetWindowsUserName()) << "cut, then trimmed again";
    UserName::setOverride(QStringLiteral("   "));
    EXPECT_EQ(QStringLiteral("UNKNOWN"), GetWindowsUserName());
    UserName::setOverride(QStringLiteral(" jane "));
    EXPECT_EQ(QStringLiteral("jane"), GetWindowsUserName());
}

TEST_F(FileHelpers, FoldersAndFileHeads)
{
    const QString folder = env.path(QStringLiteral("made"));
    EXPECT_TRUE(EnsureFolder(folder));
    // A second call on a folder that already exists still succeeds.
    EXPECT_TRUE(EnsureFolder(folder));
    EXPECT_FALSE(EnsureFolder(env.path(QStringLiteral("missing/deeper")))) << "only the last level";

    // A missing file gives an empty string.
    EXPECT_EQ(QString(), ReadFileHead(env.path(QStringLiteral("none.txt")), 10));
    QFile file(env.path(QStringLiteral("head.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("T2010 transmitter");
    file.close();
    EXPECT_EQ(QStringLiteral("T2010"), ReadFileHead(file.fileName(), 5));
    EXPECT_EQ(QStringLiteral("T2010 transmitter"), ReadFileHead(file.fileName(), 100));
    QFile nul(env.path(QStringLiteral("nul.bin")));
    ASSERT_TRUE(nul.open(QIODevice::WriteOnly));
    nul.write(QByteArray("\0abc", 4));
    nul.close();
    // A file that starts with a NUL byte reads as empty.
    EXPECT_EQ(QString(), ReadFileHead(nul.fileName(), 4));
}

} // namespace
