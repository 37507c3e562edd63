// The save rules, Form 1096 figures and Verify findings of 1099-A, 1099-C and 1099-CAP, each a
// table of cases over a return as the window starts one.
#include "ReturnRowFixture.h"

#include "core/FormTypeTable.h"
#include "core/Money.h"
#include "forms/ReturnFiles.h"
#include "forms/ReturnTotals.h"
#include "forms/ReturnVerify.h"

#include <QDate>

namespace {

using Values = std::vector<std::pair<const char*, QVariant>>;

// The case's form type is swapped in within a single test. Call useType before start in every loop
// pass so the row belongs to the current type.
class Form1099ACCapRulesTest : public ReturnRowTest
{
protected:
    // The case's type takes the place of the one before.
    void useType(int formType)
    {
        // The previous type's pending row is cancelled and its C1 table dropped, so nothing of the
        // earlier type is left when use switches the form.
        if (returns) {
            returns->cancel();
            returns.reset();
            db.dropTable(form.tableCode + "C1");
        }
        use(*FormDescriptorOf(formType));
    }
};

// message and focus are the expected refusal text and the field that gets the focus. Empty strings
// mean the save succeeds.
struct SaveCase
{
    const char* name;
    int formType;
    Values values;
    bool corrections; // the client files corrected returns only
    const char* message;
    const char* focus;
};

// A return with its date, so that the other rules are the ones a case meets.
Values dated(int formType, Values values)
{
    // 1099-A is dated by Acquired, 1099-C by Canceled, and every other type by TransactionDate.
    // The date is put at the front, ahead of the case's own values.
    const char* date = formType == ftA   ? "Acquired"
                       : formType == ftC ? "Canceled"
                                         : "TransactionDate";
    values.insert(values.begin(), {date, QDate(2010, 6, 15)});
    return values;
}

// These are the missing-date refusals, one for each of the three types.
const char* const NoDateA = "Date of lender's acquisition or knowledge of abandonment required";
const char* const NoDateC = "You must supply the date on which the debt was canceled";
const char* const NoDateCap = "Date of sale or exchange required";

// The date comes first, before the TIN checks, for a correcting client too; the client's choice
// of correction comes before it.
TEST_F(Form1099ACCapRulesTest, SaveChecksTheDateFirst)
{
    // For a correcting client, the choice of a G or C correction is asked for first, then the
    // date. Once the date is given, the checks go on to the TIN, the state and the name. A foreign
    // return needs no state, and a dated correction passes without a name or a state.
    const SaveCase cases[] = {
        {"1099-A without its date", ftA, {}, false, NoDateA, "Acquired"},
        {"1099-A: the date before the missing TIN", ftA, {{"TIN", ""}}, false, NoDateA, "Acquired"},
        {"1099-A: a correcting client names the correction first",
         ftA,
         {},
         true,
         "You must specify either a type \"G\" or type \"C\" correction",
         "CorrectedG"},
        {"1099-A: a correction needs its date",
         ftA,
         {{"CorrectedG", true}},
         true,
         NoDateA,
         "Acquired"},
        {"1099-A: a dated correction needs no name", ftA,
         dated(ftA, {{"CorrectedC", true}, {"Name1", ""}, {"State", ""}}), true, "", ""},
        {"1099-A: then the TIN", ftA, dated(ftA, {{"TIN", ""}}), false,
         "If the taxpayer id is not available, select a TIN Type of N/A.", "TIN"},
        {"1099-A: then the state at home", ftA, dated(ftA, {{"State", ""}}), false,
         "Field \"State\" requires input", "State"},
        {"1099-A: abroad no state", ftA, dated(ftA, {{"State", ""}, {"Foreign", true}}), false, "",
         ""},
        {"1099-C without its date", ftC, {{"TINType", "N/A"}}, false, NoDateC, "Canceled"},
        {"1099-C: a correction needs its date",
         ftC,
         {{"CorrectedC", true}},
         true,
         NoDateC,
         "Canceled"},
        {"1099-C: then the name", ftC, dated(ftC, {{"Name1", " "}}), false,
         "Field \"Name Line 1\" requires input", "Name1"},
        {"1099-C dated and whole", ftC, dated(ftC, {}), false, "", ""},
        {"1099-CAP without its date", ftCAP, {{"Name1", ""}}, false, NoDateCap, "TransactionDate"},
        {"1099-CAP: a correction needs its date",
         ftCAP,
         {{"CorrectedG", true}},
         true,
         NoDateCap,
         "TransactionDate"},
        {"1099-CAP dated, then the TIN type", ftCAP, dated(ftCAP, {{"TINType", "N/A"}}), false,
         "A TIN Type of SSN or EIN is required when the taxpayer id is known.", "TINType"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        useType(c.formType);
        // The client is set before start, so the correcting choice reaches both the new row and
        // the save.
        setClient({{"CorrectedReturns", c.corrections}});
        start(c.values);
        expectRefusal(save(), QString::fromLatin1(c.message), QString::fromLatin1(c.focus));
    }
}

struct Form1096Case
{
    const char* name;
    int formType;
    std::vector<Values> returns; // each with Summary set unless it says otherwise
    int count;
    qint64 amountCents;         // box 5
    std::vector<qint64> shares; // the counts the tally sums beside the amounts
};

// Form 1096 counts the returns marked for it that are not void and adds the amounts the type
// reports in box 5; none of the three has federal tax withheld.
TEST_F(Form1099ACCapRulesTest, Form1096Figures)
{
    // 1099-A counts two of its four rows, leaving out the void row and the one without Summary,
    // and adds no amount. 1099-C adds 1000.00 + 0.50 = 100050 cents and skips interest, fair
    // market and the void row. 1099-CAP adds 250.25 and shares 100 + 7 = 107. The other two types
    // expect an empty counts list.
    const Form1096Case cases[] = {
        {"1099-A reports no amount",
         ftA,
         {{{"Balance", 100.0}, {"FairMarket", 80.0}},
          {{"Balance", 50.0}},
          {{"Balance", 7.0}, {"Void", true}},
          {{"Balance", 9.0}, {"Summary", false}}},
         2,
         0},
        {"1099-C reports the debt canceled, not the interest or the value",
         ftC,
         {{{"Amount", 1000.0}, {"Interest", 50.0}, {"FairMarket", 900.0}},
          {{"Amount", 0.5}},
          {{"Amount", 7.0}, {"Void", true}}},
         2,
         100050},
        {"1099-CAP reports the amount received and sums the shares",
         ftCAP,
         {{{"Receipts", 250.0}, {"Shares", 100}},
          {{"Receipts", 0.25}, {"Shares", 7}},
          {{"Receipts", 99.0}, {"Shares", 50}, {"Void", true}}},
         2,
         25025,
         {107}},
    };
    for (const Form1096Case& c : cases) {
        SCOPED_TRACE(c.name);
        useType(c.formType);
        // Each posted row gets its own TIN, counting up from 111111111, and a Counter derived from
        // it (11, 12, ...), so no two rows share either.
        int tin = 111111111;
        for (const Values& values : c.returns) {
            start(dated(c.formType, values));
            returns->fieldByName("Counter").setAsInteger(tin - 111111100);
            returns->fieldByName("TIN").setAsString(QString::number(tin++));
            returns->post();
        }
        const TTally tally = TallyReturns(*returns, form, true);
        EXPECT_EQ(c.count, tally.count);
        EXPECT_EQ(Money(), tally.federal);
        EXPECT_EQ(Money::fromCents(c.amountCents), tally.amountTotal);
        EXPECT_EQ(c.shares, tally.counts);
    }
}

struct VerifyCase
{
    const char* name;
    int formType;
    Values values;
    QStringList lines;
};

// Verify's own part of each type, in its order: the account, the negative amounts, the date,
// the description.
TEST_F(Form1099ACCapRulesTest, VerifyFindingsInTheirOrder)
{
    // A row goes without its date only when the date finding is expected. Otherwise the date is
    // set below, so the list holds only the other findings. The 1099-C rows carry an account, so
    // they have no account finding.
    const VerifyCase cases[] = {
        {"1099-A complete", ftA, {{"Account", "L-1"}, {"Description2", "LOT 4"}}, {}},
        {"1099-A missing all it asks for",
         ftA,
         {{"Balance", -1.0}},
         {"ID # 7: IRS may require an account number (see the \"Tools\" menu)",
          "ID # 7: Field \"Balance\" must not be negative", "ID # 7: Date is required",
          "ID # 7: A description should be supplied"}},
        {"1099-C: the third line alone is no description",
         ftC,
         {{"Account", "L-1"}, {"Description3", "CARD"}, {"FairMarket", -5.0}},
         {"ID # 7: Field \"FairMarket\" must not be negative", "ID # 7: Date is required",
          "ID # 7: A description should be supplied"}},
        {"1099-C: the third line alone is no description",
         ftC,
         {{"Account", "L-1"}, {"Description3", "CARD"}, {"FairMarket", -5.0}},
         {"ID # 7: Field \"FairMarket\" must not be negative", "ID # 7: Date is required",
          "ID # 7: A description should be supplied"}},
        {"1099-CAP: amounts and shares below zero, then the date",
         ftCAP,
         {{"Receipts", -1.0}, {"Shares", -3}},
         {"ID # 7: IRS may require an account number (see the \"Tools\" menu)",
          "ID # 7: Field \"Receipts\" must not be negative",
          "ID # 7: \"Shares\" must be nonnegative", "ID # 7: Date is required"}},
    };
    for (const VerifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        useType(c.formType);
        Table& row = start(c.values);
        if (!c.lines.contains("ID # 7: Date is required"))
            set(row, dated(c.formType, {}));
        // The findings are compared as one list, so their order matters as much as their text.
        EXPECT_EQ(c.lines, VerifyReturn(row, form, false, false));
    }
}

// The export chooser offers each type's own fields in the order of the form, then the record's
// history; 1099-B's corporation comes before the account, 1099-DIV's CFSP code first. The
// print-and-mail file carries them after the recipient block, 1099-C's liability before its
// description.
TEST(Form1099ACCapFiles, ExportAndPrintAndMailListsInTheFormsOrder)
{
    // The history fields end every type's export list. mailed is the recipient block that begins
    // every print-and-mail list.
    const QStringList history{"CreateDate", "CreateUser", "UpdateDate", "UpdateUser", "TaxpayerID"};
    const QStringList mailed{"CorrectedG", "TaxpayerID", "Name1",   "Name2",   "Street",
                             "Street2",    "Apartment",  "Foreign", "Street3", "City",
                             "State",      "Zip",        "ZipExt",  "Account"};
    struct Case
    {
        int formType;
        QStringList available;
        QStringList mail;
    };
    // Only 1099-C puts Description3 and Liable after the history in its export list, while its
    // print-and-mail list puts Liable before the descriptions. 1099-B and 1099-DIV mail
    // SecondTINNotice, although their export lists do not offer it.
    const Case cases[] = {
        {ftA,
         QStringList{"NameControl", "Account", "Acquired", "Responsible", "Balance", "FairMarket",
                     "Description1", "Description2"} +
             history,
         {"Acquired", "Responsible", "Balance", "FairMarket", "Description1", "Description2"}},
        {ftC,
         QStringList{"NameControl", "Account", "Canceled", "Bankrupt", "Amount", "Interest",
                     "FairMarket", "Description1", "Description2"} +
             history + QStringList{"Description3", "Liable"},
         {"Canceled", "Bankrupt", "Amount", "Interest", "FairMarket", "Liable", "Description1",
          "Description2", "Description3"}},
        {ftCAP,
         QStringList{"NameControl", "Account", "TransactionDate", "Receipts", "Shares", "Classes"} +
             history,
         {"TransactionDate", "Receipts", "Shares", "Classes"}},
        {ftB,
         QStringList{"NameControl", "CorporateLine1", "CorporateLine2", "Account", "Sale", "Cusip",
                     "Stocks", "Gp", "Gplc", "Bartering", "Federal", "Shares", "Classes",
                     "Description", "Profit", "UnrealLastYear", "UnrealThisYear", "Aggregate",
                     "Box12"} +
             history,
         {"CorporateLine1", "CorporateLine2", "SecondTINNotice", "Sale", "Cusip", "Stocks", "Gp",
          "Gplc", "Bartering", "Federal", "Shares", "Classes", "Description", "Profit",
          "UnrealLastYear", "UnrealThisYear", "Aggregate", "Box12"}},
        {ftDIV,
         QStringList{"CFSP", "NameControl", "Account", "Ordinary", "QualifiedDividends", "Capital",
                     "S1250", "S1202", "Collectibles", "Nondividend", "Federal", "Investment",
                     "ForeignTax", "ForeignCountry", "Cash", "NonCash"} +
             history,
         {"SecondTINNotice", "Ordinary", "QualifiedDividends", "Capital", "S1250", "S1202",
          "Collectibles", "Nondividend", "Federal", "Investment", "ForeignTax", "ForeignCountry",
          "Cash", "NonCash"}},
    };
    for (const Case& c : cases) {
        const TFormDescriptor& d = *FormDescriptorOf(c.formType);
        SCOPED_TRACE(d.formName.toStdString());
        // A type without files fails here, before the optional is dereferenced below.
        ASSERT_TRUE(d.files.has_value());
        EXPECT_EQ(d.files->exportAvailable, c.available);
        EXPECT_EQ(d.files->printAndMail, mailed + c.mail);
    }
}

// A per-form backup heads its columns as the form's earlier backups did: 1099-C writes its third
// description line and its liability mark after the history, before the TIN matching columns.
TEST_F(Form1099ACCapRulesTest, BackupColumnsInTheFormsOrder)
{
    // The joined header is upper-cased before comparing, so the columns' own case does not matter.
    // 1099-DIV puts CFSP before TINTYPE.
    const QString front = "ID,CORRECTEDG,CORRECTEDC,VOID,PRINTED,SUMMARY,MAG,FOREIGN,";
    const QString recipient = "NAME1,NAME2,NAMECONTROL,STREET,STREET2,STREET3,APARTMENT,CITY,"
                              "STATE,ZIP,ZIPEXT,DELIVERYPOINT,";
    const QString history = "CREATEDATE,CREATEUSER,UPDATEDATE,UPDATEUSER,";
    const QString matching = "BULKTINRESULT,BULKTINID";
    const std::pair<int, QString> cases[] = {
        {ftA, front + "TINTYPE,TIN," + recipient +
                  "ACCOUNT,ACQUIRED,RESPONSIBLE,BALANCE,FAIRMARKET,DESCRIPTION1,DESCRIPTION2," +
                  history + matching},
        {ftB, front + "TINTYPE,TIN," + recipient +
                  "CORPORATELINE1,CORPORATELINE2,ACCOUNT,SECONDTINNOTICE,SALE,CUSIP,STOCKS,GP,"
                  "GPLC,BARTERING,FEDERAL,SHARES,CLASSES,DESCRIPTION,PROFIT,UNREALLASTYEAR,"
                  "UNREALTHISYEAR,AGGREGATE,BOX12," +
                  history + matching},
        {ftC, front + "TINTYPE,TIN," + recipient +
                  "ACCOUNT,CANCELED,BANKRUPT,AMOUNT,INTEREST,FAIRMARKET,DESCRIPTION1,"
                  "DESCRIPTION2," +
                  history + "DESCRIPTION3,LIABLE," + matching},
        {ftCAP, front + "TINTYPE,TIN," + recipient +
                    "ACCOUNT,TRANSACTIONDATE,RECEIPTS,SHARES,CLASSES," + history + matching},
        {ftDIV, front + "CFSP,TINTYPE,TIN," + recipient +
                    "ACCOUNT,SECONDTINNOTICE,ORDINARY,QUALIFIEDDIVIDENDS,CAPITAL,S1250,S1202,"
                    "COLLECTIBLES,NONDIVIDEND,FEDERAL,INVESTMENT,FOREIGNTAX,FOREIGNCOUNTRY,CASH,"
                    "NONCASH," +
                    history + matching},
    };
    // useType switches the fixture's form, so form here is the current case's descriptor and
    // returns is a fresh table of that type.
    for (const auto& [formType, header] : cases) {
        useType(formType);
        SCOPED_TRACE(form.formName.toStdString());
        ASSERT_TRUE(form.files.has_value());
        EXPECT_EQ(BackupColumns(*returns, form).join(',').toUpper(), header);
    }
}

} // namespace
