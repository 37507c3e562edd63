/*
 * Starts the whole program on a fresh program folder, drives it through its menus and commands,
 * and checks what the user would see and what ends up in the tables. Message boxes are answered by
 * ScriptedPrompter expectations, which are matched in order within the scope that declares them.
 * Dialogs are caught by ScopedDialogHook or ModalLoopScript, which act on them and return a
 * result. Tests that check what outlasts a run end the program with exit and then call start
 * again, which resets the application context so only files and registry carry over.
 */
#include "app/qy2010/QuillaryProgram.h"

#include "clients/ClientEditorDialog.h"
#include "clients/ClientRegisterDialog.h"
#include "common/DesktopServices.h"
#include "common/DialogRunner.h"
#include "controls/NotesEditorDialog.h"
#include "core/AppContext.h"
#include "core/FormTypeTable.h"
#include "core/Prompter.h"
#include "datastore/DataModule.h"
#include "datastore/tables/TableCatalog.h"
#include "datastore/ui/ActiveFormsDialog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "platform/Registry.h"
#include "print/ControlReportDialog.h"
#include "reports/ReportPreviewWindow.h"
#include "shell/CodeListWindow.h"
#include "shell/MainWindow.h"
#include "shell/RollForwardDialog.h"
#include "support/FileBytes.h"
#include "support/ModalLoopScript.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "taxform/1099/Form1099Window.h"
#include "taxform/ReturnEntryWindow.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first start's welcome text, compared whole, with its CRLF breaks.
const QString kWelcome =
    QStringLiteral("Welcome to \r\n\r\nQUILLARY - Tax Form Preparation for 2010\r\n\r\n"
                   "User manuals are available in PDF format on the \"Help\" menu.");

// The program as it starts, runs and ends, on a fresh program folder; each start is a new run.
class QuillaryProgramTest : public QyTest
{
protected:
    // AppContext::reset means each start sees nothing of an earlier run but what it left on disk.
    // The forms division, start tips and tray are switched off so no extra windows or prompts come
    // up. startFailed is an EXPECT, so the test goes on even after a failed start.
    std::unique_ptr<QuillaryProgram> start()
    {
        AppContext::reset();
        auto program = std::make_unique<QuillaryProgram>();
        EXPECT_FALSE(program->startFailed());
        program->mainWindow().showFormsDivision = nullptr;
        program->mainWindow().tipsShowAtStart = [] { return false; };
        program->mainWindow().trayAvailable = [] { return false; };
        return program;
    }

    // A first start of the program: the welcome box is answered.
    std::unique_ptr<QuillaryProgram> startWelcomed()
    {
        // The welcome is expected only on a first start; later starts in the same test call start
        // directly and expect no welcome.
        ScriptedPrompter prompts;
        prompts.expect("Information", kWelcome, {IDOK}, IDOK);
        return start();
    }

    static void exit(QuillaryProgram& program)
    {
        ScriptedPrompter prompts;
        // Two prompts in order: Yes to exit, then No to the backup reminder, so no backup runs.
        // close() returns false if the window refused to close.
        prompts.expect("Confirm", "Okay to exit Quillary?", {IDYES, IDNO}, IDYES);
        prompts.expect("Confirm",
                       "BACKUP REMINDER!\r\n\r\nDo you want to backup your 2010 database?",
                       {IDYES, IDNO}, IDNO);
        EXPECT_TRUE(program.mainWindow().close());
    }

    // A new client of the register; `fill` sets further fields before it is posted.
    static void addClient(QuillaryProgram& program, const QString& id, const QString& name,
                          const std::function<void(Table&)>& fill = nullptr)
    {
        // Writes straight into the data module's Client table, bypassing the client editor. fill
        // runs after the base fields are set and before post, so it may overwrite them.
        Table& client = program.dataModule().Client;
        client.append();
        client.fieldByName("Id").setAsString(id);
        client.fieldByName("Name1").setAsString(name);
        client.fieldByName("TaxYear").setAsString("2010");
        if (fill)
            fill(client);
        client.post();
    }

    // A new client of the register, selected as the active one.
    static void selectNewClient(QuillaryProgram& program, const QString& id, const QString& name)
    {
        addClient(program, id, name);
        TqyLocateClient& clients = *program.windows().locateClient;
        // The register is refreshed to see the appended row and keyed on CLIENT for findKey by id.
        // UpdateActions comes before SelectExecute so the select action matches the current row. A
        // failed ASSERT returns only from this helper, not from the test.
        clients.registerTable().refresh();
        clients.registerTable().setIndexName("CLIENT");
        ASSERT_TRUE(clients.registerTable().findKey({id}));
        clients.UpdateActions();
        clients.SelectExecute();
    }

    static QList<int> openForms(QuillaryProgram& program)
    {
        QList<int> forms;
        // Each entry is the tag property of an MDI child's widget, in the order taxFormWindows
        // gives, and is compared with form-type constants such as ftMISC.
        for (QMdiSubWindow* window : program.mainWindow().taxFormWindows())
            forms << window->widget()->property("Tag").toInt();
        return forms;
    }
};

TEST_F(QuillaryProgramTest, TheLastFormOfTheLastRunComesBack)
{
    {
        std::unique_ptr<QuillaryProgram> program = startWelcomed();
        selectNewClient(*program, "ACME", "ACME WIDGETS");
        ASSERT_EQ(QStringLiteral("ACME"), ctx().CurrentClientId);

        QAction* misc = program->mainWindow().menuAction("muMainForms1099MISCClick");
        ASSERT_TRUE(misc);
        {
            ScriptedPrompter prompts;
            // Opening a form shows an "IMPORTANT - PLEASE READ" notice that names the selected
            // client.
            prompts.expectContaining("IMPORTANT - PLEASE READ", "Selected Client ID - ACME", IDOK);
            misc->trigger();
        }
        ASSERT_EQ(QList<int>{ftMISC}, openForms(*program));

        // File > Customize of the entry window opens the client editor on its Customize page.
        int page = -1;
        {
            // The hook records the editor's page and rejects it, so nothing is saved. calls counts
            // how often the editor came up.
            ScopedDialogHook editor("TqyClient", [&page](QDialog& dialog) {
                page = static_cast<TqyClient&>(dialog).currentPage();
                return int(QDialog::Rejected);
            });
            auto* form = qobject_cast<T1099Window*>(
                program->mainWindow().taxFormWindows().first()->widget());
            ASSERT_TRUE(form);
            QAction* customize = form->MenuItem("muMainFileCustomize");
            ASSERT_TRUE(customize);
            customize->trigger();
            EXPECT_EQ(1, editor.calls());
        }
        EXPECT_EQ(int(TqyClient::pgCustomize), page);

        exit(*program);
    }
    std::unique_ptr<QuillaryProgram> again;
    {
        // No welcome on this second start, only the notice of the form that reopens with the last
        // client.
        ScriptedPrompter prompts;
        prompts.expectContaining("IMPORTANT - PLEASE READ", "Selected Client ID - ACME", IDOK);
        again = start();
    }
    EXPECT_EQ(QStringLiteral("ACME"), ctx().CurrentClientId);
    EXPECT_EQ(QList<int>{ftMISC}, openForms(*again)) << "the last form opens again";
    exit(*again);
}

// Select in client management makes the client active and pops up the main window's Forms
// menu at once, before the timer has caught up with the new client.
TEST_F(QuillaryProgramTest, SelectPopsUpTheFormsMenu)
{
    std::unique_ptr<QuillaryProgram> program = startWelcomed();
    addClient(*program, "ACME", "ACME WIDGETS");
    // A tick of the timer with no client active: the Forms button is off.
    program->mainWindow().Timer1Timer();
    ASSERT_FALSE(program->mainWindow().formsButton()->isEnabled());
    TqyLocateClient& clients = *program->windows().locateClient;
    clients.show();
    ASSERT_TRUE(clients.registerTable().findKey({QStringLiteral("ACME")}));
    ASSERT_TRUE(clients.selectButton()->isEnabled());
    QMenu* forms = program->mainWindow().formsPopup();
    ASSERT_FALSE(forms->isVisible());
    // Both checks follow the click with no event processing between them, so the menu is already
    // showing before any timer tick.
    clients.selectButton()->click();
    EXPECT_EQ(QStringLiteral("ACME"), ctx().CurrentClientId);
    EXPECT_TRUE(forms->isVisible());
    forms->hide();
    exit(*program);
}

// Forms > 1099-INT opens the program's own 1099-INT window; its routing number opens the
// client's editor with the request for that field.
TEST_F(QuillaryProgramTest, TheInterestWindowEditsTheRoutingNumber)
{
    std::unique_ptr<QuillaryProgram> program = startWelcomed();
    // The routing number is set through fill, before the row is posted.
    addClient(*program, "BANK", "FIRST BANK",
              [](Table& client) { client.fieldByName("RTN").setAsString("071000013"); });
    TqyLocateClient& clients = *program->windows().locateClient;
    clients.registerTable().refresh();
    clients.registerTable().setIndexName("CLIENT");
    ASSERT_TRUE(clients.registerTable().findKey({QStringLiteral("BANK")}));
    clients.UpdateActions();
    clients.SelectExecute();
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("IMPORTANT - PLEASE READ", "Selected Returns - 1099-INT", IDOK);
        program->mainWindow().menuAction("muMainForms1099INTClick")->trigger();
    }
    // The type has no window class: the family's window shows its traits.
    ASSERT_NE(nullptr, qobject_cast<T1099Window*>(TTaxChild::Instance(ftINT)));
    ASSERT_EQ(QList<int>{ftINT}, openForms(*program));
    EXPECT_EQ(QStringLiteral("071000013"),
              TTaxChild::Instance(ftINT)->findChild<QLabel*>("dbtextClientRTN")->text());
    QString focused;
    {
        ScopedDialogHook editor("TqyClient", [&](QDialog& dialog) {
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            return int(QDialog::Rejected);
        });
        // A click on the routing-number label opens the editor. The hook notes which widget has
        // focus there and then rejects.
        QTest::mouseClick(TTaxChild::Instance(ftINT)->findChild<QLabel*>("dbtextClientRTN"),
                          Qt::LeftButton);
        EXPECT_EQ(1, editor.calls());
    }
    EXPECT_EQ(QStringLiteral("edRTN"), focused);
    // Once the editor has taken the request, asking again returns false.
    EXPECT_FALSE(program->mainWindow().TakeShowClientRTN()) << "the request was taken";
    exit(*program);
    // Destroying the program must also clear the form's window instance.
    program.reset();
    EXPECT_EQ(nullptr, TTaxChild::Instance(ftINT)) << "the window is gone with the program";
}

// The Forms pop-up's "Active Forms..." lists the active client's returns; Open on 1099-INT
// opens the program's 1099-INT window.
TEST_F(QuillaryProgramTest, TheActiveFormsListOpensThePickedWindow)
{
    std::unique_ptr<QuillaryProgram> program = startWelcomed();
    TQYDM& dm = program->dataModule();
    addClient(*program, "BANK", "FIRST BANK");
    // Makes the client's 1099-INT table and posts one blank return, so the active-forms list has a
    // 1099-INT entry.
    ASSERT_TRUE(dm.EnsureFormTable("T006", "BANK"));
    Table interest(dm.CurrentYear(), "T006BANK");
    interest.open();
    interest.append();
    interest.post();
    TqyLocateClient& clients = *program->windows().locateClient;
    clients.registerTable().refresh();
    clients.registerTable().setIndexName("CLIENT");
    ASSERT_TRUE(clients.registerTable().findKey({QStringLiteral("BANK")}));
    clients.UpdateActions();
    clients.SelectExecute();
    QStringList listed;
    {
        // The hook lists the rows, picks the first and clicks Select, then returns Rejected. The
        // form still has to open, so opening follows from the button and not from the dialog's
        // result.
        ScopedDialogHook list("TfmActiveForms", [&listed](QDialog& dialog) {
            auto& forms = static_cast<TfmActiveForms&>(dialog);
            for (int row = 0; row < forms.listForms()->topLevelItemCount(); ++row)
                listed << forms.listForms()->topLevelItem(row)->text(0);
            forms.listFormsClick(0);
            forms.bSelectForm()->click();
            return int(QDialog::Rejected);
        });
        ScriptedPrompter prompts;
        QMenu* popup = program->mainWindow().formsPopup();
        ASSERT_EQ(QStringLiteral("Active Forms..."), popup->actions().first()->text());
        popup->actions().first()->trigger();
        EXPECT_EQ(1, list.calls());
    }
    EXPECT_EQ(QStringList{"1099-INT"}, listed);
    EXPECT_EQ(QList<int>{ftINT}, openForms(*program));
    EXPECT_FALSE(clients.isVisible()) << "client management steps aside for the form";
    exit(*program);
}

// Last year's returns of every type that has a roll forward come in from the 2009 database that
// Help > Locate Prior Year Database names: the recipient block and the lasting fields always,
// the yearly ones unless the year starts afresh, the CFSP code where the type has one, never
// the marks of printing or correction; the dialog opens with the type's own default.
TEST_F(QuillaryProgramTest, EveryTypeRollsForwardFromTheLocatedPriorYear)
{
    // The recipient block that every information-return case here copies in full.
    const QString recipient = "TINType,TIN,Name1,Name2,NameControl,Street,Street2,Street3,"
                              "Foreign,Apartment,City,State,Zip,ZipExt,DeliveryPoint";
    // freshByDefault is the zeroNumerics value the roll-forward dialog must open with; cfsp says
    // whether CFSP is carried. Fields of the definition named in neither list must come over
    // changed.
    struct Case
    {
        const char* name;
        const char* command;
        const char* tableCode;
        bool freshByDefault;
        bool cfsp;
        QString always; // besides the recipient block of an information return
        QString yearly;
    };
    const Case cases[] = {
        {"1099-MISC", "muMainForms1099MISCClick", "T00A", false, true,
         recipient + ",Account,SecondTINNotice",
         "Rents,Royalties,Other,Federal,Fishing,Medical,Nonemployee,Substitute,"
         "DirectSalesIndicator,CropInsurance,ExcessGoldenParachute,AttorneyFees,Box15a,Box15b,"
         "State1,State1Income,State1IncomeTax,State2,State2Income,State2IncomeTax"},
        {"1099-G", "muMainForms1099GClick", "T00F", true, true, recipient + ",Account",
         "Box1,Box2,Box3,Box4,Box5,Box6,Box7,Box8,Box9"},
        {"1099-H", "muMainForms1099HClick", "T00J", true, false, recipient,
         "HCTCAdvance,Months,Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec"},
        {"1099-INT", "muMainForms1099INTClick", "T006", true, true,
         recipient + ",Account,SecondTINNotice",
         "InterestIncome,Early,InterestOnBonds,Federal,Investment,ForeignTax,ForeignCountry,"
         "TaxExempt,PrivateActivity"},
        {"1099-LTC", "muMainForms1099LTCClick", "T00T", true, false,
         recipient + ",Account,Qualified,InsTIN,InsName1,InsName2,InsStreet,InsStreet2,"
                     "InsStreet3,InsCity,InsState,InsZip,PerDiem,Reimbursed,Chronic,Terminal,"
                     "Certified",
         "Box1,Box2"},
        {"1099-A", "muMainForms1099AClick", "T004", false, false, recipient + ",Account",
         "Acquired,Responsible,Balance,FairMarket,Description1,Description2"},
        {"1099-C", "muMainForms1099CClick", "T005", false, false, recipient + ",Account",
         "Canceled,Bankrupt,Amount,Interest,FairMarket,Description1,Description2,Description3,"
         "Liable"},
        {"1099-CAP", "muMainForms1099CAPClick", "T00P", false, false, recipient + ",Account",
         "TransactionDate,Receipts,Shares,Classes"},
        {"W-2", "muMainFormsW2Click", "T0W2", true, false,
         "Control,TINType,TIN,FirstName,MiddleInitial,LastName,Suffix,Street,Street2,City,State,"
         "Zip,ZipExt,DeliveryPoint,Foreign,ForeignState,ForeignPostalCode,CountryCode,"
         "StatutoryEmployee,State1,Local1,Local1Type,State2,Local2,Local2Type",
         "Wages,Federal,SSWages,SSTax,MDWages,MDTax,SSTips,AllTips,AdvEIC,DepCare,Nonqual,"
         "NonqualNot457,B12Amt1,B12Amt2,B12Amt3,B12Amt4,B12Code1,B12Code2,B12Code3,B12Code4,"
         "B14Line1,B14Line2,B14Line3,RetirementPlan,ThirdPartySickPay,State1Wages,State1Tax,"
         "Local1Wages,Local1Tax,State2Wages,State2Tax,Local2Wages,Local2Tax"},
    };
    // Stamps and ids that every new return gets of its own.
    const QStringList ownOfEachReturn{"Id",         "Counter",    "CreateDate", "CreateUser",
                                      "UpdateDate", "UpdateUser", "BulkTinId",  "Void"};

    // Last year's database, made from this year's table definitions: one return of each type
    // whose every field differs from what a new return starts with.
    const QString priorFile = QDir(env.path("prior")).filePath("QY2009.ABS");
    QDir().mkpath(env.path("prior"));
    // Maps each case name to its field values as strings, read back after post.
    std::map<std::string, QMap<QString, QString>> last;
    {
        Database prior;
        DatabaseOptions options;
        options.createIfMissing = true;
        prior.open(priorFile, options);
        for (const Case& c : cases) {
            const TableDef def = ReturnTableDefinitionOf(c.tableCode)("ROLL");
            prior.createTable(def);
            Table row(prior, def.name);
            row.open();
            row.append();
            // n numbers the fields from 1 so that values differ from field to field. For the fifth
            // field: text "R05", money 10.05, integer 5, date 2009-03-06. Booleans are true except
            // Summary, Mag and Void, which are set false. Other field types stay unset.
            int n = 0;
            for (const FieldDef& field : def.fields) {
                Field& f = row.fieldByName(field.name);
                ++n;
                switch (field.type) {
                case FieldType::Text:
                    f.setAsString(QStringLiteral("R%1").arg(n, 2, 10, QLatin1Char('0')));
                    break;
                case FieldType::Boolean:
                    f.setAsBool(!QStringList{"Summary", "Mag", "Void"}.contains(field.name));
                    break;
                case FieldType::Currency:
                    f.setAsMoney(Money::fromCents(1000 + n));
                    break;
                case FieldType::Integer:
                case FieldType::SmallInt:
                    f.setAsInteger(n);
                    break;
                case FieldType::Date:
                    f.setAsDate(QDate(2009, 3, n % 28 + 1));
                    break;
                default:
                    break;
                }
            }
            // Id and CFSP are set after the loop and override the numbered values; CFSP only where
            // the type has that field.
            row.fieldByName("Id").setAsString("ROLL");
            if (Field* cfsp = row.findField("CFSP"))
                cfsp->setAsString("AL"); // a state of the combined program
            row.post();
            for (const FieldDef& field : def.fields)
                last[c.name][field.name] = row.fieldByName(field.name).asString();
        }
    }

    std::unique_ptr<QuillaryProgram> program = startWelcomed();
    selectNewClient(*program, "ROLL", "ROLLING CO");
    TQYDM& dm = program->dataModule();
    {
        // The open dialog is pointed at the prior file and accepted. Then both confirmations get
        // Yes, and the success balloon's title is checked.
        ScopedDialogHook open("TTopMostOpenDialog", [&](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(priorFile);
            return int(QDialog::Accepted);
        });
        ScriptedPrompter prompts;
        prompts.expectContaining("Confirm", "Quillary will use 2009 database", IDYES);
        prompts.expectContaining("Confirm", "Do you want to verify connectivity", IDYES);
        program->mainWindow().menuAction("muMainHelpLocatePriorYearClick")->trigger();
        ASSERT_EQ(QStringLiteral("Successful Connection"),
                  program->mainWindow().lastBalloonTitle());
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            ScriptedPrompter prompts;
            prompts.expectContaining("IMPORTANT - PLEASE READ", "Selected Client ID - ROLL", IDOK);
            program->mainWindow().menuAction(c.command)->trigger();
        }
        auto* window = qobject_cast<TReturnEntryWindow*>(
            program->mainWindow().taxFormWindows().last()->widget());
        ASSERT_TRUE(window);
        // Each type is rolled forward twice, first afresh and then with amounts. Both runs must
        // report one record imported.
        for (bool fresh : {true, false}) {
            ScopedDialogHook dialog("TqyRollForwardDlg", [&](QDialog& d) {
                auto& roll = static_cast<TqyRollForwardDlg&>(d);
                // Checks the dialog's own default before the test overrides it.
                EXPECT_EQ(c.freshByDefault, roll.Options().zeroNumerics);
                TRollForwardOptions options = roll.Options();
                options.zeroNumerics = fresh;
                roll.SetOptions(options);
                return int(QDialog::Accepted);
            });
            ScriptedPrompter prompts;
            prompts.expectContaining("", "Total records imported = 1", IDOK);
            window->MenuItem("muMainFileImportRollForward")->trigger();
            EXPECT_TRUE(prompts.allAnswered());
        }
        Table rolled(dm.CurrentYear(), QLatin1String(c.tableCode) + "ROLL");
        rolled.setIndexName("IX_DEFAULT");
        rolled.open();
        // Two rows, taken in IX_DEFAULT order: the first is checked as the fresh import, the
        // second as the one with amounts.
        ASSERT_EQ(2, rolled.recordCount());
        const QMap<QString, QString>& source = last[c.name];
        for (bool fresh : {true, false}) {
            SCOPED_TRACE(fresh ? "afresh" : "with last year's amounts");
            // The expected carried set is the always list, plus the yearly list unless the run is
            // afresh, plus CFSP for types that have it. Every other field except the per-return
            // stamps must differ. For example, 1099-G afresh must not bring Box1 over.
            QStringList copied = c.always.split(',');
            if (!fresh)
                copied += c.yearly.split(',');
            if (c.cfsp)
                copied << "CFSP";
            for (auto it = source.begin(); it != source.end(); ++it) {
                if (ownOfEachReturn.contains(it.key()))
                    continue;
                const QString value = rolled.fieldByName(it.key()).asString();
                if (copied.contains(it.key()))
                    EXPECT_EQ(it.value(), value) << it.key();
                else
                    EXPECT_NE(it.value(), value) << it.key() << " is not carried";
            }
            rolled.next();
        }
    }
}

// Help > CFSP/FIPS Codes and Country Codes show and hide the two code windows; the state window
// comes back where and as it was left.
TEST_F(QuillaryProgramTest, CodeWindowsOfTheHelpMenu)
{
    // letter is the key typed into the grid. The row it selects must have, in column nameColumn, a
    // name starting with nameAtLetter.
    struct Case
    {
        const char* name;
        const char* command;
        const char* caption;
        Qt::Key letter;
        int nameColumn;
        const char* nameAtLetter;
    };
    const Case cases[] = {
        {"state codes", "muMainHelpCFSPClick", "CFSP/FIPS State Codes (2010)", Qt::Key_N, 1, "N"},
        {"country codes", "muMainHelpCountryCodesClick", "FIPS 10-4 Country Codes (2010)",
         Qt::Key_S, 0, "S"},
    };
    {
        std::unique_ptr<QuillaryProgram> program = startWelcomed();
        const AppWindows& windows = program->windows();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            TCodeListWindow* window = QString(c.command) == "muMainHelpCFSPClick"
                                          ? static_cast<TCodeListWindow*>(windows.stateInformation)
                                          : windows.countryCodes;
            ASSERT_TRUE(window);
            EXPECT_FALSE(window->isVisible());
            QAction* item = program->mainWindow().menuAction(c.command);
            item->trigger();
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(QString(c.caption), window->windowTitle());
            QAbstractItemModel* rows = window->grid()->model();
            ASSERT_GT(rows->rowCount(), 10);
            // Typing a letter must select exactly one row, and that row's name must start with the
            // letter.
            QTest::keyClick(window->grid(), c.letter);
            const QModelIndexList selected = window->grid()->selectionModel()->selectedRows();
            ASSERT_EQ(1, selected.size());
            const int current = selected.first().row();
            EXPECT_TRUE(
                rows->index(current, c.nameColumn).data().toString().startsWith(c.nameAtLetter))
                << rows->index(current, c.nameColumn).data().toString();
            // aboutToShow is emitted by hand so the menu refreshes its check marks without being
            // opened.
            Q_EMIT program->mainWindow().helpMenu()->aboutToShow();
            EXPECT_TRUE(item->isChecked());
            item->trigger();
            EXPECT_FALSE(window->isVisible());
            Q_EMIT program->mainWindow().helpMenu()->aboutToShow();
            EXPECT_FALSE(item->isChecked());
        }
        // The state window is left shown and moved to (50, 60); the next start must restore both
        // its visibility and its position, while country codes stays hidden.
        program->mainWindow().menuAction("muMainHelpCFSPClick")->trigger();
        windows.stateInformation->move(50, 60);
        exit(*program);
    }
    auto again = start();
    EXPECT_TRUE(again->windows().stateInformation->isVisible());
    EXPECT_EQ(QPoint(50, 60), again->windows().stateInformation->pos());
    EXPECT_FALSE(again->windows().countryCodes->isVisible());
    exit(*again);
}

} // namespace

namespace {

// Backup and restore close the year databases and open them again: the code windows read their
// lists again, whether shown then or afterwards.
TEST_F(QuillaryProgramTest, CodeWindowsKeepTheirListsAcrossABackup)
{
    std::unique_ptr<QuillaryProgram> program = startWelcomed();
    TqyMain& main = program->mainWindow();
    const AppWindows& windows = program->windows();
    // The state window stays shown while the backup closes and reopens the databases.
    main.menuAction("muMainHelpCFSPClick")->trigger(); // shown while the backup runs
    ASSERT_TRUE(main.isVisible());
    {
        // The window hides the main window while it shows, and the command shows it again.
        ScopedDialogHook backup("TqyBackup", [&main](QDialog& dialog) {
            // The hook shows the backup window to check that the main window hides while it is up.
            dialog.show();
            EXPECT_FALSE(main.isVisible());
            dialog.hide();
            return int(QDialog::Rejected);
        });
        // After the backup, client management comes back and shows its notice for the empty
        // register.
        ScriptedPrompter prompts; // client management comes back, to an empty register
        prompts.expectContaining("Information", "IMPORTANT (PLEASE READ)", IDOK);
        main.menuAction("muMainModuleBackupClick")->trigger();
        EXPECT_EQ(1, backup.calls());
    }
    EXPECT_TRUE(main.isVisible());
    // Both lists are full again after the reopen: the state window's, which was shown during the
    // backup, and the country window's, which is shown only afterwards.
    EXPECT_GT(windows.stateInformation->grid()->model()->rowCount(), 50);
    main.menuAction("muMainHelpCountryCodesClick")->trigger();
    ASSERT_TRUE(windows.countryCodes->isVisible());
    EXPECT_GT(windows.countryCodes->grid()->model()->rowCount(), 200);
    EXPECT_EQ(QString("Afghanistan"),
              windows.countryCodes->grid()->model()->index(0, 0).data().toString());
    exit(*program);
}

TEST_F(QuillaryProgramTest, GlobalNotesAreKeptInTheTransmittersRow)
{
    std::unique_ptr<QuillaryProgram> program = startWelcomed();
    bool first = true;
    for (const char* note : {"Call the payroll office in January.", "Second note."}) {
        // Client management follows the notes while no form is open; its notice shows once.
        ScriptedPrompter prompts;
        // The register notice is expected only in the first round.
        if (first)
            prompts.expectContaining("", "roll forward the 2009 client register", IDOK);
        first = false;
        // The hook enters the note and clicks OK, then returns the dialog's result as OK left it.
        ScopedDialogHook notes("TMemodg", [note](QDialog& dialog) {
            auto& memo = static_cast<TMemodg&>(dialog);
            EXPECT_EQ(QStringLiteral("Global Notes"), memo.windowTitle());
            memo.memo()->setPlainText(QString::fromLatin1(note));
            memo.okButton()->click();
            return dialog.result();
        });
        program->mainWindow().menuAction("muMainModuleTransmitterNotesClick")->trigger();
        EXPECT_EQ(1, notes.calls());
        Table& transmitter = program->dataModule().Transmitter;
        // After each round the Transmitter table is back in Browse with a single row, holding the
        // latest note. The second note replaces the first rather than adding a row.
        EXPECT_EQ(TableState::Browse, transmitter.state());
        EXPECT_EQ(1, transmitter.recordCount());
        EXPECT_EQ(QString::fromLatin1(note), transmitter.fieldByName("Notes").asString());
    }
    exit(*program);
}

} // namespace

namespace {

// Module > Backup/Restore is offered only while no entry window is open, since a restore
// replaces the files that the windows show.
TEST_F(QuillaryProgramTest, BackupRestoreWaitsUntilEveryEntryWindowIsClosed)
{
    std::unique_ptr<QuillaryProgram> program = startWelcomed();
    selectNewClient(*program, "ACME", "ACME WIDGETS");
    TqyMain& main = program->mainWindow();
    auto* module = main.findChild<QMenu*>("muMainModule");
    ASSERT_TRUE(module);
    QAction* backup = main.menuAction("muMainModuleBackupClick");
    ASSERT_TRUE(backup);
    // aboutToShow is emitted so the menu recomputes the action's state. The lambda returns whether
    // the action is enabled and its hint text.
    const auto offered = [&] {
        Q_EMIT module->aboutToShow();
        return std::pair{backup->isEnabled(), backup->property("hint").toString()};
    };
    EXPECT_EQ(std::pair(true, QStringLiteral("Backup/Restore Utility")), offered());
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("IMPORTANT - PLEASE READ", "Selected Client ID - ACME", IDOK);
        main.menuAction("muMainForms1099MISCClick")->trigger();
    }
    ASSERT_EQ(QList<int>{ftMISC}, openForms(*program));
    EXPECT_EQ(std::pair(false, QString()), offered());
    {
        ScriptedPrompter prompts;
        // Closing the form's window runs with a prompter that expects nothing.
        main.taxFormWindows().first()->close();
    }
    EXPECT_TRUE(openForms(*program).isEmpty());
    EXPECT_EQ(std::pair(true, QStringLiteral("Backup/Restore Utility")), offered());
    exit(*program);
}

} // namespace

namespace {

// A data folder that another user's restore left half restored is not opened at start, and
// Module > Backup/Restore still opens, so that a restore asked meanwhile is refused with the
// words of the start.
TEST_F(QuillaryProgramTest, AHalfRestoredFolderIsNotOpenedAndTheBackupWindowStillOpens)
{
    // Setting another owner with chown needs the superuser, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to leave a journal of another user's";
    QString folder;
    {
        std::unique_ptr<QuillaryProgram> program = startWelcomed();
        folder = QFileInfo(ctx().CurrentDatabaseFile).absolutePath();
        exit(*program);
    }
    const QString journal = folder + "/.qyrestore.journal";
    // The journal is given owner and group 65534 and mode 0700. The expected message names that
    // owner as nobody.
    WriteFileBytes(journal, "another user's journal, between its renames");
    ASSERT_EQ(0, ::chown(QFile::encodeName(journal).constData(), 65534, 65534));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(journal).constData(), 0700));
    const QString words = "A restore of the data folder " + QDir::toNativeSeparators(folder) +
                          " was cut short by nobody between its renames";
    std::unique_ptr<QuillaryProgram> program;
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("QY2010 Database Connection Error", words, IDOK);
        // The start shows the connection error and leaves the data module unconnected, yet the
        // program still starts.
        program = start();
    }
    EXPECT_FALSE(program->dataModule().isConnected());
    {
        ScopedDialogHook backup("TqyBackup", [](QDialog& dialog) {
            dialog.show();
            dialog.hide();
            return int(QDialog::Rejected);
        });
        // Backup/Restore opens even without a database. When it closes, the same error is shown
        // again.
        ScriptedPrompter prompts; // the folder is still half restored when the window closes
        prompts.expectContaining("QY2010 Database Connection Error", words, IDOK);
        program->mainWindow().menuAction("muMainModuleBackupClick")->trigger();
        EXPECT_EQ(1, backup.calls());
    }
    // The main window comes back though the database does not.
    EXPECT_TRUE(program->mainWindow().isVisible());
    // The journal must come through the start and the backup window unchanged; the test removes it
    // itself.
    EXPECT_EQ("another user's journal, between its renames", FileBytes(journal));
    QFile::remove(journal);
}

} // namespace

namespace {

// With client management kept on top (as the last run left it), the boxes and dialogs that the
// main window opens come up above it, top-most themselves, as the active window that takes the
// user's clicks; none of them hides behind it while it holds the program.
TEST_F(QuillaryProgramTest, TheMainWindowsBoxesComeUpAboveClientManagementKeptOnTop)
{
    // Written before start, so client management starts kept on top.
    Registry("QUILLARY").writeBool("LocateClient", "StayOnTop", true);
    std::unique_ptr<QuillaryProgram> program = startWelcomed();
    selectNewClient(*program, "ACME", "ACME WIDGETS");
    TqyMain& main = program->mainWindow();
    TqyLocateClient& clients = *program->windows().locateClient;
    main.menuAction("muMainModuleClientManagementClick")->trigger();
    ASSERT_TRUE(clients.isVisible());
    ASSERT_TRUE(clients.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    struct Case
    {
        const char* name;
        const char* command;
        const char* dialog;
    };
    const Case cases[] = {
        {"Exit's question", "muMainModuleExitClick", "QMessageBox"},
        {"Module > Logged Users", "muMainModuleLoggedUsersClick", "TfmLoggedUsers"},
        {"Module > Transmitter", "muMainModuleTransmitterClick", "TfmTransmitterInformation"},
    };
    // Swaps in the desktop prompter so a real QMessageBox comes up for the exit question; the
    // scripted prompter is put back after the loop.
    Prompter* const scripted = setPrompter(&DesktopPrompter());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The user goes to the main window's menu; client management stays where it is.
        main.activateWindow();
        QApplication::setActiveWindow(&main);
        QString shown;
        bool onTop = false;
        bool active = false;
        // Records the class of the dialog that came up, whether it was on top and whether it
        // became active. It answers No to a message box and rejects any other dialog.
        ModalLoopScript script([&](QDialog& front) {
            shown = QString::fromLatin1(front.metaObject()->className());
            onTop = front.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            active = QTest::qWaitForWindowActive(&front);
            if (auto* box = qobject_cast<QMessageBox*>(&front))
                box->button(QMessageBox::No)->click();
            else
                front.reject();
            return true;
        });
        main.menuAction(c.command)->trigger();
        EXPECT_EQ(QString::fromLatin1(c.dialog), shown);
        EXPECT_TRUE(onTop);
        EXPECT_TRUE(active);
        EXPECT_TRUE(clients.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    setPrompter(scripted);
    EXPECT_TRUE(main.isVisible()) << "No to the exit's question keeps the program";
    exit(*program);
}

} // namespace

namespace {

// What became of the report previews of a run: how often a preview was made a window of its
// own on the screen, hidden, and with what owner and look it came up first.
class PreviewWindows : public QObject
{
public:
    // Watches every object in the application but acts only on TrptPreview widgets. It never
    // consumes an event.
    PreviewWindows() { qApp->installEventFilter(this); }
    ~PreviewWindows() override { qApp->removeEventFilter(this); }

    int made = 0;
    int shown = 0;
    int hidden = 0;
    QPointer<QWidget> ownerAtShow;
    bool onTopAtShow = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* preview = qobject_cast<TrptPreview*>(watched);
        if (!preview)
            return false;
        switch (event->type()) {
        case QEvent::WinIdChange:
            // Counted only when the new id is nonzero, that is, when a native window has been
            // made.
            made += preview->internalWinId() != 0;
            break;
        case QEvent::Show:
            // Owner and on-top flag are taken at the first show only.
            if (shown++ == 0) {
                ownerAtShow = preview->parentWidget();
                onTopAtShow = preview->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            }
            break;
        case QEvent::Hide:
            ++hidden;
            break;
        default:
            break;
        }
        return false;
    }
};

// With client management kept on top and after a per-form backup's progress window, the W-2
// window's Control Report with "Preview" comes up as one window, made and shown once, in front
// of client management and owned by the W-2 window that ran the report; Exit ends it, the
// window is usable again and the program closes.
TEST_F(QuillaryProgramTest, TheControlReportPreviewIsMadeOnceInFrontOfClientManagementKeptOnTop)
{
    Registry("QUILLARY").writeBool("LocateClient", "StayOnTop", true);
    std::unique_ptr<QuillaryProgram> program = startWelcomed();
    selectNewClient(*program, "ACME", "ACME WIDGETS");
    TqyMain& main = program->mainWindow();
    TqyLocateClient& clients = *program->windows().locateClient;
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("IMPORTANT - PLEASE READ", "Selected Client ID - ACME", IDOK);
        main.menuAction("muMainFormsW2Click")->trigger();
    }
    auto* w2 = qobject_cast<TReturnEntryWindow*>(TTaxChild::Instance(ftW2));
    ASSERT_TRUE(w2);
    Table& returns = w2->txForm();
    returns.append();
    // One posted W-2 return with a full address and wages of 1,234.50, so the control report has a
    // row to show.
    for (const auto& [field, value] : {std::pair{"TINType", "SSN"},
                                       {"TIN", "111223333"},
                                       {"FirstName", "JOHN"},
                                       {"LastName", "ALPHA"},
                                       {"Street", "12 OAK AVE"},
                                       {"City", "AKRON"},
                                       {"State", "OH"},
                                       {"Zip", "44308"}})
        returns.fieldByName(field).setAsString(value);
    returns.fieldByName("Wages").setAsMoney(Money::fromCents(123450));
    returns.post();

    main.menuAction("muMainModuleClientManagementClick")->trigger();
    ASSERT_TRUE(clients.isVisible());
    ASSERT_TRUE(clients.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // File > Backup: the progress window comes and goes.
    const QString folder = env.path("backups");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        ScriptedPrompter prompts;
        // The backup asks to create a file whose name is made from the client and form, then
        // reports success. The file dialog hook points it at the backups folder.
        prompts.expectContaining("Create Client Backup File", "QY2010_ACME_W2.0W2", IDYES);
        prompts.expectContaining("", "Client backup file successfully created!", IDOK);
        ScopedDialogHook pick("QFileDialog", [&folder](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).setDirectory(folder);
            return int(QDialog::Accepted);
        });
        QApplication::setActiveWindow(&main);
        w2->MenuItem("muMainFileBackup")->trigger();
        EXPECT_TRUE(prompts.allAnswered());
    }
    ASSERT_TRUE(QFile::exists(QDir(folder).filePath("QY2010_ACME_W2.0W2")));

    // File > Control Report, "Preview"; the user looks at the preview and clicks Exit.
    PreviewWindows previews;
    bool exposed = false;
    bool active = false;
    // Polls every 20 ms while the report runs. Once a shown preview has finished generating, it
    // records whether the preview is exposed and active, then clicks its Exit button.
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<TrptPreview*>(window);
            if (!preview || !preview->isVisible() || preview->Generating())
                continue;
            exposed = preview->windowHandle() && preview->windowHandle()->isExposed();
            active = QApplication::activeWindow() == preview;
            QTest::mouseClick(preview->bCancel, Qt::LeftButton);
        }
    });
    look.start();
    // Answers the destination dialog with Preview and OK. Any other dialog fails the test and is
    // rejected.
    ModalLoopScript script([](QDialog& front) {
        auto* destination = qobject_cast<TfmControlReportDlg*>(&front);
        if (!destination) {
            ADD_FAILURE() << front.metaObject()->className() << " came up";
            front.reject();
            return true;
        }
        QTest::mouseClick(destination->rbPreview, Qt::LeftButton);
        QTest::mouseClick(destination->bOK, Qt::LeftButton);
        return true;
    });
    QApplication::setActiveWindow(&main);
    w2->MenuItem("muMainFilePrintControl")->trigger();
    // The timer stops only after trigger returns, that is, once the preview has closed.
    look.stop();

    EXPECT_EQ(1, previews.shown);
    EXPECT_EQ(1, previews.made) << "one window, made once";
    EXPECT_EQ(1, previews.hidden) << "hidden only when Exit closed it";
    EXPECT_EQ(w2, previews.ownerAtShow.data()) << "owned by the window that ran the report";
    EXPECT_TRUE(previews.onTopAtShow) << "in front of client management kept on top";
    EXPECT_TRUE(exposed);
    EXPECT_TRUE(active);
    // After the preview the toolbar must be enabled again and the W-2 window no longer marked as
    // printing.
    EXPECT_TRUE(main.toolbarEnabled());
    EXPECT_FALSE(w2->isActive(TTaxChild::Activity::Printing));
    exit(*program);
    EXPECT_FALSE(main.isVisible()) << "the program closes";
}

} // namespace
