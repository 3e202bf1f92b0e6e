/*
 * Geometry for placing page elements: keeping a rectangle in the page and off its trim lines,
 * converting twips to page units, grid snapping, resolution and printed size, the unturned size of
 * a turned box, and a live resize held to where it fits. The functions share no state; each works
 * only on its arguments.
 */
#include "placement/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "album/page_plan.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace placement {

// The page edges clamp first, then the trim lines: a text keeps two trim margins from each edge; a
// picture within one margin goes onto the edge and one within two goes out to two margins, so with
// L = 200, x = 150 becomes 0 and x = 300 becomes 400.
QPointF KeepInPagePos(double x, double y, double w, double h, double PW, double PH, const TrimLines& tr,
                      bool text) {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x + w > PW) x = PW - w;
  if (y + h > PH) y = PH - h;
  const double L = tr.L, T = tr.T, R = tr.R, B = tr.B;
  const double innerR = PW - 2 * (PW - R), innerB = PH - 2 * (PH - B);
  if (text) {
    if (x < 2 * L) x = 2 * L;
    if (y < 2 * T) y = 2 * T;
    if (x + w > innerR) x = PW - w - 2 * (PW - R);
    if (y + h > innerB) y = PH - h - 2 * (PH - B);
    return {x, y};
  }
  if (x <= L) x = 0;
  if (L < x && x < 2 * L) x = 2 * L;
  if (y <= T) y = 0;
  if (T < y && y < 2 * T) y = 2 * T;
  if (x + w >= R) x = PW - w;
  if (innerR < x + w && x + w < R) x = PW - w - 2 * (PW - R);
  if (y + h >= B) y = PH - h;
  if (innerB < y + h && y + h < B) y = PH - h - 2 * (PH - B);
  return {x, y};
}

std::optional<UnitRect> CommitUnits(double left, double top, double width, double height, float fResz,
                                    float zoomFactor, int borderPx, int tppx, int tppy) {
  // No scale to convert with: the caller gets nothing to store.
  if (fResz == 0 || zoomFactor == 0) return std::nullopt;
  const double scale = double(fResz) * double(zoomFactor);
  const auto u = [&](double v) { return int(album::TwipsToUnitsAt(v, scale)); };
  // A 2 px border at 15 twips per pixel insets the rectangle by 30 twips a side: left 1000 and
  // width 3000 convert as 1030 and 2940.
  const double bx = borderPx > 0 ? double(borderPx) * tppx : 0,
               by = borderPx > 0 ? double(borderPx) * tppy : 0;
  // The size is the units of the frame's own size (less its border on both sides), not
  // the difference of two rounded edges; the commit keeps the start inside the page.
  return UnitRect{u(left + bx), u(top + by), u(width - 2 * bx), u(height - 2 * by)};
}

int InPageStart(int start, int size, int page) {
  // With page 1000 and size 300, a start of 800 becomes 700; a size of 1200 cannot fit and leaves
  // a start of -200.
  if (page <= 0) return start;
  start = std::min(start, page - size);
  return size <= page ? std::max(start, 0) : start;
}

double SnapToStep(double v, int step) {
  if (step == 0) return v;
  // Ties go to the even multiple: 45 and 75 with step 30 both give 60.
  return vb::RoundHalfEven(v / step) * step;
}

double Dpi(double pixels, double mm) {
  // 2400 pixels over 203.2 mm give 300 dpi.
  return pixels / mm * 2.54 * 10;
}

double PrintedMM(double twips, int printMM, float zoomFactor, int32_t fitTw) {
  // 4000 twips at zoom 2, with a 4000-twip fit and 210 mm printed, give 105 mm.
  return double(printMM) * twips / zoomFactor / fitTw;
}

bool AcceptResolution(double newDpiX, double newDpiY, double presentDpi) {
  // A non-finite value counts as 0; when either axis is below kMinDpi, the lower value must not
  // fall below the present one.
  const auto r = [](double v) { return std::isfinite(v) ? vb::RoundHalfEven(v) : 0.0; };
  const double x = r(newDpiX), y = r(newDpiY);
  if (x >= kMinDpi && y >= kMinDpi) return true;
  return std::min(x, y) >= r(presentDpi);
}

std::optional<QSizeF> InnerFrame(double W, double H, int angleDeg) {
  // Solves W = x cos a + y sin a, H = x sin a + y cos a with the angle taken mod 90: at 30 degrees
  // an outer 111.6 x 93.3 gives back about 100 x 50.
  const int m = angleDeg % 90;
  const double a = std::abs(double(m)) * 3.14159265358979 / 180;
  double x = W, y = H;
  if (m != 0) {
    const double c = std::cos(a), s = std::sin(a), c2 = std::cos(2 * a);
    if (std::abs(c2) < 1e-9) {
      // Only a square turns into a square box here: its side from the box's mean side.
      x = y = (W + H) / 2 / (c + s);
    } else {
      x = (W * c - H * s) / c2;
      y = (H * c - W * s) / c2;
    }
  }
  if (!std::isfinite(x) || !std::isfinite(y) || x <= 0 || y <= 0) return std::nullopt;
  const double deg = angleDeg;
  // The sides swap from 90 to 180 and from 270 to 360 degrees; an angle outside 0 to 360 gives
  // nothing.
  if ((deg >= 0 && deg < 90) || (deg >= 180 && deg < 270)) return QSizeF(x, y);
  if ((deg >= 90 && deg < 180) || (deg >= 270 && deg < 360)) return QSizeF(y, x);
  return std::nullopt;
}

void ShapeSizing(int zone, const vb::SizingRect& start, vb::SizingRect& r, bool gridOn, int g,
                 QPoint origin) {
  using namespace vb;
  if (zone < kZoneLeft || zone > kZoneBottomRight) return;
  const auto snap = [&](int v, int o) { return o + int(SnapToStep(double(v - o), g)); };
  const bool corner =
      zone == kZoneTopLeft || zone == kZoneTopRight || zone == kZoneBottomLeft || zone == kZoneBottomRight;
  // Grid on: only an edge moves, snapped from origin and kept a step from its opposite edge, so
  // with origin 0 and g 20 a left edge at 47 goes to 40.
  if (gridOn) {
    if (corner || g == 0) return;
    switch (zone) {
      case kZoneLeft:
        r.left = std::min(snap(r.left, origin.x()), r.right - g);
        break;
      case kZoneRight:
        r.right = std::max(snap(r.right, origin.x()), r.left + g);
        break;
      case kZoneTop:
        r.top = std::min(snap(r.top, origin.y()), r.bottom - g);
        break;
      default:
        r.bottom = std::max(snap(r.bottom, origin.y()), r.top + g);
        break;
    }
    return;
  }
  // Grid off: a corner keeps the start's ratio, so a 400 x 200 start dragged top-left to 150 high
  // becomes 300 wide.
  if (!corner || start.Height() == 0 || start.Width() == 0) return;
  const double ratio = double(start.Width()) / start.Height();
  switch (zone) {
    case kZoneTopLeft:
      r.left = r.right - int(vb::RoundHalfEven(ratio * (r.bottom - r.top)));
      break;
    case kZoneTopRight:
      r.right = r.left + int(vb::RoundHalfEven(ratio * (r.bottom - r.top)));
      break;
    default:
      r.bottom = r.top + int(vb::RoundHalfEven((r.right - r.left) / ratio));
      break;
  }
}

void StopWhereItFits(const vb::SizingRect& from, vb::SizingRect& rect, int grain,
                     const std::function<bool(const vb::SizingRect&)>& fits) {
  if (fits(rect)) return;
  const int far = std::max({std::abs(rect.left - from.left), std::abs(rect.top - from.top),
                            std::abs(rect.right - from.right), std::abs(rect.bottom - from.bottom)});
  const int g = std::max(1, grain);
  // k grains back from the proposed rectangle.
  const vb::SizingRect proposed = rect;
  const auto back = [&](int k) {
    // Whole pixels towards `from`: the farthest side by exactly k grains.
    const auto side = [&](int to, int at) { return to - int(int64_t(to - at) * k * g / far); };
    return vb::SizingRect{side(proposed.left, from.left), side(proposed.top, from.top),
                          side(proposed.right, from.right), side(proposed.bottom, from.bottom)};
  };
  int lo = 0, hi = far / g;  // back(lo) does not fit
  // If no whole grain lies between them, or even the try nearest from fails, the rectangle returns
  // to from; otherwise bisection keeps back(hi) fitting.
  if (hi == 0 || !fits(back(hi))) {
    rect = from;
    return;
  }
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (fits(back(mid)))
      hi = mid;
    else
      lo = mid;
  }
  rect = back(hi);
}

}  // namespace placement
