/*
 * Tests that WriteW2File and RunW2ElectronicReporting turn rows of a client's W-2 table into a
 * fixed-layout wage file. The fixture stores transmitter and client settings, inserts the client's
 * state employer ids into CSID and opens the client's W-2 table. Each test appends rows with
 * addW2, runs the writer with options that point at its own folder, then reads the file back with
 * LinesOf and checks record kinds and fields. The positions named in messages are the layout's
 * 1-based ones, so mid(n, w) reads the field that starts at position n + 1.
 */
#include "efile/SsaElectronicReporting.h"
#include "EfileFixture.h"
#include "IrsFileTestSupport.h"
#include "SsaFileTestSupport.h"

#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "db/Query.h"
#include "support/ScriptedPrompter.h"

#include <QDir>

#include <memory>

namespace {

Money cents(qint64 value)
{
    return Money::fromCents(value);
}

// Every test starts from the same client ACME, whose settings are stored before any W-2 row
// exists, so the writer reads them when it runs.
class W2ReportingTest : public EfileTest
{
protected:
    W2ReportingTest()
    {
        setTransmitter("EIN", "123456789");
        setTransmitter("PIN", "AB12CD34");
        setTransmitter("SubmitterName", "Acme Filing Services");
        setTransmitter("SubmitterDeliveryAddress", "1 Main St");
        setTransmitter("SubmitterCity", "Dayton");
        setTransmitter("SubmitterState", "OH");
        setTransmitter("SubmitterZip", "454021234");
        setTransmitter("SubmitterContact", "Pat Doe");
        setTransmitter("SubmitterTelephone", "937555010012");
        setClient("Street1", "200 Elm Street");
        setClient("City", "Columbus");
        setClient("State", "OH");
        setClient("Zip", "43215");
        setClient("W2TypeOfEmployer", "R");
        setClient("MMREFTaxCode", "?");
        // One CSID row for each of the client's states, the pseudo state 99 included; the Ohio
        // account OH-778899 is the one the first test expects in its RS record.
        Query ids(dm->CurrentYear());
        ids.prepare("INSERT INTO CSID (ClientID, State, StateID, StateIndicator) VALUES "
                    "(?, ?, ?, 1)");
        for (const auto& [state, id] :
             {std::pair{"OH", "OH-778899"}, std::pair{"NJ", "NJ-1"}, std::pair{"99", "PP-42"}}) {
            ids.bindValue(0, "ACME");
            ids.bindValue(1, state);
            ids.bindValue(2, id);
            ids.exec();
        }
        // The W-2 table is named by the form's table code followed by the client id and is opened
        // on its default index before any row is appended.
        EXPECT_TRUE(dm->EnsureFormTable(FormTypeTableCode(ftW2), "ACME"));
        w2s = std::make_unique<Table>(dm->CurrentYear(), FormTypeTableCode(ftW2) + "ACME");
        w2s->setIndexName("IX_DEFAULT");
        w2s->open();
        // The folder must exist before the writer runs, and each test reads W2REPORT from it.
        QDir().mkpath(folder);
        options.folder = folder;
    }
    ~W2ReportingTest() override { w2s.reset(); }

    // A W-2 marked for e-filing: $50,000 wages, $5,000 federal tax, Ohio line 1.
    void addW2(const QString& ssn, const std::function<void(Table&)>& more = {})
    {
        // Each call posts one row with the defaults below; the callback runs after them and before
        // the post, so a test overrides only the fields it checks.
        Table& t = *w2s;
        t.append();
        set(t, "Id", "ACME");
        set(t, "Mag", true);
        set(t, "TIN", ssn);
        set(t, "FirstName", "John");
        set(t, "LastName", "Smith");
        set(t, "Street", "12 Oak Ave");
        set(t, "City", "Akron");
        set(t, "State", "OH");
        set(t, "Zip", "44308");
        t.fieldByName("Wages").setAsMoney(cents(5000000));
        t.fieldByName("Federal").setAsMoney(cents(500000));
        set(t, "State1", "OH");
        t.fieldByName("State1Wages").setAsMoney(cents(5000000));
        t.fieldByName("State1Tax").setAsMoney(cents(150000));
        if (more)
            more(t);
        t.post();
    }

    QList<QString> lines() { return LinesOf(QDir(folder).filePath("W2REPORT")); }

    QString folder = env.path("ssa");
    TW2FileOptions options;
    std::unique_ptr<Table> w2s;
    ScriptedPrompter prompts;
};

TEST_F(W2ReportingTest, SubmitterEmployerAndStateLinesComeFromTheRows)
{
    // Adds box 12 code D of $1,000 and code A of $7, and a second state line in the pseudo state
    // 99 with a tax of $12.50.
    addW2("111223333", [](Table& t) {
        set(t, "B12Code1", "D");
        t.fieldByName("B12Amt1").setAsMoney(cents(100000));
        set(t, "B12Code2", "A");
        t.fieldByName("B12Amt2").setAsMoney(cents(700));
        set(t, "State2", "99");
        t.fieldByName("State2Tax").setAsMoney(cents(1250));
    });
    // A void W-2 and one not marked for e-filing are both left out, which is why result.employees
    // is 1.
    addW2("111223334", [](Table& t) { set(t, "Void", true); });
    addW2("111223335", [](Table& t) { set(t, "Mag", false); });
    const TW2FileResult result = WriteW2File(*dm, *w2s, options);

    EXPECT_EQ(1, result.employees);
    const QList<QString> l = lines();
    QStringList kinds;
    for (const QString& line : l)
        kinds << line.left(2);
    // Submitter, employer, wage, optional wage, a single state record for Ohio, total, optional
    // total and final record, in that order.
    ASSERT_EQ((QStringList{"RA", "RE", "RW", "RO", "RS", "RT", "RU", "RF"}), kinds)
        << "the pseudo state 99 has no state record";
    // The nine-digit submitter zip 454021234 is split into its first five digits at RA 163 and the
    // last four at RA 168.
    EXPECT_EQ("45402", l[0].mid(162, 5));
    EXPECT_EQ("1234", l[0].mid(167, 4));
    // The twelve-digit telephone 937555010012 is split into a ten-digit number at RA 423 and the
    // remaining 12 as its extension, blank-filled to five places at RA 438.
    EXPECT_EQ("9375550100", l[0].mid(422, 10));
    EXPECT_EQ("12   ", l[0].mid(437, 5));
    EXPECT_EQ("987654321", l[1].mid(7, 9));
    // Code D's 100000 cents are written at RW 287 as eleven zero-padded digits, and code A's 700
    // cents at RO 23.
    EXPECT_EQ("00000100000", l[2].mid(286, 11)) << "code D";
    EXPECT_EQ("00000000700", l[3].mid(22, 11)) << "codes A and B";
    // The Ohio record carries state code 39 at RS 3, the CSID account at RS 248 and the period
    // 122010 at RS 197.
    EXPECT_EQ("39", l[4].mid(2, 2));
    EXPECT_EQ("OH-778899", l[4].mid(247, 9));
    EXPECT_EQ("122010", l[4].mid(196, 6));
    // RF 8-16 counts the one employee reported.
    EXPECT_EQ("000000001", l[7].mid(7, 9));
}

TEST_F(W2ReportingTest, TerritoryAndHouseholdEmployers)
{
    // Each case gives the client's tax code and employer kind, and the cents expected at the RW
    // and RO positions noted on the fields.
    struct Case
    {
        const char* name;
        const char* taxCode;
        const char* kind;
        qint64 rwWages;          // RW 188
        qint64 rwDeferD;         // RW 287
        qint64 roPrWages;        // RO 275
        qint64 roTerritoryWages; // RO 363
        qint64 roHire;           // RO 100
    };
    // With tax code P the wages and code D leave RW and the wages appear as RO 275; with G the
    // wages move to RO 363 while code D stays at RW 287; the household employer keeps both in RW
    // and writes no RO. The hire amount of 300 is code CC's 300 cents.
    const Case cases[] = {
        {"Puerto Rico", "P", "R", 0, 0, 5000000, 0, 300},
        {"Guam", "G", "R", 0, 100000, 0, 5000000, 300},
        {"household", "?", "H", 5000000, 100000, 0, 0, 0},
    };
    addW2("111223333", [](Table& t) {
        set(t, "B12Code1", "D");
        t.fieldByName("B12Amt1").setAsMoney(cents(100000));
        set(t, "B12Code2", "CC");
        t.fieldByName("B12Amt2").setAsMoney(cents(300));
    });
    for (const Case& c : cases) {
        setClient("MMREFTaxCode", c.taxCode);
        setClient("W2TypeOfEmployer", c.kind);
        // The folder is emptied each round so the writer starts a new W2REPORT instead of meeting
        // the previous case's file.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        WriteW2File(*dm, *w2s, options);
        const QList<QString> l = lines();
        ASSERT_EQ("RW", l[2].left(2)) << c.name;
        EXPECT_EQ(c.rwWages, l[2].mid(187, 11).toLongLong()) << c.name;
        EXPECT_EQ(c.rwDeferD, l[2].mid(286, 11).toLongLong()) << c.name;
        // A case with no RO amount expected checks that the RS record follows the RW record
        // directly.
        if (c.roHire == 0 && c.roPrWages == 0 && c.roTerritoryWages == 0) {
            EXPECT_EQ("RS", l[3].left(2)) << c.name << ": no optional amount, no RO";
            continue;
        }
        ASSERT_EQ("RO", l[3].left(2)) << c.name;
        EXPECT_EQ(c.roPrWages, l[3].mid(274, 11).toLongLong()) << c.name;
        EXPECT_EQ(c.roTerritoryWages, l[3].mid(362, 11).toLongLong()) << c.name;
        EXPECT_EQ(c.roHire, l[3].mid(99, 11).toLongLong()) << c.name;
    }
}

TEST_F(W2ReportingTest, OptionsChooseTheW2sAndStateLines)
{
    addW2("111223333");
    // This W-2's first state is NJ and its second Ohio, so excluding Ohio keeps the W-2 and drops
    // only its Ohio line.
    addW2("111223334", [](Table& t) {
        set(t, "State1", "NJ");
        set(t, "State2", "OH");
        t.fieldByName("State2Wages").setAsMoney(cents(100));
        t.fieldByName("State2Tax").setAsMoney(cents(1));
    });
    // A foreign address; this row is dropped once excludeForeign is set.
    addW2("111223335", [](Table& t) { set(t, "Foreign", true); });

    // A blank state reads as excluded, yet with no state in excludedStates, IsExcluded keeps a W-2
    // whose state fields are empty.
    EXPECT_TRUE(options.IsStateExcluded(" "));
    EXPECT_FALSE(options.IsExcluded("", "", false)) << "no state checked keeps every W-2";
    options.excludedStates = {"OH"};
    options.excludeForeign = true;
    // Once a state is excluded, a W-2 with neither state set is excluded as well.
    EXPECT_TRUE(options.IsExcluded("", "", false));
    EXPECT_TRUE(options.IsExcluded("OH", "", false));
    // A W-2 stays when one of its states is not excluded, and a foreign one is dropped whatever
    // its states.
    EXPECT_FALSE(options.IsExcluded("NJ", "OH", false));
    EXPECT_TRUE(options.IsExcluded("NJ", "", true));

    // Of the three rows only the NJ and Ohio one is written: its RS record carries code 34 and no
    // Ohio record follows, and no RO or RU appears since it has no optional amount.
    const TW2FileResult result = WriteW2File(*dm, *w2s, options);
    EXPECT_EQ(1, result.employees);
    QStringList kinds;
    for (const QString& line : lines())
        kinds << line.left(2) + (line.startsWith("RS") ? line.mid(2, 2) : QString());
    EXPECT_EQ((QStringList{"RA", "RE", "RW", "RS34", "RT", "RF"}), kinds)
        << "the excluded Ohio line is left out";
}

TEST_F(W2ReportingTest, NothingToReportLeavesTheFile)
{
    addW2("111223333", [](Table& t) { set(t, "Void", true); });
    // With every W-2 void there is nothing to report: an error is shown, the run aborts and the
    // folder stays empty.
    prompts.expectContaining("Error", "There are no W-2s to report", IDOK);
    EXPECT_THROW(WriteW2File(*dm, *w2s, options), EAbort);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(W2ReportingTest, RunTellsTheUserWhereTheStateFileIs)
{
    addW2("111223333");
    // Naming a specific state makes the file name end in the client id and that state.
    options.specificState = "OH";
    options.excludedStates.clear();
    prompts.expectContaining("Information", "Submit this file to the filer's state (\"OH\")", IDOK);
    const TW2FileResult result = RunW2ElectronicReporting(*dm, *w2s, options, "W2 - ACME");
    EXPECT_TRUE(result.fileName.endsWith("W2REPORT_ACME.OH"));
    // The run shows a balloon naming the file it writes, and a balloon that is only the |
    // separator.
    EXPECT_TRUE(shell.balloons.contains("Electronic Reporting: W2|Writing " + result.fileName));
    EXPECT_TRUE(shell.balloons.contains("|"));
}

} // namespace
