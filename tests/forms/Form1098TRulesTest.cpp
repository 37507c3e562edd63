// 1098-T: box 1 or box 2 but not both on import and in Verify, a negative scholarship, the box 3
// mark that a new return repeats, the third box of the roll forward and the tally of the six
// amounts for the totals and Form 1096.
#include "ReturnRowFixture.h"

#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "forms/ReturnTextImport.h"
#include "forms/ReturnTotals.h"
#include "forms/ReturnVerify.h"

#include <QBuffer>

namespace {

class T98TTest : public ReturnRowTest
{
protected:
    T98TTest() { use(*FormDescriptorOf(ft1098T)); }

    // A line of client C1: the recipient block, the account and the ten boxes from column 15.
    static QString line(const QString& name, const QString& tin, const QString& box1,
                        const QString& box2, const QString& box3 = QString())
    {
        QStringList columns{name, "", "1 ELM ST", "",    "AKRON", "OH",   "44301",
                            "",   "", "",         "SSN", tin,     "ABCD", "S-" + name};
        columns << box1 << box2 << box3 << "0"
                << "250.00"
                << "0"
                << ""
                << "X"
                << ""
                << "0"
                << "C1";
        return columns.join(QLatin1Char(','));
    }
    QBuffer& file(const QStringList& lines)
    {
        m_bytes = lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        m_buffer.close();
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        return m_buffer;
    }
    int import(const QStringList& lines)
    {
        TReturnTextImport reader(form);
        reader.scan(file(lines), "C1");
        TTextImportOptions options;
        options.clientId = "C1";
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

TEST_F(T98TTest, VerifyReportsBothBoxesAndANegativeScholarshipTwice)
{
    struct Case
    {
        const char* name;
        Values values;
        QStringList findings;
    };
    const Case cases[] = {
        {"payments only", {{"Box1", 100}}, {}},
        {"payments and billed",
         {{"Box1", 100}, {"Box2", 50}},
         {"ID # 7: Report either Box 1 or Box 2, not both"}},
        {"a negative scholarship",
         {{"Box5", -25}},
         {"ID # 7: IRS assumes a negative value in \"Box 6\"",
          "ID # 7: Field \"Box5\" must not be negative"}},
        {"no account",
         {{"Account", ""}},
         {"ID # 7: IRS may require an account number (see the \"Tools\" menu)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(Values{{"Account", "S-1"}});
        set(*returns, c.values);
        EXPECT_EQ(VerifyReturn(*returns, form, false, false), c.findings);
    }
}

// Every line is checked before one is written: a last line with both boxes leaves the table as
// it was; a good file sets the marks by "X".
TEST_F(T98TTest, TextImportRefusesBothBoxesBeforeWritingAnything)
{
    try {
        import({line("ANN", "111223333", "100.00", "0"), line("BOB", "222334444", "0", "75"),
                line("CAL", "333445555", "10", "20")});
        ADD_FAILURE() << "accepted";
    } catch (const ETextImportRefused& refused) {
        EXPECT_EQ(refused.line(), 3);
        EXPECT_EQ(refused.message(), "Report either Box 1 or Box 2, not both");
    }
    EXPECT_EQ(returns->recordCount(), 0);

    EXPECT_EQ(import({line("ANN", "111223333", "100.00", "0", "X")}), 1);
    returns->first();
    EXPECT_EQ(returns->fieldByName("Account").asString(), "S-ANN");
    EXPECT_TRUE(returns->fieldByName("Box3").asBool());
    EXPECT_TRUE(returns->fieldByName("Halftime").asBool());
    EXPECT_FALSE(returns->fieldByName("Graduate").asBool());
    EXPECT_EQ(returns->fieldByName("Box5").asMoney(), Money::fromDollars(250));
}

// A new return repeats the box 3 mark of the last return saved and is always an SSN.
TEST_F(T98TTest, ANewReturnRepeatsBox3OfTheLastSaved)
{
    const TReturnRules rules(form);
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked);
        start({{"Box3", marked}, {"TINType", "EIN"}});
        const TLastAddress last =
            rules.lastDatesAfter(*returns, TReturnRules::lastAddressAfter(*returns, {}));
        returns->cancel();
        returns->append();
        rules.insertDefaults(*returns, "C1", last, false);
        EXPECT_EQ(returns->fieldByName("Box3").asBool(), marked);
        EXPECT_EQ(returns->fieldByName("TINType").asString(), "SSN");
    }
}

TEST_F(T98TTest, RollForwardSetsBox3ByItsThirdBoxAndCarriesTheBoxesOfTheYear)
{
    ASSERT_TRUE(form.rollForward.has_value());
    const TRollForward& roll = *form.rollForward;
    ASSERT_TRUE(roll.thirdBox.has_value());
    EXPECT_EQ(roll.thirdBox->caption,
              QStringLiteral("Check if you have changed your reporting method for 2010"));
    EXPECT_EQ(roll.thirdBox->meaning, TRollForward::ThirdBox::Meaning::Sets);
    EXPECT_EQ(roll.thirdBox->fields, QStringList{"Box3"});
    EXPECT_TRUE(roll.freshYearByDefault);
    EXPECT_FALSE(roll.always.contains("Box3") || roll.yearly.contains("Box3"));
    for (const char* yearly :
         {"Box1", "Box2", "Box4", "Box5", "Box6", "Box7", "Halftime", "Graduate", "Box10"})
        EXPECT_TRUE(roll.yearly.contains(QLatin1String(yearly))) << yearly;
    EXPECT_TRUE(roll.always.contains("Account"));
}

// All six amounts are summed and make the amount of Form 1096; there is no federal tax.
TEST_F(T98TTest, TheTallyOfTheSixAmounts)
{
    start({{"Box1", 100}, {"Box4", 10}, {"Box5", 20}, {"Box6", 30}, {"Box10", 40}});
    returns->post();
    start({{"Counter", 8}, {"TIN", "222334444"}, {"Box2", 5}});
    returns->post();
    const TTally tally = TallyReturns(*returns, form, true);
    EXPECT_EQ(tally.count, 2);
    EXPECT_EQ(tally.amountTotal, Money::fromDollars(205));
    EXPECT_TRUE(tally.federal.isZero());
    EXPECT_EQ(form.summedFields, (QStringList{"Box1", "Box2", "Box4", "Box5", "Box6", "Box10"}));
    EXPECT_DOUBLE_EQ(form.form1096Column, 29.1);
}
