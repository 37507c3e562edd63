// The variants of the text import and the roll forward as descriptor data, on the return types
// that have them: how lines merge (by TIN, by another key, never), amounts added or
// set, columns written on a rolled-up return too, a printed-flag column, fixed values and the
// end message; the recipient block with the apartment inside it and the narrow one; the roll
// forward's dates set to January 1, its source filter and its third check box.
#include "core/Money.h"
#include "core/StringTable.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnCorrection.h"
#include "forms/ReturnRules.h"
#include "forms/ReturnTextImport.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QMap>
#include <memory>

// The 1099-R's own facts, as its descriptor file states them.
TFormFacts Form1099RFacts();

namespace {

using Start = TDateFacts::Start;

// Builds the facts of a return type with a text import and a roll forward present at their
// defaults; callers then adjust those parts, or reset one, as form3921 does with the roll forward.
TFormFacts factsOf(int formType, const char* formName, std::vector<TFormField> fields)
{
    TFormFacts f;
    f.formType = formType;
    f.formName = formName;
    f.fields = std::move(fields);
    f.textImport = TTextImport{};
    f.rollForward = TRollForward{};
    return f;
}

// 1099-A: the date, the liability mark and the descriptions are written on a rolled-up return
// too; the date is required and takes no day after the box's latest; the roll forward sets it
// to January 1 and empties the descriptions before the yearly copy.
TFormFacts form1099A()
{
    // With the tax year of 2010 the tests use, the latest day is 12/31/2011: a date on or before
    // it is accepted, 01/01/2012 refuses the scan, and an empty date is refused because the date
    // is required.
    const TDateFacts acquired{.latest = LastDayOfNextYear,
                              .import = {.required = true, .latestChecked = true}};
    // importedOnEveryLine makes the second line's column overwrite a rolled-up return, a blank
    // included, while yearly fields are emptied in a fresh year; FirstDay rolls Acquired forward
    // to 01/01/2010 and Empty blanks the descriptions.
    TFormFacts f = factsOf(ftA, "1099-A",
                           {DateField("Acquired")
                                .dated(acquired)
                                .importedOnEveryLine()
                                .yearly()
                                .rolledForwardAs(TFixedValue::FirstDay),
                            CheckField("Responsible").importedOnEveryLine().yearly(),
                            TextField("Description1")
                                .importedOnEveryLine()
                                .yearly()
                                .rolledForwardAs(TFixedValue::Empty),
                            TextField("Description2")
                                .importedOnEveryLine()
                                .yearly()
                                .rolledForwardAs(TFixedValue::Empty),
                            AmountField("Balance").yearly(), AmountField("FairMarket").yearly()});
    // With this false, a roll forward carries last year's values unless the caller asks for a
    // fresh year.
    f.rollForward->freshYearByDefault = false;
    return f;
}

// 1098: the apartment inside the recipient block; the occupancy dates start with the tax year,
// a blank column keeps them and one outside the year refuses its line; the roll forward takes
// only last year's returns that ran to its end, sets the occupancy and offers to leave box 5 out.
TFormFacts form1098()
{
    // Both bounds are the tax year itself; blankKeepsStart lets a blank column keep the value a
    // new return starts with, and a date outside the year is refused with a message taken from the
    // string table.
    const TDateFacts occupancy{.earliest = FirstDayOfTaxYear,
                               .latest = LastDayOfTaxYear,
                               .import = {.blankKeepsStart = true, .outsideText = LoadStr(1030)}};
    // Desc1 to Desc4 are lasting and survive a fresh year, the yearly amounts are emptied in a
    // fresh year but carried otherwise, and CapitalReserve has neither mark, so the roll forward
    // leaves it at zero even when last year's boxes are kept.
    TFormFacts f = factsOf(
        ft1098, "1098",
        {DateField("OwnedFrom").dated(occupancy).rolledForwardAs(TFixedValue::FirstDay),
         DateField("OwnedTo").dated(occupancy).rolledForwardAs(TFixedValue::LastDay),
         TextField("Desc1").lasting(), TextField("Desc2").lasting(), TextField("Desc3").lasting(),
         TextField("Desc4").lasting(), AmountField("Interest").yearly(),
         AmountField("PointsPaid").yearly(), AmountField("Refund").yearly(),
         AmountField("Insurance").yearly(), AmountField("RETax").yearly(),
         AmountField("Amortization").yearly(), AmountField("CapitalReserve")});
    // WithApartment adds one column after the wide recipient block, which line() fills from its
    // extraFront argument; the rolled-up return keeps the first line's apartment.
    f.recipientShape = TRecipientShape::WithApartment;
    // The fixed values are starting values: a blank OwnedFrom gives 01/01/2010, while a non-blank
    // OwnedTo such as 063010 replaces the fixed last day with 06/30/2010.
    f.textImport->fixedValues = {{.field = "OwnedFrom", .value = TFixedValue::FirstDay},
                                 {.field = "OwnedTo", .value = TFixedValue::LastDay}};
    // Only prior returns whose OwnedTo falls on December 31 of the previous year are taken; with a
    // tax year of 2010 a return ending 12/31/2009 is rolled and one ending 06/30/2009 is counted
    // as excluded.
    f.rollForward->sourceFilter = TRollForward::SourceFilter{
        .field = "OwnedTo", .day = {.years = -1, .month = 12, .day = 31}};
    // With the default meaning, checking the third box leaves the named description fields empty
    // on the rolled returns while their amounts are still carried.
    f.rollForward->thirdBox =
        TRollForward::ThirdBox{.fields = {"Desc1", "Desc2", "Desc3", "Desc4"}};
    return f;
}

// 1098-T: the third check box of the roll forward says whether box 3 is set.
TFormFacts form1098T()
{
    TFormFacts f = factsOf(ft1098T, "1098-T", {CheckField("Box3"), AmountField("Box1").yearly()});
    // Meaning::Sets makes the check box decide Box3 on every rolled return: checked sets it even
    // where last year's was false, and unchecked clears it even where last year's was true.
    f.rollForward->thirdBox = TRollForward::ThirdBox{
        .caption = "Check if you have changed your reporting method for 2010",
        .help = 2400,
        .meaning = TRollForward::ThirdBox::Meaning::Sets,
        .fields = {"Box3"}};
    return f;
}

// W-2G: the narrow winner's block, no account; the date won is required, as the box takes it.
TFormFacts formW2g()
{
    // The same bounds as the 1099-A's date: required on every line and no later than 12/31/2011.
    const TDateFacts won{.latest = LastDayOfNextYear,
                         .import = {.required = true, .latestChecked = true}};
    TFormFacts f =
        factsOf(ftW2G, "W2G",
                {AmountField("Box1").yearly(), AmountField("Box2").yearly(),
                 TextField("Box3Type").yearly(), AmountField("Box3Amount").yearly(),
                 DateField("Box4").dated(won).yearly().rolledForwardAs(TFixedValue::FirstDay),
                 AmountField("Box7").yearly(), AmountField("Box14").yearly()});
    // The narrow block carries SSN and the TIN inside its own eleven columns and has no second
    // street line or apartment, and without an account no account column is read.
    f.recipientShape = TRecipientShape::Narrow;
    f.hasAccount = false;
    f.rollForward->freshYearByDefault = false;
    return f;
}

// 1098-C: lines merge by the vehicle's number, which leaves a known one out; amounts are set.
TFormFacts form1098C()
{
    // %s takes the refused date as the message shows it, so "13012010" in Box1 refuses the scan
    // with "Invalid Contribution Date (13/01/2010)".
    TFormFacts f =
        factsOf(ft1098C, "1098-C",
                {DateField("Box1").dated({.import = {.badText = "Invalid Contribution Date (%s)"}}),
                 TextField("Box3"),
                 DateField("Box4b").dated({.import = {.badText = "Invalid Date of Sale (%s)"}}),
                 AmountField("Box4c"), AmountField("Box6b")});
    f.hasAccount = false;
    // Lines merge on Box3 through the IX_VIN index, and a key already on file or earlier in the
    // file leaves its line out rather than updating it; mergeKeyName supplies the "VINs" of the
    // end message, and amountsSet means amounts are stored, not added.
    f.textImport = TTextImport{.merge = TTextImport::Merge::ByKey,
                               .mergeKey = "Box3",
                               .mergeIndex = "IX_VIN",
                               .mergeKeyName = "VIN",
                               .amountsSet = true};
    return f;
}

// 3921: every line is a new return, amounts are stored, and the do-not-print column marks it
// printed.
TFormFacts form3921()
{
    TFormFacts f =
        factsOf(ft3921, "3921",
                {DateField("OptionGranted").dated({.start = Start::LastSaved}),
                 DateField("OptionExercised"), AmountField("SharePrice"), AmountField("FMV")});
    // Never merging makes every line a new return even when the caller asks for a rollup, and the
    // 3921 has no roll forward at all.
    f.textImport->merge = TTextImport::Merge::Never;
    f.textImport->amountsSet = true;
    f.rollForward.reset();
    return f;
}

// 1099-PATR: the type of box 10 reaches a rolled-up return when it is not blank.
TFormFacts form1099Patr()
{
    // importedOnEveryLine(true) writes Box10Type on a rolled-up return only when the column is not
    // blank: "A" then "" keeps "A", and a later "B" replaces it, while Patronage is added, 10 plus
    // 5 giving 15.
    return factsOf(ftPATR, "1099-PATR",
                   {AmountField("Patronage"), AmountField("Box10"),
                    TextField("Box10Type").importedOnEveryLine(true)});
}

// Each test calls open first: it builds the descriptor and its rules from the facts, creates the
// tables of client C1, the import target, and PY, last year's client, and opens C1's table.
class VariantsTest : public QyTest
{
protected:
    void open(TFormFacts facts)
    {
        d = std::make_unique<TFormDescriptor>(MakeFormDescriptor(std::move(facts)));
        rules = std::make_unique<TReturnRules>(*d);
        db.openInMemory();
        for (const char* client : {"C1", "PY"})
            db.createTable(ReturnTableDefinitionOf(d->tableCode)(QLatin1String(client)));
        table = std::make_unique<Table>(db, d->tableCode + QStringLiteral("C1"));
        table->open();
    }
    // The table is only made by open, hence the null check; cancel drops any row still being
    // edited.
    ~VariantsTest() override
    {
        if (table)
            table->cancel();
    }

    // A line of the type's file: the recipient block, the named columns, the client id.
    QString line(const QString& name, const QString& tin, const QMap<QString, QString>& columns,
                 const QString& extraFront = QString()) const
    {
        // The wide block is ten columns (name, second name, street, second street, city, state,
        // zip and three more); the narrow block is eleven, with SSN and the TIN at its ninth and
        // tenth.
        QStringList fields;
        if (d->recipientShape == TRecipientShape::Narrow)
            fields = {name, "", "1 ELM ST", "AKRON", "OH", "44301", "", "", "SSN", tin, ""};
        else
            fields = {name, "", "1 ELM ST", "", "AKRON", "OH", "44301", "", "", ""};
        if (d->recipientShape == TRecipientShape::WithApartment)
            fields << extraFront;
        if (d->recipientShape != TRecipientShape::Narrow)
            fields << "SSN" << tin << "";
        // One column per import position in the descriptor's order, empty when the map lacks the
        // field, so the tests only name the columns they care about; the client id closes the
        // line.
        for (const TImportPosition& p : d->textImport->positions)
            fields << columns.value(p.field);
        fields << "C1";
        return fields.join(QLatin1Char(','));
    }
    QBuffer& file(const QStringList& lines)
    {
        // Lines end in CRLF, the last one too; the buffer is closed first because
        // QBuffer::setBuffer does nothing while the buffer is open, and it is reopened for reading
        // from its start.
        m_bytes = lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        m_buffer.close();
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        return m_buffer;
    }
    // The refusal of a file's first pass; empty when it passes.
    QString refusal(const QStringList& lines, bool* plain = nullptr)
    {
        try {
            // Only the first pass runs, so nothing is written; plain reports whether the refusal
            // is to be shown as it stands rather than as bad import data.
            TReturnTextImport(*d).scan(file(lines), "C1");
        } catch (const ETextImportRefused& refused) {
            if (plain)
                *plain = refused.isPlain();
            return refused.message();
        }
        return QString();
    }
    int import(const QStringList& lines, bool merge, int* leftOut = nullptr)
    {
        const TReturnTextImport reader(*d);
        // The first pass reads the buffer to its end, so the second pass gets a freshly opened
        // buffer of the same lines from file(); the result is the count of lines imported.
        reader.scan(file(lines), "C1");
        TTextImportOptions options;
        options.clientId = "C1";
        options.rollup = merge;
        options.newReturn = [this](Table& row) { rules->insertDefaults(row, "C1", {}, false); };
        // Called once per line the keyed merge leaves out; with no counter given the calls are
        // ignored.
        options.leftOut = [leftOut](int) {
            if (leftOut)
                ++*leftOut;
        };
        return reader.import(file(lines), *table, options);
    }
    void clear()
    {
        // Deleted by SQL behind the Table's back, so refresh is needed before the Table reflects
        // it.
        Query(db, "DELETE FROM " + table->tableName()).exec();
        table->refresh();
    }
    // Last year's returns of the client, each a map of field values over a complete recipient.
    void priorReturns(const std::vector<QMap<QString, QVariant>>& returns)
    {
        Table prior(db, d->tableCode + QStringLiteral("PY"));
        prior.open();
        for (const auto& values : returns) {
            prior.append();
            rules->insertDefaults(prior, "PY", {}, false);
            prior.fieldByName("TIN").setAsString("123456789");
            prior.fieldByName("Name1").setAsString("LAST YEAR");
            for (auto it = values.begin(); it != values.end(); ++it)
                prior.fieldByName(it.key()).setValue(it.value());
            prior.post();
        }
    }
    TRollForwardCounts rollForward(TRollForwardChoices choices)
    {
        // C1's table is emptied first, so each roll forward starts from no returns and returnOf
        // finds only what it brought.
        clear();
        Table prior(db, d->tableCode + QStringLiteral("PY"));
        prior.open();
        // The predicate answers false for every name it is given, each new return gets C1's
        // defaults, and the counts of imported and excluded prior returns come back to the caller.
        return RollReturnsForward(
            prior, *table, *d, choices, [](const QString&) { return false; },
            [this](Table& row) { rules->insertDefaults(row, "C1", {}, false); }, nullptr);
    }
    // The return of a TIN (the first in TIN order).
    Table& returnOf(const QString& tin)
    {
        // Switching to IX_TIN makes findKey search by TIN; EXPECT rather than ASSERT means a
        // missing TIN records a failure and the table is returned wherever it stands.
        table->setIndexName("IX_TIN");
        EXPECT_TRUE(table->findKey({tin})) << tin.toStdString();
        return *table;
    }

    Database db;
    std::unique_ptr<TFormDescriptor> d;
    std::unique_ptr<TReturnRules> rules;
    std::unique_ptr<Table> table;

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
};

// --- the text import ---------------------------------------------------------------------------

TEST_F(VariantsTest, ARollupWritesTheAlwaysColumnsToo)
{
    open(form1099A());
    const QStringList lines{
        line("FIRST", "123456789",
             {{"Acquired", "031510"},
              {"Responsible", "X"},
              {"Description1", "LOT 1"},
              {"Description2", "BLOCK 2"},
              {"Balance", "100"}}),
        line("SECOND", "123456789",
             {{"Acquired", "06152010"}, {"Description1", "LOT 9"}, {"Balance", "50.25"}}),
    };
    // Both lines share a TIN, so the rollup makes one return and counts two lines imported.
    EXPECT_EQ(2, import(lines, true));
    EXPECT_EQ(1, table->recordCount());
    Table& merged = returnOf("123456789");
    // Name1 comes from the line that made the return; the columns imported on every line take the
    // second line's values, where a blank Responsible clears the flag and a blank Description2
    // empties it.
    EXPECT_EQ(merged.fieldByName("Name1").asString(), "FIRST"); // a column of new returns only
    EXPECT_EQ(merged.fieldByName("Acquired").asDate(), QDate(2010, 6, 15));
    EXPECT_FALSE(merged.fieldByName("Responsible").asBool());
    EXPECT_EQ(merged.fieldByName("Description1").asString(), "LOT 9");
    EXPECT_EQ(merged.fieldByName("Description2").asString(), "");
    // The amounts are added, 100 plus 50.25 giving 150.25, or 15025 cents.
    EXPECT_EQ(merged.fieldByName("Balance").asMoney(), Money::fromCents(15025));
    // Appended, each line keeps its own.
    clear();
    // Without a rollup each line appends its own return.
    EXPECT_EQ(2, import(lines, false));
    EXPECT_EQ(2, table->recordCount());
}

TEST_F(VariantsTest, ADateAfterTheBoxsLatestStopsTheImport)
{
    open(form1099A());
    const auto dated = [this](const QString& date) {
        return line("A", "123456789", {{"Acquired", date}, {"Balance", "1"}});
    };
    bool plain = false;
    // The record number in the message counts lines from 1, so the second line's 01/01/2012 is
    // record 2.
    EXPECT_EQ(refusal({dated("123110"), dated("010112")}, &plain),
              "Date 01/01/2012 on record 2 exceeds maximum 12/31/2011");
    EXPECT_TRUE(plain); // shown as it is, not as bad import data
    EXPECT_EQ(refusal({dated("12312011")}), "");
    plain = true;
    // A missing required date is refused as bad import data, hence not plain.
    EXPECT_EQ(refusal({dated("")}, &plain), "A date is required for Acquired");
    EXPECT_FALSE(plain);
    EXPECT_EQ(refusal({dated("01/05/10")}), "\"01//0/5/10\" is not a date for Acquired");
}

TEST_F(VariantsTest, AnApartmentInsideTheRecipientBlockAndFixedDates)
{
    open(form1098());
    EXPECT_EQ(d->textImport->fieldCount(), 31);
    // 12/31/2009 falls before the first day of the 2010 tax year and refuses the line; 01/01/2011
    // in OwnedTo falls after its last.
    EXPECT_EQ(refusal({line("A", "123456789", {{"OwnedFrom", "123109"}})}),
              "Date occupied, 12/31/2009, is not in the 2010 calendar year.");
    EXPECT_EQ(refusal({line("A", "123456789", {{"OwnedTo", "01012011"}})}),
              "Date occupied, 01/01/2011, is not in the 2010 calendar year.");
    import({line("OWNER", "123456789",
                 {{"OwnedTo", "063010"},
                  { "Interest",
                    "1200.50" }},
                 "4B"),
            line("OWNER", "123456789",
                 {{ "Interest",
                    "100" }},
                 "7C")},
           true);
    Table& owner = returnOf("123456789");
    EXPECT_EQ(owner.fieldByName("Apartment").asString(), "4B");
    EXPECT_EQ(owner.fieldByName("State").asString(), "OH");
    EXPECT_EQ(owner.fieldByName("OwnedFrom").asDate(), QDate(2010, 1, 1)); // blank keeps it
    EXPECT_EQ(owner.fieldByName("OwnedTo").asDate(), QDate(2010, 6, 30));
    // The two lines roll into one return, 1200.50 plus 100 giving 1300.50, or 130050 cents.
    EXPECT_EQ(owner.fieldByName("Interest").asMoney(), Money::fromCents(130050));
}

TEST_F(VariantsTest, ANarrowRecipientBlock)
{
    open(formW2g());
    EXPECT_EQ(d->textImport->fieldCount(), 26);
    const auto won = [this](const QString& tin, const QString& date, const QString& gross) {
        return line("WINNER", tin, {{"Box4", date}, {"Box1", gross}, {"Box3Type", "4"}});
    };
    bool plain = false;
    // Six-digit and eight-digit dates both parse; only the third line's 01/01/2012 passes the
    // latest day of 12/31/2011.
    EXPECT_EQ(refusal({won("123456789", "070410", "1"), won("123456789", "12312011", "1"),
                       won("123456789", "01012012", "1")},
                      &plain),
              "Date 01/01/2012 on record 3 exceeds maximum 12/31/2011");
    EXPECT_TRUE(plain);
    import({won("123456789", "070410", "1200"), won("123456789", "070510", "300"),
            won("987654321", "01/02/2009", "5")},
           true);
    // Two TINs give two returns; the first TIN's gross is 1200 plus 300, so 1500, while its date
    // won stays the first line's 07/04/2010.
    EXPECT_EQ(2, table->recordCount());
    Table& winner = returnOf("123456789");
    EXPECT_EQ(winner.fieldByName("Street").asString(), "1 ELM ST");
    EXPECT_EQ(winner.fieldByName("City").asString(), "AKRON");
    EXPECT_EQ(winner.fieldByName("Zip").asString(), "44301");
    EXPECT_EQ(winner.fieldByName("Box4").asDate(), QDate(2010, 7, 4));
    EXPECT_EQ(winner.fieldByName("Box3Type").asString(), "4");
    EXPECT_EQ(winner.fieldByName("Box1").asMoney(), Money::fromDollars(1500));
    // A date written with slashes, 01/02/2009, is accepted on the narrow block.
    EXPECT_EQ(returnOf("987654321").fieldByName("Box4").asDate(), QDate(2009, 1, 2));
}

TEST_F(VariantsTest, UniqueKeysLeaveLinesOutAndTheEndMessageCountsThem)
{
    open(form1098C());
    // VIN1 is posted beforehand, so its line in the file finds the key already on file.
    table->append();
    rules->insertDefaults(*table, "C1", {}, false);
    table->fieldByName("Box3").setAsString("VIN1");
    table->post();
    const auto car = [this](const QString& vin, const QString& proceeds = "250") {
        return line("DONOR", "123456789", {{"Box3", vin}, {"Box4c", proceeds}});
    };
    const QStringList lines{car("VIN1"), car("VIN2", "900"), car("VIN2"), car(""), car("VIN3")};
    EXPECT_EQ(refusal({line("DONOR", "123456789", {{"Box1", "13012010"}})}),
              "Invalid Contribution Date (13/01/2010)");
    int leftOut = 0;
    // Of five lines, VIN1 (on file) and the second VIN2 are left out; VIN2, the empty key and VIN3
    // are imported, making four returns with the one on file.
    EXPECT_EQ(3, import(lines, true, &leftOut));
    EXPECT_EQ(2, leftOut);
    EXPECT_EQ(4, table->recordCount());
    // Set, not added; the one on file keeps its own.
    table->setIndexName("IX_VIN");
    ASSERT_TRUE(table->findKey({"VIN2"}));
    EXPECT_EQ(table->fieldByName("Box4c").asMoney(), Money::fromDollars(900));
    // Given five lines and two left out, the end message reports three imported and two
    // duplicates.
    const TTextImportEnd end = KeyedImportEnd(*d->textImport, 5, leftOut);
    EXPECT_EQ(end.caption, "VINs Suppressed");
    EXPECT_EQ(end.text, "Records Imported = 3\r\nDuplicate VINs =2");
    // Appending takes every line.
    leftOut = 0;
    // Appending ignores the key, so all five lines are taken and none is left out.
    EXPECT_EQ(5, import(lines, false, &leftOut));
    EXPECT_EQ(0, leftOut);
}

TEST_F(VariantsTest, NeverMergedAndAPrintedFlagColumn)
{
    open(form3921());
    EXPECT_EQ(
        2, import({line("EMPLOYEE", "123456789",
                        {{"SharePrice", "12.50"}, {"Printed", "X"}, {"OptionExercised", "031510"}}),
                   line("EMPLOYEE", "123456789", {{"SharePrice", "3"}})},
                  true));
    EXPECT_EQ(2, table->recordCount());
    // IX_DEFAULT is expected to put the first imported line first.
    table->setIndexName("IX_DEFAULT");
    table->first();
    // An "X" in the printed-flag column marks the return printed; the second line's blank leaves
    // it unmarked.
    EXPECT_TRUE(table->fieldByName("Printed").asBool());
    EXPECT_EQ(table->fieldByName("SharePrice").asMoney(), Money::fromCents(1250));
    EXPECT_EQ(table->fieldByName("OptionExercised").asDate(), QDate(2010, 3, 15));
    // An empty grant date leaves none, whatever a new return starts with.
    EXPECT_TRUE(IsNoDate(table->fieldByName("OptionGranted")));
    table->next();
    EXPECT_FALSE(table->fieldByName("Printed").asBool());
    EXPECT_EQ(table->fieldByName("SharePrice").asMoney(), Money::fromDollars(3));
}

TEST_F(VariantsTest, AColumnWrittenOnARolledUpReturnWhenNotBlank)
{
    open(form1099Patr());
    import({line("PATRON", "123456789",
                 {{"Box10Type", "A"},
                  { "Patronage",
                    "10" }}),
            line("PATRON", "123456789",
                 {{"Box10Type", ""},
                  { "Patronage",
                    "5" }})},
           true);
    EXPECT_EQ(returnOf("123456789").fieldByName("Box10Type").asString(), "A");
    EXPECT_EQ(returnOf("123456789").fieldByName("Patronage").asMoney(), Money::fromDollars(15));
    import({line("PATRON", "123456789", {{"Box10Type", "B"}, { "Patronage", "1" }})}, true);
    EXPECT_EQ(returnOf("123456789").fieldByName("Box10Type").asString(), "B");
}

// --- the roll forward ----------------------------------------------------------------------------

TEST_F(VariantsTest, ADateRolledForwardToJanuaryFirst)
{
    open(form1099A());
    priorReturns({{{"Acquired", QDate(2009, 5, 1)},
                   {"Description1", "OLD LOT"},
                   {"Balance", 100},
                   {"CorrectedG", true}}});
    // A fresh year sets Acquired to 01/01/2010, empties Description1 and the yearly Balance, and
    // keeps the recipient's name.
    rollForward({.freshYear = true});
    Table& fresh = returnOf("123456789");
    EXPECT_EQ(fresh.fieldByName("Acquired").asDate(), QDate(2010, 1, 1));
    EXPECT_EQ(fresh.fieldByName("Description1").asString(), "");
    EXPECT_EQ(fresh.fieldByName("Balance").asMoney(), Money());
    EXPECT_EQ(fresh.fieldByName("Name1").asString(), "LAST YEAR");
    rollForward({.freshYear = false});
    Table& carried = returnOf("123456789");
    EXPECT_EQ(carried.fieldByName("Acquired").asDate(), QDate(2009, 5, 1));
    EXPECT_EQ(carried.fieldByName("Description1").asString(), "OLD LOT");
    EXPECT_EQ(carried.fieldByName("Balance").asMoney(), Money::fromDollars(100));
    EXPECT_FALSE(carried.fieldByName("CorrectedG").asBool()); // never a correction
}

// 1099-R: a fresh year brings the recipient and the account only, no code, no state or
// locality rows and no amounts; otherwise the whole return, but never as a correction.
TEST_F(VariantsTest, A1099RFreshYearBringsTheRecipientOnly)
{
    open(Form1099RFacts());
    priorReturns({{{"DistCode", "7"},
                   {"Gross", 100},
                   {"YourPct", 25},
                   {"RothDate", "2008"},
                   {"State1", "OH"},
                   {"State1Tax", 5},
                   {"Local1", "AKRON"},
                   {"Account", "A-1"},
                   {"CorrectedG", true}}});
    // Each pass rolls forward again into an emptied C1 table from the same prior return.
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "a fresh year" : "last year's boxes");
        rollForward({.freshYear = fresh});
        Table& rolled = returnOf("123456789");
        EXPECT_EQ(rolled.fieldByName("Name1").asString(), "LAST YEAR");
        EXPECT_EQ(rolled.fieldByName("Account").asString(), "A-1");
        EXPECT_EQ(rolled.fieldByName("DistCode").asString(), fresh ? "" : "7");
        EXPECT_EQ(rolled.fieldByName("Gross").asMoney(), fresh ? Money() : Money::fromDollars(100));
        EXPECT_EQ(rolled.fieldByName("YourPct").asInteger(), fresh ? 0 : 25);
        EXPECT_EQ(rolled.fieldByName("RothDate").asString(), fresh ? "" : "2008");
        EXPECT_EQ(rolled.fieldByName("State1").asString(), fresh ? "" : "OH");
        EXPECT_EQ(rolled.fieldByName("Local1").asString(), fresh ? "" : "AKRON");
        EXPECT_FALSE(rolled.fieldByName("CorrectedG").asBool());
    }
}

TEST_F(VariantsTest, ASourceFilterFixedValuesAndAThirdBoxThatLeavesOut)
{
    open(form1098());
    priorReturns({{{"OwnedTo", QDate(2009, 12, 31)},
                   {"Desc1", "UNIT 4"},
                   {"Interest", 500},
                   {"CapitalReserve", 20}},
                  {{"OwnedTo", QDate(2009, 6, 30)}, {"Desc1", "SOLD"}}});
    // Only the return ending 12/31/2009 passes the source filter; the one ending 06/30/2009 is
    // counted as excluded.
    TRollForwardCounts counts = rollForward({.freshYear = true});
    EXPECT_EQ(counts.imported, 1);
    EXPECT_EQ(counts.excluded, 1);
    Table& owner = returnOf("123456789");
    EXPECT_EQ(owner.fieldByName("OwnedFrom").asDate(), QDate(2010, 1, 1));
    EXPECT_EQ(owner.fieldByName("OwnedTo").asDate(), QDate(2010, 12, 31));
    EXPECT_EQ(owner.fieldByName("Desc1").asString(), "UNIT 4");
    // Interest is yearly, so a fresh year leaves it zero while the lasting Desc1 is kept.
    EXPECT_EQ(owner.fieldByName("Interest").asMoney(), Money());
    rollForward({.freshYear = false});
    EXPECT_EQ(returnOf("123456789").fieldByName("Interest").asMoney(), Money::fromDollars(500));
    EXPECT_EQ(returnOf("123456789").fieldByName("CapitalReserve").asMoney(), Money());
    // Checking the third box empties Desc1 while the yearly Interest of 500 is still carried.
    rollForward({.freshYear = false, .thirdBox = true});
    EXPECT_EQ(returnOf("123456789").fieldByName("Desc1").asString(), "");
    EXPECT_EQ(returnOf("123456789").fieldByName("Interest").asMoney(), Money::fromDollars(500));
}

TEST_F(VariantsTest, AThirdBoxThatSetsAField)
{
    open(form1098T());
    EXPECT_EQ(d->rollForward->thirdBox->caption,
              "Check if you have changed your reporting method for 2010");
    // One prior return with Box3 clear and one with it set, so both settings of the third box are
    // seen to override last year's value.
    priorReturns({{{"Box3", false}}, {{"Box3", true}}});
    rollForward({.thirdBox = true});
    table->setIndexName("IX_DEFAULT");
    for (table->first(); !table->eof(); table->next())
        EXPECT_TRUE(table->fieldByName("Box3").asBool());
    rollForward({.thirdBox = false});
    for (table->first(); !table->eof(); table->next())
        EXPECT_FALSE(table->fieldByName("Box3").asBool());
}

TEST_F(VariantsTest, ANarrowRecipientBlockRollsForward)
{
    open(formW2g());
    // The narrow block's street rolls forward in a fresh year, while Box4 becomes 01/01/2010 and
    // the yearly Box1 is emptied.
    priorReturns({{{"Street", "9 OAK"}, {"Box4", QDate(2009, 7, 4)}, {"Box1", 100}}});
    rollForward({.freshYear = true});
    Table& fresh = returnOf("123456789");
    EXPECT_EQ(fresh.fieldByName("Street").asString(), "9 OAK");
    EXPECT_EQ(fresh.fieldByName("Box4").asDate(), QDate(2010, 1, 1));
    EXPECT_EQ(fresh.fieldByName("Box1").asMoney(), Money());
    rollForward({.freshYear = false});
    EXPECT_EQ(returnOf("123456789").fieldByName("Box4").asDate(), QDate(2009, 7, 4));
    EXPECT_EQ(returnOf("123456789").fieldByName("Box1").asMoney(), Money::fromDollars(100));
}

} // namespace
