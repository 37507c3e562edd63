#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QNetworkAccessManager;
class QProgressBar;
class QPushButton;

// Downloads the offered service pack into a folder with a progress bar and a Cancel button.
// The file is only saved: the user is told where it is and runs it himself.
class TfmDownloadServicePack : public QDialog
{
    Q_OBJECT
public:
    explicit TfmDownloadServicePack(QWidget* parent = nullptr);
    ~TfmDownloadServicePack() override;

    void SetVersion(const QString& version);
    // The maker's service-pack folder, the year of the year name, then "/QY/SP/setup.exe".
    void SetProduct(const QString& yearName);
    void SetDestinationFolder(const QString& folder);
    QUrl source() const { return m_source; }
    QString destination() const { return m_destination; }
    // Replaces the source address (tests download from a local server).
    void setSource(const QUrl& url) { m_source = url; }

    // Returns true when the file was downloaded and saved.
    bool bBeginClick();
    void bCancelClick();
    bool downloading() const { return m_downloading; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void progress(qint64 bytesRead, qint64 total);

    QString m_version;
    QUrl m_source;
    QString m_destination;
    bool m_cancelled = false;
    bool m_downloading = false;
    QLabel* m_from = nullptr;
    QLabel* m_to = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_begin = nullptr;
    QPushButton* m_cancel = nullptr;
};
