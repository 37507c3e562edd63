// The 1099-DIV payee record as IRSTAX carries it: the twelve amounts under their own codes, the
// second TIN notice and the foreign country in the type's own positions, and the payee's state
// of the combined federal/state program with its K record.
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"

#include <QDir>
#include <memory>

namespace {

// Fixture for one 1099-DIV table of client ACME, opened in the constructor so each test appends
// straight into returns.
class Form1099DivFileTest : public EfileTest
{
protected:
    Form1099DivFileTest()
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
        // Posted with CFSP set, marking the client a combined federal/state filer; the K record in
        // the golden file depends on it.
        dm->Client.post();
        QDir().mkpath(folder);
        options.folder = folder;
        options.reportingYear = "2010";
        const QString code = FormTypeTableCode(ftDIV);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
    }
    // Closes the table before the other members and the base fixture are torn down.
    ~Form1099DivFileTest() override { returns.reset(); }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
};

TEST_F(Form1099DivFileTest, EveryBoxByteForByte)
{
    // The return's CFSP names OH as the payee's state in the combined program.
    AppendReturn(*returns, "ACME", "John Smith", "smit", [](Table& t) {
        set(t, "Account", "div-7");
        // Every amount differs from the others, so an amount written under the wrong code changes
        // the compared bytes; 123456 cents is $1,234.56.
        const std::pair<const char*, qint64> amounts[] = {
            {"Ordinary", 123456},  {"QualifiedDividends", 100000},
            {"Capital", 50025},    {"S1250", 10000},
            {"S1202", 5000},       {"Collectibles", 2500},
            {"Nondividend", 7575}, {"Federal", 28000},
            {"Investment", 1234},  {"ForeignTax", 987},
            {"Cash", 30000},       {"NonCash", 40000}};
        for (const auto& [field, cents] : amounts)
            t.fieldByName(QLatin1String(field)).setAsMoney(Money::fromCents(cents));
        set(t, "SecondTINNotice", true);
        set(t, "ForeignCountry", "Canada");
        set(t, "CFSP", "OH");
    });
    // Writes folder/IRSTAX, the file SameAsGolden then reads.
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(ftDIV), options);
    EXPECT_TRUE(
        SameAsGolden("reporting-every-div-box", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

} // namespace
