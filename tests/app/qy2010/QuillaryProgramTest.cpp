#include "app/qy2010/QuillaryProgram.h"

#include "clients/ClientEditorDialog.h"
#include "clients/ClientRegisterDialog.h"
#include "common/DialogRunner.h"
#include "controls/NotesDialog.h"
#include "core/AppContext.h"
#include "core/FormTypeTable.h"
#include "datastore/DataModule.h"
#include "datastore/ui/ActiveFormsDialog.h"
#include "shell/CodeListWindow.h"
#include "shell/MainWindow.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "taxform/1099/Form1099IntWindow.h"
#include "taxform/1099/Form1099Window.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

const QString kWelcome =
    QStringLiteral("Welcome to \r\n\r\nQUILLARY - Tax Form Preparation for 2010\r\n\r\n"
                   "User manuals are available in PDF format on the \"Help\" menu.");

// The program as it starts, runs and ends, on a fresh program folder; each start is a new run.
class QuillaryProgramTest : public QyTest
{
protected:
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

    static void exit(QuillaryProgram& program)
    {
        ScriptedPrompter prompts;
        prompts.expect("Confirm", "Okay to exit Quillary?", {IDYES, IDNO}, IDYES);
        prompts.expect("Confirm",
                       "BACKUP REMINDER!\r\n\r\nDo you want to backup your 2010 database?",
                       {IDYES, IDNO}, IDNO);
        EXPECT_TRUE(program.mainWindow().close());
    }

    static QList<int> openForms(QuillaryProgram& program)
    {
        QList<int> forms;
        for (QMdiSubWindow* window : program.mainWindow().taxFormWindows())
            forms << window->widget()->property("Tag").toInt();
        return forms;
    }
};

TEST_F(QuillaryProgramTest, TheLastFormOfTheLastRunComesBack)
{
    {
        std::unique_ptr<QuillaryProgram> program;
        {
            ScriptedPrompter prompts;
            prompts.expect("Information", kWelcome, {IDOK}, IDOK);
            program = start();
        }
        TQYDM& dm = program->dataModule();
        dm.Client.append();
        dm.Client.fieldByName("Id").setAsString("ACME");
        dm.Client.fieldByName("Name1").setAsString("ACME WIDGETS");
        dm.Client.fieldByName("TaxYear").setAsString("2010");
        dm.Client.post();
        TqyLocateClient& clients = *program->windows().locateClient;
        clients.registerTable().refresh();
        clients.registerTable().setIndexName("CLIENT");
        ASSERT_TRUE(clients.registerTable().findKey({QStringLiteral("ACME")}));
        clients.UpdateActions();
        clients.SelectExecute();
        ASSERT_EQ(QStringLiteral("ACME"), ctx().CurrentClientId);

        QAction* misc = program->mainWindow().menuAction("muMainForms1099MISCClick");
        ASSERT_TRUE(misc);
        {
            ScriptedPrompter prompts;
            prompts.expectContaining("IMPORTANT - PLEASE READ", "Selected Client ID - ACME", IDOK);
            misc->trigger();
        }
        ASSERT_EQ(QList<int>{ftMISC}, openForms(*program));

        // File > Customize of the entry window opens the client editor on its Customize page.
        int page = -1;
        {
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
        ScriptedPrompter prompts;
        prompts.expectContaining("IMPORTANT - PLEASE READ", "Selected Client ID - ACME", IDOK);
        again = start();
    }
    EXPECT_EQ(QStringLiteral("ACME"), ctx().CurrentClientId);
    EXPECT_EQ(QList<int>{ftMISC}, openForms(*again)) << "the last form opens again";
    exit(*again);
}

// Forms > 1099-INT opens the program's own 1099-INT window; its routing number opens the
// client's editor with the request for that field.
TEST_F(QuillaryProgramTest, TheInterestWindowEditsTheRoutingNumber)
{
    std::unique_ptr<QuillaryProgram> program;
    {
        ScriptedPrompter prompts;
        prompts.expect("Information", kWelcome, {IDOK}, IDOK);
        program = start();
    }
    TQYDM& dm = program->dataModule();
    dm.Client.append();
    dm.Client.fieldByName("Id").setAsString("BANK");
    dm.Client.fieldByName("Name1").setAsString("FIRST BANK");
    dm.Client.fieldByName("TaxYear").setAsString("2010");
    dm.Client.fieldByName("RTN").setAsString("071000013");
    dm.Client.post();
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
    ASSERT_NE(nullptr, qyINT);
    ASSERT_EQ(QList<int>{ftINT}, openForms(*program));
    EXPECT_EQ(QStringLiteral("071000013"), qyINT->ClientRtnLabel()->text());
    QString focused;
    {
        ScopedDialogHook editor("TqyClient", [&](QDialog& dialog) {
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(qyINT->ClientRtnLabel(), Qt::LeftButton);
        EXPECT_EQ(1, editor.calls());
    }
    EXPECT_EQ(QStringLiteral("edRTN"), focused);
    EXPECT_FALSE(program->mainWindow().TakeShowClientRTN()) << "the request was taken";
    exit(*program);
    program.reset();
    EXPECT_EQ(nullptr, qyINT) << "the window is gone with the program";
}

// The Forms pop-up's "Active Forms..." lists the active client's returns; Open on 1099-INT
// opens the program's 1099-INT window.
TEST_F(QuillaryProgramTest, TheActiveFormsListOpensThePickedWindow)
{
    std::unique_ptr<QuillaryProgram> program;
    {
        ScriptedPrompter prompts;
        prompts.expect("Information", kWelcome, {IDOK}, IDOK);
        program = start();
    }
    TQYDM& dm = program->dataModule();
    dm.Client.append();
    dm.Client.fieldByName("Id").setAsString("BANK");
    dm.Client.fieldByName("Name1").setAsString("FIRST BANK");
    dm.Client.fieldByName("TaxYear").setAsString("2010");
    dm.Client.post();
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

// Help > CFSP/FIPS Codes and Country Codes show and hide the two code windows; the state window
// comes back where and as it was left.
TEST_F(QuillaryProgramTest, CodeWindowsOfTheHelpMenu)
{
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
        std::unique_ptr<QuillaryProgram> program;
        {
            ScriptedPrompter prompts;
            prompts.expect("Information", kWelcome, {IDOK}, IDOK);
            program = start();
        }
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
            QTest::keyClick(window->grid(), c.letter);
            const QModelIndexList selected = window->grid()->selectionModel()->selectedRows();
            ASSERT_EQ(1, selected.size());
            const int current = selected.first().row();
            EXPECT_TRUE(
                rows->index(current, c.nameColumn).data().toString().startsWith(c.nameAtLetter))
                << rows->index(current, c.nameColumn).data().toString();
            Q_EMIT program->mainWindow().helpMenu()->aboutToShow();
            EXPECT_TRUE(item->isChecked());
            item->trigger();
            EXPECT_FALSE(window->isVisible());
            Q_EMIT program->mainWindow().helpMenu()->aboutToShow();
            EXPECT_FALSE(item->isChecked());
        }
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
    std::unique_ptr<QuillaryProgram> program;
    {
        ScriptedPrompter prompts;
        prompts.expect("Information", kWelcome, {IDOK}, IDOK);
        program = start();
    }
    TqyMain& main = program->mainWindow();
    const AppWindows& windows = program->windows();
    main.menuAction("muMainHelpCFSPClick")->trigger(); // shown while the backup runs
    {
        ScopedDialogHook backup("TqyBackup", [](QDialog&) { return int(QDialog::Rejected); });
        ScriptedPrompter prompts; // client management comes back, to an empty register
        prompts.expectContaining("Information", "IMPORTANT (PLEASE READ)", IDOK);
        main.menuAction("muMainModuleBackupClick")->trigger();
        EXPECT_EQ(1, backup.calls());
    }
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
    std::unique_ptr<QuillaryProgram> program;
    {
        ScriptedPrompter prompts;
        prompts.expect("Information", kWelcome, {IDOK}, IDOK);
        program = start();
    }
    bool first = true;
    for (const char* note : {"Call the payroll office in January.", "Second note."}) {
        // Client management follows the notes while no form is open; its notice shows once.
        ScriptedPrompter prompts;
        if (first)
            prompts.expectContaining("", "roll forward the 2009 client register", IDOK);
        first = false;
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
        EXPECT_EQ(TableState::Browse, transmitter.state());
        EXPECT_EQ(1, transmitter.recordCount());
        EXPECT_EQ(QString::fromLatin1(note), transmitter.fieldByName("Notes").asString());
    }
    exit(*program);
}

} // namespace
