#pragma once

class QCalendarWidget;
class QListWidget;

// A calendar's year button opens a list of years in one column, from the first to the last,
// instead of the calendar's own spin box; picking a year shows its page of the month shown. The
// list lies inside the calendar, so the keys stay with the calendar while it shows. It is the
// calendar's child named "yearList".
QListWidget* InstallYearList(QCalendarWidget* calendar, int first, int last);
