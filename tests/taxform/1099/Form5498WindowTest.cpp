// The 5498 window's own boxes: the kind of IRA whose box has the focus stands out, and the
// calendar of box 12a lists the years it takes.
#include "taxform/1099/FamilyWindowFixture.h"

#include "taxform/DbControls.h"
#include "taxform/TaxPanel.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QMenu>
#include <QToolButton>

namespace {

class Form5498WindowTest : public TypeWindowTest
{
protected:
    Form5498WindowTest() : TypeWindowTest(ft5498) {}
};

// A box 7 caption is black and underlined while its check box has the focus, and in the box's
// caption colour otherwise.
TEST_F(Form5498WindowTest, Box7CaptionLitWhileItsBoxHasTheFocus)
{
    T1099Window& w = openWindow();
    const QStringList kinds{"chIRA", "chSEP", "chSIMPLE", "chRothIRA"};
    const auto lit = [&](const QString& name) {
        auto* check = w.Control<TDBCheckBox>(name);
        EXPECT_NE(check, nullptr) << name.toStdString();
        if (!check)
            return false;
        const bool underlined = check->font().underline();
        const QColor colour = check->palette().color(QPalette::WindowText);
        EXPECT_EQ(colour,
                  underlined ? QColor(Qt::black) : w.Control<TTaxPanel>("pnBox7")->captionColor())
            << name.toStdString();
        return underlined;
    };
    for (const QString& kind : kinds)
        EXPECT_FALSE(lit(kind));
    for (const QString& focused : kinds) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w.Control<TDBCheckBox>(focused), &in);
        for (const QString& kind : kinds)
            EXPECT_EQ(kind == focused, lit(kind)) << focused.toStdString();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.Control<TDBCheckBox>(focused), &out);
        EXPECT_FALSE(lit(focused));
    }
}

// Box 12a's calendar offers the years from the prior tax year to the latest it takes, one under
// the other; a year picked there shows its page.
TEST_F(Form5498WindowTest, Box12aCalendarListsItsYears)
{
    T1099Window& w = openWindow();
    auto* date = w.Control<TDBDateEdit>("ed12a");
    ASSERT_NE(date, nullptr);
    QCalendarWidget* calendar = date->calendar();
    auto* list = calendar->findChild<QMenu*>("yearList");
    ASSERT_NE(list, nullptr);
    QStringList years;
    for (QAction* year : list->actions())
        years << year->text();
    EXPECT_EQ(years, QStringList({"2009", "2010", "2011", "2012"}));
    calendar->setCurrentPage(2010, 6);
    list->actions().at(2)->trigger();
    EXPECT_EQ(calendar->yearShown(), 2011);
    EXPECT_EQ(calendar->monthShown(), 6);

    // The year button opens the list rather than the calendar's own year box.
    auto* button = calendar->findChild<QToolButton*>("qt_calendar_yearbutton");
    ASSERT_NE(button, nullptr);
    date->showCalendar();
    button->click();
    EXPECT_TRUE(list->isVisible());
    list->hide();
    calendar->hide();
}

} // namespace
