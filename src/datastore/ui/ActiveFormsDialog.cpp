/*
 * A fixed-size dialog that lists, for one client, every form type with returns in the current-year
 * or prior-year database, with both counts, and lets the user open one. The caller sets the active
 * client id and the name, then calls ListForms. ListForms opens the prior year, counts each type's
 * table in both databases and fills three columns; the destructor closes the prior year again. A
 * row click records the pick. Open accepts with m_formIndex set only when the listed client is the
 * active one, and otherwise shows the refusal built at the click.
 */
#include "ActiveFormsDialog.h"

#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/FormTypeTable.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Set by the constructor. The destructor clears it only if it still points at that dialog, so
// destroying an older dialog does not clear a newer one.
TfmActiveForms* g_activeForms = nullptr;

const QString kNoActivity = QStringLiteral("No activity");

// Wraps the text in double quotes, so "0042" becomes "\"0042\"" in the messages.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The returns in table code + client id; 0 when the database, the name or the table is not
// there. The name is checked before it goes into the statement, since it cannot be bound.
qint64 countReturns(Database& database, const QString& tableCode, const QString& clientId)
{
    // The checks short-circuit left to right, so tableExists runs only on an open database with a
    // valid id and name.
    const QString name = tableCode + clientId;
    if (!database.isOpen() || tableCode.isEmpty() || !Database::isValidClientId(clientId) ||
        !Database::isValidName(name) || !database.tableExists(name))
        return 0;
    // Any std::exception from the query gives 0, so a failing table looks the same as an empty
    // one.
    try {
        Query count(database, QStringLiteral("SELECT COUNT(*) FROM ") + name);
        count.exec();
        return count.next() ? count.value(0).toLongLong() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Zero and negative counts both show "N/A", so an empty table and an unreachable database read
// alike.
QString countText(qint64 count)
{
    return count > 0 ? QString::number(count) : QStringLiteral("N/A");
}

} // namespace

// Clicks on the id pane reach eventFilter through the installed filter. Open starts disabled until
// a form is picked, and neither button is auto-default, so Enter presses neither.
TfmActiveForms::TfmActiveForms(TQYDM& dataModule, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_dm(dataModule)
{
    g_activeForms = this;
    setObjectName(QStringLiteral("fmActiveForms"));
    setWindowTitle(QStringLiteral("Active Forms List"));

    m_clientIdPane = new QLabel(this);
    m_clientIdPane->setObjectName(QStringLiteral("gsClientID"));
    m_clientIdPane->setFrameShape(QFrame::Panel);
    m_clientIdPane->setFrameShadow(QFrame::Sunken);
    m_clientIdPane->installEventFilter(this);
    m_offlineGlyph = new QLabel(this);
    m_offlineGlyph->setObjectName(QStringLiteral("gsClientIDGlyph"));
    m_offlineGlyph->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    m_offlineGlyph->hide();
    m_clientNamePane = new QLabel(this);
    m_clientNamePane->setObjectName(QStringLiteral("gsClientName"));
    m_clientNamePane->setFrameShape(QFrame::Panel);
    m_clientNamePane->setFrameShadow(QFrame::Sunken);
    m_clientNamePane->hide();

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("listForms"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(3);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The year columns are headed by the tax year and by the last four characters of the
    // prior-year name.
    m_list->setHeaderLabels(
        {QStringLiteral("Tax Form"), AppContext::taxYear(), AppContext::priorYearName().right(4)});
    QHeaderView* header = m_list->header();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    // The three columns total 90 + 70 + 70 = 230 pixels, inside the 238 left by the 250-pixel
    // width minus the 6-pixel margins.
    const int widths[] = {90, 70, 70};
    for (int column = 0; column < 3; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        m_list->setColumnWidth(column, widths[column]);
    }
    // The clicked item becomes its row index, which listFormsClick resolves back to the item.
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        runCommand([this, item] { listFormsClick(m_list->indexOfTopLevelItem(item)); });
    });

    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("bClose"));
    m_open = new QPushButton(QStringLiteral("Open"), this);
    m_open->setObjectName(QStringLiteral("bSelectForm"));
    m_open->setEnabled(false);
    m_close->setAutoDefault(false);
    m_open->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_open, &QPushButton::clicked, this,
            [this] { runCommand([this] { bSelectFormClick(); }); });

    // The id with its suffix and the name each get the whole width, so neither is cut.
    auto* panes = new QHBoxLayout;
    panes->addWidget(m_offlineGlyph);
    panes->addWidget(m_clientIdPane, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(panes);
    layout->addWidget(m_clientNamePane);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    setFixedSize(250, 300);
    m_close->setFocus();
}

// This mirrors the OpenPriorYear in ListForms, so the prior-year database stays open only while
// the dialog lives.
TfmActiveForms::~TfmActiveForms()
{
    if (m_dm.PriorYear().isOpen())
        m_dm.ClosePriorYear();
    if (g_activeForms == this)
        g_activeForms = nullptr;
}

TfmActiveForms* TfmActiveForms::instance()
{
    return g_activeForms;
}

// A blank or whitespace-only name hides the pane. m_clientName is also the balloon text in
// ListForms, so this should be called first.
void TfmActiveForms::SetClientName(const QString& name)
{
    m_clientName = name;
    m_clientNamePane->setText(name);
    m_clientNamePane->setToolTip(name);
    m_clientNamePane->setVisible(!name.trimmed().isEmpty());
}

// m_offline in ListForms is computed against this id, so it must be set before ListForms.
void TfmActiveForms::SetActiveClientId(const QString& clientId)
{
    m_activeClientId = clientId;
}

void TfmActiveForms::ListForms(const QString& clientId)
{
    // A prior-year database that cannot be reached leaves its column at "N/A".
    m_dm.OpenPriorYear();
    ctx().shell().showBalloon(QStringLiteral("Preparing Active Forms for ") + quoted(clientId),
                              m_clientName);
    m_clientId = clientId;
    // The comparison is trimmed, so "0042 " and "0042" count as the same client and the dialog is
    // not offline.
    m_offline = clientId.trimmed() != m_activeClientId.trimmed();
    m_clientIdPane->setText(clientId + (m_offline ? QStringLiteral(" (NOT SELECTED)") : QString()));
    m_offlineGlyph->setVisible(m_offline);
    m_clientIdPane->setCursor(m_offline ? Qt::PointingHandCursor : Qt::ArrowCursor);

    ScopedCursor hourglass;
    m_list->clear();
    m_noActivity = false;
    // A type whose prior table code is empty is left out of the list, whatever its current count.
    for (int index = 0; index < FormTypeCount; ++index) {
        const FormTypeRow& row = FormTypeTable[size_t(index)];
        const QString priorCode = QString::fromLatin1(row.priorTableCode);
        if (priorCode.isEmpty())
            continue;
        const qint64 prior = countReturns(m_dm.PriorYear(), priorCode, clientId);
        const qint64 current =
            countReturns(m_dm.CurrentYear(), QString::fromLatin1(row.tableCode), clientId);
        // A type with no returns in either year is skipped. Current 5 and prior 0 gives the row
        // "5", "N/A".
        if (current <= 0 && prior <= 0)
            continue;
        auto* item = new QTreeWidgetItem(
            QStringList{QString::fromLatin1(row.formName), countText(current), countText(prior)});
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setTextAlignment(2, Qt::AlignCenter);
        m_list->addTopLevelItem(item);
    }
    // The placeholder row's text is not a form name. m_noActivity tells showEvent which balloon to
    // show.
    if (m_list->topLevelItemCount() == 0) {
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{kNoActivity}));
        m_noActivity = true;
    }
}

// The dialog is recentred on its screen's available area each time it is shown. The balloon
// reports how many form types were listed.
void TfmActiveForms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    raise();
    activateWindow();
    m_close->setFocus();
    ctx().shell().showBalloon(QStringLiteral("Active Forms for Client ") + quoted(m_clientId),
                              m_noActivity
                                  ? kNoActivity
                                  : QStringLiteral("Total types of \"Tax Forms\" found = ") +
                                        QString::number(m_list->topLevelItemCount()));
}

void TfmActiveForms::listFormsClick(int row)
{
    // The pick state is reset first, so a click on a row that is not a form leaves Open disabled
    // with no tooltip.
    m_pickedName.clear();
    m_open->setToolTip(QString());
    m_pickedIndex = -1;
    m_refusal.clear();
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    const int index = item ? FormTypeIndexOfName(item->text(0)) : -1;
    if (index >= 0) {
        m_pickedName = FormTypeName(index);
        m_pickedIndex = index;
        m_open->setToolTip(QStringLiteral("Open tax form ") + m_pickedName);
    }
    m_open->setEnabled(!m_pickedName.isEmpty());
    // When offline, Open stays enabled for a form row, but the pick is cleared below and m_refusal
    // is set. Open then shows the reason instead of accepting.
    if (m_pickedName.isEmpty() || !m_offline)
        return;
    const QString active = m_activeClientId.trimmed();
    // With no active client, the message advises selecting this one. Otherwise it advises
    // releasing the active client, adding "close any open tax forms" only when hasOpenTaxForms
    // reports some.
    const QString advice =
        active.isEmpty()
            ? QStringLiteral("To select ") + quoted(m_clientId) + QStringLiteral(", ") +
                  QStringLiteral("close the 'Active Forms List' window,\r\n") +
                  QStringLiteral("then click the 'Select' button")
            : QStringLiteral("To release active client ") + quoted(active) + QStringLiteral(", ") +
                  QStringLiteral("close the 'Active Forms List' window,\r\n") +
                  (hasOpenTaxForms() ? QStringLiteral("close any open tax forms, ") : QString()) +
                  QStringLiteral(" then click the 'Release' button");
    m_refusal = QStringLiteral("Unable to open tax form ") + m_pickedName +
                QStringLiteral(" for client ") + quoted(m_clientId) + QStringLiteral(".") +
                QStringLiteral("\r\n") + advice;
    m_pickedIndex = -1;
}

void TfmActiveForms::bSelectFormClick()
{
    // After a refusal m_pickedIndex is -1, so the function returns below without accepting.
    if (!m_refusal.isEmpty())
        ShowError(m_refusal);
    if (m_pickedIndex < 0)
        return;
    // m_formIndex changes only on an accepted pick.
    m_formIndex = m_pickedIndex;
    accept();
}

void TfmActiveForms::gsClientIDClick()
{
    // Clicks on the id pane do nothing while the listed client is the active one.
    if (!m_offline)
        return;
    const QString active = m_activeClientId.trimmed();
    MessageBoxTopmost(
        QStringLiteral("Active Client = ") +
            (active.isEmpty() ? QStringLiteral("NO CLIENT ONLINE") : active) +
            QStringLiteral("\r\n\r\n") +
            QStringLiteral("You can only open a form for the active client."),
        QStringLiteral("Client ") + m_clientId + QStringLiteral(" is currently OFFLINE"), 1, 0, 2);
}

// Every close path, whether accept, reject or the Close button, passes here and clears the
// balloon.
void TfmActiveForms::done(int result)
{
    ctx().shell().showBalloon(QString(), QString());
    QDialog::done(result);
}

// Only a mouse release on the id pane, and only when offline, triggers the message. The event is
// still passed on to QDialog.
bool TfmActiveForms::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_clientIdPane && event->type() == QEvent::MouseButtonRelease && m_offline)
        runCommand([this] { gsClientIDClick(); });
    return QDialog::eventFilter(watched, event);
}
