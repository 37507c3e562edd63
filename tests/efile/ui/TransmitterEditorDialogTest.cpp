/*
 * Tests for the transmitter and submitter editor dialog. Each test goes through
 * ShowTransmitterInformation or a main-window command, and a dialog hook catches the editor when
 * it is shown. The test then drives the editor with keystrokes, clicks and focus changes, and
 * checks what lands in the Transmitter table. ScriptedPrompter queues the exact prompts each step
 * must raise, with their answers, and the fixture records URLs sent to the desktop opener. Helpers
 * blank the stored row or write a prior-year database, so that roll forward has something to copy
 * from.
 */
#include "efile/ui/TransmitterEditorDialog.h"
#include "efile/EfileFixture.h"

#include "common/DialogRunner.h"
#include "common/WebLink.h"
#include "controls/ShadowButton.h"
#include "datastore/tables/TransmitterTable.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

namespace {

// Fixture that adds to EfileTest the hooked run of the editor, input helpers and a record of the
// URLs the editor opened.
class TransmitterTest : public EfileTest
{
protected:
    // Runs the editor with a focus request; the hook works the shown editor.
    void run(const std::function<int(TfmTransmitterInformation&)>& work,
             TransmitterFocus focus = TransmitterFocus::None)
    {
        // The lambda captures work and this by reference, which is sound only because the hook
        // lives no longer than run() itself.
        ScopedDialogHook hook("TfmTransmitterInformation", [&](QDialog& dialog) {
            // The downcast holds because the hook is keyed to the TfmTransmitterInformation class
            // name.
            auto& editor = static_cast<TfmTransmitterInformation&>(dialog);
            setDesktopOpener([this](const QUrl& url) {
                opened << url.toString();
                return true;
            });
            // The guard clears the recording opener however the hook returns, so nothing outside
            // the shown editor writes to opened.
            const auto restore = qScopeGuard([] { setDesktopOpener(nullptr); });
            return work(editor);
        });
        // Exactly one hooked showing is required, so a command that never opens the editor fails
        // here and not silently.
        ShowTransmitterInformation(focus);
        EXPECT_EQ(1, hook.calls());
    }
    // Select-all plus Delete empties the edit first, so the keystrokes replace the old text. The
    // keys pass through the edit's own handling, so filters such as digits-only and upper case are
    // applied.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The button is found by object name. QAbstractButton::click() fires without moving keyboard
    // focus, unlike the real mouse click used in the incomplete-edit test.
    static void click(TfmTransmitterInformation& editor, const char* button)
    {
        editor.findChild<QPushButton*>(button)->click();
    }
    // Empties every non-calculated text field of the first transmitter row and posts it, giving
    // the blank row that roll forward requires.
    void blankRow()
    {
        Table& t = dm->Transmitter;
        t.first();
        t.edit();
        for (int i = 0; i < t.fieldCount(); ++i)
            if (t.field(i).type() == FieldType::Text && !t.field(i).isCalculated())
                t.field(i).setAsString(QString());
        t.post();
    }
    // A prior-year database whose transmitter row holds the values.
    void priorYearRow(const QList<std::pair<const char*, const char*>>& values)
    {
        // A file under the test environment's own folder keeps the prior-year database apart from
        // the current one.
        const QString file = env.path("prior/QY2009.abs");
        // The folder is made first, because createIfMissing is asked to create only the file.
        QDir().mkpath(env.path("prior"));
        Database prior;
        DatabaseOptions options;
        options.createIfMissing = true;
        prior.open(file, options);
        // The same table definition as the live Transmitter table, so field names match when the
        // editor reads the row.
        prior.createTable(Transmitter_f::DefineTable());
        Table row(prior, "Transmitter");
        row.open();
        row.append();
        for (const auto& [field, value] : values)
            row.fieldByName(field).setAsString(value);
        // Both the row and the database are closed before the editor opens the file itself.
        row.post();
        row.close();
        prior.close();
        // The editor finds the prior year only through this context path.
        ctx().PriorYearDatabaseFile = file;
    }

    // Every URL passed to the desktop opener while the editor was shown, in call order.
    QStringList opened;
};

TEST_F(TransmitterTest, ShowsTheRowAndSavesWhatIsTyped)
{
    // Set before the editor opens, so the L radio choice must reflect the stored row.
    setTransmitter("PreparerCode", "L");
    run([](TfmTransmitterInformation& editor) {
        EXPECT_EQ("Transmitter / Submitter Information", editor.windowTitle());
        EXPECT_EQ("123456789", editor.edit("TIN")->text());
        EXPECT_EQ("Pat@Acme.example", editor.edit("ContactEmail")->text());
        EXPECT_TRUE(editor.choice("PreparerCode", "L")->isChecked());
        EXPECT_FALSE(editor.applyEnabled());
        EXPECT_EQ("Browse", editor.statusText());

        // The first keystroke moves the row from Browse to Edit, which enables Apply.
        type(editor.edit("ContactEmail"), "ops@acme.example");
        EXPECT_TRUE(editor.applyEnabled()) << "typing puts the row into edit";
        EXPECT_EQ("Edit", editor.statusText());
        type(editor.edit("SubmitterCity"), "new york");
        EXPECT_EQ("New York", editor.edit("SubmitterCity")->text()) << "capitalised";
        type(editor.edit("PIN"), "ab12");
        EXPECT_EQ("AB12", editor.edit("PIN")->text()) << "upper case";
        // Letters typed into the fax are dropped: "93x7555o0111" loses x and o and is stored as
        // "9375550111".
        type(editor.edit("SubmitterFax"), "93x7555o0111");
        editor.choice("PreferredMethod", "1")->click();
        editor.choice("PreparerCode", "S")->click();
        // OK posts and closes, leaving the table back in Browse.
        click(editor, "btOK");
        EXPECT_FALSE(editor.isVisible());
        return editor.result();
    });
    EXPECT_EQ("ops@acme.example", transmitter("ContactEmail")) << "the e-mail keeps its case";
    EXPECT_EQ("New York", transmitter("SubmitterCity"));
    EXPECT_EQ("AB12", transmitter("PIN"));
    EXPECT_EQ("9375550111", transmitter("SubmitterFax")) << "only digits reach the fax";
    EXPECT_EQ("1", transmitter("PreferredMethod"));
    EXPECT_EQ("S", transmitter("PreparerCode"));
    EXPECT_EQ(TableState::Browse, dm->Transmitter.state());
}

TEST_F(TransmitterTest, ShadowedArrowButtonsTurnThePages)
{
    run([](TfmTransmitterInformation& editor) {
        auto* prior = editor.findChild<TShadowButton*>(QStringLiteral("sbPriorTab"));
        auto* next = editor.findChild<TShadowButton*>(QStringLiteral("sbNextTab"));
        EXPECT_TRUE(prior && next);
        // Returning early avoids using a null pointer when either button is missing.
        if (!prior || !next)
            return int(QDialog::Rejected);
        // The hint strings are matched literally, separators included.
        EXPECT_EQ(QStringLiteral("Prior tab~(Page Up)|"), prior->property("hint").toString());
        EXPECT_EQ(QStringLiteral("Next tab~(Page Down)|"), next->property("hint").toString());
        EXPECT_EQ(0, editor.pages()->currentIndex());
        next->click();
        EXPECT_EQ(1, editor.pages()->currentIndex());
        next->click();
        // With two pages, Next from the last page goes back to page 0, and Prior from page 0 goes
        // to page 1.
        EXPECT_EQ(0, editor.pages()->currentIndex()) << "the pages wrap";
        prior->click();
        EXPECT_EQ(1, editor.pages()->currentIndex());
        return int(QDialog::Rejected);
    });
}

TEST_F(TransmitterTest, ApplyPostsAndKeepsTheEditorOpen)
{
    run([](TfmTransmitterInformation& editor) {
        type(editor.edit("Name2"), "Second Line");
        // Apply posts but keeps the dialog open, and it disables itself until the next change.
        click(editor, "btApply");
        EXPECT_TRUE(editor.isVisible());
        EXPECT_FALSE(editor.applyEnabled());
        type(editor.edit("Name2"), "Third Line");
        // F8 from within an edit posts the pending "Third Line" and closes, like OK.
        QTest::keyClick(editor.edit("Name2"), Qt::Key_F8);
        EXPECT_FALSE(editor.isVisible()) << "F8 acts as OK";
        return editor.result();
    });
    EXPECT_EQ("Third Line", transmitter("Name2"));
}

// One row per edit filter. A null stored marks input that must be refused with message as the
// prompt text.
struct PictureCase
{
    const char* name;
    const char* field;
    const char* typed;
    const char* stored; // nullptr: refused with the message
    const char* message;
};
// Lets gtest print the case by name instead of dumping the struct's bytes.
void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.name;
}

class PictureTest : public TransmitterTest, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(PictureTest, DigitEditsTakeOnlyTheirForms)
{
    const PictureCase& c = GetParam();
    ScriptedPrompter prompter;
    // The refusal prompt is expected only for refused cases, and it is answered OK.
    if (!c.stored)
        prompter.expect("", c.message, {IDOK}, IDOK);
    run([&](TfmTransmitterInformation& editor) {
        type(editor.edit(c.field), c.typed);
        click(editor, "btApply");
        // A refused value leaves the row in Edit, because Apply posted nothing.
        EXPECT_EQ(c.stored ? "Browse" : "Edit", editor.statusText());
        if (!c.stored) {
            // Focus returns to the refused edit, on page 1 for Submitter fields and page 0
            // otherwise. For example, SubmitterFax ends on page 1 and TIN on page 0.
            EXPECT_EQ(editor.edit(c.field), editor.focusWidget());
            EXPECT_EQ(QString(c.field).startsWith("Submitter") ? 1 : 0,
                      editor.pages()->currentIndex());
            // The unsaved edit makes Cancel ask, and answering Yes closes without posting.
            prompter.expect("", "Changes have been made!\r\nOkay to cancel?", {IDYES, IDNO}, IDYES);
            click(editor, "btCancel");
            EXPECT_FALSE(editor.isVisible());
        }
        return int(QDialog::Rejected);
    });
    // Accepted cases must store the filtered text; refused ones must not store what was typed.
    if (c.stored)
        EXPECT_EQ(QString(c.stored), transmitter(c.field));
    else
        EXPECT_NE(QString(c.typed), transmitter(c.field)) << "nothing refused is stored";
    EXPECT_TRUE(prompter.allAnswered());
}

// Telephone accepts 7, 10 or 15 digits (ten plus a five-digit extension); 8 and 9 are refused. TIN
// "12a34b56789" has its letters dropped, leaving "123456789".
const PictureCase kPictures[] = {
    {"SevenDigitTelephone", "ContactTelephone", "5550100", "5550100", nullptr},
    {"TenDigitTelephone", "ContactTelephone", "9375550100", "9375550100", nullptr},
    {"TelephoneWithFiveDigitExtension", "ContactTelephone", "937555010012345", "937555010012345",
     nullptr},
    {"EightDigitTelephoneRefused", "ContactTelephone", "55501001", nullptr,
     "Contact telephone takes seven digits, or ten digits followed by up to five digits of "
     "extension."},
    {"NineDigitTelephoneRefused", "ContactTelephone", "555010012", nullptr,
     "Contact telephone takes seven digits, or ten digits followed by up to five digits of "
     "extension."},
    {"LettersNeverReachTheTin", "TIN", "12a34b56789", "123456789", nullptr},
    {"ShortTinRefused", "TIN", "12345678", nullptr, "TIN takes nine digits."},
    {"ShortFaxRefused", "SubmitterFax", "937555011", nullptr, "Fax takes ten digits."},
    {"LettersNeverReachTheZip", "Zip", "4a5b402", "45402", nullptr},
    {"NineDigitCompanyZip", "CompanyZip", "454021234", "454021234", nullptr},
    {"SixDigitZipRefused", "CompanyZip", "454021", nullptr, "ZIP takes five or nine digits."},
    {"ShortSubmitterZipRefused", "SubmitterZip", "4540", nullptr, "ZIP takes five or nine digits."},
};
// Each instantiation is named after the case's name field.
INSTANTIATE_TEST_SUITE_P(Edits, PictureTest, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// A button clicked with the mouse straight from an edit whose picture is not complete: the press
// moves the focus and the release clicks before the deferred check of the edit left. OK, Apply
// and Form 4419 show the refusal once, before anything is posted or printed, and the focus goes
// back to the edit; Cancel asks only its own question.
TEST_F(TransmitterTest, ButtonClickedStraightFromAnIncompleteEdit)
{
    struct Case
    {
        const char* name;
        const char* button;
        // Whether the button shows the TIN refusal; if not, it is Cancel, whose own question is
        // answered No.
        bool refused; // else the question of Cancel, answered No
    };
    const Case cases[] = {
        {"OK", "btOK", true},
        {"Apply", "btApply", true},
        {"Form 4419", "sbForm4419", true},
        {"Cancel answered No", "btCancel", false},
    };
    const QString refusal = "TIN takes nine digits.";
    const QString cancel = "Changes have been made!\r\nOkay to cancel?";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        if (c.refused)
            prompter.expect("", refusal, {IDOK}, IDOK);
        else
            prompter.expect("", cancel, {IDYES, IDNO}, IDNO);
        run([&](TfmTransmitterInformation& editor) {
            // Replacing printForm4419 counts a print request instead of printing, so a print that
            // slipped past the refusal would show up as a nonzero count.
            int printed = 0;
            editor.printForm4419 = [&printed] { ++printed; };
            // The window must be active so that the mouse press really moves focus out of the TIN
            // edit.
            editor.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
            QLineEdit* tin = editor.edit("TIN");
            tin->setFocus();
            // Delivers the focus-in before typing starts.
            QApplication::processEvents();
            // Eight digits, one short of the nine TIN needs.
            type(tin, "12345678");
            // A real press and release, not click(), so the press takes focus before the release
            // clicks.
            QTest::mouseClick(editor.findChild<QPushButton*>(c.button), Qt::LeftButton);
            // Flushes the deferred check of the edit that was left. Since exactly one prompt is
            // queued, a second refusal would leave the prompter out of answers.
            QApplication::processEvents();
            EXPECT_TRUE(prompter.allAnswered());
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ("Edit", editor.statusText()) << "nothing was posted";
            EXPECT_EQ(0, printed);
            if (c.refused) {
                EXPECT_EQ(tin, QApplication::focusWidget());
            }
            // Each case ends by cancelling with Yes, so the row keeps the TIN it had before the
            // test.
            prompter.expect("", cancel, {IDYES, IDNO}, IDYES);
            click(editor, "btCancel");
            return editor.result();
        });
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ("123456789", transmitter("TIN"));
    }
}

TEST_F(TransmitterTest, CancelAsksBeforeDroppingChanges)
{
    ScriptedPrompter prompter;
    // Prompts are consumed in order: the first Cancel is answered No and the second Yes.
    prompter.expect("", "Changes have been made!\r\nOkay to cancel?", {IDYES, IDNO}, IDNO);
    prompter.expect("", "Changes have been made!\r\nOkay to cancel?", {IDYES, IDNO}, IDYES);
    run([](TfmTransmitterInformation& editor) {
        type(editor.edit("Name1"), "Changed Name");
        click(editor, "btCancel");
        EXPECT_TRUE(editor.isVisible()) << "No keeps the editor open";
        click(editor, "btCancel");
        EXPECT_FALSE(editor.isVisible());
        return editor.result();
    });
    // The cancelled name never reached the table.
    EXPECT_EQ("Acme Filing Services", transmitter("Name1"));
    EXPECT_EQ(TableState::Browse, dm->Transmitter.state());
}

TEST_F(TransmitterTest, CopyPutsTheTransmitterIntoTheCompanyFields)
{
    setTransmitter("Name1", "Zenith Transmit");
    setTransmitter("Name2", "Dept 4");
    setTransmitter("Zip", "10001");
    run([](TfmTransmitterInformation& editor) {
        // The copy button is not shown while focus is outside the company group, yet click() still
        // fires it.
        EXPECT_FALSE(editor.copyButtonShown());
        editor.findChild<QPushButton*>("btCopyNameAndAddress")->click();
        EXPECT_EQ("Zenith Transmit", editor.edit("CompanyName1")->text());
        // After copying, focus goes to the first company field.
        EXPECT_EQ(editor.edit("CompanyName1"), editor.focusWidget());
        click(editor, "btOK");
        return editor.result();
    });
    EXPECT_EQ("Zenith Transmit", transmitter("CompanyName1"));
    EXPECT_EQ("Dept 4", transmitter("CompanyName2"));
    EXPECT_EQ("10001", transmitter("CompanyZip"));
}

TEST_F(TransmitterTest, FieldsStayInPlaceWhileTheFocusMoves)
{
    run([](TfmTransmitterInformation& editor) {
        editor.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        const auto placeOf = [&editor](const char* field) {
            QWidget* widget = editor.edit(field);
            // Positions are mapped into the dialog's coordinates, so only movement within the
            // dialog counts.
            return QRect(widget->mapTo(&editor, QPoint(0, 0)), widget->size());
        };
        const char* const fields[] = {"Name1", "CompanyName1", "CompanyZip", "ContactName", "TCC"};
        editor.edit("Name1")->setFocus();
        QApplication::processEvents();
        QList<QRect> before;
        for (const char* field : fields)
            before << placeOf(field);
        // Focus moves across both groups and to TCC, and after each move all five sampled edits
        // must keep their rectangles.
        for (const char* focus : {"CompanyCity", "TCC", "ContactEmail"}) {
            editor.edit(focus)->setFocus();
            QApplication::processEvents();
            for (int i = 0; i < before.size(); ++i)
                EXPECT_EQ(before[i], placeOf(fields[i])) << fields[i] << " with focus on " << focus;
        }
        return int(QDialog::Rejected);
    });
}

TEST_F(TransmitterTest, LeavingTinOrUserIdFillsAnEmptyEinAndTelephonesExplainThemselves)
{
    // EIN starts empty, so leaving TIN is allowed to fill it.
    setTransmitter("EIN", "");
    run([this](TfmTransmitterInformation& editor) {
        editor.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.edit("TIN")->setFocus();
        type(editor.edit("TIN"), "987654321");
        editor.edit("PIN")->setFocus();
        // Leaving TIN for PIN copied the TIN into the empty EIN.
        EXPECT_EQ("987654321", editor.edit("EIN")->text());

        type(editor.edit("TIN"), "111111111");
        editor.edit("Name1")->setFocus();
        // Once EIN holds a value, a changed TIN is not copied again.
        EXPECT_EQ("987654321", editor.edit("EIN")->text()) << "an EIN is not replaced";

        editor.edit("SubmitterTelephone")->setFocus();
        // Entering the submitter telephone shows a hint in the shell message; the fax shows none.
        EXPECT_EQ("Telephone + extension (unformatted)", shell.message);
        editor.edit("SubmitterFax")->setFocus();
        EXPECT_EQ("", shell.message);

        editor.edit("CompanyCity")->setFocus();
        // The copy button appears only while focus is within the company group.
        EXPECT_TRUE(editor.copyButtonShown()) << "in the company group";
        editor.edit("City")->setFocus();
        EXPECT_FALSE(editor.copyButtonShown());
        click(editor, "btOK");
        return editor.result();
    });
    EXPECT_EQ("987654321", transmitter("EIN"));
    EXPECT_EQ("111111111", transmitter("TIN"));
}

struct FocusCase
{
    const char* name;
    TransmitterFocus focus;
    int page;
    const char* field;
    // Whether the TCC explanation labels must be visible.
    bool tccLabels;
};
void PrintTo(const FocusCase& c, std::ostream* out)
{
    *out << c.name;
}

class FocusRequestTest : public TransmitterTest, public ::testing::WithParamInterface<FocusCase>
{
};

TEST_P(FocusRequestTest, OpensAtTheRequestedField)
{
    const FocusCase& c = GetParam();
    run(
        [&](TfmTransmitterInformation& editor) {
            EXPECT_EQ(c.page, editor.pages()->currentIndex());
            EXPECT_EQ(editor.edit(c.field), editor.focusWidget());
            EXPECT_EQ(c.tccLabels, editor.tccLabelsShown());
            return int(QDialog::Rejected);
        },
        c.focus);
}

// Only the Submitter focuses open page 1, and only the TCC focus shows the TCC labels.
const FocusCase kFocus[] = {
    {"None", TransmitterFocus::None, 0, "Name1", false},
    {"TCC", TransmitterFocus::TCC, 0, "TCC", true},
    {"Company", TransmitterFocus::Company, 0, "CompanyName1", false},
    {"Submitter", TransmitterFocus::Submitter, 1, "SubmitterName", false},
    {"SubmitterContact", TransmitterFocus::SubmitterContact, 1, "SubmitterContact", false},
};
INSTANTIATE_TEST_SUITE_P(Requests, FocusRequestTest, ::testing::ValuesIn(kFocus),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransmitterTest, RollForwardFillsABlankRowFromThePriorYear)
{
    // With the row as the fixture filled it, roll forward is disabled.
    run([](TfmTransmitterInformation& editor) {
        EXPECT_FALSE(editor.rollForwardEnabled()) << "the row is filled in";
        return int(QDialog::Rejected);
    });
    blankRow();
    // Only these four fields are set in the prior-year row, and the assertions below check them.
    priorYearRow({{"TIN", "555443333"},
                  {"TCC", "99Z88"},
                  {"Name1", "Prior Transmitter"},
                  {"SubmitterName", "Prior Submitter"}});
    run([](TfmTransmitterInformation& editor) {
        EXPECT_TRUE(editor.rollForwardEnabled());
        click(editor, "btRollForward");
        EXPECT_EQ("Prior Transmitter", editor.edit("Name1")->text());
        // Roll forward posts the copied row and then disables itself.
        EXPECT_FALSE(editor.rollForwardEnabled());
        EXPECT_EQ("Browse", editor.statusText()) << "posted";
        return int(QDialog::Rejected);
    });
    EXPECT_EQ("555443333", transmitter("TIN"));
    EXPECT_EQ("99Z88", transmitter("TCC"));
    EXPECT_EQ("Prior Submitter", transmitter("SubmitterName"));
}

TEST_F(TransmitterTest, RollForwardWithoutPriorYearDatabaseSaysWhereToLookAndChangesNothing)
{
    blankRow();
    // A path whose folder is never made, so opening the prior year fails.
    ctx().PriorYearDatabaseFile = env.path("missing/QY2009.abs");
    ScriptedPrompter prompter;
    prompter.expect("",
                    "Failed to open prior year transmitter information.\r\nSee the \"Locate "
                    "Prior Year Database\" selection on the \"Help\" menu.",
                    {IDOK}, IDOK);
    run([](TfmTransmitterInformation& editor) {
        click(editor, "btRollForward");
        // After the failure the button stays enabled and the row stays unposted and blank.
        EXPECT_TRUE(editor.rollForwardEnabled());
        EXPECT_EQ("Browse", editor.statusText());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ("", transmitter("Name1"));
    EXPECT_TRUE(prompter.allAnswered());
}

TEST_F(TransmitterTest, LinksOpenTheirSitesOverHttps)
{
    run([](TfmTransmitterInformation& editor) {
        // Each link is clicked once, and the order here fixes the order in opened.
        for (const char* link : {"imIRS", "imIRSEfile", "lbEmployerInformation", "btApplyUserId"})
            editor.clickLink(link);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ((QStringList{"https://www.irs.gov", "https://www.irs.gov/efile",
                           "https://www.socialsecurity.gov/employer",
                           "https://www.ssa.gov/bso/bsowelcome.htm"}),
              opened);
}

TEST_F(TransmitterTest, MainWindowCommandOpensClientManagementOnlyWithoutEntryWindows)
{
    // Both cases run, each under its own hook that rejects at once.
    for (const bool entryWindowOpen : {false, true}) {
        ScopedDialogHook hook("TfmTransmitterInformation",
                              [](QDialog&) { return int(QDialog::Rejected); });
        int clientManagement = 0;
        // The second callback reports whether an entry window is open, and the third counts
        // client-management openings.
        RunTransmitterCommand(
            nullptr, [&] { return entryWindowOpen; }, [&] { ++clientManagement; });
        EXPECT_EQ(1, hook.calls());
        // Client management opens once when no entry window is open, and never when one is.
        EXPECT_EQ(entryWindowOpen ? 0 : 1, clientManagement) << entryWindowOpen;
    }
}

TEST_F(TransmitterTest, Form4419CommandExplainsAndOpensTheEditorOnTheTcc)
{
    ScriptedPrompter prompter;
    // The explanation prompt, with its caption, comes before the editor opens.
    prompter.expect("Print Form 4419 \"Application for TCC\"",
                    "After clicking OK, the \"Transmitter / Submitter Information\" dialog will\r\n"
                    "be displayed. From this dialog, click on the printer icon displayed after\r\n"
                    "the \"Transmitter Control Code (TCC)\" in order to print form 4419.",
                    {IDOK}, IDOK);
    ScopedDialogHook hook("TfmTransmitterInformation", [](QDialog& dialog) {
        auto& editor = static_cast<TfmTransmitterInformation&>(dialog);
        // The editor opens with focus on TCC and its labels shown.
        EXPECT_TRUE(editor.tccLabelsShown());
        EXPECT_EQ(editor.edit("TCC"), editor.focusWidget());
        return int(QDialog::Rejected);
    });
    int clientManagement = 0;
    RunForm4419Command(
        nullptr, [] { return false; }, [&] { ++clientManagement; });
    EXPECT_EQ(1, hook.calls());
    EXPECT_EQ(1, clientManagement);
}

} // namespace
