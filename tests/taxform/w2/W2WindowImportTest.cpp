// The W-2 window's imports driven as a user would: the text file appended and rolled up, all
// of it or none, the W2REPORT of another employer's run, and last year's W-2s rolled forward.
#include "taxform/TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "common/TopMostDialogs.h"
#include "core/FormTypeTable.h"
#include "datastore/tables/TableCatalog.h"
#include "efile/SsaElectronicReporting.h"
#include "efile/SsaFileTestSupport.h"
#include "platform/Registry.h"
#include "shell/RollForwardDialog.h"
#include "support/FileBytes.h"
#include "taxform/ImportFilterDialog.h"
#include "taxform/RollupOptionDialog.h"
#include "taxform/W2ReportImportDialog.h"
#include "taxform/w2/NameParseDialog.h"
#include "taxform/w2/W2Window.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>

namespace {

// A line of the W-2 import layout: the fields at their layout numbers (from 1).
QString line(const QMap<int, QString>& at)
{
    // Starts from 58 empty fields and puts each value at its key minus one, so keys run from 1 to
    // 58; unset fields stay empty between the commas, and {2, "ANN"} gives ",ANN" followed by 56
    // commas.
    QStringList fields(58);
    for (auto it = at.begin(); it != at.end(); ++it)
        fields[it.key() - 1] = it.value();
    return fields.join(',');
}

// Fixture for the import commands: client 1001 gets an EIN and Ohio as its state, and its table
// starts with OLD ONE and OLD TWO at 100.00 each, so a test can tell whether an import kept, added
// to or erased them.
class W2ImportTest : public TaxFormTest
{
protected:
    W2ImportTest()
    {
        SetEntryWindowFactory(ftW2, [](const TFormDescriptor& descriptor) -> TTaxChild* {
            return new TW2Window(descriptor);
        });
        ctx().prefs.AutoInsert = false;
        ctx().prefs.RepeatCSZ = false;
        dm->Client.setIndexName("CLIENT");
        dm->Client.findKey({"1001"});
        dm->Client.edit();
        dm->Client.fieldByName("TINType").setAsString("EIN");
        dm->Client.fieldByName("TIN").setAsString("987654321");
        dm->Client.fieldByName("State").setAsString("OH");
        dm->Client.post();
        addW2s("1001", {"OLD ONE", "OLD TWO"});
    }
    ~W2ImportTest() override
    {
        closeAll();
        SetEntryWindowFactory(ftW2, nullptr);
    }

    void addW2s(const QString& client, const QStringList& lastNames)
    {
        dm->EnsureFormTable(FormTypeTableCode(ftW2), QString());
        dm->EnsureFormTable(FormTypeTableCode(ftW2), client);
        Table w2s(dm->CurrentYear(), FormTypeTableCode(ftW2) + client);
        w2s.open();
        for (const QString& last : lastNames) {
            w2s.append();
            w2s.fieldByName("Id").setAsString(client);
            w2s.fieldByName("Mag").setAsBool(true);
            w2s.fieldByName("TINType").setAsString("SSN");
            // The TIN's tail follows the table's record count, so W-2s added one after another get
            // different TINs.
            w2s.fieldByName("TIN").setAsString("999000" + QString::number(w2s.recordCount() + 100));
            w2s.fieldByName("FirstName").setAsString("ANN");
            w2s.fieldByName("LastName").setAsString(last);
            w2s.fieldByName("Street").setAsString("1 ELM ST");
            w2s.fieldByName("City").setAsString("AKRON");
            w2s.fieldByName("State").setAsString("OH");
            w2s.fieldByName("Zip").setAsString("44301");
            w2s.fieldByName("Wages").setAsMoney(Money::fromDollars(100));
            w2s.post();
        }
    }

    // The transmitter row that the wage file's options ask for: the submitter of a W2REPORT.
    void setSubmitter()
    {
        Table& t = dm->Transmitter;
        t.first();
        t.edit();
        // Only the first transmitter row is changed, and every value is set as a string, even the
        // method code.
        for (const auto& [field, value] : {std::pair{"EIN", "123456789"},
                                           {"PIN", "AB12CD34"},
                                           {"SubmitterName", "Acme Filing"},
                                           {"SubmitterDeliveryAddress", "1 Main St"},
                                           {"SubmitterCity", "Dayton"},
                                           {"SubmitterState", "OH"},
                                           {"SubmitterZip", "45402"},
                                           {"SubmitterContact", "Pat Doe"},
                                           {"SubmitterTelephone", "9375550100"},
                                           {"PreferredMethod", "1"}})
            t.fieldByName(field).setAsString(value);
        t.post();
    }

    // The client's employer block of a W2REPORT: its EIN and address, a regular employer.
    void setEmployer(const QString& client)
    {
        dm->Client.setIndexName("CLIENT");
        ASSERT_TRUE(dm->Client.findKey({client}));
        dm->Client.edit();
        // Every client set up here gets the same EIN, so clients 1001 and 2002 both file under
        // 987654321.
        for (const auto& [field, value] : {std::pair{"TINType", "EIN"},
                                           {"TIN", "987654321"},
                                           {"Street1", "200 Elm Street"},
                                           {"City", "Columbus"},
                                           {"State", "OH"},
                                           {"Zip", "43215"},
                                           {"W2TypeOfEmployer", "R"},
                                           {"MMREFTaxCode", "?"}})
            dm->Client.fieldByName(field).setAsString(value);
        dm->Client.post();
    }

    TW2Window& window()
    {
        EXPECT_TRUE(open(ftW2));
        TW2Window* w = qobject_cast<TW2Window*>(TTaxChild::Instance(ftW2));
        EXPECT_NE(w, nullptr);
        QApplication::setActiveWindow(main.get());
        w->activateWindow();
        return *w;
    }

    QString write(const QString& name, const QStringList& lines)
    {
        const QString path = dir.filePath(name);
        WriteFileBytes(path, CrlfLines(lines));
        return path;
    }

    // File > Import > ASCII Text File with the file chosen and the roll-up dialog answered.
    bool importText(TW2Window& w, const QString& path, bool rollup, bool erase)
    {
        ScopedDialogHook open("TTopMostOpenDialog", [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        });
        // Item index 1 chooses roll-up and 0 plain append; erase says whether the W-2s already on
        // file are erased first.
        ScopedDialogHook mode("TfmTwoPass", [rollup, erase](QDialog& dialog) {
            auto& d = static_cast<TfmTwoPass&>(dialog);
            d.SetItemIndex(rollup ? 1 : 0);
            d.SetEraseExisting(erase);
            return int(QDialog::Accepted);
        });
        // The command is fired through its menu action, as a click would fire it.
        return runCommand([&] { w.MenuItem("muMainFileImportText")->trigger(); });
    }

    // "last=wages" of the client's W-2s in the order they were written.
    QStringList w2s(const QString& client = QStringLiteral("1001"))
    {
        // Reads the table by its literal name, T0W2 plus the client, ordered by Counter so that
        // rows come in the order they were written; amounts read as plain text such as "100.00".
        Query query(dm->CurrentYear(),
                    "SELECT LastName, Wages FROM T0W2" + client + " ORDER BY Counter");
        query.exec();
        QStringList rows;
        while (query.next())
            rows << query.asString("LastName") + "=" + query.asMoney("Wages").toPlainText();
        return rows;
    }

    void expectAtRest(TW2Window& w)
    {
        EXPECT_FALSE(w.isActive(TTaxChild::Activity::Importing));
        EXPECT_FALSE(w.txForm().controlsDisabled());
        // No transaction may be left open, whether the import ended well or failed.
        EXPECT_FALSE(w.txForm().database().inTransaction());
        EXPECT_EQ(w.txForm().state(), TableState::Browse);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(W2ImportTest, TextLinesAreAppendedOrRolledUpWithTheirWarningsAndNames)
{
    TW2Window& w = window();
    // Field 18 carries the SSN and field 19 an amount that adds into Wages; the first line gives a
    // full name in field 6, the others a given name and last name in fields 2 and 4.
    const QString path = write(
        "W2.TXT",
        {line({{6, "\"LEE, ANN B\""},
               {18, "111223333"},
               {19, "10"},
               {44, "OH"},
               {45, "10"},
               {49, "AKRON"},
               {47, "10"},
               {51, "PA"}}),
         line({{2, "ANN"}, {4, "LEE"}, {18, "111223333"}, {19, "5.25"}, {44, "NJ"}, {45, "1"}}),
         line({{2, "BO"},
               {4, "KIM"},
               {18, "222334444"},
               {19, "1"},
               {44, "NY"},
               {51, "PA"},
               {30, "D"},
               {31, "2"}})});
    // The name dialog comes up only for the full name of line one, as names.calls() shows; it is
    // switched to last, first, middle and reformatted so that LEE is the last name, and the B left
    // over is stored as the middle initial.
    ScopedDialogHook names("TfmParse", [](QDialog& dialog) {
        auto& parse = static_cast<TfmParse&>(dialog);
        EXPECT_EQ(parse.Fullname->text(), "LEE, ANN B");
        parse.SetNameFormat(TNameFormat::LastFirstMiddle);
        parse.ReformatClick();
        EXPECT_EQ(parse.Lastname->text(), "LEE");
        parse.AcceptClick();
        return int(QDialog::Accepted);
    });
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "contains 3 record(s).", IDYES);
        // Line two has the same SSN but state NJ, which cannot roll into the W-2 that already
        // holds OH; the warning is answered and the import goes on.
        prompts.expectContaining("Employee: ANN LEE", "Failed to rollup STATE NJ", IDOK);
        ASSERT_TRUE(importText(w, path, true, false));
    }
    EXPECT_EQ(names.calls(), 1);
    // The two lines of SSN 111223333 became one W-2, 10 + 5.25 = 15.25, and KIM is a W-2 of its
    // own, both after the old W-2s.
    EXPECT_EQ(w2s(), QStringList({"OLD ONE=100.00", "OLD TWO=100.00", "LEE=15.25", "KIM=1.00"}));
    Query lee(dm->CurrentYear(), "SELECT * FROM T0W21001 WHERE LastName = 'LEE'");
    lee.exec();
    ASSERT_TRUE(lee.next());
    EXPECT_EQ(lee.asString("MiddleInitial"), "B");
    EXPECT_EQ(lee.asString("State1") + "/" + lee.asString("Local1") + "/" +
                  lee.asString("Local1Type") + "/" + lee.asString("Local2Type"),
              "OH/AKRON/D/")
        << "the text import's new W-2s start with empty local types";
    lee.close();
    expectAtRest(w);

    // Appending takes every line as a new W-2; the format chosen last time is asked again.
    ScriptedPrompter prompts;
    // Append with erase: the old W-2s are gone and each line becomes its own W-2, so the two LEE
    // lines stay apart at 10.00 and 5.25; the name dialog comes up once more.
    prompts.expectContaining("", "contains 3 record(s).", IDYES);
    ASSERT_TRUE(importText(w, path, false, true));
    EXPECT_EQ(w2s(), QStringList({"LEE=10.00", "LEE=5.25", "KIM=1.00"}));
    EXPECT_EQ(names.calls(), 2);
}

// A payroll export in UTF-8 without the mark comes in through File > Import > ASCII Text File
// with the names as written, and the window shows them so; W2REPORT then files them by its own
// rules, in upper case and in their Latin letters, under the transmitter row as its submitter.
TEST_F(W2ImportTest, AUtf8FilesNamesAreShownAsWrittenAndFiledByTheWageFilesRules)
{
    struct Name
    {
        const char* name;
        const char* ssn;
        const char16_t* first;
        const char16_t* last;
        // Columns 3 to 11, 12 to 26 and 42 to 61 of the RW record, joined by "|": the nine SSN
        // digits, a 15-character first name and a 20-character last name, each padded with spaces.
        const char* filed; // RW 3-11, 12-26 and 42-61
    };
    const Name names[] = {
        {"accents", "111223333", u"Jos\u00e9", u"N\u00fa\u00f1ez",
         "111223333|JOSE           |NUNEZ               "},
        {"stroke l, slashed o and sharp s", "111223334", u"\u0141ukasz", u"\u00d8ster-Strau\u00df",
         "111223334|LUKASZ         |OSTER-STRAUSS       "},
        {"typographic apostrophe", "111223335", u"Se\u00e1n", u"O\u2019Brien",
         "111223335|SEAN           |O'BRIEN             "},
        {"carons", "111223336", u"Ji\u0159\u00ed", u"\u0160imek",
         "111223336|JIRI           |SIMEK               "},
    };
    TW2Window& w = window();
    const QString path = dir.filePath("PAYROLL.TXT");
    QString lines;
    for (const Name& n : names)
        lines += line({{2, QString::fromUtf16(n.first)},
                       {4, QString::fromUtf16(n.last)},
                       {18, n.ssn},
                       {19, "1000"}}) +
                 "\r\n";
    // toUtf8 gives the bytes with no byte order mark in front.
    WriteFileBytes(path, lines.toUtf8());
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "contains 4 record(s).", IDYES);
        ASSERT_TRUE(importText(w, path, false, true));
    }
    expectAtRest(w);
    for (const Name& n : names) {
        SCOPED_TRACE(n.name);
        // locate moves the window to each W-2 by its TIN; the edits must show the letters exactly
        // as imported.
        ASSERT_TRUE(w.txForm().locate({"TIN"}, {n.ssn}));
        EXPECT_EQ(w.Control<QLineEdit>("edFirstName")->text(), QString::fromUtf16(n.first));
        EXPECT_EQ(w.Control<QLineEdit>("edLastName")->text(), QString::fromUtf16(n.last));
    }

    setSubmitter();
    setEmployer("1001");
    Table w2s(dm->CurrentYear(), "T0W21001");
    w2s.setIndexName("IX_DEFAULT");
    w2s.open();
    TW2FileOptions fileOptions;
    fileOptions.folder = dir.path();
    {
        ScriptedPrompter prompts;
        // WriteW2File writes W2REPORT into the temporary folder and is expected to count 4
        // employees.
        ASSERT_EQ(WriteW2File(*dm, w2s, fileOptions).employees, 4);
    }
    const QList<QString> records = LinesOf(dir.filePath("W2REPORT"));
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records[0].mid(0, 11), "RA123456789") << "the submitter's EIN, nine digits";
    QStringList employees;
    for (const QString& record : records)
        if (record.startsWith("RW"))
            employees << record.mid(2, 9) + "|" + record.mid(11, 15) + "|" + record.mid(41, 20);
    QStringList filed;
    for (const Name& n : names)
        filed << n.filed;
    EXPECT_EQ(employees, filed);
}

TEST_F(W2ImportTest, AFailureAtTheEndOfALongImportLeavesTheOldW2s)
{
    struct Case
    {
        const char* name;
        QString lastLine;
        const char* error;
        bool confirmed; // the lines were all read before the failure
    };
    const Case cases[] = {
        {"a bad SSN found before writing", line({{4, "LAST"}, {2, "X"}, {18, "12345678"}}),
         "Error: Invalid Social Security # 12345678\rRecord: 600", false},
        {"the name dialog aborted while writing", line({{6, "ROSA MARIA DE LEON"}}),
         "Error: Import aborted\rRecord: 600", true},
    };
    TW2Window& w = window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        // 599 good lines come first, given name E, last names N0 to N598, amount 1, so the failure
        // comes last, at record 600.
        for (int i = 0; i < 599; ++i)
            lines << line({{2, "E"}, {4, "N" + QString::number(i)}, {19, "1"}});
        lines << c.lastLine;
        const QString path = write("LONG.TXT", lines);
        ScopedDialogHook names("TfmParse", [](QDialog&) { return int(QDialog::Rejected); });
        ScriptedPrompter prompts;
        if (c.confirmed)
            prompts.expectContaining("", "contains 600 record(s).", IDYES);
        prompts.expectContaining("Import failed!", c.error, IDOK);
        // Erase is on, so finding OLD ONE and OLD TWO afterwards shows that neither the erase nor
        // the 599 lines before the failure were kept.
        EXPECT_TRUE(importText(w, path, false, true));
        EXPECT_EQ(w2s(), QStringList({"OLD ONE=100.00", "OLD TWO=100.00"}));
        expectAtRest(w);
    }
}

TEST_F(W2ImportTest, AW2ReportOfAnotherEmployerComesInWithItsOptions)
{
    // The other employer files under the same EIN; its run writes W2REPORT.
    setSubmitter();
    addClient("2002");
    // setEmployer gives client 2002 the same EIN as 1001, so the file written for 2002 holds W-2s
    // that the import for 1001 matches.
    setEmployer("2002");
    addW2s("2002", {"FROM TWO A", "FROM TWO B"});
    Table others(dm->CurrentYear(), "T0W22002");
    others.setIndexName("IX_DEFAULT");
    others.open();
    TW2FileOptions fileOptions;
    fileOptions.folder = dir.path();
    {
        ScriptedPrompter prompts;
        ASSERT_EQ(WriteW2File(*dm, others, fileOptions).employees, 2);
    }
    const QString path = dir.filePath("W2REPORT");

    // The open dialog starts where the settings say an agency file was chosen last; the window
    // stands on the second W-2 and comes back to it.
    QTemporaryDir stored;
    // The setting ends with a slash; the first open dialog is expected to start in this folder,
    // the second in the folder of the file chosen the first time.
    ctx().prefs.IRSTAXDirectory = stored.path() + "/";
    TW2Window& w = window();
    ASSERT_TRUE(w.txForm().locate({"LastName"}, {"OLD TWO"}));
    QStringList startFolders;
    // The same file is imported twice, once without payment information and once with it.
    for (bool amounts : {false, true}) {
        SCOPED_TRACE(amounts);
        ScopedDialogHook open("TTopMostOpenDialog", [path, &startFolders](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            startFolders << files.directory().absolutePath();
            files.selectFile(path);
            return int(QDialog::Accepted);
        });
        ScopedDialogHook options("TfmW2REPORT", [amounts](QDialog& dialog) {
            auto& d = static_cast<TfmW2REPORT&>(dialog);
            // The dialog is expected to show the counts 1 and 2 read from the file.
            EXPECT_EQ(d.ACount(), 1);
            EXPECT_EQ(d.BCount(), 2);
            d.SetIncludePaymentInfo(amounts);
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(runCommand([&] { w.MenuItem("muMainFileImportW2Report")->trigger(); }));
        expectAtRest(w);
        // The window must come back to OLD TWO after each import.
        EXPECT_EQ(w.txForm().fieldByName("LastName").asString(), QStringLiteral("OLD TWO"));
    }
    // Both passes append: the first brings the two W-2s with 0.00, the second with their 100.00.
    EXPECT_EQ(w2s(), QStringList({"OLD ONE=100.00", "OLD TWO=100.00", "FROM TWO A=0.00",
                                  "FROM TWO B=0.00", "FROM TWO A=100.00", "FROM TWO B=100.00"}));
    EXPECT_EQ(startFolders,
              QStringList({QDir(stored.path()).absolutePath(), QDir(dir.path()).absolutePath()}));
    // The folder chosen is the setting the IRSTAX imports share, stored at once.
    EXPECT_EQ(ctx().prefs.IRSTAXDirectory, dir.path() + "/");
    EXPECT_EQ(Registry("QUILLARY").readString("Import", "IRSTAXDirectory", {}), dir.path() + "/");

    // An employer whose EIN the file lacks is told so; nothing is written.
    dm->Client.setIndexName("CLIENT");
    dm->Client.findKey({"1001"});
    dm->Client.edit();
    dm->Client.fieldByName("TIN").setAsString("555555555");
    dm->Client.post();
    w.RefreshPayerBlock();
    ScopedDialogHook open("TTopMostOpenDialog", [path](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(path);
        return int(QDialog::Accepted);
    });
    ScriptedPrompter prompts;
    prompts.expectContaining("", "does not contain any W2 returns for this filer", IDOK);
    EXPECT_FALSE(runCommand([&] { w.muMainFileImportW2REPORTClick(); }));
    EXPECT_EQ(w2s().size(), 6);
}

TEST_F(W2ImportTest, LastYearsW2sRollForwardWithOrWithoutTheirAmounts)
{
    // The prior-year database is created in the temporary folder with one W-2 for client 1001 that
    // carries a control, a TIN, a locality, box 12 code D with 7.00, wages of 40.00 and Printed
    // set.
    ctx().PriorYearDatabaseFile = dir.filePath("2009.abs");
    {
        Database prior;
        DatabaseOptions options;
        options.createIfMissing = true;
        prior.open(ctx().PriorYearDatabaseFile, options);
        prior.createTable(ReturnTableDefinitionOf("T0W2")("1001"));
        Table last(prior, "T0W21001");
        last.open();
        last.append();
        last.fieldByName("Id").setAsString("1001");
        last.fieldByName("Control").setAsString("C-9");
        last.fieldByName("TIN").setAsString("123456789");
        last.fieldByName("FirstName").setAsString("PAT");
        last.fieldByName("LastName").setAsString("ROLLED");
        last.fieldByName("State1").setAsString("OH");
        last.fieldByName("Local1").setAsString("AKRON");
        last.fieldByName("B12Code1").setAsString("D");
        last.fieldByName("B12Amt1").setAsMoney(Money::fromDollars(7));
        last.fieldByName("Wages").setAsMoney(Money::fromDollars(40));
        last.fieldByName("Printed").setAsBool(true);
        last.post();
    }
    TW2Window& w = window();
    // Rolled forward twice, first with the numbers zeroed and then keeping them.
    for (bool fresh : {true, false}) {
        SCOPED_TRACE(fresh);
        ScopedDialogHook dialog("TqyRollForwardDlg", [fresh](QDialog& d) {
            auto& roll = static_cast<TqyRollForwardDlg&>(d);
            EXPECT_EQ(roll.Source().records, 1);
            TRollForwardOptions options = roll.Options();
            EXPECT_TRUE(options.zeroNumerics) << "a new year starts afresh by default";
            options.zeroNumerics = fresh;
            roll.SetOptions(options);
            return int(QDialog::Accepted);
        });
        ScriptedPrompter prompts;
        prompts.expectContaining("", "Total records imported = 1", IDOK);
        ASSERT_TRUE(runCommand([&] { w.MenuItem("muMainFileImportRollForward")->trigger(); }));
        expectAtRest(w);
    }
    // The zeroed pass gives ROLLED at 0.00 and the other at 40.00, both after the old W-2s.
    EXPECT_EQ(w2s(),
              QStringList({"OLD ONE=100.00", "OLD TWO=100.00", "ROLLED=0.00", "ROLLED=40.00"}));
    Query rolled(dm->CurrentYear(), "SELECT Control, TIN, Local1, B12Code1, Printed, Mag FROM "
                                    "T0W21001 WHERE LastName = 'ROLLED' ORDER BY Counter");
    rolled.exec();
    QStringList rows;
    while (rolled.next())
        rows << QStringList{rolled.asString("Control"),
                            rolled.asString("TIN"),
                            rolled.asString("Local1"),
                            rolled.asString("B12Code1"),
                            QString::number(rolled.asBool("Printed")),
                            QString::number(rolled.asBool("Mag"))}
                    .join('/');
    // In both rows the control, TIN and locality carry over, Printed comes back off and Mag on;
    // the box 12 code is empty in the zeroed row and D in the other.
    EXPECT_EQ(rows, QStringList({"C-9/123456789/AKRON//0/1", "C-9/123456789/AKRON/D/0/1"}));
}
