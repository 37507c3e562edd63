/*
 * Drives AskReportDestination through dialog hooks, each of which gets the built dialog and
 * returns the result code that the call sees. The steps share the dialog's remembered choice, so
 * their order matters: Print Now gives 1, accepting untouched keeps 1, a rejected dialog gives -1,
 * and the next untouched accept gives 0.
 */
#include "print/ControlReportDialog.h"

#include "common/DialogRunner.h"
#include "support/TestEnvironment.h"

#include <QRadioButton>

namespace {

TEST(TfmControlReportDlg, AnswersAndKeepsTheLastChoice)
{
    QString caption;
    {
        ScopedDialogHook printNow("TfmControlReportDlg", [&](QDialog& dlg) {
            caption = dlg.windowTitle();
            static_cast<TfmControlReportDlg&>(dlg).rbPrintNow->click();
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(1, AskReportDestination("Register Listing"));
    }
    // The caption argument becomes the dialog's window title.
    EXPECT_EQ(QString("Register Listing"), caption);
    {
        ScopedDialogHook keep("TfmControlReportDlg",
                              [](QDialog&) { return int(QDialog::Accepted); });
        EXPECT_EQ(1, AskReportDestination("Control Report")) << "the last choice stays";
    }
    {
        // Preview is clicked in a dialog that is then rejected, and the final step shows that this
        // choice is still remembered.
        ScopedDialogHook cancel("TfmControlReportDlg", [](QDialog& dlg) {
            static_cast<TfmControlReportDlg&>(dlg).rbPreview->click();
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(-1, AskReportDestination("Control Report"));
    }
    ScopedDialogHook preview("TfmControlReportDlg",
                             [](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_EQ(0, AskReportDestination("Control Report"));
}

} // namespace
