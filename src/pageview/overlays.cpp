/*
 * Overlay geometry of the page view, computed without touching any control: whether the
 * binding-margin line shows, where the five guide lines lie, the grid dot colour, and the grid
 * points.
 */
#include "pageview/overlays.h"

#include "platform/vb.h"

namespace pageview {

bool ShowsMarginLine(const QString& pageType, const QString& albumFormat, const QString& coverType) {
  // Any page type containing "KAL" has no margin line. Otherwise A4 always shows it, and A5 shows
  // it unless the cover type is "H".
  if (pageType.contains("KAL")) return false;
  return albumFormat == "A4" || (albumFormat == "A5" && coverType != "H");
}

GuideLines LayGuideLines(int page, bool singleSided, bool showMargin, int bindMarginMM, int printWidthMM,
                         int printHeightMM, double scaleWidthTw, double scaleHeightTw) {
  GuideLines g;
  g.showMargin = showMargin;
  const float w = float(scaleWidthTw), h = float(scaleHeightTw);
  // Positions are computed in float and then widened, so they carry float precision.
  auto across = [&](double ratio) { return double(float(ratio * w)); };
  auto down = [&](double ratio) { return double(float(ratio * h)); };
  // A zero print size leaves the lines that depend on it as default, empty QLineF values.
  if (showMargin && printWidthMM != 0) {
    const double m = across(double(bindMarginMM) / printWidthMM);
    // Odd pages and single-sided products have the margin at the left, even pages at the right.
    // With 10 mm out of 200 mm on 6000 tw, odd pages get x=300 and even pages x=5700.
    const double x = (page % 2 == 1 || singleSided) ? m : double(float(w - m));
    g.line[0] = QLineF(x, 0, x, h);
  }
  if (printWidthMM != 0) {
    // The Left and Right lines lie 2 mm inside each edge: 200 mm on 6000 tw gives 60 and 5940.
    const double l = across(2.0 / printWidthMM), r = across(1.0 - 2.0 / printWidthMM);
    g.line[1] = QLineF(l, 0, l, h);
    g.line[3] = QLineF(r, 0, r, h);
  }
  if (printHeightMM != 0) {
    const double t = down(2.0 / printHeightMM), b = down(1.0 - 2.0 / printHeightMM);
    g.line[2] = QLineF(0, t, w, t);
    g.line[4] = QLineF(0, b, w, b);
  }
  return g;
}

QColor GridDotColour(QColor paper) {
  // The test is strict: a channel of 0x50 already counts as light.
  const bool dark = paper.red() < 0x50 && paper.green() < 0x50 && paper.blue() < 0x50;
  return dark ? QColor(Qt::white) : QColor(Qt::black);
}

std::vector<QPoint> GridDots(int gridSizePx, double scaleWidthTw, double scaleHeightTw, int tppx, int tppy) {
  std::vector<QPoint> dots;
  // A non-positive size or density gives no dots rather than a zero step.
  if (gridSizePx < 1 || tppx < 1 || tppy < 1) return dots;
  const int stepX = gridSizePx * tppx, stepY = gridSizePx * tppy;
  // Steps are in twips. A 10 px grid at 15 tppx gives a step of 150, so a width of 6000 gives 40
  // columns at 150…6000; the first dot sits one step in, and the last may lie on the edge.
  const int cols = int(vb::RoundHalfEven(scaleWidthTw)) / stepX;
  const int rows = int(vb::RoundHalfEven(scaleHeightTw)) / stepY;
  dots.reserve(size_t(cols) * size_t(rows));
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) dots.emplace_back(c * stepX, r * stepY);
  return dots;
}

}  // namespace pageview
