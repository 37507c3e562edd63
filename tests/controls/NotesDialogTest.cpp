/*
 * Tests TMemoDialog, which opens a TMemodg notes window on a text field of a data set and keeps
 * the memo's font size and bold flag in the registry. Each test gets a record whose Notes field
 * holds a sentence, with help context 137 and a registry key set on the dialog. run() hooks the
 * showing of the TMemodg, activates it and lets the test drive it, and execute() returns true
 * after OK and false after a cancel or close. ScriptedPrompter answers confirmations in their
 * scripted order, and SoundRecorder counts the sounds played.
 */
#include "controls/NotesDialog.h"
#include "common/DialogRunner.h"
#include "controls/NotesEditorDialog.h"
#include "platform/Registry.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// The confirmation asked when cancelling after changes; the \r\n is part of the expected text.
const QString cancelText = QStringLiteral("Changes have been made!\r\nOkay to cancel?");

class MemoDialogTest : public QyTest
{
protected:
    MemoDialogTest()
    {
        record.setFieldText(QStringLiteral("Notes"), QStringLiteral("Call before March 1."));
        dialog.setDataSet(&record);
        dialog.setNoteField(QStringLiteral("Notes"));
        dialog.setHelpContext(137);
        dialog.setRegIniFile(QStringLiteral("QUILLARY"));
    }

    // Runs the notes window, letting drive act on it.
    bool run(std::function<void(TMemodg&)> drive)
    {
        // drive is captured by reference, which holds because execute() returns before run() does.
        // In these tests execute()'s result follows the button pressed inside drive, not the
        // Rejected returned here.
        ScopedDialogHook hook(QStringLiteral("TMemodg"), [&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            drive(static_cast<TMemodg&>(d));
            return int(QDialog::Rejected);
        });
        return dialog.execute();
    }

    void storeFont(int size, bool bold)
    {
        Registry registry(QStringLiteral("QUILLARY"));
        registry.writeInteger(QStringLiteral("Memo"), QStringLiteral("FontSize"), size);
        registry.writeBool(QStringLiteral("Memo"), QStringLiteral("FontBold"), bold);
    }
    // The presence of FontSize is the test for whether a font was stored.
    bool fontStored() const
    {
        return Registry(QStringLiteral("QUILLARY"))
            .valueExists(QStringLiteral("Memo"), QStringLiteral("FontSize"));
    }
    int storedSize() const
    {
        // -1 stands for "nothing stored".
        return int(Registry(QStringLiteral("QUILLARY"))
                       .readInteger(QStringLiteral("Memo"), QStringLiteral("FontSize"), -1));
    }

    TMemoRecord record;
    TMemoDialog dialog;
};

TEST_F(MemoDialogTest, FontFromTheRegistry)
{
    struct Case
    {
        const char* name;
        int storedSize; // 0: nothing stored
        bool storedBold;
        int size;
        bool bold;
    };
    // A stored size of 9 is not among the offered sizes, so the default 8 is used instead. Bold is
    // read along with a listed size and shown in the button's tooltip.
    const Case cases[] = {
        {"nothing stored", 0, false, 8, false},
        {"size outside the list", 9, false, 8, false},
        {"listed size", 14, false, 14, false},
        {"largest size, bold", 24, true, 24, true},
    };
    for (const Case& c : cases) {
        // The same fixture runs every case, so the section is erased first.
        Registry(QStringLiteral("QUILLARY")).eraseKey(QStringLiteral("Memo"));
        if (c.storedSize)
            storeFont(c.storedSize, c.storedBold);
        run([&](TMemodg& w) {
            EXPECT_EQ(c.size, w.fontSize()) << c.name;
            EXPECT_EQ(QString::number(c.size), w.fontSizeBox()->currentText()) << c.name;
            EXPECT_EQ(c.size, w.memo()->font().pointSize()) << c.name;
            EXPECT_EQ(c.bold, w.memo()->font().bold()) << c.name;
            EXPECT_EQ(c.bold ? QStringLiteral("Turn BOLD off") : QStringLiteral("Turn BOLD on"),
                      w.boldButton()->toolTip())
                << c.name;
            w.okButton()->click();
        });
    }
}

TEST_F(MemoDialogTest, DefaultKeyWhenNoneGiven)
{
    // An empty key makes the dialog read the size from its default key and store it back there.
    dialog.setRegIniFile(QString());
    Registry(QStringLiteral("ZORVMEMODLG"))
        .writeInteger(QStringLiteral("Memo"), QStringLiteral("FontSize"), 18);
    EXPECT_TRUE(run([](TMemodg& w) {
        EXPECT_EQ(18, w.fontSize());
        w.fontSizeBox()->setCurrentText(QStringLiteral("10"));
        w.okButton()->click();
    }));
    EXPECT_EQ(10, Registry(QStringLiteral("ZORVMEMODLG"))
                      .readInteger(QStringLiteral("Memo"), QStringLiteral("FontSize"), 0));
}

TEST_F(MemoDialogTest, OkStoresAChangedFontOnly)
{
    // OK with the font unchanged stores nothing; only the second run, which changes size and bold,
    // writes them.
    EXPECT_TRUE(run([](TMemodg& w) { w.okButton()->click(); }));
    EXPECT_FALSE(fontStored());

    EXPECT_TRUE(run([](TMemodg& w) {
        w.fontSizeBox()->setCurrentText(QStringLiteral("12"));
        w.boldButton()->click();
        EXPECT_EQ(12, w.memo()->font().pointSize());
        EXPECT_TRUE(w.memo()->font().bold());
        EXPECT_EQ(QStringLiteral("Turn BOLD off"), w.boldButton()->toolTip());
        w.okButton()->click();
    }));
    EXPECT_EQ(12, storedSize());
    EXPECT_TRUE(Registry(QStringLiteral("QUILLARY"))
                    .readBool(QStringLiteral("Memo"), QStringLiteral("FontBold"), false));
}

TEST_F(MemoDialogTest, CancelAfterAFontChangeAsks)
{
    storeFont(10, false);
    ScriptedPrompter prompts;
    SoundRecorder sounds;
    prompts.expect("Confirm", cancelText, {IDYES, IDNO}, IDNO)
        .expect("Confirm", cancelText, {IDYES, IDNO}, IDYES);
    int sizeAfterCancel = 0;
    EXPECT_FALSE(run([&](TMemodg& w) {
        w.fontSizeBox()->setFocus();
        // The size box gets focus first, so the check that No moves focus to the memo means
        // something.
        w.fontSizeBox()->setCurrentText(QStringLiteral("18"));
        w.cancelButton()->click();
        // No keeps the window open with the memo focused.
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.memo()->hasFocus());
        // Escape asks again. Yes closes the window, the font returns to the stored 10, and nothing
        // new is stored. Each of the two prompts played a sound.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        sizeAfterCancel = w.memo()->font().pointSize();
    }));
    EXPECT_EQ(10, sizeAfterCancel);
    EXPECT_EQ(10, storedSize());
    EXPECT_EQ(2, sounds.played.size());
}

TEST_F(MemoDialogTest, CancelWithoutChangesClosesAtOnce)
{
    ScriptedPrompter prompts; // no prompt expected
    // Without changes, neither the Cancel button nor closing the window asks anything.
    EXPECT_FALSE(run([](TMemodg& w) { w.cancelButton()->click(); }));
    EXPECT_FALSE(run([](TMemodg& w) { w.close(); }));
}

TEST_F(MemoDialogTest, TypingEditsTheRecordAndOkHandsTheTextBack)
{
    EXPECT_TRUE(run([&](TMemodg& w) {
        EXPECT_FALSE(w.resetButton()->isEnabled());
        w.memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(w.memo(), QStringLiteral(" Ask for W-9."));
        // Typing puts the record in Edit and enables reset.
        EXPECT_EQ(TMemoDataSet::State::Edit, record.state());
        EXPECT_TRUE(w.changed());
        EXPECT_TRUE(w.resetButton()->isEnabled());
        EXPECT_EQ(QStringLiteral("Reset changes..."), w.resetButton()->toolTip());
        w.okButton()->click();
    }));
    EXPECT_EQ(QStringLiteral("Call before March 1. Ask for W-9."),
              record.fieldText(QStringLiteral("Notes")));
    // OK copies the memo into the field but does not post, so the record stays in Edit.
    EXPECT_EQ(TMemoDataSet::State::Edit, record.state()); // the caller posts
}

TEST_F(MemoDialogTest, CancelYesDropsTheTyping)
{
    struct Case
    {
        const char* name;
        TMemoDataSet::State stateAtShow;
        TMemoDataSet::State stateAfter;
    };
    // Yes on cancel restores the memo and field text. A record that was browsed when the window
    // opened goes back to Browse, while one already in Edit is left in Edit.
    const Case cases[] = {
        {"browsed record: its edit is cancelled", TMemoDataSet::State::Browse,
         TMemoDataSet::State::Browse},
        {"record already in edit: left to the caller", TMemoDataSet::State::Edit,
         TMemoDataSet::State::Edit},
    };
    for (const Case& c : cases) {
        TMemoRecord source(c.stateAtShow);
        source.setFieldText(QStringLiteral("Notes"), QStringLiteral("Original"));
        dialog.setDataSet(&source);
        ScriptedPrompter prompts;
        prompts.expect("Confirm", cancelText, {IDYES, IDNO}, IDYES);
        QString textAfter;
        EXPECT_FALSE(run([&](TMemodg& w) {
            QTest::keyClicks(w.memo(), QStringLiteral("New "));
            w.cancelButton()->click();
            textAfter = w.memo()->toPlainText();
        })) << c.name;
        EXPECT_EQ(QStringLiteral("Original"), textAfter) << c.name;
        EXPECT_EQ(QStringLiteral("Original"), source.fieldText(QStringLiteral("Notes"))) << c.name;
        EXPECT_EQ(c.stateAfter, source.state()) << c.name;
    }
}

TEST_F(MemoDialogTest, ResetRestoresTextAndFont)
{
    ScriptedPrompter prompts;
    SoundRecorder sounds;
    const QString question = QStringLiteral("Reset changes!\r\nAre you sure?");
    prompts.expect("Confirm", question, {IDYES, IDNO}, IDNO)
        .expect("Confirm", question, {IDYES, IDNO}, IDYES);
    EXPECT_TRUE(run([&](TMemodg& w) {
        QTest::keyClicks(w.memo(), QStringLiteral("Draft "));
        w.fontSizeBox()->setCurrentText(QStringLiteral("24"));
        w.boldButton()->click();
        // The first reset is answered No and keeps the typing. The second is answered Yes and
        // restores the text, size 8 and bold off, and disables reset again. OK then stores no font
        // because it matches the start.
        w.resetButton()->click();
        EXPECT_TRUE(w.memo()->toPlainText().startsWith(QStringLiteral("Draft ")));
        w.resetButton()->click();
        EXPECT_EQ(QStringLiteral("Call before March 1."), w.memo()->toPlainText());
        EXPECT_EQ(8, w.fontSize());
        EXPECT_FALSE(w.fontBold());
        EXPECT_FALSE(w.resetButton()->isEnabled());
        w.okButton()->click();
    }));
    EXPECT_EQ(2, sounds.played.size());
    EXPECT_FALSE(fontStored());
}

TEST_F(MemoDialogTest, CaptionHelpAndReadOnly)
{
    struct Case
    {
        const char* name;
        const char* caption;
        bool readOnly;
        int helpContext;
        const char* title;
    };
    const Case cases[] = {
        {"default caption", "", false, 137, "Notes"},
        {"own caption, read-only", "Transmitter Notes", true, 0, "Transmitter Notes (Read Only)"},
    };
    for (const Case& c : cases) {
        // An empty caption gives the title "Notes", and read-only adds " (Read Only)". The help
        // button is enabled only with a help context, and clicking it then shows one prompt naming
        // topic 137. ClickFocus keeps the button out of the tab order.
        dialog.setCaption(QString::fromUtf8(c.caption));
        dialog.setReadOnly(c.readOnly);
        dialog.setHelpContext(c.helpContext);
        ScriptedPrompter prompts;
        if (c.helpContext)
            prompts.expectContaining("What's this?", "(topic 137)", IDOK);
        run([&](TMemodg& w) {
            EXPECT_EQ(QString::fromUtf8(c.title), w.windowTitle()) << c.name;
            EXPECT_EQ(c.readOnly, w.memo()->isReadOnly()) << c.name;
            EXPECT_EQ(c.helpContext != 0, w.helpButton()->isEnabled()) << c.name;
            EXPECT_EQ(Qt::ClickFocus, w.helpButton()->focusPolicy()) << c.name;
            w.helpButton()->click();
            w.okButton()->click();
        });
        EXPECT_TRUE(prompts.allAnswered()) << c.name;
        EXPECT_EQ(c.helpContext != 0 ? 1 : 0, prompts.shown.size()) << c.name;
    }
}

TEST_F(MemoDialogTest, F8PressesOk)
{
    EXPECT_TRUE(run([](TMemodg& w) {
        w.fontSizeBox()->setCurrentText(QStringLiteral("14"));
        // F8 in the memo closes the window as OK, so the changed size is stored.
        QTest::keyClick(w.memo(), Qt::Key_F8);
        EXPECT_FALSE(w.isVisible());
    }));
    EXPECT_EQ(14, storedSize());
}

TEST_F(MemoDialogTest, SizedFromTheScreen)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    run([&](TMemodg& w) {
        // The minimum size is the screen width divided by 5 then times 4, in integer steps, by
        // half the screen height. The window opens at that size.
        EXPECT_EQ(QSize(screen.width() / 5 * 4, screen.height() / 2), w.minimumSize());
        EXPECT_EQ(w.minimumSize(), w.size());
        w.okButton()->click();
    });
}

} // namespace
