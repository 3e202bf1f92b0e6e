/*
 * Checks how a point in a 100 by 60 window maps to a sizing zone, and how dragging a zone by an
 * offset moves only that zone's sides of a rectangle.
 */
#include <gtest/gtest.h>

#include "platform/forms/sizing_border.h"

using namespace vb;

TEST(SizingBorder, HitZonesAndProposedRectangles) {
  const QSize outer(100, 60);  // border 4 pixels
  struct Zone {
    QPoint p;
    int zone;
  } zones[] = {{{50, 30}, kZoneClient},      {{1, 30}, kZoneLeft},     {{98, 30}, kZoneRight},
               {{50, 0}, kZoneTop},          {{50, 59}, kZoneBottom},  {{2, 2}, kZoneTopLeft},
               {{6, 1}, kZoneTopLeft},       {{97, 1}, kZoneTopRight}, {{1, 58}, kZoneBottomLeft},
               {{99, 55}, kZoneBottomRight}, {{4, 30}, kZoneClient}};
  // The points (6,1) and (99,55) lie outside the 4-pixel border yet count as corners, so a
  // corner's zone reaches along each edge.
  for (const Zone& z : zones) EXPECT_EQ(SizingZoneAt(outer, z.p), z.zone) << z.p.x() << "," << z.p.y();
  const SizingRect start{10, 20, 110, 80};
  // From {10,20,110,80}, kZoneLeft takes only the x offset: left 10+5 gives 15, and the 9 is
  // dropped.
  EXPECT_EQ(ProposedRect(start, kZoneLeft, {5, 9}), (SizingRect{15, 20, 110, 80}));
  EXPECT_EQ(ProposedRect(start, kZoneBottomRight, {5, 9}), (SizingRect{10, 20, 115, 89}));
  EXPECT_EQ(ProposedRect(start, kZoneTopLeft, {-5, -9}), (SizingRect{5, 11, 110, 80}));
  // No side passes the opposite one.
  EXPECT_EQ(ProposedRect(start, kZoneRight, {-500, 0}), (SizingRect{10, 20, 10, 80}));
}
