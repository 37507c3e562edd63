/*
 * Runs the client register: a grid over the current year's Client table with a sidebar of
 * commands, a popup menu and an incremental search box, and the selection of one client per
 * station recorded in the ActiveUsers table. Every command, whether from an action, a button, a
 * key or a model signal, goes through runCommand. Editing, notes, reports, import and export and
 * opening forms are handed to hooks that the windows above fill. For runEditor, editNotes and
 * runOtherCommand an empty hook shows a not-available notice. Selecting writes the client id into
 * this station's session row, and deleting removes the client's rows and form tables inside one
 * transaction.
 */
#include "ClientRegisterDialog.h"

#include "common/DialogRunner.h"
#include "common/HelpTopic.h"
#include "common/WarningLogDialog.h"
#include "core/CommandGuard.h"
#include "core/FileHelpers.h"
#include "core/FormTypeTable.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/ScopedValue.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "datastore/ui/ActiveFormsDialog.h"
#include "datastore/ui/PasswordPromptDialog.h"
#include "db/TableModel.h"
#include "platform/Registry.h"
#include "platform/Sound.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The register that instance() returns. The constructor sets it, and the destructor clears it only
// while it still points at that register, so a newer register is kept. QPointer also turns null on
// its own when the dialog is deleted.
QPointer<TqyLocateClient> g_register;

// Compared with each client's TaxYear to mark other years in yellow, and shown in the hints of the
// activity commands; kPriorYear names the register that Roll Forward brings over.
const QString kCurrentYear = QStringLiteral("2010");
const QString kPriorYear = QStringLiteral("2009");
// The help context given to InstallHelp for the Help button.
constexpr int kHelpContext = 1130;

// The magnifier beside the search box.
QIcon magnifierIcon()
{
    // Drawn in code on a transparent 16 by 16 pixmap: a 9-pixel lens ring in the top left and a
    // round-capped handle from (10,10) to (14,14) toward the bottom right.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x60), 2));
    painter.setBrush(QColor(0xD0, 0xE8, 0xFF));
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    painter.setPen(QPen(QColor(0x60, 0x40, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10, 10), QPointF(14, 14));
    return QIcon(picture);
}

// The register's colours: a correction client's id in green, a client of another year in yellow.
class ClientGridModel : public QIdentityProxyModel
{
public:
    // Reads the colour rules from the register's table by row number, so it must wrap a model
    // whose rows are that table's rows in the same order, as the TableModel built in the
    // constructor is.
    ClientGridModel(Table& client, QObject* parent) : QIdentityProxyModel(parent), m_client(client)
    {
    }

    // Only the two colour roles are changed. Column 0 is the Client ID and column 3 the Year, as
    // the constructor lays them out. A correction client's id gets a green background with the
    // default text colour, and a year other than kCurrentYear, e.g. "2009", gets yellow on black.
    // Every other cell and role falls through to the source model.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
            if (index.column() == 0 &&
                m_client
                    .valueAt(index.row(),
                             m_client.fieldByName(QStringLiteral("CorrectedReturns")).index())
                    .toBool())
                return role == Qt::BackgroundRole ? QVariant(QColor(Qt::green)) : QVariant();
            if (index.column() == 3 &&
                m_client.valueAt(index.row(),
                                 m_client.fieldByName(QStringLiteral("TaxYear")).index())
                        .toString() != kCurrentYear)
                return role == Qt::BackgroundRole ? QVariant(QColor(Qt::yellow))
                                                  : QVariant(QColor(Qt::black));
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    Table& m_client;
};

// Quotes a name for the comma-joined list of stations. A name holding a space, comma or double
// quote is wrapped in double quotes with each inner quote doubled: front desk becomes "front desk"
// and a"b becomes "a""b". Any other name comes back as it is.
QString quoteName(const QString& name)
{
    static const QString special = QStringLiteral(" ,\"");
    for (QChar ch : name)
        if (special.contains(ch))
            return QLatin1Char('"') +
                   QString(name).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                   QLatin1Char('"');
    return name;
}

// Restores the cursor on every path.

} // namespace

// The register keeps its own Table over the current year's Client table, apart from the data
// module's Client cursor. The window is built even without a connection; the table then stays
// closed, and UpdateActions disables every action.
TqyLocateClient::TqyLocateClient(TQYDM& dataModule, QWidget* parent)
    : QDialog(parent), m_dm(dataModule),
      m_client(dataModule.CurrentYear(), QStringLiteral("Client"))
{
    g_register = this;
    setObjectName(QStringLiteral("qyLocateClient"));
    setWindowTitle(QStringLiteral("Client (Filer) Management"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // TaxPayerID is a calculated field of 11 characters, as long as a dashed 000-00-0000.
    // onCalcFields fills it from TINType and TIN through FormatTIN with the SuppressDashes
    // preference.
    m_client.addCalculatedField(QStringLiteral("TaxPayerID"), FieldType::Text, 11);
    m_client.onCalcFields = [](Table& t) {
        t.fieldByName(QStringLiteral("TaxPayerID"))
            .setAsString(FormatTIN(t.fieldByName(QStringLiteral("TINType")).asString(),
                                   t.fieldByName(QStringLiteral("TIN")).asString(),
                                   ctx().prefs.SuppressDashes));
    };
    m_warningLog = new TfmErrorLog(this);
    buildWindow();
    // A failure while opening the table or building its model skips the remaining steps of the
    // block and is reported once, with a sound and a topmost message. UpdateHints and
    // UpdateActions below then run on whatever state the table was left in.
    if (m_dm.isConnected()) {
        try {
            // The register starts in Client ID order; RestoreLastSession later applies the saved
            // order.
            m_client.setIndexName(QStringLiteral("CLIENT"));
            m_client.open();
            m_model = new TableModel(m_client,
                                     {QStringLiteral("Id"), QStringLiteral("Name1"),
                                      QStringLiteral("TaxPayerID"), QStringLiteral("TaxYear")},
                                     this);
            const char* titles[] = {"Client ID", "Name", "Taxpayer ID", "Year"};
            for (int i = 0; i < 4; ++i)
                m_model->setColumnTitle(i, QLatin1String(titles[i]));
            // The Taxpayer ID is calculated, for the cursor's current row only: every row forms
            // its own from its stored TIN and TIN type.
            m_model->setColumnText(2, [](Table& client, int row) {
                const auto stored = [&](const char* field) {
                    return client.valueAt(row, client.fieldByName(QLatin1String(field)).index())
                        .toString();
                };
                return FormatTIN(stored("TINType"), stored("TIN"), ctx().prefs.SuppressDashes);
            });
            auto* proxy = new ClientGridModel(m_client, this);
            proxy->setSourceModel(m_model);
            m_grid->setModel(proxy);
            // Widths are in average characters plus two. The Name column, for example, gets 39
            // average character widths, and columns 2 and 3 are then widened to fit digits.
            const int widths[] = {12, 37, 12, 6};
            const QFontMetrics metrics = m_grid->fontMetrics();
            for (int i = 0; i < 4; ++i)
                m_grid->setColumnWidth(i, metrics.averageCharWidth() * (widths[i] + 2));
            // Digits are wider than the average letter: a whole formatted SSN and year show.
            const int margin = 2 * metrics.averageCharWidth();
            m_grid->setColumnWidth(
                2, std::max(m_grid->columnWidth(2),
                            metrics.horizontalAdvance(QStringLiteral("000-00-0000")) + margin));
            m_grid->setColumnWidth(
                3, std::max(m_grid->columnWidth(3),
                            metrics.horizontalAdvance(QStringLiteral("0000")) + margin));
            // When the table cursor moves (search box keys, findNearest, a refresh), the grid's
            // selection follows and the hints and actions are brought up to date. A negative row
            // leaves the selection as it was.
            connect(m_model, &TableModel::currentRowChanged, this, [this](int row) {
                runCommand([this, row] {
                    if (row >= 0)
                        m_grid->selectRow(row);
                    UpdateHints();
                    UpdateActions();
                });
            });
            // Whoever changed the table (new, copy, delete, import, roll forward, activation),
            // the header counts its clients and the grid marks the client under the cursor.
            connect(&m_client, &Table::dataSetChanged, this,
                    [this] { runCommand([this] { registerChanged(); }); });
            // The other direction: picking a row in the grid moves the table cursor. The check
            // against currentRow stops the two connections from echoing each other, because
            // selectRow above emits this signal again for the same row.
            connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this](const QModelIndex& index) {
                        runCommand([this, index] {
                            if (index.isValid() && m_model->currentRow() != index.row())
                                m_model->setCurrentRow(index.row());
                        });
                    });
        } catch (const std::exception& error) {
            Sound::play(Sound::Kind::Default);
            MessageBoxTopmost(QStringLiteral("Error opening the \"Client\" table!"),
                              QStringLiteral("EDBEngineError"), 1, 0, 0);
        }
    }
    UpdateHints();
    UpdateActions();
}

// Disconnects from the table first, so a dataSetChanged emitted while closing it does not run
// registerChanged on a dialog being destroyed.
TqyLocateClient::~TqyLocateClient()
{
    disconnect(&m_client, nullptr, this, nullptr);
    m_client.close();
    if (g_register == this)
        g_register = nullptr;
}

TqyLocateClient* TqyLocateClient::instance()
{
    return g_register;
}

// Every action is kept by name in m_actions for action(), UpdateHints and UpdateActions. Only an
// action with a shortcut is added to the window, in window context, so it works while the grid or
// the search box has focus. Only those actions appear in actions() for the ShortcutOverride check
// in eventFilter. The command always runs through runCommand.
QAction* TqyLocateClient::addAction(const QString& name, const QString& caption,
                                    const QKeySequence& shortcut, std::function<void()> command)
{
    auto* act = new QAction(caption, this);
    act->setObjectName(name);
    if (!shortcut.isEmpty()) {
        act->setShortcut(shortcut);
        act->setShortcutContext(Qt::WindowShortcut);
        QWidget::addAction(act);
    }
    connect(act, &QAction::triggered, this,
            [command = std::move(command)] { runCommand(command); });
    m_actions.insert(name, act);
    return act;
}

// Returns null for an unknown name. UpdateActions calls through the result without a check, so the
// names used there must match those given in buildWindow.
QAction* TqyLocateClient::action(const QString& name) const
{
    return m_actions.value(name);
}

// The actions are made first, because the sidebar panels and the popup menu look them up by name.
void TqyLocateClient::buildWindow()
{
    // Makes the command of an action that a window above performs. It passes the command name to
    // runOtherCommand, or shows the caption as not available when that hook is empty. The hook is
    // read when the action fires, not when it is built.
    const auto other = [this](const QString& command, const QString& caption) {
        return [this, command, caption] {
            if (runOtherCommand)
                runOtherCommand(command);
            else
                ShowNotAvailable(caption);
        };
    };
    addAction(QStringLiteral("ActionNew"), QStringLiteral("New..."), QKeySequence(Qt::Key_Insert),
              [this] { ActionNewClientExecute(); });
    addAction(QStringLiteral("ActionEdit"), QStringLiteral("Edit..."),
              QKeySequence(QStringLiteral("Ctrl+E")), [this] { ActionEditClientExecute(); });
    addAction(QStringLiteral("ActionDelete"), QStringLiteral("Delete..."),
              QKeySequence(QStringLiteral("Ctrl+Del")), [this] { ActionDeleteClientExecute(); });
    addAction(QStringLiteral("ActionCopy"), QStringLiteral("Copy..."),
              QKeySequence(QStringLiteral("Ctrl+C")), [this] { ActionCopyClientExecute(); });
    addAction(QStringLiteral("ActionNotes"), QStringLiteral("Notes..."),
              QKeySequence(QStringLiteral("Ctrl+N")), [this] { ActionNotesExecute(); });
    addAction(QStringLiteral("ActionActiveForms"), QStringLiteral("Active Forms..."),
              QKeySequence(QStringLiteral("Ctrl+A")), [this] { ActionActiveFormsExecute(); });
    addAction(QStringLiteral("ActionActiveUsers"), QStringLiteral("Active Users..."),
              QKeySequence(), [this] { ActionActiveUsersExecute(); });
    addAction(QStringLiteral("ActionRollForward"), QStringLiteral("Roll Forward..."),
              QKeySequence(), other(QStringLiteral("RollForward"), QStringLiteral("Roll Forward")));
    addAction(QStringLiteral("ActionImport"), QStringLiteral("Import Text File..."), QKeySequence(),
              other(QStringLiteral("Import"), QStringLiteral("Import Text File")));
    addAction(QStringLiteral("ActionExport"), QStringLiteral("Export..."),
              QKeySequence(QStringLiteral("Ctrl+X")),
              other(QStringLiteral("Export"), QStringLiteral("Export")));
    addAction(QStringLiteral("ActionClientMaster"), QStringLiteral("Client Master"), QKeySequence(),
              other(QStringLiteral("ClientMaster"), QStringLiteral("Client Master")));
    addAction(QStringLiteral("ActionActivityReport"), QStringLiteral("Activity Report"),
              QKeySequence(),
              other(QStringLiteral("ActivityReport"), QStringLiteral("Activity Report")));
    addAction(QStringLiteral("ActionSelect"), QStringLiteral("Select Client"), QKeySequence(),
              [this] { SelectExecute(); });

    auto* layout = new QHBoxLayout(this);
    m_sideBar = new QToolBox(this);
    m_sideBar->setObjectName(QStringLiteral("SideBar"));
    m_sideBar->setFixedWidth(170);
    // An empty name in the list draws a separator line instead of a button. Each button shows its
    // action's text and follows its enabled state through setDefaultAction.
    const auto panel = [this](const QString& title, const QStringList& names) {
        auto* page = new QWidget(m_sideBar);
        auto* box = new QVBoxLayout(page);
        for (const QString& name : names) {
            if (name.isEmpty()) {
                auto* line = new QFrame(page);
                line->setFrameShape(QFrame::HLine);
                box->addWidget(line);
                continue;
            }
            auto* button = new QToolButton(page);
            button->setDefaultAction(action(name));
            button->setAutoRaise(true);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            box->addWidget(button);
        }
        box->addStretch();
        m_sideBar->addItem(page, title);
    };
    panel(QStringLiteral("Client Tasks"),
          {QStringLiteral("ActionNew"), QStringLiteral("ActionEdit"),
           QStringLiteral("ActionDelete"), QStringLiteral("ActionCopy"), QString(),
           QStringLiteral("ActionActiveForms"), QStringLiteral("ActionNotes"),
           QStringLiteral("ActionActiveUsers")});
    panel(QStringLiteral("Reports"),
          {QStringLiteral("ActionActivityReport"), QStringLiteral("ActionClientMaster")});
    panel(QStringLiteral("Import/Export"),
          {QStringLiteral("ActionRollForward"), QStringLiteral("ActionImport"), QString(),
           QStringLiteral("ActionExport")});
    // The sidebar opens on Client Tasks. showEvent turns it to Import/Export (index 2) when the
    // register is empty at its first showing.
    m_sideBar->setCurrentIndex(0);
    layout->addWidget(m_sideBar);

    auto* right = new QVBoxLayout;
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("ClientGrid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QTableView::doubleClicked, this,
            [this] { runCommand([this] { GridDoubleClick(); }); });
    // Clicking one of the first three headers orders by that column's index. The Year header
    // (section 3) has no index and does nothing.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const char* orders[] = {"CLIENT", "IX_NAME", "IX_TIN"};
        if (section >= 0 && section < 3)
            runCommand([this, order = QString::fromLatin1(orders[section])] { SetOrder(order); });
    });
    right->addWidget(m_grid);

    auto* bottom = new QHBoxLayout;
    m_locateLabel = new QLabel(QStringLiteral("Client ID:"), this);
    m_locateLabel->installEventFilter(this);
    bottom->addWidget(new QLabel(QStringLiteral("Locate:"), this));
    bottom->addWidget(m_locateLabel);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("IncSearch"));
    m_search->installEventFilter(this);
    // Typing is forced to upper case, keeping the caret where it was. setText does not emit
    // textEdited, so the upper-casing does not come back here. Each edit moves the cursor to the
    // nearest key of the current index. An emptied box leaves the cursor where it was.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = m_search->cursorPosition();
            m_search->setText(upper);
            m_search->setCursorPosition(cursor);
        }
        runCommand([this, upper] {
            if (!upper.isEmpty() && m_client.isActive() && !m_client.isEmpty())
                m_client.findNearest({upper});
        });
    });
    m_searchIcon = new QToolButton(this);
    m_searchIcon->setObjectName(QStringLiteral("imSearch"));
    m_searchIcon->setIcon(magnifierIcon());
    m_searchIcon->setAutoRaise(true);
    m_searchIcon->setFocusPolicy(Qt::NoFocus);
    // The icon takes no focus. A click gives the focus to the search box and offers the choice of
    // order.
    connect(m_searchIcon, &QToolButton::clicked, this, [this] {
        m_search->setFocus();
        popupSelectIndex();
    });
    bottom->addWidget(m_searchIcon);
    bottom->addWidget(m_search, 1);
    m_select = new QPushButton(QStringLiteral("&Select"), this);
    m_release = new QPushButton(QStringLiteral("&Release"), this);
    m_release->setEnabled(false);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("bHelp"));
    connect(m_select, &QPushButton::clicked, this,
            [this] { runCommand([this] { SelectExecute(); }); });
    connect(m_release, &QPushButton::clicked, this,
            [this] { runCommand([this] { ReleaseClient(); }); });
    InstallHelp(this, help, kHelpContext);
    m_select->setAutoDefault(false);
    m_release->setAutoDefault(false);
    help->setAutoDefault(false);
    bottom->addWidget(m_select);
    bottom->addWidget(m_release);
    bottom->addWidget(help);
    right->addLayout(bottom);
    layout->addLayout(right, 1);

    // The popup shares the sidebar's actions, so their enabled state and hints are kept in one
    // place.
    m_popup = new QMenu(this);
    m_popup->addAction(action(QStringLiteral("ActionSelect")));
    m_popup->addAction(action(QStringLiteral("ActionActiveUsers")));
    m_popup->addSeparator();
    for (const char* name :
         {"ActionEdit", "ActionDelete", "ActionCopy", "ActionActiveForms", "ActionNotes"})
        m_popup->addAction(action(QLatin1String(name)));
    m_popup->addSeparator();
    const char* orders[][2] = {{"Order by Client ID", "CLIENT"},
                               {"Order by Name", "IX_NAME"},
                               {"Order by Taxpayer ID", "IX_TIN"}};
    // Radio items: one order is checked at a time, and the style draws a bullet.
    auto* orderGroup = new QActionGroup(m_popup);
    orderGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (const auto& order : orders) {
        QAction* item = m_popup->addAction(QLatin1String(order[0]));
        item->setCheckable(true);
        orderGroup->addAction(item);
        item->setData(QLatin1String(order[1]));
        connect(item, &QAction::triggered, this, [this, index = QString::fromLatin1(order[1])] {
            runCommand([this, index] { SetOrder(index); });
        });
    }
    m_popup->addSeparator();
    // Changing a window flag hides the window, which is why show() follows the toggle.
    m_stayOnTop = m_popup->addAction(QStringLiteral("Stay on Top"));
    m_stayOnTop->setObjectName(QStringLiteral("StayOnTop"));
    m_stayOnTop->setCheckable(true);
    connect(m_stayOnTop, &QAction::triggered, this, [this](bool on) {
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        show();
    });
    // This Cancel item has no command; choosing it only closes the menu.
    m_popup->addAction(QStringLiteral("Cancel"));
    // Before the menu is shown, the register is refreshed and the order items are checked against
    // the table's current index name.
    connect(m_grid, &QTableView::customContextMenuRequested, this, [this](const QPoint& pos) {
        runCommand([this] { refreshRegister(); });
        for (QAction* item : m_popup->actions())
            if (item->isCheckable() && item->data().isValid())
                item->setChecked(item->data().toString() == m_client.indexName());
        // The window may have been put on top by the settings at start.
        m_stayOnTop->setChecked(windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        m_popup->popup(m_grid->viewport()->mapToGlobal(pos));
    });
    resize(720, 420);
}

// The Id of the register's current row, or empty when the table is closed or has no rows. Callers
// take an empty result to mean that there is no client.
QString TqyLocateClient::currentId()
{
    if (!m_client.isActive() || m_client.isEmpty())
        return QString();
    return m_client.fieldByName(QStringLiteral("Id")).asString();
}

void TqyLocateClient::refreshRegister()
{
    if (m_client.isActive())
        m_client.refresh();
}

// After any change to the table, the grid row at the cursor's position is selected; a negative
// position means there is no row.
void TqyLocateClient::registerChanged()
{
    if (m_client.isActive() && !m_client.isEmpty() && m_client.position() >= 0)
        m_grid->selectRow(m_client.position());
    UpdateHints();
    UpdateActions();
}

// Only the text before the first '|' becomes the tooltip, so "Release|more" shows "Release".
void TqyLocateClient::setReleaseEnabled(bool enabled, const QString& hint)
{
    m_release->setEnabled(enabled);
    m_release->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
}

// Leaves ActiveUsers either in edit on this session's row, found by the session GUID, or in insert
// on a new row stamped with the Windows user name, the logon time and the GUID. The caller sets
// ClientID and posts. A failure before the post must be cancelled, as ReleaseClient and
// SelectClient's clean-up do.
void TqyLocateClient::findOrCreateSessionRow()
{
    Table& users = m_dm.ActiveUsers;
    if (m_dm.LocateSessionRow(ctx().SessionGuid)) {
        users.edit();
        return;
    }
    users.append();
    users.fieldByName(QStringLiteral("UserID")).setAsString(GetWindowsUserName());
    users.fieldByName(QStringLiteral("LogonDate")).setAsDateTime(QDateTime::currentDateTime());
    users.fieldByName(QStringLiteral("MyGuid")).setAsString(ctx().SessionGuid);
}

// Clears the client id in this station's session row, creating the row if there is none, and then
// forgets the current client. If the write fails, the pending edit or insert is cancelled, the
// error goes on, and CurrentClientId keeps its value.
void TqyLocateClient::ReleaseClient()
{
    Table& users = m_dm.ActiveUsers;
    try {
        findOrCreateSessionRow();
        users.fieldByName(QStringLiteral("ClientID")).setAsString(QString());
        users.post();
    } catch (...) {
        if (users.state() == TableState::Edit || users.state() == TableState::Insert)
            users.cancel();
        throw;
    }
    users.refresh();
    ctx().CurrentClientId.clear();
}

// Both cursors are put in Client ID order and refreshed, and the client must be found in both. Its
// TaxYear must parse as a whole number, and message 1016 is shown for a year after the program's
// tax year. The clean-up restores both orders on every exit and cancels any edit still open,
// including the module's Client edit taken below. That edit therefore lasts only for the duration
// of this call.
void TqyLocateClient::SelectClient(const QString& clientId)
{
    // An empty id selects nothing and leaves the session row as ReleaseClient left it.
    if (clientId.isEmpty())
        return;
    ScopedCursor busy;
    Table& dmClient = m_dm.Client;
    const QString registerOrder = m_client.indexName();
    const QString moduleOrder = dmClient.indexName();
    // Whatever happens, both tables get their order back and no edit stays open.
    const auto cleanUp = qScopeGuard([this, &dmClient, &registerOrder, &moduleOrder] {
        try {
            if (m_client.state() == TableState::Edit)
                m_client.cancel();
            if (dmClient.state() == TableState::Edit || dmClient.state() == TableState::Insert)
                dmClient.cancel();
            if (m_dm.ActiveUsers.state() != TableState::Browse && m_dm.ActiveUsers.isActive())
                m_dm.ActiveUsers.cancel();
            m_client.setIndexName(registerOrder);
            dmClient.setIndexName(moduleOrder);
            m_dm.ActiveUsers.refresh();
        } catch (...) {
        }
    });

    m_client.setIndexName(QStringLiteral("CLIENT"));
    dmClient.setIndexName(QStringLiteral("CLIENT"));
    m_client.refresh();
    dmClient.refresh();
    if (!m_client.findKey({clientId}))
        throw EAbort();
    // The stored year is trimmed before it is parsed. Text such as "20X0" is not a number and ends
    // the selection with a conversion error, before any row is put in edit.
    const QString yearText = TrimText(m_client.fieldByName(QStringLiteral("TaxYear")).asString());
    bool ok = false;
    const int year = yearText.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(yearText));
    if (year > AppContext::taxYear().toInt())
        ShowErrorFmtRes(1016, {clientId});
    if (!dmClient.findKey({clientId}))
        throw EAbort();
    // Holding the client row keeps another station that edits it from being selected over.
    dmClient.edit();
    // CurrentClientId is set only after the session row is posted. A failed post therefore leaves
    // the station with no client, as ReleaseClient left it.
    findOrCreateSessionRow();
    m_dm.ActiveUsers.fieldByName(QStringLiteral("ClientID")).setAsString(clientId);
    m_dm.ActiveUsers.post();
    ctx().CurrentClientId = clientId;
}

// Counts session rows with a non-blank user whose trimmed ClientID equals the trimmed id, so "ABC
// " and "ABC" match. This station's own row counts too. Returns 0 when ActiveUsers is closed, and
// the loop leaves its cursor at the end.
int TqyLocateClient::CountStationsOnClient(const QString& clientId)
{
    Table& users = m_dm.ActiveUsers;
    if (!users.isActive())
        return 0;
    users.refresh();
    int count = 0;
    for (users.first(); !users.eof(); users.next())
        if (!TrimText(users.fieldByName(QStringLiteral("UserID")).asString()).isEmpty() &&
            TrimText(users.fieldByName(QStringLiteral("ClientID")).asString()) ==
                TrimText(clientId))
            ++count;
    return count;
}

// Uses the same test as CountStationsOnClient but collects the user names, each passed through
// quoteName and joined by commas without spaces. Two stations give, for example, SHIPPING,"front
// desk".
QString TqyLocateClient::StationsOnClient(const QString& clientId)
{
    Table& users = m_dm.ActiveUsers;
    if (!users.isActive())
        return QString();
    users.refresh();
    QStringList names;
    for (users.first(); !users.eof(); users.next()) {
        const QString user = TrimText(users.fieldByName(QStringLiteral("UserID")).asString());
        if (!user.isEmpty() && TrimText(users.fieldByName(QStringLiteral("ClientID")).asString()) ==
                                   TrimText(clientId))
            names << quoteName(user);
    }
    return names.join(QLatin1Char(','));
}

// True when this session's row is found and holds the id. The ClientID read relies on
// LocateSessionRow having moved the ActiveUsers cursor to that row; when the row is not found, no
// read is made.
bool TqyLocateClient::IsSelectedHere(const QString& clientId)
{
    Table& users = m_dm.ActiveUsers;
    if (!users.isActive())
        return false;
    return m_dm.LocateSessionRow(ctx().SessionGuid) &&
           TrimText(users.fieldByName(QStringLiteral("ClientID")).asString()) == TrimText(clientId);
}

// Does nothing while Select is disabled, which also covers Enter in the search box. The id is
// taken before anything changes. The previous client is released even when selecting the new one
// then fails, which leaves the station with no client.
void TqyLocateClient::SelectExecute()
{
    if (!m_select->isEnabled())
        return;
    const QString id = currentId();
    ReleaseClient();
    SelectClient(id);
    Sound::play(Sound::Kind::Default);
    UpdateActions();
    if (popupFormsMenu)
        popupFormsMenu();
}

// When tax-form windows are open and the clicked client is not the current one, message 1033
// covers a single window and 1032 several, with their count. Otherwise the double click selects
// the client.
void TqyLocateClient::GridDoubleClick()
{
    refreshRegister();
    if (!m_client.isActive() || m_client.isEmpty())
        throw EAbort();
    const QString id = TrimText(currentId());
    const int open = taxFormWindowCount();
    if (open > 0 && id != TrimText(ctx().CurrentClientId)) {
        if (open == 1)
            ShowErrorFmtRes(1033, {id, ctx().CurrentClientId});
        ShowErrorFmtRes(1032, {id, open, ctx().CurrentClientId});
    }
    // For a client this station already holds, the current one only sounds and reopens the forms
    // menu; any other case returns without change.
    if (IsSelectedHere(id)) {
        if (id == TrimText(ctx().CurrentClientId)) {
            Sound::play(Sound::Kind::Default);
            if (popupFormsMenu)
                popupFormsMenu();
        }
        return;
    }
    SelectExecute();
}

// Hands the mode (0 new, 1 edit, 2 copy) and the register's table to the runEditor hook. The scope
// guard refreshes the register after the hook returns or throws.
void TqyLocateClient::runEditorIn(int mode, const QString& caption)
{
    // The register shows what the editor left, also when it failed.
    const auto refresh = qScopeGuard([this] { refreshRegister(); });
    if (runEditor)
        runEditor(mode, m_client);
    else
        ShowNotAvailable(caption);
}

void TqyLocateClient::ActionNewClientExecute()
{
    runEditorIn(0, QStringLiteral("New"));
}

void TqyLocateClient::ActionEditClientExecute()
{
    if (!currentId().isEmpty())
        runEditorIn(1, QStringLiteral("Edit"));
}

// Copy needs a current client to copy from, and New does not.
void TqyLocateClient::ActionCopyClientExecute()
{
    if (currentId().isEmpty())
        return;
    runEditorIn(2, QStringLiteral("Copy"));
    UpdateActions();
}

// The checks run in this order: a non-empty trimmed id, not the client this station has selected,
// no station holding it, the client's password, then a confirmation. The deletion then runs in one
// transaction: the CSID rows, the TW3C rows when that table exists, each form table named by the
// form's code followed by the id, and last the Client row.
void TqyLocateClient::ActionDeleteClientExecute()
{
    refreshRegister();
    if (!m_client.isActive() || m_client.isEmpty())
        return;
    const QString id = TrimText(currentId());
    if (id.isEmpty())
        ShowError(QStringLiteral(
            "Unable to delete this client!\r\nThere is a problem with the Client ID."));
    if (id == TrimText(ctx().CurrentClientId))
        ShowErrorFmtRes(1009, {id, QStringLiteral("THIS")});
    // Runs twice: before the questions, and again inside the transaction, since stations may
    // select the client while the questions are open. For one station its name goes through
    // Possessive into message 1009; for several, the names go into 1053.
    const auto refuseIfActive = [this, &id] {
        const int stations = CountStationsOnClient(id);
        if (stations == 1)
            ShowErrorFmtRes(1009, {id, Possessive(StationsOnClient(id))});
        if (stations > 1)
            ShowErrorFmtRes(1053, {id, StationsOnClient(id)});
    };
    refuseIfActive();
    const QString subject = QStringLiteral("Client ") + id + QStringLiteral(": ") +
                            m_client.fieldByName(QStringLiteral("Name1")).asString();
    RequirePassword(m_client.fieldByName(QStringLiteral("Password")).asString());
    if (!ConfirmDelete(subject, true))
        throw EAbort();

    // The register may have moved while the questions were up; the lock tells whether another
    // station holds the client in its editor.
    m_client.setIndexName(QStringLiteral("CLIENT"));
    if (!m_client.findKey({id}))
        throw EAbort();
    // The edit is taken as the lock check and cancelled again before the row is deleted through
    // the module's cursor.
    m_client.edit();
    ctx().shell().showBalloon(QStringLiteral("Client Management"),
                              QStringLiteral("Deleting ") + subject);
    bool deleted = false;
    {
        ScopedCursor busy;
        // Runs on every exit from this block, failed or not: first the rollback, then the
        // register's edit is cancelled and both cursors are refreshed. Errors inside the clean-up
        // are swallowed, so the first error is the one that goes on.
        const auto cleanUp = qScopeGuard([this] {
            m_dm.Rollback();
            try {
                if (m_client.state() == TableState::Edit)
                    m_client.cancel();
                m_client.refresh();
                m_dm.Client.refresh();
            } catch (...) {
            }
        });
        Database& db = m_dm.CurrentYear();
        m_dm.StartTransaction();
        // Another station may have selected the client since the question was asked.
        refuseIfActive();
        m_dm.ABSWorkQuery.prepare(QStringLiteral("DELETE FROM CSID WHERE ClientID = :id"));
        m_dm.ABSWorkQuery.bindValue(QStringLiteral(":id"), id);
        m_dm.ABSWorkQuery.exec();
        if (db.tableExists(QStringLiteral("TW3C"))) {
            m_dm.ABSWorkQuery.prepare(QStringLiteral("DELETE FROM TW3C WHERE Id = :id"));
            m_dm.ABSWorkQuery.bindValue(QStringLiteral(":id"), id);
            m_dm.ABSWorkQuery.exec();
        }
        // Form tables are dropped only for an id that isValidClientId accepts, since their names
        // are built from it. A form type with an empty code has no table.
        if (Database::isValidClientId(id)) {
            for (int form = 0; form < FormTypeCount; ++form) {
                const QString code = FormTypeTableCode(form);
                if (!code.isEmpty() && db.tableExists(code + id))
                    db.dropTable(code + id);
            }
        }
        m_client.cancel();
        m_dm.Client.refresh();
        m_dm.Client.setIndexName(QStringLiteral("CLIENT"));
        // No Retry box while the transaction holds the database: a failure rolls back at once.
        ScopedValue noRetry(m_dm.Client.onDeleteError, decltype(Table::onDeleteError)());
        // If the row is already gone from the module's cursor it is skipped, and the commit still
        // runs.
        if (m_dm.Client.findKey({id}))
            m_dm.Client.deleteRecord();
        m_dm.Commit();
        deleted = true;
    }
    if (deleted) {
        ctx().shell().showBalloon(subject, QStringLiteral("Successfully deleted"));
        Sound::play(Sound::Kind::Default);
        ShowInfoAt(subject + QStringLiteral("\r\nhas been successfully deleted!"));
    }
    ctx().shell().showBalloon(QString(), QString());
    UpdateActions();
}

// The notes window gets the register's own table, read-only when the table cannot be modified. An
// edit that window leaves open is posted here.
void TqyLocateClient::ActionNotesExecute()
{
    if (currentId().isEmpty())
        return;
    if (!editNotes) {
        ShowNotAvailable(QStringLiteral("Notes"));
        return;
    }
    editNotes(m_client, m_client.fieldByName(QStringLiteral("Name1")).asString(),
              !m_client.canModify());
    if (m_client.state() == TableState::Edit)
        m_client.post();
    UpdateActions();
}

void TqyLocateClient::ActionActiveUsersExecute()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    // The names come from StationsOnClient, so this station is listed too when it holds the
    // client.
    const QString names = StationsOnClient(id);
    MessageBoxTopmost(
        names.isEmpty() ? QStringLiteral("No activity!") : names,
        QStringLiteral("Users currently working on client \"") + id + QLatin1Char('"'), 1, 0, 2);
}

void TqyLocateClient::ActionActiveFormsExecute()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    int formType = -1;
    {
        TfmActiveForms list(m_dm, this);
        list.hasOpenTaxForms = [this] { return taxFormWindowCount() > 0; };
        list.SetClientName(m_client.fieldByName(QStringLiteral("Name1")).asString());
        list.SetActiveClientId(ctx().CurrentClientId);
        list.ListForms(id);
        if (runDialog(list) == QDialog::Accepted)
            formType = list.FormIndex();
    }
    OpenFormForClient(formType);
}

// Only types below ReturnTypeCount are opened through the hook, but any type in range hides the
// register, whether or not a form was opened.
void TqyLocateClient::OpenFormForClient(int formType)
{
    if (formType < 0 || formType >= FormTypeCount)
        return;
    if (formType < ReturnTypeCount && openForm)
        openForm(formType);
    hide();
}

// Switches the index, names the search caption after it and bolds the matching header (0 Client
// ID, 1 Name, 2 Taxpayer ID). Any other index name falls back to the Client ID caption and column.
// The search box is cleared because its text belonged to the old order.
void TqyLocateClient::SetOrder(const QString& indexName)
{
    if (!m_client.isActive())
        return;
    m_client.setIndexName(indexName);
    const QString order = m_client.indexName().toUpper();
    m_locateLabel->setText(order == QLatin1String("IX_NAME")  ? QStringLiteral("Client Name:")
                           : order == QLatin1String("IX_TIN") ? QStringLiteral("Taxpayer ID:")
                                                              : QStringLiteral("Client ID:"));
    const int column = order == QLatin1String("IX_NAME")  ? 1
                       : order == QLatin1String("IX_TIN") ? 2
                                                          : 0;
    // The loop stops at once when the grid has no model, as after a failed open.
    for (int i = 0; i < 4 && m_grid->model(); ++i) {
        QFont font = m_grid->horizontalHeader()->font();
        font.setBold(i == column);
        m_grid->model()->setHeaderData(i, Qt::Horizontal, font, Qt::FontRole);
    }
    m_search->clear();
    m_search->setFocus();
    m_search->selectAll();
}

// Hints that name a client are blank when there is none. The grid's status tip marks a correction
// client.
void TqyLocateClient::UpdateHints()
{
    const QString id = currentId();
    const auto hint = [&](const char* name, const QString& text) {
        if (QAction* act = action(QLatin1String(name)))
            act->setToolTip(text);
    };
    const QString quoted = QLatin1Char('"') + id + QLatin1Char('"');
    const bool any = !id.isEmpty();
    hint("ActionNew", QStringLiteral("New client (filer)"));
    hint("ActionEdit", any ? QStringLiteral("Edit client ") + quoted : QString());
    hint("ActionDelete", any ? QStringLiteral("Delete client ") + quoted : QString());
    hint("ActionCopy", any ? QStringLiteral("Copy client ") + quoted : QString());
    hint("ActionNotes", any ? QStringLiteral("Notes for client ") + quoted : QString());
    hint("ActionActiveForms", any ? kCurrentYear + QLatin1Char('/') + kPriorYear +
                                        QStringLiteral(" activity for ") + quoted
                                  : QString());
    hint("ActionActiveUsers",
         any ? QStringLiteral("Users working on client ") + quoted : QString());
    hint("ActionRollForward",
         QStringLiteral("Roll forward the ") + kPriorYear + QStringLiteral(" client register"));
    hint("ActionImport", QStringLiteral("Import client information from a text file"));
    hint("ActionExport", QStringLiteral("Export the client register"));
    hint("ActionClientMaster", QStringLiteral("Preview/Print the Client Register"));
    hint("ActionActivityReport",
         kCurrentYear + QLatin1Char('/') + kPriorYear + QStringLiteral(" Client Activity Report"));
    m_grid->setStatusTip(any && m_client.fieldByName(QStringLiteral("CorrectedReturns")).asBool()
                             ? id + QStringLiteral(" is a \"Correction Client\"")
                             : QString());
}

// Commands on a client need an open, non-empty table, while New and Import need only an open one.
// Select is enabled only when no tax-form window is open. The first sidebar panel shows the count,
// e.g. "Clients (42)". Notes reads "See Notes..." when the current client's trimmed notes are not
// blank.
void TqyLocateClient::UpdateActions()
{
    const bool open = m_client.isActive();
    const bool any = open && !m_client.isEmpty();
    for (const char* name : {"ActionEdit", "ActionDelete", "ActionCopy", "ActionActiveForms",
                             "ActionNotes", "ActionExport", "ActionActiveUsers"})
        action(QLatin1String(name))->setEnabled(any);
    action(QStringLiteral("ActionNew"))->setEnabled(open);
    action(QStringLiteral("ActionImport"))->setEnabled(open);
    m_sideBar->setItemText(0, any ? QStringLiteral("Clients (%1)").arg(m_client.recordCount())
                                  : QStringLiteral("Client Tasks"));
    const bool hasNotes =
        any && !TrimText(m_client.fieldByName(QStringLiteral("Notes")).asString()).isEmpty();
    action(QStringLiteral("ActionNotes"))
        ->setText(hasNotes ? QStringLiteral("See Notes...") : QStringLiteral("Notes..."));
    const bool canSelect = any && taxFormWindowCount() == 0;
    m_select->setEnabled(canSelect);
    action(QStringLiteral("ActionSelect"))->setEnabled(canSelect);
    const QString selectHint = canSelect ? FormatText(LoadStr(512), {currentId()}) : QString();
    m_select->setToolTip(selectHint);
    action(QStringLiteral("ActionSelect"))->setToolTip(selectHint);
}

// Restores from the registry, in order: stay-on-top, the client this Windows user had selected,
// that client's last form for this year, the order, and the size. The client is restored only when
// the stored user name equals the current one. Failures in the first part are swallowed, so the
// order and the size are still restored.
void TqyLocateClient::RestoreLastSession()
{
    const Registry reg(QStringLiteral("QUILLARY"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    try {
        if (reg.readBool(QStringLiteral("LocateClient"), QStringLiteral("StayOnTop"), false))
            setWindowFlag(Qt::WindowStaysOnTopHint, true);
        const QString user = reg.readString(QStringLiteral("LocateClient"),
                                            QStringLiteral("UserName"), GetWindowsUserName());
        const QString last = reg.readString(QStringLiteral("LocateClient"),
                                            QStringLiteral("ClientOnLine"), QString());
        if (user == GetWindowsUserName() && !last.isEmpty()) {
            runCommand([&] { SelectClient(last); });
            // A client no longer in the register is forgotten; when it is found, findKey also
            // moves the register onto it.
            if (!ctx().CurrentClientId.isEmpty() && !m_client.findKey({ctx().CurrentClientId}))
                ctx().CurrentClientId.clear();
        }
        // The last form is stored per year name under the LastForm subkey, and -1 means none.
        const int lastForm = int(
            reg.readInteger(QStringLiteral("LocateClient\\LastForm"), AppContext::yearName(), -1));
        if (!ctx().CurrentClientId.isEmpty() && lastForm >= 0)
            runCommand([&] { OpenFormForClient(lastForm); });
    } catch (...) {
    }
    runCommand([&] {
        SetOrder(reg.readString(QStringLiteral("LocateClient"), QStringLiteral("Index"),
                                QStringLiteral("CLIENT"))
                     .toUpper());
    });
    int w = int(reg.readInteger(QStringLiteral("LocateClient"), QStringLiteral("Width"),
                                screenSize.width()));
    int h = int(reg.readInteger(QStringLiteral("LocateClient"), QStringLiteral("Height"),
                                screenSize.height()));
    // Stored sizes that do not fit the screen fall back. A width below 500, or at least the screen
    // width, becomes 720. A height below 100, or at least the screen height, becomes half the
    // screen, e.g. 384 on a 768-pixel screen. An empty register opens 420 high whatever was
    // stored.
    if (w < 500 || w >= screenSize.width())
        w = 720;
    if (h < 100 || h >= screenSize.height())
        h = screenSize.height() / 2;
    resize(w, (m_client.isActive() && !m_client.isEmpty()) ? h : 420);
    UpdateActions();
}

// Each showing refreshes the register and clears the search box. Only the first showing with an
// open table can show the roll-forward notice, and only when the register is empty; it then also
// opens the Import/Export panel.
void TqyLocateClient::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bool empty = false;
    runCommand([this, &empty] {
        refreshRegister();
        UpdateActions();
        empty = m_client.isActive() && m_client.isEmpty();
    });
    if (!m_client.isActive())
        return;
    m_search->clear();
    m_search->setFocus();
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        if (empty) {
            Sound::play(Sound::Kind::Default);
            ShowInfoAt(
                QStringLiteral(
                    "IMPORTANT (PLEASE READ)\r\rIf you used Quillary last year and desire to roll "
                    "forward the ") +
                kPriorYear +
                QStringLiteral(
                    " client register, select\r\r\"Roll Forward\" from the \"Import/Export\" "
                    "sidebar panel."));
            m_sideBar->setCurrentIndex(2);
        }
    }
}

bool TqyLocateClient::event(QEvent* event)
{
    // Coming back to the register shows what other windows and stations did meanwhile; a record
    // that a command of the register holds in edit is left alone.
    if (event->type() == QEvent::WindowActivate)
        runCommand([this] {
            if (m_client.isActive() && m_client.state() == TableState::Browse)
                m_client.refresh();
            UpdateActions();
        });
    return QDialog::event(event);
}

// Up and Down step the table cursor, and the grid follows through currentRowChanged. Paging keys
// are passed to the grid unchanged, and Enter selects the current client.
bool TqyLocateClient::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
            runCommand([this] { m_client.prior(); });
            return true;
        case Qt::Key_Down:
            runCommand([this] { m_client.next(); });
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            QApplication::sendEvent(m_grid, event);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            runCommand([this] { SelectExecute(); });
            return true;
        default:
            break;
        }
    }
    // The register's keys win over the search box's own copy, select-all and cut while their
    // commands can run.
    if (watched == m_search && event->type() == QEvent::ShortcutOverride) {
        // Ignoring the override event lets the key go on to act as a shortcut. Only enabled
        // actions count, so Ctrl+C copies text in the box while no client can be copied.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* act : actions())
            if (act->isEnabled() && act->shortcut() == pressed) {
                event->ignore();
                return true;
            }
    }
    // A click on the locate caption offers the same order menu as the magnifier.
    if (watched == m_locateLabel && event->type() == QEvent::MouseButtonRelease) {
        popupSelectIndex();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The order menu shown last; null before the first one and after it is deleted.
QMenu* TqyLocateClient::selectIndexMenu() const
{
    return m_selectIndex.data();
}

void TqyLocateClient::popupSelectIndex()
{
    // Made for each use: the one shown last stays until the next, as a window's popups do.
    delete m_selectIndex.data();
    m_selectIndex = new QMenu(this);
    m_selectIndex->setObjectName(QStringLiteral("SelectIndex"));
    const char* items[][2] = {
        {"Client ID", "CLIENT"}, {"Client Name", "IX_NAME"}, {"Taxpayer ID", "IX_TIN"}};
    for (const auto& item : items) {
        QAction* act = m_selectIndex->addAction(QLatin1String(item[0]));
        act->setCheckable(true);
        act->setChecked(m_client.indexName() == QLatin1String(item[1]));
        connect(act, &QAction::triggered, this, [this, index = QString::fromLatin1(item[1])] {
            runCommand([&] { SetOrder(index); });
        });
    }
    // Cancel has no command and only closes the menu.
    m_selectIndex->addAction(QStringLiteral("Cancel"));
    m_selectIndex->popup(QCursor::pos());
}
