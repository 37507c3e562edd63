/*
 * Tests the IRS electronic filing writer across the 1099 family. The tests cover a byte comparison
 * of a fully filled 1099-MISC, the returns a run selects, combined federal/state codes, single
 * positions per form type, cleanup of payee text, counts of reportable returns, a complete run
 * with its dialog and progress, and errors that stop a run with nothing written. MagReportingTest
 * posts a client, opens one form table at a time through openReturns, adds rows with addReturn,
 * and write returns IRSTAX split into records. Each parameterized suite derives from it and takes
 * its cases from a small struct. Dialogs a run should show are scripted on prompts before the call
 * that raises them.
 */
#include "efile/IrsElectronicReporting.h"
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"

#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "datastore/DataModule.h"
#include "support/ScriptedPrompter.h"

#include <QDate>
#include <QDir>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Parses decimal text such as "10.25" into Money; text that fails to parse fails the test and
// yields the default-constructed Money.
Money dollars(const char* text)
{
    Money money;
    EXPECT_TRUE(Money::parse(QLatin1String(text), money)) << text;
    return money;
}

class MagReportingTest : public EfileTest
{
protected:
    MagReportingTest()
    {
        setClient([](Table& c) {
            set(c, "Street1", "200 Elm Street");
            set(c, "City", "Columbus");
            set(c, "State", "OH");
            set(c, "Zip", "43215");
            set(c, "ZipExt", "0001");
            set(c, "TINType", "EIN");
            set(c, "NameControl", "BRIG");
            set(c, "OfficeCode", "OF1");
            set(c, "TelephoneForQuestions", "(614) 555-0142");
        });
        QDir().mkpath(folder);
        options.folder = folder;
        options.reportingYear = "2010";
    }
    ~MagReportingTest() override { returns.reset(); }

    // Every change to the client goes through edit, the setter and post, so the writer sees posted
    // values.
    void setClient(const Setter& setter)
    {
        dm->Client.edit();
        setter(dm->Client);
        dm->Client.post();
    }

    Table& openReturns(int formType)
    {
        // The previous table is released before the next one is built, so the fixture holds one
        // open table at a time.
        returns.reset();
        const QString code = FormTypeTableCode(formType);
        EXPECT_TRUE(dm->EnsureFormTable(code, "ACME"));
        returns = std::make_unique<Table>(dm->CurrentYear(), code + "ACME");
        returns->setIndexName("IX_DEFAULT");
        returns->open();
        return *returns;
    }

    // A return marked for e-filing with a domestic payee, then the case's own values.
    void addReturn(const QString& name, const Setter& setter = {})
    {
        // Every return gets payer ACME and name control SMIT unless the case's setter overrides
        // them afterward.
        AppendReturn(*returns, "ACME", name, "SMIT", setter);
    }

    QStringList write(int formType)
    {
        // Reads back all of IRSTAX, so records from earlier writes in the same test would be
        // included too.
        WriteMagFile(*dm, *returns, *MagLayoutOfFormType(formType), options);
        return RecordsOf(folder + "/IRSTAX");
    }

    std::unique_ptr<Table> returns;
    QString folder = env.path("irs");
    TMagFileOptions options;
    // Each test scripts the dialogs it expects here with expect or expectContaining before the
    // call that shows them.
    ScriptedPrompter prompts;
};

TEST_F(MagReportingTest, MiscReturnByteForByte)
{
    openReturns(ftMISC);
    addReturn("John Smith", [](Table& t) {
        set(t, "NameControl", "smit");
        set(t, "Name2", "dba Smith Rentals");
        set(t, "Account", "acct-000000000000000000042");
        set(t, "Apartment", "4B");
        set(t, "ZipExt", "1234");
        set(t, "SecondTINNotice", true);
        set(t, "DirectSalesIndicator", true);
        // The thirteen money boxes get distinct amounts: box i gets 100*(i+1)+i cents, so Rents is
        // 1.00, Royalties 2.01 and Box15b 13.12.
        const char* fields[] = {
            "Rents",        "Royalties",   "Other",      "Federal",       "Fishing",
            "Medical",      "Nonemployee", "Substitute", "CropInsurance", "ExcessGoldenParachute",
            "AttorneyFees", "Box15a",      "Box15b"};
        // The bound 13 must match the size of fields, or the loop leaves boxes unset or reads past
        // the array.
        for (int i = 0; i < 13; ++i)
            t.fieldByName(QLatin1String(fields[i])).setAsMoney(Money::fromCents(100 * (i + 1) + i));
        // The state taxes are parsed from text, so the dollar and cent parts reach their own
        // positions.
        t.fieldByName("State1IncomeTax").setAsMoney(dollars("10.25"));
        t.fieldByName("State2IncomeTax").setAsMoney(dollars("1.50"));
    });
    write(ftMISC);
    EXPECT_TRUE(
        SameAsGolden("reporting-every-misc-box", folder + "/IRSTAX", {ConfiguredVendorBlock}));
}

struct SelectionCase
{
    const char* name;
    // Sets the client's CorrectedReturns flag before the table opens.
    bool correctionClient;
    TypeOfFile typeOfFile;
    QStringList excludedStates;
    bool excludeForeign;
    QStringList written; // indicator and name of each B record, in file order
    // Number of A records expected in the file.
    int payerRecords;
};

class Selection : public MagReportingTest, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P(Selection, WritesTheReturnsOfTheRun)
{
    const SelectionCase& c = GetParam();
    // The client is set first because its correction flag decides which returns a type of file
    // accepts.
    setClient([&c](Table& t) { set(t, "CorrectedReturns", c.correctionClient); });
    openReturns(ftMISC);
    // Nine returns cover each selection rule: unmarked, voided, lower-case state, foreign,
    // stateless, and the three ways of being corrected.
    addReturn("ORIG OH");
    addReturn("NOT MARKED", [](Table& t) { set(t, "Mag", false); });
    addReturn("VOIDED", [](Table& t) { set(t, "Void", true); });
    // Stored lower case; the excluded-states case still leaves it out with "NY", so the state
    // comparison ignores case.
    addReturn("ORIG NY", [](Table& t) { set(t, "State", "ny"); });
    addReturn("ORIG FOREIGN", [](Table& t) {
        set(t, "Foreign", true);
        set(t, "State", "NY");
        set(t, "Street3", "Paris, France");
    });
    addReturn("ORIG NO STATE", [](Table& t) { set(t, "State", ""); });
    addReturn("G ONLY", [](Table& t) { set(t, "CorrectedG", true); });
    addReturn("C ONLY", [](Table& t) { set(t, "CorrectedC", true); });
    addReturn("G AND C", [](Table& t) {
        set(t, "CorrectedG", true);
        set(t, "CorrectedC", true);
    });
    // The current row is taken before the write, so the test can check that the run leaves the
    // table on the same row.
    returns->last();
    const QString bookmark = returns->bookmark();

    options.typeOfFile = c.typeOfFile;
    options.excludedStates = c.excludedStates;
    options.excludeForeign = c.excludeForeign;
    const QStringList records = write(ftMISC);
    QStringList written;
    int payers = 0;
    for (const QString& record : records) {
        // Position 6 of a B record, at index 5, is the corrected-return indicator, and positions
        // 248-287 are the payee's name, trimmed here.
        if (record.startsWith('B'))
            written << record.mid(5, 1) + record.mid(247, 40).trimmed();
        // Counting A records shows whether the run split its returns under more than one payer
        // record.
        payers += record.startsWith('A') ? 1 : 0;
    }
    EXPECT_EQ(c.written, written);
    EXPECT_EQ(c.payerRecords, payers);
    EXPECT_EQ(bookmark, returns->bookmark()) << "the window's record stays current";
}

// Originals files only the four marked, unvoided, uncorrected returns. Excluding OH and NY still
// keeps the foreign payee with state NY, so state exclusion does not reach foreign payees. With
// CorrectionG, G ONLY and G AND C go out marked G. With CorrectionC, C ONLY goes out as C and G
// AND C as G, each under its own payer record, which gives two A records.
INSTANTIATE_TEST_SUITE_P(Cases, Selection,
                         ::testing::Values(SelectionCase{"Originals",
                                                         false,
                                                         TypeOfFile::Originals,
                                                         {},
                                                         false,
                                                         {" ORIG OH", " ORIG NY", " ORIG FOREIGN",
                                                          " ORIG NO STATE"},
                                                         1},
                                           SelectionCase{"ExcludedStatesLeaveForeignAndStateless",
                                                         false,
                                                         TypeOfFile::Originals,
                                                         {"OH", "NY"},
                                                         false,
                                                         {" ORIG FOREIGN", " ORIG NO STATE"},
                                                         1},
                                           SelectionCase{"ExcludedForeign",
                                                         false,
                                                         TypeOfFile::Originals,
                                                         {},
                                                         true,
                                                         {" ORIG OH", " ORIG NY", " ORIG NO STATE"},
                                                         1},
                                           SelectionCase{"OneTransactionCorrections",
                                                         true,
                                                         TypeOfFile::CorrectionG,
                                                         {},
                                                         false,
                                                         {"GG ONLY", "GG AND C"},
                                                         1},
                                           SelectionCase{"TwoTransactionCorrectionsKeepTheGApart",
                                                         true,
                                                         TypeOfFile::CorrectionC,
                                                         {},
                                                         false,
                                                         {"CC ONLY", "GG AND C"},
                                                         2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CodeCase
{
    const char* name;
    bool clientIsCombinedFiler;
    // The state typed on the return's CFSP field; "ca" shows that lower case is accepted.
    const char* cfspState;
    bool foreign;
    const char* code; // B positions 747-748
};

class CombinedCodes : public MagReportingTest, public ::testing::WithParamInterface<CodeCase>
{
};

TEST_P(CombinedCodes, ComeFromTheProgramsStateList)
{
    const CodeCase& c = GetParam();
    // The client's CFSP flag says whether the payer takes part in the program at all.
    setClient([&c](Table& t) { set(t, "CFSP", c.clientIsCombinedFiler); });
    openReturns(ftMISC);
    addReturn("PAYEE", [&c](Table& t) {
        set(t, "CFSP", c.cfspState);
        set(t, "Foreign", c.foreign);
        // Every case carries a state tax, so a missing code comes from the state, the client or
        // the payee's address, never from a missing amount.
        t.fieldByName("State1IncomeTax").setAsMoney(dollars("3.00"));
    });
    const QStringList records = write(ftMISC);
    // A code of blanks means the return is not coded.
    const bool coded = QString(c.code).trimmed().size() > 0;
    // A coded return adds one K record after the C, giving T, A, B, C, K and F; an uncoded one
    // gives five records.
    ASSERT_EQ(coded ? 6 : 5, records.size());
    EXPECT_EQ(c.code, records[2].mid(746, 2));
    // Position 6 of the A record is 1 when the payee is coded and blank otherwise.
    EXPECT_EQ(coded ? "1" : " ", records[1].mid(5, 1));
    if (coded) {
        // The K record follows the C and begins with K and 00000001 for this one coded payee.
        EXPECT_EQ(QString("K00000001"), records[4].left(9));
    }
}

// MA and lower-case ca are coded; AK and an empty state are not. A foreign payee or a client
// outside the program gets blanks even with MA.
INSTANTIATE_TEST_SUITE_P(
    Cases, CombinedCodes,
    ::testing::Values(CodeCase{"Massachusetts", true, "MA", false, "25"},
                      CodeCase{"CaliforniaZeroFilled", true, "ca", false, "06"},
                      CodeCase{"AlaskaIsNotInTheProgram", true, "AK", false, "  "},
                      CodeCase{"ForeignPayee", true, "MA", true, "  "},
                      CodeCase{"EmptyState", true, "", false, "  "},
                      CodeCase{"ClientNotInTheProgram", false, "MA", false, "  "}),
    [](const auto& info) { return std::string(info.param.name); });

struct TypeCase
{
    const char* name;
    int formType;
    Setter setter;
    std::vector<std::pair<int, QString>> expected; // B record positions and their contents
    // Optional client setter, applied before the table is opened.
    Setter client = {};
};

class TypePositions : public MagReportingTest, public ::testing::WithParamInterface<TypeCase>
{
};

TEST_P(TypePositions, AreFilledFromTheReturn)
{
    const TypeCase& c = GetParam();
    // Most cases leave the client as the fixture set it; only those that name a client setter
    // change it.
    if (c.client)
        setClient(c.client);
    openReturns(c.formType);
    addReturn("PAYEE", c.setter);
    const QStringList records = write(c.formType);
    // One return gives T, A, B, C and F, and records[2] is its B record.
    ASSERT_EQ(5, records.size());
    // Positions are 1-based as in the layout, hence position - 1 for mid, with the expected text's
    // length taken as the width.
    for (const auto& [position, text] : c.expected)
        EXPECT_EQ(text, records[2].mid(position - 1, text.size())) << "at " << position;
}

// Builds a Setter from field/value pairs; they are copied into a vector because an
// initializer_list's storage ends with the call, and the lambda keeps the copy.
Setter values(std::initializer_list<std::pair<const char*, QVariant>> pairs)
{
    std::vector<std::pair<const char*, QVariant>> list(pairs);
    return [list](Table& t) {
        for (const auto& [field, value] : list)
            set(t, field, value);
    };
}

// Money values are kept as text and parsed by dollars() only when the setter runs, so a parse
// failure shows up in the test using it.
Setter money(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    std::vector<std::pair<const char*, const char*>> list(pairs);
    return [list](Table& t) {
        for (const auto& [field, value] : list)
            t.fieldByName(QLatin1String(field)).setAsMoney(dollars(value));
    };
}

// Runs first, then second, on the same row, so a case can combine plain values and money.
Setter both(Setter first, Setter second)
{
    return [first, second](Table& t) {
        first(t);
        second(t);
    };
}

// The 1099-R distribution codes show "A7" and "4G" reversed, "81" reversed to "18", "G4" and "7A"
// unchanged, and "7" padded. Two state taxes of 1.00 and 2.00 sum to 000000000300 at 723, and the
// local 0.50 gives 000000000050. An IRA's gross also fills the amount at 163. A 100 percent share
// leaves 550-551 blank before 2008, while 35 writes "35". The remaining cases show texts
// uppercased and padded, CUSIPs right-aligned to thirteen places, and empty dates or share counts
// left blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypePositions,
    ::testing::Values(
        TypeCase{
            "DistributionCodeAFirstMovesLast", ftR, values({{"DistCode", "A7"}}), {{545, "7A"}}},
        TypeCase{
            "DistributionCodeDigitLetterSwaps", ftR, values({{"DistCode", "4G"}}), {{545, "G4"}}},
        TypeCase{
            "DistributionCodeLetterDigitStays", ftR, values({{"DistCode", "G4"}}), {{545, "G4"}}},
        TypeCase{"DistributionCodeTwoDigitsSwap", ftR, values({{"DistCode", "81"}}), {{545, "18"}}},
        TypeCase{"DistributionCodeWithAStays", ftR, values({{"DistCode", "7A"}}), {{545, "7A"}}},
        TypeCase{"DistributionCodeOfOneCharacter", ftR, values({{"DistCode", "7"}}), {{545, "7 "}}},
        TypeCase{"TaxesOfBothStatesAndLocalitiesAreAdded",
                 ftR,
                 both(values({{"IRASEP", true}, {"YourPct", 100}, {"RothDate", "2008"}}),
                      money({{"Gross", "50.00"},
                             {"Taxable", "20.00"},
                             {"State1Tax", "1.00"},
                             {"State2Tax", "2.00"},
                             {"Local2Tax", "0.50"}})),
                 {{55, "000000005000000000002000"},
                  {163, "000000005000"},
                  {548, "1"},
                  {550, "  2008"},
                  {723, "000000000300000000000050"}}},
        TypeCase{"GrossOfAnIraIsRepeatedInAmountA",
                 ftR,
                 both(values({{"IRASEP", true}, {"YourPct", 35}}), money({{"Gross", "75.00"}})),
                 {{55, "000000007500"}, {163, "000000007500"}, {550, "35"}}},
        TypeCase{"CharitableVehicleDates",
                 ft1098C,
                 values({{"Box1", QDate(2010, 3, 4)},
                         {"Box4b", QDate(2010, 9, 30)},
                         {"Box6a", false},
                         {"Box2", "1HGCM82633A004352"}}),
                 {{21, QString(20, ' ')},
                  {549, Left("1HGCM82633A004352", 39)},
                  {652, "20100304"},
                  {660, "2"},
                  {723, "20100930"},
                  {735, QString(14, ' ')}}},
        TypeCase{"StockOptionSharesKeepTheirFraction",
                 ft3921,
                 values({{"SharesTransferred", 12.5}, {"Other1", "Jane"}, {"Other3", "Q"}}),
                 {{563, "000012.5"}, {575, Left("JANE  Q", 40)}}},
        TypeCase{"NoSharesWriteNothing",
                 ft3922,
                 values({{"TransferDate", QDate(2010, 12, 1)}}),
                 {{563, QString(8, ' ')}, {571, "20101201"}}},
        TypeCase{"GamblingAccountIsTheSecondIdWhenTheFirstIsEmpty",
                 ftW2G,
                 both(values({{"Box4", QDate(2010, 5, 1)},
                              {"Box11", ""},
                              {"Box12", " ID-77"},
                              {"Box13", "OH"}}),
                      money({{"Box14", "4.00"}})),
                 {{21, Left("ID-77", 20)},
                  {586, QString(15, ' ')},
                  {601, Left("ID-77", 15)},
                  {663, Left("OH", 60)},
                  {723, "000000000400000000000000"}}},
        TypeCase{"LongTermCareForeignInsured",
                 ftLTC,
                 values({{"Foreign", true},
                         {"Street3", "Oslo, Norway"},
                         {"InsStreet3", "Bergen, Norway"},
                         {"InsCity", "Nowhere"},
                         {"PerDiem", true},
                         {"Reimbursed", true},
                         {"Terminal", true}}),
                 {{547, "2"}, {637, Left("BERGEN, NORWAY", 51)}, {688, "2"}}},
        TypeCase{"LongTermCareDomesticInsured",
                 ftLTC,
                 values({{"InsCity", "Dayton"},
                         {"InsState", "OH"},
                         {"InsZip", "454020001"},
                         {"Chronic", true},
                         {"Certified", QDate(2010, 2, 1)}}),
                 {{637, Left("DAYTON", 40)},
                  {677, "OH"},
                  {679, "454020001"},
                  {688, "1"},
                  {689, "20100201"}}},
        TypeCase{"BrokerCusipRightAligned",
                 ftB,
                 values({{"Cusip", "12345678"},
                         {"Gp", true},
                         {"Gplc", true},
                         {"Shares", 40},
                         {"Classes", "common"}}),
                 {{547, "2"}, {556, "     12345678"}, {608, "00000040"}, {616, "COMMON    "}}},
        TypeCase{"HealthCoverageMonthsAndNoAccount",
                 ftH,
                 values({{"Months", 7}}),
                 {{21, QString(20, ' ')}, {547, "07"}}},
        TypeCase{"MortgageStreetWithoutApartment",
                 ft1098,
                 values({{"Apartment", "9C"}}),
                 {{368, Left("12 OAK AVE", 40)}},
                 values({{"T98SuppressApartment", true}})},
        TypeCase{"MortgageStreetWithApartment",
                 ft1098,
                 values({{"Apartment", "9C"}}),
                 {{368, Left("12 OAK AVE 9C", 40)}}},
        TypeCase{"CanceledDebtDescriptionJoined",
                 ftC,
                 values({{"Canceled", QDate(2010, 6, 30)},
                         {"Description1", " Auto loan "},
                         {"Description2", ""},
                         {"Description3", "balance"}}),
                 {{556, Left("AUTO LOAN  BALANCE", 39)}}},
        TypeCase{"InterestCusipAndCountry",
                 ftINT,
                 values({{"CUSIP", "ABC"}, {"ForeignCountry", "Canada"}}),
                 {{547, Left("CANADA", 40)}, {587, "          ABC"}}},
        TypeCase{"InterestCusipRightAlignedAfterItsLetters",
                 ftINT,
                 values({{"CUSIP", QStringLiteral("12\u00DF")}}),
                 {{587, "         12SS"}}},
        TypeCase{"InterestCusipTypedWithBlanksStaysRightAligned",
                 ftINT,
                 values({{"CUSIP", " 912828AB1 "}}),
                 {{587, "    912828AB1"}}},
        TypeCase{"InterestCusipEndsWithItsLastLetter",
                 ftINT,
                 values({{"CUSIP", QStringLiteral("ABC \u674E")}}),
                 {{587, "          ABC"}}},
        TypeCase{"BrokerCusipOfBlanksStaysBlank",
                 ftB,
                 values({{"Cusip", "   "}, {"Description", " Shares"}}),
                 {{556, QString(13, ' ')}, {569, Left("SHARES", 39)}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A payee's name and address typed with a blank first are filed from their first letter, as the
// layout's left-justified fields ask; a text of blanks alone leaves its field blank.
TEST_F(MagReportingTest, NoPayeeTextBeginsWithABlank)
{
    // One payee per case: the typed name, street, apartment and city, and the uppercased texts
    // expected at B positions 248, 368 and 448.
    struct Case
    {
        const char* name;
        const char16_t* name1;
        const char16_t* street;
        const char16_t* apartment;
        const char16_t* city;
        const char* nameWritten;
        const char* addressWritten;
        const char* cityWritten;
    };
    // The cases cover ordinary and wider blanks before text, an accented letter written as its
    // plain letter, a character of another script dropped along with the blank after it, an
    // apartment standing in for a missing street, and fields holding only blanks.
    const Case cases[] = {
        {"a blank typed first", u" Yuki", u" 12 Oak Ave", u"", u" Akron", "YUKI", "12 OAK AVE",
         "AKRON"},
        {"blanks before two words", u"   Em Payee", u"12 Oak Ave", u"", u"Akron", "EM PAYEE",
         "12 OAK AVE", "AKRON"},
        {"a blank, then a space an import kept", u" \u3000Yuki", u"12 Oak Ave", u"",
         u"\u2003 Akron", "YUKI", "12 OAK AVE", "AKRON"},
        {"a blank before a letter beyond ASCII", u" \u00C9mile Roy", u"12 Oak Ave", u"", u"Akron",
         "EMILE ROY", "12 OAK AVE", "AKRON"},
        {"a blank before another script and its blank", u" \u674E Wei", u"12 Oak Ave", u"",
         u"Akron", "WEI", "12 OAK AVE", "AKRON"},
        {"an apartment without a street", u"Em Payee", u"", u"9C", u"Akron", "EM PAYEE", "9C",
         "AKRON"},
        {"blanks alone write nothing", u"Em Payee", u"  ", u"", u"   ", "EM PAYEE", "", ""},
    };
    openReturns(ftMISC);
    // All cases go into one file, and each gets a TIN ending in its index so its B record can be
    // found; case 0 gets 111223330.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        addReturn(QString::fromUtf16(c.name1), [&c, i](Table& t) {
            set(t, "TIN", QStringLiteral("11122333%1").arg(i));
            set(t, "Street", QString::fromUtf16(c.street));
            set(t, "Apartment", QString::fromUtf16(c.apartment));
            set(t, "City", QString::fromUtf16(c.city));
        });
    }
    const QStringList records = write(ftMISC);
    // One B record per case, plus T, A, C and F.
    ASSERT_EQ(int(std::size(cases)) + 4, records.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Matches the nine TIN characters at B positions 12-20, index 11, so each case finds its
        // own record whatever the order.
        const auto b = std::find_if(records.begin(), records.end(), [i](const QString& record) {
            return record.startsWith('B') &&
                   record.mid(11, 9) == QStringLiteral("11122333%1").arg(i);
        });
        ASSERT_NE(records.end(), b);
        // Left pads the expected text to the forty places of the field, so trailing blanks are
        // checked as well.
        EXPECT_EQ(Left(c.nameWritten, 40), b->mid(247, 40)) << "B 248-287: the name line";
        EXPECT_EQ(Left(c.addressWritten, 40), b->mid(367, 40)) << "B 368-407: the address";
        EXPECT_EQ(Left(c.cityWritten, 40), b->mid(447, 40)) << "B 448-487: the city";
    }
}

TEST(PreselectedTypeOfFile, FollowsTheCounts)
{
    // The counts are originals, G corrections and C corrections. Three originals choose Originals
    // despite corrections, G alone chooses CorrectionG, C alone chooses CorrectionC, and G with C
    // together returns nullopt, leaving the choice to the user.
    EXPECT_EQ(TypeOfFile::Originals, PreselectedTypeOfFile({3, 1, 1}));
    EXPECT_EQ(TypeOfFile::CorrectionG, PreselectedTypeOfFile({0, 2, 0}));
    EXPECT_EQ(TypeOfFile::CorrectionC, PreselectedTypeOfFile({0, 0, 2}));
    EXPECT_EQ(std::nullopt, PreselectedTypeOfFile({0, 1, 1})) << "the user chooses";
}

struct CountCase
{
    const char* name;
    // Which returns the count considers: originals only, corrections only, or every return.
    ReportableScope scope;
    int originals, g, c;
};

class Counts : public MagReportingTest, public ::testing::WithParamInterface<CountCase>
{
};

TEST_P(Counts, CountEachReturnOnce)
{
    const CountCase& c = GetParam();
    openReturns(ftMISC);
    // Seven returns: two originals, one unmarked, a voided G, a G, a C and one marked both G and
    // C.
    addReturn("ORIG 1");
    addReturn("ORIG 2");
    addReturn("NOT MARKED", [](Table& t) { set(t, "Mag", false); });
    addReturn("VOIDED G", [](Table& t) {
        set(t, "Void", true);
        set(t, "CorrectedG", true);
    });
    addReturn("G", [](Table& t) { set(t, "CorrectedG", true); });
    addReturn("C", [](Table& t) { set(t, "CorrectedC", true); });
    addReturn("G AND C", [](Table& t) {
        set(t, "CorrectedG", true);
        set(t, "CorrectedC", true);
    });
    // The unmarked and voided returns are counted in no scope. Corrections counts G AND C under
    // both G and C, giving 2 and 2. Every counts the five remaining returns as originals, whatever
    // their correction marks.
    const ReportableCounts counts = CountReportable(*returns, c.scope);
    EXPECT_EQ(c.originals, counts.originals);
    EXPECT_EQ(c.g, counts.correctedG);
    EXPECT_EQ(c.c, counts.correctedC);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Counts,
    ::testing::Values(CountCase{"OriginalsOfAnOrdinaryClient", ReportableScope::Originals, 2, 0, 0},
                      CountCase{"CorrectionsOfACorrectionClient", ReportableScope::Corrections, 0,
                                2, 2},
                      CountCase{"EveryReturnOfAWageFile", ReportableScope::Every, 5, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagReportingTest, RunTellsWhereTheFileWent)
{
    openReturns(ftMISC);
    addReturn("JOHN SMITH", money({{"Rents", "12.00"}}));
    const QString fileName = folder + "/IRSTAX";
    // The success text is matched exactly, with its \r line breaks and the title the run is given.
    prompts.expect("Information",
                   "1099-MISC - Bright Widgets Inc has been successfully written to\r\r" +
                       fileName +
                       ".\r\rYou can continue appending information returns to this file.\r"
                       "Send your completed file to the IRS FIRE System or Quillary's EFILE "
                       "Service!",
                   {IDOK}, IDOK);
    // The progress callback keeps only its last call; one payee ends at 1 of 1.
    int lastDone = 0, lastTotal = 0;
    const TMagFileResult result =
        RunElectronicReporting(*dm, *returns, *MagLayoutOfFormType(ftMISC), options,
                               "1099-MISC - Bright Widgets Inc", [&](int done, int total) {
                                   lastDone = done;
                                   lastTotal = total;
                               });
    EXPECT_EQ(fileName, result.fileName);
    EXPECT_EQ(1, result.payees);
    // totals[0] is the first amount total, here the 12.00 of Rents.
    EXPECT_EQ(dollars("12.00"), result.totals[0]);
    // The payee TIN that the error messages in later tests give is 111223333, the same value as
    // this result.
    EXPECT_EQ(111223333, result.tinHash);
    EXPECT_FALSE(result.appended);
    EXPECT_EQ(1, lastDone);
    EXPECT_EQ(1, lastTotal);
    // The shell shows one balloon when appending starts and one on success, then an empty one.
    EXPECT_EQ(
        (QStringList{"Electronic Reporting: 1099-MISC|Appending " + fileName,
                     "Electronic Reporting: 1099-MISC|" + fileName + " successfully written", "|"}),
        shell.balloons);
}

TEST_F(MagReportingTest, ClientWithoutTinWritesNothing)
{
    // An empty client TIN stops the run before any file is created.
    setClient([](Table& t) { set(t, "TIN", ""); });
    openReturns(ftMISC);
    addReturn("JOHN SMITH");
    // The dialog's text is matched exactly as it is shown.
    prompts.expect("Error",
                   "A Taxpayed ID is required for\r\n\r\nBright Widgets Inc\r\n\r\nSee Edit Filer "
                   "\"ACME\" on the 'File' menu.",
                   {IDOK}, IDOK);
    // The run throws EAbort after the dialog, and the empty folder shows that no partial file is
    // left behind.
    EXPECT_THROW(
        RunElectronicReporting(*dm, *returns, *MagLayoutOfFormType(ftMISC), options, "1099-MISC"),
        EAbort);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

struct EmptyRun
{
    const char* name;
    bool correctionClient;
    TypeOfFile typeOfFile;
};

class EmptyRuns : public MagReportingTest, public ::testing::WithParamInterface<EmptyRun>
{
};

TEST_P(EmptyRuns, WriteNothing)
{
    const EmptyRun& c = GetParam();
    setClient([&c](Table& t) { set(t, "CorrectedReturns", c.correctionClient); });
    openReturns(ftMISC);
    // Three returns, none of which the type of file in each case accepts for its client.
    addReturn("ORIGINAL");
    addReturn("CORRECTED", [](Table& t) { set(t, "CorrectedG", true); });
    addReturn("VOIDED C", [](Table& t) {
        set(t, "CorrectedC", true);
        set(t, "Void", true);
    });
    options.typeOfFile = c.typeOfFile;
    // The dialog is matched on part of its text, so only "nothing was written" is required.
    prompts.expectContaining("Error", "nothing was written", IDOK);
    EXPECT_THROW(write(ftMISC), EAbort);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// A correction client gets no originals and an ordinary client gets no corrections. A voided C
// correction is not filed either, so each run has nothing to write and aborts.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyRuns,
    ::testing::Values(EmptyRun{"CorrectionClientFilesNoOriginals", true, TypeOfFile::Originals},
                      EmptyRun{"OrdinaryClientFilesNoCorrections", false, TypeOfFile::CorrectionG},
                      EmptyRun{"VoidCorrectionIsNotFiled", true, TypeOfFile::CorrectionC}),
    [](const auto& info) { return std::string(info.param.name); });

struct NegativeCase
{
    const char* name;
    int formType;
    Setter values;
    const char* message;
};

class NegativeAmounts : public MagReportingTest, public ::testing::WithParamInterface<NegativeCase>
{
};

// A negative amount stops the file at its return, which the message names with its box; it is
// never filed as 0 or without its sign, the gross distribution of an IRA included.
TEST_P(NegativeAmounts, NameTheReturnAndWriteNothing)
{
    const NegativeCase& c = GetParam();
    openReturns(c.formType);
    // The return's values come from the case's setter, so each case fills only the field that goes
    // negative.
    addReturn("JOHN SMITH", c.values);
    prompts.expectContaining("Error", QString::fromUtf8(c.message), IDOK);
    EXPECT_THROW(write(c.formType), EAbort);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Both messages name the form, payee, TIN and record number, then the box, its field and the
// signed amount; the IRA's gross is refused like any other amount.
INSTANTIATE_TEST_SUITE_P(
    Cases, NegativeAmounts,
    ::testing::Values(NegativeCase{"Interest", ftINT, money({{"Early", "-1.00"}}),
                                   "The 1099-INT return of JOHN SMITH (TIN 111223333, record 1) "
                                   "has a negative amount in box 2 (Early): -1.00."},
                      NegativeCase{"GrossDistributionOfAnIra", ftR,
                                   both(values({{"IRASEP", true}}), money({{"Gross", "-50.00"}})),
                                   "The 1099-R return of JOHN SMITH (TIN 111223333, record 1) "
                                   "has a negative amount in box 1 (Gross): -50.00."}),
    [](const auto& info) { return std::string(info.param.name); });
// Box 5 of 1099-Q takes one mark: a return with two stops the file rather than file either.
TEST_F(MagReportingTest, TwoMarksOfOneBoxNameTheReturn)
{
    openReturns(ftQ);
    // Box5P and Box5C are both set, two marks in the one box 5.
    addReturn("JOHN SMITH", values({{"Box5P", true}, {"Box5C", true}}));
    prompts.expectContaining("Error",
                             "The 1099-Q return of JOHN SMITH (TIN 111223333, record 1) cannot be "
                             "filed: box 5 holds more than one mark.",
                             IDOK);
    // The run aborts instead of choosing one mark, and the folder stays empty.
    EXPECT_THROW(write(ftQ), EAbort);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

struct KindCase
{
    const char* name;
    int formType;
    const char* field;
    QVariant value;
    // The message is matched only from the text that follows the return's name, TIN and record, so
    // the form name is not checked.
    const char* fault; // what the message says after the return
};

class KindsTheFileCannotCarry : public MagReportingTest,
                                public ::testing::WithParamInterface<KindCase>
{
};

// A code outside its grammar, a count outside its range and a decimal the positions cannot hold
// stop the file at their return, which the message names; nothing is written.
TEST_P(KindsTheFileCannotCarry, StopTheFileAtTheirReturn)
{
    const KindCase& c = GetParam();
    openReturns(c.formType);
    // Only the case's one field is set; every other field keeps the value AppendReturn gave it.
    addReturn("JOHN SMITH", values({{c.field, c.value}}));
    prompts.expectContaining("Error",
                             QStringLiteral("return of JOHN SMITH (TIN 111223333, record 1) cannot "
                                            "be filed: ") +
                                 QString::fromUtf8(c.fault),
                             IDOK);
    EXPECT_THROW(write(c.formType), EAbort);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// The cases are codes outside their allowed sets, a percentage above 100, a count of months above
// 12, share counts too wide or negative for eight unsigned places, and dates left null. Each one
// stops the run with nothing written.
INSTANTIATE_TEST_SUITE_P(
    Cases, KindsTheFileCannotCarry,
    ::testing::Values(
        KindCase{"DistributionCode", ftR, "DistCode", "7B",
                 "Distribution code \"7B\" is not acceptable for box 7"},
        KindCase{"BlankSaDistributionCode", ftSA, "DistributionCode", "",
                 "Distribution code required"},
        KindCase{"SaDistributionCodeOutsideOneToSix", ftSA, "DistributionCode", "7",
                 "Distribution code \"7\" is not acceptable for box 3"},
        KindCase{"Percentage", ftR, "YourPct", 101, "Percentage \"101\" is not acceptable"},
        KindCase{"FiveFourNineEightCode", ft5498, "Box13c", "P",
                 "Code \"P\" is not acceptable for box 13c"},
        KindCase{"CountOfMonths", ftH, "Months", 13,
                 "13 is not a valid value for field 'Months'. The allowed range is 0 to 12."},
        KindCase{"SharesWiderThanTheirPlaces", ft3921, "SharesTransferred", 123456789.0,
                 "box 5 (SharesTransferred) holds 123456789, which the file cannot carry in 8 "
                 "places without a sign."},
        KindCase{"NegativeShares", ft3922, "SharesTransferred", -2.5,
                 "box 6 (SharesTransferred) holds -2.5"},
        // A return brought in without its closing date is never filed with blanks there.
        KindCase{"NoClosingDate", ftS, "Closing", QVariant(), "box 1 (Closing) holds no date."},
        KindCase{"NoDateWon", ftW2G, "Box4", QVariant(), "box 4 (Box4) holds no date."},
        KindCase{"NoDateOfAcquisition", ftA, "Acquired", QVariant(),
                 "box 1 (Acquired) holds no date."},
        KindCase{"NoDateCanceled", ftC, "Canceled", QVariant(), "box 1 (Canceled) holds no date."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
