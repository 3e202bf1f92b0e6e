#pragma once
// The edit frame's geometry as plain functions of plain values: keeping an element
// inside the page, the commit's page units, grid snapping, the resolution rule of a
// filled box, the inner frame of a turned box and the shaping of a sizing drag.

#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/forms/sizing_border.h"

namespace placement {

// The trim lines of the page in twips of the page frame (2 mm inside the edges).
struct TrimLines {
  double L = 0, T = 0, R = 0, B = 0;
};

// The position an element of w x h at (x, y) takes on a page PW x PH: inside the page,
// and clear of the trim area. A text keeps twice the trim distance from every edge; a
// picture bleeds off an edge it comes within the trim distance of, else keeps twice it.
QPointF KeepInPagePos(double x, double y, double w, double h, double PW, double PH, const TrimLines& trim,
                      bool text);

// An element's rectangle in page units.
struct UnitRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const UnitRect&) const = default;
};
// The page units of a rectangle of twips at the display scale (halves to even), each of
// its start and size converted on its own. A box with a border (borderPx > 0) is stored
// without it. None when fResz or zoomFactor is 0. A value outside 16 bits raises an
// overflow.
std::optional<UnitRect> CommitUnits(double left, double top, double width, double height, float fResz,
                                    float zoomFactor, int borderPx = 0, int tppx = 15, int tppy = 15);

// The stored start (left or top) of an element `size` units long on a page `page` units
// long, once kept in the page: one no larger than the page lies inside it, a larger one
// keeps its far edge on or inside the page's (and sticks out over the near edge).
int InPageStart(int start, int size, int page);

// A coordinate snapped to a grid of `step` counted from 0 (halves to even).
double SnapToStep(double v, int step);

// Resolution in dots per inch of `pixels` printed over `mm` millimetres, unrounded.
double Dpi(double pixels, double mm);
// Millimetres printed by `twips` on screen at `zoomFactor` for a page `fitTw` twips
// showing `printMM` millimetres.
double PrintedMM(double twips, int printMM, float zoomFactor, int32_t fitTw);
// Whether a filled box may take a new size: when it prints at 200 dpi or more both
// ways, or not lower than at its present size (so a box already below the limit can
// still be made smaller). `presentDpi` is the lower of the present two.
bool AcceptResolution(double newDpiX, double newDpiY, double presentDpi);
constexpr double kMinDpi = 200;

// The unturned frame x by y whose bounding box turned by `angleDeg` is W x H; none
// when no such frame exists (a solution not finite or not above zero). At 45, 135,
// 225 and 315 degrees only the square fits, and its side is taken from W and H.
// Angles in the second and fourth quarter turn exchange the sides.
std::optional<QSizeF> InnerFrame(double W, double H, int angleDeg);

// Shapes a proposed sizing rectangle (screen pixels) while the user drags the edit
// frame's border: with the grid on, a dragged edge lands on the grid, counted from
// the page's corner `origin` and never nearer than one step to the opposite edge;
// with the grid off, a corner drag keeps the ratio of `start`, the frame before the
// drag (the top corners derive the width, the bottom corners the height).
void ShapeSizing(int zone, const vb::SizingRect& start, vb::SizingRect& rect, bool gridOn, int gridSizePx,
                 QPoint origin);

// Brings a proposed sizing rectangle back towards `from` (the frame as it stands) just as
// far as `fits` asks: every side goes back in proportion to its move, so a corner drag
// keeps its shape, and the side that moved farthest by whole `grain` pixels (a grid step
// keeps a snapped edge on the grid). `from` when nothing between them fits.
void StopWhereItFits(const vb::SizingRect& from, vb::SizingRect& rect, int grain,
                     const std::function<bool(const vb::SizingRect&)>& fits);

}  // namespace placement
