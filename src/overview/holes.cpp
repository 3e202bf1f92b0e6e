// LoadHoles and DrawHoles: the binding holes of a page and the clipping of its overlay.
#include <QEvent>
#include <QPainter>

#include "album/album_state.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "overview/hole_geometry.h"
#include "overview/overview.h"
#include "overview/page_model.h"
#include "platform/forms/lightweight.h"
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

// Paints a shown overlay's holes, smoothed at the resolution of the device it paints
// on, and nothing else: around them the page shows through. The overlay's mask, a pixel
// wider than the holes, only says where the holes take the mouse; its stepped edge
// (coarse on a scaled screen) never shows.
class HolePainter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    auto* overlay = dynamic_cast<vb::ContainerWidget*>(o);
    if (!overlay) return false;
    QPainter p(overlay);
    for (const vb::LightControl* c : overlay->Lights())
      if (const auto* hole = dynamic_cast<const vb::Shape*>(c); hole && hole->Visible()) hole->Paint(p);
    return true;
  }
};

void PaintHolesSmoothly(QWidget* overlay) {
  static HolePainter painter;
  overlay->setAttribute(Qt::WA_OpaquePaintEvent, false);
  overlay->removeEventFilter(&painter);
  overlay->installEventFilter(&painter);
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
    t(15, [&] { hole.Smooth(true); });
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
  for (const vb::Shape* hole : HolesOf(page)) {
    region.AddEllipse(HoleRegionRect(hole->Left(), hole->Top(), hole->Width(), hole->Height(),
                                     vb::TwipsPerPixelX, vb::TwipsPerPixelY)
                          .adjusted(-1, -1, 1, 1));
    any = true;
  }
  // An overlay without holes shows nothing at all (an empty mask would show it whole).
  t(6, [&] {
    if (!any) return;
    PaintHolesSmoothly(&m.frmHoles[page]);
    vb::SetWindowRgn(&m.frmHoles[page], region.Build());
  });
  t(7, [&] { m.frmHoles[page].Visible(any); });
}

std::vector<vb::Shape*> HolesOf(int page) {
  std::vector<vb::Shape*> holes;
  PageModel& m = Model();
  if (page < 1 || !m.frmHoles.IsLoaded(page)) return holes;
  for (vb::LightControl* c : m.frmHoles[page].Lights())
    if (auto* hole = dynamic_cast<vb::Shape*>(c);
        hole && hole->Index() > 0 && vb::IsNumeric(hole->Tag()) && vb::Val(hole->Tag()) == page)
      holes.push_back(hole);
  return holes;
}

void PutHolesOnTop() {
  if (!ModelExists()) return;
  for (vb::Frame& f : Model().frmHoles)
    if (f.Index() > 0) f.ZOrder(0);
}

}  // namespace overview
