/*
 * Writes IRS electronic files of forms 3921 and 3922 for employer ACME and compares each whole
 * file with a golden copy. The fixture fills the client record with address, TIN type, name
 * control, office code and phone, creates the output folder and sets the reporting year to 2010.
 * Each test opens the form's ACME table through open(), appends payee returns with AppendReturn,
 * has WriteMagFile write the form's layout into the folder, and hands the resulting IRSTAX file to
 * SameAsGolden.
 */
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"

#include <QDate>
#include <QDir>
#include <memory>

namespace {

// The payee records of 3921 and 3922: the dates as YYYYMMDD (blank for none), the shares as
// their shortest decimal text zero-filled to eight places, 3921's corporation lines joined.
class StockReportingTest : public EfileTest
{
protected:
    StockReportingTest()
    {
        // The client row is put in edit mode before set() and posted after, so the values are
        // stored before any file is written.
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
    }
    // The form table is released first in teardown, ahead of the other members and the base
    // fixture.
    ~StockReportingTest() override { returns.reset(); }

    // Creates the form's ACME table in the current year if needed and keeps it open in returns; a
    // second call replaces it, so a reference from an earlier call must not be used after.
    Table& open(int formType)
    {
        const QString code = FormTypeTableCode(formType);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
        return *returns;
    }
    static void date(Table& t, const char* field, QDate value)
    {
        t.fieldByName(QLatin1String(field)).setAsDate(value);
    }
    // Amounts are given in cents, so 1050 stands for 10.50.
    static void money(Table& t, const char* field, qint64 cents)
    {
        t.fieldByName(QLatin1String(field)).setAsMoney(Money::fromCents(cents));
    }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
};

TEST_F(StockReportingTest, Form3921PayeeRecordsByteForByte)
{
    Table& t = open(ft3921);
    AppendReturn(t, "ACME", "John Smith", "smit", [](Table& r) {
        set(r, "Account", "iso-1");
        date(r, "OptionGranted", QDate(2008, 3, 1));
        date(r, "OptionExercised", QDate(2010, 6, 15));
        money(r, "SharePrice", 1050);
        money(r, "FMV", 4275);
        r.fieldByName("SharesTransferred").setAsFloat(100);
        set(r, "Other1", "Acme Holdings Inc");
        set(r, "Other3", "1 Main St");
    });
    // Anne has no exercise date and no corporation lines, so her record covers the blank date and
    // an empty join, and 12.5 shares cover a fractional share text.
    AppendReturn(t, "ACME", "Anne Dupont", "dupo", [](Table& r) {
        set(r, "Foreign", true);
        set(r, "Street3", "Lyon 69001 France");
        date(r, "OptionGranted", QDate(2009, 1, 1));
        money(r, "SharePrice", 99);
        r.fieldByName("SharesTransferred").setAsFloat(12.5);
    });
    WriteMagFile(*dm, t, *MagLayoutOfFormType(ft3921), options);
    EXPECT_TRUE(SameAsGolden("reporting-3921", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

TEST_F(StockReportingTest, Form3922PayeeRecordsByteForByte)
{
    Table& t = open(ft3922);
    AppendReturn(t, "ACME", "John Smith", "smit", [](Table& r) {
        set(r, "Account", "espp-9");
        date(r, "OptionGranted", QDate(2010, 1, 1));
        date(r, "OptionExercised", QDate(2010, 6, 30));
        date(r, "TransferDate", QDate(2010, 7, 15));
        money(r, "FMVG", 2000);
        money(r, "FMVE", 2500);
        money(r, "SharePrice", 1700);
        money(r, "SharePriceDetermined", 1600);
        r.fieldByName("SharesTransferred").setAsFloat(150.25);
    });
    // Bob has only a grant date, no account and whole shares, against John's three dates and
    // 150.25 shares.
    AppendReturn(t, "ACME", "Bob Brown", "brow", [](Table& r) {
        date(r, "OptionGranted", QDate(2010, 1, 1));
        money(r, "FMVG", 1000);
        money(r, "FMVE", 1100);
        money(r, "SharePrice", 850);
        r.fieldByName("SharesTransferred").setAsFloat(10);
    });
    WriteMagFile(*dm, t, *MagLayoutOfFormType(ft3922), options);
    EXPECT_TRUE(SameAsGolden("reporting-3922", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

} // namespace
