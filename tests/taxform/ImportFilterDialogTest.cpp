/*
 * These tests cover the import filtering dialog, and the Help and F1 behaviour of three
 * entry-window option dialogs. fill() sets every input of the import dialog, and the filtered
 * record count set last decides its state. That state is checkbox checked and enabled, the "all
 * records" caption, a blinking label, and the focused control. Each modal run goes through a
 * dialog hook that records what was shown, clicks a button, and lets the button's result decide
 * what runDialog returns.
 */
#include "taxform/ImportFilterDialog.h"

#include "common/DialogRunner.h"
#include "shell/PathLinkLabel.h"
#include "support/HelpAnswer.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "taxform/CustomizeTabStopsDialog.h"
#include "taxform/RollupOptionDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

class ImportFilterTest : public QyTest
{
protected:
    // Sets the form, path, file and client, then the totals; the client count last fixes the
    // filtered state.
    void fill(int total, int client)
    {
        dialog.SetTaxForm("1099-MISC");
        dialog.SetImportPath("/srv/office/import/2010");
        dialog.SetImportFile("MISC.TXT");
        dialog.SetClientFilter("ACME01");
        dialog.SetTotalRecords(total);
        dialog.SetFilteredRecords(client);
    }
    TfmASCImportDialog dialog;
};

// A non-zero client count checks and enables "filtered" and focuses it. A zero count unchecks and
// disables it, shows the all-records caption, blinks the label and focuses OK. A positive
// earlierClientLines runs a prior fill to prove that state does not stick between uses.
TEST_F(ImportFilterTest, TheClientsLineCountDecidesTheFiltering)
{
    struct Case
    {
        const char* name;
        int earlierClientLines; // -1: the dialog's first use
        int clientLines;
        bool filtered;
        bool blinking;
        const char* focus;
    };
    const Case cases[] = {
        {"lines of the client", -1, 7, true, false, "cbFiltered"},
        {"no line of the client", -1, 0, false, true, "OKBtn"},
        {"lines again after a file without any", 0, 3, true, false, "cbFiltered"},
        {"none after a file with some", 9, 0, false, true, "OKBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.earlierClientLines >= 0)
            fill(50, c.earlierClientLines);
        fill(120, c.clientLines);
        EXPECT_EQ(c.filtered, dialog.filteredBox()->isChecked());
        EXPECT_EQ(c.filtered, dialog.filteredBox()->isEnabled());
        EXPECT_EQ(!c.filtered, dialog.AllRecordsSelectedShown());
        EXPECT_EQ(c.blinking, dialog.FilteredLabelBlinking());
        EXPECT_FALSE(dialog.filteredLabel()->isHidden()) << "the caption starts shown";

        SoundRecorder sounds;
        QString focused;
        QPoint centre;
        // Focus and position are captured while the dialog is showing. OK is then clicked, so the
        // run ends Accepted despite the hook's return value.
        ScopedDialogHook hook("TfmASCImportDialog", [&](QDialog& shown) {
            focused = shown.focusWidget() ? shown.focusWidget()->objectName() : QString();
            centre = shown.frameGeometry().center();
            dialog.okButton()->click();
            return int(QDialog::Rejected);
        });
        ASSERT_EQ(QDialog::Accepted, runDialog(dialog));
        EXPECT_EQ(QLatin1String(c.focus), focused);
        EXPECT_EQ(QList<Sound::Kind>{Sound::Kind::Default}, sounds.played);
        const QPoint screenCentre = dialog.screen()->geometry().center();
        // The frame must be centred on its screen to within one pixel, allowing for rounding.
        EXPECT_LE((centre - screenCentre).manhattanLength(), 1);
        const TImportFilterChoice choice = dialog.Choice();
        EXPECT_EQ(c.filtered, choice.filterByClient);
        EXPECT_EQ(QStringLiteral("ACME01"), choice.clientId);
    }
}

TEST_F(ImportFilterTest, ShowsTheFileAndLetsTheUserImportEveryLine)
{
    fill(120, 7);
    EXPECT_EQ(QStringLiteral("Enable filtering for selected client \"ACME01\""),
              dialog.filteredBox()->text());
    // The path labels are compared by their literal "hint" property.
    EXPECT_EQ(QStringLiteral("/srv/office/import/2010|"),
              dialog.folderLabel()->property("hint").toString());
    EXPECT_EQ(QStringLiteral("Import File:~MISC.TXT|"),
              dialog.fileLabel()->property("hint").toString());
    EXPECT_EQ(QStringLiteral("Filtering Option"), dialog.windowTitle());

    ScriptedPrompter prompts;
    // Clicking the folder label raises a topmost Information box with the folder path.
    prompts.expect("Folder", "/srv/office/import/2010", {IDOK}, IDOK);
    ScopedDialogHook hook("TfmASCImportDialog", [&](QDialog&) {
        QTest::mouseClick(dialog.folderLabel(), Qt::LeftButton);
        // Three clicks starting from checked leave the box unchecked, so the choice imports every
        // line.
        dialog.ClickFiltered();
        EXPECT_TRUE(dialog.AllRecordsSelectedShown()) << "unchecked: every line is imported";
        dialog.ClickFiltered();
        EXPECT_FALSE(dialog.AllRecordsSelectedShown());
        dialog.ClickFiltered();
        return int(QDialog::Accepted);
    });
    ASSERT_EQ(QDialog::Accepted, runDialog(dialog));
    ASSERT_EQ(1, prompts.shown.size());
    EXPECT_TRUE(prompts.shown.first().topmost);
    EXPECT_EQ(PromptIcon::Information, prompts.shown.first().icon);
    EXPECT_FALSE(dialog.Choice().filterByClient);

    ScopedDialogHook cancel("TfmASCImportDialog", [&](QDialog&) {
        dialog.cancelButton()->click();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(QDialog::Rejected, runDialog(dialog));
}

TEST_F(ImportFilterTest, FilteredBlinksEveryHalfSecond)
{
    fill(120, 0);
    dialog.show();
    EXPECT_FALSE(dialog.filteredLabel()->isHidden());
    QLabel* filtered = dialog.filteredLabel();
    // Each wait of 700 ms leaves room for one half-second toggle, first to hidden and then back.
    EXPECT_TRUE(QTest::qWaitFor([filtered] { return filtered->isHidden(); }, 700));
    EXPECT_TRUE(QTest::qWaitFor([filtered] { return !filtered->isHidden(); }, 700));
    // A non-zero client count stops the blinking and leaves the label shown.
    dialog.SetFilteredRecords(4);
    EXPECT_FALSE(dialog.FilteredLabelBlinking());
    EXPECT_FALSE(dialog.filteredLabel()->isHidden());
    dialog.hide();
}

// The option dialogs of the entry windows each answer Help with their topic, and F1 with the
// topic of the focused control where it has one.
TEST(EntryWindowDialogs, HelpAndF1OpenTheirTopics)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        const char* button;
        int topic;
        const char* f1On; // a control whose own topic F1 opens; empty for none
        int f1Topic;
    };
    const Case cases[] = {
        {"Filtering Option", [] { return std::make_unique<TfmASCImportDialog>(); }, "HelpBtn", 1980,
         "cbFiltered", 864},
        {"Rollup Option", [] { return std::make_unique<TfmTwoPass>(); }, "btHelp", 1990, "", 0},
        {"Designate Tab Stop", [] { return std::make_unique<TfmCustomizeTabStops>(); }, "btHelp",
         808, "btHelp", 808},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.make();
        ExpectHelpOpensTopic(*dialog, c.button, c.topic);
        // An empty f1On (first character '\0') means the dialog has no per-control topic, so only
        // its Help button is checked.
        if (!*c.f1On)
            continue;
        auto* control = dialog->findChild<QWidget*>(QLatin1String(c.f1On));
        ASSERT_NE(nullptr, control);
        // Enabled by hand so the control can take focus whatever state the fresh dialog gives it.
        control->setEnabled(true);
        dialog->show();
        control->setFocus();
        ScriptedPrompter prompts;
        prompts.expectContaining("What's this?", QStringLiteral("(topic %1)").arg(c.f1Topic), IDOK);
        QTest::keyClick(control, Qt::Key_F1);
        EXPECT_TRUE(prompts.allAnswered());
    }
}

} // namespace
