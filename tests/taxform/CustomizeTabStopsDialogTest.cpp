/*
 * Tests TfmCustomizeTabStops: where it places itself for a point on the screen, how it trims and
 * marks the box caption, and that picking its item answers the dialog.
 */
#include "taxform/CustomizeTabStopsDialog.h"
#include "common/DialogRunner.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QRadioButton>

namespace {

TEST(CustomizeTabStops, PlacementStaysOnTheScreen)
{
    struct Case
    {
        const char* name;
        QPoint point;
        QPoint expected;
    };
    const QSize dialog(290, 97);
    const QSize screen(1024, 768);
    // With a 290×97 dialog on 1024×768: 800+290 passes the right edge, so x becomes 800−290=510.
    // 700+97 passes the bottom, so y becomes 700−97=603. Points left of or at the top of the
    // screen are moved in to 10.
    const Case cases[] = {
        {"inside", {100, 200}, {100, 200}},        {"at the right edge", {800, 200}, {510, 200}},
        {"at the bottom", {100, 700}, {100, 603}}, {"left of the screen", {-20, 200}, {10, 200}},
        {"at the top", {100, 0}, {100, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, TfmCustomizeTabStops::PlacementFor(c.point, dialog, screen));
    }
}

TEST(CustomizeTabStops, CaptionChoiceAndAnswer)
{
    TestEnvironment env;
    TfmCustomizeTabStops dialog;
    // Leading and trailing spaces are dropped and "..." is added. The label's hint property holds
    // the same text followed by "|".
    dialog.SetBoxCaption(QStringLiteral("  1 Rents "));
    EXPECT_EQ(QStringLiteral("1 Rents..."), dialog.captionLabel()->text());
    EXPECT_EQ(QStringLiteral("1 Rents...|"), dialog.captionLabel()->property("hint").toString());
    dialog.SetTabStop(false);
    EXPECT_FALSE(dialog.IsTabStop());

    // Choosing an item answers the dialog at once.
    ScopedDialogHook hook("TfmCustomizeTabStops", [](QDialog& d) {
        // The hook returns Rejected, yet runDialog yields Accepted. The click has already answered
        // the dialog and set the tab stop that SetTabStop(false) had cleared.
        static_cast<TfmCustomizeTabStops&>(d).tabStopItem()->click();
        return QDialog::Rejected;
    });
    EXPECT_EQ(QDialog::Accepted, runDialog(dialog));
    EXPECT_TRUE(dialog.IsTabStop());
}

TEST(CustomizeTabStops, EmptyCaptionShowsNoCaption)
{
    TestEnvironment env;
    TfmCustomizeTabStops dialog;
    // The label is read while the dialog runs, since the test checks what is shown then.
    dialog.SetBoxCaption(QString());
    QString shown;
    ScopedDialogHook hook("TfmCustomizeTabStops", [&](QDialog& d) {
        shown = static_cast<TfmCustomizeTabStops&>(d).captionLabel()->text();
        return QDialog::Rejected;
    });
    EXPECT_EQ(QDialog::Rejected, runDialog(dialog));
    EXPECT_EQ(QStringLiteral("(no caption)"), shown);
}

} // namespace
