/*
 * Checks the IRSTAX file written for two 1099-LTC returns against the reporting-ltc golden file.
 * The fixture posts the client's filer fields, creates the folder and opens the ACME 1099-LTC
 * table. The test fills one domestic payee whose insured has two name lines and a domestic
 * address. It then adds one foreign payee whose insured has a foreign street line, and writes the
 * table with the type's layout.
 */
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"

#include <QDate>
#include <QDir>
#include <memory>

namespace {

// The payee records of 1099-LTC: the insured's block, the type of payment and the status of
// illness in the type's own positions, the insured's address following the payee's foreign
// flag.
class LtcReportingTest : public EfileTest
{
protected:
    // Client fields go between edit() and post(); the table is opened last, for the test to append
    // into.
    LtcReportingTest()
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
        const QString code = FormTypeTableCode(ftLTC);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
    }
    ~LtcReportingTest() override { returns.reset(); }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
};

// The two returns take opposite choices throughout. One is per diem, chronic with a certification
// date and qualified; the other is reimbursed and terminal. One payee is domestic and one foreign.
TEST_F(LtcReportingTest, PayeeRecordsByteForByte)
{
    AppendReturn(*returns, "ACME", "John Smith", "smit", [](Table& t) {
        set(t, "Account", "pol-77");
        // 1250075 cents is $12,500.75 and Box2's 40000 is $400.00.
        t.fieldByName("Box1").setAsMoney(Money::fromCents(1250075));
        t.fieldByName("Box2").setAsMoney(Money::fromCents(40000));
        set(t, "PerDiem", true);
        set(t, "InsTIN", "444556666");
        set(t, "InsName1", "Mary Smith");
        set(t, "InsName2", "c/o Care Home");
        set(t, "InsStreet", "8 Lake St");
        set(t, "InsStreet2", "Room 4");
        set(t, "InsCity", "Toledo");
        set(t, "InsState", "OH");
        set(t, "InsZip", "436041234");
        set(t, "Chronic", true);
        t.fieldByName("Certified").setAsDate(QDate(2010, 3, 15));
        set(t, "Qualified", true);
    });
    // The payee is marked foreign and the insured gets both a third street line and a city. The
    // golden file therefore shows which of them the foreign flag lets into the insured's address.
    AppendReturn(*returns, "ACME", "Anne Dupont", "dupo", [](Table& t) {
        set(t, "Foreign", true);
        set(t, "Street3", "Lyon 69001 France");
        // 99 cents, an amount under one dollar, with no Box1.
        t.fieldByName("Box2").setAsMoney(Money::fromCents(99));
        set(t, "Reimbursed", true);
        set(t, "InsTIN", "777889999");
        set(t, "InsName1", "Paul Dupont");
        set(t, "InsStreet", "4 rue du Lac");
        set(t, "InsStreet3", "Lyon 69002 France");
        set(t, "InsCity", "Ignored");
        set(t, "Terminal", true);
    });
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(ftLTC), options);
    EXPECT_TRUE(SameAsGolden("reporting-ltc", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

} // namespace
