/*
 * Implements TTaxChild, the MDI entry window for one return type. It opens the current client's
 * table for that type, builds the boxes and data controls from the form descriptor, and drives the
 * main window's shared record buttons while it is the window that bound them. Table signals feed
 * SetDataState and SetRecordCount, which recompute the buttons through RecordButtonsFor; activity
 * flags make those updates a no-op while the window is busy. Tab stops that the user releases with
 * a right click on a box caption are kept in the registry per year and form, and are applied again
 * on first show. Closing goes through FormCloseQuery, and DestroyOnce makes FormDestroy run once,
 * whether it is reached from the close or from the destructor.
 */
#include "TaxFormWindow.h"

#include "CustomizeTabStopsDialog.h"
#include "DbControls.h"
#include "TaxFormToolbar.h"
#include "TaxPanel.h"
#include "clients/ClientRegisterDialog.h"
#include "common/DialogRunner.h"
#include "common/EntryKeyFilter.h"
#include "common/WarningLogDialog.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/ScopedCursor.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "datastore/PasswordHash.h"
#include "db/Query.h"
#include "db/Table.h"
#include "efile/IrsRecordLayouts.h"
#include "forms/w2/W2Rules.h"
#include "platform/Registry.h"
#include "platform/emf/EmfFonts.h"
#include "shell/Hints.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace {

// Each pair of colours marks a box caption's tab-stop state: red and black while its controls are
// tab stops, maroon and grey once they are released.
const QColor kRed(255, 0, 0);
const QColor kMaroon(128, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kGrey(128, 128, 128);

QString registryKey()
{
    return QStringLiteral("QUILLARY");
}

// Gives "Forms", a backslash and the year name; the tab stops of each form sit one level below,
// under the form name.
QString formsSection(const QString& yearName)
{
    return QStringLiteral("Forms\\") + yearName;
}

// Labels are drawn by their parent; every other control is a window of its own.
bool isWindowedControl(const QObject* object)
{
    return object && object->isWidgetType() && !qobject_cast<const QLabel*>(object);
}

// Takes direct children only. A nested box is itself windowed, so it counts as one control of its
// outer box.
QList<QWidget*> windowedChildren(QWidget* box)
{
    QList<QWidget*> controls;
    for (QObject* child : box->children())
        if (isWindowedControl(child))
            controls << static_cast<QWidget*>(child);
    return controls;
}

// A "hint" property that has been set wins over the tooltip, even when it is empty.
QString hintOf(const QWidget* control)
{
    const QVariant hint = control->property("hint");
    return hint.isValid() ? hint.toString() : control->toolTip();
}

// An order read from the registry is used only when the table has an index of that name.
QString knownIndex(const Table& table, const QString& name, const QString& fallback)
{
    // The caller's name is trimmed before the lookup. The index's own name from the definition is
    // returned, so a stored name whose case differs comes back in the definition's case.
    const IndexDef* index = table.definition().index(name.trimmed());
    return index ? index->name : fallback;
}

// The normal pointer while a message about a conflict is up, whatever the caller shows.

} // namespace

// Returns empty when the table is inactive or lacks any of the three fields. Otherwise it joins
// the trimmed values with no separator.
QString RecordKeyOf(Table& table)
{
    Field* tinType = table.isActive() ? table.findField(QStringLiteral("TINType")) : nullptr;
    Field* tin = table.isActive() ? table.findField(QStringLiteral("TIN")) : nullptr;
    Field* name = table.isActive() ? table.findField(QStringLiteral("Name1")) : nullptr;
    if (!tinType || !tin || !name)
        return QString();
    return tinType->asString().trimmed() + tin->asString().trimmed() + name->asString().trimmed();
}

// Throws rather than returning a dangling reference when no data module exists.
Database& CurrentYearDatabase()
{
    TQYDM* dm = TQYDM::instance();
    if (!dm)
        throw EQyError(QStringLiteral("The current-year database is not connected"));
    return dm->CurrentYear();
}

// Codes 1 to 3 are the browse, edit and insert states that RecordButtonsFor expects. Inactive, and
// anything unmatched, gives 0.
int DataStateOf(const Table& table)
{
    switch (table.state()) {
    case TableState::Inactive:
        return 0;
    case TableState::Browse:
        return 1;
    case TableState::Edit:
        return 2;
    case TableState::Insert:
        return 3;
    }
    return 0;
}

// True for any policy that includes TabFocus, such as StrongFocus or WheelFocus.
bool IsTabStop(const QWidget* control)
{
    return control->focusPolicy() & Qt::TabFocus;
}

// Controls that take no focus at all (read-only edits) are left alone. A released control keeps
// ClickFocus, so a mouse click still reaches it while Tab passes it by.
void SetTabStop(QWidget* control, bool tabStop)
{
    if (control->focusPolicy() == Qt::NoFocus)
        return;
    control->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Only the four known colours change: maroon becomes red and grey becomes black when the tab stop
// returns, and the reverse happens on release. A caption in any other colour keeps it.
void ShowBoxTabStop(TTaxPanel* box, bool tabStop)
{
    const QColor color = box->captionColor();
    if (tabStop) {
        if (color == kMaroon)
            box->setCaptionColor(kRed);
        else if (color == kGrey)
            box->setCaptionColor(kBlack);
    } else {
        if (color == kRed)
            box->setCaptionColor(kMaroon);
        else if (color == kBlack)
            box->setCaptionColor(kGrey);
    }
}

// --- creation --------------------------------------------------------------------------------

TTaxChild::TTaxChild(const TFormDescriptor& descriptor, QWidget* parent)
    : QWidget(parent), m_descriptor(&descriptor)
{
    // The object name is the descriptor's window class without its first character.
    setObjectName(descriptor.windowClass.mid(1));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    QFont courier(substituteFontFamily(QStringLiteral("Courier New")));
    courier.setPixelSize(16);
    setFont(courier);

    // The navigator exists before any table is opened; DataSet() goes through it, so it returns
    // null until OpenFormTable sets its source.
    m_navigator = new TDBNavigator(this);
    m_navigator->setObjectName(QStringLiteral("Navigator"));
    connect(m_navigator, &TDBNavigator::clicked, this, [this] { NavigatorClick(); });

    m_form1096Image.clear();
    // A new window takes down the main window's balloon before any service of its run speaks.
    if (TqyMain* main = mainWindow())
        main->ShowBalloon(QString(), QString());
    // Creation ends at the first show, not at the end of a scope.
    m_activities[std::size_t(Activity::Creating)] = true;
    // Owned by this window, but FormDestroy deletes it explicitly and nulls the pointer.
    m_warningLog = new TfmErrorLog(this);
    m_warningLog->setObjectName(QStringLiteral("WarningLog"));
    if (TqyMain* main = mainWindow())
        main->ResetPDFDriverSettings();
}

TTaxChild::~TTaxChild()
{
    // DestroyFromDestructor turns on quiet mode first, so FormDestroy reaches no main window
    // through mainWindow(). UnbindToolbar uses TqyMain::instance() directly, so the buttons are
    // still released.
    DestroyFromDestructor();
    if (BoundWindow() == this)
        UnbindToolbar();
}

int TTaxChild::Tag() const
{
    // An untagged window answers -1, which matches no form type in Instance.
    const QVariant tag = property("Tag");
    return tag.isValid() ? tag.toInt() : -1;
}

void TTaxChild::SetTag(int formType)
{
    setProperty("Tag", formType);
}

TTaxChild* TTaxChild::Instance(int formType)
{
    // The main window's MDI area holds the open windows, each tagged with its form type; a
    // window that has closed is no longer its type's, even before it goes.
    TqyMain* main = TqyMain::instance();
    // A form type out of range returns null without scanning the windows.
    if (!main || formType < 0 || formType >= ReturnTypeCount)
        return nullptr;
    for (QMdiSubWindow* window : main->taxFormWindows())
        if (auto* child = qobject_cast<TTaxChild*>(window->widget());
            child && !child->m_destroyed && child->Tag() == formType)
            return child;
    return nullptr;
}

TqyMain* TTaxChild::mainWindow() const
{
    // Quiet mode, set only for destruction, turns every mainWindow() call into a no-op, and
    // shell() returns the silent services as well.
    return m_quiet ? nullptr : TqyMain::instance();
}

ShellServices& TTaxChild::shell() const
{
    return m_quiet ? ShellServices::silent() : ctx().shell();
}

TQYDM* TTaxChild::dataModule() const
{
    return TQYDM::instance();
}

QMdiSubWindow* TTaxChild::subWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// --- setters and queries -----------------------------------------------------------------

void TTaxChild::SetRecordCount(int count)
{
    // Updates the stored count that UpdateToolbar reads, not the table's live count.
    m_knownRecordCount = count;
    UpdateToolbar();
}

void TTaxChild::SetDataState(int state)
{
    m_dataState = state;
    UpdateToolbar();
}

Table* TTaxChild::DataSet() const
{
    // Navigator, then data source, then table; any missing link gives null.
    TDataSource* source = m_navigator ? m_navigator->DataSource() : nullptr;
    return source ? source->DataSet() : nullptr;
}

int TTaxChild::RecordCount() const
{
    Table* table = DataSet();
    return table ? table->recordCount() : 0;
}

bool TTaxChild::CanModify() const
{
    Table* table = DataSet();
    return table && table->canModify();
}

ScopedValue<bool> TTaxChild::begin(Activity activity, bool active)
{
    // Busy() reads these flags, so an activity that stays on blocks every toolbar update.
    return ScopedValue<bool>(m_activities[std::size_t(activity)], active);
}

bool TTaxChild::Busy() const
{
    // True while any flag is set, including Creating from construction until FormShow clears it.
    return std::any_of(m_activities.begin(), m_activities.end(), [](bool on) { return on; });
}

// --- the main tool bar ---------------------------------------------------------------------

void TTaxChild::SetToolbarHandler(int index, Handler handler)
{
    static_assert(HandlerSlotCount == ToolbarHandlerCount, "one slot per bound record button");
    // An out-of-range index is ignored without any error.
    if (index < 0 || index >= ToolbarHandlerCount)
        return;
    m_handlers[std::size_t(index)] = std::move(handler);
}

bool TTaxChild::hasToolbarHandler(int index) const
{
    return index >= 0 && index < ToolbarHandlerCount && m_handlers[std::size_t(index)];
}

TTaxChild* TTaxChild::BoundWindow()
{
    // The main window keeps which window bound its record buttons.
    TqyMain* main = TqyMain::instance();
    // The owner is cast without a check; this file sets it only to this window or to null.
    return main ? static_cast<TTaxChild*>(main->recordButtonsOwner()) : nullptr;
}

void TTaxChild::BindToolbar()
{
    TqyMain* main = mainWindow();
    if (!main)
        return;
    main->setRecordButtonsOwner(this);
    for (int slot = 0; slot < ToolbarHandlerCount; ++slot) {
        const TqyMain::RecordButton button = ToolbarHandlerButtons[std::size_t(slot)];
        // Each handler slot is bound to its button by ToolbarHandlerButtons, and the button's
        // current enabled state is passed along unchanged; UpdateToolbar recomputes the states
        // later.
        main->bindRecordButton(button, m_handlers[std::size_t(slot)],
                               main->recordButton(button)->isEnabled());
    }
    // The move buttons are not handler slots. Each one calls through a QPointer, so a click that
    // arrives after the window is gone does nothing.
    QPointer<TTaxChild> self(this);
    const std::pair<TqyMain::RecordButton, void (TTaxChild::*)()> moves[] = {
        {TqyMain::sbFirst, &TTaxChild::GoFirst},
        {TqyMain::sbPrior, &TTaxChild::GoPrior},
        {TqyMain::sbNext, &TTaxChild::GoNext},
        {TqyMain::sbLast, &TTaxChild::GoLast},
    };
    for (const auto& [button, move] : moves) {
        main->bindRecordButton(
            button,
            [self, move = move] {
                if (self)
                    (self.data()->*move)();
            },
            main->recordButton(button)->isEnabled());
    }

    // Hints for every bound button are written here, because UnbindToolbar blanks them all when
    // ownership is given up.
    UpdateNewHint();
    UpdateDeleteHint();
    for (TqyMain::RecordButton button :
         {TqyMain::sbOK, TqyMain::sbCancel, TqyMain::sbTotals, TqyMain::sbPrint,
          TqyMain::sbPrintForms, TqyMain::sbPrior, TqyMain::sbNext})
        SetHint(main->recordButton(button), FixedButtonHint(button, formName()));
    SetHint(main->recordButton(TqyMain::sbLocateRecipient),
            LocateButtonHint(formName(), recordNoun()));
    SetHint(main->recordButton(TqyMain::sbMagMedia), EfileButtonHint(formName()));
}

void TTaxChild::UnbindToolbar()
{
    // The handlers are cleared even when another window owns the buttons; only the main window's
    // state is left to the owner.
    for (Handler& handler : m_handlers)
        handler = nullptr;
    // Another window activated meanwhile has bound its own handlers; they stay.
    TqyMain* main = TqyMain::instance();
    if (!main || main->recordButtonsOwner() != this)
        return;
    main->setRecordButtonsOwner(nullptr);
    // Unbinding lets no events run, so it is done on every way out, the destructor's included.
    main->unbindRecordButtons();
    // Every record button's hint is blanked, not only the ones this window bound.
    for (int button = 0; button < TqyMain::RecordButtonCount; ++button)
        SetHint(main->recordButton(TqyMain::RecordButton(button)), QString());
}

void TTaxChild::UpdateToolbar()
{
    // Skipped while busy or while another window owns the buttons, so a window still being created
    // never drives the toolbar.
    if (Busy() || BoundWindow() != this)
        return;
    TqyMain* main = mainWindow();
    if (!main)
        return;
    // For example, browse state with three returns and an empty Totals slot: RecordButtonsFor
    // turns Totals on, and the loop below turns it off again because nothing would run.
    RecordButtonStates states = RecordButtonsFor(m_dataState, m_knownRecordCount, CanModify());
    // A button whose slot the window left empty has nothing to run.
    for (int slot = 0; slot < ToolbarHandlerCount; ++slot)
        if (!m_handlers[std::size_t(slot)])
            states.enabled[std::size_t(ToolbarHandlerButtons[std::size_t(slot)])] = false;
    for (int button = 0; button < TqyMain::RecordButtonCount; ++button)
        main->recordButton(TqyMain::RecordButton(button))
            ->setEnabled(states.enabled[std::size_t(button)]);
    SetHint(main->recordButton(TqyMain::sbFirst), states.firstHint);
    SetHint(main->recordButton(TqyMain::sbLast), states.lastHint);
}

void TTaxChild::UpdateNavButtons()
{
    TqyMain* main = mainWindow();
    Table* table = DataSet();
    if (!main || BoundWindow() != this || !table || !table->isActive())
        return;
    // The position is 0-based. With a count of 3, position 0 turns First and Prior off and Next
    // and Last on; position 2 does the reverse. Position -1 turns all four off.
    const int position = table->position();
    const int count = table->recordCount();
    const bool notAtBeginning = position > 0;
    const bool notAtEnd = position >= 0 && position < count - 1;
    main->recordButton(TqyMain::sbFirst)->setEnabled(notAtBeginning);
    main->recordButton(TqyMain::sbPrior)->setEnabled(notAtBeginning);
    main->recordButton(TqyMain::sbNext)->setEnabled(notAtEnd);
    main->recordButton(TqyMain::sbLast)->setEnabled(notAtEnd);
}

void TTaxChild::UpdateNewHint()
{
    // The hint depends on the AutoInsert preference, so WMSettingsChanged calls this again.
    if (TqyMain* main = mainWindow(); main && BoundWindow() == this)
        SetHint(main->recordButton(TqyMain::sbNewRecipient),
                NewButtonHint(formName(), recordNoun(), ctx().prefs.AutoInsert));
}

void TTaxChild::UpdateDeleteHint()
{
    if (TqyMain* main = mainWindow(); main && BoundWindow() == this)
        SetHint(main->recordButton(TqyMain::sbDeleteRecipient),
                DeleteButtonHint(formName(), recordNoun(), ctx().prefs.ConfirmDeletes));
}

void TTaxChild::GoFirst()
{
    // The move goes through the navigator's own button action rather than straight to the table.
    m_navigator->BtnClick(TDBNavigator::nbFirst);
}

void TTaxChild::GoPrior()
{
    m_navigator->BtnClick(TDBNavigator::nbPrior);
}

void TTaxChild::GoNext()
{
    m_navigator->BtnClick(TDBNavigator::nbNext);
}

void TTaxChild::GoLast()
{
    m_navigator->BtnClick(TDBNavigator::nbLast);
}

void TTaxChild::NavigatorClick()
{
    UpdateNavButtons();
}

// --- services ------------------------------------------------------------------------------

void TTaxChild::EditClient()
{
    // Finds the current client in the register table by the index named after the table. The scope
    // guard puts the previous order back even if findKey throws. If the client is found, the
    // register's edit action runs; otherwise the client management menu command is triggered
    // instead.
    if (TqyLocateClient* clients = TqyLocateClient::instance()) {
        Table& client = clients->registerTable();
        if (client.isActive()) {
            const QString previous = client.indexName();
            bool found = false;
            {
                const auto restore =
                    qScopeGuard([&client, &previous] { client.setIndexName(previous); });
                client.setIndexName(client.tableName());
                found = client.findKey({ctx().CurrentClientId});
            }
            if (found) {
                clients->ActionEditClientExecute();
                return;
            }
        }
    }
    if (TqyMain* main = mainWindow())
        if (QAction* action = main->menuAction(QStringLiteral("muMainModuleClientManagementClick")))
            action->trigger();
}

void TTaxChild::ProgressTick(int step, int n)
{
    // Reports every step-th count. For example, with step 100, 300 is shown and 250 is not; a step
    // of 0 reports nothing.
    if (step != 0 && n % step == 0)
        if (TqyMain* main = mainWindow())
            main->SetReturnCount(n);
}

DbErrorAction TTaxChild::DataSetEditError(Table& table, const EDBEngineError& error)
{
    // Shows the arrow pointer for the duration of the prompts.
    ScopedCursor arrow(Qt::ArrowCursor);
    const QString caption = windowTitle();
    switch (error.code()) {
    case DbErrorCode::TableLocked:
    case DbErrorCode::RecordLocked: {
        const QString text = error.code() == DbErrorCode::TableLocked
                                 ? QStringLiteral("Table is locked!")
                                 : QStringLiteral("Record is locked by another user!");
        // Any answer other than Retry aborts the change.
        if (MessageBoxTopmost(text, caption, 3, 0, 2) != IDRETRY)
            return DbErrorAction::Abort;
        // Pending events run before the retry, so the other holder of the lock has a chance to
        // release it.
        QCoreApplication::processEvents();
        return DbErrorAction::Retry;
    }
    case DbErrorCode::RecordDeleted:
    case DbErrorCode::RecordDeletedOnPost: {
        MessageBoxTopmost(QStringLiteral("Record was deleted by another user.\r\nForm ") +
                              formName() + QStringLiteral(" will now be refreshed!"),
                          caption, 1, 0, 2);
        // The order is read before the table is closed and set again after it reopens, and then
        // the first record becomes current.
        const QString order = table.indexName();
        table.close();
        table.open();
        table.setIndexName(order);
        table.first();
        return DbErrorAction::Abort;
    }
    case DbErrorCode::RecordModified:
    case DbErrorCode::RecordModifiedOnDelete:
        MessageBoxTopmost(
            QStringLiteral("This ") + formName() +
                QStringLiteral(" was modified by another user and will be refreshed!"),
            caption, 1, 0, 2);
        // A refresh is enough for a modified record; only a deleted one needs a full reopen.
        table.refresh();
        return DbErrorAction::Abort;
    default:
        ShowErrorDialog(error.engineText());
        return DbErrorAction::Abort;
    }
}

void TTaxChild::CurrencyFieldSetText(Field& field, const QString& text)
{
    // The layout can be null, and then only a conversion failure can refuse the text.
    const TMagLayout* layout = MagLayoutOfFormType(Descriptor().formType);
    // A number too long to read at all is refused as too large, like one the file cannot carry.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?)(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    // Always throws. The sign picks the bound, so "-" followed by a long string of digits reports
    // the layout's smallest amount.
    const auto tooLarge = [&text, layout](bool negative) {
        throw EConvertError(
            QStringLiteral("%1 is too large for this box: the form and the IRS file carry amounts "
                           "%2 %3")
                .arg(text.trimmed(), negative ? QStringLiteral("down to") : QStringLiteral("up to"),
                     (negative ? layout->smallestAmount() : layout->largestAmount())
                         .toDisplayText()));
    };
    Money amount;
    // Wage-file types refuse negatives and amounts past the wage-file limit, and they never
    // consult the layout.
    if (Descriptor().wageFileAmounts) {
        amount = TextToMoney(text, ctx().prefs.ImpliedDecimal);
        if (amount.isNegative())
            throw EConvertError(QStringLiteral("%1 cannot go in this box: the wage file carries "
                                               "no negative amounts")
                                    .arg(text.trimmed()));
        if (!TW2Rules::amountFitsWageFile(amount))
            throw EConvertError(
                QStringLiteral("%1 is too large for this box: the form and the wage file carry "
                               "amounts up to %2")
                    .arg(text.trimmed(), TW2Rules::largestWageFileAmount().toDisplayText()));
        field.setAsMoney(amount);
        return;
    }
    try {
        amount = TextToMoney(text, ctx().prefs.ImpliedDecimal);
    } catch (const EConvertError&) {
        const QRegularExpressionMatch match = number.match(text);
        // Text that is not a plain number keeps its original conversion error. Only an unreadable
        // but well-formed number is reported as too large.
        if (!layout || !match.hasMatch())
            throw;
        tooLarge(match.captured(1) == QLatin1String("-"));
    }
    // Text that converts but falls outside the layout's range is refused the same way.
    if (layout && !layout->amountFits(amount))
        tooLarge(amount.isNegative());
    field.setAsMoney(amount);
}

QString TTaxChild::TabStopSection() const
{
    // Gives the year's Forms section, a backslash and the form name; tab stops are stored under
    // this key.
    return formsSection(AppContext::yearName()) + QLatin1Char('\\') + formName();
}

void TTaxChild::SetReleaseTabStop(QWidget* sender, Qt::MouseButton button)
{
    // Only a right click with a known sender opens the dialog.
    if (button != Qt::RightButton || !sender)
        return;
    // A label passes its box as the target, and the box passes itself.
    QWidget* box = isWindowedControl(sender) ? sender : sender->parentWidget();
    if (!box)
        return;
    const QPoint point = mapToGlobal(box->pos());

    TfmCustomizeTabStops dialog(this);
    auto* panel = qobject_cast<TTaxPanel*>(box);
    dialog.SetBoxCaption(panel ? panel->caption() : QString());
    dialog.PlaceAt(point);
    const QList<QWidget*> controls = windowedChildren(box);
    QStringList names;
    for (QWidget* control : controls) {
        names << control->objectName();
        // The panel's caption is preferred. Without one, the first control's hint, minus its
        // trailing bar, names the box.
        if (dialog.BoxCaption().isEmpty())
            dialog.SetBoxCaption(RemoveTrailingBar(hintOf(control)));
        // Each control overwrites the dialog's starting value, so the last control's state is the
        // one shown.
        dialog.SetTabStop(IsTabStop(control));
    }
    if (runDialog(dialog) != QDialog::Accepted)
        throw EAbort();

    const bool tabStop = dialog.IsTabStop();
    // Each control takes the choice, the focus and the pointer in turn, and the caption colour of
    // its parent box is updated to match.
    for (QWidget* control : controls) {
        SetTabStop(control, tabStop);
        control->setFocus();
        MovePointerTo(control, -5, control->height() / 2);
        if (auto* parentBox = qobject_cast<TTaxPanel*>(control->parentWidget()))
            ShowBoxTabStop(parentBox, tabStop);
    }
    Registry registry(registryKey());
    Registry::Batch batch;
    // The registry stores only released controls, as empty string values. Making a control a tab
    // stop again deletes its value. Unnamed controls cannot be stored and are skipped.
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        if (tabStop)
            registry.deleteValue(TabStopSection(), name);
        else
            registry.writeString(TabStopSection(), name, QString());
    }
}

void TTaxChild::HookBox(TTaxPanel* box, bool releasable)
{
    // Both the box and its labels are filtered, so a click on the caption or on a label reaches
    // eventFilter.
    box->setProperty("releasable", releasable);
    box->installEventFilter(this);
    for (QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        label->installEventFilter(this);
}

bool TTaxChild::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        auto* box = qobject_cast<TTaxPanel*>(widget);
        if (!box)
            box = qobject_cast<TTaxPanel*>(widget->parentWidget());
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // The caption designates the box's tab stop; the box's controls keep their own right
        // button.
        if (box && button == Qt::RightButton && box->property("releasable").toBool() &&
            (widget == box || !isWindowedControl(widget))) {
            // Any EAbort that SetReleaseTabStop throws on Cancel is thrown inside runCommand.
            runCommand([&] { SetReleaseTabStop(widget, button); });
            return true;
        }
        // A click on a box beside its controls puts the caret into its first control; a click
        // on a control of the box (the amount beside a code) leaves the focus where it went.
        if (box && button == Qt::LeftButton && (widget == box || !isWindowedControl(widget))) {
            const QList<QWidget*> controls = windowedChildren(box);
            if (!controls.isEmpty())
                controls.first()->setFocus(Qt::MouseFocusReason);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TTaxChild::ApplyEditStyle()
{
    const bool capitalize = ctx().prefs.CapitalizeFirst;
    for (TDBEdit* edit : findChildren<TDBEdit*>()) {
        // Only edits marked UC are restyled; BuildFormBody marks the Text boxes this way.
        if (!edit->isUCEdit())
            continue;
        // A box that a type marks in a colour of its own (the 1098's suppressed apartment)
        // keeps it.
        const QVariant own = edit->property("baseColour");
        QPalette white = edit->palette();
        // White is the fallback when the edit has no "baseColour" property.
        white.setColor(QPalette::Base, own.isValid() ? own.value<QColor>() : QColor(Qt::white));
        edit->setPalette(white);
        // Edits already forced to upper case ignore the capitalize-first preference.
        if (!edit->upperCase())
            edit->setCapitalizeFirst(capitalize);
    }
}

void TTaxChild::ShowBulkTinStatus()
{
    TqyMain* main = mainWindow();
    if (!main)
        return;
    Table* table = DataSet();
    // A table that is inactive or empty shows the status with an empty result and id -1; a missing
    // field gives the same values.
    if (table && table->isActive() && table->recordCount() > 0) {
        Field* result = table->findField(QStringLiteral("BulkTinResult"));
        Field* id = table->findField(QStringLiteral("BulkTinId"));
        main->ShowTINStatus(bulkTinApplies(), result ? result->asString() : QString(),
                            id ? int(id->asInteger()) : -1);
    } else {
        main->ShowTINStatus(bulkTinApplies(), QString(), -1);
    }
}

// --- the entry window's table ----------------------------------------------------------------

void TTaxChild::OpenFormTable(Table& table, TDataSource& source)
{
    TQYDM* dm = dataModule();
    // The data module's current Client row wins; without one the context's client id is used.
    const QString clientId = dm && dm->Client.isActive() && !dm->Client.isEmpty()
                                 ? dm->Client.fieldByName(QStringLiteral("Id")).asString().trimmed()
                                 : ctx().CurrentClientId;
    // An invalid id is reported through ShowError, and the id is still used below to build the
    // table name.
    if (!Database::isValidClientId(clientId))
        ShowError(QStringLiteral("Unexpected error locating client ") + clientId);

    // The table name is the descriptor's table code followed by the client id.
    table.setTableName(Descriptor().tableCode + clientId);
    const auto onError = [this](Table& t, const EDBEngineError& e) {
        return DataSetEditError(t, e);
    };
    // All three error hooks share DataSetEditError, so locks, deletions and modifications get the
    // same prompts whatever the operation.
    table.onEditError = onError;
    table.onPostError = onError;
    table.onDeleteError = onError;
    // m_clientId is set only once the open has succeeded.
    table.afterOpen = [this, clientId](Table&) { m_clientId = clientId; };
    // Every state change recomputes the record key and the data state, and through SetDataState
    // the toolbar.
    connect(&table, &Table::stateChanged, this, [this, &table] {
        SetRecordKey(RecordKeyOf(table));
        SetDataState(DataStateOf(table));
    });
    connect(&table, &Table::dataSetChanged, this,
            [this, &table] { SetRecordCount(table.isActive() ? table.recordCount() : 0); });
    // The source is attached before the open, so DataSet() and the navigator already see the table
    // when its signals fire.
    m_navigator->setDataSource(&source);
    source.setDataSet(&table);

    table.open();
    // The count is stored directly, without SetRecordCount, so the toolbar is not updated from
    // here.
    m_knownRecordCount = table.recordCount();
    const QString stored = dm && dm->Client.isActive() && !dm->Client.isEmpty()
                               ? dm->Client.fieldByName(Descriptor().passwordField).asString()
                               : QString();
    SetPasswordProtected(PasswordHash::isProtected(stored));

    const Registry registry(registryKey());
    const QString section = formsSection(AppContext::yearName());
    // A stored order whose index no longer exists falls back to IX_DEFAULT. The order is
    // upper-cased before the lookup, but the locate index is not.
    const QString order =
        registry.readString(section, Descriptor().windowClass, QStringLiteral("IX_DEFAULT"));
    table.setIndexName(knownIndex(table, order.toUpper(), QStringLiteral("IX_DEFAULT")));
    const QString locate = registry.readString(
        section, Descriptor().windowClass + QStringLiteral("Locate"), QString());
    // A blank or missing locate entry leaves the locate index empty instead of defaulting it.
    m_locateIndexName = locate.trimmed().isEmpty()
                            ? QString()
                            : knownIndex(table, locate, QStringLiteral("IX_DEFAULT"));

    setWindowTitle(formName() + QStringLiteral(" - ") + clientId);
    m_warningLog->setWindowTitle(formName() + QStringLiteral(" - ") + clientId +
                                 QStringLiteral(" Warning Log"));
    table.first();
}

void TTaxChild::CloseFormTable(Table& table)
{
    // Any std::exception from the registry is swallowed so that the table still closes.
    try {
        Registry registry(registryKey());
        Registry::Batch batch;
        const QString section = formsSection(AppContext::yearName());
        registry.writeString(section, Descriptor().windowClass,
                             table.isActive() ? table.indexName() : QStringLiteral("IX_DEFAULT"));
        registry.writeString(section, Descriptor().windowClass + QStringLiteral("Locate"),
                             m_locateIndexName);
    } catch (const std::exception&) {
        // The window goes all the same; the orders are written again next time.
    }
    table.close();
}

void TTaxChild::BuildFormBody(QWidget* container, TDataSource& source)
{
    std::vector<const TFormBox*> boxes;
    for (const TFormBox& box : Descriptor().boxes)
        boxes.push_back(&box);
    // A stable sort keeps boxes with equal tabOrder in descriptor order; the tab chain below runs
    // through the controls of all boxes in this order.
    std::stable_sort(boxes.begin(), boxes.end(), [](const TFormBox* a, const TFormBox* b) {
        return a->tabOrder < b->tabOrder;
    });

    Table* table = source.DataSet();
    TQYDM* dm = dataModule();
    QFont dataFont(substituteFontFamily(QStringLiteral("Courier New")));
    dataFont.setPixelSize(13);
    constexpr int captionHeight = 13;

    QWidget* previous = nullptr;
    for (const TFormBox* spec : boxes) {
        auto* panel = new TTaxPanel(container);
        panel->setObjectName(spec->name);
        panel->setCaption(spec->caption);
        panel->setGeometry(spec->bounds);
        if (spec->patternFilled) {
            panel->SetFillMethod(TFillMethod::fmPattern);
            panel->setEnabled(false);
        }
        if (!spec->hint.isEmpty())
            SetHint(panel, spec->hint);
        if (spec->help)
            panel->setProperty("HelpContext", spec->help);
        // Labels start below the caption and overlap by 2 pixels each. A note fills whatever
        // height is left below them.
        int top = captionHeight;
        for (const QString& line : spec->labels) {
            auto* label = new QLabel(line, panel);
            label->setFont(panel->font());
            label->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
            label->move(2, top);
            top += label->sizeHint().height() - 2;
        }
        if (!spec->note.isEmpty()) {
            auto* note = new QLabel(spec->note.join(QLatin1Char('\n')), panel);
            note->setObjectName(spec->name + QStringLiteral("Note"));
            QFont small = panel->font();
            small.setPixelSize(11);
            note->setFont(small);
            note->setFocusPolicy(Qt::NoFocus);
            note->setGeometry(3, top, spec->bounds.width() - 6, spec->bounds.height() - top - 2);
            note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        const int count = int(spec->controls.size());
        // The controls share the height left under the labels, with at least 14 pixels each. For
        // example, a box 60 high with top 13 and 2 controls gives (60-13-2)/2 = 22; with 5
        // controls the result would be 9, so 14 is used.
        const int rowHeight =
            count > 0 ? std::max(14, (spec->bounds.height() - top - 2) / count) : 0;
        for (int i = 0; i < count; ++i) {
            const TBoxControl& c = spec->controls[std::size_t(i)];
            QWidget* control = nullptr;
            const FieldDef* fieldDef = table ? table->definition().field(c.field) : nullptr;
            // A control's own maxLength wins; otherwise a Text field's size is used; otherwise 0
            // means no limit.
            const int maxLength = c.maxLength > 0                                 ? c.maxLength
                                  : fieldDef && fieldDef->type == FieldType::Text ? fieldDef->size
                                                                                  : 0;
            switch (c.kind) {
            case TBoxKind::Text:
            case TBoxKind::Number:
            case TBoxKind::Amount: {
                auto* edit = new TDBEdit(&source, c.field, panel);
                edit->setFrame(false);
                edit->setUCEdit(c.kind == TBoxKind::Text);
                edit->setUpperCase(c.upperCase);
                edit->setPictureMask(c.mask);
                if (maxLength > 0)
                    edit->setMaxLength(maxLength);
                if (c.kind != TBoxKind::Text)
                    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (c.readOnly) {
                    edit->setShowOnly(true);
                    edit->setFocusPolicy(Qt::NoFocus);
                }
                control = edit;
                break;
            }
            case TBoxKind::Date: {
                const TFormField* own = Descriptor().field(c.field);
                auto* edit =
                    new TDBDateEdit(&source, c.field, own ? own->date : TDateFacts(), panel);
                edit->setFrame(false);
                control = edit;
                break;
            }
            case TBoxKind::Check:
                control = new TDBCheckBox(&source, c.field, panel);
                static_cast<TDBCheckBox*>(control)->setText(c.caption);
                break;
            case TBoxKind::Combo: {
                auto* combo = new TDBComboBox(&source, c.field,
                                              !c.lookupTable.isEmpty() && c.lookupTyped, panel);
                combo->setClearable(c.clearable);
                combo->setFrame(false);
                // A two-letter box keeps its code readable beside a narrow arrow.
                if (spec->bounds.width() < 60)
                    combo->setStyleSheet(QStringLiteral("QComboBox { padding-left: 1px; }"
                                                        "QComboBox::drop-down { width: 11px; }"));
                combo->addItems(c.items);
                if (!c.itemCodes.isEmpty())
                    combo->setItemCodes(c.itemCodes);
                // Each name goes through isValidName before it is formatted into the SQL, and the
                // query runs only if the current-year database is open and has that table.
                if (!c.lookupTable.isEmpty() && dm && Database::isValidName(c.lookupTable) &&
                    Database::isValidName(c.lookupKey) && Database::isValidName(c.lookupName) &&
                    dm->CurrentYear().isOpen() && dm->CurrentYear().tableExists(c.lookupTable)) {
                    // The list shows each code with its name; the box keeps the code.
                    // The columns and the table are the descriptor's own names.
                    Query ids(dm->CurrentYear(),
                              QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                                  .arg(c.lookupKey, c.lookupName, c.lookupTable));
                    ids.exec();
                    while (ids.next())
                        combo->addLookupItem(ids.value(0).toString().trimmed(),
                                             ids.value(1).toString().trimmed());
                }
                combo->setUpperCase(c.upperCase);
                if (maxLength > 0)
                    combo->setMaxLength(maxLength);
                combo->reload();
                control = combo;
                break;
            }
            }
            control->setObjectName(c.name);
            control->setFont(dataFont);
            // A check box captioned on the left is laid out right to left and given a small Arial
            // face instead of the data font.
            if (c.kind == TBoxKind::Check && c.captionLeft) {
                control->setLayoutDirection(Qt::RightToLeft);
                QFont face(QStringLiteral("Arial"));
                face.setPixelSize(10);
                control->setFont(face);
            }
            control->setAutoFillBackground(true);
            if (c.help)
                control->setProperty("HelpContext", c.help);
            if (!c.hint.isEmpty())
                SetHint(control, c.hint);
            if (c.autoAdvance)
                control->setProperty("Tag", AutoAdvanceTag);
            // Controls without their own bounds are stacked in the computed rows.
            if (!c.bounds.isEmpty())
                control->setGeometry(c.bounds);
            else
                control->setGeometry(3, top + i * rowHeight, spec->bounds.width() - 6,
                                     rowHeight - 1);
            if (previous)
                QWidget::setTabOrder(previous, control);
            previous = control;
        }
        // The box is hooked after its labels exist, because HookBox filters only the labels
        // present at that moment.
        HookBox(panel, spec->releasable);
    }
    // A box that stands in another is placed there once both are made.
    for (const TFormBox* spec : boxes) {
        if (spec->within.isEmpty())
            continue;
        // Both boxes must exist, so this runs in a second pass after every box has been built.
        auto* panel = container->findChild<TTaxPanel*>(spec->name);
        auto* outer = container->findChild<TTaxPanel*>(spec->within);
        if (!panel || !outer)
            continue;
        panel->setParent(outer);
        // The bounds now count from the outer box. show() is needed because setParent hides a
        // widget that was already shown.
        panel->setGeometry(spec->bounds);
        panel->show();
    }
}

// --- life ------------------------------------------------------------------------------------

void TTaxChild::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // This is connected on every show, since the window may have been placed in a different
    // sub-window; FormShow runs only on the first show.
    connectActivation();
    if (m_shown)
        return;
    m_shown = true;
    runCommand([this] { FormShow(); });
    // The MDI area activates a new window before showing it; its activation follows the show.
    QMdiSubWindow* sub = subWindow();
    // Without this the first activation would be lost, because it arrived before the show.
    if (sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
        activated();
}

void TTaxChild::connectActivation()
{
    QMdiSubWindow* sub = subWindow();
    // Connects once per sub-window; m_activationSource remembers which one is already connected.
    if (!sub || m_activationSource == sub || !sub->mdiArea())
        return;
    m_activationSource = sub;
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // Activations of other sub-windows, and any that arrive after destruction has begun, are
        // ignored.
        if (window && window == subWindow() && !m_destroyed)
            activated();
    });
}

void TTaxChild::activated()
{
    // FormActivate runs on every activation; the selection below runs only on the first.
    runCommand([this] { FormActivate(); });
    if (std::exchange(m_activated, true))
        return;
    // The edit is selected as on entry; the focus colour stays through the restyling itself.
    // A focus that comes later makes its own entry.
    auto* edit = qobject_cast<QLineEdit*>(focusWidget());
    if (edit && edit->hasFocus())
        SelectAsOnEntry(edit);
}

void TTaxChild::FormShow()
{
    ApplyEditStyle();
    if (Table* table = DataSet()) {
        // Every currency field gets CurrencyFieldSetText as its text setter, so typed amounts pass
        // the range checks.
        if (TDataSource* source = m_navigator->DataSource())
            for (int i = 0; i < table->fieldCount(); ++i)
                if (table->field(i).type() == FieldType::Currency)
                    source->setSetText(
                        table->field(i).name(),
                        [this](Field& f, const QString& text) { CurrencyFieldSetText(f, text); });
    }
    applyTabStopsFromRegistry();
    // From here on UpdateToolbar is no longer blocked by creation.
    m_activities[std::size_t(Activity::Creating)] = false;
    showFirstUseNotice();
}

void TTaxChild::applyTabStopsFromRegistry()
{
    Registry registry(registryKey());
    const QString section = TabStopSection();
    QStringList names = registry.valueNames(section);
    QList<QWidget*> components;
    for (QWidget* child : findChildren<QWidget*>())
        if (!child->objectName().isEmpty())
            components << child;

    // A return type's first show this year takes the user's choices of last year, once.
    if (names.isEmpty() && !registry.keyExists(section)) {
        names = registry.valueNames(formsSection(AppContext::priorYearName()) + QLatin1Char('\\') +
                                    formName());
        if (!names.isEmpty()) {
            Registry::Batch batch;
            for (auto it = components.crbegin(); it != components.crend(); ++it)
                if (names.contains((*it)->objectName(), Qt::CaseInsensitive))
                    registry.writeString(section, (*it)->objectName(), QString());
        }
    }
    for (auto it = components.crbegin(); it != components.crend(); ++it) {
        QWidget* component = *it;
        // Only windowed controls are released; a matching label or other unwindowed child is
        // skipped.
        if (!isWindowedControl(component) ||
            !names.contains(component->objectName(), Qt::CaseInsensitive))
            continue;
        SetTabStop(component, false);
        if (auto* box = qobject_cast<TTaxPanel*>(component->parentWidget()))
            ShowBoxTabStop(box, false);
    }
}

void TTaxChild::showFirstUseNotice()
{
    const QString caption = windowTitle();
    // The caption is "form - client", so form takes the text before the first blank and rest
    // becomes "- " followed by the client id. A form name that contains a blank would split early.
    const int blank = int(caption.indexOf(QLatin1Char(' ')));
    const QString form = blank < 0 ? QString() : caption.left(blank);
    const QString rest = blank < 0 ? QString() : caption.mid(blank + 1);
    // Shown only for types with the trait, for clients without corrected returns, and for an
    // active but empty table.
    if (form.isEmpty() || !Descriptor().traits.firstUseNotice)
        return;
    TQYDM* dm = dataModule();
    if (dm && dm->Client.isActive() && !dm->Client.isEmpty() &&
        dm->Client.fieldByName(QStringLiteral("CorrectedReturns")).asBool())
        return;
    Table* table = DataSet();
    if (!table || !table->isActive() || table->recordCount() > 0)
        return;
    const QString text =
        QStringLiteral("Selected Client ID ") + rest + QStringLiteral("\r\n") +
        QStringLiteral("Selected Returns - ") + form +
        QStringLiteral("  (Depress ALT+F1 for IRS Instructions)") + QStringLiteral("\r\n\r\n") +
        QStringLiteral("In order to roll forward the selected client's ") +
        AppContext::priorYearName().right(4) + QStringLiteral(" returns, select") +
        QStringLiteral("\r\n\r\n") + QStringLiteral("\"Import -> Roll Forward Prior Year...\" ") +
        QStringLiteral("\r\n\r\n") + QStringLiteral("from the ") + form +
        QStringLiteral(" \"File\" menu.") + QStringLiteral("\r\n\r\n") +
        QStringLiteral("Did you know that you can MINIMIZE KEYSTROKES by specifying which boxes ") +
        QStringLiteral("to use on Form ") + form + QStringLiteral("?  ") +
        QStringLiteral("Simply right-click your mouse on the caption of any ") +
        QStringLiteral("box in order to activate that box's \"Designate Tab Stop\" dialog.");
    MessageBoxTopmost(text, QStringLiteral("IMPORTANT - PLEASE READ"), 1, 0, 2);
}

void TTaxChild::FormActivate()
{
    ApplyEditStyle();
    // Limits the data module's Csid view to the current client each time the window becomes
    // active.
    if (TQYDM* dm = dataModule())
        dm->SetCsidClientFilter(ctx().CurrentClientId);
    ShowBulkTinStatus();
}

bool TTaxChild::FormCloseQuery()
{
    // The window refuses to close while an import, a batch or printing is running.
    if (isActive(Activity::Importing) || isActive(Activity::RunningBatch) ||
        isActive(Activity::Printing))
        return false;
    // The window is raised so the user sees which one is asking.
    if (QMdiSubWindow* sub = subWindow())
        sub->raise();
    Table* table = DataSet();
    if (!table || (table->state() != TableState::Edit && table->state() != TableState::Insert))
        return true;
    // Refusing throws EAbort; the close is then ignored, because mayClose stays false.
    if (!ConfirmCancelChanges())
        throw EAbort();
    table->cancel();
    return true;
}

void TTaxChild::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    runCommand([&] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // DestroyOnce runs before the close is accepted, so FormDestroy runs here rather than in the
    // destructor.
    DestroyOnce();
    event->accept();
}

void TTaxChild::DestroyFromDestructor()
{
    m_quiet = true;
    DestroyOnce();
}

void TTaxChild::DestroyOnce()
{
    // Close and destructor both reach this; the flag makes FormDestroy run once, and Instance
    // skips the window from now on.
    if (m_destroyed)
        return;
    m_destroyed = true;
    runCommand([this] { FormDestroy(); });
}

void TTaxChild::FormDestroy()
{
    m_form1096Image.clear();
    shell().showBalloon(QString(), QString());
    shell().clearMessage();
    TqyMain* main = mainWindow();
    TQYDM* dm = dataModule();
    // When no other sub-window remains and a client is open, the client management command is
    // triggered.
    if (main && dm && dm->Client.isActive()) {
        int others = 0;
        for (QMdiSubWindow* window : main->mdiArea()->subWindowList())
            if (window != subWindow() && window->widget() != this)
                ++others;
        if (others == 0)
            if (QAction* action =
                    main->menuAction(QStringLiteral("muMainModuleClientManagementClick")))
                action->trigger();
    }
    // Deleted here rather than left to the parent, and nulled so nothing else uses it afterwards.
    delete m_warningLog;
    m_warningLog = nullptr;
    if (main)
        main->ResetPDFDriverSettings();
}

bool TTaxChild::event(QEvent* event)
{
    // Both custom events run inside runCommand and are consumed.
    if (event->type() == SettingsChangedEvent) {
        runCommand([this] { WMSettingsChanged(); });
        return true;
    }
    if (event->type() == TinResultsPostedEvent) {
        runCommand([this] { WMTinResultsPosted(); });
        return true;
    }
    return QWidget::event(event);
}

void TTaxChild::WMSettingsChanged()
{
    UpdateNewHint();
    UpdateDeleteHint();
    ApplyEditStyle();
}

void TTaxChild::WMTinResultsPosted()
{
    Table* table = DataSet();
    // Refreshes only in browse, so a record that is being edited or inserted keeps its unsaved
    // changes.
    if (table && table->isActive() && table->state() == TableState::Browse)
        table->refresh();
}
