// LoadHoles and DrawHoles: the binding holes of a page and the clipping of its overlay.
#include "album/album_state.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "overview/hole_geometry.h"
#include "overview/overview.h"
#include "overview/page_model.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace overview {
namespace {

HoleProduct CurrentProduct() {
  const album::ProductSpecs& pr = album::Product();
  const album::AlbumState& st = album::Album();
  return {{st.PageType, pr.AlbumFormat, st.CoverType},
          pr.SingleSided,
          pr.PrintWidthMM,
          pr.PrintHeightMM,
          pr.BindMarginMM};
}

}  // namespace

void LoadHoles(int page) {
  vb::Trap t(QStringLiteral("frmBrenvix:LoadHoles"));
  const HoleProduct product = CurrentProduct();
  if (product.key.albumFormat.contains(QLatin1String("POSTER"))) return;
  PageModel& m = Model();
  if (!t(2, [&] { m.frmHoles.Load(page); })) return;
  vb::Frame& overlay = m.frmHoles[page];
  t(3, [&] { overlay.Container(&m.frmPage[page]); });
  float sw = 0, sh = 0;
  t(4, [&] {
    const vb::PictureBox& f = m.frmPage[page];
    sw = static_cast<float>(f.ScaleWidth());
    sh = static_cast<float>(f.ScaleHeight());
    ::MoveObject(overlay, 0, 0, vb::RoundHalfEven(sw), vb::RoundHalfEven(sh));
  });
  for (const HolePlace& h : HoleLayout(product, page, sw, sh)) {
    int i = 0;
    // A hole that cannot be loaded is skipped whole (its steps would hit another hole).
    if (!t(11, [&] {
          i = m.shpHole.Count();
          m.shpHole.Load(i);
        }))
      continue;
    vb::Shape& hole = m.shpHole[i];
    t(12, [&] { hole.Container(&overlay); });
    t(13, [&] { hole.Tag(QString::number(page)); });
    t(14, [&] { hole.Move(hole.Left(), hole.Top(), h.width, h.width); });
    t(16, [&] { ::MoveObject(hole, h.left, h.top, 0, 0); });
    t(17, [&] { hole.Visible(true); });
  }
}

void DrawHoles(int page) {
  vb::Trap t(QStringLiteral("frmBrenvix:DrawHoles"));
  if (album::Product().AlbumFormat.contains(QLatin1String("POSTER")) || page == 0) return;
  PageModel& m = Model();
  t(2, [&] { m.frmHoles[page].Visible(false); });
  t(3, [&] {
    const vb::PictureBox& f = m.frmPage[page];
    ::MoveObject(m.frmHoles[page], 0, 0, vb::RoundHalfEven(f.ScaleWidth()),
                 vb::RoundHalfEven(f.ScaleHeight()));
  });
  vb::RegionBuilder region;
  bool any = false;
  for (vb::Shape& hole : m.shpHole) {
    if (!vb::IsNumeric(hole.Tag()) || vb::Val(hole.Tag()) != page) continue;
    region.AddEllipse(HoleRegionRect(hole.Left(), hole.Top(), hole.Width(), hole.Height(), vb::TwipsPerPixelX,
                                     vb::TwipsPerPixelY));
    any = true;
  }
  // An overlay without holes shows nothing at all (an empty mask would show it whole).
  t(6, [&] {
    if (any) vb::SetWindowRgn(&m.frmHoles[page], region.Build());
  });
  t(7, [&] { m.frmHoles[page].Visible(any); });
}

void PutHolesOnTop() {
  if (!ModelExists()) return;
  for (vb::Frame& f : Model().frmHoles)
    if (f.Index() > 0) f.ZOrder(0);
}

}  // namespace overview
