/*
 * Drives the message-box and confirmation helpers through a scripted prompter that checks each
 * box's caption, text and buttons in order and returns a set answer. A recorder captures the
 * sounds played. The error helpers tested here show their box and then throw EAbort. Confirmations
 * return a bool or the pressed button id, and some also beep. The file also checks the system
 * error text and lookup in the numbered string table.
 */
#include "core/UserError.h"
#include "core/Exceptions.h"
#include "core/StringTable.h"
#include "platform/LastError.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

namespace {

TEST(UserError, ShowErrorAppendsFullStopAndAborts)
{
    struct Case
    {
        const char* text;
        const char* shown;
    };
    // A full stop is added unless the text already ends with a period or an exclamation mark. A
    // question mark still gets one, and empty text shows just ".".
    const Case cases[] = {
        {"", "."},
        {"Name required", "Name required."},
        {"Access denied!", "Access denied!"},
        {"Done.", "Done."},
        {"Why?", "Why?."},
    };
    for (const auto& c : cases) {
        // The prompter and recorder are made fresh for each case, so each case sees only its own
        // box and sound.
        ScriptedPrompter prompts;
        SoundRecorder sounds;
        prompts.expect("Error", QString::fromLatin1(c.shown), {IDOK}, IDOK);
        EXPECT_THROW(ShowError(QString::fromLatin1(c.text)), EAbort) << c.text;
        EXPECT_EQ(QList<Sound::Kind>{Sound::Kind::Error}, sounds.played);
    }
}

TEST(UserError, VariantsFormatTheirTexts)
{
    ScriptedPrompter prompts;
    // Expectations are consumed in call order. ShowErrorRes shows table string 505, and
    // ShowErrorFmtRes formats string 144 with its argument and adds the full stop. ShowErrorFmt
    // fills in a %d.
    prompts.expect("Error", "Access denied!", {IDOK}, IDOK)
        .expect("Error", "Total Records = 12.", {IDOK}, IDOK)
        .expect("Error", "Client 7 is locked!", {IDOK}, IDOK);
    EXPECT_THROW(ShowErrorRes(505), EAbort);
    EXPECT_THROW(ShowErrorFmtRes(144, {12}), EAbort);
    EXPECT_THROW(ShowErrorFmt("Client %d is locked!", {7}), EAbort);
}

TEST(UserError, Confirmations)
{
    ScriptedPrompter prompts;
    SoundRecorder sounds;
    // Nine boxes are scripted for ten calls because ConfirmDelete with false returns true without
    // asking. ConfirmVerifyFile shows the path upper-cased, ConfirmPostDuplicateTIN also offers
    // Abort, and ConfirmAddDuplicate uses the Information caption.
    prompts.expect("Confirm", "Okay to delete\r\nJohn Smith?", {IDYES, IDNO}, IDYES)
        .expect("Confirm", "Taxpayer ID \"123\" is already on file!\r\n\r\nOkay to post?",
                {IDYES, IDNO, IDABORT}, IDABORT)
        .expect("Confirm",
                "You are requesting to verify file\r\n\r\nC:\\DATA\\IRSTAX\r\n\r\nOkay to proceed?",
                {IDYES, IDNO}, IDNO)
        .expect("Information",
                "Recipient \"X\" is already on file!\r\n\r\nDo you want to add another?",
                {IDYES, IDNO}, IDNO)
        .expect("Confirm", "Okay to exit QY2010?", {IDYES, IDNO}, IDYES)
        .expect("Confirm", "Client A has been recorded.\r\nDo you want to add another?",
                {IDYES, IDNO}, IDNO)
        .expect("Confirm", "Import\r\nhas not finished!\r\n\r\nDo you want to abort?",
                {IDYES, IDNO}, IDNO)
        .expect("Confirm", "Operator interrupt acknowledged!\r\n\r\nOkay to abort?", {IDYES, IDNO},
                IDYES)
        .expect("Confirm", "Drop it?", {IDYES, IDNO}, IDNO);
    EXPECT_TRUE(ConfirmDelete("John Smith", true));
    EXPECT_TRUE(ConfirmDelete("unasked", false));
    EXPECT_EQ(IDABORT, ConfirmPostDuplicateTIN("123"));
    EXPECT_EQ(IDNO, ConfirmVerifyFile("c:\\data\\irstax"));
    EXPECT_FALSE(ConfirmAddDuplicate("Recipient", "X"));
    EXPECT_TRUE(ConfirmExit("QY2010"));
    EXPECT_FALSE(ConfirmAddAnother("Client A"));
    EXPECT_EQ(IDNO, ConfirmAbortUnfinished("Import"));
    EXPECT_TRUE(ConfirmOperatorAbort());
    EXPECT_FALSE(ConfirmQuestion("Drop it"));
    // Beeps: delete (asked), duplicate TIN, add duplicate, operator abort, question.
    EXPECT_EQ(5, sounds.played.size());
}

TEST(UserError, FixedWordings)
{
    ScriptedPrompter prompts;
    // Each fixed wording wraps the argument in blank lines and a closing question.
    prompts.expect("Confirm", "Changes have been made!\r\nOkay to cancel?", {}, IDYES)
        .expect("Confirm", "Okay to cancel this process?", {}, IDYES)
        .expect("Confirm",
                "You are requesting to DELETE all of the selected client's returns!\r\n\r\nAre you "
                "sure?",
                {}, IDNO)
        .expect("Confirm", "3 lines\r\n\r\nOkay to import?", {}, IDYES)
        .expect("Confirm", "Go\r\n\r\nOkay to proceed?", {}, IDYES)
        .expect("Confirm", "Back\r\n\r\nOkay to restore?", {}, IDNO);
    EXPECT_TRUE(ConfirmCancelChanges());
    EXPECT_TRUE(ConfirmCancelProcess());
    EXPECT_FALSE(ConfirmDeleteAllReturns());
    EXPECT_EQ(IDYES, ConfirmImport("3 lines"));
    EXPECT_TRUE(ConfirmProceed("Go"));
    EXPECT_FALSE(ConfirmRestore("Back"));
}

TEST(UserError, MessageBoxIndexes)
{
    ScriptedPrompter prompts;
    prompts.expect("Caption", "Topmost", {IDYES, IDNO}, IDYES)
        .expect("Access denied!", "Import failed!", {IDRETRY, IDCANCEL}, IDRETRY)
        .expect("Import failed!", "Total Records = 3", {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE);
    // The numeric arguments select the button set, default button and icon. Here they yield Yes/No
    // with Yes as default, an exclamation icon and a topmost box.
    EXPECT_EQ(IDYES, MessageBoxTopmost("Topmost", "Caption", 4, 0, 3));
    const Prompt& topmost = prompts.shown.at(0);
    EXPECT_TRUE(topmost.topmost);
    EXPECT_EQ(PromptIcon::Exclamation, topmost.icon);
    EXPECT_EQ(IDYES, topmost.defaultButton);

    // Text 502 and caption 505 come from the string table. Retry/Cancel is shown with Cancel as
    // default, yet the scripted answer Retry is what is returned.
    EXPECT_EQ(IDRETRY, MessageBoxRes(502, 505, 3, 2, 2));
    EXPECT_EQ(IDCANCEL, prompts.shown.at(1).defaultButton);
    EXPECT_EQ(PromptIcon::Information, prompts.shown.at(1).icon);
    EXPECT_FALSE(prompts.shown.at(1).topmost);

    // The formatted text comes from string 144 with 3 filled in, so the Abort/Retry/Ignore box
    // reads "Total Records = 3".
    EXPECT_EQ(IDIGNORE, MessageBoxFmtRes(144, 502, 0, 3, 0, {3}, {}));
    EXPECT_EQ(IDIGNORE, prompts.shown.at(2).defaultButton);

    // Indexes outside their range throw std::invalid_argument instead of showing a box.
    EXPECT_THROW(MessageBoxTopmost("x", "y", 6, 0, 0), std::invalid_argument);
    EXPECT_THROW(MessageBoxTopmost("x", "y", 0, 5, 0), std::invalid_argument);
    EXPECT_THROW(MessageBoxTopmost("x", "y", 0, 0, -1), std::invalid_argument);
}

TEST(UserError, ShowInfoAtPlacesTheBox)
{
    ScriptedPrompter prompts;
    prompts.expect("Information", "Saved", {IDOK}, IDOK)
        .expect("Information", "Centred", {IDOK}, IDOK);
    ShowInfoAt("Saved", 10, 20);
    ShowInfoAt("Centred", -1, -1);
    // The given position is passed through to the box, and -1, -1 is passed as it is.
    EXPECT_EQ(QPoint(10, 20), prompts.shown.at(0).position);
    EXPECT_EQ(QPoint(-1, -1), prompts.shown.at(1).position);
}

TEST(UserError, SystemErrorText)
{
    LastError::set(5, QStringLiteral("Access is denied."));
    // The text is "(Error n)" followed by the stored message.
    EXPECT_EQ(QStringLiteral("(Error 5) Access is denied."), SystemErrorText());
    // Error 87 with no stored message gets its standard wording followed by a long
    // printer-spooling hint.
    LastError::set(LastError::InvalidParameter, QString());
    const QString text = SystemErrorText();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("(Error 87) The parameter is incorrect.\r\nYour printer")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("has been spooled.\r\n\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("direct.  Check the \"Spool Settings...\" on")));
    LastError::set(1, QString(300, QLatin1Char('x')));
    // A 300-character message is cut to 200 characters after the prefix.
    EXPECT_EQ(QStringLiteral("(Error 1) ").size() + 200, SystemErrorText().size());
    // Clearing the last error keeps the set value from reaching later tests.
    LastError::clear();
}

TEST(StringTable, LooksUpByNumber)
{
    EXPECT_EQ(QStringLiteral("QUILLARY - Tax Form Preparation for 2010"), LoadStr(100));
    EXPECT_EQ(QStringLiteral("Access denied!"), LoadStr(505));
    EXPECT_EQ(QStringLiteral("MM/DD/YY"), LoadStr(121));
    // An unknown string number gives an empty string rather than an error.
    EXPECT_EQ(QString(), LoadStr(99999));
}

} // namespace
