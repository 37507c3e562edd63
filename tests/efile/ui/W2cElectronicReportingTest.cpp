/*
 * Drives the W-2c electronic-filing command end to end over rows of a client's W-2c table, then
 * checks the file it writes record by record. The fixture fills in transmitter and client
 * settings, opens the W-2c table and creates the output folder. addW2c appends rows, and run
 * answers the options dialog through a hook and calls command, which fills a TW2cFileResult. A
 * test must register its ScriptedPrompter expectations before run, because the success or error
 * message appears during the command. Positions given to LayoutRecord::at are one-based and
 * QString::mid offsets are zero-based, so at(244, …) matches mid(243, …).
 */
#include "efile/ui/W2cElectronicReporting.h"
#include "efile/EfileFixture.h"
#include "efile/SsaFileTestSupport.h"

#include "common/DialogRunner.h"
#include "core/Exceptions.h"
#include "core/FormTypeTable.h"
#include "efile/ui/W2FileOptionsDialog.h"
#include "forms/FormDescriptor.h"
#include "forms/w2/EmployerStateIds.h"
#include "forms/w2c/W2cRules.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

namespace {

// Zero-pads an amount in cents to a fixed-width field, as the file's money columns are checked.
// For example, cents(120000, 11) gives 00000120000 for $1,200.00.
QString cents(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

// The W-2c window's command from the options dialog to the written file, over rows of the
// client's W-2c table.
class W2cFilingTest : public EfileTest
{
protected:
    W2cFilingTest()
    {
        setTransmitter("EIN", "123456789");
        setTransmitter("PIN", "AB12CD34");
        setTransmitter("SubmitterName", "Acme Filing Services");
        setTransmitter("SubmitterDeliveryAddress", "1 Main St");
        setTransmitter("SubmitterCity", "Dayton");
        setTransmitter("SubmitterState", "OH");
        // The writer splits this nine-digit ZIP: the first test expects 45402 and 1234 in separate
        // fields of the RCA record.
        setTransmitter("SubmitterZip", "454021234");
        setTransmitter("SubmitterContact", "Pat Doe");
        // The writer splits this twelve-digit number into 9375550100 and an extension, 12,
        // left-justified in five characters.
        setTransmitter("SubmitterTelephone", "937555010012");
        setClient("Street1", "200 Elm Street");
        setClient("City", "Columbus");
        setClient("State", "OH");
        setClient("Zip", "43215");
        setClient("W2TypeOfEmployer", "R");
        // Tax code "?" with employer kind "R" is the domestic case of the jurisdiction test, where
        // P and V select Puerto Rico and the Virgin Islands.
        setClient("MMREFTaxCode", "?");
        // The table named by the W-2c table code plus the client id can be opened only after
        // EnsureFormTable succeeds.
        EXPECT_TRUE(dm->EnsureFormTable(FormTypeTableCode(ftW2C), "ACME"));
        w2cs = std::make_unique<Table>(dm->CurrentYear(), FormTypeTableCode(ftW2C) + "ACME");
        w2cs->setIndexName("IX_DEFAULT");
        w2cs->open();
        // The command writes W2REPORT into this folder, so the folder is created up front.
        QDir().mkpath(folder());
    }
    // Releases the table in the destructor body, before the other members and the EfileTest base
    // are destroyed.
    ~W2cFilingTest() override { w2cs.reset(); }
    QString folder() const { return ctx().folders.SsaW2cFolder; }
    QString report() const { return QDir(folder()).filePath("W2REPORT"); }

    // A W-2c marked for e-filing whose wages went from $1,000 to $1,200, with Ohio as its
    // previously reported state.
    void addW2c(const QString& ssn, const std::function<void(Table&)>& more = {})
    {
        Table& t = *w2cs;
        t.append();
        t.fieldByName("Id").setAsString("ACME");
        t.fieldByName("Mag").setAsBool(true);
        t.fieldByName("SSN").setAsString(ssn);
        t.fieldByName("FirstName").setAsString("John");
        t.fieldByName("LastName").setAsString("Smith");
        t.fieldByName("Street").setAsString("12 Oak Ave");
        t.fieldByName("City").setAsString("Akron");
        t.fieldByName("State").setAsString("OH");
        t.fieldByName("Zip").setAsString("44308");
        t.fieldByName("PWages").setAsMoney(Money::fromDollars(1000));
        t.fieldByName("CWages").setAsMoney(Money::fromDollars(1200));
        t.fieldByName("PState1").setAsString("OH");
        // more runs after the defaults and before post, so a test's overrides are saved in the
        // same record.
        if (more)
            more(t);
        t.post();
    }

    // Runs the command with the options dialog answered by the work and OK.
    TW2cFileResult run(const std::function<void(TfmSelectDriveW2c&)>& work = {})
    {
        // The hook catches the options dialog by class name for as long as it is in scope, which
        // spans the command call. It picks the output folder, lets work set exclusions, presses OK
        // and returns the dialog's result code.
        ScopedDialogHook hook("TfmSelectDriveW2c", [&](QDialog& dialog) {
            auto& options = static_cast<TfmSelectDriveW2c&>(dialog);
            options.SelectFolder(folder());
            if (work)
                work(options);
            options.OKClick();
            return options.result();
        });
        return command();
    }

    // The agency-file command of the W-2c family over the client's table, without a window.
    TW2cFileResult command(const QString& caption = "W2C - ACME")
    {
        TW2cFileResult result;
        // W2cAgencyFileCommand reports its employee count through the pointer to result, which
        // this method returns by value.
        RunAgencyFileCommand(*dm, "ACME", *w2cs,
                             W2cAgencyFileCommand(nullptr, *dm, *w2cs, caption, &result));
        return result;
    }

    std::unique_ptr<Table> w2cs;
    // Each expectContaining pairs a caption and a fragment of the message text with the button the
    // prompt returns.
    ScriptedPrompter prompts;
};

TEST_F(W2cFilingTest, WritesTheMarkedCorrectionsOfTheRows)
{
    // Only 111223333 and 111223337 of these five rows are filed. 111223334 is void, 111223335 is
    // not marked for e-filing, and 111223336 reports only NJ, which the dialog excludes.
    addW2c("111223333", [](Table& t) {
        t.fieldByName("IncorrectSSN").setAsString("111223330");
        t.fieldByName("PFirstName").setAsString("Jon");
        t.fieldByName("PLastName").setAsString("Smyth");
        t.fieldByName("PFederal").setAsMoney(Money::fromDollars(100));
        t.fieldByName("CFederal").setAsMoney(Money::fromDollars(100));
        // Code D moved to another slot and changed; code A is an optional amount.
        t.fieldByName("PB12Code1").setAsString("D");
        t.fieldByName("PB12Amt1").setAsMoney(Money::fromDollars(100));
        t.fieldByName("CB12Code3").setAsString("d");
        t.fieldByName("CB12Amt3").setAsMoney(Money::fromDollars(150));
        t.fieldByName("PB12Code2").setAsString("A");
        t.fieldByName("PB12Amt2").setAsMoney(Money::fromDollars(1));
        t.fieldByName("CB12Code2").setAsString("A");
        t.fieldByName("CB12Amt2").setAsMoney(Money::fromDollars(2));
        t.fieldByName("CSTA").setAsBool(true);
        t.fieldByName("PState1Wages").setAsMoney(Money::fromDollars(1000));
        t.fieldByName("CState1Wages").setAsMoney(Money::fromDollars(1200));
    });
    addW2c("111223334", [](Table& t) { t.fieldByName("Void").setAsBool(true); });
    addW2c("111223335", [](Table& t) { t.fieldByName("Mag").setAsBool(false); });
    addW2c("111223336", [](Table& t) { t.fieldByName("PState1").setAsString("NJ"); });
    addW2c("111223337", [](Table& t) {
        // No state was reported: kept whatever states are excluded; no state line.
        t.fieldByName("PState1").setAsString("");
        t.fieldByName("CState1").setAsString("OH");
        t.fieldByName("CState1Wages").setAsMoney(Money::fromDollars(5));
    });
    w2cs->first();
    // Counter identifies the current record; the run must leave the cursor on it.
    const qint64 current = w2cs->fieldByName("Counter").asInteger();

    prompts.expectContaining("Information",
                             "W2C - ACME has been successfully written to\r\r" + report(), IDOK);
    const TW2cFileResult result = run([](TfmSelectDriveW2c& d) { d.SetStateExcluded("NJ", true); });
    EXPECT_EQ(2, result.employees);
    EXPECT_EQ(current, w2cs->fieldByName("Counter").asInteger()) << "the record stays current";
    EXPECT_EQ((QStringList{"Electronic Reporting: W2C|Appending " + report(),
                           "Electronic Reporting: W2C|" + report() + " successfully written", "|"}),
              shell.balloons);

    const QList<QString> lines = LinesOf(report());
    QStringList kinds;
    for (const QString& line : lines)
        kinds << line.left(3);
    // There is one RCW per filed employee. 111223333 also gets RCO for code A and RCS for Ohio,
    // 111223337 gets neither, and RCT, RCU and RCF close the file.
    ASSERT_EQ((QStringList{"RCA", "RCE", "RCW", "RCO", "RCS", "RCW", "RCT", "RCU", "RCF"}), kinds);
    // The transmitter's EIN is followed directly by its PIN.
    EXPECT_EQ("123456789AB12CD34", lines[0].mid(3, 17));
    EXPECT_EQ("45402", lines[0].mid(156, 5));
    EXPECT_EQ("1234", lines[0].mid(161, 4));
    EXPECT_EQ("9375550100", lines[0].mid(238, 10));
    EXPECT_EQ("12   ", lines[0].mid(253, 5));
    EXPECT_EQ("2010", lines[1].mid(3, 4));
    EXPECT_EQ("987654321", lines[1].mid(16, 9));
    EXPECT_EQ("BRIGHT WIDGETS INC", lines[1].mid(43, 18));

    LayoutRecord rcw(1024);
    rcw.at(1, "RCW").at(4, "111223330").at(13, "111223333").at(22, "JON").at(52, "SMYTH");
    rcw.at(72, "JOHN").at(102, "SMITH").at(144, "12 OAK AVE").at(166, "AKRON").at(188, "OH");
    rcw.at(190, "44308").at(244, cents(100000, 11)).at(255, cents(120000, 11));
    // The lowercase d in corrected slot 3 still pairs with the previous D of slot 1, giving 100.00
    // and 150.00.
    rcw.at(442, cents(10000, 11)).at(453, cents(15000, 11)).at(1003, "01");
    EXPECT_TRUE(SameText(rcw.text(), lines[2])) << "federal tax unchanged: blank";
    // RCO carries code A's previous and corrected amounts, 1.00 and 2.00.
    EXPECT_EQ(cents(100, 11) + cents(200, 11), lines[3].mid(34, 22));
    EXPECT_EQ("39", lines[4].mid(3, 2));
    // The Ohio state wages pair, 1,000.00 reported and 1,200.00 corrected.
    EXPECT_EQ(cents(100000, 11) + cents(120000, 11), lines[4].mid(397, 22));
    EXPECT_EQ("111223337", lines[5].mid(12, 9));
    // RCT holds the employee count 2 and the wage totals in 15-digit fields: 1,000 + 1,000 =
    // 2,000.00 previous and 1,200 + 1,200 = 2,400.00 corrected.
    EXPECT_EQ("0000002" + cents(200000, 15) + cents(240000, 15), lines[6].mid(3, 37));
    // RCF repeats the count of filed employees.
    EXPECT_EQ("000000002", lines[8].mid(3, 9));
}

// The employee's W-2 fetched with its wages and withholding, and only the wages corrected: the
// boxes and the state lines left alone stand as reported and correct nothing.
TEST_F(W2cFilingTest, AFetchedW2CorrectedInItsWagesAloneFilesTheWagePairAlone)
{
    EXPECT_TRUE(dm->EnsureFormTable("T0W2", "ACME"));
    Table w2(dm->CurrentYear(), "T0W2ACME");
    w2.open();
    w2.append();
    w2.fieldByName("Id").setAsString("ACME");
    w2.fieldByName("TINType").setAsString("SSN");
    w2.fieldByName("TIN").setAsString("111223333");
    w2.fieldByName("FirstName").setAsString("JOHN");
    w2.fieldByName("LastName").setAsString("SMITH");
    // Every insert amount is set to zero first, so the amounts not listed below are zero rather
    // than null.
    for (const QString& name : FormDescriptorOf(ftW2)->insertAmounts)
        w2.fieldByName(name).setAsMoney(Money());
    const struct
    {
        const char* field;
        qint64 dollars;
    } reported[] = {{"Wages", 50000},     {"Federal", 8000},      {"SSWages", 50000},
                    {"SSTax", 3100},      {"MDWages", 50000},     {"MDTax", 725},
                    {"AllTips", 40},      {"B12Amt1", 700},       {"State1Wages", 50000},
                    {"State1Tax", 2000},  {"State2Wages", 24000}, {"State2Tax", 1100},
                    {"Local1Wages", 100}, {"Local2Tax", 5}};
    for (const auto& [field, dollars] : reported)
        w2.fieldByName(field).setAsMoney(Money::fromDollars(dollars));
    w2.fieldByName("B12Code1").setAsString("D");
    w2.fieldByName("State1").setAsString("OH");
    w2.fieldByName("State2").setAsString("NY");
    w2.fieldByName("RetirementPlan").setAsBool(true);
    w2.post();

    Table& t = *w2cs;
    t.append();
    // The W-2c row's amounts are zeroed the same way before the fetch fills them.
    for (const QString& name : FormDescriptorOf(ftW2C)->insertAmounts)
        t.fieldByName(name).setAsMoney(Money());
    t.fieldByName("Id").setAsString("ACME");
    t.fieldByName("Mag").setAsBool(true);
    // fetchFromW2 fills the row from the W-2; only CWages then changes, from 50,000 to 52,000.
    TW2cRules::fetchFromW2(w2, t, true, TEmployerStateIds(dm->CurrentYear(), "ACME"));
    t.fieldByName("CWages").setAsMoney(Money::fromDollars(52000));
    t.post();

    prompts.expectContaining("Information", "has been successfully written", IDOK);
    EXPECT_EQ(1, run().employees);
    const QList<QString> lines = LinesOf(report());
    QStringList kinds;
    for (const QString& line : lines)
        kinds << line.left(3);
    ASSERT_EQ((QStringList{"RCA", "RCE", "RCW", "RCT", "RCF"}), kinds)
        << "no optional record and no state record: nothing there was corrected";
    LayoutRecord rcw(1024);
    rcw.at(1, "RCW").at(13, "111223333").at(72, "JOHN").at(102, "SMITH");
    rcw.at(244, cents(5000000, 11)).at(255, cents(5200000, 11));
    EXPECT_TRUE(SameText(rcw.text(), lines[2])) << "the wage pair alone, no box-13 marks";
    // RCT holds one employee with 50,000.00 and 52,000.00, and nothing follows it.
    EXPECT_EQ("0000001" + cents(5000000, 15) + cents(5200000, 15), lines[3].mid(3, 37));
    EXPECT_TRUE(lines[3].mid(40).trimmed().isEmpty()) << "no other sums";
}

TEST_F(W2cFilingTest, TheClientsJurisdictionAndKindChooseTheAmounts)
{
    struct Case
    {
        const char* name;
        const char* taxCode;
        const char* kind;
        bool wages, ssWages, code401k, codeCC;
    };
    // Each flag says whether that pair is written for the jurisdiction and employer kind.
    const Case cases[] = {
        {"domestic", "?", "R", true, true, true, true},
        {"Puerto Rico", "P", "R", false, true, false, true},
        {"Virgin Islands", "V", "R", false, true, true, true},
        {"household", "?", "H", true, true, true, false},
    };
    // One row serves every case; only the client settings change between runs.
    addW2c("111223333", [](Table& t) {
        t.fieldByName("PSSWages").setAsMoney(Money::fromDollars(1000));
        t.fieldByName("CSSWages").setAsMoney(Money::fromDollars(1100));
        t.fieldByName("CB12Code1").setAsString("D");
        t.fieldByName("CB12Amt1").setAsMoney(Money::fromDollars(10));
        t.fieldByName("CB12Code2").setAsString("CC");
        t.fieldByName("CB12Amt2").setAsMoney(Money::fromDollars(20));
    });
    for (const Case& c : cases) {
        // Removing the file keeps a previous case's output from being read as this run's.
        QFile::remove(report());
        setClient("MMREFTaxCode", c.taxCode);
        setClient("W2TypeOfEmployer", c.kind);
        prompts.expectContaining("Information", "has been successfully written", IDOK);
        run();
        const QList<QString> lines = LinesOf(report());
        ASSERT_GE(lines.size(), 5) << c.name;
        const QString rcw = lines[2];
        // mid(243, 22) is the wage pair, 287 the social security wage pair and 441 the code D
        // pair; a blank span means the pair was left out.
        EXPECT_EQ(c.wages, !rcw.mid(243, 22).trimmed().isEmpty()) << c.name;
        EXPECT_EQ(c.ssWages, !rcw.mid(287, 22).trimmed().isEmpty()) << c.name;
        EXPECT_EQ(c.code401k, !rcw.mid(441, 22).trimmed().isEmpty()) << c.name;
        EXPECT_EQ(c.codeCC, lines[3].startsWith("RCO")) << c.name;
        if (c.codeCC) {
            // Code CC had no previous amount, so its pair is zero followed by 20.00.
            EXPECT_EQ(cents(0, 11) + cents(2000, 11), lines[3].mid(188, 22)) << c.name;
        }
    }
}

TEST_F(W2cFilingTest, RefusalsAndCancelWriteNothing)
{
    addW2c("111223333", [](Table& t) { t.fieldByName("PState1").setAsString("NJ"); });
    // Every W-2c excluded: nothing to report.
    prompts.expectContaining("Error", "There are no W-2cs to report in this run", IDOK);
    // The only row reports NJ, and excluding NJ leaves no W-2c, so the command shows the error and
    // aborts.
    EXPECT_THROW(run([](TfmSelectDriveW2c& d) { d.SetStateExcluded("NJ", true); }), EAbort);
    EXPECT_FALSE(QFile::exists(report()));

    // Cancel in the options.
    {
        ScopedDialogHook cancel("TfmSelectDriveW2c",
                                [](QDialog&) { return int(QDialog::Rejected); });
        EXPECT_THROW(command(), EAbort);
    }
    EXPECT_FALSE(QFile::exists(report()));

    // A client without TIN.
    setClient("TIN", "");
    prompts.expectContaining("Error", "A Taxpayed ID is required for", IDOK);
    EXPECT_THROW(command(), EAbort);
    // Every scripted prompt was used, so each expected error message really appeared.
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_FALSE(QFile::exists(report()));
}

TEST(W2cFileOptions, ExclusionLeavesInWhatNoStateReported)
{
    struct Case
    {
        const char* name;
        QStringList excluded;
        bool excludeForeign;
        const char *state1, *state2;
        // left is the expected IsExcluded result: true means the row is left out of the file.
        bool foreign, left;
    };
    // A row is left out only when at least one state it reports is excluded and every non-blank
    // state is excluded. Matching ignores case, so "oh" matches OH. A foreign row with no states
    // follows excludeForeign alone.
    const Case cases[] = {
        {"no state checked", {}, false, "OH", "NJ", false, false},
        {"both states blank", {"OH", "NJ"}, false, " ", "", false, false},
        {"one checked, one blank", {"OH"}, false, "oh", "", false, true},
        {"one checked, one not", {"OH"}, false, "OH", "NJ", false, false},
        {"both checked", {"OH", "NJ"}, false, "NJ", "OH", false, true},
        {"foreign excluded", {}, true, "", "", true, true},
        {"foreign kept", {}, false, "", "", true, false},
    };
    for (const Case& c : cases) {
        TW2cFileOptions options;
        options.excludedStates = c.excluded;
        options.excludeForeign = c.excludeForeign;
        EXPECT_EQ(c.left, options.IsExcluded(c.state1, c.state2, c.foreign)) << c.name;
    }
    TW2cFileOptions options;
    EXPECT_TRUE(options.IsStateExcluded("  ")) << "a blank state line is never written";
    EXPECT_FALSE(options.IsStateExcluded("OH"));
}

} // namespace
