#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent)
{
    // The name may hold blanks and dashes; the lock and socket names are made from its hash and
    // the user, so that every user of a shared machine has a copy of their own.
    const QByteArray digest = QCryptographicHash::hash((name + QString::number(getuid())).toUtf8(),
                                                       QCryptographicHash::Sha1)
                                  .toHex()
                                  .left(16);
    m_key = QStringLiteral("quillary-") + QString::fromLatin1(digest);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::otherInstanceRunning()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock =
        std::make_unique<QLockFile>(folder + QLatin1Char('/') + m_key + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_server = std::make_unique<QLocalServer>();
        QLocalServer::removeServer(m_key);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (m_server->listen(m_key)) {
            connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
                while (QLocalSocket* socket = m_server->nextPendingConnection()) {
                    socket->deleteLater();
                    emit activationRequested();
                }
            });
        }
        return false;
    }
    if (m_lock->error() != QLockFile::LockFailedError)
        return false; // the lock cannot be made: go on as the only copy
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (socket.waitForConnected(1000)) {
        socket.write("activate");
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
    return true;
}
