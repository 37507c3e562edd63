/*
 * Tests the two password dialogs without showing them: a scoped dialog hook receives the live
 * dialog, types into its line edits by object name, may click OK, and returns a result code in
 * place of the user. Every hook returns Rejected, so runDialog reports Accepted only when the OK
 * click itself closed the dialog. The prompt is checked for when OK is enabled, trimming, caption
 * restore and the hash check done by RequirePassword. The new-password dialog is checked for
 * matching entries, the hash it hands back and its Caps Lock balloon, with the shell and the Caps
 * Lock notice replaced by recorders for each case.
 */
#include "common/DialogRunner.h"
#include "core/AppContext.h"
#include "core/Exceptions.h"
#include "datastore/PasswordHash.h"
#include "datastore/ui/PasswordPromptDialog.h"
#include "datastore/ui/SetPasswordDialog.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Searches all descendants for a line edit with this object name; the dialogs name theirs Password
// and Verify.
QLineEdit* edit(QDialog& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPushButton* okButton(QDialog& dialog)
{
    // Both dialogs give their confirm button this object name, so one helper serves both.
    return dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"));
}

// Registers itself as the context's shell for its lifetime and removes itself on destruction. Each
// balloon is kept as title and text joined by a bar, so an empty title and text give "|" and a
// case compares all balloons as one list.
class BalloonRecorder : public ShellServices
{
public:
    BalloonRecorder() { ctx().setShell(this); }
    ~BalloonRecorder() override { ctx().setShell(nullptr); }
    void showBalloon(const QString& title, const QString& text) override
    {
        balloons << title + QLatin1Char('|') + text;
    }
    QStringList balloons;
};

class PasswordDialogs : public QyTest
{
protected:
    // Resets the Caps Lock notice after each test, because a case installs callbacks that capture
    // its own locals.
    ~PasswordDialogs() override { setCapsLockNotice({}); }
};

// --- the prompt for an existing password

TEST_F(PasswordDialogs, PromptEnablesOkOnlyForANonBlankEntry)
{
    struct Case
    {
        const char* typed;
        bool okEnabled;
    };
    // OK needs a non-blank character: blanks alone keep it disabled, while " a " enables it.
    const Case cases[] = {{"", false}, {"   ", false}, {" a ", true}, {"secret", true}};
    for (const Case& c : cases) {
        TfmGetPasswordDlg dialog;
        // The hook lives for one loop pass, so each case runs its own fresh dialog.
        ScopedDialogHook hook("TfmGetPasswordDlg", [&](QDialog& d) {
            edit(d, "Password")->setText(QString::fromLatin1(c.typed));
            EXPECT_EQ(c.okEnabled, okButton(d)->isEnabled()) << '"' << c.typed << '"';
            okButton(d)->click(); // does nothing while disabled
            return int(QDialog::Rejected);
        });
        // The hook returns Rejected, so Accepted here means the click went through; this checks
        // the enabled state a second time, through the result.
        EXPECT_EQ(c.okEnabled ? QDialog::Accepted : QDialog::Rejected, runDialog(dialog));
    }
}

TEST_F(PasswordDialogs, PromptStartsEmptyWithABeepAndHandsBackTheTrimmedEntry)
{
    SoundRecorder sounds;
    std::optional<QString> entry;
    ScopedDialogHook hook("TfmGetPasswordDlg", [](QDialog& d) {
        EXPECT_TRUE(edit(d, "Password")->text().isEmpty());
        EXPECT_FALSE(okButton(d)->isEnabled());
        // The prompt accepts at most 32 characters and echoes them masked.
        EXPECT_EQ(32, edit(d, "Password")->maxLength());
        EXPECT_EQ(QLineEdit::Password, edit(d, "Password")->echoMode());
        edit(d, "Password")->setText("  open sesame  ");
        okButton(d)->click();
        return int(QDialog::Rejected);
    });
    // The OK click is honoured, so a value comes back, with the two leading and two trailing
    // blanks removed.
    entry = AskPassword();
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(QStringLiteral("open sesame"), *entry);
    // Exactly one default sound, played when the prompt opens.
    EXPECT_EQ(QList<Sound::Kind>{Sound::Kind::Default}, sounds.played);
}

TEST_F(PasswordDialogs, PromptCaptionsReturnToTheDesignTextsOnClose)
{
    TfmGetPasswordDlg dialog;
    // Looked up before the run and captured by reference, so the same group box is checked inside
    // the hook and after the close.
    auto* group = dialog.findChild<QGroupBox*>("GroupBox1");
    ScopedDialogHook hook("TfmGetPasswordDlg", [&](QDialog& d) {
        EXPECT_EQ(QStringLiteral("1099-MISC: Clear Password"), d.windowTitle());
        EXPECT_EQ(QStringLiteral(" (C1) Password required "), group->title());
        return int(QDialog::Rejected);
    });
    dialog.SetCaption("1099-MISC: Clear Password");
    dialog.SetPrompt(" (C1) Password required ");
    // Captions set before the run are shown only while the dialog is open; after the close the
    // title reads "Security" and the group box " Password required " again.
    runDialog(dialog);
    EXPECT_EQ(QStringLiteral("Security"), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral(" Password required "), group->title());
}

TEST_F(PasswordDialogs, RequirePasswordChecksTheEntryAgainstTheStoredHash)
{
    // One real hash of "Tiger", shared by every case that has a password stored.
    const QString stored = PasswordHash::hash("Tiger", 1000);
    enum class Outcome { Passes, SilentAbort, AccessDenied };
    struct Case
    {
        const char* name;
        QString stored;
        const char* typed; // nullptr: Cancel
        Outcome outcome;
        int prompts;
    };
    // Entries are trimmed, so " Tiger " passes, but letter case counts. An empty stored value
    // passes without prompting at all, and a stored value that is no hash fails like a wrong
    // password, after the prompt.
    const Case cases[] = {
        {"right password", stored, "Tiger", Outcome::Passes, 1},
        {"right password with blanks", stored, " Tiger ", Outcome::Passes, 1},
        {"wrong letter case", stored, "tiger", Outcome::AccessDenied, 1},
        {"cancel", stored, nullptr, Outcome::SilentAbort, 1},
        {"no password set", "", nullptr, Outcome::Passes, 0},
        {"unreadable stored value", "Tiger", "Tiger", Outcome::AccessDenied, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompts;
        // The scripted prompter expects one "Access denied!" error box answered with OK; every
        // other outcome must show no box, as the count at the end of the loop checks.
        if (c.outcome == Outcome::AccessDenied)
            prompts.expect("Error", "Access denied!", {IDOK}, IDOK);
        ScopedDialogHook hook("TfmGetPasswordDlg", [&](QDialog& d) {
            EXPECT_EQ(QStringLiteral("Client C1: 1099-MISC"), d.windowTitle());
            if (!c.typed)
                return int(QDialog::Rejected);
            edit(d, "Password")->setText(QString::fromLatin1(c.typed));
            okButton(d)->click();
            return int(QDialog::Rejected);
        });
        // Both failing outcomes throw EAbort; only the access-denied one shows the error box
        // first.
        const auto ask = [&] { RequirePassword(c.stored, "Client C1: 1099-MISC"); };
        if (c.outcome == Outcome::Passes)
            EXPECT_NO_THROW(ask());
        else
            EXPECT_THROW(ask(), EAbort);
        // The dialog runs once per call, even after a wrong entry, and not at all when nothing is
        // stored.
        EXPECT_EQ(c.prompts, hook.calls());
        EXPECT_EQ(c.outcome == Outcome::AccessDenied ? 1 : 0, prompts.shown.size());
    }
}

// --- the entry of a new password

TEST_F(PasswordDialogs, NewPasswordNeedsTwoEqualEntries)
{
    struct Case
    {
        const char* password;
        const char* verify;
        bool okEnabled;
    };
    // Unlike the prompt, the two entries are compared exactly as typed, with no trimming and with
    // letter case. Blanks alone still count as no password.
    const Case cases[] = {
        {"abc", "abc", true},   {"abc", "ABC", false}, // letter case counts
        {"abc ", "abc", false},                        // blanks count
        {"   ", "   ", false},                         // blanks only are no password
        {"", "", false},        {"abc", "", false},
    };
    for (const Case& c : cases) {
        TfmPasswordDlg dialog;
        ScopedDialogHook hook("TfmPasswordDlg", [&](QDialog& d) {
            edit(d, "Password")->setText(QString::fromLatin1(c.password));
            edit(d, "Verify")->setText(QString::fromLatin1(c.verify));
            EXPECT_EQ(c.okEnabled, okButton(d)->isEnabled())
                << '"' << c.password << "\" / \"" << c.verify << '"';
            okButton(d)->click();
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(c.okEnabled ? QDialog::Accepted : QDialog::Rejected, runDialog(dialog));
        if (c.okEnabled) {
            // On acceptance, password() returns the entry as typed.
            EXPECT_EQ(QString::fromLatin1(c.password), dialog.password());
        }
    }
}

TEST_F(PasswordDialogs, ChangingThePasswordAfterAMatchWaitsForVerifyAgain)
{
    TfmPasswordDlg dialog;
    ScopedDialogHook hook("TfmPasswordDlg", [](QDialog& d) {
        // New passwords are limited to 15 characters in both edits.
        EXPECT_EQ(15, edit(d, "Password")->maxLength());
        EXPECT_EQ(15, edit(d, "Verify")->maxLength());
        edit(d, "Password")->setText("pass");
        edit(d, "Verify")->setText("pass");
        EXPECT_TRUE(okButton(d)->isEnabled());
        // Any change to Password breaks the match and disables OK.
        edit(d, "Password")->setText("pass2");
        EXPECT_FALSE(okButton(d)->isEnabled());
        // Typed back to the matching text, Password alone still does not enable OK.
        edit(d, "Password")->setText("pass");
        EXPECT_FALSE(okButton(d)->isEnabled());
        // Verify is first set to a different text, so that setting it back to "pass" is a real
        // change to the edit; that change brings the match back and enables OK.
        edit(d, "Verify")->setText("pas");
        edit(d, "Verify")->setText("pass");
        EXPECT_TRUE(okButton(d)->isEnabled());
        return int(QDialog::Rejected);
    });
    runDialog(dialog);
}

TEST_F(PasswordDialogs, NewPasswordComesBackAsAHash)
{
    struct Case
    {
        const char* name;
        bool accept;
    };
    for (const Case& c : {Case{"OK", true}, Case{"Cancel", false}}) {
        SoundRecorder sounds;
        ScopedDialogHook hook("TfmPasswordDlg", [&](QDialog& d) {
            // The caption passed to AskNewPasswordHash becomes the window title.
            EXPECT_EQ(QStringLiteral("Enter Delete Password"), d.windowTitle());
            edit(d, "Password")->setText("Lion King");
            edit(d, "Verify")->setText("Lion King");
            if (c.accept)
                okButton(d)->click();
            return int(QDialog::Rejected);
        });
        // Cancel gives no value. OK gives the hash of the entry, never the entry itself.
        const std::optional<QString> stored = AskNewPasswordHash("Enter Delete Password");
        // The default sound plays once whether the dialog is accepted or cancelled.
        EXPECT_EQ(QList<Sound::Kind>{Sound::Kind::Default}, sounds.played) << c.name;
        ASSERT_EQ(c.accept, stored.has_value()) << c.name;
        if (stored) {
            // The result must be a well-formed hash that verifies against the typed text.
            EXPECT_TRUE(PasswordHash::isWellFormed(*stored));
            EXPECT_TRUE(PasswordHash::verify("Lion King", *stored));
        }
    }
}

TEST_F(PasswordDialogs, CapsLockNoticeWhileTheNewPasswordDialogIsOpen)
{
    struct Case
    {
        const char* name;
        bool capsLock;
        QStringList balloons;
        QList<bool> flags;
    };
    // With Caps Lock on, the dialog shows a warning balloon and reports true, then on close shows
    // an empty balloon and reports false. With it off, only the closing empty balloon and the
    // false report occur.
    const Case cases[] = {
        {"Caps Lock on",
         true,
         {"Caps Lock is ON|Passwords are case sensitive", "|"},
         {true, false}},
        // The close withdraws the notice whether or not one was shown.
        {"Caps Lock off", false, {"|"}, {false}},
    };
    for (const Case& c : cases) {
        BalloonRecorder shell;
        QList<bool> flags;
        // The notice is a pair: a probe for the Caps Lock state and a callback told whether the
        // warning is shown, recorded here in order.
        setCapsLockNotice({[&] { return c.capsLock; }, [&](bool shown) { flags << shown; }});
        // The hook closes the dialog at once, so only the opening and closing behaviour is
        // recorded.
        ScopedDialogHook hook("TfmPasswordDlg", [](QDialog&) { return int(QDialog::Rejected); });
        TfmPasswordDlg dialog;
        runDialog(dialog);
        EXPECT_EQ(c.balloons, shell.balloons) << c.name;
        EXPECT_EQ(c.flags, flags) << c.name;
    }
}

} // namespace
