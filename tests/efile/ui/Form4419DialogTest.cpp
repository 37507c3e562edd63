/*
 * Tests Form 4419 printing: Form4419Text filling "~" tokens with transmitter values, the
 * Tfm4419Options dialog that PrintForm4419 opens, and the PDF it produces. The print fixture
 * copies the form images beside the program, registers a PDF printer and makes it the form
 * printer. print() then hooks the printer set-up, the save dialog and the options dialog, so a
 * single PrintForm4419 call runs without a user. The resulting PDF is read back with pdftotext and
 * checked page by page.
 */
#include "efile/ui/Form4419Dialog.h"
#include "efile/EfileFixture.h"

#include "common/DialogRunner.h"
#include "common/TopMostDialogs.h"
#include "platform/PrinterList.h"
#include "platform/emf/EmfReader.h"
#include "platform/emf/EmfTexts.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

namespace {

// Values are deliberately mixed in case, with a lower-case state and undashed zip, telephone and
// TIN, so the tests can see how each is printed.
T4419Values transmitterValues()
{
    T4419Values v;
    v.Name1 = "Acme Filing Services";
    v.Name2 = "Suite 4";
    v.Address = "1 Main St";
    v.City = "Dayton";
    v.State = "oh";
    v.Zip = "454021234";
    v.ContactName = "Pat Doe";
    v.Title = "Controller";
    v.ContactEmail = "Pat@Acme.example";
    v.ContactTelephone = "9375550100";
    v.TIN = "123456789";
    v.Year = 2012;
    return v;
}

struct TokenCase
{
    const char* text;
    const char* printed;
    // Cases print with the transmitter included unless they set this to false.
    bool include = true;
};
void PrintTo(const TokenCase& c, std::ostream* out)
{
    *out << c.text << (c.include ? "" : " (not included)");
}

class Form4419TextTest : public QyTest, public ::testing::WithParamInterface<TokenCase>
{
};

TEST_P(Form4419TextTest, TokensPrintTheTransmitter)
{
    T4419Values values = transmitterValues();
    // Include false must blank every token while plain text still prints.
    values.Include = GetParam().include;
    EXPECT_EQ(QString(GetParam().printed), Form4419Text(GetParam().text, values));
}

// Traced: names and addresses print upper-cased, the e-mail as typed, the telephone as 3-3-4
// digits, the TIN as 2-7, the year as a number; a lower-case letter in a token still matches
// ("~2.c"), and an unknown token prints upper-cased as itself.
const TokenCase kTokens[] = {
    {"~1.A", "ACME FILING SERVICES"},
    {"~1.B", "SUITE 4"},
    {"~1.C", "1 MAIN ST"},
    {"~1.D", "DAYTON"},
    {"~1.E", "OH"},
    {"~1.F", "454021234"},
    {"~2.A", "PAT DOE"},
    {"~2.B", "CONTROLLER"},
    {"~2.C", "Pat@Acme.example"},
    {"~2.D", "937-555-0100"},
    {"~3", "12-3456789"},
    {"~5", "2012"},
    {"~2.c", "Pat@Acme.example"},
    {"~9.z", "~9.Z"},
    {"Name of person", "Name of person"},
    {"~1.A", "", false},
    {"~5", "", false},
    {"Signature", "Signature", false},
};
INSTANTIATE_TEST_SUITE_P(Tokens, Form4419TextTest, ::testing::ValuesIn(kTokens));

TEST(Form4419TextWithoutDashes, TinPrintsAsStored)
{
    TestEnvironment env;
    // With the SuppressDashes preference the TIN keeps its stored digits.
    ctx().prefs.SuppressDashes = true;
    EXPECT_EQ("123456789", Form4419Text("~3", transmitterValues()));
}

// The text of a PDF, page by page, as poppler reads it.
QStringList pdfPages(const QString& file)
{
    QProcess process;
    // "-layout" keeps the page layout and "-" sends the text to standard output, where pages are
    // separated by form feeds.
    process.start("pdftotext", {"-layout", file, "-"});
    // A run that times out after 30 seconds or fails records a test failure and yields no pages,
    // so page-count checks then fail too.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << process.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
    // The final form feed leaves an empty last piece, which would otherwise count as a page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

class Form4419PrintTest : public EfileTest
{
protected:
    Form4419PrintTest()
    {
        // The program folder holds the form images the build drew.
        const QString images = QCoreApplication::applicationDirPath() + "/FORMS/2010/GDIFORMS.ABS";
        QDir().mkpath(ctx().folders.AppFolder + "/FORMS/2010");
        // The form images must be present in the program folder, so a failed copy fails the test
        // at once.
        EXPECT_TRUE(QFile::copy(images, ctx().folders.AppFolder + "/FORMS/2010/GDIFORMS.ABS"))
            << images;
        PrinterEntry pdf;
        pdf.name = "QY PDF";
        pdf.kind = PrinterEntry::Kind::Pdf;
        pdf.driver = "PDF";
        pdf.port = "PDF:";
        // PrinterList is a shared instance, so the PDF entry is visible to the print code; the
        // GDIForm preference makes it the offered printer.
        PrinterList::instance().addEntry(pdf);
        ctx().prefs.GDIForm = "QY PDF";
        QDir().mkpath(ctx().folders.PdfFolder);
    }

    // Prints through the editor's printer button; the hook works the options dialog.
    void print(const std::function<void(Tfm4419Options&)>& work)
    {
        // Accepts the set-up every time; only when setupChoice is set does it switch the printer
        // first.
        ScopedDialogHook setup("TTopMostPrinterSetupDialog", [this](QDialog& dialog) {
            auto& printers = static_cast<TTopMostPrinterSetupDialog&>(dialog).cbPrinter;
            if (!setupChoice.isEmpty())
                printers->setCurrentIndex(printers->findText(setupChoice));
            return int(QDialog::Accepted);
        });
        ScopedDialogHook save("QFileDialog", [this](QDialog& dialog) {
            // Answers the PDF save dialog with the fixture's path, so the output lands where the
            // tests look.
            static_cast<QFileDialog&>(dialog).selectFile(pdf);
            return int(QDialog::Accepted);
        });
        ScopedDialogHook options("Tfm4419Options", [&](QDialog& dialog) {
            // work prints by clicking the dialog's buttons; the hook then closes the dialog with
            // Rejected.
            work(static_cast<Tfm4419Options&>(dialog));
            return int(QDialog::Rejected);
        });
        PrintForm4419(*dm);
        // The options dialog must open exactly once per print call.
        EXPECT_EQ(1, options.calls());
    }

    QString pdf = ctx().folders.PdfFolder + "/Form4419.pdf";
    QString setupChoice; // the printer the user takes in the set-up; empty keeps the offered one
};

TEST_F(Form4419PrintTest, TheJobRunsOnThePrinterChosenInTheSetupAndTheOptionsNameIt)
{
    PrinterEntry laser;
    laser.name = "Office Laser";
    laser.kind = PrinterEntry::Kind::File;
    laser.filePath = ctx().folders.PdfFolder + "/laser.out";
    // A file printer writing laser.out, made the preferred form printer so that the set-up's
    // choice of the PDF printer can be seen to win.
    PrinterList::instance().addEntry(laser);
    ctx().prefs.GDIForm = "Office Laser";
    setupChoice = "QY PDF";
    print([](Tfm4419Options& options) {
        EXPECT_EQ("QY PDF", options.PrinterLabel());
        options.chForm()->click();
        options.printButton()->click();
    });
    EXPECT_TRUE(QFile::exists(pdf)) << "printed on the PDF printer";
    EXPECT_FALSE(QFile::exists(ctx().folders.PdfFolder + "/laser.out"));
    // The entry is removed because the printer list is shared with later tests.
    PrinterList::instance().removeEntry("Office Laser");
}

TEST_F(Form4419PrintTest, OptionsShowTheTransmitterThePrinterAndTheYears)
{
    // A twelve-digit telephone prints as the dashed number followed by "/" and the last two
    // digits.
    setTransmitter("ContactTelephone", "937555010012");
    print([](Tfm4419Options& options) {
        EXPECT_EQ("Form 4419 Print Options", options.windowTitle());
        EXPECT_EQ("12-3456789", options.findChild<QLabel*>("lbTIN")->text());
        EXPECT_EQ("Acme Filing Services", options.findChild<QLabel*>("lbName")->text());
        EXPECT_EQ("937-555-0100/12", options.findChild<QLabel*>("lbTelephone")->text());
        EXPECT_EQ("QY PDF", options.PrinterLabel());
        EXPECT_EQ(2010, options.yearSpinner()->minimum());
        EXPECT_EQ(2015, options.yearSpinner()->maximum());
        EXPECT_EQ(2010, options.yearSpinner()->value());
        EXPECT_EQ("Valid range: 2010 - 2015|", options.yearSpinner()->property("hint"));
        EXPECT_EQ(30, options.titleEdit()->maxLength());
        // Print stays disabled until the form or the instructions are checked, and the transmitter
        // box is enabled only while the form is checked.
        EXPECT_FALSE(options.printButton()->isEnabled());
        EXPECT_TRUE(options.chGeneral()->isChecked());
        EXPECT_FALSE(options.chGeneral()->isEnabled());
        options.chForm()->click();
        EXPECT_TRUE(options.printButton()->isEnabled());
        EXPECT_TRUE(options.chGeneral()->isEnabled());
        options.chForm()->click();
        EXPECT_FALSE(options.chGeneral()->isEnabled());
        options.chInstructions()->click();
        EXPECT_TRUE(options.printButton()->isEnabled());
    });
    EXPECT_FALSE(QFile::exists(pdf)) << "nothing printed";
}

struct PrintCase
{
    const char* name;
    bool form;
    bool instructions;
    bool include;
    int pages;
};
void PrintTo(const PrintCase& c, std::ostream* out)
{
    *out << c.name;
}

class Form4419PagesTest : public Form4419PrintTest, public ::testing::WithParamInterface<PrintCase>
{
};

TEST_P(Form4419PagesTest, PrintsTheChosenImagesFilledFromTheTransmitter)
{
    const PrintCase& c = GetParam();
    print([&](Tfm4419Options& options) {
        if (c.form)
            options.chForm()->click();
        if (c.instructions)
            options.chInstructions()->click();
        // The transmitter box starts checked, so one click clears it.
        if (!c.include)
            options.chGeneral()->click();
        // 2011 replaces the year token, which the page check below expects.
        options.yearSpinner()->setValue(2011);
        // A letter the code page lacks is drawn as typed.
        options.titleEdit()->setText("Controller \u0141\u00f3d\u017a");
        options.printButton()->click();
        EXPECT_FALSE(options.Busy());
        EXPECT_TRUE(options.Message().contains("faxed to the IRS at 1-877-477-0572"))
            << options.Message();
    });
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(c.pages, pages.size());
    const QString& first = pages.first();
    if (c.form) {
        EXPECT_TRUE(first.contains("Application for Filing Information Returns"));
        // The typed title appears upper-cased, including the letters outside the code page.
        const QStringList values = {"ACME FILING SERVICES",
                                    "1 MAIN ST",
                                    "DAYTON",
                                    "OH",
                                    "454021234",
                                    "PAT DOE",
                                    "CONTROLLER \u0141\u00d3D\u0179",
                                    "Pat@Acme.example",
                                    "937-555-0100",
                                    "12-3456789",
                                    "2011"};
        for (const QString& value : values)
            EXPECT_EQ(c.include, first.contains(value)) << value;
        EXPECT_FALSE(first.contains('~')) << "no token prints as itself";
    }
    if (c.instructions) {
        EXPECT_TRUE(pages.last().contains("General Instructions"));
    }
}

// Form and instructions together give two pages with the instructions last; every other choice
// gives one page.
const PrintCase kPrints[] = {
    {"FormOnly", true, false, true, 1},
    {"InstructionsOnly", false, true, true, 1},
    {"FormThenInstructions", true, true, true, 2},
    {"WithoutTransmitterInformation", true, false, false, 1},
};
INSTANTIATE_TEST_SUITE_P(Choices, Form4419PagesTest, ::testing::ValuesIn(kPrints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form4419PrintTest, RowBeingEditedIsPostedBeforeTheFormShowsIt)
{
    Table& row = dm->Transmitter;
    row.first();
    // Leaves the row in edit mode with an unposted change; printing must post it before reading
    // it.
    row.edit();
    row.fieldByName("Name1").setAsString("Edited Name");
    print([](Tfm4419Options& options) {
        EXPECT_EQ("Edited Name", options.findChild<QLabel*>("lbName")->text());
    });
    // After printing the row is back in browse state and the edited name is stored.
    EXPECT_EQ(TableState::Browse, row.state());
    EXPECT_EQ("Edited Name", transmitter("Name1"));
}

TEST_F(Form4419PrintTest, CancelInThePdfSaveDialogSavesNothingAndSaysSo)
{
    ScriptedPrompter prompter;
    prompter.expect("", "\"Form 4419 Application for TCC\" was not saved: no file was chosen.",
                    {IDOK}, IDOK);
    // Cancelling the save dialog must leave no file and report it through the message answered
    // above.
    ScopedDialogHook save("QFileDialog", [](QDialog&) { return int(QDialog::Rejected); });
    ScopedDialogHook options("Tfm4419Options", [](QDialog& dialog) {
        auto& form = static_cast<Tfm4419Options&>(dialog);
        form.chForm()->click();
        form.printButton()->click();
        EXPECT_FALSE(form.Busy());
        EXPECT_FALSE(form.Message().contains("faxed"));
        return int(QDialog::Rejected);
    });
    ScopedDialogHook setup("TTopMostPrinterSetupDialog",
                           [](QDialog&) { return int(QDialog::Accepted); });
    PrintForm4419(*dm);
    // The save dialog is asked for exactly once, and the PDF folder stays empty.
    EXPECT_EQ(1, save.calls());
    EXPECT_TRUE(QDir(ctx().folders.PdfFolder).isEmpty());
    EXPECT_TRUE(prompter.allAnswered());
}

// Yes to the operator's interrupt holds: a second Cancel neither asks again nor takes it back,
// and nothing of the form is printed.
TEST_F(Form4419PrintTest, ASecondCancelNeitherAsksAgainNorUndoesTheAbort)
{
    ScriptedPrompter prompter;
    prompter.expect("", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {IDYES, IDNO},
                    IDYES);
    print([](Tfm4419Options& options) {
        options.chForm()->click();
        // The operator presses Cancel twice as the job starts.
        QTimer::singleShot(0, &options, [&options] {
            options.cancelButton()->click();
            options.cancelButton()->click();
        });
        options.printButton()->click();
        EXPECT_EQ(options.Message(), "Job aborted by operator");
        EXPECT_FALSE(options.Busy());
    });
    // Only one question is shown despite two Cancel clicks.
    EXPECT_EQ(prompter.shown.size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));
}

// The images carry exactly the tokens the print fills.
TEST_F(Form4419PrintTest, FormImageHoldsTheTokensThePrintFills)
{
    QByteArray metafile;
    // Loads the form's image bytes, which must parse as an EMF before its tokens can be collected.
    ASSERT_TRUE(dm->LoadFormImage("F4419", metafile));
    const EmfReadResult read = EmfReader::read(metafile);
    ASSERT_TRUE(read.ok()) << read.error;
    QStringList tokens = emfTokens(read.document);
    // Sorting makes the comparison independent of the order in which tokens appear in the image.
    std::sort(tokens.begin(), tokens.end());
    EXPECT_EQ((QStringList{"~1.A", "~1.B", "~1.C", "~1.D", "~1.E", "~1.F", "~2.A", "~2.B", "~2.C",
                           "~2.D", "~3", "~5"}),
              tokens);
    ASSERT_TRUE(dm->LoadFormImage("F4419I", metafile));
    // The instructions image carries no tokens at all.
    EXPECT_TRUE(emfTokens(EmfReader::read(metafile).document).isEmpty());
}

} // namespace
