// The keys of the W-3c's additional information: Enter follows the preference.
#include "efile/EfileFixture.h"
#include "support/EntryKeyChecks.h"
#include "support/ScriptedPrompter.h"

#include "taxform/w2c/W3cOptionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class W3cOptionsKeysTest : public EfileTest
{
};

// Enter in the incorrect EIN: with Enter as Tab it moves on to the establishment number and the
// dialog stays open until OK itself is clicked; without, it presses OK. Enter on OK presses it.
TEST_F(W3cOptionsKeysTest, EnterInAnItemFollowsThePreference)
{
    struct Case
    {
        const char* name;
        const char* client; // each case starts from its own empty row
        bool enterIsTab;
        EnterOn on;
    };
    const Case cases[] = {
        {"Enter as Tab", "ACME", true, EnterOn::FocusedControl},
        {"Enter presses OK", "BETA", false, EnterOn::FocusedControl},
        {"OK tabbed to, Enter as Tab", "GAMMA", true, EnterOn::OkTabbedTo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx().prefs.EnterIsTab = c.enterIsTab;
        TfmW3COptions dialog(dm->CurrentYear(), c.client);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        QTest::mouseClick(dialog.edIncorrectEIN, Qt::LeftButton);
        ASSERT_TRUE(dialog.edIncorrectEIN->hasFocus());
        QTest::keyClicks(dialog.edIncorrectEIN, "361234568");
        ExpectEnterFollowsPreference(dialog, c.enterIsTab, dialog.edEstablishment,
                                     dialog.findChild<QPushButton*>("Button1"), c.on);
        EXPECT_EQ(dialog.IncorrectEIN(), "361234568");
    }
}

// Tab into the blank date filed, then Tab and Shift+Tab again: the focus leaves the date as it
// leaves any other control, to the first sick-pay amount and back to the adjustment box.
TEST_F(W3cOptionsKeysTest, TabLeavesABlankDateFiled)
{
    TfmW3COptions dialog(dm->CurrentYear(), "ACME");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    QTest::mouseClick(dialog.chAdjustment, Qt::LeftButton);
    ASSERT_TRUE(dialog.chAdjustment->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(dialog.edDateFiled->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(dialog.edPSickPay->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(dialog.edDateFiled->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(dialog.chAdjustment->hasFocus());
}

// A key that would leave a sick-pay amount that reads as no amount, or as another one, is refused
// with a beep and the text stays as it was.
TEST_F(W3cOptionsKeysTest, ASickPayKeyThatSpoilsTheAmountIsRefusedAudibly)
{
    struct Case
    {
        const char* name;
        const char* shown; // typed over the whole text
        Qt::Key key;
    };
    const Case cases[] = {
        {"a minus sign: the tax withheld is never negative", "", Qt::Key_Minus},
        {"a letter", "12", Qt::Key_A},
        {"a third decimal", "1.25", Qt::Key_9},
        {"a second point", "1.5", Qt::Key_Period},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfmW3COptions dialog(dm->CurrentYear(), "ACME");
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        auto* edit = dialog.findChild<QLineEdit*>("edPSickPay");
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, c.shown);
        ASSERT_EQ(edit->text(), QString::fromLatin1(c.shown));
        SoundRecorder sounds;
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(sounds.played.size(), 1);
        dialog.reject();
    }
}

} // namespace
