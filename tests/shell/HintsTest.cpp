/*
 * Checks THintDisplay, which takes the hint settings from a Preferences object through apply.
 * Those settings decide whether tooltips appear at all, their font and colours, and the show and
 * hide delays. Tooltips are read back through QToolTip's application-wide state, so each case
 * hides any tooltip left from the case before. restMouseOn makes a control show its hint by
 * sending it the ToolTip help event directly.
 */
#include "shell/Hints.h"

#include "core/Preferences.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>

namespace {

// Asks the control for its hint as the toolkit does when the mouse rests on it.
void restMouseOn(QWidget& control)
{
    // (2, 2) lies inside any visible button; the event carries both the local point and its screen
    // position.
    const QPoint inside(2, 2);
    QHelpEvent event(QEvent::ToolTip, inside, control.mapToGlobal(inside));
    QApplication::sendEvent(&control, &event);
}

// A disabled control shows its hint too: it often says why the control is disabled.
TEST(HintDisplay, ShowsHintsOnlyWhileEnabledOnAnyControl)
{
    struct Case
    {
        const char* name;
        bool hintsEnabled;
        bool controlEnabled;
        bool shown;
    };
    const Case cases[] = {
        {"hints on", true, true, true},
        {"hints off", false, true, false},
        {"control disabled", true, false, true},
        {"control disabled, hints off", false, false, false},
    };
    for (const Case& c : cases) {
        QToolTip::hideText();
        Preferences prefs;
        prefs.HintsEnabled = c.hintsEnabled;
        // A zero delay lets the tooltip appear while the event is handled, so isVisible can be
        // checked at once.
        prefs.HintShowDelay = 0;
        THintDisplay hints;
        hints.apply(prefs);
        QPushButton control("Delete");
        // Only the part before | becomes the tooltip, with ~ turned into a line break; the part
        // after | is not shown here.
        SetHint(&control, QStringLiteral("Delete~the return|Delete the selected return"));
        control.setEnabled(c.controlEnabled);
        control.show();
        restMouseOn(control);
        EXPECT_EQ(c.shown, QToolTip::isVisible()) << c.name;
        if (c.shown) {
            EXPECT_EQ(QStringLiteral("Delete\nthe return"), QToolTip::text()) << c.name;
        }
    }
    QToolTip::hideText();
}

TEST(HintDisplay, TakesFontColoursAndDelaysFromTheSettings)
{
    Preferences prefs;
    prefs.HintFontName = QStringLiteral("Arial");
    prefs.HintFontSize = 10;
    prefs.HintFontStyle = 9;        // bold and strike-out
    prefs.HintBColor = 0x00FFFF;    // yellow, as blue-green-red bytes
    prefs.HintFontColor = 0xFF0000; // blue
    prefs.HintShowDelay = 2;
    prefs.HintHideDelay = 7;
    THintDisplay hints;
    hints.apply(prefs);
    // apply sets the application-wide tooltip font and palette, so they are read back from
    // QToolTip rather than from hints.
    const QFont font = QToolTip::font();
    EXPECT_EQ(10, font.pointSize());
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_EQ(QColor(Qt::yellow), QToolTip::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(QColor(Qt::blue), QToolTip::palette().color(QPalette::ToolTipText));
    // The delays are given in seconds and returned in milliseconds: 2 becomes 2000 and 7 becomes
    // 7000.
    EXPECT_EQ(2000, hints.showDelayMs());
    EXPECT_EQ(7000, hints.hideDelayMs());
}

} // namespace
