// The 1098 payee record as IRSTAX carries it: boxes 1 to 4 under their codes, nothing of the
// cooperative's apportioned amounts, and the street without the apartment for a client that
// leaves it off.
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <memory>

namespace {

// Fixture for the 1098 tests: it gives the active client an address and identification, sets
// T98SuppressApartment so the apartment is left off the street, and opens the client's 1098
// returns table ordered by IX_DEFAULT.
class Form1098FileTest : public EfileTest
{
protected:
    Form1098FileTest()
    {
        dm->Client.edit();
        set(dm->Client, "Street1", "200 Elm Street");
        set(dm->Client, "City", "Columbus");
        set(dm->Client, "State", "OH");
        set(dm->Client, "Zip", "43215");
        set(dm->Client, "ZipExt", "0001");
        set(dm->Client, "TINType", "EIN");
        set(dm->Client, "NameControl", "BRIG");
        set(dm->Client, "OfficeCode", "OF1");
        set(dm->Client, "TelephoneForQuestions", "(614) 555-0142");
        set(dm->Client, "T98SuppressApartment", true);
        dm->Client.post();
        QDir().mkpath(folder);
        options.folder = folder;
        options.reportingYear = "2010";
        const QString code = FormTypeTableCode(ft1098);
        // The returns table is named by the form's table code followed by the client Id, and must
        // exist before it can be opened.
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
    }
    ~Form1098FileTest() override { returns.reset(); }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
    ScriptedPrompter prompts;
};

TEST_F(Form1098FileTest, EveryBoxByteForByte)
{
    // The first return fills the four filed amounts, and also the cooperative's amounts, shares
    // and description, which the file must leave out. Its apartment 4B is set but suppressed by
    // the client setting.
    AppendReturn(*returns, "ACME", "John Smith", "smit", [](Table& t) {
        set(t, "Account", "loan-1");
        set(t, "Apartment", "4B");
        // Values are cents: 500000 is 5000.00 of interest.
        const std::pair<const char*, qint64> amounts[] = {
            {"Interest", 500000},
            {"PointsPaid", 12345},
            {"Refund", 2500},
            {"Insurance", 60000},
            // The cooperative's apportioned amounts are the payer's information, not filed.
            {"RETax", 100000},
            {"Amortization", 25000},
            {"CapitalReserve", 5000}};
        for (const auto& [field, value] : amounts)
            t.fieldByName(QLatin1String(field)).setAsMoney(Money::fromCents(value));
        set(t, "TotalShares", 50.0);
        set(t, "Desc1", "UNIT 4B");
    });
    // The second return is foreign, with only 100 cents of interest and its city and country on
    // the third street line.
    AppendReturn(*returns, "ACME", "Anne Dupont", "dupo", [](Table& t) {
        set(t, "Foreign", true);
        set(t, "Street3", "Lyon 69001 France");
        t.fieldByName("Interest").setAsMoney(Money::fromCents(100));
    });
    // The file is written with the 1098 layout and compared with the golden file, passing
    // ConfiguredVendorBlock to the comparison.
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(ft1098), options);
    EXPECT_TRUE(SameAsGolden("reporting-1098", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

} // namespace
