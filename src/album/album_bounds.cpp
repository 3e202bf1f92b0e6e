#include "album/album_bounds.h"

#include <algorithm>
#include <cmath>

namespace album {

bool BoxMeasureFits(double v, int pageWidthUnits, int pageHeightUnits) {
  const double reach = double(kMaxBoxReachInPages) * std::max(pageWidthUnits, pageHeightUnits);
  return reach <= 0 || std::abs(v) <= reach;
}

}  // namespace album
