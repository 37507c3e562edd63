#pragma once

class QCalendarWidget;
class QMenu;

// A calendar's year button opens a list of years in one column, from the first to the last,
// instead of the calendar's own spin box; picking a year shows its page of the month shown.
// The list is the calendar's child named "yearList".
QMenu* InstallYearList(QCalendarWidget* calendar, int first, int last);
