/*
 * Downloads one file over HTTP into a chosen folder and reports the outcome in message boxes. The
 * caller sets the version, the product year and the destination folder, which fill the source
 * address, the destination path and the two labels. bBeginClick then fetches the address in a
 * nested event loop, streams each chunk into a save file and feeds progress to the bar. It commits
 * the file only when the transfer ended with no error and a status of 0 or 200. m_downloading,
 * shared with closeEvent and bCancelClick, blocks closing during the transfer and turns Close into
 * a confirmed Cancel that sets m_cancelled.
 */
#include "DownloadServicePackDialog.h"

#include "Hints.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "platform/WholeFile.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QVBoxLayout>

TfmDownloadServicePack::TfmDownloadServicePack(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmDownloadServicePack"));
    setWindowTitle(QStringLiteral("Download Service Pack"));
    // It closes only through its own button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_from = new QLabel(this);
    m_from->setObjectName(QStringLiteral("pnWebLink"));
    m_from->setFrameShape(QFrame::Panel);
    m_from->setFrameShadow(QFrame::Sunken);
    m_to = new QLabel(this);
    m_to->setObjectName(QStringLiteral("pnDestinationPath"));
    m_to->setFrameShape(QFrame::Panel);
    m_to->setFrameShadow(QFrame::Sunken);
    m_to->setCursor(Qt::PointingHandCursor);
    m_to->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetHint(m_to, QStringLiteral("Click to 'Explore' this folder"));
    form->addRow(QStringLiteral("From:"), m_from);
    form->addRow(QStringLiteral("To:"), m_to);
    layout->addLayout(form);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    // Hidden until a download starts; bBeginClick shows it and hides it again when the download
    // fails.
    m_bar->hide();
    layout->addWidget(m_bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_begin = new QPushButton(QStringLiteral("Download"), this);
    m_begin->setObjectName(QStringLiteral("bBegin"));
    m_begin->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Close"), this);
    m_cancel->setObjectName(QStringLiteral("bCancel"));
    buttons->addWidget(m_begin);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_begin, &QPushButton::clicked, this, guarded([this] { bBeginClick(); }));
    connect(m_cancel, &QPushButton::clicked, this, guarded([this] { bCancelClick(); }));
    resize(572, 139);
}

TfmDownloadServicePack::~TfmDownloadServicePack() = default;

void TfmDownloadServicePack::SetVersion(const QString& version)
{
    m_version = version;
    // Appends to the existing title rather than replacing it: with version "5.1" the title becomes
    // "Download Service Pack 5.1".
    setWindowTitle(windowTitle() + QLatin1Char(' ') + version);
}

void TfmDownloadServicePack::SetProduct(const QString& yearName)
{
    QUrl base(ctx().prefs.ServicePackSite);
    if (!base.path().endsWith(QLatin1Char('/')))
        base.setPath(base.path() + QLatin1Char('/'));
    // Only the last four characters of the year name are used, e.g. "Edition 1234" gives
    // "1234/QY/SP/setup.exe" below the site folder.
    m_source = base.resolved(QUrl(yearName.right(4) + QStringLiteral("/QY/SP/setup.exe")));
    m_from->setText(m_source.toString());
}

void TfmDownloadServicePack::SetDestinationFolder(const QString& folder)
{
    // The file name is always setup.exe inside the given folder; the label shows the path with the
    // platform's separators.
    m_destination = QDir(folder).filePath(QStringLiteral("setup.exe"));
    m_to->setText(QDir::toNativeSeparators(m_destination));
}

// Brings the dialog to the front and gives it focus each time it is shown.
void TfmDownloadServicePack::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

void TfmDownloadServicePack::closeEvent(QCloseEvent* event)
{
    // A running download ends through Cancel only.
    if (m_downloading)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

bool TfmDownloadServicePack::bBeginClick()
{
    // Written to a temporary file beside the target and renamed when complete, so a failed or
    // cancelled download leaves nothing behind.
    QSaveFile file(m_destination);
    // A file that cannot be opened is reported with QSaveFile's own reason.
    if (!file.open(QIODevice::WriteOnly))
        ShowError(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(m_destination) +
                  QStringLiteral(": ") + file.errorString());
    // failed collects any reason the download is unusable, while unsaved marks only a write
    // failure, so the messages below can tell a disk problem from a network one.
    bool failed = false;
    bool unsaved = false;
    {
        // The block bounds the busy cursor, the idle guard and the network objects, so all of them
        // end before the file is committed or any message is shown.
        ScopedCursor busy(Qt::BusyCursor);
        m_begin->setEnabled(false);
        m_cancelled = false;
        m_downloading = true;
        m_cancel->setText(QStringLiteral("Cancel"));
        // A range of 0 to 0 makes the bar show busy motion until progress learns the total size.
        m_bar->setRange(0, 0);
        m_bar->setValue(0);
        m_bar->show();
        // Runs when the block ends by any path: it clears the flag that blocks closing, restores
        // the Close caption and clears the balloon that progress raised.
        const auto idle = qScopeGuard([this] {
            m_downloading = false;
            m_cancel->setText(QStringLiteral("Close"));
            ctx().shell().showBalloon(QString(), QString());
        });
        QNetworkAccessManager manager;
        QNetworkRequest request(m_source);
        // The reply aborts with a timeout error when no data moves for 30 seconds.
        request.setTransferTimeout(30000);
        QNetworkReply* reply = manager.get(request);
        QEventLoop loop;
        // Each chunk is written as it arrives, so the whole file is never held in memory; a write
        // failure aborts the transfer, which still ends in finished.
        connect(reply, &QNetworkReply::readyRead, &loop, [&] {
            if (!WriteInPieces(file, reply->readAll())) {
                unsaved = true;
                reply->abort();
            }
        });
        // Cancel only sets m_cancelled; the transfer stops at the first progress report after it.
        connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 read, qint64 total) {
            progress(read, total);
            if (m_cancelled)
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Blocks here with events running until the reply finishes, whether by success, error,
        // abort or timeout.
        loop.exec();
        // Data still buffered after the last readyRead is written once the reply ends cleanly.
        if (reply->error() == QNetworkReply::NoError && !WriteInPieces(file, reply->readAll()))
            unsaved = true;
        // Status 0 means the reply carries no HTTP status, as with a local file source, and
        // passes; any other status but 200, such as 204, fails even with no network error.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        failed = unsaved || m_cancelled || reply->error() != QNetworkReply::NoError ||
                 (status != 0 && status != 200);
        reply->deleteLater();
    }
    // Starts as the save file's error text and is handed to CommitWholeFile for its own reason.
    QString reason = file.errorString();
    // The commit is tried only when the download succeeded, so a failed download never reaches the
    // destination name.
    if (failed || !CommitWholeFile(file, &reason)) {
        // failed is false here only when the commit itself failed, so that case and a write
        // failure count as not saved; a network failure or a cancellation does not.
        const bool notSaved = unsaved || !failed;
        file.cancelWriting();
        m_bar->hide();
        m_begin->setEnabled(true);
        // The messages are checked in this order: cancellation, then saving, then the general
        // download failure.
        if (m_cancelled)
            ShowError(QStringLiteral("Download has been aborted"));
        if (notSaved)
            ShowError(QStringLiteral("The service pack could not be saved as ") +
                      QDir::toNativeSeparators(m_destination) + QStringLiteral(": ") + reason);
        ShowError(QStringLiteral("The service pack could not be downloaded from ") +
                  m_source.toString());
    }
    // The program never starts what it downloaded: the user is told where the file is.
    MessageBoxTopmost(QStringLiteral("Version ") + m_version +
                          QStringLiteral(" has been downloaded and saved as\r\n\r\n") +
                          QDir::toNativeSeparators(m_destination) +
                          QStringLiteral("\r\n\r\nExit Quillary on every station, then run "
                                         "this file to install the update."),
                      windowTitle(), 1, 0, 2);
    accept();
    return true;
}

void TfmDownloadServicePack::progress(qint64 bytesRead, qint64 total)
{
    if (total > m_bar->maximum()) {
        m_bar->setRange(0, int(qMin<qint64>(total, INT_MAX)));
        ctx().shell().showBalloon(QStringLiteral("Downloading Version ") + m_version,
                                  QStringLiteral("Total Bytes = ") + QString::number(total / 1024) +
                                      QStringLiteral(" KB"));
    }
    m_bar->setValue(int(qMin<qint64>(bytesRead, INT_MAX)));
    // Lets pending paint and click events through between reports.
    QCoreApplication::processEvents();
}

// Outside a download the button reads Close and rejects the dialog. During one it asks for
// confirmation and only sets m_cancelled, leaving the abort to the progress handler.
void TfmDownloadServicePack::bCancelClick()
{
    if (!m_downloading) {
        reject();
        return;
    }
    if (MessageBoxTopmost(QStringLiteral("Cancel this operation?"), windowTitle(), 4, 1, 4) ==
        IDYES)
        m_cancelled = true;
}
