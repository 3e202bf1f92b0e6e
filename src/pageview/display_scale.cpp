/*
 * Geometry of the page view as plain functions. FitPage picks the largest scale for the page plus
 * one button row, sizes the sheet, and lays the row out centred beneath it. RefitPage turns a
 * fresh fit into a ratio for controls that already exist. The other functions convert single
 * values, and each rounds half to even and clamps into the integer type it returns.
 */
#include "pageview/display_scale.h"

#include <cmath>
#include <limits>

#include "platform/vb.h"

namespace pageview {

namespace {

// Rounds half to even (2.5 becomes 2, 3.5 becomes 4), then saturates at the int32 limits rather
// than overflowing the cast.
int32_t Round32(double v) {
  const double r = vb::RoundHalfEven(v);
  if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (r < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

int16_t Round16(double v) {
  const double r = vb::RoundHalfEven(v);
  if (r > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (r < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(r);
}

}  // namespace

std::optional<PageFit> FitPage(const FitRequest& r) {
  if (r.width <= 0 || r.height <= 0) return std::nullopt;
  if (r.clientWidthTw <= 0 || r.clientHeightTw <= 0) return std::nullopt;
  const Density& d = r.density;
  // The button row's height in twips is added to the page height, so the row fits beneath the
  // sheet.
  const double b = double(r.buttonHeightPx) * d.tppy;
  const float byWidth = float(r.clientWidthTw / r.width);
  const float byHeight = float(r.clientHeightTw / (r.height + b));
  PageFit f;
  // Example: a client area of 9000×6000 tw, a page of 3000×2000 units, and 25 px buttons at 15
  // tppy give b=375, byWidth=3 and byHeight≈2.526. The smaller one wins, giving a sheet of about
  // 7579×5053 tw.
  f.fResz = byHeight < byWidth ? byHeight : byWidth;
  // The negated test also rejects NaN.
  if (!(f.fResz > 0)) return std::nullopt;
  f.fitWidthTw = Round32(float(r.width) * f.fResz);
  f.fitHeightTw = Round32(float(r.height) * f.fResz);

  const auto& u = r.buttonWidthPx;
  auto& left = f.buttonLeftPx;
  // c is the centre of the row in pixels, at half the fitted width.
  const double c = double(f.fitWidthTw) / d.tppx / 2;
  f.rowTopPx = Round32(double(f.fitHeightTw) / d.tppy);
  // The four navigation buttons all step by cmdFirst's width, and the group starts two widths left
  // of centre. With c≈252.6 and a width of 20 this gives 213, 233, 253 and 273.
  left[cmdFirst] = Round32(c - 2.0 * u[cmdFirst]);
  left[cmdPrevious] = left[cmdFirst] + u[cmdFirst];
  left[cmdNext] = left[cmdPrevious] + u[cmdFirst];
  left[cmdLast] = left[cmdNext] + u[cmdFirst];
  // Picture, text and grid go left of cmdFirst, measured in cmdText widths; the zoom buttons go
  // right of cmdLast by half and one-and-a-half grid widths.
  left[cmdPicture] = Round32(left[cmdFirst] - 2.5 * u[cmdText] - u[cmdPicture]);
  left[cmdText] = Round32(left[cmdFirst] - 2.5 * u[cmdText]);
  left[cmdGrid] = Round32(left[cmdFirst] - 1.5 * u[cmdText]);
  left[cmdZoomIn] = Round32(left[cmdLast] + u[cmdLast] + u[cmdGrid] / 2.0);
  left[cmdZoomOut] = Round32(left[cmdLast] + u[cmdLast] + 3.0 * u[cmdGrid] / 2.0);
  // If the picture button would start left of 0, every button moves right by that amount, so the
  // row begins at 0.
  if (left[cmdPicture] < 0) {
    const int shift = left[cmdPicture];
    for (int& l : left) l -= shift;
  }
  f.slideWidthPx = Round32(double(f.fitWidthTw) / d.tppx);
  f.slideHeightPx = Round32(double(f.fitHeightTw) / d.tppy);
  return f;
}

std::optional<PageRefit> RefitPage(float oldFResz, const FitRequest& pageUnits) {
  const auto fit = FitPage(pageUnits);
  if (!fit) return std::nullopt;
  // An old scale of zero or less counts as 1, so the ratio is then the new scale itself.
  const float old = oldFResz > 0 ? oldFResz : 1.0f;
  return PageRefit{*fit, fit->fResz / old};
}

int32_t UnitsToTwips(double units, float scale) {
  return Round32(units * double(scale));
}

int32_t TwipsToPixels(double twips, int twipsPerPixel) {
  return twipsPerPixel > 0 ? Round32(twips / twipsPerPixel) : 0;
}

double TwipsToMM(double twips, int printMM, float zoomFactor, int32_t fitTw) {
  const double d = double(zoomFactor) * fitTw;
  return d == 0 ? 0 : twips * printMM / d;
}

int BorderPixels(const QString& mmTag, int pageWidthPx, int printWidthMM) {
  if (printWidthMM == 0) return 1;
  // "0.5" means half a millimetre; any other tag is read from its first character only ("2.0"
  // gives 2). Example: a tag of "2" on a 1000 px page with a 200 mm print width gives 10 px.
  const double w = mmTag == "0.5" ? 0.5 : (mmTag.isEmpty() ? 0 : mmTag.left(1).toDouble());
  const int px = Round16(w * pageWidthPx / printWidthMM);
  return px == 0 ? 1 : px;
}

int ScaledBorderPixels(int borderPx, double ratio) {
  // A rescale that rounds to 0 keeps a 1 px border: 1 px × 0.4 gives 1.
  const int px = Round32(borderPx * ratio);
  return px == 0 ? 1 : px;
}

double ScreenFontSize(double points, double boxWidthTw, int widthUnits, int printWidthMM,
                      int pageWidthUnits) {
  if (widthUnits == 0 || printWidthMM == 0 || pageWidthUnits == 0) return 0;
  // The box's album width at print size, in twips, is widthUnits × printWidthMM × 56.7 /
  // pageWidthUnits; the points scale by the on-screen width over that.
  return points * boxWidthTw / (widthUnits * (printWidthMM * double(56.7f)) / pageWidthUnits);
}

QString PageTabCaption(const QString& sPage, int page, int frames, bool singleSided) {
  // Single-sided products count both sides of a frame: page 3 of 10 frames reads "n 5/20".
  const int n = singleSided ? 2 * page - 1 : page;
  const int total = singleSided ? 2 * frames : frames;
  return sPage + " " + QString::number(n) + "/" + QString::number(total);
}

ZoomLayout LayOutZoom(int pageWidthPx, int pageHeightPx, float zoomFactor, int vBarWidthPx,
                      int hBarHeightPx) {
  ZoomLayout z;
  z.windowWidth = pageWidthPx - vBarWidthPx;
  z.windowHeight = pageHeightPx - hBarHeightPx;
  z.frameWidth = Round32(pageWidthPx * double(zoomFactor));
  z.frameHeight = Round32(pageHeightPx * double(zoomFactor));
  auto figures = [](int frame, int window) {
    // Example: an 800 px page at zoom 2 with a 17 px bar gives a window of 783 and a frame of
    // 1600, so max 817, small change 78 and large change 783. Max goes negative when the frame is
    // smaller than the window.
    return ScrollFigures{Round16(frame - window), Round16(window / 10.0), Round16(window)};
  };
  z.h = figures(z.frameWidth, z.windowWidth);
  z.v = figures(z.frameHeight, z.windowHeight);
  return z;
}

}  // namespace pageview
