// The streamed fit's plan of a JPEG picture: the DCT scale it decodes at, the size that
// gives, and the pictures it leaves to the other roads, by worked cases.
#include <gtest/gtest.h>

#include "platform/imaging/jpeg_fit.h"

using imaging::JpegFitPlan;
using imaging::PlanJpegFit;

TEST(JpegFitPlan, SmallestCoveringScale) {
  struct Case {
    QSize stored;
    int orientation;
    QSize size;
    JpegFitPlan plan;
  } cases[] = {
      {{4000, 3000}, 1, {1081, 811}, {true, 4, {2000, 1500}, {1081, 811}}},
      {{4000, 3000}, 1, {500, 375}, {true, 1, {500, 375}, {500, 375}}},
      {{4000, 3000}, 1, {500, 376}, {true, 2, {1000, 750}, {500, 376}}},
      {{4001, 3001}, 1, {501, 376}, {true, 1, {501, 376}, {501, 376}}},  // rounded up, as the decoder does
      {{800, 600}, 1, {800, 600}, {true, 8, {800, 600}, {800, 600}}},
      {{800, 600}, 1, {801, 600}, {false, 8, {}, {801, 600}}},  // would enlarge
      {{4000, 3000}, 6, {811, 1081}, {false, 8, {}, {811, 1081}}},
      {{4000, 3000}, 1, {0, 10}, {false, 8, {}, {0, 10}}},
  };
  for (const Case& c : cases) {
    const JpegFitPlan p = PlanJpegFit(c.stored, c.orientation, c.size);
    EXPECT_EQ(p.ok, c.plan.ok) << c.stored.width() << "x" << c.stored.height() << " to " << c.size.width();
    EXPECT_EQ(p.eighths, c.plan.eighths) << c.size.width();
    EXPECT_EQ(p.decoded, c.plan.decoded) << c.size.width();
    EXPECT_EQ(p.size, c.plan.size) << c.size.width();
  }
}
