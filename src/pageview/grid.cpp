/*
 * Draws grid dots on, and clears them from, the current page's frame in the overview model. The
 * dot positions and colour come from the overlay rules; this file only looks up the frame and
 * paints.
 */
#include "pageview/grid.h"

#include "album/album_state.h"
#include "overview/page_model.h"
#include "pageview/overlays.h"
#include "pageview/stacking.h"
#include "platform/forms/busy.h"
#include "platform/forms/units.h"

namespace pageview {

namespace {

vb::PictureBox* ShownPage() {
  const int p = album::Album().CurPage;
  auto& frames = overview::Model().frmPage;
  // There is no frame when CurPage is below 1 or not loaded, and then both functions do nothing.
  return p >= 1 && frames.IsLoaded(p) ? &frames(p) : nullptr;
}

}  // namespace

void DrawGrid(int gridSizePx) {
  if (gridSizePx < 1) return;
  vb::PictureBox* page = ShownPage();
  if (!page) return;
  vb::BusyScope busy;
  // The dot colour follows the frame's back colour, so dots stay visible on dark paper.
  const int32_t colour = vb::FromQColor(GridDotColour(vb::ToQColor(page->BackColor())));
  for (const QPoint& dot :
       GridDots(gridSizePx, page->ScaleWidth(), page->ScaleHeight(), vb::TwipsPerPixelX, vb::TwipsPerPixelY))
    page->PSet(dot.x(), dot.y(), colour);
  // Once the dots are drawn, the page's stacking is redone through ReOrderPage.
  ReOrderPage(album::Album().CurPage);
}

void ClearGrid() {
  if (vb::PictureBox* page = ShownPage()) page->Cls();
}

}  // namespace pageview
