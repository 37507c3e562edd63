// The date kind of the descriptors: a date box's reading with its days and two-digit years, the
// text import's rewriting of a date column, what a new return starts with, and the save's check
// of a required date, on cases of the return types' own date boxes.
#include "forms/DateFacts.h"

#include "core/Money.h"
#include "core/StringTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "forms/ReturnVerify.h"
#include "support/TestEnvironment.h"

#include <memory>

namespace {

// The date boxes of the return types: most take no day after December 31 of the next year; the
// 1098's occupancy boxes only days of the tax year; the 1099-LTC's shows two-digit years.
const TDateFacts kToNextYear{.latest = LastDayOfNextYear};
const TDateFacts kTaxYearOnly{.earliest = FirstDayOfTaxYear, .latest = LastDayOfTaxYear};
const TDateFacts kTwoDigitYears{.picture = QStringLiteral("MM/dd/yy")};

TEST(DateBox, ReadsMonthDayYearWithinItsDays)
{
    struct Case
    {
        const char* name;
        const TDateFacts& facts;
        const char* typed;
        QDate date;       // when taken
        const char* says; // part of the refusal; nullptr when taken
    };
    const Case cases[] = {
        {"the latest day", kToNextYear, "12/31/2011", QDate(2011, 12, 31), nullptr},
        {"a day after the latest",
         kToNextYear,
         "01/01/2012",
         {},
         "Date 01/01/2012 is after 12/31/2011, the latest this box takes"},
        {"no earliest day", kToNextYear, "6/15/1960", QDate(1960, 6, 15), nullptr},
        {"49 is 2049", kToNextYear, "01/02/49", {}, "after 12/31/2011"},
        {"50 is 1950", kToNextYear, "1/2/50", QDate(1950, 1, 2), nullptr},
        {"a two-digit year of the tax year", kTaxYearOnly, "12/31/10", QDate(2010, 12, 31),
         nullptr},
        {"the prior year's last day",
         kTaxYearOnly,
         "12/31/2009",
         {},
         "Date 12/31/2009 is before 01/01/2010, the earliest this box takes"},
        {"the next year's first day", kTaxYearOnly, "01/01/2011", {}, "after 12/31/2010"},
        {"an emptied box", kTaxYearOnly, "  /  /    ", {}, nullptr},
        {"no such day", kTwoDigitYears, "02/30/10", {}, "'02/30/10' is not a valid date"},
        {"not a date", kTwoDigitYears, "tomorrow", {}, "is not a valid date"},
        {"three digits of a year", kTwoDigitYears, "1/2/201", {}, "is not a valid date"},
        {"digits alone, four of a year", kToNextYear, "06152010", QDate(2010, 6, 15), nullptr},
        {"digits alone, two of a year", kToNextYear, "061510", QDate(2010, 6, 15), nullptr},
        {"digits alone past the latest", kToNextYear, "01012012", {}, "after 12/31/2011"},
        {"digits alone, no such day", kToNextYear, "02302010", {}, "'02302010' is not a valid"},
        {"seven digits", kToNextYear, "0615201", {}, "is not a valid date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TBoxDateRead read = ReadBoxDate(QLatin1String(c.typed), c.facts, 2010);
        EXPECT_EQ(read.ok(), c.says == nullptr) << read.refusal.toStdString();
        if (c.says)
            EXPECT_TRUE(read.refusal.contains(QLatin1String(c.says))) << read.refusal.toStdString();
        else
            EXPECT_EQ(read.date, c.date);
    }
    EXPECT_EQ(BoxDateText(QDate(2049, 1, 2), kTwoDigitYears), QStringLiteral("01/02/49"));
    EXPECT_EQ(BoxDateText(QDate(2010, 3, 5), kToNextYear), QStringLiteral("03/05/2010"));
    // The zero date of older files is no date.
    EXPECT_EQ(BoxDateText(QDate(1899, 12, 30), kToNextYear), QString());
}

TEST(DateColumn, SixAndEightCharactersAreCutByPosition)
{
    struct Case
    {
        const char* column;
        const char* rewritten;
        QDate date;
    };
    const Case cases[] = {
        {"123110", "12/31/2010", QDate(2010, 12, 31)}, // a two-digit year is in the 2000s
        {"01012012", "01/01/2012", QDate(2012, 1, 1)},
        {"060110", "06/01/2010", QDate(2010, 6, 1)},
        {"01/05/2010", "01/05/2010", QDate(2010, 1, 5)}, // another length as it stands
        {"01/05/10", "01//0/5/10", {}},                  // eight characters, cut all the same
        {"13452010", "13/45/2010", {}},
        {"1/15/2010", "1/15/2010", QDate(2010, 1, 15)}, // one digit of month
        {" 1/5/2010 ", " 1/5/2010 ", QDate(2010, 1, 5)},
        {"001/5/2010", "001/5/2010", {}},
        {"01/05/20100", "01/05/20100", {}},
        {"01-05-2010", "01-05-2010", {}},
        {"1//2010", "1//2010", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QString rewritten = NormaliseImportDate(QLatin1String(c.column));
        EXPECT_EQ(rewritten, QLatin1String(c.rewritten));
        EXPECT_EQ(ReadImportDate(rewritten), c.date);
    }
    // An agency file's YYYYMMDD; blanks are no date.
    EXPECT_EQ(ReadFileDate(QStringLiteral("20100315")), QDate(2010, 3, 15));
    EXPECT_FALSE(ReadFileDate(QStringLiteral("        ")).isValid());
    EXPECT_FALSE(ReadFileDate(QStringLiteral("2010031X")).isValid());
}

TEST(DateStart, EmptyFirstOrLastDayOrTheLastSaved)
{
    using Start = TDateFacts::Start;
    const auto start = [](Start kind, std::optional<QDate> saved = std::nullopt) {
        return StartDate({.start = kind}, saved, 2010);
    };
    EXPECT_FALSE(start(Start::Empty).isValid());
    EXPECT_EQ(start(Start::FirstDay), QDate(2010, 1, 1));
    EXPECT_EQ(start(Start::LastDay), QDate(2010, 12, 31));
    // Nothing saved yet: January 1; a saved return without a date leaves none.
    EXPECT_EQ(start(Start::LastSaved), QDate(2010, 1, 1));
    EXPECT_EQ(start(Start::LastSaved, QDate(2010, 6, 15)), QDate(2010, 6, 15));
    EXPECT_FALSE(start(Start::LastSaved, QDate()).isValid());
}

// --- on a type's table -------------------------------------------------------------------------

// The facts of a return type with a date box, as its descriptor will state them.
TFormFacts factsOf(int formType, const char* formName, std::vector<TFormField> fields)
{
    TFormFacts f;
    f.formType = formType;
    f.formName = formName;
    f.fields = std::move(fields);
    return f;
}

class DateRulesTest : public QyTest
{
protected:
    void open(TFormFacts facts)
    {
        descriptor = std::make_unique<TFormDescriptor>(MakeFormDescriptor(std::move(facts)));
        rules = std::make_unique<TReturnRules>(*descriptor);
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(descriptor->tableCode)(QStringLiteral("C1")));
        table = std::make_unique<Table>(db, descriptor->tableCode + QStringLiteral("C1"));
        table->open();
    }
    ~DateRulesTest() override
    {
        if (table)
            table->cancel();
    }
    // A new return with its defaults and a complete domestic recipient.
    void startReturn(const TLastAddress& last = {})
    {
        table->append();
        rules->insertDefaults(*table, QStringLiteral("C1"), last, false);
        for (const auto& [field, value] :
             {std::pair{"TIN", "123456789"}, {"Name1", "A"}, {"Street", "1 ELM"}, {"State", "OH"}})
            table->fieldByName(QLatin1String(field)).setAsString(QLatin1String(value));
    }
    QString refusal(bool correcting = false)
    {
        const RuleResult result = rules->check(*table, correcting);
        return result ? result->message : QString();
    }

    Database db;
    std::unique_ptr<TFormDescriptor> descriptor;
    std::unique_ptr<TReturnRules> rules;
    std::unique_ptr<Table> table;
};

// 1099-S: the date of closing is required before the TIN checks, for a correcting client too;
// a new return starts with the date of the last one saved, January 1 of the tax year at first.
TEST_F(DateRulesTest, ARequiredClosingDateComesBeforeTheTin)
{
    open(factsOf(ftS, "1099-S",
                 {DateField("Closing")
                      .dated({.latest = LastDayOfNextYear, .start = TDateFacts::Start::LastSaved})
                      .requiredBeforeTin(LoadStr(1052))}));
    startReturn();
    EXPECT_EQ(table->fieldByName("Closing").asDate(), QDate(2010, 1, 1));
    table->fieldByName("Closing").clear();
    table->fieldByName("TIN").setAsString(QString()); // a TIN refusal would follow
    EXPECT_EQ(refusal(), "Date of closing required");
    const RuleResult result = rules->check(*table, false);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->field, "Closing");
    // A correcting client: the G or C mark first, then the date; its name and street are not
    // required, the date is.
    EXPECT_EQ(refusal(true), LoadStr(1046));
    table->fieldByName("CorrectedG").setAsBool(true);
    table->fieldByName("TIN").setAsString("123456789");
    table->fieldByName("Name1").setAsString(QString());
    EXPECT_EQ(refusal(true), "Date of closing required");
    table->fieldByName("Closing").setAsDate(QDate(2010, 6, 15));
    EXPECT_EQ(refusal(true), QString());
    table->post();

    // The next new return repeats the date saved last; after a return saved without one (an
    // import's), the next starts with none and its save is refused.
    TLastAddress last = rules->lastDatesAfter(*table, {});
    table->cancel();
    startReturn(last);
    EXPECT_EQ(table->fieldByName("Closing").asDate(), QDate(2010, 6, 15));
    table->fieldByName("Closing").clear();
    table->post();
    last = rules->lastDatesAfter(*table, last);
    startReturn(last);
    EXPECT_TRUE(IsNoDate(table->fieldByName("Closing")));
    EXPECT_EQ(refusal(), "Date of closing required");
}

// W-2G: the type of wager, then the date won, both before the TIN.
TEST_F(DateRulesTest, RequiredFieldsBeforeTheTinInTheirRowsOrder)
{
    open(factsOf(
        ftW2G, "W2G",
        {TextField("Box3Type").requiredBeforeTin("Type of wager required"),
         DateField("Box4").dated({.latest = LastDayOfNextYear}).requiredBeforeTin(LoadStr(1057))}));
    startReturn();
    table->fieldByName("TIN").setAsString(QString());
    EXPECT_EQ(refusal(), "Type of wager required");
    table->fieldByName("Box3Type").setAsString("4");
    EXPECT_EQ(refusal(), "Date won required");
    // The zero date of older files is no date either.
    table->fieldByName("Box4").setAsDate(QDate(1899, 12, 30));
    EXPECT_EQ(refusal(), "Date won required");
    table->fieldByName("Box4").setAsDate(QDate(2010, 7, 4));
    EXPECT_EQ(refusal(), LoadStr(517)); // now the TIN
}

// 3921: the grant date of a new return is the table's last return's; January 1 of the tax year
// for an empty table. The 1098's occupancy starts with the whole tax year.
TEST_F(DateRulesTest, StartDatesOfTheTypes)
{
    open(factsOf(ft3921, "3921",
                 {DateField("OptionGranted").dated({.start = TDateFacts::Start::LastSaved}),
                  DateField("OptionExercised")}));
    startReturn();
    EXPECT_EQ(table->fieldByName("OptionGranted").asDate(), QDate(2010, 1, 1));
    EXPECT_TRUE(table->fieldByName("OptionExercised").isNull());
    table->fieldByName("OptionGranted").setAsDate(QDate(2008, 3, 1));
    table->post();
    startReturn(rules->lastDatesAfter(*table, {}));
    EXPECT_EQ(table->fieldByName("OptionGranted").asDate(), QDate(2008, 3, 1));
    table->cancel();
    table.reset();

    open(factsOf(ft1098, "1098",
                 {DateField("OwnedFrom").dated({.start = TDateFacts::Start::FirstDay}),
                  DateField("OwnedTo").dated({.start = TDateFacts::Start::LastDay})}));
    startReturn();
    EXPECT_EQ(table->fieldByName("OwnedFrom").asDate(), QDate(2010, 1, 1));
    EXPECT_EQ(table->fieldByName("OwnedTo").asDate(), QDate(2010, 12, 31));
}

// 1099-A: Verify names a return without its date after the account and the negative amounts.
TEST_F(DateRulesTest, VerifyFindsAReturnWithoutItsDate)
{
    TFormFacts facts = factsOf(
        ftA, "1099-A",
        {DateField("Acquired").dated({.verifyText = "Date is required"}), AmountField("Balance")});
    facts.verify.steps = {TVerifyStep::Account, TVerifyStep::Negatives, TVerifyStep::Dates};
    open(std::move(facts));
    startReturn();
    table->fieldByName("Zip").setAsString("44301");
    table->fieldByName("City").setAsString("AKRON");
    table->fieldByName("Account").setAsString("A1");
    table->fieldByName("Balance").setAsMoney(Money::fromDollars(-1));
    table->post();
    const QString id = QStringLiteral("ID # %1: ").arg(table->fieldByName("Counter").asInteger());
    EXPECT_EQ(
        VerifyReturn(*table, *descriptor, false, false),
        (QStringList{id + "Field \"Balance\" must not be negative", id + "Date is required"}));
    table->edit();
    table->fieldByName("Acquired").setAsDate(QDate(2010, 2, 1));
    table->fieldByName("Balance").setAsMoney(Money());
    table->post();
    EXPECT_EQ(VerifyReturn(*table, *descriptor, false, false), QStringList());
}

// A date field's token, Copy A item and screen box come from its row.
TEST(DateField, TokenCopyAItemAndBoxOfTheRow)
{
    const TFormDescriptor d =
        MakeFormDescriptor(factsOf(ftA, "1099-A",
                                   {DateField("Acquired")
                                        .dated({.latest = LastDayOfNextYear})
                                        .tokenAs("~1")
                                        .printAt(43.5f, 10.8f)
                                        .onScreen(20, "pnBox1", "1 Date of lender's acquisition",
                                                  {377, 24, 130, 49}, "edAcquired", false)}));
    ASSERT_EQ(d.tokens.size(), 1u);
    EXPECT_EQ(d.tokens[0].kind, TFormToken::Kind::Date);
    const auto item = std::find_if(d.printItems.begin(), d.printItems.end(),
                                   [](const TPrintItem& i) { return i.field == "Acquired"; });
    ASSERT_NE(item, d.printItems.end());
    EXPECT_EQ(item->kind, TPrintItem::Kind::Date);
    ASSERT_EQ(d.boxes.size(), 1u);
    EXPECT_EQ(d.boxes[0].controls.at(0).kind, TBoxKind::Date);
    EXPECT_EQ(DateText(QDate(2010, 3, 5), QStringLiteral("MM/dd/yyyy")), "03/05/2010");
}

} // namespace
