/*
 * Tests for Table, a cursor over one database table that orders its records by a named index,
 * narrows them with key ranges and structured filters, searches by key or field values, and keeps
 * bookmarks across changes of order. Editing runs through Insert, Edit and Browse states, and each
 * step fires event hooks in a fixed order. Calculated fields are recomputed for each record and
 * never stored. Nested disableControls calls hold back the dataSetChanged and scrolled signals.
 * Every test starts from the fixture: the Sample table opened on IX_NAME and filled with five
 * rows.
 */
#include "db/Table.h"

#include "DbTestSupport.h"
#include "core/Exceptions.h"
#include "db/Query.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QSignalSpy>
#include <QThread>

using namespace dbtest;

namespace {

class TableTest : public QyTest
{
protected:
    // The index is set before open() and the rows are added after it, so each test begins in
    // Browse state on IX_NAME with the rows Alpha, alpha, bravo, charlie and delta.
    void SetUp() override
    {
        file = openFirstStation(env, db);
        db.createTable(sampleDef());
        table.setIndexName(QStringLiteral("IX_NAME"));
        table.open();
        addSampleRows(table);
    }

    // Field lookup ignores letter case, so f("NAME") and f("name") return the same Field object.
    Field& f(const char* name) { return table.fieldByName(QString::fromLatin1(name)); }

    QString file;
    Database db;
    // Members are built in declaration order, so db exists before table is constructed on it.
    Table table{db, QStringLiteral("Sample")};
};

TEST_F(TableTest, WalksTheActiveIndexBothWays)
{
    // IX_NAME orders names without regard to case, which puts Alpha and alpha side by side with
    // Alpha first.
    EXPECT_EQ(names({"Alpha", "alpha", "bravo", "charlie", "delta"}), walk(table));
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(QStringLiteral("delta"), f("Name").asString()) << "next at the end stays there";

    QStringList backwards;
    // prior() on the first record sets bof and does not move, so the loop ends with the cursor on
    // the first record at position 0.
    for (table.last(); !table.bof(); table.prior())
        backwards << f("Name").asString();
    EXPECT_EQ(names({"delta", "charlie", "bravo", "alpha", "Alpha"}), backwards);
    EXPECT_EQ(0, table.position());

    table.setIndexName(QStringLiteral("IX_AMOUNT")); // amount descending
    EXPECT_EQ(names({"delta", "charlie", "bravo", "alpha", "Alpha"}), walk(table));
    // An index name the table does not know is not an error. The table falls back to IX_DEFAULT,
    // whose order differs from both named indexes.
    table.setIndexName(QStringLiteral("IX_MISSING"));
    EXPECT_EQ(QStringLiteral("IX_DEFAULT"), table.indexName());
    EXPECT_EQ(names({"delta", "Alpha", "charlie", "bravo", "alpha"}), walk(table));

    // Positions count from 0 in the active order. Under IX_DEFAULT, 0 is delta, 1 is Alpha and 2
    // is charlie. moveBy(10) from position 2 overshoots the five records, so it stops on the last
    // one, alpha, and sets eof.
    table.moveTo(2);
    EXPECT_EQ(QStringLiteral("charlie"), f("Name").asString());
    table.moveBy(10);
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(QStringLiteral("alpha"), f("Name").asString());
}

TEST_F(TableTest, EmptyTableIsAtBothEnds)
{
    // A second cursor on the same table, with a filter that no row meets. The empty set is at both
    // ends, counts 0 records, reports position -1 and has an empty bookmark. next and prior do
    // nothing, and fields read as null.
    Table empty(db, QStringLiteral("Sample"));
    empty.open();
    empty.setFilter({{QStringLiteral("Name"), FilterOp::Equal, QStringLiteral("nobody")}});
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_EQ(0, empty.recordCount());
    EXPECT_EQ(-1, empty.position());
    EXPECT_TRUE(empty.bookmark().isEmpty());
    empty.next();
    empty.prior();
    EXPECT_TRUE(empty.fieldByName(QStringLiteral("Name")).isNull());
}

TEST_F(TableTest, RangesOnTheLeadingIndexFields)
{
    // start and end hold values for the leading fields of the active index. A one-value list
    // bounds only the first field.
    struct Case
    {
        const char* name;
        const char* index;
        QVariantList start, end;
        QStringList expected;
    };
    // Amounts are wrapped as Money so that bounds on IX_AMOUNT compare as currency.
    const auto money = [](qint64 cents) { return QVariant::fromValue(Money::fromCents(cents)); };
    const Case cases[] = {
        {"letter case ignored",
         "IX_NAME",
         {QStringLiteral("ALPHA")},
         {QStringLiteral("Bravo")},
         names({"Alpha", "alpha", "bravo"})},
        {"two fields",
         "IX_NAME",
         {QStringLiteral("alpha"), 5},
         {QStringLiteral("charlie")},
         names({"alpha", "bravo", "charlie"})},
        {"prefix of a name is below it",
         "IX_NAME",
         {QStringLiteral("c")},
         {QStringLiteral("d")},
         names({"charlie"})},
        {"descending amounts",
         "IX_AMOUNT",
         {money(300)},
         {money(150)},
         names({"charlie", "bravo", "alpha"})},
        {"nothing between", "IX_NAME", {QStringLiteral("e")}, {QStringLiteral("z")}, {}},
    };
    // Bounds are inclusive and ignore case on IX_NAME: ALPHA..Bravo keeps both alphas and bravo.
    // "c" sorts below "charlie", so c..d keeps only charlie. With the second start value, only
    // alpha remains of the two names that are equal apart from case. On the descending IX_AMOUNT
    // index the start is the larger amount.
    for (const Case& c : cases) {
        table.setIndexName(QString::fromLatin1(c.index));
        // The range applies to whichever index is active at the moment it is set, and recordCount
        // counts only the records inside it.
        table.setRange(c.start, c.end);
        EXPECT_EQ(c.expected, walk(table)) << c.name;
        EXPECT_EQ(c.expected.size(), table.recordCount()) << c.name;
    }
    // Cancelling the range brings back all five records.
    table.cancelRange();
    EXPECT_EQ(5, table.recordCount());
}

TEST_F(TableTest, StructuredFilters)
{
    struct Case
    {
        const char* name;
        std::vector<FilterCondition> conditions;
        bool caseInsensitive;
        QStringList expected;
    };
    // Conditions in one list must all hold. caseInsensitive governs text comparison: "ALPHA"
    // matches both spellings only when it is set. The value containing quotes is compared as one
    // literal name, so it matches no row.
    const Case cases[] = {
        {"amount at least",
         {{QStringLiteral("Amount"), FilterOp::GreaterOrEqual, QStringLiteral("2")}},
         false,
         names({"bravo", "charlie", "delta"})},
        {"equal ignoring case",
         {{QStringLiteral("Name"), FilterOp::Equal, QStringLiteral("ALPHA")}},
         true,
         names({"Alpha", "alpha"})},
        {"equal with case",
         {{QStringLiteral("Name"), FilterOp::Equal, QStringLiteral("ALPHA")}},
         false,
         {}},
        {"all but one",
         {{QStringLiteral("Id"), FilterOp::NotEqual, QStringLiteral("A1")}},
         false,
         names({"alpha", "bravo", "charlie", "delta"})},
        {"starts with",
         {{QStringLiteral("Id"), FilterOp::StartsWith, QStringLiteral("a")}},
         true,
         names({"Alpha", "alpha"})},
        {"empty memo",
         {{QStringLiteral("Note"), FilterOp::IsEmpty, {}}},
         false,
         names({"Alpha", "alpha", "bravo", "charlie", "delta"})},
        {"both conditions",
         {{QStringLiteral("Amount"), FilterOp::Less, QStringLiteral("3")},
          {QStringLiteral("Flag"), FilterOp::IsEmpty, {}}},
         false,
         names({"Alpha", "alpha", "bravo"})},
        {"a quote is only a value",
         {{QStringLiteral("Name"), FilterOp::Equal, QStringLiteral("x' OR '1'='1")}},
         false,
         {}},
    };
    for (const Case& c : cases) {
        // Each setFilter replaces the previous filter rather than adding to it. That is why the
        // "equal ignoring case" case gets both alphas back after the amount filter had excluded
        // them.
        table.setFilter(c.conditions, c.caseInsensitive);
        EXPECT_EQ(c.expected, walk(table)) << c.name;
    }
    table.clearFilter();
    EXPECT_EQ(5, table.recordCount());
    // A condition on a field the table lacks is rejected when the filter is set.
    EXPECT_THROW(table.setFilter({{QStringLiteral("Nope"), FilterOp::Equal, 1}}), EDBEngineError);
}

TEST_F(TableTest, FindKeyFindNearestAndLocate)
{
    // findKey on IX_NAME ignores case. A failed search leaves the cursor where it was, on bravo at
    // position 2.
    EXPECT_TRUE(table.findKey({QStringLiteral("BRAVO")}));
    EXPECT_EQ(QStringLiteral("B1"), f("Id").asString());
    EXPECT_FALSE(table.findKey({QStringLiteral("zulu")}));
    EXPECT_EQ(QStringLiteral("B1"), f("Id").asString()) << "a failed search leaves the cursor";
    EXPECT_EQ(2, table.position());

    // findNearest lands on the first key at or above the value given, so "c" finds charlie. A
    // value above every key lands on the last record, delta. A second value chooses between the
    // case-equal names: with 3, the result is A2.
    table.findNearest({QStringLiteral("c")});
    EXPECT_EQ(QStringLiteral("charlie"), f("Name").asString());
    table.findNearest({QStringLiteral("zz")});
    EXPECT_EQ(QStringLiteral("delta"), f("Name").asString());
    table.findNearest({QStringLiteral("alpha"), 3});
    EXPECT_EQ(QStringLiteral("A2"), f("Id").asString());

    // Unlike IX_NAME, IX_ID compares with letter case.
    table.setIndexName(QStringLiteral("IX_ID"));
    EXPECT_FALSE(table.findKey({QStringLiteral("c1")})) << "IX_ID heeds letter case";
    EXPECT_TRUE(table.findKey({QStringLiteral("C1")}));

    // From the cases, the first LocateOptions flag ignores case and the second allows a partial
    // match on the start of the value.
    struct Case
    {
        const char* name;
        QStringList fields;
        QVariantList values;
        LocateOptions options;
        const char* expectedId; // nullptr: not found
    };
    const Case cases[] = {
        {"exact", {QStringLiteral("Id")}, {QStringLiteral("B1")}, {}, "B1"},
        {"case ignored", {QStringLiteral("Id")}, {QStringLiteral("b1")}, {true, false}, "B1"},
        {"case heeded", {QStringLiteral("Id")}, {QStringLiteral("b1")}, {}, nullptr},
        {"partial", {QStringLiteral("Name")}, {QStringLiteral("CHAR")}, {true, true}, "C1"},
        {"partial heeding case",
         {QStringLiteral("Name")},
         {QStringLiteral("Char")},
         {false, true},
         nullptr},
        {"two fields",
         {QStringLiteral("Name"), QStringLiteral("Amount")},
         {QStringLiteral("alpha"), QStringLiteral("1.5")},
         {},
         "A2"},
        {"first in order", {QStringLiteral("Amount")}, {QStringLiteral("1")}, {}, "A1"},
    };
    // Each case starts on D1, so an unfound value shows the cursor staying on D1. The "first in
    // order" case reaches A1 from D1, so locate searches from the start of the active order, not
    // from the cursor.
    for (const Case& c : cases) {
        table.findKey({QStringLiteral("D1")});
        const bool found = table.locate(c.fields, c.values, c.options);
        EXPECT_EQ(c.expectedId != nullptr, found) << c.name;
        EXPECT_EQ(QString::fromLatin1(c.expectedId ? c.expectedId : "D1"), f("Id").asString())
            << c.name;
    }
}

TEST_F(TableTest, BookmarksReturnToARecordUntilItGoes)
{
    table.findKey({QStringLiteral("charlie")});
    const QString mark = table.bookmark();
    table.first();
    // The bookmark was taken under IX_NAME. After switching to IX_AMOUNT it still finds charlie,
    // now at position 1 behind delta.
    EXPECT_TRUE(table.gotoBookmark(mark));
    EXPECT_EQ(QStringLiteral("charlie"), f("Name").asString());
    table.setIndexName(QStringLiteral("IX_AMOUNT"));
    EXPECT_TRUE(table.gotoBookmark(mark)) << "a bookmark survives a change of order";
    EXPECT_EQ(1, table.position());

    // A second cursor deletes charlie. The first cursor then rejects the bookmark and stays on its
    // first record, delta under IX_AMOUNT. An arbitrary string is rejected as well.
    Table other(db, QStringLiteral("Sample"));
    other.open();
    ASSERT_TRUE(other.locate({QStringLiteral("Name")}, {QStringLiteral("charlie")}));
    other.deleteRecord();
    table.first();
    EXPECT_FALSE(table.bookmarkValid(mark));
    EXPECT_FALSE(table.gotoBookmark(mark));
    EXPECT_EQ(QStringLiteral("delta"), f("Name").asString());
    EXPECT_FALSE(table.gotoBookmark(QStringLiteral("junk")));
}

TEST_F(TableTest, EditingRunsTheEventsInOrder)
{
    QStringList events;
    // note builds a handler that only logs its name. beforePost throws EAbort for the name
    // "refused", which vetoes that post.
    auto note = [&events](const char* name) {
        return [&events, name](Table&) { events << QString::fromLatin1(name); };
    };
    table.beforeInsert = note("beforeInsert");
    table.afterInsert = note("afterInsert");
    table.beforeEdit = note("beforeEdit");
    table.afterEdit = note("afterEdit");
    table.afterPost = note("afterPost");
    table.beforeCancel = note("beforeCancel");
    table.afterCancel = note("afterCancel");
    table.beforeDelete = note("beforeDelete");
    table.afterDelete = note("afterDelete");
    table.afterScroll = note("afterScroll");
    table.onNewRecord = [&events](Table& t) {
        events << QStringLiteral("onNewRecord");
        t.fieldByName(QStringLiteral("Flag")).setAsBool(true);
    };
    table.beforePost = [&events](Table& t) {
        events << QStringLiteral("beforePost");
        if (t.fieldByName(QStringLiteral("Name")).asString() == u"refused")
            throw EAbort();
    };

    // insert() runs beforeInsert, onNewRecord and afterInsert, then afterScroll. The Flag that
    // onNewRecord sets counts as a default, so leaving the untouched record cancels it instead of
    // posting it.
    table.insert();
    EXPECT_EQ(TableState::Insert, table.state());
    EXPECT_FALSE(table.modified()) << "defaults of a new record are no change";
    EXPECT_TRUE(f("Flag").asBool());
    table.next(); // an untouched new record is dropped
    EXPECT_EQ(TableState::Browse, table.state());
    EXPECT_EQ(5, table.recordCount());
    EXPECT_EQ(names({"beforeInsert", "onNewRecord", "afterInsert", "afterScroll", "beforeCancel",
                     "afterCancel", "afterScroll"}),
              events);

    events.clear();
    // Posting assigns Counter 6, one above the five existing records. Under IX_NAME, Bob sorts
    // after Alpha and alpha, so it lands at position 2.
    table.append();
    f("Name").setAsString(QStringLiteral("Bob"));
    f("Id").setAsString(QStringLiteral("B2"));
    table.post();
    EXPECT_TRUE(f("Flag").asBool());
    EXPECT_EQ(6, f("Counter").asInteger()) << "the counter is assigned on post";
    EXPECT_EQ(2, table.position()) << "the new record takes its place in the order";
    EXPECT_EQ(names({"Alpha", "alpha", "Bob", "bravo", "charlie", "delta"}), walk(table));

    events.clear();
    table.findKey({QStringLiteral("bravo")});
    table.edit();
    f("Name").setAsString(QStringLiteral("refused"));
    // The veto throws out of post(), no afterPost fires, and the record stays in Edit until
    // cancel() restores bravo.
    EXPECT_THROW(table.post(), EAbort);
    EXPECT_EQ(TableState::Edit, table.state()) << "a refused post keeps the edit";
    table.cancel();
    EXPECT_EQ(QStringLiteral("bravo"), f("Name").asString());
    table.deleteRecord();
    EXPECT_EQ(QStringLiteral("charlie"), f("Name").asString()) << "the next record follows";
    EXPECT_EQ(names({"afterScroll", "beforeEdit", "afterEdit", "beforePost", "beforeCancel",
                     "afterCancel", "beforeDelete", "afterDelete", "afterScroll"}),
              events);

    // Deleting the last record moves the cursor to the previous record and sets eof. Six records
    // minus bravo and delta leaves 4.
    table.last();
    table.deleteRecord();
    EXPECT_EQ(QStringLiteral("charlie"), f("Name").asString());
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(4, table.recordCount());
}

TEST_F(TableTest, FieldsChangeOnlyWhileEditing)
{
    try {
        // Writing a field in Browse state throws with code InvalidOperation.
        f("Name").setAsString(QStringLiteral("x"));
        FAIL() << "a field changed in browse state";
    } catch (const EDBEngineError& error) {
        EXPECT_EQ(DbErrorCode::InvalidOperation, error.code());
    }
    EXPECT_THROW(table.fieldByName(QStringLiteral("Nope")), EDBEngineError);
    EXPECT_EQ(&f("NAME"), &f("name"));

    Table empty(db, QStringLiteral("Sample"));
    empty.open();
    empty.setFilter({{QStringLiteral("Id"), FilterOp::Equal, QStringLiteral("none")}});
    // edit() on a cursor with no records starts a new record instead of editing one.
    empty.edit();
    EXPECT_EQ(TableState::Insert, empty.state()) << "editing an empty table starts a new record";
}

TEST_F(TableTest, FieldsFoundBeforeAreStillGoodAfterReopening)
{
    // A Field reference stays valid across close() and open(). It reads as null while the table is
    // closed and shows the first record again after reopening.
    Field& name = f("Name");
    table.close();
    EXPECT_TRUE(name.isNull()) << "a closed table shows no record";
    table.open();
    EXPECT_EQ(QStringLiteral("IX_NAME"), table.indexName()) << "the order outlives the close";
    EXPECT_EQ(QStringLiteral("Alpha"), name.asString());
}

TEST_F(TableTest, CountersRiseAfterTheLastIsDeleted)
{
    // The last record under IX_DEFAULT carries Counter 5. After it is deleted, the next post gets
    // 6, so values are not reused. An explicit 100 is kept, and the next automatic value is 101.
    table.setIndexName(QStringLiteral("IX_DEFAULT"));
    table.last();
    EXPECT_EQ(5, f("Counter").asInteger());
    table.deleteRecord();
    table.append();
    f("Name").setAsString(QStringLiteral("echo"));
    table.post();
    EXPECT_EQ(6, f("Counter").asInteger());

    table.append();
    f("Counter").setAsInteger(100);
    f("Name").setAsString(QStringLiteral("given"));
    table.post();
    EXPECT_EQ(100, f("Counter").asInteger());
    table.append();
    f("Name").setAsString(QStringLiteral("after"));
    table.post();
    EXPECT_EQ(101, f("Counter").asInteger());
}

TEST_F(TableTest, CalculatedFieldsFollowTheRecord)
{
    Table calc(db, QStringLiteral("Sample"));
    // The calculated field is declared before open(). onCalcFields fills it for each record: Twice
    // shows 2.00 for Alpha and 3.00 for alpha. It also reruns while editing, so setting Amount to
    // 10 shows 20 at once.
    calc.addCalculatedField(QStringLiteral("Twice"), FieldType::Currency);
    calc.onCalcFields = [](Table& t) {
        const Money amount = t.fieldByName(QStringLiteral("Amount")).asMoney();
        t.fieldByName(QStringLiteral("Twice")).setAsMoney(amount + amount);
    };
    calc.setIndexName(QStringLiteral("IX_NAME"));
    calc.open();
    EXPECT_EQ(Money::fromCents(200), calc.fieldByName(QStringLiteral("Twice")).asMoney());
    calc.next();
    EXPECT_EQ(Money::fromCents(300), calc.fieldByName(QStringLiteral("Twice")).asMoney());
    calc.edit();
    calc.fieldByName(QStringLiteral("Amount")).setAsString(QStringLiteral("10"));
    EXPECT_EQ(Money::fromDollars(20), calc.fieldByName(QStringLiteral("Twice")).asMoney());
    // A calculated field is read-only, and a query on the stored table finds no such column.
    EXPECT_THROW(calc.fieldByName(QStringLiteral("Twice")).setAsInteger(1), EDBEngineError);
    calc.post();

    Query stored(db, QStringLiteral("SELECT * FROM Sample WHERE Id = 'A2'"));
    stored.exec();
    ASSERT_TRUE(stored.next());
    EXPECT_THROW(stored.value(QStringLiteral("Twice")), EDBEngineError) << "never stored";
}

TEST_F(TableTest, DisabledControlsHearNothingUntilEnabled)
{
    QSignalSpy dataSet(&table, &Table::dataSetChanged);
    QSignalSpy scrolled(&table, &Table::scrolled);
    // Disabling nests. The first enableControls only undoes the second disable and emits nothing.
    // The second enable emits one dataSetChanged and one scrolled for all the moves and the post
    // made in between. After that, each move signals again.
    table.disableControls();
    table.disableControls();
    walk(table);
    table.append();
    f("Name").setAsString(QStringLiteral("quiet"));
    table.post();
    table.enableControls();
    EXPECT_EQ(0, dataSet.count());
    EXPECT_EQ(0, scrolled.count());
    table.enableControls();
    EXPECT_EQ(1, dataSet.count());
    EXPECT_EQ(1, scrolled.count());
    table.first();
    EXPECT_EQ(2, scrolled.count());
}

TEST_F(TableTest, LargeTablesAreReadByPages)
{
    // The 300 posts are committed together. Zero-padded names keep the name order equal to Count
    // order. "~" sorts after the digits, so the range from "row" to "row~" holds all 300 rows.
    db.startTransaction();
    for (int i = 0; i < 300; ++i) {
        table.append();
        f("Name").setAsString(QStringLiteral("row%1").arg(i, 3, 10, QLatin1Char('0')));
        f("Count").setAsInteger(i);
        table.post();
    }
    db.commit();
    table.setRange({QStringLiteral("row")}, {QStringLiteral("row~")});
    EXPECT_EQ(300, table.recordCount());

    // Another station deletes rows ahead of the cursor, inside one page and across pages.
    Database other;
    other.open(file, station(QStringLiteral("{B}")));
    Query remove(other, QStringLiteral("DELETE FROM Sample WHERE Count BETWEEN 60 AND 140"));
    // The cursor is moved before the delete, so some rows have already been read when the other
    // station removes them.
    table.moveTo(10);
    remove.exec();
    // Rows read before are trusted for a quarter of a second, then checked again.
    QThread::msleep(300);
    // Counts 60 to 140 inclusive are 81 rows, leaving 219. The walk goes straight from 59 at index
    // 59 to 141 at index 60.
    QList<qint64> seen;
    for (table.moveTo(0); !table.eof(); table.next())
        seen << f("Count").asInteger();
    EXPECT_EQ(300 - 81, seen.size());
    EXPECT_EQ(59, seen.at(59));
    EXPECT_EQ(141, seen.at(60));
    // Reading beyond the last record gives an invalid QVariant.
    EXPECT_EQ(QVariant(), table.valueAt(400, 0));
}

} // namespace
