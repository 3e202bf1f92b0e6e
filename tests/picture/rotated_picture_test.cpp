// The place of a turned picture box: its box, the turned corners and the border margin.
#include <gtest/gtest.h>

#include <cmath>

#include "picture/rotated_picture.h"

using picture::TurnedBoxGeometry;

TEST(TurnedBox, BoxCornersAndMarginAgainstWorkedValues) {
  struct Case {
    int angle, border;
    int boxW, boxH, margin;
    QPointF topLeft;  // the picture's top-left corner, turned, in the box (quarter turns)
  } cases[] = {
      {0, 0, 100, 50, 0, {0, 0}},
      {0, 3, 100, 50, 3, {0, 0}},       // a quarter turn keeps the border's own width
      {90, 2, 100, 100, 2, {25, 100}},  // the box never gets smaller than the picture
      {180, 0, 100, 50, 0, {100, 50}},
      {-90, 0, 100, 100, 0, {75, 0}},  // -90 is 270
      {45, 3, 106, 106, 4, {0, 0}},    // 150 / sqrt 2; margin sqrt 2 * 3
      {30, 2, 112, 93, 3, {0, 0}},     // margin sqrt 2 * 2 * cos 15
  };
  for (const auto& c : cases) {
    const auto g = TurnedBoxGeometry(100, 50, c.angle, c.border);
    EXPECT_EQ(g.boxW, c.boxW) << c.angle;
    EXPECT_EQ(g.boxH, c.boxH) << c.angle;
    EXPECT_EQ(g.margin, c.margin) << c.angle;
    ASSERT_EQ(g.corners.size(), 5) << c.angle;
    EXPECT_EQ(g.corners.front(), g.corners.back()) << c.angle;
    if (c.angle % 90 == 0) {
      EXPECT_NEAR(g.corners[0].x(), c.topLeft.x(), 1e-9) << c.angle;
      EXPECT_NEAR(g.corners[0].y(), c.topLeft.y(), 1e-9) << c.angle;
    }
    // The turned corners stay inside the box.
    for (const QPointF& p : g.corners) {
      EXPECT_GE(p.x(), -0.5) << c.angle;
      EXPECT_LE(p.x(), g.boxW + 0.5) << c.angle;
      EXPECT_GE(p.y(), -0.5) << c.angle;
      EXPECT_LE(p.y(), g.boxH + 0.5) << c.angle;
    }
  }
}
