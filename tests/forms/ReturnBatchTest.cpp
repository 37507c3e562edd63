/*
 * Tests the batch operations on one client's return table: the columns and text of a return range,
 * indicator commands that set or clear a flag over a range, void filters built from money
 * conditions, and account-number assignment. BatchTest opens an in-memory database holding one
 * return table for client C1. Each case appends returns with add, turns a command or filter into
 * statements with IndicatorStatement or VoidFilterStatements, and runs them with RunStatements. It
 * then reads back, through marked, which counters carry a flag. HctcBatchTest and W2BatchTest
 * reuse the fixture for the 1099-H and W-2 types to check their form-specific filter fields.
 */
#include "forms/ReturnBatch.h"

#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "support/TestEnvironment.h"

#include <QSet>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Values = std::vector<std::pair<const char*, QVariant>>;

// A return table of one client with rows the case gives, and the statements run on it.
class BatchTest : public QyTest
{
protected:
    // The database is opened and the table created before Table is built and opened, since Table
    // opens a table that must already exist. The table name is the form's tableCode followed by
    // "C1", the same id passed to the definition. FormDescriptorOf is dereferenced without a
    // check, so the form type must be one the table knows.
    explicit BatchTest(int formType = ftMISC) : form(*FormDescriptorOf(formType))
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("C1")));
        table = std::make_unique<Table>(db, form.tableCode + QStringLiteral("C1"));
        table->open();
    }
    // cancel drops any append or edit a failed assertion left pending. Because table is declared
    // after db, it is destroyed before the database it refers to.
    ~BatchTest() override { table->cancel(); }

    // A saved return with the values; the flags not given are false, Id is the client's.
    qint64 add(const Values& values)
    {
        // All six flags are written false first so that a flag holds true only when values names
        // it. Values are applied after the defaults and win, so {"Void", true} marks a return
        // void. Counter is read after post, so it is the counter the saved row received.
        table->append();
        table->fieldByName(QStringLiteral("Id")).setAsString(QStringLiteral("C1"));
        for (const char* flag : {"Void", "Printed", "Summary", "Mag", "CorrectedG", "CorrectedC"})
            table->fieldByName(QString::fromLatin1(flag)).setAsBool(false);
        for (const auto& [name, value] : values)
            table->fieldByName(QLatin1String(name)).setValue(value);
        table->post();
        return table->fieldByName(QStringLiteral("Counter")).asInteger();
    }
    // The counters of the returns whose field holds true, in counter order.
    QList<qint64> marked(const char* field)
    {
        // The field name is spliced into the statement text, so only names the tests write are
        // passed. A flag holding NULL fails "= 1" and is not listed.
        Query query(db, QStringLiteral("SELECT Counter FROM %1 WHERE %2 = 1 ORDER BY Counter")
                            .arg(table->tableName(), QLatin1String(field)));
        query.exec();
        QList<qint64> counters;
        while (query.next())
            counters << query.value(0).toLongLong();
        return counters;
    }
    void run(TIndicatorCommand command, const TReturnRange& range = {})
    {
        // A single command becomes a one-statement list. The default range has no ends, and
        // ClearEfile relies on it to reach every return.
        RunStatements(db, {IndicatorStatement(table->definition(), command, range)});
    }

    // form is initialised first from the constructor's argument. db is declared before table, so
    // the Table outlives nothing it points to.
    const TFormDescriptor& form;
    Database db;
    std::unique_ptr<Table> table;
};

} // namespace

TEST(ReturnRange, ColumnsOfTheFormsAndTheirNameCaption)
{
    // Each column is rendered as "caption=field" and joined with commas, so one string compares a
    // form's whole column list in order.
    const auto captions = [](const char* formName) {
        QStringList list;
        for (const TRangeColumn& column : RangeFilterColumns(QLatin1String(formName)))
            list << column.caption + QLatin1Char('=') + column.field;
        return list.join(QLatin1Char(','));
    };
    EXPECT_EQ(captions("1099-MISC"),
              "ID Number=Counter,Account Number=Account,Recipient's Name=Name1,Taxpayer ID=TIN,"
              "Name Control=NameControl,Apartment Number=Apartment,City=City,State=State,"
              "Zip Code=Zip");
    EXPECT_EQ(captions("1099-H"), "ID Number=Counter,Recipient's Name=Name1,Taxpayer ID=TIN,"
                                  "Name Control=NameControl,Apartment Number=Apartment,City=City,"
                                  "State=State,Zip Code=Zip");
    EXPECT_TRUE(captions("1099-LTC").contains("Policyholder's Name=Name1"));
    EXPECT_TRUE(captions("1098-C").endsWith("Zip Code=Zip,Vehicle ID=Box3"));
    EXPECT_FALSE(captions("1098-C").contains("Account"));
    EXPECT_EQ(captions("W2C"), "ID Number=Counter,Last Name=LastName,SSN=SSN,City=City,"
                               "State=State,Zip Code=Zip");
    // A form name the table does not know still offers the counter column, and nothing else.
    EXPECT_EQ(captions("1099-XYZ"), "ID Number=Counter");
    // Every column offered for the five 1099 windows is one of their tables.
    for (int formType : {ftMISC, ftG, ftH, ftINT, ftLTC}) {
        const TFormDescriptor& d = *FormDescriptorOf(formType);
        // The definition is built for client id "1". Only field names matter here, so any id
        // serves.
        const TableDef def = ReturnTableDefinitionOf(d.tableCode)(QStringLiteral("1"));
        for (const TRangeColumn& column : RangeFilterColumns(d.formName))
            EXPECT_NE(nullptr, def.field(column.field)) << column.field.toStdString();
    }
}

TEST(ReturnRange, DescriptionOfEachKindOfRange)
{
    struct Case
    {
        const char* name;
        TReturnRange range;
        const char* text;
    };
    // Each case gives a TReturnRange as field, from and to. With no end the text reads beginning
    // to end of file. With only To, or with both ends equal, it names one value. With two
    // different ends it lists FILTER, FROM and TO, and an ampersand in a value is written doubled.
    const Case cases[] = {
        {"no end", {"Zip", {}, {}}, "FROM:  BEGINNING OF FILE\r\nTO:  END OF FILE"},
        {"only To",
         {"Zip", {}, QVariant("07001")},
         "The following range has been specified: \r\n\r\nZip Code = 07001"},
        {"both on one value",
         {"Zip", QVariant("07001"), QVariant("07001")},
         "The following range has been specified: \r\n\r\nZip Code = 07001"},
        {"from and to",
         {"Zip", QVariant("ADAMS & CO"), QVariant("BAKER")},
         "The following range has been specified: \r\n\r\nFILTER = Zip Code\r\n\r\nFROM:  "
         "ADAMS && CO\r\nTO:  BAKER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.range.describe(QStringLiteral("Zip Code")), QLatin1String(c.text));
    }
}

TEST_F(BatchTest, IndicatorCommandsTouchOnlyTheReturnsOfTheRange)
{
    // The five names sort as ADAMS, BAKER, CARTER, O'BRIEN, X. Two of the values hold quotes and
    // statement text, so the commands must compare them as plain values.
    const qint64 adams = add({{"Name1", "ADAMS"}, {"Zip", "07001"}});
    const qint64 quote = add({{"Name1", "O'BRIEN \"JR\""}, {"Zip", "07002"}});
    const qint64 sql = add({{"Name1", "X\" OR 1=1 --"}, {"Zip", "Zip"}});
    const qint64 baker = add({{"Name1", "BAKER"}, {"Zip", "08000"}, {"Void", true}});
    const qint64 carter = add({{"Name1", "CARTER"}, {"Zip", "09000"}});

    // A range with only From matches that single value, not everything after it: only quote is
    // marked, though sql sorts later.
    run(TIndicatorCommand::SetPrinted, {"Name1", QVariant("O'BRIEN \"JR\""), {}});
    EXPECT_EQ(marked("Printed"), QList<qint64>({quote}));
    // A range with only To likewise matches that value alone. The earlier mark on quote stays.
    run(TIndicatorCommand::SetPrinted, {"Name1", {}, QVariant("X\" OR 1=1 --")});
    EXPECT_EQ(marked("Printed"), QList<qint64>({quote, sql}));
    // A value that is a column's name compares as a value.
    run(TIndicatorCommand::Set1096, {"Zip", QVariant("Zip"), {}});
    EXPECT_EQ(marked("Summary"), QList<qint64>({sql}));
    // From and to inclusive, void returns too.
    run(TIndicatorCommand::SetEfile, {"Name1", QVariant("ADAMS"), QVariant("BAKER")});
    // ADAMS to BAKER takes both ends and nothing between them, so baker is set even though it is
    // void. CARTER and the two later names fall outside.
    EXPECT_EQ(marked("Mag"), QList<qint64>({adams, baker}));
    run(TIndicatorCommand::ClearEfile);
    EXPECT_TRUE(marked("Mag").isEmpty());
    // The range on Counter with only From clears Printed on quote alone, leaving sql's mark.
    run(TIndicatorCommand::ClearPrinted, {"Counter", QVariant(quote), {}});
    EXPECT_EQ(marked("Printed"), QList<qint64>({sql}));
    EXPECT_TRUE(marked("Void").contains(baker));
    // A flag never written counts as clear.
    const qint64 unset = add({{"Name1", "UNSET"}, {"Printed", QVariant()}});
    run(TIndicatorCommand::SetPrinted, {"Name1", QVariant("UNSET"), {}});
    EXPECT_EQ(marked("Printed"), QList<qint64>({sql, unset}));
    // The empty value of the list stands for a text never typed as well as an empty one.
    const qint64 noApartment = add({{"Name1", "NOAPT"}, {"Apartment", QVariant()}});
    run(TIndicatorCommand::Set1096, {"Apartment", QVariant(), {}});
    EXPECT_TRUE(marked("Summary").contains(noApartment));
    (void)carter;
}

TEST_F(BatchTest, CountersCompareAsNumbers)
{
    QList<qint64> counters;
    for (int i = 0; i < 12; ++i)
        counters << add({{"Name1", "R"}});
    // As text, "10" would sort before "2" and the range from 2 to 10 would be empty.
    run(TIndicatorCommand::SetPrinted, {"Counter", QVariant(counters.at(1)), counters.at(9)});
    EXPECT_EQ(marked("Printed"), counters.mid(1, 9));
}

TEST_F(BatchTest, CorrectionCommandsNeverGiveAReturnBothKinds)
{
    // Three returns: g is already corrected G, c is corrected C, and none is neither.
    const qint64 g = add({{"CorrectedG", true}});
    const qint64 c = add({{"CorrectedC", true}});
    const qint64 none = add({});
    // With no range, every return is considered, yet c keeps only CorrectedC. Returns already
    // corrected the other way are left out.
    run(TIndicatorCommand::SetCorrectedG);
    EXPECT_EQ(marked("CorrectedG"), QList<qint64>({g, none}));
    EXPECT_EQ(marked("CorrectedC"), QList<qint64>({c}));
    // From c to none clears both flags on c and none, while g, outside the range, keeps
    // CorrectedG.
    run(TIndicatorCommand::ClearCorrected, {"Counter", QVariant(c), QVariant(none)});
    EXPECT_EQ(marked("CorrectedG"), QList<qint64>({g}));
    EXPECT_TRUE(marked("CorrectedC").isEmpty());
    // Now c and none take CorrectedC, and g, still corrected G, is skipped.
    run(TIndicatorCommand::SetCorrectedC);
    EXPECT_EQ(marked("CorrectedC"), QList<qint64>({c, none}));
}

TEST_F(BatchTest, AColumnOutsideTheTableIsRefusedBeforeAnyStatement)
{
    // The bad column name is refused while the statement is being built. No statement exists to
    // run, so the table is untouched.
    EXPECT_THROW(IndicatorStatement(table->definition(), TIndicatorCommand::SetPrinted,
                                    {"Name1) OR (1=1", QVariant("A"), {}}),
                 EQyError);
    TVoidFilter filter;
    // Name1 is a column of the table, yet a money condition on it is refused too.
    filter.conditions = {{"Name1", TFilterOperator::Equal, Money::fromDollars(1)}};
    EXPECT_THROW(VoidFilterStatements(form, table->definition(), filter), EQyError);
}

TEST_F(BatchTest, AFailingStatementLeavesEveryReturnAsItWas)
{
    // The first return is void. Its counter is 1, which the check below relies on.
    add({{"Void", true}});
    add({{"Rents", QVariant::fromValue(Money::fromDollars(700))}});
    TVoidFilter filter;
    filter.resetVoids = true;
    filter.conditions = {{"Rents", TFilterOperator::GreaterOrEqual, Money::fromDollars(600)}};
    // With resetVoids the filter gives two statements, the reset of every Void and then the
    // marking. A failing update is put between them.
    std::vector<TSqlPart> statements = VoidFilterStatements(form, table->definition(), filter);
    ASSERT_EQ(2u, statements.size());
    statements.insert(statements.begin() + 1, TSqlPart{"UPDATE NoSuchTable SET Void = 1", {}});
    // The reset ran before the failure and was undone, so return 1 is still void. No transaction
    // is left open afterwards.
    EXPECT_ANY_THROW(RunStatements(db, statements));
    EXPECT_EQ(marked("Void"), QList<qint64>({1}));
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(BatchTest, FilterVoidsTheReturnsThatMeetEveryCondition)
{
    const auto money = [](qint64 dollars) {
        return QVariant::fromValue(Money::fromDollars(dollars));
    };
    // Of the two returns with 700 in rents, only big has royalties under 10. wasVoid has small
    // rents and starts void.
    const qint64 big = add({{"Rents", money(700)}, {"Royalties", money(5)}});
    add({{"Rents", money(700)}, {"Royalties", money(50)}});
    const qint64 wasVoid = add({{"Rents", money(10)}, {"Void", true}});
    struct Case
    {
        const char* name;
        TVoidFilter filter;
        QList<qint64> voids;
    };
    // TVoidFilter is conditions then resetVoids. Without reset, wasVoid keeps its mark. With reset
    // and no condition, every mark is cleared. The second 700 return fails the royalties condition
    // because 50 is not under 10.
    const Case cases[] = {
        {"no condition marks nothing", {{}, false}, {wasVoid}},
        {"only clearing", {{}, true}, {}},
        {"both conditions hold",
         {{{"Rents", TFilterOperator::GreaterOrEqual, Money::fromDollars(600)},
           {"Royalties", TFilterOperator::Less, Money::fromDollars(10)}},
          false},
         {big, wasVoid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Before each case every return is unvoided and wasVoid voided again, so all cases start
        // from the same marks.
        RunStatements(
            db, {TSqlPart{QStringLiteral("UPDATE %1 SET Void = 0").arg(table->tableName()), {}}});
        RunStatements(
            db,
            {TSqlPart{
                QStringLiteral("UPDATE %1 SET Void = 1 WHERE Counter = ?").arg(table->tableName()),
                {wasVoid}}});
        RunStatements(db, VoidFilterStatements(form, table->definition(), c.filter));
        EXPECT_EQ(marked("Void"), c.voids);
    }
    // An empty condition list gives a condition no row meets. Money is written without trailing
    // zeros, so 125050 cents prints as 1250.5.
    EXPECT_EQ(FilterText({}), "1 = 0");
    EXPECT_EQ(FilterText({{"Box1", TFilterOperator::GreaterOrEqual, Money::fromDollars(600)},
                          {"Box2", TFilterOperator::Less, Money::fromCents(125050)}}),
              "Box1 >= 600 AND Box2 < 1250.5");
}

namespace {

class HctcBatchTest : public BatchTest
{
protected:
    // The same fixture over the 1099-H table.
    HctcBatchTest() : BatchTest(ftH) {}
};

} // namespace

TEST_F(HctcBatchTest, AConditionOnTheMonthsSumComparesTheirStoredSum)
{
    const auto money = [](qint64 dollars) {
        return QVariant::fromValue(Money::fromDollars(dollars));
    };
    // Jan 400 plus Dec 300 is 700, above 600. The other return's 100 is not.
    const qint64 over = add({{"Jan", money(400)}, {"Dec", money(300)}});
    add({{"Jan", money(100)}});
    EXPECT_EQ(FilterFields(form, table->definition()).last(), "CheckSum");
    TVoidFilter filter;
    filter.conditions = {{"CheckSum", TFilterOperator::Greater, Money::fromDollars(600)}};
    RunStatements(db, VoidFilterStatements(form, table->definition(), filter));
    EXPECT_EQ(marked("Void"), QList<qint64>({over}));
}

TEST_F(BatchTest, AccountNumbersAreUniqueAndASecondRunChangesNothing)
{
    // The uppercased first letter of the name comes first, then the number padded to nine digits:
    // 4711 gives 000004711. An empty name gives the digits alone.
    EXPECT_EQ(AccountNumberOf("smith", 4711), "S000004711");
    EXPECT_EQ(AccountNumberOf("", 12), "000000012");
    const qint64 kept = add({{"Name1", "KEPT"}, {"Account", "OWN1"}});
    const qint64 voided = add({{"Name1", "VOID"}, {"Void", true}});
    for (int i = 0; i < 40; ++i)
        add({{"Name1", "smith"}});
    int steps = 0;
    db.startTransaction();
    // Forty returns receive a number. KEPT already has one and VOID is skipped, yet the step
    // callback runs 42 times, once for each return.
    EXPECT_EQ(40, AssignAccountNumbers(*table, [&steps] { ++steps; }));
    db.commit();
    EXPECT_EQ(42, steps);
    QSet<QString> accounts;
    QStringList firstRun;
    for (table->first(); !table->eof(); table->next()) {
        const qint64 counter = table->fieldByName(QStringLiteral("Counter")).asInteger();
        const QString account = table->fieldByName(QStringLiteral("Account")).asString();
        firstRun << account;
        if (counter == kept)
            EXPECT_EQ(account, "OWN1");
        else if (counter == voided)
            EXPECT_TRUE(account.isEmpty());
        else {
            EXPECT_TRUE(account.startsWith('S')) << account.toStdString();
            EXPECT_EQ(10, account.size());
            EXPECT_FALSE(accounts.contains(account));
            accounts.insert(account);
        }
    }
    // Every eligible return already has its number, so a second run assigns none. The empty
    // callback is accepted.
    EXPECT_EQ(0, AssignAccountNumbers(*table, {}));
    QStringList secondRun;
    for (table->first(); !table->eof(); table->next())
        secondRun << table->fieldByName(QStringLiteral("Account")).asString();
    EXPECT_EQ(firstRun, secondRun);
}

namespace {

class W2BatchTest : public BatchTest
{
protected:
    W2BatchTest() : BatchTest(ftW2) {}
    // Only Id, Void and the two nonqualified-plan amounts are set, in dollars. The other flags
    // keep their defaults.
    qint64 addW2(qint64 nonqualDollars, qint64 notSection457Dollars)
    {
        table->append();
        table->fieldByName(QStringLiteral("Id")).setAsString(QStringLiteral("C1"));
        table->fieldByName(QStringLiteral("Void")).setAsBool(false);
        table->fieldByName(QStringLiteral("Nonqual"))
            .setAsMoney(Money::fromDollars(nonqualDollars));
        table->fieldByName(QStringLiteral("NonqualNot457"))
            .setAsMoney(Money::fromDollars(notSection457Dollars));
        table->post();
        return table->fieldByName(QStringLiteral("Counter")).asInteger();
    }
};

} // namespace

TEST_F(W2BatchTest, FilteringOffersBox11AsOneAmountAfterTheStoredOnes)
{
    // 400 plus 300 is 700, above 600, so this return is voided. 600 plus 0 is not above 600, so
    // the second is not.
    const qint64 over = addW2(400, 300);
    addW2(600, 0);
    const QStringList fields = FilterFields(form, table->definition());
    EXPECT_EQ(fields.first(), "Wages");
    EXPECT_EQ(fields.last(), "NQPlans");
    TVoidFilter filter;
    filter.conditions = {{"NQPlans", TFilterOperator::Greater, Money::fromDollars(600)}};
    RunStatements(db, VoidFilterStatements(form, table->definition(), filter));
    EXPECT_EQ(marked("Void"), QList<qint64>({over}));
}
