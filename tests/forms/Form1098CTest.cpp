// What 1098-C has of its own: Verify's findings of a vehicle sold without its date or proceeds,
// and the text import's dates and its merge on the vehicle's number.
#include "ReturnRowFixture.h"

#include "core/Money.h"
#include "forms/ReturnTextImport.h"
#include "forms/ReturnTotals.h"
#include "forms/ReturnVerify.h"
#include "support/FileBytes.h"

#include <QBuffer>

namespace {

// A line of the 1098-C's file: the donor, then the boxes from column 14, then the client id.
QString donationLine(const QString& tin, const QString& vin, const QString& contributed,
                     const QString& sold = "", const QString& proceeds = "0")
{
    return QStringList{"DONOR " + tin.left(3),
                       "",
                       "1 ELM ST",
                       "",
                       "AKRON",
                       "OH",
                       "44301",
                       "",
                       "",
                       "",
                       "SSN",
                       tin,
                       "DONO",
                       contributed,
                       "2004 FORD TAURUS",
                       vin,
                       sold.isEmpty() ? "" : "X",
                       sold,
                       proceeds,
                       "",
                       "",
                       "",
                       "",
                       "0",
                       "",
                       "",
                       "",
                       "C1"}
        .join(QLatin1Char(','));
}

class Form1098CTest : public ReturnRowTest
{
protected:
    Form1098CTest() { use(*FormDescriptorOf(ft1098C)); }

    QBuffer& file(const QStringList& lines)
    {
        m_bytes = CrlfLines(lines);
        m_buffer.close();
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        return m_buffer;
    }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
};

TEST_F(Form1098CTest, VerifyWantsTheContributionDateAndASalesDateAndProceeds)
{
    const QVariant day = QDate(2010, 3, 15);
    const QVariant proceeds = QVariant::fromValue(Money::fromDollars(900));
    struct Case
    {
        const char* name;
        Values values;
        QStringList findings;
    };
    const Case cases[] = {
        {"a contribution", {{"Box1", day}}, {}},
        {"no date of contribution", {}, {"ID # 7: \"Date of Contribution\" required"}},
        {"sold without date or proceeds",
         {{"Box1", day}, {"Box4a", true}},
         {"ID # 7: \"Date of Sale\" not specified", "ID # 7: \"Gross proceeds\" not specified"}},
        {"sold with both",
         {{"Box1", day}, {"Box4a", true}, {"Box4b", day}, {"Box4c", proceeds}},
         {}},
        {"negative proceeds before the dates",
         {{"Box4c", QVariant::fromValue(Money::fromDollars(-1))}},
         {"ID # 7: Field \"Box4c\" must not be negative",
          "ID # 7: \"Date of Contribution\" required"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table& row = start(c.values);
        EXPECT_EQ(VerifyReturn(row, form, TRuleContext::ofClient(*client)), c.findings);
    }
}

// Every line is checked before anything is written; with the second choice of the merge dialog
// a vehicle's number already on file, or earlier in the file, leaves its line out and counts.
TEST_F(Form1098CTest, TheImportChecksItsDatesAndMergesOnTheVehicleNumber)
{
    TReturnTextImport reader(form, TRuleContext::ofClient(*client));
    const auto refusal = [&](const QStringList& lines) {
        try {
            reader.scan(file(lines), "C1");
        } catch (const ETextImportRefused& refused) {
            return QString("%1: %2").arg(refused.line()).arg(refused.message());
        }
        return QString();
    };
    const QString good = donationLine("111223333", "VIN1", "031510");
    EXPECT_EQ(refusal({good, donationLine("222334444", "VIN2", "13452010")}),
              "2: Invalid Contribution Date (13/45/2010)");
    EXPECT_EQ(refusal({good, donationLine("222334444", "VIN2", "", "01/05/10", "5")}),
              "2: Invalid Date of Sale (01//0/5/10)"); // rewritten by position
    EXPECT_EQ(refusal({good, donationLine("222334444", "VIN2", "").replace(",SSN,", ",XYZ,")}),
              "2: Unknown TIN Type \"XYZ\"\r(SSN, EIN, or N/A required)");
    EXPECT_EQ(returns->recordCount(), 0);

    TTextImportOptions options;
    options.clientId = "C1";
    options.rollup = true; // "Append UNIQUE VINS"
    int leftOut = 0;
    options.leftOut = [&](int) { ++leftOut; };
    options.newReturn = [this](Table& row) {
        TReturnRules(form).insertDefaults(row, "C1", {}, false);
    };
    const QStringList lines = {good, donationLine("222334444", "VIN2", "", "063010", "1500.50"),
                               donationLine("333445555", "VIN1", "040110")};
    EXPECT_EQ(refusal(lines), "");
    EXPECT_EQ(reader.import(file(lines), *returns, options), 2);
    EXPECT_EQ(leftOut, 1);
    // The same file again adds nothing but counts every line.
    EXPECT_EQ(reader.import(file(lines), *returns, options), 0);
    EXPECT_EQ(leftOut, 4);
    const TTextImportEnd end = KeyedImportEnd(*form.textImport, 3, 3);
    EXPECT_EQ(end.caption, "VINs Suppressed");
    EXPECT_EQ(end.text, "Records Imported = 0\r\nDuplicate VINs =3");

    returns->setIndexName("IX_DEFAULT");
    returns->first();
    EXPECT_EQ(returns->fieldByName("Box1").asDate(), QDate(2010, 3, 15));
    EXPECT_TRUE(IsNoDate(returns->fieldByName("Box4b")));
    returns->next();
    EXPECT_TRUE(IsNoDate(returns->fieldByName("Box1")));
    EXPECT_TRUE(returns->fieldByName("Box4a").asBool());
    EXPECT_EQ(returns->fieldByName("Box4b").asDate(), QDate(2010, 6, 30));
    EXPECT_EQ(returns->fieldByName("Box4c").asMoney(), Money::fromCents(150050));
    EXPECT_EQ(returns->fieldByName("Apartment").asString(), "");
}

// Form 1096 counts the returns it summarises and takes the gross proceeds as its total amount;
// the value of the goods is summed beside it, and a void return adds nothing.
TEST_F(Form1098CTest, TheTransmittalTakesTheGrossProceeds)
{
    struct Row
    {
        qint64 proceeds, goods;
        bool summary, isVoid;
    };
    const Row rows[] = {{150050, 2500, true, false}, {99900, 0, false, false}, {7, 7, true, true}};
    int counter = 0;
    for (const Row& r : rows) {
        start({{"Counter", ++counter},
               {"Box4c", QVariant::fromValue(Money::fromCents(r.proceeds))},
               {"Box6b", QVariant::fromValue(Money::fromCents(r.goods))},
               {"Summary", r.summary},
               {"Void", r.isVoid}});
        returns->post();
    }
    const TTally totals = TallyReturns(*returns, form, false);
    EXPECT_EQ(totals.count, 2);
    EXPECT_EQ(totals.amountTotal, Money::fromCents(249950));
    const TTally transmittal = TallyReturns(*returns, form, true);
    EXPECT_EQ(transmittal.count, 1);
    EXPECT_EQ(transmittal.amountTotal, Money::fromCents(150050));
    EXPECT_EQ(transmittal.federal, Money());
    EXPECT_EQ(transmittal.sums,
              (std::vector<Money>{Money::fromCents(150050), Money::fromCents(2500)}));
}

} // namespace
