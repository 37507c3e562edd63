// What 1099-DIV holds of its own over its rows: the box limits that its save and Verify share,
// the figures of Form 1096 from a tally, and the columns of its text import.
#include "ReturnRowFixture.h"

#include "core/Money.h"
#include "core/StringTable.h"
#include "forms/ReturnCorrection.h"
#include "forms/ReturnTextImport.h"
#include "forms/ReturnTotals.h"
#include "forms/ReturnVerify.h"

#include <QBuffer>

namespace {

Money dollars(const char* text)
{
    Money money;
    EXPECT_TRUE(Money::parse(QLatin1String(text), money)) << text;
    return money;
}

class Form1099DivTest : public ReturnRowTest
{
protected:
    Form1099DivTest() { use(*FormDescriptorOf(ftDIV)); }

    // The return with these amounts, in dollars.
    Table& withAmounts(const std::vector<std::pair<const char*, const char*>>& amounts)
    {
        Table& row = start();
        for (const auto& [field, amount] : amounts)
            row.fieldByName(QLatin1String(field)).setAsMoney(dollars(amount));
        return row;
    }
};

// The save refuses a part above its whole, in the form's order, with the focus on the part;
// equal amounts pass, and a client that files corrections is held to them too.
TEST_F(Form1099DivTest, SaveHoldsEachPartToItsWhole)
{
    using Amounts = std::vector<std::pair<const char*, const char*>>;
    struct Case
    {
        const char* name;
        Amounts amounts;
        bool corrections;
        int text; // 0: saved
        const char* focus;
    };
    const Case cases[] = {
        {"nothing reported", {}, false, 0, ""},
        {"qualified equal to ordinary",
         {{"Ordinary", "100.00"}, {"QualifiedDividends", "100.00"}},
         false,
         0,
         ""},
        {"a cent of qualified too many",
         {{"Ordinary", "100.00"}, {"QualifiedDividends", "100.01"}},
         false,
         1062,
         "QualifiedDividends"},
        {"section 1250 above the capital gain",
         {{"Capital", "10.00"}, {"S1250", "20.00"}},
         false,
         1065,
         "S1250"},
        {"section 1202 above the capital gain",
         {{"Capital", "10.00"}, {"S1202", "10.01"}},
         false,
         1066,
         "S1202"},
        {"collectibles above the capital gain",
         {{"Capital", "10.00"}, {"Collectibles", "11.00"}},
         false,
         1070,
         "Collectibles"},
        {"the first limit broken is named",
         {{"QualifiedDividends", "1.00"}, {"Capital", "1.00"}, {"Collectibles", "2.00"}},
         false,
         1062,
         "QualifiedDividends"},
        {"parts within their wholes",
         {{"Ordinary", "50.00"},
          {"QualifiedDividends", "40.00"},
          {"Capital", "30.00"},
          {"S1250", "30.00"},
          {"S1202", "1.00"},
          {"Collectibles", "29.99"}},
         false,
         0,
         ""},
        {"a correcting client is held to the limits",
         {{"Capital", "0"}, {"S1202", "5.00"}},
         true,
         1066,
         "S1202"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setClient({{"CorrectedReturns", c.corrections}});
        withAmounts(c.amounts);
        if (c.corrections)
            returns->fieldByName("CorrectedG").setAsBool(true);
        expectRefusal(save(), c.text ? LoadStr(c.text) : QString(), QLatin1String(c.focus));
    }
}

// Verify reports every limit broken, before the account, the CFSP code of a client in the
// combined program and the negative amounts.
TEST_F(Form1099DivTest, VerifyFindsTheLimitsFirst)
{
    withAmounts({{"QualifiedDividends", "5.00"},
                 {"S1250", "1.00"},
                 {"S1202", "1.00"},
                 {"Collectibles", "1.00"},
                 {"ForeignTax", "-2.00"}});
    const QStringList expected = {
        "ID # 7: " + LoadStr(1062),
        "ID # 7: " + LoadStr(1065),
        "ID # 7: " + LoadStr(1066),
        "ID # 7: " + LoadStr(1070),
        "ID # 7: IRS may require an account number (see the \"Tools\" menu)",
        "ID # 7: A Combined Federal State Code (CFSP) may be required",
        "ID # 7: Field \"ForeignTax\" must not be negative",
    };
    EXPECT_EQ(VerifyReturn(*returns, form, false, true), expected);

    withAmounts({{"Ordinary", "5.00"}, {"QualifiedDividends", "5.00"}});
    returns->fieldByName("Account").setAsString("A-1");
    EXPECT_EQ(VerifyReturn(*returns, form, false, false), QStringList());
}

// Form 1096 takes the returns marked for it that are not void: box 4 the federal tax, box 5
// the ordinary dividends, the capital gain, the nondividend and both liquidation distributions.
TEST_F(Form1099DivTest, Form1096FiguresOfATally)
{
    struct Row
    {
        bool isVoid;
        bool summary;
        const char* each; // every amount box
    };
    const Row rows[] = {{false, true, "1.00"},
                        {false, true, "2.00"},
                        {true, true, "100.00"},
                        {false, false, "1000.00"}};
    int counter = 1;
    for (const Row& r : rows) {
        Table& row = start();
        row.fieldByName("Counter").setAsInteger(counter++);
        for (const QString& field : form.summedFields)
            row.fieldByName(field).setAsMoney(dollars(r.each));
        row.fieldByName("Void").setAsBool(r.isVoid);
        row.fieldByName("Summary").setAsBool(r.summary);
        row.post();
    }
    const TTally tally = TallyReturns(*returns, form, true);
    EXPECT_EQ(tally.count, 2);
    EXPECT_EQ(tally.federal, dollars("3.00"));
    EXPECT_EQ(tally.amountTotal, dollars("15.00"));
    EXPECT_EQ(form.summedFields.size(), 12);
}

// A line of the 1099-DIV file: the recipient block, the account and the type's columns from 15,
// the client id last.
QString divLine(const QString& tinType, const QString& tin, const QMap<int, QString>& columns)
{
    QStringList fields = {"JOHN SMITH", "", "1 ELM ST", "",      "AKRON", "OH",  "443011234",
                          "",           "", "",         tinType, tin,     "SMIT"};
    while (fields.size() < 29)
        fields << QString();
    for (auto it = columns.begin(); it != columns.end(); ++it)
        fields[it.key() - 1] = it.value();
    fields << QStringLiteral("C1");
    return fields.join(QLatin1Char(','));
}

// The file's columns land in their boxes, a CFSP code only of a state in the program; a bad last
// line refuses the file before anything is written.
TEST_F(Form1099DivTest, TextImportReadsEveryColumnOrNothing)
{
    TReturnTextImport reader(form);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const auto run = [&](const QStringList& lines) {
        bytes = lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        buffer.open(QIODevice::ReadOnly);
        reader.scan(buffer, "C1");
        buffer.close();
        buffer.open(QIODevice::ReadOnly);
        TTextImportOptions options;
        options.clientId = "C1";
        options.isCfspState = [](const QString& code) { return code.toUpper() == "OH"; };
        options.newReturn = [this](Table& row) {
            TReturnRules(form).insertDefaults(row, "C1", {}, false);
        };
        const int count = reader.import(buffer, *returns, options);
        buffer.close();
        return count;
    };
    QMap<int, QString> every = {{14, "ACCT-1"}, {15, "oh"}, {16, "X"}, {27, "CANADA"}};
    for (int column = 17; column <= 29; ++column)
        if (column != 27)
            every[column] = QString::number(column) + ".25";
    const QString good = divLine("SSN", "111223333", every);
    const QString notInProgram = divLine("EIN", "221112222", {{15, "ZZ"}, {17, "5"}});
    const QString badType = divLine("ITIN", "333445555", {});
    try {
        run({good, notInProgram, badType});
        ADD_FAILURE() << "the ITIN line was taken";
    } catch (const ETextImportRefused& refused) {
        EXPECT_EQ(refused.line(), 3);
        EXPECT_TRUE(refused.message().contains("Unknown TIN Type \"ITIN\""))
            << refused.message().toStdString();
    }
    EXPECT_EQ(returns->recordCount(), 0);

    ASSERT_EQ(run({good, notInProgram}), 2);
    returns->first();
    EXPECT_EQ(returns->fieldByName("CFSP").asString(), "oh");
    EXPECT_TRUE(returns->fieldByName("SecondTINNotice").asBool());
    EXPECT_EQ(returns->fieldByName("Account").asString(), "ACCT-1");
    EXPECT_EQ(returns->fieldByName("ForeignCountry").asString(), "CANADA");
    const char* const amounts[] = {"Ordinary",   "QualifiedDividends", "Capital",     "S1250",
                                   "S1202",      "Collectibles",       "Nondividend", "Federal",
                                   "Investment", "ForeignTax"};
    int column = 17;
    for (const char* field : amounts)
        EXPECT_EQ(returns->fieldByName(field).asMoney(),
                  dollars((QByteArray::number(column++) + ".25").constData()))
            << field;
    EXPECT_EQ(returns->fieldByName("Cash").asMoney(), dollars("28.25"));
    EXPECT_EQ(returns->fieldByName("NonCash").asMoney(), dollars("29.25"));
    returns->next();
    EXPECT_EQ(returns->fieldByName("CFSP").asString(), "");
    EXPECT_EQ(returns->fieldByName("TINType").asString(), "EIN");
}

// A roll forward carries the recipient, the second TIN notice and a CFSP code that is still a
// state of the program; the amounts and the country only when the year is not started afresh,
// which the dialog ticks for this form.
TEST_F(Form1099DivTest, RollForwardCarriesTheCodeOfAStateInTheProgram)
{
    EXPECT_TRUE(form.rollForward->freshYearByDefault);
    db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("PY")));
    {
        Table prior(db, form.tableCode + QStringLiteral("PY"));
        prior.open();
        for (const char* cfsp : {"OH", "ZZ"}) {
            prior.append();
            TReturnRules(form).insertDefaults(prior, "PY", {}, false);
            set(prior, {{"TIN", "123456789"},
                        {"Name1", "LAST YEAR"},
                        {"CFSP", cfsp},
                        {"SecondTINNotice", true},
                        {"ForeignCountry", "CANADA"}});
            prior.fieldByName("Ordinary").setAsMoney(dollars("10.00"));
            prior.post();
        }
    }
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "started afresh" : "carried");
        returns->first();
        while (!returns->eof())
            returns->deleteRecord();
        Table prior(db, form.tableCode + QStringLiteral("PY"));
        prior.open();
        EXPECT_EQ(
            RollReturnsForward(
                prior, *returns, form, {.excludeVoids = true, .freshYear = fresh},
                [](const QString& code) { return code == "OH"; },
                [this](Table& row) { TReturnRules(form).insertDefaults(row, "C1", {}, false); },
                nullptr)
                .imported,
            2);
        returns->setIndexName("IX_DEFAULT");
        returns->first();
        for (const char* cfsp : {"OH", ""}) {
            EXPECT_EQ(returns->fieldByName("CFSP").asString(), cfsp);
            EXPECT_TRUE(returns->fieldByName("SecondTINNotice").asBool());
            EXPECT_EQ(returns->fieldByName("Ordinary").asMoney(),
                      fresh ? Money() : dollars("10.00"));
            EXPECT_EQ(returns->fieldByName("ForeignCountry").asString(), fresh ? "" : "CANADA");
            returns->next();
        }
    }
}

} // namespace
