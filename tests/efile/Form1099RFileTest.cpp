// The 1099-R payee record as IRSTAX carries it: its codes in the layout's order, the percentage
// of a total distribution, amount A of an IRA, the taxes of both states and localities added,
// and the K records of a combined federal/state filer.
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <memory>

namespace {

// Fixture for one 1099-R table of client ACME, with CFSP set on the client so combined
// federal/state filing is on.
class Form1099RFileTest : public EfileTest
{
protected:
    // Client fields go between edit() and post(); the table is opened last, after the folder
    // exists.
    Form1099RFileTest()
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
        set(dm->Client, "CFSP", true);
        dm->Client.post();
        QDir().mkpath(folder);
        options.folder = folder;
        options.reportingYear = "2010";
        const QString code = FormTypeTableCode(ftR);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
    }
    ~Form1099RFileTest() override { returns.reset(); }

    // Sets each named money field from a cents value; every name must exist in the 1099-R table.
    static void amounts(Table& t, std::initializer_list<std::pair<const char*, qint64>> cents)
    {
        for (const auto& [field, value] : cents)
            t.fieldByName(QLatin1String(field)).setAsMoney(Money::fromCents(value));
    }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
    ScriptedPrompter prompts;
};

TEST_F(Form1099RFileTest, EveryBoxByteForByte)
{
    // The first return sets every box: two distribution codes in one field, the IRA/SEP mark, a
    // total distribution with 25 and 10 percent shares, a Roth year and two states. Its state
    // taxes of 325 and 100 cents add to 425 ($4.25), and its local taxes of 50 and 25 add to 75.
    AppendReturn(*returns, "ACME", "John Smith", "john", [](Table& t) {
        // Gross is 100001 cents, $1,000.01, so a lost cent changes the output.
        amounts(t, {{"Gross", 100001},
                    {"Taxable", 80000},
                    {"Capital", 5000},
                    {"Federal", 10000},
                    {"Employee", 2500},
                    {"NetUnreal", 3000},
                    {"Other", 4000},
                    {"TotalEmployee", 6000},
                    {"State1Tax", 325},
                    {"State2Tax", 100},
                    {"Local1Tax", 50},
                    {"Local2Tax", 25},
                    // The distributions of the states and localities are not filed.
                    {"State1Dist", 70000},
                    {"Local1Dist", 60000}});
        set(t, "DistCode", "A7");
        set(t, "IRASEP", true);
        set(t, "TotalDist", true);
        set(t, "YourPct", 25);
        set(t, "OtherPct", 10);
        set(t, "RothDate", "2008");
        set(t, "State1", "OH");
        set(t, "State2", "IN");
        set(t, "CFSP", "OH");
    });
    // The second payee has distribution code 4G, a taxable amount not determined, a 100 percent
    // share and IN as its CFSP state. The combined filer's returns therefore span two states, OH
    // and IN.
    AppendReturn(*returns, "ACME", "Ann Adams", "ann", [](Table& t) {
        amounts(t, {{"Gross", 50000}, {"Federal", 1500}});
        set(t, "DistCode", "4G");
        set(t, "TaxableNotDetermined", true);
        set(t, "YourPct", 100);
        set(t, "CFSP", "IN");
    });
    // Writes both returns with the 1099-R layout into folder/IRSTAX.
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(ftR), options);
    EXPECT_TRUE(SameAsGolden("reporting-every-r-box", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

} // namespace
