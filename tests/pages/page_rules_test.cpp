// The page commands' plain rules: the copies of a page move with their binding shifts,
// and the page order of a calendar started at another month.

#include <gtest/gtest.h>

#include "pages/page_rules.h"

using namespace pages;

namespace {

// "from>to" for each copy, with the shift a double-sided A4 album gives that copy when
// nothing reaches into a binding strip (none with a versos folder).
std::vector<std::string> Moves(int s, int t, int temp, bool verso) {
  std::vector<std::string> out;
  for (const PageCopyStep& c : PageMoveSteps(s, t, temp, verso)) {
    const int shift = verso ? 0 : CopyShiftSign(QStringLiteral("20A4"), false, c.from, c.to, false);
    out.push_back(std::to_string(c.from) + ">" + std::to_string(c.to) +
                  (shift > 0   ? "+"
                   : shift < 0 ? "-"
                               : ""));
  }
  return out;
}

TEST(PageMove, CopiesAndShifts) {
  using V = std::vector<std::string>;
  // 5 onto 2 of a 20-page album: 4, 3, 2 go to 5, 4, 3; the old page 5 lands on 2.
  EXPECT_EQ(Moves(5, 2, 21, false), (V{"5>21", "4>5+", "3>4-", "2>3+", "21>2-"}));
  EXPECT_EQ(Moves(1, 3, 21, false), (V{"1>21", "2>1+", "3>2-", "21>3"}));
  // Even page to even page: shifted right on its way to the odd temporary page and
  // left again on its way to page 4.
  EXPECT_EQ(Moves(2, 4, 21, false), (V{"2>21+", "3>2-", "4>3+", "21>4-"}));
  // Versos folder: the same side only, two pages a step.
  EXPECT_EQ(Moves(1, 5, 13, true), (V{"1>13", "3>1", "5>3", "13>5"}));
  EXPECT_EQ(Moves(6, 2, 13, true), (V{"6>13", "4>6", "2>4", "13>2"}));
  EXPECT_TRUE(PageMoveSteps(3, 3, 21, false).empty());
}

TEST(PageCopyShift, Table) {
  struct Case {
    const char* type;
    bool singleSided;
    int from, to;
    bool inMargin;
    int sign;
  } cases[] = {
      {"20A4", false, 2, 3, false, 1}, {"20A4", false, 3, 2, false, -1}, {"20A4", false, 2, 4, false, 0},
      {"20A4", false, 1, 3, false, 0}, {"20A4", false, 2, 3, true, 0},   {"20A4", true, 2, 3, false, 0},
      {"KALP", false, 2, 3, false, 0}, {"KAL", false, 3, 2, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CopyShiftSign(QString::fromLatin1(c.type), c.singleSided, c.from, c.to, c.inMargin), c.sign)
        << c.type << " " << c.from << ">" << c.to;
}

TEST(PageCopyShift, BindingStripIsStrict) {
  // Page width 1000, margin 100: odd pages test the left strip, even ones the right.
  EXPECT_TRUE(ReachesBindingStrip(1, 99, 10, 1000, 100));
  EXPECT_FALSE(ReachesBindingStrip(1, 100, 10, 1000, 100));
  EXPECT_TRUE(ReachesBindingStrip(2, 850, 51, 1000, 100));
  EXPECT_FALSE(ReachesBindingStrip(2, 850, 50, 1000, 100));
  EXPECT_FALSE(ReachesBindingStrip(2, 0, 10, 1000, 100));
}

TEST(StartMonth, OrderOverYearEnd) {
  struct Case {
    int c, month, year;
    int newMonth, newYear;
  } cases[] = {
      {1, 1, 2007, 1, 2007},                            // nothing moves
      {12, 1, 2007, 12, 2007},                          // December 2007 first
      {9, 5, 2011, 1, 2012},                            // s = 13: over the year end
      {4, 6, 2011, 9, 2011},   {11, 3, 2023, 1, 2024},  // into the leap year
  };
  for (const Case& k : cases) {
    const StartMonthPlan plan = StartMonthOrder(12, k.c, k.month, k.year);
    EXPECT_EQ(plan.month, k.newMonth) << k.c;
    EXPECT_EQ(plan.year, k.newYear) << k.c;
    ASSERT_EQ(plan.oldPageAt.size(), 13u);
    EXPECT_EQ(plan.oldPageAt[1], k.c);
    EXPECT_EQ(plan.oldPageAt[12], k.c == 1 ? 12 : k.c - 1);
  }
  const StartMonthPlan p = StartMonthOrder(12, 9, 5, 2011);
  EXPECT_EQ(p.oldPageAt, (std::vector<int>{0, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
