#include "placement/edit_frame.h"

#include <QPointer>

#include <algorithm>
#include <optional>

#include "album/album_bounds.h"
#include "album/album_doc.h"
#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "mainform/main_form.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "pageview/stacking.h"
#include "placement/coord_panel.h"
#include "placement/current_element.h"
#include "placement/geometry.h"
#include "placement/live_resize.h"
#include "placement/picture_order.h"
#include "platform/forms/busy.h"
#include "platform/vb.h"

namespace placement {

namespace {

std::unique_ptr<EditFrame>& Holder() {
  static std::unique_ptr<EditFrame> f;
  return f;
}
QPointer<vb::PictureBox>& Alive() {
  static QPointer<vb::PictureBox> p;
  return p;
}
// The panel lies beside the frame in the frame's container, and goes with it.
QPointer<vb::Frame>& PanelAlive() {
  static QPointer<vb::Frame> p;
  return p;
}

int R(double v) {
  return vb::ToInt(v);
}

// Commits the element named by sTag (the frame's tag); CommitHeld is the way in.
void TP_Update(QString sTag);

}  // namespace

CurrentElements& Cur() {
  static CurrentElements c;
  return c;
}

EditState& Edit() {
  static EditState s;
  return s;
}

void ResetPlacementState() {
  Cur() = CurrentElements();
  Edit() = EditState();
}

vb::TextBox* EditFrame::Field(const QString& name) const {
  for (vb::TextBox* f : Fields())
    if (f->Name() == name) return f;
  return nullptr;
}

std::array<vb::Label*, 7> EditFrame::Labels() const {
  return {lblWidth, lblHeight, lblRatio, lblLeft, lblRight, lblTop, lblBottom};
}

std::array<vb::TextBox*, 7> EditFrame::Fields() const {
  return {txtWidth, txtHeight, txtRatio, txtLeft, txtRight, txtTop, txtBottom};
}

bool DynExists() {
  return Holder() && Alive() && PanelAlive();
}

void DestroyEditFrame() {
  if (Holder()) {
    delete PanelAlive().data();
    delete Alive().data();
  }
  Holder().reset();
  Edit() = EditState();
}

EditFrame& Dyn() {
  if (DynExists()) return *Holder();
  // What is left of a frame that went away with its page.
  if (PanelAlive()) PanelAlive()->deleteLater();
  if (Alive()) Alive()->deleteLater();
  Holder() = std::make_unique<EditFrame>();
  EditFrame& d = *Holder();
  const TextTable& tx = Texts();
  mainform::MainForm& w = mainform::Form();
  d.picDyn = new vb::PictureBox("picDyn", w.picPages);
  Alive() = d.picDyn;
  d.picDyn->Visible(false);
  d.picDyn->BorderStyle(vb::vbSizable);
  d.picDyn->BackColor(0xFFFFFF);
  d.picDyn->ToolTipText(tx.frmBrenvix_picDyn_ToolTipText);
  d.sizing = std::make_unique<vb::SizingBorder>(*d.picDyn);
  d.frmCoord = new vb::Frame("frmCoord", w.picPages);
  PanelAlive() = d.frmCoord;
  d.frmCoord->Visible(false);
  d.frmCoord->BorderStyle(0);
  d.frmCoord->BackColor(vb::vbWindowBackground);
  struct Row {
    vb::Label** label;
    vb::TextBox** field;
    const char* name;
    double l, t, fl;
    const QString& caption;
    const QString& tip;
  } rows[] = {
      {&d.lblWidth, &d.txtWidth, "Width", 0, 0, 1050, tx.frmBrenvix_lblWidth_Caption,
       tx.frmBrenvix_txtWidth_ToolTipText},
      {&d.lblHeight, &d.txtHeight, "Height", 0, 270, 1050, tx.frmBrenvix_lblHeight_Caption,
       tx.frmBrenvix_txtHeight_ToolTipText},
      {&d.lblRatio, &d.txtRatio, "Ratio", 0, 540, 1050, tx.frmBrenvix_lblRatio_Caption,
       tx.frmBrenvix_txtRatio_ToolTipText},
      {&d.lblLeft, &d.txtLeft, "Left", 1680, 0, 2730, tx.frmBrenvix_lblLeft_Caption,
       tx.frmBrenvix_txtLeft_ToolTipText},
      {&d.lblRight, &d.txtRight, "Right", 1680, 270, 2730, tx.frmBrenvix_lblRight_Caption,
       tx.frmBrenvix_txtRight_ToolTipText},
      {&d.lblTop, &d.txtTop, "Top", 1680, 540, 2730, tx.frmBrenvix_lblTop_Caption,
       tx.frmBrenvix_txtTop_ToolTipText},
      {&d.lblBottom, &d.txtBottom, "Bottom", 1680, 810, 2730, tx.frmBrenvix_lblBottom_Caption,
       tx.frmBrenvix_txtBottom_ToolTipText},
  };
  for (const Row& r : rows) {
    auto* label = new vb::Label(QString("lbl") + r.name, d.frmCoord);
    label->Move(r.l, r.t, 1005, 255);
    label->BorderStyle(1);
    label->Caption(r.caption);
    label->Enabled(false);  // a press on a label reaches the panel: it moves the frame
    auto* field = new vb::TextBox(QString("txt") + r.name, d.frmCoord);
    field->Move(r.fl, r.t, 615, 285);  // room for "100.0" in the desktop font
    field->Alignment(vb::vbRightJustify);
    field->ToolTipText(r.tip);
    *r.label = label;
    *r.field = field;
  }
  d.txtRatio->Locked(true);
  d.picDyn->Events().DblClick = [](int) { picDyn_DblClick(); };
  d.picDyn->Events().MouseDown = [](int, int button, int shift, float x, float y) {
    picDyn_MouseDown(button, shift, x, y);
  };
  d.picDyn->Events().Resize = [](int) { picDyn_Resize(); };
  d.frmCoord->Events().MouseDown = [](int, int button, int shift, float x, float y) {
    picDyn_MouseDown(button, shift, x, y);
  };
  ConnectCoordFields(d);
  FollowEditFrame(d);
  PlaceCoordPanel();
  return d;
}

QString picDynTag() {
  return DynExists() ? Dyn().picDyn->Tag() : QString();
}

QString CommitHeld() {
  const QString tag = picDynTag();
  if (!tag.isEmpty()) TP_Update(tag);
  return tag;
}

int MinClientTwipsX() {
  const settings::RunSettings& s = settings::Run();
  return s.GridOn && s.GridSizePx > 0 ? s.GridSizePx * vb::TwipsPerPixelX : 16;
}

int MinClientTwipsY() {
  const settings::RunSettings& s = settings::Run();
  return s.GridOn && s.GridSizePx > 0 ? s.GridSizePx * vb::TwipsPerPixelY : 16;
}

int BoxBorderPx(int i) {
  const vb::Shape& shp = overview::Model().shpPicPage[i];
  return shp.Tag() == "0.0" ? 0 : shp.BorderWidth();
}

QSizeF ShownPageTwips() {
  const int page = album::Album().CurPage;
  const QSizeF size = album::PageSizeTwips(page);
  if (!size.isEmpty()) return size;
  overview::PageModel& m = overview::Model();
  if (page < 1 || !m.frmPage.IsLoaded(page)) return {};
  return {vb::TwipsPerPixelX * m.frmPage[page].Width(), vb::TwipsPerPixelY * m.frmPage[page].Height()};
}

namespace {

// Where KeepInPage puts an element whose rectangle is `r` (twips of the page shown).
QPointF KeptInPage(const QRectF& r, bool text) {
  const pageview::ViewControls& c = pageview::Controls();
  const QSizeF page = ShownPageTwips();
  TrimLines tr;
  tr.L = c.linLine[1]->X1();
  tr.T = c.linLine[2]->Y1();
  tr.R = c.linLine[3]->X1();
  tr.B = c.linLine[4]->Y1();
  return KeepInPagePos(r.left(), r.top(), r.width(), r.height(), page.width(), page.height(), tr, text);
}

}  // namespace

void KeepInPage(vb::Control& e) {
  const bool text = picDynTag().startsWith("TE") || e.Name() == "txtPage" || e.Name() == "frmTxtPage";
  const QPointF p = KeptInPage(QRectF(e.Left(), e.Top(), e.Width(), e.Height()), text);
  if (p.x() != e.Left()) e.Left(p.x());
  if (p.y() != e.Top()) e.Top(p.y());
}

bool CommitStores(const QRectF& frame) {
  const QString tag = picDynTag();
  const QString kind = tag.left(2);
  const int i = tag.mid(2).toInt();
  const pageview::ViewState& vs = pageview::State();
  const album::ProductSpecs& pr = album::Product();
  const int px = int(vb::TwipsPerPixelX), py = int(vb::TwipsPerPixelY);
  bool held = true;
  const auto hold = [&](const std::optional<UnitRect>& u) {
    if (u)
      for (const int v : {u->left, u->top, u->width, u->height})
        held = held && album::BoxMeasureFits(v, pr.PageWidthUnits, pr.PageHeightUnits);
  };
  // The frame as the commit keeps it in the page: only its place moves.
  const QPointF at = KeptInPage(frame, kind == "TE");
  // The units as the commit converts them; a value beyond 16 bits raises an overflow.
  const bool converted = vb::Trap::Quiet([&] {
    if (kind == "TE") {
      // A text goes back at whole twips first.
      const int L = R(at.x()), T = R(at.y());
      hold(CommitUnits(L, T, R(at.x() + frame.width()) - L, R(at.y() + frame.height()) - T, vs.fResz,
                       vs.ZoomFactor));
      return;
    }
    const int bw = kind == "PI" ? BoxBorderPx(i) : 0;
    hold(CommitUnits(at.x(), at.y(), frame.width(), frame.height(), vs.fResz, vs.ZoomFactor, bw, px, py));
    if (kind != "RP") return;
    // A turned box also stores its unturned size, which may be the larger.
    overview::PageModel& m = overview::Model();
    const int angle = vb::CInt(vb::Val(m.picPageRot[i].Tag()));
    if (const std::optional<QSizeF> inner = InnerFrame(frame.width(), frame.height(), angle))
      hold(CommitUnits(0, 0, inner->width(), inner->height(), vs.fResz, vs.ZoomFactor, BoxBorderPx(i), px,
                       py));
  });
  return converted && held;
}

void Snap2Grid() {
  vb::Trap t("frmBrenvix:Snap2Grid");
  const settings::RunSettings& s = settings::Run();
  if (s.GridSizePx == 0) return;
  vb::PictureBox& f = *Dyn().picDyn;
  const int sx = vb::CInt(double(s.GridSizePx) * vb::TwipsPerPixelX);
  const int sy = vb::CInt(double(s.GridSizePx) * vb::TwipsPerPixelY);
  t(3, [&] {
    f.Left(SnapToStep(f.Left(), sx));
    f.Top(SnapToStep(f.Top(), sy));
  });
  t(4, [&] {
    // The box in the frame (the one last pressed) decides whether the size snaps too.
    const QString kind = f.Tag().left(2);
    const int i = f.Tag().mid(2).toInt();
    const auto& files = album::Plan().PicFiles;
    const bool emptyBox = i >= 0 && size_t(i) < files.size() && files[size_t(i)].isEmpty();
    if (kind == "TE" || ((kind == "PI" || kind == "RP") && emptyBox)) {
      // A snapped size is never below one step, nor above what the commit stores.
      double w = std::max<double>(sx, SnapToStep(f.Width(), sx));
      if (w > sx && !CommitStores(QRectF(f.Left(), f.Top(), w, f.Height()))) w -= sx;
      f.Width(w);
      double h = std::max<double>(sy, SnapToStep(f.Height(), sy));
      if (h > sy && !CommitStores(QRectF(f.Left(), f.Top(), f.Width(), h))) h -= sy;
      f.Height(h);
    }
  });
}

void picDyn_DblClick() {
  vb::Trap t("frmBrenvix:picDyn_DblClick");
  const QString tag = picDynTag();
  if (tag.isEmpty()) return;
  t(2, [] {
    const settings::RunSettings& s = settings::Run();
    if (s.GridOn) Snap2Grid();
  });
  t(3, [] { CommitHeld(); });
  t(4, [] { HideCoordPanel(); });
}

namespace {

// Lays an empty text box's outline along its frame of w x h twips.
void LayTextOutline(int i, double w, double h) {
  overview::PageModel& m = overview::Model();
  const double px = vb::TwipsPerPixelX, py = vb::TwipsPerPixelY;
  if (!m.linTxtPageLeftBorder.IsLoaded(i)) return;
  vb::Line& left = m.linTxtPageLeftBorder[i];
  vb::Line& top = m.linTxtPageTopBorder[i];
  vb::Line& right = m.linTxtPageRightBorder[i];
  vb::Line& bottom = m.linTxtPageBottomBorder[i];
  left.Y1(h - py);
  top.X2(w - px);
  right.X1(top.X2());
  right.X2(w - px);
  right.Y2(h - py);
  bottom.X1(right.X2());
  bottom.Y1(right.Y2());
  bottom.Y2(left.Y1());
}

// Writes the geometry into the k-th element of its name on the slot's page.
// A side still on the pixel it was drawn at when the element was taken (`taken`, the
// frame's pixels then; `now`, at the commit) did not move: it keeps what was stored when
// that is what the screen shows there, so a commit without a move writes the values the
// element had. A side on another pixel is converted: a nudge of one pixel is stored at
// every zoom.
void WriteGeometry(int i, int perPage, const QString& name, const UnitRect& g, int w2, int h2,
                   const QRect& taken, const QRect& now) {
  vb::XmlNode c = album::SlotElement(name, i, perPage);
  if (!c) return;
  const int page = album::PageOfSlot(i, perPage);
  const auto kept = [&](const char* a, int units, bool unmoved) {
    return unmoved ? album::KeepUnmoved(units, c.attr(QString::fromLatin1(a)), page) : units;
  };
  const auto put = [&](const char* a, int units, bool unmoved) {
    c.setAttr(QString::fromLatin1(a), kept(a, units, unmoved));
  };
  const bool sameWidth = now.width() == taken.width(), sameHeight = now.height() == taken.height();
  const int width = kept("WIDTH", g.width, sameWidth), height = kept("HEIGHT", g.height, sameHeight);
  // A kept size beside a converted edge stays in the page as the frame does.
  const album::ProductSpecs& pr = album::Product();
  c.setAttr(QStringLiteral("LEFT"),
            InPageStart(kept("LEFT", g.left, now.left() == taken.left()), width, pr.PageWidthUnits));
  c.setAttr(QStringLiteral("TOP"),
            InPageStart(kept("TOP", g.top, now.top() == taken.top()), height, pr.PageHeightUnits));
  c.setAttr(QStringLiteral("WIDTH"), width);
  c.setAttr(QStringLiteral("HEIGHT"), height);
  if (w2 != 0 && h2 != 0) {
    // The unturned size is solved from both sides of the frame.
    put("WIDTH2", w2, sameWidth && sameHeight);
    put("HEIGHT2", h2, sameWidth && sameHeight);
    album::SetTranslations(c);
  }
}

void TP_Update(QString sTag) {
  vb::Trap t("frmBrenvix:TP_Update");
  if (sTag.isEmpty() || !DynExists()) return;
  const int i = sTag.mid(2).toInt();
  if (i == 0) return;
  EditFrame& d = Dyn();
  vb::PictureBox& f = *d.picDyn;
  overview::PageModel& m = overview::Model();
  const pageview::ViewState vs = pageview::State();
  t(2, [&] { KeepInPage(f); });
  // Ends however the commit ends.
  vb::BusyScope busy;
  const QString kind = sTag.left(2);
  vb::ContainerWidget* page = f.Container();
  // The controls go back at whole twips, with their far edges rounded as their near
  // ones; the page units come from the frame as kept in the page.
  const double fl = f.Left(), ft = f.Top(), fw = f.Width(), fh = f.Height();
  const int L = R(fl), T = R(ft), W = R(fl + fw) - L, H = R(ft + fh) - T;
  const QRect nowPx = f.PixelRect();
  std::optional<UnitRect> geo;
  int w2 = 0, h2 = 0;
  QString name = "PICTURE";
  int perPage = album::PicSlots();
  const auto putBack = [&](vb::Control& c) {
    c.Enabled(true);
    c.Container(page);
    c.Move(L, T, W, H);
  };
  if (kind == "TE") {
    name = "TEXT";
    perPage = album::TxtSlots();
    t(4, [&] {
      vb::Control* c = nullptr;
      if (IndexInArrayTxt(int16_t(i))) {
        c = &m.txtPage[i];
        putBack(*c);
      } else {
        c = &m.frmTxtPage[i];
        putBack(*c);
        LayTextOutline(i, W, H);
      }
      c->Visible(true);
      c->ZOrder(0);
      geo = CommitUnits(c->Left(), c->Top(), c->Width(), c->Height(), vs.fResz, vs.ZoomFactor);
    });
  } else if (kind == "PI") {
    t(11, [&] {
      vb::Frame& box = m.frmPicPage[i];
      putBack(box);
      const auto& files = album::Plan().PicFiles;
      if (size_t(i) < files.size() && !files[size_t(i)].isEmpty() && m.picPage.IsLoaded(i)) {
        // A box narrower than its borders shows no picture, rather than a negative one.
        vb::Image& img = m.picPage[i];
        img.Width(std::max(0.0, box.Width() - 2 * img.Left()));
        img.Height(std::max(0.0, box.Height() - 2 * img.Top()));
      }
      const int bw = BoxBorderPx(i);
      vb::Shape& shp = m.shpPicPage[i];
      const double px = vb::TwipsPerPixelX, py = vb::TwipsPerPixelY;
      if (bw == 0) {
        shp.Width(box.Width());
        shp.Height(box.Height());
      } else {
        shp.Width(std::max(0.0, box.Width() - shp.BorderWidth() * px + px * vs.ZoomFactor));
        shp.Height(std::max(0.0, box.Height() - shp.BorderWidth() * py + py * vs.ZoomFactor));
      }
      geo = CommitUnits(fl, ft, fw, fh, vs.fResz, vs.ZoomFactor, bw, int(px), int(py));
    });
  } else if (kind == "RP") {
    t(12, [&] {
      vb::Frame& rot = m.frmPicPageRot[i];
      putBack(rot);
      vb::Frame& box = m.frmPicPage[i];
      box.Move(L, T);
      rot.Visible(true);
      rot.ZOrder(0);
      const vb::PictureBox& pic = m.picPageRot[i];
      geo = CommitUnits(fl + pic.Left(), ft + pic.Top(), pic.Width(), pic.Height(), vs.fResz, vs.ZoomFactor);
      const int bw = BoxBorderPx(i);
      if (const auto inner =
              CommitUnits(0, 0, box.Width() - 2.0 * bw * vb::TwipsPerPixelX,
                          box.Height() - 2.0 * bw * vb::TwipsPerPixelY, vs.fResz, vs.ZoomFactor)) {
        w2 = inner->width;
        h2 = inner->height;
      }
    });
  }
  t(5, [&] {
    // The frame lets the element go: its panel goes with it.
    f.Visible(false);
    d.frmCoord->Visible(false);
    f.Tag(QString());
    Edit().InfoPicIndex = 0;
    f.BackColor(0xFFFFFF);
  });
  t(6, [&] {
    if (geo) WriteGeometry(i, perPage, name, *geo, w2, h2, Edit().TakenPx, nowPx);
  });
  t(7, [&] {
    if (kind == "PI" || kind == "RP")
      Fig2Front(i);
    else
      pageview::ReOrderPage(album::Album().CurPage);
  });
  t(8, [] { album::DOMChanged(); });
  Edit().EditMode = false;
}

}  // namespace

void TakeIntoFrame(vb::Control& e, const QString& kind, int slot) {
  EditFrame& d = Dyn();
  vb::PictureBox& f = *d.picDyn;
  HideCoordPanel();
  CommitHeld();
  f.Container(e.Container());
  PlaceCoordPanel();
  f.Move(R(e.Left()), R(e.Top()), R(e.Width()), R(e.Height()));
  Edit().TakenPx = f.PixelRect();
  e.Container(&f);
  e.Move(0, 0, R(f.ScaleWidth()), R(f.ScaleHeight()));
  e.Enabled(false);
  f.Visible(true);
  f.ZOrder(0);
  f.Tag(kind + QString::number(slot));
  if (kind == "PI" || kind == "RP") {
    Edit().LastDynWidth = R(f.Width());
    Edit().LastDynHeight = R(f.Height());
  }
  Edit().EditMode = true;
}

void ParkEditFrame() {
  if (DynExists()) {
    EditFrame& d = Dyn();
    d.picDyn->Visible(false);
    d.frmCoord->Visible(false);
    d.picDyn->Container(mainform::Form().picPages);
    PlaceCoordPanel();
    // The held element goes with its page: nothing is held any more.
    d.picDyn->Tag(QString());
    d.picDyn->BackColor(0xFFFFFF);
  }
  Edit().EditMode = false;
  Edit().InfoPicIndex = 0;
}

void NudgeEditFrame(int dx, int dy) {
  if (picDynTag().isEmpty()) return;
  vb::PictureBox& f = *Dyn().picDyn;
  f.Move(f.Left() + dx, f.Top() + dy);
}

}  // namespace placement
