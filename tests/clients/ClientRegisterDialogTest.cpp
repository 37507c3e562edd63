/*
 * Exercises the client register window (TqyLocateClient) over a data module in a temporary data
 * folder: selecting and releasing clients, refusals, deletion, the sidebar header, menus, keys and
 * restoring the last session. The fixture builds the data module first and then the register on
 * it. It replaces the register's hooks for counting open tax-form windows and popping up the Forms
 * menu with a fixture field and a counter. Clients go in through the data module's Client table,
 * after which the register's own table is refreshed. ScriptedPrompter scripts the message boxes
 * each step must show, in order, with their answers, and ScopedDialogHook answers a modal dialog
 * by its class name.
 */
#include "clients/ClientRegisterDialog.h"
#include "common/DialogRunner.h"
#include "datastore/DataModule.h"
#include "datastore/PasswordHash.h"
#include "datastore/ui/ActiveFormsDialog.h"
#include "db/Query.h"
#include "platform/Registry.h"
#include "support/DataFolderFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class ClientRegisterTest : public DataFolderTest
{
protected:
    // The register is given *dm, so the data module has to exist before it. Both hooks are swapped
    // out so that no real tax-form windows or menus are needed.
    ClientRegisterTest()
    {
        dm = std::make_unique<TQYDM>();
        reg = std::make_unique<TqyLocateClient>(*dm);
        // Reads the fixture field each time it is called, so a test can change openWindows between
        // calls and the register sees the new count.
        reg->taxFormWindowCount = [this] { return openWindows; };
        reg->popupFormsMenu = [this] { ++formsMenus; };
    }
    // The register goes first, so anything it took from *dm is still valid while it is destroyed.
    ~ClientRegisterTest() override
    {
        reg.reset();
        dm.reset();
    }

    // The year defaults to 2010; the selection tests show that 2011 is refused and 2009 is
    // accepted against it.
    void addClient(const QString& id, const QString& name, const QString& year = "2010",
                   const QString& passwordHash = QString())
    {
        dm->Client.append();
        dm->Client.fieldByName("Id").setAsString(id);
        dm->Client.fieldByName("Name1").setAsString(name);
        dm->Client.fieldByName("TaxYear").setAsString(year);
        dm->Client.fieldByName("Password").setAsString(passwordHash);
        dm->Client.post();
        // The register reads through its own table, so without this refresh a row posted through
        // dm->Client would not appear in its grid or its count.
        reg->registerTable().refresh();
    }

    // Another station on the same database, with its own session row.
    struct Station
    {
        Database db;
        std::unique_ptr<Table> users;
        // Opens a second connection to ctx().CurrentDatabaseFile under its own session guid and
        // adds an ActiveUsers row for it. An empty clientId stands for a station that holds no
        // client. users is declared after db, so it is destroyed before its database.
        Station(const QString& user, const QString& guid, const QString& clientId)
        {
            DatabaseOptions options;
            options.sessionGuid = guid;
            db.open(ctx().CurrentDatabaseFile, options);
            users = std::make_unique<Table>(db, "ActiveUsers");
            users->open();
            users->append();
            users->fieldByName("UserID").setAsString(user);
            users->fieldByName("MyGuid").setAsString(guid);
            users->fieldByName("ClientID").setAsString(clientId);
            users->post();
        }
    };

    // findKey searches the active index, so the CLIENT order is set first. The ASSERT_TRUE leaves
    // the calling test when the id is missing.
    void goTo(const QString& id)
    {
        reg->registerTable().setIndexName("CLIENT");
        ASSERT_TRUE(reg->registerTable().findKey({id}));
    }

    // Runs a one-value query on the current year's database and returns the first column of the
    // first row; it is used with COUNT(*).
    int rows(const QString& sql)
    {
        Query q(dm->CurrentYear(), sql);
        q.exec();
        q.next();
        return q.value(0).toInt();
    }

    std::unique_ptr<TQYDM> dm;
    std::unique_ptr<TqyLocateClient> reg;
    int openWindows = 0;
    int formsMenus = 0;
};

TEST_F(ClientRegisterTest, SelectAndReleaseKeepTheSessionRowInStep)
{
    addClient("ACME", "ACME WIDGETS");
    goTo("ACME");
    // Brings the action state up to date for the row under the cursor before the select command
    // runs.
    reg->UpdateActions();
    reg->SelectExecute();
    EXPECT_EQ(QStringLiteral("ACME"), ctx().CurrentClientId);
    // SelectExecute pops the Forms menu; a plain SelectClient call does not, as the double-click
    // test relies on.
    EXPECT_EQ(1, formsMenus) << "the Forms menu pops up after a selection";
    EXPECT_TRUE(reg->IsSelectedHere("ACME"));
    EXPECT_EQ(1, reg->CountStationsOnClient("ACME"));
    // The station list holds user names, and this station runs as "tester".
    EXPECT_EQ(QStringLiteral("tester"), reg->StationsOnClient("ACME"));
    reg->ReleaseClient();
    EXPECT_EQ(QString(), ctx().CurrentClientId);
    EXPECT_EQ(0, reg->CountStationsOnClient("ACME"));
}

TEST_F(ClientRegisterTest, SelectionRefusals)
{
    addClient("NEXT", "NEXT YEAR", "2011");
    addClient("PRIOR", "PRIOR YEAR", "2009");
    {
        ScriptedPrompter prompts;
        // A client whose year is later than the current one is refused with a single OK box, and
        // the call ends in EAbort.
        prompts.expect("Error", "Cannot open client \"NEXT\" with this version of Quillary.",
                       {IDOK}, IDOK);
        EXPECT_THROW(reg->SelectClient("NEXT"), EAbort);
        EXPECT_EQ(QString(), ctx().CurrentClientId);
    }
    reg->SelectClient("PRIOR");
    EXPECT_EQ(QStringLiteral("PRIOR"), ctx().CurrentClientId) << "an earlier year can be selected";
    // No prompt is scripted in this scope, so the abort for an unknown id comes without a message
    // box.
    EXPECT_THROW(reg->SelectClient("NOBODY"), EAbort) << "a missing client aborts silently";
    // The lookup changes the register's order while it runs and must put CLIENT back afterwards.
    EXPECT_EQ(QString("CLIENT"), reg->registerTable().indexName()) << "the order comes back";

    // A client held in another station's editor cannot be selected.
    Station other("PAYROLL", "{00000000-0000-0000-0000-0000000000BB}", QString());
    // Putting the row into edit on the other station's connection holds its lock while this
    // station tries to select it.
    Table held(other.db, "Client");
    held.setIndexName("CLIENT");
    held.open();
    ASSERT_TRUE(held.findKey({"PRIOR"}));
    held.edit();
    // Releases PRIOR here so that selecting it again has to take the lock.
    reg->ReleaseClient();
    ScriptedPrompter prompts;
    // Answering Cancel instead of Retry ends the lock loop in an abort, with no client selected.
    prompts.expect("Information", "Record is locked by another user!", {IDRETRY, IDCANCEL},
                   IDCANCEL);
    EXPECT_THROW(reg->SelectClient("PRIOR"), EAbort);
    EXPECT_EQ(QString(), ctx().CurrentClientId);
    // Drops the lock before the other station's tables close.
    held.cancel();
}

TEST_F(ClientRegisterTest, DoubleClickWhileFormsAreOpen)
{
    addClient("A", "CLIENT A");
    addClient("B", "CLIENT B");
    reg->SelectClient("A");
    goTo("B");
    struct Case
    {
        int windows;
        const char* text;
    };
    // The wording follows the count: one window gives "the tax form which is", three give "the 3
    // tax forms which are".
    const Case cases[] = {
        {1, "You cannot select client \"B\" until you have closed the tax form which is currently "
            "open for "
            "client \"A\"."},
        {3, "You cannot select client \"B\" until you have closed the 3 tax forms which are "
            "currently open for "
            "client \"A\"."},
    };
    // Each case sets the window count before the double-click on B, so the refusal names both B
    // and the active client A.
    for (const auto& c : cases) {
        openWindows = c.windows;
        ScriptedPrompter prompts;
        prompts.expect("Error", c.text, {IDOK}, IDOK);
        EXPECT_THROW(reg->GridDoubleClick(), EAbort);
    }
    // Double-clicking the active client while forms are still open is not refused and pops its
    // Forms menu. The count is 1 because SelectClient("A") did not pop it.
    goTo("A");
    reg->GridDoubleClick();
    EXPECT_EQ(1, formsMenus) << "the active client's Forms menu";
}

TEST_F(ClientRegisterTest, DeletionRefusals)
{
    addClient("A", "CLIENT A");
    addClient("B", "CLIENT B");
    addClient("C", "CLIENT C");
    reg->SelectClient("A");
    // Three more sessions are added: B is held by one other station and C by two.
    Station payroll("PAYROLL", "{00000000-0000-0000-0000-0000000000BB}", "B");
    Station james("James Sims", "{00000000-0000-0000-0000-0000000000CC}", "C");
    Station chris("CHRIS", "{00000000-0000-0000-0000-0000000000DD}", "C");
    struct Case
    {
        const char* id;
        const char* text;
    };
    // The message names this station, one other station in the possessive, or several stations on
    // a line after \r\r. That list is not in the order the stations were opened, and a name with a
    // space is quoted.
    const Case cases[] = {
        {"A", "Client \"A\" is currently active on THIS station."},
        {"B", "Client \"B\" is currently active on PAYROLL's station."},
        {"C",
         "Client \"C\" is currently active on the following stations:\r\rCHRIS,\"James Sims\"."},
    };
    for (const auto& c : cases) {
        goTo(c.id);
        ScriptedPrompter prompts;
        prompts.expect("Error", c.text, {IDOK}, IDOK);
        EXPECT_THROW(reg->ActionDeleteClientExecute(), EAbort) << c.id;
    }
    // No refusal removed a row, so all three clients remain.
    EXPECT_EQ(3, rows("SELECT COUNT(*) FROM Client"));
}

TEST_F(ClientRegisterTest, DeletionRemovesOnlyTheClientsOwnData)
{
    // AB is a prefix of ABC, and that is what this test relies on. AB also gets a password, so
    // deleting it asks for one.
    addClient("AB", "CLIENT AB", "2010", PasswordHash::hash("secret", 1000));
    addClient("ABC", "CLIENT ABC");
    for (const char* id : {"AB", "ABC"}) {
        // A form table is named by its form prefix followed by the client id, so T00A and AB give
        // T00AAB, while ABC gives T00AABC, which also begins with T00AAB. Deletion must remove
        // only the exact names.
        ASSERT_TRUE(dm->EnsureFormTable("T00A", id));
        ASSERT_TRUE(dm->EnsureFormTable("TW2C", id));
        Query csid(dm->CurrentYear(),
                   "INSERT INTO CSID (ClientID, State, StateID) VALUES (:id, 'NY', '1')");
        csid.bindValue(":id", QString::fromLatin1(id));
        csid.exec();
        Query w3c(dm->CurrentYear(), "INSERT INTO TW3C (Id) VALUES (:id)");
        w3c.bindValue(":id", QString::fromLatin1(id));
        w3c.exec();
    }
    goTo("AB");
    {
        ScriptedPrompter prompts;
        prompts.expect("Error", "Access denied!", {IDOK}, IDOK);
        // The hook types a wrong password into the dialog's line edit and accepts it, so deletion
        // stops with "Access denied!" before any confirmation.
        ScopedDialogHook hook("TfmGetPasswordDlg", [](QDialog& d) {
            d.findChild<QLineEdit*>()->setText("wrong");
            return int(QDialog::Accepted);
        });
        EXPECT_THROW(reg->ActionDeleteClientExecute(), EAbort);
    }
    ScopedDialogHook hook("TfmGetPasswordDlg", [](QDialog& d) {
        d.findChild<QLineEdit*>()->setText("secret");
        return int(QDialog::Accepted);
    });
    ScriptedPrompter prompts;
    // With the right password, deletion asks to confirm and then reports success, both times
    // naming the client as "Client <id>: <name>" with \r\n.
    prompts.expect("Confirm", "Okay to delete\r\nClient AB: CLIENT AB?", {IDYES, IDNO}, IDYES)
        .expect("Information", "Client AB: CLIENT AB\r\nhas been successfully deleted!", {IDOK},
                IDOK);
    reg->ActionDeleteClientExecute();
    EXPECT_EQ(1, rows("SELECT COUNT(*) FROM Client"));
    EXPECT_FALSE(dm->CurrentYear().tableExists("T00AAB"));
    EXPECT_FALSE(dm->CurrentYear().tableExists("TW2CAB"));
    EXPECT_TRUE(dm->CurrentYear().tableExists("T00AABC"));
    EXPECT_TRUE(dm->CurrentYear().tableExists("TW2CABC"));
    EXPECT_EQ(0, rows("SELECT COUNT(*) FROM CSID WHERE ClientID = 'AB'"));
    EXPECT_EQ(1, rows("SELECT COUNT(*) FROM CSID WHERE ClientID = 'ABC'"));
    // The TW3C row keyed by AB has gone and only ABC's remains.
    EXPECT_EQ(1, rows("SELECT COUNT(*) FROM TW3C"));
}

TEST_F(ClientRegisterTest, EmptyRegister)
{
    reg->UpdateActions();
    // With no clients the first sidebar item is titled "Client Tasks" and not "Clients (0)".
    EXPECT_EQ(QStringLiteral("Client Tasks"), reg->sideBar()->itemText(0));
    EXPECT_TRUE(reg->action("ActionNew")->isEnabled());
    EXPECT_TRUE(reg->action("ActionImport")->isEnabled());
    EXPECT_TRUE(reg->action("ActionRollForward")->isEnabled());
    EXPECT_FALSE(reg->action("ActionEdit")->isEnabled());
    EXPECT_FALSE(reg->action("ActionDelete")->isEnabled());
    EXPECT_FALSE(reg->selectButton()->isEnabled());
    ScriptedPrompter prompts;
    // Showing an empty register points the user to Roll Forward and opens the third sidebar panel,
    // index 2.
    prompts.expectContaining("Information",
                             "\"Roll Forward\" from the \"Import/Export\" sidebar panel.", IDOK);
    reg->show();
    EXPECT_EQ(2, reg->sideBar()->currentIndex());

    addClient("ACME", "ACME");
    reg->UpdateActions();
    // Once a client exists, the header counts the clients and selection becomes possible.
    EXPECT_EQ(QStringLiteral("Clients (1)"), reg->sideBar()->itemText(0));
    EXPECT_TRUE(reg->selectButton()->isEnabled());
    // An open tax form disables the select button even though a client is under the cursor.
    openWindows = 1;
    reg->UpdateActions();
    EXPECT_FALSE(reg->selectButton()->isEnabled()) << "no selection while a tax form is open";
}

// The tasks header counts the clients whenever the register's table changes, whoever changed
// it, and the grid keeps the client under the cursor marked.
TEST_F(ClientRegisterTest, TheHeaderCountsTheClientsAfterEveryChange)
{
    addClient("A", "CLIENT A");
    addClient("B", "CLIENT B");
    addClient("C", "CLIENT C");
    reg->show();
    ASSERT_EQ(QStringLiteral("Clients (3)"), reg->sideBar()->itemText(0));
    // The editor saves a client through the data module's table, beside the register's.
    const auto addBesideTheRegister = [this](const QString& id) {
        dm->Client.append();
        dm->Client.fieldByName("Id").setAsString(id);
        dm->Client.fieldByName("TaxYear").setAsString("2010");
        dm->Client.post();
    };
    // The editor stub names its new client "E" followed by the current row count, for example E3
    // after three clients and E4 after four, so new and copy never clash on the key.
    reg->runEditor = [&](int, Table&) {
        addBesideTheRegister("E" + QString::number(rows("SELECT COUNT(*) FROM Client")));
    };
    struct Case
    {
        const char* name;
        std::function<void()> change;
        const char* header;
    };
    const Case cases[] = {
        {"new", [&] { reg->action("ActionNew")->trigger(); }, "Clients (4)"},
        {"copy", [&] { reg->action("ActionCopy")->trigger(); }, "Clients (5)"},
        {"delete",
         [&] {
             // B has no password, so deletion needs only the confirmation and the success box.
             goTo("B");
             ScriptedPrompter prompts;
             prompts.expectContaining("Confirm", "Okay to delete", IDYES)
                 .expectContaining("Information", "has been successfully deleted!", IDOK);
             reg->action("ActionDelete")->trigger();
         },
         "Clients (4)"},
        {"activation",
         [&] {
             // LATE is posted behind the register's back, so only the window activation can bring
             // the header from 4 to 5.
             addBesideTheRegister("LATE");
             QEvent activate(QEvent::WindowActivate);
             QApplication::sendEvent(reg.get(), &activate);
         },
         "Clients (5)"},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(QString(c.header), reg->sideBar()->itemText(0)) << c.name;
        // After every change the grid must list exactly the table's rows and mark exactly one row,
        // the table's cursor position.
        EXPECT_EQ(reg->registerTable().recordCount(), reg->grid()->model()->rowCount()) << c.name;
        QList<int> marked;
        for (const QModelIndex& row : reg->grid()->selectionModel()->selectedRows())
            marked << row.row();
        EXPECT_EQ(QList<int>{reg->registerTable().position()}, marked) << c.name;
    }
}

// The list runs on the client under the cursor; the form picked with Open is opened and the
// register steps aside, while Close opens nothing.
TEST_F(ClientRegisterTest, ActiveFormsOpensThePickedForm)
{
    // A row in T006ACME makes that form active for ACME, so the list shows it as 1099-INT.
    addClient("ACME", "ACME WIDGETS");
    ASSERT_TRUE(dm->EnsureFormTable("T006", "ACME"));
    Table returns(dm->CurrentYear(), "T006ACME");
    returns.open();
    returns.append();
    returns.post();
    reg->SelectClient("ACME");
    goTo("ACME");
    QList<int> opened;
    reg->openForm = [&](int form) { opened << form; };
    reg->show();
    // Close comes first: nothing opens and the register stays visible. With Open, clicking the
    // first entry and pressing select opens form 2 and hides the register. The opened list carries
    // over between passes, which works because the first pass adds nothing.
    for (const bool open : {false, true}) {
        ScopedDialogHook hook("TfmActiveForms", [open](QDialog& dialog) {
            auto& list = static_cast<TfmActiveForms&>(dialog);
            EXPECT_EQ(QStringLiteral("ACME WIDGETS"), list.gsClientName()->text());
            EXPECT_EQ(QStringLiteral("1099-INT"), list.listForms()->topLevelItem(0)->text(0));
            if (!open)
                return QDialog::Rejected;
            list.listFormsClick(0);
            list.bSelectForm()->click();
            return QDialog::Rejected;
        });
        reg->action("ActionActiveForms")->trigger();
        EXPECT_EQ(1, hook.calls());
        EXPECT_EQ(open ? QList<int>{2} : QList<int>{}, opened);
        EXPECT_EQ(!open, reg->isVisible());
    }
}

TEST_F(ClientRegisterTest, LastSessionComesBack)
{
    addClient("ACME", "ACME");
    // Settings for the same user name, the last client, a lower-case order and the last form under
    // the year key QY2010.
    Registry settings("QUILLARY");
    settings.writeString("LocateClient", "UserName", "tester");
    settings.writeString("LocateClient", "ClientOnLine", "ACME");
    settings.writeString("LocateClient", "Index", "ix_name");
    settings.writeInteger("LocateClient\\LastForm", "QY2010", 2);
    QList<int> opened;
    reg->openForm = [&](int form) { opened << form; };
    reg->RestoreLastSession();
    EXPECT_EQ(QStringLiteral("ACME"), ctx().CurrentClientId);
    EXPECT_EQ(QList<int>{2}, opened);
    // The stored order comes back in upper case.
    EXPECT_EQ(QStringLiteral("IX_NAME"), reg->registerTable().indexName());

    reg->ReleaseClient();
    // Under a different stored user name nothing is restored: no client is selected and no form
    // opens.
    settings.writeString("LocateClient", "UserName", "someone else");
    opened.clear();
    reg->RestoreLastSession();
    EXPECT_EQ(QString(), ctx().CurrentClientId) << "another user starts with no client";
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ClientRegisterTest, EveryRowShowsItsOwnTaxpayerId)
{
    struct Case
    {
        const char* name;
        const char* id;
        const char* tinType;
        const char* tin;
        const char* shown;
    };
    // An EIN shows as 2-7 digits with a dash, an SSN as 3-2-4, and N/A shows nothing.
    const Case cases[] = {
        {"employer id", "AAA", "EIN", "123456789", "12-3456789"},
        {"social security number", "BBB", "SSN", "987654321", "987-65-4321"},
        {"none", "CCC", "N/A", "", ""},
    };
    for (const Case& c : cases) {
        addClient(c.id, c.name);
        goTo(c.id);
        // dm->Client is a separate table from the register's, so it needs its own order before
        // findKey.
        dm->Client.setIndexName("CLIENT");
        ASSERT_TRUE(dm->Client.findKey({QString(c.id)}));
        dm->Client.edit();
        dm->Client.fieldByName("TINType").setAsString(c.tinType);
        dm->Client.fieldByName("TIN").setAsString(c.tin);
        dm->Client.post();
    }
    // The register's table must be refreshed to see the TIN edits made through dm->Client.
    reg->registerTable().refresh();
    goTo("AAA");
    QAbstractItemModel* grid = reg->grid()->model();
    // In CLIENT order the rows come as AAA, BBB, CCC, the same order as cases, so the row number
    // picks the case. Column 2 holds the taxpayer id.
    for (int row = 0; row < 3; ++row) {
        const Case& c = cases[row];
        EXPECT_EQ(QString(c.shown), grid->index(row, 2).data().toString()) << c.name;
        // The whole number shows, not a clipped one.
        QStyleOptionViewItem option;
        option.initFrom(reg->grid());
        option.font = reg->grid()->font();
        // The column must be at least one pixel wider than the delegate's size hint, or the text
        // would be clipped.
        const int needed =
            reg->grid()->itemDelegate()->sizeHint(option, grid->index(row, 2)).width() + 1;
        EXPECT_GE(reg->grid()->columnWidth(2), needed) << c.name;
    }
}

// The pop-up menu's orders are radio items of one group: each time the menu opens, the
// register's order shows a bullet, one at a time.
TEST_F(ClientRegisterTest, ThePopupMenusOrdersAreRadioItems)
{
    addClient("ACME", "ACME WIDGETS");
    QList<QAction*> orders;
    // Collects every "Order by" item from every child menu. Exactly three exist, and all share one
    // exclusive group.
    for (const QMenu* menu : reg->findChildren<QMenu*>())
        for (QAction* item : menu->actions())
            if (item->text().startsWith("Order by"))
                orders << item;
    ASSERT_EQ(3, orders.size());
    QActionGroup* group = orders.front()->actionGroup();
    ASSERT_NE(nullptr, group);
    EXPECT_TRUE(group->isExclusive());
    for (const QAction* item : orders)
        EXPECT_EQ(group, item->actionGroup()) << item->text().toStdString();
    for (const auto& [index, item] : {std::pair{"IX_TIN", "Order by Taxpayer ID"},
                                      {"IX_NAME", "Order by Name"},
                                      {"CLIENT", "Order by Client ID"}}) {
        reg->SetOrder(QLatin1String(index));
        // Emitting the signal runs the register's context-menu handler, which marks the current
        // order. Closing every child menu ends the pop-up it opened.
        emit reg->grid()->customContextMenuRequested(QPoint(5, 5));
        for (QMenu* menu : reg->findChildren<QMenu*>())
            menu->close();
        ASSERT_NE(nullptr, group->checkedAction()) << index;
        EXPECT_EQ(QLatin1String(item), group->checkedAction()->text());
    }
}

// The register's keys run its commands while the search box has the focus, as it has whenever
// the window opens; the box keeps a key whose command cannot run.
TEST_F(ClientRegisterTest, TheWindowsKeysWinInTheSearchBox)
{
    addClient("ACME", "ACME WIDGETS");
    goTo("ACME");
    QStringList ran;
    // Editor mode 2 is the copy and mode 1 is the edit; other commands are recorded by their name.
    reg->runEditor = [&](int mode, Table&) { ran << QStringLiteral("editor %1").arg(mode); };
    reg->runOtherCommand = [&](const QString& command) { ran << command; };
    reg->show();
    reg->activateWindow();
    // The window must really be active before the focus check and the key clicks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(reg.get()));
    ASSERT_EQ(reg->searchBox(), QApplication::focusWidget());
    struct Case
    {
        const char* name;
        Qt::Key key;
        const char* ran;
        int activeForms;
    };
    // Ctrl+C, Ctrl+A and Ctrl+X would otherwise be copy, select-all and cut in the line edit; here
    // the register's commands take them. Ctrl+A opens the forms list, and the hook counts that.
    const Case cases[] = {
        {"Ctrl+C copies the client", Qt::Key_C, "editor 2", 0},
        {"Ctrl+A lists the active forms", Qt::Key_A, "", 1},
        {"Ctrl+X exports the register", Qt::Key_X, "Export", 0},
        {"Ctrl+E edits the client", Qt::Key_E, "editor 1", 0},
    };
    for (const Case& c : cases) {
        ran.clear();
        ScopedDialogHook hook("TfmActiveForms", [](QDialog&) { return int(QDialog::Rejected); });
        reg->searchBox()->setFocus();
        QTest::keyClick(reg->searchBox(), c.key, Qt::ControlModifier);
        // An empty text in a case means no command should have run.
        EXPECT_EQ(*c.ran ? QStringList{QString::fromLatin1(c.ran)} : QStringList{}, ran) << c.name;
        EXPECT_EQ(c.activeForms, hook.calls()) << c.name;
    }

    // With no client to copy, the box keeps its own select-all.
    reg->action("ActionActiveForms")->setEnabled(false);
    reg->searchBox()->setText("AC");
    reg->searchBox()->setFocus();
    {
        ScopedDialogHook hook("TfmActiveForms", [](QDialog&) { return int(QDialog::Rejected); });
        QTest::keyClick(reg->searchBox(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(0, hook.calls());
    }
    EXPECT_EQ(QStringLiteral("AC"), reg->searchBox()->selectedText());
}

// A register put on top by the settings shows "Stay on Top" marked, and one click takes it
// off the top.
TEST_F(ClientRegisterTest, StayOnTopIsMarkedWhenTheSettingsPutTheWindowOnTop)
{
    addClient("ACME", "ACME WIDGETS");
    // Saved settings put the window on top, and RestoreLastSession applies them before it is
    // shown.
    Registry("QUILLARY").writeBool("LocateClient", "StayOnTop", true);
    reg->RestoreLastSession();
    reg->show();
    QAction* stayOnTop = reg->findChild<QAction*>("StayOnTop");
    ASSERT_NE(nullptr, stayOnTop);
    const auto popup = [&] {
        emit reg->grid()->customContextMenuRequested(QPoint(5, 5));
        for (QMenu* menu : reg->findChildren<QMenu*>())
            menu->close();
    };
    popup();
    EXPECT_TRUE(stayOnTop->isChecked());
    // One trigger clears the window flag, and the next pop-up shows the item unchecked.
    stayOnTop->trigger();
    EXPECT_FALSE(reg->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    popup();
    EXPECT_FALSE(stayOnTop->isChecked());
}

// The magnifier beside the search box pops up "Select Index" with the register's order marked
// and puts the focus into the search box; its items order the register.
TEST_F(ClientRegisterTest, TheSearchIconPopsUpSelectIndex)
{
    addClient("ACME", "ACME WIDGETS");
    reg->show();
    reg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(reg.get()));
    // The focus is moved to the grid first, so the click has to bring it back to the search box.
    reg->SetOrder("IX_NAME");
    reg->grid()->setFocus();
    ASSERT_NE(nullptr, reg->searchIcon());
    EXPECT_TRUE(reg->searchIcon()->isVisible());
    QTest::mouseClick(reg->searchIcon(), Qt::LeftButton);
    EXPECT_EQ(reg->searchBox(), QApplication::focusWidget());
    QMenu* menu = reg->selectIndexMenu();
    ASSERT_NE(nullptr, menu);
    EXPECT_TRUE(menu->isVisible());
    QStringList items;
    QString checked;
    for (const QAction* item : menu->actions()) {
        items << item->text();
        if (item->isChecked())
            checked = item->text();
    }
    // The menu lists the three orders followed by Cancel, with the current IX_NAME order checked
    // as "Client Name".
    EXPECT_EQ(QStringList({"Client ID", "Client Name", "Taxpayer ID", "Cancel"}), items);
    EXPECT_EQ(QStringLiteral("Client Name"), checked);
    // The third item, "Taxpayer ID", sets the IX_TIN order.
    menu->actions().at(2)->trigger();
    menu->close();
    EXPECT_EQ(QStringLiteral("IX_TIN"), reg->registerTable().indexName());
}

// Help opens the register's help topic.
TEST_F(ClientRegisterTest, HelpOpensTheRegistersTopic)
{
    ScriptedPrompter prompts;
    // Help shows a "What's this?" box naming topic 1130, and allAnswered confirms that the box
    // appeared.
    prompts.expectContaining("What's this?", "(topic 1130)", IDOK);
    auto* help = reg->findChild<QPushButton*>("bHelp");
    ASSERT_NE(nullptr, help);
    EXPECT_TRUE(help->isEnabled());
    help->click();
    EXPECT_TRUE(prompts.allAnswered());
}

} // namespace
