// The 1099-G payee record as IRSTAX carries it: the amounts of the form's own codes, the trade
// or business mark and the year of the refund in the type's own positions.
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <memory>

namespace {

// Shortens Money::fromCents for the amount table below; values are cents, so 505 is $5.05.
Money cents(qint64 value)
{
    return Money::fromCents(value);
}

// Fixture for one 1099-G table of client ACME, opened in the constructor so the test appends
// straight into returns.
class Form1099GFileTest : public EfileTest
{
protected:
    Form1099GFileTest()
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
        // Posted before any file is written, so the filer fields set above are what WriteMagFile
        // reads from the client.
        dm->Client.post();
        QDir().mkpath(folder);
        options.folder = folder;
        options.reportingYear = "2010";
        const QString code = FormTypeTableCode(ftG);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
    }
    // Closes the table before the other members and the base fixture are torn down.
    ~Form1099GFileTest() override { returns.reset(); }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
    ScriptedPrompter prompts;
};

TEST_F(Form1099GFileTest, EveryBoxByteForByte)
{
    AppendReturn(*returns, "ACME", "John Smith", "smit", [](Table& t) {
        set(t, "Account", "acct-9");
        // Box3 is missing here because it holds a year, and Box8 is a flag; both are set below.
        // Box1's 100001 cents is $1,000.01, so a dropped cent would show in the byte comparison.
        const std::pair<const char*, qint64> amounts[] = {
            {"Box1", 100001},
            {"Box2", 25050},
            {"Box4", 10000},
            {"Box5", 505},
            {"Box6", 606},
            {"Box7", 707},
            {"Box9", 909},
            // Neither the filer's own box nor the state tax is a payment amount.
            {"BlankBox", 1250},
            {"State1IncomeTax", 325}};
        // Each name passes through QLatin1String to fieldByName, and each value through the cents
        // helper.
        for (const auto& [field, value] : amounts)
            t.fieldByName(QLatin1String(field)).setAsMoney(cents(value));
        set(t, "Box3", "2008");
        set(t, "Box8", true);
        set(t, "State1", "OH");
    });
    // Writes the single return with the 1099-G layout into folder/IRSTAX.
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(ftG), options);
    EXPECT_TRUE(SameAsGolden("reporting-every-g-box", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

} // namespace
