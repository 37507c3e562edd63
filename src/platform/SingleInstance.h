#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class QLocalServer;

// One running copy per user: a named lock held for the whole run and a local socket on which
// a second start asks the running copy to come to the front.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another copy runs; it has then been asked to show its window. When the lock
    // cannot be made at all, this copy goes on as the only one.
    bool otherInstanceRunning();

signals:
    // A later start asked this copy to come to the front.
    void activationRequested();

private:
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
