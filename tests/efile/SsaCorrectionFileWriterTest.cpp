/*
 * Tests the writer that builds the W-2c correction wage file W2REPORT. Each test drives a TMagW2C
 * in a fixed order: Open, WriteSubmitter, BeginEmployer, then for each employee WriteEmployee
 * followed by the optional WriteOptional and WriteStateRecord, and finally FinishFile. The tests
 * then read the file back and compare records by their 1-based positions using LayoutRecord.
 * ListingAnswer answers the append question that is asked when W2REPORT already exists, and
 * ScriptedPrompter answers every other message box. Together they cover byte layout, totals,
 * appending, rejecting spoilt files, amounts the file cannot hold, and a file held by another
 * station.
 */
#include "efile/SsaCorrectionFileWriter.h"
#include "SsaFileTestSupport.h"

#include "core/Exceptions.h"
#include "efile/IrsFileWriter.h"
#include "platform/FileInUseLock.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <tuple>

namespace {

// Each record is 1024 characters plus CR LF, so record k starts at byte (k-1)*1026; the layout
// test checks this for every record.
constexpr int RecordBytes = 1026;

// Builds a (previously reported, correct) pair from whole cents.
TW2cPair pair(qint64 originalCents, qint64 correctCents)
{
    return {Money::fromCents(originalCents), Money::fromCents(correctCents)};
}

// Zero-pads on the left to the field width, e.g. cents(5000, 11) gives "00000005000", the form the
// record fields are compared against.
QString cents(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

// Lists what the writer shows of an existing file and answers Append or Cancel.
class ListingAnswer : public TMagFileQuestions
{
public:
    // Installs itself as the current question handler and keeps the one it replaced, so its
    // lifetime sets the scope in which appends are answered.
    explicit ListingAnswer(bool append) : m_append(append)
    {
        m_previous = setMagFileQuestions(this);
    }
    // Restores the replaced handler, so instances nested in a loop unwind in reverse order.
    ~ListingAnswer() override { setMagFileQuestions(m_previous); }
    // Keeps the last listing and counts the calls, so tests can check both what was shown and that
    // the question was asked exactly once.
    bool confirmAppend(const TMagFileListing& listing) override
    {
        shown = listing;
        ++calls;
        return m_append;
    }
    TMagFileListing shown;
    int calls = 0;

private:
    bool m_append;
    TMagFileQuestions* m_previous;
};

void setSubmitter(TMagW2C& w)
{
    w.SubmitterEIN = "123456789";
    w.UserId = "AB12CD34";
    w.CompanyName = "Acme Filing Services";
    w.CompanyLocationAddress = "Suite 5";
    w.CompanyDeliveryAddress = "1 Main St";
    w.CompanyCity = "Dayton";
    w.CompanyState = "OH";
    w.CompanyZip = "45402";
    w.CompanyZipExt = "1234";
    w.ContactName = "Pat Doe";
    w.ContactPhone = "9375550100";
    w.ContactPhoneExt = "12";
    w.ContactEmail = "pat@acme.example";
    w.ContactFax = "9375550199";
    w.NotificationMethod = "2";
    w.PreparerCode = "L";
}

// ActiveClientTIN follows the EIN, so each employer written through writeEmployer identifies
// itself consistently.
void setEmployer(TMagW2C& w, const QString& ein = "987654321")
{
    w.TaxYear = "2010";
    w.EmployerEIN = ein;
    w.EstablishmentNumber = "0001";
    w.EmployerName = "Bright Widgets Inc";
    w.EmployerLocationAddress = "Building 7";
    w.EmployerDeliveryAddress = "200 Elm Street";
    w.EmployerCity = "Columbus";
    w.EmployerState = "OH";
    w.EmployerZip = "43215";
    w.EmployerZipExt = "0001";
    w.EmploymentCode = "R";
    w.ActiveClientTIN = ein;
    w.ActiveClientEstablishment = "0001";
}

// A domestic employee in Akron whose wages were corrected.
void setEmployee(TMagW2C& w, const QString& ssn, const QString& last, qint64 originalWages,
                 qint64 correctWages)
{
    // Clears every per-employee field before setting new ones, so nothing from the previous
    // employee on the same TMagW2C carries over. Only the wages pair then differs; all other
    // amounts, optional pairs and marks are equal defaults and stay blank.
    w.OrigSSN = "";
    w.SSN = ssn;
    w.OrigFirstName = w.OrigMiddleName = w.OrigLastName = "";
    w.FirstName = "John";
    w.MiddleName = "Q";
    w.LastName = last;
    w.LocationAddress = "";
    w.DeliveryAddress = "12 Oak Ave";
    w.City = "Akron";
    w.State = "OH";
    w.Zip = "44308";
    w.ZipExt = "";
    w.Foreign = false;
    w.ForeignState = w.ForeignPostalCode = w.CountryCode = "";
    w.Amounts.fill(TW2cPair());
    w.Optional.fill(TW2cPair());
    w.StatutoryEmployee = w.RetirementPlan = w.ThirdPartySickPay = TW2cFlagPair();
    w.amount(W2Amount::Wages) = pair(originalWages, correctWages);
}

class SsaCorrectionFileWriterTest : public QyTest
{
protected:
    // Every test writes into the same folder, and the file there is always named W2REPORT.
    SsaCorrectionFileWriterTest() { QDir().mkpath(folder); }
    QString fileName() const { return QDir(folder).filePath("W2REPORT"); }

    // One employer with the given employees (SSN, last name, wages before and after), finished.
    void writeEmployer(const QString& ein,
                       const QList<std::tuple<QString, QString, qint64, qint64>>& rows)
    {
        // A fresh writer for each call, so a second call on an existing W2REPORT takes the append
        // path and asks the installed ListingAnswer.
        TMagW2C w;
        setSubmitter(w);
        setEmployer(w, ein);
        w.SetFolder(folder);
        w.Open();
        w.WriteSubmitter();
        w.BeginEmployer();
        for (const auto& [ssn, last, before, after] : rows) {
            setEmployee(w, ssn, last, before, after);
            w.WriteEmployee();
        }
        w.FinishFile();
    }
    // Replaces the whole file with the given bytes, used to plant a spoilt file before an append
    // is tried.
    void overwrite(const QByteArray& bytes)
    {
        QFile file(fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QString folder = env.path("ssa-w2c");
    ScriptedPrompter prompts;
};

TEST_F(SsaCorrectionFileWriterTest, RecordsFollowTheLayoutByteForByte)
{
    TMagW2C w;
    setSubmitter(w);
    w.Resubmission = true;
    w.ResubId = "AB12CD";
    setEmployer(w);
    w.AgentIndicator = "1";
    w.AgentEIN = "111111111";
    w.AgentForEIN = "222222222";
    w.SetFolder(folder);
    w.Open();
    w.WriteSubmitter();
    w.BeginEmployer();

    // A blank SSN is filed as nine zeros at RCW 13, while the original SSN goes to RCW 4.
    setEmployee(w, "  ", "Smith", 100000, 120000);
    w.OrigSSN = "111223333";
    w.OrigFirstName = "Jon";
    w.OrigLastName = "Smyth";
    // An equal pair is left blank in the RCW and is not added to the RCT.
    w.amount(W2Amount::FederalTax) = pair(10000, 10000); // reported again unchanged
    w.amount(W2Amount::SSTax) = pair(0, 5000);
    w.amount(W2Amount::Nonqualified457) = pair(0, 1000);
    // These differ only below a cent and are equal in whole cents, so the pair is treated as
    // unchanged and left blank.
    w.amount(W2Amount::CombatPay) = {Money::fromRaw(1234599), Money::fromRaw(1234550)}; // 123.45
    // A correction down to zero still differs, so both 2500 and 0 are written.
    w.amount(W2Amount::Roth403b) = pair(2500, 0);
    // The changed statutory mark is written as "01" at RCW 1003, while the unchanged retirement
    // plan mark stays blank.
    w.StatutoryEmployee = {false, true};
    w.RetirementPlan = {true, true};
    w.optional(W2Optional::AllocatedTips) = pair(5000, 5000);
    // The RCO carries the uncollected social security and Medicare tax on tips as one combined
    // pair. Before is 100+300=400 and correct is 200+300=500, which is why a change in only one
    // part is written at RCO 35 and 46.
    w.optional(W2Optional::UncollectedSSTaxOnTips) = pair(100, 200);
    w.optional(W2Optional::UncollectedMedicareTaxOnTips) = pair(300, 300);
    w.optional(W2Optional::HireExemptWages) = pair(0, 700);
    w.WriteEmployee();
    ASSERT_TRUE(w.anyOptionalChange());
    w.WriteOptional();
    w.StateFIPS = "39";
    w.StateWages = pair(5000000, 5100000);
    w.StateTax = pair(150000, 150000);
    w.LocalWages = pair(0, 10000);
    // State wages differ, so an RCS is written. The equal state tax stays blank, and local wages 0
    // to 10000 land at 464 and 475.
    w.WriteStateRecord();

    // The second employee has a blank original SSN, so RCW 4 is blank and the SSN goes to 13. A
    // foreign address fills 204, 227 and 242, and the country code field takes only two
    // characters, here "CA".
    setEmployee(w, "111223334", "Brown", 0, 10000);
    w.Foreign = true;
    w.ForeignState = "Ontario";
    w.ForeignPostalCode = "K1A0B1";
    w.CountryCode = "CAN";
    w.optional(W2Optional::AllocatedTips) = pair(5000, 5000);
    EXPECT_FALSE(w.anyOptionalChange());
    w.WriteEmployee();
    w.WriteOptional(); // no pair differs: no record
    w.StateWages = w.StateTax = w.LocalWages = pair(100, 100);
    EXPECT_FALSE(w.anyStateChange());
    w.WriteStateRecord(); // no pair differs: no record
    w.FinishFile();

    const QByteArray bytes = FileBytes(fileName());
    // Nine records: RCA, RCE, RCW, RCO, RCS, RCW, RCT, RCU and RCF. The second employee gives
    // neither an RCO nor an RCS.
    ASSERT_EQ(9 * RecordBytes, bytes.size()) << "every record, the RCF too, ends with CR LF";
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ("\r\n", bytes.mid(i * RecordBytes + 1024, 2)) << "record " << i + 1;
    const QList<QString> lines = LinesOf(fileName());
    ASSERT_EQ(9, lines.size());

    LayoutRecord rca(1024);
    rca.at(1, "RCA").at(4, "123456789").at(13, "AB12CD34").at(21, lines[0].mid(20, 4));
    rca.at(30, "99").at(32, "ACME FILING SERVICES").at(89, "SUITE 5").at(111, "1 MAIN ST");
    rca.at(133, "DAYTON").at(155, "OH").at(157, "45402").at(162, "1234").at(212, "PAT DOE");
    rca.at(239, "9375550100").at(254, "12").at(262, "PAT@ACME.EXAMPLE").at(305, "9375550199");
    rca.at(315, "2").at(316, "L").at(317, "1").at(318, "AB12CD");
    EXPECT_TRUE(SameText(rca.text(), lines[0]));
    EXPECT_TRUE(lines[0].mid(20, 4).contains(QRegularExpression("^[0-9]{4}$")));

    LayoutRecord rce(1024);
    rce.at(1, "RCE").at(4, "2010").at(17, "111111111").at(26, "1").at(27, "222222222");
    rce.at(40, "0001").at(44, "BRIGHT WIDGETS INC").at(101, "BUILDING 7");
    rce.at(123, "200 ELM STREET").at(145, "COLUMBUS").at(167, "OH").at(169, "43215");
    rce.at(174, "0001").at(223, "R");
    EXPECT_TRUE(SameText(rce.text(), lines[1])) << "the agent's EIN; 8-16, 36-39, 222, 224-225 "
                                                   "blank";

    LayoutRecord rcw(1024);
    rcw.at(1, "RCW").at(4, "111223333").at(13, "000000000").at(22, "JON").at(52, "SMYTH");
    rcw.at(72, "JOHN").at(87, "Q").at(102, "SMITH").at(144, "12 OAK AVE").at(166, "AKRON");
    rcw.at(188, "OH").at(190, "44308");
    rcw.at(244, cents(100000, 11)).at(255, cents(120000, 11));
    rcw.at(310, cents(0, 11)).at(321, cents(5000, 11));
    rcw.at(596, cents(0, 11)).at(607, cents(1000, 11));
    rcw.at(794, cents(2500, 11)).at(805, cents(0, 11)).at(1003, "01");
    EXPECT_TRUE(SameText(rcw.text(), lines[2]))
        << "equal pairs (combat pay equal in whole cents) and equal marks stay blank";

    LayoutRecord rco(1024);
    rco.at(1, "RCO").at(35, cents(400, 11)).at(46, cents(500, 11));
    rco.at(189, cents(0, 11)).at(200, cents(700, 11));
    EXPECT_TRUE(SameText(rco.text(), lines[3])) << "allocated tips unchanged: not written";

    LayoutRecord rcs(1024);
    rcs.at(1, "RCS").at(4, "39").at(16, "111223333").at(25, "000000000").at(34, "JON");
    rcs.at(64, "SMYTH").at(84, "JOHN").at(99, "Q").at(114, "SMITH").at(156, "12 OAK AVE");
    rcs.at(178, "AKRON").at(200, "OH").at(202, "44308").at(396, "39");
    rcs.at(398, cents(5000000, 11)).at(409, cents(5100000, 11));
    rcs.at(464, cents(0, 11)).at(475, cents(10000, 11));
    EXPECT_TRUE(SameText(rcs.text(), lines[4]));

    LayoutRecord rcw2(1024);
    rcw2.at(1, "RCW").at(13, "111223334").at(72, "JOHN").at(87, "Q").at(102, "BROWN");
    rcw2.at(144, "12 OAK AVE").at(166, "AKRON").at(204, "ONTARIO").at(227, "K1A0B1");
    rcw2.at(242, "CA").at(244, cents(0, 11)).at(255, cents(10000, 11));
    EXPECT_TRUE(SameText(rcw2.text(), lines[5])) << "a foreign address leaves 188-198 blank";

    LayoutRecord rct(1024);
    // Seven characters of RCW count, then totals over both RCWs: wages 100000+0=100000 before and
    // 120000+10000=130000 correct.
    rct.at(1, "RCT").at(4, "0000002");
    rct.at(11, cents(100000, 15)).at(26, cents(130000, 15));
    rct.at(101, cents(0, 15)).at(116, cents(5000, 15));
    rct.at(491, cents(0, 15)).at(506, cents(1000, 15));
    rct.at(761, cents(2500, 15)).at(776, cents(0, 15));
    EXPECT_TRUE(SameText(rct.text(), lines[6]));

    LayoutRecord rcu(1024);
    // Counts one RCO, and totals only the pairs that RCO wrote.
    rcu.at(1, "RCU").at(4, "0000001").at(41, cents(400, 15)).at(56, cents(500, 15));
    rcu.at(251, cents(0, 15)).at(266, cents(700, 15));
    EXPECT_TRUE(SameText(rcu.text(), lines[7]));

    LayoutRecord rcf(1024);
    // The final record counts the RCW records in the whole file, here 2.
    rcf.at(1, "RCF").at(4, "000000002");
    EXPECT_TRUE(SameText(rcf.text(), lines[8]));
}

// The names as filed before and as corrected, typed with a blank first, are filed from their
// first letter in the wage and state records.
TEST_F(SsaCorrectionFileWriterTest, NoNameBeginsWithABlank)
{
    // name labels the trace, text is what was typed, and written is the expected start of each
    // name field. Its trailing blank checks that nothing follows the name.
    struct Case
    {
        const char* name;
        const char16_t* text;
        const char* written;
    };
    const Case cases[] = {
        {"a blank typed first", u" Yuki", "YUKI "},
        {"blanks, then a space an import kept", u"  \u3000Em Payee", "EM PAYEE "},
        {"a blank before a letter beyond ASCII", u" \u0141ukasz", "LUKASZ "},
    };
    TMagW2C w;
    setSubmitter(w);
    setEmployer(w);
    w.SetFolder(folder);
    w.Open();
    w.WriteSubmitter();
    w.BeginEmployer();
    for (const Case& c : cases) {
        setEmployee(w, "111223333", QString::fromUtf16(c.text), 100000, 120000);
        // The last name comes from setEmployee, so all four name fields begin with blanks.
        w.OrigFirstName = w.OrigLastName = w.FirstName = QString::fromUtf16(c.text);
        w.StateFIPS = "39";
        w.StateWages = pair(5000000, 5100000);
        // Only the state wages differ, so exactly one RCS follows each RCW.
        w.StateTax = w.LocalWages = pair(0, 0);
        w.WriteEmployee();
        w.WriteStateRecord();
    }
    w.FinishFile();

    QList<QString> rcw, rcs;
    for (const QString& record : LinesOf(fileName())) {
        if (record.startsWith("RCW"))
            rcw << record;
        else if (record.startsWith("RCS"))
            rcs << record;
    }
    ASSERT_EQ(std::size(cases), std::size_t(rcw.size()));
    ASSERT_EQ(std::size(cases), std::size_t(rcs.size()));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const QString written = QLatin1String(c.written);
        // Positions are 1-based as in the layout, hence the at - 1 passed to mid.
        const std::pair<int, const char*> rcwNames[] = {
            {22, "original first"}, {52, "original last"}, {72, "first"}, {102, "last"}};
        for (const auto& [at, what] : rcwNames)
            EXPECT_EQ(written, rcw[i].mid(at - 1, written.size())) << "RCW " << at << " " << what;
        for (int at : {34, 64, 84, 114})
            EXPECT_EQ(written, rcs[i].mid(at - 1, written.size())) << "RCS " << at;
    }
}

TEST_F(SsaCorrectionFileWriterTest, TotalsAreSumsOfTheWageRecords)
{
    // The pairs' places in the RCW and in the RCT.
    const std::pair<int, int> spots[] = {{244, 11},  {266, 41},  {288, 71},  {310, 101}, {332, 131},
                                         {354, 161}, {376, 191}, {398, 221}, {420, 251}, {442, 281},
                                         {464, 311}, {486, 341}, {508, 371}, {530, 401}, {596, 491},
                                         {618, 521}, {662, 581}, {706, 641}, {728, 671}, {750, 701},
                                         {772, 731}, {794, 761}};
    // Totals test: each spot pairs an original amount's RCW position with its RCT position. The
    // correct amount follows 11 characters later in the RCW and 15 later in the RCT.
    TMagW2C w;
    setSubmitter(w);
    setEmployer(w);
    w.SetFolder(folder);
    w.Open();
    w.WriteSubmitter();
    w.BeginEmployer();
    for (int i = 0; i < 7; ++i) {
        setEmployee(w, QString("11122%1").arg(3330 + i), "Smith", 0, 0);
        for (std::size_t a = 0; a < w.Amounts.size(); ++a) {
            // Fractions of a cent, and every third pair reported again unchanged.
            const Money before = Money::fromRaw(1234599 + 99 * qint64(a) + 7777 * i);
            // When (a + i) % 3 == 0, for example a=0 and i=0, the pair is unchanged and its RCW
            // field is blank. The blank reads back as 0, so the RCT must also leave it out of the
            // sum.
            w.Amounts[a] = {before, (a + i) % 3 == 0 ? before : before + Money::fromRaw(4321)};
        }
        w.WriteEmployee();
    }
    w.FinishFile();

    const QList<QString> lines = LinesOf(fileName());
    // The RCT is the record just before the final RCF.
    const QString rct = lines[lines.size() - 2];
    ASSERT_TRUE(rct.startsWith("RCT"));
    EXPECT_EQ("0000007", rct.mid(3, 7));
    for (const auto& [rcwAt, rctAt] : spots) {
        qint64 original = 0, correct = 0;
        for (const QString& line : lines) {
            if (!line.startsWith("RCW"))
                continue;
            original += line.mid(rcwAt - 1, 11).trimmed().toLongLong();
            correct += line.mid(rcwAt + 10, 11).trimmed().toLongLong();
        }
        // Guards against a spot that no RCW ever filled, which would make the equality checks
        // below vacuous.
        EXPECT_NE(0, original) << rcwAt;
        EXPECT_EQ(original, rct.mid(rctAt - 1, 15).toLongLong()) << "RCT position " << rctAt;
        EXPECT_EQ(correct, rct.mid(rctAt + 14, 15).toLongLong()) << "RCT position " << rctAt + 15;
    }
}

TEST_F(SsaCorrectionFileWriterTest, AppendReplacesTheFinalRecordAndCountsBothEmployers)
{
    writeEmployer("987654321",
                  {{"111223333", "Smith", 100000, 110000}, {"111223334", "Jones", 200000, 210000}});
    // A file of an earlier run: its final record without the line end.
    {
        QFile file(fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Drops the trailing CR LF of the RCF so the append must cope with a final record that has
        // no line end.
        file.resize(file.size() - 2);
    }
    const qint64 oldSize = FileBytes(fileName()).size();
    ListingAnswer answer(true);
    writeEmployer("555666777", {{"111223335", "Green", 300000, 0}});

    ASSERT_EQ(1, answer.calls);
    EXPECT_EQ((QStringList{"Employer", "Estab.", "Year", "   EIN   ", "Employees",
                           "Kind of Employer", ""}),
              answer.shown.columns);
    ASSERT_EQ(1, answer.shown.payers.size());
    EXPECT_EQ((QStringList{"BRIGHT WIDGETS INC", "0001", "2010", "987654321", "2", "941", ""}),
              answer.shown.payers[0]);
    EXPECT_EQ("Total employers: 1", answer.shown.totalText);
    QStringList kinds;
    for (const QString& line : LinesOf(fileName()))
        kinds << line.left(3);
    // The old RCF is replaced, and the new employer's RCE, RCW and RCT go after the old RCT,
    // followed by a single RCF.
    EXPECT_EQ((QStringList{"RCA", "RCE", "RCW", "RCW", "RCT", "RCE", "RCW", "RCT", "RCF"}), kinds);
    // The RCF counts the RCWs of both employers: 2 + 1 = 3.
    EXPECT_EQ("000000003", LinesOf(fileName()).last().mid(3, 9));
    // The new size is the old size, minus the 1024 bytes of the unterminated RCF, plus four new
    // 1026-byte records.
    EXPECT_EQ(oldSize - 1024 + 4 * RecordBytes, FileBytes(fileName()).size());
}

TEST_F(SsaCorrectionFileWriterTest, SameEmployerAsksBeforeItIsReportedTwice)
{
    writeEmployer("987654321", {{"111223333", "Smith", 100000, 110000}});
    const QByteArray before = FileBytes(fileName());
    ListingAnswer answer(true);
    // Answering No to appending the same EIN again aborts with EAbort before anything is written.
    prompts.expect("Electronic Reporting",
                   fileName() + " already holds the W-2c corrections of BRIGHT WIDGETS INC (EIN "
                                "987654321).\r\n\r\nAppend this employer's corrections a second "
                                "time?",
                   {IDYES, IDNO}, IDNO);
    EXPECT_THROW(writeEmployer("987654321", {{"111223334", "Jones", 1, 2}}), EAbort);
    // The listing marks the employer already on file with "==> ".
    EXPECT_TRUE(answer.shown.filerOnFile);
    EXPECT_TRUE(answer.shown.payers[0][0].startsWith("==> "));
    EXPECT_EQ(before, FileBytes(fileName()));
}

TEST_F(SsaCorrectionFileWriterTest, OnlyACompleteCorrectedFileIsAppendedTo)
{
    struct Case
    {
        const char* name;
        std::function<QByteArray(QByteArray)> spoil;
        const char* fault;
    };
    // Each case spoils a complete two-employee file and expects the append to be refused with a
    // message containing fault.
    const Case cases[] = {
        {"no final record", [](QByteArray b) { return b.left(b.size() - RecordBytes); },
         "does not end with its final (RCF) record"},
        {"no submitter record", [](QByteArray b) { return b.replace(0, 3, "RCX"); },
         "does not begin with a submitter (RCA) record"},
        {"a wage file of W-2s", [](QByteArray b) { return b.replace(0, 3, "RA "); },
         "does not begin with a submitter (RCA) record"},
        {"records after the final one", [](QByteArray b) { return b + b.mid(RecordBytes, 1026); },
         "has records after its final (RCF) record"},
        {"a record cut short", [](QByteArray b) { return b.remove(1100, 3); },
         "that is not 1026 characters long"},
        {"corrupt", [](QByteArray b) { return b.left(5119); }, "is corrupt"},
    };
    for (const Case& c : cases) {
        // Starts each case from no file, so the first writeEmployer creates it rather than
        // appending.
        QFile::remove(fileName());
        writeEmployer("987654321",
                      {{"111223333", "Smith", 100000, 1}, {"111223334", "Jones", 1, 2}});
        const QByteArray spoilt = c.spoil(FileBytes(fileName()));
        overwrite(spoilt);
        prompts.expectContaining("Error", c.fault, IDOK);
        EXPECT_THROW(writeEmployer("555666777", {{"111223335", "Green", 1, 2}}), EAbort) << c.name;
        // A refused append leaves the spoilt bytes untouched.
        EXPECT_EQ(spoilt, FileBytes(fileName())) << c.name << ": the file stays as it was";
        EXPECT_TRUE(prompts.allAnswered()) << c.name;
    }
}

TEST_F(SsaCorrectionFileWriterTest, AmountsTheFileCannotCarryStopIt)
{
    struct Case
    {
        const char* name;
        W2Amount amount;
        TW2cPair value;
        const char* message;
    };
    const Case cases[] = {
        {"negative wages", W2Amount::Wages, pair(100, -1234),
         "The W-2c of John Green (SSN 111223335, record 7) has a negative amount in box 1 "
         "(correct): -12.34"},
        {"eleven digits and more", W2Amount::Deferred401k, pair(100000000000, 0),
         "an amount too large for the wage file in box 12 code D (previously reported): "
         "1,000,000,000.00"},
    };
    writeEmployer("987654321", {{"111223333", "Smith", 100000, 1}});
    const QByteArray before = FileBytes(fileName());
    for (const Case& c : cases) {
        // Declared inside the loop, so each case accepts the append and restores the handler when
        // the iteration ends.
        ListingAnswer answer(true);
        TMagW2C w;
        setSubmitter(w);
        setEmployer(w, "555666777");
        w.SetFolder(folder);
        w.Open();
        w.WriteSubmitter();
        w.BeginEmployer();
        setEmployee(w, "111223335", "Green", 100, 200);
        // The record number appears in the error text, as "record 7".
        w.RecordNumber = 7;
        w.amount(c.amount) = c.value;
        prompts.expectContaining("Error", c.message, IDOK);
        EXPECT_THROW(w.WriteEmployee(), EAbort) << c.name;
        EXPECT_EQ(before, FileBytes(fileName())) << c.name;
        // The abort leaves no other file in the folder and the existing W2REPORT unchanged.
        EXPECT_EQ(QStringList{"W2REPORT"}, QDir(folder).entryList(QDir::Files)) << c.name;
    }
}

TEST_F(SsaCorrectionFileWriterTest, ASecondStationIsToldTheFileIsInUse)
{
    writeEmployer("987654321", {{"111223333", "Smith", 1, 2}});
    const QByteArray before = FileBytes(fileName());
    // While another holder keeps the lock, the append is refused with an in-use error.
    FileInUseLock otherStation(fileName());
    ASSERT_TRUE(otherStation.held());
    prompts.expectContaining("Error", "W2REPORT is in use: another station is writing it", IDOK);
    EXPECT_THROW(writeEmployer("555666777", {{"111223334", "Jones", 1, 2}}), EAbort);
    EXPECT_EQ(before, FileBytes(fileName())) << "the second station writes nothing";
    // Once the lock is released, the same append succeeds and the file counts both RCWs.
    otherStation.release();
    ListingAnswer answer(true);
    writeEmployer("555666777", {{"111223334", "Jones", 1, 2}});
    EXPECT_EQ("000000002", LinesOf(fileName()).last().mid(3, 9));
}

} // namespace
