/*
 * Runs one GET to completion inside a local event loop. The loop quits on whichever comes first:
 * the reply finishing, or a single-shot timer as long as the transfer time-out. Only a finished
 * reply without an error gives its body.
 */
#include "Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

std::optional<QByteArray> HttpGet(const QUrl& url, int timeoutMs)
{
    if (!url.isValid())
        return std::nullopt;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // Only network events run here, so no command of the program re-enters meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    std::optional<QByteArray> body;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError)
        body = reply->readAll();
    // A reply still running when the timer fired is aborted here, so nothing more arrives for it
    // after the function returns.
    reply->abort();
    reply->deleteLater();
    return body;
}
