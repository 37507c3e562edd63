/*
 * Provides the product's about box and splash screen, one frameless, stay-on-top dialog that frees
 * itself when closed, plus its update check. The constructor lays out the labels, floats a star
 * picture over them and starts a timer that redraws the star from m_burst's ticks. The about-box
 * mode adds three links and a clickable reporting year. The update check fetches the maker's site
 * through the replaceable httpGet, sorts the reply with ClassifyUpdateReply and, for a newer
 * version, offers the download dialog.
 */
#include "AboutDialog.h"

#include "DownloadServicePackDialog.h"
#include "Hints.h"
#include "common/DialogRunner.h"
#include "common/WebLink.h"
#include "controls/MarqueeStatus.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "core/Version.h"
#include "platform/Http.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QVersionNumber>
#include <QtMath>

// An empty reply stays silent, and "?" or the own version means no updates. Only a parseable,
// strictly greater version counts as newer. With own version 2.1, the reply "2.10" is Newer
// because 10 > 1 as numbers, while "2.0" and "abc" (a null version) are NoUpdates.
UpdateReply ClassifyUpdateReply(const QString& reply, const QString& ownVersion)
{
    const QString trimmed = reply.trimmed();
    if (reply.isEmpty())
        return UpdateReply::Silent;
    if (trimmed == QLatin1String("?") || trimmed == ownVersion.trimmed())
        return UpdateReply::NoUpdates;
    // Only a strictly newer version is offered; a reply that is no version number is none.
    const QVersionNumber offered = QVersionNumber::fromString(trimmed);
    if (offered.isNull() ||
        QVersionNumber::compare(offered, QVersionNumber::fromString(ownVersion.trimmed())) <= 0)
        return UpdateReply::NoUpdates;
    return UpdateReply::Newer;
}

// Puts exactly one slash before CheckVersion.php and replaces any query with Alias=yearName. A
// site path of /app gives /app/CheckVersion.php, and an empty path gives /CheckVersion.php.
QUrl UpdateCheckUrl(const QString& webSite, const QString& yearName)
{
    QUrl url(webSite);
    url.setPath(url.path().endsWith(QLatin1Char('/'))
                    ? url.path() + QStringLiteral("CheckVersion.php")
                    : url.path() + QStringLiteral("/CheckVersion.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Alias"), yearName);
    url.setQuery(query);
    return url;
}

namespace {

// The three burst pictures: a star whose rays grow from one picture to the next.
QPixmap burstPicture(int picture)
{
    // The same 29 by 32 size as the label's geometry, transparent so only the rays show.
    QPixmap pixmap(29, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFF, 0xD7, 0x5E), 2));
    const QPointF centre(14.5, 16);
    // Picture 1 gives rays 8 long and picture 3 gives rays 16 long. Each ray starts at a third of
    // its length, so the centre stays open.
    const double length = 4.0 + 4.0 * picture;
    for (int ray = 0; ray < 8; ++ray) {
        const double angle = qDegreesToRadians(45.0 * ray);
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * (length / 3), centre + direction * length);
    }
    return pixmap;
}

QLabel* linkLabel(const QString& text, const char* name, QWidget* parent)
{
    // The href leads nowhere; each caller acts on linkActivated instead. The text is escaped so it
    // shows as written.
    auto* label = new QLabel(QStringLiteral("<a href=\"#\" style=\"color: #ffd75e;\">") +
                                 text.toHtmlEscaped() + QStringLiteral("</a>"),
                             parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

TqyAbout::TqyAbout(Mode mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(mode == Mode::Splash ? QStringLiteral("qyAboutSplash")
                                       : QStringLiteral("qyAboutBox"));
    // Closing frees the dialog, so nothing may use it after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(ProductName));
    // A member, so the fetch can be replaced; by default it calls HttpGet with 10000 as its limit.
    httpGet = [](const QUrl& url) { return HttpGet(url, 10000); };
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(LoadStr(100), this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_version = new QLabel(QStringLiteral("Version ") + versionText(), this);
    m_version->setObjectName(QStringLiteral("lbVersion"));
    m_version->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_version);
    m_taxYear = new QLabel(QStringLiteral("Reporting Year ") + AppContext::taxYear(), this);
    m_taxYear->setObjectName(QStringLiteral("lbTaxYear"));
    m_taxYear->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_taxYear);
    auto* copyright = new QLabel(QString::fromLatin1(CopyrightLine), this);
    copyright->setObjectName(QStringLiteral("lbLegalCopyright"));
    copyright->setAlignment(Qt::AlignCenter);
    layout->addWidget(copyright);
    m_marquee = new TMarqueeStatus(
        QStringLiteral("Need forms?  Click \"Order Forms\" displayed below in red . . ."), this);
    m_marquee->setObjectName(QStringLiteral("Marquee"));
    QFont bold = m_marquee->font();
    bold.setBold(true);
    m_marquee->setFont(bold);
    layout->addWidget(m_marquee);
    m_burstImage = new QLabel(this);
    m_burstImage->setObjectName(QStringLiteral("BurstImage"));
    // Placed by position rather than by the layout, so the star lies over the labels. Clicks pass
    // through it to the widget beneath.
    m_burstImage->setGeometry(32, 60, 29, 32);
    m_burstImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* burstTimer = new QTimer(this);
    burstTimer->setObjectName(QStringLiteral("Timer1"));
    // Runs every 100 ms. A positive tick draws that picture, zero clears the label, and a negative
    // tick keeps the current picture.
    connect(burstTimer, &QTimer::timeout, this, [this] {
        const int picture = m_burst.tick();
        if (picture > 0)
            m_burstImage->setPixmap(burstPicture(picture));
        else if (picture == 0)
            m_burstImage->clear();
    });
    burstTimer->start(100);
    setStyleSheet(QStringLiteral("QDialog { background: #1f3b63; } QLabel { color: white; padding: "
                                 "6px; } TMarqueeStatus { color: white; }"));
    // Only the about box gets the links and the reporting year that reacts through eventFilter.
    // The splash shows text alone and is shorter.
    if (mode == Mode::AboutBox) {
        auto* website = linkLabel(QStringLiteral("www.quillary.com"), "URLWebsite", this);
        SetHint(website, QStringLiteral("Visit our website|"));
        connect(website, &QLabel::linkActivated, this,
                guarded([] { OpenAddress(QUrl(ctx().prefs.MakerWebSite)); }));
        auto* email = linkLabel(ctx().prefs.SupportEMail, "URLEmail", this);
        SetHint(email, QStringLiteral("E-Mail your technical support questions...|"));
        connect(email, &QLabel::linkActivated, this, guarded([this] {
                    QUrl mail;
                    mail.setScheme(QStringLiteral("mailto"));
                    mail.setPath(ctx().prefs.SupportEMail);
                    QUrlQuery query;
                    query.addQueryItem(QStringLiteral("subject"),
                                       AppContext::yearName() +
                                           QStringLiteral(" Technical Support"));
                    mail.setQuery(query);
                    OpenAddress(mail);
                }));
        auto* check = linkLabel(QStringLiteral("Check for updates"), "lbCheckForUpdates", this);
        SetHint(check, QStringLiteral("Check the ZORV website for available updates|"));
        connect(check, &QLabel::linkActivated, this, guarded([this] { lbCheckForUpdatesClick(); }));
        layout->addWidget(website);
        layout->addWidget(email);
        layout->addWidget(check);
        m_taxYear->setCursor(Qt::PointingHandCursor);
        m_taxYear->installEventFilter(this);
    }
    resize(534, mode == Mode::AboutBox ? 343 : 200);
}

QString TqyAbout::versionText() const
{
    return QString::fromLatin1(ProductVersion) + QString::fromLatin1(ServicePack);
}

void TqyAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The animation restarts at each show, and the star is raised again above the layout's labels.
    m_burst.start();
    m_burstImage->raise();
}

void TqyAbout::mousePressEvent(QMouseEvent* event)
{
    // In the about box a click anywhere but on a link closes it; the splash ignores clicks. A
    // press on a link reaches the window too, and closing then would free the window while the
    // link's command runs.
    const QWidget* child = childAt(event->position().toPoint());
    // The website and e-mail labels both have names starting with URL; the update link is matched
    // by its full name.
    const bool onLink = child && child->objectName().startsWith(QLatin1String("URL"));
    const bool onCheck = child && child->objectName() == QLatin1String("lbCheckForUpdates");
    if (m_mode == Mode::AboutBox && !onLink && !onCheck)
        close();
    else
        QDialog::mousePressEvent(event);
}

void TqyAbout::keyPressEvent(QKeyEvent* event)
{
    // Any key closes the about box; the splash ignores keys, leaving them to its parent.
    if (m_mode == Mode::AboutBox)
        close();
    else
        event->ignore();
}

bool TqyAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Hover underlines the reporting year like a link. A press shows the installation folders and
    // is consumed, so the dialog's click handling, which would close it, never sees the press.
    if (watched == m_taxYear) {
        QFont font = m_taxYear->font();
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            font.setUnderline(event->type() == QEvent::Enter);
            m_taxYear->setFont(font);
        } else if (event->type() == QEvent::MouseButtonPress) {
            runCommand([this] { MessageBoxTopmost(InstallationFolders(), LoadStr(100), 1, 0, 2); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Names the application folder in native form with a trailing separator; a folder /opt/prog reads
// SERVER: /opt/prog/.
QString TqyAbout::InstallationFolders() const
{
    // The help file registers no folder of its own here.
    return QStringLiteral("INSTALLATION FOLDERS:\r\n\r\nSERVER: ") +
           QDir::toNativeSeparators(ctx().folders.AppFolder) + QDir::separator() +
           QStringLiteral("\r\nC-USER: NOT INSTALLED PROPERLY?");
}

void TqyAbout::lbCheckForUpdatesClick()
{
    // The dialog stays on top, so it is hidden while the question is asked and shown again
    // afterwards.
    hide();
    const int answer = MessageBoxTopmost(
        QStringLiteral("This will require an Internet connection.\r\n\r\nDo you want to proceed?"),
        QStringLiteral("Check for Update"), 4, 1, 4);
    show();
    if (answer != IDYES)
        return;
    std::optional<QByteArray> body;
    {
        // The marquee is hidden and the cursor changed during the blocking request. The guard
        // shows the marquee again when the block ends, even if the request throws. processEvents
        // lets these changes paint first without taking user input.
        m_marquee->hide();
        ScopedCursor hourglass;
        const auto restore = qScopeGuard([this] { m_marquee->show(); });
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        body = httpGet(UpdateCheckUrl(ctx().prefs.MakerWebSite, AppContext::yearName()));
    }
    if (!body)
        ShowError(QStringLiteral("The update check could not reach ") + ctx().prefs.MakerWebSite);
    const QString reply = QString::fromLatin1(*body);
    // A Silent reply ends without a message and NoUpdates says so; only Newer goes on to the
    // download question.
    switch (ClassifyUpdateReply(reply, versionText())) {
    case UpdateReply::Silent:
        return;
    case UpdateReply::NoUpdates:
        MessageBoxTopmost(QStringLiteral("No new updates are available."), LoadStr(100), 1, 0, 2);
        return;
    case UpdateReply::Newer:
        break;
    }
    if (MessageBoxTopmost(QStringLiteral("A newer version (") + reply +
                              QStringLiteral(") is now available.\r\n\r\n"
                                             "Do you want to download this update now?"),
                          LoadStr(100), 4, 2, 4) != IDYES)
        return;
    // The reply becomes the version to fetch, with the year name as product and the temporary
    // folder as destination.
    TfmDownloadServicePack download(this);
    download.SetVersion(reply);
    download.SetProduct(AppContext::yearName());
    download.SetDestinationFolder(ctx().folders.TempFolder);
    runDialog(download);
}
