// Style key, slot maxima, binding-margin rules and the strip grid.

#include <gtest/gtest.h>

#include "album/page_plan.h"
#include "styles/style_rules.h"

using namespace styles;

TEST(StyleRules, StyleKeyPerProduct) {
  struct Case {
    const char *pageType, *format, *cover, *key;
  } cases[] = {
      {"KAL", "A5", "", "KAL"},           {"KALP", "A4P", "", "KALP"},
      {"POSTER", "POSTER", "", "POSTER"}, {"POSTERP", "POSTERP", "", "POSTERP"},
      {"20A5", "A5", "H", "A5H"},         {"20A5", "A5", "P", "A5"},
      {"30A4R", "A4", "P", "A4"},         {"40LUX", "LUX", "", "LUX"},
      {"CRD1", "CRD1", "", "CRD1"},
  };
  for (const auto& c : cases) EXPECT_EQ(StyleKey(c.pageType, c.format, c.cover), c.key) << c.pageType;
}

TEST(StyleRules, SlotMaximaPerProduct) {
  struct Case {
    const char *pageType, *format;
    int pic, txt;
  } cases[] = {
      {"KALP", "A4P", 45, 93},      {"KAL", "A5", 8, 93},
      {"POSTER", "POSTER", 64, 64}, {"POSTERP", "POSTERP", 64, 64},
      {"20A4", "A4", 16, 16},       {"20A4PR", "A4P", 16, 16},
      {"40LUX", "LUX", 24, 24},     {"20A5", "A5", 8, 8},
      {"CRD2", "CRD2", 8, 8},       {"K1", "K1", 8, 8},
      {"SAMPLE", "A5", 8, 8},
  };
  for (const auto& c : cases) {
    album::SlotMaxima m = album::SlotsFor(c.pageType, c.format);
    EXPECT_EQ(m.pic, c.pic) << c.pageType;
    EXPECT_EQ(m.txt, c.txt) << c.pageType;
  }
}

TEST(StyleRules, BindingMarginOfAppliedStyle) {
  struct Case {
    const char *format, *pageType;
    int page;
    bool single, negLeft, shifted;
  } cases[] = {
      {"A4", "20A4", 3, false, false, true},   // odd page of a two-sided album
      {"A4", "20A4", 4, false, false, false},  // even page, no negative LEFT
      {"A4", "20A4", 4, false, true, true},    // even page, a box reaches into the margin
      {"A4", "20A4R", 4, true, false, true},   // single-sided: every page
      {"A4P", "20A4P", 1, false, false, true},
      {"A5", "20A5", 2, false, false, false},
      {"A5", "20A5", 1, false, false, true},
      {"LUX", "40LUX", 5, false, false, true},
      {"A4P", "KALP", 1, true, true, false},  // calendars never
      {"A5", "KAL", 1, false, true, false},
      {"POSTER", "POSTER", 1, true, true, false},  // posters and cards never
      {"CRD1", "CRD1", 1, false, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TakesBindingMargin(c.format, c.pageType, c.page, c.single, c.negLeft), c.shifted)
        << c.pageType << " page " << c.page;
}

TEST(StyleRules, ThumbnailShift) {
  EXPECT_EQ(ThumbShift("", "20A4", 400, false), 200.0);
  EXPECT_EQ(ThumbShift("", "20A4", 401, false), 200.5);  // half a margin is not rounded
  EXPECT_EQ(ThumbShift("", "20A4", 400, true), 400.0);
  EXPECT_EQ(ThumbShift("", "KALP", 400, true), 0.0);
  EXPECT_EQ(ThumbShift("KAL", "KAL", 400, true), 0.0);
}

TEST(StyleRules, StripGrid) {
  // Pane 240 wide, buttons 108 x 130, scroll bar 14: two columns.
  StripLayout l = ArrangeStylesLayout(240, 300, 14, 108, 130, 4);
  ASSERT_EQ(l.columns, 2);
  ASSERT_EQ(l.cells.size(), 3u);
  EXPECT_EQ(l.cells[0], QPoint(0, 0));
  EXPECT_EQ(l.cells[1], QPoint(108, 0));
  EXPECT_EQ(l.cells[2], QPoint(0, 130));
  EXPECT_EQ(l.sheetWidth, 216);
  EXPECT_EQ(l.sheetHeight, 260);
  EXPECT_FALSE(l.vsbEnabled);
  EXPECT_EQ(l.vsbMax, 0);

  // A pane narrower than a button plus the scroll bar lays out nothing.
  EXPECT_EQ(ArrangeStylesLayout(121, 300, 14, 108, 130, 4).columns, 0);
  EXPECT_EQ(ArrangeStylesLayout(240, 300, 14, 0, 130, 4).columns, 0);
}

TEST(StyleRules, StripSheetAndScrollBar) {
  struct Case {
    int paneW, paneH, count, rows;  // count: buttons including the template
    bool enabled;
    int max;
  } cases[] = {
      {338, 300, 8, 3, true, 90},  // 7 styles in 3 columns: 3 rows of 130 in a pane of 300
      {338, 300, 7, 2, false, 0},  // 6 styles: 2 rows
      {240, 300, 1, 1, false, 0},  // no styles, 2 columns: one empty row
      {122, 300, 1, 0, false, 0},  // no styles, 1 column: no height
      {338, 260, 7, 2, true, 0},   // a sheet exactly as high as the pane keeps the bar enabled
  };
  for (const auto& c : cases) {
    StripLayout l = ArrangeStylesLayout(c.paneW, c.paneH, 14, 108, 130, c.count);
    EXPECT_EQ(l.sheetHeight, 130 * c.rows) << c.count;
    EXPECT_EQ(l.vsbEnabled, c.enabled) << c.count;
    EXPECT_EQ(l.vsbMax, c.max) << c.count;
    if (c.enabled) {
      EXPECT_EQ(l.smallChange, 130);
      EXPECT_EQ(l.largeChange, c.paneH);
    }
  }
}
