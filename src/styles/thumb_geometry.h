#pragma once
// Geometry of one box in a style thumbnail: its place in twips and, for a turned
// picture box, the clip polygon (pixels) and the four outline lines (twips).

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

namespace styles {

// Reads a numeric attribute text; error 13 (type mismatch) when it is no number.
double NumAttr(const QString& text);

// The box of a style element at thumbnail scale, each value rounded half to even.
QRect ThumbPlacement(double left, double top, double width, double height, double shift, float thumbScale);

// Outline of an unrotated box of w x h twips in its own coordinates: left, top, right, bottom.
std::array<QLine, 4> RectOutline(int w, int h, int p, int q);

// Attributes of a turned picture box as the style stores them.
struct TurnedBox {
  double left = 0, top = 0, width = 0, height = 0;
  double rotation = 0;
  double width2 = 0, height2 = 0;
  bool width2IsWidth = false;    // the WIDTH2 text equals the WIDTH text
  bool height2IsHeight = false;  // the HEIGHT2 text equals the HEIGHT text
};

struct TurnedThumb {
  // Multiple of 90 degrees: the box placed again with the centring inset (twips); the
  // outline is then the rectangle one with the template's line width.
  std::optional<QRect> placement;
  // Otherwise: the clip polygon (P0..P4, pixels relative to the box) and the lines
  // left (P3->P0), top (P0->P1), right (P1->P2), bottom (P2->P3) in twips, width 2.
  std::array<QPoint, 5> polygon{};
  std::array<QLine, 4> lines{};
  int lineWidth = 0;  // 0: keep the template's width
};

// A box whose rotation is missing, "" or 0 is not turned.
bool IsRotated(const QString& rotationText);

// Thumbnail geometry of a turned picture box. Rotations outside 0..359 are taken
// modulo 360 first.
TurnedThumb TurnedThumbGeometry(const TurnedBox& b, double shift, float thumbScale, int p, int q);

}  // namespace styles
