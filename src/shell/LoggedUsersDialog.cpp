/*
 * Builds the logged-users dialog over the data module's shared ActiveUsers cursor: a read-only
 * grid of four fields where a delegate paints the row whose MyGuid matches this session aqua, and
 * a legend shown only while more than one row is listed. While the dialog is up a one-second timer
 * refreshes the cursor so stations that start or end appear; done stops it. Verify reopens the
 * same cursor exclusively, deletes every other session's row with a query, and in every case
 * reopens it shared. Because the cursor is shared, these reopenings affect every other user of it.
 */
#include "LoggedUsersDialog.h"

#include "Hints.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "db/Query.h"
#include "db/Table.h"
#include "db/TableModel.h"
#include "platform/Sound.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Position of MyGuid in the model's field list; the delegate and ownRow both compare it trimmed,
// so trailing padding in the stored value still matches.
constexpr int kGuidColumn = 3;

// Every cell of this station's row is drawn black on aqua.
class OwnSessionDelegate : public QStyledItemDelegate
{
public:
    OwnSessionDelegate(const QString& sessionGuid, QObject* parent)
        : QStyledItemDelegate(parent), m_sessionGuid(sessionGuid)
    {
    }

protected:
    // Runs per cell, so every column of the matching row gets the colours; the highlight colours
    // are replaced too, keeping the row aqua when it is selected.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString guid = index.sibling(index.row(), kGuidColumn).data().toString().trimmed();
        if (guid != m_sessionGuid)
            return;
        option->backgroundBrush = QColor(Qt::cyan);
        option->palette.setColor(QPalette::Text, Qt::black);
        option->palette.setColor(QPalette::Highlight, Qt::cyan);
        option->palette.setColor(QPalette::HighlightedText, Qt::black);
    }

private:
    QString m_sessionGuid;
};

} // namespace

TfmLoggedUsers::TfmLoggedUsers(Database& database, Table& activeUsers, const QString& sessionGuid,
                               QWidget* parent)
    : QDialog(parent), m_database(database), m_users(activeUsers), m_sessionGuid(sessionGuid)
{
    setObjectName(QStringLiteral("fmLoggedUsers"));
    setWindowTitle(QStringLiteral("Users Currently Working in Quillary"));
    resize(720, 270);
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("wwDBGrid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The field order fixes the column order, and the titles and widths below are indexed the same
    // way.
    m_model = new TableModel(m_users,
                             {QStringLiteral("UserID"), QStringLiteral("ClientID"),
                              QStringLiteral("LogonDate"), QStringLiteral("MyGuid")},
                             this);
    const char* const titles[] = {"Logged User", "Active Client", "Logon Date", "Session ID"};
    // Widths in characters; only the first three are applied, since the last section stretches.
    const int widths[] = {24, 15, 19, 46};
    for (int i = 0; i < 4; ++i)
        m_model->setColumnTitle(i, QLatin1String(titles[i]));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new OwnSessionDelegate(sessionGuid, m_grid));
    // Whole values on one line: the designed widths in characters, wider where a value needs it.
    m_grid->setWordWrap(false);
    // Each column keeps the larger of its contents and its designed width: with 7-pixel characters
    // column 0 gets 24 × 7 = 168 pixels, or 200 if a value needs 200.
    m_grid->resizeColumnsToContents();
    const int charWidth = m_grid->fontMetrics().averageCharWidth();
    for (int i = 0; i < 3; ++i)
        m_grid->setColumnWidth(i, qMax(m_grid->columnWidth(i), widths[i] * charWidth));
    layout->addWidget(m_grid, 1);

    auto* bar = new QHBoxLayout;
    m_verify = new QPushButton(QStringLiteral("&Verify"), this);
    m_verify->setObjectName(QStringLiteral("bVerify"));
    m_verify->setAutoDefault(false);
    SetHint(m_verify,
            QStringLiteral("Verifies the integrity of all logged users and active sessions|"));
    m_legend = new QLabel(QStringLiteral(" INDICATES YOUR SESSION "), this);
    m_legend->setObjectName(QStringLiteral("Legend"));
    m_legend->setStyleSheet(QStringLiteral("QLabel { background: aqua; color: black; }"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("bClose"));
    bar->addWidget(m_verify);
    bar->addStretch(1);
    bar->addWidget(m_legend);
    bar->addStretch(1);
    bar->addWidget(m_close);
    layout->addLayout(bar);
    connect(m_verify, &QPushButton::clicked, this, guarded([this] { bVerifyClick(); }));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // At construction the cursor may be closed; the legend needs it open and another session
    // listed beside this one.
    m_legend->setVisible(m_users.isActive() && m_users.recordCount() > 1);

    // Made stopped; showEvent starts it and done stops it, so refreshes run only while the dialog
    // is up.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
}

TfmLoggedUsers::~TfmLoggedUsers()
{
    // Also stops here for a dialog destroyed without passing through done.
    m_timer->stop();
}

bool TfmLoggedUsers::legendVisible() const
{
    return !m_legend->isHidden();
}

// Linear scan returning the first match, so with duplicate GUIDs the earliest row wins.
int TfmLoggedUsers::ownRow() const
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->index(row, kGuidColumn).data().toString().trimmed() == m_sessionGuid)
            return row;
    return -1;
}

void TfmLoggedUsers::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_timer->start();
    raise();
    activateWindow();
    m_close->setFocus();
}

void TfmLoggedUsers::done(int result)
{
    m_timer->stop();
    QDialog::done(result);
}

void TfmLoggedUsers::Timer1Timer()
{
    // Stations that start or end show without reopening the window.
    if (!m_users.isActive() || m_users.exclusive())
        return;
    m_users.refresh();
    // The open check was already made above, so only the row count decides here.
    m_legend->setVisible(m_users.recordCount() > 1);
}

// The mode takes effect only through a fresh open, hence the close first.
void TfmLoggedUsers::reopen(bool exclusive)
{
    m_users.close();
    m_users.setExclusive(exclusive);
    m_users.open();
}

void TfmLoggedUsers::bVerifyClick()
{
    Sound::play(Sound::Kind::Default);
    // Declining leaves the table untouched.
    if (!ConfirmProceed(QStringLiteral("Verification requires exclusive access to Quillary!")))
        return;
    bool deleted = false;
    {
        // Whatever happens, the table goes back to shared use for the rest of the run.
        const auto shared = qScopeGuard([this] {
            runCommand([this] { reopen(false); });
            m_legend->setVisible(m_users.isActive() && m_users.recordCount() > 1);
        });
        ScopedCursor hourglass;
        bool exclusive = false;
        // A failed exclusive open is caught here and reported by the message below; exclusive
        // stays false.
        try {
            reopen(true);
            exclusive = true;
        } catch (const std::exception&) {
        }
        if (!exclusive)
            ShowError(QStringLiteral("Exclusive access denied!\r\n\r\nMake sure all users are "
                                     "logged off and try again"));
        // No other station has the table open, so every other session's row is a leftover.
        Query remove(m_database, QStringLiteral("DELETE FROM ActiveUsers WHERE MyGuid <> :guid"));
        // Binds this session's GUID so only its own row survives the delete.
        remove.bindValue(QStringLiteral(":guid"), m_sessionGuid);
        remove.exec();
        // Set only after the delete ran; an exception before it skips the success box while the
        // guard still reopens the table.
        deleted = true;
    }
    // Shown after the block has closed, so the table is already back in shared use.
    if (deleted)
        MessageBoxTopmost(QStringLiteral("Completed successfully!"),
                          QStringLiteral("Session Verification"), 1, 0, 2);
}
