#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Preferences.h"
#include "shell/AboutDialog.h"
#include "shell/DownloadServicePackDialog.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// A one-page web server on the loopback address: every GET gets the same body; the paths asked
// for are kept.
class LoopbackServer : public QObject
{
public:
    explicit LoopbackServer(QByteArray body) : m_body(std::move(body))
    {
        // With no port given, QTcpServer takes any free port, which base() reads back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            // The first readyRead is taken as the whole request. The path is the request line's
            // second space-separated field, so "GET /x HTTP/1.1" records "/x", and the reply with
            // the fixed body and its Content-Length is followed by a disconnect.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                paths << QString::fromLatin1(request.split(' ').value(1));
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                              "Content-Length: " +
                              QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" +
                              m_body);
                socket->disconnectFromHost();
            });
            // Each socket is deleted once its client has disconnected.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    QString base() const
    {
        // The trailing slash lets callers append a relative path.
        return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
    }
    // Requested paths, in the order they arrived.
    QStringList paths;

private:
    QTcpServer m_server;
    QByteArray m_body;
};

struct ReplyCase
{
    const char* name;
    const char* reply;
    UpdateReply expected;
};

class UpdateReplies : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(UpdateReplies, OnlyAStrictlyNewerVersionIsOffered)
{
    // A reply is Newer only when strictly greater than the current version, as with "2010.1.1" or
    // "2011.0". An empty reply is Silent, and "?", an equal, older or unparseable reply gives
    // NoUpdates; blanks and CR LF around the version are ignored.
    EXPECT_EQ(GetParam().expected,
              ClassifyUpdateReply(QLatin1String(GetParam().reply), QStringLiteral("2010.1.0")));
}

const ReplyCase kReplies[] = {
    {"Empty", "", UpdateReply::Silent},
    {"QuestionMark", "?", UpdateReply::NoUpdates},
    {"SameVersion", "2010.1.0", UpdateReply::NoUpdates},
    {"SameVersionWithBlanks", "  2010.1.0 \r\n", UpdateReply::NoUpdates},
    {"OlderVersion", "2010.0.9", UpdateReply::NoUpdates},
    {"NotAVersion", "<html>", UpdateReply::NoUpdates},
    {"NewerServicePack", "2010.1.1", UpdateReply::Newer},
    {"NewerYear", "2011.0", UpdateReply::Newer},
};

// Each case is named by its name field, so a failure reports, for example, NewerYear.
INSTANTIATE_TEST_SUITE_P(Replies, UpdateReplies, ::testing::ValuesIn(kReplies),
                         [](const auto& info) { return std::string(info.param.name); });

class UpdateCheckTest : public QyTest
{
};

TEST_F(UpdateCheckTest, AboutBoxAsksTheLocalServerAndOffersTheNewerVersion)
{
    LoopbackServer server("2010.2.0");
    ctx().prefs.MakerWebSite = server.base();
    auto* about = new TqyAbout(TqyAbout::Mode::AboutBox);
    about->show();
    ScriptedPrompter prompts;
    prompts.expect(QStringLiteral("Check for Update"),
                   QStringLiteral("This will require an Internet connection.\r\n\r\n"
                                  "Do you want to proceed?"),
                   {IDYES, IDNO}, IDYES);
    // The offer of the newer version is answered No, so no download starts.
    prompts.expect(QString(),
                   QStringLiteral("A newer version (2010.2.0) is now available.\r\n\r\n"
                                  "Do you want to download this update now?"),
                   {IDYES, IDNO}, IDNO);
    EXPECT_TRUE(runCommand([&] { about->lbCheckForUpdatesClick(); }));
    // The check makes exactly one request, to CheckVersion.php with the product alias.
    EXPECT_EQ(QStringList{QStringLiteral("/CheckVersion.php?Alias=QY2010")}, server.paths);
    about->close();
}

TEST_F(UpdateCheckTest, AnOlderVersionOnTheServerIsNoUpdate)
{
    LoopbackServer server("2009.4.0");
    ctx().prefs.MakerWebSite = server.base();
    auto* about = new TqyAbout(TqyAbout::Mode::AboutBox);
    ScriptedPrompter prompts;
    prompts.expectContaining(QStringLiteral("Check for Update"), QStringLiteral("Internet"), IDYES);
    prompts.expect(QString(), QStringLiteral("No new updates are available."), {IDOK}, IDOK);
    EXPECT_TRUE(runCommand([&] { about->lbCheckForUpdatesClick(); }));
    about->close();
}

TEST_F(UpdateCheckTest, DownloadIsSavedAndTheUserToldWhere)
{
    const QByteArray installer(70000, 'Z');
    LoopbackServer server(installer);
    ctx().prefs.ServicePackSite = QStringLiteral("https://example.invalid/sp");
    TfmDownloadServicePack download;
    download.SetVersion(QStringLiteral("2010.2.0"));
    download.SetProduct(QStringLiteral("QY2010"));
    // The default source is built from ServicePackSite, the version's year and the product, as
    // checked here. The source is then pointed at the loopback server.
    EXPECT_EQ(QStringLiteral("https://example.invalid/sp/2010/QY/SP/setup.exe"),
              download.source().toString());
    download.SetDestinationFolder(env.programFolder());
    download.setSource(QUrl(server.base() + QStringLiteral("2010/QY/SP/setup.exe")));
    download.show();
    ScriptedPrompter prompts;
    // The success message must contain the destination path in native separators.
    prompts.expectContaining(QString(), QDir::toNativeSeparators(download.destination()), IDOK);
    EXPECT_TRUE(runCommand([&] { download.bBeginClick(); }));
    QFile saved(download.destination());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(installer, saved.readAll());
    // The saved installer must not have the owner's execute permission.
    EXPECT_FALSE(saved.permissions() & QFileDevice::ExeOwner) << "saved, never made runnable";
}

// A download that does not reach the disk whole, whether it fits a write buffer or not, says
// that it could not be saved, never that it was, and leaves the file of an earlier download as
// it was, with nothing beside it.
TEST_F(UpdateCheckTest, ADownloadToAFullDiskKeepsTheEarlierFile)
{
    for (const int size : {4 * 1024, 70000}) {
        SCOPED_TRACE(size);
        LoopbackServer server(QByteArray(size, 'Z'));
        TfmDownloadServicePack download;
        download.SetVersion(QStringLiteral("2010.2.0"));
        download.SetDestinationFolder(env.path("sp"));
        download.setSource(QUrl(server.base() + QStringLiteral("setup.exe")));
        // The earlier file is written before the cap, so the check afterwards can show it was left
        // unchanged.
        WriteFileBytes(download.destination(), "the earlier download");
        ScriptedPrompter prompts;
        prompts.expectContaining(QString(),
                                 "The service pack could not be saved as " +
                                     QDir::toNativeSeparators(download.destination()),
                                 IDOK);
        {
            // The 1000-byte cap starts now and is lifted by the next message, the report of the
            // failed save, so the checks below run without it.
            const FullDiskUntilNextMessage full(1000);
            EXPECT_FALSE(runCommand([&] { download.bBeginClick(); }));
        }
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ("the earlier download", FileBytes(download.destination()));
        // QDir::Hidden is included so that a hidden partial file beside the destination would also
        // fail the check.
        EXPECT_EQ(QStringList{QFileInfo(download.destination()).fileName()},
                  QDir(env.path("sp")).entryList(QDir::Files | QDir::Hidden));
    }
}

TEST_F(UpdateCheckTest, FailedDownloadLeavesNoFile)
{
    TfmDownloadServicePack download;
    download.SetVersion(QStringLiteral("2010.2.0"));
    download.SetDestinationFolder(env.programFolder());
    // Nothing listens on this loopback port once the server is gone.
    QUrl gone;
    {
        // The server is destroyed at the end of this scope, so its port no longer accepts
        // connections.
        LoopbackServer server("");
        gone = QUrl(server.base() + QStringLiteral("setup.exe"));
    }
    download.setSource(gone);
    ScriptedPrompter prompts;
    prompts.expectContaining(QString(), QStringLiteral("could not be downloaded"), IDOK);
    EXPECT_FALSE(runCommand([&] { download.bBeginClick(); }));
    // A failed download must leave no file at the destination.
    EXPECT_FALSE(QFile::exists(download.destination()));
}

} // namespace
