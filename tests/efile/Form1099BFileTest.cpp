// The 1099-B payee record as IRSTAX carries it: the amounts under their own codes with their
// signs (a loss is filed as one), the gross-proceeds indicator, the date of sale, the CUSIP
// number, the description, the shares and their classes in the type's own positions.
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"

#include <QDate>
#include <QDir>
#include <memory>

namespace Form1099BFileTests {

class Form1099BFileTest : public EfileTest
{
protected:
    Form1099BFileTest()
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
        QDir().mkpath(folder);
        options.folder = folder;
        options.reportingYear = "2010";
        const QString code = FormTypeTableCode(ftB);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
    }
    ~Form1099BFileTest() override { returns.reset(); }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
};

TEST_F(Form1099BFileTest, EveryBoxByteForByte)
{
    AppendReturn(*returns, "ACME", "John Smith", "smit", [](Table& t) {
        set(t, "Account", "brk-3");
        const std::pair<const char*, qint64> amounts[] = {
            {"Stocks", 250000},  {"Bartering", 30000},      {"Federal", 7500},
            {"Profit", -123456}, {"UnrealLastYear", 10000}, {"UnrealThisYear", -5025},
            {"Aggregate", 99999}};
        for (const auto& [field, cents] : amounts)
            t.fieldByName(QLatin1String(field)).setAsMoney(Money::fromCents(cents));
        set(t, "SecondTINNotice", true);
        // Both marks, as an import may bring them: the second is filed.
        set(t, "Gp", true);
        set(t, "Gplc", true);
        t.fieldByName("Sale").setAsDate(QDate(2010, 3, 15));
        set(t, "Cusip", "912828AB1");
        set(t, "Description", "100 SH XYZ CORP");
        set(t, "Shares", 100);
        set(t, "Classes", "COMMON");
        set(t, "Box12", true);
        // The corporation's name is the copies' alone.
        set(t, "CorporateLine1", "XYZ CORP");
    });
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(ftB), options);
    EXPECT_TRUE(SameAsGolden("reporting-every-b-box", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

} // namespace Form1099BFileTests
