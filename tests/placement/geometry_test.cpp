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

TEST(CommitUnits, HalvesGoToEvenAndBordersAreLeftOut) {
  EXPECT_EQ(CommitUnits(1003, 0, 100, 100, 1, 2)->left, 502);
  EXPECT_EQ(CommitUnits(1005, 0, 100, 100, 1, 2)->left, 502);
  const UnitRect bordered = *CommitUnits(1000, 1000, 3000, 2000, 1, 1, 2);
  EXPECT_EQ(bordered, (UnitRect{1030, 1030, 2940, 1940}));
  EXPECT_FALSE(CommitUnits(1000, 0, 100, 100, 0, 1));
  EXPECT_FALSE(CommitUnits(1000, 0, 100, 100, 1, 0));
  EXPECT_THROW(CommitUnits(70000, 0, 100, 100, 1, 1), vb::VbError);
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
