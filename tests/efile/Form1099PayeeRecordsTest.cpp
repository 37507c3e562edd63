/*
 * Runs one parameterized byte-for-byte test over the four cases in kCases. Each case holds its
 * client CFSP setting, two return setters and a golden file name. The fixture posts the client
 * with the case's CFSP flag and opens the case's ACME table. The test appends one return per
 * setter, the first for John Smith and the second for Anne Dupont. It then writes the table with
 * the type's layout and compares it with the golden file.
 */
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/FormTypeTable.h"
#include "efile/IrsElectronicReporting.h"

#include <QDate>
#include <QDir>
#include <memory>
#include <vector>

namespace {

// The payee records of the types whose own positions follow the amounts, byte for byte against
// hand-composed files: a domestic payee with every box, then one abroad.
struct PayeeCase
{
    const char* name;
    // Picks both the table and the layout.
    int formType;
    // Posted on the client before any return is appended; the cases that set it also give their
    // returns a CFSP state.
    bool combinedFiler; // the client's CFSP
    // One setter per return, applied in order; there can be at most two, since the test has names
    // for only two payees.
    std::vector<Setter> returns;
    const char* golden;
};

// Lets Google Test print a failing parameter by its name instead of its raw bytes.
void PrintTo(const PayeeCase& c, std::ostream* out)
{
    *out << c.name;
}

// field must name a money field of the current form's table; cents are hundredths, so 2550 is
// $25.50.
void amount(Table& t, const char* field, qint64 cents)
{
    t.fieldByName(QLatin1String(field)).setAsMoney(Money::fromCents(cents));
}

// Every case's second return goes through here, so each type is also written for a foreign payee.
void abroad(Table& t)
{
    set(t, "Foreign", true);
    set(t, "Street3", "Lyon 69001 France");
}

const PayeeCase kCases[] = {
    {"OriginalIssueDiscount",
     ftOID,
     true,
     {[](Table& t) {
          set(t, "Account", "oid-7");
          set(t, "SecondTINNotice", true);
          set(t, "CFSP", "OH");
          set(t, "Description1", " 5% Treasury note ");
          set(t, "Description2", "due 2015");
          // Six distinct amounts. The description lines set just above carry leading and trailing
          // blanks, so the golden file also fixes how such blanks are written.
          amount(t, "Original", 100000);
          amount(t, "Other", 2550);
          amount(t, "Early", 500);
          amount(t, "Federal", 2800);
          amount(t, "OriginalUS", 30000);
          amount(t, "Investment", 125);
      },
      [](Table& t) {
          abroad(t);
          set(t, "CFSP", "OH");
          set(t, "Description1", "Zero coupon bond");
          amount(t, "Original", 5000);
      }},
     "reporting-oid"},
    {"RealEstateProceeds",
     ftS,
     false,
     {[](Table& t) {
          set(t, "Account", "esc-9");
          t.fieldByName("Closing").setAsDate(QDate(2010, 6, 15));
          set(t, "Receive", true);
          set(t, "Description1", "12 Oak Ave");
          set(t, "Description2", "Akron OH 44308");
          set(t, "Description3", " Lot 7 ");
          // 25000000 cents is $250,000.00, an eight-digit value, next to a tax of 123456
          // ($1,234.56).
          amount(t, "Gross", 25000000);
          amount(t, "Tax", 123456);
      },
      [](Table& t) {
          abroad(t);
          t.fieldByName("Closing").setAsDate(QDate(2010, 1, 4));
          set(t, "Description1", "4 rue du Lac Lyon");
          amount(t, "Gross", 9900000);
      }},
     "reporting-s"},
    {"EducationProgramPayments",
     ftQ,
     false,
     {[](Table& t) {
          set(t, "Account", "esa-3");
          amount(t, "Box1", 500000);
          // A negative Box2; Box3's 501234 equals Box1's 500000 minus Box2's -1234.
          amount(t, "Box2", -1234);
          amount(t, "Box3", 501234);
          set(t, "Box4", true);
          set(t, "Box5S", true);
          set(t, "Box6", true);
          amount(t, "FMV", 200000);
          set(t, "DistCode", "3");
      },
      [](Table& t) {
          abroad(t);
          amount(t, "Box1", 10000);
          set(t, "Box5C", true);
      }},
     "reporting-q"},
    {"CooperativeDistributions",
     ftPATR,
     true,
     {[](Table& t) {
          set(t, "Account", "coop-1");
          set(t, "SecondTINNotice", true);
          set(t, "CFSP", "IN");
          set(t, "Box10Type", "Small producer");
          // boxes and cents are parallel arrays, so boxes[i] gets cents[i]; Federal, for example,
          // gets 4000 ($40.00). The loop bound 10 is their shared length.
          const char* boxes[] = {"Patronage",           "NonPatronage",
                                 "PerUnitRetain",       "Federal",
                                 "Redemption",          "DomesticDeduction",
                                 "InvestmentCredit",    "WorkOpportunityCredit",
                                 "PatronAMTAdjustment", "Box10"};
          const qint64 cents[] = {10000, 20000, 30000, 4000, 50000, 600, 700, 800, 900, 1000};
          for (int i = 0; i < 10; ++i)
              amount(t, boxes[i], cents[i]);
      },
      [](Table& t) {
          abroad(t);
          set(t, "CFSP", "IN");
          amount(t, "Patronage", 2500);
      }},
     "reporting-patr"},
};

// Each instance receives one PayeeCase through GetParam(), which the constructor already reads.
class Form1099PayeeRecordsTest : public EfileTest, public ::testing::WithParamInterface<PayeeCase>
{
protected:
    Form1099PayeeRecordsTest()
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
        set(c, "CFSP", GetParam().combinedFiler);
        dm->Client.post();
        QDir().mkpath(folder);
        options.folder = folder;
        options.reportingYear = "2010";
        // The table comes from the case's form type, and so does the layout the test uses.
        const QString code = FormTypeTableCode(GetParam().formType);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
    }
    ~Form1099PayeeRecordsTest() override { returns.reset(); }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
};

TEST_P(Form1099PayeeRecordsTest, ByteForByte)
{
    const PayeeCase& c = GetParam();
    // Row i of names goes with setter i: the payee's name and its name control.
    const char* names[][2] = {{"John Smith", "smit"}, {"Anne Dupont", "dupo"}};
    for (std::size_t i = 0; i < c.returns.size(); ++i)
        AppendReturn(*returns, "ACME", names[i][0], names[i][1], c.returns[i]);
    WriteMagFile(*dm, *returns, *MagLayoutOfFormType(c.formType), options);
    EXPECT_TRUE(SameAsGolden(c.golden, folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

// The fourth argument names each instance after the case, as in
// Types/Form1099PayeeRecordsTest.ByteForByte/OriginalIssueDiscount, so case names must stay valid
// test-name characters.
INSTANTIATE_TEST_SUITE_P(Types, Form1099PayeeRecordsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
