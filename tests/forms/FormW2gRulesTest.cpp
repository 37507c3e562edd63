// W-2G: the wager as printed, the save's refusals in the order of the form, Verify's findings,
// the text import of the narrow recipient block with the date won and the wager's code, the
// wager type a new return repeats, and the tally of Form 1096 with its federal tax.
#include "ReturnRowFixture.h"

#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "forms/ReturnTextImport.h"
#include "forms/ReturnTotals.h"
#include "forms/ReturnVerify.h"
#include "forms/w2g/FormW2gRules.h"

#include <QBuffer>
#include <QDate>

namespace {

class W2gTest : public ReturnRowTest
{
protected:
    W2gTest() { use(*FormDescriptorOf(ftW2G)); }

    // A line of client C1: the narrow recipient block, then the form's columns from 12.
    static QString line(const QString& name, const QString& wager, const QString& dateWon,
                        const QString& tin = "111223333")
    {
        return QStringList{name,   "",    "1 ELM ST", "AKRON", "OH",  "44301", "",
                           "",     "SSN", tin,        "ABCD",  "T-1", "1000",  "250",
                           wager,  "5",   dateWon,    "R1",    "0",   "C1",    "W1",
                           "ID-1", "",    "NY",       "42.50", "C1"}
            .join(QLatin1Char(','));
    }
    QBuffer& file(const QStringList& lines)
    {
        m_bytes = lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        m_buffer.close();
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        return m_buffer;
    }
    // The refusal of the first pass; empty when every line passes.
    QString scanRefusal(const QStringList& lines)
    {
        try {
            TReturnTextImport(form).scan(file(lines), "C1");
        } catch (const ETextImportRefused& refused) {
            return QStringLiteral("%1: %2").arg(refused.line()).arg(refused.message());
        }
        return QString();
    }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
};

} // namespace

TEST_F(W2gTest, TheWagerAsTheFormsPrintIt)
{
    const struct
    {
        const char* code;
        double wager;
        const char* printed;
    } cases[] = {{"", 5, ""},
                 {"6", 0, "Bingo "},
                 {"4", 250, "Lottery 250.00"},
                 {"7", 1234.5, "Slots 1,234.50"},
                 {"9", 999999, "Other 999,999.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        start({{"Box3Type", c.code}, {"Box3Amount", c.wager}});
        EXPECT_EQ(FormW2gWagerDescription(*returns), QLatin1String(c.printed));
    }
}

// The type of wager and the date won come first, for a correcting client too; then the TIN and
// the winner's required boxes.
TEST_F(W2gTest, SaveRefusesInTheOrderOfTheForm)
{
    struct Case
    {
        const char* name;
        Values values;
        bool corrections;
        const char* message;
        const char* field;
    };
    const QDate won(2010, 7, 4);
    const Case cases[] = {
        {"complete", {{"Box3Type", "4"}, {"Box4", won}}, false, "", ""},
        {"no type of wager", {{"Box4", won}}, false, "Type of wager required", "Box3Type"},
        {"a wager code outside the list",
         {{"Box3Type", "0"}, {"Box4", won}},
         false,
         "Type of wager \"0\" is not acceptable for box 3 (acceptable: 1 to 9)",
         "Box3Type"},
        {"no date won", {{"Box3Type", "4"}}, false, "Date won required", "Box4"},
        {"a correction without a wager",
         {{"CorrectedG", true}, {"Box4", won}},
         true,
         "Type of wager required",
         "Box3Type"},
        {"no street",
         {{"Box3Type", "1"}, {"Box4", won}, {"Street", ""}},
         false,
         "Field \"Street Address\" requires input",
         "Street"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setClient({{"CorrectedReturns", c.corrections}});
        start(c.values);
        expectRefusal(save(), QLatin1String(c.message), QLatin1String(c.field));
    }
}

TEST_F(W2gTest, VerifyFindsTheWagerTheDateAndTheIdentifications)
{
    start({{"Box1", -1}});
    EXPECT_EQ(VerifyReturn(*returns, form, false, false),
              (QStringList{"ID # 7: Field \"Box1\" must not be negative",
                           "ID # 7: Type of wager required", "ID # 7: Date is required",
                           "ID # 7: IRS may require either a First or Second I.D."}));
    start({{"Box3Type", "2"}, {"Box4", QDate(2010, 1, 2)}, {"Box12", "X"}});
    EXPECT_TRUE(VerifyReturn(*returns, form, false, false).isEmpty());
}

// The first pass checks every line: the wager's code, a date won no later than the last day of
// the next year, and one at all.
TEST_F(W2gTest, TextImportChecksTheWagerAndTheDateWonOfEveryLine)
{
    EXPECT_EQ(scanRefusal({line("A", "4", "07042010"), line("B", "7", "12/31/2011")}), "");
    EXPECT_EQ(scanRefusal({line("A", "4", "07042010"), line("B", "4", "01012012"),
                           line("C", "4", "07042010")}),
              "2: Date 01/01/2012 on record 2 exceeds maximum 12/31/2011");
    EXPECT_FALSE(scanRefusal({line("A", "4", "")}).isEmpty());
    EXPECT_TRUE(scanRefusal({line("A", "4", "070410"), line("B", "X", "070410")})
                    .startsWith("2: Type of wager \"X\""));

    TReturnTextImport reader(form);
    const QStringList good{line("A", "4", "070410"), line("A AGAIN", "4", "070510")};
    reader.scan(file(good), "C1");
    TTextImportOptions options;
    options.clientId = "C1";
    options.rollup = true;
    options.newReturn = [this](Table& row) {
        TReturnRules(form).insertDefaults(row, "C1", {}, false);
    };
    EXPECT_EQ(reader.import(file(good), *returns, options), 2);
    ASSERT_EQ(returns->recordCount(), 1);
    returns->first();
    EXPECT_EQ(returns->fieldByName("Box3Type").asString(), "4");
    EXPECT_EQ(returns->fieldByName("Box4").asDate(), QDate(2010, 7, 4));
    EXPECT_EQ(returns->fieldByName("Box1").asMoney(), Money::fromDollars(2000));
    EXPECT_EQ(returns->fieldByName("Box3Amount").asMoney(), Money::fromDollars(10));
    EXPECT_EQ(returns->fieldByName("Box13").asString(), "NY");
    EXPECT_EQ(returns->fieldByName("Box14").asMoney(), Money::fromCents(8500));
}

TEST_F(W2gTest, ANewReturnRepeatsTheWagerTypeOfTheLastSaved)
{
    const TReturnRules rules(form);
    start({{"Box3Type", "5"}});
    TLastAddress last =
        rules.lastDatesAfter(*returns, TReturnRules::lastAddressAfter(*returns, {}));
    returns->cancel();
    returns->append();
    rules.insertDefaults(*returns, "C1", last, false);
    EXPECT_EQ(returns->fieldByName("Box3Type").asString(), "5");
    EXPECT_TRUE(IsNoDate(returns->fieldByName("Box4")));
    EXPECT_EQ(returns->fieldByName("TINType").asString(), "SSN");
    // A last return without a wager type leaves the new one without.
    last.savedValues["Box3Type"] = " ";
    returns->cancel();
    returns->append();
    rules.insertDefaults(*returns, "C1", last, false);
    EXPECT_TRUE(returns->fieldByName("Box3Type").asString().trimmed().isEmpty());
}

// Form 1096: box 1 is the amount reported, box 2 the federal tax; the state's tax and the
// identical wagers are summed for the totals only.
TEST_F(W2gTest, TheTallyOfForm1096)
{
    start({{"Box1", 1000}, {"Box2", 250}, {"Box7", 10}, {"Box14", 5}, {"Box3Amount", 2}});
    returns->post();
    const TTally tally = TallyReturns(*returns, form, true);
    EXPECT_EQ(tally.count, 1);
    EXPECT_EQ(tally.amountTotal, Money::fromDollars(1000));
    EXPECT_EQ(tally.federal, Money::fromDollars(250));
    EXPECT_EQ(form.summedFields, (QStringList{"Box1", "Box2", "Box7", "Box14"}));
    EXPECT_DOUBLE_EQ(form.form1096Column, 8);
}

// The export offers the boxes after the recipient's block, then the history, the wager as the
// forms print it and the payer's state number; the narrow block has no second street line.
TEST_F(W2gTest, TheExportOffersTheWagerAndThePayersStateNumberLast)
{
    const TReturnFiles& files = *form.files;
    EXPECT_FALSE(files.exportChosen.contains("Street2"));
    ASSERT_GE(files.exportAvailable.size(), 7);
    EXPECT_EQ(files.exportAvailable.mid(files.exportAvailable.size() - 7),
              QStringList({"CreateDate", "CreateUser", "UpdateDate", "UpdateUser", "TaxpayerID",
                           "WagerDescription", "PayerStateID"}));
}
