/*
 * Checks the IRSTAX file written for one 1099-INT return against the reporting-every-int-box
 * golden file. The fixture posts the client's filer fields and opens the ACME 1099-INT table. The
 * test then sets every amount, the second TIN notice, the foreign country and the CUSIP on one
 * return and writes the table with the type's layout.
 */
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <memory>

namespace {

// The payee record of 1099-INT, with the fields past the amounts that are its own.
class Form1099IntPayeeRecordTest : public EfileTest
{
protected:
    Form1099IntPayeeRecordTest()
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
        dm->Client.post();
        // The table is opened before the folder exists; the folder only has to be there when
        // WriteMagFile writes IRSTAX.
        const QString code = FormTypeTableCode(ftINT);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
        QDir().mkpath(folder);
        options.folder = folder;
        options.reportingYear = "2010";
    }
    ~Form1099IntPayeeRecordTest() override { returns.reset(); }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
    ScriptedPrompter prompts;
};

TEST_F(Form1099IntPayeeRecordTest, EveryBoxByteForByte)
{
    // The name control is given as "SMIT" in capitals, where the other tests pass it in lower
    // case.
    AppendReturn(*returns, "ACME", "John Smith", "SMIT", [](Table& t) {
        set(t, "Account", "sav-0042");
        set(t, "SecondTINNotice", true);
        set(t, "ForeignCountry", "Canada");
        set(t, "CUSIP", "912828ab1");
        // Field names and cents are paired in a local struct. Each value differs, so an amount
        // under a swapped code changes the output; 123456 cents is $1,234.56.
        const struct
        {
            const char* field;
            qint64 cents;
        } amounts[] = {{"InterestIncome", 123456}, {"Early", 1000},
                       {"InterestOnBonds", 25075}, {"Federal", 2800},
                       {"Investment", 310},        {"ForeignTax", 1234},
                       {"TaxExempt", 50000},       {"PrivateActivity", 7525}};
        for (const auto& amount : amounts)
            t.fieldByName(QLatin1String(amount.field)).setAsMoney(Money::fromCents(amount.cents));
    });
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(ftINT), options);
    EXPECT_TRUE(
        SameAsGolden("reporting-every-int-box", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

} // namespace
