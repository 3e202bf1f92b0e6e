/*
 * Works out which month a calendar page shows and what each of the grid's 45 cells reads: seven
 * weekday headers, 37 day cells that include the neighbouring months' days, and the title.
 * GetMonthGridCell places the first day by FirstWeekday and counts on with DaysInMonth.
 */
#include "styles/month_grid.h"

#include <QDate>

#include "platform/vb.h"
#include "platform/vb_error.h"
#include "styles/thumb_geometry.h"

namespace styles {

CalendarMonth GetCalendarMonth(int page, const QString& startMonth, const QString& startYear) {
  const int start = vb::CInt(NumAttr(startMonth));
  const int year = vb::CInt(NumAttr(startYear));
  // Example: start month 11, page 3 gives m 13, shown as month 1 of the next year; an m beyond 24
  // raises.
  const int m = start + page - 1;
  CalendarMonth cm;
  if (m > 12) {
    cm.month = m - 12;
    cm.year = year + 1;
    cm.yearText = QString::number(cm.year);
  } else {
    cm.month = m;
    cm.year = year;
    cm.yearText = startYear;
  }
  if (cm.month < 1 || cm.month > 12) vb::Raise(vb::ErrInvalidCall);
  return cm;
}

int DaysInMonth(int month, int year) {
  switch (month) {
    case 2:
      // QDate decides leap years by whether February 29 of that year is a valid date.
      return QDate::isValid(year, 2, 29) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

int FirstWeekday(int month, int year) {
  QDate d(year, month, 1);
  if (!d.isValid()) vb::Raise(vb::ErrInvalidCall);
  return d.dayOfWeek();  // Qt counts Monday 1 .. Sunday 7
}

MonthGridCell GetMonthGridCell(int k, const CalendarMonth& cm, const CalendarNames& names) {
  MonthGridCell c;
  if (k < 1 || k > 45) return c;
  if (k <= 7) {
    c.kind = CellKind::Header;
    c.text = names.dayNames.value(k - 1);
    return c;
  }
  if (k == 45) {
    c.kind = CellKind::Title;
    c.text = names.monthNames.value(cm.month - 1) + " " + cm.yearText;
    return c;
  }
  const int w = FirstWeekday(cm.month, cm.year);
  const int t = DaysInMonth(cm.month, cm.year);
  // January's previous month is December, which always has 31 days.
  const int p = cm.month == 1 ? 31 : DaysInMonth(cm.month - 1, cm.year);
  // Example: a month starting on Wednesday (w 3) after a 30-day month: cells 8 and 9 read 29 and
  // 30, cell 10 reads 1; with 31 days cell 40 reads 31 and cells 41..44 read 1..4.
  if (k <= w + 6) {
    c.kind = CellKind::PreviousMonth;
    c.text = QString::number(p + k - w - 6);
  } else if (k <= w + 6 + t) {
    c.kind = CellKind::ThisMonth;
    c.text = QString::number(k - w - 6);
  } else {
    c.kind = CellKind::NextMonth;
    c.text = QString::number(k - w - 6 - t);
  }
  return c;
}

}  // namespace styles
