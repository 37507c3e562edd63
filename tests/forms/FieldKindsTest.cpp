// Whole-number counts, decimal numbers and codes as kinds of a descriptor's fields: what the
// framework derives from them, and how the tally, the save rules and the text import treat them.
#include "forms/FieldKinds.h"

#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/CodeGrammar.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "forms/ReturnTextImport.h"
#include "forms/ReturnTotals.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <algorithm>
#include <memory>

namespace {

// One client's returns of a type, in a database of their own.
class KindsTest : public QyTest
{
protected:
    KindsTest() { db.openInMemory(); }
    Table& tableOf(int formType)
    {
        const TFormDescriptor& d = *FormDescriptorOf(formType);
        const QString name = d.tableCode + QStringLiteral("C1");
        for (auto& t : tables)
            if (t->tableName() == name)
                return *t;
        db.createTable(ReturnTableDefinitionOf(d.tableCode)(QStringLiteral("C1")));
        tables.push_back(std::make_unique<Table>(db, name));
        tables.back()->open();
        return *tables.back();
    }
    // A return with the type's insert defaults, then the given values, posted.
    void add(Table& t, int formType, std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        t.append();
        TReturnRules(*FormDescriptorOf(formType)).insertDefaults(t, "C1", {}, false);
        for (const auto& [name, value] : values)
            t.fieldByName(QLatin1String(name)).setValue(value);
        t.post();
    }
    ~KindsTest() override
    {
        for (auto& t : tables)
            t->cancel();
    }

    Database db;
    std::vector<std::unique_ptr<Table>> tables;
};

// The descriptor states a field's kind once; the lists follow from it.
TEST(FieldKinds, DerivedFromTheRows)
{
    const TFormDescriptor& h = *FormDescriptorOf(ftH);
    ASSERT_EQ(1u, h.traits.countRanges.size());
    EXPECT_EQ("Months", h.traits.countRanges.front().field);
    EXPECT_EQ(0, h.traits.countRanges.front().low);
    EXPECT_EQ(12, h.traits.countRanges.front().high);
    EXPECT_EQ(QStringList{"edMonths"}, h.traits.hiddenDuringTotals)
        << "a count the totals do not sum is hidden while they show";
    EXPECT_TRUE(h.summedCounts.isEmpty());
    EXPECT_EQ(TVerifyStep::Kinds, h.verify.steps.back());
    const auto months = std::find_if(h.textImport->positions.begin(), h.textImport->positions.end(),
                                     [](const TImportPosition& p) { return p.field == "Months"; });
    ASSERT_NE(months, h.textImport->positions.end());
    EXPECT_EQ(TImportPosition::Rule::Count, months->rule);
    EXPECT_EQ(0, months->low);
    EXPECT_EQ(12, months->high);
    EXPECT_EQ("Months Eligible", months->caption);

    const TFormDescriptor& shares = *FormDescriptorOf(ft3921);
    EXPECT_EQ(QStringList{"SharesTransferred"}, shares.summedDecimals);
    EXPECT_TRUE(shares.insertAmounts.contains("SharesTransferred"));
    EXPECT_FALSE(shares.summedFields.contains("SharesTransferred"))
        << "a decimal is not summed in ten-thousandths";
    EXPECT_EQ(QStringList{"Shares"}, FormDescriptorOf(ftB)->summedCounts);
    EXPECT_EQ(QStringList{"Shares"}, FormDescriptorOf(ftCAP)->summedCounts);
}

// The tally adds counts as whole numbers and decimals as they stand, beside the amounts and
// outside the 1096 figures; void returns add nothing, and in 1096 mode only the summarised.
TEST_F(KindsTest, ACountAndADecimalAreSummedInTheTally)
{
    Table& broker = tableOf(ftB);
    add(broker, ftB, {{"Shares", 40}, {"Profit", QVariant::fromValue(Money::fromDollars(10))}});
    add(broker, ftB, {{"Shares", 60}, {"Summary", false}});
    add(broker, ftB, {{"Shares", 1000}, {"Void", true}});
    Table& options = tableOf(ft3921);
    add(options, ft3921, {{"SharesTransferred", 100.0}});
    add(options, ft3921, {{"SharesTransferred", 12.5}});
    add(options, ft3921, {{"SharesTransferred", 0.125}, {"Summary", false}});
    add(options, ft3921, {{"SharesTransferred", 7.0}, {"Void", true}});
    struct Case
    {
        const char* name;
        bool for1096;
        qint64 shares;
        double transferred;
    };
    const Case cases[] = {{"totals", false, 100, 112.625}, {"1096", true, 40, 112.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTally counted = TallyReturns(broker, *FormDescriptorOf(ftB), c.for1096);
        EXPECT_EQ(std::vector<qint64>{c.shares}, counted.counts);
        EXPECT_EQ(Money(), counted.amountTotal) << "a count is in no 1096 figure";
        const TTally decimal = TallyReturns(options, *FormDescriptorOf(ft3921), c.for1096);
        EXPECT_EQ(std::vector<double>{c.transferred}, decimal.decimals);
        EXPECT_TRUE(decimal.counts.empty());
    }
}

// A decimal prints through the amount picture with its two decimals, as the shares of 3921
// and 3922 do; a count through its picture of whole digits, printed when it is none.
TEST_F(KindsTest, PrintedWithThePartsPicture)
{
    Table& options = tableOf(ft3921);
    add(options, ft3921, {{"SharesTransferred", 12.5}});
    options.first();
    TFormDescriptor d = *FormDescriptorOf(ft3921);
    d.tokens = {{.token = "~5",
                 .kind = TFormToken::Kind::Amount,
                 .field = "SharesTransferred",
                 .picture = "000000000.00;(0000000.00)"}};
    QString value;
    ASSERT_TRUE(MemberTokenValue(options, d, "~5", value));
    EXPECT_EQ(QString("12.50").rightJustified(12), value);

    Table& h = tableOf(ftH);
    add(h, ftH, {{"Months", 0}});
    h.first();
    ASSERT_TRUE(MemberTokenValue(h, *FormDescriptorOf(ftH), "~2", value));
    EXPECT_EQ(" 0", value);
}

// A save refuses a count outside its range and a code outside its grammar, naming the field,
// for a correcting client too, after the required fields and before the type's own rule; a
// code whose form leaves a correcting client's entry unchecked (5498 boxes 13c and 14b) is
// refused in the form's own words and saved for such a client.
TEST_F(KindsTest, SaveRulesRefuseWhatTheKindsRefuse)
{
    struct Case
    {
        const char* name;
        int formType;
        const char* field;
        QVariant value;
        const char* message; // nullptr: saved
        bool correctingSaves = false;
    };
    const Case cases[] = {
        {"distribution code", ftR, "DistCode", "7B",
         "Distribution code \"7B\" is not acceptable for box 7 (acceptable: the codes of the "
         "form's instructions, one or two characters)"},
        {"distribution code in lower case", ftR, "DistCode", "g4", nullptr},
        {"percentage of a hundred", ftR, "YourPct", 100, nullptr},
        {"percentage above", ftR, "OtherPct", 101,
         "Percentage \"101\" is not acceptable for box 8 (acceptable: whole numbers from 0 to "
         "100)"},
        {"5498 code of one character", ft5498, "Box13c", "P",
         "Box13c contains an invalid code.\r\nClick OK, then depress F1 for more information",
         true},
        {"5498 year", ft5498, "Box13b", "2010",
         "Year \"2010\" is not acceptable for box 13b (acceptable: a year from 1990 to 2009)"},
        {"wager type", ftW2G, "Box3Type", "0",
         "Type of wager \"0\" is not acceptable for box 3 (acceptable: 1 to 9)"},
        {"months", ftH, "Months", 12, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TFormDescriptor& d = *FormDescriptorOf(c.formType);
        Table& t = tableOf(c.formType);
        t.append();
        TReturnRules rules(d);
        rules.insertDefaults(t, "C1", {}, false);
        for (const char* name : {"Name1", "Street", "State", "TIN"})
            t.fieldByName(QLatin1String(name))
                .setAsString(QLatin1String(name) == QLatin1String("TIN") ? "123456789" : "OH");
        if (c.formType == ftR) // the return's distribution code, which a save requires
            t.fieldByName("DistCode").setAsString("7");
        t.fieldByName(QLatin1String(c.field)).setValue(c.value);
        for (const bool correcting : {false, true}) {
            t.fieldByName("CorrectedG").setAsBool(correcting);
            const RuleResult result = rules.check(t, correcting);
            if (!c.message || (correcting && c.correctingSaves)) {
                EXPECT_EQ(std::nullopt, result);
                continue;
            }
            ASSERT_NE(std::nullopt, result);
            EXPECT_EQ(QString(c.message), result->message);
            EXPECT_EQ(QString(c.field), result->field);
        }
        t.cancel();
    }
}

// A count of the files: a whole number with its sign, blanks around it.
TEST(FieldKinds, CountsInTheFiles)
{
    struct Case
    {
        const char* text;
        bool read;
        qint64 value;
    };
    const Case reads[] = {{"12", true, 12},
                          {" +7 ", true, 7},
                          {"-3", true, -3},
                          {"007", true, 7},
                          {"", false, 0},
                          {"+", false, 0},
                          {"1.0", false, 0},
                          {"1e2", false, 0},
                          {"1 2", false, 0},
                          {"--1", false, 0},
                          {"99999999999999999999", false, 0}};
    for (const Case& c : reads) {
        SCOPED_TRACE(c.text);
        qint64 value = -1;
        EXPECT_EQ(c.read, ReadCount(QLatin1String(c.text), value));
        if (c.read) {
            EXPECT_EQ(c.value, value);
        }
    }
}

// The decimals as the agencies' files read and write them.
TEST(FieldKinds, DecimalsInTheFiles)
{
    struct Case
    {
        const char* text;
        bool read;
        double value;
    };
    const Case reads[] = {{"100", true, 100},  {" 12.5 ", true, 12.5}, {"-3", true, -3},
                          {".5", true, 0.5},   {"1e2", true, 100},     {"", false, 0},
                          {"1,000", false, 0}, {"12.5x", false, 0},    {"$5", false, 0},
                          {"5.", true, 5},     {"+.5E-1", true, 0.05}, {".", false, 0},
                          {"-", false, 0},     {"1e", false, 0},       {"1.2.3", false, 0},
                          {"e5", false, 0},    {"1e+", false, 0},      {"1 5", false, 0}};
    for (const Case& c : reads) {
        SCOPED_TRACE(c.text);
        double value = -1;
        EXPECT_EQ(c.read, ReadDecimal(QLatin1String(c.text), value));
        if (c.read) {
            EXPECT_EQ(c.value, value);
        }
    }
    EXPECT_EQ(QStringLiteral("00000100"), FiledDecimal(100, 8));
    EXPECT_EQ(QStringLiteral("000012.5"), FiledDecimal(12.5, 8));
    EXPECT_EQ(QString(8, ' '), FiledDecimal(0, 8));
    EXPECT_EQ(std::nullopt, FiledDecimal(123456789, 8)) << "no digit is dropped";
    EXPECT_EQ(std::nullopt, FiledDecimal(-5, 8)) << "the field has no sign";
    EXPECT_EQ(std::nullopt, FiledDecimal(0.000000001, 8));
}

// A text import of a type with codes, counts added on roll-up and decimals: a descriptor's
// positions as the kinds derive them; each value is checked in the first pass and stored as
// its kind keeps it.
class KindsImportTest : public KindsTest
{
protected:
    // A type's descriptor reading, after the recipient block, only the given positions.
    const TFormDescriptor& reading(int formType, std::vector<TImportPosition> positions)
    {
        descriptor = *FormDescriptorOf(formType);
        descriptor.textImport = TTextImport{.positions = std::move(positions)};
        return descriptor;
    }
    QBuffer& file(const QStringList& ownColumns)
    {
        QStringList lines;
        for (const QString& own : ownColumns)
            lines << QStringLiteral("A,,1 ELM,,AKRON,OH,44301,,,,SSN,123456789,ABCD,") + own +
                         QStringLiteral(",C1");
        bytes = lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        buffer.close();
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return buffer;
    }
    QString refusal(const QStringList& ownColumns)
    {
        try {
            TReturnTextImport(descriptor).scan(file(ownColumns), "C1");
        } catch (const ETextImportRefused& refused) {
            return refused.message();
        }
        return QString();
    }
    void run(Table& t, const QStringList& ownColumns, bool rollup)
    {
        const TReturnTextImport reader(descriptor);
        reader.scan(file(ownColumns), "C1");
        TTextImportOptions options;
        options.clientId = "C1";
        options.rollup = rollup;
        options.newReturn = [this](Table& row) {
            TReturnRules(descriptor).insertDefaults(row, "C1", {}, false);
        };
        reader.import(file(ownColumns), t, options);
    }

    TFormDescriptor descriptor;
    QByteArray bytes;
    QBuffer buffer;
};

TEST_F(KindsImportTest, CodesAreReadByTheirGrammar)
{
    using Rule = TImportPosition::Rule;
    reading(ftR, {{.rule = Rule::Code, .field = "DistCode", .grammar = &DistributionCodeGrammar()},
                  {.rule = Rule::Code, .field = "YourPct", .grammar = &PercentGrammar()}});
    EXPECT_EQ(refusal({"7,35", "7B,35"}),
              "Distribution code \"7B\" is not acceptable for DistCode (acceptable: the codes of "
              "the form's instructions, one or two characters)");
    EXPECT_EQ(refusal({"7,05"}), "Percentage \"05\" is not acceptable for YourPct (acceptable: "
                                 "whole numbers from 0 to 100)");
    Table& t = tableOf(ftR);
    run(t, {"g4,35", ",", "7a,100"}, false);
    const std::pair<const char*, int> stored[] = {{"G4", 35}, {"", 0}, {"7A", 100}};
    t.first();
    for (const auto& [code, percent] : stored) {
        EXPECT_EQ(QString(code), t.fieldByName("DistCode").asString());
        EXPECT_EQ(percent, t.fieldByName("YourPct").asInteger());
        t.next();
    }
}

TEST_F(KindsImportTest, CountsAddedOnRollUpAndDecimalsStored)
{
    using Rule = TImportPosition::Rule;
    reading(ftB, {{.rule = Rule::CountAdded,
                   .field = "Shares",
                   .low = 0,
                   .high = 99999999,
                   .caption = "Number of shares"}});
    EXPECT_EQ(refusal({"12", "1.5"}), "Number of shares: \"1.5\"");
    EXPECT_EQ(refusal({"100000000"}), "Number of shares: \"100000000\"");
    Table& broker = tableOf(ftB);
    run(broker, {"40", "", "60"}, true);
    broker.first();
    EXPECT_EQ(1, broker.recordCount()) << "one TIN, rolled up";
    EXPECT_EQ(100, broker.fieldByName("Shares").asInteger()) << "an empty count adds nothing";

    reading(ft3921, {{.rule = Rule::Decimal, .field = "SharesTransferred"}});
    EXPECT_EQ(refusal({"12.5", ""}), "\"\" is not a number for SharesTransferred");
    EXPECT_EQ(refusal({"\"1,000\""}), "\"1,000\" is not a number for SharesTransferred");
    Table& options = tableOf(ft3921);
    run(options, {"12.5"}, false);
    options.first();
    EXPECT_EQ(12.5, options.fieldByName("SharesTransferred").asFloat());
}

} // namespace
