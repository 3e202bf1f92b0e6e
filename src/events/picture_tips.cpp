/*
 * Builds the tool tips of picture boxes, turned boxes and fixed pictures on the page shown, when
 * the pointer enters them. Each mouse move first forms a string from the element's picture, size
 * and print resolution. TipIsCurrent compares it with the shared Hover() record and stops when the
 * same element's tip was built from the same inputs. Otherwise the page's tool is removed, and the
 * text comes from EmptyTip or FilledTip with the current Scale(). That text is attached through
 * oToolTip: boxes carry their own tool, and a fixed picture's tool sits on the page control.
 * Hover() is also cleared by ResetEventsState and by element_events' page-surface move.
 */
#include "events/picture_tips.h"

#include <cmath>

#include "album/album_doc.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/cls_tooltip.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "picture/fit_rules.h"
#include "platform/imaging/cls_resolution.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace events {

// One record for the whole program, made on first use.
HoverIndexes& Hover() {
  static HoverIndexes h;
  return h;
}

void ResetEventsState() {
  Hover() = HoverIndexes();
}

QString EmptyTip(double w, double h, const TipScale& s, const QString& del1, const QString& tail,
                 bool checkPage) {
  // With checkPage off, a zero page size gives an infinite or undefined quotient, which the finite
  // check below raises as overflow.
  if (checkPage && (s.pageWidthPx == 0 || s.pageHeightPx == 0)) return {};
  // The print width in cm, times the element's share of the page, times dots per cm. Example: 300
  // mm, w 3000 twips of a 400-pixel page at 15 twips per pixel (6000 twips), 200 dpi: 30 x 0.5 =
  // 15 cm x 200 / 2.54 = 1181.1, floored to 1181.
  const double nw = std::floor(s.printWidthMM / 10.0 * w / (s.pageWidthPx * s.tppx) * s.printDPI / 2.54);
  const double nh = std::floor(s.printHeightMM / 10.0 * h / (s.pageHeightPx * s.tppy) * s.printDPI / 2.54);
  if (!std::isfinite(nw) || !std::isfinite(nh)) vb::Raise(vb::ErrOverflow);
  return del1 + " " + QString::number(qint64(nw)) + "x" + QString::number(qint64(nh)) + " " + tail;
}

QString FilledTip(const QString& file, const QString& source, int pw, int ph, double w, double h,
                  const TipScale& s, bool lowerOfBoth, const QString& sSource, const QString& sPixels,
                  const QString& lastLine) {
  QString text = file + "  (" + sSource + " = " + source + ")";
  // The printed size in mm: w 3000 twips at zoom 1 of a 6000-twip fit width on a 300 mm print
  // gives 150 mm.
  const float mw = float(w * s.printWidthMM / s.zoomFactor / s.fitWidthTw);
  const float mh = float(h * s.printHeightMM / s.zoomFactor / s.fitHeightTw);
  // A raised error inside leaves out the pixel and size line, so the tip keeps only its file line
  // and last line.
  vb::Trap::Quiet([&] {
    // Pixels per mm times 25.4 gives dpi: 1500 pixels over 150 mm gives 254.
    const double rx = pw / double(mw) * 2.54 * 10, ry = ph / double(mh) * 2.54 * 10;
    if (!std::isfinite(rx) || (lowerOfBoth && !std::isfinite(ry))) vb::Raise(vb::ErrDivByZero);
    // For boxes, the lower of the two rounded resolutions is shown. Otherwise only the horizontal
    // one is shown, rounded half to even.
    const long long res =
        lowerOfBoth ? std::min<long long>(vb::CInt(rx), vb::CInt(ry)) : (long long)vb::RoundHalfEven(rx);
    text += "\r\n" + QString::number(pw) + "x" + QString::number(ph) + " " + sPixels + ", " +
            QString::number(qint64(vb::RoundHalfEven(mw))) + "x" +
            QString::number(qint64(vb::RoundHalfEven(mh))) + " mm (" + QString::number(res) + " dpi)";
  });
  return text + "\r\n" + lastLine;
}

namespace {

TipScale Scale() {
  TipScale s;
  const album::ProductSpecs& pr = album::Product();
  s.printWidthMM = pr.PrintWidthMM;
  s.printHeightMM = pr.PrintHeightMM;
  overview::PageModel& m = overview::Model();
  const int page = album::Album().CurPage;
  // A current page below 1 or not loaded leaves the page size at 0, so a box's EmptyTip (checkPage
  // set) returns an empty tip.
  if (page >= 1 && m.frmPage.IsLoaded(page)) {
    s.pageWidthPx = m.frmPage[page].Width();
    s.pageHeightPx = m.frmPage[page].Height();
  }
  s.tppx = vb::TwipsPerPixelX;
  s.tppy = vb::TwipsPerPixelY;
  const pageview::ViewState& vs = pageview::State();
  s.zoomFactor = vs.ZoomFactor;
  s.fitWidthTw = vs.FitWidthTw;
  s.fitHeightTw = vs.FitHeightTw;
  // The resolution the fit will use (a setting out of its range counts as 200).
  s.printDPI = picture::EffectiveDPI(settings::Run().PrintDPI);
  return s;
}

QPair<int, int> PixelsOf(const QString& file) {
  // The file is read from the album folder through the shared resolution reader; its reported
  // width and height are returned.
  imaging::oResolution().ReadImageInfo(album::AlbumFolder() + file);
  return {imaging::oResolution().Width(), imaging::oResolution().Height()};
}

// The page's tool (a fixed picture's) goes when another element's tip is built.
void RemovePageTool() {
  overview::PageModel& m = overview::Model();
  const int page = album::Album().CurPage;
  if (page >= 1 && m.frmPage.IsLoaded(page) && oToolTip().HasToolTip(m.frmPage[page]))
    oToolTip().RemoveTool(m.frmPage[page]);
}

void Attach(vb::Control& owner, const QString& text) {
  oToolTip().AddTool(owner);
  oToolTip().ToolText(owner, text);
}

QString BoxTip(int i, const char* proc) {
  vb::Trap t(proc);
  overview::PageModel& m = overview::Model();
  QString text;
  t(2, [&] {
    const vb::Frame& box = m.frmPicPage[i];
    const vb::Shape& shp = m.shpPicPage[i];
    // A shape tagged "0.0" takes nothing off. Otherwise both borders are taken off each axis: 3
    // pixels at 15 twips per pixel gives 90 twips.
    const int bx = shp.Tag() == "0.0" ? 0 : 2 * shp.BorderWidth() * vb::TwipsPerPixelX;
    const int by = shp.Tag() == "0.0" ? 0 : 2 * shp.BorderWidth() * vb::TwipsPerPixelY;
    const double wb = box.Width() - bx, hb = box.Height() - by;
    // An empty entry gets the pixels a picture needs; a filled one gets its file, source, pixel
    // size, printed size and the lower resolution.
    const QString entry = album::Plan().PicFiles.at(size_t(i));
    const TextTable& tx = Texts();
    if (entry.isEmpty()) {
      text = EmptyTip(wb, hb, Scale(), tx.frmBrenvix_DelFigure1, tx.frmBrenvix_DelFigure2, true);
    } else {
      const album::PicFilesPair pair = album::PicFilesPair::Read(entry);
      const auto px = PixelsOf(pair.file);
      text = FilledTip(pair.file, pair.source, px.first, px.second, wb, hb, Scale(), true,
                       tx.modGlobal_sSource, tx.modGlobal_sPixels, tx.frmBrenvix_ToolTipPictureText);
    }
  });
  return text;
}

}  // namespace

namespace {

// What a tip is built from besides its element: the picture, the element's size in
// twips and the resolution the fit uses.
QString TipInputs(const QString& picture, double w, double h) {
  // The parts are joined with "|", so a change of picture, size or print resolution gives a
  // different string and the tip is rebuilt.
  return picture + QLatin1Char('|') + QString::number(w) + QLatin1Char('x') + QString::number(h) +
         QLatin1Char('|') + QString::number(picture::EffectiveDPI(settings::Run().PrintDPI));
}

QString BoxTipInputs(int i) {
  overview::PageModel& m = overview::Model();
  const auto& files = album::Plan().PicFiles;
  // An unloaded control or an index outside PicFiles gives an empty string.
  if (!m.frmPicPage.IsLoaded(i) || !m.shpPicPage.IsLoaded(i) || i < 0 || size_t(i) >= files.size()) return {};
  const vb::Frame& box = m.frmPicPage[i];
  // The shape's tag is included, so changing the border alone also rebuilds the tip.
  return TipInputs(files[size_t(i)] + QLatin1Char('|') + m.shpPicPage[i].Tag(), box.Width(), box.Height());
}

// Whether the tip of element i of a kind was built last, from what it shows now; else
// it becomes the one built last.
bool TipIsCurrent(int i, int16_t HoverIndexes::*own, const QString& from) {
  // Resetting the whole record clears the other kinds' indexes. Only one element across all kinds
  // counts as built last: box 3, then fixed picture 1, then box 3 again rebuilds box 3's tip.
  HoverIndexes& h = Hover();
  if (i == h.*own && from == h.BuiltFrom) return true;
  h = HoverIndexes();
  h.*own = int16_t(i);
  h.BuiltFrom = from;
  return false;
}

// The tip of a picture box or turned box entered by the pointer; `own` is the kind's
// hover index, `owner` the control that carries the tool.
void BoxEntered(int i, int16_t HoverIndexes::*own, vb::Control& (*owner)(int), const char* proc) {
  if (TipIsCurrent(i, own, BoxTipInputs(i))) return;
  vb::Trap t(proc);
  t(3, [] { RemovePageTool(); });
  const QString text = BoxTip(i, proc);
  // The text is attached to the control the caller names: the frame for a box, the turned picture
  // for a turned box.
  t(5, [&] { Attach(owner(i), text); });
}

}  // namespace

void frmPicPage_MouseMove(int i) {
  BoxEntered(
      i, &HoverIndexes::HoverPicIndex, [](int k) -> vb::Control& { return overview::Model().frmPicPage[k]; },
      "frmBrenvix:frmPicPage_MouseMove");
}

void picPageRot_MouseMove(int i) {
  BoxEntered(
      i, &HoverIndexes::HoverRotPicIndex,
      [](int k) -> vb::Control& { return overview::Model().picPageRot[k]; },
      "frmBrenvix:picPageRot_MouseMove");
}

void fpicPage_MouseMove(int i) {
  overview::PageModel& m = overview::Model();
  vb::XmlNode fixed;
  // This first look only forms the comparison string: a missing slot element gives an empty one,
  // and no error is reported.
  vb::Trap::Quiet([&] { fixed = album::SlotElement("FIXED_PICTURE", i, album::kFixedPictureSlots); });
  const bool shown = fixed && m.fpicPage.IsLoaded(i);
  const QString from = shown ? TipInputs(fixed.attr("FILE") + QLatin1Char('|') + fixed.attr("SOURCE"),
                                         m.fpicPage[i].Width(), m.fpicPage[i].Height())
                             : QString();
  if (TipIsCurrent(i, &HoverIndexes::HoverFixPicIndex, from)) return;
  vb::Trap t("frmBrenvix:fpicPage_MouseMove");
  t(3, [] { RemovePageTool(); });
  const int page = album::Album().CurPage;
  // The second look runs under the trap, and without the element or a loaded page no tip is
  // attached.
  t(4, [&] { fixed = album::SlotElement("FIXED_PICTURE", i, album::kFixedPictureSlots); });
  if (!fixed || !m.frmPage.IsLoaded(page)) return;
  QString text;
  t(6, [&] {
    const vb::Image& img = m.fpicPage[i];
    const TextTable& tx = Texts();
    const QString file = fixed.attr("FILE"), source = fixed.attr("SOURCE");
    // A fixed picture lacking either its file or its source counts as empty; its size comes
    // straight from the image, with no border taken off.
    if (file.isEmpty() || source.isEmpty()) {
      text =
          EmptyTip(img.Width(), img.Height(), Scale(), tx.frmBrenvix_DelFigure1, tx.modGlobal_sPixels, false);
    } else {
      const auto px = PixelsOf(file);
      text = FilledTip(file, source, px.first, px.second, img.Width(), img.Height(), Scale(), false,
                       tx.modGlobal_sSource, tx.modGlobal_sPixels, tx.frmBrenvix_ToolTipFixedPictureText);
    }
  });
  // The tool goes on the page control, not the image; RemovePageTool and the page surface's move
  // take it off again.
  t(5, [&] { Attach(m.frmPage[page], text); });
}

}  // namespace events
