// The calendar month rule and the 45 cells of a month grid.

#include <gtest/gtest.h>

#include "platform/vb_error.h"
#include "styles/month_grid.h"

using namespace styles;

namespace {
CalendarNames Names() {
  return {{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
          {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
           "November", "December"}};
}
}  // namespace

TEST(MonthGrid, MonthOfPage) {
  struct Case {
    const char *startMonth, *startYear;
    int page, month, year;
    const char* yearText;
  } cases[] = {
      {"1", "2008", 2, 2, 2008, "2008"},
      {"1", "2008", 12, 12, 2008, "2008"},  // December stays in the first year
      {"12", "2008", 1, 12, 2008, "2008"},
      {"12", "2008", 2, 1, 2009, "2009"},
      {"12", "2008", 12, 11, 2009, "2009"},
      {"7", "2010", 7, 1, 2011, "2011"},
  };
  for (const auto& c : cases) {
    CalendarMonth cm = GetCalendarMonth(c.page, c.startMonth, c.startYear);
    EXPECT_EQ(cm.month, c.month) << c.startMonth << "/" << c.page;
    EXPECT_EQ(cm.year, c.year) << c.startMonth << "/" << c.page;
    EXPECT_EQ(cm.yearText, c.yearText);
  }
  EXPECT_THROW(GetCalendarMonth(1, "", "2008"), vb::VbError);
}

TEST(MonthGrid, MonthLengths) {
  EXPECT_EQ(DaysInMonth(2, 2008), 29);
  EXPECT_EQ(DaysInMonth(2, 2009), 28);
  EXPECT_EQ(DaysInMonth(2, 1900), 28);
  EXPECT_EQ(DaysInMonth(2, 2000), 29);
  EXPECT_EQ(DaysInMonth(4, 2009), 30);
  EXPECT_EQ(DaysInMonth(12, 2009), 31);
}

TEST(MonthGrid, Cells) {
  using K = CellKind;
  struct Case {
    const char *startMonth, *startYear;
    int page, cell;
    const char* text;
    CellKind kind;
  } cases[] = {
      // February 2008 begins on a Friday; January has 31 days.
      {"1", "2008", 2, 1, "Monday", K::Header},
      {"1", "2008", 2, 7, "Sunday", K::Header},
      {"1", "2008", 2, 8, "28", K::PreviousMonth},
      {"1", "2008", 2, 11, "31", K::PreviousMonth},
      {"1", "2008", 2, 12, "1", K::ThisMonth},
      {"1", "2008", 2, 40, "29", K::ThisMonth},
      {"1", "2008", 2, 41, "1", K::NextMonth},
      {"1", "2008", 2, 44, "4", K::NextMonth},
      {"1", "2008", 2, 45, "February 2008", K::Title},
      // September 2008 begins on a Monday: no previous-month cell.
      {"9", "2008", 1, 8, "1", K::ThisMonth},
      {"9", "2008", 1, 37, "30", K::ThisMonth},
      {"9", "2008", 1, 38, "1", K::NextMonth},
      {"9", "2008", 1, 44, "7", K::NextMonth},
      // March 2009 begins on a Sunday after a February of 28 days: no next-month cell.
      {"3", "2009", 1, 8, "23", K::PreviousMonth},
      {"3", "2009", 1, 13, "28", K::PreviousMonth},
      {"3", "2009", 1, 14, "1", K::ThisMonth},
      {"3", "2009", 1, 44, "31", K::ThisMonth},
      // March 2008: February of a leap year before it.
      {"3", "2008", 1, 8, "25", K::PreviousMonth},
      {"3", "2008", 1, 12, "29", K::PreviousMonth},
      // January 2009 on the second page of a December start: December before it.
      {"12", "2008", 2, 8, "29", K::PreviousMonth},
      {"12", "2008", 2, 10, "31", K::PreviousMonth},
      {"12", "2008", 2, 11, "1", K::ThisMonth},
      {"12", "2008", 2, 45, "January 2009", K::Title},
      {"12", "2008", 1, 45, "December 2008", K::Title},
      {"1", "2008", 2, 46, "", K::None},
  };
  for (const auto& c : cases) {
    MonthGridCell cell =
        GetMonthGridCell(c.cell, GetCalendarMonth(c.page, c.startMonth, c.startYear), Names());
    EXPECT_EQ(cell.text, c.text) << c.startMonth << "/" << c.startYear << " page " << c.page << " cell "
                                 << c.cell;
    EXPECT_EQ(cell.kind, c.kind) << c.startMonth << "/" << c.startYear << " page " << c.page << " cell "
                                 << c.cell;
  }
}

TEST(MonthGrid, EveryDayHasACell) {
  // Over every month of a leap and a common year the day cells run 1..T without gaps.
  for (int year : {2008, 2009}) {
    for (int m = 1; m <= 12; ++m) {
      CalendarMonth cm = GetCalendarMonth(m, "1", QString::number(year));
      int next = 1;
      for (int k = 8; k <= 44; ++k) {
        MonthGridCell c = GetMonthGridCell(k, cm, Names());
        if (c.kind == CellKind::ThisMonth) {
          EXPECT_EQ(c.text.toInt(), next++) << year << "-" << m;
        }
      }
      EXPECT_EQ(next - 1, DaysInMonth(m, year)) << year << "-" << m;
    }
  }
}
