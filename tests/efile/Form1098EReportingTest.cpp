/*
 * Checks the payee records of 1098-E, 1098-T and W-2G byte for byte against golden files. One
 * fixture gives the active client an address and identification, then creates and opens the
 * returns table for a chosen form type. The 1098-T and W-2G fixtures reuse it by passing their own
 * type. Each test appends two returns, a domestic one and a sparse or foreign one, writes the file
 * and compares it.
 */
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"

#include <QDate>
#include <QDir>
#include <memory>

namespace {

// The payee records of the student's 1098 forms and of W-2G: 1098-E's interest under amount code 1
// and its origination-fee mark at 547; 1098-T's six amounts under codes 1 to 5 and 7 and its four
// marks at 547 to 550. The apartment follows the street; nothing is written from 723 on.
class T98EReportingTest : public EfileTest
{
protected:
    // formType selects both the returns table and its table code. It defaults to 1098-E for this
    // fixture.
    explicit T98EReportingTest(int formType = ft1098E) : formType(formType)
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
        dm->Client.post();
        QDir().mkpath(folder);
        options.folder = folder;
        options.reportingYear = "2010";
        const QString code = FormTypeTableCode(formType);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
    }
    ~T98EReportingTest() override { returns.reset(); }

    int formType;
    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
};

TEST_F(T98EReportingTest, PayeeRecordsByteForByte)
{
    // The first return has an apartment and a second street line, and 123456 cents of interest.
    // The second is foreign, with its city and country on the third street line, and only 99
    // cents.
    AppendReturn(*returns, "ACME", "John Smith", "smit", [](Table& t) {
        set(t, "Account", "loan-77");
        set(t, "Apartment", "4B");
        set(t, "Street2", "Not Filed");
        t.fieldByName("Box1").setAsMoney(Money::fromCents(123456));
        set(t, "Box2", true);
    });
    AppendReturn(*returns, "ACME", "Anne Dupont", "dupo", [](Table& t) {
        set(t, "Foreign", true);
        set(t, "Street3", "Lyon 69001 France");
        t.fieldByName("Box1").setAsMoney(Money::fromCents(99));
    });
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(ft1098E), options);
    EXPECT_TRUE(SameAsGolden("reporting-1098e", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

class T98TReportingTest : public T98EReportingTest
{
protected:
    // Same client setup and folder as the 1098-E fixture, but with the 1098-T returns table.
    T98TReportingTest() : T98EReportingTest(ft1098T) {}
};

TEST_F(T98TReportingTest, PayeeRecordsByteForByte)
{
    // One return fills five amounts plus the half-time mark and box 3. The other has only box 2
    // and the graduate and box 7 marks, so each record carries a different set of codes.
    AppendReturn(*returns, "ACME", "John Smith", "smit", [](Table& t) {
        set(t, "Account", "stu-9");
        t.fieldByName("Box1").setAsMoney(Money::fromCents(500000));
        t.fieldByName("Box4").setAsMoney(Money::fromCents(10001));
        t.fieldByName("Box5").setAsMoney(Money::fromCents(20002));
        t.fieldByName("Box6").setAsMoney(Money::fromCents(30003));
        t.fieldByName("Box10").setAsMoney(Money::fromCents(40004));
        set(t, "Halftime", true);
        set(t, "Box3", true);
    });
    AppendReturn(*returns, "ACME", "Anne Dupont", "dupo", [](Table& t) {
        t.fieldByName("Box2").setAsMoney(Money::fromCents(123456));
        set(t, "Graduate", true);
        set(t, "Box7", true);
    });
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(ft1098T), options);
    EXPECT_TRUE(SameAsGolden("reporting-1098t", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

class W2gReportingTest : public T98EReportingTest
{
protected:
    // Same client setup and folder as the 1098-E fixture, but with the W-2G returns table.
    W2gReportingTest() : T98EReportingTest(ftW2G) {}
};

// W-2G: the winnings, the tax withheld and the identical wagers under codes 1, 2 and 7, the
// wager's code and the date won from 547, the transaction's numbers and identifications, box 13
// as the special data, the state's tax at 723 and the first (else the second) identification as
// the account.
TEST_F(W2gReportingTest, PayeeRecordsByteForByte)
{
    AppendReturn(*returns, "ACME", "John Smith", "smit", [](Table& t) {
        set(t, "Apartment", "12B");
        t.fieldByName("Box1").setAsMoney(Money::fromCents(150000));
        t.fieldByName("Box2").setAsMoney(Money::fromCents(37500));
        set(t, "Box3Type", "4");
        t.fieldByName("Box3Amount").setAsMoney(Money::fromCents(500));
        t.fieldByName("Box4").setAsDate(QDate(2010, 7, 4));
        set(t, "Box5", "trx-1");
        set(t, "Box6", "r7");
        t.fieldByName("Box7").setAsMoney(Money::fromCents(2500));
        set(t, "Box8", "c9");
        set(t, "Box10", "w2");
        set(t, "Box11", "dl 1234");
        set(t, "Box12", "passport");
        set(t, "Box13", "NY");
        t.fieldByName("Box14").setAsMoney(Money::fromCents(4275));
    });
    // The second return has no box 11, so box 12 is the identification left for the account. It is
    // entered with surrounding spaces.
    AppendReturn(*returns, "ACME", "Anne Dupont", "dupo", [](Table& t) {
        t.fieldByName("Box1").setAsMoney(Money::fromCents(120000));
        set(t, "Box3Type", "7");
        t.fieldByName("Box4").setAsDate(QDate(2010, 12, 31));
        set(t, "Box12", "  id-2  ");
    });
    // The layout is looked up for the same form type the fixture opened.
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(ftW2G), options);
    EXPECT_TRUE(SameAsGolden("reporting-w2g", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

} // namespace
