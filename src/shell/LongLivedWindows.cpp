/*
 * Creates the windows that last the whole run and wires them to the main window and the data
 * module through stored callbacks: client management, the state and country code windows, and the
 * backup window. Many of these lambdas capture main and the data module by reference, so both must
 * outlive every window and command set up here. The code windows read from read-only cursors of
 * their own on the current year database, refilled whenever they are shown and after a backup. The
 * backup command ends the session and closes the year databases; a scope guard reopens them,
 * reselects the client and brings the windows back.
 */
#include "LongLivedWindows.h"

#include "BackupRestoreDialog.h"
#include "CodeListWindow.h"
#include "Hints.h"
#include "MainWindow.h"
#include "clients/ClientEditorDialog.h"
#include "clients/ClientRegisterDialog.h"
#include "common/DialogRunner.h"
#include "controls/NotesDialog.h"
#include "core/AppContext.h"
#include "core/CommandGuard.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "datastore/ui/AddressLookupDialog.h"
#include "db/Table.h"
#include "db/TableModel.h"

#include <QAction>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QWindow>
#include <array>

namespace {

// The notes window edits a memo field of a table cursor through this.
class TableMemo : public TMemoDataSet
{
public:
    explicit TableMemo(Table& table) : m_table(table) {}
    State state() const override
    {
        // Maps the four table states one to one; any other value falls back to Inactive.
        switch (m_table.state()) {
        case TableState::Inactive:
            return State::Inactive;
        case TableState::Browse:
            return State::Browse;
        case TableState::Edit:
            return State::Edit;
        case TableState::Insert:
            return State::Insert;
        }
        return State::Inactive;
    }
    QString fieldText(const QString& field) const override
    {
        return m_table.fieldByName(field).asString();
    }
    void setFieldText(const QString& field, const QString& text) override
    {
        m_table.fieldByName(field).setAsString(text);
    }
    void edit() override { m_table.edit(); }
    void cancel() override { m_table.cancel(); }

private:
    Table& m_table;
};

// A code window reads its list through a cursor of its own: the data module's cursors on the
// same tables change their order for look-ups while the window shows. It reads the list afresh
// each time it is shown, for the year databases may have been closed and opened again since
// (backup and restore), which leaves an earlier cursor without rows.
struct CodeList
{
    // Not owned here; each code window is a child of the main window.
    TCodeListWindow* window;
    QString tableName;
    QString order;
    QList<std::pair<QString, QString>> columns; // field, title
    // Pixel widths by column; zero, or a column with no entry, keeps the grid's own width.
    QList<int> widths;
};

void fillCodeList(const CodeList& list, TQYDM& dataModule)
{
    TCodeListWindow& window = *list.window;
    // The old model and cursor are detached from the view before they are deleted, so the grid
    // never refers to a freed model; the cursor is found again by object name.
    QAbstractItemModel* earlierRows = window.grid()->model();
    auto* earlierTable = window.findChild<Table*>(QStringLiteral("codeListRows"));
    window.setModel(nullptr, nullptr);
    delete earlierRows;
    delete earlierTable;
    // Without a connection the window stays empty; the next showing tries again.
    if (!dataModule.isConnected())
        return;
    auto* table = new Table(dataModule.CurrentYear(), list.tableName, &window);
    table->setObjectName(QStringLiteral("codeListRows"));
    table->setReadOnly(true);
    // The index sets the row order, and the letter handler below hands each typed letter to
    // findNearest on this cursor.
    table->setIndexName(list.order);
    QStringList fields;
    for (const auto& column : list.columns)
        fields << column.first;
    try {
        table->open();
    } catch (const std::exception&) {
        // The window stays empty; the entry windows report the missing table themselves.
        return;
    }
    auto* model = new TableModel(*table, fields, &window);
    for (int i = 0; i < list.columns.size(); ++i)
        model->setColumnTitle(i, list.columns[i].second);
    window.setModel(model, [table](QChar letter) {
        runCommand([table, letter] { table->findNearest({QString(letter)}); });
    });
    // Turns each cursor move, as from a typed letter, into a grid selection.
    QObject::connect(model, &TableModel::currentRowChanged, &window, [&window](int row) {
        // A negative row leaves the selection as it is.
        if (row >= 0)
            window.grid()->selectRow(row);
    });
    for (int i = 0; i < list.widths.size(); ++i)
        if (list.widths[i] > 0)
            window.grid()->setColumnWidth(i, list.widths[i]);
    window.grid()->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

// Help > CFSP/FIPS Codes and Country Codes show a code window in front, or hide it.
void toggleCodeWindow(TqyMain& main, const QString& command, const CodeList& list,
                      TQYDM& dataModule)
{
    // Checkable so the menu shows whether the window is up; the aboutToShow handler below corrects
    // the check when the window was hidden another way.
    if (QAction* action = main.menuAction(command))
        action->setCheckable(true);
    // list is captured by value because the CodeList locals end with CreateLongLivedWindows, while
    // main and the data module are captured by reference.
    main.setCommand(command, [&main, &dataModule, command, list] {
        TCodeListWindow* window = list.window;
        // A visible window is hidden; a hidden one is refilled first and then shown in front.
        const bool show = !window->isVisible();
        if (show) {
            fillCodeList(list, dataModule);
            window->show();
            window->raise();
            window->activateWindow();
        } else {
            window->hide();
        }
        if (QAction* action = main.menuAction(command))
            action->setChecked(show);
    });
}

} // namespace

AppWindows CreateLongLivedWindows(TqyMain& main, TQYDM& dataModule)
{
    AppWindows windows;
    // The data module asks this for address look-ups and gets RunAddressLookup's result back.
    dataModule.lookupEntry = [](Table& book, const QString& title) {
        return RunAddressLookup(book, title);
    };
    auto* locate = new TqyLocateClient(dataModule, &main);
    locate->setWindowFlag(Qt::Window);
    // A window of its own, not one kept above the main window: a form opened from it comes to
    // the front (unless the user keeps client management on top).
    locate->winId();
    // winId() above creates the native window, so windowHandle() is not null here and its
    // transient parent can be cleared.
    if (QWindow* handle = locate->windowHandle())
        handle->setTransientParent(nullptr);
    windows.locateClient = locate;

    locate->taxFormWindowCount = [&main] { return int(main.taxFormWindows().size()); };
    locate->popupFormsMenu = [&main] { main.sbFormsClick(); };
    // Does nothing when the main window has no formOpener set.
    locate->openForm = [&main](int formType) {
        if (main.formOpener)
            main.formOpener(formType);
    };
    // The memo adapter and dialog live only for the call; the dialog's execute result goes back to
    // the caller.
    locate->editNotes = [](Table& client, const QString& caption, bool readOnly) {
        TableMemo memo(client);
        TMemoDialog dialog;
        dialog.setDataSet(&memo);
        dialog.setNoteField(QStringLiteral("Notes"));
        dialog.setCaption(caption);
        dialog.setHelpContext(137);
        dialog.setRegIniFile(QStringLiteral("QUILLARY"));
        dialog.setReadOnly(readOnly);
        return dialog.execute(TqyLocateClient::instance());
    };

    TClientEditorLinks links;
    links.activeTaxForm = [&main] {
        QWidget* form = main.activeTaxForm();
        return form ? form->property("FormName").toString() : QString();
    };
    // Each request maps to one Take call on the main window; any other value answers false.
    links.takePageRequest = [&main](ClientPageRequest request, const QString& activeForm) {
        switch (request) {
        case ClientPageRequest::RoutingTransit:
            return main.TakeShowClientRTN();
        case ClientPageRequest::Customize:
            return main.TakeShowClientCustomize();
        case ClientPageRequest::Instructions1098T:
            return main.TakeShowClient1098TInstructions(activeForm);
        case ClientPageRequest::Setup1098:
            return main.TakeShowClient1098Setup(activeForm);
        }
        return false;
    };
    // Notes opened from the editor use locate's own editNotes, so both paths share one dialog
    // setup.
    links.editNotes = [locate](Table& client, const QString& caption, bool readOnly) {
        locate->editNotes(client, caption, readOnly);
    };
    // links is copied into the lambda, so the callbacks above stay valid after this function
    // returns.
    locate->runEditor = [&dataModule, locate, links](int mode, Table& registerClient) {
        RunClientEditor(dataModule, TClientMode(mode), registerClient, links, locate);
    };

    main.setReleaseButton = [locate](bool enabled, const QString& hint) {
        locate->setReleaseEnabled(enabled, hint);
    };
    main.refreshClientManagement = [locate] {
        if (locate->isVisible())
            locate->UpdateActions();
    };
    main.hideClientManagement = [locate] {
        if (locate->isVisible())
            locate->hide();
    };
    // The client is released through runCommand first, then locate is marked closing, then closed.
    main.clientManagementClosing = [locate] {
        runCommand([locate] { locate->ReleaseClient(); });
        locate->SetClosing(true);
        locate->close();
    };
    auto* states = new TqyStateInformation(&main);
    states->setWindowFlag(Qt::Window);
    windows.stateInformation = states;
    // Bold header titles, for the states grid only.
    QFont bold = states->grid()->horizontalHeader()->font();
    bold.setBold(true);
    states->grid()->horizontalHeader()->setFont(bold);
    const CodeList stateCodes{.window = states,
                              .tableName = QStringLiteral("States"),
                              .order = QStringLiteral("IX_NAME"),
                              .columns = {{QStringLiteral("Id"), QStringLiteral("State")},
                                          {QStringLiteral("Name"), QStringLiteral("Name")},
                                          {QStringLiteral("CFSP"), QStringLiteral("CFSP")},
                                          {QStringLiteral("FIPSCode"), QStringLiteral("FIPS")}},
                              .widths = {40, 124, 40, 40}};
    // The states list is filled at startup; the country list fills only when its command first
    // shows it.
    fillCodeList(stateCodes, dataModule);
    states->restorePosition();

    auto* countries = new TqyCountryCodes(&main);
    countries->setWindowFlag(Qt::Window);
    windows.countryCodes = countries;
    const CodeList countryCodes{.window = countries,
                                .tableName = QStringLiteral("Country"),
                                .order = QStringLiteral("IX_COUNTRY"),
                                .columns = {{QStringLiteral("Country"), QStringLiteral("Country")},
                                            {QStringLiteral("Code"), QStringLiteral("Code")}},
                                .widths = {214, 36}};

    toggleCodeWindow(main, QStringLiteral("muMainHelpCFSPClick"), stateCodes, dataModule);
    toggleCodeWindow(main, QStringLiteral("muMainHelpCountryCodesClick"), countryCodes, dataModule);
    // Before the Help menu opens, both checks are set from the windows' actual visibility, since
    // either can be hidden without its menu command.
    QObject::connect(main.helpMenu(), &QMenu::aboutToShow, states, [&main, states, countries] {
        if (QAction* action = main.menuAction(QStringLiteral("muMainHelpCFSPClick")))
            action->setChecked(states->isVisible());
        if (QAction* action = main.menuAction(QStringLiteral("muMainHelpCountryCodesClick")))
            action->setChecked(countries->isVisible());
    });

    // Collects what is saved between runs: the states window's place and visibility, and locate's
    // size, sort index (empty while its register is closed), current client, user name and
    // stay-on-top flag.
    main.windowsSettings = [locate, states](WindowsSettings& settings) {
        WindowsSettings::StateInfo place;
        place.left = states->x();
        place.top = states->y();
        place.visible = states->isVisible();
        settings.stateInfo = place;
        WindowsSettings::LocateClient values;
        values.width = locate->width();
        values.height = locate->height();
        values.index =
            locate->registerTable().isActive() ? locate->registerTable().indexName() : QString();
        values.clientOnLine = ctx().CurrentClientId;
        values.userName = ctx().UserName;
        values.stayOnTop = locate->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        settings.locateClient = values;
    };
    main.setCommand(QStringLiteral("ActionActiveFormsExecute"),
                    [locate] { locate->ActionActiveFormsExecute(); });
    main.setCommand(QStringLiteral("muMainModuleClientManagementClick"), [&main, locate] {
        main.HideBalloonAndAbout();
        locate->showNormal();
        locate->raise();
        locate->activateWindow();
    });
    // The global notes live in the transmitter's row.
    main.setCommand(QStringLiteral("muMainModuleTransmitterNotesClick"),
                    [&main, &dataModule, locate] {
                        Table& transmitter = dataModule.Transmitter;
                        // Nothing happens while the transmitter table is closed.
                        if (!transmitter.isActive())
                            return;
                        // Runs on every exit, cancelling only when the table is still in Edit or
                        // Insert, whether the dialog was cancelled, read-only, or left by an
                        // exception.
                        const auto cancelPending = qScopeGuard([&transmitter] {
                            if (transmitter.state() == TableState::Edit ||
                                transmitter.state() == TableState::Insert)
                                transmitter.cancel();
                        });
                        // Before any transmitter was entered the notes start its row.
                        if (transmitter.isEmpty() && transmitter.canModify())
                            transmitter.append();
                        TableMemo memo(transmitter);
                        TMemoDialog dialog;
                        dialog.setDataSet(&memo);
                        dialog.setNoteField(QStringLiteral("Notes"));
                        dialog.setCaption(QStringLiteral("Global Notes"));
                        dialog.setHelpContext(137);
                        dialog.setRegIniFile(QStringLiteral("QUILLARY"));
                        dialog.setReadOnly(!transmitter.canModify());
                        // Posts only when the dialog returned true and the table is still in Edit
                        // or Insert.
                        if (dialog.execute(&main) && (transmitter.state() == TableState::Edit ||
                                                      transmitter.state() == TableState::Insert))
                            transmitter.post();
                        // With no tax form open, client management comes back to the front.
                        if (main.taxFormWindows().isEmpty()) {
                            locate->showNormal();
                            locate->raise();
                        }
                    });
    // The backup window works on the closed year databases of the data folder.
    const auto showBackup = [&main](bool withRestore) {
        // Modal and on the stack; with withRestore false only the backup page is offered, as in
        // the openBackupWindow callback.
        TqyBackup window(&main);
        window.SetYearTag(AppContext::taxYear());
        window.SetSourceFile(ctx().CurrentDatabaseFile);
        // Evaluated when the window asks, so it counts the stations logged in the current database
        // file at that moment.
        window.loggedStations = [] { return LoggedStationsIn(ctx().CurrentDatabaseFile); };
        if (!withRestore)
            window.HideRestorePage();
        runDialog(window);
    };
    main.openBackupWindow = [showBackup] { showBackup(false); };
    // A restore replaces the files behind the entry windows: the command is offered only while
    // none is open.
    if (QMenu* module = main.findChild<QMenu*>(QStringLiteral("muMainModule")))
        QObject::connect(module, &QMenu::aboutToShow, &main, [&main] {
            // The hint is cleared while the command is disabled.
            if (QAction* backup = main.menuAction(QStringLiteral("muMainModuleBackupClick"))) {
                const bool noForms = main.taxFormWindows().isEmpty();
                backup->setEnabled(noForms);
                SetHint(backup, noForms ? QStringLiteral("Backup/Restore Utility") : QString());
            }
        });
    // Copies of both lists for the guard below.
    const std::array codeLists{stateCodes, countryCodes};
    main.setCommand(QStringLiteral("muMainModuleBackupClick"), [&main, &dataModule, locate,
                                                                showBackup, codeLists] {
        // Checked again when the command runs, not only when the menu opens.
        if (!main.taxFormWindows().isEmpty())
            return;
        if (dataModule.CountLoggedUsers() > 1)
            ShowError(QStringLiteral("The Backup/Restore Utility is temporarily unavailable.\r\n"
                                     "There are other users currently using Quillary.\r\n"
                                     "Have these users exit Quillary and try again.\r\n\r\n"
                                     "See the \"Logged Users\" selection on the \"Module\" menu"));
        // Kept before the session ends so the same client can be selected again after reopening.
        const QString clientId = ctx().CurrentClientId;
        // Without its database (a folder left half restored, say) there is no session row to
        // free, and the window still says why a restore cannot run.
        if (dataModule.isConnected())
            locate->ReleaseClient();
        // The register closes and the window hides before the session ends and the year databases
        // close, so the backup window works on closed files.
        locate->registerTable().close();
        locate->hide();
        dataModule.EndSession(false);
        dataModule.CloseYearDatabases();
        // The backup window hides the main window while it shows: it comes back in every case.
        const auto reopen = qScopeGuard([&main, &dataModule, locate, clientId, codeLists] {
            main.show();
            // If the year database does not open again, only the main window returns: client
            // management stays hidden and the code windows are not refilled.
            if (!dataModule.OpenCurrentYearDatabase())
                return;
            // Only visible code windows are refilled; a hidden one refills when it is next shown.
            for (const CodeList& list : codeLists)
                if (list.window->isVisible())
                    fillCodeList(list, dataModule);
            // [&] here refers to the guard's own captured copies, so it stays valid after the
            // command returns.
            runCommand([&] {
                locate->registerTable().open();
                locate->SelectClient(clientId);
            });
            locate->showNormal();
            locate->raise();
        });
        // The guard above runs when this returns or throws.
        showBackup(true);
    });
    // Called last, once every callback above is in place.
    locate->RestoreLastSession();
    return windows;
}
