/*
 * Checks a box's position or size against four times the page's larger side, judging a turned box
 * by its bounding box.
 */
#include "album/album_bounds.h"

#include <algorithm>
#include <cmath>

namespace album {

bool BoxMeasureFits(double v, int pageWidthUnits, int pageHeightUnits) {
  const double reach = double(kMaxBoxReachInPages) * std::max(pageWidthUnits, pageHeightUnits);
  // A page of zero size gives a reach of 0, which bounds nothing; a NaN value fails the
  // comparison.
  return reach <= 0 || std::abs(v) <= reach;
}

bool TurnedBoxFits(double w, double h, int degrees, int pageWidthUnits, int pageHeightUnits) {
  const double a = degrees * 3.14159265358979 / 180, c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  const double width = std::max(w, w * c + h * s), height = std::max(h, w * s + h * c);
  return BoxMeasureFits(width + 1, pageWidthUnits, pageHeightUnits) &&
         BoxMeasureFits(height + 1, pageWidthUnits, pageHeightUnits);
}

}  // namespace album
