/*
 * Replaces what the calendar's year button does with a hidden list widget, a child of the calendar
 * with one row per year from first to last. A click on the button places the list under it,
 * selects the year shown and focuses the list. Clicking or activating a row hides the list and
 * turns the calendar to that year in the month it shows.
 */
#include "CalendarYearList.h"

#include <QCalendarWidget>
#include <QListWidget>
#include <QToolButton>
#include <algorithm>

QListWidget* InstallYearList(QCalendarWidget* calendar, int first, int last)
{
    // The year button of Qt's navigation bar, which otherwise turns into a spin box.
    auto* button = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    // Null is returned, and nothing changes, when the calendar has no such button or last is
    // before first.
    if (!button || last < first)
        return nullptr;
    // All connections from the button's clicked signal are dropped, so only the handler connected
    // below answers a click.
    QObject::disconnect(button, &QToolButton::clicked, nullptr, nullptr);
    auto* list = new QListWidget(calendar);
    list->setObjectName(QStringLiteral("yearList"));
    for (int year = first; year <= last; ++year)
        list->addItem(QString::number(year));
    list->hide();
    const auto pick = [calendar, list](QListWidgetItem* item) {
        list->hide();
        calendar->setCurrentPage(item->text().toInt(), calendar->monthShown());
        calendar->setFocus();
    };
    QObject::connect(list, &QListWidget::itemClicked, calendar, pick);
    QObject::connect(list, &QListWidget::itemActivated, calendar, pick);
    QObject::connect(button, &QToolButton::clicked, list, [calendar, button, list] {
        const QPoint at = button->mapTo(calendar, QPoint(0, button->height()));
        const int rows = list->count();
        // The list wants all its rows plus its frame but ends at the calendar's bottom edge: 20
        // rows of 16 pixels with a 1-pixel frame want 322, cut to 200 when the button ends 100
        // pixels down a 300-pixel calendar; no room at all gives height 0.
        const int height = std::min(rows * list->sizeHintForRow(0) + 2 * list->frameWidth(),
                                    calendar->height() - at.y());
        list->setGeometry(at.x(), at.y(), button->width() + 24, std::max(height, 0));
        const QList<QListWidgetItem*> shown =
            list->findItems(QString::number(calendar->yearShown()), Qt::MatchExactly);
        // A shown year outside the range selects the first row instead.
        list->setCurrentItem(shown.isEmpty() ? list->item(0) : shown.first());
        list->show();
        list->raise();
        list->setFocus();
    });
    return list;
}
