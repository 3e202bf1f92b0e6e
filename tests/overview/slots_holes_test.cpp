// Hole geometry against worked values.
#include <gtest/gtest.h>

#include "overview/hole_geometry.h"
#include "platform/vb_error.h"

using namespace overview;

namespace {

// Aggregate-initialises the key from type, format and cover, then the one-sided flag, the two page
// sizes and the margin, in that order.
HoleProduct Product(const char* type, const char* format, const char* cover, bool single, int pw, int ph,
                    int margin) {
  return {{type, format, cover}, single, pw, ph, margin};
}

// count is the expected number of holes; index selects the hole whose width, left and top are
// checked.
struct Expect {
  int count;
  float width;
  int index;
  int left;
  int top;
};

// The layout is computed once per page; the count is asserted before indexing, so a short list
// stops the check instead of reading past its end.
void Check(const HoleProduct& pr, int page, float sw, float sh, std::initializer_list<Expect> expects) {
  auto holes = HoleLayout(pr, page, sw, sh);
  for (const Expect& e : expects) {
    ASSERT_EQ(static_cast<int>(holes.size()), e.count) << pr.key.pageType.toStdString() << " page " << page;
    const HolePlace& h = holes[e.index];
    EXPECT_NEAR(h.width, e.width, 1e-3) << pr.key.pageType.toStdString() << " hole " << e.index;
    EXPECT_EQ(h.left, e.left) << pr.key.pageType.toStdString() << " page " << page << " hole " << e.index;
    EXPECT_EQ(h.top, e.top) << pr.key.pageType.toStdString() << " page " << page << " hole " << e.index;
  }
}

}  // namespace

// On a two-sided product odd pages take holes at the left and even pages at the right edge: 3000 -
// 80 - 60 = 2860. A one-sided product keeps them at the left on every page.
TEST(HoleGeometry, AlbumsWorkedValues) {
  const auto a4 = Product("20A4", "A4", "P", false, 301, 214, 22);
  Check(a4, 1, 3000, 2130, {{2, 60, 0, 80, 426}, {2, 60, 1, 80, 1644}});
  Check(a4, 2, 3000, 2130, {{2, 60, 0, 2860, 426}, {2, 60, 1, 2860, 1644}});
  Check(a4, 3, 3000, 2130, {{2, 60, 0, 80, 426}});
  const auto a4r = Product("20A4R", "A4", "", true, 301, 214, 22);
  Check(a4r, 2, 3000, 2130, {{2, 60, 0, 80, 426}});
  const auto a4h = Product("20A4", "A4", "H", false, 301, 214, 22);  // A4 ignores cover H
  Check(a4h, 1, 3000, 2130, {{2, 60, 0, 80, 426}});

  const auto a5 = Product("20A5", "A5", "", false, 214, 152, 22);
  Check(a5, 1, 3000, 2130, {{2, 60, 0, 124, 164}, {2, 60, 1, 124, 1906}});
  Check(a5, 2, 3000, 2130, {{2, 60, 0, 2816, 164}});

  const auto a5h = Product("20A5", "A5", "H", false, 214, 152, 10);
  // Eighteen holes 80 apart from top 60: hole 17 lies at 60 + 17 × 80 = 1420; the right column is
  // at 2140 - 40 - 40 = 2060.
  Check(a5h, 1, 2140, 1520, {{18, 40, 0, 40, 60}, {18, 40, 1, 40, 140}, {18, 40, 17, 40, 1420}});
  Check(a5h, 2, 2140, 1520, {{18, 40, 0, 2060, 60}});
}

TEST(HoleGeometry, SideRowsAndCalendarsWorkedValues) {
  const auto lux = Product("20LUX", "LUX", "", false, 304, 304, 10);
  // Thirty-six holes 80 apart from 80, so hole 35 is at 2880; the right column is at 3040 - 40 -
  // 40 = 2960.
  Check(lux, 1, 3040, 3040, {{36, 40, 0, 40, 80}, {36, 40, 1, 40, 160}, {36, 40, 35, 40, 2880}});
  Check(lux, 2, 3040, 3040, {{36, 40, 0, 2960, 80}});
  const auto luxr = Product("20LUXR", "LUX", "", true, 304, 304, 10);
  Check(luxr, 2, 3040, 3040, {{36, 40, 0, 40, 80}});
  const auto a4p = Product("20A4P", "A4P", "", false, 214, 301, 10);
  Check(a4p, 1, 2140, 3010, {{36, 40, 0, 40, 80}, {36, 40, 35, 40, 2880}});
  Check(a4p, 2, 2140, 3010, {{36, 40, 0, 2060, 80}});

  const auto kalp = Product("KALP", "A4P", "", true, 214, 301, 10);
  for (int page : {1, 2}) {
    // The twenty calendar holes step by 100 with a 500 gap between holes 9 and 10; hole 20 is 250
    // wide and starts 125 above the sheet.
    Check(kalp, page, 2500, 3510,
          {{21, 50, 0, 67, 44},
           {21, 50, 1, 167, 44},
           {21, 50, 9, 967, 44},
           {21, 50, 10, 1467, 44},
           {21, 50, 19, 2367, 44},
           {21, 250, 20, 1125, -125}});
  }
  const auto kal = Product("KAL", "A5", "", false, 214, 152, 10);
  // The row of holes sits at 1776 - 50 - 45 = 1681 on page 1, with the odd hole at the top; page 2
  // swaps them.
  Check(kal, 1, 2500, 1776, {{25, 50, 0, 67, 1681}, {25, 50, 23, 2367, 1681}, {25, 50, 24, 1225, 45}});
  Check(kal, 2, 2500, 1776, {{25, 50, 0, 67, 45}, {25, 50, 24, 1225, 1681}});

  // Cards and posters: no holes.
  EXPECT_TRUE(HoleLayout(Product("CRD1", "CRD1", "", false, 152, 108, 0), 1, 2000, 1400).empty());
  EXPECT_TRUE(HoleLayout(Product("POSTER", "POSTER", "", true, 600, 400, 0), 1, 3000, 2000).empty());
}

// Case one: 105 / 15 = 7, and (105 + 120) / 15 + 1 = 16 for the right edge.
TEST(HoleGeometry, RegionRectRoundsHalfToEven) {
  struct Case {
    double left, top, width, height;
    int tpp;
    int l, t, r, b;
  } cases[] = {
      {105, 105, 120, 120, 15, 7, 7, 16, 16},
      {78, 90, 90, 90, 12, 6, 8, 15, 16},  // 6.5 -> 6, 7.5 -> 8; N(168/12 + 1) = 15
  };
  for (auto c : cases) {
    QRect r = HoleRegionRect(c.left, c.top, c.width, c.height, c.tpp, c.tpp);
    EXPECT_EQ(r.left(), c.l);
    EXPECT_EQ(r.top(), c.t);
    // QRect's right and bottom are inclusive, so one is added before comparing with the exclusive
    // edges.
    EXPECT_EQ(r.right() + 1, c.r);
    EXPECT_EQ(r.bottom() + 1, c.b);
  }
}
