/*
 * These tests check the IRSTAX and W2REPORT import option dialogs, both used through the TfmIRSTAX
 * interface. They compare captions, unnamed labels and the note, and show that the record counts
 * and the file path appear as set. Every showing re-checks "include amounts" and focuses it,
 * whatever was chosen before. Begin ends the run Accepted and Cancel ends it Rejected, whatever
 * the hook returns.
 */
#include "taxform/IrstaxImportDialog.h"
#include "taxform/W2ReportImportDialog.h"

#include "common/DialogRunner.h"
#include "shell/PathLinkLabel.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// The captions of the dialog (the labels without a name), in the order they were made.
QStringList labelTexts(const QDialog& dialog)
{
    QStringList texts;
    // findChildren returns the labels in creation order. Named labels are skipped because they
    // hold values, not captions.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty() && label->objectName().isEmpty())
            texts << label->text();
    return texts;
}

TEST(AgencyFileImport, BothFilesAskWhetherAmountsComeAlongEachTime)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<TfmIRSTAX>()> make;
        const char* className;
        const char* caption;
        QStringList labels;
        const char* noteEnd;
        const char* checkBox;
    };
    const Case cases[] = {
        {"IRSTAX",
         [] { return std::make_unique<TfmIRSTAX>(); },
         "TfmIRSTAX",
         "IRSTAX Import Options",
         {"Total \"A\" Records:", "IRSTAX File Specification:", "Total \"B\" Records:"},
         "the \"Include payment amount information\" indicator is checked.",
         "Include payment amount information"},
        {"W2REPORT",
         [] { return std::make_unique<TfmW2REPORT>(); },
         "TfmW2REPORT",
         "W2REPORT (EFW2) Import Options",
         {"Total \"RE\" Records:", "W2REPORT File Specification:", "Total \"RW\" Records:"},
         "\"Include wages and withholding\" indicator below is checked.",
         "Include wages and withholding "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TfmIRSTAX> dialog = c.make();
        EXPECT_EQ(QLatin1String(c.caption), dialog->windowTitle());
        EXPECT_EQ(c.labels, labelTexts(*dialog));
        EXPECT_TRUE(dialog->findChild<QLabel*>("lbNote")->text().endsWith(c.noteEnd));
        EXPECT_EQ(QLatin1String(c.checkBox), dialog->includePaymentBox()->text());

        const QString path = QStringLiteral("/srv/office/irs/2010/") + QLatin1String(c.name);
        dialog->SetFileName(path);
        dialog->SetACount(3);
        dialog->SetBCount(1250);
        // Counts are shown as plain numbers without separators: 1250 stays "1250".
        EXPECT_EQ(QStringLiteral("3"), dialog->aCountLabel()->text());
        EXPECT_EQ(QStringLiteral("1250"), dialog->bCountLabel()->text());
        EXPECT_EQ(path + QLatin1Char('|'), dialog->fileLabel()->property("hint").toString());

        ScriptedPrompter prompts;
        // The path box takes the file-specification caption as its title. It is expected once,
        // from the pass that clicks the file label.
        prompts.expect(c.labels.at(1), path, {IDOK}, IDOK);
        // The box was unchecked in the earlier use; each showing checks it again.
        for (const bool include : {false, true}) {
            dialog->SetIncludePaymentInfo(false);
            ScopedDialogHook hook(QLatin1String(c.className), [&](QDialog& shown) {
                EXPECT_TRUE(dialog->IncludePaymentInfo());
                EXPECT_EQ(dialog->includePaymentBox(), shown.focusWidget());
                if (!include) {
                    QTest::mouseClick(dialog->fileLabel(), Qt::LeftButton);
                    dialog->includePaymentBox()->click();
                }
                dialog->beginButton()->click();
                return int(QDialog::Rejected);
            });
            ASSERT_EQ(QDialog::Accepted, runDialog(*dialog));
            EXPECT_EQ(include, dialog->Choice().includeAmounts);
        }
        EXPECT_TRUE(prompts.shown.first().topmost);
        EXPECT_TRUE(dialog->beginButton()->isDefault());
    }
}

TEST(AgencyFileImport, CancelEndsTheImport)
{
    TfmIRSTAX dialog;
    // Cancel gives Rejected even though the hook returns Accepted.
    ScopedDialogHook hook("TfmIRSTAX", [&](QDialog&) {
        dialog.cancelButton()->click();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(QDialog::Rejected, runDialog(dialog));
}

} // namespace
