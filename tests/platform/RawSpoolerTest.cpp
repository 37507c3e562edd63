/*
 * Drives RawSpooler against two kinds of printer entry: a print queue on a private scheduler that
 * forwards to a loopback socket, and a file printer. The first test writes a job in two pieces and
 * expects the socket to receive the same bytes. The second test expects a file printer to create
 * its file only at endDocument, never after an abort. When the final write fails on a full disk,
 * endDocument must fail, LastError must carry a message, and the previous file must be left as it
 * was. The scheduler test skips itself when the scheduler cannot be installed, started or reached.
 */
#include "platform/RawSpooler.h"
#include "platform/LastError.h"
#include "platform/PrinterList.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A listening socket on a free port of the loopback address.
int listenOnFreePort(int& port)
{
    // Binding with sin_port left at 0 makes the kernel pick a free port, and getsockname reads it
    // back. On any failure the function returns -1 and leaves port untouched.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(fd, 4) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size))
        return -1;
    port = ntohs(address.sin_port);
    return fd;
}

bool canConnect(int port)
{
    // If socket fails, connect on -1 also fails, so the result is simply false.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A print scheduler of the test's own: its configuration, spool and logs in a temporary
// folder, listening on a free port of the loopback address.
class PrivateScheduler
{
public:
    // Returns false with why filled in when the scheduler or lpadmin is absent, the process does
    // not start within 10 s, or it is not listening after about 10 s (100 tries, 100 ms apart).
    bool start(QString& why)
    {
        const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
        if (!QFileInfo(cupsd).isExecutable() ||
            QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()) {
            why = QStringLiteral("the print scheduler is not installed");
            return false;
        }
        // The probe socket only finds a free number; it is closed at once so the scheduler can
        // bind that port.
        const int probe = listenOnFreePort(port);
        ::close(probe);
        const QString root = dir.path();
        // The scheduler's filters run as its own user: the folders must be open to it.
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup);
        // Every folder except conf is made mode 1777 so that the scheduler's own user can write to
        // it.
        for (const char* sub : {"conf", "spool", "cache", "state", "tmp", "log"}) {
            QDir(root).mkpath(QString::fromLatin1(sub));
            if (qstrcmp(sub, "conf") != 0)
                QProcess::execute(QStringLiteral("chmod"),
                                  {QStringLiteral("1777"), root + QLatin1Char('/') + sub});
        }
        const auto write = [&root](const char* name, const QString& text) {
            QFile file(root + QStringLiteral("/conf/") + QString::fromLatin1(name));
            return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
        };
        // The scheduler listens only on the private loopback port, with browsing and the web
        // interface off, and allows all requests.
        write("cupsd.conf", QStringLiteral("Listen 127.0.0.1:%1\nWebInterface No\nBrowsing No\n"
                                           "DefaultAuthType None\n<Location />\n  Order "
                                           "allow,deny\n  Allow all\n</Location>\n<Policy "
                                           "default>\n  <Limit All>\n    Order deny,allow\n  "
                                           "</Limit>\n</Policy>\n")
                                .arg(port));
        // Every path of the scheduler's own points into the temporary root, while ServerBin and
        // DataDir stay on the installed system locations.
        write("cups-files.conf",
              QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                             "StateDir %1/state\nTempDir %1/tmp\nServerBin /usr/lib/cups\n"
                             "DataDir /usr/share/cups\nAccessLog %1/log/access_log\n"
                             "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                             "Sandboxing relaxed\n")
                  .arg(root));
        // -f keeps the scheduler in the foreground as the child of this QProcess, so the
        // destructor can stop it; -c and -s name the two files written above.
        scheduler.start(cupsd,
                        {QStringLiteral("-f"), QStringLiteral("-c"), root + "/conf/cupsd.conf",
                         QStringLiteral("-s"), root + "/conf/cups-files.conf"});
        if (!scheduler.waitForStarted(10000)) {
            why = QStringLiteral("the print scheduler does not start");
            return false;
        }
        // Stops early if the scheduler has exited, since it will never listen then.
        for (int i = 0; i < 100 && !canConnect(port); ++i) {
            if (scheduler.state() == QProcess::NotRunning)
                break;
            QThread::msleep(100);
        }
        // The loop ends either on a connection or on a failed start, so the state is checked again
        // here, and the scheduler's error output explains the failure.
        if (!canConnect(port)) {
            why = QStringLiteral("the print scheduler does not listen: ") +
                  QString::fromLocal8Bit(scheduler.readAllStandardError());
            return false;
        }
        return true;
    }

    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(port); }

    // Asks the scheduler to stop, kills it after 5 s if it is still running, then waits again. The
    // body runs before the members are destroyed, so the process ends before dir removes its
    // folder.
    ~PrivateScheduler()
    {
        if (scheduler.state() != QProcess::NotRunning) {
            scheduler.terminate();
            if (!scheduler.waitForFinished(5000))
                scheduler.kill();
            scheduler.waitForFinished(5000);
        }
    }

    // Declared before scheduler, so it is destroyed after the process has been stopped.
    QTemporaryDir dir;
    QProcess scheduler;
    int port = 0;
};

// Sets an environment variable for its lifetime, then restores the previous value, or unsets the
// variable if it had none. m_had is kept apart from m_old because an empty value is not the same
// as an unset variable.
class EnvironmentValue
{
public:
    EnvironmentValue(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Points at the caller's string, which must outlive the object; a literal is used here.
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

} // namespace

TEST(RawSpoolerTest, AJobOnAPrintQueueReachesThePrinterAsTheSameBytes)
{
    PrivateScheduler cups;
    QString why;
    if (!cups.start(why))
        GTEST_SKIP() << why.toStdString();

    // The printer: a socket on the loopback address that keeps what it receives.
    int printerPort = 0;
    const int listener = listenOnFreePort(printerPort);
    ASSERT_GE(listener, 0);
    QByteArray received;
    // The fake printer accepts a single connection and appends what it receives until the peer
    // closes, an error occurs, or 60 s pass without data. received is read only after join.
    std::thread printer([&] {
        timeval wait{60, 0};
        ::setsockopt(listener, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        const int peer = ::accept(listener, nullptr, nullptr);
        if (peer < 0)
            return;
        ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char buffer[65536];
        for (ssize_t n; (n = ::recv(peer, buffer, sizeof buffer, 0)) > 0;)
            received.append(buffer, qsizetype(n));
        ::close(peer);
    });

    // Set before lpadmin runs, so the child process inherits it and configures the private
    // scheduler.
    const EnvironmentValue server("CUPS_SERVER", cups.server().toLatin1());
    const int made = QProcess::execute(QStringLiteral("lpadmin"),
                                       {QStringLiteral("-p"), QStringLiteral("RAWQ"),
                                        QStringLiteral("-E"), QStringLiteral("-v"),
                                        QStringLiteral("socket://127.0.0.1:%1").arg(printerPort)});
    ASSERT_EQ(made, 0);

    PrinterEntry queue;
    queue.name = QStringLiteral("RAWQ");
    PrinterList::instance().addEntry(queue);
    // Printer escape sequences followed by every byte value 0 to 255, so any byte that is altered,
    // dropped or cut off at a NUL shows up in the final comparison.
    QByteArray job = "\033E\033&l1x2a0o0e66F\033&a0L\033&l8C\033&a4.5R\033*p1140XHELLO\r\n";
    for (int b = 0; b < 256; ++b)
        job.append(char(b));
    RawSpooler spooler;
    // The entry is named "RAWQ" but opened as "rawq", so the test expects the name lookup to
    // ignore case.
    ASSERT_TRUE(spooler.open(QStringLiteral("rawq")));
    ASSERT_TRUE(spooler.startDocument(QStringLiteral("1099-MISC (B)")));
    // Splitting the job at 40 bytes checks that pieces are joined in order; each write returns the
    // number of bytes it took.
    EXPECT_EQ(spooler.write(job.left(40)), 40);
    EXPECT_EQ(spooler.write(job.mid(40)), job.size() - 40);
    EXPECT_TRUE(spooler.endDocument());

    // The printer thread ends once the scheduler closes its connection after the job, or after the
    // 60 s receive limit.
    printer.join();
    ::close(listener);
    // PrinterList is a single shared instance, so the test removes its entry before any later test
    // can see it.
    PrinterList::instance().removeEntry(QStringLiteral("RAWQ"));
    EXPECT_EQ(received, job);
}

// A FILE: printer writes a job's bytes only when the job ends, and only whole.
TEST(RawSpoolerTest, AFilePrinterWritesTheDocumentOnlyWhenItEnds)
{
    QTemporaryDir dir;
    PrinterEntry file;
    file.name = QStringLiteral("Bytes");
    file.kind = PrinterEntry::Kind::File;
    file.filePath = dir.filePath(QStringLiteral("job.prn"));
    PrinterList::instance().addEntry(file);
    RawSpooler spooler;
    ASSERT_TRUE(spooler.open(QStringLiteral("Bytes")));

    ASSERT_TRUE(spooler.startDocument(QStringLiteral("aborted")));
    // After abortDocument, nothing from this job may reach the file.
    spooler.write("discarded");
    spooler.abortDocument();
    EXPECT_FALSE(QFile::exists(file.filePath));

    ASSERT_TRUE(spooler.startDocument(QStringLiteral("kept")));
    // The explicit length keeps the NUL byte that a plain literal would stop at; the NUL and 0x1A
    // must both pass through unchanged.
    spooler.write(QByteArray("\0\x1a\r\n", 4));
    spooler.write("end");
    // Writes alone create no file; only endDocument does.
    EXPECT_FALSE(QFile::exists(file.filePath));
    EXPECT_TRUE(spooler.endDocument());
    QFile out(file.filePath);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("\0\x1a\r\nend", 7));
    out.close();

    // A job that does not reach the file whole, whether it fits a write buffer or not, fails
    // and leaves the file of the last job as it was, with nothing beside it.
    for (const qsizetype size : {qsizetype(4 * 1024), qsizetype(300 * 1024)}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(spooler.startDocument(QStringLiteral("too big")));
        spooler.write(QByteArray(size, 'x'));
        {
            // The FullDisk object lives only across endDocument, so the writes above it are made
            // before it exists.
            const FullDisk full(1000);
            EXPECT_FALSE(spooler.endDocument());
        }
        EXPECT_FALSE(LastError::message().isEmpty());
        // FileBytes shows that the earlier job survives untouched. The listing includes hidden
        // entries, so a leftover temporary file would also fail the check.
        EXPECT_EQ(FileBytes(file.filePath), QByteArray("\0\x1a\r\nend", 7));
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"job.prn"});
    }
    PrinterList::instance().removeEntry(QStringLiteral("Bytes"));
}
