#include "placement/coord_panel.h"

#include <QEvent>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "album/album_state.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "placement/current_element.h"
#include "placement/edit_frame.h"
#include "platform/vb.h"

namespace placement {

double TwipsToMM(double twips, int printMM, float zoomFactor, int fitTw) {
  return double(printMM) * twips / zoomFactor / fitTw;
}

double MMToTwips(double mm, int printMM, float zoomFactor, int fitTw) {
  return mm * zoomFactor * fitTw / printMM;
}

QString FormatMM(double v, int decimals) {
  QLocale l;
  l.setNumberOptions(QLocale::OmitGroupSeparator);
  // Half away from zero at the last decimal, as the number patterns do.
  const double f = std::pow(10.0, decimals);
  const double r = std::round(double(float(v)) * f) / f;
  return l.toString(r == 0 ? 0.0 : r, 'f', decimals);
}

namespace {

struct PageFacts {
  int printW, printH;
  float zoom;
  int fitW, fitH;
  double pageWTw, pageHTw;
};

PageFacts Facts() {
  const album::ProductSpecs& pr = album::Product();
  const pageview::ViewState& vs = pageview::State();
  PageFacts p{pr.PrintWidthMM, pr.PrintHeightMM, vs.ZoomFactor, vs.FitWidthTw, vs.FitHeightTw, 0, 0};
  const QSizeF page = ShownPageTwips();
  p.pageWTw = page.width();
  p.pageHTw = page.height();
  return p;
}

}  // namespace

void GetWidthHeight() {
  vb::Trap t("frmBrenvix:GetWidthHeight");
  EditState& s = Edit();
  if (s.CoordTyping || !DynExists()) return;
  s.CoordUpdating = true;
  EditFrame& d = Dyn();
  const vb::PictureBox& f = *d.picDyn;
  const PageFacts p = Facts();
  const double L = f.Left(), T = f.Top(), W = f.Width(), H = f.Height();
  const bool x = p.zoom != 0 && p.fitW != 0, y = p.zoom != 0 && p.fitH != 0;
  t(1, [&] {
    if (x) d.txtWidth->Text(FormatMM(TwipsToMM(W, p.printW, p.zoom, p.fitW), 1));
  });
  t(2, [&] {
    if (y) d.txtHeight->Text(FormatMM(TwipsToMM(H, p.printH, p.zoom, p.fitH), 1));
  });
  t(3, [&] {
    if (p.fitW != 0 && p.fitH != 0 && H != 0)
      d.txtRatio->Text(FormatMM((p.printW * W / p.fitW) / (p.printH * H / p.fitH), 2));
  });
  t(4, [&] {
    if (x) d.txtLeft->Text(FormatMM(TwipsToMM(L, p.printW, p.zoom, p.fitW), 1));
  });
  t(5, [&] {
    if (x) d.txtRight->Text(FormatMM(TwipsToMM(p.pageWTw - L - W, p.printW, p.zoom, p.fitW), 1));
  });
  t(6, [&] {
    if (y) d.txtTop->Text(FormatMM(TwipsToMM(T, p.printH, p.zoom, p.fitH), 1));
  });
  t(7, [&] {
    if (y) d.txtBottom->Text(FormatMM(TwipsToMM(p.pageHTw - T - H, p.printH, p.zoom, p.fitH), 1));
  });
  s.CoordUpdating = false;
}

void ApplyCoordField(const QString& field) {
  EditState& s = Edit();
  // The panel's own fill applies nothing, nor does a field while nothing is held.
  if (s.CoordUpdating || picDynTag().isEmpty()) return;
  EditFrame& d = Dyn();
  vb::TextBox* box = d.Field(field);
  if (!box || box == d.txtRatio) return;
  bool ok = false;
  const double v = QLocale().toDouble(box->Text().trimmed(), &ok);
  if (!ok || !std::isfinite(v)) return;
  const PageFacts p = Facts();
  vb::PictureBox& f = *d.picDyn;
  s.CoordTyping = true;
  vb::Trap::Quiet([&] {
    const bool across = field == "txtWidth" || field == "txtLeft" || field == "txtRight";
    if ((across ? p.printW : p.printH) == 0) return;
    const double tw =
        across ? MMToTwips(v, p.printW, p.zoom, p.fitW) : MMToTwips(v, p.printH, p.zoom, p.fitH);
    const bool size = field == "txtWidth" || field == "txtHeight";
    if (size && !(tw > 0)) return;  // the frame takes no size of nothing or less
    const double value = field == "txtRight"    ? p.pageWTw - tw - f.Width()
                         : field == "txtBottom" ? p.pageHTw - tw - f.Height()
                                                : tw;
    // The frame takes the value as a 32-bit float, and its twips count in 32 bits.
    const float taken = float(value);
    if (!(std::abs(taken) <= float(std::numeric_limits<int32_t>::max()))) return;
    QRectF to(f.Left(), f.Top(), f.Width(), f.Height());
    if (field == "txtWidth")
      to.setWidth(taken);
    else if (field == "txtHeight")
      to.setHeight(taken);
    else if (across)
      to.moveLeft(taken);
    else
      to.moveTop(taken);
    // Judged as the commit stores it, once kept in the page: a place off the page is
    // taken (the commit brings it back), a size the album cannot hold is not.
    if (!CommitStores(to)) return;
    if (field == "txtWidth")
      f.Width(taken);
    else if (field == "txtHeight")
      f.Height(taken);
    else if (across)
      f.Left(taken);
    else
      f.Top(taken);
  });
  s.CoordTyping = false;
}

QString CoordText(const QString& field) {
  if (!DynExists()) return {};
  vb::TextBox* box = Dyn().Field(field);
  return box ? box->Text() : QString();
}

void SetCoordText(const QString& field, const QString& text) {
  if (!DynExists()) return;
  vb::TextBox* box = Dyn().Field(field);
  if (!box) return;
  box->Text(text);  // its change applies it
}

void ConnectCoordFields(EditFrame& d) {
  for (vb::TextBox* box : d.Fields()) {
    if (box == d.txtRatio) continue;
    const QString name = box->Name();
    // Every change of the text applies: each key typed, a value the menu writes. The
    // panel's own fill applies nothing (CoordUpdating).
    box->Events().Change = [name](int) { ApplyCoordField(name); };
  }
}

void LayOutCoordPanel(bool text) {
  EditFrame& d = Dyn();
  if (text) {
    d.lblTop->Left(d.txtLeft->Left() + d.txtLeft->Width() +
                   (d.lblLeft->Left() - d.txtWidth->Left() - d.txtWidth->Width()));
    d.lblBottom->Left(d.lblTop->Left());
    d.lblTop->Top(d.lblWidth->Top());
    d.lblBottom->Top(d.lblHeight->Top());
    d.txtTop->Left(d.lblTop->Left() + d.lblTop->Width() +
                   (d.txtLeft->Left() - d.lblLeft->Left() - d.lblLeft->Width()));
    d.txtBottom->Left(d.txtTop->Left());
    d.txtTop->Top(d.txtWidth->Top());
    d.txtBottom->Top(d.txtHeight->Top());
  } else {
    d.lblTop->Left(d.lblLeft->Left());
    d.lblBottom->Left(d.lblTop->Left());
    d.lblTop->Top(d.lblRight->Top() + d.lblRight->Height() +
                  (d.lblRight->Top() - d.lblLeft->Top() - d.lblLeft->Height()));
    d.lblBottom->Top(d.lblTop->Top() + d.lblTop->Height() +
                     (d.lblTop->Top() - d.lblRight->Top() - d.lblRight->Height()));
    d.txtTop->Left(d.txtLeft->Left());
    d.txtBottom->Left(d.txtTop->Left());
    d.txtTop->Top(d.lblTop->Top());
    d.txtBottom->Top(d.lblBottom->Top());
  }
}

void SetRatioRowVisible(bool visible) {
  EditFrame& d = Dyn();
  d.lblRatio->Visible(visible);
  d.txtRatio->Visible(visible);
}

void PlaceCoordPanel() {
  if (!DynExists()) return;
  EditFrame& d = Dyn();
  const vb::PictureBox& f = *d.picDyn;
  vb::ContainerWidget* c = f.Container();
  if (!c) return;
  if (d.frmCoord->Container() != c) d.frmCoord->Container(c);
  const double ux = c->UnitsPerPixelX(), uy = c->UnitsPerPixelY();
  // The extent of the labels and fields, in the container's units.
  QRectF extent;
  const auto add = [&](const vb::Control& k) {
    if (k.Visible()) extent |= QRectF(k.Left(), k.Top(), k.Width(), k.Height());
  };
  for (const vb::Label* k : d.Labels()) add(*k);
  for (const vb::TextBox* k : d.Fields()) add(*k);
  const double w = extent.right() / vb::TwipsPerPixelX * ux, h = extent.bottom() / vb::TwipsPerPixelY * uy;
  const QPoint o = f.ClientOffset();
  double l = f.Left() + (o.x() + kPanelInsetTw / vb::TwipsPerPixelX) * ux;
  double t = f.Top() + (o.y() + kPanelInsetTw / vb::TwipsPerPixelY) * uy;
  if (l + w > f.Left() + f.Width() - o.x() * ux || t + h > f.Top() + f.Height() - o.y() * uy) {
    // Too small a frame: the panel goes under it (over it without room there), leaving
    // the frame's border free for sizing.
    l = f.Left();
    t = f.Top() + f.Height() + kPanelGapPx * uy;
    if (t + h > c->ScaleHeight()) t = f.Top() - kPanelGapPx * uy - h;
  }
  // Back onto the page where it would cross an edge.
  l = std::max(0.0, std::min(l, c->ScaleWidth() - w));
  t = std::max(0.0, std::min(t, c->ScaleHeight() - h));
  d.frmCoord->Move(l, t, w, h);
  if (d.frmCoord->Visible()) d.frmCoord->ZOrder(0);
}

namespace {

// Keeps the panel over the frame while the frame moves. A move marks nothing: the album
// is marked changed by the commit that writes the element.
class PanelFollower : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Move) PlaceCoordPanel();
    return false;
  }
};

}  // namespace

void FollowEditFrame(EditFrame& d) {
  d.picDyn->installEventFilter(new PanelFollower(d.picDyn));
}

void ShowCoordPanel() {
  EditFrame& d = Dyn();
  const bool text = d.picDyn->Tag().startsWith("TE");
  vb::RegionBuilder region;
  const auto add = [&](const vb::Control& c) {
    if (text && (c.Name() == "txtRatio" || c.Name() == "lblRatio")) return;
    const float x = float(c.Left() / vb::TwipsPerPixelX), y = float(c.Top() / vb::TwipsPerPixelY);
    const float w = float(c.Width() / vb::TwipsPerPixelX), h = float(c.Height() / vb::TwipsPerPixelY);
    const int l = vb::ToInt(x), tp = vb::ToInt(y);
    region.AddRect(QRect(QPoint(l, tp), QPoint(vb::ToInt(x + w), vb::ToInt(y + h))).adjusted(0, 0, -1, -1));
  };
  for (const vb::Label* l : d.Labels()) add(*l);
  for (const vb::TextBox* f : d.Fields()) add(*f);
  vb::SetWindowRgn(d.frmCoord, region.Build());
  d.frmCoord->Visible(true);
  PlaceCoordPanel();
  d.frmCoord->ZOrder(0);
}

void HideCoordPanel() {
  if (DynExists()) Dyn().frmCoord->Visible(false);
}

void SetHeldTextVisible(bool visible) {
  overview::PageModel& m = overview::Model();
  const int i = Cur().CurTxtIndex;
  if (IndexInArrayTxt(int16_t(i)))
    m.txtPage[i].Visible(visible);
  else if (m.frmTxtPage.IsLoaded(i))
    m.frmTxtPage[i].Visible(visible);
}

}  // namespace placement
