/*
 * Builds a two-row recipient book in a new database and checks the WH column of the look-up
 * dialog's grid. Only that column is checkable, and each mark set through the model is posted at
 * once to the book. A second cursor then reads the rows back to prove the marks were stored.
 */
#include "datastore/ui/AddressLookupDialog.h"

#include "datastore/tables/RecipientTable.h"
#include "db/Database.h"
#include "db/Table.h"
#include "support/TestEnvironment.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

// The recipient book's WH column marks state withholding right in the look-up grid.
TEST(AddressLookup, WithholdIsMarkedInTheGrid)
{
    TestEnvironment env;
    Database db;
    DatabaseOptions options;
    options.createIfMissing = true;
    options.sessionGuid = QStringLiteral("{00000000-0000-0000-0000-00000000000A}");
    db.open(env.path("book.abs"), options);
    db.createTable(Recipient_f::DefineTable());
    Table book(db, QStringLiteral("Recipient"));
    book.open();
    for (const char* name : {"ALPHA SUPPLY", "BETA SERVICES"}) {
        book.append();
        book.fieldByName(QStringLiteral("Name1")).setAsString(QString::fromLatin1(name));
        book.post();
    }
    TfmAddressLookup lookup(book, QStringLiteral("Lookup..."));
    QAbstractItemModel* rows = lookup.grid()->model();
    // Column 7 is asserted to carry the "WH" header before any cell is touched. No column before
    // it may be checkable.
    constexpr int withholdColumn = 7;
    ASSERT_EQ(QStringLiteral("WH"), rows->headerData(withholdColumn, Qt::Horizontal).toString());
    for (int column = 0; column < withholdColumn; ++column)
        EXPECT_FALSE(rows->flags(rows->index(0, column)) & Qt::ItemIsUserCheckable) << column;

    struct Case
    {
        const char* name;
        int row;
        Qt::CheckState mark;
    };
    // Applied in order: row 1 checked, row 0 checked, row 1 cleared. This leaves only ALPHA with
    // Withhold set.
    const Case cases[] = {
        {"second entry marked", 1, Qt::Checked},
        {"first entry marked", 0, Qt::Checked},
        {"second entry cleared", 1, Qt::Unchecked},
    };
    for (const Case& c : cases) {
        const QModelIndex cell = rows->index(c.row, withholdColumn);
        ASSERT_TRUE(rows->flags(cell) & Qt::ItemIsUserCheckable) << c.name;
        EXPECT_TRUE(rows->setData(cell, c.mark, Qt::CheckStateRole)) << c.name;
        // The book being back in Browse state shows that setData posted the row rather than
        // leaving it in edit.
        EXPECT_EQ(TableState::Browse, book.state()) << "posted at once: " << c.name;
    }
    // Read back through a cursor of its own: what the grid marked is stored.
    Table stored(db, QStringLiteral("Recipient"));
    stored.open();
    // Each stored row must have Withhold true exactly when its name starts with ALPHA.
    for (stored.first(); !stored.eof(); stored.next())
        EXPECT_EQ(stored.fieldByName(QStringLiteral("Name1")).asString().startsWith("ALPHA"),
                  stored.fieldByName(QStringLiteral("Withhold")).asBool())
            << stored.fieldByName(QStringLiteral("Name1")).asString();
}

} // namespace
