/*
 * Computes the binding holes drawn on an overview page from the page's size and the product.
 * Posters get none. Calendars KALP and KAL get rows along the top or bottom, LUX and A4P get 36
 * holes, A5 with cover type H gets 18, and other A4 and A5 albums get two; any other format gets
 * none. Each hole is a diameter with left and top rounded to whole units. HoleRegionRect converts
 * a hole's twips into a pixel rectangle.
 */
#include "overview/hole_geometry.h"

#include "platform/vb.h"

namespace overview {
namespace {

int Nearest(double v) {
  return vb::CLng(v);
}

// Hole of diameter x; `place` computes left and top from the stored diameter.
template <class F>
void Add(std::vector<HolePlace>& out, double x, F place) {
  HolePlace h;
  // The diameter is stored as a float and the position is computed from that stored value, so left
  // and top agree with the width read back.
  h.width = static_cast<float>(x);
  const double w = h.width;  // Height is set to the Width as read back.
  auto [l, t] = place(w);
  h.left = Nearest(l);
  h.top = Nearest(t);
  out.push_back(h);
}

void CalendarRow(std::vector<HolePlace>& out, double sw, double sh, double m, bool bottom, int from, int to) {
  for (int i = from; i <= to; ++i) {
    Add(out, sw / 50, [&](double w) {
      // Row holes of diameter sw/50 are spaced 2w apart: with sw 5000, w is 100 and hole 1 lands
      // at left 133.
      const double top = 2.0 / 3.0 * (m * sh - w);
      return std::pair{(i - 1.0 / 3.0) * 2 * w, bottom ? sh - top - w : top};
    });
  }
}

}  // namespace

std::vector<HolePlace> HoleLayout(const HoleProduct& p, int page, float swf, float shf) {
  std::vector<HolePlace> out;
  const double sw = swf, sh = shf;
  const album::ProductKey& k = p.key;
  // Odd pages and single-sided products put holes at the left edge, all others at the right.
  const bool leftEdge = (page & 1) != 0 || p.singleSided;
  if (k.albumFormat.contains(QLatin1String("POSTER"))) return out;

  if (k.pageType == QLatin1String("KALP") || k.pageType == QLatin1String("KAL")) {
    // A zero print height gives a margin of 0 instead of a division.
    const double m = p.printHeightMM ? static_cast<double>(p.bindMarginMM) / p.printHeightMM : 0.0;
    if (k.pageType == QLatin1String("KALP")) {
      CalendarRow(out, sw, sh, m, false, 1, 10);
      CalendarRow(out, sw, sh, m, false, 15, 24);
      // The centre hole is five times the row diameter and hangs half above the top edge.
      Add(out, sw / 10, [&](double w) { return std::pair{sw / 2 - w / 2, -w / 2}; });
    } else {
      const bool odd = (page & 1) != 0;
      // KAL puts the 24-hole row at the bottom on odd pages and at the top on even pages, with the
      // centre hole on the opposite edge.
      CalendarRow(out, sw, sh, m, odd, 1, 24);
      Add(out, sw / 50, [&](double w) {
        const double top = 2.0 / 3.0 * (m * sh - w);
        return std::pair{sw / 2 - w / 2, odd ? top : sh - top - w};
      });
    }
    return out;
  }

  if (k.albumFormat == QLatin1String("LUX") || k.albumFormat == QLatin1String("A4P")) {
    const double pw = k.albumFormat == QLatin1String("LUX") ? 304 : 214;
    for (int i = 1; i <= 36; ++i) {
      Add(out, 4 / pw * sw, [&](double w) {
        // For LUX (pw 304) and sw 3040, w is 40: left-edge holes at 40, right-edge holes at 2960,
        // tops from 80 to 2880 in steps of 80.
        return std::pair{leftEdge ? 4 / pw * sw : sw - 8 / pw * sw, 2.0 * i * w};
      });
    }
    return out;
  }

  if (k.albumFormat != QLatin1String("A4") && k.albumFormat != QLatin1String("A5")) return out;

  if (k.albumFormat == QLatin1String("A5") && k.coverType == QLatin1String("H")) {
    for (int i = 1; i <= 18; ++i) {
      Add(out, 4.0 / 214 * sw, [&](double w) {
        return std::pair{leftEdge ? 4.0 / 214 * sw : sw - 8.0 / 214 * sw, (i - 0.25) * 2 * w};
      });
    }
    return out;
  }

  const double m = p.printWidthMM ? static_cast<double>(p.bindMarginMM) / p.printWidthMM : 0.0;
  const bool a5 = k.albumFormat == QLatin1String("A5");
  // The hole is centred in the binding margin: sw 2000, m 0.1 and w 40 give left 80, or 1880 at
  // the right edge.
  auto left = [&](double w) { return leftEdge ? (m * sw - w) / 2 : sw - (m * sw - w) / 2 - w; };
  Add(out, sw / 50, [&](double w) { return std::pair{left(w), a5 ? sh / 13 : sh / 5}; });
  Add(out, sw / 50, [&](double w) { return std::pair{left(w), a5 ? sh * 12 / 13 - w : sh * 4 / 5 - w}; });
  return out;
}

QRect HoleRegionRect(double left, double top, double width, double height, int tppX, int tppY) {
  const int l = Nearest(left / tppX);
  const int t = Nearest(top / tppY);
  // Right and bottom add one pixel and QRect's corners are inclusive, so left 150 and width 300 at
  // 15 twips per pixel give pixels 10 to 30, 21 wide.
  const int r = Nearest((left + width) / tppX + 1);
  const int b = Nearest((top + height) / tppY + 1);
  return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

}  // namespace overview
