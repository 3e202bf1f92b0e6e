/*
 * Restores the stacking order of a page's controls by raising each group to the front in turn,
 * lowest first, so that each group raised later lies above the ones before it. ReOrderPage works
 * on the slot ranges of one page, and ReOrderAll on every loaded element. Each step runs in its
 * own numbered trap section.
 */
#include "pageview/stacking.h"

#include <algorithm>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "overview/overview.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "platform/vb_error.h"

namespace pageview {

namespace {

// Fixed texts per page: page 2 owns indices 46 to 90.
constexpr int kFixedTexts = 45;

// Loaded elements are sparse: the range runs to the highest index, not to the count.
template <class Array>
void RaiseRange(Array& a, int first, int last) {
  // Index 0 is never raised here, unlike in RaiseAll, and a range that runs past UBound stops
  // there.
  for (int i = std::max(first, 1); i <= last && i <= a.UBound(); ++i)
    if (a.IsLoaded(i)) a(i).ZOrder(0);
}

template <class Array>
void RaiseAll(Array& a) {
  for (int i = 0; i <= a.UBound(); ++i)
    if (a.IsLoaded(i)) a(i).ZOrder(0);
}

void RaiseLines() {
  ViewControls& c = Controls();
  if (c.frmLines) c.frmLines->ZOrder(0);
}

}  // namespace

void ReOrderPage(int page) {
  vb::Trap t("frmBrenvix:ReOrderPage");
  // Page 0 or below would give ranges at or below zero.
  if (page < 1) return;
  overview::PageModel& m = overview::Model();
  t(1, [&] {
    if (album::Album().PageType == "KALP")
      RaiseRange(m.ftxtPage, (page - 1) * kFixedTexts + 1, page * kFixedTexts);
  });
  const int first = (page - 1) * album::TxtSlots() + 1, last = page * album::TxtSlots();
  t(2, [&] { RaiseRange(m.frmTxtPage, first, last); });
  t(3, [&] { RaiseRange(m.txtPage, first, last); });
  // Poster formats have no binding holes to raise.
  t(4, [&] {
    if (!album::Product().AlbumFormat.contains("POSTER") && m.frmHoles.IsLoaded(page))
      m.frmHoles(page).ZOrder(0);
  });
  t(5, [&] { RaiseLines(); });
}

void ReOrderAll() {
  vb::Trap t("frmBrenvix:ReOrderAll");
  overview::PageModel& m = overview::Model();
  t(1, [&] {
    if (album::Album().PageType == "KALP") RaiseRange(m.ftxtPage, 1, m.ftxtPage.Count() - 1);
  });
  t(2, [&] { RaiseAll(m.frmTxtPage); });
  t(3, [&] { RaiseAll(m.txtPage); });
  t(4, [&] { PutHolesLinesOnTop(); });
}

}  // namespace pageview
