#include "taxform/SearchDialog.h"
#include "taxform/ReturnEntryWindow.h"

#include "common/DialogRunner.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "taxform/ReturnEntryWindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest/QTest>

namespace {

// The Locate dialog's columns of the 1099-MISC window.
const std::vector<TSearchColumn> kLocateColumns = {
    {"Name1", 22, "Recipient's Name"},
    {"TIN", 9, "Taxpayer ID"},
    {"Counter", 6, "ID #"},
    {"Account", 15, "Account"},
    {"Zip", 5, "Zip"},
    {"ZipExt", 4, "Ext"},
    {"CFSP", 4, "CFSP"},
    {"Void", 4, "Void", true},
    {"Mag", 3, "Efile", true},
    {"Summary", 4, "1096", true},
    {"Printed", 5, "Printed", true},
};

struct Recipient
{
    const char* name;
    const char* tin;
    const char* zip;
};

// Counters 1 to 5 in this order; names, TINs and zips each in another order.
const Recipient kRecipients[] = {
    {"DAVIS", "300000000", "44301"},  {"ADAMS", "500000000", "10001"},
    {"CARTER", "100000000", "90210"}, {"BAKER", "400000000", "60601"},
    {"EVANS", "200000000", "02134"},
};

class SearchDialogTest : public QyTest
{
protected:
    SearchDialogTest()
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf("T00A")("1001"));
        returns.open();
        for (const Recipient& r : kRecipients) {
            returns.append();
            returns.fieldByName("Id").setAsString("1001");
            returns.fieldByName("Name1").setAsString(r.name);
            returns.fieldByName("TIN").setAsString(r.tin);
            returns.fieldByName("Zip").setAsString(r.zip);
            returns.post();
        }
        returns.setIndexName("IX_NAME1");
        returns.first();
        dialog.SetColumns(kLocateColumns);
    }

    QString currentName() { return returns.fieldByName("Name1").asString(); }
    int selectedRow() const
    {
        const QModelIndexList rows = dialog.grid()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    static QPoint cellCentre(const QTableView& grid, int row, int column)
    {
        return grid.visualRect(grid.model()->index(row, column)).center();
    }
    void clickTitle(int column)
    {
        QHeaderView* titles = dialog.grid()->horizontalHeader();
        const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                        titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
    }

    Database db;
    Table returns{db, "T00A1001"};
    TSearchDialog dialog{returns};
};

// Each keystroke moves the window's own table to the nearest record on the index searched on.
TEST_F(SearchDialogTest, TypingMovesToTheNearestRecordOnTheSearchIndex)
{
    struct Case
    {
        const char* name;
        const char* index;
        const char* typed;
        const char* found;
    };
    const Case cases[] = {
        {"a name's beginning, in any case", "IX_NAME1", "ca", "CARTER"},
        {"between two names", "IX_NAME1", "BZ", "CARTER"},
        {"after the last name", "IX_NAME1", "ZZ", "EVANS"},
        {"a taxpayer id's beginning", "IX_TIN", "4", "BAKER"},
        {"an id number", "IX_DEFAULT", "4", "BAKER"},
        {"a zip with its leading zero", "IX_ZIP", "0", "EVANS"},
    };
    dialog.show();
    for (const Case& c : cases) {
        dialog.SetSearchIndex(c.index);
        returns.last();
        QTest::keyClicks(dialog.searchEdit(), c.typed);
        EXPECT_EQ(QString(c.found), currentName()) << c.name;
        EXPECT_EQ(returns.position(), selectedRow()) << "the grid shows it: " << c.name;
    }
    // Clearing the field goes back to the top of the order.
    dialog.searchEdit()->selectAll();
    QTest::keyClick(dialog.searchEdit(), Qt::Key_Backspace);
    EXPECT_EQ(0, returns.position());
    // The id number takes digits only, so nothing typed there can fail as a number.
    dialog.SetSearchIndex("IX_DEFAULT");
    QTest::keyClicks(dialog.searchEdit(), "x2");
    EXPECT_EQ(QStringLiteral("2"), dialog.searchEdit()->text());
    EXPECT_EQ(QStringLiteral("ADAMS"), currentName());
}

// A record changed in the window and not yet posted is posted before the table moves.
TEST_F(SearchDialogTest, ASearchPostsTheRecordBeingEditedFirst)
{
    returns.edit();
    returns.fieldByName("Account").setAsString("ACCT-1");
    dialog.Search("E");
    EXPECT_EQ(TableState::Browse, returns.state());
    EXPECT_EQ(QStringLiteral("EVANS"), currentName());
    ASSERT_TRUE(returns.locate({"Account"}, {"ACCT-1"}));
    EXPECT_EQ(QStringLiteral("ADAMS"), currentName());
}

// The choice of search field lists the columns that lead an index and switches the table's
// index; the window puts its own order back afterwards.
TEST_F(SearchDialogTest, ChoosingWhatToSearchBySwitchesTheTablesIndex)
{
    returns.setIndexName("IX_ZIP");
    dialog.show();
    QComboBox* searchBy = dialog.searchByBox();
    QStringList offered;
    for (int i = 0; i < searchBy->count(); ++i)
        offered << searchBy->itemText(i);
    EXPECT_EQ(QStringList({"Recipient's Name", "Taxpayer ID", "ID #", "Account", "Zip"}), offered);
    EXPECT_EQ(QStringLiteral("Zip"), searchBy->currentText()) << "starts on the table's index";
    EXPECT_EQ(QStringLiteral("IX_ZIP"), dialog.SearchIndex());

    struct Case
    {
        const char* name;
        std::function<void()> choose;
        const char* index;
        const char* shown;
    };
    const auto pick = [&](const char* title) {
        return [=] {
            const int choice = searchBy->findText(title);
            searchBy->setCurrentIndex(choice);
            Q_EMIT searchBy->activated(choice);
        };
    };
    const Case cases[] = {
        {"picked in the list", pick("Taxpayer ID"), "IX_TIN", "Taxpayer ID"},
        {"a click on a title that leads an index", [&] { clickTitle(2); }, "IX_DEFAULT", "ID #"},
        {"a click on a title without an index", [&] { clickTitle(5); }, "IX_DEFAULT", "ID #"},
        {"a click on a check-box title", [&] { clickTitle(7); }, "IX_DEFAULT", "ID #"},
        {"the name's title", [&] { clickTitle(0); }, "IX_NAME1", "Recipient's Name"},
        {"set by the window", [&] { dialog.SetSearchIndex("IX_ACCOUNT"); }, "IX_ACCOUNT",
         "Account"},
        // An order that no column leads is still searched on, under its field's name.
        {"an order without a column", [&] { dialog.SetSearchIndex("IX_APARTMENT"); },
         "IX_APARTMENT", "Apartment"},
    };
    for (const Case& c : cases) {
        QTest::keyClicks(dialog.searchEdit(), "9");
        returns.moveTo(2);
        const QString before = currentName();
        c.choose();
        EXPECT_EQ(QString(c.index), returns.indexName()) << c.name;
        EXPECT_EQ(QString(c.shown), searchBy->currentText()) << c.name;
        EXPECT_EQ(before, currentName()) << "the record stays: " << c.name;
        EXPECT_EQ(returns.position(), selectedRow()) << c.name;
    }
    EXPECT_TRUE(dialog.searchEdit()->text().isEmpty()) << "a new field starts a new search";
}

// Ticking a check box in the grid posts that return at once; only the check-box columns take a
// tick.
TEST_F(SearchDialogTest, ATickInTheGridIsPostedAtOnce)
{
    auto columns = kLocateColumns;
    columns[9].check = false; // "1096" shown, not changed here
    dialog.SetColumns(columns);
    dialog.show();
    QAbstractItemModel* grid = dialog.grid()->model();
    for (int column = 0; column < int(columns.size()); ++column)
        EXPECT_EQ(columns[std::size_t(column)].check,
                  bool(grid->flags(grid->index(0, column)) & Qt::ItemIsUserCheckable))
            << columns[std::size_t(column)].title;

    struct Case
    {
        const char* name;
        int row; // in name order: ADAMS, BAKER, CARTER, DAVIS, EVANS
        int column;
        Qt::CheckState mark;
    };
    const Case cases[] = {
        {"BAKER made void", 1, 7, Qt::Checked},       {"DAVIS marked printed", 3, 10, Qt::Checked},
        {"EVANS put in the file", 4, 8, Qt::Checked}, {"BAKER no longer void", 1, 7, Qt::Unchecked},
        {"CARTER made void", 2, 7, Qt::Checked},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(grid->setData(grid->index(c.row, c.column), c.mark, Qt::CheckStateRole))
            << c.name;
        EXPECT_EQ(TableState::Browse, returns.state()) << c.name;
        EXPECT_EQ(c.row, returns.position()) << "the ticked return is current: " << c.name;
    }
    Table stored(db, "T00A1001");
    stored.open();
    QStringList voided, printed, filed;
    for (stored.first(); !stored.eof(); stored.next()) {
        const QString name = stored.fieldByName("Name1").asString();
        if (stored.fieldByName("Void").asBool())
            voided << name;
        if (stored.fieldByName("Printed").asBool())
            printed << name;
        if (stored.fieldByName("Mag").asBool())
            filed << name;
    }
    EXPECT_EQ(QStringList{"CARTER"}, voided);
    EXPECT_EQ(QStringList{"DAVIS"}, printed);
    EXPECT_EQ(QStringList{"EVANS"}, filed);
}

// The grid shows the table's current record when it opens, and the two move together after.
TEST_F(SearchDialogTest, TheGridAndTheTableMoveTogether)
{
    returns.findNearest({"DAVIS"});
    dialog.show();
    EXPECT_EQ(3, selectedRow());
    QTest::mouseClick(dialog.grid()->viewport(), Qt::LeftButton, {},
                      cellCentre(*dialog.grid(), 1, 0));
    EXPECT_EQ(QStringLiteral("BAKER"), currentName());
    returns.last();
    EXPECT_EQ(4, selectedRow());
    EXPECT_EQ(QStringLiteral("\u25BA"),
              dialog.grid()->model()->headerData(4, Qt::Vertical).toString());
    EXPECT_EQ(QString(), dialog.grid()->model()->headerData(1, Qt::Vertical).toString());
}

// The correction's fetch offers its two buttons without OK and Cancel; Locate its own two with
// them. A button without a caption does not show and cannot be clicked.
TEST_F(SearchDialogTest, UserButtonsShowTheirCaptionsAndReportTheirNumber)
{
    struct Case
    {
        const char* name;
        const char* caption1;
        const char* caption2;
        bool okCancel;
        bool doubleClickAccepts;
        QList<int> clicked; // by ClickUserButton(1), (2), then a mouse click on each shown one
    };
    const Case cases[] = {
        {"Locate", "&Edit", "&Help", true, true, {1, 2, 1, 2}},
        {"one-transaction correction",
         "1-Transaction",
         "2-Transaction",
         false,
         false,
         {1, 2, 1, 2}},
        {"two-transaction correction", "", "", true, false, {}},
        {"the second alone", "", "Second", true, true, {2, 2}},
    };
    for (const Case& c : cases) {
        TSearchDialog shown(returns);
        shown.SetColumns(kLocateColumns);
        shown.SetUserButton(1, c.caption1, "1 RETURN REQUIRED: Retrieves the original|");
        shown.SetUserButton(2, c.caption2, "2 RETURNS REQUIRED: Creates~and retrieves|");
        shown.SetOkCancelVisible(c.okCancel);
        shown.SetDoubleClickAccepts(c.doubleClickAccepts);
        shown.show();
        EXPECT_EQ(c.okCancel, shown.okButton()->isVisible()) << c.name;
        EXPECT_EQ(c.okCancel, shown.cancelButton()->isVisible()) << c.name;
        QSignalSpy clicks(&shown, &TSearchDialog::userButtonClicked);
        shown.ClickUserButton(1);
        shown.ClickUserButton(2);
        for (const int which : {1, 2}) {
            QPushButton* button = shown.userButton(which);
            const QString caption = which == 1 ? c.caption1 : c.caption2;
            EXPECT_EQ(!caption.isEmpty(), button->isVisible()) << c.name << which;
            if (button->isVisible()) {
                EXPECT_EQ(caption, button->text()) << c.name;
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        QList<int> clicked;
        for (const QList<QVariant>& signal : clicks)
            clicked << signal.at(0).toInt();
        EXPECT_EQ(c.clicked, clicked) << c.name;
        EXPECT_TRUE(shown.isVisible()) << "the caller decides what a button ends: " << c.name;

        // A double click on a name chooses the row only where the caller wants it to.
        const QPoint name = cellCentre(*shown.grid(), 2, 0);
        QTest::mouseClick(shown.grid()->viewport(), Qt::LeftButton, {}, name);
        QTest::mouseDClick(shown.grid()->viewport(), Qt::LeftButton, {}, name);
        EXPECT_EQ(!c.doubleClickAccepts, shown.isVisible()) << c.name;
        EXPECT_EQ(c.doubleClickAccepts ? QDialog::Accepted : QDialog::Rejected, shown.result())
            << c.name;
        EXPECT_EQ(QStringLiteral("CARTER"), currentName()) << c.name;
    }
}

// However the dialog ends, the caller hears of it once, before runDialog returns; the dialog
// that a window keeps is heard of again on its next run.
TEST_F(SearchDialogTest, ClosingIsReportedOnceForEachRun)
{
    dialog.SetUserButton(1, "&Edit", "");
    QObject::connect(&dialog, &TSearchDialog::userButtonClicked, &dialog,
                     [&](int) { dialog.done(QDialog::Accepted); });
    int closings = 0;
    TableState stateWhenClosing = TableState::Inactive;
    QObject::connect(&dialog, &TSearchDialog::closing, &dialog, [&] {
        ++closings;
        stateWhenClosing = returns.state();
    });

    struct Case
    {
        const char* name;
        std::function<void(TSearchDialog&)> act; // nothing: the hook's result ends the run
        int result;
    };
    const Case cases[] = {
        {"OK", [](TSearchDialog& d) { QTest::mouseClick(d.okButton(), Qt::LeftButton); },
         QDialog::Accepted},
        {"Cancel", [](TSearchDialog& d) { QTest::mouseClick(d.cancelButton(), Qt::LeftButton); },
         QDialog::Rejected},
        {"Escape", [](TSearchDialog& d) { QTest::keyClick(d.searchEdit(), Qt::Key_Escape); },
         QDialog::Rejected},
        {"a user button whose handler ends it", [](TSearchDialog& d) { d.ClickUserButton(1); },
         QDialog::Accepted},
        {"ended by its runner", nullptr, QDialog::Accepted},
    };
    for (const Case& c : cases) {
        closings = 0;
        ScopedDialogHook hook("TSearchDialog", [&](QDialog&) {
            // A window's return left in edit state shows the caller what closing is for.
            returns.edit();
            if (c.act)
                c.act(dialog);
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(c.result, runDialog(dialog)) << c.name;
        EXPECT_EQ(1, closings) << c.name;
        EXPECT_EQ(TableState::Edit, stateWhenClosing) << c.name;
        returns.cancel();
    }
}

// F1 anywhere in the dialog opens the dialog's help topic; without one F1 does nothing.
TEST_F(SearchDialogTest, F1OpensTheHelpTopic)
{
    dialog.show();
    {
        ScriptedPrompter nothing;
        QTest::keyClick(dialog.searchEdit(), Qt::Key_F1);
        EXPECT_TRUE(nothing.shown.isEmpty());
    }
    dialog.SetHelpContext(2500);
    for (QWidget* control :
         {static_cast<QWidget*>(dialog.searchEdit()), static_cast<QWidget*>(dialog.grid()),
          static_cast<QWidget*>(dialog.searchByBox())}) {
        ScriptedPrompter prompts;
        prompts.expectContaining("What's this?", "(topic 2500)", IDOK);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
        EXPECT_TRUE(prompts.allAnswered()) << control->metaObject()->className();
    }
}

// A date column shows its dates by the column's picture, or as every grid does without one; a
// return without the date shows nothing.
TEST_F(SearchDialogTest, ADateColumnShowsItsDatesByItsPicture)
{
    db.createTable(ReturnTableDefinitionOf("T00Z")("1001"));
    Table stock(db, "T00Z1001");
    stock.open();
    for (const QDate& exercised : {QDate(2010, 3, 5), QDate()}) {
        stock.append();
        stock.fieldByName("Id").setAsString("1001");
        if (exercised.isValid())
            stock.fieldByName("OptionExercised").setAsDate(exercised);
        stock.post();
    }
    struct Case
    {
        const char* name;
        const char* picture;
        const char* shown;
    };
    const Case cases[] = {
        {"a two-digit year", "MM/dd/yy", "03/05/10"},
        {"a four-digit year", "MM/dd/yyyy", "03/05/2010"},
        {"no picture", "", "03/05/2010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSearchDialog dates(stock);
        dates.SetColumns({{.field = "Counter", .width = 6, .title = "ID #"},
                          {.field = "OptionExercised",
                           .width = 8,
                           .title = "Exercised",
                           .picture = QString::fromLatin1(c.picture)}});
        const QAbstractItemModel* grid = dates.grid()->model();
        EXPECT_EQ(QString::fromLatin1(c.shown), grid->index(0, 1).data().toString());
        EXPECT_EQ(QString(), grid->index(1, 1).data().toString());
    }
}

// The correction's fetch has the same columns for every type: a table that keeps no account
// (a W-2G's) shows its Account column blank.
TEST_F(SearchDialogTest, TheFetchShowsTheAccountColumnBlankWhereTheTypeKeepsNone)
{
    db.createTable(ReturnTableDefinitionOf("T00W")("1001"));
    Table winnings(db, "T00W1001");
    winnings.open();
    winnings.append();
    winnings.fieldByName("Id").setAsString("1001");
    winnings.fieldByName("Name1").setAsString("LUCKY WINNER");
    winnings.post();
    ASSERT_EQ(nullptr, winnings.findField("Account"));
    TSearchDialog fetch(winnings);
    fetch.SetColumns(TReturnEntryWindow::FetchColumns());
    const QAbstractItemModel* grid = fetch.grid()->model();
    ASSERT_EQ(5, grid->columnCount());
    EXPECT_EQ("Account", grid->headerData(4, Qt::Horizontal).toString());
    EXPECT_EQ("LUCKY WINNER", grid->index(0, 1).data().toString());
    EXPECT_EQ(QString(), grid->index(0, 4).data().toString());
}

} // namespace
