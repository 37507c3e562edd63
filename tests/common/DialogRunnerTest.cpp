#include "common/DialogRunner.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

class SampleDialog : public QDialog
{
    Q_OBJECT

public:
    SampleDialog()
    {
        auto* ok = new QPushButton("OK", this);
        ok->setObjectName("OKBtn");
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    bool shownBeforeHook = false;
};

TEST(DialogRunner, HookEndsTheDialogWithItsResult)
{
    struct Case
    {
        const char* name;
        bool clickOk;
        int hookResult;
        int expected;
    };
    const Case cases[] = {
        {"accepted by the hook", false, QDialog::Accepted, QDialog::Accepted},
        {"rejected by the hook", false, QDialog::Rejected, QDialog::Rejected},
        {"custom result", false, 7, 7},
        // A button that closed the dialog decides, whatever the hook returns.
        {"closed by a button", true, QDialog::Rejected, QDialog::Accepted},
    };
    for (const Case& c : cases) {
        SampleDialog dialog;
        ScopedDialogHook hook("SampleDialog", [&](QDialog& d) {
            static_cast<SampleDialog&>(d).shownBeforeHook = d.isVisible();
            if (c.clickOk)
                d.findChild<QPushButton*>("OKBtn")->click();
            return c.hookResult;
        });
        EXPECT_EQ(c.expected, runDialog(dialog)) << c.name;
        EXPECT_TRUE(dialog.shownBeforeHook) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        EXPECT_EQ(1, hook.calls()) << c.name;
    }
}

TEST(DialogRunner, ScopedHookPutsThePreviousOneBack)
{
    ScopedDialogHook outer("SampleDialog", [](QDialog&) { return int(QDialog::Accepted); });
    {
        ScopedDialogHook inner("SampleDialog", [](QDialog&) { return int(QDialog::Rejected); });
        SampleDialog dialog;
        EXPECT_EQ(QDialog::Rejected, runDialog(dialog));
    }
    SampleDialog dialog;
    EXPECT_EQ(QDialog::Accepted, runDialog(dialog));
    EXPECT_EQ(1, outer.calls());
}

TEST(DialogRunner, ADialogNeverComesUpUnderATopMostWindow)
{
    struct Case
    {
        const char* name;
        bool ownerOnTop;
        bool ownerActive;     // the owner opens the dialog
        bool dialogHasParent; // given by the caller
        bool expectChild;
        bool expectOnTop;
        // Another window stays on top meanwhile (the client register kept on top).
        bool otherOnTop = false;
    };
    const Case cases[] = {
        {"opened by the active top-most window", true, true, false, true, true},
        {"a top-most window is up that opened nothing (the splash)", true, false, false, false,
         true},
        {"child of a top-most window", true, false, true, true, true},
        {"child of an ordinary window", false, true, true, true, false},
        {"opened by an ordinary window", false, true, false, true, false},
        {"opened by an ordinary window while another stays on top", false, true, false, true, true,
         true},
        {"child of an ordinary window while another stays on top", false, true, true, true, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget other;
        other.setWindowFlag(Qt::WindowStaysOnTopHint);
        if (c.otherOnTop)
            other.show();
        QWidget owner;
        owner.setWindowFlag(Qt::WindowStaysOnTopHint, c.ownerOnTop);
        owner.show();
        QApplication::setActiveWindow(c.ownerActive ? &owner : nullptr);
        SampleDialog dialog;
        if (c.dialogHasParent)
            dialog.setParent(&owner, dialog.windowFlags());
        QWidget* parentWhileOpen = nullptr;
        bool onTopWhileOpen = false;
        ScopedDialogHook hook("SampleDialog", [&](QDialog& d) {
            parentWhileOpen = d.parentWidget();
            onTopWhileOpen = d.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(QDialog::Accepted, runDialog(dialog));
        EXPECT_EQ(c.expectChild ? &owner : nullptr, parentWhileOpen);
        EXPECT_EQ(c.expectOnTop, onTopWhileOpen);
        EXPECT_EQ(c.dialogHasParent ? &owner : nullptr, dialog.parentWidget())
            << "the dialog's own parent is back";
    }
}

// A window that leaves the others usable (a report's preview) comes up above a window that stays
// on top as a modal dialog does, and is itself again once it has closed.
TEST(DialogRunner, AModelessWindowComesUpAboveATopMostWindow)
{
    QWidget onTop;
    onTop.setWindowFlag(Qt::WindowStaysOnTopHint);
    onTop.show();
    QWidget main;
    main.show();
    QApplication::setActiveWindow(&main);
    SampleDialog preview;
    preview.setParent(&main, preview.windowFlags());
    const DialogHook failing = setFallbackDialogHook({}); // runs as in the program
    bool shownOnTop = false;
    QTimer::singleShot(0, &preview, [&] {
        shownOnTop =
            preview.isVisible() && preview.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        preview.accept();
    });
    EXPECT_EQ(QDialog::Accepted, runModeless(preview));
    setFallbackDialogHook(failing);
    EXPECT_TRUE(shownOnTop);
    EXPECT_FALSE(preview.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A window that leaves the others usable holds its command only while the user can see and close
// it: the wait ends when the window is closed or hidden, when it goes with its owner, and when the
// window system has not put it on the screen in time; the window is then closed and the user
// told, so that the program is never left waiting for a window nobody can reach.
TEST(DialogRunner, TheWaitForAModelessWindowEndsWhenTheWindowIsNoLongerUp)
{
    enum class End { Escape, Hidden, NeverOnScreen, OwnerGone };
    struct Case
    {
        const char* name;
        End end;
        const char* told;
    };
    const Case cases[] = {
        {"Escape pressed", End::Escape, nullptr},
        {"hidden by the program", End::Hidden, nullptr},
        {"never put on the screen", End::NeverOnScreen,
         "The window \"Preview\" did not come up on the screen and has been closed.\r\n\r\n"
         "Please try again."},
        {"gone with its owner", End::OwnerGone, nullptr},
    };
    const DialogHook failing = setFallbackDialogHook({}); // runs as in the program
    const auto deadline = setModelessShowDeadline(std::chrono::milliseconds(300));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> owner = new QWidget;
        owner->show();
        QPointer<SampleDialog> preview = new SampleDialog;
        preview->setParent(owner, preview->windowFlags());
        preview->setWindowTitle("Preview");
        // Shown in Qt's terms, but never mapped: as a show the window system missed.
        preview->setAttribute(Qt::WA_DontShowOnScreen, c.end == End::NeverOnScreen);
        ScriptedPrompter prompts;
        if (c.told)
            prompts.expect("Error", c.told, {IDOK}, IDOK);
        QTimer::singleShot(50, [&] {
            if (c.end == End::Escape)
                QTest::keyClick(preview, Qt::Key_Escape);
            else if (c.end == End::Hidden)
                preview->hide();
            else if (c.end == End::OwnerGone)
                delete owner;
        });
        // Ends a wait that went on regardless, so that the remaining cases still run.
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the wait goes on";
            if (preview)
                preview->done(QDialog::Rejected);
        });
        rescue.start(3000);
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(QDialog::Rejected, runModeless(*preview));
        EXPECT_TRUE(!preview || !preview->isVisible());
        EXPECT_EQ(c.end == End::OwnerGone, preview.isNull());
        if (c.end == End::NeverOnScreen) {
            EXPECT_GE(waited.elapsed(), 300) << "the window system had its time";
        }
        EXPECT_TRUE(prompts.allAnswered());
        delete preview;
        delete owner;
    }
    setModelessShowDeadline(deadline);
    setFallbackDialogHook(failing);
}

// A dialog that a run asks while a top-most modal dialog runs (a print dialog printing) comes up
// in front of that dialog, whichever window the caller made its owner; the owner and the look
// it had come back once it has closed.
TEST(DialogRunner, ADialogAskedWhileAModalDialogRunsComesUpInFrontOfIt)
{
    enum class Owner { None, BlockedWindow, InsideTheModal };
    struct Case
    {
        const char* name;
        Owner owner;
    };
    const Case cases[] = {
        {"without an owner", Owner::None},
        {"owned by the window the modal dialog blocks", Owner::BlockedWindow},
        {"owned by a widget of the modal dialog", Owner::InsideTheModal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget main;
        main.show();
        QDialog printing(&main);
        printing.setWindowFlag(Qt::WindowStaysOnTopHint);
        auto* panel = new QWidget(&printing);
        printing.setWindowModality(Qt::ApplicationModal);
        printing.show();
        ASSERT_EQ(&printing, QApplication::activeModalWidget());

        QWidget* const ownOwner = c.owner == Owner::BlockedWindow    ? &main
                                  : c.owner == Owner::InsideTheModal ? panel
                                                                     : nullptr;
        SampleDialog dialog;
        if (ownOwner)
            dialog.setParent(ownOwner, dialog.windowFlags());
        bool inFrontOfThePrinting = false;
        bool onTop = false;
        ScopedDialogHook hook("SampleDialog", [&](QDialog& d) {
            inFrontOfThePrinting = d.parentWidget() && d.parentWidget()->window() == &printing;
            onTop = d.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(QDialog::Accepted, runDialog(dialog));
        EXPECT_TRUE(inFrontOfThePrinting);
        EXPECT_TRUE(onTop);
        EXPECT_EQ(ownOwner, dialog.parentWidget()) << "the dialog's own owner is back";
        EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            << "the dialog's own look is back";
        printing.hide();
    }
}

// A file dialog opens wide enough for its detail columns: the name takes what the size, type
// and date, each as wide as its texts, leave.
TEST(DialogRunner, FileDialogMakesRoomForItsColumns)
{
    QFileDialog dialog(nullptr, QStringLiteral("Locate"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(500, 400);
    int width = 0;
    std::vector<QHeaderView::ResizeMode> modes;
    ScopedDialogHook hook(QStringLiteral("QFileDialog"), [&](QDialog& shown) {
        width = shown.width();
        if (auto* details = shown.findChild<QTreeView*>(QStringLiteral("treeView")))
            for (int column = 0; column < details->header()->count(); ++column)
                modes.push_back(details->header()->sectionResizeMode(column));
        return int(QDialog::Rejected);
    });
    runDialog(dialog);
    EXPECT_GE(width, 800);
    ASSERT_EQ(4u, modes.size());
    EXPECT_EQ(QHeaderView::Stretch, modes[0]);
    for (std::size_t column = 1; column < modes.size(); ++column)
        EXPECT_EQ(QHeaderView::ResizeToContents, modes[column]) << column;
}

} // namespace

#include "DialogRunnerTest.moc"
