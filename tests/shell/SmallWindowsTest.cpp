/*
 * Tests several small shell windows directly, each on its own object and without the main window.
 * The tests cover the warning log's counting and placement, the progress window's closing rule,
 * the user-information panes, the state-error dialog's answers, and the state list's position and
 * type-ahead. Dialogs that would block are driven from inside their own run: ModalLoopScript acts
 * on the dialog in front, and ScopedDialogHook acts on a dialog of the named class.
 */
#include "common/DialogRunner.h"
#include "common/TopMostDialogs.h"
#include "common/WarningLogDialog.h"
#include "core/Prompter.h"
#include "shell/CodeListWindow.h"
#include "shell/ProgressWindow.h"
#include "shell/StateErrorDialog.h"
#include "shell/UserInfoDialog.h"
#include "support/ModalLoopScript.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest/QTest>

namespace {

class SmallWindows : public QyTest
{
};

TEST_F(SmallWindows, WarningLogCountsAndEnds)
{
    TfmErrorLog log;
    log.ClearLog();
    log.setWindowTitle("Client Import Warning Log");
    // AddLine appends a full stop to non-empty text only; the empty line still counts, so three
    // calls give a count of 3.
    log.AddLine("Line 3 has no TIN");
    log.AddLine(QString());
    log.AddLine("Line 9 has no name");
    EXPECT_EQ(3, log.LineCount());
    EXPECT_EQ(QStringLiteral("Line 3 has no TIN."), log.lines().at(0));
    EXPECT_EQ(QString(), log.lines().at(1)) << "an empty text gets no full stop";
    // showLog appends two lines, taking the count from 3 to 5. The last of them is "End of " plus
    // the window title and a full stop, and the status reports the 3 warnings added before it.
    log.showLog();
    EXPECT_EQ(QStringLiteral(" TOTAL WARNINGS: 3"), log.statusText());
    EXPECT_EQ(5, log.LineCount());
    EXPECT_EQ(QStringLiteral("End of Client Import Warning Log."), log.lines().last());
    log.close();
    // Because close empties the log, the next run counts from 1 rather than going on from 5.
    EXPECT_EQ(0, log.LineCount()) << "closing empties the log";
    log.AddLine("Next run");
    log.showLog();
    EXPECT_EQ(QStringLiteral(" TOTAL WARNINGS: 1"), log.statusText());
}

// The log's print dialog comes up as every dialog does: above a window kept on top (the client
// register), where the user can answer it; it is the top-most kind, which switching back to the
// program brings to the front again.
TEST_F(SmallWindows, TheWarningLogsPrintDialogComesUpAboveATopMostWindow)
{
    QWidget onTop;
    onTop.setWindowFlag(Qt::WindowStaysOnTopHint);
    onTop.show();
    TfmErrorLog log;
    log.AddLine("Line 3 has no TIN");
    log.showLog();
    QAction* print = nullptr;
    // The print item is found by its exact menu text, ampersand included.
    for (QAction* item : log.findChild<QMenuBar*>()->actions())
        if (item->text() == QStringLiteral("&Print Warning Log"))
            print = item;
    ASSERT_NE(nullptr, print);
    QString shown;
    bool shownOnTop = false;
    bool namedOpen = false;
    // Called with the dialog in front once its modal loop runs, the script records that dialog's
    // class, its top-most flag and whether OpenCommonDialogHandle points at it. It then rejects
    // the dialog so that trigger() returns.
    ModalLoopScript script([&](QDialog& front) {
        shown = QString::fromLatin1(front.metaObject()->className());
        shownOnTop = front.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        namedOpen = OpenCommonDialogHandle == &front;
        front.reject();
        return true;
    });
    print->trigger();
    EXPECT_EQ(QStringLiteral("TTopMostPrintDialog"), shown);
    EXPECT_TRUE(shownOnTop);
    EXPECT_TRUE(namedOpen);
    // Once the dialog has ended, the handle is null again, so it names only a dialog that is still
    // open.
    EXPECT_TRUE(OpenCommonDialogHandle.isNull());
}

// The log itself comes up above a window kept on top, and as itself again once none is.
TEST_F(SmallWindows, TheWarningLogComesUpAboveATopMostWindow)
{
    TfmErrorLog log;
    log.AddLine("Line 3 has no TIN");
    {
        // onTop is destroyed at the end of this scope, so the second showLog finds no top-most
        // window and must drop the flag.
        QWidget onTop;
        onTop.setWindowFlag(Qt::WindowStaysOnTopHint);
        onTop.show();
        log.showLog();
        EXPECT_TRUE(log.isVisible());
        EXPECT_TRUE(log.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        log.close();
    }
    log.AddLine("Next run");
    log.showLog();
    EXPECT_TRUE(log.isVisible());
    EXPECT_FALSE(log.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(SmallWindows, ProgressCannotCloseUntilOK)
{
    // The window is created with new because the test deletes it itself and then checks that
    // instance() is cleared.
    auto* progress = new TqyProgress;
    progress->setWindowTitle("Verifying");
    progress->setTotal(10);
    progress->show();
    // Moves from 0 to 4 of a total of 10.
    progress->step(4);
    EXPECT_EQ(4, progress->position());
    EXPECT_FALSE(progress->close()) << "refuses to close while running";
    // Complete fills the position up to the total, hides the window and gives the caption the "
    // (Complete)" suffix.
    progress->Complete();
    EXPECT_EQ(QStringLiteral("Verifying (Complete)"), progress->completionCaption());
    EXPECT_EQ(10, progress->position());
    EXPECT_FALSE(progress->isVisible());
    // blink alternates the title: the first call empties it, and the second puts back the
    // completion caption.
    progress->blink();
    EXPECT_EQ(QString(), progress->windowTitle());
    progress->blink();
    EXPECT_EQ(QStringLiteral("Verifying (Complete)"), progress->windowTitle());
    // Even after completion, close is refused until OK has been clicked.
    EXPECT_FALSE(progress->close());
    progress->okButton()->click();
    EXPECT_TRUE(progress->mayClose());
    delete progress;
    EXPECT_EQ(nullptr, TqyProgress::instance());
}

TEST_F(SmallWindows, UserInformation)
{
    TfmUserInfo info;
    const QDateTime when(QDate(2010, 12, 3), QTime(14, 5, 9));
    // While the record state is true, all four panes read "NOT YET POSTED", whatever user and date
    // are set.
    info.SetRecordState(true);
    info.SetCreateUser("jane");
    info.SetCreateDate(when);
    for (int pane = 0; pane < 4; ++pane)
        EXPECT_EQ(QStringLiteral("NOT YET POSTED"), info.paneText(pane)) << pane;
    info.SetRecordState(false);
    info.SetCreateUser("jane");
    info.SetUpdateDate(when);
    EXPECT_EQ(QStringLiteral("jane"), info.paneText(0));
    // Pane 3 shows the date in long form on a 12-hour clock: 14:05:09 appears as 02:05:09 PM.
    EXPECT_EQ(QStringLiteral("Friday, December 3, 2010 @ 02:05:09 PM"), info.paneText(3));
}

TEST_F(SmallWindows, StateErrorAnswers)
{
    TfmStateError dialog;
    dialog.setStateCode("ZZ");
    EXPECT_EQ(QStringLiteral("ZZ is not a valid state!"), dialog.message());
    {
        // The hook clicks a button while the dialog runs. The lookup button yields IDRETRY and the
        // accept button IDIGNORE, and the inner scope ends the first hook before the second is
        // installed.
        ScopedDialogHook hook("TfmStateError", [](QDialog& d) {
            static_cast<TfmStateError&>(d).lookupButton()->click();
            return 0;
        });
        EXPECT_EQ(IDRETRY, runDialog(dialog));
    }
    ScopedDialogHook hook("TfmStateError", [](QDialog& d) {
        static_cast<TfmStateError&>(d).acceptButton()->click();
        return 0;
    });
    EXPECT_EQ(IDIGNORE, runDialog(dialog));
}

TEST_F(SmallWindows, StateListPositionAndTypeAhead)
{
    const QRect screen(0, 0, 1024, 768);
    const QSize size(274, 304);
    // With a 274x304 window on a 1024x768 screen, a position that fits stays as it is. A negative
    // coordinate becomes 10, x = 900 (900 + 274 > 1024) becomes 10 rather than being moved to the
    // edge, and y = 700 (700 + 304 > 768) becomes 10.
    EXPECT_EQ(QPoint(100, 200), ClampWindowPosition(QPoint(100, 200), size, screen));
    EXPECT_EQ(QPoint(10, 10), ClampWindowPosition(QPoint(-50, -1), size, screen));
    EXPECT_EQ(QPoint(10, 200), ClampWindowPosition(QPoint(900, 200), size, screen))
        << "past the right edge";
    EXPECT_EQ(QPoint(100, 10), ClampWindowPosition(QPoint(100, 700), size, screen))
        << "past the bottom";

    TqyStateInformation states;
    EXPECT_EQ(QStringLiteral("CFSP/FIPS State Codes (2010)"), states.windowTitle());
    QStandardItemModel model(2, 4);
    QList<QChar> seeks;
    // The callback receives each type-ahead letter, so seeks records what the grid passes on: M
    // arrives as 'M', and the digit 5 is not passed.
    states.setModel(&model, [&](QChar letter) { seeks << letter; });
    states.show();
    QTest::keyClick(states.grid(), Qt::Key_M);
    QTest::keyClick(states.grid(), Qt::Key_5);
    EXPECT_EQ(QList<QChar>{QLatin1Char('M')}, seeks) << "letters only, upper-cased";
}

} // namespace
