// The 5498 window's own boxes: the kind of IRA whose box has the focus stands out, and the
// calendar of box 12a lists the years it takes.
#include "taxform/1099/FamilyWindowFixture.h"

#include "taxform/DbControls.h"
#include "taxform/TaxPanel.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QToolButton>

namespace {

using Form5498WindowTest = TypeWindowOf<ft5498>;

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
    auto* list = calendar->findChild<QListWidget*>("yearList");
    ASSERT_NE(list, nullptr);
    QStringList years;
    for (int row = 0; row < list->count(); ++row)
        years << list->item(row)->text();
    EXPECT_EQ(years, QStringList({"2009", "2010", "2011", "2012"}));

    // The year button opens the list inside the calendar rather than the calendar's own year
    // box; the year picked shows its page of the month shown while the calendar stays open.
    auto* button = calendar->findChild<QToolButton*>("qt_calendar_yearbutton");
    ASSERT_NE(button, nullptr);
    date->showCalendar();
    calendar->setCurrentPage(2010, 6);
    button->click();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentItem()->text(), "2010");
    Q_EMIT list->itemClicked(list->item(2));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(calendar->yearShown(), 2011);
    EXPECT_EQ(calendar->monthShown(), 6);
    EXPECT_TRUE(calendar->isVisible());
    calendar->hide();
}

// Escape while box 12a's calendar is open closes the calendar and leaves the window open, be the
// key at the box or at the calendar's days; Escape with the calendar closed leaves the form.
TEST_F(Form5498WindowTest, EscapeInAnOpenCalendarClosesOnlyTheCalendar)
{
    T1099Window& w = openWindow();
    auto* date = w.Control<TDBDateEdit>("ed12a");
    ASSERT_NE(date, nullptr);
    w.activateWindow();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    auto* days = date->calendar()->findChild<QWidget*>("qt_calendar_calendarview");
    ASSERT_NE(days, nullptr);
    for (QWidget* target : {static_cast<QWidget*>(date), days}) {
        SCOPED_TRACE(target->objectName().toStdString());
        date->setFocus();
        date->showCalendar();
        target->setFocus();
        QApplication::processEvents();
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target,
                                &escape);
        EXPECT_FALSE(date->calendar()->isVisible());
        EXPECT_EQ(openedWindow<T1099Window>(ft5498), &w) << "the window stays open";
    }
    date->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), date);
    QApplication::sendEvent(date, &escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openedWindow<T1099Window>(ft5498), nullptr) << "Escape in browse leaves the form";
}

} // namespace
