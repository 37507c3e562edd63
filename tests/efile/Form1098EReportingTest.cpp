#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"

#include <QDir>
#include <memory>

namespace {

// The payee records of 1098-E: the interest under amount code 1, the origination-fee mark at
// 547, the apartment after the street and nothing from 723 on.
class T98EReportingTest : public EfileTest
{
protected:
    T98EReportingTest()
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
        const QString code = FormTypeTableCode(ft1098E);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
    }
    ~T98EReportingTest() override { returns.reset(); }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
};

TEST_F(T98EReportingTest, PayeeRecordsByteForByte)
{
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

} // namespace
