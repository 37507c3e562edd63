/*
 * Runs the W-2 entry window of one employer on top of the framework's return entry window. It adds
 * its own controls (the Compute FICA button and the two box 11 switch buttons), applies field
 * rules when the focus leaves certain boxes or when wages are typed, and overlays the employer
 * header on the base class's payer block. Record defaults, pre-post checks and calculated fields
 * go to TW2Rules; FICA goes to TFicaComputation; totals and W-3 figures go to TW2Totals through
 * TReturnTotalsCommand and are kept in m_w3. m_stateIds is made first in the constructor because
 * the rules and the tallies all read it. Handlers started by the user's clicks and edits are
 * wrapped in runCommand.
 */
#include "W2Window.h"
#include "taxform/commands/ReturnToolsCommand.h"
#include "taxform/commands/ReturnTotalsCommand.h"

#include "StateLocalDialog.h"

#include "common/EntryKeyFilter.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/MessageFormat.h"
#include "core/Prompter.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Database.h"
#include "forms/ReturnBatch.h"
#include "forms/w2/FicaComputation.h"
#include "forms/w2/W2Rules.h"
#include "platform/Sound.h"
#include "shell/Hints.h"
#include "shell/MainWindow.h"
#include "taxform/DbControls.h"
#include "taxform/SearchDialog.h"
#include "taxform/TaxPanel.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

namespace {

using Command = void (TReturnEntryWindow::*)();
// Turns a TW2Window member pointer into the base window's command type so the shared command table
// can hold it; such a command may only be invoked on an object that really is a TW2Window.
template <typename Member> Command own(Member member)
{
    return static_cast<Command>(member);
}

// The W-2 window's own commands, run by the menu items its descriptor adds.
const TMenuCommand kW2Commands[] = {
    {.item = "muMainFileComputeFica", .command = own(&TW2Window::bUpdateFICAClick)},
    {.item = "muMainFileImportW2Report", .command = own(&TW2Window::muMainFileImportW2REPORTClick)},
    {.item = "muMainFileStateWageReport",
     .command = own(&TW2Window::muMainFileStateWageReportClick)},
    {.item = "muMainToolsPrintWindow", .command = own(&TW2Window::PrintWindowClick)},
    {.item = "muMainToolsAssignControl", .command = own(&TW2Window::muMainToolsAssignControlClick)},
    {.item = "muMainToolsComputeFICA", .command = own(&TW2Window::muMainToolsComputeFICAClick)},
};

// The kind of employer after box b's number.
QString kindOfEmployerSuffix(const QString& kind)
{
    // Keyed by the one-letter kind of employer; value() returns an empty string for any code not
    // listed, so an unknown kind adds nothing after the number.
    static const QHash<QString, QString> suffixes{{QStringLiteral("A"), QStringLiteral("( 943 )")},
                                                  {QStringLiteral("H"), QStringLiteral("(Sch H)")},
                                                  {QStringLiteral("M"), QStringLiteral("(Milit)")},
                                                  {QStringLiteral("Q"), QStringLiteral("( MQGE )")},
                                                  {QStringLiteral("X"), QStringLiteral("( CT-1 )")},
                                                  {QStringLiteral("R"), QStringLiteral("( 941 )")},
                                                  {QStringLiteral("F"), QStringLiteral("( 944 )")}};
    // Trimming and upper-casing first means " r" still gives "( 941 )".
    return suffixes.value(kind.trimmed().toUpper());
}

// The boxes whose rules apply when the focus leaves them; the window sees the focus leave (it
// filters every control's events) before the box writes.
const QStringList kRuledBoxes{
    QStringLiteral("coB12Code1"), QStringLiteral("coB12Code2"), QStringLiteral("coB12Code3"),
    QStringLiteral("coB12Code4"), QStringLiteral("edB12Amt1"),  QStringLiteral("edB12Amt2"),
    QStringLiteral("edB12Amt3"),  QStringLiteral("edB12Amt4"),  QStringLiteral("coState1"),
    QStringLiteral("coState2"),   QStringLiteral("coState")};

// The box 14 lines a New Jersey employee's W-2 starts with.
const char* const kNewJerseyLines[3] = {"UI/HC/WF ", "DI ", "PP# "};

} // namespace

TW2Window::TW2Window(const TFormDescriptor& descriptor, QWidget* parent)
    : TReturnEntryWindow(descriptor, kW2Commands, parent)
{
    // Made before anything else, because CalculatedFieldsChanged returns early while this is null
    // and InsertDefaults and the tallies dereference it.
    m_stateIds = std::make_unique<TEmployerStateIds>(txForm().database(), clientId());
    buildOwnControls();
    if (!txForm().isEmpty()) {
        // The next new W-2 starts from the address of the last one entered.
        const QString order = txForm().indexName();
        // The index is switched only so last() picks the last record by IX_DEFAULT; the user's
        // order is restored right after, so the window still browses in that order.
        txForm().setIndexName(QStringLiteral("IX_DEFAULT"));
        txForm().last();
        RememberLastAddress();
        txForm().setIndexName(order);
    }
    RefreshPayerBlock();
    // After the address is remembered, the window opens on the first record of the restored order.
    txForm().first();
    ShowNonqualBox(true);
    // The framework laid the address out before this window could place its foreign boxes.
    ForeignLayoutChanged(txForm().isActive() && !txForm().isEmpty() &&
                         txForm().fieldByName(QStringLiteral("Foreign")).asBool());
    // A data-source state change while not editing clears both yellow "wages copied" marks, so a
    // mark lasts only for the edit in which the copy was made.
    connect(&DataSource(), &TDataSource::stateChange, this, [this] {
        if (!editing()) {
            showStateWagesCopied(1, false);
            showStateWagesCopied(2, false);
        }
    });
}

TW2Window::~TW2Window()
{
    // The filter dialog exists only once a print job has made it; Reset empties its boxes.
    if (m_stateLocal)
        m_stateLocal->Reset();
}

Table& TW2Window::client() const
{
    return ClientRow();
}

void TW2Window::buildOwnControls()
{
    if (auto* telephone = Control<QLabel>(QStringLiteral("lbTelephone")))
        telephone->hide(); // box c has no telephone line
    if (auto* year = Control<TTaxPanel>(QStringLiteral("pnW2Year"))) {
        auto* omb = new QLabel(QStringLiteral("OMB 1545-0008"), year);
        omb->setGeometry(6, 19, 108, 15);
    }
    // The captioned check boxes (Corrected, box 13, the year box's flags) read as labels.
    QFont captionFont(QStringLiteral("Liberation Sans"));
    captionFont.setPixelSize(11);
    for (TDBCheckBox* box : findChildren<TDBCheckBox*>())
        if (!box->text().isEmpty())
            box->setFont(captionFont);
    // Parented to the container rather than to a panel; click-only focus keeps it out of the tab
    // order, so tabbing through the boxes never lands on it.
    m_bUpdateFica = new QPushButton(QStringLiteral("(F6) Compute FICA"), container());
    m_bUpdateFica->setObjectName(QStringLiteral("bUpdateFICA"));
    m_bUpdateFica->setGeometry(278, 4, 98, 30);
    m_bUpdateFica->setFocusPolicy(Qt::ClickFocus);
    m_bUpdateFica->setFont(captionFont);
    connect(m_bUpdateFica, &QPushButton::clicked, this,
            [this] { runCommand([this] { bUpdateFICAClick(); }); });

    // Puts a switch button at the right edge of the named panel, or returns null when that panel
    // does not exist. The button on one box 11 panel brings the other panel to the front: the one
    // on pnNonqual shows the non-457 box and vice versa.
    const auto switchButton = [this](const char* panel, const char* name, const char* hint,
                                     bool to457) {
        auto* box = Control<TTaxPanel>(QString::fromLatin1(panel));
        if (!box)
            return static_cast<QToolButton*>(nullptr);
        auto* button = new QToolButton(box);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QStringLiteral("\u21C5"));
        button->setGeometry(box->width() - 25, 14, 21, 19);
        button->setFocusPolicy(Qt::NoFocus);
        SetHint(button, QString::fromLatin1(hint));
        connect(button, &QToolButton::clicked, this,
                [this, to457] { runCommand([this, to457] { ShowNonqualBox(to457); }); });
        return button;
    };
    m_switchToNot457 =
        switchButton("pnNonqual", "sbNonqualNot457",
                     "Click here for distributions which are NOT Section 457|", false);
    m_switchTo457 = switchButton("pnNonqualNot457", "sbNonqual",
                                 "Click here for Section 457 distributions|", true);

    // textEdited is emitted for the user's typing but not for setText, so reloading a record does
    // not trigger the wages copy.
    if (auto* wages = Control<TDBEdit>(QStringLiteral("edWages")))
        connect(wages, &QLineEdit::textEdited, this,
                [this](const QString& text) { runCommand([this, text] { wagesTyped(text); }); });
}

bool TW2Window::eventFilter(QObject* watched, QEvent* event)
{
    // A menu opened over an amount does not leave it: the edit says when the focus goes on.
    const bool lentToMenu = event->type() == QEvent::FocusOut && qobject_cast<TDBEdit*>(watched) &&
                            FocusLentToMenu(static_cast<QFocusEvent*>(event)->reason());
    // Only a focus loss that is not handed to a menu counts, and only for a ruled box while a
    // record is being edited, the window is not busy and no locate is running; the event always
    // goes on to the base filter afterwards.
    if (event->type() == QEvent::FocusOut && watched->isWidgetType() && !lentToMenu) {
        auto* control = static_cast<QWidget*>(watched);
        if (kRuledBoxes.contains(control->objectName()) && editing() && !Busy() &&
            !isActive(Activity::Locating))
            runCommand([this, control] { controlLeft(control); });
    }
    return TReturnEntryWindow::eventFilter(watched, event);
}

void TW2Window::setField(const QString& field, const QVariant& value)
{
    Field& f = txForm().fieldByName(field);
    // The variant's type picks the setter: bool sets a flag, qlonglong is taken as cents (1250
    // becomes 12.50, 0 becomes zero money), anything else is stored as text.
    if (value.typeId() == QMetaType::Bool)
        f.setAsBool(value.toBool());
    else if (value.typeId() == QMetaType::LongLong)
        f.setAsMoney(Money::fromCents(value.toLongLong()));
    else
        f.setAsString(value.toString());
}

void TW2Window::reloadControl(const QString& name)
{
    if (auto* link = dynamic_cast<TFieldLink*>(ControlWidget(name)))
        link->reload();
}

void TW2Window::controlLeft(QWidget* control)
{
    const QString name = control->objectName();
    // What the box holds goes into the W-2 first, as leaving it does anyway.
    if (auto* link = dynamic_cast<TDataLink*>(control))
        link->commit();
    const QVariant zero = QVariant::fromValue(qlonglong(0));
    if (name.startsWith(QLatin1String("coB12Code"))) {
        // The slot is the name's last character, so "coB12Code3" works on B12Code3 and B12Amt3.
        const QString slot = name.right(1);
        // A box 12 code that is blank zeroes its amount; the branch below clears the code when the
        // amount is zero, so a code never stays without an amount or an amount without a code.
        if (txForm().fieldByName(QStringLiteral("B12Code") + slot).asString().trimmed().isEmpty())
            setField(QStringLiteral("B12Amt") + slot, zero);
    } else if (name.startsWith(QLatin1String("edB12Amt"))) {
        const QString slot = name.right(1);
        if (txForm().fieldByName(QStringLiteral("B12Amt") + slot).asMoney() == Money())
            setField(QStringLiteral("B12Code") + slot, QString());
    } else if (name == QLatin1String("coState1") || name == QLatin1String("coState2")) {
        const QString slot = name.right(1);
        // A state slot that still has a state keeps its figures; an emptied slot loses both wage
        // and tax amounts, its state and local ones, and its locality.
        if (!txForm().fieldByName(QStringLiteral("State") + slot).asString().trimmed().isEmpty())
            return;
        for (const QString& amount : {QStringLiteral("State%1Wages"), QStringLiteral("State%1Tax"),
                                      QStringLiteral("Local%1Wages"), QStringLiteral("Local%1Tax")})
            setField(amount.arg(slot), zero);
        setField(QStringLiteral("Local") + slot, QString());
        // Leaving an empty second state slot moves the focus to edTIN.
        if (slot == QLatin1String("2"))
            focusControl(QStringLiteral("edTIN"));
    } else if (name == QLatin1String("coState")) {
        if (txForm().fieldByName(QStringLiteral("State")).asString().trimmed() !=
            QLatin1String("NJ"))
            return;
        for (int line = 1; line <= 3; ++line) {
            const QString field = QStringLiteral("B14Line%1").arg(line);
            if (txForm().fieldByName(field).asString().trimmed().isEmpty())
                setField(field, QString::fromLatin1(kNewJerseyLines[line - 1]));
        }
    }
}

bool TW2Window::typingRulesApply() const
{
    // The typing rule is off while importing, running a batch, printing, locating or computing
    // totals, when wages are written by the program rather than typed.
    return !isActive(Activity::Importing) && !isActive(Activity::RunningBatch) &&
           !isActive(Activity::Printing) && !isActive(Activity::Locating) &&
           !isActive(Activity::ComputingTotals);
}

void TW2Window::wagesTyped(const QString& text)
{
    if (!typingRulesApply() || !editing())
        return;
    Table& w2 = txForm();
    const bool inserting = w2.state() == TableState::Insert;
    Money wages;
    try {
        // The text is read with the implied-decimal preference; text that does not parse yet
        // leaves the state wages unchanged.
        wages = TextToMoney(text, ctx().prefs.ImpliedDecimal);
    } catch (const std::exception&) {
        return; // not an amount yet
    }
    for (int slot = 1; slot <= 2; ++slot) {
        const int other = 3 - slot;
        const QString n = QString::number(slot);
        // Wages are copied only into a slot that has a state while the other slot is empty, that
        // is, when the W-2 has exactly one state. With State1 "CA" and no State2, typing wages
        // fills State1Wages and turns slot 1 yellow.
        if (w2.fieldByName(QStringLiteral("State") + n).asString().trimmed().isEmpty() ||
            !w2.fieldByName(QStringLiteral("State%1").arg(other)).asString().trimmed().isEmpty())
            continue;
        // On a new W-2 the copy always happens; on an existing one only if that slot is marked
        // taxable.
        if (!inserting && !w2.fieldByName(QStringLiteral("State%1Taxable").arg(n)).asBool())
            continue;
        Field& stateWages = w2.fieldByName(QStringLiteral("State%1Wages").arg(n));
        // An equal amount is skipped so the yellow mark appears only for a real change.
        if (stateWages.asMoney() == wages)
            continue;
        stateWages.setAsMoney(wages);
        showStateWagesCopied(slot, true);
    }
}

void TW2Window::showStateWagesCopied(int slot, bool copied)
{
    // Yellow panel and edit background mean copied; white and the default style sheet undo it.
    if (auto* panel = Control<TTaxPanel>(QStringLiteral("pnState%1Wages").arg(slot)))
        panel->setColor(copied ? QColor(Qt::yellow) : QColor(Qt::white));
    if (QWidget* edit = ControlWidget(QStringLiteral("edState%1Wages").arg(slot)))
        edit->setStyleSheet(copied ? QStringLiteral("QLineEdit { background: yellow; }")
                                   : QString());
}

void TW2Window::ShowNonqualBox(bool section457)
{
    auto* shown = Control<TTaxPanel>(section457 ? QStringLiteral("pnNonqual")
                                                : QStringLiteral("pnNonqualNot457"));
    auto* hidden = Control<TTaxPanel>(section457 ? QStringLiteral("pnNonqualNot457")
                                                 : QStringLiteral("pnNonqual"));
    // Both panels must exist; otherwise nothing changes.
    if (!shown || !hidden)
        return;
    hidden->hide();
    shown->show();
    shown->raise();
    // The box just shown gets the focus, except while the window is being created.
    if (!isActive(Activity::Creating))
        focusControl(section457 ? QStringLiteral("edNonqual") : QStringLiteral("edNonqualNot457"));
}

// --- the employer header ---------------------------------------------------------------------

bool TW2Window::ComputeFicaOffered() const
{
    Table& row = ClientRow();
    // Offered only for an active, non-empty client row whose employer data offers Compute FICA.
    return row.isActive() && !row.isEmpty() && TFicaEmployer::of(row).offersComputeFica();
}

void TW2Window::RefreshPayerBlock()
{
    // The base block is filled first; the code below overwrites its box b, year box and button
    // state.
    TReturnEntryWindow::RefreshPayerBlock();
    Table& row = client();
    if (!row.isActive())
        return;
    const auto text = [&row](const char* name) {
        return row.fieldByName(QString::fromLatin1(name)).asString();
    };
    const bool sickPayPayer = row.fieldByName(QStringLiteral("W3ThirdPartySickPayPayer")).asBool();
    if (auto* id = Control<QLabel>(QStringLiteral("lbPayerFederalId"))) {
        QString number = FormatTIN(text("TINType"), text("TIN"), ctx().prefs.SuppressDashes);
        // A blank TIN shows zeros, except for a third-party sick pay payer, whose box b stays
        // blank before the kind suffix.
        if (number.trimmed().isEmpty() && !sickPayPayer)
            number = QStringLiteral("000-00-0000");
        id->setText(number + QLatin1Char(' ') + kindOfEmployerSuffix(text("W2TypeOfEmployer")));
    }
    if (auto* year = Control<TTaxPanel>(QStringLiteral("pnW2Year"))) {
        // The last four characters of the application's year name are compared with the client's
        // TaxYear; when they differ, the year box shows the client's year in yellow with hint
        // string 113.
        const QString thisYear = AppContext::yearName().right(4);
        const QString taxYear = text("TaxYear").trimmed();
        if (taxYear != thisYear) {
            year->setCaption(QStringLiteral("W-2 ") + taxYear);
            year->setColor(Qt::yellow);
            SetHint(year, LoadStr(113));
        } else {
            year->setCaption(QStringLiteral("W-2 ") + thisYear);
            year->setColor(Qt::white);
            SetHint(year, QString());
        }
    }
    if (m_bUpdateFica) {
        const bool offered = ComputeFicaOffered();
        // The button and its F6 hint follow ComputeFicaOffered, so an employer without it sees a
        // disabled button with no hint.
        m_bUpdateFica->setEnabled(offered);
        SetHint(m_bUpdateFica, offered ? QStringLiteral("Computes FICA wages and withholding~(The "
                                                        "F6 key can be used alternatively)|")
                                       : QString());
    }
}

void TW2Window::muMainFileClick()
{
    TReturnEntryWindow::muMainFileClick();
    EnableItem("muMainFileComputeFica", ComputeFicaOffered());
    EnableItem("muMainFileMissingTINReport", true);
    EnableItem("muMainFileStateWageReport", txForm().isActive());
}

void TW2Window::muMainToolsClick()
{
    TReturnEntryWindow::muMainToolsClick();
    // Tools items need a browsed, modifiable table with at least one record and no import, batch
    // or print running; Assign Control also needs the client's W2SetControl flag.
    const bool ready = txForm().state() == TableState::Browse && !isActive(Activity::Importing) &&
                       !isActive(Activity::RunningBatch) && !isActive(Activity::Printing) &&
                       txForm().canModify() && RecordCount() > 0;
    EnableItem("muMainToolsFilterRecords", ready);
    EnableItem("muMainToolsAddressVerification", true);
    EnableItem("muMainToolsAssignControl",
               ready && client().fieldByName(QStringLiteral("W2SetControl")).asBool());
    EnableItem("muMainToolsComputeFICA", ready && ComputeFicaOffered());
}

// --- record rules ----------------------------------------------------------------------------

void TW2Window::InsertDefaults(Table& table)
{
    Table& row = client();
    TW2InsertContext context;
    context.clientId = clientId();
    context.clientState = row.fieldByName(QStringLiteral("State")).asString();
    context.thirdPartySickPayPayer =
        row.fieldByName(QStringLiteral("W3ThirdPartySickPayPayer")).asBool();
    context.last = m_last;
    // Repeating the city, state and ZIP follows the preference but is off while totals are
    // computed.
    context.repeatAddress = ctx().prefs.RepeatCSZ && !isActive(Activity::ComputingTotals);
    context.importing = isActive(Activity::Importing);
    context.asciiImporting = m_asciiImporting;
    // The rules build the new W-2 from this context; the last address comes from m_last, which
    // RememberLastAddress keeps up to date.
    TW2Rules().insertDefaults(table, context, *m_stateIds);
}

RuleResult TW2Window::CheckBeforePost(Table& table)
{
    return TW2Rules().check(
        table, client().fieldByName(QStringLiteral("W3ThirdPartySickPayPayer")).asBool());
}

void TW2Window::SaveTaxpayer(Table& table)
{
    if (TQYDM* dm = dataModule())
        dm->SaveEmployee(table, table.fieldByName(QStringLiteral("Counter")).asInteger());
}

void TW2Window::RememberLastAddress()
{
    // The previous m_last is passed in and replaced by what the rules return for the current
    // table.
    m_last = TW2Rules::lastAddressAfter(txForm(), m_last);
}

void TW2Window::CalculatedFieldsChanged(Table& table)
{
    if (!m_stateIds)
        return; // still being made; the first record shown computes them
    // The returned id is what FliStateId reports for the current W-2.
    m_fliStateId = TW2Rules::calculateFields(table, *m_stateIds, ctx().prefs.SuppressDashes);
    // A foreign address shows its whole line as the hint of its boxes while browsed.
    const bool foreign = table.fieldByName(QStringLiteral("Foreign")).asBool();
    // Only a foreign address being browsed gets the hint "ForeignStatePostalCC~ForeignCountry|";
    // in any other case the empty string clears the hints of all three boxes.
    const QString hint =
        foreign && table.state() == TableState::Browse
            ? table.fieldByName(QStringLiteral("ForeignStatePostalCC")).asString() +
                  QLatin1Char('~') +
                  table.fieldByName(QStringLiteral("ForeignCountry")).asString() + QLatin1Char('|')
            : QString();
    for (const char* name : {"edForeignState", "edForeignPostalCode", "coCountryCode"})
        if (QWidget* edit = ControlWidget(QString::fromLatin1(name)))
            SetHint(edit, hint);
}

void TW2Window::ForeignLayoutChanged(bool foreign)
{
    SwitchOwnForeignBoxes(foreign);
}

// --- FICA ------------------------------------------------------------------------------------

void TW2Window::bUpdateFICAClick()
{
    Table& w2 = txForm();
    if (!w2.isActive() || !ComputeFicaOffered())
        return;
    // A browsed W-2 is put into edit first; an empty table gives nothing to compute.
    if (w2.state() == TableState::Browse) {
        if (w2.isEmpty())
            return;
        w2.edit();
    }
    // The focus moves to the button and the data source updates the record before the computation,
    // so the computation works from the fields as they stand after the typing; the focus then goes
    // to box 3.
    if (m_bUpdateFica)
        m_bUpdateFica->setFocus();
    DataSource().updateRecord();
    TFicaComputation::computeFica(w2, TFicaEmployer::of(client()));
    focusControl(QStringLiteral("edSSWages"));
}

void TW2Window::muMainToolsComputeFICAClick()
{
    if (!ComputeFicaOffered())
        return;
    Sound::play(Sound::Kind::Default);
    if (!ConfirmProceed(QStringLiteral("IMPORTANT:\r\n\r\nYou are requesting Quillary to compute "
                                       "FICA Wages and Withholding for each employee in this "
                                       "employer's file (process cannot be reversed).")))
        return;
    // The employer's FICA data is read once, before the batch starts, and shared by every W-2 in
    // the run.
    const TFicaEmployer employer = TFicaEmployer::of(client());
    TReturnToolsCommand(*this).runBatch(
        [this, &employer] {
            Database& db = txForm().database();
            // The whole run is one transaction: on any exception a W-2 left in edit is cancelled,
            // everything is rolled back and the exception is rethrown to the batch runner, so no
            // W-2 keeps a partial result.
            db.startTransaction();
            try {
                TFicaComputation::computeFicaForAll(txForm(), employer,
                                                    [this] { shell().stepMeter(); });
                db.commit();
            } catch (...) {
                if (txForm().state() == TableState::Edit)
                    txForm().cancel();
                db.rollback();
                throw;
            }
            // The success balloon appears only after the commit.
            shell().showBalloon(windowTitle(),
                                QStringLiteral("FICA wages and withholding successfully computed"));
        },
        true);
}

void TW2Window::PrintWindowClick()
{
    // The button is no part of the form.
    if (m_bUpdateFica)
        m_bUpdateFica->hide();
    // The guard shows the button again even if printing throws.
    const auto shown = qScopeGuard([this] {
        if (m_bUpdateFica)
            m_bUpdateFica->show();
    });
    muMainToolsPrintWindowClick();
}

void TW2Window::muMainToolsAssignControlClick()
{
    TReturnToolsCommand(*this).assignNumbers(QStringLiteral("Control"), QStringLiteral("LastName"),
                                             QStringLiteral("control"));
}

// --- totals ----------------------------------------------------------------------------------

void TW2Window::muMainFileTotalsClick()
{
    // The tally stays empty if the totals run never calls run.tally; m_w3 is then left as it was.
    std::optional<TW2Totals> tally;
    TTotalsRun run;
    run.tally = [this, &tally](const std::function<void()>& step) {
        tally = TW2Totals::tally(txForm(), TW2Totals::Mode::Totals, *m_stateIds, step);
        // The count of W-2s tallied is handed back to the totals command.
        return tally->w3Totals().FormsTallied;
    };
    run.display = [&tally](Table& row) { tally->writeDisplayRecord(row); };
    run.message = [&tally] { return tally->talliedMessage(); };
    run.messageBox = QStringLiteral("pnControl");
    // The Compute FICA button is hidden while the totals are printed and shown again afterwards.
    run.printing = [this](bool printing) {
        if (m_bUpdateFica)
            m_bUpdateFica->setVisible(!printing);
    };
    TReturnTotalsCommand(*this).run(run);
    if (tally)
        m_w3 = tally->w3Totals();
}

TW3Totals TW2Window::ComputeW3Totals()
{
    std::optional<TW2Totals> tally;
    TTotalsRun run;
    run.tally = [this, &tally](const std::function<void()>& step) {
        // W-3 mode tallies only the W-2s marked for the W-3, into the same TW3Totals shape.
        tally = TW2Totals::tally(txForm(), TW2Totals::Mode::W3, *m_stateIds, step);
        return tally->w3Totals().FormsTallied;
    };
    TReturnTotalsCommand(*this).run(run);
    // With no tally, the last W-3 figures are returned unchanged.
    if (!tally)
        return m_w3;
    // Only a third-party sick pay payer is asked; a "yes" marks these W-2s as a recap in the W-3
    // figures, which are then stored and returned.
    if (client().fieldByName(QStringLiteral("W3ThirdPartySickPayPayer")).asBool())
        tally->setThirdPartySickPayRecap(
            MessageBoxTopmost(
                QStringLiteral("Are you filing third-party sick pay recap Forms W-2?"),
                QStringLiteral("Payers of Third-Party Sick Pay"), 4, 1, 4) == IDYES);
    m_w3 = tally->w3Totals();
    return m_w3;
}
