/*
 * Tests the range-selection dialog against a 1099-MISC return table kept in an in-memory database.
 * The fixture makes one fresh client table per case and hands it to the dialog. Each test then
 * picks a filter column, retrieves that column's distinct values, and marks From and To rows.
 * Begin asks for confirmation with a scripted prompt, and the test checks the resulting range, the
 * bold rows, the button states and key navigation. Dialog hooks drive the dialog while it runs
 * modally. Tests outside hooks call the same methods directly.
 */
#include "taxform/SelectRangeDialog.h"

#include "common/DialogRunner.h"
#include "core/FormTypeTable.h"
#include "core/ScopedCursor.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

// One client's 1099-MISC table and the dialog on it.
class SelectRangeTest : public QyTest
{
protected:
    // Each test starts on client C1's table. The window title reappears in the confirmation text
    // and in the Begin button's hint, so the expected strings below depend on it.
    SelectRangeTest()
    {
        db.openInMemory();
        useClient(QStringLiteral("C1"));
        dialog.setWindowTitle(QStringLiteral("Set Print Indicators (1099-MISC)"));
        dialog.SetFormName(QStringLiteral("1099-MISC"));
    }

    // A fresh return table of the client, given to the dialog.
    void useClient(const QString& clientId)
    {
        // The table name is the form's table code followed by the client id, so each client id
        // gives a separate, empty table.
        const TFormDescriptor& form = *FormDescriptorOf(ftMISC);
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(clientId));
        table = std::make_unique<Table>(db, form.tableCode + clientId);
        table->open();
        dialog.SetTable(*table);
    }

    // Appends one row with Id "C" and sets only the given field; other fields keep whatever
    // defaults the table definition gives.
    void add(const char* field, const QVariant& value)
    {
        table->append();
        table->fieldByName(QStringLiteral("Id")).setAsString(QStringLiteral("C"));
        table->fieldByName(QLatin1String(field)).setValue(value);
        table->post();
    }

    Database db;
    std::unique_ptr<Table> table;
    TfmSelectRangeDlg dialog;
};

// An open end of the range prints as "-", so expectations can be written as plain strings.
QString rangeText(const std::optional<QVariant>& end)
{
    return end ? end->toString() : QStringLiteral("-");
}

TEST_F(SelectRangeTest, MarkingAndBeginGiveTheRangeAndItsDescription)
{
    const QString marked = QStringLiteral("The following range has been specified: \r\n\r\n");
    struct Case
    {
        const char* name;
        const char* field;
        QStringList stored;
        bool retrieve;
        // Marks are read in pairs, and the row is a single digit, so only rows 0 to 9 can be
        // marked.
        const char* marks; // per step: F or T and the row, "F2T0"
        QString description;
        const char* from;
        const char* to;
        const char* boldRows; // one character per value, "1" marked
    };
    // Rows index the retrieved values in sorted order, not insertion order. In "From ADAMS to
    // BAKER" the values sort to ABBOT, ADAMS, BAKER, CLARK, so F1 marks ADAMS, T2 marks BAKER, and
    // the bold string is "0110".
    const Case cases[] = {
        {"Begin without retrieving",
         "Counter",
         {},
         false,
         "",
         "FROM:  BEGINNING OF FILE\r\nTO:  END OF FILE",
         "-",
         "-",
         ""},
        {"only To on 07001",
         "Zip",
         {"08000", "07001", "07002"},
         true,
         "T0",
         marked + "Zip Code = 07001",
         "-",
         "07001",
         "100"},
        {"From ADAMS to BAKER",
         "Name1",
         {"BAKER", "ADAMS", "CLARK", "ABBOT"},
         true,
         "F1T2",
         marked + "FILTER = Recipient's Name\r\n\r\nFROM:  ADAMS\r\nTO:  BAKER",
         "ADAMS",
         "BAKER",
         "0110"},
        {"the whole span between the marks",
         "Name1",
         {"ADAMS", "BAKER", "CLARK", "DAVIS"},
         true,
         "F0T3",
         marked + "FILTER = Recipient's Name\r\n\r\nFROM:  ADAMS\r\nTO:  DAVIS",
         "ADAMS",
         "DAVIS",
         "1111"},
        {"To above From clears From",
         "Name1",
         {"ADAMS", "BAKER", "CLARK"},
         true,
         "F2T0",
         marked + "Recipient's Name = ADAMS",
         "-",
         "ADAMS",
         "100"},
        {"From below To clears To",
         "Name1",
         {"ADAMS", "BAKER", "CLARK"},
         true,
         "T0F2",
         marked + "Recipient's Name = CLARK",
         "CLARK",
         "-",
         "001"},
        {"From twice on one row clears it",
         "Name1",
         {"ADAMS", "BAKER"},
         true,
         "F1F1",
         "FROM:  BEGINNING OF FILE\r\nTO:  END OF FILE",
         "-",
         "-",
         "00"},
        {"both ends on one row",
         "City",
         {"ALBANY", "BOSTON"},
         true,
         "F1T1",
         marked + "City = BOSTON",
         "BOSTON",
         "BOSTON",
         "01"},
        {"an ampersand doubled only in the text",
         "Name1",
         {"SMITH & SONS"},
         true,
         "F0",
         marked + "Recipient's Name = SMITH && SONS",
         "SMITH & SONS",
         "-",
         "1"},
    };
    // A new client id per case gives every case its own table, so rows from earlier cases never
    // appear among the values.
    int client = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useClient(QStringLiteral("R%1").arg(client++));
        for (const QString& value : c.stored)
            add(c.field, value);

        ScriptedPrompter prompts;
        // The confirmation text is the title, a blank line, the range description and the
        // question. Answering yes lets Begin close the dialog as accepted.
        prompts.expect("Confirm",
                       "Set Print Indicators (1099-MISC)\r\n\r\n" + c.description +
                           "\r\n\r\nOkay to proceed?",
                       {IDYES, IDNO}, IDYES);
        QString bold;
        // The hook's own Rejected result is not what runDialog reports here: the Begin click
        // closes the dialog first, so the run is expected to be Accepted.
        ScopedDialogHook hook("TfmSelectRangeDlg", [&](QDialog&) {
            dialog.SelectFilter(QLatin1String(c.field));
            if (c.retrieve)
                dialog.Retrieve();
            for (const char* step = c.marks; *step; step += 2) {
                dialog.SetCurrentValue(step[1] - '0');
                // A To above an existing From clears the From, and a From below a To clears the
                // To. Marking From twice on one row clears it.
                step[0] == 'F' ? dialog.MarkFrom() : dialog.MarkTo();
            }
            // The bold fonts are read before Begin, while the values are still open.
            const QAbstractItemModel& model = *dialog.valuesGrid()->model();
            for (int row = 0; row < model.rowCount(); ++row)
                bold += model.data(model.index(row, 0), Qt::FontRole).value<QFont>().bold()
                            ? QLatin1Char('1')
                            : QLatin1Char('0');
            dialog.beginButton()->click();
            return QDialog::Rejected;
        });
        EXPECT_EQ(QDialog::Accepted, runDialog(dialog));
        EXPECT_EQ(QLatin1String(c.boldRows), bold);
        EXPECT_EQ(QLatin1String(c.field), dialog.Range().field);
        EXPECT_EQ(QLatin1String(c.from), rangeText(dialog.Range().from));
        EXPECT_EQ(QLatin1String(c.to), rangeText(dialog.Range().to));
        // Closing the dialog ends the values and the marks.
        EXPECT_FALSE(dialog.ValuesOpen());
        // Range marks are one-based (row 30 gives 31 in a later test), so a zero sum means no mark
        // is left.
        EXPECT_EQ(0, dialog.RangeStart() + dialog.RangeEnd());
    }
}

TEST_F(SelectRangeTest, CountersComeBackAsNumbersInNumericOrder)
{
    // The Counter column holds 1 to 12 for these twelve rows, and the values come back sorted as
    // numbers.
    for (int i = 0; i < 12; ++i)
        add("Name1", QStringLiteral("R%1").arg(i));
    dialog.Retrieve();
    ASSERT_EQ(12, dialog.Values().size());
    EXPECT_EQ("1,2,3,4,5,6,7,8,9,10,11,12", dialog.Values().join(QLatin1Char(',')));
    // Row 1 holds 2 and row 9 holds 10, so the range runs from 2 to 10.
    dialog.SetCurrentValue(1);
    dialog.MarkFrom();
    dialog.SetCurrentValue(9);
    dialog.MarkTo();

    ScriptedPrompter prompts;
    prompts.expectContaining("Confirm", "FROM:  2\r\nTO:  10", IDYES);
    dialog.Begin();
    const TReturnRange range = dialog.Range();
    ASSERT_TRUE(range.from && range.to);
    // The From end must stay numeric; as a string, the SQL comparison would order "10" before "2".
    EXPECT_TRUE(range.from->canConvert<qlonglong>() && range.from->typeId() != QMetaType::QString);
    // Compared as numbers, 2 to 10 are nine returns (as text, "10" would come before "2").
    const TSqlPart condition = RangeCondition(range, table->definition());
    Query count(db, "SELECT COUNT(*) FROM " + table->tableName() + " WHERE 1 = 1" + condition.text);
    for (int i = 0; i < condition.values.size(); ++i)
        count.bindValue(i, condition.values.at(i));
    count.exec();
    ASSERT_TRUE(count.next());
    // Counters 2 through 10 inclusive are nine rows.
    EXPECT_EQ(9, count.value(0).toInt());
}

TEST_F(SelectRangeTest, FilterListsByFormName)
{
    struct Case
    {
        const char* formName;
        const char* defaultFilter;
        int entries;
        const char* selected;
    };
    const Case cases[] = {
        {"NO SUCH FORM", "Name1", 1, "ID Number"}, {"1099-MISC", "Name1", 9, "Recipient's Name"},
        {"1099-MISC", "Box1", 9, "ID Number"}, // not offered: the first entry stays
        {"W2", "LastName", 11, "Last Name"},       {"5498-ESA", "Name1", 9, "Beneficary's Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formName) + " " + c.defaultFilter);
        dialog.SetFormName(QLatin1String(c.formName));
        // Every SetFormName resets the selection to the first entry before the default filter is
        // applied.
        EXPECT_EQ(QStringLiteral("ID Number"), dialog.SelectedCaption());
        dialog.SetDefaultFilter(QLatin1String(c.defaultFilter));
        EXPECT_EQ(c.entries, dialog.filterCombo()->count());
        EXPECT_EQ(QLatin1String(c.selected), dialog.SelectedCaption());
    }
}

// Counts cursor overrides still in place; the handlers add one when a cursor is set and take one
// away when it is restored.
int cursorDepth = 0;

TEST_F(SelectRangeTest, QueryErrorShowsTheEngineErrorAndLeavesTheValuesClosed)
{
    // These handlers must be in place before the failing query, so that the error path's cursor
    // restore is counted too.
    ScopedCursor::setHandlers({[](Qt::CursorShape) { ++cursorDepth; }, [] { --cursorDepth; }});
    add("Name1", QStringLiteral("ADAMS"));
    dialog.Retrieve();
    ASSERT_TRUE(dialog.ValuesOpen());

    // A W-2 column on a 1099-MISC table.
    dialog.SetFormName(QStringLiteral("W2"));
    // Control is a W-2 column that the 1099-MISC table lacks, so the retrieve query fails. The
    // error prompt must mention the column name.
    dialog.SelectFilter(QStringLiteral("Control"));
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("Error", "Control", IDOK);
        dialog.Retrieve();
    }
    // The handlers are removed before the check, so later tests do not touch the global counter.
    ScopedCursor::setHandlers({});
    EXPECT_EQ(0, cursorDepth);
    EXPECT_FALSE(dialog.ValuesOpen());
    EXPECT_TRUE(dialog.Values().isEmpty());
    for (QPushButton* button : {dialog.fromButton(), dialog.toButton(), dialog.resetButton()})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(dialog.searchEdit()->isEnabled());
}

TEST_F(SelectRangeTest, ButtonsFollowTheValuesAndKeysMoveThroughThem)
{
    // Forty-five zero-padded names, N00 to N44, sort in the same order they were added.
    for (int i = 0; i < 45; ++i)
        add("Name1", QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')));
    dialog.SelectFilter(QStringLiteral("Name1"));
    EXPECT_FALSE(dialog.fromButton()->isEnabled());
    EXPECT_FALSE(dialog.searchEdit()->isEnabled());

    ScopedDialogHook hook("TfmSelectRangeDlg", [&](QDialog&) {
        dialog.Retrieve();
        EXPECT_TRUE(dialog.fromButton()->isEnabled());
        EXPECT_TRUE(dialog.searchEdit()->isEnabled());
        EXPECT_EQ(0, dialog.CurrentValue());

        struct Step
        {
            Qt::Key key;
            int row;
        };
        // Page Down moves 20 rows and stops at the last row, 44. Page Up from 43 lands on 23, and
        // Up on row 0 stays at 0.
        const Step steps[] = {
            {Qt::Key_PageDown, 20}, {Qt::Key_PageDown, 40}, {Qt::Key_PageDown, 44},
            {Qt::Key_Up, 43},       {Qt::Key_PageUp, 23},   {Qt::Key_Home, 0},
            {Qt::Key_Up, 0},        {Qt::Key_Down, 1},      {Qt::Key_End, 44},
        };
        for (const Step& step : steps) {
            // The keys go to the filter combo, but they move the current value, not the combo's
            // entry.
            QTest::keyClick(dialog.filterCombo(), step.key);
            EXPECT_EQ(step.row, dialog.CurrentValue()) << "after key " << int(step.key);
        }
        // The search is case-insensitive and upper-cases what is typed.
        QTest::keyClicks(dialog.searchEdit(), QStringLiteral("n3"));
        EXPECT_EQ(QStringLiteral("N3"), dialog.searchEdit()->text());
        EXPECT_EQ(QStringLiteral("N30"), dialog.Values().value(dialog.CurrentValue()));

        dialog.MarkFrom();
        // Row 30 is stored as 31, because the marks are one-based.
        EXPECT_EQ(31, dialog.RangeStart());
        // Another column closes the values and forgets the marks.
        dialog.SelectFilter(QStringLiteral("City"));
        EXPECT_FALSE(dialog.fromButton()->isEnabled());
        EXPECT_EQ(0, dialog.RangeStart());
        EXPECT_TRUE(dialog.searchEdit()->text().isEmpty());
        // The hint is the window title followed by the fixed tail "~for the selected Range.|".
        EXPECT_EQ(dialog.windowTitle() + QStringLiteral("~for the selected Range.|"),
                  dialog.beginButton()->property("hint").toString());
        return QDialog::Rejected;
    });
    EXPECT_EQ(QDialog::Rejected, runDialog(dialog));
}

TEST_F(SelectRangeTest, NoToTheQuestionStaysAndCancelKeepsTheEarlierRange)
{
    add("Name1", QStringLiteral("ADAMS"));
    add("Name1", QStringLiteral("BAKER"));
    dialog.SelectFilter(QStringLiteral("Name1"));
    dialog.Retrieve();
    // Row 1 is BAKER, and MarkTo stores it as RangeEnd 2.
    dialog.SetCurrentValue(1);
    dialog.MarkTo();
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("Confirm", "Recipient's Name = BAKER", IDNO);
        // Answering no keeps the dialog open with its values and marks, and leaves the earlier
        // whole-file range in place.
        dialog.Begin();
    }
    EXPECT_TRUE(dialog.Range().whole());
    EXPECT_TRUE(dialog.ValuesOpen());
    EXPECT_EQ(2, dialog.RangeEnd());
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("Confirm", "Recipient's Name = BAKER", IDYES);
        dialog.Begin();
    }
    EXPECT_EQ(QStringLiteral("BAKER"), rangeText(dialog.Range().to));

    // This run marks a new From and then cancels, so the range accepted earlier, with only To set
    // to BAKER, must survive unchanged.
    ScopedDialogHook hook("TfmSelectRangeDlg", [&](QDialog&) {
        dialog.SelectFilter(QStringLiteral("Name1"));
        dialog.Retrieve();
        dialog.MarkFrom();
        return QDialog::Rejected;
    });
    EXPECT_EQ(QDialog::Rejected, runDialog(dialog));
    EXPECT_EQ(QStringLiteral("BAKER"), rangeText(dialog.Range().to));
    EXPECT_FALSE(dialog.Range().from);
}

} // namespace
