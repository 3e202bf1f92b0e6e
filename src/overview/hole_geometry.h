#pragma once
// Where the binding holes of one page lie, for every product, as a pure function of
// the page frame's interior size (twips) and the product values.

#include <QRect>
#include <QString>

#include <vector>

#include "album/page_plan.h"

namespace overview {

struct HoleProduct {
  album::ProductKey key;
  bool singleSided = false;
  int printWidthMM = 0;
  int printHeightMM = 0;
  int bindMarginMM = 0;
};

// One hole: its diameter as stored (single precision) and its corner in whole twips.
struct HolePlace {
  float width = 0;
  int left = 0;
  int top = 0;
};

// The page's holes in load order (an empty list for cards and posters).
// sw, sh: the page frame's interior width and height in twips.
std::vector<HolePlace> HoleLayout(const HoleProduct& product, int page, float sw, float sh);

// Pixel rectangle of a hole's ellipse in its overlay (left, top, right, bottom
// exclusive), as the overlay's clipping region takes it.
QRect HoleRegionRect(double left, double top, double width, double height, int twipsPerPixelX,
                     int twipsPerPixelY);

}  // namespace overview
