/*
 * Builds a stay-on-top panel describing the current-year database: engine version, folder, file
 * with its transaction state, alias, table count and file size, plus a round state icon. Whether
 * the given connection is open decides the branch: connected shows green (yellow and READ ONLY for
 * a read-only connection) and counts the tables, not connected shows a red icon that blinks once a
 * second with NOT AUTHORIZED. done() stops the blinking, and the accessors return what the labels
 * show.
 */
#include "DatabaseInfoDialog.h"

#include "core/AppContext.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

// Fixed width of the folder label, also the threshold for shrinking its font.
constexpr int kFolderWidth = 370;

// A 32 x 32 transparent pixmap with an antialiased filled circle outlined in dark grey.
QPixmap stateIcon(const QColor& colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(3, 3, 26, 26));
    return pixmap;
}

QString engineVersion(Database* database)
{
    // Without an open connection, or when the version query yields no row, the label reads plain
    // "SQLite".
    if (!database || !database->isOpen())
        return QStringLiteral("SQLite");
    Query version(*database, QStringLiteral("SELECT sqlite_version()"));
    version.exec();
    return version.next() ? QStringLiteral("SQLite ") + version.value(0).toString()
                          : QStringLiteral("SQLite");
}

} // namespace

TAboutQuillaryDB::TAboutQuillaryDB(Database* database, const QString& file, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutQuillaryDB"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // Closing does not delete the dialog, so its owner can still call the accessors after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The caption uses the four characters of the year name that start at index 2.
    setWindowTitle(QStringLiteral("About Quillary's ") + AppContext::yearName().mid(2, 4) +
                   QStringLiteral(" Database"));
    const bool connected = database && database->isOpen();
    // The connection's own file path wins; the file argument is used only when not connected.
    const QString path = connected ? database->filePath() : file;
    const QFileInfo info(path);

    auto* outer = new QGridLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    outer->addWidget(panel, 0, 0);
    auto* grid = new QGridLayout(panel);
    // Each row puts its caption in column 0 and a named value label across columns 1-2 and returns
    // that label.
    const auto row = [panel, grid](int line, const QString& caption, const char* name) {
        grid->addWidget(new QLabel(caption, panel), line, 0);
        auto* value = new QLabel(panel);
        value->setObjectName(QLatin1String(name));
        grid->addWidget(value, line, 1, 1, 2);
        return value;
    };
    grid->addWidget(new QLabel(QStringLiteral("Absolute Database"), panel), 0, 0);
    m_version = new QLabel(panel);
    m_version->setObjectName(QStringLiteral("lbVersion"));
    grid->addWidget(m_version, 0, 1, 1, 2);
    // The shared data folder is the engine's multi-user mode.
    m_version->setText(QStringLiteral("Version: ") + engineVersion(database) +
                       QStringLiteral(" (Network Ready)"));
    m_folder = row(1, QStringLiteral("Folder:"), "lbFolder");
    m_folder->setFixedWidth(kFolderWidth);
    // The folder is shown with native separators and a trailing separator.
    const QString folder = QDir::toNativeSeparators(info.absolutePath()) + QDir::separator();
    m_folder->setText(folder);
    m_folder->setToolTip(folder);
    // The font drops to 8 points when twice the text width exceeds 370, i.e. a path wider than 185
    // pixels; e.g. 200 pixels gives 400 > 370.
    if (2 * m_folder->fontMetrics().horizontalAdvance(folder) > kFolderWidth) {
        QFont font = m_folder->font();
        font.setPointSize(8);
        m_folder->setFont(font);
    }
    m_file = row(2, QStringLiteral("File:"), "lbFile");
    // The transaction state is asked only of an open connection.
    const bool inTransaction = connected && database->inTransaction();
    m_file->setText(info.fileName() + (inTransaction
                                           ? QStringLiteral("  [ In Transaction ]")
                                           : QStringLiteral(" [ No Transactions Pending ]")));
    m_alias = row(3, QStringLiteral("Alias: "), "lbAlias");
    m_alias->setText(AppContext::yearName());
    m_tables = row(4, QStringLiteral("Tables:"), "lbTables");
    QString size;
    QFile sizeFile(path);
    // When the file cannot be opened the size text stays empty; e.g. 2048 bytes reads "(2048
    // Bytes, 2.0 KB)".
    if (sizeFile.open(QIODevice::ReadOnly)) {
        const qint64 bytes = sizeFile.size();
        size = QStringLiteral("(%1 Bytes, %2 KB)")
                   .arg(bytes)
                   .arg(QString::number(double(bytes) / 1024, 'f', 1));
    }
    m_state = new QLabel(panel);
    m_state->setObjectName(QStringLiteral("lbState"));
    QFont bold = m_state->font();
    bold.setBold(true);
    m_state->setFont(bold);
    m_state->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_state, 5, 1);
    m_icon = new QLabel(panel);
    m_icon->setObjectName(QStringLiteral("Image1"));
    m_icon->setFixedSize(32, 32);
    // The icon spans rows 0-1 in column 3, at the top right of the panel.
    grid->addWidget(m_icon, 0, 3, 2, 1, Qt::AlignRight | Qt::AlignTop);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("bOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, 5, 3);

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    // m_lit starts false, so the first timeout flips it to true and paints red again; the first
    // visible change, to dark red, comes after two seconds.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_lit = !m_lit;
        setStateIcon(m_lit ? Qt::red : Qt::darkRed);
    });
    // Not connected returns early, so the Tables row shows only the size and no table count is
    // queried.
    if (!connected) {
        setStateIcon(Qt::red);
        m_icon->setToolTip(QStringLiteral("You are not connected"));
        // The embedded database has no password: not connected is not authorised.
        m_state->setText(QStringLiteral("(NOT AUTHORIZED)"));
        m_tables->setText(size);
        m_timer->start();
        return;
    }
    // A writable connection leaves the state text empty; only read-only replaces green with
    // yellow.
    setStateIcon(Qt::green);
    m_icon->setToolTip(QStringLiteral("You are connected"));
    if (database->isReadOnly()) {
        m_state->setText(QStringLiteral("(READ ONLY)"));
        setStateIcon(Qt::yellow);
    }
    // The table count comes first, then the size in brackets.
    m_tables->setText(QString::number(database->tableNames().size()) + QLatin1Char(' ') + size);
}

TAboutQuillaryDB::~TAboutQuillaryDB() = default;

void TAboutQuillaryDB::setStateIcon(const QColor& colour)
{
    m_icon->setPixmap(stateIcon(colour));
}

void TAboutQuillaryDB::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Raising and activating brings the dialog in front of other windows each time it is shown.
    raise();
    activateWindow();
}

void TAboutQuillaryDB::done(int result)
{
    // Stopping the timer on every close path ends the blinking, so blinking() then reports false.
    m_timer->stop();
    QDialog::done(result);
}

QString TAboutQuillaryDB::versionText() const
{
    return m_version->text();
}
QString TAboutQuillaryDB::folderText() const
{
    return m_folder->text();
}
QString TAboutQuillaryDB::fileText() const
{
    return m_file->text();
}
QString TAboutQuillaryDB::tablesText() const
{
    return m_tables->text();
}
QString TAboutQuillaryDB::stateText() const
{
    return m_state->text();
}
QString TAboutQuillaryDB::iconHint() const
{
    return m_icon->toolTip();
}
bool TAboutQuillaryDB::blinking() const
{
    // True only for a not-connected dialog that has not yet been closed.
    return m_timer->isActive();
}
bool TAboutQuillaryDB::smallFolderFont() const
{
    // Also true when the label's default font already is 8 points.
    return m_folder->font().pointSize() == 8;
}
