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
    const int count = FormDescriptorOf(formType)->textImport->fieldCount();
    QStringList fields = recipient;
    while (fields.size() < count - 1)
        fields << QString();
    for (auto it = positions.begin(); it != positions.end(); ++it)
        fields[it.key() - 1] = it.value();
    fields << clientId;
    return fields.join(QLatin1Char(','));
}

QStringList recipient(const QString& name, const QString& tin, const QString& type = "SSN")
{
    return {name, "", "1 ELM ST", "", "AKRON", "OH", "443011234", "", "", "", type, tin, "ABCD"};
}

class TextImportTest : public QyTest
{
protected:
    explicit TextImportTest(int formType = ftMISC)
        : form(*FormDescriptorOf(formType)), reader(form), rules(form)
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("C1")));
        table = std::make_unique<Table>(db, form.tableCode + QStringLiteral("C1"));
        table->open();
    }
    ~TextImportTest() override { table->cancel(); }

    QBuffer& file(const QStringList& lines)
    {
        m_bytes = lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        if (lines.isEmpty())
            m_bytes.clear();
        m_buffer.close();
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        return m_buffer;
    }
    int run(const QStringList& lines, bool rollup = false, bool filter = false)
    {
        reader.scan(file(lines), "C1");
        TTextImportOptions options;
        options.clientId = "C1";
        options.rollup = rollup;
        options.filterByClient = filter;
        options.isCfspState = [](const QString& code) { return code == "OH"; };
        options.newReturn = [this](Table& row) { rules.insertDefaults(row, "C1", {}, false); };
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

TEST(TextImportLayouts, FieldCountsOfTheFiveTypes)
{
    const std::pair<int, int> counts[] = {{ftMISC, 37}, {ftG, 27}, {ftH, 28}, {ftINT, 27},
                                          {ftLTC, 30},  {ftA, 21}, {ftC, 24}, {ftCAP, 19}};
    for (const auto& [type, count] : counts) {
        const TFormDescriptor& d = *FormDescriptorOf(type);
        ASSERT_TRUE(d.textImport.has_value()) << d.formName.toStdString();
        EXPECT_EQ(d.textImport->fieldCount(), count) << d.formName.toStdString();
        // The same count as the import file's layout of the type, which the mapper writes.
        EXPECT_EQ(d.textImport->fieldCount(), ImportFieldCount(ImportLayoutOfFormName(d.formName)))
            << d.formName.toStdString();
        const TableDef def = ReturnTableDefinitionOf(d.tableCode)("1");
        for (const TImportPosition& p : d.textImport->positions)
            EXPECT_NE(nullptr, def.field(p.field)) << p.field.toStdString();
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
    const QStringList lines{
        lineOf(ftMISC, recipient("FIRST", "123456789"), {{18, "100.25"}, {21, "10"}}),
        lineOf(ftMISC, recipient("SECOND", "123456789"), {{18, "50"}, {21, "-2.5"}}),
        lineOf(ftMISC, recipient("NO TIN", "", "N/A"), {{18, "7"}}),
        lineOf(ftMISC, recipient("NO TIN", "", "N/A"), {{18, "8"}}),
    };
    EXPECT_EQ(4, run(lines));
    EXPECT_EQ(4, table->recordCount());
    Query(db, "DELETE FROM " + table->tableName()).exec();
    table->refresh();
    EXPECT_EQ(4, run(lines, true));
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
    const Money nearTop = Money::fromRaw(std::numeric_limits<qint64>::max()) - Money::fromCents(50);
    table->append();
    rules.insertDefaults(*table, "C1", {}, false);
    table->fieldByName("TIN").setAsString("123456789");
    table->fieldByName("Rents").setAsMoney(nearTop);
    table->post();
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
    table->cancel();
    table->setIndexName("IX_TIN");
    ASSERT_TRUE(table->findKey({"123456789"}));
    EXPECT_EQ(table->fieldByName("Rents").asMoney(), nearTop);
}

TEST_F(TextImportTest, ANewReturnTakesTheRecipientBlockAndTheTypesPositions)
{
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
    const auto line = [](const QString& year) {
        return lineOf(ftG, recipient("A", "123456789"), {{17, "25"}, {18, year}, {25, "OH"}});
    };
    EXPECT_EQ(refusal(reader, file({line("20X9")})), "Cannot validate tax year: 20X9");
    EXPECT_EQ(refusal(reader, file({line("1999")})), "Tax year 1999 is out of range 2000 - 2009");
    EXPECT_EQ(refusal(reader, file({line("0"), line("")})), "");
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
    EXPECT_FALSE(refusal(reader, file({line("13452010")})).isEmpty());
    EXPECT_FALSE(refusal(reader, file({line("031510", "98765")})).isEmpty());
    run({line("031510"), line("03152010"), line("3/15/2010"), line("")});
    table->first();
    EXPECT_TRUE(table->fieldByName("Reimbursed").asBool());
    EXPECT_FALSE(table->fieldByName("PerDiem").asBool());
    EXPECT_TRUE(table->fieldByName("Chronic").asBool());
    EXPECT_EQ(table->fieldByName("InsTIN").asString(), "987654321");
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
    try {
        run({line("A", "063010", "1"), line("B", "1310", "2")});
        ADD_FAILURE() << "accepted";
    } catch (const ETextImportRefused& refused) {
        EXPECT_EQ(refused.line(), 2);
        EXPECT_EQ(refused.message(), "\"1310\" is not a date for Canceled");
    }
    EXPECT_EQ(0, table->recordCount());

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

    EXPECT_EQ(2, run({line("FIRST", "", "100", "40"), line("SECOND", "063010", "5.5", "3")}, true));
    ASSERT_EQ(1, table->recordCount());
    table->first();
    EXPECT_TRUE(table->fieldByName("TransactionDate").isNull());
    EXPECT_EQ(table->fieldByName("Shares").asInteger(), 40);
    EXPECT_EQ(table->fieldByName("Classes").asString(), "COMMON");
    EXPECT_EQ(table->fieldByName("Receipts").asMoney(), Money::fromCents(10550));
}

// A station that dies while it writes leaves the table as it was: the rows of an import are one
// transaction of the database file, which the next opening rolls back.
TEST(TextImportCrash, AKilledImportLeavesAnIntactTableWithoutItsRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("crash.db");
    const TFormDescriptor& misc = *FormDescriptorOf(ftMISC);
    {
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
        _exit(1);
    }
    ::close(report[1]);
    char done = 0;
    ASSERT_EQ(1, ::read(report[0], &done, 1));
    ::close(report[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    Database db;
    db.open(path);
    Query check(db, "PRAGMA integrity_check");
    check.exec();
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.value(0).toString(), "ok");
    check.close();
    Query count(db, "SELECT COUNT(*) FROM " + misc.tableCode + "C1");
    count.exec();
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 0);
}
