/*
 * Tests the fit of a page and its button row into a tab and the figures derived from it. FitPage
 * takes the tab's client size in twips and the page's width and height, picks one scale, and from
 * that scale derives the fitted size in twips, the slide in pixels and each button's left edge.
 * RefitPage makes a fresh fit from a previous scale and also reports the ratio between the two
 * scales. The remaining tests cover the unit conversions, border widths, the tab caption and the
 * zoom window with its scroll figures. A4In builds the request that every test starts from.
 */
#include <gtest/gtest.h>

#include "pageview/display_scale.h"

using namespace pageview;

namespace {

// Everything but the tab's client size is fixed: a page of 7886 x 5620 units, a button row 30
// pixels high and 34 pixels for each of the kRowButtons buttons.
FitRequest A4In(double cw, double ch) {
  FitRequest r;
  r.clientWidthTw = cw;
  r.clientHeightTw = ch;
  r.width = 7886;
  r.height = 5620;
  r.buttonHeightPx = 30;
  r.buttonWidthPx.fill(34);
  return r;
}

}  // namespace

TEST(DisplayScale, FitsA4PageAndButtonRowIntoTheTab) {
  // 6070 in the expected scale is the page height 5620 plus 450, the 30-pixel row at 15 twips a
  // pixel. 9000 / 6070 = 1.4827 is below 12000 / 7886 = 1.5217, so the height limits. That gives
  // 7886 x 1.4827 = 11693 and 5620 x 1.4827 = 8333 twips, or 780 x 556 pixels, and the row starts
  // right under the slide.
  const auto f = FitPage(A4In(12000, 9000));
  ASSERT_TRUE(f);
  EXPECT_NEAR(f->fResz, 9000.0 / 6070.0, 1e-6);
  EXPECT_EQ(f->fitWidthTw, 11693);
  EXPECT_EQ(f->fitHeightTw, 8333);
  EXPECT_EQ(f->slideWidthPx, 780);
  EXPECT_EQ(f->slideHeightPx, 556);
  EXPECT_EQ(f->rowTopPx, 556);
  // The buttons come in groups of 34-pixel steps with a 17-pixel gap between the groups, for
  // example 271 + 34 + 17 = 322, so the row is 9 x 34 + 2 x 17 = 340 pixels wide.
  const std::array<int, kRowButtons> lefts{322, 356, 390, 424, 203, 237, 271, 475, 509};
  EXPECT_EQ(f->buttonLeftPx, lefts);
}

TEST(DisplayScale, FitScaleFollowsTheSmallerQuotient) {
  struct Case {
    double cw, ch;
    float fResz;
  } cases[] = {
      {10000, 7500, 7500.0f / 6070.0f},  // shrunk tab: the height limits
      {6000, 90000, 6000.0f / 7886.0f},  // tall tab: the width limits
      {7886 * 2, 6070 * 2, 2.0f},        // both quotients equal: the width's
      {78860, 60700, 10.0f},             // enlarged
  };
  for (const Case& c : cases) {
    const auto f = FitPage(A4In(c.cw, c.ch));
    ASSERT_TRUE(f);
    EXPECT_FLOAT_EQ(f->fResz, c.fResz) << c.cw << " x " << c.ch;
  }
}

TEST(DisplayScale, NoFitForAnEmptySizeOrAnEmptyTab) {
  // A zero or negative client size in either direction, or a page size of zero or below, gives no
  // fit at all, not a scale of zero.
  const std::pair<double, double> tabs[] = {{0, 9000}, {12000, 0}, {-15, 9000}, {12000, -450}};
  for (auto [cw, ch] : tabs) EXPECT_FALSE(FitPage(A4In(cw, ch))) << cw << " x " << ch;
  FitRequest r = A4In(12000, 9000);
  r.width = 0;
  EXPECT_FALSE(FitPage(r));
  r.width = 7886;
  r.height = -1;
  EXPECT_FALSE(FitPage(r));
}

TEST(DisplayScale, NarrowPageStartsTheRowAtTheLeftEdgeKeepingItsSpacing) {
  // The width limits here: 3000 / 7886 makes the page 3000 twips, which is 200 pixels. The row is
  // 340 pixels, wider than that, so it starts at 0 and keeps its 17-pixel gaps, for example 68 +
  // 34 + 17 = 119.
  FitRequest r = A4In(3000, 9000);  // a page 200 pixels wide, the row 340
  const auto f = FitPage(r);
  ASSERT_TRUE(f);
  const auto& l = f->buttonLeftPx;
  EXPECT_EQ(l[cmdPicture], 0);
  EXPECT_EQ(l[cmdText], 34);
  EXPECT_EQ(l[cmdGrid], 68);
  EXPECT_EQ(l[cmdFirst], 119);
  EXPECT_EQ(l[cmdLast], 221);
  EXPECT_EQ(l[cmdZoomOut], 306);
}

TEST(DisplayScale, LargeFitsStayInThirtyTwoBits) {
  const auto f = FitPage(A4In(7886 * 10.0, 60700));
  ASSERT_TRUE(f);
  // 78860 is more than 32767, so the fitted sizes must not be held in 16 bits.
  EXPECT_EQ(f->fitWidthTw, 78860);  // beyond a 16-bit twip count
}

TEST(DisplayScale, Conversions) {
  // 7886 x 1.5 = 11829. TwipsToPixels divides by the twips per pixel and rounds halves to the even
  // neighbour.
  EXPECT_EQ(UnitsToTwips(7886, 1.5f), 11829);
  EXPECT_EQ(TwipsToPixels(22.5, 15), 2);  // 1.5 to the even neighbour
  EXPECT_EQ(TwipsToPixels(37.5, 15), 2);  // 2.5 likewise
  // The third argument divides the result, so 2 turns 301 mm into 150.5 mm. A zero in
  // ScreenFontSize's third argument gives 0 rather than a division by zero.
  EXPECT_NEAR(TwipsToMM(11693, 301, 1, 11693), 301.0, 1e-9);
  EXPECT_NEAR(TwipsToMM(11693, 301, 2, 11693), 150.5, 1e-9);
  EXPECT_NEAR(ScreenFontSize(12, 1000, 1000, 301, 7886), 12 * 7886 / (301 * double(56.7f)), 1e-9);
  EXPECT_EQ(ScreenFontSize(12, 1000, 0, 301, 7886), 0);
}

TEST(DisplayScale, BorderPixels) {
  struct Case {
    const char* tag;
    int pagePx, printMM, px;
  } cases[] = {{"0.5", 780, 301, 1}, {"1.0", 780, 301, 3}, {"2.0", 780, 301, 5}, {"0.5", 100, 301, 1}};
  for (const Case& c : cases) EXPECT_EQ(BorderPixels(c.tag, c.pagePx, c.printMM), c.px) << c.tag;
  struct Step {
    int px;
    double ratio;
    int out;
  } steps[] = {{1, 2, 2}, {2, 2, 4}, {4, 0.5, 2}, {5, 0.5, 2}, {3, 0.5, 2}, {1, 0.5, 1}};
  for (const Step& s : steps) EXPECT_EQ(ScaledBorderPixels(s.px, s.ratio), s.out) << s.px << " x " << s.ratio;
}

TEST(DisplayScale, PageTabCaption) {
  // With the flag set, sheet 3 of 20 shows as page 2 x 3 - 1 = 5 of 2 x 20 = 40.
  EXPECT_EQ(PageTabCaption("Page", 3, 20, true), "Page 5/40");
  EXPECT_EQ(PageTabCaption("Page", 3, 40, false), "Page 3/40");
  EXPECT_EQ(PageTabCaption("Page", 1, 1, true), "Page 1/2");
}

TEST(DisplayScale, ZoomWindowAndScrollFigures) {
  // The window is the view less the 17-pixel scroll bars, 600 - 17 = 583 and 424 - 17 = 407. The
  // frame is the view times the zoom, and max is frame minus window, 1200 - 583 = 617. The small
  // change is a tenth of the window, truncated to 58 and 41, and the large change is the whole
  // window.
  const ZoomLayout two = LayOutZoom(600, 424, 2, 17, 17);
  EXPECT_EQ(two.windowWidth, 583);
  EXPECT_EQ(two.windowHeight, 407);
  EXPECT_EQ(two.frameWidth, 1200);
  EXPECT_EQ(two.frameHeight, 848);
  EXPECT_EQ(two.h.max, 617);
  EXPECT_EQ(two.h.smallChange, 58);
  EXPECT_EQ(two.h.largeChange, 583);
  EXPECT_EQ(two.v.max, 441);
  EXPECT_EQ(two.v.smallChange, 41);
  EXPECT_EQ(two.v.largeChange, 407);
  const ZoomLayout four = LayOutZoom(600, 424, 4, 17, 17);
  EXPECT_EQ(four.frameWidth, 2400);
  EXPECT_EQ(four.frameHeight, 1696);
  EXPECT_EQ(four.h.max, 1817);
  EXPECT_EQ(four.v.max, 1289);
  EXPECT_EQ(four.h.smallChange, 58);
  EXPECT_EQ(four.v.largeChange, 407);
}

TEST(DisplayScale, RefitIsAFreshFitWithoutDrift) {
  const auto entered = FitPage(A4In(12000, 9000));
  ASSERT_TRUE(entered);
  float fResz = entered->fResz;
  for (int i = 0; i < 10; ++i) {  // the splitter dragged: the tab keeps its size
    // Refitting at an unchanged tab size must return exactly the same scale with a ratio of 1, so
    // repeated splitter drags cannot make the scale drift.
    const auto re = RefitPage(fResz, A4In(12000, 9000));
    ASSERT_TRUE(re);
    EXPECT_FLOAT_EQ(re->ratio, 1.0f);
    fResz = re->fit.fResz;
  }
  EXPECT_EQ(fResz, entered->fResz);

  const auto shrunk = RefitPage(fResz, A4In(10000, 7500));
  ASSERT_TRUE(shrunk);
  // 7500 / 6070 = 1.23558. The ratio is the new scale over the old one, 1.48270.
  EXPECT_NEAR(shrunk->fit.fResz, 1.23558, 1e-5);
  EXPECT_NEAR(shrunk->ratio, 1.23558 / 1.48270, 1e-5);
  // 7500 twips at 15 a pixel is 500 pixels, the height of the tab.
  EXPECT_LE(shrunk->fit.rowTopPx + 30, 500);  // the button row stays inside the tab

  const auto back = RefitPage(shrunk->fit.fResz, A4In(12000, 9000));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->fit.fResz, entered->fResz);
  EXPECT_EQ(back->fit.fitWidthTw, entered->fitWidthTw);

  EXPECT_FALSE(RefitPage(fResz, A4In(0, 0)));  // an empty tab keeps the old scale
  const auto fromNothing = RefitPage(0, A4In(12000, 9000));
  ASSERT_TRUE(fromNothing);
  // With an old scale of 0 the ratio equals the new scale itself.
  EXPECT_EQ(fromNothing->ratio, entered->fResz);
}
