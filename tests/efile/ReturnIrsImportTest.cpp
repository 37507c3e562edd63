#include "efile/ReturnIrsImport.h"

#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QDate>
#include <memory>

namespace {

const QString kTin = QStringLiteral("987654321");

// A record of blanks with the given texts at their 1-based positions, up to 748: the file adds
// the CR LF of 749 and 750.
QByteArray record(char type, const QMap<int, QString>& at)
{
    QByteArray bytes(748, ' ');
    bytes[0] = type;
    for (auto it = at.begin(); it != at.end(); ++it)
        bytes.replace(it.key() - 1, it.value().size(), it.value().toLatin1());
    return bytes;
}

QByteArray payer(const QString& year, const QString& code, const QString& tin = kTin,
                 int codeAt = 26)
{
    return record('A', {{2, year}, {12, tin}, {codeAt, code}});
}

QByteArray payee(const QMap<int, QString>& at)
{
    QMap<int, QString> fields = at;
    if (!fields.contains(2))
        fields.insert(2, "2010");
    return record('B', fields);
}

class IrsImportTest : public QyTest
{
protected:
    explicit IrsImportTest(int formType = ftMISC)
        : form(*FormDescriptorOf(formType)), reader(form), rules(form)
    {
        db.openInMemory();
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(QStringLiteral("C1")));
        table = std::make_unique<Table>(db, form.tableCode + QStringLiteral("C1"));
        table->setIndexName("IX_DEFAULT");
        table->open();
    }
    ~IrsImportTest() override { table->cancel(); }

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
        o.stateOfProgramCode = [](const QString& code) {
            return code == "39" ? QStringLiteral("OH") : QString();
        };
        o.newReturn = [this](Table& row) { rules.insertDefaults(row, "C1", {}, false); };
        return o;
    }
    int run(const QList<QByteArray>& records, bool amounts = true)
    {
        return reader.import(file(records), *table, options(amounts));
    }
    int rows()
    {
        Query q(db);
        q.prepare("SELECT COUNT(*) FROM " + table->tableName());
        q.exec();
        return q.next() ? q.value(0).toInt() : -1;
    }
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

} // namespace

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

TEST_F(IrsImportTest, PayerRecordsDecideWhichPayeesAreTaken)
{
    struct Case
    {
        const char* name;
        QList<QByteArray> records;
        int payers, payees;
    };
    const QByteArray b = payee({{248, "NAME"}});
    const Case cases[] = {
        {"2010 code at 26", {payer("2010", "A"), b, b}, 1, 2},
        {"2010 code at 27", {payer("2010", "A", kTin, 27), b}, 1, 1},
        {"2009 code at 27", {payer("2009", "A", kTin, 27), b}, 1, 1},
        {"2009 code at 26 never", {payer("2009", "A"), b}, 0, 0},
        {"2008 never", {payer("2008", "A", kTin, 27), b}, 0, 0},
        {"2011 never", {payer("2011", "A"), b}, 0, 0},
        {"other type", {payer("2010", "6"), b}, 0, 0},
        {"other client", {payer("2010", "A", "111111111"), b}, 0, 0},
        {"before the first payer", {b, payer("2010", "A")}, 1, 0},
        {"a later non-matching payer ends the block",
         {payer("2010", "A"), b, payer("2010", "A", "111111111"), b, b},
         1,
         1},
        {"T, C and F records are skipped",
         {record('T', {}), payer("2010", "A"), record('C', {}), b, record('F', {})},
         1,
         1},
        {"short records are skipped", {payer("2010", "A"), "B2010   x", b}, 1, 1},
    };
    for (const Case& c : cases) {
        const TIrsImportScan scan = reader.scan(file(c.records), options());
        EXPECT_EQ(scan.payers, c.payers) << c.name;
        EXPECT_EQ(scan.payees, c.payees) << c.name;
    }
}

TEST_F(IrsImportTest, PayeeBlockAndMiscBoxes)
{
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
    const QByteArray foreign = payee({{11, "2"},
                                      {12, "         "},
                                      {247, "1"},
                                      {248, "Anne Dupont"},
                                      {368, "4 rue du Lac"},
                                      {448, "Lyon 69001 France"},
                                      {488, "ZZ"},
                                      {747, "77"}});
    EXPECT_EQ(run({payer("2010", "A"), domestic, foreign}), 2);
    EXPECT_EQ(rows(), 2);

    table->first();
    EXPECT_EQ(text("TINType"), "EIN");
    EXPECT_EQ(text("TIN"), "123456789");
    EXPECT_EQ(text("NameControl"), "SMIT");
    EXPECT_EQ(text("Name1"), "John Smith");
    EXPECT_EQ(text("Name2"), "DBA Smith Co");
    EXPECT_EQ(text("Street"), "1 Elm St Apt 4");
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
    EXPECT_EQ(cents("Royalties"), -100);
    EXPECT_EQ(cents("Other"), 0); // not a number
    EXPECT_EQ(cents("Federal"), 0);

    table->next();
    EXPECT_TRUE(flag("Foreign"));
    EXPECT_EQ(text("TINType"), "N/A");
    EXPECT_EQ(text("TIN").trimmed(), "");
    EXPECT_EQ(text("Street3"), "Lyon 69001 France");
    EXPECT_EQ(text("City"), "");
    EXPECT_EQ(text("State"), "");
    EXPECT_EQ(text("CFSP"), ""); // no state has program code 77
    EXPECT_FALSE(flag("SecondTINNotice"));
}

TEST_F(IrsImportTest, WithoutAmountsTheNamesComeAlone)
{
    run({payer("2010", "A"), payee({{11, " "},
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

TEST_F(IrsImportHTest, AmountsOnlyForThisOrThePriorPaymentYear)
{
    run({payer("2010", "J"),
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
        run({payer("2010", "J"), payee({{547, "07"}}), payee({{547, "  "}})});
        FAIL() << "the blank month count was taken";
    } catch (const EIrsImportRefused& refused) {
        EXPECT_EQ(refused.record(), 3);
        EXPECT_TRUE(refused.message().contains("Months"));
    }
    EXPECT_EQ(rows(), 0);
    // Without amounts the count is not read, and the file imports.
    EXPECT_EQ(run({payer("2010", "J"), payee({{547, "07"}}), payee({{547, "  "}})}, false), 2);
}

TEST_F(IrsImportLtcTest, InsuredBlockDatesAndFlags)
{
    run({payer("2010", "T"),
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
    EXPECT_EQ(text("InsStreet3"), "Lyon 69002 France");
    EXPECT_EQ(text("InsCity"), "");
    EXPECT_TRUE(flag("Terminal"));
    EXPECT_TRUE(table->fieldByName("Certified").isNull());

    EXPECT_THROW(run({payer("2010", "T"), payee({{689, "20100230"}})}), EIrsImportRefused);
    EXPECT_EQ(rows(), 2);
}

TEST_F(IrsImportGTest, StateTaxCarriesTheCfspState)
{
    run({payer("2010", "F"), payee({{547, "1"}, {548, "2009"}, {723, "000000000700"}, {747, "39"}}),
         payee({{2, "2011"}, {55, "000000000100"}, {747, "39"}})});
    table->first();
    EXPECT_TRUE(flag("Box8"));
    EXPECT_EQ(text("Box3"), "2009");
    EXPECT_EQ(cents("State1IncomeTax"), 700);
    EXPECT_EQ(text("State1"), "OH");
    table->next();
    EXPECT_EQ(cents("Box1"), 0); // payment year 2011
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
        // A type without the import yet: neither the in-range percentage nor the summed taxes
        // nor amount A, which repeats box 1, are read.
        {ftR,
         13,
         {at(R::Text, 545, 546, "DistCode"), at(R::Amount, 55, 66, "Gross", W::WithAmountsInYear)}},
        {ftW2, 0, {}},
    };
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
            if (want.rule == R::Flag)
                EXPECT_EQ(found->mark, want.mark) << want.field.toStdString();
        }
    }
}
