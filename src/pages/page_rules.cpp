/*
 * The plain rules behind the page commands: the list of page copies that moves one page, the
 * direction in which one copy shifts a page, whether a box reaches the binding strip, and a
 * calendar's page order when it starts at another month. Callers pass in every value, and no state
 * is kept here.
 */
#include "pages/page_rules.h"

namespace pages {

std::vector<PageCopyStep> PageMoveSteps(int s, int t, int temp, bool versoFolder) {
  std::vector<PageCopyStep> steps;
  if (s == t) return steps;
  const int step = versoFolder ? 2 : 1;
  steps.push_back({s, temp});
  if (t > s) {
    // Forward move without a versos folder, with s=2, t=5, temp=9: (2,9), (3,2), (4,3), (5,4),
    // (9,5). With a versos folder and t=6, the pages step by two: (2,9), (4,2), (6,4), (9,6).
    for (int i = step; i <= t - s; i += step) steps.push_back({s + i, s + i - step});
  } else {
    // Backward move with s=5, t=2, temp=9: (5,9), (4,5), (3,4), (2,3), (9,2).
    for (int i = step; i <= s - t; i += step) steps.push_back({s - i, s - i + step});
  }
  steps.push_back({temp, t});
  return steps;
}

int CopyShiftSign(const QString& pageType, bool singleSided, int from, int to, bool sourceInMargin) {
  // The test looks for "KAL" anywhere in the page type, so "KALP" also gives no shift.
  if (pageType.contains(QLatin1String("KAL")) || singleSided || sourceInMargin) return 0;
  const bool fromOdd = from % 2 != 0, toOdd = to % 2 != 0;
  // Page 2 to page 3 gives +1, page 3 to page 2 gives -1, and page 2 to page 4 gives 0.
  if (!fromOdd && toOdd) return 1;
  if (fromOdd && !toOdd) return -1;
  return 0;
}

bool ReachesBindingStrip(int page, float left, float width, float pageWidth, float bindMargin) {
  // An even page has its strip at the right. With pageWidth 1000 and bindMargin 50, a box at left
  // 900 and width 60 ends at 960, which is past 950, so the result is true.
  if (page % 2 == 0) return left + width > pageWidth - bindMargin;
  return left < bindMargin;
}

StartMonthPlan StartMonthOrder(int pageCount, int c, int startMonth, int startYear) {
  StartMonthPlan plan;
  plan.oldPageAt.assign(1, 0);
  // Example with 12 pages and c=4: oldPageAt is [0,4,5,…,12,1,2,3].
  for (int p = c; p <= pageCount; ++p) plan.oldPageAt.push_back(p);
  for (int p = 1; p < c; ++p) plan.oldPageAt.push_back(p);
  // Here 12 is subtracted at most once. With startMonth 1 and c=4, s=4 gives month 4 in the same
  // year; with startMonth 11 and c=4, s=14 gives month 2 of the next year.
  const int s = startMonth + c - 1;
  plan.month = s > 12 ? s - 12 : s;
  plan.year = s > 12 ? startYear + 1 : startYear;
  return plan;
}

}  // namespace pages
