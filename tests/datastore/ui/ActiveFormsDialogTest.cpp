/*
 * Drives the Active Forms list dialog against real tables. The fixture builds a data module on the
 * current-year database and opens a prior-year database in the same data folder; addReturns fills
 * per-client return tables in either one. listFor creates the dialog, sets the client name and the
 * active client id, then lists the forms, and lines reads the tree back as "form|current|prior"
 * strings. The tests check counts per year, the balloons posted to the shell, the form index
 * handed back on open, and the prompts shown when the listed client is not the active one.
 */
#include "datastore/ui/ActiveFormsDialog.h"

#include "common/DialogRunner.h"
#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "datastore/DataModule.h"
#include "datastore/tables/TableCatalog.h"
#include "support/DataFolderFixture.h"
#include "support/ScriptedPrompter.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A data module on a fresh current-year database and a prior-year database beside it.
class ActiveFormsTest : public DataFolderTest
{
protected:
    ActiveFormsTest()
    {
        // The data module is created first; the context's prior-year path is then pointed at a
        // file in the data folder and opened here.
        dm = std::make_unique<TQYDM>();
        ctx().PriorYearDatabaseFile = ctx().folders.DataFolder + "/QY2009.abs";
        DatabaseOptions options;
        options.createIfMissing = true;
        prior.open(ctx().PriorYearDatabaseFile, options);
    }
    // The data module is reset explicitly, so it goes before the prior database member and the
    // base fixture rather than after prior, as member order would give.
    ~ActiveFormsTest() override { dm.reset(); }

    // count returns of a type for a client, in the current year or in the prior year.
    void addReturns(bool priorYear, int formType, const QString& clientId, int count)
    {
        // The prior year may use its own table code, so the definition is looked up by whichever
        // code the chosen year uses.
        Database& db = priorYear ? prior : dm->CurrentYear();
        const FormTypeRow& row = FormTypeTable[size_t(formType)];
        const QString code = QString::fromLatin1(priorYear ? row.priorTableCode : row.tableCode);
        // The table is created only once, so repeated calls add rows to the same table.
        if (!db.tableExists(code + clientId))
            db.createTable(ReturnTableDefinitionOf(code)(clientId));
        Table returns(db, code + clientId);
        returns.open();
        for (int i = 0; i < count; ++i) {
            // The rows are left blank: only their number shows up in the list.
            returns.append();
            returns.post();
        }
    }

    QStringList lines(const TfmActiveForms& list)
    {
        QStringList result;
        QTreeWidget* view = list.listForms();
        // Each top-level item is joined from its first three columns with '|'.
        for (int row = 0; row < view->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = view->topLevelItem(row);
            result << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
        }
        return result;
    }

    std::unique_ptr<TfmActiveForms> listFor(const QString& clientId, const QString& active)
    {
        auto list = std::make_unique<TfmActiveForms>(*dm);
        list->SetClientName(clientId + " INC");
        list->SetActiveClientId(active);
        list->ListForms(clientId);
        return list;
    }

    int rowOf(const TfmActiveForms& list, const QString& formName)
    {
        const auto found = list.listForms()->findItems(formName, Qt::MatchExactly, 0);
        // Returns -1 when no item has that exact name in column 0.
        return found.isEmpty() ? -1 : list.listForms()->indexOfTopLevelItem(found.first());
    }

    std::unique_ptr<TQYDM> dm;
    Database prior;
};

TEST_F(ActiveFormsTest, CountsEachYearAndShowsNotApplicable)
{
    addReturns(false, ftINT, "ACME", 2);
    addReturns(true, ftINT, "ACME", 3);
    addReturns(true, ftMISC, "ACME", 1);
    addReturns(false, ftDIV, "ACME", 4);
    // The table exists but is empty, so 1099-B must not appear as a line.
    dm->EnsureFormTable("T00B", "ACME"); // an empty 1099-B table is no activity
    addReturns(false, ftW2, "OTHER", 5);
    // The ACMEX table name begins with the code plus ACME, yet its six returns must not count for
    // ACME.
    addReturns(true, ftR, "ACMEX", 6); // a longer id is another client

    struct Case
    {
        const char* name;
        const char* clientId;
        bool priorFile;
        QStringList lines;
        const char* balloon;
    };
    // For ACME, INT has 2 current and 3 prior, MISC has 1 prior only, and DIV has 4 current only,
    // which gives three lines with N/A for a year without a table. When the prior file is missing,
    // MISC drops out and every prior column reads N/A.
    const Case cases[] = {
        {"returns in both years",
         "ACME",
         true,
         {"1099-MISC|N/A|1", "1099-DIV|4|N/A", "1099-INT|2|3"},
         "Total types of \"Tax Forms\" found = 3"},
        {"prior-year database missing",
         "ACME",
         false,
         {"1099-DIV|4|N/A", "1099-INT|2|N/A"},
         "Total types of \"Tax Forms\" found = 2"},
        {"no returns at all", "NONE", true, {"No activity||"}, "No activity"},
    };
    for (const Case& c : cases) {
        // The prior-year file is chosen anew for each case before the list is built.
        ctx().PriorYearDatabaseFile =
            ctx().folders.DataFolder + (c.priorFile ? "/QY2009.abs" : "/MISSING.abs");
        // Cleared so that index 0 holds the balloon posted while this list is built.
        shell.balloons.clear();
        auto list = listFor(c.clientId, c.clientId);
        EXPECT_EQ(c.lines, lines(*list)) << c.name;
        EXPECT_EQ(QStringLiteral("Preparing Active Forms for \"%1\"|%1 INC").arg(c.clientId),
                  shell.balloons.value(0))
            << c.name;
        // The hook rejects the dialog at once, so runDialog returns without user input.
        ScopedDialogHook hook("TfmActiveForms", [](QDialog&) { return QDialog::Rejected; });
        EXPECT_EQ(QDialog::Rejected, runDialog(*list)) << c.name;
        EXPECT_EQ(QStringLiteral("Active Forms for Client \"%1\"|%2").arg(c.clientId, c.balloon),
                  shell.balloons.value(1))
            << c.name;
        // An empty balloon, which reads "|", is the hide that follows closing.
        EXPECT_EQ(QStringLiteral("|"), shell.balloons.value(2)) << "closing hides it: " << c.name;
        EXPECT_EQ(-1, list->FormIndex()) << c.name;
        list.reset();
        // Destroying the list must close the prior-year database again.
        EXPECT_FALSE(dm->PriorYear().isOpen()) << "the prior year goes with the list: " << c.name;
    }

    // A fresh list for a client without returns shows the single "No activity" row and the year
    // headers.
    auto list = listFor("NONE", "NONE");
    EXPECT_TRUE(list->noActivity());
    list->listFormsClick(0);
    EXPECT_FALSE(list->bSelectForm()->isEnabled()) << "\"No activity\" is no form";
    const QHeaderView* header = list->listForms()->header();
    EXPECT_EQ(QStringLiteral("2010"), list->listForms()->headerItem()->text(1));
    EXPECT_EQ(QStringLiteral("2009"), list->listForms()->headerItem()->text(2));
    EXPECT_EQ(90, header->sectionSize(0));
}

// The hook picks the 1099-INT row and clicks select. runDialog still reports Accepted although the
// hook returns Rejected, so the button's acceptance decides the result.
TEST_F(ActiveFormsTest, OpenHandsBackThePickedFormOfTheActiveClient)
{
    addReturns(false, ftMISC, "ACME", 1);
    addReturns(false, ftINT, "ACME", 1);
    auto list = listFor("ACME", "ACME");
    EXPECT_EQ(QStringLiteral("ACME"), list->gsClientID()->text());
    EXPECT_FALSE(list->offlineGlyph()->isVisibleTo(list.get()));
    EXPECT_FALSE(list->bSelectForm()->isEnabled()) << "nothing picked yet";
    ScopedDialogHook hook("TfmActiveForms", [this](QDialog& dialog) {
        auto& list = static_cast<TfmActiveForms&>(dialog);
        list.listFormsClick(rowOf(list, "1099-INT"));
        EXPECT_EQ(QStringLiteral("Open tax form 1099-INT"), list.bSelectForm()->toolTip());
        list.bSelectForm()->click();
        return QDialog::Rejected;
    });
    EXPECT_EQ(QDialog::Accepted, runDialog(*list));
    // FormIndex is the form type of the picked row.
    EXPECT_EQ(int(ftINT), list->FormIndex());
    // Clicking the pane of the active client shows nothing.
    list->gsClientIDClick();
}

// When ACME is listed but not active, its id shows as NOT SELECTED and the offline glyph is
// visible. Opening a form then shows an error prompt and an offline box, and aborts with EAbort.
TEST_F(ActiveFormsTest, AFormOfAClientNotActiveIsRefused)
{
    addReturns(false, ftINT, "ACME", 1);
    const QString start =
        QStringLiteral("Unable to open tax form 1099-INT for client \"ACME\".\r\n");
    struct Case
    {
        const char* name;
        const char* active;
        bool formsOpen;
        QString advice;
        QString offlineBox;
    };
    const Case cases[] = {
        {"no active client", "", false,
         "To select \"ACME\", close the 'Active Forms List' window,\r\n"
         "then click the 'Select' button.",
         "Active Client = NO CLIENT ONLINE\r\n\r\n"
         "You can only open a form for the active client."},
        {"another client, no tax form open", "OTHER", false,
         "To release active client \"OTHER\", close the 'Active Forms List' window,\r\n"
         " then click the 'Release' button.",
         "Active Client = OTHER\r\n\r\nYou can only open a form for the active client."},
        {"another client with tax forms open", "OTHER", true,
         "To release active client \"OTHER\", close the 'Active Forms List' window,\r\n"
         "close any open tax forms,  then click the 'Release' button.",
         "Active Client = OTHER\r\n\r\nYou can only open a form for the active client."},
    };
    for (const Case& c : cases) {
        auto list = listFor("ACME", c.active);
        // The advice text depends on whether any tax form is open, so that check is replaced per
        // case.
        list->hasOpenTaxForms = [&c] { return c.formsOpen; };
        EXPECT_EQ(QStringLiteral("ACME (NOT SELECTED)"), list->gsClientID()->text()) << c.name;
        EXPECT_TRUE(list->offlineGlyph()->isVisibleTo(list.get())) << c.name;
        list->listFormsClick(rowOf(*list, "1099-INT"));
        EXPECT_TRUE(list->bSelectForm()->isEnabled()) << c.name;
        ScriptedPrompter prompts;
        // The prompter expects the error first, then the offline box, each answered with IDOK.
        prompts.expect("Error", start + c.advice, {IDOK}, IDOK);
        prompts.expect("Client ACME is currently OFFLINE", c.offlineBox, {IDOK}, IDOK);
        EXPECT_THROW(list->bSelectFormClick(), EAbort) << c.name;
        EXPECT_EQ(-1, list->FormIndex()) << c.name;
        // A result of 0 means the dialog was neither accepted nor rejected.
        EXPECT_EQ(0, list->result()) << "the list stays: " << c.name;
        list->gsClientIDClick();
    }
}

} // namespace
