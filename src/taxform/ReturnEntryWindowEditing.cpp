/*
 * Implements the editing side of a return-entry window, where every action depends on the state of
 * m_table (browse, edit or insert). The File menu commands append, post, cancel, delete or close.
 * Table hooks fill defaults after insert, stamp, normalise and check a record before post,
 * remember its address after post, and compute derived fields. eventFilter sends keys to
 * FormKeyDown, and clicks and hovers to commands run through runCommand. applyForeignLayout
 * switches the city line between domestic and foreign use, with m_foreignShown as the only record
 * of which layout is shown. Activities started with begin() and tested with isActive() keep the
 * interactive steps out of imports, printing, batches and locating.
 */
#include "DbControls.h"
#include "ReturnEntryTraits.h"
#include "ReturnEntryWindow.h"
#include "TaxPanel.h"
#include "common/DialogRunner.h"
#include "common/EntryKeyFilter.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/FileHelpers.h"
#include "core/MessageFormat.h"
#include "core/ScopedCursor.h"
#include "core/StringTable.h"
#include "core/TextFields.h"
#include "core/TinFormat.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "datastore/PasswordHash.h"
#include "db/KeyExists.h"
#include "platform/Sound.h"
#include "platform/emf/EmfFonts.h"
#include "shell/Hints.h"
#include "shell/MainWindow.h"
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QToolButton>

// --- editing ---------------------------------------------------------------------------------

void TReturnEntryWindow::focusControl(const QString& name)
{
    // If no control has that name, nothing happens and the focus stays where it was.
    if (QWidget* control = ControlWidget(name))
        control->setFocus();
}

// A new return starts at CORR (G) for a client that files corrections, else at the TIN.
void TReturnEntryWindow::focusNewReturn()
{
    auto* correction = Control<TDBCheckBox>(QStringLiteral("chCorrectedG"));
    if (correction && correction->isEnabled())
        correction->setFocus();
    else
        focusControl(Descriptor().screen.firstControl);
}

// updateRecord runs before post, so whatever it moves from the controls into the record is part of
// what gets posted.
void TReturnEntryWindow::postRecord()
{
    m_source.updateRecord();
    m_table.post();
}

void TReturnEntryWindow::muMainFileNewClick()
{
    // While a record is being edited or inserted, New is ignored; the pending record is neither
    // posted nor discarded.
    if (m_table.isActive() && m_table.state() != TableState::Browse)
        return;
    // With an inactive table nothing is appended, but the focus still moves to where a new return
    // would start.
    if (m_table.isActive()) {
        ScopedCursor wait;
        m_table.append();
    }
    focusNewReturn();
}

void TReturnEntryWindow::muMainFileSaveChangesClick()
{
    const TableState state = m_table.state();
    // Without AutoInsert, saving a new record posts it and goes back to the first control, and no
    // further record is appended.
    if (!ctx().prefs.AutoInsert && state == TableState::Insert) {
        postRecord();
        focusControl(Descriptor().screen.firstControl);
        return;
    }
    // An edited record is posted and stays current, with the focus left where it was.
    if (state == TableState::Edit) {
        postRecord();
        return;
    }
    // In browse there is nothing to save.
    if (state != TableState::Insert)
        return;
    // The guard keeps Posting active across the post, the append and the refocus, and ends when
    // the method returns.
    const auto posting = begin(Activity::Posting);
    postRecord();
    m_table.append();
    focusNewReturn();
}

void TReturnEntryWindow::CancelChanges()
{
    const TableState state = m_table.state();
    auto* tin = Control<TDBEdit>(Descriptor().screen.tinControl);
    auto* tinType = Control<TDBComboBox>(QStringLiteral("coTINType"));
    // A new record whose TIN is still empty is dropped without asking. The exception is the "N/A"
    // TIN type, where an empty TIN is normal, so the user is asked as for any other change.
    if (state == TableState::Insert && tin && tin->text().isEmpty() &&
        (!tinType || tinType->currentText() != QLatin1String("N/A"))) {
        m_table.cancel();
        focusControl(Descriptor().screen.firstControl);
        return;
    }
    // Edits and inserts that hold data are cancelled only after the user confirms; if the answer
    // is no, the record and the focus stay as they are.
    if (state == TableState::Edit || state == TableState::Insert) {
        if (ConfirmCancelChanges()) {
            m_table.cancel();
            focusControl(Descriptor().screen.firstControl);
        }
        return;
    }
    focusControl(Descriptor().screen.firstControl);
}

void TReturnEntryWindow::muMainFileDeleteClick()
{
    // Deleting needs an active, non-empty table in browse, so a record that is still being edited
    // or inserted cannot be deleted.
    if (!m_table.isActive() || m_table.state() != TableState::Browse || m_table.isEmpty())
        return;
    // The prompt reads "this " plus the window's record noun, and the ConfirmDeletes preference is
    // passed along to decide how it asks.
    if (!ConfirmDelete(QStringLiteral("this ") + recordNoun(), ctx().prefs.ConfirmDeletes))
        return;
    m_table.deleteRecord();
}

void TReturnEntryWindow::muMainFileExitClick()
{
    // Inside the MDI area the sub-window frame is closed, so the frame does not stay behind empty;
    // otherwise the widget closes itself.
    if (QMdiSubWindow* sub = subWindow())
        sub->close();
    else
        close();
}

void TReturnEntryWindow::RememberLastAddress()
{
    // Two steps update the remembered address: lastAddressAfter derives it from the table and the
    // previous value, then lastDatesAfter refines that result. InsertDefaults later uses it.
    m_lastAddress =
        m_rules.lastDatesAfter(m_table, TReturnRules::lastAddressAfter(m_table, m_lastAddress));
}

void TReturnEntryWindow::InsertDefaults(Table& table)
{
    // The address is repeated into a new record only when the RepeatCSZ preference is on and
    // totals are not being computed.
    m_rules.insertDefaults(table, clientId(), m_lastAddress,
                           ctx().prefs.RepeatCSZ && !isActive(Activity::ComputingTotals),
                           RuleContext());
}

RuleResult TReturnEntryWindow::CheckBeforePost(Table& table)
{
    // The result is truthy when the rules refuse the record; txFormBeforePost then hands the
    // refusal to showRefusal.
    return m_rules.check(table, RuleContext());
}

void TReturnEntryWindow::SaveTaxpayer(Table& table)
{
    // The recipient is saved under the record's Counter value, and only when a data module exists.
    if (TQYDM* dm = dataModule())
        dm->SaveRecipient(table, table.fieldByName(QStringLiteral("Counter")).asInteger());
}

void TReturnEntryWindow::txFormAfterInsert(Table& table)
{
    InsertDefaults(table);
    // After the defaults, the main window's TIN status is reset with empty text and -1.
    if (TqyMain* main = mainWindow())
        main->ShowTINStatus(bulkTinApplies(), QString(), -1);
}

void TReturnEntryWindow::showRefusal(const TRefusal& refusal)
{
    // The control may be null when no control shows the refused field; the message is still shown.
    QWidget* control = ControlOfField(refusal.field);
    if (refusal.caption.isEmpty()) {
        if (control)
            control->setFocus();
        ShowError(refusal.message);
    }
    MessageBoxTopmost(refusal.message, refusal.caption, 1, 0, 0);
    if (control) {
        control->setFocus();
        // A refused TIN type drops its list, so the right one is a click away.
        if (auto* list = qobject_cast<QComboBox*>(control); list && refusal.field == "TINType")
            list->showPopup();
    }
    // The method never returns normally. The EAbort thrown here stops the post that called it, so
    // the record stays in edit or insert for the user to correct.
    throw EAbort();
}

void TReturnEntryWindow::txFormBeforePost(Table& table)
{
    // Records posted while locating or running a batch are neither stamped nor checked. Records
    // posted while importing or printing are stamped but skip every later check.
    const bool stamped = !isActive(Activity::Locating) && !isActive(Activity::RunningBatch);
    if (stamped)
        TReturnRules::stamp(table, GetWindowsUserName(), QDateTime::currentDateTime());
    if (!stamped || isActive(Activity::Importing) || isActive(Activity::Printing))
        return;

    // The record is normalised before the rules check it, so the rules see the normalised values.
    TReturnRules::normalise(table);

    if (const RuleResult refusal = CheckBeforePost(table))
        showRefusal(*refusal);

    // When the record's key no longer matches the key the window remembered, the stored bulk TIN
    // result is cleared, because it no longer belongs to this record.
    if (RecordKeyOf(table) != recordKey())
        table.fieldByName(QStringLiteral("BulkTinResult")).setAsString(QString());

    // The wage corrections keep their SSN under a field of their own and are not checked here.
    if (!table.findField(QStringLiteral("TIN")))
        return;
    const QString tinText = table.fieldByName(QStringLiteral("TIN")).asString().trimmed();
    // A W-2 has no two-transaction correction: every new one is checked.
    const Field* correctedC = table.findField(QStringLiteral("CorrectedC"));
    // The duplicate alert applies only when DupTINAlert is on, the record is not a C correction,
    // the TIN is not blank, the record is new, and the TIN already exists for this client in the
    // IX_TIN index.
    if (ctx().prefs.DupTINAlert && !(correctedC && correctedC->asBool()) && !tinText.isEmpty() &&
        table.state() == TableState::Insert &&
        KeyExists({tinText}, table, QStringLiteral("IX_TIN"), clientId())) {
        switch (ConfirmPostDuplicateTIN(tinText)) {
        // Yes lets the post go ahead with the duplicate TIN.
        case IDYES:
            break;
        case IDNO:
            focusControl(Descriptor().screen.firstControl);
            ShowErrorRes(1055);
        // Here the focus goes back to the first control, the new record is cancelled with Posting
        // switched off for the moment, and then resource message 1056 is shown.
        default: {
            focusControl(Descriptor().screen.firstControl);
            // No next return follows the cancelled one, and the cancel shows on the tool bar.
            const auto notPosting = begin(Activity::Posting, false);
            table.cancel();
            ShowErrorRes(1056);
        }
        }
    }
}

void TReturnEntryWindow::txFormAfterPost(Table& table)
{
    // During bulk activities no address is remembered and no taxpayer is saved, so those runs do
    // not overwrite the remembered values.
    if (isActive(Activity::Importing) || isActive(Activity::Printing) ||
        isActive(Activity::RunningBatch) || isActive(Activity::Locating))
        return;
    RememberLastAddress();
    if (table.state() == TableState::Browse) {
        QWidget* focused = QApplication::focusWidget();
        // If the focus was inside one of the refocusAfterSave boxes, it is moved to the first
        // control and then back to that box, so the box loses the focus and receives a new
        // focus-in.
        for (const QString& name : Descriptor().refocusAfterSave) {
            QWidget* box = ControlWidget(name);
            if (box && focused && (focused == box || box->isAncestorOf(focused))) {
                focusControl(Descriptor().screen.firstControl);
                box->setFocus();
                break;
            }
        }
    }
    // The taxpayer is saved on every interactive post, whatever the table state is afterwards.
    SaveTaxpayer(table);
}

void TReturnEntryWindow::txFormCalcFields(Table& table)
{
    // Nothing is computed while importing or locating, so derived fields are left as they are
    // during those runs.
    if (isActive(Activity::Importing) || isActive(Activity::Locating))
        return;
    // The wage corrections keep their employees under fields of their own.
    if (!table.findField(QStringLiteral("TIN"))) {
        CalculatedFieldsChanged(table);
        return;
    }
    // TaxpayerID is the TIN formatted for its TIN type, with dashes kept or dropped according to
    // SuppressDashes.
    table.fieldByName(QStringLiteral("TaxpayerID"))
        .setAsString(FormatTIN(table.fieldByName(QStringLiteral("TINType")).asString(),
                               table.fieldByName(QStringLiteral("TIN")).asString(),
                               ctx().prefs.SuppressDashes));
    // ZipCode joins the two parts without a separator: "12345" and "6789" give "123456789", and an
    // empty extension leaves just "12345".
    table.fieldByName(QStringLiteral("ZipCode"))
        .setAsString(table.fieldByName(QStringLiteral("Zip")).asString() +
                     table.fieldByName(QStringLiteral("ZipExt")).asString());
    const TCalcOptions options{.suppressDashes = ctx().prefs.SuppressDashes,
                               .context = RuleContext()};
    // Only calculated fields that have a value function are set here; fields without one are
    // skipped.
    for (const TCalculatedField& field : Descriptor().calculatedFields)
        if (field.value) // a family's window computes the others itself
            table.fieldByName(field.name).setAsString(field.value(table, options));
    TQYDM* dm = dataModule();
    // Each payer state's calc field receives the state ID for the trimmed state code. A blank
    // code, or no data module, writes an empty ID, so an ID from an earlier code does not linger.
    for (const TPayerStateHint& state : Descriptor().payerStates) {
        QString id;
        const QString code = table.fieldByName(state.stateField).asString().trimmed();
        if (dm && !code.isEmpty())
            id = dm->PayerStateId(ctx().CurrentClientId, code);
        table.fieldByName(state.calcField).setAsString(id);
    }
    // The traits are told last, after every field of this window has been set.
    CalculatedFieldsChanged(table);
}

void TReturnEntryWindow::DataSourceStateChange()
{
    SetDataState(DataStateOf(m_table));
    if (m_paintBox) {
        m_paintBox->update();
        // Codes of 30 and above are shifted down by 16 before the lookup: 32 becomes 16 and 31
        // becomes 15, while codes below 30 are used as they are. Only 14, 15 and 16 get a hint;
        // every other code clears it.
        const int icon = ModeIcon() >= 30 ? ModeIcon() - 16 : ModeIcon();
        SetHint(m_paintBox, icon == 16   ? LoadStr(508)
                            : icon == 15 ? LoadStr(506)
                            : icon == 14 ? LoadStr(507)
                                         : QString());
    }
    UpdateLocator();
    if (!m_table.isActive())
        return;
    // The void box is enabled only for a record that already exists, that is, when the table is
    // not inserting and has records.
    if (auto* voidBox = Control<TDBCheckBox>(QStringLiteral("chVoid")))
        voidBox->setEnabled(m_table.state() != TableState::Insert && m_table.recordCount() > 0);
    // The remembered record key follows the current record on every state change; txFormBeforePost
    // compares against it.
    SetRecordKey(RecordKeyOf(m_table));
    refreshMenuStates();
}

void TReturnEntryWindow::DataSourceDataChange()
{
    // On each data change the record number, the bulk TIN status, the foreign layout and the menu
    // states are refreshed, so each record shows its own status and layout.
    ShowRecordNumber();
    ShowBulkTinStatus();
    applyForeignLayout();
    refreshMenuStates();
}

void TReturnEntryWindow::refreshMenuStates()
{
    // A disabled item's key does nothing: the keys follow the table, not the last opened menu.
    if (m_items.isEmpty() || !dataModule() || m_table.controlsDisabled())
        return;
    updateMenuStates();
}

// Returns true when the key has been consumed. False lets the key continue to the control, even
// after the window has acted on it, as with PageUp, PageDown, Home and End.
bool TReturnEntryWindow::FormKeyDown(int key)
{
    const TableState state = m_table.state();
    const bool browse = state == TableState::Browse;
    const bool edit = state == TableState::Edit;
    const bool insert = state == TableState::Insert;
    switch (key) {
    // Escape closes the window in browse and cancels in edit or insert. It is consumed in every
    // state, including an inactive table.
    case Qt::Key_Escape:
        if (browse)
            muMainFileExitClick();
        else if (edit || insert)
            CancelChanges();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // An edited record is posted before the move, so paging away does not leave it pending.
        // While inserting, the page keys do nothing here.
        if (edit)
            postRecord();
        if (browse || edit) {
            if (key == Qt::Key_PageUp)
                GoPrior();
            else
                GoNext();
        }
        return false;
    case Qt::Key_Home:
        if (browse)
            GoFirst();
        return false;
    case Qt::Key_End:
        if (browse)
            GoLast();
        return false;
    case Qt::Key_F8:
        // F8 posts an edit or an insert and is consumed even in browse.
        if (edit || insert)
            postRecord();
        return true;
    default:
        return false;
    }
}

bool TReturnEntryWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The window's menu keys come before an edit's own use of them (Ctrl+U would clear the
        // text before the cursor, Ctrl+V paste), as the menus promise.
        if (watched != QApplication::focusWidget())
            break;
        // The key is compared with each menu item's shortcut. Items with the "awaited" property
        // set are skipped, so the edit keeps those keys.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* item : std::as_const(m_items))
            if (!item->shortcut().isEmpty() && item->shortcut() == pressed &&
                !item->property("awaited").toBool()) {
                // Ignoring the override while returning true tells Qt that the focused widget does
                // not claim the key, so the matching menu shortcut fires instead.
                event->ignore();
                return true;
            }
        break;
    }
    case QEvent::KeyPress: {
        // A key the control does not take travels up its parents; the window acts on it once.
        if (watched != QApplication::focusWidget())
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        // While a date box's calendar is open, its keys are the calendar's, also those that reach
        // the box or a part of the calendar: Escape closes the calendar, not the window.
        QWidget* popup = nullptr;
        // The open calendar of a date edit counts as a popup, and so does any widget whose
        // top-level window is a popup.
        if (auto* date = qobject_cast<TDBDateEdit*>(watched); date && date->calendar()->isVisible())
            popup = date->calendar();
        else if (auto* part = qobject_cast<QWidget*>(watched);
                 part && part->window()->windowType() == Qt::Popup)
            popup = part->window();
        if (popup) {
            if (key->key() != Qt::Key_Escape)
                break;
            popup->hide();
            return true;
        }
        // F6 in the city edit switches the foreign address on or off, the same way the foreign
        // check box does.
        if (key->key() == Qt::Key_F6 && watched->objectName() == QLatin1String("edCity")) {
            runCommand([this, watched] { ToggleForeign(qobject_cast<QWidget*>(watched)); });
            return true;
        }
        // Ctrl and Alt combinations are left to menus and to the controls.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        bool used = false;
        // If runCommand reports failure, the key is consumed so that the control does not also act
        // on it.
        if (!runCommand([&] { used = FormKeyDown(key->key()); }))
            return true;
        if (used)
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
        // A click on the memo or its viewport, on the telephone label, or on the payer panel where
        // the screen allows it, opens the client. The viewport is listed because a QPlainTextEdit
        // receives its mouse presses there.
        if (watched == m_memo || watched == m_lbTelephone ||
            (m_memo && watched == m_memo->viewport()) ||
            (watched->objectName() == QLatin1String("pnPayerInformation") &&
             Descriptor().screen.payerBoxOpensClient)) {
            runCommand([this] { muMainFileClientClick(); });
            return true;
        }
        if (watched == m_locator) {
            runCommand([this] { LocatorClick(); });
            return true;
        }
        break;
    case QEvent::ContextMenu:
        // The form's number and year open the main window's Forms menu, to another form.
        if (watched == m_lbTaxYear || watched == m_lbFormType ||
            watched->objectName() == QLatin1String("pnOMBInformation")) {
            shell().popupFormsMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched->objectName() == QLatin1String("edTIN")) {
            runCommand([this] { edTINDblClick(); });
            return true;
        }
        break;
    case QEvent::MouseMove:
        // Hovering over the TIN type panel moves the focus to its combo box, but only when the
        // combo is enabled and visible.
        if (watched->objectName() == QLatin1String("pnTINType")) {
            if (QWidget* type = ControlWidget(QStringLiteral("coTINType")))
                if (type->isEnabled() && type->isVisible())
                    type->setFocus();
            break;
        }
        // Hovering over a payer state box sets its hint to the state ID computed for that state.
        for (const TPayerStateHint& state : Descriptor().payerStates)
            if (watched->objectName() == state.control)
                runCommand([this, &state] { PayerStateMouseMove(state); });
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // When the memo loses the focus, the payer block is refreshed from it.
        if (watched == m_memo && event->type() == QEvent::FocusOut)
            runCommand([this] { RefreshPayerBlock(); });
        // The boxes of the check boxes light up while their box has the focus.
        if (qobject_cast<TDBCheckBox*>(watched))
            if (auto* box =
                    qobject_cast<TTaxPanel*>(static_cast<QWidget*>(watched)->parentWidget()))
                box->setColor(event->type() == QEvent::FocusIn
                                  ? QApplication::palette().color(QPalette::Button)
                                  : QColor(Qt::white));
        break;
    }
    default:
        break;
    }
    // Each event also reaches the base filter, including events handled above that fell through
    // with break.
    return TTaxChild::eventFilter(watched, event);
}

// --- address, state, TIN and correction controls ---------------------------------------------

void TReturnEntryWindow::applyForeignLayout()
{
    const bool foreign =
        m_table.isActive() && m_table.fieldByName(QStringLiteral("Foreign")).asBool();
    auto* city = Control<TDBEdit>(QStringLiteral("edCity"));
    auto* cityPanel = Control<TTaxPanel>(QStringLiteral("pnCity"));
    // Every record change calls this method, so it returns early unless the foreign flag differs
    // from what m_foreignShown says is shown.
    if (m_foreignShown == foreign)
        return; // every change of the record comes here; the layout changes only with the flag
    // Screens without a foreign city line, or without the city controls, only record the flag and
    // tell the traits.
    if (!Descriptor().screen.foreignCityLine || !city || !cityPanel) {
        m_foreignShown = foreign;
        ForeignLayoutChanged(foreign);
        return;
    }
    const auto show = [this](const char* name, bool visible) {
        if (QWidget* widget = ControlWidget(QString::fromLatin1(name)))
            widget->setVisible(visible);
    };
    auto* dpPanel = Control<TTaxPanel>(QStringLiteral("pnDP"));
    if (foreign) {
        // In the foreign layout the city edit edits Street3 instead of City, its maximum length is
        // taken from that field, and it is widened to match the street controls.
        RebindEdit(*city, QStringLiteral("Street3"));
        SetHint(city, LoadStr(509));
        city->setCapitalizeFirst(ctx().prefs.CapitalizeFirst);
        cityPanel->setCaption(LoadStr(510));
        show("pnState", false);
        show("pnZipCode", false);
        show("pnZipExt", false);
        if (QWidget* street = ControlWidget(QStringLiteral("pnStreetAddress")))
            cityPanel->resize(street->width(), cityPanel->height());
        if (QWidget* street = ControlWidget(QStringLiteral("edStreet")))
            city->resize(street->width(), city->height());
        // The DP panel is patterned and disabled rather than hidden.
        show("edDP", false);
        if (dpPanel) {
            dpPanel->SetFillMethod(TFillMethod::fmPattern);
            dpPanel->setEnabled(false);
        }
    } else {
        // The domestic widths come from m_savedCityPanelWidth and m_savedCityEditWidth, which this
        // method never sets.
        cityPanel->resize(m_savedCityPanelWidth, cityPanel->height());
        city->resize(m_savedCityEditWidth, city->height());
        RebindEdit(*city, QStringLiteral("City"));
        SetHint(city, QString());
        city->setCapitalizeFirst(ctx().prefs.CapitalizeFirst);
        cityPanel->setCaption(QStringLiteral("City"));
        show("pnState", true);
        show("pnZipCode", true);
        show("pnZipExt", true);
        show("edDP", true);
        if (dpPanel) {
            dpPanel->SetFillMethod(TFillMethod::fmNormal);
            dpPanel->setEnabled(true);
        }
    }
    // The flag is recorded and the traits are told after the layout has changed, in both branches.
    m_foreignShown = foreign;
    ForeignLayoutChanged(foreign);
}

void TReturnEntryWindow::ForeignLayoutChanged(bool foreign)
{
    if (m_traits)
        m_traits->foreignLayoutChanged(foreign);
}

void TReturnEntryWindow::CalculatedFieldsChanged(Table& table)
{
    if (m_traits)
        m_traits->calculatedFieldsChanged(table);
}

bool TReturnEntryWindow::editing() const
{
    // The const_cast is needed because txForm() is called on a const object; only the table state
    // is read.
    const TableState state = const_cast<TReturnEntryWindow*>(this)->txForm().state();
    return state == TableState::Edit || state == TableState::Insert;
}

void TReturnEntryWindow::SwitchOwnForeignBoxes(bool foreign)
{
    // In this layout the foreign boxes replace the domestic ones outright, instead of the city
    // edit being rebound.
    for (const char* name : {"pnState", "pnZipCode", "pnZipExt", "pnDP"})
        if (QWidget* box = ControlWidget(QString::fromLatin1(name)))
            box->setVisible(!foreign);
    for (const char* name : {"pnForeignState", "pnForeignPostalCode", "pnCountryCode"})
        if (QWidget* box = ControlWidget(QString::fromLatin1(name)))
            box->setVisible(foreign);
    QWidget* check = ControlWidget(QStringLiteral("chForeign"));
    // When the foreign check box has the focus during an edit, the focus moves on to the city edit
    // so typing can continue.
    if (check && check->hasFocus() && editing())
        focusControl(QStringLiteral("edCity"));
}

void TReturnEntryWindow::RebindEdit(TDBEdit& edit, const QString& field)
{
    edit.setFieldName(field);
    // The foreign line is longer than the city it replaces: the edit takes the bound field's.
    if (const FieldDef* def = m_table.definition().field(field);
        def && def->type == FieldType::Text)
        edit.setMaxLength(def->size);
}

void TReturnEntryWindow::chForeignClick()
{
    applyForeignLayout();
    auto* foreign = Control<TDBCheckBox>(QStringLiteral("chForeign"));
    if ((m_table.state() == TableState::Edit || m_table.state() == TableState::Insert) && foreign &&
        foreign->hasFocus())
        focusControl(QStringLiteral("edCity"));
}

void TReturnEntryWindow::ToggleForeign(QWidget* cityBox)
{
    // Only a record in edit or insert is toggled; in browse the key does nothing.
    if (m_table.state() == TableState::Browse && !m_source.autoEdit())
        return;
    if (m_table.state() != TableState::Edit && m_table.state() != TableState::Insert)
        return;
    // Pending control edits are moved into the record first, so typed text is kept when the flag
    // flips and the layout rebinds.
    m_source.updateRecord();
    Field& foreign = m_table.fieldByName(QStringLiteral("Foreign"));
    foreign.setAsBool(!foreign.asBool());
    applyForeignLayout();
    if (auto* edit = qobject_cast<QLineEdit*>(cityBox))
        edit->selectAll();
}

void TReturnEntryWindow::coStateNotInList(TDBComboBox& box, const QString&)
{
    // During bulk activities an unknown state is accepted without a prompt.
    if (isActive(Activity::Importing) || isActive(Activity::Printing) ||
        isActive(Activity::RunningBatch) || isActive(Activity::Locating))
        return;
    Sound::play(Sound::Kind::Default);
    box.setFocus();
    box.setEditText(QString());
    box.showPopup();
    // Interactively, the box beeps, clears its text and reopens its list, then EAbort stops the
    // entry of the unknown value.
    throw EAbort();
}

void TReturnEntryWindow::coStateChange(const QString& text)
{
    // A CFSP value is proposed only for new records, outside imports, and for clients that do not
    // file corrections.
    if (ClientCorrected() || isActive(Activity::Importing) || m_table.state() != TableState::Insert)
        return;
    const QString code = text.trimmed();
    if (code.size() != 2)
        return;
    auto* cfsp = Control<TDBComboBox>(QStringLiteral("coCFSP"));
    TQYDM* dm = dataModule();
    if (!cfsp || !dm)
        return;
    // The code is trimmed and uppercased: "ny " becomes "NY". If "NY" is a CFSP state, CFSP is set
    // to "NY"; otherwise CFSP is cleared. The combo is then reloaded to show the new value.
    const QString proposal = dm->IsCFSPState(code.toUpper()) ? code.toUpper() : QString();
    m_table.fieldByName(QStringLiteral("CFSP")).setAsString(proposal);
    cfsp->reload();
}

void TReturnEntryWindow::PayerStateMouseMove(const TPayerStateHint& state)
{
    QWidget* box = ControlWidget(state.control);
    if (!box || !m_table.isActive())
        return;
    const QString id = m_table.fieldByName(state.calcField).asString().trimmed();
    // An empty ID clears the hint instead of showing the label with nothing after it.
    SetHint(box, id.isEmpty() ? QString() : QStringLiteral("|State ID: ") + id);
}

void TReturnEntryWindow::edTINDblClick()
{
    TQYDM* dm = dataModule();
    if (!dm)
        return;
    m_source.updateRecord();
    // Pending edits are moved into the record before the saved recipient is filled in. If
    // FillFromRecipient fails, the key stays as it was.
    if (!dm->FillFromRecipient(m_table))
        return;
    // For a new record the remembered key is updated to the filled record, so txFormBeforePost
    // compares against the filled key.
    if (m_table.state() == TableState::Insert)
        SetRecordKey(RecordKeyOf(m_table));
}

// The C and G corrections exclude each other: checking one clears the other field, and only in
// edit or insert while the G box is enabled.
void TReturnEntryWindow::CorrectionClick(bool correctedG)
{
    auto* g = Control<TDBCheckBox>(QStringLiteral("chCorrectedG"));
    auto* box = Control<TDBCheckBox>(correctedG ? QStringLiteral("chCorrectedG")
                                                : QStringLiteral("chCorrectedC"));
    if (!g || !g->isEnabled() || !box || !box->isChecked())
        return;
    if (m_table.state() != TableState::Edit && m_table.state() != TableState::Insert)
        return;
    m_table.fieldByName(correctedG ? QStringLiteral("CorrectedC") : QStringLiteral("CorrectedG"))
        .setAsBool(false);
}

// --- the commands of a family's window --------------------------------------------------------

void TReturnEntryWindow::muMainFileTotalsClick()
{
    // Totals, Electronic Reporting and Customize each only show a not-available message naming the
    // command.
    ShowNotAvailable(QStringLiteral("Totals"));
}

void TReturnEntryWindow::muMainFileMagMediaClick()
{
    ShowNotAvailable(QStringLiteral("Electronic Reporting..."));
}

void TReturnEntryWindow::muMainFileCustomizeClick()
{
    ShowNotAvailable(QStringLiteral("Customize..."));
}

void TReturnEntryWindow::RepaintModeIcon()
{
    // update() only schedules a repaint of the mode icon box; nothing is drawn immediately.
    if (m_paintBox)
        m_paintBox->update();
}
