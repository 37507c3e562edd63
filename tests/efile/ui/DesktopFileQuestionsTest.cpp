/*
 * Checks the desktop answers to the e-file writer's questions. confirmAppend opens the append
 * window, which a dialog hook replaces by reading what it shows and returning a chosen button, and
 * scanStarted, scanProgress and scanEnded show a wait meter among the top-level widgets and then
 * hide it.
 */
#include "efile/ui/DesktopFileQuestions.h"

#include "common/DialogRunner.h"
#include "efile/ui/AppendFileDialog.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace {

class DesktopQuestions : public QyTest
{
protected:
    // A listing of two payers, the second marked with ==>; the window must show the rows exactly
    // as given.
    TMagFileListing listing() const
    {
        TMagFileListing l;
        l.fileName = "/data/IRSTAX";
        l.totalFilers = 2;
        l.payers = {{"FIRST PAYER", "", "2010", "1099-MISC", "1", "", ""},
                    {"==> SECOND PAYER", "CFSP", "2010", "1099-INT", "3", "1", ""}};
        l.filerOnFile = true;
        return l;
    }
};

// The append window shows what the writer read, and its button is the writer's answer.
TEST_F(DesktopQuestions, TheAppendWindowListsThePayersAndAnswers)
{
    struct Case
    {
        const char* name;
        bool viewOnly;
        int button;
        bool appends;
    };
    const Case cases[] = {
        {"append chosen", false, QDialog::Accepted, true},
        {"cancelled", false, QDialog::Rejected, false},
        {"view only", true, QDialog::Rejected, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMagFileListing l = listing();
        l.viewOnly = c.viewOnly;
        QList<QStringList> rows;
        QString caption, total;
        bool filerOnFile = false, appendAvailable = false;
        // The hook stands in for running the window: it reads the shown state off the dialog and
        // returns the case's button as the result, so no window waits for a user.
        ScopedDialogHook hook("TfrmAppend", [&](QDialog& dialog) {
            auto& list = static_cast<TfrmAppend&>(dialog);
            rows = list.Rows();
            caption = list.windowTitle();
            total = list.TotalText();
            filerOnFile = list.FilerOnFileShown();
            appendAvailable = list.AppendAvailable();
            return c.button;
        });
        TDesktopMagQuestions questions;
        // Only an accepted window appends; in view-only mode the append button is not offered, so
        // closing the window is the only answer.
        EXPECT_EQ(c.appends, questions.confirmAppend(l));
        EXPECT_EQ(1, hook.calls());
        EXPECT_EQ(l.payers, rows);
        EXPECT_EQ("/data/IRSTAX", caption);
        EXPECT_EQ("Total filers: 2", total);
        EXPECT_TRUE(filerOnFile);
        EXPECT_EQ(!c.viewOnly, appendAvailable);
    }
}

// The meter is there while the file is read and gone after, however the scan ended.
TEST_F(DesktopQuestions, TheMeterLastsAsLongAsTheScan)
{
    TDesktopMagQuestions questions;
    questions.scanStarted(1000);
    questions.scanProgress(256);
    // Counts top-level wait windows that are visible, so a hidden or closed meter counts as 0.
    const auto visibleWaits = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->inherits("TfrmQYWait") && w->isVisible();
        return n;
    };
    EXPECT_EQ(1, visibleWaits());
    questions.scanEnded();
    EXPECT_EQ(0, visibleWaits());
}

} // namespace
