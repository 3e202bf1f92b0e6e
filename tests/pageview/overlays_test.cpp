/*
 * Tests the guide overlays of a page. ShowsMarginLine decides by product type, format and cover
 * whether the binding margin line is drawn. LayGuideLines places the margin line and four trim
 * lines in twips, turning millimetres into a share of the print size. GridDotColour picks white or
 * black dots from the paper colour, and GridDots lists the dot positions for a given step.
 */
#include <gtest/gtest.h>

#include "pageview/overlays.h"

using namespace pageview;

TEST(GuideLines, MarginLineByProduct) {
  struct Case {
    const char *type, *format, *cover;
    bool shown;
  } cases[] = {{"A4", "A4", "", true},    {"A5", "A5", "S", true},   {"A5H", "A5", "H", false},
               {"KAL", "A4", "", false},  {"KALP", "A3", "", false}, {"A4P", "A4P", "", false},
               {"LUX", "LUX", "", false}, {"A5", "A5", "", true}};
  for (const Case& c : cases) EXPECT_EQ(ShowsMarginLine(c.type, c.format, c.cover), c.shown) << c.type;
}

TEST(GuideLines, TrimAndMarginLinesOfAnA4Page) {
  const double W = 11693, H = 8333;
  // A 22 mm margin and a 301 x 214 mm print area are spread over 11693 x 8333 twips. The margin
  // line is at the left on odd pages and on every single-sided page, and at the right on even
  // double-sided pages.
  const GuideLines odd = LayGuideLines(1, false, true, 22, 301, 214, W, H);
  EXPECT_NEAR(odd.line[0].x1(), 22.0 / 301 * W, 0.01);
  const GuideLines even = LayGuideLines(2, false, true, 22, 301, 214, W, H);
  EXPECT_NEAR(even.line[0].x1(), W - 22.0 / 301 * W, 0.01);
  const GuideLines oneSided = LayGuideLines(2, true, true, 22, 301, 214, W, H);
  EXPECT_NEAR(oneSided.line[0].x1(), 22.0 / 301 * W, 0.01);
  EXPECT_NEAR(odd.line[1].x1(), 2.0 / 301 * W, 0.01);
  EXPECT_NEAR(odd.line[3].x1(), W - 2.0 / 301 * W, 0.01);
  EXPECT_NEAR(odd.line[2].y1(), 2.0 / 214 * H, 0.01);
  EXPECT_NEAR(odd.line[4].y1(), H - 2.0 / 214 * H, 0.01);
  EXPECT_EQ(odd.line[2].x2(), W);
  EXPECT_EQ(odd.line[1].y2(), H);
}

TEST(GridDots, ColourByPaper) {
  struct Case {
    QColor paper;
    QColor dot;
  } cases[] = {{QColor(51, 51, 51), Qt::white}, {QColor(79, 79, 79), Qt::white},
               {QColor(80, 80, 80), Qt::black}, {QColor(0xD6, 0xD3, 0xCE), Qt::black},
               {QColor(Qt::white), Qt::black},  {QColor(0, 255, 0), Qt::black},
               {QColor(79, 0, 80), Qt::black}};
  // In these cases white comes out only where red, green and blue all stay below 80, so 79,0,80
  // and pure green get black.
  for (const Case& c : cases) EXPECT_EQ(GridDotColour(c.paper), c.dot) << c.paper.name().toStdString();
}

TEST(GridDots, PointsOneStepFromTheEdges) {
  // A step of 10 pixels at 15 twips is 150 twips, so 9000 / 150 = 60 columns and 450 / 150 = 3
  // rows. The list is row by row: index 59 ends the first row, and the far edges 9000 and 450 are
  // included.
  const auto dots = GridDots(10, 9000, 450, 15, 15);
  ASSERT_EQ(dots.size(), 60u * 3u);
  EXPECT_EQ(dots.front(), QPoint(150, 150));
  EXPECT_EQ(dots[59], QPoint(9000, 150));
  EXPECT_EQ(dots.back(), QPoint(9000, 450));
  EXPECT_TRUE(GridDots(0, 9000, 9000, 15, 15).empty());
  EXPECT_TRUE(GridDots(-3, 9000, 9000, 15, 15).empty());
}
