#pragma once
// The month grid of a wall-calendar page: which month a page shows and what each of
// its 45 cells reads (weekday names, 37 day cells, the title).

#include <QString>
#include <QStringList>

namespace styles {

struct CalendarMonth {
  int month = 1;  // 1..12
  int year = 0;
  QString yearText;  // the title's year: StartYear as stored, or the next year's number
};

// Month shown by `page` of a calendar starting at startMonth/startYear (texts used as
// numbers; error 13 when they are none).
CalendarMonth GetCalendarMonth(int page, const QString& startMonth, const QString& startYear);

enum class CellKind { None, Header, PreviousMonth, ThisMonth, NextMonth, Title };

struct MonthGridCell {
  QString text;
  CellKind kind = CellKind::None;
};

// Names the grid needs: dayNames[0..6] Monday..Sunday, monthNames[0..11] January..December.
struct CalendarNames {
  QStringList dayNames;
  QStringList monthNames;
};

int DaysInMonth(int month, int year);
// Weekday of the first of the month, Monday 1 .. Sunday 7.
int FirstWeekday(int month, int year);

// Cell k (from 1) of the grid of the given month.
MonthGridCell GetMonthGridCell(int k, const CalendarMonth& cm, const CalendarNames& names);

// Grey of the neighbouring months' days.
inline constexpr char kNeighbourDayColor[] = "BFBFBF";

}  // namespace styles
