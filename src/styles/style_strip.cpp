/*
 * Builds the style strip's controls and lays them out. CreateStyleThumbs reloads the library
 * through GetStyles, then loads one option button and miniature per STYLE of oStylesDOM, and in
 * each miniature a frame with four outline lines per PICTURE or TEXT box. ArrangeStyles puts the
 * loaded buttons on the grid from ArrangeStylesLayout and sets the scroll bar. Steps run under a
 * vb::Trap with their own numbers and check that the controls they need were loaded. The main
 * window's strip lives in a static holder bound to its pane.
 */
#include "styles/style_strip.h"

#include <QPolygon>

#include <memory>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/text_table.h"
#include "mainform/main_form.h"
#include "platform/forms/busy.h"
#include "platform/forms/control.h"
#include "platform/program_folder.h"
#include "platform/vb.h"
#include "platform/vb_error.h"
#include "styles/apply_style.h"
#include "styles/style_library.h"
#include "styles/style_rules.h"
#include "styles/style_strip_events.h"
#include "styles/thumb_geometry.h"

namespace styles {

namespace {

using vb::TwipsPerPixelX;
using vb::TwipsPerPixelY;

// MoveObject with real values rounded half to even.
void MoveTo(vb::Control& c, double left, double top, double width = 0, double height = 0) {
  ::MoveObject(c, vb::CLng(left), vb::CLng(top), vb::CLng(width), vb::CLng(height));
}

// Places the sheet inside the pane (pane pixels).
void PlaceSheet(StyleStrip& h, int left, int top, int width, int height) {
  // Adds the pane's client offset so left/top count from the pane's client area; with no pane the
  // values are used as they are.
  const QPoint off = h.picStyles ? h.picStyles->ClientOffset() : QPoint();
  h.picSlideStyle->setGeometry(off.x() + left, off.y() + top, width, height);
}

void Outline(vb::Line& l, vb::Line& t, vb::Line& r, vb::Line& b, const vb::Control& box) {
  // The miniature measures in twips, so the line ends are twips; the right and bottom lines sit
  // one pixel inside the edge: a 1440-twip box at 15 twips per pixel gets its right line at 1425.
  const auto o = RectOutline(vb::CLng(box.Width()), vb::CLng(box.Height()), TwipsPerPixelX, TwipsPerPixelY);
  vb::Line* lines[] = {&l, &t, &r, &b};
  for (int i = 0; i < 4; ++i) lines[i]->SetEnds(o[i].x1(), o[i].y1(), o[i].x2(), o[i].y2());
}

// Unloads every loaded element above the template, highest first; an element that
// will not go is left and the next one is tried.
template <class T>
void UnloadAll(vb::ControlArray<T>& a) {
  for (int i = a.UBound(); i >= 1; --i)
    if (a.IsLoaded(i)) UnloadObject(a[i]);
}

void ClickThrough(vb::Control& c) {
  // Presses on a miniature reach the style button beneath it.
  if (QWidget* w = c.Widget()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

struct BoxAttrs {
  QString left, top, width, height;
};
BoxAttrs Attrs(const vb::XmlNode& e) {
  return {e.attr("LEFT"), e.attr("TOP"), e.attr("WIDTH"), e.attr("HEIGHT")};
}

void PictureThumb(StyleStrip& h, vb::Trap& t, const vb::XmlNode& e, int n, double s, float ts) {
  // Picture boxes of all styles share one array, so each new box takes index Count() and the
  // numbering runs on across styles instead of following n.
  const int k = h.frmPicStyle.Count();
  t(20, [&] {
    h.frmPicStyle.Load(k).Container(&h.frmStyle[n]);
    ClickThrough(h.frmPicStyle[k]);
    for (auto* a : {&h.linPicStyleLeftBorder, &h.linPicStyleTopBorder, &h.linPicStyleRightBorder,
                    &h.linPicStyleBottomBorder})
      a->Load(k).Container(&h.frmPicStyle[k]);
  });
  // When the load in step 20 failed, the box is skipped and the style's miniature simply lacks it.
  if (!h.frmPicStyle.IsLoaded(k)) return;
  vb::Frame& box = h.frmPicStyle[k];
  vb::Line &ll = h.linPicStyleLeftBorder[k], &lt = h.linPicStyleTopBorder[k],
           &lr = h.linPicStyleRightBorder[k], &lb = h.linPicStyleBottomBorder[k];
  const BoxAttrs a = Attrs(e);
  t(21, [&] {
    const QRect r =
        ThumbPlacement(NumAttr(a.left), NumAttr(a.top), NumAttr(a.width), NumAttr(a.height), s, ts);
    MoveTo(box, r.x(), r.y(), r.width(), r.height());
  });
  bool rotated = false;
  // A ROTATION that is not a number raises inside the step, leaving the box treated as unrotated.
  t(22, [&] { rotated = IsRotated(e.attr("ROTATION")); });
  // A quarter turn gets a plain moved rectangle; any other angle clips the frame to the turned
  // polygon through a window region and draws the four lines along its edges, two wide.
  const bool turnedDone =
      rotated && t(23, [&] {
        TurnedBox b;
        b.left = NumAttr(a.left);
        b.top = NumAttr(a.top);
        b.width = NumAttr(a.width);
        b.height = NumAttr(a.height);
        b.rotation = NumAttr(e.attr("ROTATION"));
        b.width2 = NumAttr(e.attr("WIDTH2"));
        b.height2 = NumAttr(e.attr("HEIGHT2"));
        // Compares the raw texts, so the centring applies only when WIDTH2 is written exactly as
        // WIDTH.
        b.width2IsWidth = e.attr("WIDTH2") == a.width;
        b.height2IsHeight = e.attr("HEIGHT2") == a.height;
        const TurnedThumb g = TurnedThumbGeometry(b, s, ts, TwipsPerPixelX, TwipsPerPixelY);
        if (g.placement) {
          MoveTo(box, g.placement->x(), g.placement->y(), g.placement->width(), g.placement->height());
          Outline(ll, lt, lr, lb, box);
          return;
        }
        QPolygon poly;
        for (const QPoint& p : g.polygon) poly << p;
        vb::SetWindowRgn(box.Widget(), vb::RegionBuilder().AddPolygon(poly).Build());
        vb::Line* lines[] = {&ll, &lt, &lr, &lb};
        for (int i = 0; i < 4; ++i) {
          lines[i]->SetEnds(g.lines[i].x1(), g.lines[i].y1(), g.lines[i].x2(), g.lines[i].y2());
          lines[i]->BorderWidth(g.lineWidth);
        }
      });
  // Unrotated boxes, and rotated ones whose step 23 did not succeed, get the rectangular outline.
  if (!turnedDone) t(24, [&] { Outline(ll, lt, lr, lb, box); });
  t(25, [&] {
    for (vb::Line* l : {&ll, &lt, &lr, &lb}) l->Visible(true);
    box.Visible(true);
    // ZOrder(0) brings each box to the front, so later boxes of a style lie over earlier ones.
    box.ZOrder(0);
  });
}

void TextThumb(StyleStrip& h, vb::Trap& t, const vb::XmlNode& e, int n, double s, float ts) {
  const int j = h.frmTxtStyle.Count();
  t(30, [&] {
    h.frmTxtStyle.Load(j).Container(&h.frmStyle[n]);
    ClickThrough(h.frmTxtStyle[j]);
    for (auto* a : {&h.linTxtStyleLeftBorder, &h.linTxtStyleTopBorder, &h.linTxtStyleRightBorder,
                    &h.linTxtStyleBottomBorder})
      a->Load(j).Container(&h.frmTxtStyle[j]);
  });
  if (!h.frmTxtStyle.IsLoaded(j)) return;
  vb::Frame& box = h.frmTxtStyle[j];
  vb::Line &ll = h.linTxtStyleLeftBorder[j], &lt = h.linTxtStyleTopBorder[j],
           &lr = h.linTxtStyleRightBorder[j], &lb = h.linTxtStyleBottomBorder[j];
  const BoxAttrs a = Attrs(e);
  t(31, [&] {
    const QRect r =
        ThumbPlacement(NumAttr(a.left), NumAttr(a.top), NumAttr(a.width), NumAttr(a.height), s, ts);
    MoveTo(box, r.x(), r.y(), r.width(), r.height());
  });
  t(32, [&] { Outline(ll, lt, lr, lb, box); });
  t(33, [&] {
    for (vb::Line* l : {&ll, &lt, &lr, &lb}) l->Visible(true);
    box.Visible(true);
    box.ZOrder(0);
  });
}

}  // namespace

StyleStrip::StyleStrip(vb::ContainerWidget* pane, vb::ContainerWidget* sheet, QScrollBar* bar)
    : picStyles(pane),
      picSlideStyle(sheet),
      vsbStyle(bar),
      optStyle("optStyle", sheet),
      frmStyle("frmStyle", sheet),
      frmPicStyle("frmPicStyle", frmStyle.Template()),
      linPicStyleLeftBorder("linPicStyleLeftBorder", frmPicStyle.Template()),
      linPicStyleTopBorder("linPicStyleTopBorder", frmPicStyle.Template()),
      linPicStyleRightBorder("linPicStyleRightBorder", frmPicStyle.Template()),
      linPicStyleBottomBorder("linPicStyleBottomBorder", frmPicStyle.Template()),
      frmTxtStyle("frmTxtStyle", frmStyle.Template()),
      linTxtStyleLeftBorder("linTxtStyleLeftBorder", frmTxtStyle.Template()),
      linTxtStyleTopBorder("linTxtStyleTopBorder", frmTxtStyle.Template()),
      linTxtStyleRightBorder("linTxtStyleRightBorder", frmTxtStyle.Template()),
      linTxtStyleBottomBorder("linTxtStyleBottomBorder", frmTxtStyle.Template()) {
  // The designed templates, all hidden: a 1620 x 1440 twips button and a 1440 x 1020
  // twips page miniature on a pixel-scaled sheet.
  vb::OptionButton& o = *optStyle.Template();
  o.Style(vb::vbButtonGraphical);
  // At 15 twips per pixel the button is 108 x 96 pixels and, below, the miniature 96 x 68.
  o.Move(0, 0, 1620.0 / TwipsPerPixelX, 1440.0 / TwipsPerPixelY);
  o.Visible(false);

  vb::Frame& f = *frmStyle.Template();
  f.BorderStyle(0);
  f.ScaleMode(vb::vbTwips);
  f.BackColor(0xC0C0C0);
  f.Enabled(false);
  f.Move(0, 0, 1440.0 / TwipsPerPixelX, 1020.0 / TwipsPerPixelY);
  f.Visible(false);

  for (vb::Frame* b : {frmPicStyle.Template(), frmTxtStyle.Template()}) {
    b->BorderStyle(0);
    b->ScaleMode(vb::vbTwips);
    b->Visible(false);
  }
  frmPicStyle.Template()->BackColor(0xE0E0E0);
  frmTxtStyle.Template()->BackColor(0xFFFFFF);

  if (vsbStyle) {
    // Both a value change and a drag of the thumb move the sheet, each run as the vsbStyle Change
    // handler.
    auto change = [this](int) { vb::RunHandler("vsbStyle", "Change", [this] { vsbStyle_Change(); }); };
    QObject::connect(vsbStyle, &QScrollBar::valueChanged, picSlideStyle, change);
    QObject::connect(vsbStyle, &QScrollBar::sliderMoved, picSlideStyle, change);
  }
}

StyleStrip::~StyleStrip() {
  if (vsbStyle && picSlideStyle) QObject::disconnect(vsbStyle, nullptr, picSlideStyle, nullptr);
}

void StyleStrip::vsbStyle_Change() {
  vb::Trap::Quiet([&] {
    if (!picSlideStyle || !vsbStyle) return;
    const QPoint off = picStyles ? picStyles->ClientOffset() : QPoint();
    // The sheet's top is the pane's client top minus the scroll value: at value 200 it starts 200
    // pixels above the pane, showing rows further down.
    picSlideStyle->move(picSlideStyle->x(), off.y() - vsbStyle->value());
    if (picStyles) picStyles->setFocus();
  });
}

void CreateStyleThumbs(StyleStrip& h) {
  vb::Trap t("modGlobal:CreateStyleThumbs");
  StyleState& st = Styles();
  const album::ProductSpecs& pr = album::Product();
  const album::AlbumState& al = album::Album();
  vb::BusyScope busy;

  t(2, [&] {
    // Twips of miniature per page unit: a 96-pixel template at 15 twips per pixel over a 2880-unit
    // page gives 0.5.
    if (pr.PageWidthUnits != 0)
      album::Plan().ThumbScale = float(h.frmStyle.Template()->Width() * TwipsPerPixelX / pr.PageWidthUnits);
  });
  t(3, [&] {
    vb::Frame& f = *h.frmStyle.Template();
    // The miniature takes the print aspect, in pixels: 96 wide at 297 x 210 mm gives about 67.9
    // high; the button adds 420 twips (28 pixels at 15) to that.
    if (pr.PrintWidthMM != 0) f.Height(f.Width() * pr.PrintHeightMM / pr.PrintWidthMM);
    h.optStyle.Template()->Height(f.Height() + 420.0 / TwipsPerPixelY);
  });
  // Unloading first leaves only the templates, so the new styles load from index 1.
  t(4, [&] { UnloadStyles(h); });
  t(5, [&] { GetStyles(); });
  t(6, [&] {
    const vb::OptionButton& o = *h.optStyle.Template();
    h.picSlideStyle->hide();
    // The sheet stays hidden at the pane's origin, one button in size, while the thumbnails are
    // built.
    PlaceSheet(h, 0, 0, vb::CLng(o.Width()), vb::CLng(o.Height()));
    h.picSlideStyle->BackColor(vb::vbButtonFace);
  });

  const float ts = album::Plan().ThumbScale;
  const QImage dummy(vb::ProgramFile("dummy.bmp"));
  const QString word = Texts().modGlobal_sStyle;
  // n counts only STYLE children, so button n shows the same style as StyleByNumber(n).
  int n = 0;
  const vb::XmlNode root = st.oStylesDOM.root();
  if (!root.isNull() && root.hasChildNodes()) {
    for (const vb::XmlNode& style : root.children()) {
      if (style.name() != "STYLE") continue;
      vb::DoEvents();
      ++n;
      t(11, [&] { h.optStyle.Load(n); });
      t(12, [&] {
        vb::Frame& f = h.frmStyle.Load(n);
        ClickThrough(f);
        f.Enabled(false);
        f.Visible(true);
      });
      // Without its miniature the style's boxes, picture and caption are skipped and its button is
      // never shown here.
      if (!h.frmStyle.IsLoaded(n)) continue;
      bool negative = false;
      t(13, [&] { negative = HasNegativeLeft(style); });
      const double s = ThumbShift(pr.VersoFolder, al.PageType, pr.BindMarginUnits, negative);
      for (const vb::XmlNode& box : style.children()) {
        if (box.name() == "PICTURE")
          PictureThumb(h, t, box, n, s, ts);
        else if (box.name() == "TEXT")
          TextThumb(h, t, box, n, s, ts);
      }
      if (!h.optStyle.IsLoaded(n)) continue;
      vb::OptionButton& o = h.optStyle[n];
      t(16, [&] {
        // A missing dummy.bmp raises inside step 16, so the button gets no picture while steps 17
        // and 18 still run.
        if (dummy.isNull()) vb::RaiseAbout(vb::ErrFileNotFound, "dummy.bmp");
        o.Picture(dummy);
      });
      t(17, [&] { o.Caption(word + " " + QString::number(n)); });
      t(18, [&] { o.Visible(true); });
    }
  }
  t(9, [&] { h.picSlideStyle->show(); });
}

void ArrangeStyles(StyleStrip& h) {
  vb::Trap t("modGlobal:ArrangeStyles");
  if (!h.picStyles || !h.picSlideStyle || !h.vsbStyle) return;
  StripLayout l;
  const vb::OptionButton& o = *h.optStyle.Template();
  const int w = vb::CLng(o.Width()), ht = vb::CLng(o.Height());
  t(1, [&] {
    l = ArrangeStylesLayout(vb::CLng(h.picStyles->ScaleWidth()), vb::CLng(h.picStyles->ScaleHeight()),
                            h.vsbStyle->width(), w, ht, h.optStyle.Count());
  });
  // A pane narrower than one button plus the scroll bar leaves buttons and scroll bar as they are.
  if (l.columns < 1) return;

  // The loaded buttons in index order take the grid's cells one after the other.
  size_t cell = 0;
  // Skipping unloaded indices closes gaps: if button 2 failed to load, button 3 takes the second
  // cell.
  for (int i = 1; i <= h.optStyle.UBound() && cell < l.cells.size(); ++i) {
    if (!h.optStyle.IsLoaded(i)) continue;
    const QPoint p = l.cells[cell++];
    t(4, [&] { MoveTo(h.optStyle[i], p.x(), p.y()); });
    if (h.frmStyle.IsLoaded(i))
      t(8, [&] { MoveTo(h.frmStyle[i], p.x() + kMiniatureDx, p.y() + kMiniatureDy); });
  }
  t(5, [&] {
    h.picSlideStyle->hide();
    // The sheet keeps its position, taken back from parent to pane client coordinates, and takes
    // the grid's size.
    PlaceSheet(h, h.picSlideStyle->x() - h.picStyles->ClientOffset().x(),
               h.picSlideStyle->y() - h.picStyles->ClientOffset().y(), l.sheetWidth, l.sheetHeight);
    h.picSlideStyle->show();
  });
  t(6, [&] {
    // Calls the handler directly because setValue(0) emits no signal when the value already is 0,
    // and the sheet must still return to the top.
    h.vsbStyle->setValue(0);
    h.vsbStyle_Change();
  });
  t(7, [&] {
    h.vsbStyle->setMaximum(l.vsbMax);
    h.vsbStyle->setEnabled(l.vsbEnabled);
    if (l.vsbEnabled) {
      h.vsbStyle->setSingleStep(l.smallChange);
      h.vsbStyle->setPageStep(l.largeChange);
    }
  });
}

void UnloadStyles(StyleStrip& h) {
  vb::Trap t("modGlobal:UnloadStyles");
  // Lines go before the frames that contain them, and box frames before the miniatures that
  // contain them.
  t(1, [&] { UnloadAll(h.optStyle); });
  t(2, [&] {
    UnloadAll(h.linPicStyleLeftBorder);
    UnloadAll(h.linPicStyleTopBorder);
    UnloadAll(h.linPicStyleRightBorder);
    UnloadAll(h.linPicStyleBottomBorder);
  });
  t(6, [&] { UnloadAll(h.frmPicStyle); });
  t(7, [&] {
    UnloadAll(h.linTxtStyleLeftBorder);
    UnloadAll(h.linTxtStyleTopBorder);
    UnloadAll(h.linTxtStyleRightBorder);
    UnloadAll(h.linTxtStyleBottomBorder);
  });
  t(11, [&] { UnloadAll(h.frmTxtStyle); });
  t(12, [&] { UnloadAll(h.frmStyle); });
}

namespace {
std::unique_ptr<StyleStrip>& Holder() {
  static std::unique_ptr<StyleStrip> s;
  return s;
}
QPointer<vb::ContainerWidget>& BoundTo() {
  static QPointer<vb::ContainerWidget> p;
  return p;
}
}  // namespace

StyleStrip& MainStrip() {
  mainform::MainForm& w = mainform::Form();
  auto& s = Holder();
  // Rebuilt when there is no strip, when the main window's pane is not the one it was made for, or
  // when its template button is gone.
  if (!s || BoundTo() != w.picStyles || !s->optStyle.IsLoaded(0)) {
    // Controls that died with an old window have been forgotten by their arrays.
    s.reset();
    s = std::make_unique<StyleStrip>(w.picStyles, w.picSlideStyle, w.vsbStyle);
    WireStyleStrip(*s);
    BoundTo() = w.picStyles;
  }
  return *s;
}

bool MainStripExists() {
  return Holder() && BoundTo();
}

void DestroyMainStrip() {
  Holder().reset();
  BoundTo() = nullptr;
}

}  // namespace styles
