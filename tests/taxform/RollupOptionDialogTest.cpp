/*
 * Tests TfmTwoPass, which offers append or rollup and whether to erase existing records before an
 * import. The first test reuses one dialog across several runs through runDialog. A hook inspects
 * each showing, then drives its controls and buttons, proving that every showing starts afresh and
 * that VIN labels last one run only. The other tests check the erase hint text and that OK needs a
 * chosen option.
 */
#include "taxform/RollupOptionDialog.h"

#include "common/DialogRunner.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScreen>

namespace {

TEST(RollupOption, EachShowingStartsAfreshAndTheVinLabelsHoldForOneUse)
{
    TfmTwoPass dialog;
    struct Case
    {
        const char* name;
        bool vin;
        const char* append;
        const char* rollup;
        int preselected;
        int chosen; // -1 keeps the preselected item
        bool erase;
        int result;
    };
    // Order matters: a later case checks that the VIN labels and an earlier erase do not carry
    // over to the next run.
    const Case cases[] = {
        {"append as it comes", false, "&Append", "&Rollup (or Append)", 0, -1, false,
         QDialog::Accepted},
        {"rollup after erasing", false, "&Append", "&Rollup (or Append)", 0, 1, true,
         QDialog::Accepted},
        {"1098-C unique VINs", true, "Append &ALL VINS", "Append &UNIQUE VINS", 1, -1, false,
         QDialog::Accepted},
        {"1098-C all VINs, erased", true, "Append &ALL VINS", "Append &UNIQUE VINS", 1, 0, true,
         QDialog::Accepted},
        {"the next form is back to append", false, "&Append", "&Rollup (or Append)", 0, -1, false,
         QDialog::Accepted},
        {"cancelled", false, "&Append", "&Rollup (or Append)", 0, 1, true, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // VIN labels are requested before the run they should apply to.
        if (c.vin)
            dialog.SetVinOptions();
        SoundRecorder sounds;
        // The hook runs while the dialog is shown; it checks the initial state before changing
        // anything.
        ScopedDialogHook hook("TfmTwoPass", [&](QDialog&) {
            EXPECT_EQ(QLatin1String(c.append), dialog.ItemText(0));
            EXPECT_EQ(QLatin1String(c.rollup), dialog.ItemText(1));
            EXPECT_EQ(c.preselected, dialog.ItemIndex());
            EXPECT_FALSE(dialog.EraseExisting()) << "an earlier erase does not carry over";
            EXPECT_EQ(QStringLiteral("RadioGroup1"), dialog.focusWidget()->parent()->objectName());
            // The dialog must be centred on its screen to within one pixel of Manhattan distance.
            EXPECT_LE((dialog.frameGeometry().center() - dialog.screen()->geometry().center())
                          .manhattanLength(),
                      1);
            if (c.chosen >= 0)
                dialog.SetItemIndex(c.chosen);
            // Two clicks leave the box unchecked but still exercise the toggle; one click leaves
            // it checked.
            dialog.eraseExistingBox()->click();
            if (!c.erase)
                dialog.eraseExistingBox()->click();
            (c.result == QDialog::Accepted ? dialog.okButton() : dialog.cancelButton())->click();
            // Clicking OK or Cancel has already ended the run, so runDialog must report that
            // button's result, not this return value.
            return int(QDialog::Rejected);
        });
        ASSERT_EQ(c.result, runDialog(dialog));
        EXPECT_EQ(QList<Sound::Kind>{Sound::Kind::Default}, sounds.played);
        // With chosen at -1 the preselected index stands; for the unique-VIN case, that index is
        // 1, which counts as rollup.
        const int chosen = c.chosen >= 0 ? c.chosen : c.preselected;
        EXPECT_EQ(chosen == 1, dialog.Choice().rollup);
        EXPECT_EQ(c.erase, dialog.Choice().eraseExisting);
        // After each run VIN mode is off and the first label is back to &Append.
        EXPECT_FALSE(dialog.VinMode());
        EXPECT_EQ(QStringLiteral("&Append"), dialog.ItemText(0));
    }
}

TEST(RollupOption, TheHintSaysWhatHappensToTheExistingReturns)
{
    TfmTwoPass dialog;
    // The hint carries a trailing '|' that the check box's tooltip lacks.
    EXPECT_EQ(QStringLiteral("Existing records will NOT be erased prior to importing|"),
              dialog.EraseExistingHint());
    dialog.SetEraseExisting(true);
    EXPECT_EQ(QStringLiteral("Existing records will be erased prior to importing|"),
              dialog.EraseExistingHint());
    EXPECT_EQ(QStringLiteral("Existing records will be erased prior to importing"),
              dialog.eraseExistingBox()->toolTip());
    dialog.SetEraseExisting(false);
    EXPECT_EQ(QStringLiteral("Existing records will NOT be erased prior to importing|"),
              dialog.EraseExistingHint());
}

TEST(RollupOption, OkNeedsAnOption)
{
    TfmTwoPass dialog;
    dialog.SetItemIndex(1);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // Index -1 means no option is chosen, which must disable OK.
    dialog.SetItemIndex(-1);
    EXPECT_EQ(-1, dialog.ItemIndex());
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.SetItemIndex(0);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
}

} // namespace
