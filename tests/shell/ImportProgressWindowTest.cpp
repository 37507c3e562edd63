/*
 * Checks TRollForwardAvi, the progress window that import and export loops drive. It covers the
 * window's caption for each operation, the counts it reports at the end, the cancel confirmation
 * and the rule that the user cannot close it while work runs. runLoop follows the callers' order:
 * the total first, then for every record the completed count, a cancel check, the progress text
 * and one of the two counters, and ShowResult at the end. One window serves several runs in a
 * test, so show and ShowResult are expected to clear whatever the previous run left.
 */
#include "shell/ImportProgressWindow.h"

#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

class ProgressTest : public QyTest
{
protected:
    // A record loop as the callers run it; atRecord runs, as the user would act, before the
    // record of that number.
    void runLoop(int records, int cancelAt = 0, std::function<void()> atCancel = {})
    {
        // Shown first because show starts each run afresh.
        window.show();
        window.setWindowTitle(QStringLiteral("Importing 1099-MISC Information"));
        window.SetTotalParts(records);
        int done = 0;
        // Every fourth record is excluded and the rest are done: 10 records give 2 excluded
        // (records 4 and 8) and 8 done.
        for (int record = 1; record <= records; ++record) {
            // The user's action for record cancelAt comes before that record is marked complete; a
            // cancelAt of 0 never matches, so atCancel may stay empty.
            if (record == cancelAt)
                atCancel();
            window.SetPartsComplete(record);
            // Checked right after marking the record, so a cancel confirmed at record 5 stops
            // before record 5 is counted: records 1 to 3 are done and record 4 is excluded, which
            // gives the DoneCount of 3 expected below.
            if (window.Cancelled())
                break;
            window.SetProgressText(QStringLiteral("Record %1").arg(record));
            if (record % 4 == 0)
                window.SetExcludedCount(window.ExcludedCount() + 1);
            else
                window.SetDoneCount(++done);
        }
        // Also runs after a break; after a confirmed cancel the test scripts no result message and
        // expects the window to be hidden.
        window.ShowResult();
    }
    // The window under test, reused by every run within a test.
    TRollForwardAvi window;
};

TEST_F(ProgressTest, TheResultTellsTheCountsInTheOperationsWords)
{
    struct Case
    {
        const char* name;
        TProgressOperation operation;
        const char* caption;
        QString text;
    };
    // The shared tail of the four messages; 7 done and 2 excluded are set before each ShowResult.
    const QString counts = QStringLiteral(" = 7\r\nTotal records excluded = 2");
    const Case cases[] = {
        {"import", TProgressOperation::Import, "Importing",
         "Import complete!\r\n\r\nTotal records imported" + counts},
        {"export", TProgressOperation::Export, "Exporting",
         "Export complete!\r\n\r\nTotal records exported" + counts},
        {"print-and-mail file", TProgressOperation::PrintMailFile, "Creating...",
         "Print and Mail file successfully created!\r\n\r\nTotal records exported" + counts +
             "\r\n\r\nTo send this file to the print and mail service, select \"Print and Mail "
             "Service...\" from the \"Module\" menu."},
        {"client backup", TProgressOperation::ClientBackup, "Creating backup...",
         "Client backup file successfully created!\r\n\r\nTotal records exported" + counts +
             "\r\n\r\nTo restore this backup, select \"Restore\" from the \"File\" menu."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Import is what the window starts with and returns to after ShowResult, so it needs no
        // SetOperation.
        if (c.operation != TProgressOperation::Import)
            window.SetOperation(c.operation);
        window.show();
        EXPECT_EQ(QLatin1String(c.caption), window.windowTitle());
        // The animation runs while the window is shown and has stopped once the result is out.
        EXPECT_TRUE(window.AnimationRunning());
        window.SetDoneCount(7);
        window.SetExcludedCount(2);

        ScriptedPrompter prompts;
        SoundRecorder sounds;
        prompts.expect("Information", c.text, {IDOK}, IDOK);
        window.ShowResult();
        ASSERT_EQ(1, prompts.shown.size());
        // The result message is expected 15 pixels below the cancel button's top-left corner: with
        // the window at (100, 200) and the button at (40, 60) inside it, the message goes to (140,
        // 275).
        const QPoint cancel = window.cancelButton()->mapTo(&window, QPoint(0, 0));
        EXPECT_EQ(window.pos() + cancel + QPoint(0, 15), prompts.shown.first().position);
        EXPECT_EQ(QList<Sound::Kind>{Sound::Kind::Default}, sounds.played);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.AnimationRunning());
        EXPECT_EQ(TProgressOperation::Import, window.Operation())
            << "the next user imports unless it says otherwise";
    }
}

TEST_F(ProgressTest, CancelStopsTheLoopOnlyWhenConfirmed)
{
    const QString question = QStringLiteral("Okay to cancel this process?");
    {
        SCOPED_TRACE("answered No: the work goes on and the result is shown");
        ScriptedPrompter prompts;
        // Answering No lets the loop run all ten records: records 4 and 8 are excluded, so 8 are
        // imported.
        prompts.expect("Confirm", question, {IDYES, IDNO}, IDNO)
            .expectContaining("Information", "Total records imported = 8\r\n", IDOK);
        runLoop(10, 5, [this] { window.cancelButton()->click(); });
        EXPECT_FALSE(window.Cancelled());
        EXPECT_EQ(10, window.PartsComplete());
        EXPECT_EQ(QStringLiteral("Record 10"), window.ProgressText());
    }
    {
        SCOPED_TRACE("answered Yes: the button waits, no result");
        ScriptedPrompter prompts;
        prompts.expect("Confirm", question, {IDYES, IDNO}, IDYES);
        // Answering Yes turns the button into Wait and replaces later progress text with the
        // cancelling notice; the second click must not prompt, since only one Confirm is scripted.
        runLoop(10, 5, [this] {
            window.cancelButton()->click();
            EXPECT_EQ(QStringLiteral("Wait"), window.cancelButton()->text());
            window.SetProgressText(QStringLiteral("Record 5"));
            EXPECT_EQ(QStringLiteral("Canceling..."), window.ProgressText());
            window.cancelButton()->click(); // asks nothing again
        });
        EXPECT_TRUE(window.Cancelled());
        EXPECT_EQ(3, window.DoneCount());
        EXPECT_FALSE(window.isVisible());
    }
    {
        SCOPED_TRACE("the next run starts afresh");
        // show alone must restore the cancel button's text, zero the counters and give the button
        // focus.
        window.show();
        EXPECT_FALSE(window.Cancelled());
        EXPECT_EQ(QStringLiteral("Cancel"), window.cancelButton()->text());
        EXPECT_EQ(0, window.DoneCount());
        EXPECT_EQ(0, window.ExcludedCount());
        EXPECT_EQ(0, window.PartsComplete());
        EXPECT_EQ(QString(), window.ProgressText());
        EXPECT_EQ(window.cancelButton(), window.focusWidget());
        ScriptedPrompter prompts;
        // With nothing counted, the result still appears and reports 0.
        prompts.expectContaining("Information", "Total records imported = 0\r\n", IDOK);
        window.ShowResult();
    }
}

TEST_F(ProgressTest, TheUserCannotCloseItWhileTheWorkRuns)
{
    window.show();
    // MayClose stays false until ShowResult; close() is refused and the Escape key does not close
    // it either.
    EXPECT_FALSE(window.MayClose());
    EXPECT_FALSE(window.close());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    ScriptedPrompter prompts;
    prompts.expectContaining("Information", "Import complete!", IDOK);
    window.ShowResult();
    EXPECT_TRUE(window.MayClose());
    EXPECT_FALSE(window.isVisible());
}

} // namespace
