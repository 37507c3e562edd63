// What 1099-B holds of its own over its rows: the gross-proceeds marks of box 2 that its save
// asks for, its Verify findings, the figures of Form 1096 and the shares of a tally, and the
// columns of its text import.
#include "ReturnRowFixture.h"

#include "core/Money.h"
#include "forms/ReturnCorrection.h"
#include "forms/ReturnTextImport.h"
#include "forms/ReturnTotals.h"
#include "forms/ReturnVerify.h"

#include <QBuffer>

namespace Form1099BTests {

Money money(const char* text)
{
    Money amount;
    EXPECT_TRUE(Money::parse(QLatin1String(text), amount)) << text;
    return amount;
}

const QString GrossProceedsNeeded =
    QStringLiteral("You must specify how gross proceeds were reported to IRS");

class Form1099BTest : public ReturnRowTest
{
protected:
    Form1099BTest() { use(*FormDescriptorOf(ftB)); }
};

// An amount in box 2 needs one of its marks, for a client that files originals only; the
// required boxes come first.
TEST_F(Form1099BTest, SaveAsksHowGrossProceedsWereReported)
{
    struct Case
    {
        const char* name;
        const char* stocks;
        bool gp, gplc;
        bool corrections;
        const char* street;
        QString refusal;
        const char* focus;
    };
    const Case cases[] = {
        {"no proceeds, no mark", "0", false, false, false, "12 ELM STREET", {}, ""},
        {"proceeds without a mark", "100.00", false, false, false, "12 ELM STREET",
         GrossProceedsNeeded, "Gp"},
        {"a loss needs one too", "-100.00", false, false, false, "12 ELM STREET",
         GrossProceedsNeeded, "Gp"},
        {"gross proceeds", "100.00", true, false, false, "12 ELM STREET", {}, ""},
        {"less commissions", "100.00", false, true, false, "12 ELM STREET", {}, ""},
        {"the street is asked for first", "100.00", false, false, false, "",
         QStringLiteral("Field \"Street Address\" requires input"), "Street"},
        {"a correcting client need not say", "100.00", false, false, true, "12 ELM STREET", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setClient({{"CorrectedReturns", c.corrections}});
        Table& row = start(
            {{"Gp", c.gp}, {"Gplc", c.gplc}, {"Street", c.street}, {"CorrectedC", c.corrections}});
        row.fieldByName("Stocks").setAsMoney(money(c.stocks));
        expectRefusal(save(), c.refusal, QLatin1String(c.focus));
    }
}

// Ticking one mark clears the other; leaving box 2 at zero clears both.
TEST_F(Form1099BTest, TheMarksOfBox2ExcludeEachOtherAndGoWithTheAmount)
{
    ASSERT_EQ(form.markGroups.size(), 1u);
    const TMarkGroup& group = form.markGroups.front();
    Table& row = start({{"Gp", true}});
    row.fieldByName("Stocks").setAsMoney(money("50.00"));
    row.fieldByName("Gplc").setAsBool(true);
    EXPECT_TRUE(KeepOneMark(row, group, "Gplc"));
    EXPECT_FALSE(row.fieldByName("Gp").asBool());
    EXPECT_FALSE(ClearMarksAtZero(row, group));
    EXPECT_TRUE(row.fieldByName("Gplc").asBool());
    row.fieldByName("Stocks").setAsMoney(Money());
    EXPECT_TRUE(ClearMarksAtZero(row, group));
    EXPECT_FALSE(row.fieldByName("Gplc").asBool());
    // Both marks, as an import may bring them, file as the second.
    row.fieldByName("Gp").setAsBool(true);
    row.fieldByName("Gplc").setAsBool(true);
    EXPECT_EQ(MarkCode(row, group), "2");
}

// Verify asks for the account, bartering and the tax withheld not below zero (a loss may be),
// and a description.
TEST_F(Form1099BTest, VerifyFindings)
{
    Table& row = start();
    for (const char* field : {"Stocks", "Profit", "UnrealLastYear", "UnrealThisYear", "Aggregate",
                              "Bartering", "Federal"})
        row.fieldByName(QLatin1String(field)).setAsMoney(money("-1.00"));
    row.fieldByName("Shares").setAsInteger(-3);
    const QStringList expected = {
        "ID # 7: IRS may require an account number (see the \"Tools\" menu)",
        "ID # 7: Field \"Bartering\" must not be negative",
        "ID # 7: Field \"Federal\" must not be negative",
        "ID # 7: A description should be supplied",
    };
    EXPECT_EQ(VerifyReturn(row, form, false, false), expected);
    row.fieldByName("Bartering").setAsMoney(Money());
    row.fieldByName("Federal").setAsMoney(Money());
    row.fieldByName("Account").setAsString("A-1");
    row.fieldByName("Description").setAsString("100 SH XYZ");
    EXPECT_EQ(VerifyReturn(row, form, false, false), QStringList());
}

// Form 1096 box 4 is the tax withheld and box 5 the proceeds and the bartering; the tally sums
// the shares beside the amounts, of the returns that are not void.
TEST_F(Form1099BTest, Form1096FiguresAndTheSharesOfATally)
{
    struct Row
    {
        bool isVoid;
        const char* each;
        int shares;
    };
    const Row rows[] = {{false, "1.00", 100}, {false, "2.00", 25}, {true, "50.00", 7}};
    int counter = 1;
    for (const Row& r : rows) {
        Table& row = start();
        row.fieldByName("Counter").setAsInteger(counter++);
        for (const QString& field : form.summedFields)
            row.fieldByName(field).setAsMoney(money(r.each));
        row.fieldByName("Shares").setAsInteger(r.shares);
        row.fieldByName("Void").setAsBool(r.isVoid);
        row.post();
    }
    const TTally tally = TallyReturns(*returns, form, true);
    EXPECT_EQ(tally.count, 2);
    EXPECT_EQ(tally.federal, money("3.00"));
    EXPECT_EQ(tally.amountTotal, money("6.00"));
    ASSERT_EQ(form.summedCounts, QStringList{"Shares"});
    EXPECT_EQ(tally.counts, std::vector<qint64>{125});
}

// A line of the 1099-B file: the recipient block, the account and the type's columns from 15,
// the client id last.
QString bLine(const QString& tin, const QMap<int, QString>& columns)
{
    QStringList fields = {"JOHN SMITH", "", "1 ELM ST", "",    "AKRON", "OH",  "443011234",
                          "",           "", "",         "SSN", tin,     "SMIT"};
    while (fields.size() < 32)
        fields << QString();
    for (auto it = columns.begin(); it != columns.end(); ++it)
        fields[it.key() - 1] = it.value();
    fields << QStringLiteral("C1");
    return fields.join(QLatin1Char(','));
}

// New returns take every column; a rolled-up line adds its amounts and its shares (an empty
// shares column adds none). A date past the latest one refuses the file before anything is
// written.
TEST_F(Form1099BTest, TextImportReadsEveryColumnOrNothing)
{
    TReturnTextImport reader(form);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const auto run = [&](const QStringList& lines, bool rollup) {
        bytes = lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        buffer.open(QIODevice::ReadOnly);
        reader.scan(buffer, "C1");
        buffer.close();
        buffer.open(QIODevice::ReadOnly);
        TTextImportOptions options;
        options.clientId = "C1";
        options.rollup = rollup;
        options.newReturn = [this](Table& row) {
            TReturnRules(form).insertDefaults(row, "C1", {}, false);
        };
        const int count = reader.import(buffer, *returns, options);
        buffer.close();
        return count;
    };
    const QString first = bLine("111223333", {{14, "ACCT-1"},
                                              {15, "X"},
                                              {16, "ACME CORP"},
                                              {17, "LINE 2"},
                                              {18, "031510"},
                                              {19, "123456789AB"},
                                              {20, "100.50"},
                                              {21, "X"},
                                              {23, "5"},
                                              {24, "1.25"},
                                              {25, "10"},
                                              {26, "COMMON"},
                                              {27, "10 SH XYZ"},
                                              {28, "-20.00"},
                                              {29, "1"},
                                              {30, "2"},
                                              {31, "3"},
                                              {32, "X"}});
    const QString again = bLine("111223333", {{18, "12/31/2010"}, {20, "0.50"}, {25, ""}});
    const QString more = bLine("111223333", {{25, "4"}});
    const QString tooLate = bLine("222334444", {{18, "010112"}});
    try {
        run({first, again, tooLate}, true);
        ADD_FAILURE() << "the date of 2012 was taken";
    } catch (const ETextImportRefused& refused) {
        EXPECT_TRUE(refused.message().contains("exceeds maximum 12/31/2011"))
            << refused.message().toStdString();
    }
    EXPECT_EQ(returns->recordCount(), 0);

    ASSERT_EQ(run({first, again, more}, true), 3);
    ASSERT_EQ(returns->recordCount(), 1);
    returns->first();
    EXPECT_EQ(returns->fieldByName("Sale").asDate(), QDate(2010, 3, 15));
    EXPECT_EQ(returns->fieldByName("Stocks").asMoney(), money("101.00"));
    EXPECT_EQ(returns->fieldByName("Shares").asInteger(), 14);
    EXPECT_EQ(returns->fieldByName("Profit").asMoney(), money("-20.00"));
    EXPECT_TRUE(returns->fieldByName("Gp").asBool());
    EXPECT_FALSE(returns->fieldByName("Gplc").asBool());
    EXPECT_TRUE(returns->fieldByName("Box12").asBool());
    EXPECT_TRUE(returns->fieldByName("SecondTINNotice").asBool());
    EXPECT_EQ(returns->fieldByName("CorporateLine1").asString(), "ACME CORP");
    EXPECT_EQ(returns->fieldByName("Classes").asString(), "COMMON");
    EXPECT_EQ(returns->fieldByName("Description").asString(), "10 SH XYZ");
}

// A roll forward carries the recipient, the second TIN notice, the corporation and the shares
// with their classes; the rest of last year's return only when the year is not started afresh,
// which the dialog leaves unticked for this form. It never carries a correction or a print mark.
TEST_F(Form1099BTest, RollForwardCarriesTheSharesAndTheirClasses)
{
    EXPECT_FALSE(form.rollForward->freshYearByDefault);
    db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("PY")));
    {
        Table prior(db, form.tableCode + QStringLiteral("PY"));
        prior.open();
        prior.append();
        TReturnRules(form).insertDefaults(prior, "PY", {}, false);
        const Values values = {{"TIN", "123456789"},
                               {"Name1", "LAST YEAR"},
                               {"SecondTINNotice", true},
                               {"CorporateLine1", "XYZ CORP"},
                               {"Shares", 100},
                               {"Classes", "COMMON"},
                               {"Cusip", "912828AB1"},
                               {"Description", "XYZ"},
                               {"Gp", true},
                               {"Box12", true},
                               {"CorrectedG", true},
                               {"Printed", true}};
        set(prior, values);
        prior.fieldByName("Sale").setAsDate(QDate(2009, 6, 1));
        prior.fieldByName("Stocks").setAsMoney(money("10.00"));
        prior.fieldByName("Profit").setAsMoney(money("-5.00"));
        prior.post();
    }
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "started afresh" : "carried");
        Table prior(db, form.tableCode + QStringLiteral("PY"));
        prior.open();
        const TRollForwardCounts counts = RollReturnsForward(
            prior, *returns, form, {.excludeVoids = true, .freshYear = fresh},
            [](const QString&) { return false; },
            [this](Table& row) { TReturnRules(form).insertDefaults(row, "C1", {}, false); },
            nullptr);
        EXPECT_EQ(counts.imported, 1);
        returns->last();
        Table& row = *returns;
        EXPECT_EQ(row.fieldByName("Name1").asString(), "LAST YEAR");
        EXPECT_TRUE(row.fieldByName("SecondTINNotice").asBool());
        EXPECT_EQ(row.fieldByName("CorporateLine1").asString(), "XYZ CORP");
        EXPECT_EQ(row.fieldByName("Shares").asInteger(), 100);
        EXPECT_EQ(row.fieldByName("Classes").asString(), "COMMON");
        EXPECT_FALSE(row.fieldByName("CorrectedG").asBool());
        EXPECT_FALSE(row.fieldByName("Printed").asBool());
        EXPECT_EQ(row.fieldByName("Stocks").asMoney(), fresh ? Money() : money("10.00"));
        EXPECT_EQ(row.fieldByName("Profit").asMoney(), fresh ? Money() : money("-5.00"));
        EXPECT_EQ(row.fieldByName("Cusip").asString(), fresh ? "" : "912828AB1");
        EXPECT_EQ(row.fieldByName("Gp").asBool(), !fresh);
        EXPECT_EQ(row.fieldByName("Box12").asBool(), !fresh);
        EXPECT_EQ(IsNoDate(row.fieldByName("Sale")), fresh);
    }
}

} // namespace Form1099BTests
