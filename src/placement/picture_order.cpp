#include "placement/picture_order.h"

#include <vector>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/control_helpers.h"
#include "app/upcalls.h"
#include "overview/control_copy.h"
#include "overview/page_model.h"
#include "pageview/stacking.h"
#include "placement/current_element.h"
#include "platform/forms/busy.h"
#include "platform/vb_error.h"

namespace placement {

namespace {

// Where box i belongs: its page element, its ordinal k and the slot before the page's first.
struct BoxPlace {
  vb::XmlNode page;
  int k = 0;
  int b = 0;
};

BoxPlace PlaceOf(int i) {
  const int n = album::PicSlots();
  BoxPlace p;
  const int page = album::PageOfSlot(i, n);
  p.page = album::Album().oDOM.root().child(page - 1);
  p.k = album::OrdinalOfSlot(i, n);
  p.b = (page - 1) * n;
  return p;
}

// Runs `moves` with box i parked at a temporary slot past every loaded box; `moves`
// gets that slot. The picture table keeps its length.
template <class F>
void WithParkedBox(int i, F moves) {
  album::PicFilesTable& files = album::Plan().PicFiles;
  const size_t length = files.size();
  const int t = overview::Model().frmPicPage.UBound() + 1;
  overview::picPageCopy(i, t, 0, true);
  moves(t);
  if (size_t(t) < length) files.Set(size_t(t), {});
  files.ReDim(int(length) - 1);
}

// Every box of the page to the front in document order, then the page's other layers.
void Restack(const vb::XmlNode& page, int b) {
  overview::PageModel& m = overview::Model();
  const int n = int(page.children("PICTURE").size());
  for (int ord = 1; ord <= n; ++ord) {
    const int s = b + ord;
    if (m.frmPicPage.IsLoaded(s)) m.frmPicPage[s].ZOrder(0);
    if (IndexInArrayPicRot(int16_t(s)) && m.frmPicPageRot.IsLoaded(s)) m.frmPicPageRot[s].ZOrder(0);
  }
}

}  // namespace

void Fig2Front(int i) {
  vb::Trap t("frmBrenvix:Fig2Front");
  BoxPlace p;
  int n = 0;
  t(1, [&] {
    p = PlaceOf(i);
    n = int(p.page.children("PICTURE").size());
  });
  if (p.page && p.k >= 1 && p.k < n) {
    t(2, [&] {
      // The element itself moves, so that a window bound to it keeps it.
      p.page.appendMove(p.page.children("PICTURE")[size_t(p.k - 1)]);
      WithParkedBox(i, [&](int tmp) {
        for (int v = 1; v <= n - p.k; ++v) overview::picPageCopy(p.b + p.k + v, p.b + p.k + v - 1, 0, true);
        overview::picPageCopy(tmp, p.b + n, 0, true);
      });
    });
  }
  t(4, [&] {
    if (p.page) Restack(p.page, p.b);
  });
  t(5, [&] { pageview::ReOrderPage(album::Album().CurPage); });
  t(6, [] { album::DOMChanged(); });
}

void Fig2Back(int i) {
  vb::Trap t("frmBrenvix:Fig2Back");
  BoxPlace p;
  t(1, [&] { p = PlaceOf(i); });
  // A slot without its element (a stale index) has nothing to move.
  if (!p.page || p.k < 1 || p.k > int(p.page.children("PICTURE").size())) return;
  t(2, [&] {
    // The page's elements in order: fixed pictures, the box, the other boxes, then the
    // texts. The elements themselves move, so that windows bound to them keep them.
    vb::XmlNode q = p.page;
    for (const vb::XmlNode& c : q.children("FIXED_PICTURE")) q.appendMove(c);
    const std::vector<vb::XmlNode> pics = q.children("PICTURE");
    q.appendMove(pics[size_t(p.k - 1)]);
    if (p.k >= 2) {
      WithParkedBox(i, [&](int tmp) {
        for (int v = p.k; v >= 2; --v) overview::picPageCopy(p.b + v - 1, p.b + v, 0, true);
        overview::picPageCopy(tmp, p.b + 1, 0, true);
      });
    }
    for (size_t j = 0; j < pics.size(); ++j)
      if (int(j) != p.k - 1) q.appendMove(pics[j]);
    for (const vb::XmlNode& c : q.children())
      if (c.name() == "TEXT" || c.name() == "FIXED_TEXT") q.appendMove(c);
  });
  t(7, [&] { Restack(p.page, p.b); });
  t(8, [&] { pageview::ReOrderPage(album::Album().CurPage); });
  t(10, [] { album::DOMChanged(); });
}

void mnuFig2Front_Click() {
  vb::Trap t("frmBrenvix:mnuFig2Front_Click");
  vb::BusyScope busy;
  t(2, [] { Fig2Front(Cur().CurPicIndex); });
}

void mnuFig2Back_Click() {
  vb::Trap t("frmBrenvix:mnuFig2Back_Click");
  vb::BusyScope busy;
  t(2, [] { Fig2Back(Cur().CurPicIndex); });
}

}  // namespace placement
