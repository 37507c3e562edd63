#pragma once

#include "BurstAnimation.h"

#include <QByteArray>
#include <QDialog>
#include <QUrl>
#include <functional>
#include <optional>

class QLabel;
class TMarqueeStatus;

// The about window: the splash screen while the program starts, and the about box of the Help
// menu (product, version, copyright line and reporting year, links to the maker, the
// installation folders and the update check).
class TqyAbout : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Splash, AboutBox };
    explicit TqyAbout(Mode mode, QWidget* parent = nullptr);
    Mode mode() const { return m_mode; }

    // "Check for updates": asks, asks the maker's web site for its newest version and offers a
    // newer one for download.
    void lbCheckForUpdatesClick();
    // The installation folders, as the reporting-year label shows them.
    QString InstallationFolders() const;
    QString versionText() const;

    // The synchronous GET of the version script; tests replace it.
    std::function<std::optional<QByteArray>(const QUrl&)> httpGet;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Mode m_mode;
    QLabel* m_version = nullptr;
    QLabel* m_taxYear = nullptr;
    TMarqueeStatus* m_marquee = nullptr;
    QLabel* m_burstImage = nullptr;
    TBurstAnimation m_burst;
};

// What the maker's version script's reply means for this program.
enum class UpdateReply { Silent, NoUpdates, Newer };
// An empty reply says nothing; "?" or the own version (blanks trimmed) says there is none; only
// a version number strictly above the own one is offered.
UpdateReply ClassifyUpdateReply(const QString& reply, const QString& ownVersion);
// The address of the maker's version script for a year name: CheckVersion.php?Alias=QY2010.
QUrl UpdateCheckUrl(const QString& webSite, const QString& yearName);
