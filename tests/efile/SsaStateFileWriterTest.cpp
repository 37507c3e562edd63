/*
 * Tests for the writer of SSA-style W-2 wage files, federal and per state. They check what it
 * writes byte for byte: record kinds, lengths, line ends and fixed-position fields. The fixture's
 * write() fills a TMagW2 in a fixed order: state, client, clock, submitter, employer, BeginFile,
 * the case's employee callback, then FinishFile. The tests then read the file back, either slicing
 * it by a listed record layout or finding a record by kind. Other tests cover the file name,
 * aborting when there is nothing to report, and the Maryland and Idaho reconciliation callbacks,
 * including cancelling them.
 */
#include "efile/SsaStateFileWriter.h"
#include "SsaFileTestSupport.h"

#include "core/Exceptions.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Shorthand so amounts in the cases read as whole cents, e.g. cents(150000) is $1,500.00.
Money cents(qint64 value)
{
    return Money::fromCents(value);
}

struct Check
{
    int record; // index among the records written
    // One-based column of the field's first character, as the file layouts count it; the test
    // slices from position - 1.
    int position;
    // Expected text; its length sets how many characters are compared.
    const char* text;
};

struct Case
{
    const char* name;
    const char* state; // "" for the federal file
    // Fills one or more employees and writes their records; run by write() between BeginFile and
    // FinishFile.
    std::function<void(TMagW2&)> employees;
    // The kinds in file order, each 514 bytes long, or 512 where "/512" follows the kind.
    const char* records;
    // Field checks run after the record layout has been verified; they may be empty when only the
    // layout matters.
    std::vector<Check> checks;
};

// One employee with $50,000 of wages, federal tax $5,000, and one Ohio-like state line.
std::function<void(TMagW2&)> oneEmployee(const char* fips, qint64 stateTax = 150000,
                                         const std::function<void(TMagW2&)>& more = {})
{
    // Captures by value so the returned callback keeps fips, stateTax and more after this helper
    // returns.
    return [=](TMagW2& w) {
        SetEmployee(w, "111223333", "Smith", 5000000);
        // Runs the case's extra setup after the default employee, so it can override fields or set
        // its own state line before anything is written.
        if (more)
            more(w);
        w.WriteEmployee();
        // The optional record is written only when some optional amount was set, e.g. Optional[0]
        // = cents(100) in the AR and MS cases.
        if (w.anyOptional())
            w.WriteOptional();
        // The default state line is added only when `more` left StateFIPS empty, so a state line
        // set by a case is not replaced.
        if (w.StateFIPS.isEmpty())
            SetStateLine(w, fips, "12345678", 5000000, stateTax);
        w.WriteStateRecord();
    };
}

std::function<void(TMagW2&)> withLine(const char* fips, qint64 stateWages, qint64 stateTax,
                                      qint64 localWages, qint64 localTax)
{
    // Unlike oneEmployee, writes no optional record and lets the caller choose every state and
    // local amount, including zero state amounts with local amounts only.
    return [=](TMagW2& w) {
        SetEmployee(w, "111223333", "Smith", 5000000);
        w.WriteEmployee();
        SetStateLine(w, fips, "12345678", stateWages, stateTax, localWages, localTax);
        w.WriteStateRecord();
    };
}

class SsaStateFileWriterTest : public QyTest
{
protected:
    // Creates the output folder up front so tests that never call write() can still set it on the
    // writer.
    SsaStateFileWriterTest() { QDir().mkpath(folder); }

    // StateCode and ClientId are set before BeginFile because the file name is built from them.
    // The fixed clock makes stamped fields repeat: 2011-01-15 13:45:30 is filed as
    // 2011011513453000.
    void write(TMagW2& w, const char* state, const std::function<void(TMagW2&)>& employees)
    {
        w.StateCode = QLatin1String(state);
        w.ClientId = "1001";
        w.Now = [] { return QDateTime(QDate(2011, 1, 15), QTime(13, 45, 30)); };
        SetSubmitter(w);
        SetEmployer(w);
        BeginFile(w, folder);
        employees(w);
        w.FinishFile();
    }

    QString folder = env.path("ssa");
    // Holds the dialogs a test expects; tests that expect an error register it before the call
    // that shows it.
    ScriptedPrompter prompts;
};

TEST_F(SsaStateFileWriterTest, StateVariants)
{
    // Each case names the state, "" for the federal file, plus the employees, the expected record
    // sequence and field checks. Check record indexes count from 0 in the listed sequence.
    const Case cases[] = {
        {"federal file drops a line with local amounts only",
         "",
         withLine("39", 0, 0, 100, 1),
         "RA RE RW RT RF",
         {}},
        {"AL: state records of 512 without line ends",
         "AL",
         oneEmployee("01"),
         "RS/512",
         {{0, 3, "       "},
          {0, 248, "0012345678"},
          {0, 258, "987654321"},
          {0, 298, "0000500000"},
          {0, 338, "00000000000"},
          {0, 393, "2010"}}},
        {"AR: RF of 514, no optional records",
         "AR",
         oneEmployee("05", 150000, [](TMagW2& w) { w.Optional[0] = cents(100); }),
         "RA RE RW RS RT RF",
         {{3, 338, "987654321"}, {3, 413, "12345678            "}, {3, 195, "  "}}},
        {"MS keeps RW but has no RO or RU",
         "MS",
         oneEmployee("28", 150000, [](TMagW2& w) { w.Optional[0] = cents(100); }),
         "RA RE RW RS RT RF/512",
         {}},
        {"NY: the employer total begins RU and counts the state records",
         "NY",
         oneEmployee("36"),
         "RA RE RS RU RF/512",
         {{1, 174, "42010"},
          {2, 243, "W"},
          {2, 287, "00000150000"},
          {3, 3, "0000001"},
          {3, 10, "          "},
          {4, 3, "          "}}},
        {"CO: state tax 123.49 in whole dollars",
         "CO",
         oneEmployee("08", 12349),
         "RA RE RS RF",
         {{2, 287, "00000012300"},
          {2, 5, "00000"},
          {3, 8, "000000001"},
          {1, 220, "0"},
          {0, 217, "00000000"}}},
        {"CO: state tax 123.50 rounds up",
         "CO",
         oneEmployee("08", 12350),
         "RA RE RS RF",
         {{2, 287, "00000012400"}}},
        {"NE: account 21- followed by seven digits",
         "NE",
         oneEmployee("31", 150000,
                     [](TMagW2& w) { SetStateLine(w, "31", "21-1234567", 5000000, 150000); }),
         "RA RE RW RS RT RV RF/512",
         {{3, 248, "00000000000001234567"},
          {5, 3, "0000001"},
          {5, 10, "000000005000000"},
          {5, 25, "000000000150000"}}},
        {"NJ: private plan and box-14 amounts",
         "NJ",
         oneEmployee("34", 150000,
                     [](TMagW2& w) {
                         w.Box14Line1 = "UI/HC/WF 12.50";
                         w.Box14Line2 = "DI 3.00";
                         w.Box14Line3 = "PP#A123";
                     }),
         "RA RE RW RS RT RF/512",
         {{3, 338, "PA123          "}, {3, 353, "01250"}, {3, 358, "00300"}, {3, 299, " "}}},
        {"IN keeps a line with local amounts only",
         "IN",
         withLine("18", 0, 0, 100000, 1000),
         "RA RE RW RS RT RV RF",
         {{0, 172, "      "},
          {5, 3, "18"},
          {5, 5, "0000000000001"},
          {5, 31, "0000000001000"},
          {6, 8, "000000001"}}},
        {"OH keeps a line with local amounts only",
         "OH",
         withLine("39", 0, 0, 100000, 1000),
         "RA RE RW RS RT RF/512",
         {{3, 298, "0005000000"}}},
        {"IL: state totals",
         "IL",
         oneEmployee("17"),
         "RA RE RW RS RT RV RF/512",
         {{5, 3, "0000001"}, {5, 10, "000000005000000"}, {5, 25, "000000000150000"}}},
        {"PA: totals at the end, account in the rewritten RE",
         "PA",
         oneEmployee("42"),
         "RA RE RS RT RF/512",
         {{1, 505, "12345678"},
          {3, 476, "0000001"},
          {3, 483, "000000005000000"},
          {3, 498, "000000000150000"},
          {4, 476, "0000001"}}},
        {"RI: state totals in RT, count in RF",
         "RI",
         oneEmployee("44"),
         "RA RE RS RT RF/512",
         {{3, 3, "0000001"},
          {3, 10, "000000005000000"},
          {3, 40, "000000005000000"},
          {3, 100, "000000000150000"},
          {4, 8, "000000001"}}},
        {"WV: wage record cut, no totals",
         "WV",
         oneEmployee("54"),
         "RA RE RW RS",
         {{2, 143, "     "}, {2, 210, "           "}, {2, 188, "00005000000"}}},
        {"GA: the state account right-aligned",
         "GA",
         oneEmployee("13"),
         "RA RE RW RS RT RF/512",
         {{3, 331, " 12345678"}, {3, 340, "BRIGHT WIDGETS INC "}, {3, 397, "BUILDING 7 "}}},
        {"GA: the account aligned after its letters, the employer's texts from their first",
         "GA",
         oneEmployee("13", 150000,
                     [](TMagW2& w) {
                         SetStateLine(w, "13", QString::fromUtf16(u"A-1\u00DF"), 5000000, 150000);
                         w.EmployerName = " Bright Widgets Inc";
                         w.EmployerLocationAddress = "  Building 7";
                         w.EmployerCity = QString::fromUtf16(u"\u3000 Columbus");
                     }),
         "RA RE RW RS RT RF/512",
         {{3, 331, "    A-1SS"},
          {3, 340, "BRIGHT WIDGETS INC "},
          {3, 397, "BUILDING 7 "},
          {3, 441, "COLUMBUS "}}},
        {"CT: RF with state totals",
         "CT",
         oneEmployee("09"),
         "RA RE RS RT RF",
         {{4, 3, "000000001"},
          {4, 12, "0000000005000000"},
          {4, 28, "0000000000150000"},
          {0, 20, "    "}}},
    };
    for (const Case& c : cases) {
        // Clears and recreates the folder for each case so only this case's file is read back.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        TMagW2 w;
        write(w, c.state, c.employees);
        const QByteArray bytes = FileBytes(w.FileName());
        // Byte offset of the next record; it advances by each listed record's length.
        qsizetype at = 0;
        std::vector<QString> records;
        for (const QString& listed : QString::fromLatin1(c.records).split(u' ')) {
            const QString kind = listed.left(2);
            // "RS/512" gives a 512-byte RS with no line end; a bare "RF" gives 514 bytes ending in
            // CR LF.
            const int length = listed.endsWith(u"/512") ? 512 : 514;
            const QByteArray record = bytes.mid(at, length);
            // The first two bytes of each slice must be the listed kind. A mismatch names the
            // offset, so a wrong length earlier in the file shows where things went wrong.
            EXPECT_EQ(kind, QString::fromLatin1(record.left(2))) << c.name << " at byte " << at;
            if (length == 514)
                EXPECT_TRUE(record.endsWith("\r\n")) << c.name << " " << qPrintable(kind);
            else
                EXPECT_FALSE(record.contains('\n')) << c.name << " " << qPrintable(kind);
            // Kept as Latin-1 text so checks can slice by character position, which equals the
            // byte position.
            records.push_back(QString::fromLatin1(record));
            at += length;
        }
        // Catches extra or missing records: the listed lengths must add up to the whole file.
        EXPECT_EQ(at, bytes.size()) << c.name << ": the file holds the records listed";
        for (const Check& check : c.checks) {
            // Stops this test rather than indexing past the records when a check names a record
            // that was not listed.
            ASSERT_LT(std::size_t(check.record), records.size()) << c.name;
            const QString expected = QLatin1String(check.text);
            // Converts the one-based position: {3, 338, "987654321"} compares records[3].mid(337,
            // 9).
            EXPECT_EQ(expected,
                      records[std::size_t(check.record)].mid(check.position - 1, expected.size()))
                << c.name << ": record " << check.record << " position " << check.position;
        }
    }
}

// The record of that kind in a state file, whose records end with CR LF or not.
QString recordOf(const QByteArray& bytes, const char* kind)
{
    for (qsizetype at = 0; at < bytes.size();) {
        // Tells a 514-byte record from a 512-byte one by whether bytes 513 and 514 of the record
        // are CR LF, so one scan handles both kinds of state file.
        const qsizetype length = bytes.mid(at + 512, 2) == "\r\n" ? 514 : 512;
        if (bytes.mid(at, 2) == kind)
            return QString::fromLatin1(bytes.mid(at, 512));
        at += length;
    }
    return QString();
}

// A zero-padded field holds its value's letters after the zeros (or before them): converted
// first, the blanks typed before or after the value left out, so that no blank stands among the
// zeros. A value typed without blanks is filed as it always was.
TEST_F(SsaStateFileWriterTest, AZeroPaddedFieldLeavesOutTheBlanksTypedAroundItsValue)
{
    // Each case sets the state line's account and OtherStateData, then reads the field at a
    // one-based position in the first record of the given kind.
    const struct
    {
        const char* name;
        const char* state;
        const char* fips;
        QString account;
        const char* otherStateData;
        const char* kind;
        int position;
        const char* filed;
    } cases[] = {
        {"MD RE last state account, a blank typed first", "MD", "24", " 1234567", "", "RE", 222,
         "01234567"},
        {"MD RE last state account, a blank typed last", "MD", "24", "1234567 ", "", "RE", 222,
         "01234567"},
        {"MD RE last state account without blanks", "MD", "24", "12345678", "", "RE", 222,
         "12345678"},
        {"KY RS other state data, blanks typed first", "KY", "21", "12345678", "  12345", "RS", 298,
         "0000012345"},
        {"KY RS other state data, blanks typed last", "KY", "21", "12345678", "12345  ", "RS", 298,
         "0000012345"},
        {"KY RS other state data without blanks", "KY", "21", "12345678", "12345", "RS", 298,
         "0000012345"},
        {"KY RS account, converted before it is padded", "KY", "21",
         QString::fromUtf16(u" 12\u00DF "), "", "RS", 248, "000000000000000012SS"},
        {"KY RS account without blanks", "KY", "21", "12345678", "", "RS", 248,
         "00000000000012345678"},
        {"ME RS account, zeros after it", "ME", "23", QString::fromUtf16(u" 12\u00DF "), "", "RS",
         338, "12SS0000000"},
        {"ME RS account without blanks", "ME", "23", "12345678", "", "RS", 338, "12345678000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        TMagW2 w;
        // Accepts the Maryland figures unchanged so the MD cases finish their file; a callback
        // returning nullopt would abort instead.
        w.Reconciliation.maryland = [](const TMw508Figures& given) {
            return std::optional<TMw508Figures>(given);
        };
        // Capturing c by reference holds because write() runs the callback before this iteration
        // ends.
        write(w, c.state, oneEmployee(c.fips, 150000, [&c](TMagW2& w) {
                  SetStateLine(w, QLatin1String(c.fips), c.account, 5000000, 150000);
                  w.OtherStateData = QLatin1String(c.otherStateData);
              }));
        const QString record = recordOf(FileBytes(w.FileName()), c.kind);
        // Fails this case, not the whole loop, if the record kind was not found, since recordOf
        // returns an empty string.
        ASSERT_FALSE(record.isEmpty());
        // E.g. the KY case "  12345" must read "0000012345" at position 298, with no blank among
        // the zeros.
        EXPECT_EQ(QLatin1String(c.filed), record.mid(c.position - 1, int(strlen(c.filed))));
    }
}

TEST_F(SsaStateFileWriterTest, StateFileNamesCarryTheClientAndState)
{
    TMagW2 w;
    w.StateCode = "MD";
    w.ClientId = "1001";
    w.SetFolder(folder);
    // The name is the folder plus W2REPORT_, the client id, and the state code as the extension.
    EXPECT_EQ(QDir(folder).filePath("W2REPORT_1001.MD"), w.FileName());
}

TEST_F(SsaStateFileWriterTest, AStateFileWithoutStateRecordsIsNotLeft)
{
    // A state line with every amount zero gives nothing to report for CA. The writer is expected
    // to show this error once and then throw EAbort.
    prompts.expect("Error", "There are no \"CA\" records to report.", {IDOK}, IDOK);
    TMagW2 w;
    EXPECT_THROW(write(w, "CA", withLine("06", 0, 0, 0, 0)), EAbort);
    // The partly written file must be removed when the run aborts.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(SsaStateFileWriterTest, MarylandCarriesItsReconciliation)
{
    TMagW2 w;
    TMw508Figures asked;
    // Records what the writer passed in, then returns changed figures after Recalculate, so the RV
    // record has to show the returned values, not the given ones.
    w.Reconciliation.maryland = [&asked](const TMw508Figures& given) {
        asked = given;
        TMw508Figures f = given;
        f.withholdingReported = cents(140000);
        f.taxPaid = cents(160000);
        f.credit = cents(5000);
        f.representativeTitle = "Owner";
        f.dateSubmitted = QDate(2011, 1, 20);
        f.Recalculate();
        return std::optional<TMw508Figures>(f);
    };
    w.EmployerContact = "Dana Lee";
    // Given with punctuation to show that the writer passes only the digits on, as checked below.
    w.EmployerTelephone = "(410) 555-0101"; // as the client editor keeps it
    write(w, "MD", oneEmployee("24", 140000, [](TMagW2& w) {
              SetStateLine(w, "24", "12345678", 5000000, 140000, 0, 10000);
          }));
    EXPECT_EQ("12345678", asked.centralRegistration);
    // 150000 is the state tax of 140000 plus the local tax of 10000 from the state line, matching
    // the RS tax field checked below.
    EXPECT_EQ(cents(150000), asked.stateLocalWithholding);
    EXPECT_EQ("4105550101", asked.representativeTelephone);

    const QByteArray bytes = FileBytes(w.FileName());
    // Four records of 514 bytes each, so the file ends with RV and writes no totals after it.
    ASSERT_EQ(4 * 514, bytes.size()) << "RA, RE, RS, RV";
    // Skips the 514-byte RA and reads 512 bytes, leaving out the CR LF; positions below are
    // zero-based mid offsets, e.g. 221 is column 222.
    const QString re = QString::fromLatin1(bytes.mid(514, 512));
    EXPECT_EQ("12345678", re.mid(221, 8)) << "the account of the last state line";
    // The fixed clock of write() stamped at column 497.
    EXPECT_EQ("2011011513453000", re.mid(496, 16));
    const QString rs = QString::fromLatin1(bytes.mid(2 * 514, 512));
    EXPECT_EQ("00000150000", rs.mid(286, 11)) << "state and local tax";
    EXPECT_EQ("987654321", rs.mid(327, 9));
    const QString rv = QString::fromLatin1(bytes.mid(3 * 514, 512));
    // Builds the expected RV from one-based columns, so its last entry at 497 matches the
    // zero-based offset 496 read from RE above.
    LayoutRecord expected;
    expected.at(1, "RV24MW5082010987654321").at(23, "12345678").at(31, "BRIGHT WIDGETS INC");
    expected.at(88, "200 ELM STREET").at(110, "COLUMBUS").at(132, "OH43215").at(139, "0001");
    expected.at(143, "000001").at(149, "000000140000").at(161, "000000150000");
    expected.at(173, "000000160000").at(185, "000000000000").at(197, "000000000000");
    expected.at(209, "000000010000").at(221, "000000005000").at(233, "000000005000");
    expected.at(245, "000005000000").at(257, "000000000000").at(269, "DANA LEE");
    expected.at(297, "OWNER").at(312, "20110120").at(320, "4105550101").at(330, "Y");
    expected.at(497, "2011011513453000");
    EXPECT_TRUE(SameText(expected.text(), rv));
}

TEST_F(SsaStateFileWriterTest, IdahoCarriesItsReconciliation)
{
    TMagW2 w;
    // Returns the figures with a monthly cycle, payments and a late-filing penalty, then calls
    // Update so the derived figures follow the changes.
    w.Reconciliation.idaho = [](const TIdahoFigures& given) {
        TIdahoFigures f = given;
        f.cycle = IdahoFilingCycle::Monthly;
        f.payments = cents(200000);
        f.penaltyForLateFiling = cents(1000);
        f.Update();
        return std::optional<TIdahoFigures>(f);
    };
    write(w, "ID", oneEmployee("16"));
    const QByteArray bytes = FileBytes(w.FileName());
    // The RV is the sixth record, at offset 5 * 514, after RA, RE, RW, RS and RT.
    const QString rv = QString::fromLatin1(bytes.mid(5 * 514, 512));
    LayoutRecord expected;
    expected.at(1, "RV987654321BRIG012345678M122010").at(32, "00005000000");
    expected.at(43, "00000150000").at(54, "00000200000").at(87, "00000050000-");
    expected.at(99, "00000000000").at(110, "00000000000").at(121, "00000050000-");
    expected.at(133, "0000001000000000000001").at(155, "00000001000");
    expected.at(166, "00000049000-");
    EXPECT_TRUE(SameText(expected.text(), rv)) << "payments above the tax: signs in 98, 132, 177";
}

TEST_F(SsaStateFileWriterTest, CancelledReconciliationLeavesNoFile)
{
    struct Case
    {
        const char* state;
        const char* fips;
        const char* message;
    };
    const Case cases[] = {
        {"MD", "24",
         "Maryland reporting has been canceled at operator's request!\r\nDo NOT submit file "
         "W2REPORT_1001.MD to Maryland's Dept. of Revenue."},
        {"ID", "16",
         "Idaho reporting has been canceled at operator's request!\r\nDo NOT submit file "
         "W2REPORT_1001.ID to Idaho's Dept. of Revenue."},
    };
    for (const Case& c : cases) {
        TMagW2 w;
        // Both callbacks decline, and only the one for the case's state is expected to be called;
        // a declined reconciliation must show the message and throw EAbort.
        w.Reconciliation.maryland = [](const TMw508Figures&) { return std::nullopt; };
        w.Reconciliation.idaho = [](const TIdahoFigures&) { return std::nullopt; };
        // The message names the file the operator must not submit, built from the client id and
        // state as in the file-name test.
        prompts.expect("Error", c.message, {IDOK}, IDOK);
        EXPECT_THROW(write(w, c.state, oneEmployee(c.fips)), EAbort) << c.state;
        // No file is left behind after a cancelled reconciliation, for either state.
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << c.state;
    }
}

} // namespace
