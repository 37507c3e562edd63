/*
 * Drives the transmittal tools through the main window's menu actions and through the viewer, Form
 * 4804, bulk TIN and W-9 windows. Dialogs and message boxes are answered with scripted hooks and
 * prompters. The fixture builds the main window and data module for each test, installs the tools'
 * menu handlers, copies the form images and registers a PDF printer so printed output can be read
 * back as text. Helpers write IRSTAX files, add a client with three returns whose BulkTinId values
 * link them to response lines, and read back the posted result. Each test sets up its hooks and
 * prompters before triggering an action, because the dialogs run modally inside the trigger.
 */
#include "common/AgencyPages.h"
#include "common/DialogRunner.h"
#include "common/TopMostDialogs.h"
#include "common/WebLink.h"
#include "core/AppContext.h"
#include "datastore/DataModule.h"
#include "db/Query.h"
#include "efile/IrsFileWriter.h"
#include "efile/SsaCorrectionFileWriter.h"
#include "irstools/ui/BulkTinResultsReport.h"
#include "irstools/ui/BulkTinResultsWindow.h"
#include "irstools/ui/Form4804Dialog.h"
#include "irstools/ui/IrsTaxViewerWindow.h"
#include "irstools/ui/TransmittalTools.h"
#include "irstools/ui/W9OptionsDialog.h"
#include "platform/PrinterList.h"
#include "shell/MainWindow.h"
#include "support/HelpAnswer.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>
#include <zip.h>

namespace {

// The main window's constructor shows this message, and the fixture answers it during
// construction.
const QString kWelcome =
    QStringLiteral("Welcome to \r\n\r\nQUILLARY - Tax Form Preparation for 2010\r\n\r\n"
                   "User manuals are available in PDF format on the \"Help\" menu.");

// The text of a PDF, page by page, as poppler reads it.
QStringList pdfPages(const QString& file)
{
    // -layout keeps columns aligned and - sends the text to standard output; the run counts as
    // failed after 30 seconds or on a nonzero exit.
    QProcess process;
    process.start("pdftotext", {"-layout", file, "-"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << process.readAllStandardError().toStdString();
        return {};
    }
    // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the last
    // page, which is dropped. A one-page PDF therefore gives a one-element list.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A 750-byte record: blanks with the texts at their 1-based positions and the sequence number.
QByteArray record(char type, int sequence, const QList<QPair<int, QByteArray>>& texts = {})
{
    // The layout matches the view test's records: 748 bytes, the type in column 1, the zero-padded
    // sequence at 500-507, then CR LF.
    QByteArray bytes(748, ' ');
    bytes[0] = type;
    bytes.replace(499, 8, QByteArray::number(sequence).rightJustified(8, '0'));
    for (const auto& [position, text] : texts)
        bytes.replace(position - 1, text.size(), text);
    return bytes + "\r\n";
}

class IrsToolsTest : public QyTest
{
protected:
    IrsToolsTest()
    {
        // The data folder must exist before the main window is built.
        QDir().mkpath(ctx().folders.DataFolder);
        {
            // The prompter lives only for the construction, so later prompts reach each test's own
            // prompters.
            ScriptedPrompter welcome;
            welcome.expect("Information", kWelcome, {IDOK}, IDOK);
            main = std::make_unique<TqyMain>();
        }
        // The tray check and screen size are fixed, the timer is stopped and client management
        // becomes an empty command, so the window does not depend on the machine.
        main->trayAvailable = [] { return false; };
        main->screenSize = [] { return QSize(1024, 768); };
        main->showFormsDivision = nullptr;
        dm = std::make_unique<TQYDM>();
        main->stopTimer();
        main->setCommand(QStringLiteral("muMainModuleClientManagementClick"), [] {});
        // This installs the handlers behind the menu actions the tests trigger by name.
        InstallTransmittalTools(*main, *dm);
        // The program folder holds the form images the build drew.
        const QString images = QCoreApplication::applicationDirPath() + "/FORMS/2010/GDIFORMS.ABS";
        QDir().mkpath(ctx().folders.AppFolder + "/FORMS/2010");
        EXPECT_TRUE(QFile::copy(images, ctx().folders.AppFolder + "/FORMS/2010/GDIFORMS.ABS"));
        PrinterEntry pdf;
        pdf.name = "QY PDF";
        pdf.kind = PrinterEntry::Kind::Pdf;
        pdf.driver = "PDF";
        pdf.port = "PDF:";
        // Any earlier entry of this name is dropped before the PDF entry is added. Form and report
        // printing both go to it, so the printer setup hooks can pick it by name.
        PrinterList::instance().removeEntry(pdf.name);
        PrinterList::instance().addEntry(pdf);
        ctx().prefs.GDIForm = "QY PDF";
        ctx().prefs.GDIReport = "QY PDF";
        QDir().mkpath(ctx().folders.PdfFolder);
        QDir().mkpath(ctx().folders.BulkTinFolder);
    }

    ~IrsToolsTest() override
    {
        // The data module is released before the main window, the reverse of their creation order.
        dm.reset();
        main.reset();
    }

    QString write(const QByteArray& bytes, const QString& path)
    {
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    QString irstax(int records)
    {
        // Column 28 holds the test indicator T, which the Form 4804 test expects to preset the
        // type of files to Test.
        QByteArray bytes = record('T', 1,
                                  {{2, "2010"},
                                   {7, "123456789"},
                                   {16, "12ABC"},
                                   {28, "T"},
                                   {30, "ACME FILING SERVICES"},
                                   {110, "ACME FILING SERVICES"},
                                   {304, "PAT CONTACT"},
                                   {344, "9375550100"}});
        bytes += record('A', 2, {{26, "A "}, {53, "ACME PAYER"}});
        // With records = 10 there are B records 3 to 8, C at 9 and F at 10.
        int sequence = 3;
        for (; sequence <= records - 2; ++sequence)
            bytes += record('B', sequence, {{248, "PAYEE " + QByteArray::number(sequence)}});
        bytes += record('C', sequence++);
        bytes += record('F', sequence);
        QDir().mkpath(ctx().folders.IrsFolder);
        return write(bytes, ctx().folders.IrsFolder + "/IRSTAX");
    }

    void addClientAndReturns()
    {
        dm->Client.append();
        dm->Client.fieldByName("Id").setAsString("ABC");
        dm->Client.fieldByName("Name1").setAsString("ABC PAYER INC");
        dm->Client.fieldByName("Street1").setAsString("1 MAIN ST");
        dm->Client.fieldByName("City").setAsString("DAYTON");
        dm->Client.fieldByName("State").setAsString("OH");
        dm->Client.fieldByName("Zip").setAsString("45402");
        dm->Client.fieldByName("TaxYear").setAsString("2010");
        dm->Client.fieldByName("TelephoneForQuestions").setAsString("9375550100");
        dm->Client.post();
        // The form table for client ABC is named T00AABC, which is the name the inserts below use.
        ASSERT_TRUE(dm->EnsureFormTable("T00A", "ABC"));
        // Each row gives TIN type, TIN, name and BulkTinId. The request file writes SSN as 2 and
        // EIN as 1, and response lines name these ids followed by the table.
        const char* rows[][4] = {{"SSN", "123456789", "SAMPLE PAYEE", "11"},
                                 {"SSN", "111223333", "MATCHED PERSON", "12"},
                                 {"EIN", "987654321", "B CORP", "13"}};
        for (const auto& row : rows) {
            Query insert(dm->CurrentYear(),
                         "INSERT INTO T00AABC (TINType, TIN, Name1, Street, City, State, Zip, "
                         "BulkTinId) VALUES (?, ?, ?, '5 ELM ST', 'DAYTON', 'OH', '45402', ?)");
            for (int i = 0; i < 4; ++i)
                insert.bindValue(i, QString::fromLatin1(row[i]));
            insert.exec();
        }
    }

    QString resultOf(qint64 id)
    {
        Query query(dm->CurrentYear(),
                    "SELECT COALESCE(BulkTinResult, '') FROM T00AABC WHERE BulkTinId = ?");
        query.bindValue(0, id);
        query.exec();
        return query.next() ? query.value(0).toString() : "<none>";
    }

    QString response()
    {
        // The last field is the result code, which posting stores for the row named by the fourth
        // field; for example, 0000011T00AABC reaches BulkTinId 11.
        return write("2;123456789;SAMPLE PAYEE;0000011T00AABC;3\r\n"
                     "2;111223333;MATCHED PERSON;0000012T00AABC;0\r\n"
                     "1;987654321;B CORP;0000013T00AABC;5\r\n",
                     ctx().folders.BulkTinFolder + "/BULKTIN.TXT.5551.TXT");
    }

    // The open dialog of a command picks this file.
    static ScopedDialogHook pick(const QString& file)
    {
        // The hook selects the file and accepts the dialog without showing it, so the command goes
        // on with this file.
        return ScopedDialogHook("TTopMostOpenDialog", [file](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(file);
            return int(QDialog::Accepted);
        });
    }

    std::unique_ptr<TqyMain> main;
    std::unique_ptr<TQYDM> dm;
};

// --- the IRSTAX viewer ---------------------------------------------------------------------------

TEST_F(IrsToolsTest, ViewerPagesThroughFiveThousandRecords)
{
    const QString file = irstax(5000);
    TMagViewer viewer(*dm);
    // The viewer is on the stack, so deletion on close is turned off.
    viewer.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(viewer.LoadFile(file));
    // The first page holds records 1 to 2048.
    EXPECT_EQ(2048, viewer.List->count());
    EXPECT_EQ(0, viewer.ShownPage());
    EXPECT_EQ("&Print 4804...", viewer.acPrint->text());

    // Record 4,500 from the tree: the second page, its 2,452nd row.
    viewer.Tree->setCurrentItem(viewer.NodeOfRecord(4500));
    // Page 1 holds records 2049 to 5000, which is 2952 rows; the zero-based row of record 4500 is
    // 4500 - 2049 = 2451.
    EXPECT_EQ(1, viewer.ShownPage());
    EXPECT_EQ(2952, viewer.List->count());
    EXPECT_EQ(2451, viewer.List->currentRow());
    EXPECT_EQ("Record: 4500", viewer.StatusText());
    EXPECT_TRUE(viewer.List->item(2451)->text().startsWith("B"));

    // A click on the first row of that page selects record 2,049 in the tree.
    viewer.ListRowClicked(0);
    // Row 0 of page 1 is record 2049, and the click moves the tree selection to that record's
    // node.
    EXPECT_EQ("Record: 2049", viewer.StatusText());
    EXPECT_EQ(viewer.NodeOfRecord(2049), viewer.Tree->currentItem());

    // A type node has no record, so the status is empty and the first page is shown again.
    viewer.Tree->setCurrentItem(viewer.Tree->topLevelItem(0));
    EXPECT_EQ(0, viewer.ShownPage());
    EXPECT_EQ("", viewer.StatusText());
    ASSERT_EQ(1, viewer.Tree->topLevelItem(0)->childCount()) << "types without payers go";
    EXPECT_EQ("1099-MISC", viewer.Tree->topLevelItem(0)->child(0)->text(0));
}

TEST_F(IrsToolsTest, ViewerRefusesAFileThatDoesNotComply)
{
    QDir().mkpath(ctx().folders.IrsFolder);
    const QString file =
        write(record('A', 1) + record('F', 2), ctx().folders.IrsFolder + "/IRSTAX");
    ScriptedPrompter prompts;
    prompts.expect("Bad Transmittal File",
                   "File specification \"" + QDir::toNativeSeparators(file) +
                       "\" does not comply with IRS Publication 1220.",
                   {IDOK}, IDOK);
    // The viewer is created with new because a failed load deletes it; the QPointer turns null
    // once posted deletions are run.
    QPointer<TMagViewer> viewer = new TMagViewer(*dm);
    EXPECT_FALSE(viewer->LoadFile(file));
    EXPECT_TRUE(prompts.allAnswered());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
}

TEST_F(IrsToolsTest, Form4804PrintsTheTransmitterRecordToPdf)
{
    const QString file = irstax(10);
    // Real-time mode keeps the TIN off the printout, which is checked at the end.
    ctx().prefs.RealTimeMode = true;
    const QString pdf = ctx().folders.PdfFolder + "/Form4804.pdf";
    ScopedDialogHook open = pick(file);
    // Hooks match dialogs by class name: the printer setup picks the PDF printer, the save dialog
    // names the output file, and the options dialog records its preset type and presses Print.
    ScopedDialogHook setup("TTopMostPrinterSetupDialog", [](QDialog& dialog) {
        auto* printers = static_cast<TTopMostPrinterSetupDialog&>(dialog).cbPrinter;
        printers->setCurrentIndex(printers->findText("QY PDF"));
        return int(QDialog::Accepted);
    });
    ScopedDialogHook save("QFileDialog", [pdf](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(pdf);
        return int(QDialog::Accepted);
    });
    int presetType = -1;
    ScopedDialogHook options("Tfrm4804Opts", [&presetType](QDialog& dialog) {
        auto& opts = static_cast<Tfrm4804Opts&>(dialog);
        presetType = opts.TypeOfFiles();
        opts.findChild<QPushButton*>("bPrint")->click();
        return int(QDialog::Accepted);
    });
    // The menu action opens the file chosen through the open-dialog hook in a viewer that is a
    // direct child of the main window.
    main->menuAction("muMainModuleMagTransmittalsClick")->trigger();
    auto* viewer = main->findChild<TMagViewer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(nullptr, viewer);
    viewer->acPrint->trigger();
    EXPECT_EQ(1, presetType) << "the test indicator presets Test";
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(1, pages.size());
    EXPECT_TRUE(pages[0].contains("ACME FILING SERVICES")) << pages[0];
    EXPECT_TRUE(pages[0].contains("12ABC")) << pages[0];
    // The ten telephone digits from column 344 print with hyphens.
    EXPECT_TRUE(pages[0].contains("937-555-0100")) << pages[0];
    EXPECT_FALSE(pages[0].contains("123456789")) << "no TIN in real-time mode";
    viewer->close();
    // Closing the viewer queues its deletion, and posting DeferredDelete events deletes it before
    // the fixture is torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- the transmittal-file tools ----------------------------------------------------------------

TEST_F(IrsToolsTest, ViewingFilersRefusesAFileNotNamedIrstax)
{
    QDir().mkpath(ctx().folders.IrsFolder);
    // The file's name is checked, not its content: a single byte named IRSTAX.OLD is refused.
    ScopedDialogHook choose = pick(write("x", ctx().folders.IrsFolder + "/IRSTAX.OLD"));
    ScriptedPrompter prompts;
    prompts.expect("Error", "IRSTAX.OLD is not an \"IRSTAX\" transmittal.", {IDOK}, IDOK);
    main->menuAction("muMainModuleViewIRSClick")->trigger();
    EXPECT_TRUE(prompts.allAnswered());
}

TEST_F(IrsToolsTest, ViewingAW2ReportRefusesAnotherFile)
{
    // The W-2 and W-2c views apply the same name check, each in its own folder.
    for (const auto& [handler, folder] :
         {std::pair{"muMainModuleViewW2Click", ctx().folders.SsaW2Folder},
          std::pair{"muMainModuleViewW2CClick", ctx().folders.SsaW2cFolder}}) {
        QDir().mkpath(folder);
        ScopedDialogHook choose = pick(write("x", folder + "/W2REPORT.OLD"));
        ScriptedPrompter prompts;
        prompts.expect("Error", "W2REPORT.OLD is not a \"W2REPORT\" transmittal.", {IDOK}, IDOK);
        main->menuAction(handler)->trigger();
        EXPECT_TRUE(prompts.allAnswered()) << handler;
    }
}

TEST_F(IrsToolsTest, ViewingAW2cReportListsItsEmployers)
{
    // What the view shows of the file, and that it writes nothing.
    struct Listing : TMagFileQuestions
    {
        // Capturing the listing and returning true lets the view finish without a dialog; the
        // previous questions object is restored when the scope ends.
        bool confirmAppend(const TMagFileListing& listing) override
        {
            shown = listing;
            return true;
        }
        TMagFileListing shown;
    } listing;
    TMagFileQuestions* previous = setMagFileQuestions(&listing);
    const auto restore = qScopeGuard([previous] { setMagFileQuestions(previous); });

    QDir().mkpath(ctx().folders.SsaW2cFolder);
    {
        TMagW2C w;
        w.SubmitterEIN = "123456789";
        w.UserId = "AB12CD34";
        w.CompanyName = "Acme Filing Services";
        w.CompanyDeliveryAddress = "1 Main St";
        w.CompanyCity = "Dayton";
        w.CompanyState = "OH";
        w.CompanyZip = "45402";
        w.ContactName = "Pat Doe";
        w.ContactPhone = "9375550100";
        w.NotificationMethod = "1";
        w.TaxYear = "2010";
        w.EmployerEIN = "987654321";
        w.EstablishmentNumber = "0002";
        w.EmployerName = "Bright Widgets Inc";
        w.EmployerDeliveryAddress = "200 Elm Street";
        w.EmployerCity = "Columbus";
        w.EmployerState = "OH";
        w.EmployerZip = "43215";
        w.EmploymentCode = "H";
        w.SetFolder(ctx().folders.SsaW2cFolder);
        w.Open();
        w.WriteSubmitter();
        w.BeginEmployer();
        w.SSN = "111223333";
        w.FirstName = "Ann";
        w.LastName = "Lee";
        w.amount(W2Amount::Wages) = {Money::fromDollars(1), Money::fromDollars(2)};
        w.WriteEmployee();
        w.FinishFile();
    }
    const QString file = ctx().folders.SsaW2cFolder + "/W2REPORT";
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The bytes read before viewing are compared afterwards, to show that the view writes nothing.
    const QByteArray before = written.readAll();
    ScopedDialogHook choose = pick(file);
    main->menuAction("muMainModuleViewW2CClick")->trigger();
    EXPECT_TRUE(listing.shown.viewOnly);
    ASSERT_EQ(1, listing.shown.payers.size());
    // The employer name comes back upper-cased and employment code H is shown as Household.
    EXPECT_EQ(
        (QStringList{"BRIGHT WIDGETS INC", "0002", "2010", "987654321", "1", "Household", ""}),
        listing.shown.payers[0]);
    EXPECT_EQ("Total employers: 1", listing.shown.totalText);
    written.seek(0);
    EXPECT_EQ(before, written.readAll());
}

TEST_F(IrsToolsTest, RenamingKeepsTheFolderAndTheCaseAsTheItemSays)
{
    struct Case
    {
        const char* handler;
        QString folder;
        const char* file;
        const char* answer;
        const char* renamed;
    };
    // IRSTAX and W2REPORT renames trim and upper-case the answer, so " abc123 " becomes ABC123.
    // BULKTIN.TXT keeps the answer's case.
    const Case cases[] = {
        {"muMainModuleRenameIRSTAXClick", ctx().folders.IrsFolder, "IRSTAX", " abc123 ", "ABC123"},
        {"muMainModuleRenameBULKTINClick", ctx().folders.BulkTinFolder, "BULKTIN.TXT", "abc123",
         "abc123"},
        {"muMainModuleRenameW2REPORTClick", ctx().folders.SsaW2Folder, "W2REPORT", "wfid7",
         "WFID7"},
    };
    for (const Case& c : cases) {
        QDir().mkpath(c.folder);
        const QString file = write("x", c.folder + "/" + c.file);
        ScopedDialogHook choose = pick(file);
        ScriptedPrompter prompts;
        prompts.expectInput(QString("Rename ") + c.file, true, c.answer)
            .expect("Success", QString(c.file) + " renamed to " + c.renamed, {IDOK}, IDOK);
        main->menuAction(c.handler)->trigger();
        EXPECT_TRUE(prompts.allAnswered()) << c.handler;
        EXPECT_TRUE(QFile::exists(c.folder + "/" + c.renamed)) << c.handler;
    }
    // A name that is taken is refused; the file stays.
    const QString file = write("x", ctx().folders.IrsFolder + "/IRSTAX");
    // The fresh IRSTAX collides with the ABC123 left in the same folder by the first case.
    ScopedDialogHook choose = pick(file);
    ScriptedPrompter prompts;
    prompts.expectInput("Rename IRSTAX", true, "abc123")
        .expect("Error",
                QDir::toNativeSeparators(ctx().folders.IrsFolder + "/ABC123") + " already exists.",
                {IDOK}, IDOK);
    main->menuAction("muMainModuleRenameIRSTAXClick")->trigger();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(IrsToolsTest, AgencyPagesOpenWithTheFileFolderOnTheClipboard)
{
    QStringList pages;
    // The opener records each address instead of launching a browser, and the scope guard clears
    // it afterwards.
    setDesktopOpener([&pages](const QUrl& url) {
        pages << url.toString();
        return true;
    });
    const auto restore = qScopeGuard([] { setDesktopOpener(nullptr); });
    const QString ssaFolder = ctx().folders.SsaW2Folder;
    ASSERT_TRUE(ssaFolder.endsWith("SSA_W2"));
    main->menuAction("muMainModuleSSABSOClick")->trigger();
    ASSERT_EQ(pages, QStringList{"https://www.ssa.gov/bso/bsowelcome.htm"});
    // chopped(6) removes SSA_W2 and keeps the separator before it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QDir::toNativeSeparators(ssaFolder.chopped(6)))
        << "the folder above SSA_W2";
    main->menuAction("muMainModuleIRSFIREClick")
        ->trigger(); // the TEST item of the two of that name
    EXPECT_EQ(pages.last(), "https://fire.test.irs.gov");
    // For the FIRE page the IRS folder is copied with a trailing separator.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QDir::toNativeSeparators(ctx().folders.IrsFolder) + QDir::separator());
}

// Without a browser each agency page says which address did not open (the production and the
// TEST FIRE items share one handler name and are told apart by their captions).
TEST_F(IrsToolsTest, AnAgencyPageTheDesktopCannotOpenIsNamed)
{
    int tries = 0;
    setDesktopOpener([&tries](const QUrl&) {
        ++tries;
        return false;
    });
    const auto restore = qScopeGuard([] { setDesktopOpener(nullptr); });
    // Two actions share this handler name; the one whose caption contains TEST is the test system.
    const QList<QAction*> fire = main->findChildren<QAction*>("muMainModuleIRSFIREClick");
    ASSERT_EQ(2, fire.size());
    struct Case
    {
        const char* name;
        QAction* item;
        QString address;
    };
    const Case cases[] = {
        {"IRS FIRE System", fire[0]->text().contains("TEST") ? fire[1] : fire[0],
         "https://fire.irs.gov"},
        {"IRS FIRE TEST System", fire[0]->text().contains("TEST") ? fire[0] : fire[1],
         "https://fire.test.irs.gov"},
        {"SSA Business Services Online", main->menuAction("muMainModuleSSABSOClick"),
         "https://www.ssa.gov/bso/bsowelcome.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tries = 0;
        ScriptedPrompter prompts;
        prompts.expect("Error",
                       "No web browser opened the page\r\n\r\n" + c.address +
                           "\r\n\r\nType the address into your web browser.",
                       {IDOK}, IDOK);
        c.item->trigger();
        // The opener is tried once per item before the error names the address.
        EXPECT_EQ(1, tries);
        EXPECT_TRUE(prompts.allAnswered());
    }
}

// --- the bulk TIN request and response -------------------------------------------------------

TEST_F(IrsToolsTest, CreateBulkTinWritesTheRequestAndTellsTheCount)
{
    addClientAndReturns();
    const QString folder = env.path("requests");
    QDir().mkpath(folder);
    // Here the open-dialog hook selects a folder, and the request is written there as BULKTIN.TXT.
    ScopedDialogHook choose = pick(folder);
    ScriptedPrompter prompts;
    // The prompt's title carries the number of TINs, one for each row added.
    prompts.expect("Total TINs to be tested = 3",
                   "A BULKTIN transmittal file has been written to folder\r\n\r\n" +
                       QDir::toNativeSeparators(folder),
                   {IDOK}, IDOK);
    main->menuAction("muMainModuleCreateBULKTINClick")->trigger();
    EXPECT_TRUE(prompts.allAnswered());
    QFile file(folder + "/BULKTIN.TXT");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each line is TIN type, TIN, name, and the seven-digit BulkTinId joined to the table name,
    // ending in CR LF.
    EXPECT_EQ(QByteArray("2;123456789;SAMPLE PAYEE;0000011T00AABC\r\n"
                         "2;111223333;MATCHED PERSON;0000012T00AABC\r\n"
                         "1;987654321;B CORP;0000013T00AABC\r\n"),
              file.readAll());
    main->menuAction("muMainModuleCopyPathBulkTinClick")->trigger();
    EXPECT_EQ(QDir::toNativeSeparators(folder), QGuiApplication::clipboard()->text());
}

TEST_F(IrsToolsTest, AResponseZipWithAPathChangesNothing)
{
    addClientAndReturns();
    const QString zipFile = ctx().folders.BulkTinFolder + "/BULKTIN.TXT.5551.ZIP";
    int error = 0;
    // The single entry has the right name behind ../, so it does not count as the response. sizeof
    // content - 1 leaves out the terminating zero.
    zip_t* archive = zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE, &error);
    ASSERT_NE(nullptr, archive);
    static const char content[] = "2;123456789;SAMPLE PAYEE;0000011T00AABC;3\r\n";
    zip_file_add(archive, "../BULKTIN.TXT.5551.TXT",
                 zip_source_buffer(archive, content, sizeof content - 1, 0), 0);
    ASSERT_EQ(0, zip_close(archive));

    ScopedDialogHook choose = pick(zipFile);
    ScriptedPrompter prompts;
    prompts.expectContaining("Error", "does not hold the response file BULKTIN.TXT.5551.TXT", IDOK);
    main->menuAction("muMainModuleProcessBULKTINResponseClick")->trigger();
    EXPECT_TRUE(prompts.allAnswered());
    // Nothing is posted and no file appears in the application folder.
    EXPECT_EQ("", resultOf(11));
    EXPECT_FALSE(QFile::exists(ctx().folders.AppFolder + "/BULKTIN.TXT.5551.TXT"));
}

TEST_F(IrsToolsTest, AMalformedResponseIsNotLoaded)
{
    // The second line repeats the first with code 9, so the error names that code and record 2.
    // The report-window hook fails the test if the window opens.
    const QString file =
        write("2;123456789;A;0000011T00AABC;3\r\n2;123456789;A;0000011T00AABC;9\r\n",
              ctx().folders.BulkTinFolder + "/BULKTIN.TXT.7.TXT");
    ScopedDialogHook choose = pick(file);
    ScopedDialogHook window("TfmBulkTINReport", [](QDialog&) {
        ADD_FAILURE() << "the window opened";
        return int(QDialog::Rejected);
    });
    ScriptedPrompter prompts;
    prompts.expectContaining("Error", "(INVALID RESPONSE CODE ;9)  (RECORD 2)", IDOK);
    main->menuAction("muMainModuleProcessBULKTINResponseClick")->trigger();
    EXPECT_TRUE(prompts.allAnswered());
}

// The response window's Help opens its topic, and F1 on "Suppress IRS Matches" that box's own.
TEST_F(IrsToolsTest, TheResponseWindowsHelpOpensItsTopic)
{
    TfmBulkTINReport window(*dm, main.get());
    ExpectHelpOpensTopic(window, "bHelp", 2960);
    // The window is shown so the box can take focus and receive the F1 key.
    window.show();
    window.chSuppressMatches->setFocus();
    ScriptedPrompter prompts;
    prompts.expectContaining("What's this?", "(topic 3010)", IDOK);
    QTest::keyClick(window.chSuppressMatches, Qt::Key_F1);
    EXPECT_TRUE(prompts.allAnswered());
}

TEST_F(IrsToolsTest, PostingTheResponseSetsEachReturnsStatus)
{
    addClientAndReturns();
    ScopedDialogHook choose = pick(response());
    // The hook runs instead of the modal report window, so its checks happen while the window
    // would be open; its return value ends the dialog.
    ScopedDialogHook window("TfmBulkTINReport", [this](QDialog& dialog) {
        auto& w = static_cast<TfmBulkTINReport&>(dialog);
        EXPECT_EQ("IX_TIN", w.orderIndexName());
        EXPECT_EQ(3, w.model().rowCount());
        EXPECT_EQ("Records: 3", w.pnCount->text());
        // With the matches suppressed nothing posts.
        w.chSuppressMatches->setChecked(true);
        // Suppressing matches hides the one line with code 0, leaving 2 of 3 rows, and posting is
        // refused while suppression is on.
        EXPECT_EQ(2, w.model().rowCount());
        {
            ScriptedPrompter refused;
            refused.expect("Error", "Cannot post while \"IRS matches are suppressed\".", {IDOK},
                           IDOK);
            w.bPost->click();
        }
        w.chSuppressMatches->setChecked(false);
        // After Yes, code 3 posts to BulkTinId 11 and code 0 to 12.
        ScriptedPrompter prompts;
        prompts.expect("BULKTIN Test Response Processing",
                       "Response codes will be posted to each recipient's account.\r\n\r\n"
                       "Okay to proceed?",
                       {IDYES, IDNO}, IDYES);
        w.bPost->click();
        EXPECT_EQ("Posting complete", main->lastBalloonText());
        return int(QDialog::Accepted);
    });
    main->menuAction("muMainModuleProcessBULKTINResponseClick")->trigger();
    // calls() confirms the window opened exactly once.
    EXPECT_EQ(1, window.calls());
    EXPECT_EQ("3", resultOf(11));
    EXPECT_EQ("0", resultOf(12));
    EXPECT_EQ("", resultOf(13)) << "a duplicate request is not posted";
}

// A line for a client no longer on file and one for a client without that form reach no
// return: the notice at the end says so instead of a plain "Posting complete".
TEST_F(IrsToolsTest, PostingNamesTheLinesThatReachedNoReturn)
{
    addClientAndReturns();
    ASSERT_TRUE(dm->EnsureFormTable("T006", "ABC"));
    const QString file = write("2;123456789;SAMPLE PAYEE;0000011T00AABC;3\r\n"
                               "2;222334444;JANE DOE;0000021T00AGONE;3\r\n"
                               "1;987654321;B CORP;0000013T006ABC;1\r\n",
                               ctx().folders.BulkTinFolder + "/BULKTIN.TXT.5552.TXT");
    ScopedDialogHook choose = pick(file);
    ScopedDialogHook window("TfmBulkTINReport", [this](QDialog& dialog) {
        ScriptedPrompter prompts;
        prompts.expectContaining("BULKTIN Test Response Processing", "Okay to proceed?", IDYES);
        static_cast<TfmBulkTINReport&>(dialog).bPost->click();
        EXPECT_EQ("Posting complete: 1 of 3 results posted.\r\n\r\nNo return matched lines "
                  "2 (JANE DOE, client GONE), 3 (B CORP, client ABC).",
                  main->lastBalloonText());
        return int(QDialog::Accepted);
    });
    main->menuAction("muMainModuleProcessBULKTINResponseClick")->trigger();
    EXPECT_EQ(1, window.calls());
    EXPECT_EQ("3", resultOf(11));
}

TEST_F(IrsToolsTest, ResultsReportMasksMatchedSsnsAndNamesItsOrder)
{
    const QList<TBulkTinRow> rows = {
        ParseBulkTinResponseLine("2;123456789;SAMPLE PAYEE;0000011T00AABC;3", 1),
        ParseBulkTinResponseLine("2;111223333;MATCHED PERSON;0000012T00AABC;0", 2),
        ParseBulkTinResponseLine("1;987654321;B CORP;0000013T00AABC;7", 3),
        ParseBulkTinResponseLine("3;000000000;NO TIN;0000014T00AABC;5", 4)};
    // Only an SSN whose code is 0 is masked, down to its last four digits; the EIN, the unmatched
    // SSN and the type 3 row print in full.
    EXPECT_EQ("123456789", TrptBulkTinResults::PrintedTin(rows[0]));
    EXPECT_EQ("*****3333", TrptBulkTinResults::PrintedTin(rows[1]));
    EXPECT_EQ("987654321", TrptBulkTinResults::PrintedTin(rows[2]));
    EXPECT_EQ("000000000", TrptBulkTinResults::PrintedTin(rows[3]));

    // With IX_PRIMARY the order is named Natural Order. With matches not suppressed the report is
    // a complete listing, and the response file is shown without its folder.
    TrptBulkTinResults report(rows, "/x/BULKTIN.TXT.5551.ZIP", "IX_PRIMARY");
    report.SetMatchesSuppressed(false);
    ASSERT_TRUE(report.Report.run());
    QStringList texts;
    for (const TPageItem& item : report.Report.pages().at(0).items)
        texts << item.text;
    EXPECT_TRUE(texts.contains("Listed in Natural Order"));
    EXPECT_TRUE(texts.contains("<< Complete Listing >>"));
    EXPECT_TRUE(texts.contains("Response File: BULKTIN.TXT.5551.ZIP"));
    EXPECT_TRUE(texts.contains("*****3333"));
    EXPECT_TRUE(texts.contains("Bad or missing Taxpayer ID (TIN)"));
}

TEST_F(IrsToolsTest, W9OptionsFollowTheSelectedRecipientsCode)
{
    struct Case
    {
        const char* codeAndTin;
        bool selectedEnabled;
        bool struckOut;
    };
    // The first character is the code and the rest is the TIN. Code 3 enables the
    // selected-recipient choice, while code 0 disables it and strikes out the name. Code 5 enables
    // it only when the TIN is all zeros.
    for (const Case& c : {Case{"3123456789", true, false}, Case{"0123456789", false, true},
                          Case{"5000000000", true, false}, Case{"5123456789", false, true}}) {
        TfmW9Options options;
        options.SetSelectedRecipient("SAMPLE PAYEE");
        options.SetRecipientResult(c.codeAndTin);
        EXPECT_EQ(c.selectedEnabled, options.Items[0]->isEnabled()) << c.codeAndTin;
        EXPECT_EQ(c.struckOut, options.lbRecipient->font().strikeOut()) << c.codeAndTin;
        // Items[3] stays disabled in every case, and code 1 printing is on by default.
        EXPECT_FALSE(options.Items[3]->isEnabled());
        EXPECT_TRUE(options.PrintCode1());
    }
    TfmW9Options options;
    options.SetRecipientResult("3123456789");
    // Choosing selected-recipient-only turns code 1 printing off. Items[5] then turns code 7 on
    // and clears the single-recipient choice, and clicking it again leaves nothing selected.
    options.Items[0]->click();
    EXPECT_TRUE(options.SelectedRecipientOnly());
    EXPECT_FALSE(options.PrintCode1());
    options.Items[5]->click();
    EXPECT_FALSE(options.SelectedRecipientOnly());
    EXPECT_TRUE(options.PrintCode7());
    options.Items[5]->click();
    EXPECT_TRUE(options.NoneSelected());
}

TEST_F(IrsToolsTest, W9LettersPrintForTheChosenCodesToPdf)
{
    addClientAndReturns();
    // A letter the code page lacks is drawn as held.
    Query rename(dm->CurrentYear(), "UPDATE T00AABC SET Name1 = ? WHERE BulkTinId = 11");
    rename.bindValue(0, QStringLiteral("SAMPLE \u0141\u00d3D\u0179 PAYEE"));
    rename.exec();
    const QString pdf = ctx().folders.PdfFolder + "/W9.pdf";
    ScopedDialogHook setup("TTopMostPrinterSetupDialog", [](QDialog& dialog) {
        auto* printers = static_cast<TTopMostPrinterSetupDialog&>(dialog).cbPrinter;
        printers->setCurrentIndex(printers->findText("QY PDF"));
        return int(QDialog::Accepted);
    });
    ScopedDialogHook save("QFileDialog", [pdf](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(pdf);
        return int(QDialog::Accepted);
    });
    // The options dialog is accepted as soon as it opens, with its defaults.
    ScopedDialogHook options("TfmW9Options", [](QDialog&) { return int(QDialog::Accepted); });
    TfmBulkTINReport window(*dm, main.get());
    // The response file is written again and loaded, giving the three rows codes 3, 0 and 5.
    window.SetChosenFileName(response());
    window.LoadResponseFile(response());
    window.bPrintW9->click();
    EXPECT_EQ(QSet<QString>({"1", "2", "3"}), window.LetterCodes());
    // Only SAMPLE PAYEE's letter prints; the matched person gets none.
    EXPECT_EQ("Total forms printed = 1", main->lastBalloonText());
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(1, pages.size());
    EXPECT_TRUE(pages[0].contains("ABC PAYER INC")) << pages[0];
    EXPECT_TRUE(pages[0].contains(QStringLiteral("SAMPLE \u0141\u00d3D\u0179 PAYEE"))) << pages[0];
    EXPECT_TRUE(pages[0].contains("** TIN DOES NOT MATCH IRS RECORDS")) << pages[0];
    // The letter joins client, form and BulkTinId with hyphens.
    EXPECT_TRUE(pages[0].contains("ABC-1099-MISC-11")) << pages[0];
    EXPECT_FALSE(pages[0].contains("MATCHED PERSON")) << pages[0];
}

} // namespace
