#include "CalendarYearList.h"

#include <QAction>
#include <QCalendarWidget>
#include <QMenu>
#include <QToolButton>

QMenu* InstallYearList(QCalendarWidget* calendar, int first, int last)
{
    // The year button of Qt's navigation bar, which otherwise turns into a spin box.
    auto* button = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    if (!button)
        return nullptr;
    QObject::disconnect(button, &QToolButton::clicked, nullptr, nullptr);
    auto* list = new QMenu(calendar);
    list->setObjectName(QStringLiteral("yearList"));
    for (int year = first; year <= last; ++year)
        QObject::connect(
            list->addAction(QString::number(year)), &QAction::triggered, calendar,
            [calendar, year] { calendar->setCurrentPage(year, calendar->monthShown()); });
    QObject::connect(button, &QToolButton::clicked, list, [button, list] {
        list->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    return list;
}
