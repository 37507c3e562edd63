/*
 * Tests the IRS file writer TMagBase. Each case builds the transmitter, vendor, payer and payee
 * blocks and goes through the MagBaseTest fixture, which calls Open, BeginPayer, WritePayee for
 * each payee, EndPayer and FinishFile in that order. The file is then checked against a golden
 * file or at fixed record offsets. Parameterized suites cover amount signs and widths, combined
 * federal/state coding, appending to an existing file and the question asked then, and existing
 * files that are refused. Refusals and failures must raise EAbort after a scripted prompt and
 * leave the folder as before: no partial or temporary file, and the earlier bytes unchanged.
 * Answer installs its own question handler for as long as it lives and copies each listing it is
 * shown into the fixture.
 */
#include "efile/IrsFileWriter.h"
#include "IrsFileTestSupport.h"

#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "platform/FileInUseLock.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace {

const TMagLayout& layoutOf(int formType)
{
    // The layout is dereferenced and returned by reference, so callers can hand its address to the
    // TMagBase constructor.
    return *MagLayoutOfFormType(formType);
}

TMagTransmitter transmitter()
{
    // The writer tests call SameAsGolden without masks, so each of these values that the writer
    // puts into the file is fixed by the golden files.
    TMagTransmitter t;
    t.PaymentYear = "2010";
    t.TIN = "123456789";
    t.ControlCode = "12A34";
    t.Name = "Acme Filing Services";
    t.CompanyName = "Acme Filing Services";
    t.CompanyName2 = "Attn: Returns";
    t.CompanyAddress = "1 Main St";
    t.CompanyCity = "Dayton";
    t.CompanyState = "OH";
    t.CompanyZip = "45402";
    t.ContactName = "Pat Doe";
    t.ContactTelephone = "(937) 555-0100 x12";
    t.ContactEmail = "pat@acme.example";
    return t;
}

TMagPayer payer(const QString& name = "Bright Widgets Inc", const QString& tin = "987654321")
{
    // The default TIN 987654321 is the one that the same-filer cases put into the expected
    // question text, so changing it changes those cases.
    TMagPayer p;
    p.PaymentYear = "2010";
    p.TIN = tin;
    p.NameControl = "BRIG";
    p.Name1 = name;
    p.Address = "200 Elm Street";
    p.City = "Columbus";
    p.State = "OH";
    p.Zip = "432150001";
    p.Telephone = "614-555-0142";
    return p;
}

TMagPayee payee(const QString& name, const QString& tin, qint64 rentCents)
{
    // rentCents goes into Amounts[0], which the amount cases show is box 1 (Rents) of a 1099-MISC;
    // a negative value lets a case trigger the refusal.
    TMagPayee p;
    p.PaymentYear = "2010";
    p.NameControl = "SMIT";
    p.TINType = "SSN";
    p.TIN = tin;
    p.Account = "acct-1";
    p.OfficeCode = "OF1";
    p.Amounts[0] = Money::fromCents(rentCents);
    p.Name1 = name;
    p.Address = "12 Oak Ave 4B";
    p.City = "Akron";
    p.State = "OH";
    p.Zip = "44308";
    return p;
}

// The vendor block of the writer's tests, so that the golden files need not follow the build's
// configuration.
TMagVendor vendor()
{
    // These values replace the build's configured vendor block, so the golden files need no mask
    // over positions 519-704.
    TMagVendor v;
    v.Name = "Ledgerline Software";
    v.Address = "77 Quarry Road";
    v.City = "Burlington";
    v.State = "vt";
    v.Zip = "054011234";
    v.ContactName = "Robin Vale";
    v.ContactTelephone = "(802) 555-0177";
    return v;
}

class MagBaseTest : public QyTest
{
protected:
    // Member initializers run before this body, so folder already holds the environment's path
    // when mkpath creates it and any missing parents.
    MagBaseTest() { QDir().mkpath(folder); }

    // The writer's file is always named IRSTAX inside the folder it is given; the folder listings
    // in the tests show that name and nothing else.
    QString fileName() const { return folder + "/IRSTAX"; }

    // One payer's file (or the payer appended to the file there).
    void writePayer(const TMagLayout& layout, const TMagPayer& filer,
                    const std::vector<TMagPayee>& payees, bool test = false)
    {
        // A new writer on each call means that a second call finds the first call's file in the
        // folder and appends to it.
        TMagBase writer(&layout);
        writer.Transmitter = transmitter();
        // The test flag is set on the copy, so transmitter() gives the same block to every test.
        writer.Transmitter.TestFile = test;
        writer.Vendor = vendor();
        writer.Payer = filer;
        writer.SetFolder(folder);
        // The steps must run in this order; when a step throws EAbort, the later steps are not run
        // and the exception leaves this method for the test to check.
        writer.Open();
        writer.BeginPayer();
        for (const TMagPayee& p : payees) {
            writer.Payee = p;
            writer.WritePayee();
        }
        writer.EndPayer();
        // Only FinishFile leaves IRSTAX in the folder: UnfinishedWriterLeavesNoFile shows that a
        // writer destroyed before it leaves nothing.
        writer.FinishFile();
    }

    // Answers the question about an existing file and keeps what it listed.
    class Answer : public TMagFileQuestions
    {
    public:
        // setMagFileQuestions returns the handler it replaces; this handler is kept so that the
        // destructor can put it back, and nested Answers are undone in reverse order as their
        // scopes close.
        Answer(MagBaseTest& test, bool append) : m_test(test), m_append(append)
        {
            m_previous = setMagFileQuestions(this);
        }
        ~Answer() override { setMagFileQuestions(m_previous); }
        int calls() const { return m_calls; }
        // The writer calls this when it finds an existing file. Every field of the listing is
        // copied into the fixture before the answer is returned; false cancels the run, and the
        // writer then throws EAbort.
        bool confirmAppend(const TMagFileListing& listing) override
        {
            // The count lets a test prove that the question came exactly once, or never.
            ++m_calls;
            m_test.listed = listing.payers;
            m_test.listedTotal = listing.totalFilers;
            m_test.listedFilerOnFile = listing.filerOnFile;
            m_test.listedViewOnly = listing.viewOnly;
            m_test.listedCaption = listing.fileName;
            return m_append;
        }

    private:
        MagBaseTest& m_test;
        bool m_append;
        int m_calls = 0;
        TMagFileQuestions* m_previous;
    };

    QStringList folderEntries() const
    {
        // Hidden files are listed too, so a leftover temporary or lock file whose name starts with
        // a dot would still fail the folder checks.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString folder = env.path("irs");
    ScriptedPrompter prompts;
    QList<QStringList> listed;
    // -1 and true are the opposite of what a real listing gives in the append tests, so a question
    // that was never asked shows up as a failed check.
    int listedTotal = -1;
    QString listedCaption;
    bool listedFilerOnFile = false;
    bool listedViewOnly = true;
};

TEST_F(MagBaseTest, OnePayerOnePayeeIsTABCF)
{
    writePayer(layoutOf(ftMISC), payer(), {payee("John Smith", "111223333", 123456)});

    // One payer with one payee gives the records T, A, B, C and F, all fixed by the golden file.
    EXPECT_TRUE(SameAsGolden("writer-one-payee", fileName()));
    EXPECT_EQ(QStringList{"IRSTAX"}, folderEntries()) << "no temporary file is left behind";
    // Only the owner and group read/write bits are kept before comparing; no bit for other users
    // may be set.
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::WriteGroup,
              QFileInfo(fileName()).permissions() &
                  (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                   QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther))
        << "a file of full TINs is not for other users";
}

TEST_F(MagBaseTest, TestFileAndPriorYearMarks)
{
    TMagBase writer(&layoutOf(ftMISC));
    writer.Transmitter = transmitter();
    // The payment year is one before the fixtures' year, and it is marked as prior-year data, a
    // test file and foreign; the payer gets the same year.
    writer.Transmitter.PaymentYear = "2009";
    writer.Transmitter.PriorYearData = true;
    writer.Transmitter.TestFile = true;
    writer.Transmitter.Foreign = true;
    writer.Vendor = vendor();
    writer.Payer = payer();
    writer.Payer.PaymentYear = "2009";
    writer.SetFolder(folder);
    writer.Open();
    writer.BeginPayer();
    // No payee and no EndPayer: FinishFile comes straight after BeginPayer, and the golden file
    // fixes what that sequence writes.
    writer.FinishFile();

    EXPECT_TRUE(SameAsGolden("writer-prior-year-test-file", fileName()));
}

TEST_F(MagBaseTest, VendorBlockIsNeverBlankAndTelephonesAreDigits)
{
    const TMagVendor configured = TMagVendor::configured();
    for (const QString& value :
         {configured.Name, configured.Address, configured.City, configured.State, configured.Zip,
          configured.ContactName, configured.ContactTelephone})
        EXPECT_FALSE(value.trimmed().isEmpty());
    // The configured telephone has exactly 10 characters.
    EXPECT_EQ(10, configured.ContactTelephone.size());

    TMagBase writer(&layoutOf(ftMISC));
    writer.Transmitter = transmitter();
    // An empty vendor block with only a name and a telephone leaves every other field blank, so
    // the writer's fallback to the configured values shows.
    writer.Vendor = TMagVendor{};
    writer.Vendor.Name = "Other Vendor";
    writer.Vendor.ContactTelephone = "(800) 555-0123";
    writer.Payer = payer();
    writer.SetFolder(folder);
    writer.Open();
    writer.BeginPayer();
    writer.FinishFile();
    const QString t = RecordsOf(fileName()).value(0);
    // mid(518, 40) is positions 519-558, the start of the vendor block; the name is upper-cased
    // and blank-filled.
    EXPECT_EQ(Left("OTHER VENDOR", 40), t.mid(518, 40));
    EXPECT_EQ(Left(configured.Address.toUpper(), 40), t.mid(558, 40)) << "blank falls back";
    // Positions 690-704 end the vendor block; the punctuation is dropped, and "(800) 555-0123"
    // becomes 10 digits padded to 15.
    EXPECT_EQ(Left("8005550123", 15), t.mid(689, 15));
}

struct AmountCase
{
    const char* name;
    int formType;
    int amountIndex; // 0-based among the 16
    // The value is in raw Money units passed to fromRaw: 12399 is 1.2399, which is written as 123
    // cents.
    qint64 tenThousandths;
    const char* written; // the 12 positions of the B record; nullptr: the file is refused
    const char* cTotal;  // the 18 positions of the C total
    const char* refusal; // part of the message when refused
};

class AmountSigns : public MagBaseTest, public ::testing::WithParamInterface<AmountCase>
{
};

TEST_P(AmountSigns, AreCarriedOrRefused)
{
    const AmountCase& c = GetParam();
    TMagPayee p = payee("John Smith", "111223333", 0);
    p.Amounts[std::size_t(c.amountIndex)] = Money::fromRaw(c.tenThousandths);
    // A null written text means that the case expects a refusal with the error prompt, then
    // EAbort, then an empty folder.
    if (!c.written) {
        prompts.expectContaining("Error", c.refusal, IDOK);
        EXPECT_THROW(writePayer(layoutOf(c.formType), payer(), {p}), EAbort);
        EXPECT_TRUE(folderEntries().isEmpty()) << "no file, not even a part of one";
        return;
    }
    writePayer(layoutOf(c.formType), payer(), {p});
    const QStringList records = RecordsOf(fileName());
    // The five records are T, A, B, C and F, so records[2] is the payee's B record and records[3]
    // is the C totals record.
    ASSERT_EQ(5, records.size());
    // The B amounts start at 0-based 54 and are 12 wide: index 6 is at positions 127-138; the C
    // totals start at 15 and are 18 wide.
    EXPECT_EQ(QString::fromLatin1(c.written), records[2].mid(54 + 12 * c.amountIndex, 12));
    EXPECT_EQ(QString::fromLatin1(c.cTotal), records[3].mid(15 + 18 * c.amountIndex, 18));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AmountSigns,
    ::testing::Values(
        AmountCase{"FractionOfACentIsDropped", ftMISC, 0, 12399, "000000000123",
                   "000000000000000123", nullptr},
        AmountCase{"MiscNegativeRentsStop", ftMISC, 0, -123400, nullptr, nullptr,
                   "The 1099-MISC return of John Smith (TIN 111223333) has a negative amount "
                   "in box 1 (Rents): -12.34."},
        AmountCase{"MiscNegativeAttorneyFeesStop", ftMISC, 11, -500000, nullptr, nullptr,
                   "box 14 (AttorneyFees): -50.00"},
        AmountCase{"IntNegativeTaxExemptStops", ftINT, 7, -10000, nullptr, nullptr,
                   "The 1099-INT return of John Smith"},
        AmountCase{"BrokerNegativeProceedsKeepTheSign", ftB, 1, -123400, "-00000001234",
                   "-00000000000001234", nullptr},
        AmountCase{"TuitionNegativeEarningsKeepTheSign", ftQ, 1, -5000, "-00000000050",
                   "-00000000000000050", nullptr},
        AmountCase{"MiscTwelveDigitsAreCarried", ftMISC, 6, 99999999999900, "999999999999",
                   "000000999999999999", nullptr},
        AmountCase{"MiscFifteenDigitsStop", ftMISC, 6, 1234567890123456700, nullptr, nullptr,
                   "has an amount too large for the IRS file in box 7 (Nonemployee): "
                   "123,456,789,012,345.67."},
        AmountCase{"MiscThirteenDigitsStop", ftMISC, 0, 100000000000000, nullptr, nullptr,
                   "box 1 (Rents): 10,000,000,000.00."},
        AmountCase{"BrokerElevenDigitLossIsCarried", ftB, 1, -9999999999900, "-99999999999",
                   "-00000099999999999", nullptr},
        AmountCase{"BrokerTwelveDigitLossStops", ftB, 1, -12345678901200, nullptr, nullptr,
                   "box 2 (Stocks): -1,234,567,890.12."},
        AmountCase{"TuitionTwelveDigitLossStops", ftQ, 0, -99999999999900, nullptr, nullptr,
                   "at most 11 digits there"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagBaseTest, NegativeStateTaxStopsTheFile)
{
    // The 1099-B layout allows negative box amounts, yet a negative state tax is still refused.
    TMagPayee p = payee("John Smith", "111223333", 100);
    p.StateTaxWithheld = Money::fromCents(-1);
    prompts.expectContaining("Error", "negative amount in state income tax withheld: -0.01", IDOK);
    EXPECT_THROW(writePayer(layoutOf(ftB), payer(), {p}), EAbort);
    EXPECT_TRUE(folderEntries().isEmpty()) << "nothing was there, nothing is left";
}

TEST_F(MagBaseTest, StateTaxWiderThanItsFieldStopsTheFile)
{
    TMagPayee p = payee("John Smith", "111223333", 100);
    // Ten billion dollars is too wide for the state tax field, and the file is refused before
    // anything is left in the folder.
    p.StateTaxWithheld = Money::fromDollars(10'000'000'000);
    prompts.expectContaining("Error", "too large for the IRS file in state income tax withheld",
                             IDOK);
    EXPECT_THROW(writePayer(layoutOf(ftMISC), payer(), {p}), EAbort);
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(MagBaseTest, CorrectionsOfOneKindShareAPayerRecord)
{
    // A two-transaction run may meet a return also flagged G: it goes under a payer record of
    // its own, after the C corrections.
    TMagPayee first = payee("Ann Adams", "111111111", 100);
    first.CorrectedIndicator = "C";
    TMagPayee second = payee("Bob Brown", "222222222", 200);
    second.CorrectedIndicator = "G";
    TMagPayee third = payee("Cy Chen", "333333333", 300);
    third.CorrectedIndicator = "C";
    // The payees are given C, G, C, so it is the writer, not the input order, that groups the two
    // C corrections under one payer record.
    writePayer(layoutOf(ftMISC), payer(), {first, second, third});

    EXPECT_TRUE(SameAsGolden("writer-corrections-apart", fileName()));
}

struct CombinedCase
{
    const char* name;
    int formType;
    bool payerIsCombinedFiler;
    std::vector<int> codes;
    // Position 6 of the A record (records[1].mid(5, 1)) is "1" when it is coded and blank when it
    // is not.
    bool coded;                  // A position 6
    std::vector<QString> kCodes; // K records, in order
};

class CombinedFederalState : public MagBaseTest, public ::testing::WithParamInterface<CombinedCase>
{
};

TEST_P(CombinedFederalState, MarksThePayerOnlyWithCodedPayees)
{
    const CombinedCase& c = GetParam();
    std::vector<TMagPayee> payees;
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
        // Each payee gets its own TIN, starting at 100000001, and rents of 10.00 times its 1-based
        // index.
        TMagPayee p = payee("Payee", QString::number(100000001 + i), 1000 * qint64(i + 1));
        p.StateCode = c.codes[i];
        p.StateTaxWithheld = Money::fromCents(10 * qint64(i + 1));
        payees.push_back(p);
    }
    TMagPayer filer = payer();
    filer.CombinedFederalState = c.payerIsCombinedFiler;
    writePayer(layoutOf(c.formType), filer, payees);

    const QStringList records = RecordsOf(fileName());
    const int bCount = int(c.codes.size());
    // The records are T, A, one B per payee, C, one K per state, then F: for example 4 + 3 + 2 = 9
    // for codes {25, 6, 25}.
    ASSERT_EQ(4 + bCount + int(c.kCodes.size()), records.size());
    EXPECT_EQ(c.coded ? "1" : " ", records[1].mid(5, 1));
    for (int i = 0; i < bCount; ++i) {
        // The state code in B positions 747-748 appears only in a coded file and only for a code
        // above 0, zero-filled to two digits; otherwise the field is blank.
        const QString expected = c.coded && c.codes[std::size_t(i)] > 0
                                     ? Zeros(c.codes[std::size_t(i)], 2)
                                     : QString("  ");
        EXPECT_EQ(expected, records[2 + i].mid(746, 2)) << "payee " << i;
    }
    // The K records come right after the C record, at index 3 + bCount.
    for (std::size_t k = 0; k < c.kCodes.size(); ++k)
        EXPECT_EQ(c.kCodes[k], records[3 + bCount + int(k)].mid(746, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CombinedFederalState,
    ::testing::Values(
        CombinedCase{
            "CodedPayeesGiveKRecordsInCodeOrder", ftMISC, true, {25, 6, 25}, true, {"06", "25"}},
        CombinedCase{"NoCodedPayeeNoMark", ftMISC, true, {0, 0}, false, {}},
        CombinedCase{"PayerNotInTheProgram", ftMISC, false, {25}, false, {}},
        CombinedCase{"TypeNotInTheProgram", ftS, true, {25}, false, {}},
        CombinedCase{"CodeZeroAddsToNoState", ftDIV, true, {0, 34}, true, {"34"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagBaseTest, StateTotalsByCode)
{
    std::vector<TMagPayee> payees;
    // The golden file fixes the K totals: code 25 sums rents of 10.00 + 40.00 and tax of 0.11 +
    // 0.44, and code 6 holds 20.00 and 0.22.
    for (auto [code, cents, tax] : {std::tuple{25, 1000, 11}, {6, 2000, 22}, {25, 4000, 44}}) {
        TMagPayee p = payee("Payee", "123456789", cents);
        p.StateCode = code;
        p.StateTaxWithheld = Money::fromCents(tax);
        payees.push_back(p);
    }
    TMagPayer filer = payer();
    filer.CombinedFederalState = true;
    writePayer(layoutOf(ftMISC), filer, payees);

    EXPECT_TRUE(SameAsGolden("writer-state-totals", fileName()));
}

TEST_F(MagBaseTest, ForeignPayerAndPayeeCarryTheirThirdLine)
{
    TMagPayer filer = payer();
    filer.Foreign = true;
    filer.TransferAgent = true;
    filer.LastFiling = true;
    filer.ForeignLine = "Toronto, Ontario M5V 2T6, Canada, seconds";
    TMagPayee p = payee("Jean Roy", "111223333", 100);
    p.Foreign = true;
    p.ForeignLine = "Paris 75008, France";
    writePayer(layoutOf(ftMISC), filer, {p});

    const QStringList records = RecordsOf(fileName());
    ASSERT_EQ(5, records.size());
    // Position 25 of the A record marks the last filing; position 52 must be "1" too, and position
    // 133 marks the transfer agent.
    EXPECT_EQ("1", records[1].mid(24, 1)) << "last filing";
    EXPECT_EQ("1", records[1].mid(51, 1));
    EXPECT_EQ("1", records[1].mid(132, 1)) << "transfer agent";
    // The foreign line fills A positions 174-224, upper-cased and blank-filled to 51.
    EXPECT_EQ(Left("TORONTO, ONTARIO M5V 2T6, CANADA, SECONDS", 51), records[1].mid(173, 51));
    // B position 247 is "1" for a foreign payee, and the third line fills positions 448-498.
    EXPECT_EQ("1", records[2].mid(246, 1));
    EXPECT_EQ(Left("PARIS 75008, FRANCE", 51), records[2].mid(447, 51));
}

TEST_F(MagBaseTest, TextsArePrintableAsciiUpperCased)
{
    struct Case
    {
        const char* name;
        const char16_t* text;
        const char* written;
    };
    const Case cases[] = {
        {"accents give their base letters", u"Caf\u00E9 M\u00FCller", "CAFE MULLER"},
        {"tilde and capital accents", u"\u00D1and\u00FA \u00C9lise", "NANDU ELISE"},
        {"sharp s as two letters, a symbol left out", u"Stra\u00DFe \u20AC5", "STRASSE 5"},
        {"stroke l, slashed o and sharp s", u"\u0141ukasz \u00D8ster-Strau\u00DF",
         "LUKASZ OSTER-STRAUSS"},
        {"ash and d with stroke", u"\u00C6sa \u0110or\u0111evi\u0107", "AESA DORDEVIC"},
        {"typographic apostrophe", u"Se\u00E1n O\u2019Brien", "SEAN O'BRIEN"},
        {"thorn and ogonek", u"\u00DE\u00F3ra \u0141\u0119czna", "THORA LECZNA"},
        {"another script left out, not a blank", u"Mei \u674E\u5C0F Wong", "MEI  WONG"},
        {"an em space first left out", u"\u2003Em Payee", "EM PAYEE"},
        {"an ideographic space first left out", u"\u3000Yuki", "YUKI"},
        {"a blank typed first left out", u" Yuki", "YUKI"},
        {"blanks typed first left out", u"   Em Payee", "EM PAYEE"},
        {"a blank and an em space first left out", u" \u2003Em Payee", "EM PAYEE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed so that each case writes a new file; otherwise the run would append
        // to the previous case's file.
        QFile::remove(fileName());
        writePayer(layoutOf(ftMISC), payer(),
                   {payee(QString::fromUtf16(c.text), "111223333", 100)});
        const QByteArray bytes = FileBytes(fileName());
        ASSERT_EQ(5 * 750, bytes.size());
        // The payee name sits at B positions 248-287, 40 wide.
        EXPECT_EQ(QByteArray(Left(c.written, 40).toLatin1()), bytes.mid(2 * 750 + 247, 40));
        // char is signed here, so every byte above 0x7F is negative and is caught by ch < 0x20;
        // only the CR and LF record ends are allowed.
        const auto outside = std::count_if(bytes.begin(), bytes.end(), [](char ch) {
            return ch != '\r' && ch != '\n' && (ch < 0x20 || ch > 0x7E);
        });
        EXPECT_EQ(0, outside) << "bytes outside printable ASCII";
    }
}

TEST_F(MagBaseTest, AppendedPayerContinuesTheFile)
{
    writePayer(layoutOf(ftMISC), payer("First Payer", "900000001"),
               {payee("John Smith", "111223333", 100)});
    {
        Answer answer(*this, true);
        // A second payer with another TIN is appended once the question is answered yes.
        writePayer(layoutOf(ftMISC), payer("Second Payer", "900000002"),
                   {payee("Ann Adams", "111111111", 200), payee("Bob Brown", "222222222", 300)});
        EXPECT_EQ(1, answer.calls());
    }
    // A listing row holds the name, a blank, the payment year, the form, the payee count and two
    // blanks.
    EXPECT_EQ((QList<QStringList>{{"FIRST PAYER", "", "2010", "1099-MISC", "1", "", ""}}), listed);
    EXPECT_EQ(1, listedTotal);
    EXPECT_EQ(fileName(), listedCaption);
    EXPECT_FALSE(listedViewOnly);
    EXPECT_FALSE(listedFilerOnFile) << "another payer";

    EXPECT_TRUE(SameAsGolden("writer-second-payer-appended", fileName()));
    EXPECT_EQ(QStringList{"IRSTAX"}, folderEntries());
}

// The engine runs without a desktop (no QApplication in this program): nobody is asked, and
// the payer goes after those of the file.
TEST_F(MagBaseTest, WithoutADesktopAnExistingFileIsAppendedTo)
{
    // Without a GUI application, no Answer is installed and no question is asked, yet the second
    // run still appends.
    ASSERT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));
    writePayer(layoutOf(ftMISC), payer("First Payer", "900000001"),
               {payee("John Smith", "111223333", 100)});
    writePayer(layoutOf(ftMISC), payer("Second Payer", "900000002"),
               {payee("Ann Adams", "111111111", 200)});
    EXPECT_TRUE(SameAsGolden("writer-second-payer-unattended", fileName()));
}

TEST_F(MagBaseTest, AppendListMarksTheSamePayerAndTypeWithOriginals)
{
    writePayer(layoutOf(ftMISC), payer(), {payee("John Smith", "111223333", 100)});
    TMagPayee corrected = payee("Ann Adams", "111111111", 200);
    corrected.CorrectedIndicator = "G";
    TMagPayer correcting = payer();
    correcting.ReturnGroup = "G";
    {
        Answer answer(*this, true);
        // A G correction after the payer's originals is appended; the listing marks the payer's
        // own row with "==> ".
        writePayer(layoutOf(ftMISC), correcting, {corrected});
    }
    EXPECT_EQ("==> BRIGHT WIDGETS INC", listed.value(0).value(0));
    EXPECT_TRUE(listedFilerOnFile);
    {
        Answer answer(*this, true);
        // Sending the originals again asks the question; IDYES lets the run go on, and the file
        // then holds both groups.
        prompts.expectContaining(
            "Electronic Reporting",
            "already holds the original 1099-MISC returns of BRIGHT WIDGETS INC", IDYES);
        writePayer(layoutOf(ftMISC), payer(), {payee("Cy Chen", "333333333", 300)});
    }
    ASSERT_EQ(2, listed.size());
    EXPECT_EQ((QStringList{"==> BRIGHT WIDGETS INC", "", "2010", "1099-MISC", "1", "", ""}),
              listed[0]);
    // The sixth column shows "1" for the row of corrections, and only the originals row carries
    // the mark.
    EXPECT_EQ((QStringList{"BRIGHT WIDGETS INC", "", "2010", "1099-MISC", "1", "1", ""}), listed[1])
        << "a payer with corrections is not marked";
}

struct SameFilerCase
{
    const char* name;
    const char* onFile;   // the kind of returns of the payer already in the file
    const char* appended; // the kind of returns of the run
    int formType;
    const char* tin;
    bool asks;
    // The name the payer was filed under; the payer is found by its TIN whatever it is.
    const char* nameOnFile = "Bright Widgets Inc";
    const char* named = "BRIGHT WIDGETS INC"; // how the question names it
};

class AppendingTheSameFiler : public MagBaseTest,
                              public ::testing::WithParamInterface<SameFilerCase>
{
};

TEST_P(AppendingTheSameFiler, AsksFirstAndNoLeavesTheFile)
{
    const SameFilerCase& c = GetParam();
    TMagPayer first = payer(c.nameOnFile);
    first.ReturnGroup = c.onFile;
    TMagPayee onFile = payee("John Smith", "111223333", 100);
    onFile.CorrectedIndicator = c.onFile;
    writePayer(layoutOf(ftMISC), first, {onFile});
    // These bytes prove that a refused append leaves the file exactly as it was.
    const QByteArray before = FileBytes(fileName());

    TMagPayer again = payer("Bright Widgets Inc", c.tin);
    again.ReturnGroup = c.appended;
    TMagPayee appended = payee("Ann Adams", "111111111", 200);
    appended.CorrectedIndicator = c.appended;
    Answer answer(*this, true);
    if (!c.asks) {
        writePayer(layoutOf(c.formType), again, {appended});
        // Without a question, the run must append: the file then has two A records, one per payer.
        EXPECT_EQ(2, RecordsOf(fileName()).filter(QRegularExpression("^A")).size());
        return;
    }
    // One question in plain sentences, the run's kind of returns named; No is the default.
    const QString held = QString(c.appended).isEmpty()
                             ? QString("original 1099-MISC returns")
                             : QString("1099-MISC corrections (%1)").arg(c.appended);
    // The question uses CR LF pairs, offers Yes and No with No as the default, and the script
    // answers No, which raises EAbort.
    prompts.expect("Electronic Reporting",
                   QString("%1 already holds the %2 of %3 (TIN 987654321).\r\n\r\nAppend this "
                           "payer's returns a second time?")
                       .arg(fileName(), held, c.named),
                   {IDYES, IDNO}, IDNO);
    EXPECT_THROW(writePayer(layoutOf(c.formType), again, {appended}), EAbort);
    ASSERT_EQ(1, prompts.shown.size());
    EXPECT_EQ(IDNO, prompts.shown[0].defaultButton);
    EXPECT_EQ(before, FileBytes(fileName()));
    EXPECT_EQ(QStringList{"IRSTAX"}, folderEntries());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppendingTheSameFiler,
    ::testing::Values(SameFilerCase{"OriginalsAgain", "", "", ftMISC, "987654321", true},
                      SameFilerCase{"CorrectionsGAgain", "G", "G", ftMISC, "987654321", true},
                      SameFilerCase{"CorrectionsCAgain", "C", "C", ftMISC, "987654321", true},
                      SameFilerCase{"CorrectionsAfterOriginals", "", "G", ftMISC, "987654321",
                                    false},
                      SameFilerCase{"AnotherTypeOfReturn", "", "", ftDIV, "987654321", false},
                      SameFilerCase{"AnotherPayer", "", "", ftMISC, "900000002", false},
                      SameFilerCase{"UnderAnotherName", "", "", ftMISC, "987654321", true,
                                    "Bright Gadgets LLC", "BRIGHT GADGETS LLC"},
                      SameFilerCase{"UnderABlankName", "", "", ftMISC, "987654321", true, "",
                                    "a filer with a blank name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagBaseTest, CancelledAppendLeavesTheFile)
{
    writePayer(layoutOf(ftMISC), payer(), {payee("John Smith", "111223333", 100)});
    const QByteArray before = FileBytes(fileName());
    // The Answer returns false, so the run must stop before touching the file.
    Answer answer(*this, false);
    EXPECT_THROW(writePayer(layoutOf(ftMISC), payer("Other", "900000009"),
                            {payee("Ann Adams", "111111111", 200)}),
                 EAbort);
    EXPECT_EQ(before, FileBytes(fileName()));
    EXPECT_EQ(QStringList{"IRSTAX"}, folderEntries());
}

TEST_F(MagBaseTest, FailureWhileAppendingLeavesThePreviousFile)
{
    writePayer(layoutOf(ftMISC), payer(), {payee("John Smith", "111223333", 100)});
    const QByteArray before = FileBytes(fileName());
    TMagPayee bad = payee("Ann Adams", "111111111", -200);
    Answer answer(*this, true);
    prompts.expectContaining("Error", "negative amount in box 1 (Rents)", IDOK);
    // The bad payee comes second, after a valid one has already been written in this run, yet the
    // previous file is kept and no temporary file is left.
    EXPECT_THROW(writePayer(layoutOf(ftMISC), payer("Other", "900000009"),
                            {payee("Bob Brown", "222222222", 100), bad}),
                 EAbort);
    EXPECT_EQ(before, FileBytes(fileName()));
    EXPECT_EQ(QStringList{"IRSTAX"}, folderEntries());
}

// The process may write no file beyond the size while it lives, as on a disk that is full.
class DiskFullAt
{
public:
    explicit DiskFullAt(rlim_t bytes)
    {
        // If the limit cannot be read, nothing is changed and active() stays false, which the test
        // asserts.
        if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
            return;
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // The limit is restored only if it was set, and the handler only if signal() succeeded;
    // SIG_ERR also remains when getrlimit failed.
    ~DiskFullAt()
    {
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        if (m_handler != SIG_ERR)
            std::signal(SIGXFSZ, m_handler);
    }
    bool active() const { return m_active; }

private:
    struct rlimit m_saved = {};
    void (*m_handler)(int) = SIG_ERR;
    bool m_active = false;
};

TEST_F(MagBaseTest, FullDiskLeavesThePreviousFile)
{
    writePayer(layoutOf(ftMISC), payer(), {payee("John Smith", "111223333", 100)});
    const QByteArray before = FileBytes(fileName());
    std::vector<TMagPayee> many;
    // 200 payees give far more than the 20 records allowed below; the first file holds only 5,
    // which is 3750 bytes.
    for (int i = 0; i < 200; ++i)
        many.push_back(payee("Payee", QString::number(100000000 + i), 100));

    Answer answer(*this, true);
    prompts.expect("Error", "Failed to write to " + fileName() + ".", {IDOK}, IDOK);
    bool aborted = false;
    {
        // Writing stops at 15000 bytes, which is 20 records.
        const DiskFullAt full(20 * 750);
        ASSERT_TRUE(full.active());
        // EAbort is caught inside this scope, so the file-size limit is lifted before the checks
        // below read the file.
        try {
            writePayer(layoutOf(ftMISC), payer("Other", "900000009"), many);
        } catch (const EAbort&) {
            aborted = true;
        }
    }
    EXPECT_TRUE(aborted);
    EXPECT_EQ(before, FileBytes(fileName()));
    EXPECT_EQ(QStringList{"IRSTAX"}, folderEntries());
}

TEST_F(MagBaseTest, UnfinishedWriterLeavesNoFile)
{
    {
        // No vendor is set and neither EndPayer nor FinishFile is called before the writer is
        // destroyed.
        TMagBase writer(&layoutOf(ftMISC));
        writer.Transmitter = transmitter();
        writer.Payer = payer();
        writer.SetFolder(folder);
        writer.Open();
        writer.BeginPayer();
        writer.Payee = payee("John Smith", "111223333", 100);
        writer.WritePayee();
    }
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(MagBaseTest, ASecondStationIsToldTheFileIsInUse)
{
    QDir().mkpath(folder);
    // The lock is held on the file's name, as another station would hold it, while IRSTAX itself
    // does not exist yet.
    FileInUseLock otherStation(fileName());
    ASSERT_TRUE(otherStation.held());
    prompts.expectContaining("Error", "IRSTAX is in use: another station is writing it", IDOK);
    EXPECT_THROW(writePayer(layoutOf(ftMISC), payer(), {payee("John Smith", "111223333", 100)}),
                 EAbort);
    // The refused run must not create the file.
    EXPECT_FALSE(QFile::exists(fileName()));
    otherStation.release();
    writePayer(layoutOf(ftMISC), payer(), {payee("John Smith", "111223333", 100)});
    // Hidden entries are listed too, so this also shows that the run's own lock leaves no file
    // behind.
    EXPECT_EQ(QStringList{"IRSTAX"}, folderEntries()) << "the run's lock goes with it";
}

struct RefusedFile
{
    const char* name;
    QByteArray content;
    const char* message; // %1: the file name
};

QByteArray recordOf(char kind, const char* year = "2010")
{
    // The record is 748 blanks plus CR LF, which is 750 bytes; the kind is at position 1 and the
    // year at positions 2-5.
    QByteArray record(748, ' ');
    record[0] = kind;
    record.replace(1, 4, year);
    return record + "\r\n";
}

QByteArray fileOf(std::initializer_list<char> kinds, const char* year = "2010")
{
    QByteArray bytes;
    for (char kind : kinds)
        bytes += recordOf(kind, year);
    return bytes;
}

// A file of the record types, numbered from 1; a record may be changed by the caller.
QList<QByteArray> numberedRecords(const char* kinds)
{
    QList<QByteArray> records;
    for (int i = 0; kinds[i]; ++i) {
        QByteArray record = recordOf(kinds[i]);
        // The sequence number fills 0-based 499-506, zero-filled: the third record gets
        // "00000003".
        record.replace(499, 8, QByteArray::number(i + 1).rightJustified(8, '0'));
        records << record;
    }
    return records;
}

QByteArray joined(const QList<QByteArray>& records)
{
    QByteArray bytes;
    for (const QByteArray& record : records)
        bytes += record;
    return bytes;
}

QByteArray withRecord(const char* kinds, int index, const QByteArray& record)
{
    QList<QByteArray> records = numberedRecords(kinds);
    records[index] = record;
    return joined(records);
}

QByteArray withSequence(const char* kinds, int index, const char* sequence)
{
    QList<QByteArray> records = numberedRecords(kinds);
    records[index].replace(499, 8, sequence);
    return joined(records);
}

// The second record one character longer and the third one shorter: the file's size is right.
QByteArray withLengths(const char* kinds)
{
    QList<QByteArray> records = numberedRecords(kinds);
    // Record 2 becomes 751 bytes, with X before its CR LF, and record 3 becomes 749, so the total
    // stays a multiple of 750.
    records[1].insert(748, 'X');
    records[2].remove(747, 1);
    return joined(records);
}

class RefusedExistingFiles : public MagBaseTest, public ::testing::WithParamInterface<RefusedFile>
{
};

TEST_P(RefusedExistingFiles, AreLeftAsTheyWere)
{
    const RefusedFile& c = GetParam();
    QFile existing(fileName());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // The content is written raw, so the writer meets the file exactly as the case built it.
    existing.write(c.content);
    existing.close();
    // %1 is the file's name, and %2 is the folder with native separators.
    const QString message = QString::fromLatin1(c.message)
                                .replace("%1", fileName())
                                .replace("%2", QDir::toNativeSeparators(folder));
    prompts.expect("Error", message, {IDOK}, IDOK);
    EXPECT_THROW(writePayer(layoutOf(ftMISC), payer(), {payee("John Smith", "111223333", 100)}),
                 EAbort);
    // Whatever the refusal, the file's bytes stay as written and no other entry appears.
    EXPECT_EQ(c.content, FileBytes(fileName()));
    EXPECT_EQ(QStringList{"IRSTAX"}, folderEntries());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedExistingFiles,
    ::testing::Values(
        RefusedFile{"ShorterThan3000Bytes", QByteArray(2999, 'T'), "%1 is corrupt."},
        RefusedFile{"TwoTransmitterRecords", fileOf({'T', 'A', 'B', 'C', 'T', 'F'}),
                    "Too many Transmitter records."},
        RefusedFile{"NoTransmitterRecord", fileOf({'A', 'B', 'C', 'F'}),
                    "Transmitter record not found."},
        RefusedFile{"NoEndOfTransmission", fileOf({'T', 'A', 'B', 'C'}),
                    "%1 does not end with its end-of-transmission record and cannot be "
                    "appended to."},
        RefusedFile{"CutInARecord", fileOf({'T', 'A', 'B', 'C', 'F'}) + "B2010",
                    "%1 does not end with its end-of-transmission record and cannot be "
                    "appended to."},
        RefusedFile{"UnknownRecordType", withRecord("TABXCF", 3, recordOf('X')),
                    "%1 cannot be appended to: its record 4 has an unknown record type."},
        RefusedFile{"NonNumericSequenceNumber", withSequence("TABCF", 2, "0000003A"),
                    "%1 cannot be appended to: its record 3 has no sequence number in order."},
        RefusedFile{"SequenceNumbersOutOfOrder", withSequence("TABBCF", 3, "00000003"),
                    "%1 cannot be appended to: its record 4 has no sequence number in order."},
        RefusedFile{"RecordsOfAnotherLength", withLengths("TABCF"),
                    "%1 cannot be appended to: its record 2 is not a record of 750 "
                    "characters."},
        RefusedFile{"RecordsAfterTheEnd", joined(numberedRecords("TABCFABCF")),
                    "%1 cannot be appended to: its record 6 follows the end-of-transmission "
                    "record."},
        RefusedFile{"AnotherPaymentYear", fileOf({'T', 'A', 'B', 'C', 'F'}, "2009"),
                    "Destination folder\r\r%2\r\ralready contains an IRSTAX file for reporting "
                    "year 2009.\r\rYou cannot report tax year 2010 on a 2009 IRSTAX file."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagBaseTest, ViewOnlyListsThePayersAndWritesNothing)
{
    // The second payer files 1099-DIV under the combined program with a coded payee given twice.
    TMagPayer second = payer("Second Payer", "900000002");
    second.CombinedFederalState = true;
    TMagPayee coded = payee("Ann Adams", "111111111", 200);
    coded.StateCode = 25;
    writePayer(layoutOf(ftMISC), payer(), {payee("John Smith", "111223333", 100)});
    {
        Answer answer(*this, true);
        writePayer(layoutOf(ftDIV), second, {coded, coded});
    }
    const QByteArray before = FileBytes(fileName());
    // The modification time shows that the view-only Open does not rewrite the file, not even with
    // the same bytes.
    const QDateTime modified = QFileInfo(fileName()).lastModified();

    Answer answer(*this, false);
    // The viewer has no layout; view-only mode only reads and lists the file.
    TMagBase viewer;
    viewer.SetFolder(folder);
    viewer.SetViewOnly(true);
    // With the Answer's false, closing the list ends the command with EAbort.
    EXPECT_THROW(viewer.Open(), EAbort) << "closing the list ends the command";
    // The second row shows "CFSP" for the combined payer and a count of 2 for its two payees.
    EXPECT_EQ((QList<QStringList>{{"BRIGHT WIDGETS INC", "", "2010", "1099-MISC", "1", "", ""},
                                  {"SECOND PAYER", "CFSP", "2010", "1099-DIV", "2", "", ""}}),
              listed);
    EXPECT_EQ(2, listedTotal);
    EXPECT_TRUE(listedViewOnly);
    EXPECT_EQ(before, FileBytes(fileName()));
    EXPECT_EQ(modified, QFileInfo(fileName()).lastModified());
    EXPECT_EQ(QStringList{"IRSTAX"}, folderEntries());
}

TEST_F(MagBaseTest, ViewOnlyOfNoFileShowsNothing)
{
    Answer answer(*this, false);
    TMagBase viewer;
    viewer.SetFolder(folder);
    viewer.SetViewOnly(true);
    // With no file, the viewer's Open returns normally, never asks the question, and creates
    // nothing.
    viewer.Open();
    viewer.CloseFile();
    EXPECT_EQ(0, answer.calls());
    EXPECT_TRUE(folderEntries().isEmpty());
}

} // namespace
