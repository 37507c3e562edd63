// The 1098-C payee record as IRSTAX carries it: the gross proceeds and the value of the goods
// under codes 4 and 6, the vehicle, its dates and the donee's marks in the type's positions.
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <memory>

namespace {

// Fixture for the 1098-C tests: it gives the active client an address, identification and phone
// number, then opens that client's 1098-C returns table ordered by IX_DEFAULT.
class Form1098CFileTest : public EfileTest
{
protected:
    Form1098CFileTest()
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
        const QString code = FormTypeTableCode(ft1098C);
        // The returns table is named by the form's table code followed by the client Id, and must
        // exist before it can be opened.
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
    }
    ~Form1098CFileTest() override { returns.reset(); }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
    ScriptedPrompter prompts;
};

// Two returns: the first fills every box, including the amounts under codes 4 and 6. The second
// sets only the vehicle, the marks of boxes 5 and 7, and a text for 5c.
TEST_F(Form1098CFileTest, EveryBoxByteForByte)
{
    AppendReturn(*returns, "ACME", "John Smith", "smit", [](Table& t) {
        set(t, "Box1", QDate(2010, 3, 15));
        set(t, "Box2", "2004 Ford Taurus");
        set(t, "Box3", "1fafp55u54g123456");
        set(t, "Box4a", true);
        set(t, "Box4b", QDate(2010, 6, 30));
        // Money is given in cents, so 150050 is 1500.50.
        t.fieldByName("Box4c").setAsMoney(Money::fromCents(150050));
        set(t, "Box6a", true);
        t.fieldByName("Box6b").setAsMoney(Money::fromCents(2500));
        set(t, "Box6c", true);
        set(t, "Box6cDesc", "Religious service of thanks");
    });
    AppendReturn(*returns, "ACME", "Jane Doe", "doe", [](Table& t) {
        set(t, "Box1", QDate(2010, 4, 1));
        set(t, "Box2", "1999 Honda Civic");
        set(t, "Box3", "VIN-2");
        set(t, "Box5a", true);
        set(t, "Box5c", "Engine rebuilt by students");
        set(t, "Box7", true);
    });
    // The file is written into the test's folder and compared with the golden file, passing
    // ConfiguredVendorBlock to the comparison.
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(ft1098C), options);
    EXPECT_TRUE(SameAsGolden("reporting-1098c", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

} // namespace
