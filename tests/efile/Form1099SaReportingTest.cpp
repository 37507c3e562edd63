/*
 * Writes a 1099-SA file for two payees and compares the resulting IRSTAX with the stored golden
 * text, ignoring the configured vendor block. The first payee is domestic, with an HSA, gross and
 * earnings amounts and code 1. The second is foreign, with a box 4 amount, code 4 and both Archer
 * and MSA marks. The fixture posts the client address, makes the output folder and opens the
 * payer's 1099-SA table, so appendBoth and the test only add rows and write them.
 */
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"

#include <QDir>
#include <memory>

namespace {

// The payee records of 1099-SA: the distribution code and the three account types in the
// type's own positions, twenty-four zeros of state and local tax.
class SaReportingTest : public EfileTest
{
protected:
    SaReportingTest()
    {
        // The client row is put in edit before any field is set and posted after, so the payer
        // fields are stored before the writer reads them.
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
        const QString code = FormTypeTableCode(ftSA);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        // The table name joins the form's table code with the payer code ACME, the same pair
        // EnsureFormTable was just given.
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
    }
    // The returns table is released in the body, ahead of the members declared after it, which the
    // compiler would otherwise destroy first.
    ~SaReportingTest() override { returns.reset(); }

    void appendBoth()
    {
        AppendReturn(*returns, "ACME", "John Smith", "smit", [](Table& t) {
            set(t, "Account", "hsa-7");
            // 1250075 cents is 12,500.75; fromCents gives the amount without parsing any text.
            t.fieldByName("Box1").setAsMoney(Money::fromCents(1250075));
            t.fieldByName("Box2").setAsMoney(Money::fromCents(1200));
            set(t, "DistributionCode", "1");
            set(t, "Box5HSA", true);
        });
        AppendReturn(*returns, "ACME", "Anne Dupont", "dupo", [](Table& t) {
            set(t, "Foreign", true);
            set(t, "Street3", "Lyon 69001 France");
            // Box 4 is given in whole dollars, so 5000 here is 500000 cents.
            t.fieldByName("Box4").setAsMoney(Money::fromDollars(5000));
            set(t, "DistributionCode", "4");
            set(t, "Box5Archer", true);
            set(t, "Box5MSA", true);
        });
    }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
};

TEST_F(SaReportingTest, PayeeRecordsByteForByte)
{
    appendBoth();
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(ftSA), options);
    EXPECT_TRUE(SameAsGolden("reporting-1099sa", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

} // namespace
