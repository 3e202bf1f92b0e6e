#pragma once
// Plain rules of the page commands: the order of the page copies that move a page,
// the binding-margin shift of one copy, and the page order of a wall calendar that
// starts at another month.

#include <QString>

#include <vector>

namespace pages {

// One page copy of a move: the content of page `from` goes to page `to`, shifted by the
// binding margin as that copy shifts it.
struct PageCopyStep {
  int from = 0;
  int to = 0;
};

// The copies that move page s to place t through the temporary page `temp` behind the
// last one: s to temp, then each page between them one place (one page of the same side
// with a versos folder) towards s, then temp to t. Empty when s equals t. Each copy is
// shifted by its own pages' sides, so the moved page is shifted on its way to temp and
// again on its way to t.
std::vector<PageCopyStep> PageMoveSteps(int s, int t, int temp, bool versoFolder);

// Direction of the binding-margin shift of a copy from page `from` to page `to`: +1 (to
// the right, even to odd), -1 (odd to even) or 0 (same side, calendars, single-sided
// products, or a source reaching into its binding strip).
int CopyShiftSign(const QString& pageType, bool singleSided, int from, int to, bool sourceInMargin);

// True when a box [left, left + width) of page p reaches into p's binding strip
// (left strip on odd pages, right strip on even pages); all values in one unit.
bool ReachesBindingStrip(int page, float left, float width, float pageWidth, float bindMargin);

// A wall calendar made to start at the month of page c: the old page number at each new
// position (1-based, entry 0 unused), and the new first month and its year.
struct StartMonthPlan {
  std::vector<int> oldPageAt;
  int month = 1;
  int year = 0;
};
StartMonthPlan StartMonthOrder(int pageCount, int c, int startMonth, int startYear);

}  // namespace pages
