/*
 * Runs the built Rowlink program as separate processes, started from a copy in the test
 * environment. Each child gets its config, runtime and temporary folders redirected there and runs
 * on the offscreen platform. The first process is watched through the program path it records in
 * the registry and the folders it creates next to its copy. A second start must then exit normally
 * with code 0 while the first keeps running.
 */
#include "platform/Registry.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

// The program as it runs, started from a copy in a folder of its own with its own registry,
// runtime and temporary folders.
class RowlinkProgramTest : public QyTest
{
protected:
    RowlinkProgramTest()
    {
        for (const char* folder : {"mapper", "config", "runtime", "tmp"})
            QDir().mkpath(env.path(folder));
        // Owner-only permissions, because Qt expects XDG_RUNTIME_DIR to be accessible only to its
        // owner.
        QFile::setPermissions(env.path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program = env.path("mapper/Rowlink");
        QFile::copy(QCoreApplication::applicationDirPath() + "/Rowlink", program);
        // Points this process's Registry at the file under the folder that the children receive as
        // XDG_CONFIG_HOME, so recordedPath reads what they store.
        Registry::setFilePath(env.path("config/QUILLARY/registry.ini"));
    }

    void start(QProcess& process)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", env.path("config"));
        environment.insert("XDG_RUNTIME_DIR", env.path("runtime"));
        environment.insert("TMPDIR", env.path("tmp"));
        process.setProcessEnvironment(environment);
        process.start(program, {});
        // Fails the test if the process has not started within ten seconds.
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    QString recordedPath() const
    {
        return Registry(QStringLiteral("QUILLARY")).readString("Import", "QY2010", {});
    }

    QString program;
};

TEST_F(RowlinkProgramTest, ASecondStartLeavesTheFirstCopyRunning)
{
    ASSERT_TRUE(QFile::exists(program));
    QProcess first;
    start(first);
    // The window's first show records the program's path.
    for (int wait = 0; wait < 200 && recordedPath().isEmpty(); ++wait)
        QThread::msleep(50);
    EXPECT_EQ(program, recordedPath());
    EXPECT_TRUE(QFile::exists(env.path("mapper/2010MAPS/EXAMPLE/EXAMPLE_SOURCE.TXT")));
    EXPECT_TRUE(QFileInfo(env.path("mapper/2010MAPS/HEADERS")).isDir());

    QProcess second;
    start(second);
    // The second copy is expected to finish on its own within ten seconds, instead of opening a
    // window of its own.
    EXPECT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(QProcess::NormalExit, second.exitStatus());
    EXPECT_EQ(0, second.exitCode());
    EXPECT_EQ(QProcess::Running, first.state());

    first.terminate();
    // terminate only asks the process to quit. If it has not finished within ten seconds it is
    // killed, so no copy outlives the test.
    if (!first.waitForFinished(10000)) {
        first.kill();
        first.waitForFinished(5000);
    }
}

} // namespace
