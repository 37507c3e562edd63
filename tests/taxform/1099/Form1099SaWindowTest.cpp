// The 1099-SA window: the distribution-code box's caption as the focus enters and leaves it.
#include "FamilyWindowFixture.h"

#include "taxform/TaxPanel.h"

namespace {

using SaWindowTest = TypeWindowOf<ftSA>;

// Before any focus change the caption is "3 Distribution code ", with a lowercase c and a trailing
// space, unlike the caption shown after the focus leaves the box.
TEST_F(SaWindowTest, DistributionCodeCaptionFollowsTheFocus)
{
    T1099Window& w = openWindow();
    fillNew(w);
    auto* box3 = w.Control<TTaxPanel>("pnBox3");
    ASSERT_NE(box3, nullptr);
    EXPECT_EQ(box3->caption(), "3 Distribution code ");
    struct Step
    {
        const char* focus;
        const char* caption;
    };
    // The box is entered twice and left towards two different boxes (4 and 1), so the caption is
    // checked switching in both directions more than once.
    const Step steps[] = {{"edDistributionCode", "3 F1 for Distribution Codes"},
                          {"edBox4", "3 Distribution Code"},
                          {"edDistributionCode", "3 F1 for Distribution Codes"},
                          {"edBox1", "3 Distribution Code"}};
    for (const Step& step : steps) {
        // Labels any failure with the control that was given the focus.
        SCOPED_TRACE(step.focus);
        w.ControlWidget(step.focus)->setFocus();
        EXPECT_EQ(box3->caption(), step.caption);
    }
    // Cancels the return started by fillNew so that nothing is left posted.
    w.txForm().cancel();
}

} // namespace
