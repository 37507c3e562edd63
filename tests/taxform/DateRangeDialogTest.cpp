// The keys of the date-range dialogs of the 1098-C and W-2G control reports: Enter follows the
// preference, and the pointer leaves the date being typed in.
#include "taxform/DateRangeDialog.h"

#include "core/AppContext.h"
#include "core/FormTypeTable.h"
#include "support/EntryKeyChecks.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

namespace {

class DateRangeKeysTest : public QyTest
{
protected:
    // The report's dialog for the tax year, shown and active.
    static std::unique_ptr<TDateRangeDialog> show(int formType)
    {
        const TControlReportLayout* layout = ControlReportLayout(formType);
        EXPECT_TRUE(layout && layout->dateRanges);
        auto dialog = std::make_unique<TDateRangeDialog>(*layout->dateRanges, 2010);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        return dialog;
    }
    // The control at the row and column of the report's first range: the From check box and
    // date on row 0, the To ones on row 1.
    template <typename Control>
    static Control* firstRange(TDateRangeDialog& dialog, int row, int column)
    {
        for (auto* box : dialog.findChildren<QGroupBox*>())
            if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
                return qobject_cast<Control*>(grid->itemAtPosition(row, column)->widget());
        return nullptr;
    }
    // The user ticks the From of the first range and clicks into its date, each near its left
    // end, where the box and the text are.
    static QDateEdit* clickFrom(TDateRangeDialog& dialog)
    {
        for (QWidget* control : {static_cast<QWidget*>(firstRange<QCheckBox>(dialog, 0, 0)),
                                 static_cast<QWidget*>(firstRange<QDateEdit>(dialog, 0, 1))})
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
        return firstRange<QDateEdit>(dialog, 0, 1);
    }
};

// Enter in a From date: with Enter as Tab it moves on to the To of its range and the report
// waits for OK itself; without, it presses OK. Enter on OK presses it.
TEST_F(DateRangeKeysTest, EnterInAFromDateFollowsThePreference)
{
    struct Case
    {
        const char* name;
        int formType;
        bool enterIsTab;
        EnterOn on;
    };
    const Case cases[] = {
        {"1098-C, Enter as Tab", ft1098C, true, EnterOn::FocusedControl},
        {"1098-C, Enter presses OK", ft1098C, false, EnterOn::FocusedControl},
        {"1098-C, OK tabbed to, Enter as Tab", ft1098C, true, EnterOn::OkTabbedTo},
        {"W-2G, Enter as Tab", ftW2G, true, EnterOn::FocusedControl},
        {"W-2G, Enter presses OK", ftW2G, false, EnterOn::FocusedControl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx().prefs.EnterIsTab = c.enterIsTab;
        const auto dialog = show(c.formType);
        QDateEdit* from = clickFrom(*dialog);
        ASSERT_TRUE(from->hasFocus());
        ExpectEnterFollowsPreference(*dialog, c.enterIsTab, firstRange<QCheckBox>(*dialog, 1, 0),
                                     dialog->findChild<QPushButton*>("btOK"), c.on);
        EXPECT_EQ(dialog->Bounds().front().from, QDate(2010, 1, 1));
    }
}

// A key typed while the pointer rests over the date moves the pointer off it.
TEST_F(DateRangeKeysTest, TypingMovesThePointerOffTheDate)
{
    for (const int formType : {ft1098C, ftW2G}) {
        SCOPED_TRACE(formType);
        const auto dialog = show(formType);
        EXPECT_TRUE(TypingMovesPointerOff(clickFrom(*dialog), Qt::Key_0));
    }
}

} // namespace
