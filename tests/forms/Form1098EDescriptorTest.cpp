// 1098-E over the framework: what a new return starts with, the save's refusals in their order,
// Verify's findings, the text import (every line checked before one is written) and the tally
// that the totals and Form 1096 print.
#include "ReturnRowFixture.h"

#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "forms/ReturnTextImport.h"
#include "forms/ReturnTotals.h"
#include "forms/ReturnVerify.h"

#include <QBuffer>

namespace {

class T98ETest : public ReturnRowTest
{
protected:
    T98ETest() { use(*FormDescriptorOf(ft1098E)); }

    // A file of import lines of the client C1, each made of a recipient block and the three
    // columns of the form: account, box 1 and box 2.
    QBuffer& file(const QStringList& lines)
    {
        m_bytes = lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        m_buffer.close();
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        return m_buffer;
    }
    static QString line(const QString& name, const QString& tin, const QString& box1,
                        const QString& box2 = QString(), const QString& tinType = "SSN")
    {
        return QStringList{name,        "",           "1 ELM ST", "",   "AKRON", "OH",
                           "443011234", "",           "",         "",   tinType, tin,
                           "ABCD",      "LN-" + name, box1,       box2, "C1"}
            .join(QLatin1Char(','));
    }
    int import(const QStringList& lines, bool rollup)
    {
        TReturnTextImport reader(form);
        reader.scan(file(lines), "C1");
        TTextImportOptions options;
        options.clientId = "C1";
        options.rollup = rollup;
        options.newReturn = [this](Table& row) {
            TReturnRules(form).insertDefaults(row, "C1", {}, false);
        };
        return reader.import(file(lines), *returns, options);
    }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
};

} // namespace

// A new return is always an SSN, whatever the last one saved was, and starts with no interest
// and box 2 clear.
TEST_F(T98ETest, ANewReturnIsAnSsnWithNothingInItsBoxes)
{
    TLastAddress last;
    last.tinType = "EIN";
    returns->append();
    TReturnRules(form).insertDefaults(*returns, "C1", last, false);
    EXPECT_EQ(returns->fieldByName("TINType").asString(), "SSN");
    EXPECT_TRUE(returns->fieldByName("Box1").asMoney().isZero());
    EXPECT_FALSE(returns->fieldByName("Box2").asBool());
    EXPECT_TRUE(returns->fieldByName("Summary").asBool());
    EXPECT_TRUE(returns->fieldByName("Mag").asBool());
}

// The save's checks, the first that fails: the TIN against its type, then the required boxes
// (a correcting client needs none of them but a G or C mark).
TEST_F(T98ETest, SaveRefusesInTheOrderOfTheForm)
{
    struct Case
    {
        const char* name;
        Values values;
        bool corrections;
        const char* message;
        const char* field;
    };
    const Case cases[] = {
        {"complete", {{"Box1", 1234.56}}, false, "", ""},
        {"no TIN but an SSN",
         {{"TIN", ""}},
         false,
         "If the taxpayer id is not available, select a TIN Type of N/A.",
         "TIN"},
        {"no TIN and N/A", {{"TIN", ""}, {"TINType", "N/A"}}, false, "", ""},
        {"a TIN with N/A",
         {{"TINType", "N/A"}},
         false,
         "A TIN Type of SSN or EIN is required when the taxpayer id is known.",
         "TINType"},
        {"no first name line, and no street",
         {{"Name1", ""}, {"Street", ""}},
         false,
         "Field \"Name Line 1\" requires input",
         "Name1"},
        {"no street",
         {{"Street", " "}},
         false,
         "Field \"Street Address\" requires input",
         "Street"},
        {"no state at home", {{"State", ""}}, false, "Field \"State\" requires input", "State"},
        {"no state abroad", {{"State", ""}, {"Foreign", true}}, false, "", ""},
        {"a correction neither G nor C",
         {},
         true,
         "You must specify either a type \"G\" or type \"C\" correction",
         "CorrectedG"},
        {"a G correction without name or street",
         {{"CorrectedG", true}, {"Name1", ""}, {"Street", ""}},
         true,
         "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setClient({{"CorrectedReturns", c.corrections}});
        start(c.values);
        expectRefusal(save(), QLatin1String(c.message), QLatin1String(c.field));
    }
}

// Verify: the account the IRS may require, and a negative interest.
TEST_F(T98ETest, VerifyAsksForTheAccountAndRefusesANegativeInterest)
{
    start({{"Account", ""}, {"Box1", -5}});
    EXPECT_EQ(VerifyReturn(*returns, form, false, false),
              (QStringList{"ID # 7: IRS may require an account number (see the \"Tools\" menu)",
                           "ID # 7: Field \"Box1\" must not be negative"}));
    start({{"Account", "A1"}, {"Box1", 5}});
    EXPECT_TRUE(VerifyReturn(*returns, form, false, false).isEmpty());
}

// A file whose last line is bad writes nothing; a good one appends or rolls up by TIN, box 1
// added and box 2 set by "X".
TEST_F(T98ETest, TextImportChecksEveryLineFirstThenRollsUpByTin)
{
    const QStringList bad{line("ANN", "111223333", "10.00", "X"), line("BOB", "222334444", "20.00"),
                          line("CAL", "33344", "1.00")};
    try {
        import(bad, false);
        ADD_FAILURE() << "accepted";
    } catch (const ETextImportRefused& refused) {
        EXPECT_EQ(refused.line(), 3);
        EXPECT_EQ(refused.message(), "TIN Type \"SSN\" cannot be used with TIN \"33344\"");
    }
    EXPECT_EQ(returns->recordCount(), 0);

    EXPECT_EQ(import({line("ANN", "111223333", "10.00", "X"), line("BOB", "222334444", "20.00"),
                      line("ANN AGAIN", "111223333", "0.50", "")},
                     true),
              3);
    ASSERT_EQ(returns->recordCount(), 2);
    returns->first();
    EXPECT_EQ(returns->fieldByName("Name1").asString(), "ANN");
    EXPECT_EQ(returns->fieldByName("Account").asString(), "LN-ANN");
    EXPECT_EQ(returns->fieldByName("Box1").asMoney(), Money::fromCents(1050));
    EXPECT_TRUE(returns->fieldByName("Box2").asBool());
    EXPECT_EQ(returns->fieldByName("Zip").asString(), "44301");
    EXPECT_EQ(returns->fieldByName("ZipExt").asString(), "1234");
    returns->next();
    EXPECT_FALSE(returns->fieldByName("Box2").asBool());
}

// The totals and Form 1096: box 1 is the amount reported; there is no federal tax; a void return
// counts for nothing, and in 1096 mode neither does one left off the transmittal.
TEST_F(T98ETest, TheTallyOfBox1ForTheTotalsAndForm1096)
{
    const struct
    {
        const char* tin;
        qint64 cents;
        bool isVoid, summary;
    } rows[] = {{"111223333", 123456, false, true},
                {"222334444", 1000, false, false},
                {"333445555", 99999, true, true}};
    int counter = 1;
    for (const auto& r : rows) {
        start({{"Counter", counter++},
               {"TIN", r.tin},
               {"Box1", double(r.cents) / 100},
               {"Void", r.isVoid},
               {"Summary", r.summary}});
        returns->post();
    }
    const TTally all = TallyReturns(*returns, form, false);
    EXPECT_EQ(all.count, 2);
    EXPECT_EQ(all.tinHash, 111223333 + 222334444);
    EXPECT_EQ(all.amountTotal, Money::fromCents(124456));
    EXPECT_TRUE(all.federal.isZero());
    const TTally for1096 = TallyReturns(*returns, form, true);
    EXPECT_EQ(for1096.count, 1);
    EXPECT_EQ(for1096.amountTotal, Money::fromCents(123456));
    EXPECT_DOUBLE_EQ(form.form1096Column, 23.6);
}
