#include <gtest/gtest.h>

#include "events/picture_tips.h"

using namespace events;

namespace {

// A page control of 602 x 428 pixels showing an A4 page (301 x 214 mm) at zoom 1.
TipScale A4Page() {
  TipScale s;
  s.printWidthMM = 301;
  s.printHeightMM = 214;
  s.pageWidthPx = 602;
  s.pageHeightPx = 428;
  s.fitWidthTw = 9030;
  s.fitHeightTw = 6420;
  s.printDPI = 300;
  return s;
}

}  // namespace

TEST(PictureTips, EmptyBoxNeedsPixelsRoundedDown) {
  // A frame of 3000 x 2250 twips with a 2-pixel border: 2940 x 2190 inside.
  EXPECT_EQ(EmptyTip(2940, 2190, A4Page(), "Needs", "pixels.", true), "Needs 1157x862 pixels.");
  TipScale none = A4Page();
  none.pageWidthPx = 0;
  EXPECT_EQ(EmptyTip(2940, 2190, none, "Needs", "pixels.", true), "");
}

TEST(PictureTips, FilledBoxShowsSizeAndTheLowerResolution) {
  const QString tip = FilledTip("01.jpg", "/home/u/a.jpg", 2048, 1536, 2940, 2190, A4Page(), true, "source",
                                "pixels", "Last");
  EXPECT_EQ(tip, "01.jpg  (source = /home/u/a.jpg)\r\n2048x1536 pixels, 98x73 mm (531 dpi)\r\nLast");
  // A fixed picture shows the horizontal resolution alone.
  const QString fixed =
      FilledTip("f.jpg", "/s.jpg", 2048, 1000, 2940, 2190, A4Page(), false, "source", "pixels", "Fixed");
  EXPECT_TRUE(fixed.contains("(531 dpi)")) << fixed.toStdString();
  // A copy that cannot be read: 0 x 0 pixels at 0 dpi.
  EXPECT_TRUE(FilledTip("x.jpg", "/x.jpg", 0, 0, 2940, 2190, A4Page(), true, "s", "p", "L")
                  .contains("0x0 p, 98x73 mm (0 dpi)"));
}
