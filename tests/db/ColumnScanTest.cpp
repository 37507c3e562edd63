/*
 * Checks that ColumnScan, a forward walk over a table cursor's rows that reads columns through
 * ScanField objects, reads values exactly as the cursor's own Field does. For each stored form of
 * a value, including forms written by raw SQL, both must give the same null state, text, and typed
 * value or EConvertError refusal. It also checks that the scan follows the cursor's index order
 * and range, repeats with first(), and gives out fields only before the walk begins. Each test
 * starts from an in-memory database holding the sample table with its five sample rows.
 */
#include "db/ColumnScan.h"

#include "DbTestSupport.h"
#include "core/Exceptions.h"
#include "db/EngineError.h"
#include "db/Query.h"
#include "support/TestEnvironment.h"

using namespace dbtest;

namespace {

// A typed read of either reader as a value, or "refused".
template <typename Reader> QVariant typed(const Reader& reader, int kind)
{
    // Kinds 0 to 4 read text, integer, raw amount, Boolean and floating point; every other kind
    // reads a date. A conversion refusal becomes the text "refused", so one comparison covers
    // values and refusals alike.
    try {
        switch (kind) {
        case 0:
            return reader.asString();
        case 1:
            return reader.asInteger();
        case 2:
            return reader.asMoney().raw();
        case 3:
            return reader.asBool();
        case 4:
            return reader.asFloat();
        default:
            return reader.asDate();
        }
    } catch (const EConvertError&) {
        return QStringLiteral("refused");
    }
}

class ColumnScanTest : public QyTest
{
protected:
    void SetUp() override
    {
        db.openInMemory();
        db.createTable(sampleDef());
        table.open();
        addSampleRows(table);
    }

    // The names of the scan's rows, first to last.
    QStringList names(ColumnScan& scan)
    {
        // The field is asked for before first(), since the scan gives out no new fields once the
        // walk has begun.
        ScanField& name = scan.fieldByName(QStringLiteral("Name"));
        QStringList values;
        for (scan.first(); !scan.eof(); scan.next())
            values << name.asString();
        return values;
    }

    Database db;
    Table table{db, QStringLiteral("Sample")};
};

TEST_F(ColumnScanTest, ReadsEveryStoredFormAsTheCursorsFieldReadsIt)
{
    // Stored forms the cursor itself never writes (a text in a number's column and the like)
    // come from other programs' files; both readers must agree on them too.
    struct Case
    {
        const char* name;
        const char* field;
        const char* storedSql; // the column's value as an SQL literal
    };
    const Case cases[] = {
        {"null text", "Name", "NULL"},
        {"empty text", "Name", "''"},
        {"plain text", "Name", "'Anna'"},
        {"accented text", "Name", "'Ren' || char(233)"},
        {"number in a text field", "Name", "42"},
        {"amount", "Amount", "1234500"},
        {"negative amount", "Amount", "-5"},
        {"null amount", "Amount", "NULL"},
        {"amount stored as text", "Amount", "'12.50'"},
        {"amount stored as real", "Amount", "2.5"},
        {"flag set", "Flag", "1"},
        {"flag clear", "Flag", "0"},
        {"flag stored as text", "Flag", "'Y'"},
        {"null flag", "Flag", "NULL"},
        {"count", "Count", "77"},
        {"count stored as text", "Count", "'12'"},
        {"rate", "Rate", "0.125"},
        {"day", "Day", "'2010-03-04'"},
        {"text with a date", "Name", "'2010-03-04'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the literal straight into row Counter 1 with SQL, so the stored form is whatever
        // SQLite keeps, not what the cursor would write.
        Query update(db, QStringLiteral("UPDATE Sample SET \"%1\" = %2 WHERE Counter = 1")
                             .arg(QLatin1String(c.field), QLatin1String(c.storedSql)));
        update.exec();
        // The refresh makes the cursor see the raw update; locate then puts it on that row.
        table.refresh();
        ASSERT_TRUE(table.locate({QStringLiteral("Counter")}, {1}));
        const Field& field = table.fieldByName(QLatin1String(c.field));

        ColumnScan scan(table);
        ScanField& read = scan.fieldByName(QLatin1String(c.field));
        ScanField& counter = scan.fieldByName(QStringLiteral("Counter"));
        // Walks the scan to the row whose counter is 1; stopping at eof instead fails the next
        // assertion.
        for (scan.first(); !scan.eof() && counter.asInteger() != 1; scan.next()) {
        }
        ASSERT_FALSE(scan.eof());
        EXPECT_EQ(field.isNull(), read.isNull());
        // A null text and an empty text differ, so both readers must agree on whether asString
        // gives a null QString.
        EXPECT_EQ(field.asString().isNull(), read.asString().isNull());
        // Each typed read gives the same value, or the same refusal of a text that is none.
        for (int kind = 0; kind < 6; ++kind) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(typed(field, kind), typed(read, kind));
        }
    }
}

TEST_F(ColumnScanTest, WalksInTheCursorsOrderAndRange)
{
    struct Case
    {
        const char* name;
        const char* index;
        QVariantList rangeStart, rangeEnd;
        QStringList expected;
    };
    // IX_NAME ignores case and has Counter as its second key, so Alpha (counter 2) comes before
    // alpha (counter 5). IX_AMOUNT is descending: 400, 300, 200, 150, 100 cents. The range "b" to
    // "czz" takes bravo and charlie, since "charlie" sorts below "czz".
    const Case cases[] = {
        {"order of insertion",
         "IX_DEFAULT",
         {},
         {},
         {"delta", "Alpha", "charlie", "bravo", "alpha"}},
        {"by name without regard to case",
         "IX_NAME",
         {},
         {},
         {"Alpha", "alpha", "bravo", "charlie", "delta"}},
        {"descending amount", "IX_AMOUNT", {}, {}, {"delta", "charlie", "bravo", "alpha", "Alpha"}},
        {"a range of names", "IX_NAME", {"b"}, {"czz"}, {"bravo", "charlie"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.setIndexName(QLatin1String(c.index));
        if (!c.rangeStart.isEmpty())
            table.setRange(c.rangeStart, c.rangeEnd);
        ColumnScan scan(table);
        EXPECT_EQ(c.expected, names(scan));
        // count() is the number of rows the scan walks within the cursor's range.
        EXPECT_EQ(c.expected.size(), scan.count());
        // A second walk after the first reached eof must give the same rows again.
        EXPECT_EQ(c.expected, names(scan)) << "first() runs the walk again";
    }
}

TEST_F(ColumnScanTest, FieldsAreAskedForBeforeTheWalk)
{
    ColumnScan scan(table);
    EXPECT_EQ(nullptr, scan.findField(QStringLiteral("Missing")));
    EXPECT_THROW(scan.fieldByName(QStringLiteral("Missing")), EDBEngineError);
    ScanField& name = scan.fieldByName(QStringLiteral("Name"));
    // Names are matched without regard to case, and each name maps to a single ScanField object.
    EXPECT_EQ(&name, &scan.fieldByName(QStringLiteral("NAME"))) << "one field for one name";
    scan.first();
    EXPECT_EQ(&name, scan.findField(QStringLiteral("Name")));
    // Once first() has run, names already asked for are still found, but a new one throws.
    EXPECT_THROW(scan.fieldByName(QStringLiteral("Amount")), EDBEngineError);
    Table closed(db, QStringLiteral("Sample"));
    // A scan over a cursor that was never opened is refused at construction.
    EXPECT_THROW(ColumnScan{closed}, EDBEngineError);
}

} // namespace
