/*
 * Checks TW2cTextImport, which reads W-2c lines of comma-separated values. scan reads every line
 * first and throws ETextImportRefused with a message, a line number and whether the whole file is
 * bad, before anything is written; import then appends one W-2c per line, calling the newReturn
 * callback on each new row for its insert defaults. The last test holds the reader's column kinds
 * against the import mapper's W-2c schema.
 */
#include "forms/w2c/W2cTextImport.h"
#include "W2cFixture.h"

#include "importfile/FieldTypeCode.h"
#include "importfile/ImportSchemaTable.h"
#include "support/FileBytes.h"

#include <QBuffer>
#include <QMap>

namespace {

// A line of the W-2c import layout: the values at their column numbers (from 1); the year
// corrected is 2009 unless the case gives one.
QString line(QMap<int, QString> at, int count = TW2cTextImport::FieldCount)
{
    // Column 1, the year corrected, is filled with 2009 unless the case gives its own.
    if (!at.contains(1))
        at[1] = QStringLiteral("2009");
    // count empty fields, so a smaller count makes a short line and values past it are dropped;
    // join adds no quotes, so a comma in a value must come already quoted.
    QStringList fields(count);
    for (auto it = at.begin(); it != at.end(); ++it)
        if (it.key() <= count)
            fields[it.key() - 1] = it.value();
    return fields.join(QLatin1Char(','));
}

class W2cTextImportTest : public W2cFixture
{
protected:
    // Scans and imports the lines, new W-2cs with their insert defaults.
    int import(const QStringList& lines)
    {
        QByteArray bytes = CrlfLines(lines);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        const TW2cTextImport reader;
        // scan must accept every line; seek(0) rewinds so import reads the same bytes again.
        EXPECT_EQ(reader.scan(file, clientId).lines, lines.size());
        file.seek(0);
        TTextImportOptions options;
        options.clientId = clientId;
        options.newReturn = newReturn;
        return reader.import(file, *w2c, options);
    }

    // Gives each imported row the insert defaults of a W-2c, with 2010 as the client's tax year.
    std::function<void(Table&)> newReturn = [this](Table& row) {
        TW2cInsertContext context;
        context.clientId = clientId;
        context.clientTaxYear = QStringLiteral("2010");
        TW2cRules().insertDefaults(row, context);
    };
};

} // namespace

TEST_F(W2cTextImportTest, TheScanRefusesABadLineBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* name;
        int at; // the bad line's number; the lines before it are good
        QString bad;
        const char* reason; // empty: accepted
        bool badFile = false;
    };
    const Case cases[] = {
        {"97 values on line 1", 1, line({}, 97), "UNKNOWN", true},
        {"97 values on line 5", 5, line({}, 97), "Bad schema"},
        {"99 values", 2, line({}) + ",", "Bad schema"},
        {"a year of two digits", 2, line({{1, "09"}}), "Invalid reporting year 09"},
        {"a year that is no number", 2, line({{1, "20X9"}}), "Invalid reporting year 20X9"},
        {"1989", 2, line({{1, "1989"}}), "Reporting years prior to 1990 are not supported"},
        {"2011", 2, line({{1, "2011"}}), "Reporting years exceeding 2010 are not supported"},
        {"1990", 2, line({{1, "1990"}}), ""},
        {"2010", 2, line({{1, "2010"}}), ""},
        {"no SSN", 2, line({{19, ""}}), ""},
        {"eight digits", 2, line({{19, "12345678"}}), "Invalid Social Security # 12345678"},
        {"a dashed SSN", 2, line({{19, "123-45-678"}}), "Invalid Social Security # 123-45-678"},
        {"a bad incorrect SSN", 2, line({{20, "12345678X"}}),
         "Invalid Social Security # 12345678X"},
        {"an amount that is no number", 2, line({{24, "ten"}}),
         "\"ten\" is not an amount for PWages"},
        {"a correct local tax with a separator", 2, line({{98, "\"1,000\""}}),
         "\"1,000\" is not an amount for CLocal2Tax"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        // Each earlier line carries a valid SSN at column 19, so only the case's line can be
        // refused.
        for (int i = 1; i < c.at; ++i)
            lines << line({{19, "123456789"}});
        lines << c.bad;
        QByteArray bytes = CrlfLines(lines);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        try {
            const TTextImportScan scan = TW2cTextImport().scan(file, clientId);
            // Reached only when scan threw nothing, so the case must expect no reason.
            EXPECT_STREQ(c.reason, "");
            EXPECT_EQ(scan.lines, c.at);
            EXPECT_FALSE(scan.carriesClientIds);
        } catch (const ETextImportRefused& refused) {
            EXPECT_EQ(refused.message(), QLatin1String(c.reason));
            EXPECT_EQ(refused.line(), c.at);
            EXPECT_EQ(refused.badFile(), c.badFile);
        }
    }
}

TEST_F(W2cTextImportTest, ALineBecomesANewW2cWithTheImportsFlags)
{
    // One line read, so import reports one W-2c.
    ASSERT_EQ(import({line({{1, "2008"},     {2, "ANN"},        {3, "ANNE"},        {4, "B"},
                            {6, "LEE"},      {7, "LEE-KIM JR"}, {8, "JR"},          {9, "1 ELM ST"},
                            {11, "TORONTO"}, {15, "N"},         {16, "ONTARIO"},    {17, "M5V 2T6"},
                            {18, "CA"},      {19, "111223333"}, {20, "111223334"},  {22, "0"},
                            {35, "D"},       {36, "250.50"},    {43, "UNION DUES"}, {46, "NJ"},
                            {47, "NJ-1"},    {48, "900"},       {50, "NEWARK"},     {62, "X"},
                            {74, "D"},       {75, "300"},       {85, "NJ"},         {87, "950"}})}),
              1);
    w2c->first();
    const W2Values want{{"Year", 2008},
                        {"FirstName", "ANN"},
                        {"PFirstName", "ANNE"},
                        {"MiddleInitial", "B"},
                        {"LastName", "LEE"},
                        {"PLastName", "LEE-KIM JR"},
                        {"Suffix", "JR"},
                        {"Street", "1 ELM ST"},
                        {"City", "TORONTO"},
                        {"Foreign", true},
                        {"ForeignState", "ONTARIO"},
                        {"ForeignPostalCode", "M5V 2T6"},
                        {"CountryCode", "CA"},
                        {"SSN", "111223333"},
                        {"IncorrectSSN", "111223334"},
                        {"PSTA", false},
                        {"PRET", true},
                        {"CTPS", true},
                        {"PB12Code1", "D"},
                        {"CB12Code1", "D"},
                        {"PB14Line1", "UNION DUES"},
                        {"PB14Line4", ""},
                        {"PState1", "NJ"},
                        {"PState1ID", "NJ-1"},
                        {"PLocal1", "NEWARK"},
                        {"CState1", "NJ"},
                        {"Void", false},
                        {"Printed", false},
                        {"Summary", true},
                        {"Mag", true}};
    // Booleans compare as booleans, everything else as text, the year included.
    for (const auto& [name, value] : want) {
        const Field& f = w2c->fieldByName(QLatin1String(name));
        if (f.type() == FieldType::Boolean)
            EXPECT_EQ(f.asBool(), value.toBool()) << name;
        else
            EXPECT_EQ(f.asString(), value.toString()) << name;
    }
    EXPECT_EQ(amountOf("PB12Amt1"), money("250.50"));
    EXPECT_EQ(amountOf("CB12Amt1"), money("300"));
    EXPECT_EQ(amountOf("PState1Wages"), money("900"));
    EXPECT_EQ(amountOf("CState1Wages"), money("950"));
    EXPECT_EQ(text("Id"), clientId);
}

TEST_F(W2cTextImportTest, EqualAmountsOfBoxes1To11AreNoCorrection)
{
    struct Case
    {
        const char* name;
        int previousColumn;
        const char* field; // without its P or C
        const char* previous;
        const char* correct;
        const char* storedPrevious;
        const char* storedCorrect;
    };
    const Case cases[] = {
        {"equal wages", 24, "Wages", "1000", "1000", "0", "0"},
        {"changed wages", 24, "Wages", "1000", "1200", "1000", "1200"},
        {"equal written differently", 34, "Nonqual", "5", "5.00", "0", "0"},
        // The forms and the wage file carry whole cents.
        {"equal in whole cents", 25, "Federal", "80.001", "80.004", "0", "0"},
        {"a box 12 amount is no box 1-11", 36, "B12Amt1", "40", "40", "40", "40"},
        {"a state amount neither", 48, "State1Wages", "7", "7", "7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The correct column of a box is 39 columns after its previously reported one.
        import({line({{c.previousColumn, c.previous}, { c.previousColumn + 39, c.correct }})});
        // Each case appends another row, so the newest is the last.
        w2c->last();
        // For boxes 1 to 11, an equal pair is stored as 0 on both sides; 80.001 and 80.004 both
        // become 80.00 and so count as equal, while box-12 and state amounts are stored as typed.
        EXPECT_EQ(amountOf(("P" + std::string(c.field)).c_str()), money(c.storedPrevious));
        EXPECT_EQ(amountOf(("C" + std::string(c.field)).c_str()), money(c.storedCorrect));
    }
}

TEST_F(W2cTextImportTest, AFailedLineLeavesNoPendingW2c)
{
    int made = 0;
    // The callback fails on the second new row, after the first has been posted.
    newReturn = [&made](Table&) {
        if (++made == 2)
            throw EQyError(QStringLiteral("no more"));
    };
    EXPECT_THROW(import({line({}), line({})}), EQyError);
    // The failed row is not left pending: the table is back in browse with only the first W-2c.
    EXPECT_EQ(w2c->state(), TableState::Browse);
    EXPECT_EQ(w2c->recordCount(), 1); // the caller's transaction takes it back
}

// The import mapper writes what the reader reads: the same columns of the same kinds.
TEST(W2cTextImportLayout, TheColumnsAreThoseOfTheMappersW2cLayout)
{
    // The schema built from the mapper's W-2c layout must have exactly as many columns as the
    // reader's table, in the same order.
    const QStringList schema = BuildSchemaFields(ImportLayoutW2C);
    const auto& columns = TW2cTextImport::Columns();
    ASSERT_EQ(schema.size(), TW2cTextImport::FieldCount);
    ASSERT_EQ(int(columns.size()), TW2cTextImport::FieldCount);
    for (int i = 0; i < TW2cTextImport::FieldCount; ++i) {
        const QChar code = FieldTypeCodeOf(schema.at(i));
        QString expected;
        switch (columns[std::size_t(i)].kind) {
        case TW2cTextImport::Kind::Year:
            expected = QString(QLatin1Char(FieldTypeCode::RequiredYear));
            break;
        case TW2cTextImport::Kind::Text:
            expected = QString(QLatin1Char(FieldTypeCode::Text));
            break;
        case TW2cTextImport::Kind::Flag:
            expected = QString(QLatin1Char(FieldTypeCode::Indicator));
            break;
        case TW2cTextImport::Kind::Amount:
            expected = QString(QLatin1Char(FieldTypeCode::Amount));
            break;
        case TW2cTextImport::Kind::Ssn:
            // An SSN column may carry either of these two type codes.
            expected = QStringLiteral("nN");
            break;
        }
        EXPECT_TRUE(expected.contains(code))
            << i + 1 << ": " << schema.at(i) << " read as " << columns[std::size_t(i)].field;
    }
}
