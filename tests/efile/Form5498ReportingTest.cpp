/*
 * Drives the 5498, 5498-ESA and 5498-SA layouts through WriteMagFile and checks each output
 * against a golden file, then appends all three members to one IRSTAX and inspects the records.
 * The fixture marks the client as a combined federal/state filer, creates the output folder and
 * sets the reporting year. open picks one form's table and writesGolden writes it with the layout
 * of the same type, so the two must be called with matching types. Each write goes to
 * folder/IRSTAX, and the last test shows a later write adding to that file rather than starting a
 * new one.
 */
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"

#include <QDate>
#include <QDir>
#include <memory>

namespace {

// The payee records of the 5498 family: 5498's own positions and its combined federal/state
// code with the K record of its state, 5498-ESA's two amounts, 5498-SA's kinds of account.
class Form5498Reporting : public EfileTest
{
protected:
    Form5498Reporting()
    {
        dm->Client.edit();
        Table& c = dm->Client;
        set(c, "Street1", "200 Elm Street");
        set(c, "City", "Columbus");
        set(c, "State", "OH");
        set(c, "Zip", "43215");
        set(c, "ZipExt", "0001");
        set(c, "TINType", "EIN");
        set(c, "NameControl", "BRIG");
        set(c, "OfficeCode", "OF1");
        set(c, "TelephoneForQuestions", "(614) 555-0142");
        set(c, "CFSP", true);
        dm->Client.post();
        QDir().mkpath(folder);
        options.folder = folder;
        options.reportingYear = "2010";
    }
    // Releases the returns table ahead of the members declared after it.
    ~Form5498Reporting() override { returns.reset(); }

    // Replaces any table opened before, so returns always names the table the next write will
    // read.
    Table& open(int formType)
    {
        const QString code = FormTypeTableCode(formType);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
        return *returns;
    }
    // The formType given must be the one last passed to open, since the table and the layout are
    // chosen separately.
    bool writesGolden(int formType, const char* golden)
    {
        WriteMagFile(*dm, *returns, *MagLayoutOfFormType(formType), options);
        return SameAsGolden(golden, folder + "/IRSTAX", {ConfiguredVendorBlock});
    }
    // Stores an amount given in cents; 2500075 becomes 25,000.75.
    static void money(Table& t, const char* field, qint64 cents)
    {
        t.fieldByName(field).setAsMoney(Money::fromCents(cents));
    }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
};

TEST_F(Form5498Reporting, PayeeRecordsByteForByte)
{
    Table& t = open(ft5498);
    AppendReturn(t, "ACME", "John Smith", "smit", [](Table& r) {
        set(r, "Account", "ira-1");
        set(r, "Apartment", "4B");
        // Each pair names a money field and its amount in cents, giving every amount position of
        // the form a distinct value in the golden file.
        const std::pair<const char*, qint64> amounts[] = {
            {"IRA", 500000},    {"Rollover", 123456},    {"RothIRAConversion", 10000},
            {"Rechar", 5000},   {"FairMarket", 2500075}, {"LifeInsurance", 1234},
            {"SEP", 20000},     {"SIMPLE", 30000},       {"RothIRA", 40000},
            {"Box12b", 150000}, {"Box13a", 60000},       {"Box14a", 70000}};
        for (const auto& [field, cents] : amounts)
            money(r, field, cents);
        set(r, "IRAInd", true);
        set(r, "RMDInd", true);
        // A real date, so the date position of box 12a is filled rather than left blank.
        r.fieldByName("Box12a").setAsDate(QDate(2011, 4, 1));
        set(r, "Box13b", "2008");
        set(r, "Box13c", "po");
        set(r, "Box14b", "QR");
        set(r, "CFSP", "OH");
    });
    AppendReturn(t, "ACME", "Anne Dupont", "dupo", [](Table& r) {
        set(r, "Foreign", true);
        set(r, "Street3", "Lyon 69001 France");
        // 99 cents is the only amount of the second payee, so a single small value must still
        // reach its position.
        money(r, "FairMarket", 99);
        set(r, "SEPInd", true);
        set(r, "RothIRAInd", true);
        set(r, "CFSP", "OH"); // abroad: no code
    });
    EXPECT_TRUE(writesGolden(ft5498, "reporting-5498"));
}

TEST_F(Form5498Reporting, EsaPayeeRecordByteForByte)
{
    Table& t = open(ft5498ESA);
    AppendReturn(t, "ACME", "John Smith", "smit", [](Table& r) {
        set(r, "Account", "ESA-7");
        set(r, "Name2", "A Minor");
        set(r, "ZipExt", "1234");
        money(r, "Box1", 200000);
        money(r, "Box2", 35050);
    });
    EXPECT_TRUE(writesGolden(ft5498ESA, "reporting-5498-esa"));
}

TEST_F(Form5498Reporting, SaPayeeRecordsByteForByte)
{
    Table& t = open(ft5498SA);
    AppendReturn(t, "ACME", "John Smith", "smit", [](Table& r) {
        // Box n holds n hundred cents, so the five amounts are all different and each appears in
        // its own position.
        for (const auto& [field, cents] : std::initializer_list<std::pair<const char*, qint64>>{
                 {"Box1", 100}, {"Box2", 200}, {"Box3", 300}, {"Box4", 400}, {"Box5", 500}})
            money(r, field, cents);
        set(r, "Box6HSA", true);
    });
    // The second payee is filed under an EIN with its own TIN, unlike the first, which keeps the
    // defaults AppendReturn gives.
    AppendReturn(t, "ACME", "Jane Doe", "doe", [](Table& r) {
        set(r, "TINType", "EIN");
        set(r, "TIN", "121234567");
        money(r, "Box5", 1000000);
        set(r, "Box6MSA", true);
        set(r, "Box6Archer", true);
    });
    EXPECT_TRUE(writesGolden(ft5498SA, "reporting-5498-sa"));
}

// The three members appended to one file: a payer record of each type of return under one
// transmitter, and the end of transmission counting them all.
TEST_F(Form5498Reporting, TheThreeMembersAppendToOneFile)
{
    // Each type is paired with one money field it has, so every member gets one payee with an
    // amount of 1.00.
    const std::pair<int, const char*> members[] = {
        {ft5498, "IRA"}, {ft5498ESA, "Box1"}, {ft5498SA, "Box1"}};
    for (const auto& [type, amount] : members) {
        Table& t = open(type);
        AppendReturn(t, "ACME", "John Smith", "smit",
                     [field = amount](Table& r) { money(r, field, 100); });
        // Each write adds another payer block to the same IRSTAX instead of replacing what earlier
        // members wrote.
        WriteMagFile(*dm, t, *MagLayoutOfFormType(type), options);
    }
    QString kinds, types;
    const QStringList records = RecordsOf(folder + "/IRSTAX");
    for (const QString& record : records) {
        // The first character of every record is its record type, so kinds spells out the file's
        // structure.
        kinds += record.at(0);
        // Position 26 of an A record, at index 25, holds the type of return, one letter per
        // member.
        if (record.startsWith(QLatin1Char('A')))
            types += record.mid(25, 1);
    }
    // One T, then A, B and C for each of the three members, and a single F closing the
    // transmission.
    EXPECT_EQ(kinds, "TABCABCABCF");
    EXPECT_EQ(types, "LVK");
    // The F record carries the count 3 at positions 2-9 and 50-57, one for each A record in the
    // file.
    EXPECT_EQ(records.last().mid(1, 8), "00000003");
    EXPECT_EQ(records.last().mid(49, 8), "00000003");
    // The T record was written with the first member, yet it holds 3 at position 296 afterward, so
    // appending a member also updates it.
    EXPECT_EQ(records.first().mid(295, 8), "00000003");
}

} // namespace
