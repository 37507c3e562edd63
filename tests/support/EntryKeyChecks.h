#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Rests the mouse pointer over the middle of the focused control and types the key into it:
// the pointer then lies on the control's right edge at half its height, off what is typed.
inline ::testing::AssertionResult TypingMovesPointerOff(QWidget* control, Qt::Key key)
{
    if (!control || !control->hasFocus())
        return ::testing::AssertionFailure() << "the control does not have the focus";
    const QPoint middle = control->mapToGlobal(QPoint(control->width() / 2, control->height() / 2));
    QCursor::setPos(middle);
    if (QCursor::pos() != middle)
        return ::testing::AssertionFailure() << "the platform does not place the pointer";
    QTest::keyClick(control, key);
    QApplication::processEvents();
    const QPoint at = control->mapFromGlobal(QCursor::pos());
    const QPoint edge(control->width(), control->height() / 2);
    if (at == edge)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the pointer is at (" << at.x() << ", " << at.y() << ") of the "
           << control->objectName().toStdString() << ", not at its edge (" << edge.x() << ", "
           << edge.y() << ")";
}

// Where the user presses Enter: in the focused control, or on OK, reached from there with
// Shift+Tab (the buttons come last in the tab order).
enum class EnterOn { FocusedControl, OkTabbedTo };

// Presses Enter in the dialog's focused control. With Enter as Tab the focus moves on to the
// next control and the dialog stays open until its OK is clicked; without, Enter presses OK.
// On OK itself Enter presses it whatever the preference. Either way the dialog ends accepted.
inline void ExpectEnterFollowsPreference(QDialog& dialog, bool enterIsTab, QWidget* next,
                                         QAbstractButton* ok, EnterOn on = EnterOn::FocusedControl)
{
    ASSERT_NE(ok, nullptr);
    if (on == EnterOn::OkTabbedTo) {
        for (int tabs = 0; tabs < 40 && dialog.focusWidget() != ok; ++tabs) {
            ASSERT_NE(dialog.focusWidget(), nullptr);
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QApplication::processEvents();
        }
        ASSERT_EQ(dialog.focusWidget(), ok) << "Shift+Tab reaches OK";
    }
    QWidget* control = dialog.focusWidget();
    ASSERT_NE(control, nullptr);
    QTest::keyClick(control, Qt::Key_Return);
    QApplication::processEvents();
    if (enterIsTab && on == EnterOn::FocusedControl) {
        EXPECT_TRUE(dialog.isVisible()) << "Enter does not press OK";
        EXPECT_EQ(dialog.focusWidget(), next);
        ok->click();
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}
