#include <gtest/gtest.h>

#include "shell/layout.h"

using namespace shell;

TEST(Layout, PaneFollowsRatiosWithItsMinimum) {
  // No stored ratios: a third of the window each way.
  PaneSize p = PaneFromRatios(15000, 9000, 1.0 / 3, 1.0 / 3);
  EXPECT_EQ(p.W, 5000);
  EXPECT_EQ(p.H, 3000);

  // A window 3000 twips wide: the pane keeps 1500 and stores the ratio 0.5.
  p = PaneFromRatios(3000, 3000, 1.0 / 3, 1.0 / 3);
  PaneLayout l = LayoutPanes({3000, 3000, 570, p.W, p.H, true, false, {}});
  EXPECT_EQ(l.W, 1500);
  EXPECT_EQ(l.FT1, (Box{0, 0, 1500, 1000}));
  EXPECT_DOUBLE_EQ(l.WidthRatio, 0.5);
  EXPECT_TRUE(l.storeWidthRatio);

  // Minimised: nothing to place.
  p = PaneFromRatios(0, 0, 0.5, 0.5);
  EXPECT_EQ(p.W, 0);
  EXPECT_EQ(p.H, 0);
  l = LayoutPanes({0, 0, 570, 1500, 500, true, false, {}});
  EXPECT_FALSE(l.storeWidthRatio);
  EXPECT_FALSE(l.storeHeightRatio);
}

TEST(Layout, LeftPaneSplittersAndTabStrip) {
  const Box oldThumbs{0, 4000, 5000, 2000};
  struct Case {
    double SW, SH, W, H;
    bool thumbs, resizingH;
    Box thumbList;
    bool right;
    Box tab;
  } cases[] = {
      // Usual layout.
      {15000, 9000, 5000, 3000, true, false, {0, 3670, 5000, 5330}, true, {5100, 570, 9900, 8430}},
      // Thumbnails off: the tab strip spans the whole width.
      {15000, 9000, 5000, 3000, false, false, {0, 3670, 5000, 5330}, true, {0, 570, 15000, 8430}},
      // Folder tree down to the bottom: the thumbnail list stays where it was.
      {15000, 9000, 5000, 8330, true, false, oldThumbs, true, {5100, 570, 9900, 8430}},
      // Left pane as wide as the window: no right area.
      {5100, 9000, 5000, 3000, true, false, {0, 3670, 5000, 5330}, false, {}},
      // Dragging the horizontal splitter: only the left pane.
      {15000, 9000, 5000, 3000, true, true, {0, 3670, 5000, 5330}, false, {}},
  };
  for (const auto& c : cases) {
    const PaneLayout l = LayoutPanes({c.SW, c.SH, 570, c.W, c.H, c.thumbs, c.resizingH, oldThumbs});
    EXPECT_EQ(l.lblResizeH, (Box{0, 570 + c.H, c.W, 100})) << c.SW << " " << c.H;
    EXPECT_EQ(l.lblResizeV, (Box{c.W, 570, 100, c.SH - 570}));
    EXPECT_EQ(l.IkThumb1, c.thumbList) << c.SW << " " << c.H;
    EXPECT_EQ(l.rightArea, c.right);
    if (c.right) {
      EXPECT_EQ(l.TabStrip1, c.tab);
    }
    EXPECT_EQ(l.leftVisible, c.thumbs);
    EXPECT_DOUBLE_EQ(l.HeightRatio, c.H / c.SH);
  }
}

TEST(Layout, PageSlotGrid) {
  // Room for three slots of 100 x 120 pixels; ten pages make four rows.
  PagesInput in;
  in.client = {0, 0, 15 * (317 + 128), 15 * 300};
  in.picStylesWidth = 15 * 128;
  in.W0 = 100;
  in.H0 = 120;
  in.N = 11;
  PagesLayout o = LayoutPages(in);
  EXPECT_EQ(o.picPages, (Box{0, 0, 15 * 317, 15 * 300}));
  EXPECT_EQ(o.vsbPage, (Box{300, 0, 17, 300}));
  ASSERT_EQ(o.columns, 3);
  ASSERT_EQ(o.optPage.size(), 10u);
  EXPECT_EQ(o.optPage[0], QPoint(0, 0));
  EXPECT_EQ(o.optPage[2], QPoint(200, 0));
  EXPECT_EQ(o.optPage[9], QPoint(0, 360));
  EXPECT_EQ(o.frmPage[9], QPoint(6, 367));
  EXPECT_EQ(o.sheetWidth, 300);
  EXPECT_EQ(o.sheetHeight, 480);
  EXPECT_TRUE(o.vsbEnabled);
  EXPECT_EQ(o.vsbMax, 180);
  EXPECT_EQ(o.vsbSmallChange, 120);
  EXPECT_EQ(o.vsbLargeChange, 300);

  // No pages: one row, nothing moved, the sheet fits.
  in.N = 1;
  o = LayoutPages(in);
  EXPECT_TRUE(o.optPage.empty());
  EXPECT_EQ(o.sheetHeight, 120);
  EXPECT_FALSE(o.vsbEnabled);
  EXPECT_EQ(o.vsbMax, 0);
  // ... also when the page area is lower than one row.
  in.client.Height = 15 * 100;
  o = LayoutPages(in);
  EXPECT_FALSE(o.vsbEnabled);
  EXPECT_EQ(o.vsbMax, 0);

  // Styles off: the page area takes the whole client width.
  in.ShowStyles = false;
  o = LayoutPages(in);
  EXPECT_EQ(o.picPages, in.client);
  EXPECT_EQ(StylesStrip(in.client, o.picPages, in.picStylesWidth).Left, in.client.Width);

  // No slot size yet, or no room for one column: slots are not arranged.
  in.W0 = 0;
  EXPECT_EQ(LayoutPages(in).columns, 0);
  in.W0 = 1000;
  EXPECT_EQ(LayoutPages(in).columns, 0);
}

TEST(Layout, ThumbnailGridFollowsSlotSize) {
  const ThumbGrid g = ArrangeThumbGrid(4500, 6000, 100, 120, 15, 15);
  EXPECT_EQ(g.columns, 3);
  EXPECT_EQ(g.rows, 3);  // 3.33 rounds to 3
  const ThumbGrid none = ArrangeThumbGrid(4500, 6000, 0, 0, 15, 15);
  EXPECT_EQ(none.columns, 0);
  EXPECT_EQ(none.rows, 0);
  EXPECT_EQ(ArrangeThumbGrid(3750, 0, 100, 0, 15, 15).columns, 2);  // 2.5 rounds half to even
}
