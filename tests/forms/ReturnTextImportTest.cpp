/*
 * Tests the reading of comma-separated return import files. They cover how lines are split and
 * decoded as UTF-8 or the Windows code page, and the first pass (scan), which checks every line
 * and throws ETextImportRefused before anything is written. They also cover the second pass
 * (import), which appends a return for each line or rolls lines that share a TIN into one return.
 * TextImportTest builds one client's table of a type in memory and feeds it lines through a
 * QBuffer. run scans and then imports the same bytes, with a newReturn hook that applies the
 * rules' defaults. Per-type fixtures, a parameterised suite and a forked child that is killed
 * mid-import cover the rest.
 */
#include "forms/ReturnTextImport.h"

#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "importfile/ImportSchemaTable.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <limits>
#include <memory>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A line of a type's file: the recipient block, then the given positions (from 14), empty
// fields up to the client id, then the client id.
QString lineOf(int formType, const QStringList& recipient, const QMap<int, QString>& positions,
               const QString& clientId = QStringLiteral("C1"))
{
    // count is the type's number of fields. The line is the recipient block padded with empty
    // fields up to count - 1, then the client id as the last field.
    const int count = FormDescriptorOf(formType)->textImport->fieldCount();
    QStringList fields = recipient;
    while (fields.size() < count - 1)
        fields << QString();
    // Positions are counted from 1, so position 18 goes to index 17. A position above count - 1
    // would index past the padded list.
    for (auto it = positions.begin(); it != positions.end(); ++it)
        fields[it.key() - 1] = it.value();
    fields << clientId;
    return fields.join(QLatin1Char(','));
}

QStringList recipient(const QString& name, const QString& tin, const QString& type = "SSN")
{
    // Thirteen fields in file order, so a type's own positions start at 14. The TIN type is field
    // 11 and the TIN is field 12.
    return {name, "", "1 ELM ST", "", "AKRON", "OH", "443011234", "", "", "", type, tin, "ABCD"};
}

class TextImportTest : public QyTest
{
protected:
    // The default argument makes the plain fixture 1099-MISC, while the per-type subclasses pass
    // their own type. reader and rules are built from form, which is declared before them.
    explicit TextImportTest(int formType = ftMISC)
        : form(*FormDescriptorOf(formType)), reader(form), rules(form)
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("C1")));
        table = std::make_unique<Table>(db, form.tableCode + QStringLiteral("C1"));
        table->open();
    }
    // Cancels any row a test left unposted before the table and the database are destroyed.
    ~TextImportTest() override { table->cancel(); }

    QBuffer& file(const QStringList& lines)
    {
        // The lines are joined with CR LF, and one more CR LF follows the last line. An empty list
        // is cleared to no bytes at all rather than a lone CR LF.
        m_bytes = lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        if (lines.isEmpty())
            m_bytes.clear();
        // The buffer is closed and repointed, so each call reads the new bytes from the start. The
        // same buffer serves every call, so a caller must finish with one file before asking for
        // the next.
        m_buffer.close();
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        return m_buffer;
    }
    int run(const QStringList& lines, bool rollup = false, bool filter = false)
    {
        // scan throws on the first bad line. Only if it returns does import read the same bytes
        // again, through a second call to file, and write.
        reader.scan(file(lines), "C1");
        TTextImportOptions options;
        options.clientId = "C1";
        options.rollup = rollup;
        options.filterByClient = filter;
        // Only OH counts as a CFSP state, so a line's CFSP code is kept for OH and emptied for any
        // other code.
        options.isCfspState = [](const QString& code) { return code == "OH"; };
        // Each new row gets the rules' defaults before the line's values are written over them.
        options.newReturn = [this](Table& row) { rules.insertDefaults(row, "C1", {}, false); };
        // Returns the number of lines the import took.
        return reader.import(file(lines), *table, options);
    }

    const TFormDescriptor& form;
    TReturnTextImport reader;
    TReturnRules rules;
    Database db;
    std::unique_ptr<Table> table;

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
};

} // namespace

TEST(TextImportLayouts, FieldCountsOfTheTypes)
{
    const std::pair<int, int> counts[] = {{ftMISC, 37}, {ftG, 27},    {ftH, 28},   {ftINT, 27},
                                          {ftLTC, 30},  {ftDIV, 30},  {ftOID, 25}, {ftB, 33},
                                          {ftA, 21},    {ftC, 24},    {ftR, 43},   {ftS, 23},
                                          {ftQ, 25},    {ftPATR, 28}, {ftCAP, 19}};
    for (const auto& [type, count] : counts) {
        const TFormDescriptor& d = *FormDescriptorOf(type);
        ASSERT_TRUE(d.textImport.has_value()) << d.formName.toStdString();
        EXPECT_EQ(d.textImport->fieldCount(), count) << d.formName.toStdString();
        // The same count as the import file's layout of the type, which the mapper writes.
        EXPECT_EQ(d.textImport->fieldCount(), ImportFieldCount(ImportLayoutOfFormName(d.formName)))
            << d.formName.toStdString();
        const TableDef def = ReturnTableDefinitionOf(d.tableCode)("1");
        // Every position must name a field of the type's table, or import would have nowhere to
        // write it.
        for (const TImportPosition& p : d.textImport->positions)
            EXPECT_NE(nullptr, def.field(p.field)) << p.field.toStdString();
    }
}

// A line ends at LF or CR LF (and the CRs before it), whatever its length; its bytes are
// characters of the Windows code page, and the last line of a file needs no end.
TEST(ImportLines, EndsLengthsAndBytes)
{
    struct Case
    {
        const char* name;
        QByteArray line; // as the file holds it
        QString expected;
    };
    const Case cases[] = {
        {"CR LF", "ab\r\n", QStringLiteral("ab")},
        {"LF alone", "cd\n", QStringLiteral("cd")},
        {"doubled CR", "ef\r\r\n", QStringLiteral("ef")},
        {"empty", "\r\n", QString()},
        {"8-bit", "\xe9t\xe9\r\n", QStringLiteral("\u00e9t\u00e9")},
        {"the code page's bytes 0x80-0x9F, one it leaves undefined",
         "O\x92"
         "Brien \x8Aimek \x8E\xE1k \x80 \x81\r\n",
         QStringLiteral("O\u2019Brien \u0160imek \u017d\u00e1k \u20ac \u0081")},
        {"4094 characters", QByteArray(4094, 'a') + "\n", QString(4094, QLatin1Char('a'))},
        {"4095 characters", QByteArray(4095, 'b') + "\r\n", QString(4095, QLatin1Char('b'))},
        {"4096 characters", QByteArray(4096, 'c') + "\n", QString(4096, QLatin1Char('c'))},
        {"a long line", QByteArray(10000, 'd') + "\r\n", QString(10000, QLatin1Char('d'))},
        {"the last, without an end", "last", QStringLiteral("last")},
    };
    // Every case goes into one buffer, so each read must stop exactly at its own line's end and
    // leave the next case for the next read. The lengths around 4096 put a line's end near where a
    // long line is read in pieces.
    QByteArray bytes;
    for (const Case& c : cases)
        bytes += c.line;
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    // Starts with text so that the empty case shows the read replaces the line rather than
    // appending to it.
    QString line = QStringLiteral("left from before");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ReadImportLine(file, line));
        EXPECT_EQ(c.expected, line);
    }
    // At the end of the data the read returns false.
    EXPECT_FALSE(ReadImportLine(file, line));
}

// A file whose bytes are UTF-8 with a character beyond ASCII is read as UTF-8, with its mark
// or without (as payroll programs export it); any other file as 8-bit text; a UTF-8
// file with a line from an 8-bit one reads both as written.
TEST(ImportLines, AFileIsReadAsUtf8OrAsEightBitText)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QList<QStringList> lines;
    };
    const QStringList jose = {QStringLiteral("Jos\u00e9"), QStringLiteral("N\u00fa\u00f1ez")};
    const QByteArray utf8 = "Jos\xC3\xA9,N\xC3\xBA\xC3\xB1"
                            "ez\r\n";
    const Case cases[] = {
        {"UTF-8 without the mark", utf8, {jose}},
        {"UTF-8 with the mark, which no field keeps", "\xEF\xBB\xBF" + utf8, {jose}},
        {"the Windows code page",
         "Jos\xE9,N\xFA\xF1"
         "ez\r\n",
         {jose}},
        {"a later line with a byte UTF-8 refuses",
         utf8 + "Zo\xEB\r\n",
         {jose, {QStringLiteral("Zo\u00eb")}}},
        {"an earlier line in the code page, the mark before it",
         "\xEF\xBB\xBFZo\xEB,O\x92"
         "Brien\r\n" +
             utf8,
         {{QStringLiteral("Zo\u00eb"), QStringLiteral("O\u2019Brien")}, jose}},
        {"a code page byte ending a piece of a long line, beside UTF-8",
         QByteArray(4094, 'a') + "\xC3X,\xC3\xA9\n",
         {{QString(4094, QLatin1Char('a')) + QStringLiteral("\u00c3X"), QStringLiteral("\u00e9")}}},
        {"a character across two pieces of a long line",
         QByteArray(4094, 'a') + "\xC3\xA9,\xC3\xA9\n" + utf8,
         {{QString(4094, QLatin1Char('a')) + QStringLiteral("\u00e9"), QStringLiteral("\u00e9")},
          jose}},
        {"the mark's character beginning a later line",
         utf8 + "\xEF\xBB\xBFZo\xC3\xAB",
         {jose, {QStringLiteral("\ufeffZo\u00eb")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes;
        QBuffer file(&bytes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QStringList> lines;
        // Each line arrives already split at commas. The int argument is not used here.
        ForEachImportLine(file, {}, [&](const QStringList& fields, int) { lines << fields; });
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(TextImportTest, EveryLineIsCheckedBeforeAnythingIsWritten)
{
    const QString good = lineOf(ftMISC, recipient("A", "123456789"), {{18, "100"}});
    struct Case
    {
        const char* name;
        QStringList lines;
        bool badFile;
        int line;
        const char* reason;
    };
    // badFile is true only for a file refused as a whole, here a first line with too few fields.
    // The other cases refuse one line, whose number counts from 1, and the reason needs only to
    // appear somewhere in the message.
    const Case cases[] = {
        {"short first line", {"A,B"}, true, 1, ""},
        {"blank line later", {good, ""}, false, 2, "Bad schema"},
        {"unknown TIN type",
         {good, lineOf(ftMISC, recipient("B", "123456789", "ITIN"), {})},
         false,
         2,
         "Unknown TIN Type \"ITIN\""},
        {"N/A with a TIN",
         {lineOf(ftMISC, recipient("B", "123456789", "N/A"), {})},
         false,
         1,
         "TIN Type \"N/A\" cannot be used with TIN \"123456789\""},
        {"eight digits",
         {lineOf(ftMISC, recipient("B", "12345678"), {})},
         false,
         1,
         "TIN Type \"SSN\" cannot be used"},
        {"a letter in the TIN",
         {lineOf(ftMISC, recipient("B", "12345678X"), {})},
         false,
         1,
         "cannot be used"},
        {"an amount that is no number",
         {good, good, lineOf(ftMISC, recipient("B", "123456789"), {{19, "\"1,234.00\""}})},
         false,
         3,
         "\"1,234.00\" is not an amount for Royalties"},
        {"an amount wider than the agencies' files",
         {good, lineOf(ftMISC, recipient("B", "123456789"), {{18, "922337203685477"}})},
         false,
         2,
         "\"922337203685477\" is larger than the largest amount (9,999,999,999.99) for Rents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // scan must throw in every case. Reaching ADD_FAILURE means a bad file was accepted.
        try {
            reader.scan(file(c.lines), "C1");
            ADD_FAILURE() << "accepted";
        } catch (const ETextImportRefused& refused) {
            EXPECT_EQ(refused.badFile(), c.badFile);
            EXPECT_EQ(refused.line(), c.line);
            EXPECT_TRUE(refused.message().contains(QLatin1String(c.reason)))
                << refused.message().toStdString();
        }
    }
    // Lower-case TIN types read as their upper-case selves; N/A without a TIN passes.
    EXPECT_EQ(2, reader
                     .scan(file({lineOf(ftMISC, recipient("A", "123456789", "ssn"), {}),
                                 lineOf(ftMISC, recipient("B", "", "N/A"), {})}),
                           "C1")
                     .lines);
}

TEST_F(TextImportTest, AFailingLastLineOfALongFileIsFoundBeforeWriting)
{
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << lineOf(ftMISC, recipient("R", QString::number(100000000 + i)), {{18, "1"}});
    lines << lineOf(ftMISC, recipient("R", "1"), {});
    try {
        run(lines);
        ADD_FAILURE() << "accepted";
    } catch (const ETextImportRefused& refused) {
        EXPECT_EQ(refused.line(), 3001);
    }
    EXPECT_EQ(0, table->recordCount());
}

TEST_F(TextImportTest, AppendAddsEveryLineAndRollupSumsByTin)
{
    // The first two lines share a TIN. The last two have N/A and no TIN.
    const QStringList lines{
        lineOf(ftMISC, recipient("FIRST", "123456789"), {{18, "100.25"}, {21, "10"}}),
        lineOf(ftMISC, recipient("SECOND", "123456789"), {{18, "50"}, {21, "-2.5"}}),
        lineOf(ftMISC, recipient("NO TIN", "", "N/A"), {{18, "7"}}),
        lineOf(ftMISC, recipient("NO TIN", "", "N/A"), {{18, "8"}}),
    };
    // Without roll-up every line is a return of its own: 4 rows.
    EXPECT_EQ(4, run(lines));
    EXPECT_EQ(4, table->recordCount());
    // Empties the table with SQL, then refreshes the Table so its cursor sees the deletion.
    Query(db, "DELETE FROM " + table->tableName()).exec();
    table->refresh();
    EXPECT_EQ(4, run(lines, true));
    // With roll-up the two lines with TIN 123456789 merge into one return, while the two N/A lines
    // stay apart: 3 rows. The merged return keeps the first line's name. Positions 18 and 21 add
    // up: Rents 100.25 + 50 = 150.25 and Federal 10 + (-2.5) = 7.50.
    EXPECT_EQ(3, table->recordCount());
    table->setIndexName("IX_TIN");
    ASSERT_TRUE(table->findKey({"123456789"}));
    EXPECT_EQ(table->fieldByName("Name1").asString(), "FIRST");
    EXPECT_EQ(table->fieldByName("Rents").asMoney(), Money::fromCents(15025));
    EXPECT_EQ(table->fieldByName("Federal").asMoney(), Money::fromCents(750));
}

// A roll-up whose sum leaves the range of an amount refuses its line; nothing wraps.
TEST_F(TextImportTest, ARollupPastTheLargestAmountRefusesItsLine)
{
    // 50 cents below the largest raw Money, so adding the second line's 1 dollar would pass the
    // top.
    const Money nearTop = Money::fromRaw(std::numeric_limits<qint64>::max()) - Money::fromCents(50);
    table->append();
    rules.insertDefaults(*table, "C1", {}, false);
    table->fieldByName("TIN").setAsString("123456789");
    table->fieldByName("Rents").setAsMoney(nearTop);
    table->post();
    // The first line's TIN is new, so it makes a return of its own at the largest amount allowed.
    // The second line rolls onto the row near the top.
    const QStringList lines{
        lineOf(ftMISC, recipient("OTHER", "987654321"), {{18, "9999999999.99"}}),
        lineOf(ftMISC, recipient("SAME", "123456789"), {{18, "1"}}),
    };
    try {
        run(lines, true);
        ADD_FAILURE() << "accepted";
    } catch (const ETextImportRefused& refused) {
        EXPECT_EQ(refused.line(), 2);
        EXPECT_EQ(refused.message(), "The sum of Rents is larger than the largest amount");
    }
    // Cancels any unposted row before the return on file is looked up and read back.
    table->cancel();
    table->setIndexName("IX_TIN");
    ASSERT_TRUE(table->findKey({"123456789"}));
    // Rents on file is still nearTop: the refused sum neither wrapped nor was written.
    EXPECT_EQ(table->fieldByName("Rents").asMoney(), nearTop);
}

TEST_F(TextImportTest, ANewReturnTakesTheRecipientBlockAndTheTypesPositions)
{
    // filter is true, so the third line, of client C2, is skipped and 2 rows remain. The first
    // line sets position 9, which gives Foreign, as well as positions 14 to 17 and 31. The second
    // line has a four-character ZIP and a CFSP code other than OH.
    run({lineOf(ftMISC, recipient("JOHN", "123456789"),
                {{9, "X"}, {14, "ACC1"}, {15, "OH"}, {16, "X"}, {17, "x"}, {31, "CA"}}),
         lineOf(ftMISC, {"JANE", "", "", "", "", "", "1234", "", "", "", "EIN", "987654321", ""},
                {{15, "ZZ"}}),
         lineOf(ftMISC, recipient("OTHER CLIENT", "111111111"), {}, "C2")},
        false, true);
    EXPECT_EQ(2, table->recordCount());
    table->first();
    EXPECT_EQ(table->fieldByName("Zip").asString(), "44301");
    EXPECT_EQ(table->fieldByName("ZipExt").asString(), "1234");
    EXPECT_TRUE(table->fieldByName("Foreign").asBool());
    EXPECT_EQ(table->fieldByName("Account").asString(), "ACC1");
    EXPECT_EQ(table->fieldByName("CFSP").asString(), "OH");
    EXPECT_TRUE(table->fieldByName("DirectSalesIndicator").asBool());
    EXPECT_FALSE(table->fieldByName("SecondTINNotice").asBool()); // only "X" sets it
    EXPECT_EQ(table->fieldByName("State1").asString(), "CA");
    EXPECT_TRUE(table->fieldByName("Summary").asBool());
    table->next();
    EXPECT_EQ(table->fieldByName("Zip").asString(), "");  // fewer than five characters
    EXPECT_EQ(table->fieldByName("CFSP").asString(), ""); // not a CFSP state
}

namespace {

// One fixture per type, since TEST_F needs a fixture it can build with no arguments. Each one only
// names its type.
class TypeImportTest : public TextImportTest
{
protected:
    explicit TypeImportTest(int type) : TextImportTest(type) {}
};
class GImportTest : public TypeImportTest
{
protected:
    GImportTest() : TypeImportTest(ftG) {}
};
class HImportTest : public TypeImportTest
{
protected:
    HImportTest() : TypeImportTest(ftH) {}
};
class RImportTest : public TypeImportTest
{
protected:
    RImportTest() : TypeImportTest(ftR) {}
};
class LtcImportTest : public TypeImportTest
{
protected:
    LtcImportTest() : TypeImportTest(ftLTC) {}
};
class AImportTest : public TypeImportTest
{
protected:
    AImportTest() : TypeImportTest(ftA) {}
};
class CImportTest : public TypeImportTest
{
protected:
    CImportTest() : TypeImportTest(ftC) {}
};
class CapImportTest : public TypeImportTest
{
protected:
    CapImportTest() : TypeImportTest(ftCAP) {}
};

class SaImportTest : public TypeImportTest
{
protected:
    SaImportTest() : TypeImportTest(ftSA) {}
};

// Runs only the first pass. It returns the refusal's message, or an empty string when the file is
// accepted. Any other exception passes through.
QString refusal(TReturnTextImport& reader, QBuffer& file)
{
    try {
        reader.scan(file, "C1");
    } catch (const ETextImportRefused& refused) {
        return refused.message();
    }
    return QString();
}

} // namespace

TEST_F(GImportTest, TaxYearIsCheckedAndARefundWithoutOneGetsTheLatest)
{
    // Position 17 is an amount, 18 the tax year and 25 the state.
    const auto line = [](const QString& year) {
        return lineOf(ftG, recipient("A", "123456789"), {{17, "25"}, {18, year}, {25, "OH"}});
    };
    // A year that is not a number and a year outside the range are refused. 0 and an empty year
    // are both taken.
    EXPECT_EQ(refusal(reader, file({line("20X9")})), "Cannot validate tax year: 20X9");
    EXPECT_EQ(refusal(reader, file({line("1999")})), "Tax year 1999 is out of range 2000 - 2009");
    EXPECT_EQ(refusal(reader, file({line("0"), line("")})), "");
    // A line with no year stores the latest year of the range, 2009, in Box3.
    run({line("")});
    table->first();
    EXPECT_EQ(table->fieldByName("Box3").asString(), "2009");
    EXPECT_EQ(table->fieldByName("State1").asString(), "OH");
}

TEST_F(HImportTest, MonthsAreAWholeNumberOfTheYear)
{
    const auto line = [](const QString& months) {
        return lineOf(ftH, recipient("A", "123456789"), {{14, "300"}, {15, months}, {16, "300"}});
    };
    // Months must be a whole number no greater than 12. An empty value is taken and stored as 0.
    EXPECT_EQ(refusal(reader, file({line("13")})), "Months Eligible: \"13\"");
    EXPECT_EQ(refusal(reader, file({line("two")})), "Months Eligible: \"two\"");
    run({line("")});
    table->first();
    EXPECT_EQ(table->fieldByName("Months").asInteger(), 0);
    EXPECT_EQ(table->fieldByName("Jan").asMoney(), Money::fromDollars(300));
}

TEST_F(LtcImportTest, InsuredCodesAndTheCertifiedDate)
{
    const auto line = [](const QString& date, const QString& insuredSsn = "987654321") {
        return lineOf(ftLTC, recipient("A", "123456789"),
                      {{17, "2"}, {19, insuredSsn}, {20, "MARY"}, {28, "1"}, {29, date}});
    };
    // An impossible month and day is refused, and so is an insured SSN of five digits.
    EXPECT_FALSE(refusal(reader, file({line("13452010")})).isEmpty());
    EXPECT_FALSE(refusal(reader, file({line("031510", "98765")})).isEmpty());
    // The certified date given with six digits, eight digits or slashes gives the same date each
    // time. An empty date leaves the field null.
    run({line("031510"), line("03152010"), line("3/15/2010"), line("")});
    table->first();
    // Code 2 at position 17 sets Reimbursed and not PerDiem. Code 1 at position 28 sets Chronic.
    EXPECT_TRUE(table->fieldByName("Reimbursed").asBool());
    EXPECT_FALSE(table->fieldByName("PerDiem").asBool());
    EXPECT_TRUE(table->fieldByName("Chronic").asBool());
    EXPECT_EQ(table->fieldByName("InsTIN").asString(), "987654321");
    // Checks the first three rows. The cursor then rests on the fourth, whose date was empty.
    for (int i = 0; i < 3; ++i, table->next())
        EXPECT_EQ(table->fieldByName("Certified").asDate(), QDate(2010, 3, 15));
    EXPECT_TRUE(table->fieldByName("Certified").isNull());
}

// 1099-A: every line needs its date, no later than the end of the next year; a rolled-up line
// writes its date, liability and descriptions over the return's; a bad last line leaves the
// table as it was.
TEST_F(AImportTest, TheDateIsRequiredAndEveryLineWritesItsOwnBoxes)
{
    const auto line = [](const QString& name, const QString& date, const QString& balance,
                         const QString& liable = "", const QString& description = "") {
        return lineOf(ftA, recipient(name, "123456789"),
                      {{15, date}, {16, liable}, {17, description}, {19, balance}});
    };
    EXPECT_EQ(refusal(reader, file({line("A", "", "1")})), "A date is required for Acquired");
    EXPECT_EQ(refusal(reader, file({line("A", "01012012", "1")})),
              "Date 01/01/2012 on record 1 exceeds maximum 12/31/2011");
    try {
        run({line("A", "061510", "1"), line("B", "12312011", "2"), line("C", "", "3")});
        ADD_FAILURE() << "accepted";
    } catch (const ETextImportRefused& refused) {
        EXPECT_EQ(refused.line(), 3);
    }
    EXPECT_EQ(0, table->recordCount());

    // Two lines with one TIN make one return. Balance adds up: 100.50 + 50 = 150.50. Acquired,
    // Responsible and Description1 are the second line's, and that line gave no liability mark.
    EXPECT_EQ(2, run({line("FIRST", "061510", "100.50", "X", "HOUSE"),
                      line("SECOND", "07/01/2010", "50", "", "LOT")},
                     true));
    ASSERT_EQ(1, table->recordCount());
    table->first();
    EXPECT_EQ(table->fieldByName("Name1").asString(), "FIRST");
    EXPECT_EQ(table->fieldByName("Balance").asMoney(), Money::fromCents(15050));
    EXPECT_EQ(table->fieldByName("Acquired").asDate(), QDate(2010, 7, 1));
    EXPECT_FALSE(table->fieldByName("Responsible").asBool());
    EXPECT_EQ(table->fieldByName("Description1").asString(), "LOT");
}

// 1099-C: every line needs its date; the date, the marks and the descriptions come with the
// line that makes the return, a rolled-up line adds its amounts only; a bad last line leaves
// the table as it was.
TEST_F(CImportTest, TheDateIsRequiredAndARolledUpLineAddsItsAmountsOnly)
{
    const auto line = [](const QString& name, const QString& date, const QString& amount,
                         const QString& liable = "") {
        return lineOf(ftC, recipient(name, "123456789"),
                      {{15, date}, {16, "X"}, {17, liable}, {18, name}, {21, amount}, {22, "1"}});
    };
    // Four digits cannot be read as a date, so the second line is refused and the first is not
    // written.
    try {
        run({line("A", "063010", "1"), line("B", "1310", "2")});
        ADD_FAILURE() << "accepted";
    } catch (const ETextImportRefused& refused) {
        EXPECT_EQ(refused.line(), 2);
        EXPECT_EQ(refused.message(), "\"1310\" is not a date for Canceled");
    }
    EXPECT_EQ(0, table->recordCount());

    // Amount adds up to 100 + 5 = 105 and Interest to 1 + 1 = 2. The date, the Liable mark and the
    // description stay the first line's: Description1 holds the first line's name, given at
    // position 18.
    EXPECT_EQ(2, run({line("FIRST", "063010", "100", "X"), line("SECOND", "12312010", "5")}, true));
    ASSERT_EQ(1, table->recordCount());
    table->first();
    EXPECT_EQ(table->fieldByName("Canceled").asDate(), QDate(2010, 6, 30));
    EXPECT_TRUE(table->fieldByName("Liable").asBool());
    EXPECT_TRUE(table->fieldByName("Bankrupt").asBool());
    EXPECT_EQ(table->fieldByName("Description1").asString(), "FIRST");
    EXPECT_EQ(table->fieldByName("Amount").asMoney(), Money::fromDollars(105));
    EXPECT_EQ(table->fieldByName("Interest").asMoney(), Money::fromDollars(2));
}

// The distribution code, the percentages and the first Roth year are checked by the first pass
// with the grammars of their boxes, so a bad last line leaves the table as it was.
TEST_F(RImportTest, CodesAreCheckedFirstAndANewReturnTakesTheStateRows)
{
    const auto line = [](const QString& code, const QString& roth = "2008",
                         const QString& pct = "25") {
        return lineOf(ftR, recipient("A", "123456789"),
                      {{15, "OH"},
                       {16, "X"},
                       {17, code},
                       {20, "1000.50"},
                       {21, "400"},
                       {27, pct},
                       {28, "100"},
                       {30, roth},
                       {31, "CA"},
                       {32, "12.25"},
                       {36, "LOS ANGELES"}});
    };
    // A lower-case code is stored upper-cased, as G4.
    const QString good = line("g4");
    // A code that is not accepted, a first Roth year that is not a number, and a percentage over
    // 100.
    const std::pair<QString, const char*> refused[] = {
        {line("7B"), "Distribution code \"7B\""},
        {line("7", "20X8"), "Year \"20X8\""},
        {line("7", "2008", "101"), "Percentage \"101\""},
    };
    // Each bad line follows a good one, and the table must still be empty afterwards.
    for (const auto& [bad, reason] : refused) {
        SCOPED_TRACE(reason);
        EXPECT_TRUE(refusal(reader, file({good, bad})).contains(QString::fromUtf8(reason)));
        EXPECT_EQ(0, table->recordCount());
    }
    run({good});
    table->first();
    EXPECT_EQ(table->fieldByName("DistCode").asString(), "G4");
    EXPECT_TRUE(table->fieldByName("IRASEP").asBool());
    EXPECT_EQ(table->fieldByName("Gross").asMoney(), Money::fromCents(100050));
    EXPECT_EQ(table->fieldByName("Taxable").asMoney(), Money::fromDollars(400));
    EXPECT_EQ(table->fieldByName("OtherPct").asInteger(), 25);
    EXPECT_EQ(table->fieldByName("YourPct").asInteger(), 100);
    EXPECT_EQ(table->fieldByName("RothDate").asString(), "2008");
    EXPECT_EQ(table->fieldByName("State1").asString(), "CA");
    EXPECT_EQ(table->fieldByName("State1Tax").asMoney(), Money::fromCents(1225));
    EXPECT_EQ(table->fieldByName("Local1").asString(), "LOS ANGELES");
    EXPECT_EQ(table->fieldByName("CFSP").asString(), "OH");
}

// The distribution code is one digit from 1 to 6 and a line needs one; a bad last line stops
// the file before anything is written.
TEST_F(SaImportTest, DistributionCodesAreCheckedInTheFirstPass)
{
    const auto line = [](const QString& code, const QString& hsa = "X") {
        return lineOf(ftSA, recipient("A", "123456789"),
                      {{15, "100.25"}, {17, code}, {18, "7"}, {19, hsa}, {21, "X"}});
    };
    struct Case
    {
        const char* code;
        const char* refusal; // empty: taken
    };
    const Case cases[] = {
        {"1", ""},
        {"6", ""},
        {"", "Distribution code required"},
        {"7", "Distribution code \"7\" is not acceptable for DistributionCode (acceptable: "
              "1,2,3,4,5,6)"},
        {"12", "Distribution code \"12\" is not acceptable for DistributionCode (acceptable: "
               "1,2,3,4,5,6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString refused = refusal(reader, file({line(QLatin1String(c.code))}));
        // Tests for an empty string.
        if (*c.refusal == 0)
            EXPECT_EQ(refused, QString());
        else
            EXPECT_EQ(refused, QLatin1String(c.refusal));
    }
    // A good file, then the same file with a bad last line: the second changes nothing.
    run({line("3"), line("5", "")});
    EXPECT_EQ(table->recordCount(), 2);
    // The empty code is on the last line, and the throw comes before any write, so the count stays
    // 2.
    EXPECT_THROW(run({line("2"), line("2"), line("")}), ETextImportRefused);
    EXPECT_EQ(table->recordCount(), 2);
    table->first();
    EXPECT_EQ(table->fieldByName("DistributionCode").asString(), "3");
    EXPECT_EQ(table->fieldByName("Box1").asMoney(), Money::fromCents(10025));
    EXPECT_EQ(table->fieldByName("Box4").asMoney(), Money::fromDollars(7));
    EXPECT_TRUE(table->fieldByName("Box5HSA").asBool());
    EXPECT_FALSE(table->fieldByName("Box5Archer").asBool());
    EXPECT_TRUE(table->fieldByName("Box5MSA").asBool());
}

// 3921 and 3922: dates, prices and shares are checked in the first pass, so a bad last line
// leaves the table as it was; every good line is a new return with its fractional shares, and
// the do-not-print column marks it printed.
TEST(StockTransferImport, DatesPricesAndSharesAreCheckedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* name;
        int formType;
        QMap<int, QString> good; // the columns of a good line
        int column;              // the column the bad line spoils
        const char* bad;
    };
    const QMap<int, QString> good3921{{15, "03012008"}, {16, "061510"}, {17, "10.50"},
                                      {18, "42.75"},    {19, "100.25"}, {20, "ACME HOLDINGS"},
                                      {24, "X"}};
    const QMap<int, QString> good3922{{15, "01/01/2010"}, {16, "063010"}, {17, "20"},
                                      {18, "25"},         {19, "17"},     {20, "0.5"},
                                      {21, "07152010"},   {22, "16"}};
    // Each case spoils one column of a good line of its type.
    const Case cases[] = {
        {"3921 grant date", ft3921, good3921, 15, "13/45/2010"},
        {"3921 exercise date", ft3921, good3921, 16, "0230"},
        {"3921 no shares", ft3921, good3921, 19, ""},
        {"3921 shares not a number", ft3921, good3921, 19, "1,000"},
        {"3921 price not a number", ft3921, good3921, 17, "ten"},
        {"3921 value not a number", ft3921, good3921, 18, "x"},
        {"3922 transfer date", ft3922, good3922, 21, "02302010"},
        {"3922 shares", ft3922, good3922, 20, "many"},
        {"3922 box 8", ft3922, good3922, 22, "$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TFormDescriptor& form = *FormDescriptorOf(c.formType);
        // Each case gets a database and table of its own, because the type changes from case to
        // case.
        Database db;
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("C1")));
        Table table(db, form.tableCode + QStringLiteral("C1"));
        table.open();
        const TReturnTextImport reader(form);
        const TReturnRules rules(form);
        TTextImportOptions options;
        options.clientId = "C1";
        options.rollup = true; // no roll-up for these types: every line is a new return
        options.newReturn = [&](Table& row) { rules.insertDefaults(row, "C1", {}, false); };
        QMap<int, QString> spoiled = c.good;
        spoiled[c.column] = QLatin1String(c.bad);
        const QString goodLine = lineOf(c.formType, recipient("A", "123456789"), c.good);
        QByteArray bytes = (goodLine + "\r\n" + goodLine + "\r\n").toLatin1();
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        // scan reads the buffer to its end, so it is sought back to the start before import reads
        // it.
        reader.scan(file, "C1");
        file.seek(0);
        EXPECT_EQ(reader.import(file, table, options), 2);
        EXPECT_EQ(table.recordCount(), 2);
        table.first();
        // The shares keep their fraction rather than being cut to a whole number.
        EXPECT_DOUBLE_EQ(table.fieldByName("SharesTransferred").asFloat(),
                         c.formType == ft3921 ? 100.25 : 0.5);
        EXPECT_EQ(table.fieldByName("OptionGranted").asDate(),
                  c.formType == ft3921 ? QDate(2008, 3, 1) : QDate(2010, 1, 1));
        // Only the 3921 line sets position 24, so only a 3921 return is stored as printed.
        EXPECT_EQ(table.fieldByName("Printed").asBool(), c.formType == ft3921);

        QByteArray spoiledBytes =
            (goodLine + "\r\n" + lineOf(c.formType, recipient("B", "223456789"), spoiled) + "\r\n")
                .toLatin1();
        QBuffer spoiledFile(&spoiledBytes);
        spoiledFile.open(QIODevice::ReadOnly);
        // Only scan runs on the spoiled file, so the table must keep just the 2 rows of the good
        // file.
        EXPECT_THROW(reader.scan(spoiledFile, "C1"), EQyError);
        EXPECT_EQ(table.recordCount(), 2) << "nothing of the refused file was written";
        table.close();
    }
}

// 1099-CAP: the date may be empty but no later than the end of the next year; the shares and
// classes come with the line that makes the return, a rolled-up line adds its amount only; a
// bad last line leaves the table as it was.
TEST_F(CapImportTest, AnEmptyDateIsTakenAndTheSharesAreNotAdded)
{
    const auto line = [](const QString& name, const QString& date, const QString& receipts,
                         const QString& shares) {
        return lineOf(ftCAP, recipient(name, "123456789"),
                      {{15, date}, {16, receipts}, {17, shares}, {18, "COMMON"}});
    };
    try {
        run({line("A", "", "1", "5"), line("B", "13012011", "2", "5")});
        ADD_FAILURE() << "accepted";
    } catch (const ETextImportRefused& refused) {
        EXPECT_EQ(refused.line(), 2);
    }
    EXPECT_EQ(0, table->recordCount());

    // Receipts adds up to 100 + 5.5 = 105.50. Shares stays 40, the first line's, and the empty
    // date stays null.
    EXPECT_EQ(2, run({line("FIRST", "", "100", "40"), line("SECOND", "063010", "5.5", "3")}, true));
    ASSERT_EQ(1, table->recordCount());
    table->first();
    EXPECT_TRUE(table->fieldByName("TransactionDate").isNull());
    EXPECT_EQ(table->fieldByName("Shares").asInteger(), 40);
    EXPECT_EQ(table->fieldByName("Classes").asString(), "COMMON");
    EXPECT_EQ(table->fieldByName("Receipts").asMoney(), Money::fromCents(10550));
}

// 1099-CAP: a line that makes a new return must give its shares, a rolled-up line need not (it
// writes none); a refused line leaves nothing of the file in the caller's transaction.
TEST_F(CapImportTest, ANewReturnNeedsItsShares)
{
    const auto line = [](const QString& tin, const QString& shares) {
        return lineOf(ftCAP, recipient("A", tin), {{16, "1"}, {17, shares}});
    };
    struct Case
    {
        const char* name;
        QStringList lines;
        bool rollup;
        int refusedAt; // 0: taken
        qint64 shares; // of the first return, when taken
    };
    // With roll-up and the same TIN, the second line needs no shares and the first line's 5 stays.
    // A line that starts a return needs its shares, whether it is appended or carries a new TIN.
    // The accepted case comes last, because the table is never emptied between cases.
    const Case cases[] = {
        {"appended", {line("123456789", "5"), line("123456788", "")}, false, 2, 0},
        {"a return of its own", {line("123456789", "5"), line("123456788", "")}, true, 2, 0},
        {"the first line", {line("123456789", ""), line("123456788", "7")}, false, 1, 0},
        {"rolled up", {line("123456789", "5"), line("123456789", "")}, true, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Commits when the import is taken and rolls back when it is refused. The refresh then
        // shows only what survived.
        db.startTransaction();
        try {
            run(c.lines, c.rollup);
            db.commit();
            EXPECT_EQ(c.refusedAt, 0) << "accepted";
            table->first();
            EXPECT_EQ(table->fieldByName("Shares").asInteger(), c.shares);
            EXPECT_EQ(table->fieldByName("Receipts").asMoney(), Money::fromCents(200));
        } catch (const ETextImportRefused& refused) {
            db.rollback();
            EXPECT_EQ(refused.line(), c.refusedAt);
            EXPECT_EQ(refused.message(), "A number is required for Shares");
        }
        table->refresh();
        EXPECT_EQ(table->recordCount(), c.refusedAt ? 0 : 1);
    }
}

// A station that dies while it writes leaves the table as it was: the rows of an import are one
// transaction of the database file, which the next opening rolls back.
TEST(TextImportCrash, AKilledImportLeavesAnIntactTableWithoutItsRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("crash.db");
    const TFormDescriptor& misc = *FormDescriptorOf(ftMISC);
    {
        // The table is created and the database closed in this scope, before the fork, so the
        // child opens the file afresh.
        Database db;
        DatabaseOptions options;
        options.createIfMissing = true;
        db.open(path, options);
        db.createTable(ReturnTableDefinitionOf(misc.tableCode)("C1"));
    }
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes +=
            lineOf(ftMISC, recipient("R", QString::number(100000000 + i)), {{18, "1"}}).toLatin1() +
            "\r\n";
    int report[2];
    ASSERT_EQ(0, pipe(report));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        Database db;
        db.open(path);
        Table table(db, misc.tableCode + "C1");
        table.open();
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        TTextImportOptions options;
        options.clientId = "C1";
        options.progress = [&](int line) {
            if (line == 2000) {
                const char done = 1;
                (void)!::write(report[1], &done, 1);
                for (;;)
                    ::pause(); // killed here, in the middle of the transaction
            }
        };
        db.startTransaction();
        TReturnTextImport(misc).import(file, table, options);
        // Reached only if the import returns. _exit leaves without running destructors or atexit
        // handlers.
        _exit(1);
    }
    ::close(report[1]);
    char done = 0;
    // Blocks until the child's byte arrives.
    ASSERT_EQ(1, ::read(report[0], &done, 1));
    ::close(report[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    Database db;
    db.open(path);
    // SQLite's integrity check returns one row reading ok for a sound file.
    Query check(db, "PRAGMA integrity_check");
    check.exec();
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.value(0).toString(), "ok");
    check.close();
    Query count(db, "SELECT COUNT(*) FROM " + misc.tableCode + "C1");
    count.exec();
    ASSERT_TRUE(count.next());
    // No rows: opening the database rolled back the unfinished transaction.
    EXPECT_EQ(count.value(0).toInt(), 0);
}

namespace {

// One file a type: its lines are read as the type's columns say, and a bad last line refuses
// the file before anything is written.
struct TypeFileCase
{
    const char* name;
    int formType;
    QMap<int, QString> good; // the positions of the good lines (from 14, as lineOf counts)
    QMap<int, QString> bad;  // the last line's
    QString refusal;         // what the refusal says, in part
    // Compared through asString, so amounts read with two decimals and marks read as True or
    // False.
    std::vector<std::pair<const char*, QString>> stored; // the first return's fields as text
};

// Lets Google Test print a case by its name in failure output.
void PrintTo(const TypeFileCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each case's refusal is checked against the message from the bad third line. The real estate
// case's message names record 3 because the bad line follows two good ones.
const TypeFileCase kTypeFiles[] = {
    {"OriginalIssueDiscount",
     ftOID,
     {{15, "OH"}, {16, "5% NOTE"}, {17, "DUE 2015"}, {18, "X"}, {19, "100.50"}, {22, "28"}},
     {{19, "12x"}},
     "12x",
     {{"CFSP", "OH"},
      {"Description1", "5% NOTE"},
      {"Description2", "DUE 2015"},
      {"SecondTINNotice", "True"},
      {"Original", "100.50"},
      {"Federal", "28.00"},
      {"Other", "0.00"}}},
    {"RealEstateProceedsPastTheLatestClosingDate",
     ftS,
     {{15, "123110"}, {16, "X"}, {17, "12 OAK AVE"}, {21, "250000"}, {22, "100"}},
     {{15, "01012012"}},
     "Date 01/01/2012 on record 3 exceeds maximum 12/31/2011",
     {{"Closing", "12/31/2010"},
      {"Receive", "True"},
      {"Description1", "12 OAK AVE"},
      {"Gross", "250000.00"},
      {"Tax", "100.00"}}},
    // A line without a closing date gives a return without one, which the save, Verify and the
    // file then refuse, rather than a date the user never gave.
    {"RealEstateProceedsWithoutAClosingDate",
     ftS,
     {{15, ""}, {21, "1"}},
     {{15, "13452010"}},
     "13/45/2010",
     {{"Closing", ""}, {"Gross", "1.00"}}},
    {"EducationProgramPaymentsWithTwoMarksOfBox5",
     ftQ,
     {{15, "5000"}, {16, "-12.34"}, {18, "X"}, {20, "X"}, {22, "X"}, {23, "2000"}, {24, "3"}},
     {{19, "X"}, {21, "X"}},
     "Box 5 takes one mark",
     {{"Box1", "5000.00"},
      {"Box2", "-12.34"},
      {"Box4", "True"},
      {"Box5S", "True"},
      {"Box5P", "False"},
      {"Box6", "True"},
      {"FMV", "2000.00"},
      {"DistCode", "3"}}},
    {"EducationProgramPaymentsWithAnUnknownCode",
     ftQ,
     {{15, "1"}},
     {{24, "7"}},
     "Distribution Code, 7, is not acceptable!\r\nThe following distribution codes are "
     "acceptable: 1,2,3,4,5,6",
     {{"DistCode", ""}}},
    {"CooperativeDistributions",
     ftPATR,
     {{15, "OH"}, {16, "X"}, {17, "100"}, {20, "4"}, {26, "5"}, {27, "SMALL PRODUCER"}},
     {{18, "abc"}},
     "abc",
     {{"CFSP", "OH"},
      {"SecondTINNotice", "True"},
      {"Patronage", "100.00"},
      {"Federal", "4.00"},
      {"Box10", "5.00"},
      {"Box10Type", "SMALL PRODUCER"}}},
};

class TypeFileTest : public TextImportTest, public ::testing::WithParamInterface<TypeFileCase>
{
protected:
    // GetParam in the constructor picks the fixture's type from the case.
    TypeFileTest() : TextImportTest(GetParam().formType) {}
};

} // namespace

TEST_P(TypeFileTest, ABadLastLineLeavesTheTableAsItWas)
{
    const TypeFileCase& c = GetParam();
    const QString good = lineOf(c.formType, recipient("A", "123456789"), c.good);
    const QString bad = lineOf(c.formType, recipient("B", "987654321"), c.bad);
    // The refusal is checked through scan alone. Then run must throw on the same file and leave
    // the table empty.
    const QString refused = refusal(reader, file({good, good, bad}));
    EXPECT_TRUE(refused.contains(c.refusal)) << refused.toStdString();
    EXPECT_ANY_THROW(run({good, good, bad}));
    EXPECT_EQ(0, table->recordCount());

    // The same good line twice, without roll-up, gives two returns.
    EXPECT_EQ(2, run({good, good}));
    table->first();
    for (const auto& [field, text] : c.stored)
        EXPECT_EQ(table->fieldByName(QLatin1String(field)).asString(), text) << field;
}

// Names each instance after its case, so each case name must be letters and digits only.
INSTANTIATE_TEST_SUITE_P(Types, TypeFileTest, ::testing::ValuesIn(kTypeFiles),
                         [](const auto& info) { return std::string(info.param.name); });
