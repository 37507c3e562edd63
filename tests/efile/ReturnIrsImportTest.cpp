/*
 * Tests how IRS payee files are read back into return tables. The record reader cuts the bytes
 * into records, and the import scans or imports the B records found under payer A records that
 * match the client's TIN, year and type. The tests build records by hand at 1-based positions and
 * import them into an in-memory table for client C1. The options carry the TIN, whether amounts
 * are read, a program-code-to-state lookup and a callback that fills a new return's defaults. A
 * refusal throws EIrsImportRefused with its record number, and the tests check that nothing of a
 * refused file stays. Descriptors made from hand-built facts test each kind of field the import
 * reads.
 */
#include "efile/ReturnIrsImport.h"

#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Table.h"
#include "forms/CodeGrammar.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QDate>
#include <functional>
#include <memory>

namespace {

// The client's TIN: a payer record carrying it matches options.clientTin, and any other TIN is
// skipped.
const QString kTin = QStringLiteral("987654321");

// A record of blanks with the given texts at their 1-based positions, up to 748: the file adds
// the CR LF of 749 and 750.
QByteArray record(char type, const QMap<int, QString>& at)
{
    // 748 bytes, because file() appends the CR LF that makes 750; the first byte is the record
    // type.
    QByteArray bytes(748, ' ');
    bytes[0] = type;
    for (auto it = at.begin(); it != at.end(); ++it)
        bytes.replace(it.key() - 1, it.value().size(), it.value().toLatin1());
    return bytes;
}

// Puts the payment year at 2, the TIN at 12 and the type code at 26 by default. The scan cases
// show that 2010 takes the code at 26 or 27, and 2009 only at 27.
QByteArray payerA(const QString& year, const QString& code, const QString& tin = kTin,
                  int codeAt = 26)
{
    return record('A', {{2, year}, {12, tin}, {codeAt, code}});
}

QByteArray payee(const QMap<int, QString>& at)
{
    // The payment year defaults to 2010 at position 2, unless the caller places one.
    QMap<int, QString> fields = at;
    if (!fields.contains(2))
        fields.insert(2, "2010");
    return record('B', fields);
}

class IrsImportTest : public QyTest
{
protected:
    // Opens an in-memory database with the type's table for client C1, named by the table code
    // plus "C1". The table is opened on IX_DEFAULT, and the default type is 1099-MISC.
    explicit IrsImportTest(int formType = ftMISC)
        : form(*FormDescriptorOf(formType)), reader(form), rules(form)
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("C1")));
        table = std::make_unique<Table>(db, form.tableCode + QStringLiteral("C1"));
        table->setIndexName("IX_DEFAULT");
        table->open();
    }
    // Cancels any edit the table still holds before the fixture goes.
    ~IrsImportTest() override { table->cancel(); }

    // Joins the records, each followed by end, into one reused buffer. The buffer is closed first,
    // because QBuffer ignores setBuffer while open. Each call replaces the previous file's bytes.
    QBuffer& file(const QList<QByteArray>& records, const QByteArray& end = "\r\n")
    {
        m_bytes.clear();
        for (const QByteArray& r : records)
            m_bytes += r + end;
        m_buffer.close();
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        return m_buffer;
    }
    TIrsImportOptions options(bool amounts = true)
    {
        TIrsImportOptions o;
        o.clientTin = kTin;
        o.includeAmounts = amounts;
        // Only program code 39 names a state; any other code gives an empty state, which leaves
        // CFSP blank.
        o.stateOfProgramCode = [](const QString& code) {
            return code == "39" ? QStringLiteral("OH") : QString();
        };
        // Each new return gets client C1's defaults through the rules, in the context the import
        // passes.
        o.newReturn = [this](Table& row, const TRuleContext& context) {
            rules.insertDefaults(row, "C1", {}, false, context);
        };
        return o;
    }
    // Returns what the import returns, which the tests read as the number of returns written.
    int run(const QList<QByteArray>& records, bool amounts = true)
    {
        return reader.import(file(records), *table, options(amounts));
    }
    // Counts through SQL, apart from the table's cursor, so it also sees what a refused file left
    // behind; -1 when the query yields no row.
    int rows()
    {
        Query q(db);
        q.prepare("SELECT COUNT(*) FROM " + table->tableName());
        q.exec();
        return q.next() ? q.value(0).toInt() : -1;
    }
    // These three helpers read the row under the table's cursor, so callers first move it with
    // first(), next() and the like.
    QString text(const char* field) { return table->fieldByName(field).asString(); }
    qint64 cents(const char* field) { return table->fieldByName(field).asMoney().wholeCents(); }
    bool flag(const char* field) { return table->fieldByName(field).asBool(); }

    const TFormDescriptor& form;
    TReturnIrsImport reader;
    TReturnRules rules;
    Database db;
    std::unique_ptr<Table> table;

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
};

// Fixes the type in a default constructor, as TEST_F needs one.
class IrsImportHTest : public IrsImportTest
{
protected:
    IrsImportHTest() : IrsImportTest(ftH) {}
};

class IrsImportLtcTest : public IrsImportTest
{
protected:
    IrsImportLtcTest() : IrsImportTest(ftLTC) {}
};

class IrsImportGTest : public IrsImportTest
{
protected:
    IrsImportGTest() : IrsImportTest(ftG) {}
};

class IrsImportBTest : public IrsImportTest
{
protected:
    IrsImportBTest() : IrsImportTest(ftB) {}
};

} // namespace

// A record ends after 750 bytes, at a CR LF once it holds more than two characters, or at the end
// of the data. Here 750 x's make one record; 760 y's give 750, then 10 y's plus "ab\r\n". The
// leading CR LF of "\r\nz\r\n" does not end it, and "tail" ends with the data, for 5 records in
// all.
TEST(IrsRecordReader, RecordsEndAtTheirLengthAtCrLfOrAtTheEnd)
{
    QByteArray bytes =
        QByteArray(750, 'x') + QByteArray(760, 'y') + "ab\r\n" + "\r\nz\r\n" + "tail";
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TIrsRecordReader reader(buffer);
    QList<QByteArray> records;
    QByteArray r;
    while (reader.next(r))
        records << r;
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(records[0], QByteArray(750, 'x'));
    EXPECT_EQ(records[1], QByteArray(750, 'y'));
    // Ten characters remain of the long line; its CR LF ends the record.
    EXPECT_EQ(records[2], QByteArray(10, 'y') + "ab\r\n");
    // A CR LF counts only once the record holds more than two characters.
    EXPECT_EQ(records[3], "\r\nz\r\n");
    EXPECT_EQ(records[4], "tail");
    EXPECT_EQ(reader.number(), 5);
}

// Only payer records of the year, TIN, type and code position the import accepts count as payers.
// Payees count only inside a block opened by such a payer and ended by any later payer that does
// not match.
TEST_F(IrsImportTest, PayerRecordsDecideWhichPayeesAreTaken)
{
    struct Case
    {
        const char* name;
        QList<QByteArray> records;
        int payers, payees;
    };
    // A payee record with only a name at 248, repeated as needed.
    const QByteArray b = payee({{248, "NAME"}});
    const Case cases[] = {
        {"2010 code at 26", {payerA("2010", "A"), b, b}, 1, 2},
        {"2010 code at 27", {payerA("2010", "A", kTin, 27), b}, 1, 1},
        {"2009 code at 27", {payerA("2009", "A", kTin, 27), b}, 1, 1},
        {"2009 code at 26 never", {payerA("2009", "A"), b}, 0, 0},
        {"2008 never", {payerA("2008", "A", kTin, 27), b}, 0, 0},
        {"2011 never", {payerA("2011", "A"), b}, 0, 0},
        {"other type", {payerA("2010", "6"), b}, 0, 0},
        {"other client", {payerA("2010", "A", "111111111"), b}, 0, 0},
        {"before the first payer", {b, payerA("2010", "A")}, 1, 0},
        {"a later non-matching payer ends the block",
         {payerA("2010", "A"), b, payerA("2010", "A", "111111111"), b, b},
         1,
         1},
        {"T, C and F records are skipped",
         {record('T', {}), payerA("2010", "A"), record('C', {}), b, record('F', {})},
         1,
         1},
        {"short records are skipped", {payerA("2010", "A"), "B2010   x", b}, 1, 1},
    };
    // Each case gets a fresh file in the fixture's buffer; scanning writes no rows.
    for (const Case& c : cases) {
        const TIrsImportScan scan = reader.scan(file(c.records), options());
        EXPECT_EQ(scan.payers, c.payers) << c.name;
        EXPECT_EQ(scan.payees, c.payees) << c.name;
    }
}

TEST_F(IrsImportTest, PayeeBlockAndMiscBoxes)
{
    // Name control at 7, TIN type at 11 ('1' reads as EIN) and TIN at 12, with account at 21 and
    // amounts of 12 characters from 55. The name lines are at 248 and 288, address at 368, city at
    // 448, state at 488 and ZIP at 490 and 495. The second TIN notice is at 544 ('2'), direct
    // sales at 547 ('1') and the program code at 747.
    const QByteArray domestic = payee({{7, "SMIT"},
                                       {11, "1"},
                                       {12, "123456789"},
                                       {21, "ACCT-1"},
                                       {55, "000000012345"},
                                       {67, "-00000000100"},
                                       {79, "   abc      "},
                                       {248, "John Smith"},
                                       {288, "DBA Smith Co"},
                                       {368, "1 Elm St Apt 4"},
                                       {448, "Akron"},
                                       {488, "OH"},
                                       {490, "44301"},
                                       {495, "1234"},
                                       {544, "2"},
                                       {547, "1"},
                                       {747, "39"}});
    // Position 247 '1' marks a foreign payee, whose city position carries the whole foreign city
    // line.
    const QByteArray foreign = payee({{11, "2"},
                                      {12, "         "},
                                      {247, "1"},
                                      {248, "Anne Dupont"},
                                      {368, "4 rue du Lac"},
                                      {448, "Lyon 69001 France"},
                                      {488, "ZZ"},
                                      {747, "77"}});
    EXPECT_EQ(run({payerA("2010", "A"), domestic, foreign}), 2);
    EXPECT_EQ(rows(), 2);

    table->first();
    EXPECT_EQ(text("TINType"), "EIN");
    EXPECT_EQ(text("TIN"), "123456789");
    EXPECT_EQ(text("NameControl"), "SMIT");
    EXPECT_EQ(text("Name1"), "John Smith");
    EXPECT_EQ(text("Name2"), "DBA Smith Co");
    EXPECT_EQ(text("Street"), "1 Elm St Apt 4");
    // The single address line at 368 fills Street only.
    EXPECT_EQ(text("Street2"), "");
    EXPECT_EQ(text("City"), "Akron");
    EXPECT_EQ(text("State"), "OH");
    EXPECT_EQ(text("Zip"), "44301");
    EXPECT_EQ(text("ZipExt"), "1234");
    EXPECT_EQ(text("Account"), "ACCT-1");
    EXPECT_EQ(text("CFSP"), "OH");
    EXPECT_TRUE(flag("SecondTINNotice"));
    EXPECT_TRUE(flag("DirectSalesIndicator"));
    EXPECT_FALSE(flag("Foreign"));
    EXPECT_EQ(cents("Rents"), 12345);
    // A signed amount keeps its sign: "-00000000100" gives -100 cents.
    EXPECT_EQ(cents("Royalties"), -100);
    // An amount that is no number gives 0 rather than refusing the file.
    EXPECT_EQ(cents("Other"), 0); // not a number
    EXPECT_EQ(cents("Federal"), 0);

    // The second row is checked against the foreign record.
    table->next();
    EXPECT_TRUE(flag("Foreign"));
    // A foreign payee with a blank TIN gets N/A, though its type position holds '2'.
    EXPECT_EQ(text("TINType"), "N/A");
    EXPECT_EQ(text("TIN").trimmed(), "");
    // The foreign city line goes to Street3 and leaves City and State blank, so the "ZZ" at 488 is
    // not kept.
    EXPECT_EQ(text("Street3"), "Lyon 69001 France");
    EXPECT_EQ(text("City"), "");
    EXPECT_EQ(text("State"), "");
    EXPECT_EQ(text("CFSP"), ""); // no state has program code 77
    EXPECT_FALSE(flag("SecondTINNotice"));
}

// Without amounts, the names and the positions read in every case still come: the second TIN
// notice at 544 and the program code at 747. Amounts and the direct sales mark, which are read
// with amounts, do not.
TEST_F(IrsImportTest, WithoutAmountsTheNamesComeAlone)
{
    run({payerA("2010", "A"), payee({{11, " "},
                                     {12, "123456789"},
                                     {55, "000000012345"},
                                     {544, "2"},
                                     {547, "1"},
                                     {747, "39"}})},
        false);
    table->first();
    EXPECT_EQ(text("TINType"), "SSN"); // a blank type keeps the insert default
    EXPECT_EQ(cents("Rents"), 0);
    EXPECT_FALSE(flag("DirectSalesIndicator"));
    EXPECT_TRUE(flag("SecondTINNotice"));
    EXPECT_EQ(text("CFSP"), "OH");
}

// The payer's year is 2010, so payment years 2010 and 2009 read the amounts and the month count.
// The 2008 record gets neither, which is why its "xx" count refuses nothing.
TEST_F(IrsImportHTest, AmountsOnlyForThisOrThePriorPaymentYear)
{
    run({payerA("2010", "J"),
         payee({{2, "2010"}, {55, "000000001000"}, {199, "000000000500"}, {547, "07"}}),
         payee({{2, "2008"}, {55, "000000001000"}, {547, "xx"}})});
    table->first();
    EXPECT_EQ(cents("HCTCAdvance"), 1000);
    EXPECT_EQ(cents("Dec"), 500);
    EXPECT_EQ(table->fieldByName("Months").asInteger(), 7);
    table->next();
    EXPECT_EQ(cents("HCTCAdvance"), 0);
    EXPECT_EQ(table->fieldByName("Months").asInteger(), 0);
}

TEST_F(IrsImportHTest, AMonthCountThatIsNoNumberRefusesTheWholeFile)
{
    try {
        // The payer is record 1, so the second payee, with its blank count, is record 3.
        run({payerA("2010", "J"), payee({{547, "07"}}), payee({{547, "  "}})});
        FAIL() << "the blank month count was taken";
    } catch (const EIrsImportRefused& refused) {
        EXPECT_EQ(refused.record(), 3);
        EXPECT_TRUE(refused.message().contains("Months"));
    }
    // The first payee's return, already written, does not stay once the file is refused.
    EXPECT_EQ(rows(), 0);
    // Without amounts the count is not read, and the file imports.
    EXPECT_EQ(run({payerA("2010", "J"), payee({{547, "07"}}), payee({{547, "  "}})}, false), 2);
}

TEST_F(IrsImportHTest, AMonthCountOutsideItsRangeRefusesTheWholeFile)
{
    try {
        run({payerA("2010", "J"), payee({{547, "12"}}), payee({{547, "13"}})});
        FAIL() << "thirteen months were taken";
    } catch (const EIrsImportRefused& refused) {
        EXPECT_EQ(refused.record(), 3);
        EXPECT_EQ(refused.message(),
                  "13 is not a valid value for field 'Months'. The allowed range is 0 to 12.");
    }
    // After the refusal the table is back in Browse, with no insert left open.
    EXPECT_EQ(table->state(), TableState::Browse);
    EXPECT_EQ(rows(), 0);
}

TEST_F(IrsImportLtcTest, InsuredBlockDatesAndFlags)
{
    // The insured's TIN is at 548 and name at 557, with street, city, state and ZIP following.
    // Position 688 takes '1' for chronic and '2' for terminal, the date certified at 689 is
    // YYYYMMDD, and 697 '1' marks qualified. At 547, '2' sets Reimbursed and leaves PerDiem clear.
    run({payerA("2010", "T"),
         payee({{547, "2"},
                {548, "44455666 "},
                {557, "Mary Smith"},
                {597, "8 Lake St"},
                {637, "Toledo"},
                {677, "OH"},
                {679, "436041234"},
                {688, "1"},
                {689, "20100315"},
                {697, "1"}}),
         payee({{247, "1"}, {637, "Lyon 69002 France"}, {688, "2"}})});
    table->first();
    EXPECT_FALSE(flag("PerDiem"));
    EXPECT_TRUE(flag("Reimbursed"));
    // Read as it stands, trailing blank included, with no trimming.
    EXPECT_EQ(text("InsTIN"), "44455666 "); // as it stands
    EXPECT_EQ(text("InsName1"), "Mary Smith");
    EXPECT_EQ(text("InsCity"), "Toledo");
    EXPECT_EQ(text("InsState"), "OH");
    EXPECT_EQ(text("InsZip"), "436041234");
    EXPECT_TRUE(flag("Chronic"));
    EXPECT_FALSE(flag("Terminal"));
    EXPECT_TRUE(flag("Qualified"));
    EXPECT_EQ(table->fieldByName("Certified").asDate(), QDate(2010, 3, 15));
    table->next();
    // For a foreign payee the city position becomes InsStreet3 and InsCity stays blank.
    EXPECT_EQ(text("InsStreet3"), "Lyon 69002 France");
    EXPECT_EQ(text("InsCity"), "");
    EXPECT_TRUE(flag("Terminal"));
    // A blank date certified leaves the field null rather than refusing.
    EXPECT_TRUE(table->fieldByName("Certified").isNull());

    // February 30 is no date, so the file is refused; the count stays at the 2 rows of the earlier
    // import.
    EXPECT_THROW(run({payerA("2010", "T"), payee({{689, "20100230"}})}), EIrsImportRefused);
    EXPECT_EQ(rows(), 2);
}

TEST_F(IrsImportGTest, StateTaxCarriesTheCfspState)
{
    // For a 1099-G, 547 '1' sets Box8, 548 holds the year of Box3 as text, 723 the state tax and
    // 747 the program code. The second record's payment year 2011 is neither this year nor the
    // prior one.
    run({payerA("2010", "F"),
         payee({{547, "1"}, {548, "2009"}, {723, "000000000700"}, {747, "39"}}),
         payee({{2, "2011"}, {55, "000000000100"}, {747, "39"}})});
    table->first();
    EXPECT_TRUE(flag("Box8"));
    EXPECT_EQ(text("Box3"), "2009");
    EXPECT_EQ(cents("State1IncomeTax"), 700);
    EXPECT_EQ(text("State1"), "OH");
    table->next();
    // Box1 is read only in this or the prior payment year, and 2011 is neither.
    EXPECT_EQ(cents("Box1"), 0); // payment year 2011
    // This record has no state tax, and its State1 stays blank even though 747 holds 39.
    EXPECT_EQ(text("State1"), "");
}

// The positions come from the payee layout and the field rows: for each type how many, and those
// where the import reads otherwise than the writer writes or than its other positions are read.
TEST(IrsImportPositions, FollowThePayeeLayoutAndTheRows)
{
    using R = TIrsImportPosition::Rule;
    using W = TIrsReadWhen;
    using A = TIrsImportPosition::Address;
    struct Case
    {
        int formType;
        std::size_t count;
        std::vector<TIrsImportPosition> notable;
    };
    // Builds an expected position; unless given, it is read always, with mark '1' and any address.
    const auto at = [](R rule, int from, int to, const char* field, W when = W::Always,
                       char mark = '1', A address = A::Any) {
        return TIrsImportPosition{.rule = rule,
                                  .from = from,
                                  .to = to,
                                  .field = QString::fromLatin1(field),
                                  .mark = mark,
                                  .when = when,
                                  .address = address};
    };
    // Each case gives the type's total count of positions and a few positions checked field by
    // field. W-2 reads none at all.
    const Case cases[] = {
        {ftMISC,
         15,
         {at(R::Flag, 544, 544, "SecondTINNotice", W::Always, '2'),
          at(R::Flag, 547, 547, "DirectSalesIndicator", W::WithAmounts),
          at(R::Amount, 163, 174, "CropInsurance", W::WithAmounts)}},
        {ftG,
         10,
         {at(R::Text, 548, 551, "Box3", W::WithAmounts),
          at(R::Amount, 723, 734, "State1IncomeTax", W::WithAmounts),
          at(R::Amount, 151, 162, "Box9", W::WithAmountsInYear)}},
        {ftH,
         14,
         {at(R::Count, 547, 548, "Months", W::WithAmountsInYear),
          at(R::Amount, 199, 210, "Dec", W::WithAmountsInYear)}},
        {ftINT,
         11,
         {at(R::Text, 547, 556, "ForeignCountry"),
          at(R::Text, 587, 599, "CUSIP", W::WithAmountsInYear),
          at(R::Amount, 139, 150, "TaxExempt", W::WithAmountsInYear)}},
        {ftLTC,
         16,
         {at(R::AsItStands, 548, 556, "InsTIN"), at(R::Text, 557, 582, "InsName1"),
          at(R::Text, 583, 596, "InsName2"),
          at(R::Text, 637, 687, "InsStreet3", W::Always, '1', A::Foreign),
          at(R::Text, 679, 687, "InsZip", W::Always, '1', A::Domestic),
          at(R::Flag, 688, 688, "Terminal", W::Always, '2'), at(R::Date, 689, 696, "Certified")}},
        // Its codes through their grammars, with the amounts but the first Roth year, the
        // percentage into its number field; the summed taxes into the first state's and
        // locality's fields; amount A, which repeats box 1, is not read.
        {ftR,
         16,
         {at(R::Code, 545, 546, "DistCode", W::WithAmounts),
          at(R::CodedNumber, 550, 551, "YourPct", W::WithAmounts),
          at(R::Code, 552, 555, "RothDate"), at(R::Amount, 55, 66, "Gross", W::WithAmountsInYear),
          at(R::Amount, 723, 734, "State1Tax", W::WithAmounts),
          at(R::Amount, 735, 746, "Local1Tax", W::WithAmounts)}},
        // The shares as a decimal number; the other company's name splits again after its
        // first line's 25 characters.
        {ft3921,
         7,
         {at(R::Date, 547, 554, "OptionGranted", W::WithAmountsInYear),
          at(R::Decimal, 563, 570, "SharesTransferred", W::WithAmountsInYear),
          at(R::Amount, 79, 90, "SharePrice", W::WithAmountsInYear),
          at(R::Text, 575, 599, "Other1", W::WithAmountsInYear),
          at(R::Text, 600, 614, "Other2", W::WithAmountsInYear)}},
        {ftW2, 0, {}},
    };
    // Each expected position is found by field and first position, then its rule, last position,
    // condition and address are compared. The mark is compared only for flags, since other rules
    // do not use it.
    for (const Case& c : cases) {
        const std::vector<TIrsImportPosition> read =
            IrsImportPositions(*FormDescriptorOf(c.formType));
        SCOPED_TRACE(FormNameOf(c.formType).toStdString());
        EXPECT_EQ(read.size(), c.count);
        for (const TIrsImportPosition& want : c.notable) {
            const auto found = std::find_if(read.begin(), read.end(), [&](const auto& p) {
                return p.field == want.field && p.from == want.from;
            });
            ASSERT_NE(found, read.end()) << want.field.toStdString();
            EXPECT_EQ(found->rule, want.rule) << want.field.toStdString();
            EXPECT_EQ(found->to, want.to) << want.field.toStdString();
            EXPECT_EQ(found->when, want.when) << want.field.toStdString();
            EXPECT_EQ(found->address, want.address) << want.field.toStdString();
            if (want.rule == R::Flag) {
                EXPECT_EQ(found->mark, want.mark) << want.field.toStdString();
            }
        }
    }
}

// --- the kinds of the remaining types' fields ------------------------------------------------

namespace {

using When = TIrsReadWhen;

// A type's facts as its import reads them: its type-of-return code, the rows of the fields its
// import reads otherwise than as text, and its check-box groups.
TFormFacts typeFacts(int formType, const char* typeOfReturn, std::vector<TFormField> fields,
                     std::vector<TMarkGroup> groups = {})
{
    // Facts with the given code, fields and check-box groups. Setting irsImport gives the type an
    // import with its default settings.
    TFormFacts f;
    f.formType = formType;
    f.returnTypeCode = typeOfReturn;
    f.fields = std::move(fields);
    f.markGroups = std::move(groups);
    f.irsImport = TIrsImport{};
    return f;
}

// 1099-R: the distribution code and the percentage come with the amounts, the first year of a
// designated Roth contribution always.
TFormFacts form1099R()
{
    // Type-of-return code "9". DistCode and YourPct are read only with amounts, through their
    // grammars. RothDate has no readFromIrs setting, so it is read in every case.
    return typeFacts(
        ftR, "9",
        {CodeField("DistCode", DistributionCodeGrammar()).inBox("7").readFromIrs(When::WithAmounts),
         IntegerField("YourPct").coded(PercentGrammar()).inBox("9a").readFromIrs(When::WithAmounts),
         CodeField("RothDate", FourDigitYearGrammar())});
}

// 1099-B: the date of sale only when it is there; shares that are not a number give 0.
TFormFacts form1099B()
{
    // The shares give 0 when they are no number, instead of refusing the file.
    return typeFacts(
        ftB, "B",
        {DateField("Sale").readFromIrs(When::WithAmounts),
         IntegerField("Shares").zeroWhenIrsNotNumber().readFromIrs(When::WithAmounts)});
}

// 1099-CAP: the date and the shares with the amounts, both converted in every case.
TFormFacts form1099Cap()
{
    return typeFacts(ftCAP, "P",
                     {DateField("TransactionDate").readFromIrs(When::WithAmountsInYear),
                      IntegerField("Shares").readFromIrs(When::WithAmountsInYear)});
}

// 3922: its dates only when they are there, the shares as a decimal number.
TFormFacts form3922()
{
    return typeFacts(
        ft3922, "Z",
        {DateField("OptionGranted").readFromIrs(When::WithAmountsInYear),
         DateField("OptionExercised").readFromIrs(When::WithAmountsInYear),
         DecimalField("SharesTransferred").inBox("6").readFromIrs(When::WithAmountsInYear),
         DateField("TransferDate").readFromIrs(When::WithAmountsInYear)});
}

// 1099-SA box 5, the kind of account: here a second mark is refused by the imports too.
TMarkGroup accountKind(bool refused)
{
    // The same text serves as the finding; only when refused is set does a second mark refuse the
    // file.
    const QString text = QStringLiteral("More than one item is checked in box 5");
    return {.box = "5",
            .marks = {{.field = "Box5MSA"}, {.field = "Box5HSA"}, {.field = "Box5Archer"}},
            .oneMark = false,
            .secondMarkRefused = refused ? text : QString(),
            .secondMarkFinding = text};
}

TFormFacts form1099Sa(bool secondMarkRefused)
{
    // Type-of-return code "M", with a one-character distribution code and the box 5 group.
    return typeFacts(ftSA, "M", {CodeField("DistributionCode", OneToSixCodeGrammar()).inBox("3")},
                     {accountKind(secondMarkRefused)});
}

// What an import of a file came to: the returns written, or the refusal and its record.
struct Outcome
{
    // Returns written; it stays 0 when the file is refused, and then refusal and record tell why.
    int written = 0;
    QString refusal;
    int record = 0;
};

// A type's descriptor (its own, or one made from facts), client C1's table of the type and its
// import.
class TypeImport
{
public:
    // Each constructor ends in the descriptor one. The form is a member declared before reader and
    // rules, which are built from it, so it must stay declared first.
    explicit TypeImport(TFormFacts facts) : TypeImport(MakeFormDescriptor(std::move(facts))) {}
    explicit TypeImport(int formType) : TypeImport(*FormDescriptorOf(formType)) {}
    explicit TypeImport(TFormDescriptor descriptor)
        : form(std::move(descriptor)), reader(form), rules(form)
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("C1")));
        table = std::make_unique<Table>(db, form.tableCode + QStringLiteral("C1"));
        table->setIndexName("IX_DEFAULT");
        table->open();
        // The TIN matches the payer record that run() writes. includeAmounts is set on each run.
        options.clientTin = kTin;
        options.newReturn = [this](Table& row, const TRuleContext& context) {
            rules.insertDefaults(row, "C1", {}, false, context);
        };
    }
    ~TypeImport() { table->cancel(); }

    // The payee records under one payer record of the type: the first is record 2.
    Outcome run(const QList<QByteArray>& payees, bool amounts = true)
    {
        // A payer record with the form's own type code and the client's TIN, so every payee after
        // it is taken.
        QByteArray bytes = payerA("2010", form.returnTypeCode) + "\r\n";
        for (const QByteArray& b : payees)
            bytes += b + "\r\n";
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        options.includeAmounts = amounts;
        Outcome outcome;
        try {
            // A refusal is caught and returned, so a test can go on using the same import.
            outcome.written = reader.import(file, *table, options);
        } catch (const EIrsImportRefused& refused) {
            outcome.refusal = refused.message();
            outcome.record = refused.record();
        }
        return outcome;
    }
    int rows()
    {
        Query q(db);
        q.prepare("SELECT COUNT(*) FROM " + table->tableName());
        q.exec();
        return q.next() ? q.value(0).toInt() : -1;
    }
    // A field of the first return.
    Field& first(const char* field)
    {
        table->first();
        return table->fieldByName(field);
    }

    TFormDescriptor form;
    TReturnIrsImport reader;
    TReturnRules rules;
    Database db;
    std::unique_ptr<Table> table;
    TIrsImportOptions options;
};

// An empty fixture; each test builds its own TypeImport per case.
class IrsImportKindsTest : public QyTest
{
};

} // namespace

// A code reads as its grammar keeps it, a coded number into its number field; a code outside
// the grammar refuses the file, whose earlier returns do not stay.
TEST_F(IrsImportKindsTest, CodesReadAsTheGrammarKeepsThem)
{
    struct Case
    {
        const char* name;
        QMap<int, QString> at;
        bool amounts;
        const char* code;
        int percent;
        const char* year;
        const char* refusal; // nullptr: imported
    };
    // DistCode is read at 545-546, YourPct at 550-551 and RothDate at 552-555. Valid codes are
    // trimmed and upper-cased, so "a4" becomes "A4" and "1 " becomes "1".
    const Case cases[] = {
        {"as this program files them",
         {{545, "7A"}, {550, "07"}, {552, "2008"}},
         true,
         "7A",
         7,
         "2008",
         nullptr},
        {"another program's, trimmed and in upper case",
         {{545, "a4"}, {550, "25"}},
         true,
         "A4",
         25,
         "",
         nullptr},
        {"a blank percentage keeps the insert default", {{545, "1 "}}, true, "1", 0, "", nullptr},
        {"without the amounts the code is not read",
         {{545, "7B"}, {552, "2009"}},
         false,
         "",
         0,
         "2009",
         nullptr},
        {"a code the form does not have",
         {{545, "7B"}},
         true,
         "",
         0,
         "",
         "Distribution code \"7B\" is not acceptable for box 7"},
        {"a percentage that is no number",
         {{550, "x1"}},
         true,
         "",
         0,
         "",
         "'x1' is not a valid integer value for YourPct"},
        {"a year of two digits",
         {{552, "09"}},
         true,
         "",
         0,
         "",
         "Year \"09\" is not acceptable for RothDate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh import per case, so no case sees rows from another.
        TypeImport r(form1099R());
        if (!c.refusal) {
            const Outcome outcome = r.run({payee(c.at)}, c.amounts);
            ASSERT_EQ(outcome.written, 1) << outcome.refusal;
            EXPECT_EQ(r.first("DistCode").asString(), QLatin1String(c.code));
            EXPECT_EQ(r.first("YourPct").asInteger(), c.percent);
            EXPECT_EQ(r.first("RothDate").asString(), QLatin1String(c.year));
            continue;
        }
        // A valid payee first, so the refusal falls on record 3 and must take the first return
        // with it.
        const Outcome outcome = r.run({payee({{545, "7"}}), payee(c.at)}, c.amounts);
        EXPECT_EQ(outcome.record, 3);
        EXPECT_TRUE(outcome.refusal.startsWith(QLatin1String(c.refusal))) << outcome.refusal;
        EXPECT_EQ(r.rows(), 0);
        // Checks the table's own view too, besides the SQL count, so no row stays cached after the
        // refusal.
        EXPECT_TRUE(r.table->isEmpty());
    }
}

// A count that is not a whole number refuses the file, or gives 0 where the type says so; a
// decimal number of shares is read as one, a blank keeping the insert default.
TEST_F(IrsImportKindsTest, CountsAndDecimalsAreReadAsNumbers)
{
    struct Case
    {
        const char* name;
        TFormFacts (*facts)();
        const char* field;
        int at;
        const char* value;
        bool amounts;
        double number;
        const char* refusal; // nullptr: imported
    };
    // The shares are at 608 for 1099-B and 1099-CAP, and at 563 for the 3922. A 1099-CAP refusal
    // names the trimmed value, "abc".
    const Case cases[] = {
        {"1099-B shares", &form1099B, "Shares", 608, "00000250", true, 250, nullptr},
        {"1099-B shares that are no number give 0", &form1099B, "Shares", 608, "  abc   ", true, 0,
         nullptr},
        {"1099-CAP shares", &form1099Cap, "Shares", 608, "00000250", true, 250, nullptr},
        {"1099-CAP shares must be a number", &form1099Cap, "Shares", 608, "  abc   ", true, 0,
         "'abc' is not a valid integer value for Shares"},
        {"1099-CAP shares are not read without the amounts", &form1099Cap, "Shares", 608, "abc",
         false, 0, nullptr},
        {"3922 shares written by this program", &form3922, "SharesTransferred", 563, "00000100",
         true, 100, nullptr},
        {"3922 shares with a fraction", &form3922, "SharesTransferred", 563, "000012.5", true, 12.5,
         nullptr},
        {"3922 blank shares keep the insert default", &form3922, "SharesTransferred", 563,
         "        ", true, 0, nullptr},
        {"3922 shares that are no number", &form3922, "SharesTransferred", 563, "12,5", true, 0,
         "'12,5' is not a valid number for SharesTransferred"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeImport r(c.facts());
        QMap<int, QString> at{{c.at, QLatin1String(c.value)}};
        // The 1099-CAP date is converted in every case; here it is one.
        if (c.facts == &form1099Cap)
            at.insert(548, "20100315");
        const Outcome outcome = r.run({payee(at)}, c.amounts);
        if (c.refusal) {
            // The payer is record 1, so the only payee is record 2.
            EXPECT_EQ(outcome.record, 2);
            EXPECT_EQ(outcome.refusal, QLatin1String(c.refusal));
            EXPECT_EQ(r.rows(), 0);
            continue;
        }
        ASSERT_EQ(outcome.written, 1) << outcome.refusal;
        // Read through asFloat, so integer shares and decimal shares compare alike.
        EXPECT_DOUBLE_EQ(r.first(c.field).asFloat(), c.number);
    }
}

// Each type's dates as its own descriptor reads them: a date that a save requires (so that the
// writer never files it blank) refuses the file without one, where the type reads it; every
// other date the writer may leave blank is read back blank. The zero date of older files is a
// blank.
TEST_F(IrsImportKindsTest, ABlankDateIsKeptOrRefusedAsTheTypeSays)
{
    // Day: the date is read as given; NoDate: the field holds no date; Refused: the file is
    // refused.
    enum class Want { Day, NoDate, Refused };
    struct Case
    {
        const char* name;
        int formType;
        const char* field;
        int at;
        const char* value;
        bool amounts;
        Want want;
        QDate day = {};
        QMap<int, QString> also = {}; // what else the record holds
    };
    // Eight blanks fill the eight positions of a YYYYMMDD date.
    const char* const blank = "        ";
    // 1099-CAP shares are a number in every record this program writes.
    const QMap<int, QString> capShares{{608, "00000000"}};
    const Case cases[] = {
        {"1099-A date acquired", ftA, "Acquired", 548, "20100315", false, Want::Day,
         QDate(2010, 3, 15)},
        {"1099-A blank, always read", ftA, "Acquired", 548, blank, false, Want::Refused},
        {"1099-A zero date", ftA, "Acquired", 548, "18991230", false, Want::Refused},
        {"1099-C blank date canceled", ftC, "Canceled", 548, blank, false, Want::Refused},
        {"1099-CAP blank date of sale",
         ftCAP,
         "TransactionDate",
         548,
         blank,
         true,
         Want::Refused,
         {},
         capShares},
        {"1099-CAP blank without the amounts", ftCAP, "TransactionDate", 548, blank, false,
         Want::NoDate},
        {"1099-S zeros", ftS, "Closing", 548, "00000000", true, Want::Refused},
        // Not read: the date a new return starts with stays.
        {"1099-S blank without the amounts", ftS, "Closing", 548, blank, false, Want::Day,
         QDate(2010, 1, 1)},
        {"1099-B blank date of sale", ftB, "Sale", 548, blank, true, Want::NoDate},
        {"1099-LTC blank date certified", ftLTC, "Certified", 689, blank, true, Want::NoDate},
        {"W-2G blank date won", ftW2G, "Box4", 548, blank, true, Want::Refused, {}, {{547, "1"}}},
        {"W-2G date won", ftW2G, "Box4", 548, "20100704", true, Want::Day, QDate(2010, 7, 4)},
        {"W-2G blank without the amounts", ftW2G, "Box4", 548, blank, false, Want::NoDate},
        {"W-2G blank of another payment year",
         ftW2G,
         "Box4",
         548,
         blank,
         true,
         Want::NoDate,
         {},
         {{2, "2011"}}},
        {"1098-C blank date of contribution", ft1098C, "Box1", 652, blank, true, Want::NoDate},
        {"1098-C blank date of sale", ft1098C, "Box4b", 723, blank, false, Want::NoDate},
        {"1098-C date of sale that is none", ft1098C, "Box4b", 723, "20101301", true,
         Want::Refused},
        {"5498 blank box 12a", ft5498, "Box12a", 562, blank, true, Want::NoDate},
        {"5498 zero date", ft5498, "Box12a", 562, "18991230", true, Want::NoDate},
        {"5498 month 13", ft5498, "Box12a", 562, "20101315", true, Want::Refused},
        {"3921 blank date of exercise", ft3921, "OptionExercised", 555, blank, true, Want::NoDate},
        // Blank, however a new return starts.
        {"3921 blank date of grant", ft3921, "OptionGranted", 547, blank, true, Want::NoDate},
        {"3921 zero date of grant", ft3921, "OptionGranted", 547, "18991230", true, Want::NoDate},
        {"3922 blank date of grant", ft3922, "OptionGranted", 547, blank, true, Want::NoDate},
        {"3922 blank date of exercise", ft3922, "OptionExercised", 555, blank, true, Want::NoDate},
        {"3922 transfer date", ft3922, "TransferDate", 571, "20101231", true, Want::Day,
         QDate(2010, 12, 31)},
        {"3922 transfer date that is none", ft3922, "TransferDate", 571, "20100230", true,
         Want::Refused},
        {"3922 blank transfer date", ft3922, "TransferDate", 571, blank, true, Want::NoDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeImport r(c.formType);
        QMap<int, QString> at = c.also;
        // The tested value is placed after the extras, so it wins if both use one position.
        at.insert(c.at, QLatin1String(c.value));
        const Outcome outcome = r.run({payee(at)}, c.amounts);
        if (c.want == Want::Refused) {
            EXPECT_EQ(outcome.record, 2);
            // The refusal names the trimmed value: eight blanks give "'' is not a valid date for
            // Acquired".
            EXPECT_EQ(outcome.refusal,
                      QStringLiteral("'%1' is not a valid date for %2")
                          .arg(QString::fromLatin1(c.value).trimmed(), QLatin1String(c.field)));
            EXPECT_EQ(r.rows(), 0);
            continue;
        }
        ASSERT_EQ(outcome.written, 1) << outcome.refusal;
        if (c.want == Want::Day)
            EXPECT_EQ(r.first(c.field).asDate(), c.day);
        else
            EXPECT_TRUE(IsNoDate(r.first(c.field)));
    }
}

// Without the payment information, or for a payment year other than this or the prior one, a
// W-2G or 1098-E return gets none of its boxes (W-2G its state alone), whatever the payee
// record holds; with them it gets every one.
TEST_F(IrsImportKindsTest, BoxValuesComeOnlyWithThePaymentInformation)
{
    // A W-2G record with amounts, the date won at 548, text boxes from 556 onward, the state at
    // 663 and state tax at 723.
    const QMap<int, QString> w2g{{55, "000000123456"}, {67, "000000002000"}, {127, "000000050000"},
                                 {547, "1"},           {548, "20100704"},    {556, "TX12345"},
                                 {571, "R7"},          {576, "C12"},         {581, "W3"},
                                 {586, "DL 1234"},     {601, "PP 987"},      {663, "OH"},
                                 {723, "000000001500"}};
    // A 1098-E record: an amount at 55 and a mark at 547.
    const QMap<int, QString> form1098E{{55, "000000045000"}, {547, "1"}};
    struct Case
    {
        const char* name;
        int formType;
        QMap<int, QString> at;
        const char* year;
        bool amounts;
        QStringList taken; // the boxes that get their values
    };
    const QStringList w2gBoxes{"Box1", "Box2",  "Box3Type", "Box4",  "Box5",  "Box6", "Box7",
                               "Box8", "Box10", "Box11",    "Box12", "Box13", "Box14"};
    const Case cases[] = {
        {"W-2G with the amounts", ftW2G, w2g, "2010", true, w2gBoxes},
        {"W-2G of the prior year", ftW2G, w2g, "2009", true, w2gBoxes},
        {"W-2G without the amounts", ftW2G, w2g, "2010", false, {"Box13"}},
        {"W-2G of another payment year", ftW2G, w2g, "2011", true, {"Box13"}},
        {"1098-E with the amounts", ft1098E, form1098E, "2010", true, {"Box1", "Box2"}},
        {"1098-E without the amounts", ft1098E, form1098E, "2010", false, {}},
        {"1098-E of another payment year", ft1098E, form1098E, "2008", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeImport r(c.formType);
        QMap<int, QString> at = c.at;
        // The payment year is set per case, so the import decides from it and from includeAmounts
        // which boxes it reads.
        at.insert(2, QLatin1String(c.year));
        const Outcome outcome = r.run({payee(at)}, c.amounts);
        ASSERT_EQ(outcome.written, 1) << outcome.refusal;
        // What the same record gives where every box is taken, and what a new return holds.
        TypeImport full(c.formType);
        QMap<int, QString> fullAt = c.at;
        fullAt.insert(2, QStringLiteral("2010"));
        ASSERT_EQ(full.run({payee(fullAt)}).written, 1);
        TypeImport none(c.formType);
        ASSERT_EQ(none.run({payee({})}, false).written, 1);
        // Every field of the type must equal full when it is a taken box, and none otherwise.
        for (const TFormField& f : r.form.fields) {
            const QByteArray field = f.field.toLatin1();
            const QString got = r.first(field.constData()).asString();
            const QString want =
                (c.taken.contains(f.field) ? full : none).first(field.constData()).asString();
            EXPECT_EQ(got, want) << f.field.toStdString();
        }
        // A taken box must differ between full and none; otherwise the comparison above could not
        // tell a read value from a default.
        for (const QString& box : c.taken) {
            const QByteArray field = box.toLatin1();
            EXPECT_NE(full.first(field.constData()).asString(),
                      none.first(field.constData()).asString())
                << box.toStdString() << " holds no value of the record";
        }
    }
}

// A second mark of a group that refuses one refuses the file; a group that only reports it
// keeps both marks. A one-character code does not read the position after it.
TEST_F(IrsImportKindsTest, ASecondMarkIsRefusedWhereTheGroupSays)
{
    {
        TypeImport r(form1099Sa(true));
        const Outcome outcome =
            r.run({payee({{545, "3X"}, {547, "1"}}), payee({{545, "1"}, {547, "1"}, {549, "1"}})});
        EXPECT_EQ(outcome.record, 3);
        EXPECT_EQ(outcome.refusal, "More than one item is checked in box 5");
        EXPECT_EQ(r.rows(), 0);

        // After a refused run the same import still works.
        ASSERT_EQ(r.run({payee({{545, "3X"}, {547, "1"}})}).written, 1);
        EXPECT_EQ(r.first("DistributionCode").asString(), "3");
        EXPECT_TRUE(r.first("Box5MSA").asBool());

        const Outcome code = r.run({payee({{545, "7"}})});
        EXPECT_EQ(code.record, 2);
        EXPECT_TRUE(code.refusal.startsWith("Distribution code \"7\" is not acceptable for box 3"))
            << code.refusal;
        // The return of the earlier accepted run stays, since only the refused file is dropped.
        EXPECT_EQ(r.rows(), 1);
    }
    // A group that only reports a second mark keeps both.
    TypeImport r(form1099Sa(false));
    ASSERT_EQ(r.run({payee({{545, "1"}, {547, "1"}, {549, "1"}})}).written, 1);
    EXPECT_TRUE(r.first("Box5MSA").asBool());
    EXPECT_TRUE(r.first("Box5Archer").asBool());
}

// The import joins the caller's transaction, whose rollback leaves nothing of the file; the
// return being filled when a record is refused does not outlive it.
TEST_F(IrsImportKindsTest, InTheCallersTransactionNothingOfARefusedFileStays)
{
    TypeImport r(form1099R());
    // The caller opens the transaction. The import neither commits it nor ends it, on success or
    // on refusal.
    r.db.startTransaction();
    ASSERT_EQ(r.run({payee({{545, "7"}})}).written, 1);
    EXPECT_TRUE(r.db.inTransaction()); // the caller commits
    const Outcome outcome = r.run({payee({{545, "1"}}), payee({{545, "7B"}})});
    EXPECT_EQ(outcome.record, 3);
    EXPECT_EQ(r.table->state(), TableState::Browse);
    r.db.rollback();
    // Re-reads the table after the rollback, which also removed the first, accepted import.
    r.table->refresh();
    EXPECT_EQ(r.rows(), 0);
}

// The defaults of a new return see the client's context, run as an import.
TEST_F(IrsImportKindsTest, NewReturnsStartInTheContextOfAnImport)
{
    TypeImport r(form1099R());
    // A flag set in the options must reach every new return's context unchanged.
    r.options.context.correctsReturns = true;
    QList<TRuleContext> seen;
    r.options.newReturn = [&](Table& row, const TRuleContext& context) {
        r.rules.insertDefaults(row, "C1", {}, false, context);
        seen << context;
    };
    ASSERT_EQ(r.run({payee({}), payee({})}).written, 2);
    ASSERT_EQ(seen.size(), 2);
    for (const TRuleContext& context : seen) {
        EXPECT_TRUE(context.importing());
        EXPECT_TRUE(context.correctsReturns);
        // The tax year comes from the payer record's 2010.
        EXPECT_EQ(context.taxYear, 2010);
    }
}

// 1099-B: the second TIN notice always; with the payment information the marks of box 2, a date
// of sale that is not blank, the CUSIP, the description, the classes, box 12 and the shares (0
// when they are no number). A date of sale that is no date refuses the file at its record.
TEST_F(IrsImportBTest, OwnPositionsWithAndWithoutThePaymentInformation)
{
    // Amounts at 67 and 115 (a signed loss) and the notice at 544, with 547 '2' for Gplc and '1'
    // for Gp. The date of sale is at 548, the CUSIP at 556, the description at 569, shares at 608,
    // classes at 616 and box 12 at 626. The second payee's shares are letters.
    const QList<QByteArray> file = {payerA("2010", "B"),
                                    payee({{67, "000000100000"},
                                           {115, "-00000002000"},
                                           {544, "2"},
                                           {547, "2"},
                                           {548, "20100315"},
                                           {556, "    912828AB1"},
                                           {569, "100 SH XYZ"},
                                           {608, "00000100"},
                                           {616, "COMMON"},
                                           {626, "1"}}),
                                    payee({{547, "1"}, {608, "ABCDEFGH"}})};
    ASSERT_EQ(run(file), 2);
    table->first();
    EXPECT_TRUE(flag("SecondTINNotice"));
    EXPECT_TRUE(flag("Gplc"));
    EXPECT_FALSE(flag("Gp"));
    EXPECT_EQ(table->fieldByName("Sale").asDate(), QDate(2010, 3, 15));
    // The CUSIP field is 13 positions with leading blanks; only the 9 characters after them are
    // kept.
    EXPECT_EQ(text("Cusip"), "912828AB1");
    EXPECT_EQ(text("Description").trimmed(), "100 SH XYZ");
    EXPECT_EQ(text("Classes").trimmed(), "COMMON");
    EXPECT_TRUE(flag("Box12"));
    EXPECT_EQ(table->fieldByName("Shares").asInteger(), 100);
    EXPECT_EQ(cents("Stocks"), 100000);
    EXPECT_EQ(cents("Profit"), -2000);
    table->next();
    EXPECT_TRUE(flag("Gp"));
    EXPECT_TRUE(IsNoDate(table->fieldByName("Sale")));
    // Shares that are no number give 0 for this type.
    EXPECT_EQ(table->fieldByName("Shares").asInteger(), 0);

    // Without the payment information only the notice comes.
    ASSERT_EQ(run(file, false), 2);
    // The second run appended two more rows, so last then prior lands on the new copy of the first
    // payee.
    table->last();
    table->prior();
    EXPECT_TRUE(flag("SecondTINNotice"));
    EXPECT_FALSE(flag("Gplc"));
    EXPECT_TRUE(IsNoDate(table->fieldByName("Sale")));
    EXPECT_EQ(text("Cusip"), "");
    EXPECT_EQ(cents("Stocks"), 0);

    // Rows already imported; a refused file must leave the count unchanged.
    const int before = rows();
    try {
        run({payerA("2010", "B"), payee({{548, "20100315"}}), payee({{548, "20101345"}})});
        FAIL() << "the thirteenth month was taken";
    } catch (const EIrsImportRefused& refused) {
        EXPECT_EQ(refused.record(), 3);
    }
    EXPECT_EQ(rows(), before);
}
