// The W-2 window's help: "What's this?" on its marked check boxes and edits, and F1 in box 12,
// whose captions promise the codes.
#include "W2WindowFixture.h"

#include "taxform/DbControls.h"
#include "taxform/EntryHelpSupport.h"

namespace {

class W2WindowHelpTest : public W2EmployerTest
{
protected:
    // One W-2 on file, so that the window opens without its first-use notice.
    W2WindowHelpTest() { addW2("JOHN", "PUBLIC", "123456789", 5000000); }
};

TEST_F(W2WindowHelpTest, TheMarkedControlsOfferWhatsThis)
{
    TW2Window& w = openWindow();
    const struct
    {
        const char* control;
        int topic;
    } marked[] = {
        {"chVoid", 189},
        {"chMag", 618},
        {"chSummary", 619},
        {"chPrinted", 191},
        {"chForeign", 390},
        {"edDP", 893},
        {"chStatutoryEmployee", Box13Help},
        {"chRetirementPlan", Box13Help},
        {"chThirdPartySickPay", Box13Help},
        {"coB12Code1", Box12Help},
        {"coB12Code4", Box12Help},
    };
    for (const auto& [name, topic] : marked) {
        SCOPED_TRACE(name);
        QWidget* control = w.ControlWidget(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr);
        entryhelp::expectWhatsThis(w, *control, topic);
    }
}

// "12a - Depress F1 for codes": F1 in the slot's code or amount tells the codes.
TEST_F(W2WindowHelpTest, F1InBox12TellsTheCodes)
{
    TW2Window& w = openWindow();
    for (const char* name : {"coB12Code1", "edB12Amt1", "coB12Code3", "edB12Amt4"}) {
        SCOPED_TRACE(name);
        QWidget* control = w.ControlWidget(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr);
        entryhelp::expectF1(*control, Box12Help);
    }
}

// The country of a foreign address is chosen from the Country table, as the W-2c's is.
TEST_F(W2WindowHelpTest, TheCountryIsChosenFromTheCountryList)
{
    TW2Window& w = openWindow();
    auto* country = w.Control<TDBComboBox>("coCountryCode");
    ASSERT_NE(country, nullptr);
    EXPECT_FALSE(country->isEditable());
    EXPECT_TRUE(country->clearable());
    const int canada = country->findText("CA");
    ASSERT_GE(canada, 0);
    EXPECT_EQ(country->itemData(canada, TDBComboBox::NameRole).toString(), "Canada");
}

} // namespace
