// Geometry of boxes in the style thumbnails, turned boxes included.

#include <gtest/gtest.h>

#include "platform/vb_error.h"
#include "styles/thumb_geometry.h"

using namespace styles;

TEST(ThumbGeometry, PlacementRoundsHalfToEven) {
  EXPECT_EQ(ThumbPlacement(100, 200, 2000, 1000, 10, 0.25f), QRect(28, 50, 500, 250));  // 27.5 -> 28
  EXPECT_EQ(ThumbPlacement(98, 202, 2002, 1000, 0, 0.25f), QRect(24, 50, 500, 250));    // 24.5, 50.5, 500.5
  EXPECT_EQ(ThumbPlacement(-400, 0, 100, 100, 400, 0.25f), QRect(0, 0, 25, 25));
}

// The outline of a style box and of an empty text frame in the overview.
TEST(ThumbGeometry, RectangleOutline) {
  struct Case {
    int w, h, right, bottom;
  } cases[] = {{300, 150, 285, 135}, {400, 200, 385, 185}};
  for (auto c : cases) {
    auto l = RectOutline(c.w, c.h, 15, 15);
    EXPECT_EQ(l[0], QLine(0, c.bottom, 0, 0));
    EXPECT_EQ(l[1], QLine(0, 0, c.right, 0));
    EXPECT_EQ(l[2], QLine(c.right, 0, c.right, c.bottom));
    EXPECT_EQ(l[3], QLine(c.right, c.bottom, 0, c.bottom));
  }
}

TEST(ThumbGeometry, RotationTest) {
  EXPECT_FALSE(IsRotated(""));
  EXPECT_FALSE(IsRotated("0"));
  EXPECT_TRUE(IsRotated("30"));
  EXPECT_TRUE(IsRotated("-90"));
  EXPECT_THROW(IsRotated("abc"), vb::VbError);
}

TEST(ThumbGeometry, QuarterTurnsArePlacedAgain) {
  // Stored with the unrotated size as WIDTH x HEIGHT: 90 degrees keeps the left edge and
  // width and takes WIDTH2's height, centred vertically; 180 is an unrotated box.
  TurnedBox b{100, 200, 2000, 1000, 90, 2000, 1000, true, true};
  TurnedThumb t = TurnedThumbGeometry(b, 0, 0.25f, 15, 15);
  ASSERT_TRUE(t.placement);
  EXPECT_EQ(*t.placement, QRect(25, -70, 500, 490));
  EXPECT_EQ(t.lineWidth, 0);

  b.rotation = 270;
  EXPECT_EQ(*TurnedThumbGeometry(b, 0, 0.25f, 15, 15).placement, QRect(25, -70, 500, 490));
  b.rotation = 180;
  EXPECT_EQ(*TurnedThumbGeometry(b, 0, 0.25f, 15, 15).placement, QRect(25, 50, 500, 250));

  // A box stored as its bounding box gets no inset.
  TurnedBox c{100, 200, 1000, 2000, 90, 2000, 1000, false, false};
  EXPECT_EQ(*TurnedThumbGeometry(c, 0, 0.25f, 15, 15).placement, QRect(25, 50, 250, 500));
}

TEST(ThumbGeometry, TurnedPolygons) {
  struct Case {
    const char* what;
    TurnedBox box;
    QPoint p0, p1, p2, p3;
  } cases[] = {
      // 30 degrees stored as its bounding box: the corners touch the four sides.
      {"30 bounding", {0, 0, 2232, 1866, 30, 2000, 1000, false, false}, {0, 17}, {29, 0}, {37, 14}, {8, 31}},
      // The same stored with its unrotated size: centred on the box, corners cut off.
      {"30 centred", {0, 0, 2000, 1000, 30, 2000, 1000, true, true}, {-2, 10}, {27, -7}, {35, 7}, {6, 24}},
      // Second group: the edge P0-P1 runs along the height.
      {"300", {0, 0, 1866, 2232, 300, 2000, 1000, false, false}, {0, 8}, {14, 0}, {31, 29}, {17, 37}},
      {"120", {0, 0, 1866, 2232, 120, 2000, 1000, false, false}, {0, 8}, {14, 0}, {31, 29}, {17, 37}},
      {"210", {0, 0, 2232, 1866, 210, 2000, 1000, false, false}, {0, 17}, {29, 0}, {37, 14}, {8, 31}},
      // Outside 0..359 the angle is taken modulo 360.
      {"-60", {0, 0, 1866, 2232, -60, 2000, 1000, false, false}, {0, 8}, {14, 0}, {31, 29}, {17, 37}},
      {"390", {0, 0, 2232, 1866, 390, 2000, 1000, false, false}, {0, 17}, {29, 0}, {37, 14}, {8, 31}},
  };
  for (const auto& c : cases) {
    TurnedThumb t = TurnedThumbGeometry(c.box, 0, 0.25f, 15, 15);
    ASSERT_FALSE(t.placement) << c.what;
    EXPECT_EQ(t.polygon[0], c.p0) << c.what;
    EXPECT_EQ(t.polygon[1], c.p1) << c.what;
    EXPECT_EQ(t.polygon[2], c.p2) << c.what;
    EXPECT_EQ(t.polygon[3], c.p3) << c.what;
    EXPECT_EQ(t.polygon[4], c.p0) << c.what;
    EXPECT_EQ(t.lineWidth, 2);
    // The lines follow the polygon in twips: left P3->P0, top P0->P1, right P1->P2, bottom P2->P3.
    EXPECT_EQ(t.lines[0], QLine(c.p3 * 15, c.p0 * 15)) << c.what;
    EXPECT_EQ(t.lines[1], QLine(c.p0 * 15, c.p1 * 15)) << c.what;
    EXPECT_EQ(t.lines[2], QLine(c.p1 * 15, c.p2 * 15)) << c.what;
    EXPECT_EQ(t.lines[3], QLine(c.p2 * 15, c.p3 * 15)) << c.what;
  }
}

TEST(ThumbGeometry, ZeroPixelSizeIsAnError) {
  TurnedBox b{0, 0, 100, 100, 30, 100, 100, true, true};
  EXPECT_THROW(TurnedThumbGeometry(b, 0, 0.25f, 0, 15), vb::VbError);
}
