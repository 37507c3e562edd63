/*
 * Adds the W-2c screen's own controls to the entry window and switches it between two containers:
 * boxes 1 to 14 and boxes 15 to 20. Record defaults, checks, calculated fields and the W-2 fetch
 * go to TW2cRules. W-3c totals go through TReturnTotalsCommand and are kept in m_w3c. m_stateIds
 * is created in the constructor before RefreshPayerBlock and the state-line handlers use it, and
 * m_federalInFront records which container ShowContainer last put in front.
 */
#include "W2cWindow.h"
#include "taxform/commands/ReturnTotalsCommand.h"

#include "W3cOptionsDialog.h"

#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/ScopedCursor.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Database.h"
#include "forms/w2/EmployerStateIds.h"
#include "platform/Sound.h"
#include "taxform/DbControls.h"
#include "taxform/FormOpeners.h"
#include "taxform/SearchDialog.h"
#include "taxform/TaxPanel.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <tuple>
#include <utility>

namespace {

using Command = void (TReturnEntryWindow::*)();
// Turns a TW2cWindow member function into a base-class member pointer so that kW2cCommands can
// hold it beside the framework's commands; the static_cast is legal from derived to base member
// pointer, but calling it needs the window to really be a TW2cWindow.
template <typename Member> Command own(Member member)
{
    return static_cast<Command>(member);
}

// The W-2c window's own commands, run by the menu items its descriptor adds.
const TMenuCommand kW2cCommands[] = {
    {.item = "muMainFileSwapContainers", .command = own(&TW2cWindow::bContainerSwapClick)},
    {.item = "muMainFileStateWageReport", .command = own(&TW2cWindow::StateWageReportClick)},
};

// A double click in these fetches the employee's W-2.
const QStringList kFetchControls{QStringLiteral("edFirstName"), QStringLiteral("edMI"),
                                 QStringLiteral("edLastName"),  QStringLiteral("edSuffix"),
                                 QStringLiteral("edStreet1"),   QStringLiteral("edStreet2")};
// Leaving the state of a state line fills in the employer's id there.
const QStringList kStateLines{QStringLiteral("coState1p"), QStringLiteral("coState1c"),
                              QStringLiteral("coState2p"), QStringLiteral("coState2c")};

// Only boxes whose name starts with "pnBox" and whose box number begins with a number are
// returned; for example "12a" reads as 12 and counts as federal, "17" counts as state, and a
// number starting with a letter is skipped.
QStringList boxNames(bool federal)
{
    QStringList names;
    for (const TFormBox& box : FormDescriptorOf(ftW2C)->boxes) {
        bool number = false;
        const int n = box.boxNumber.left(2).toInt(&number);
        // With federal true this keeps n < 15, and with federal false it keeps n >= 15, so the two
        // lists never overlap.
        if (number && box.name.startsWith(QLatin1String("pnBox")) && (n >= 15) == !federal)
            names << box.name;
    }
    return names;
}

} // namespace

TW2cWindow::TW2cWindow(const TFormDescriptor& descriptor, QWidget* parent)
    : TReturnEntryWindow(descriptor, kW2cCommands, parent)
{
    // Created before RefreshPayerBlock below, which returns early and leaves the state id combos
    // empty while this is null.
    m_stateIds = std::make_unique<TEmployerStateIds>(txForm().database(), clientId());
    m_w3cOptions = std::make_unique<TfmW3COptions>(txForm().database(), clientId(), this);
    buildOwnControls();
    // An empty table has no last record to remember, so m_last keeps its default.
    if (!txForm().isEmpty()) {
        // The next new W-2c follows the last one entered in natural order.
        const QString order = txForm().indexName();
        // The user's current index is saved and restored afterwards so that only this lookup uses
        // the natural order.
        txForm().setIndexName(QStringLiteral("IX_DEFAULT"));
        txForm().last();
        RememberLastAddress();
        txForm().setIndexName(order);
    }
    RefreshPayerBlock();
    txForm().first();
    ShowContainer(true);
    // Foreign is read only when a record exists; an inactive or empty table gets the domestic
    // layout.
    ForeignLayoutChanged(txForm().isActive() && !txForm().isEmpty() &&
                         txForm().fieldByName(QStringLiteral("Foreign")).asBool());
}

TW2cWindow::~TW2cWindow() = default;

void TW2cWindow::buildOwnControls()
{
    QFont captionFont(QStringLiteral("Liberation Sans"));
    captionFont.setPixelSize(11);
    // Only check boxes with a caption get the smaller font.
    for (TDBCheckBox* box : findChildren<TDBCheckBox*>())
        if (!box->text().isEmpty())
            box->setFont(captionFont);
    if (auto* telephone = Control<QLabel>(QStringLiteral("lbTelephone")))
        telephone->hide(); // the employer's box has no telephone line
    if (auto* form = Control<TTaxPanel>(QStringLiteral("pnW2C"))) {
        auto* revision = new QLabel(QStringLiteral("(Rev. 2-2009)"), form);
        revision->setFont(captionFont);
        // Fixed pixel position inside the form panel, independent of the box layout.
        revision->setGeometry(62, 1, 72, 14);
    }
    // The headings of the columns: each box pair side by side (boxes 1 to 14), or the state
    // lines' previous half beside their correct half (boxes 15 to 20).
    QFont headingFont(QStringLiteral("Liberation Sans"));
    headingFont.setPixelSize(11);
    headingFont.setBold(true);
    // The headings get no text or geometry here; ShowContainer sets both each time the containers
    // swap.
    for (int column = 0; column < 4; ++column) {
        auto* heading = new QLabel(container());
        heading->setObjectName(QStringLiteral("lbHeading%1").arg(column));
        heading->setFont(headingFont);
        heading->setAlignment(Qt::AlignCenter);
    }
    // The state container's two sections, each headed across both its halves.
    for (const auto& [name, text] :
         {std::pair{"lbStateHeader", "State Correction Information"},
          std::pair{"lbLocalityHeader", "Locality Correction Information"}}) {
        auto* header = new QLabel(QString::fromLatin1(text), container());
        header->setObjectName(QString::fromLatin1(name));
        header->setFont(headingFont);
        header->setAlignment(Qt::AlignCenter);
        header->setAutoFillBackground(true);
        QPalette caption = header->palette();
        caption.setColor(QPalette::Window, caption.color(QPalette::Button));
        caption.setColor(QPalette::WindowText, caption.color(QPalette::ButtonText));
        header->setPalette(caption);
        // Hidden until ShowContainer shows the state container.
        header->hide();
    }
    m_bContainerSwap = new QPushButton(container());
    m_bContainerSwap->setObjectName(QStringLiteral("bContainerSwap"));
    m_bContainerSwap->setGeometry(0, 390, 376, 26);
    m_bContainerSwap->setFocusPolicy(Qt::NoFocus);
    // Goes through runCommand, as the menu item does, rather than calling the swap directly.
    connect(m_bContainerSwap, &QPushButton::clicked, this,
            [this] { runCommand([this] { bContainerSwapClick(); }); });
    // The employer's state ids are offered; any other id may be typed.
    for (const QString& line : kStateLines) {
        // The id combo's name is the state combo's name with "ID" inserted after the line digit:
        // "coState1p" becomes "coState1IDp".
        if (auto* id = Control<QComboBox>(QString(line).insert(8, QStringLiteral("ID")))) {
            id->setEditable(true);
            // NoInsert keeps a typed id out of the list, so the list only ever holds the
            // employer's ids.
            id->setInsertPolicy(QComboBox::NoInsert);
        }
    }
}

void TW2cWindow::ShowContainer(bool federal)
{
    m_federalInFront = federal;
    // The other container's boxes are hidden before this one's are shown.
    for (const QString& name : boxNames(!federal))
        if (QWidget* box = ControlWidget(name))
            box->hide();
    for (const QString& name : boxNames(federal))
        if (QWidget* box = ControlWidget(name))
            box->show();
    for (int column = 0; column < 4; ++column) {
        auto* heading = Control<QLabel>(QStringLiteral("lbHeading%1").arg(column));
        if (!heading)
            continue;
        // Federal: a heading over each column of the two pairs. State: the previous and the
        // correct half of the state section (0 and 2) and of the locality section (1 and 3).
        const bool previous = federal ? column % 2 == 0 : column < 2;
        heading->setText(previous ? QStringLiteral("Previously reported")
                                  : QStringLiteral("Corrected information"));
        // Each heading stands over the column's first box, a section's over the whole half
        // (its box 15 or 20 spans it).
        const QLatin1Char side(previous ? 'p' : 'c');
        const QString under = federal ? QStringLiteral("pnBox%1").arg(column / 2 + 1) + side
                              : column % 2 == 0 ? QStringLiteral("pnBox151") + side
                                                : QStringLiteral("pnBox181") + side;
        const QString span = federal || column % 2 == 0 ? under : QStringLiteral("pnBox201") + side;
        const QWidget* box = ControlWidget(under);
        if (const QWidget* wide = ControlWidget(span); box && wide)
            heading->setGeometry(wide->x(), box->y() - 15, wide->width(), 14);
        heading->show();
    }
    // Each section's header spans its first line, from the previous half's box to the end of
    // the correct half's wide box.
    for (const auto& [name, first, wide] :
         {std::tuple{"lbStateHeader", "pnBox151p", "pnBox151c"},
          std::tuple{"lbLocalityHeader", "pnBox181p", "pnBox201c"}}) {
        auto* header = Control<QLabel>(QString::fromLatin1(name));
        const QWidget* left = ControlWidget(QString::fromLatin1(first));
        const QWidget* right = ControlWidget(QString::fromLatin1(wide));
        if (!header || !left || !right)
            continue;
        // Placed 30 pixels above the first line, one row above the column headings; the width adds
        // 1 because QRect::right() is the last pixel, not one past it.
        header->setGeometry(left->x(), left->y() - 30, right->geometry().right() - left->x() + 1,
                            14);
        header->setVisible(!federal);
    }
    if (m_bContainerSwap)
        m_bContainerSwap->setText(federal ? QStringLiteral("State / Local Information (F6)")
                                          : QStringLiteral("Federal Information (F6)"));
    if (QAction* item = MenuItem(QStringLiteral("muMainFileSwapContainers")))
        item->setText(federal ? QStringLiteral("State / Local Information")
                              : QStringLiteral("Federal Information"));
    // Focus is left alone while a record is being created, so ShowContainer(true) in
    // focusNewReturn does not override the focus it sets next.
    if (!isActive(Activity::Creating))
        focusControl(federal ? QStringLiteral("edBox1p") : QStringLiteral("coState1p"));
}

void TW2cWindow::bContainerSwapClick()
{
    ShowContainer(!m_federalInFront);
}

void TW2cWindow::focusNewReturn()
{
    ShowContainer(true);
    // With no W-2c yet the year comes first; otherwise the new record starts at the employee's
    // name.
    focusControl(txForm().isEmpty() ? QStringLiteral("edYear") : QStringLiteral("edFirstName"));
}

void TW2cWindow::RefreshPayerBlock()
{
    TReturnEntryWindow::RefreshPayerBlock();
    // The base refresh still runs; only the state id lists wait for m_stateIds.
    if (!m_stateIds)
        return;
    const QStringList ids = m_stateIds->ids();
    for (const QString& line : kStateLines) {
        auto* id = Control<TDBComboBox>(QString(line).insert(8, QStringLiteral("ID")));
        if (!id)
            continue;
        // Blocks signals while the list is cleared and refilled so the combo's change signals do
        // not fire for the record; reload is called after the refill.
        const QSignalBlocker quiet(id);
        id->clear();
        id->addItems(ids);
        id->reload();
    }
}

void TW2cWindow::muMainFileClick()
{
    TReturnEntryWindow::muMainFileClick();
    // Swapping containers is always allowed, but the report needs an open table.
    EnableItem("muMainFileSwapContainers", true);
    EnableItem("muMainFileStateWageReport", txForm().isActive());
}

bool TW2cWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Nothing extra happens while the window is busy or locating, and every event still goes on to
    // the base filter.
    if (watched->isWidgetType() && !Busy() && !isActive(Activity::Locating)) {
        const QString name = watched->objectName();
        if (event->type() == QEvent::MouseButtonDblClick && kFetchControls.contains(name))
            runCommand([this] { FetchW2(); });
        else if (event->type() == QEvent::FocusOut && kStateLines.contains(name) && editing())
            runCommand([this, name] { stateComboLeft(name); });
    }
    return TReturnEntryWindow::eventFilter(watched, event);
}

void TW2cWindow::stateComboLeft(const QString& name)
{
    if (auto* link = dynamic_cast<TDataLink*>(ControlWidget(name)))
        link->commit();
    const QString line = name.mid(7, 1);
    const QString side = name.right(1).toUpper();
    // For "coState2c": line is "2" and side is "C", giving the fields "CState2" and "CState2ID".
    TW2cRules::fillStateId(txForm(), side + QStringLiteral("State") + line,
                           side + QStringLiteral("State%1ID").arg(line), *m_stateIds);
    if (auto* id =
            dynamic_cast<TFieldLink*>(ControlWidget(QString(name).insert(8, QStringLiteral("ID")))))
        id->reload();
}

// --- record rules ----------------------------------------------------------------------------

void TW2cWindow::InsertDefaults(Table& table)
{
    // The tip comes only for the first W-2c of a table, and never during an import.
    if (!isActive(Activity::Importing) && table.isEmpty())
        showNoticeOfFetch();
    TW2cInsertContext context;
    context.clientId = clientId();
    context.clientTaxYear = ClientRow().fieldByName(QStringLiteral("TaxYear")).asString();
    context.last = m_last;
    // Repeating city, state and ZIP follows the preference but is off while totals are computed.
    context.repeatAddress = ctx().prefs.RepeatCSZ && !isActive(Activity::ComputingTotals);
    TW2cRules().insertDefaults(table, context);
}

void TW2cWindow::showNoticeOfFetch()
{
    bool any = false;
    try {
        // The client's W-2 table is named from the W-2 table code followed by the client id.
        Table w2(txForm().database(), FormTypeTableCode(ftW2) + clientId());
        w2.open();
        any = !w2.isEmpty();
    } catch (const std::exception&) {
        return; // without the W-2s there is nothing to fetch
    }
    // The tip only appears when at least one W-2 exists to fetch.
    if (!any)
        return;
    Sound::play(Sound::Kind::Default);
    MessageBoxTopmost(QStringLiteral("You can retrieve an employee's W-2 by double clicking in the "
                                     "name or address area!"),
                      QStringLiteral("Did you know?"), 1, 0, 4);
}

RuleResult TW2cWindow::CheckBeforePost(Table& table)
{
    return TW2cRules::check(table);
}

void TW2cWindow::RememberLastAddress()
{
    // lastAfter gets the previous m_last and its result replaces it.
    m_last = TW2cRules::lastAfter(txForm(), m_last);
}

void TW2cWindow::CalculatedFieldsChanged(Table& table)
{
    TW2cRules::calculateFields(table, ctx().prefs.SuppressDashes);
}

void TW2cWindow::ForeignLayoutChanged(bool foreign)
{
    SwitchOwnForeignBoxes(foreign);
}

// --- the fetch from the W-2 -------------------------------------------------------------------

void TW2cWindow::FetchW2()
{
    // A W-2 is only fetched into a new record being inserted.
    if (txForm().state() != TableState::Insert)
        return;
    // The W-2s have a password of their own.
    TQYDM* dm = dataModule();
    // The W-2 password check is made only when a data module is present.
    if (dm)
        CheckClientPassword(
            ftW2, ClientRow().fieldByName(FormDescriptorOf(ftW2)->passwordField).asString(),
            clientId());
    std::unique_ptr<Table> w2;
    {
        // The wait cursor covers only the opening of the table and is restored before the dialog
        // appears.
        ScopedCursor wait;
        try {
            w2 = std::make_unique<Table>(txForm().database(), FormTypeTableCode(ftW2) + clientId());
            w2->open();
        } catch (const std::exception&) {
            return;
        }
    }
    // Every return from here on, including a cancelled dialog, puts focus back on the first name.
    const auto focusBack = qScopeGuard([this] { focusControl(QStringLiteral("edFirstName")); });
    TSearchDialog dialog(*w2, this);
    dialog.setWindowTitle(QStringLiteral("Select the W-2 to import..."));
    dialog.SetColumns({{QStringLiteral("FirstName"), 15, QStringLiteral("First Name")},
                       {QStringLiteral("MiddleInitial"), 2, QStringLiteral("MI")},
                       {QStringLiteral("LastName"), 20, QStringLiteral("Last Name")},
                       {QStringLiteral("TIN"), 9, QStringLiteral("SSN")},
                       {QStringLiteral("Control"), 10, QStringLiteral("Control No.")},
                       {QStringLiteral("Counter"), 8, QStringLiteral("ID #")}});
    dialog.SetOkCancelVisible(false);
    dialog.SetUserButton(1, QStringLiteral("&Okay"), QString());
    dialog.SetUserButton(2, QStringLiteral("&Cancel"), QString());
    bool chosen = false;
    // The dialog's own OK and Cancel are hidden; user button 1 accepts and any other button
    // rejects, and chosen records whether button 1 was pressed.
    connect(&dialog, &TSearchDialog::userButtonClicked, &dialog, [&dialog, &chosen](int which) {
        chosen = which == 1;
        dialog.done(which == 1 ? QDialog::Accepted : QDialog::Rejected);
    });
    const int result = runDialog(dialog);
    // Returns unless the user chose a W-2 and the W-2 table sits on a record.
    if ((!chosen && result != QDialog::Accepted) || w2->isEmpty() || w2->eof())
        return;
    // The dialog result and the user's answer are handled before the fetch overwrites the record.
    DataSource().updateRecord();
    Sound::play(Sound::Kind::Default);
    const bool withAmounts =
        MessageBoxTopmost(QStringLiteral("Do you want to include wages and withholding?"),
                          QStringLiteral("Confirm"), 4, 0, 4) == IDYES;
    TW2cRules::fetchFromW2(*w2, txForm(), withAmounts, *m_stateIds);
    // The fetched W-2 can change Foreign, so the layout is refreshed from it.
    ForeignLayoutChanged(txForm().fieldByName(QStringLiteral("Foreign")).asBool());
}

// --- totals ----------------------------------------------------------------------------------

void TW2cWindow::muMainFileTotalsClick()
{
    // tally is filled only when the command calls run.tally; if it does not, m_w3c keeps its
    // earlier totals.
    std::optional<TW3cTotals> tally;
    TTotalsRun run;
    run.tally = [this, &tally](const std::function<void()>& step) {
        // false with no state here, against true and reportingState in ComputeW3cTotals below.
        tally = TW3cTotals::tally(txForm(), false, QString(), step);
        // The error is shown, but the count is still returned.
        if (tally->multipleYears())
            ShowError(TW3cTotals::multipleYearsMessage());
        return tally->formCount();
    };
    run.display = [&tally](Table& row) { tally->writeDisplayRecord(row); };
    run.message = [&tally] { return tally->talliedMessage(); };
    run.messageBox = QStringLiteral("pnYear");
    TReturnTotalsCommand(*this).run(run);
    // The copy is kept so that W3cTotals() returns the totals the screen showed.
    if (tally)
        m_w3c = *tally;
}

const TW3cTotals& TW2cWindow::ComputeW3cTotals(const QString& reportingState)
{
    std::optional<TW3cTotals> tally;
    TTotalsRun run;
    run.tally = [this, &tally, &reportingState](const std::function<void()>& step) {
        tally = TW3cTotals::tally(txForm(), true, reportingState, step);
        if (tally->multipleYears())
            ShowError(TW3cTotals::multipleYearsMessage());
        return tally->formCount();
    };
    // No display record and no message are set, so this only tallies.
    TReturnTotalsCommand(*this).run(run);
    if (tally)
        m_w3c = *tally;
    // Returns m_w3c, which still holds the earlier totals when the tally did not run.
    return m_w3c;
}

QStringList TW2cWindow::ReportingStates()
{
    // A separate table over the same name, so the form's own cursor and index are not moved.
    Table rows(txForm().database(), txForm().tableName());
    rows.open();
    return TW3cTotals::reportingStates(rows);
}
