/*
 * These tests open tax-form windows through the fixture's open() and check the side effects.
 * Opening creates the return tables, titles and centres the window, and binds the tool bar.
 * Per-form password prompts, the cache of accepted passwords, the W-2c double password, types
 * without a window yet, and closing the last window are covered too. PasswordAnswers hooks the
 * password dialog and answers from a queue. ScriptedPrompter lists each expected message box
 * before the call that should raise it.
 */
#include "TaxFormFixture.h"

#include "common/DialogRunner.h"
#include "common/WarningLogDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Answers the per-form password prompts in turn and records their captions.
class PasswordAnswers
{
public:
    // An empty answer cancels the prompt.
    explicit PasswordAnswers(QStringList answers)
        : m_answers(std::move(answers)), m_hook("TfmGetPasswordDlg", [this](QDialog& dialog) {
              // The caption is recorded before deciding the answer, so cancelled prompts are
              // counted too. Once the queue runs out, every further prompt is cancelled.
              captions << dialog.windowTitle();
              if (m_answers.isEmpty())
                  return int(QDialog::Rejected);
              const QString answer = m_answers.takeFirst();
              if (answer.isEmpty())
                  return int(QDialog::Rejected);
              // Writes the answer into the dialog's line edit named "Password" and reports the
              // dialog as accepted.
              dialog.findChild<QLineEdit*>("Password")->setText(answer);
              return int(QDialog::Accepted);
          })
    {
    }
    QStringList captions;

private:
    QStringList m_answers;
    // Members initialise in declaration order, so m_answers is filled before the hook whose lambda
    // reads it is installed.
    ScopedDialogHook m_hook;
};

class FormOpenersTest : public TaxFormTest
{
};

// With no current client the call still reports success, but opens no window and makes no table.
TEST_F(FormOpenersTest, NoActiveClientOpensNothing)
{
    ctx().CurrentClientId.clear();
    ScriptedPrompter prompts;
    EXPECT_TRUE(open(ftMISC));
    EXPECT_TRUE(main->taxFormWindows().isEmpty());
    EXPECT_FALSE(dm->CurrentYear().tableExists("T00A"));
}

// An id not in the client register gives an error prompt, and open returns false.
TEST_F(FormOpenersTest, ClientMissingFromTheRegister)
{
    ctx().CurrentClientId = QStringLiteral("999");
    ScriptedPrompter prompts;
    prompts.expect("Error", "Unexpected error locating client 999\r\nPlease try again.", {IDOK},
                   IDOK);
    EXPECT_FALSE(open(ftMISC));
    EXPECT_TRUE(main->taxFormWindows().isEmpty());
}

TEST_F(FormOpenersTest, TablesAreMadeAndTheWindowOpensCentred)
{
    ASSERT_FALSE(dm->CurrentYear().tableExists("T00A"));
    ScriptedPrompter prompts;
    // The first open shows the one-time notice and creates both the T00A table and the client's
    // table, named by table code plus client id ("T00A1001").
    prompts.expectContaining("IMPORTANT - PLEASE READ", notice("1099-MISC", "1001"), IDOK);
    ASSERT_TRUE(open(ftMISC));
    EXPECT_TRUE(dm->CurrentYear().tableExists("T00A"));
    EXPECT_TRUE(dm->CurrentYear().tableExists("T00A1001"));

    ASSERT_EQ(1, main->taxFormWindows().size());
    TReturnEntryWindow* window = misc();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(0, window->property("Tag").toInt());
    EXPECT_EQ(QStringLiteral("1099-MISC - 1001"), window->windowTitle());
    EXPECT_EQ(QStringLiteral("1001"), window->clientId());
    EXPECT_EQ(QStringLiteral("T00A1001"), window->txForm().tableName());
    EXPECT_EQ(QStringLiteral("1099-MISC - 1001 Warning Log"), window->warningLog()->windowTitle());
    EXPECT_FALSE(window->isActive(TTaxChild::Activity::Creating));
    // Activated as it opened: the tool bar runs its commands.
    EXPECT_EQ(window, TTaxChild::BoundWindow());
    EXPECT_TRUE(main->recordButton(TqyMain::sbNewRecipient)->isEnabled());
    EXPECT_EQ(QStringLiteral("QY2010_1001_"), ClientFilePrefix);
    EXPECT_TRUE(PrintMailCustomerKey.isEmpty());

    QMdiSubWindow* sub = main->taxFormWindows().first();
    const QSize area = main->mdiArea()->viewport()->size();
    // The window is centred across the MDI viewport when narrower than it: with a width of 1000
    // and a window of 600, x is 200. Otherwise it sits at 0.
    if (sub->width() < area.width())
        EXPECT_EQ((area.width() - sub->width()) / 2, sub->x());
    else
        EXPECT_EQ(0, sub->x());
}

TEST_F(FormOpenersTest, OpeningAgainShowsTheSameWindowWithoutAPrompt)
{
    setPassword("1001", "PasswordA", "Secret");
    addMiscReturns(1);
    PasswordAnswers answers({"Secret"});
    ScriptedPrompter prompts;
    ASSERT_TRUE(open(ftMISC));
    TTaxChild* first = TTaxChild::Instance(ftMISC);
    ASSERT_NE(nullptr, first);
    // A second open reuses the existing instance and does not prompt again; captions stays at one
    // entry.
    ASSERT_TRUE(open(ftMISC));
    EXPECT_EQ(first, TTaxChild::Instance(ftMISC));
    EXPECT_EQ(1, main->taxFormWindows().size());
    EXPECT_EQ(QStringList{"Client 1001: 1099-MISC"}, answers.captions);
    EXPECT_TRUE(first->passwordProtected());
}

// The password is compared after trimming blanks but is case-sensitive. A cancelled prompt fails
// the open without an error box.
TEST_F(FormOpenersTest, PasswordChecks)
{
    struct Case
    {
        const char* name;
        const char* typed; // empty: the prompt is cancelled
        bool opens;
        const char* error;
    };
    const Case cases[] = {
        {"right password", "Secret", true, nullptr},
        {"blanks around it", "  Secret ", true, nullptr},
        {"letter case counts", "secret", false, "Access denied!"},
        {"cancelled", "", false, nullptr},
    };
    setPassword("1001", "PasswordA", "Secret");
    addMiscReturns(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so each case is prompted exactly once; closeAll removes the window the
        // case may have opened.
        ctx().acceptedPasswords.clear();
        PasswordAnswers answers({QString::fromLatin1(c.typed)});
        {
            ScriptedPrompter prompts;
            if (c.error)
                prompts.expect("Error", c.error, {IDOK}, IDOK);
            EXPECT_EQ(c.opens, open(ftMISC));
        }
        EXPECT_EQ(QStringList{"Client 1001: 1099-MISC"}, answers.captions);
        EXPECT_EQ(c.opens, TTaxChild::Instance(ftMISC) != nullptr);
        EXPECT_EQ(c.opens, ctx().acceptedPasswords.accepted("1001", ftMISC));
        closeAll();
    }
}

TEST_F(FormOpenersTest, AcceptedPasswordsAreKeptPerClientAndForm)
{
    setPassword("1001", "PasswordA", "Secret");
    setPassword("1001", "Password1", "Secret");
    addMiscReturns(1);
    // Gives 1099-DIV a real entry window so its open can succeed.
    SetEntryWindowFactory(ftDIV,
                          [](const TFormDescriptor& d) { return new TReturnEntryWindow(d); });
    {
        PasswordAnswers answers({"Secret"});
        ScriptedPrompter prompts;
        ASSERT_TRUE(open(ftMISC));
        closeAll();
        // Asked once while the cache lasts.
        ASSERT_TRUE(open(ftMISC));
        EXPECT_EQ(1, answers.captions.size());
    }
    {
        // The same password text on another form is asked for again.
        PasswordAnswers answers({"Secret"});
        ScriptedPrompter prompts;
        prompts.expectContaining("IMPORTANT - PLEASE READ", "1099-DIV", IDOK);
        ASSERT_TRUE(open(ftDIV));
        EXPECT_EQ(QStringList{"Client 1001: 1099-DIV"}, answers.captions);
    }
    closeAll();
    // The timer empties the cache once no tax-form window is open.
    main->UpdateShellState();
    PasswordAnswers answers({"Secret"});
    ScriptedPrompter prompts;
    ASSERT_TRUE(open(ftMISC));
    EXPECT_EQ(1, answers.captions.size());
}

TEST_F(FormOpenersTest, ThePasswordOfTheDatabaseIsNeverAskedFor)
{
    // A form password equal to the database password is accepted without a prompt. An empty answer
    // queue would otherwise cancel it.
    setPassword("1001", "PasswordA", ctx().prefs.DatabasePassword);
    addMiscReturns(1);
    PasswordAnswers answers({});
    ScriptedPrompter prompts;
    ASSERT_TRUE(open(ftMISC));
    EXPECT_TRUE(answers.captions.isEmpty());
    EXPECT_NE(nullptr, TTaxChild::Instance(ftMISC));
}

TEST_F(FormOpenersTest, W2cAsksItsOwnPasswordThenTheW2Password)
{
    SetEntryWindowFactory(ftW2C,
                          [](const TFormDescriptor& d) { return new TReturnEntryWindow(d); });
    setPassword("1001", "PasswordW2C", "Corr");
    setPassword("1001", "PasswordW2", "Wage");
    {
        PasswordAnswers answers({"Corr", ""});
        ScriptedPrompter prompts;
        // The W-2c prompt is answered and the W-2 prompt cancelled, so no window opens even though
        // the first password was right.
        EXPECT_FALSE(open(ftW2C));
        EXPECT_EQ((QStringList{"Client 1001: W-2C", "Client 1001: W-2"}), answers.captions);
        EXPECT_EQ(nullptr, TTaxChild::Instance(ftW2C));
    }
    // Cleared so both passwords are asked again, rather than answered from the cache of the first
    // attempt.
    ctx().acceptedPasswords.clear();
    PasswordAnswers answers({"Corr", "Wage"});
    ScriptedPrompter prompts; // a W-2c window shows no first-use notice
    ASSERT_TRUE(open(ftW2C));
    EXPECT_EQ(2, answers.captions.size());
    TTaxChild* window = TTaxChild::Instance(ftW2C);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(QStringLiteral("W2C - 1001"), window->windowTitle());
    EXPECT_TRUE(dm->CurrentYear().tableExists("TW2C1001"));
}

TEST_F(FormOpenersTest, ATypeWhoseWindowHasNotLandedSaysSo)
{
    // Any information return whose descriptor does not place its boxes yet.
    const TFormDescriptor* waiting = nullptr;
    // Finds the first return type whose descriptor has no boxes; the test is skipped when every
    // type has them.
    for (int type = 0; type < ReturnTypeCount && !waiting; ++type)
        if (FormDescriptorOf(type) && !FormDescriptorOf(type)->hasBoxes())
            waiting = FormDescriptorOf(type);
    if (!waiting)
        GTEST_SKIP() << "every window has landed";
    ScriptedPrompter prompts;
    prompts.expect("Information",
                   QStringLiteral("The %1 window is not available yet.").arg(waiting->typeName()),
                   {IDOK}, IDOK);
    // Such a type reports success, shows the notice, and creates no client table.
    EXPECT_TRUE(open(waiting->formType));
    EXPECT_TRUE(main->taxFormWindows().isEmpty());
    EXPECT_FALSE(dm->CurrentYear().tableExists(waiting->tableCode + "1001"));
}

TEST_F(FormOpenersTest, ClosingTheLastWindowBringsClientManagementBack)
{
    addMiscReturns(1);
    ScriptedPrompter prompts;
    ASSERT_TRUE(open(ftMISC));
    EXPECT_EQ(0, clientManagementShown);
    main->taxFormWindows().first()->close();
    // Closing completes only after pending events run, which is when Client Management is shown
    // and the return count pane cleared.
    QCoreApplication::processEvents();
    EXPECT_EQ(1, clientManagementShown);
    EXPECT_EQ(nullptr, TTaxChild::Instance(ftMISC));
    EXPECT_TRUE(main->pane("pnReturnCount")->text().isEmpty());
}

} // namespace
