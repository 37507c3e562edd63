/*
 * Checks the top-most common dialogs and the global OpenCommonDialogHandle, which names whichever
 * of them is open. Showing an open, save or font dialog is expected to set the handle, and closing
 * or destroying it to clear it. RaiseOpenCommonDialog brings the named dialog back to the front
 * and returns false when none is open. ScopedDialogHook lets a test take over execute for a dialog
 * class name, inspect the dialog while it counts as open and return Rejected without user input.
 */
#include "common/TopMostDialogs.h"
#include "common/DialogRunner.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

namespace {

TEST(TopMostDialogs, HandleNamesTheOpenDialog)
{
    // The handle starts empty, so there is nothing to raise.
    ASSERT_TRUE(OpenCommonDialogHandle.isNull());
    EXPECT_FALSE(RaiseOpenCommonDialog());

    TTopMostSaveDialog save;
    // Qt's own dialog widget is used, so the dialog object is the window shown and its children
    // can be inspected.
    save.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(QFileDialog::AcceptSave, save.acceptMode());
    QWidget* seenWhileOpen = nullptr;
    // The hook stands in for the modal run: it reads the handle while the dialog counts as open
    // and rejects it, so execute returns false and the handle is empty again.
    ScopedDialogHook hook(QStringLiteral("TTopMostSaveDialog"), [&](QDialog& d) {
        seenWhileOpen = OpenCommonDialogHandle.data();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(save.execute());
    EXPECT_EQ(&save, seenWhileOpen);
    EXPECT_TRUE(OpenCommonDialogHandle.isNull());

    TTopMostFontDialog font;
    font.setOption(QFontDialog::DontUseNativeDialog);
    font.show();
    EXPECT_EQ(&font, OpenCommonDialogHandle.data());
    font.close();
    EXPECT_TRUE(OpenCommonDialogHandle.isNull());

    {
        // Leaving this block destroys the shown dialog without close, and the handle must still
        // clear.
        TTopMostOpenDialog open;
        open.setOption(QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(QFileDialog::AcceptOpen, open.acceptMode());
        open.show();
        EXPECT_EQ(&open, OpenCommonDialogHandle.data());
    }
    EXPECT_TRUE(OpenCommonDialogHandle.isNull());
}

TEST(TopMostDialogs, SwitchingBackRaisesTheOpenDialog)
{
    QWidget main;
    main.setWindowFlag(Qt::WindowStaysOnTopHint);
    main.show();
    TTopMostSaveDialog save(&main);
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&save));

    // Another program comes to the front, then the user switches back to the main window.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Reactivating the main window while save is open is the case RaiseOpenCommonDialog handles:
    // it returns true and save becomes the active window.
    QApplication::setActiveWindow(&main);

    EXPECT_TRUE(RaiseOpenCommonDialog());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&save));
    save.close();
    EXPECT_FALSE(RaiseOpenCommonDialog());
}

// The open and save dialogs show a file's size, type and date whole; the name takes the rest.
TEST(TopMostDialogs, FileColumnsShowWhole)
{
    TTopMostOpenDialog open;
    TTopMostSaveDialog save;
    std::vector<QHeaderView::ResizeMode> modes;
    bool listShown = false;
    // look runs inside each execute: it finds the file list by the object name treeView and
    // records each header column's resize mode.
    const auto look = [&](QDialog& shown) {
        modes.clear();
        auto* list = shown.findChild<QTreeView*>(QStringLiteral("treeView"));
        listShown = list != nullptr;
        if (list)
            for (int column = 0; column < list->header()->count(); ++column)
                modes.push_back(list->header()->sectionResizeMode(column));
        return int(QDialog::Rejected);
    };
    ScopedDialogHook openHook(QStringLiteral("TTopMostOpenDialog"), look);
    ScopedDialogHook saveHook(QStringLiteral("TTopMostSaveDialog"), look);
    for (int which = 0; which < 2; ++which) {
        EXPECT_FALSE(which == 0 ? open.execute() : save.execute());
        ASSERT_TRUE(listShown);
        ASSERT_FALSE(modes.empty());
        // Column 0 stretches to take the rest; each later column is sized to its contents.
        EXPECT_EQ(modes[0], QHeaderView::Stretch);
        for (std::size_t column = 1; column < modes.size(); ++column)
            EXPECT_EQ(modes[column], QHeaderView::ResizeToContents) << column;
    }
}

} // namespace
