/*
 * Tests the electronic-reporting options dialog, TfmSelectDrive, by opening it through
 * ShowEfileOptions as an entry window would and checking the TMagFileOptions that come back, or
 * their absence on cancel. A hook gets the shown dialog, works it, and returns the result code the
 * dialog ends with. transmitterRecord builds the first record of an IRSTAX file, so a test can
 * plant one in the destination folder and watch the year and test mark the dialog reads from it.
 * Parameterised suites cover preselection by counts, existing headers, missing transmitter fields,
 * state and foreign exclusion, and suggestions. ScriptedPrompter fixes the expected messages in
 * order, with the answer given to each.
 */
#include "efile/ui/FileDestinationDialog.h"
#include "efile/EfileFixture.h"

#include "common/DialogRunner.h"
#include "core/StringTable.h"
#include "datastore/SeedData.h"
#include "platform/Registry.h"
#include "support/EntryKeyChecks.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The first record of an IRSTAX file: "T", the payment year, the test mark at 28, CR LF.
QByteArray transmitterRecord(const char* year, bool testFile, int length = 750)
{
    // 748 blanks plus the CR LF appended below make a 750-byte record, so the default length keeps
    // all of it; a length of 749 drops the final LF.
    QByteArray record(748, ' ');
    // Replaces the first five bytes with "T" and the year, e.g. "T2010"; a four-character year
    // keeps the record at 748 bytes before the CR LF.
    record.replace(0, 5, QByteArray("T") + year);
    if (testFile)
        record[27] = 'T';
    record += "\r\n";
    // A length shorter than 750 cuts the record, which is how ShortFileCountsAsNone gets a header
    // the dialog must ignore.
    return record.left(length);
}

// Creates the IRS folder before each test so the dialog starts with an existing default
// destination.
class SelectDriveTest : public EfileTest
{
protected:
    SelectDriveTest() { QDir().mkpath(irsFolder()); }
    QString irsFolder() const { return ctx().folders.IrsFolder; }
    QString irstax() const { return QDir(irsFolder()).filePath("IRSTAX"); }

    // Runs the options as an entry window does; the hook works the shown dialog.
    std::optional<TMagFileOptions> run(const std::function<int(TfmSelectDrive&)>& work,
                                       const ReportableCounts& counts = {5, 0, 0},
                                       const QString& taxYear = "2010")
    {
        // The hook lives only for this call, so only the TfmSelectDrive that ShowEfileOptions
        // opens reaches work, and work's return value becomes the dialog's result.
        ScopedDialogHook hook("TfmSelectDrive", [&](QDialog& dialog) {
            return work(static_cast<TfmSelectDrive&>(dialog));
        });
        // The form name and client are fixed here; only the counts and the tax year vary between
        // tests.
        return ShowEfileOptions("1099-MISC", "1099-MISC: ACME", taxYear, counts);
    }
    static int clickOK(TfmSelectDrive& dialog)
    {
        // Clicks the real OK button so the dialog's own checks run; a refused OK leaves the dialog
        // visible, which the helper reports as Rejected rather than reading a stale result().
        dialog.findChild<QPushButton*>("btOK")->click();
        return dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
    }
};

// Item indices are 0 originals, 1 corrections of kind G, 2 corrections of kind C, in that order in
// both enabled and counts.
struct PreselectionCase
{
    const char* name;
    ReportableCounts counts;
    bool enabled[3];
    int selected; // -1: none
};
// Lets gtest print a case by its name alone instead of a byte dump of the struct.
void PrintTo(const PreselectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class PreselectionTest : public SelectDriveTest,
                         public ::testing::WithParamInterface<PreselectionCase>
{
};

TEST_P(PreselectionTest, EnablesTypesByCountAndPreselectsOne)
{
    const PreselectionCase& c = GetParam();
    const auto options = run(
        [&](TfmSelectDrive& dialog) {
            EXPECT_EQ("Electronic Reporting Options (1099-MISC: ACME)", dialog.windowTitle());
            // Reorders the counts to match the dialog's item indices 0, 1 and 2.
            const int counts[3] = {c.counts.originals, c.counts.correctedG, c.counts.correctedC};
            for (int item = 0; item < 3; ++item) {
                EXPECT_EQ(QString::number(counts[item]), dialog.countText(item)) << item;
                EXPECT_EQ(c.enabled[item], dialog.typeOfFileEnabled(item)) << item;
            }
            EXPECT_EQ(c.selected, dialog.typeOfFile());
            // Returning Rejected cancels, so every case also checks that cancel gives no options.
            return int(QDialog::Rejected);
        },
        c.counts);
    EXPECT_FALSE(options.has_value()) << "Cancel gives no options";
}

// Traced: any originals select item 0 even when corrections exist (4,2,1 gives 0); a single kind
// of correction selects that kind; both kinds, or nothing, select none (-1), so the user must
// choose.
const PreselectionCase kPreselections[] = {
    {"OriginalsOnly", {5, 0, 0}, {true, false, false}, 0},
    {"OriginalsBeforeCorrections", {4, 2, 1}, {true, true, true}, 0},
    {"OnlyG", {0, 3, 0}, {false, true, false}, 1},
    {"OnlyC", {0, 0, 2}, {false, false, true}, 2},
    {"BothCorrectionsChooseNone", {0, 3, 2}, {false, true, true}, -1},
    {"NothingChooseNone", {0, 0, 0}, {false, false, false}, -1},
};
INSTANTIATE_TEST_SUITE_P(Counts, PreselectionTest, ::testing::ValuesIn(kPreselections),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectDriveTest, OkWithoutTypeOfFileIsRefusedAndTheDialogStays)
{
    ScriptedPrompter prompter;
    // The refusal message shown when OK is pressed with no type chosen; it is answered once with
    // OK.
    prompter.expect("", "You must specify the \"Type of File\" being reported.", {IDOK}, IDOK);
    const auto options = run(
        [&](TfmSelectDrive& dialog) {
            EXPECT_EQ(QDialog::Rejected, clickOK(dialog));
            EXPECT_TRUE(dialog.isVisible());
            // Refusal marks the group with a non-empty style sheet; selecting a type clears it, as
            // the next two lines check.
            EXPECT_FALSE(dialog.typeOfFileGroup()->styleSheet().isEmpty()) << "info colour";
            dialog.SelectTypeOfFile(2);
            EXPECT_TRUE(dialog.typeOfFileGroup()->styleSheet().isEmpty());
            return clickOK(dialog);
        },
        {0, 3, 2});
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(TypeOfFile::CorrectionC, options->typeOfFile);
    // With no folder chosen, the destination is the IRS folder as an absolute path.
    EXPECT_EQ(QDir(irsFolder()).absolutePath(), options->folder);
    EXPECT_EQ("2010", options->reportingYear);
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(SelectDriveTest, FolderHoldingAnotherYearsFileIsRefused)
{
    // Plants a 2010 file while the client is reported for 2009, so OK must refuse the mismatch.
    WriteFileBytes(irstax(), transmitterRecord("2010", false));
    ScriptedPrompter prompter;
    prompter.expect("",
                    "Destination folder\r\r" + QDir::toNativeSeparators(irsFolder()) +
                        "\r\ralready contains an IRSTAX file for reporting year 2010.\r\r"
                        "You cannot report tax year 2009 on a 2010 IRSTAX file.",
                    {IDOK}, IDOK);
    const auto options = run(
        [&](TfmSelectDrive& dialog) {
            // The reporting year shown comes from the planted file, not from the 2009 tax year
            // passed to run.
            EXPECT_EQ("2010", dialog.ReportingYear()) << "the year of the file is shown";
            EXPECT_EQ(QDialog::Rejected, clickOK(dialog));
            EXPECT_TRUE(dialog.isVisible());
            return int(QDialog::Rejected);
        },
        {5, 0, 0}, "2009");
    EXPECT_FALSE(options.has_value());
    EXPECT_TRUE(prompter.allAnswered());
}

struct HeaderCase
{
    const char* name;
    // An empty array means the test writes no IRSTAX file at all.
    QByteArray file; // empty: no IRSTAX
    // expectedYear is the tax year handed to run; shownYear is the year the dialog must display.
    const char* expectedYear;
    const char* shownYear;
    bool testFile;
    bool red;
};
void PrintTo(const HeaderCase& c, std::ostream* out)
{
    *out << c.name;
}

class ExistingHeaderTest : public SelectDriveTest, public ::testing::WithParamInterface<HeaderCase>
{
};

TEST_P(ExistingHeaderTest, YearAndTestMarkComeFromTheFilesFirstRecord)
{
    const HeaderCase& c = GetParam();
    if (!c.file.isEmpty())
        WriteFileBytes(irstax(), c.file);
    run(
        [&](TfmSelectDrive& dialog) {
            EXPECT_EQ(QString(c.shownYear), dialog.ReportingYear());
            EXPECT_EQ(c.testFile, dialog.IsTestFile());
            EXPECT_EQ(c.red, dialog.yearShownRed());
            // Prior year is judged against "2010", the tax year these fixtures treat as current.
            EXPECT_EQ(QString(c.shownYear) != "2010", dialog.IsPriorYear());
            return int(QDialog::Rejected);
        },
        {5, 0, 0}, c.expectedYear);
}

// Traced: a 749-byte file is treated as absent, so its 2008 year and test mark are ignored and
// 2010 is shown; a 2009 year, from a file or from the client alone, is shown red and counts as a
// prior year.
const HeaderCase kHeaders[] = {
    {"NoFileTakesTheTaxYear", {}, "2010", "2010", false, false},
    {"NoFileForA2009ClientShowsRed", {}, "2009", "2009", false, true},
    {"ShortFileCountsAsNone", transmitterRecord("2008", true, 749), "2010", "2010", false, false},
    {"TestFile", transmitterRecord("2010", true), "2010", "2010", true, false},
    {"PriorYearFile", transmitterRecord("2009", false), "2009", "2009", false, true},
};
INSTANTIATE_TEST_SUITE_P(Files, ExistingHeaderTest, ::testing::ValuesIn(kHeaders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectDriveTest, PriorYearClientWithoutFileReportsAPriorYearFile)
{
    const auto options =
        run([](TfmSelectDrive& dialog) { return clickOK(dialog); }, {5, 0, 0}, "2009");
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ("2009", options->reportingYear);
    EXPECT_TRUE(options->isPriorYear());
}

TEST_F(SelectDriveTest, ExistingFileAsksBeforeAppending)
{
    // The planted file carries the test mark, which the accepted options must take over.
    WriteFileBytes(irstax(), transmitterRecord("2010", true));
    const QString question = "An IRSTAX transmittal file exists in folder \r\n\r\n" +
                             QDir::toNativeSeparators(irsFolder()) +
                             "\r\n\r\nand can, at your option, be appended.\r\n\r\n"
                             "Do you want to continue?";
    ScriptedPrompter prompter;
    // The two expectations answer No and then Yes, so the first OK keeps the dialog open and the
    // second closes it.
    prompter.expect("Confirm...", question, {IDYES, IDNO}, IDNO);
    prompter.expect("Confirm...", question, {IDYES, IDNO}, IDYES);
    const auto options = run([](TfmSelectDrive& dialog) {
        EXPECT_EQ(QDialog::Rejected, clickOK(dialog)) << "No leaves the dialog open";
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.isEnabled()) << "enabled again after the question";
        return clickOK(dialog);
    });
    ASSERT_TRUE(options.has_value());
    // testFile is set from the file even though the test-file box was never checked.
    EXPECT_TRUE(options->testFile) << "the file's test mark";
    ASSERT_EQ(2, prompter.shown.size());
    // The question's default button is Yes and it is shown topmost.
    EXPECT_EQ(IDYES, prompter.shown.at(0).defaultButton);
    EXPECT_TRUE(prompter.shown.at(0).topmost);
}

struct RequiredCase
{
    const char* field;
    const char* named;
};
void PrintTo(const RequiredCase& c, std::ostream* out)
{
    *out << c.field;
}

class RequiredTransmitterTest : public SelectDriveTest,
                                public ::testing::WithParamInterface<RequiredCase>
{
};

TEST_P(RequiredTransmitterTest, MissingFieldIsNamed)
{
    // Three blanks count as missing, so the check trims the value before testing for empty.
    setTransmitter(GetParam().field, "   ");
    ScriptedPrompter prompter;
    prompter.expect("",
                    QString("The following required information is missing:\r\r") +
                        GetParam().named + "\r\rPlease correct and try again.",
                    {IDOK}, IDOK);
    const auto options = run([](TfmSelectDrive& dialog) {
        EXPECT_EQ(QDialog::Rejected, clickOK(dialog));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(options.has_value());
    EXPECT_TRUE(prompter.allAnswered());
}

// Each transmitter field name maps to the label the missing-information message uses.
const RequiredCase kRequired[] = {
    {"TIN", "Transmitter Information: Taxpayer ID (TIN)"},
    {"TCC", "Transmitter Information: TCC Number"},
    {"Name1", "Transmitter Information: Name"},
    {"CompanyName1", "Correspondence Information: Name"},
    {"CompanyZip", "Correspondence Information: Zip Code"},
    {"ContactTelephone", "Correspondence Information: Contact telephone"},
};
INSTANTIATE_TEST_SUITE_P(Fields, RequiredTransmitterTest, ::testing::ValuesIn(kRequired),
                         [](const auto& info) { return std::string(info.param.field); });

TEST_F(SelectDriveTest, OkTakesTheChoicesAndShowsTheTransmitter)
{
    const auto options = run([](TfmSelectDrive& dialog) {
        // The transmitter text joins city, state and the zip formatted with a dash.
        EXPECT_TRUE(dialog.transmitterText().contains("Dayton OH 45402-1234"));
        EXPECT_TRUE(dialog.correspondenceText().contains("Pat Doe"));
        // The lower-case code "oh" is accepted, and the options report it upper-cased as "OH".
        dialog.SetStateExcluded("oh", true);
        dialog.SetStateExcluded("PA", true);
        dialog.SetExcludeForeign(true);
        dialog.testFileBox()->setChecked(true);
        return clickOK(dialog);
    });
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(TypeOfFile::Originals, options->typeOfFile);
    // The excluded states come out in the order they were checked.
    EXPECT_EQ((QStringList{"OH", "PA"}), options->excludedStates);
    EXPECT_TRUE(options->excludeForeign);
    EXPECT_TRUE(options->testFile);
}

struct ExclusionCase
{
    const char* name;
    // "*" checks every state through SetAllStatesExcluded before the list is applied.
    QStringList checked; // "*": every state
    bool excludeForeign;
    const char* state;
    bool foreign;
    bool excluded;
};
void PrintTo(const ExclusionCase& c, std::ostream* out)
{
    *out << c.name;
}

class IsExcludedTest : public SelectDriveTest, public ::testing::WithParamInterface<ExclusionCase>
{
};

TEST_P(IsExcludedTest, FollowsTheStateListAndTheForeignBox)
{
    const ExclusionCase& c = GetParam();
    // Built directly, without run or a hook, since only the exclusion logic is under test.
    TfmSelectDrive dialog(*dm);
    if (c.checked == QStringList{"*"})
        dialog.SetAllStatesExcluded(true);
    for (const QString& state : c.checked)
        dialog.SetStateExcluded(state, true);
    dialog.SetExcludeForeign(c.excludeForeign);
    EXPECT_EQ(c.excluded, dialog.IsExcluded(c.state, c.foreign));
    // Options() must agree with the dialog, because that is the object the run consults.
    EXPECT_EQ(c.excluded, dialog.Options().isExcluded(c.state, c.foreign)) << "as the run sees it";
}

// Traced: codes are compared upper-cased; a foreign return ignores the state list and follows only
// the foreign box; an empty or unknown code is never excluded, even with every state checked.
const ExclusionCase kExclusions[] = {
    {"CheckedState", {"OH"}, false, "OH", false, true},
    {"CodeComparedUpperCased", {"OH"}, false, "oh", false, true},
    {"UncheckedState", {"OH"}, false, "PA", false, false},
    {"ForeignIgnoresTheStates", {"*"}, false, "OH", true, false},
    {"ForeignExcludedByItsBox", {}, true, "", true, true},
    {"EmptyCodeNeverExcluded", {"*"}, true, "", false, false},
    {"UnknownCodeNeverExcluded", {"*"}, false, "ZZ", false, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, IsExcludedTest, ::testing::ValuesIn(kExclusions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectDriveTest, StateListHoldsEveryStateSortedAndOkNeedsSomethingToWrite)
{
    TfmSelectDrive dialog(*dm);
    QListWidget* states = dialog.stateList();
    // One list row per seeded state, in ascending text order as the loop below checks.
    ASSERT_EQ(int(StatesSeedTable.size()), states->count());
    for (int i = 1; i < states->count(); ++i)
        EXPECT_LT(states->item(i - 1)->text(), states->item(i)->text());
    // Each row reads as a two-character code, two blanks, then the state name in parentheses.
    EXPECT_TRUE(states->item(0)->text().contains(QRegularExpression("^[0-9A-Z]{2}  \\(.+\\)$")));

    dialog.SetReportingYear("2010");
    dialog.SetAllStatesExcluded(true);
    EXPECT_EQ(0, dialog.CountIncludedStates());
    // OK needs something left to write: with all states excluded, foreign returns still count
    // until their box is checked.
    EXPECT_TRUE(dialog.okEnabled()) << "foreign returns can still be written";
    dialog.SetExcludeForeign(true);
    EXPECT_FALSE(dialog.okEnabled());
    dialog.SetStateExcluded("OH", false);
    EXPECT_TRUE(dialog.okEnabled());
    // A three-character year disables OK even though a state is included again.
    dialog.SetReportingYear("201");
    EXPECT_FALSE(dialog.okEnabled());
}

TEST_F(SelectDriveTest, ChosenFolderIsKeptForTheNextRun)
{
    // A second folder holding a test-marked file, so the change of folder shows in IsTestFile.
    const QString chosen = env.path("elsewhere");
    QDir().mkpath(chosen);
    WriteFileBytes(QDir(chosen).filePath("IRSTAX"), transmitterRecord("2010", true));
    run([&](TfmSelectDrive& dialog) {
        // This hook is nested in the dialog hook, so it only answers the folder dialog that
        // ChooseFolder opens.
        ScopedDialogHook folderDialog("QFileDialog", [&](QDialog& d) {
            EXPECT_EQ("Select a folder for IRSTAX", d.windowTitle());
            static_cast<QFileDialog&>(d).selectFile(chosen);
            return int(QDialog::Accepted);
        });
        dialog.ChooseFolder();
        EXPECT_TRUE(dialog.IsTestFile()) << "the new folder's file is read";
        return int(QDialog::Rejected);
    });
    // The chosen folder is stored per tax year in the registry, where the next run reads it back.
    EXPECT_EQ(QDir::cleanPath(chosen),
              Registry("QUILLARY").readString("Efile\\QY2010", "IRSTAXDIR", QString()));
    run([&](TfmSelectDrive& dialog) {
        // GetFolder returns the absolute path with a trailing slash.
        EXPECT_EQ(QDir(chosen).absolutePath() + "/", dialog.GetFolder());
        return int(QDialog::Rejected);
    });

    // Removing the folder checks the fallback when the stored path no longer exists.
    QDir(chosen).removeRecursively();
    run([&](TfmSelectDrive& dialog) {
        EXPECT_EQ(QDir(irsFolder()).absolutePath() + "/", dialog.GetFolder())
            << "a folder that has gone falls back to the IRS folder";
        return int(QDialog::Rejected);
    });
}

TEST_F(SelectDriveTest, CombinedFilerLabelBlinksForTheProgramsForms)
{
    // Marks the client as a combined federal/state filer, which the 1099-MISC run shows.
    setClient("CFSP", true);
    run([](TfmSelectDrive& dialog) {
        EXPECT_TRUE(dialog.cfspLabelShown());
        EXPECT_EQ("|Client \"ACME\" is a combined federal/state filer", dialog.cfspHint());
        return int(QDialog::Rejected);
    });
    // Installed directly because run always opens the 1099-MISC form, and this case needs 1099-H.
    ScopedDialogHook hook("TfmSelectDrive", [](QDialog& d) {
        EXPECT_FALSE(static_cast<TfmSelectDrive&>(d).cfspLabelShown()) << "1099-H takes no part";
        return int(QDialog::Rejected);
    });
    ShowEfileOptions("1099-H", "1099-H: ACME", "2010", {1, 0, 0});
}

struct SuggestionCase
{
    const char* name;
    bool correctionClient;
    int typeOfFile;
    // The word named in the suggestion message; an empty string means no suggestion is expected.
    const char* marked; // empty: no suggestion
};
void PrintTo(const SuggestionCase& c, std::ostream* out)
{
    *out << c.name;
}

class SuggestionTest : public SelectDriveTest, public ::testing::WithParamInterface<SuggestionCase>
{
};

TEST_P(SuggestionTest, LeavingTypeOfFileSuggestsWhatFitsTheClient)
{
    const SuggestionCase& c = GetParam();
    setClient("CorrectedReturns", c.correctionClient);
    ScriptedPrompter prompter;
    // Only a non-empty marked expects a prompt, so the matching cases pass only if nothing is
    // shown.
    if (*c.marked)
        prompter.expect("Suggestion...",
                        QString("Confirm your choice for \"Type of File\"\r\n\r\nFiler has been "
                                "marked for ") +
                            c.marked + " returns only!",
                        {IDOK}, IDOK);
    TfmSelectDrive dialog(*dm);
    dialog.SelectTypeOfFile(c.typeOfFile);
    // Leaving the group gives the suggestion, which informs but never changes the choice.
    dialog.TypeOfFileExit();
    EXPECT_EQ(c.typeOfFile, dialog.typeOfFile()) << "the choice stays";
    EXPECT_TRUE(prompter.allAnswered());
}

// Traced: a correction client leaving on originals (0) is told CORRECTED; a regular client leaving
// on a correction (1) is told ORIGINAL; choices that fit the client give nothing.
const SuggestionCase kSuggestions[] = {
    {"OriginalsForCorrectionClient", true, 0, "CORRECTED"},
    {"CorrectionForRegularClient", false, 1, "ORIGINAL"},
    {"OriginalsForRegularClient", false, 0, ""},
    {"CorrectionForCorrectionClient", true, 2, ""},
};
INSTANTIATE_TEST_SUITE_P(Clients, SuggestionTest, ::testing::ValuesIn(kSuggestions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectDriveTest, EditButtonOpensTheTransmitterEditorAndShowsItsChanges)
{
    run([this](TfmSelectDrive& dialog) {
        bool correspondence = false;
        // Replaces the editor opener, so no real editor window appears; the argument is true for
        // the correspondence button.
        dialog.editTransmitter = [&](bool company) {
            correspondence = company;
            // Changes the stored contact so the test can see the dialog refresh its text after the
            // editor returns.
            setTransmitter("ContactName", "Lee Roe");
        };
        dialog.findChild<QPushButton*>("bEditCorrespondenceInformation")->click();
        EXPECT_TRUE(correspondence);
        EXPECT_TRUE(dialog.correspondenceText().contains("Lee Roe"));
        return int(QDialog::Rejected);
    });
}

// A key typed while the pointer rests over the folder edit, which has the focus when the
// dialog comes up, moves the pointer off the edit.
TEST_F(SelectDriveTest, TypingMovesThePointerOffTheEdit)
{
    run([](TfmSelectDrive& dialog) {
        // Activating the dialog and flushing events first gives the folder edit its focus before
        // the key is sent.
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        EXPECT_TRUE(TypingMovesPointerOff(dialog.findChild<QLineEdit*>("edFolder"), Qt::Key_A));
        return int(QDialog::Rejected);
    });
}

} // namespace
