/*
 * Tests Field reads and writes on the sample table's columns. Texts are cut to their declared size
 * without splitting a surrogate pair, and values written as one kind read back as another. The
 * typed setters must store exactly what setValue stores, and unparsable texts are refused with the
 * field left null. Each test starts on an appended, unposted row. reread posts that row and opens
 * a second cursor on it by bookmark, so checks see what was stored rather than the edit buffer.
 */
#include "db/Field.h"

#include "DbTestSupport.h"
#include "core/Exceptions.h"
#include "support/TestEnvironment.h"

#include <functional>

using namespace dbtest;

namespace {

class FieldTest : public QyTest
{
protected:
    void SetUp() override
    {
        db.openInMemory();
        db.createTable(sampleDef());
        table.open();
        table.append();
    }

    // What a fresh cursor reads back after the value was posted.
    Field& reread(const char* field)
    {
        // Posting ends the insert, so a test that writes again must append first, and fresh must
        // be closed before reread can open it again.
        table.post();
        const QString mark = table.bookmark();
        fresh.open();
        EXPECT_TRUE(fresh.gotoBookmark(mark));
        return fresh.fieldByName(QString::fromLatin1(field));
    }

    Field& f(const char* name) { return table.fieldByName(QString::fromLatin1(name)); }

    Database db;
    Table table{db, QStringLiteral("Sample")};
    Table fresh{db, QStringLiteral("Sample")};
};

TEST_F(FieldTest, TextsAreCutToTheirSize)
{
    f("Name").setAsString(QStringLiteral("ABCDEFGHIJKLMNOP"));
    // The cut happens in the setter, before anything is posted.
    EXPECT_EQ(QStringLiteral("ABCDEFGHIJ"), f("Name").asString());
    f("Note").setAsString(QString(300, QLatin1Char('m')));
    EXPECT_EQ(QStringLiteral("ABCDEFGHIJ"), reread("Name").asString());
    // The memo's declared size of 128 does not limit the 300 characters.
    EXPECT_EQ(300, fresh.fieldByName(QStringLiteral("Note")).asString().size())
        << "a memo keeps any length";
}

// A character that does not fit whole is left out rather than cut between its two halves, by
// the text setter and by the general one alike.
TEST_F(FieldTest, ACutKeepsWholeCharacters)
{
    // Nine characters plus an emoji, which takes two UTF-16 units, make 11 units for a size of 10.
    // The emoji would cross the limit, so it is dropped whole.
    const QString nine = QStringLiteral("ABCDEFGHI");
    const QString emoji = QStringLiteral("\U0001F600");
    for (const bool general : {false, true}) {
        SCOPED_TRACE(general ? "setValue" : "setAsString");
        if (general)
            f("Name").setValue(nine + emoji);
        else
            f("Name").setAsString(nine + emoji);
        EXPECT_EQ(nine, f("Name").asString());
    }
    // Eight characters plus the emoji fill exactly 10 units, so the emoji stays and only the J is
    // cut.
    f("Name").setAsString(QStringLiteral("ABCDEFGH") + emoji + QStringLiteral("J"));
    EXPECT_EQ(QStringLiteral("ABCDEFGH") + emoji, reread("Name").asString());
    EXPECT_TRUE(fresh.fieldByName(QStringLiteral("Name")).asString().isValidUtf16());
}

TEST_F(FieldTest, ValuesReadBackAsWritten)
{
    struct Case
    {
        const char* name;
        const char* field;
        QVariant written;
        const char* asString;
    };
    // Amounts keep four decimals: 0.00005 lies halfway between 0.0000 and 0.0001 and goes to the
    // even 0.0000. Text shows two decimals, and a blank amount becomes null. Dates read back month
    // first and pad the year to four digits.
    const Case cases[] = {
        {"amount from text", "Amount", QStringLiteral("1234.5"), "1234.50"},
        {"amount rounds half to even", "Amount", QStringLiteral("0.00005"), "0.00"},
        {"amount from floating point", "Amount", 0.1, "0.10"},
        {"amount from whole number", "Amount", 7, "7.00"},
        {"blank amount is empty", "Amount", QStringLiteral(" "), ""},
        {"Boolean from text", "Flag", QStringLiteral("Y"), "True"},
        {"Boolean from bool", "Flag", false, "False"},
        {"integer from text", "Count", QStringLiteral(" 42 "), "42"},
        {"negative small integer", "Small", -7, "-7"},
        {"float", "Rate", 0.375, "0.375"},
        {"US date", "Day", QStringLiteral("01/31/2010"), "01/31/2010"},
        {"ISO date", "Day", QDate(2010, 12, 31), "12/31/2010"},
        {"date of a year of one digit", "Day", QDate(7, 3, 9), "03/09/0007"},
        {"date of the last year of four digits", "Day", QDate(9999, 12, 31), "12/31/9999"},
        {"date of a leap day", "Day", QDate(2008, 2, 29), "02/29/2008"},
        {"date and time", "Stamp", QDateTime(QDate(2010, 2, 3), QTime(4, 5, 6)),
         "02/03/2010 04:05:06"},
        {"null stays null", "Count", QVariant(), ""},
    };
    for (const Case& c : cases) {
        // The first case uses SetUp's append; each later one needs a new row because reread posted
        // the last.
        if (table.state() != TableState::Insert)
            table.append();
        f(c.field).setValue(c.written);
        EXPECT_EQ(QString::fromLatin1(c.asString), reread(c.field).asString()) << c.name;
        // Closed so the next reread can open fresh again.
        fresh.close();
    }
}

TEST_F(FieldTest, TypedAccessors)
{
    f("Amount").setAsMoney(Money::fromRaw(-123456789));
    f("Stamp").setAsDateTime(QDateTime(QDate(2010, 12, 31), QTime(23, 59, 58, 250)));
    f("Data").setAsBytes(QByteArray("a\0b", 3));
    f("Day").setAsDate(QDate(2011, 1, 1));
    f("Count").setAsInteger(std::numeric_limits<qint32>::min());
    // The raw value -123456789 is an amount of -12345.6789 at four decimals, so asInteger rounds
    // it to -12346.
    EXPECT_EQ(Money::fromRaw(-123456789), reread("Amount").asMoney());
    EXPECT_EQ(-12346, fresh.fieldByName(QStringLiteral("Amount")).asInteger());
    // The date-and-time keeps its 250 milliseconds, and the blob keeps its embedded zero byte.
    EXPECT_EQ(QDateTime(QDate(2010, 12, 31), QTime(23, 59, 58, 250)),
              fresh.fieldByName(QStringLiteral("Stamp")).asDateTime());
    EXPECT_EQ(QByteArray("a\0b", 3), fresh.fieldByName(QStringLiteral("Data")).asBytes());
    EXPECT_EQ(QDate(2011, 1, 1), fresh.fieldByName(QStringLiteral("Day")).asDate());
    EXPECT_EQ(std::numeric_limits<qint32>::min(),
              fresh.fieldByName(QStringLiteral("Count")).asInteger());
    // Flag was never set, so it is null and reads as false.
    EXPECT_FALSE(fresh.fieldByName(QStringLiteral("Flag")).asBool()) << "null reads as false";
    EXPECT_TRUE(fresh.fieldByName(QStringLiteral("Flag")).isNull());
}

// The typed setters store exactly what setValue stores of the same value: its kind of value as
// well as the value, for a null text and an empty one too.
TEST_F(FieldTest, TypedSettersStoreWhatSetValueStores)
{
    struct Case
    {
        const char* name;
        const char* field;
        std::function<void(Field&)> typed;
        QVariant general;
    };
    // Several cases cross types: a text into a count, and an amount or a flag into a text field;
    // the setter must convert them as setValue does.
    const Case cases[] = {
        {"text", "Name", [](Field& x) { x.setAsString(QStringLiteral("ABC")); },
         QStringLiteral("ABC")},
        {"text cut to its size", "Name",
         [](Field& x) { x.setAsString(QStringLiteral("ABCDEFGHIJKLMNOP")); },
         QStringLiteral("ABCDEFGHIJKLMNOP")},
        {"null text", "Name", [](Field& x) { x.setAsString(QString()); }, QString()},
        {"empty text", "Name", [](Field& x) { x.setAsString(QStringLiteral("")); },
         QStringLiteral("")},
        {"text into a count", "Count", [](Field& x) { x.setAsString(QStringLiteral("42")); },
         QStringLiteral("42")},
        {"amount", "Amount", [](Field& x) { x.setAsMoney(Money::fromRaw(-123456789)); },
         QVariant::fromValue(Money::fromRaw(-123456789))},
        {"zero amount", "Amount", [](Field& x) { x.setAsMoney(Money()); },
         QVariant::fromValue(Money())},
        {"amount into a text", "Name", [](Field& x) { x.setAsMoney(Money::fromCents(1250)); },
         QVariant::fromValue(Money::fromCents(1250))},
        {"true", "Flag", [](Field& x) { x.setAsBool(true); }, true},
        {"false", "Flag", [](Field& x) { x.setAsBool(false); }, false},
        {"flag into a text", "Name", [](Field& x) { x.setAsBool(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f(c.field).setValue(c.general);
        const QVariant general = f(c.field).value();
        // Cleared between the two writes so the typed setter starts from null, just as setValue
        // did.
        f(c.field).clear();
        c.typed(f(c.field));
        const QVariant typed = f(c.field).value();
        // The value's meta type is compared as well as the value, so a null text and an empty text
        // must stay different kinds of stored value.
        EXPECT_EQ(general.metaType(), typed.metaType());
        EXPECT_EQ(general, typed);
        EXPECT_EQ(general.isNull(), typed.isNull());
    }
}

TEST_F(FieldTest, TextsThatAreNoValueAreRefused)
{
    struct Case
    {
        const char* field;
        const char* text;
    };
    // A thousands separator, a word for a flag, and a day-first date are all refused.
    const Case cases[] = {{"Count", "12x"},
                          {"Amount", "1,000"},
                          {"Flag", "maybe"},
                          {"Day", "31/01/2010"},
                          {"Rate", "fast"}};
    for (const Case& c : cases) {
        EXPECT_THROW(f(c.field).setAsString(QString::fromLatin1(c.text)), EConvertError) << c.field;
        // A refused text leaves the field as it was: still null after the append.
        EXPECT_TRUE(f(c.field).isNull()) << c.field;
    }
}

} // namespace
