/*
 * Tests GdiPrintJob producing PDF files. The fixture turns off system printers and registers a
 * single PDF entry. Each test paints through painter() between beginDocument and endDocument or
 * abortDocument, calls finish, and then checks the files on disk, the text extracted by PdfText
 * and the page counts. The naming modes covered are per-recipient (separate or combined by value),
 * a single chosen file, and a save dialog through askFileName. SafePdfFileName rules and the page
 * metrics are checked too.
 */
#include "PdfText.h"

#include "print/GdiPrintJob.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

namespace {

class GdiPrintJobTest : public QyTest
{
protected:
    // PrinterList is a shared instance, so system printers are turned off here and the destructor
    // clears the entries, leaving the next test to start empty.
    GdiPrintJobTest()
    {
        PrinterList::instance().setSystemPrintersEnabled(false);
        PrinterEntry pdf;
        pdf.name = QStringLiteral("ZORVPDF");
        pdf.kind = PrinterEntry::Kind::Pdf;
        PrinterList::instance().addEntry(pdf);
        folder = env.path(QStringLiteral("PDF/1001_1099-MISC"));
        // The folder is created up front, because writing into a missing folder fails the job, as
        // the failed-write test shows.
        QDir().mkpath(folder);
    }
    ~GdiPrintJobTest() override { PrinterList::instance().clearEntries(); }

    std::unique_ptr<GdiPrintJob> pdfJob()
    {
        auto job = std::make_unique<GdiPrintJob>(PrinterList::instance().indexOf("ZORVPDF"));
        // The default callback fails the test if it is called, since recipient and single-file
        // naming must never ask for a name.
        job->askFileName = [](const QString&, const QString&) -> QString {
            ADD_FAILURE() << "no save dialog expected";
            return QString();
        };
        return job;
    }

    // One recipient's return: its own document, named by the value.
    static void printReturn(GdiPrintJob& job, const QString& value, const QString& text,
                            const QString& folder, bool combine)
    {
        // Each recipient gets its own document: an open one is ended before the naming changes,
        // and the naming is set before beginDocument opens the next.
        if (job.printing())
            job.endDocument();
        job.setRecipientNaming(folder, value, combine);
        ASSERT_TRUE(job.beginDocument(QStringLiteral("1099-MISC (B)")));
        job.painter()->drawText(QPointF(600, 600), text);
    }

    QString file(const QString& name) const { return QDir(folder).filePath(name); }
    QStringList files() const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QString folder;
};

// The invalid flag is raised only when the value leaves no usable name and UNKNOWN is used. Other
// punctuation is simply dropped without the flag.
TEST(SafePdfFileName, KeepsLettersDigitsBlanksDashesAndUnderscores)
{
    struct Case
    {
        const char* name;
        const char* value;
        const char* expected;
        bool invalid;
    };
    const Case cases[] = {
        {"TIN with dashes", "123-45-6789", "123-45-6789", false},
        {"blanks trimmed", "  ACCT 7_B  ", "ACCT 7_B", false},
        {"forbidden character", "A/B", "UNKNOWN", true},
        {"path climbing", "..", "UNKNOWN", true},
        {"device name", "CON", "UNKNOWN", true},
        {"empty", "   ", "UNKNOWN", true},
        {"other punctuation dropped", "A.B,C&D", "ABCD", false},
    };
    for (const Case& c : cases) {
        bool invalid = false;
        EXPECT_EQ(QString::fromLatin1(c.expected), SafePdfFileName(c.value, &invalid)) << c.name;
        EXPECT_EQ(c.invalid, invalid) << c.name;
    }
}

TEST_F(GdiPrintJobTest, OneFilePerRecipientWithAccessForOwnerAndGroupOnly)
{
    auto job = pdfJob();
    printReturn(*job, "111-22-3333", "FIRST RECIPIENT", folder, false);
    printReturn(*job, "444-55-6666", "SECOND RECIPIENT", folder, false);
    ASSERT_TRUE(job->finish()) << job->errors().join("\n");

    // files() sorts by name, so the expected list is in alphabetical order.
    EXPECT_EQ((QStringList{"111-22-3333.pdf", "444-55-6666.pdf"}), files());
    EXPECT_TRUE(PdfText(file("111-22-3333.pdf")).contains("FIRST RECIPIENT"));
    EXPECT_TRUE(PdfText(file("444-55-6666.pdf")).contains("SECOND RECIPIENT"));
    const QFileDevice::Permissions others =
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // No bit for others may be set, while group read must be.
    EXPECT_EQ(QFileDevice::Permissions(), QFile::permissions(file("111-22-3333.pdf")) & others);
    EXPECT_TRUE(QFile::permissions(file("111-22-3333.pdf")) & QFileDevice::ReadGroup);
}

// "A.1" cleans to "A1", which collides with the earlier file and becomes A1_2. The two later "A1"
// values, not combined, take A1_3 and A1_4, and the earlier file is left as it was.
TEST_F(GdiPrintJobTest, NeverReplacesAnotherRecipientsFile)
{
    // A file that was there before the job, and two values that make the same file name.
    QFile earlier(file("A1.pdf"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier run");
    earlier.close();

    auto job = pdfJob();
    printReturn(*job, "A.1", "RECIPIENT A.1", folder, false);
    printReturn(*job, "A1", "RECIPIENT A1", folder, false);
    printReturn(*job, "A1", "RECIPIENT A1 AGAIN", folder, false);
    ASSERT_TRUE(job->finish()) << job->errors().join("\n");

    EXPECT_EQ((QStringList{"A1.pdf", "A1_2.pdf", "A1_3.pdf", "A1_4.pdf"}), files());
    QFile kept(file("A1.pdf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("earlier run"), kept.readAll());
    EXPECT_TRUE(PdfText(file("A1_2.pdf")).contains("RECIPIENT A.1"));
    EXPECT_TRUE(PdfText(file("A1_4.pdf")).contains("RECIPIENT A1 AGAIN"));
}

// With combine on, pages for the same value gather into one file, and nothing reaches the disk
// before finish. The 111111111 file gets ALPHA ONE, TWO and THREE, three pages, which show as
// three form feeds in the extracted text.
TEST_F(GdiPrintJobTest, CombinedFilesKeepTheirPagesUntilTheJobEnds)
{
    auto job = pdfJob();
    printReturn(*job, "111111111", "ALPHA ONE", folder, true);
    printReturn(*job, "222222222", "BETA ONE", folder, true);
    printReturn(*job, "111111111", "ALPHA TWO", folder, true);
    job->newPage();
    job->painter()->drawText(QPointF(600, 600), "ALPHA THREE");
    ASSERT_TRUE(job->endDocument());
    EXPECT_TRUE(files().isEmpty()) << "written before the job ended";

    ASSERT_TRUE(job->finish()) << job->errors().join("\n");
    EXPECT_EQ((QStringList{"111111111.pdf", "222222222.pdf"}), files());
    const QString alpha = PdfText(file("111111111.pdf"));
    EXPECT_EQ(3, alpha.count('\f'));
    EXPECT_LT(alpha.indexOf("ALPHA ONE"), alpha.indexOf("ALPHA TWO"));
    EXPECT_FALSE(alpha.contains("BETA"));
    EXPECT_EQ(1, PdfPageCount(file("222222222.pdf")));
}

TEST_F(GdiPrintJobTest, ValuesThatMakeNoFileNameCollectInTheUnknownFile)
{
    auto job = pdfJob();
    // Both values are invalid and share the one UNKNOWN file, which receives two pages instead of
    // a numbered copy.
    printReturn(*job, "A/B", "FIRST UNNAMED", folder, false);
    printReturn(*job, "", "SECOND UNNAMED", folder, false);
    ASSERT_TRUE(job->finish());
    EXPECT_EQ(QStringList{"UNKNOWN.pdf"}, files());
    EXPECT_EQ(2, PdfPageCount(file("UNKNOWN.pdf")));
}

TEST_F(GdiPrintJobTest, AnAbortedDocumentDropsItsCombinedFileAndTheJobFails)
{
    auto job = pdfJob();
    printReturn(*job, "111111111", "ALPHA ONE", folder, true);
    printReturn(*job, "222222222", "BETA ONE", folder, true);
    printReturn(*job, "111111111", "ALPHA TWO", folder, true);
    // The abort discards the whole combined 111111111 file, including the earlier ALPHA ONE page,
    // while 222222222 is still written and finish reports failure.
    job->abortDocument();
    EXPECT_FALSE(job->finish());
    EXPECT_EQ(QStringList{"222222222.pdf"}, files());
}

// The single file chosen beforehand takes every document of the job, replaces a file of its
// name when the job ends, and is not written when one of its documents was aborted.
TEST_F(GdiPrintJobTest, OneChosenFileTakesEveryDocumentOfTheJob)
{
    // The file is recreated with old content in each round. The round that ends normally runs
    // first, so it replaces that content.
    for (const bool aborted : {false, true}) {
        SCOPED_TRACE(aborted ? "a document aborted" : "every document ended");
        const QString target = file("statements.pdf");
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("an earlier run");
        }
        auto job = pdfJob();
        job->setSingleFileNaming(target);
        for (const char* text : {"ANN ADAMS", "BOB BROWN"}) {
            ASSERT_TRUE(job->beginDocument(QStringLiteral("3921 ") + text));
            job->painter()->drawText(QPointF(600, 600), text);
            ASSERT_TRUE(job->endDocument());
        }
        if (aborted) {
            ASSERT_TRUE(job->beginDocument(QStringLiteral("3921 CARL COLE")));
            job->painter()->drawText(QPointF(600, 600), "CARL COLE");
            // One aborted document is enough to stop the single file from being written at all.
            job->abortDocument();
        }
        EXPECT_EQ(job->finish(), !aborted);
        if (aborted) {
            EXPECT_TRUE(job->filesWritten().isEmpty());
            continue;
        }
        EXPECT_EQ(job->filesWritten(), QStringList{target});
        EXPECT_EQ(files(), QStringList{"statements.pdf"});
        const QString text = PdfText(target);
        EXPECT_EQ(PdfPageCount(target), 2);
        EXPECT_LT(text.indexOf("ANN ADAMS"), text.indexOf("BOB BROWN"));
    }
}

// A FILE: printer without a file of its own asks for the file of a graphics job, as the PDF
// entry does; one with its file writes there.
TEST_F(GdiPrintJobTest, AFilePrinterWithoutItsFileAsksForIt)
{
    PrinterEntry port;
    port.name = QStringLiteral("FILE:");
    port.kind = PrinterEntry::Kind::File;
    PrinterList::instance().addEntry(port);
    GdiPrintJob job(PrinterList::instance().indexOf("FILE:"));
    // A FILE: entry counts as PDF output while it has no file path.
    EXPECT_TRUE(job.isPdf());
    int asked = 0;
    job.askFileName = [&](const QString&, const QString&) {
        ++asked;
        return QDir(folder).filePath(QStringLiteral("file.pdf"));
    };
    ASSERT_TRUE(job.beginDocument(QStringLiteral("3921 ANN ADAMS")));
    job.painter()->drawText(QPointF(600, 600), "ANN ADAMS");
    EXPECT_TRUE(job.finish()) << job.errors().join("\n").toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(PdfText(file("file.pdf")).contains("ANN ADAMS"));

    // Once the entry has its own file path, a new job sends its output to the printer instead.
    PrinterList::instance().entry(PrinterList::instance().indexOf("FILE:")).filePath =
        QDir(folder).filePath(QStringLiteral("port.out"));
    EXPECT_EQ(GdiPrintJob(PrinterList::instance().indexOf("FILE:")).output(),
              GdiPrintJob::Output::Printer);
}

// The empty first document never asks, so the dialog is shown once, with the document name as its
// title, and the later page breaks still give two pages.
TEST_F(GdiPrintJobTest, SaveDialogIsAskedOnlyForADocumentWithPages)
{
    auto job = pdfJob();
    QStringList asked;
    const QString chosen = file("whole copy.pdf");
    job->askFileName = [&](const QString& start, const QString& title) {
        asked << title;
        return chosen;
    };
    job->setSaveFolder(folder);
    ASSERT_TRUE(job->beginDocument("empty copy"));
    ASSERT_TRUE(job->endDocument());
    ASSERT_TRUE(job->beginDocument("1099-MISC (C)"));
    job->painter()->drawText(QPointF(600, 600), "PAGE ONE");
    job->newPage();
    job->newPage(); // a second break before nothing makes no blank page
    job->painter()->drawText(QPointF(600, 600), "PAGE TWO");
    EXPECT_EQ(2, job->documentPages());
    ASSERT_TRUE(job->finish());
    EXPECT_EQ(QStringList{"1099-MISC (C)"}, asked);
    EXPECT_EQ(2, PdfPageCount(chosen));
    EXPECT_EQ(QStringList{chosen}, job->filesWritten());
}

TEST_F(GdiPrintJobTest, ACancelledSaveDialogOrAFailedWriteFailsTheJob)
{
    {
        auto job = pdfJob();
        // An empty name stands for a cancelled dialog.
        job->askFileName = [](const QString&, const QString&) { return QString(); };
        job->beginDocument("1099-MISC (C)");
        job->painter()->drawText(QPointF(600, 600), "X");
        EXPECT_FALSE(job->finish());
    }
    {
        auto job = pdfJob();
        // The recipient folder does not exist, so the write fails and no file is reported as
        // written.
        printReturn(*job, "111111111", "X", env.path("PDF/no such folder"), false);
        EXPECT_FALSE(job->finish());
        EXPECT_TRUE(job->filesWritten().isEmpty());
    }
}

TEST_F(GdiPrintJobTest, PdfMetricsAreThoseOfThePaperAtTheJobsResolution)
{
    auto job = pdfJob();
    // At 600 dpi, letter paper measures 8.5 × 600 = 5100 by 11 × 600 = 6600 pixels.
    EXPECT_EQ(600, job->logPixelsX());
    EXPECT_EQ(600, job->logPixelsY());
    EXPECT_EQ(0, job->physicalOffsetY());
    EXPECT_EQ(QRect(0, 0, 5100, 6600), job->clipRect()); // letter, 8.5 by 11 inches
}

} // namespace
