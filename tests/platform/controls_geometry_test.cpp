// Geometry of controls: what is set reads back exactly, pixels are derived with
// half-to-even rounding in the container's scale.

#include <QApplication>

#include <gtest/gtest.h>

#include "platform/forms/forms.h"

using namespace vb;

namespace {

// One row: the scale mode of top, a position and size in that scale, and the pixel rectangle
// expected after rounding.
struct GeoCase {
  int scaleMode;
  double l, t, w, h;
  QRect px;
};

// Lets gtest name a failing case by its four numbers instead of dumping raw bytes.
void PrintTo(const GeoCase& c, std::ostream* os) {
  *os << c.l << "," << c.t << "," << c.w << "," << c.h;
}

class GeometryTest : public ::testing::TestWithParam<GeoCase> {};

TEST_P(GeometryTest, ReadsBackExactlyAndRoundsToPixels) {
  const GeoCase& c = GetParam();
  ContainerWidget top;
  top.resize(800, 600);
  top.ScaleMode(c.scaleMode);
  PictureBox pic("picX", &top);
  Shape shp("shpX", &top);
  pic.Move(c.l, c.t, c.w, c.h);
  shp.Move(c.l, c.t, c.w, c.h);
  // A widget control and a light control must both read back the exact values given, fractions
  // included; only PixelRect is rounded.
  for (Control* ctl : {static_cast<Control*>(&pic), static_cast<Control*>(&shp)}) {
    EXPECT_EQ(ctl->Left(), c.l);
    EXPECT_EQ(ctl->Top(), c.t);
    EXPECT_EQ(ctl->Width(), c.w);
    EXPECT_EQ(ctl->Height(), c.h);
    EXPECT_EQ(ctl->PixelRect(), c.px);
  }
  // geometry is the Qt widget's own rectangle, so the rounded pixels are where Qt really places
  // the box.
  EXPECT_EQ(pic.geometry(), c.px);
}

// At 15 twips per pixel, 3001 twips is 200.07 pixels, giving 200; in the last case -45 gives -3, 7
// twips (0.47) gives 0 and 8 twips (0.53) gives 1; in pixels 11.5 gives 12 but 10.5 and 20.5 give
// 10 and 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryTest,
    ::testing::Values(GeoCase{vbTwips, 3001, 1507, 4500, 2999, QRect(200, 100, 300, 200)},
                      // 22.5 and 37.5 pixels: half to even gives 22 and 38.
                      GeoCase{vbTwips, 337.5, 562.5, 337.5, 562.5, QRect(22, 38, 22, 38)},
                      GeoCase{vbPixels, 10.5, 11.5, 20.5, 0, QRect(10, 12, 20, 0)},
                      GeoCase{vbTwips, -45, 7, 15, 8, QRect(-3, 0, 1, 1)}));

TEST(Geometry, MovePartsAndScaleOfContainer) {
  ContainerWidget top;
  top.resize(400, 300);
  PictureBox box("picBox", &top);
  box.BorderStyle(1);
  box.Move(150, 150, 3000, 1500);  // 200 x 100 pixels, 2-pixel border
  // Inner width in twips: 200 pixels less two 2-pixel borders is 196, times 15 is 2940.
  EXPECT_EQ(box.ScaleWidth(), (200 - 4) * 15);
  EXPECT_EQ(box.ScaleHeight(), (100 - 4) * 15);
  box.ScaleMode(vbPixels);
  EXPECT_EQ(box.ScaleWidth(), 196);

  // A child of a bordered box sits inside the border.
  Frame inner("frmInner", &box);
  inner.Move(10, 20, 30, 40);
  // The box now uses pixels, and the child's offset is shifted by the 2-pixel border: (10, 20)
  // becomes (12, 22).
  EXPECT_EQ(inner.geometry(), QRect(12, 22, 30, 40));
  // Move with two values keeps the size.
  inner.Move(5, 6);
  EXPECT_EQ(inner.Width(), 30);
  EXPECT_EQ(inner.Height(), 40);
  // A negative width is rejected with VbError.
  EXPECT_THROW(inner.Move(0, 0, -1, 5), VbError);
}

TEST(Geometry, ContainerChangeKeepsLeftTop) {
  ContainerWidget top;
  top.resize(400, 300);
  Frame a("frmA", &top), b("frmB", &top);
  a.Move(0, 0, 1500, 1500);
  b.Move(1500, 750, 3000, 3000);
  Image img("imgX", &a);
  Frame f("frmX", &a);
  img.Move(300, 450, 150, 150);
  f.Move(300, 450, 150, 150);
  // After a container change, Left and Top stay the same numbers, now measured in the new
  // container.
  img.Container(&b);
  f.Container(&b);
  for (Control* c : {static_cast<Control*>(&img), static_cast<Control*>(&f)}) {
    EXPECT_EQ(c->Container(), &b);
    EXPECT_EQ(c->Left(), 300);
    EXPECT_EQ(c->Top(), 450);
  }
  EXPECT_EQ(f.parentWidget(), &b);
  // f's geometry is relative to b: 300 and 450 twips are pixels (20, 30), 150 twips are 10 pixels.
  EXPECT_EQ(f.geometry(), QRect(20, 30, 10, 10));
  // The Image, a light control, moves from a's Lights list to b's.
  ASSERT_EQ(b.Lights().size(), 1u);
  EXPECT_TRUE(a.Lights().empty());
}

TEST(Geometry, LineEndsAndZOrderOfLightControls) {
  ContainerWidget top;
  top.resize(100, 100);
  Line l1("lin1", &top);
  Shape s1("shp1", &top);
  Label l2("lbl1", &top);
  // 150 and 300 twips are pixels 10 and 20, the top-left of the line's rectangle.
  l1.SetEnds(150, 300, 1500, 300);
  EXPECT_EQ(l1.X1(), 150);
  EXPECT_EQ(l1.X2(), 1500);
  EXPECT_EQ(l1.PixelRect().left(), 10);
  EXPECT_EQ(l1.PixelRect().top(), 20);
  // ZOrder(0) moves the line to the end of Lights, ZOrder(1) to the start.
  l1.ZOrder(0);
  EXPECT_EQ(top.Lights().back(), &l1);
  l1.ZOrder(1);
  EXPECT_EQ(top.Lights().front(), &l1);
}

}  // namespace
