/*
 * Checks how OutsideProgram::check classifies a path and that start runs only paths classified
 * Ready. It also checks that arguments reach the program unchanged, with no shell in between. The
 * fixture replaces the starter in the first test and puts back nullptr on teardown, so the second
 * test uses whatever start does by default.
 */
#include "platform/OutsideProgram.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

class OutsideProgramTest : public QyTest
{
protected:
    // Clearing the starter here keeps the recording lambda of one test, which captures a local
    // list, from being called by a later test.
    ~OutsideProgramTest() override { OutsideProgram::setStarter(nullptr); }

    QString makeFile(const QString& name, const QByteArray& content, bool executable)
    {
        const QString file = env.path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        out.close();
        // Only owner bits are set, so the executable flag comes from ExeOwner alone.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        out.setPermissions(permissions);
        return file;
    }
};

TEST_F(OutsideProgramTest, OnlyAnExistingExecutableFileStarts)
{
    using State = OutsideProgram::State;
    const QString program = makeFile("checker", "#!/bin/sh\n", true);
    const QString document = makeFile("checker.txt", "text", false);
    QDir().mkpath(env.path("folder"));
    struct Case
    {
        const char* name;
        QString path;
        State state;
    };
    // Blanks are treated like no path at all. A folder counts as Missing rather than
    // NotExecutable, even though folders carry execute bits.
    const Case cases[] = {
        {"no path", QString(), State::NotSet},
        {"blanks only", QStringLiteral("   "), State::NotSet},
        {"missing file", env.path("accu10.exe"), State::Missing},
        {"a folder", env.path("folder"), State::Missing},
        {"not executable", document, State::NotExecutable},
        {"executable", program, State::Ready},
    };
    for (const Case& c : cases) {
        QStringList started;
        // The replacement starter records the file and arguments instead of running anything, so
        // started stays empty unless start reaches it.
        OutsideProgram::setStarter([&started](const QString& file, const QStringList& args) {
            started << file << args;
            return true;
        });
        EXPECT_EQ(c.state, OutsideProgram::check(c.path)) << c.name;
        const bool ready = c.state == State::Ready;
        // "a b" holds a blank but must arrive as one argument.
        EXPECT_EQ(ready, OutsideProgram::start(c.path, {QStringLiteral("a b")})) << c.name;
        EXPECT_EQ(ready ? QStringList({c.path, QStringLiteral("a b")}) : QStringList(), started)
            << c.name;
    }
}

TEST_F(OutsideProgramTest, ArgumentsReachTheProgramAsTheyAreWithoutAShell)
{
    const QString marker = env.path("marker.txt");
    const QString program =
        makeFile("writer", "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > \"$3\"\n", true);
    // The argument holds a semicolon, a command and $HOME. A shell would run the touch or expand
    // the variable; the script only writes $1|$2 into the file named by $3.
    const QString argument = QStringLiteral("x; touch ") + env.path("injected") + " $HOME";
    ASSERT_TRUE(OutsideProgram::start(program, {argument, QStringLiteral("two words"), marker}));
    // The program runs on its own; the command does not wait for it.
    QDeadlineTimer deadline(10000);
    // Polls every 20 ms for up to 10 s, because start returns before the program has written
    // anything.
    while (!QFile::exists(marker) && !deadline.hasExpired())
        QThread::msleep(20);
    // The marker exists as soon as the redirect creates it, possibly before printf's output is in
    // it, so the test waits a little longer before reading.
    QThread::msleep(50);
    QFile written(marker);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(argument + QStringLiteral("|two words"), QString::fromUtf8(written.readAll()));
    EXPECT_FALSE(QFile::exists(env.path("injected")));
}

} // namespace
