#pragma once
// The page view's overlays as plain geometry: the guide lines over the page shown and
// the grid dots drawn on it.

#include <QColor>
#include <QLineF>
#include <QPoint>
#include <QString>

#include <array>
#include <vector>

namespace pageview {

// Whether a product shows the binding-margin line.
bool ShowsMarginLine(const QString& pageType, const QString& albumFormat, const QString& coverType);

// The five guide lines in twips of a page W x H twips: [0] the binding margin ("Margin";
// its x is meaningful only when `showMargin`), [1] "Left", [2] "Top", [3] "Right",
// [4] "Bottom".
struct GuideLines {
  bool showMargin = false;
  std::array<QLineF, 5> line;
};
GuideLines LayGuideLines(int page, bool singleSided, bool showMargin, int bindMarginMM, int printWidthMM,
                         int printHeightMM, double scaleWidthTw, double scaleHeightTw);

// The dot colour on paper of `paper`: white when red, green and blue are each below 80.
QColor GridDotColour(QColor paper);
// The grid points in twips of a page scaleWidth x scaleHeight twips: one step from the
// left and top edges, every `gridSizePx` pixels; none for a size below 1.
std::vector<QPoint> GridDots(int gridSizePx, double scaleWidthTw, double scaleHeightTw, int tppx, int tppy);

}  // namespace pageview
