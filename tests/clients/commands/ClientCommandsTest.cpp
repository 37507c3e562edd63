/*
 * Drives the client register's import, export, activity report, client master list and roll
 * forward commands end to end against a real database file in a test data folder. Dialogs are
 * answered through hooks and message boxes through scripted prompts. The fixture pins the report
 * clock, replaces the system printers with one PDF printer and points the print preferences at it,
 * so printed pages can be read back as text. Tests build clients with addClient, run a command by
 * name through runCommand, then check records, files and printed lines. open must follow any
 * change of database file, since the data module and register are built on the current file.
 */
#include "clients/commands/ClientCommands.h"

#include "clients/ClientRegisterDialog.h"
#include "clients/commands/RollClientsDialog.h"
#include "common/DialogRunner.h"
#include "common/WarningLogDialog.h"
#include "core/CommandGuard.h"
#include "core/TextFields.h"
#include "core/UserError.h"
#include "datastore/DataModule.h"
#include "db/Query.h"
#include "importfile/ImportRecord.h"
#include "platform/PrinterList.h"
#include "print/PdfText.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/engine/Report.h"
#include "shell/ExportOptionsDialog.h"
#include "support/DataFolderFixture.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/HelpAnswer.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolBox>
#include <optional>

namespace {

// Builds one import record of 129 fields: the id at 0, a name at 1, the TIN type EIN at 19 and the
// TIN at 20, with every other field empty. For example, clientLine("C3", "3612345") gives an EIN
// of only seven digits, which the import rejects.
QStringList clientLine(const QString& id, const QString& tin)
{
    QStringList fields(129);
    fields[0] = id;
    fields[1] = id + " CO";
    fields[19] = "EIN";
    fields[20] = tin;
    return fields;
}

using Values = QList<std::pair<const char*, QVariant>>;

// The lines of a PDF as pdftotext lays them out, runs of blanks made one.
QStringList pdfLines(const QString& file)
{
    QStringList lines;
    // simplified trims the ends and collapses inner whitespace, so blank lines drop out and column
    // gaps become single spaces. Tests can then compare whole lines without knowing the page
    // layout's spacing.
    for (const QString& line : PdfText(file).split('\n'))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}

// The save dialogs and the PDF printer's file dialog answer with this file.
ScopedDialogHook saveAs(const char* dialogClass, const QString& file)
{
    // The lambda captures the path by value, so the returned hook does not refer to the caller's
    // string. It selects the file and reports Accepted without waiting on the user.
    return ScopedDialogHook(dialogClass, [file](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(file);
        return int(QDialog::Accepted);
    });
}

class ClientCommandsTest : public DataFolderTest
{
protected:
    // The fixed clock is why every page header in these tests shows the same time stamp. Disabling
    // the system printers and adding a single PDF entry sends printing to a file, and the
    // preferences name that entry as the report printer and suppress the print dialog.
    ClientCommandsTest()
    {
        open();
        TReport::DefaultClock() = [] { return QDateTime(QDate(2011, 1, 14), QTime(9, 30)); };
        PrinterList::instance().setSystemPrintersEnabled(false);
        PrinterEntry pdf;
        pdf.name = QStringLiteral("ZORVPDF");
        pdf.kind = PrinterEntry::Kind::Pdf;
        PrinterList::instance().addEntry(pdf);
        ctx().prefs.ConfigLGD = "G";
        ctx().prefs.GDIReport = "ZORVPDF";
        ctx().prefs.SuppressPrintDlg = true;
    }
    // The register is reset before the data module because it was built from that module. The
    // clock and the printer list outlive one test, so they are put back here.
    ~ClientCommandsTest() override
    {
        locate.reset();
        dm.reset();
        TReport::DefaultClock() = nullptr;
        PrinterList::instance().clearEntries();
    }

    // The data module and the register on the current database file.
    void open()
    {
        // The old register and module are dropped in that order before new ones are made, so
        // nothing still refers to the previous file. InstallClientCommands is then called on the
        // new register and module pair.
        locate.reset();
        dm.reset();
        dm = std::make_unique<TQYDM>();
        locate = std::make_unique<TqyLocateClient>(*dm);
        InstallClientCommands(*locate, *dm);
    }

    // Starts on a new empty database file in a folder of its own.
    void freshDataFolder(const QString& name)
    {
        // The register and module are released before the database path changes; open() at the end
        // rebuilds them on the new file.
        locate.reset();
        dm.reset();
        const QString folder = env.path(name);
        QDir().mkpath(folder);
        // CurrentDatabaseFile is set first, so both the create call below and the later open() use
        // the new folder's file. The database is only created and closed here so that open() finds
        // a file.
        ctx().CurrentDatabaseFile = folder + "/QY2010.abs";
        Database create;
        DatabaseOptions options;
        options.createIfMissing = true;
        create.open(ctx().CurrentDatabaseFile, options);
        create.close();
        open();
    }

    // TaxYear defaults to 2010 but can be overridden, since the values are set after it in list
    // order. Refreshing the register's table after the post keeps the register in step with the
    // new row.
    void addClient(const Values& values)
    {
        dm->Client.append();
        dm->Client.fieldByName("TaxYear").setAsString("2010");
        for (const auto& [field, value] : values)
            dm->Client.fieldByName(field).setValue(value);
        dm->Client.post();
        locate->registerTable().refresh();
    }

    // Adds one state-id row with StateIndicator set. The master list prints such rows as STATE/ID
    // beside the client's address, for example TX/TX-55.
    void addStateId(const QString& id, const QString& state, const QString& stateId)
    {
        dm->Csid.append();
        dm->Csid.fieldByName("ClientID").setAsString(id);
        dm->Csid.fieldByName("State").setAsString(state);
        dm->Csid.fieldByName("StateID").setAsString(stateId);
        dm->Csid.fieldByName("StateIndicator").setAsBool(true);
        dm->Csid.post();
    }

    // Ensures the client's T00A form table exists in the current year's database and appends count
    // payee rows to it. The activity report counts these rows under 1099-MISC.
    void addReturns(const QString& id, int count)
    {
        ASSERT_TRUE(dm->EnsureFormTable("T00A", id));
        Table returns(dm->CurrentYear(), "T00A" + id);
        returns.open();
        for (int i = 0; i < count; ++i) {
            returns.append();
            returns.fieldByName("Name1").setAsString(QString("PAYEE %1").arg(i));
            returns.post();
        }
    }

    // The current database as last year's, made by this program: a copy of its file.
    void keepAsPriorYear()
    {
        // Both objects are released first so the file is not held open while it is copied. Any
        // earlier copy is removed because QFile::copy does not overwrite an existing file.
        locate.reset();
        dm.reset();
        const QString prior = env.path("QY2009.abs");
        QFile::remove(prior);
        ASSERT_TRUE(QFile::copy(ctx().CurrentDatabaseFile, prior));
        // From here on, PriorYearDatabaseFile names the copy and CurrentDatabaseFile still names
        // the original, so later changes touch only the current year.
        ctx().PriorYearDatabaseFile = prior;
        open();
    }

    // Writes each field list as one import record into clients.txt in the data folder. Opening
    // WriteOnly truncates the file, so successive calls in one test reuse the same path with new
    // contents.
    QString writeFile(const QList<QStringList>& lines)
    {
        const QString path = ctx().folders.DataFolder + "/clients.txt";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        for (const QStringList& line : lines)
            file.write(ImportRecordBytes(line));
        return path;
    }

    bool import(const QString& path)
    {
        // The open dialog answers with path, and the function returns runCommand's result for the
        // Import command.
        ScopedDialogHook open("TTopMostOpenDialog", [path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            return int(QDialog::Accepted);
        });
        return runCommand([&] { locate->runOtherCommand("Import"); });
    }

    int clients()
    {
        // The table is refreshed before counting, so the count reflects what a command has just
        // written.
        dm->Client.refresh();
        return dm->Client.recordCount();
    }

    // Members are destroyed in reverse order, so locate goes before dm even without the explicit
    // resets elsewhere.
    std::unique_ptr<TQYDM> dm;
    std::unique_ptr<TqyLocateClient> locate;
};

// The seven-digit TIN in the third record fails the whole import, so even the two good records
// before it are not kept. A blank TIN with type EIN is reported next and adds nothing, as the
// later total of 2 shows. The clean file asks for confirmation and imports both records:
// lower-case c2 is found by the key C2, and Telephone comes back as 999-999-9999 although the
// record left it empty.
TEST_F(ClientCommandsTest, ImportIsAllOrNothing)
{
    const QString bad = writeFile({clientLine("C1", "361234567"), clientLine("C2", "361234568"),
                                   clientLine("C3", "3612345")});
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("Import failed!", "Record: 3", IDOK);
        import(bad);
    }
    EXPECT_EQ(0, clients());

    const QString good = writeFile({clientLine("C1", "361234567"), clientLine("c2", "")});
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "TIN Type \"EIN\" cannot be used with TIN \"\"", IDOK);
        import(good);
    }
    const QString fine = writeFile({clientLine("C1", "361234567"), clientLine("c2", "361234568")});
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "contains 2 record(s).", IDYES);
        prompts.expectContaining("", "Total records imported = 2", IDOK);
        import(fine);
    }
    EXPECT_EQ(2, clients());
    EXPECT_EQ("Clients (2)", locate->sideBar()->itemText(0)) << "the header counts them";
    EXPECT_TRUE(dm->Client.findKey({"C2"}));
    EXPECT_EQ("999-999-9999", dm->Client.fieldByName("Telephone").asString());
    // No transaction is left open after the failed and successful imports.
    EXPECT_FALSE(dm->CurrentYear().inTransaction());
}

// The client layout of the import file made from an export with its header record, as the
// import mapper would map it: each exported field to its place in the layout, the formatted TIN
// to TIN type and TIN by its dashes, the ZIP code and its extension joined.
QList<QStringList> mapToClientLayout(const QString& exportFile)
{
    // places[i] names the export column that fills layout field i. Empty entries are layout fields
    // the export does not fill, and positions past the end of the list, including 19 and 20, are
    // set further down.
    const QStringList places{"Id",
                             "Name1",
                             "Name2",
                             "Street1",
                             "Street2",
                             "City",
                             "State",
                             "Zip",
                             "",
                             "",
                             "",
                             "",
                             "",
                             "",
                             "",
                             "",
                             "",
                             "",
                             "NameControl",
                             "",
                             "",
                             "",
                             "RTN",
                             "Telephone",
                             "Contact",
                             "Fax",
                             "EMail"};
    // Records end in CR LF, so splitting leaves a trailing empty string; removeAll drops it along
    // with any blank line.
    QStringList lines = QString::fromLatin1(FileBytes(exportFile)).split("\r\n");
    lines.removeAll(QString());
    // Each value is looked up by its column name in the header, so the mapping does not depend on
    // the export's column order. A missing name gives indexOf -1, and value then returns an empty
    // string.
    const QStringList header = SplitCSV(lines.takeFirst());
    QList<QStringList> mapped;
    for (const QString& line : lines) {
        const QStringList values = SplitCSV(line);
        const auto value = [&](const QString& name) { return values.value(header.indexOf(name)); };
        QStringList fields(129);
        for (int i = 0; i < places.size(); ++i)
            if (!places[i].isEmpty())
                fields[i] = value(places[i]);
        // For example, Zip 62701 with ZipExt 1234 becomes 62701-1234 in field 7.
        if (!value("ZipExt").isEmpty())
            fields[7] += "-" + value("ZipExt");
        const QString tin = value("TaxPayerID");
        // A dash at index 3, as in 123-45-6789, marks an SSN. 36-1234567 has its dash at index 2
        // and becomes EIN, and an empty TIN gives N/A. The dashes are then removed, so 36-1234567
        // becomes 361234567.
        fields[19] = tin.isEmpty() ? "N/A" : tin.indexOf('-') == 3 ? "SSN" : "EIN";
        fields[20] = QString(tin).remove('-');
        mapped << fields;
    }
    return mapped;
}

// Three clients are exported to CSV and the file is compared in full. It is then mapped to the
// import layout and imported into an empty database in a new folder, and every field that both
// sides carry must come back unchanged. The save dialog is given the name without an extension,
// and the file appears as clients.csv.
TEST_F(ClientCommandsTest, ExportedClientsComeBackInAFreshDataFolder)
{
    const Values acme{{"Id", "ACME"},
                      {"Name1", "ACME TOOLS, INC."},
                      {"Name2", "DBA \"ACME\""},
                      {"Street1", "12 ELM ST"},
                      {"Street2", "SUITE 4"},
                      {"City", "SPRINGFIELD"},
                      {"State", "IL"},
                      {"Zip", "62701"},
                      {"ZipExt", "1234"},
                      {"NameControl", "ACME"},
                      {"TINType", "EIN"},
                      {"TIN", "361234567"},
                      {"RTN", "071000013"},
                      {"Telephone", "217-555-0100"},
                      {"Contact", "JANE DOE"},
                      {"Fax", "217-555-0199"},
                      {"EMail", "pay@acme.example"}};
    const Values bravo{{"Id", "BRAVO"},    {"Name1", "BRAVO LTD"},  {"Street1", "1 KING ST"},
                       {"City", "AUSTIN"}, {"State", "TX"},         {"Zip", "73301"},
                       {"TINType", "SSN"}, {"TIN", "123456789"},    {"Telephone", "512-555-0000"},
                       {"Foreign", true},  {"T98TotalShares", 12.5}};
    const Values charlie{{"Id", "C3"},
                         {"Name1", "CHARLIE & SONS"},
                         {"TINType", "N/A"},
                         {"Telephone", "512-555-0001"}};
    for (const Values& client : {acme, bravo, charlie})
        addClient(client);

    const QString exported = env.path("EXPORT/clients.csv");
    QDir().mkpath(env.path("EXPORT"));
    {
        auto save = saveAs("TTopMostSaveDialog", env.path("EXPORT/clients"));
        // The options dialog's void option is disabled for clients. IncAllBtnClick selects every
        // field before OK.
        ScopedDialogHook chooser("TfmExportOptions", [](QDialog& dialog) {
            auto& options = static_cast<TfmExportOptions&>(dialog);
            EXPECT_EQ("Client (Filer) Export Options", options.windowTitle());
            EXPECT_FALSE(options.IncludeVoids()->isEnabled());
            options.IncAllBtnClick();
            options.OKBtnClick();
            return int(QDialog::Accepted);
        });
        ScriptedPrompter prompts;
        prompts.expectContaining("Export complete", exported, IDOK);
        ASSERT_TRUE(runCommand([&] { locate->runOtherCommand("Export"); }));
        ASSERT_EQ(1, chooser.calls());
    }
    // Fields follow this order. Text containing commas, spaces or quotes is quoted, with inner
    // quotes doubled, and the TIN is formatted by its type. Foreign true is written as X, an unset
    // Foreign as empty, and unset numbers as 0.
    EXPECT_TRUE(SameText(
        "Name1,Name2,Street1,Street2,Street3,City,State,Zip,ZipExt,TaxPayerID,Contact,EMail,Fax,"
        "Foreign,Id,NameControl,OfficeCode,RTN,T98Amortization,T98MortgageInterest,"
        "T98RealEstateTaxes,T98TotalShares,TaxYear,Telephone\r\n"
        "\"ACME TOOLS, INC.\",\"DBA \"\"ACME\"\"\",\"12 ELM ST\",\"SUITE 4\",,SPRINGFIELD,IL,"
        "62701,1234,36-1234567,\"JANE DOE\",pay@acme.example,217-555-0199,,ACME,ACME,,071000013,0,"
        "0,0,0,2010,217-555-0100\r\n"
        "\"BRAVO LTD\",,\"1 KING ST\",,,AUSTIN,TX,73301,,123-45-6789,,,,X,BRAVO,,,,0,0,0,12.5,2010,"
        "512-555-0000\r\n"
        "\"CHARLIE & SONS\",,,,,,,,,,,,,,C3,,,,0,0,0,0,2010,512-555-0001\r\n",
        QString::fromLatin1(FileBytes(exported))));

    // The import mapper's part: the export mapped to the client layout.
    const QString layoutFile = env.path("EXPORT/clients.txt");
    {
        QFile file(layoutFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QStringList& fields : mapToClientLayout(exported))
            file.write(ImportRecordBytes(fields));
    }
    // freshDataFolder drops the objects on the old file, so the import below starts from zero
    // clients.
    freshDataFolder("fresh");
    ASSERT_EQ(0, clients());
    {
        ScriptedPrompter prompts;
        prompts.expectContaining("", "contains 3 record(s).", IDYES);
        prompts.expectContaining("", "Total records imported = 3", IDOK);
        ASSERT_TRUE(import(layoutFile));
    }
    ASSERT_EQ(3, clients());
    // Every field that the export writes and the client layout reads comes back as it was.
    for (const Values& client : {acme, bravo, charlie}) {
        // Each list starts with its Id pair, which gives the key.
        const QString id = client.constFirst().second.toString();
        ASSERT_TRUE(dm->Client.findKey({id}));
        for (const auto& [field, value] : client) {
            if (QString(field) == "Foreign" || QString(field) == "T98TotalShares")
                continue; // the client layout has no place for them
            EXPECT_EQ(value.toString(), dm->Client.fieldByName(field).asString())
                << id << " " << field;
        }
        // TaxYear is checked on its own because the source clients got 2010 from addClient's
        // default rather than from their lists.
        EXPECT_EQ("2010", dm->Client.fieldByName("TaxYear").asString()) << id;
    }
}

// An export to a disk that fills up says that it failed, never that it is complete, and leaves
// the earlier file of that name byte for byte, with no half file beside it.
TEST_F(ClientCommandsTest, AnExportThatFailsLeavesTheEarlierFile)
{
    // Forty clients with long names give the export enough bytes that the disk limit set below is
    // reached mid-write.
    for (int i = 0; i < 40; ++i)
        addClient({{"Id", QStringLiteral("C%1").arg(i)},
                   {"Name1", QStringLiteral("CLIENT NUMBER %1 OF THE OFFICE").arg(i)},
                   {"Street1", "12 ELM ST"},
                   {"City", "SPRINGFIELD"}});
    const QString folder = env.path("EXPORT");
    const QString exported = folder + "/clients.csv";
    const QByteArray earlier = "Name1\r\nLAST WEEK'S CLIENT\r\n";
    WriteFileBytes(exported, earlier);
    std::optional<FullDiskUntilNextMessage> fullDisk;
    auto save = saveAs("TTopMostSaveDialog", env.path("EXPORT/clients"));
    ScopedDialogHook chooser("TfmExportOptions", [&fullDisk](QDialog& dialog) {
        auto& options = static_cast<TfmExportOptions&>(dialog);
        options.IncAllBtnClick();
        // The disk is made full only after the fields are chosen and just before OK starts
        // writing, so the failure falls on the export file itself.
        fullDisk.emplace(512);
        options.OKBtnClick();
        return int(QDialog::Accepted);
    });
    ScriptedPrompter prompts;
    prompts.expectContaining("", "Unable to write record. Disk may be full", IDOK);
    runCommand([&] { locate->runOtherCommand("Export"); });
    // The limit is lifted before the file and folder are read back.
    fullDisk.reset();
    EXPECT_TRUE(prompts.allAnswered());
    // The earlier contents survive byte for byte, and the folder holds only clients.csv, so no
    // partial or side file was left.
    EXPECT_EQ(FileBytes(exported), earlier);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"clients.csv"});
}

// The client export and the activity file, saved into a folder where the user may not make a
// file, name the file that could not be made, never a full disk; the earlier file stays.
TEST_F(ClientCommandsTest, AFolderThatRefusesTheFileIsNamedNotAFullDisk)
{
    addClient({{"Id", "ACME"}, {"Name1", "ACME TOOLS, INC."}});
    addReturns("ACME", 1);
    const QString folder = env.path("EXPORT");
    QDir().mkpath(folder);
    ctx().folders.ExportFolder = folder;
    WriteFileBytes(folder + "/clients.csv", "earlier");
    WriteFileBytes(folder + "/activity.csv", "earlier");
    // Read and execute without write lets existing files be read while no new file can be made in
    // the folder. The scope guard restores write access when the test ends.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const auto writable = qScopeGuard([&folder] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    // If the probe file can still be created, the permissions are not enforced, as when running as
    // root, and the test is skipped instead of failing.
    if (QFile probe(folder + "/probe"); probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        GTEST_SKIP() << "the folder's permissions do not hold here (running as root)";
    }
    {
        auto save = saveAs("TTopMostSaveDialog", folder + "/clients");
        ScopedDialogHook chooser("TfmExportOptions", [](QDialog& dialog) {
            auto& options = static_cast<TfmExportOptions&>(dialog);
            options.IncAllBtnClick();
            options.OKBtnClick();
            return int(QDialog::Accepted);
        });
        ScriptedPrompter prompts;
        // The message must name the file with native separators, not report a full disk.
        prompts.expectContaining(
            "", "Unable to create " + QDir::toNativeSeparators(folder + "/clients.csv"), IDOK);
        runCommand([&] { locate->runOtherCommand("Export"); });
        EXPECT_TRUE(prompts.allAnswered());
    }
    {
        auto save = saveAs("TTopMostSaveDialog", folder + "/activity");
        // The preview is simply closed; what matters is the save attempted after the Yes answer.
        ScopedDialogHook preview("TrptPreview", [](QDialog&) { return int(QDialog::Rejected); });
        ScriptedPrompter prompts;
        prompts.expect("Client Activity Report", "Do you want to save the results to a text file?",
                       {IDYES, IDNO}, IDYES);
        prompts.expectContaining(
            "", "Unable to create " + QDir::toNativeSeparators(folder + "/activity.csv"), IDOK);
        runCommand([&] { locate->runOtherCommand("ActivityReport"); });
        EXPECT_TRUE(prompts.allAnswered());
    }
    EXPECT_EQ("earlier", FileBytes(folder + "/clients.csv"));
    EXPECT_EQ("earlier", FileBytes(folder + "/activity.csv"));
}

// ACME has two returns in the year kept as prior and one more added afterwards, BRAVO has one in
// the current year only, and C3 has none. The report lists 3 2 5 and 1 0 1 and leaves C3 out.
TEST_F(ClientCommandsTest, ActivityReportPrintsBothYearsAndSavesTheLines)
{
    addClient(
        {{"Id", "ACME"}, {"Name1", "ACME TOOLS, INC."}, {"TINType", "EIN"}, {"TIN", "361234567"}});
    addClient({{"Id", "BRAVO"}, {"Name1", "bravo ltd"}, {"TINType", "SSN"}, {"TIN", "123456789"}});
    addClient({{"Id", "C3"}, {"Name1", "NO RETURNS"}});
    addReturns("ACME", 2);
    // keepAsPriorYear copies the database while it holds ACME's two returns; the returns added
    // afterwards go only into the current file.
    keepAsPriorYear();
    addReturns("ACME", 1);
    addReturns("BRAVO", 1);

    const QString pdf = env.path("activity.pdf");
    const QString saved = env.path("EXPORT/activity.csv");
    QDir().mkpath(env.path("EXPORT"));
    ctx().folders.ExportFolder = env.path("EXPORT");
    {
        // Two hooks are set: the plain QFileDialog is the PDF printer's file dialog, and
        // TTopMostSaveDialog saves the text file.
        auto printTo = saveAs("QFileDialog", pdf);
        auto save = saveAs("TTopMostSaveDialog", env.path("EXPORT/activity"));
        ScopedDialogHook preview("TrptPreview", [&](QDialog& dialog) {
            auto& p = static_cast<TrptPreview&>(dialog);
            EXPECT_EQ("Preview - Client Activity Report", p.windowTitle());
            // Clicking Print inside the preview sends the pages to the PDF printer, which writes
            // them to the chosen file.
            p.bPrint->click();
            return int(QDialog::Rejected);
        });
        ScriptedPrompter prompts;
        prompts.expect("Client Activity Report", "Do you want to save the results to a text file?",
                       {IDYES, IDNO}, IDYES);
        prompts.expectContaining("Export complete", saved, IDOK);
        ASSERT_TRUE(runCommand([&] { locate->runOtherCommand("ActivityReport"); }));
        ASSERT_EQ(1, preview.calls());
    }
    EXPECT_EQ((QStringList{
                  "Page 1 Reporting Year 2010/2009 Activity Report 1/14/2011 9:30:00 AM",
                  "Sorted by Client ID",
                  "Client ID Client's Name Taxpayer ID Tax Form 2010 2009 Total",
                  "ACME ACME TOOLS, INC. 36-1234567 1099-MISC 3 2 5",
                  "BRAVO bravo ltd 123-45-6789 1099-MISC 1 0 1",
              }),
              pdfLines(pdf));
    // The saved text upper-cases the header and names, for example bravo ltd as BRAVO LTD, and
    // quotes text containing spaces or commas. The printed page keeps the name as entered.
    EXPECT_TRUE(SameText("\"CLIENT ID\",\"CLIENT'S NAME\",\"TAXPAYER ID\",\"TAX FORM\",2010,2009,"
                         "TOTAL\r\n"
                         "ACME,\"ACME TOOLS, INC.\",36-1234567,1099-MISC,3,2,5\r\n"
                         "BRAVO,\"BRAVO LTD\",123-45-6789,1099-MISC,1,0,1\r\n",
                         QString::fromLatin1(FileBytes(saved))));
    EXPECT_TRUE(shell.message.isEmpty());
    // The prior year's database is closed again once the report is done.
    EXPECT_FALSE(dm->PriorYear().isOpen());
}

TEST_F(ClientCommandsTest, ActivityReportWithoutReturnsSaysSoAndShowsNothing)
{
    // There are no returns and the prior-year file does not exist, so the command says so, returns
    // false and never opens the preview.
    addClient({{"Id", "C3"}, {"Name1", "NO RETURNS"}});
    ctx().PriorYearDatabaseFile = env.path("missing/QY2009.abs");
    ScopedDialogHook preview("TrptPreview", [](QDialog&) { return int(QDialog::Rejected); });
    ScriptedPrompter prompts;
    prompts.expect("Activity Report", "No current or prior year activity encountered.", {IDOK},
                   IDOK);
    EXPECT_FALSE(runCommand([&] { locate->runOtherCommand("ActivityReport"); }));
    EXPECT_EQ(0, preview.calls());
    EXPECT_TRUE(shell.message.isEmpty());
}

// The register is ordered by name while the module's client table uses CLIENT, so the list prints
// Z9 before A1, as ALPHA sorts before BRAVO. During the preview the register is hidden and the
// table follows IX_NAME. Afterwards the CLIENT index and the register's visibility are restored.
TEST_F(ClientCommandsTest, ClientMasterListPrintsInTheRegistersOrder)
{
    addClient({{"Id", "Z9"},
               {"Name1", "ALPHA TOOLS"},
               {"Street1", "12 ELM ST"},
               {"City", "SPRINGFIELD"},
               {"State", "IL"},
               {"Zip", "62701"},
               {"TINType", "EIN"},
               {"TIN", "361234567"},
               {"Telephone", "217-555-0100"}});
    addClient({{"Id", "A1"},
               {"Name1", "BRAVO LTD"},
               {"Street1", "1 KING ST"},
               {"City", "AUSTIN"},
               {"State", "TX"},
               {"Zip", "73301"},
               {"Contact", "PAYROLL OFFICE"}});
    addStateId("A1", "TX", "TX-55");
    dm->Client.setIndexName("CLIENT");
    locate->registerTable().setIndexName("IX_NAME");
    locate->show();

    const QString pdf = env.path("master.pdf");
    auto printTo = saveAs("QFileDialog", pdf);
    ScopedDialogHook preview("TrptPreview", [&](QDialog& dialog) {
        auto& p = static_cast<TrptPreview&>(dialog);
        EXPECT_EQ("Preview - Client Master List", p.windowTitle());
        EXPECT_FALSE(locate->isVisible());
        EXPECT_EQ("IX_NAME", dm->Client.indexName());
        // A second request while the list is open does nothing.
        EXPECT_TRUE(runCommand([&] { locate->runOtherCommand("ClientMaster"); }));
        p.bPrint->click();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(runCommand([&] { locate->runOtherCommand("ClientMaster"); }));
    ASSERT_EQ(1, preview.calls());
    EXPECT_EQ((QStringList{
                  "Page 1 Client Master List (2010) 1/14/2011 9:30:00 AM",
                  "Alphabetical Listing",
                  "Client ID Name and Address Taxpayer ID Year Telephone E-Mail",
                  "Z9 ALPHA TOOLS 36-1234567 2010 217-555-0100",
                  "12 ELM ST",
                  "SPRINGFIELD IL 62701",
                  "A1 BRAVO LTD 2010",
                  "1 KING ST",
                  "AUSTIN TX 73301 TX/TX-55 PAYROLL OFFICE (W-2 Contact)",
                  "Total clients recorded: 2",
              }),
              pdfLines(pdf));
    EXPECT_EQ("CLIENT", dm->Client.indexName());
    EXPECT_TRUE(locate->isVisible());
}

TEST_F(ClientCommandsTest, RollForwardCarriesLastYearsClientsOnce)
{
    // Each client defaults to TaxYear 2009 in last year's database; the extra values set one flag
    // or field each.
    const auto lastYear = [this](const char* id, const Values& more) {
        Values values{{"Id", id}, {"Name1", QString(id) + " CO"}, {"TaxYear", "2009"}};
        values << more;
        addClient(values);
    };
    lastYear("ACME", {{"Notes", "keep me"}, {"Password", "v1$stored"}});
    lastYear("BRAVO", {{"FinalReturn", true}});
    lastYear("D4", {{"MMREFTermBusiness", true}});
    // This overrides the 2009 set above, because later pairs are applied after earlier ones.
    lastYear("E5", {{"TaxYear", "2008"}});
    lastYear("F6", {{"CorrectedReturns", true}});
    addStateId("ACME", "IL", "IL-1");
    addStateId("F6", "CA", "CA-1");
    keepAsPriorYear();
    // The tables are cleared with SQL so the current year starts with no clients while the prior
    // copy keeps them. open() then rebuilds the module and register.
    for (const char* sql : {"DELETE FROM Client", "DELETE FROM CSID"}) {
        Query clear(dm->CurrentYear(), sql);
        clear.exec();
    }
    open();

    const auto roll = [this](const QString& result) {
        // The dialog's defaults are checked and accepted as they are: security kept and corrected
        // returns not excluded, which is why F6 is carried over.
        ScopedDialogHook options("TqyRollClientDlg", [](QDialog& dialog) {
            auto& d = static_cast<TqyRollClientDlg&>(dialog);
            EXPECT_EQ("Roll Forward Client Register", d.windowTitle());
            EXPECT_EQ("Exclude filers with a tax reporting year prior to 2009.",
                      d.chExcludeTaxReportPrior->text());
            EXPECT_TRUE(d.chMaintainSecurity->isChecked());
            EXPECT_FALSE(d.chExcludeCorrectedReturns->isChecked());
            return int(QDialog::Accepted);
        });
        ScriptedPrompter prompts;
        prompts.expectContaining("", result, IDOK);
        EXPECT_TRUE(runCommand([&] { locate->runOtherCommand("RollForward"); }));
        EXPECT_EQ(1, options.calls());
    };
    // ACME and F6 come over; BRAVO, D4 and E5 are the three excluded. The result lines are joined
    // with CR LF.
    roll("Total records imported = 2\r\nTotal records excluded = 3");
    EXPECT_EQ(0, locate->ClientWarningLog()->LineCount());
    ASSERT_EQ(2, clients());
    EXPECT_EQ("Clients (2)", locate->sideBar()->itemText(0)) << "the header counts them";
    ASSERT_TRUE(dm->Client.findKey({"ACME"}));
    EXPECT_EQ("2010", dm->Client.fieldByName("TaxYear").asString());
    EXPECT_EQ("keep me", dm->Client.fieldByName("Notes").asString());
    // With security kept, the stored password is copied unchanged.
    EXPECT_EQ("v1$stored", dm->Client.fieldByName("Password").asString());
    EXPECT_TRUE(dm->Client.findKey({"F6"}));
    Query ids(dm->CurrentYear(), "SELECT COUNT(*) FROM CSID");
    ids.exec();
    ASSERT_TRUE(ids.next());
    // Both state ids, ACME's and F6's, come over with their clients.
    EXPECT_EQ(2, ids.value(0).toInt());
    EXPECT_FALSE(dm->PriorYear().isOpen());

    // A second run finds every client on file and leaves it as it is.
    roll("Total records imported = 0\r\nTotal records excluded = 5");
    // The clients already present are listed in the warning log, and its first two lines name
    // them.
    EXPECT_EQ("Roll Forward Warning Log", locate->ClientWarningLog()->windowTitle());
    EXPECT_EQ((QStringList{"Client ID \"ACME\" is already on file.",
                           "Client ID \"F6\" is already on file."}),
              locate->ClientWarningLog()->lines().mid(0, 2));
    EXPECT_EQ(2, clients());
}

TEST_F(ClientCommandsTest, RollForwardWithoutLastYearsDatabaseChangesNothing)
{
    // A prior-year path that does not exist gives the failure prompt and a false result, and adds
    // no clients.
    ctx().PriorYearDatabaseFile = env.path("missing/QY2009.abs");
    ScriptedPrompter prompts;
    prompts.expectContaining("", "Failed to open prior year client information.\r\n", IDOK);
    EXPECT_FALSE(runCommand([&] { locate->runOtherCommand("RollForward"); }));
    EXPECT_EQ(0, clients());
}

// The roll forward's Help opens its topic; F1 opens the focused option's own topic, or the
// dialog's on a control without one.
TEST_F(ClientCommandsTest, RollForwardHelpAndF1OpenTheirTopics)
{
    TqyRollClientDlg dialog;
    ExpectHelpOpensTopic(dialog, "btHelp", 1320);
    dialog.show();
    // F1 on each focused control must name that control's topic. The Cancel button has no topic of
    // its own and shows the dialog's.
    const std::pair<const char*, const char*> keys[] = {{"chMaintainSecurity", "(topic 2480)"},
                                                        {"chExcludeTerminated", "(topic 786)"},
                                                        {"btCancel", "(topic 1320)"}};
    for (const auto& [control, topic] : keys) {
        auto* widget = dialog.findChild<QWidget*>(QLatin1String(control));
        ASSERT_NE(nullptr, widget) << control;
        widget->setFocus();
        ScriptedPrompter prompts;
        prompts.expectContaining("What's this?", QLatin1String(topic), IDOK);
        QTest::keyClick(widget, Qt::Key_F1);
        EXPECT_TRUE(prompts.allAnswered()) << control;
    }
}

} // namespace
