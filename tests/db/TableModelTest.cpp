/*
 * Checks that TableModel shows a table's rows through chosen columns and follows its cursor. The
 * model shows money with group separators and two decimals, shows booleans as check states, and
 * returns an empty value for an unknown column. Reading other rows leaves the cursor alone.
 * Setting the current row moves the cursor, and moving the cursor emits currentRowChanged. Posting
 * a new row resets the model.
 */
#include "db/TableModel.h"

#include "DbTestSupport.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

using namespace dbtest;

namespace {

TEST(TableModel, ShowsTheCursorAndFollowsIt)
{
    Database db;
    db.openInMemory();
    db.createTable(sampleDef());
    Table table(db, QStringLiteral("Sample"));
    table.setIndexName(QStringLiteral("IX_NAME"));
    table.open();
    addSampleRows(table);
    table.first();
    table.edit();
    table.fieldByName(QStringLiteral("Flag")).setAsBool(true);
    // The amount is given with three decimals; the model shows it as "1,234,567.89".
    table.fieldByName(QStringLiteral("Amount")).setAsString(QStringLiteral("1234567.891"));
    table.post();

    TableModel model(table, {QStringLiteral("Name"), QStringLiteral("Amount"),
                             QStringLiteral("Flag"), QStringLiteral("Missing")});
    model.setColumnTitle(0, QStringLiteral("Recipient"));
    EXPECT_EQ(5, model.rowCount());
    EXPECT_EQ(4, model.columnCount());
    EXPECT_EQ(QVariant(QStringLiteral("Recipient")), model.headerData(0, Qt::Horizontal));
    EXPECT_EQ(QVariant(QStringLiteral("1,234,567.89")), model.data(model.index(0, 1)));
    EXPECT_EQ(QVariant(Qt::Checked), model.data(model.index(0, 2), Qt::CheckStateRole));
    EXPECT_EQ(QVariant(Qt::Unchecked), model.data(model.index(1, 2), Qt::CheckStateRole));
    EXPECT_EQ(QVariant(QStringLiteral("charlie")), model.data(model.index(3, 0)));
    EXPECT_EQ(QVariant(), model.data(model.index(3, 3)));
    EXPECT_EQ(QStringLiteral("Alpha"), table.fieldByName(QStringLiteral("Name")).asString())
        << "reading other rows leaves the cursor";

    QSignalSpy moved(&model, &TableModel::currentRowChanged);
    model.setCurrentRow(3);
    EXPECT_EQ(QStringLiteral("charlie"), table.fieldByName(QStringLiteral("Name")).asString());
    table.last();
    // One signal comes from setCurrentRow(3), the second from table.last(), which lands on row 4.
    ASSERT_EQ(2, moved.count());
    EXPECT_EQ(4, moved.at(1).at(0).toInt());
    EXPECT_EQ(4, model.currentRow());

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    table.append();
    table.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("echo"));
    table.post();
    // "echo" sorts last under IX_NAME, so after the reset it appears at row 5.
    EXPECT_GE(reset.count(), 1);
    EXPECT_EQ(6, model.rowCount());
    EXPECT_EQ(QVariant(QStringLiteral("echo")), model.data(model.index(5, 0)));
}

} // namespace
