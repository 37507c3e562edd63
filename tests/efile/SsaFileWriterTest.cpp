/*
 * Tests TMagW2 writing the SSA wage file directly: exact record layout, name and address
 * conversion, totals, large files, appending a second employer to an existing file, and the errors
 * that stop a write. Each test fills a writer with the support helpers, writes submitter and
 * employer through BeginFile, then WriteEmployee, WriteOptional and WriteStateRecord per employee
 * and finally FinishFile, before reading the bytes back. ListingAnswer stands in for the question
 * asked before appending to an existing file and ScriptedPrompter answers the message boxes; a
 * test that aborts expects the file unchanged.
 */
#include "efile/SsaFileWriter.h"
#include "SsaFileTestSupport.h"

#include "core/Exceptions.h"
#include "efile/IrsFileWriter.h"
#include "platform/FileInUseLock.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

Money cents(qint64 value)
{
    return Money::fromCents(value);
}

// Lists what the writer shows of an existing file and answers Append or Cancel.
class ListingAnswer : public TMagFileQuestions
{
public:
    // Installs itself as the writer's append question when built and puts the earlier one back
    // when destroyed, so it answers only within its own scope.
    explicit ListingAnswer(bool append) : m_append(append)
    {
        m_previous = setMagFileQuestions(this);
    }
    ~ListingAnswer() override { setMagFileQuestions(m_previous); }
    // Keeps the listing for later checks, counts the calls and answers with the choice given at
    // construction.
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

class SsaFileWriterTest : public QyTest
{
protected:
    QString fileName() const { return QDir(folder).filePath("W2REPORT"); }

    // One employer with the given employees (SSN, last name, wages in cents), finished.
    void writeEmployer(const QString& ein, const QList<std::tuple<QString, QString, qint64>>& rows,
                       const char* name = "Bright Widgets Inc", const char* establishment = "0001")
    {
        // Name, establishment and EIN are set on both the employer and the active-client fields so
        // the two stay equal.
        TMagW2 w;
        SetSubmitter(w);
        SetEmployer(w);
        w.EmployerName = name;
        w.EstablishmentNumber = establishment;
        w.ActiveClientEstablishment = establishment;
        w.EmployerEIN = ein;
        w.ActiveClientTIN = ein;
        BeginFile(w, folder);
        for (const auto& [ssn, last, wages] : rows) {
            SetEmployee(w, ssn, last, wages);
            w.WriteEmployee();
        }
        w.FinishFile();
    }

    struct WageRecords
    {
        QList<QString> rw;
        QList<QString> rs;
    };
    // A file of one employee with an Ohio state line for each call of name, which names the
    // employee by its number: its RW and RS records.
    WageRecords writeNamedEmployees(std::size_t count,
                                    const std::function<void(TMagW2&, std::size_t)>& name)
    {
        // Every employee shares SSN, wages and an Ohio state line and only the callback's fields
        // differ, so the i-th RW and RS records belong to case i.
        QDir().mkpath(folder);
        TMagW2 w;
        SetSubmitter(w);
        SetEmployer(w);
        BeginFile(w, folder);
        for (std::size_t i = 0; i < count; ++i) {
            SetEmployee(w, "111223333", QString(), 100000);
            name(w, i);
            // The suffix is set after the callback so every case ends its name fields with JR.
            w.Suffix = "JR";
            w.WriteEmployee();
            SetStateLine(w, "39", "12345678", 100000, 5000);
            w.WriteStateRecord();
        }
        w.FinishFile();
        WageRecords records;
        for (const QString& record : LinesOf(fileName())) {
            if (record.startsWith("RW"))
                records.rw << record;
            else if (record.startsWith("RS"))
                records.rs << record;
        }
        EXPECT_EQ(count, std::size_t(records.rw.size()));
        EXPECT_EQ(count, std::size_t(records.rs.size()));
        return records;
    }

    QString folder = env.path("ssa");
    ScriptedPrompter prompts;
};

TEST_F(SsaFileWriterTest, RecordsFollowTheLayoutByteForByte)
{
    QDir().mkpath(folder);
    TMagW2 w;
    SetSubmitter(w);
    // Resubmission, a foreign submitter address, an agent, a terminating business and an other EIN
    // fill fields that SetSubmitter and SetEmployer leave empty.
    w.Resubmission = true;
    w.ResubId = "AB12CD";
    w.SubmitterForeign = true;
    w.SubmitterForeignState = "Ontario";
    w.SubmitterForeignPostalCode = "K1A0B1";
    w.SubmitterCountryCode = "CAN";
    SetEmployer(w);
    w.AgentIndicator = "1";
    w.AgentEIN = "111111111";
    w.AgentForEIN = "222222222";
    w.TerminatingBusiness = true;
    w.OtherEIN = "333333333";
    w.ThirdPartySickPayTax = cents(1000);
    w.SetFolder(folder);
    w.Open();
    w.WriteSubmitter();
    w.BeginEmployer();

    // A blank SSN is written as nine zeros at RW 3.
    SetEmployee(w, "   ", "Smith", 5000000);
    w.Suffix = "JR";
    // Raw 12345678 is 1,234.5678 and is written as 123456 cents: the fraction of a cent is
    // dropped, not rounded.
    w.Amounts[std::size_t(W2Amount::FederalTax)] = Money::fromRaw(12345678); // 1,234.5678
    w.Amounts[std::size_t(W2Amount::SSTax)] = cents(310000);
    w.Amounts[std::size_t(W2Amount::MedicareTax)] = cents(72500);
    w.Amounts[std::size_t(W2Amount::Deferred401k)] = cents(100000);
    // 0.0099 drops to zero at RW 298.
    w.Amounts[std::size_t(W2Amount::Deferred403b)] = Money::fromRaw(99); // 0.0099
    w.Amounts[std::size_t(W2Amount::GroupTermLife)] = cents(5555);
    w.Amounts[std::size_t(W2Amount::Roth403b)] = cents(100);
    w.RetirementPlan = true;
    w.Optional[std::size_t(W2Optional::AllocatedTips)] = cents(1234);
    // The uncollected taxes on tips, 100 and 200 cents, appear as their sum 300 at RO 23.
    w.Optional[std::size_t(W2Optional::UncollectedSSTaxOnTips)] = cents(100);
    w.Optional[std::size_t(W2Optional::UncollectedMedicareTaxOnTips)] = cents(200);
    w.Optional[std::size_t(W2Optional::PRWages)] = cents(1000);
    w.Optional[std::size_t(W2Optional::TerritoryTax)] = cents(500);
    w.WriteEmployee();
    w.WriteOptional();
    SetStateLine(w, "39", "12345678", 5000000, 150000, 5000000, 75000);
    w.OtherStateData = "Dayton";
    w.TaxTypeCode = "C";
    w.WriteStateRecord();

    SetEmployee(w, "111223333", "Brown", 10000);
    w.Foreign = true;
    w.ForeignState = "Ontario";
    w.ForeignPostalCode = "K1A0B1";
    w.CountryCode = "CAN";
    w.WriteEmployee();
    SetStateLine(w, "39", "12345678", 0, 0);
    w.WriteStateRecord(); // no state amounts: dropped
    w.FinishFile();

    const QList<QString> lines = LinesOf(fileName());
    // RA, RE, then RW, RO and RS of the first employee, RW of the second with its state record
    // dropped, then RT, RU and RF.
    ASSERT_EQ(9, lines.size());
    const QByteArray bytes = FileBytes(fileName());
    EXPECT_EQ(9 * 514, bytes.size()) << "every record, the RF too, ends with CR LF";
    EXPECT_TRUE(bytes.endsWith("\r\n"));

    LayoutRecord ra;
    // RA 20-23 is copied from the file itself and only checked to be four digits, as the test does
    // not fix its value.
    ra.at(1, "RA").at(3, "123456789").at(12, "AB12CD34").at(20, lines[0].mid(19, 4));
    // Every text field is written in upper case.
    ra.at(29, "1").at(30, "AB12CD").at(36, "99").at(38, "ACME FILING SERVICES");
    ra.at(95, "SUITE 5").at(117, "1 MAIN ST").at(139, "DAYTON").at(161, "OH").at(163, "45402");
    ra.at(168, "1234").at(217, "ACME FILING SERVICES").at(274, "SUITE 5").at(296, "1 MAIN ST");
    // The country code CAN is written as CA in RA 394-395.
    ra.at(318, "DAYTON").at(356, "ONTARIO").at(379, "K1A0B1").at(394, "CA");
    ra.at(396, "PAT DOE").at(423, "9375550100").at(438, "12").at(446, "PAT@ACME.EXAMPLE");
    ra.at(489, "9375550199").at(499, "2").at(500, "L");
    EXPECT_TRUE(SameText(ra.text(), lines[0]));
    EXPECT_TRUE(lines[0].mid(19, 4).contains(QRegularExpression("^[0-9]{4}$")));

    LayoutRecord re;
    re.at(1, "RE").at(3, "2010").at(7, "1").at(8, "111111111").at(17, "222222222").at(26, "1");
    re.at(27, "0001").at(31, "333333333").at(40, "BRIGHT WIDGETS INC").at(97, "BUILDING 7");
    re.at(119, "200 ELM STREET").at(141, "COLUMBUS").at(163, "OH").at(165, "43215");
    re.at(170, "0001").at(219, "R").at(221, "0");
    EXPECT_TRUE(SameText(re.text(), lines[1]));

    LayoutRecord rw;
    rw.at(1, "RW").at(3, "000000000").at(12, "JOHN").at(27, "Q").at(42, "SMITH").at(62, "JR");
    rw.at(88, "12 OAK AVE").at(110, "AKRON").at(132, "OH").at(134, "44308");
    const std::pair<int, QString> rwAmounts[] = {
        {188, "00005000000"}, {199, "00000123456"}, {210, "00005000000"}, {221, "00000310000"},
        {232, "00005000000"}, {243, "00000072500"}, {254, "00000000000"}, {265, "00000000000"},
        {276, "00000000000"}, {287, "00000100000"}, {298, "00000000000"}, {309, "00000000000"},
        {320, "00000000000"}, {331, "00000000000"}, {353, "00000000000"}, {364, "00000000000"},
        {375, "00000000000"}, {386, "00000000000"}, {408, "00000005555"}, {419, "00000000000"},
        {430, "00000000000"}, {441, "00000000000"}, {452, "00000000100"}};
    for (const auto& [position, value] : rwAmounts)
        rw.at(position, value);
    rw.at(486, "0").at(488, "1").at(489, "0");
    // RW amounts are eleven-digit zero-padded cents, and the federal 123456 shows the dropped
    // fraction.
    EXPECT_TRUE(SameText(rw.text(), lines[2])) << "342-352 stay blank";

    LayoutRecord ro;
    ro.at(1, "RO").at(12, "00000001234").at(23, "00000000300");
    // Unused RO amount fields are zero-filled, while positions outside any field stay blank.
    for (int position : {34, 45, 56, 67, 78, 89, 100, 286, 297, 308, 341, 363})
        ro.zeros(position, 11);
    // PR wages of 1000 cents show at both RO 275 and RO 319, and the territory tax of 500 at RO
    // 374.
    ro.at(275, "00000001000").at(319, "00000001000").zeros(330, 11).at(374, "00000000500");
    EXPECT_TRUE(SameText(ro.text(), lines[3]));

    LayoutRecord rs;
    rs.at(1, "RS").at(3, "39").at(10, "000000000").at(19, "JOHN").at(34, "Q").at(49, "SMITH");
    rs.at(69, "JR");
    rs.at(73, "").at(95, "12 OAK AVE").at(117, "AKRON").at(139, "OH").at(141, "44308");
    // State code 39 is written both at RS 3 and at RS 274; local wages and tax go to RS 309 and
    // 320, other state data DAYTON to 298 and tax type C to 308.
    rs.at(195, "00").at(197, "122010").zeros(203, 11).zeros(214, 11).at(248, "12345678");
    rs.at(274, "39").at(276, "00005000000").at(287, "00000150000").at(298, "DAYTON");
    rs.at(308, "C").at(309, "00005000000").at(320, "00000075000");
    EXPECT_TRUE(SameText(rs.text(), lines[4]));

    LayoutRecord rw2;
    rw2.at(1, "RW").at(3, "111223333").at(12, "JOHN").at(27, "Q").at(42, "BROWN");
    rw2.at(88, "12 OAK AVE").at(110, "AKRON").at(148, "ONTARIO").at(171, "K1A0B1").at(186, "CA");
    // The second RW zero-fills every amount field, then takes the 10000-cent wages and a federal
    // tax of a tenth, 1000.
    for (const auto& [position, value] : rwAmounts)
        rw2.zeros(position, 11);
    rw2.at(188, "00000010000").at(199, "00000001000").at(210, "00000010000");
    rw2.at(232, "00000010000").at(486, "0").at(488, "0").at(489, "0");
    EXPECT_TRUE(SameText(rw2.text(), lines[5])) << "a foreign address leaves 132-142 blank";

    LayoutRecord rt;
    rt.at(1, "RT").at(3, "0000002");
    // Each RT total is the sum of both RW values in fifteen digits: wages 5000000 + 10000 =
    // 5010000, federal 123456 + 1000 = 124456.
    const std::pair<int, QString> rtAmounts[] = {
        {10, "000000005010000"},  {25, "000000000124456"},  {40, "000000005010000"},
        {55, "000000000310000"},  {70, "000000005010000"},  {85, "000000000072500"},
        {100, "000000000000000"}, {115, "000000000000000"}, {130, "000000000000000"},
        {145, "000000000100000"}, {160, "000000000000000"}, {175, "000000000000000"},
        {190, "000000000000000"}, {205, "000000000000000"}, {235, "000000000000000"},
        {250, "000000000000000"}, {265, "000000000000000"}, {280, "000000000000000"},
        {310, "000000000005555"}, {325, "000000000001000"}, {340, "000000000000000"},
        {355, "000000000000000"}, {370, "000000000000000"}, {385, "000000000000100"}};
    for (const auto& [position, value] : rtAmounts)
        rt.at(position, value);
    EXPECT_TRUE(SameText(rt.text(), lines[6])) << "220-234 stay blank";

    LayoutRecord ru;
    // RU 3-9 counts the one RO record, and its amounts are the RO ones widened to fifteen digits.
    ru.at(1, "RU").at(3, "0000001").at(10, "000000000001234").at(25, "000000000000300");
    for (int position : {40, 55, 70, 85, 100, 115, 130, 370, 385, 400, 445, 460})
        ru.zeros(position, 15);
    ru.at(355, "000000000001000").at(415, "000000000001000").zeros(430, 15);
    ru.at(475, "000000000000500");
    EXPECT_TRUE(SameText(ru.text(), lines[7]));

    LayoutRecord rf;
    // RF 8-16 counts the two employees.
    rf.at(1, "RF").at(8, "000000002");
    EXPECT_TRUE(SameText(rf.text(), lines[8]));
    EXPECT_EQ(QStringList{"W2REPORT"}, QDir(folder).entryList(QDir::Files))
        << "no temporary file is left behind";
}

// Every name reaches the employee's records in its own Latin letters, left-justified and cut
// to its field after the conversion, never over the field after it.
TEST_F(SsaFileWriterTest, NamesAreFiledInTheirLatinLetters)
{
    struct Case
    {
        const char* name;
        const char16_t* first;
        const char16_t* last;
        const char* firstWritten;
        const char* lastWritten;
    };
    // Großmann-Weißenborn becomes GROSSMANN-WEISSENBORN, 21 letters, so the cut after the
    // conversion keeps the first 20.
    const Case cases[] = {
        {"stroke l, slashed o and sharp s", u"\u0141ukasz", u"\u00D8ster-Strau\u00DF", "LUKASZ",
         "OSTER-STRAUSS"},
        {"ash and d with stroke", u"\u00C6sa", u"\u0110or\u0111evi\u0107", "AESA", "DORDEVIC"},
        {"typographic apostrophe", u"Se\u00E1n", u"O\u2019Brien", "SEAN", "O'BRIEN"},
        {"thorn and ogonek", u"\u00DE\u00F3ra", u"\u0141\u0119czna", "THORA", "LECZNA"},
        {"carons", u"Ji\u0159\u00ED", u"\u0160imek", "JIRI", "SIMEK"},
        {"the last name cut after the conversion", u"Anna", u"Gro\u00DFmann-Wei\u00DFenborn",
         "ANNA", "GROSSMANN-WEISSENBOR"},
        // A space character an import kept at the start does not begin the field.
        {"ideographic and em space first", u"\u3000Yuki", u"\u2003Em Payee", "YUKI", "EM PAYEE"},
    };
    const auto [rw, rs] = writeNamedEmployees(std::size(cases), [&cases](TMagW2& w, std::size_t i) {
        w.LastName = QString::fromUtf16(cases[i].last);
        w.FirstName = QString::fromUtf16(cases[i].first);
    });
    ASSERT_EQ(std::size(cases), std::size_t(rw.size()));
    ASSERT_EQ(std::size(cases), std::size_t(rs.size()));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // First name takes 15 places, middle 15, last 20 and suffix 4, 54 in all, starting at RW
        // 12 and RS 19.
        const QString first = QString(c.firstWritten).leftJustified(15);
        const QString last = QString(c.lastWritten).leftJustified(20);
        EXPECT_EQ(first + "Q" + QString(14, ' ') + last + "JR  ", rw[i].mid(11, 54))
            << "RW 12-65: first, middle and last name, suffix";
        EXPECT_EQ(first + "Q" + QString(14, ' ') + last + "JR  ", rs[i].mid(18, 54))
            << "RS 19-72: first, middle and last name, suffix";
    }
    const QByteArray bytes = FileBytes(fileName());
    // No byte other than the line ends may fall outside printable ASCII, 0x20 to 0x7E.
    EXPECT_EQ(0, std::count_if(
                     bytes.begin(), bytes.end(),
                     [](char ch) { return ch != '\r' && ch != '\n' && (ch < 0x20 || ch > 0x7E); }))
        << "bytes outside printable ASCII";
}

// A name or address typed with a blank first is filed from its first letter, left-justified as
// the layout asks; a value of blanks alone leaves its field blank.
TEST_F(SsaFileWriterTest, NoNameOrAddressBeginsWithABlank)
{
    struct Case
    {
        const char* name;
        const char16_t* first;
        const char16_t* middle;
        const char16_t* last;
        const char16_t* delivery;
        const char* firstWritten;
        const char* middleWritten;
        const char* lastWritten;
        const char* deliveryWritten;
    };
    // In the fourth case the letter of another script goes together with the blank after it,
    // leaving WEI; in the fifth, MAXIMILIANBERTO fills its 15 places exactly once the leading
    // blank is gone, and the last name is cut to 20 letters.
    const Case cases[] = {
        {"a blank typed first", u" Yuki", u"Q", u" Em Payee", u" 12 Oak Ave", "YUKI", "Q",
         "EM PAYEE", "12 OAK AVE"},
        {"blanks, then a space an import kept", u"  \u3000Yuki", u"Q", u" \u2003 Em Payee",
         u"12 Oak Ave", "YUKI", "Q", "EM PAYEE", "12 OAK AVE"},
        {"a blank before a letter beyond ASCII", u" \u0141ukasz", u" \u00C9", u" \u00D8ster",
         u"12 Oak Ave", "LUKASZ", "E", "OSTER", "12 OAK AVE"},
        {"a blank before another script and its blank", u" \u674E Wei", u"Q", u"Chen",
         u"12 Oak Ave", "WEI", "Q", "CHEN", "12 OAK AVE"},
        {"the cut takes the letters after the blank", u" Maximilianberto", u"Q",
         u" Oppenheimer-Blackwood", u"12 Oak Ave", "MAXIMILIANBERTO", "Q", "OPPENHEIMER-BLACKWOO",
         "12 OAK AVE"},
        {"blanks alone write nothing", u"Yuki", u"   ", u"Sato", u"   ", "YUKI", "", "SATO", ""},
    };
    const auto [rw, rs] = writeNamedEmployees(std::size(cases), [&cases](TMagW2& w, std::size_t i) {
        w.LastName = QString::fromUtf16(cases[i].last);
        w.FirstName = QString::fromUtf16(cases[i].first);
        w.MiddleName = QString::fromUtf16(cases[i].middle);
        w.DeliveryAddress = QString::fromUtf16(cases[i].delivery);
    });
    ASSERT_EQ(std::size(cases), std::size_t(rw.size()));
    ASSERT_EQ(std::size(cases), std::size_t(rs.size()));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const QString names = QString(c.firstWritten).leftJustified(15) +
                              QString(c.middleWritten).leftJustified(15) +
                              QString(c.lastWritten).leftJustified(20) + "JR  ";
        // The delivery address is 22 places wide at RW 88 and RS 95.
        const QString delivery = QString(c.deliveryWritten).leftJustified(22);
        EXPECT_EQ(names, rw[i].mid(11, 54)) << "RW 12-65: first, middle and last name, suffix";
        EXPECT_EQ(delivery, rw[i].mid(87, 22)) << "RW 88-109: delivery address";
        EXPECT_EQ(names, rs[i].mid(18, 54)) << "RS 19-72: first, middle and last name, suffix";
        EXPECT_EQ(delivery, rs[i].mid(94, 22)) << "RS 95-116: delivery address";
    }
}

// The totals are the sums of what the wage records show, cent by cent.
TEST_F(SsaFileWriterTest, TotalsAreSumsOfTheWageRecords)
{
    QDir().mkpath(folder);
    TMagW2 w;
    SetSubmitter(w);
    SetEmployer(w);
    BeginFile(w, folder);
    // Seven employees get raw amounts with fractions of a cent: raw 1234599 is 123.4599 and shows
    // as 12345 cents.
    for (int i = 0; i < 7; ++i) {
        SetEmployee(w, QString("11122%1").arg(3330 + i), "Smith", 1234567 + 7919 * i);
        for (std::size_t a = 0; a < w.Amounts.size(); ++a)
            w.Amounts[a] = Money::fromRaw(1234599 + 99 * qint64(a) + 7777 * i); // fractions
        w.WriteEmployee();
    }
    w.FinishFile();

    const QList<QString> lines = LinesOf(fileName());
    const QString rt = lines[lines.size() - 2];
    ASSERT_TRUE(rt.startsWith("RT"));
    // RW and RT positions pair up one by one; RT 325 is not compared.
    const int rwAt[] = {188, 199, 210, 221, 232, 243, 254, 265, 276, 287, 298, 309,
                        320, 331, 353, 364, 375, 386, 408, 419, 430, 441, 452};
    const int rtAt[] = {10,  25,  40,  55,  70,  85,  100, 115, 130, 145, 160, 175,
                        190, 205, 235, 250, 265, 280, 310, 340, 355, 370, 385};
    // Each RT total must equal the sum of the truncated RW values, so summing raw amounts and
    // truncating once would differ as soon as the dropped fractions add up past a cent.
    for (std::size_t f = 0; f < std::size(rwAt); ++f) {
        qint64 sum = 0;
        for (const QString& line : lines)
            if (line.startsWith("RW"))
                sum += line.mid(rwAt[f] - 1, 11).toLongLong();
        EXPECT_EQ(sum, rt.mid(rtAt[f] - 1, 15).toLongLong()) << "RT position " << rtAt[f];
    }
    EXPECT_EQ("0000007", rt.mid(2, 7));
}

// A file of more than a megabyte reaches the disk in several blocks; the submitter record is
// still rewritten over the first one from the values at the end.
TEST_F(SsaFileWriterTest, ALargeFileKeepsEveryRecordInPlace)
{
    // 2500 wage records plus RA, RE, RT and RF make 2504 records of 514 bytes, 1,287,056 bytes in
    // all.
    constexpr int Employees = 2500;
    QDir().mkpath(folder);
    TMagW2 w;
    SetSubmitter(w);
    SetEmployer(w);
    BeginFile(w, folder);
    for (int i = 0; i < Employees; ++i) {
        SetEmployee(w, QString::number(100000000 + i), "Smith", 100000 + i);
        w.WriteEmployee();
    }
    // The contact changes after every employee is written, so finding it at byte 395, RA 396,
    // shows FinishFile rewrote the submitter record from the final values.
    w.ContactName = "Late Contact";
    w.FinishFile();

    const QByteArray bytes = FileBytes(fileName());
    ASSERT_EQ((Employees + 4) * 514, bytes.size());
    for (int record = 0; record < Employees + 4; ++record) {
        const QByteArray kind = bytes.mid(record * 514, 2);
        const char* expected = record == 0               ? "RA"
                               : record == 1             ? "RE"
                               : record < Employees + 2  ? "RW"
                               : record == Employees + 2 ? "RT"
                                                         : "RF";
        ASSERT_EQ(expected, kind) << "record " << record;
        ASSERT_EQ("\r\n", bytes.mid(record * 514 + 512, 2)) << "record " << record;
    }
    // Record 2501 is the last RW, and offset 2 is its SSN at RW 3.
    EXPECT_EQ("100002499", bytes.mid((Employees + 1) * 514 + 2, 9)) << "the last employee";
    EXPECT_EQ("LATE CONTACT", bytes.mid(395, 12));
    EXPECT_EQ("000002500", bytes.mid((Employees + 3) * 514 + 7, 9));
}

TEST_F(SsaFileWriterTest, AppendReplacesTheFinalRecordAndCountsBothEmployers)
{
    QDir().mkpath(folder);
    writeEmployer("987654321", {{"111223333", "Smith", 100000}, {"111223334", "Jones", 200000}});
    // A file of an earlier run: its final record without the line end.
    {
        QFile file(fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Dropping the CR LF leaves the RF record 512 bytes long.
        file.resize(file.size() - 2);
    }
    const qint64 oldSize = FileBytes(fileName()).size();
    ListingAnswer answer(true);
    writeEmployer("555666777", {{"111223335", "Green", 300000}});

    ASSERT_EQ(1, answer.calls);
    ASSERT_EQ(1, answer.shown.payers.size());
    // The one employer already on file is listed with its name, establishment, year, EIN, its two
    // employees and the further columns the writer shows.
    EXPECT_EQ(
        (QStringList{"BRIGHT WIDGETS INC", "0001", "2010", "987654321", "2", "Domestic", "941"}),
        answer.shown.payers[0]);
    EXPECT_EQ("Total employers: 1", answer.shown.totalText);
    const QList<QString> lines = LinesOf(fileName());
    QStringList kinds;
    for (const QString& line : lines)
        kinds << line.left(2);
    // The old RF is replaced: the new employer's RE, RW and RT follow the first block and a single
    // RF closes the file.
    EXPECT_EQ((QStringList{"RA", "RE", "RW", "RW", "RT", "RE", "RW", "RT", "RF"}), kinds);
    // RF counts the employees of both blocks, 2 + 1 = 3.
    EXPECT_EQ("000000003", lines.last().mid(7, 9));
    // The 512-byte RF goes and four 514-byte records, RE, RW, RT and RF, are added.
    EXPECT_EQ(oldSize - 512 + 4 * 514, FileBytes(fileName()).size());
}

// The employer is found by its EIN: the name it was filed under may differ or be blank.
TEST_F(SsaFileWriterTest, SameEmployerAsksBeforeItIsFiledTwice)
{
    struct Case
    {
        const char* name;
        const char* nameOnFile;
        const char* establishmentOnFile;
        const char* named; // how the question names the employer on file
        bool marked;       // the list marks the client's earlier run
    };
    // The first three cases differ only in the name on file and are still matched by EIN; the
    // fourth has establishment 0002, so it is still asked about but not marked as the client's
    // earlier run.
    const Case cases[] = {
        {"the same name", "Bright Widgets Inc", "0001", "the W-2s of BRIGHT WIDGETS INC", true},
        {"another name", "Bright Gadgets LLC", "0001", "the W-2s of BRIGHT GADGETS LLC", true},
        {"a blank name", "", "0001", "the W-2s of a filer with a blank name (EIN 987654321)", true},
        {"another establishment", "Bright Widgets Inc", "0002", "the W-2s of BRIGHT WIDGETS INC",
         false},
    };
    QDir().mkpath(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(fileName());
        writeEmployer("987654321", {{"111223333", "Smith", 100000}}, c.nameOnFile,
                      c.establishmentOnFile);
        const QByteArray before = FileBytes(fileName());
        ListingAnswer answer(true);
        // Answering No aborts the write, and the file must stay byte for byte as it was.
        prompts.expectContaining("Electronic Reporting", QString("already holds ") + c.named, IDNO);
        EXPECT_THROW(writeEmployer("987654321", {{"111223334", "Jones", 1}}), EAbort);
        EXPECT_TRUE(prompts.allAnswered());
        EXPECT_EQ(c.marked, answer.shown.filerOnFile);
        // A marked entry begins with ==> in its first column.
        EXPECT_EQ(c.marked, answer.shown.payers.value(0).value(0).startsWith("==> "));
        EXPECT_EQ(before, FileBytes(fileName()));
    }
}

// An employer block that lacks its total record is listed with the wage records it holds: its
// state records are no employees, and an employer without any is still the same filer.
TEST_F(SsaFileWriterTest, AnEmployerWithoutItsTotalCountsItsWageRecords)
{
    struct Case
    {
        const char* name;
        int employees;
        int stateLines; // per employee
        const char* listed;
    };
    const Case cases[] = {
        {"one employee with two state lines", 1, 2, "1"},
        {"two employees without state lines", 2, 0, "2"},
    };
    QDir().mkpath(folder);
    for (const Case& c : cases) {
        QFile::remove(fileName());
        {
            TMagW2 w;
            SetSubmitter(w);
            SetEmployer(w);
            BeginFile(w, folder);
            for (int e = 0; e < c.employees; ++e) {
                SetEmployee(w, QString("11122333%1").arg(e), "Smith", 100000);
                w.WriteEmployee();
                for (int line = 0; line < c.stateLines; ++line) {
                    SetStateLine(w, line == 0 ? "39" : "18", "12345678", 100000, 1000);
                    w.WriteStateRecord();
                }
            }
            w.FinishFile();
        }
        QByteArray bytes = FileBytes(fileName());
        // The RT record is found by the CR LF that ends the record before it; its offset must be a
        // multiple of 514 so that the whole record is removed.
        const qsizetype rt = bytes.indexOf("\r\nRT") + 2;
        ASSERT_EQ(0, rt % 514) << c.name;
        bytes.remove(rt, 514);
        {
            QFile file(fileName());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        ListingAnswer answer(true);
        // The question names the full file path, the employer and its EIN, and offers Yes and No.
        prompts.expect("Electronic Reporting",
                       fileName() + " already holds the W-2s of BRIGHT WIDGETS INC (EIN "
                                    "987654321).\r\n\r\nAppend this employer's W-2s a second time?",
                       {IDYES, IDNO}, IDNO);
        EXPECT_THROW(writeEmployer("987654321", {{"111223399", "Jones", 1}}), EAbort) << c.name;
        ASSERT_EQ(1, answer.shown.payers.size()) << c.name;
        // Column 4 of the listing counts RW records only: one employee with two RS records lists
        // 1.
        EXPECT_EQ(c.listed, answer.shown.payers[0][4]) << c.name;
        EXPECT_EQ(bytes, FileBytes(fileName())) << c.name;
    }
}

TEST_F(SsaFileWriterTest, AFileThatIsNotCompleteIsNeverAppendedTo)
{
    struct Case
    {
        const char* name;
        std::function<QByteArray(QByteArray)> spoil;
        const char* fault;
    };
    // Each case spoils a file of six records, RA RE RW RW RT RF: dropping the RF, renaming the RA,
    // removing three bytes from the RE at offset 600, or keeping 2559 bytes, four whole records
    // and 503 bytes of the fifth.
    const Case cases[] = {
        {"no final record", [](QByteArray b) { return b.left(b.size() - 514); },
         "does not end with its final (RF) record"},
        {"no submitter record", [](QByteArray b) { return b.replace(0, 2, "RX"); },
         "does not begin with a submitter (RA) record"},
        {"a record cut short", [](QByteArray b) { return b.remove(600, 3); },
         "that is not 514 characters long"},
        {"corrupt", [](QByteArray b) { return b.left(2559); }, "is corrupt"},
    };
    QDir().mkpath(folder);
    for (const Case& c : cases) {
        QFile::remove(fileName());
        writeEmployer("987654321", {{"111223333", "Smith", 100000}, {"111223334", "Jones", 1}});
        const QByteArray spoilt = c.spoil(FileBytes(fileName()));
        {
            QFile file(fileName());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(spoilt);
        }
        // Each fault has its own error, and the spoilt file is left untouched.
        prompts.expectContaining("Error", c.fault, IDOK);
        EXPECT_THROW(writeEmployer("555666777", {{"111223335", "Green", 1}}), EAbort) << c.name;
        EXPECT_EQ(spoilt, FileBytes(fileName())) << c.name << ": the file stays as it was";
    }
}

TEST_F(SsaFileWriterTest, AmountsTheFileCannotCarryStopIt)
{
    struct Case
    {
        const char* name;
        W2Amount amount;
        Money value;
        const char* message;
    };
    // The second amount is 100000000000 cents, twelve digits, one more than an eleven-digit RW
    // field holds.
    const Case cases[] = {
        {"negative wages", W2Amount::Wages, cents(-1234),
         "The W-2 of John Green (SSN 111223335, record 7) has a negative amount in box 1: "
         "-12.34"},
        {"eleven digits and more", W2Amount::Deferred401k, cents(100000000000),
         "an amount too large for the wage file in box 12 code D: 1,000,000,000.00"},
    };
    QDir().mkpath(folder);
    writeEmployer("987654321", {{"111223333", "Smith", 100000}});
    const QByteArray before = FileBytes(fileName());
    for (const Case& c : cases) {
        // The file already holds another employer, so the append is accepted before WriteEmployee
        // meets the bad amount.
        ListingAnswer answer(true);
        TMagW2 w;
        SetSubmitter(w);
        SetEmployer(w);
        w.EmployerEIN = w.ActiveClientTIN = "555666777";
        BeginFile(w, folder);
        SetEmployee(w, "111223335", "Green", 100);
        w.FirstName = "John";
        // The record number set here appears in the error message.
        w.RecordNumber = 7;
        w.Amounts[std::size_t(c.amount)] = c.value;
        prompts.expectContaining("Error", c.message, IDOK);
        EXPECT_THROW(w.WriteEmployee(), EAbort) << c.name;
        // The existing file is not changed and no temporary file is left in the folder.
        EXPECT_EQ(before, FileBytes(fileName())) << c.name;
        EXPECT_EQ(QStringList{"W2REPORT"}, QDir(folder).entryList(QDir::Files)) << c.name;
    }
}

TEST_F(SsaFileWriterTest, ASecondStationIsToldTheFileIsInUse)
{
    QDir().mkpath(folder);
    // A lock held on the file name by another station makes the writer stop before it creates the
    // file.
    FileInUseLock otherStation(fileName());
    ASSERT_TRUE(otherStation.held());
    prompts.expectContaining("Error", "W2REPORT is in use: another station is writing it", IDOK);
    EXPECT_THROW(writeEmployer("987654321", {{"111223333", "Smith", 1}}), EAbort);
    EXPECT_FALSE(QFile::exists(fileName()));
    // Once the lock is released, the same write succeeds.
    otherStation.release();
    writeEmployer("987654321", {{"111223333", "Smith", 1}});
    EXPECT_TRUE(QFile::exists(fileName()));
}

} // namespace
