// The place of a turned picture box: its box, the turned corners and the border margin.
#include <gtest/gtest.h>

#include <cmath>

#include "overview/rotated_picture.h"
#include "platform/forms/forms.h"

using overview::TurnedBoxGeometry;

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

namespace {

// A picture box with its turned view, as the page model holds them.
struct TurnedSet {
  vb::Form form{"frmTurned"};
  vb::Frame frmPic{"frmPic", form.Client()};
  vb::Shape shp{"shp", &frmPic};
  vb::Frame frmRot{"frmRot", form.Client()};
  vb::PictureBox picRot{"picRot", &frmRot};
  vb::Line l{"l", &frmRot}, t{"t", &frmRot}, r{"r", &frmRot}, b{"b", &frmRot};

  TurnedSet(double w, double h, int border) {
    form.Move(0, 0, 12000, 9000);
    frmPic.Move(0, 0, w, h);
    shp.Tag(border ? QString::number(border) + ".0" : "0.0");
    if (border) shp.BorderWidth(border);
    frmRot.Move(3000, 3000, w, h);
    picRot.Move(0, 0, w, h);
    picRot.ScaleMode(vb::vbPixels);
  }
  void Draw(int angle, vb::Image* source) {
    overview::DrawRotatedPicture(frmPic, shp, frmRot, picRot, l, t, r, b, angle, false, source);
  }
};

}  // namespace

TEST(DrawRotatedPicture, UnturnedBorderLinesCoverTheBandAndTheFrameGrowsAroundTheBox) {
  // 100 x 50 pixels inside a border of 2 pixels.
  TurnedSet s(104 * 15, 54 * 15, 2);
  s.Draw(0, nullptr);
  EXPECT_EQ(QRectF(s.picRot.Left(), s.picRot.Top(), s.picRot.Width(), s.picRot.Height()),
            QRectF(30, 30, 1500, 750));
  EXPECT_EQ(QRectF(s.frmRot.Left(), s.frmRot.Top(), s.frmRot.Width(), s.frmRot.Height()),
            QRectF(2970, 2970, 1560, 810));
  struct {
    vb::Line* line;
    double x1, y1, x2, y2;  // frame pixels
  } lines[] = {{&s.l, 1, 54, 1, 0}, {&s.t, 0, 1, 104, 1}, {&s.r, 103, 0, 103, 54}, {&s.b, 104, 53, 0, 53}};
  for (const auto& c : lines) {
    EXPECT_TRUE(c.line->Visible());
    EXPECT_EQ(c.line->BorderWidth(), 2);
    EXPECT_DOUBLE_EQ(c.line->X1(), c.x1 * 15) << c.line->Name().toStdString();
    EXPECT_DOUBLE_EQ(c.line->Y1(), c.y1 * 15) << c.line->Name().toStdString();
    EXPECT_DOUBLE_EQ(c.line->X2(), c.x2 * 15) << c.line->Name().toStdString();
    EXPECT_DOUBLE_EQ(c.line->Y2(), c.y2 * 15) << c.line->Name().toStdString();
  }
  // A second call leaves everything where the first did.
  s.Draw(0, nullptr);
  EXPECT_EQ(s.frmRot.Left(), 2970);
  EXPECT_EQ(s.picRot.Left(), 30);
}

TEST(DrawRotatedPicture, QuarterTurnOfALandscapeBoxIsSquareWithTheRegionInTheMiddle) {
  TurnedSet s(3000, 1500, 0);
  s.Draw(90, nullptr);
  EXPECT_EQ(s.picRot.Width(), 3000);
  EXPECT_EQ(s.picRot.Height(), 3000);
  const QRect region = s.picRot.mask().boundingRect();
  EXPECT_NEAR(region.left(), 50, 1);
  EXPECT_NEAR(region.top(), 0, 1);
  EXPECT_NEAR(region.right(), 150, 1);
  EXPECT_NEAR(region.bottom(), 200, 1);
  EXPECT_FALSE(s.l.Visible());
  // No picture and no border: the turned box's outline is drawn.
  EXPECT_EQ(s.picRot.Point(50, 100), 0);
  EXPECT_NE(s.picRot.Point(100, 100), 0);
}
