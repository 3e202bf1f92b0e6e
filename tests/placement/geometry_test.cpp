#include <gtest/gtest.h>

#include <cmath>

#include "placement/geometry.h"
#include "platform/vb_error.h"

using namespace placement;

TEST(KeepInPage, PicturesBleedOrKeepTwiceTheTrimAndTextsKeepTwiceIt) {
  // A page of 9000 x 6000 twips, trim lines 100 twips inside every edge.
  const TrimLines trim{100, 100, 8900, 5900};
  struct Case {
    double x, w;
    bool text;
    double wantX;
  } cases[] = {
      {50, 1000, false, 0},      {100, 1000, false, 0},     {150, 1000, false, 200},
      {200, 1000, false, 200},   {7950, 1000, false, 8000},  // right edge 8950 -> 9000
      {7850, 1000, false, 7800},                             // right edge 8850 -> 8800
      {7900, 1000, false, 8000},                             // right edge on the trim line
      {-300, 1000, false, 0},    {0, 9600, false, -600},    {150, 1000, true, 200},
      {50, 1000, true, 200},     {7850, 1000, true, 7800},  {0, 8800, true, 0},
  };
  for (const Case& c : cases) {
    const QPointF p = KeepInPagePos(c.x, 3000, c.w, 500, 9000, 6000, trim, c.text);
    EXPECT_DOUBLE_EQ(p.x(), c.wantX) << "x " << c.x << " w " << c.w << " text " << c.text;
    EXPECT_DOUBLE_EQ(p.y(), 3000);
  }
  // The same rules down the page.
  EXPECT_DOUBLE_EQ(KeepInPagePos(3000, 150, 500, 1000, 9000, 6000, trim, false).y(), 200);
  EXPECT_DOUBLE_EQ(KeepInPagePos(3000, 4950, 500, 1000, 9000, 6000, trim, false).y(), 5000);
}

// Each of start and size is converted on its own, halves to even; a border of bw pixels
// (15 twips each) is left out on both sides.
TEST(CommitUnits, HalvesGoToEvenAndBordersAreLeftOut) {
  struct Case {
    double left, top, width, height;
    float fResz, zoom;
    int border;
    UnitRect want;
  } cases[] = {
      {1003, 0, 100, 100, 1, 2, 0, {502, 0, 50, 50}},             // 501.5 to the even 502
      {1005, 0, 100, 100, 1, 2, 0, {502, 0, 50, 50}},             // 502.5 to the even 502
      {1001, 1001, 2001, 2001, 1, 2, 0, {500, 500, 1000, 1000}},  // not 1501 - 500 = 1001
      {1000, 1000, 3000, 2000, 1, 1, 2, {1030, 1030, 2940, 1940}},
      {971, 0, 2061, 100, 1, 2, 2, {500, 15, 1000, 20}},  // inside 2 pixels: 2001 twips
  };
  for (const Case& c : cases)
    EXPECT_EQ(*CommitUnits(c.left, c.top, c.width, c.height, c.fResz, c.zoom, c.border), c.want)
        << c.left << " " << c.width << " zoom " << c.zoom;
  EXPECT_FALSE(CommitUnits(1000, 0, 100, 100, 0, 1));
  EXPECT_FALSE(CommitUnits(1000, 0, 100, 100, 1, 0));
  EXPECT_THROW(CommitUnits(70000, 0, 100, 100, 1, 1), vb::VbError);
}

// A page 7886 x 5620 units shown at 1.37459 twips a unit (2.74918 at zoom 2) is
// 10840.017 x 7725.196 twips: frames kept at its right or bottom edge.
TEST(CommitUnits, FramesAtThePagesFarEdges) {
  struct Case {
    double left, top, width, height;
    float zoom;
    int border;
    UnitRect want;
  } cases[] = {
      {6835.017, 4725.196, 4005, 3000, 1, 0, {4972, 3438, 2914, 2182}},
      {7840.517, 4725.196, 2999.5, 3000, 1, 0, {5704, 3438, 2182, 2182}},
      {17675.034, 12450.392, 4005, 3000, 2, 0, {6429, 4529, 1457, 1091}},
      // A bordered box is stored inside its border of 2 pixels (30 twips).
      {6835.017, 4725.196, 4005, 3000, 1, 2, {4994, 3459, 2870, 2139}},
  };
  for (const Case& c : cases) {
    const UnitRect r = *CommitUnits(c.left, c.top, c.width, c.height, 1.37459f, c.zoom, c.border);
    EXPECT_EQ(r, c.want) << c.left << " zoom " << c.zoom << " border " << c.border;
    if (c.border == 0) {
      EXPECT_EQ(r.left + r.width, 7886) << c.left;
      EXPECT_EQ(r.top + r.height, 5620) << c.top;
    }
  }
}

// A kept (unmoved) size beside a converted edge: the stored start keeps the element in
// its page as the frame was kept, on a page 7886 units across.
TEST(InPageStart, AnElementKeptInThePageIsStoredInsideIt) {
  struct Case {
    int start, size, want;
  } cases[] = {
      {4972, 2916, 4970},                              // would end on 7888, 2 past the page
      {4970, 2916, 4970}, {0, 2916, 0}, {-1, 100, 0},  // a start before the page
      {-100, 8000, -114},                              // larger than the page: its far edge on the page's
      {-120, 8000, -120},  // larger, its far edge inside the page's (a text kept off the edge)
  };
  for (const Case& c : cases)
    EXPECT_EQ(InPageStart(c.start, c.size, 7886), c.want) << c.start << " " << c.size;
}

TEST(Snap, GridRoundingHalvesToEven) {
  EXPECT_EQ(SnapToStep(1130, 150), 1200);
  EXPECT_EQ(SnapToStep(1125, 150), 1200);
  EXPECT_EQ(SnapToStep(1275, 150), 1200);
}

TEST(Resolution, TwoHundredDpiAtItsEdgeAndShrinkingABoxThatIsAlreadyBelow) {
  // A copy 800 pixels across: 101.6 mm prints at exactly 200 dpi, 102 mm at 199.
  EXPECT_TRUE(AcceptResolution(Dpi(800, 101.6), 300, 300));
  EXPECT_FALSE(AcceptResolution(Dpi(800, 102), 300, 300));
  // A box printing at 150 dpi may shrink (160 dpi) but not grow (140 dpi).
  EXPECT_TRUE(AcceptResolution(160, 170, 150));
  EXPECT_FALSE(AcceptResolution(140, 170, 150));
  // An unreadable header (0 pixels) refuses every size of a box that prints.
  EXPECT_FALSE(AcceptResolution(0, 0, 300));
  EXPECT_DOUBLE_EQ(PrintedMM(3000, 301, 2, 9000), 3000.0 * 301 / 2 / 9000);
}

TEST(InnerFrame, TurnedBoxSolvedAndRefusedWhereNoFrameFits) {
  const auto at30 = InnerFrame(1500, 900, 30);
  ASSERT_TRUE(at30);
  EXPECT_NEAR(at30->width(), 1698, 1);
  EXPECT_NEAR(at30->height(), 59, 1);
  const auto at120 = InnerFrame(1500, 900, 120);
  ASSERT_TRUE(at120);
  EXPECT_NEAR(at120->width(), 59, 1);
  EXPECT_NEAR(at120->height(), 1698, 1);
  // No frame turned by 30 degrees has a bounding box of 1500 x 800.
  EXPECT_FALSE(InnerFrame(1500, 800, 30));
  // Quarter turns: the outer size, exchanged at 90 and 270.
  EXPECT_EQ(*InnerFrame(1500, 900, 180), QSizeF(1500, 900));
  EXPECT_EQ(*InnerFrame(1500, 900, 90), QSizeF(900, 1500));
  // At 45 degrees only a square fits: 1414 x 1414 holds a square of 1000.
  for (int a : {45, 135, 225, 315}) {
    const auto sq = InnerFrame(1414.2136, 1414.2136, a);
    ASSERT_TRUE(sq) << a;
    EXPECT_NEAR(sq->width(), 1000, 0.01) << a;
    EXPECT_NEAR(sq->height(), 1000, 0.01) << a;
  }
  // Near 45 degrees a box far from square has no frame; one near square has one.
  EXPECT_FALSE(InnerFrame(1000, 900, 44));
  const auto near = InnerFrame(1420, 1400, 44);
  ASSERT_TRUE(near);
  EXPECT_TRUE(std::isfinite(near->width()) && near->width() > 0 && near->height() > 0);
}

TEST(ShapeSizing, GridEdgesFromThePageCornerAndCornersKeepTheStartRatio) {
  using namespace vb;
  const SizingRect start{100, 100, 300, 200};  // 200 x 100: ratio 2
  const QPoint origin(3, 7);                   // the page's corner on the screen
  struct Case {
    int zone;
    SizingRect proposed;
    bool grid;
    int gridPx;
    SizingRect want;
  } cases[] = {
      // Edges snap to dots counted from the page corner (x = 3 + 10 n).
      {kZoneLeft, {24, 100, 300, 200}, true, 10, {23, 100, 300, 200}},
      {kZoneLeft, {29, 100, 300, 200}, true, 10, {33, 100, 300, 200}},
      {kZoneRight, {100, 100, 236, 200}, true, 10, {100, 100, 233, 200}},
      {kZoneBottom, {100, 100, 300, 213}, true, 10, {100, 100, 300, 217}},
      // Never nearer than one step to the opposite edge.
      {kZoneRight, {100, 100, 101, 200}, true, 10, {100, 100, 110, 200}},
      // Corners are left alone with the grid on; edges with a grid of 0.
      {kZoneBottomRight, {100, 100, 333, 222}, true, 10, {100, 100, 333, 222}},
      {kZoneLeft, {24, 100, 300, 200}, true, 0, {24, 100, 300, 200}},
      // Grid off: corners keep the ratio 2 of the frame before the drag.
      {kZoneTopLeft, {100, 90, 300, 200}, false, 10, {80, 90, 300, 200}},
      {kZoneTopRight, {100, 90, 300, 200}, false, 10, {100, 90, 320, 200}},
      {kZoneBottomRight, {100, 100, 400, 140}, false, 10, {100, 100, 400, 250}},
      {kZoneBottomLeft, {50, 100, 300, 140}, false, 10, {50, 100, 300, 225}},
      {kZoneRight, {100, 100, 360, 200}, false, 10, {100, 100, 360, 200}},
  };
  for (const Case& c : cases) {
    SizingRect r = c.proposed;
    ShapeSizing(c.zone, start, r, c.grid, c.gridPx, origin);
    EXPECT_EQ(r, c.want) << "zone " << c.zone << " grid " << c.grid;
  }
}

// A drag whose proposed rectangle does not fit (here: wider than 1000 pixels) stops where
// it still does: an edge at the last pixel, or the last grid step, that fits; a corner
// with the shape of the drag; the frame as it stands when even that does not fit.
TEST(StopWhereItFits, AnEdgeStopsAtTheLastPixelOrStepAndACornerKeepsItsShape) {
  using vb::SizingRect;
  struct Case {
    const char* name;
    SizingRect from, proposed;
    int grain;
    SizingRect want;
  } cases[] = {
      {"right edge", {0, 0, 500, 300}, {0, 0, 3500, 300}, 1, {0, 0, 1000, 300}},
      {"right edge on a grid of 7", {0, 0, 500, 300}, {0, 0, 3501, 300}, 7, {0, 0, 995, 300}},
      {"bottom-right corner", {0, 0, 400, 200}, {0, 0, 3400, 1700}, 1, {0, 0, 1000, 500}},
      {"top-left corner", {3000, 2000, 3400, 2200}, {0, 500, 3400, 2200}, 1, {2400, 1700, 3400, 2200}},
      {"smaller than the proposed", {0, 0, 500, 300}, {0, 0, 900, 300}, 1, {0, 0, 900, 300}},
      {"nothing fits", {0, 0, 1200, 300}, {0, 0, 1500, 300}, 1, {0, 0, 1200, 300}},
  };
  for (const Case& c : cases) {
    SizingRect r = c.proposed;
    StopWhereItFits(c.from, r, c.grain, [](const SizingRect& x) { return x.Width() <= 1000; });
    EXPECT_EQ(r, c.want) << c.name << ": " << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
  }
}
