// Finding and ordering the returns of an entry window: the Order By menu, File > Locate and the
// correction's fetch of the source filer's return.

#include "ReturnEntryWindow.h"

#include "FormOpeners.h"
#include "SearchDialog.h"
#include "common/DialogRunner.h"
#include "core/CommandGuard.h"
#include "core/Exceptions.h"
#include "core/HelpFile.h"
#include "core/StringTable.h"
#include "core/UserError.h"
#include "db/Database.h"
#include "db/Query.h"
#include "forms/ReturnCorrection.h"
#include "shell/Hints.h"
#include "shell/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>

// Refreshes the Order By menu. Each item is enabled only while the table is open and browsing and
// no import, batch run or printing is under way. An item is checked when its data string equals
// the table's current index name, and that name is empty while the table is closed.
void TReturnEntryWindow::muMainOrderByClick()
{
    const bool ready = m_table.isActive() && m_table.state() == TableState::Browse &&
                       !isActive(Activity::Importing) && !isActive(Activity::RunningBatch) &&
                       !isActive(Activity::Printing);
    const QString current = m_table.isActive() ? m_table.indexName() : QString();
    for (QAction* item : m_orderItems) {
        item->setEnabled(ready);
        item->setChecked(item->data().toString() == current);
    }
}

// The menu is refreshed before and after the switch so its checkmark follows the index actually in
// use. A closed table, or one still in edit or insert, keeps its order and only gets the refreshed
// menu.
void TReturnEntryWindow::SetOrder(const QString& indexName)
{
    muMainOrderByClick();
    if (!m_table.isActive() || m_table.state() != TableState::Browse)
        return;
    m_table.setIndexName(indexName);
    muMainOrderByClick();
    UpdateNavButtons();
}

// --- File > Locate
// ---------------------------------------------------------------------------------

namespace {

constexpr int LocateHelp = 624;
constexpr int FetchHelp = 2500;
constexpr int FetchCaption = 1047;
constexpr int SourceEmptyText = 1049;
constexpr int TwoTransactionCaption = 558;

} // namespace

// Copies the descriptor's locate columns one for one and in order, passing each column's flag as
// the dialog's check setting. A type with no locate columns gives an empty list.
std::vector<TSearchColumn> TReturnEntryWindow::SearchColumnsOf(const TFormDescriptor& descriptor)
{
    std::vector<TSearchColumn> columns;
    for (const TLocateColumn& column : descriptor.screen.locateColumns)
        columns.push_back({.field = column.field,
                           .width = column.width,
                           .title = column.title,
                           .check = column.flag,
                           .picture = column.picture});
    return columns;
}

// Fixed columns for the search over the source filer's table in LocatorClick, independent of the
// form type being entered.
std::vector<TSearchColumn> TReturnEntryWindow::FetchColumns()
{
    std::vector<TSearchColumn> columns{
        {.field = QStringLiteral("Counter"), .width = 7, .title = QStringLiteral("ID #")},
        {.field = QStringLiteral("Name1"), .width = 32, .title = QStringLiteral("Name")},
        {.field = QStringLiteral("NameControl"),
         .width = 10,
         .title = QStringLiteral("Name Control")},
        {.field = QStringLiteral("TIN"), .width = 11, .title = QStringLiteral("Taxpayer ID")},
        // The same five columns for every type; a table that keeps no account shows it blank.
        {.field = QStringLiteral("Account"), .width = 20, .title = QStringLiteral("Account")},
    };
    return columns;
}

void TReturnEntryWindow::FocusFirstAmount()
{
    // The type names the box its Edit goes to; otherwise its first amount or date box.
    QWidget* first = Descriptor().screen.locateEditControl.isEmpty()
                         ? nullptr
                         : ControlWidget(Descriptor().screen.locateEditControl);
    // The scan stops as soon as a box is found, so an existing named Edit box wins. Otherwise the
    // first amount or date field in descriptor order that has at least one control supplies the
    // box.
    for (const TFormField& field : Descriptor().fields) {
        if (first)
            break;
        if ((field.kind == TFormField::Kind::Amount || field.kind == TFormField::Kind::Date) &&
            !field.screen.controls.empty())
            first = ControlWidget(field.screen.controls.front().name);
    }
    // When no box was found, first is null and no focus moves.
    FocusTabStopFrom(first);
}

void TReturnEntryWindow::FocusTabStopFrom(QWidget* first)
{
    // A box whose tab stop the user released passes the focus on.
    for (QWidget* control = first; control; control = control->nextInFocusChain()) {
        // The first box that is a tab stop, enabled and visible takes the focus, starting with
        // first itself.
        if (IsTabStop(control) && control->isEnabled() && control->isVisible()) {
            control->setFocus();
            return;
        }
        // Stops after one full lap of the chain, so a window with no focusable box ends the walk
        // instead of looping.
        if (control->nextInFocusChain() == first)
            break;
    }
}

void TReturnEntryWindow::muMainFileLocateClick()
{
    if (!m_table.isActive())
        return;
    // An unfinished edit or insert is taken out of that state before the index is switched.
    if (m_table.state() == TableState::Edit || m_table.state() == TableState::Insert)
        m_table.checkBrowseMode();
    // Until a locate index is remembered, the browsing order is used. The guard below stores
    // whichever index the table has when the dialog closes, so the next Locate opens in the order
    // last searched.
    if (locateIndexName().isEmpty())
        SetLocateIndex(m_table.indexName());
    // Saved so the guard can put the browsing order back after the search.
    const QString order = m_table.indexName();
    m_table.setIndexName(locateIndexName());
    bool edit = false;
    // A QPointer becomes null if the focused box is destroyed while the dialog runs, and
    // FocusTabStopFrom then does nothing.
    const QPointer<QWidget> focused = focusWidget();
    {
        // The grid's own tips would hide the rows being searched.
        THintDisplay* hints = mainWindow() ? mainWindow()->hintDisplay() : nullptr;
        if (hints)
            hints->suppress(true);
        auto locating = begin(Activity::Locating);
        // Runs on every exit from this block, including an exception from the dialog. The locate
        // index must be read before setIndexName(order) replaces it. An edit the dialog left open
        // is posted, or cancelled if posting throws, before the order is restored and the display
        // updated.
        const auto restore = qScopeGuard([this, &order, &locating, hints] {
            if (hints)
                hints->suppress(false);
            locating.restore();
            SetLocateIndex(m_table.indexName());
            try {
                if (m_table.state() == TableState::Edit)
                    m_table.post();
            } catch (const std::exception&) {
                m_table.cancel();
            }
            m_table.setIndexName(order);
            if (Descriptor().screen.refreshAfterLocate)
                m_table.refresh();
            UpdateNavButtons();
            DataSourceStateChange();
            ShowRecordNumber();
        });
        TSearchDialog dialog(m_table, this);
        // The dialog names the window it searches.
        dialog.setWindowTitle(QStringLiteral("LOCATE ") + windowTitle());
        dialog.SetColumns(SearchColumnsOf(Descriptor()));
        dialog.SetHelpContext(LocateHelp);
        // EAbort is rethrown so an abort still ends the search; any other failure of the default
        // search is swallowed.
        if (Descriptor().screen.locateIgnoresFailedSearch)
            dialog.onSearch = [&dialog](const QString& value) {
                try {
                    dialog.defaultSearch(value);
                } catch (const EAbort&) {
                    throw;
                } catch (const std::exception&) {
                    // The table stays on the return it showed.
                }
            };
        dialog.SetUserButton(1, QStringLiteral("&Edit"), QString());
        dialog.SetUserButton(2, QStringLiteral("&Help"), QString());
        // Button 1 records the Edit choice and closes the dialog as accepted; any other user
        // button shows the Locate help topic through runCommand. The connection's context is the
        // dialog, so it ends when the dialog is destroyed at the end of the block, before the
        // captured references go out of scope.
        connect(&dialog, &TSearchDialog::userButtonClicked, &dialog, [&dialog, &edit](int which) {
            if (which == 1) {
                edit = true;
                dialog.done(QDialog::Accepted);
            } else {
                runCommand([] { ShowHelpTopic(LocateHelp); });
            }
        });
        runDialog(dialog);
    }
    // The guard has already restored the order; focus moves only when Edit closed the dialog.
    if (!edit)
        return;
    if (Descriptor().screen.locateEditKeepsFocus)
        FocusTabStopFrom(focused);
    else
        FocusFirstAmount();
}

// --- the correction's source
// ------------------------------------------------------------------------

bool TReturnEntryWindow::OpenCorrectionSource()
{
    // A fetch table left from an earlier correction is closed before it is replaced.
    if (m_fetch && m_fetch->isActive())
        m_fetch->close();
    // The ID is trimmed and uppercased before being checked and joined to the table code. For
    // example, " ab12 " becomes "AB12", and the table name becomes tableCode followed by "AB12".
    const QString sourceId =
        ClientRow().fieldByName(QStringLiteral("SourceId")).asString().trimmed().toUpper();
    const QString missing = QStringLiteral("Original ") + Descriptor().typeName() +
                            QStringLiteral(" forms do not exist for source filer ") + sourceId;
    // One to eight digits or uppercase letters. The ID becomes part of a table name, so it is
    // checked before the name is used.
    static const QRegularExpression clientId(QStringLiteral("^[0-9A-Z]{1,8}$"));
    Database& db = m_table.database();
    const QString tableName = Descriptor().tableCode + sourceId;
    if (!clientId.match(sourceId).hasMatch() || !db.tableExists(tableName))
        ShowError(missing);
    // Another client's returns open only through that client's password for the form.
    Query password(db);
    // The password column comes from the descriptor and is formatted into the SQL, while the ID is
    // bound as a parameter.
    password.prepare(
        QStringLiteral("SELECT %1 FROM Client WHERE Id = ?").arg(Descriptor().passwordField));
    password.bindValue(0, sourceId);
    password.exec();
    // When no Client row matches, an empty password is passed on.
    CheckClientPassword(Descriptor().formType,
                        password.next() ? password.value(0).toString() : QString(), sourceId);
    password.close();
    m_fetch = std::make_unique<Table>(db, tableName);
    m_fetch->open();
    m_fetch->setIndexName(m_table.indexName());
    m_fetch->first();
    // A source table with no returns is closed again and reported with the type name and the
    // client ID.
    if (m_fetch->isEmpty()) {
        m_fetch->close();
        ShowErrorFmtRes(SourceEmptyText,
                        {Descriptor().typeName() + QStringLiteral(" (for client \"") + sourceId +
                         QStringLiteral("\")")});
    }
    // Every path that reaches the end returns true.
    return true;
}

// Needs m_fetch open and on the chosen return. Any pending insert is discarded, and a new record
// is filled from the source, keyed and posted, unlike CopyOriginal, which leaves its record
// unposted.
void TReturnEntryWindow::CreateIdentifyingTransaction()
{
    m_table.cancel();
    m_table.insert();
    FillIdentifyingReturn(*m_fetch, m_table, clientId());
    SetRecordKey(RecordKeyOf(m_table));
    postRecord();
}

void TReturnEntryWindow::CopyOriginal(bool correctedG)
{
    // Copies into the record currently being inserted and remembers its key; posting is left to
    // the user.
    CopyOriginalForCorrection(*m_fetch, m_table, clientId(), correctedG);
    SetRecordKey(RecordKeyOf(m_table));
}

void TReturnEntryWindow::LocatorClick()
{
    // Fetching an original only applies to a new return still being inserted.
    if (m_table.state() != TableState::Insert)
        return;
    const bool correctedG = m_table.fieldByName(QStringLiteral("CorrectedG")).asBool();
    const bool correctedC = m_table.fieldByName(QStringLiteral("CorrectedC")).asBool();
    // At least one of the two correction boxes must be ticked before the source filer's returns
    // are searched.
    if (!correctedG && !correctedC)
        ShowErrorRes(557);
    // Leaves m_fetch open on the source filer's table, ordered like the entry table and positioned
    // on its first return.
    OpenCorrectionSource();
    TSearchDialog dialog(*m_fetch, this);
    dialog.setWindowTitle(LoadStr(FetchCaption));
    // Another client's returns are only looked at here, never changed.
    dialog.SetColumns(FetchColumns());
    dialog.SetHelpContext(FetchHelp);
    // Double-click does not accept, so a return is taken only through a button.
    dialog.SetDoubleClickAccepts(false);
    // A G correction is chosen with the two transaction buttons alone. Otherwise OK and Cancel are
    // used, and blank captions are passed for both user buttons.
    if (correctedG) {
        dialog.SetOkCancelVisible(false);
        dialog.SetUserButton(1, QStringLiteral("1-Transaction"),
                             QStringLiteral("1 RETURN REQUIRED: Retrieves the original return for "
                                            "correction|"));
        dialog.SetUserButton(2, QStringLiteral("2-Transaction"),
                             QStringLiteral("2 RETURNS REQUIRED: Creates the identifying "
                                            "return~and optionally retrieves the original return "
                                            "for correction|"));
    } else {
        dialog.SetOkCancelVisible(true);
        dialog.SetUserButton(1, QString(), QString());
        dialog.SetUserButton(2, QString(), QString());
    }
    // The list speaks for itself; only the buttons keep their hints.
    for (QWidget* child : dialog.findChildren<QWidget*>())
        if (!qobject_cast<QAbstractButton*>(child))
            SetHint(child, QString());
    // Button 1 copies the selected original into the current insert. Button 2 posts an identifying
    // return from it, then on a Yes inserts a further record and copies the original there without
    // posting. Either way the dialog then closes as accepted.
    connect(&dialog, &TSearchDialog::userButtonClicked, &dialog, [this, &dialog](int which) {
        runCommand([this, &dialog, which] {
            if (which == 1) {
                CopyOriginal(true);
            } else {
                CreateIdentifyingTransaction();
                const QString caption = LoadStr(TwoTransactionCaption);
                if (MessageBoxTopmost(QStringLiteral("The IDENTIFYING transaction has been "
                                                     "successfully created.\r\nDo you want a "
                                                     "CORRECTION transaction to be created?"),
                                      caption, 4, 0, 4) == IDYES) {
                    m_table.insert();
                    CopyOriginal(false);
                    MessageBoxTopmost(QStringLiteral("A CORRECTION transaction has been created "
                                                     "but not posted.\r\nMake your changes to "
                                                     "this transaction before posting."),
                                      caption, 1, 0, 2);
                } else {
                    MessageBoxTopmost(QStringLiteral("A CORRECTION transaction has NOT been "
                                                     "created!\r\nOne must be created in order to "
                                                     "record your corrections."),
                                      caption, 1, 0, 3);
                }
            }
        });
        dialog.done(QDialog::Accepted);
    });
    const int result = runDialog(dialog);
    // For a G correction the copy already happened in the button handler, so only the OK/Cancel
    // case copies here.
    if (!correctedG && result == QDialog::Accepted)
        CopyOriginal(false);
    // Afterwards the focus goes to the screen's first control when it exists and is enabled.
    if (QWidget* tin = ControlWidget(Descriptor().screen.firstControl); tin && tin->isEnabled())
        tin->setFocus();
}
