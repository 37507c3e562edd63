// The W-2 window's tools and files: backup and restore of the employer's W-2s, the print-and-mail
// file, control numbers and FICA for all employees, on a small set of W-2s.
#include "W2WindowFixture.h"

#include "common/DialogRunner.h"
#include "shell/ImportProgressWindow.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "taxform/FormOpeners.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

// Fixture with four W-2s for client 1001: a full one with a control number, box 12, box 14 and
// Ohio state and local boxes; a void one; a plain one; and one with no last name. Each tool test
// below works on this set and the test folder.
class W2ToolsTest : public W2EmployerTest
{
protected:
    W2ToolsTest()
    {
        // Amounts are in cents: 123450 is the $1,234.50 that the print-and-mail file shows as
        // "1,234.50", and 12345 shows as 123.45.
        addW2("JOHN", "ALPHA", "111223333", 123450, [](Table& t) {
            set(t, "MiddleInitial", "Q");
            set(t, "Suffix", "JR");
            set(t, "Control", "A000000001");
            money(t, "Federal", 12345);
            set(t, "B12Code1", "D");
            money(t, "B12Amt1", 10000);
            set(t, "RetirementPlan", true);
            set(t, "ZipExt", "1234");
            set(t, "B14Line1", "UNION, \"A\"");
            set(t, "State1", "OH");
            money(t, "State1Wages", 123450);
            money(t, "State1Tax", 1200);
            set(t, "Local1", "AKRON");
            money(t, "Local1Wages", 123450);
            money(t, "Local1Tax", 617);
        });
        // The void W-2 is left out of the print-and-mail file, gets no control number and no FICA,
        // yet still counts among the 4 returns of the backup.
        addW2("MARY", "O'NEIL", "222334444", 99999, [](Table& t) { set(t, "Void", true); });
        addW2("PIERRE", "CHARLIE", "333445555", 50000);
        // The empty last name makes the full name just "ANN" in the print-and-mail file and gives
        // a control number of digits only.
        addW2("ANN", "", "444556666", 100);
        folder = env.path("office");
        QDir().mkpath(folder);
    }

    // The folder dialog of the backup and the file dialog of the restore pick the test's folder
    // or file.
    static ScopedDialogHook pick(const QString& path,
                                 const char* dialogClass = "TTopMostOpenDialog")
    {
        // The hook answers the dialog of the given class without showing it, pointing it at the
        // path and returning Accepted as if the user chose it.
        return ScopedDialogHook(dialogClass, [path](QDialog& d) {
            auto& dialog = static_cast<QFileDialog&>(d);
            // A folder dialog hands back the folder it shows.
            if (QFileInfo(path).isDir()) {
                // A folder is only set as the shown directory; a file also needs its folder set
                // before selectFile picks it.
                dialog.setDirectory(path);
            } else {
                dialog.setDirectory(QFileInfo(path).absolutePath());
                dialog.selectFile(path);
            }
            return int(QDialog::Accepted);
        });
    }

    void setClientAddress()
    {
        dm->Client.edit();
        set(dm->Client, "Street1", "200 Elm Street");
        set(dm->Client, "City", "Columbus");
        set(dm->Client, "State", "OH");
        set(dm->Client, "Zip", "43215");
        set(dm->Client, "TelephoneForQuestions", "6145550100");
        dm->Client.post();
    }

    // The backup prompt and the restore prompt both name this file, so the file name must stay as
    // written here.
    QString backupFile() const { return QDir(folder).filePath("QY2010_1001_W2.0W2"); }

    // The backup's folder dialog is a plain QFileDialog, while the restore uses the default class
    // of pick.
    void backup(TW2Window& w)
    {
        ScriptedPrompter prompts;
        prompts.expect("Create Client Backup File",
                       "W2 forms for client \"1001\" will be written to\r\n\r\nFile Spec: "
                       "QY2010_1001_W2.0W2\r\nIn Folder: " +
                           QDir::toNativeSeparators(folder) + "\r\n\r\nOkay to proceed?",
                       {IDYES, IDNO}, IDYES);
        prompts.expectContaining("", "Client backup file successfully created!", IDOK);
        auto folderDialog = pick(folder, "QFileDialog");
        ASSERT_TRUE(runCommand([&] { w.muMainFileBackupClick(); }));
        EXPECT_TRUE(prompts.allAnswered());
        // The progress window is checked only after the run, so a bar that stopped short of its
        // total parts fails here.
        const TRollForwardAvi& progress = TRollForwardAvi::instance();
        EXPECT_EQ(progress.PartsComplete(), progress.TotalParts()) << "the bar ends full";
    }

    QString folder;
};

TEST_F(W2ToolsTest, BackupThenRestoreGivesBackTheSameW2s)
{
    // The rows are taken before the window opens, so the comparison covers the whole table after
    // the backup and restore.
    const QStringList before = rows();
    TW2Window& w = openWindow();
    backup(w);
    const QByteArray written = [this] {
        QFile file(backupFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    // The SSNs are scrambled, and only the owner and the group may read the file.
    EXPECT_TRUE(written.startsWith("ID,CONTROL,VOID,REISSUE,CORRECTED,PRINTED,SUMMARY,MAG,"))
        << written.left(200).toStdString();
    EXPECT_FALSE(written.contains("111223333"));
    // Only the read and write bits for others are kept, so the expected result is an empty set of
    // permissions.
    EXPECT_EQ(QFile::permissions(backupFile()) & (QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    ScriptedPrompter prompts;
    prompts.expect("",
                   "The selected file,\r\n\r\n" + QDir::toNativeSeparators(backupFile()) +
                       "\r\n\r\ncontains 4 return(s).\r\n\r\nOkay to restore?",
                   {}, IDYES);
    // Yes to erasing empties the table first, so the 4 restored returns replace the 4 on file and
    // the count stays 4, not 8.
    prompts.expect("Restore W2 Backup for Client \"1001\"",
                   "Do you want to erase the existing returns prior to restoring?",
                   {IDYES, IDNO, IDCANCEL}, IDYES);
    auto file = pick(backupFile());
    ASSERT_TRUE(runCommand([&] { w.muMainFileRestoreClick(); }));
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(w.RecordCount(), 4);
    // A restore must clear its importing state and enable the controls again, or the window would
    // stay locked after it.
    EXPECT_FALSE(w.isActive(TTaxChild::Activity::Importing));
    EXPECT_FALSE(w.txForm().controlsDisabled());
}

// A backup to a disk that fills up says that it failed, never that it succeeded, and leaves the
// earlier backup byte for byte, with no half file beside it.
TEST_F(W2ToolsTest, ABackupThatFailsLeavesTheEarlierBackup)
{
    TW2Window& w = openWindow();
    backup(w);
    const QByteArray earlier = FileBytes(backupFile());
    // The earlier backup must be larger than the 1024 bytes the full disk allows, so the second
    // write has to fail partway through.
    ASSERT_GT(earlier.size(), 1024);
    ScriptedPrompter prompts;
    prompts.expectContaining("Create Client Backup File", "Okay to proceed?", IDYES);
    prompts.expect("", "Unable to write record. Disk may be full", {}, IDOK);
    {
        // From the answer to the question on.
        FullDiskUntilNextMessage fullDisk(1024, 1);
        // The dialog hook lives inside the same scope as the full disk, so both end before the
        // files are checked.
        auto folderDialog = pick(folder, "QFileDialog");
        EXPECT_FALSE(runCommand([&] { w.muMainFileBackupClick(); }));
    }
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(FileBytes(backupFile()), earlier);
    // Hidden and system files are listed too, so a temporary file left beside the backup would
    // also fail this check.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QFileInfo(backupFile()).fileName()});
    EXPECT_FALSE(TRollForwardAvi::instance().isVisible());
    EXPECT_FALSE(w.txForm().controlsDisabled());
}

TEST_F(W2ToolsTest, ARefusedRestoreLeavesTheW2sAsTheyWere)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        const char* message;
    };
    const QByteArray header = "ID,CONTROL,LASTNAME,TIN,WAGES\r\n";
    const Case cases[] = {
        {"header only", header, "File is empty"},
        {"unknown column", "ID,CONTROL,LASTNAME,TIN,SALARY\r\n1001,,SMITH,,1\r\n",
         "Line 1: Unknown column SALARY"},
        {"short line", header + "1001,,SMITH,,1\r\n1001,,JONES\r\n",
         "Line 3: The line has fewer values than line 1"},
    };
    const QStringList before = rows();
    TW2Window& w = openWindow();
    // Each case overwrites the same file name that pick selects, so every restore reads only that
    // case's content.
    for (const Case& c : cases) {
        QFile file(backupFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        ScriptedPrompter prompts;
        prompts.expectContaining("", c.message, IDOK);
        auto pickFile = pick(backupFile());
        EXPECT_FALSE(runCommand([&] { w.muMainFileRestoreClick(); })) << c.name;
        EXPECT_TRUE(prompts.allAnswered()) << c.name;
        EXPECT_EQ(rows(), before) << c.name;
        EXPECT_FALSE(w.isActive(TTaxChild::Activity::Importing)) << c.name;
    }
}

TEST_F(W2ToolsTest, ThePrintAndMailFileHoldsTheEmployersColumnsAndEachW2)
{
    setClientAddress();
    TW2Window& w = openWindow();
    // Opening the window locates the client afresh, which sets the key from the settings.
    PrintMailCustomerKey = "QK123";
    // The index fixes the order in which the W-2 rows are written, which the byte-for-byte
    // comparison depends on.
    w.txForm().setIndexName("IX_DEFAULT");
    const QString pmail = ctx().folders.PMailFolder;
    ScriptedPrompter prompts;
    prompts.expect("Create Print and Mail File",
                   "W2 forms for client \"1001\" will be written to\r\n\r\nFile Spec: "
                   "0W2_QK123.txt\r\nIn Folder: " +
                       QDir::toNativeSeparators(pmail) + "\r\n\r\nOkay to proceed?",
                   {IDYES, IDNO}, IDYES);
    prompts.expectContaining("", "Print and Mail file successfully created!", IDOK);
    ASSERT_TRUE(runCommand([&] { w.muMainFilePrintandMailClick(); }));
    QFile file(QDir(pmail).filePath("0W2_QK123.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // These 13 filer columns come from the client address set above, in upper case, and start
    // every W-2 row.
    const QByteArray filer = "W2,\"BRIGHT WIDGETS INC\",,\"200 ELM STREET\",,,,COLUMBUS,OH,43215,,"
                             "6145550100,98-7654321,";
    // Text containing a comma is quoted, with inner quotes doubled; amounts over 999 get a
    // thousands comma and quotes; SSNs get dashes; RetirementPlan prints as X. The 38 commas are
    // the empty columns from Federal through Local2, each with its own separating comma.
    const QByteArray expected =
        "FormType,FilerName1,FilerName2,FilerStreet1,FilerStreet2,FilerForeign,FilerStreet3,"
        "FilerCity,FilerState,FilerZip,FilerZipExt,FilerTelephone,FilerTaxpayerID,Control,"
        "TaxpayerID,FirstName,MiddleInitial,LastName,Suffix,EmployeeFullName,Street,Street2,City,"
        "State,Zip,ZipExt,Foreign,ForeignStatePostalCC,ForeignCountry,Wages,Federal,SSWages,"
        "SSTax,MDWages,MDTax,SSTips,AllTips,AdvEIC,DepCare,NQPlans,B12Code1,B12Amt1,B12Code2,"
        "B12Amt2,B12Code3,B12Amt3,B12Code4,B12Amt4,StatutoryEmployee,RetirementPlan,"
        "ThirdPartySickPay,B14Line1,B14Line2,B14Line3,State1ToPrint,PayerState1Number,"
        "State1Wages,State1Tax,Local1Wages,Local1Tax,Local1,State2ToPrint,PayerState2Number,"
        "State2Wages,State2Tax,Local2Wages,Local2Tax,Local2\r\n" +
        filer +
        "A000000001,111-22-3333,JOHN,Q,ALPHA,JR,\"JOHN Q ALPHA JR\",\"12 OAK AVE\",,AKRON,OH,"
        "44308,1234,,,,\"1,234.50\",123.45,,,,,,,,,,D,100.00,,,,,,,,X,,\"UNION, \"\"A\"\"\",,,"
        "OH,,\"1,234.50\",12.00,\"1,234.50\",6.17,AKRON,,,,,,,\r\n" +
        filer +
        ",333-44-5555,PIERRE,,CHARLIE,,\"PIERRE CHARLIE\",\"12 OAK AVE\",,AKRON,OH,44308,,,,,"
        "500.00" +
        QByteArray(38, ',') + "\r\n" + filer +
        ",444-55-6666,ANN,,,,ANN,\"12 OAK AVE\",,AKRON,OH,44308,,,,,1.00" + QByteArray(38, ',') +
        "\r\n";
    const QByteArray actual = file.readAll();
    // The first differing byte and the 40 bytes after it make a failure readable where a
    // whole-file dump would not be.
    qsizetype at = 0;
    while (at < std::min(actual.size(), expected.size()) && actual[at] == expected[at])
        ++at;
    EXPECT_EQ(actual, expected) << "first difference at byte " << at << ": "
                                << actual.mid(at, 40).toStdString();
}

TEST_F(W2ToolsTest, ControlNumbersGoToEveryW2WithoutOneThatIsNotVoid)
{
    TW2Window& w = openWindow();
    ScriptedPrompter prompts;
    // Yes to the question starts the assignment; the second prompt confirms it has finished.
    prompts.expectContaining("", "A unique 10 character control number", IDYES);
    prompts.expect("", "Control assignment complete.", {}, IDOK);
    ASSERT_TRUE(runCommand([&] { w.muMainToolsAssignControlClick(); }));
    struct Case
    {
        const char* last;
        const char* pattern;
    };
    const Case cases[] = {
        {"ALPHA", "^A000000001$"}, {"O'NEIL", "^$"}, {"CHARLIE", "^C\\d{9}$"}, {"", "^\\d{9}$"}};
    // The table is opened on its own, apart from the window's table, so the check reads what was
    // written to the database.
    Table t(dm->CurrentYear(), "T0W21001");
    t.open();
    for (const Case& c : cases) {
        bool found = false;
        // Every row with the last name is checked, and found makes sure a case with no matching
        // row fails instead of passing with no checks.
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("LastName").asString() == c.last) {
                found = true;
                EXPECT_TRUE(QRegularExpression(c.pattern)
                                .match(t.fieldByName("Control").asString())
                                .hasMatch())
                    << c.last << ": " << t.fieldByName("Control").asString().toStdString();
            }
        EXPECT_TRUE(found) << c.last;
    }
}

TEST_F(W2ToolsTest, FicaForAllEmployeesAsksFirstAndComputesEveryW2ThatIsNotVoid)
{
    // The client is set to compute FICA before the window opens, so the window reads the setting
    // as it opens.
    dm->Client.edit();
    set(dm->Client, "W2ComputeFICA", true);
    dm->Client.post();
    TW2Window& w = openWindow();
    const QString question =
        "IMPORTANT:\r\n\r\nYou are requesting Quillary to compute FICA Wages and Withholding for "
        "each employee in this employer's file (process cannot be reversed).\r\n\r\nOkay to "
        "proceed?";
    {
        ScriptedPrompter prompts;
        // Answering No must leave every W-2 as it was, with no social security wages on any row.
        prompts.expect("", question, {IDYES, IDNO}, IDNO);
        ASSERT_TRUE(runCommand([&] { w.muMainToolsComputeFICAClick(); }));
        Table t(dm->CurrentYear(), "T0W21001");
        t.open();
        for (t.first(); !t.eof(); t.next())
            EXPECT_TRUE(t.fieldByName("SSWages").asMoney().isZero());
    }
    ScriptedPrompter prompts;
    prompts.expect("", question, {IDYES, IDNO}, IDYES);
    ASSERT_TRUE(runCommand([&] { w.muMainToolsComputeFICAClick(); }));
    Table t(dm->CurrentYear(), "T0W21001");
    t.open();
    for (t.first(); !t.eof(); t.next()) {
        const bool isVoid = t.fieldByName("Void").asBool();
        // On each row, each of the four FICA boxes is zero exactly when the W-2 is void: void W-2s
        // are skipped and every other one is filled.
        for (const char* box : {"SSWages", "SSTax", "MDWages", "MDTax"})
            EXPECT_EQ(t.fieldByName(box).asMoney().isZero(), isVoid)
                << t.fieldByName("LastName").asString().toStdString() << " " << box;
    }
}

} // namespace
