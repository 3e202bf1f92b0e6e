#include "placement/live_resize.h"

#include <QCursor>
#include <QMenu>

#include <algorithm>
#include <cmath>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/settings_table.h"
#include "app/upcalls.h"
#include "mainform/main_form.h"
#include "overview/page_model.h"
#include "overview/rotated_picture.h"
#include "overview/rotated_text.h"
#include "pageview/page_view.h"
#include "placement/coord_panel.h"
#include "placement/current_element.h"
#include "placement/edit_frame.h"
#include "placement/geometry.h"
#include "platform/imaging/cls_resolution.h"
#include "platform/prompts.h"
#include "platform/vb.h"

namespace placement {

namespace {

bool Filled(int i) {
  const auto& files = album::Plan().PicFiles;
  return i >= 0 && size_t(i) < files.size() && !files[size_t(i)].isEmpty();
}

// The frame back to its last accepted size (each change re-runs the resize).
void RestoreLastSize(vb::PictureBox& f) {
  f.Width(Edit().LastDynWidth);
  f.Height(Edit().LastDynHeight);
}

// A held text or empty box keeps at least the minimum client size, and a box's frame
// also its border on both sides (`room`) with that minimum between them, in whole
// pixels: the commit stores the frame less its border. The frame grows to it (which
// re-runs the resize). True when it had to grow.
bool GrowToMinimum(vb::PictureBox& f, double w, double h, QSizeF room = {}) {
  const double px = vb::TwipsPerPixelX, py = vb::TwipsPerPixelY;
  const double bx = 2.0 * vb::kSizingBorderPx * px, by = 2.0 * vb::kSizingBorderPx * py;
  const double mx =
      std::max<double>(MinClientTwipsX(), std::ceil((room.width() + MinClientTwipsX() - bx) / px) * px);
  const double my =
      std::max<double>(MinClientTwipsY(), std::ceil((room.height() + MinClientTwipsY() - by) / py) * py);
  if (w >= mx && h >= my) return false;
  if (w < mx) f.Width(mx + bx);
  if (h < my) f.Height(my + by);
  return true;
}

// The picture's pixel size, read once for each taking of the box.
QSize PicturePixels(int i) {
  EditState& s = Edit();
  if (i != s.InfoPicIndex) {
    const QString file = album::PicFilesPair::Read(album::Plan().PicFiles[size_t(i)]).file;
    const imaging::ImageHeaderInfo px = imaging::ReadImageHeader(album::AlbumFolder() + file);
    s.InfoWidth = px.Width;
    s.InfoHeight = px.Height;
    s.InfoPicIndex = int16_t(i);
  }
  return QSize(s.InfoWidth, s.InfoHeight);
}

// Whether a filled box may print at w x h twips of the page view, its picture now
// showing at present.width x present.height twips.
bool ResolutionAllows(int i, double w, double h, QSizeF present) {
  const QSize px = PicturePixels(i);
  const album::ProductSpecs& pr = album::Product();
  const pageview::ViewState& vs = pageview::State();
  const auto dpiX = [&](double tw) {
    return Dpi(px.width(), PrintedMM(tw, pr.PrintWidthMM, vs.ZoomFactor, vs.FitWidthTw));
  };
  const auto dpiY = [&](double tw) {
    return Dpi(px.height(), PrintedMM(tw, pr.PrintHeightMM, vs.ZoomFactor, vs.FitHeightTw));
  };
  const double presentDpi =
      std::min(vb::RoundHalfEven(dpiX(present.width())), vb::RoundHalfEven(dpiY(present.height())));
  return AcceptResolution(dpiX(w), dpiY(h), presentDpi);
}

int BorderPx(const vb::Shape& shp) {
  return shp.BorderWidth();
}

// The border of box i on both sides, in twips of each axis.
QSizeF BorderRoom(int i) {
  const int b = BoxBorderPx(i);
  return {2.0 * b * vb::TwipsPerPixelX, 2.0 * b * vb::TwipsPerPixelY};
}

void ReLayText(vb::PictureBox& f, int i, double w, double h) {
  overview::PageModel& m = overview::Model();
  if (GrowToMinimum(f, w, h)) return;
  const double px = vb::TwipsPerPixelX, py = vb::TwipsPerPixelY;
  if (IndexInArrayTxt(int16_t(i))) {
    vb::PictureBox& box = m.txtPage[i];
    box.Width(w);
    box.Height(h);
    vb::SetWindowRgn(&box, QRegion(0, 0, vb::ToInt(box.Width() / px), vb::ToInt(box.Height() / py)));
    const album::TextTag tag = album::TextTag::Read(box.Tag());
    if (!tag.text.isEmpty()) {
      box.Cls();
      overview::DrawRotatedText(box, tag.text, vb::CInt(vb::Val(tag.angle)), tag.align);
    }
    return;
  }
  vb::Frame& frame = m.frmTxtPage[i];
  frame.Width(w);
  frame.Height(h);
  const double R = frame.Width() - px, B = frame.Height() - py;
  if (!m.linTxtPageLeftBorder.IsLoaded(i)) return;
  vb::Line& left = m.linTxtPageLeftBorder[i];
  vb::Line& top = m.linTxtPageTopBorder[i];
  vb::Line& right = m.linTxtPageRightBorder[i];
  vb::Line& bottom = m.linTxtPageBottomBorder[i];
  left.SetEnds(0, B, 0, 0);
  top.SetEnds(0, 0, R, 0);
  right.SetEnds(top.X2(), 0, R, B);
  bottom.SetEnds(right.X2(), right.Y2(), 0, left.Y1());
}

void ReLayPicture(vb::PictureBox& f, int i, double w, double h) {
  overview::PageModel& m = overview::Model();
  vb::Frame& box = m.frmPicPage[i];
  vb::Shape& shp = m.shpPicPage[i];
  const double px = vb::TwipsPerPixelX, py = vb::TwipsPerPixelY;
  const QSizeF room = BorderRoom(i);
  // A box narrower than its border shows no outline or picture, rather than a negative
  // one.
  if (!Filled(i)) {
    if (GrowToMinimum(f, w, h, room)) return;
    box.Width(w);
    shp.Width(std::max(0.0, box.Width() - BorderPx(shp) * px));
    box.Height(h);
    shp.Height(std::max(0.0, box.Height() - BorderPx(shp) * py));
    return;
  }
  const bool image = m.picPage.IsLoaded(i);
  // The present and the new resolution are both taken from the box's frame.
  if (w <= 15 || h <= 15 || f.Width() <= room.width() + 15 || f.Height() <= room.height() + 15 ||
      !ResolutionAllows(i, w, h, QSizeF(box.Width(), box.Height()))) {
    RestoreLastSize(f);
    return;
  }
  box.Move(box.Left(), box.Top(), w, h);
  if (image) {
    vb::Image& img = m.picPage[i];
    img.Width(std::max(0.0, box.Width() - 2 * img.Left()));
    img.Height(std::max(0.0, box.Height() - 2 * img.Top()));
    shp.Width(std::max(0.0, box.Width() - img.Left()));
    shp.Height(std::max(0.0, box.Height() - img.Top()));
  }
  Edit().LastDynWidth = vb::ToInt(f.Width());
  Edit().LastDynHeight = vb::ToInt(f.Height());
}

void ReLayTurned(vb::PictureBox& f, int i, double w, double h) {
  overview::PageModel& m = overview::Model();
  const double W = f.Width(), H = f.Height();
  const bool filled = Filled(i);
  vb::Frame& inner = m.frmPicPage[i];
  const bool image = m.picPage.IsLoaded(i);
  vb::PictureBox& pic = m.picPageRot[i];
  const int angle = vb::CInt(vb::Val(pic.Tag()));
  const std::optional<QSizeF> solved = InnerFrame(W, H, angle);
  // The picture prints at the unturned frame's size: its resolution is judged there. That
  // frame is stored less its border: it stays larger than the border.
  const QSizeF room = BorderRoom(i);
  if (w <= 15 || h <= 15 || !solved || solved->width() <= room.width() || solved->height() <= room.height() ||
      (filled &&
       !ResolutionAllows(i, solved->width(), solved->height(), QSizeF(inner.Width(), inner.Height())))) {
    RestoreLastSize(f);
    return;
  }
  vb::Frame& rot = m.frmPicPageRot[i];
  rot.Move(rot.Left(), rot.Top(), W, H);
  pic.Width(rot.Width() - 2 * pic.Left());
  pic.Height(rot.Height() - 2 * pic.Top());
  inner.Width(solved->width());
  inner.Height(solved->height());
  vb::Shape& shp = m.shpPicPage[i];
  if (filled && image) {
    vb::Image& img = m.picPage[i];
    img.Width(inner.Width() - 2 * img.Left());
    img.Height(inner.Height() - 2 * img.Top());
    shp.Width(inner.Width() - img.Left());
    shp.Height(inner.Height() - img.Top());
  } else {
    shp.Width(inner.Width() - BorderPx(shp) * vb::TwipsPerPixelX);
    shp.Height(inner.Height() - BorderPx(shp) * vb::TwipsPerPixelY);
  }
  overview::DrawRotatedPicture(inner, shp, rot, pic, m.linPicPageLeftBorder[i], m.linPicPageTopBorder[i],
                               m.linPicPageRightBorder[i], m.linPicPageBottomBorder[i], angle, false,
                               filled && image ? &m.picPage[i] : nullptr);
  Edit().LastDynWidth = vb::ToInt(W);
  Edit().LastDynHeight = vb::ToInt(H);
}

}  // namespace

void picDyn_Resize() {
  if (!DynExists()) return;
  vb::Trap t("frmBrenvix:picDyn_Resize");
  EditFrame& d = Dyn();
  vb::PictureBox& f = *d.picDyn;
  const QString tag = f.Tag();
  if (!tag.isEmpty()) {
    t(2, [] { GetWidthHeight(); });
    const int i = tag.mid(2).toInt();
    const QString kind = tag.left(2);
    const double w = f.ScaleWidth(), h = f.ScaleHeight();
    t(4, [&] {
      if (kind == "TE")
        ReLayText(f, i, w, h);
      else if (kind == "PI")
        ReLayPicture(f, i, w, h);
      else if (kind == "RP")
        ReLayTurned(f, i, w, h);
    });
  }
  t(5, [] { PlaceCoordPanel(); });
}

void picDyn_MouseDown(int button, int, float, float) {
  vb::Trap t("frmBrenvix:picDyn_MouseDown");
  if (!DynExists()) return;
  EditFrame& d = Dyn();
  if (button == 1) {
    t(1, [&] { d.sizing->BeginMove(); });
    return;
  }
  if (button != 2) return;
  mainform::MainForm& w = mainform::Form();
  t(3, [&] {
    const bool text = d.picDyn->Tag().startsWith("TE");
    bool textShown = true;
    if (text) {
      overview::PageModel& m = overview::Model();
      const int i = Cur().CurTxtIndex;
      if (IndexInArrayTxt(int16_t(i)))
        textShown = m.txtPage[i].Visible();
      else if (m.frmTxtPage.IsLoaded(i))
        textShown = m.frmTxtPage[i].Visible();
    }
    w.mnu("mnuPopuppicDynSep2")->setVisible(text);
    w.mnu("mnuShowCoords")->setVisible(text && textShown);
    w.mnu("mnuHideCoords")->setVisible(text && !textShown);
  });
  t(4, [&] { vb::prompts().PopupMenu(w.Menu("mnuPopuppicDyn"), QCursor::pos()); });
}

void StartKeepRatio() {
  EditFrame& d = Dyn();
  d.sizing->SetHook([](int zone, const vb::SizingRect& start, vb::SizingRect& rect) {
    vb::Trap::Quiet([&] {
      if (!Edit().EditMode) return;
      const settings::RunSettings& s = settings::Run();
      QPoint origin;
      overview::PageModel& m = overview::Model();
      const int page = album::Album().CurPage;
      if (page >= 1 && m.frmPage.IsLoaded(page))
        origin = m.frmPage[page].mapToGlobal(m.frmPage[page].ClientOffset());
      ShapeSizing(zone, start, rect, s.GridOn, s.GridSizePx, origin);
      // The drag stops where the commit could no longer store the element; an edge
      // snapped to the grid stays on it.
      const bool corner = zone == vb::kZoneTopLeft || zone == vb::kZoneTopRight ||
                          zone == vb::kZoneBottomLeft || zone == vb::kZoneBottomRight;
      const vb::SizingBorder& border = *Dyn().sizing;
      StopWhereItFits(border.ScreenRect(), rect, s.GridOn && !corner ? s.GridSizePx : 1,
                      [&](const vb::SizingRect& r) { return CommitStores(border.InContainer(r)); });
    });
  });
}

void StopKeepRatio() {
  if (DynExists()) Dyn().sizing->ClearHook();
}

}  // namespace placement
