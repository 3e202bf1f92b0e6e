/*
 * Turns a picture box by any angle. TurnedBoxGeometry computes the bounding box of a w by h
 * rectangle turned about its centre, the transform that draws into that box, the turned corners,
 * and a margin for the border width. DrawRotatedPicture uses that geometry: it paints the picture
 * turned onto a transparent canvas, clips picRot and frmRot to the turned polygon with window
 * regions, sizes both, and lays the four border lines along the edges. frmRot stays hidden while
 * it is rebuilt.
 */
#include "picture/rotated_picture.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "platform/forms/forms.h"
#include "platform/vb.h"

namespace picture {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

TurnedBox TurnedBoxGeometry(double w, double h, int angle, int borderPx) {
  TurnedBox g;
  // Brings any angle into 0..359, so -90 becomes 270 and 450 becomes 90.
  g.angle = ((angle % 360) + 360) % 360;
  const double rad = g.angle * kPi / 180;
  const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
  // Taking the max keeps the box no smaller than the unturned picture. For w 100 and h 50 at 90
  // degrees, c is 0 and s is 1, so boxW = max(100, 50) = 100 and boxH = max(50, 100) = 100.
  g.boxW = vb::RoundPx(std::max(w, w * c + h * s));
  g.boxH = vb::RoundPx(std::max(h, w * s + h * c));
  // The turned rectangle about the box's centre.
  g.turn.translate(g.boxW / 2.0, g.boxH / 2.0);
  g.turn.rotate(-g.angle);  // counter-clockwise on the screen, as ROTATION counts
  g.corners = g.turn.map(QPolygonF(QRectF(-w / 2, -h / 2, w, h)));
  // Margin for the border lines outside the turned picture.
  if (borderPx > 0) {
    const int e = g.angle % 90;
    // At 45 degrees off the axis the margin grows to sqrt(2) times the border. With a 4 px border
    // that is about 5.66 px before RoundPx.
    g.margin = e == 0 ? borderPx : vb::RoundPx(std::sqrt(2.0) * borderPx * std::cos((45 - e) * kPi / 180));
  }
  return g;
}

void DrawRotatedPicture(vb::Frame& frmPic, vb::Shape& shp, vb::Frame& frmRot, vb::PictureBox& picRot,
                        vb::Line& left, vb::Line& top, vb::Line& right, vb::Line& bottom, int angle,
                        bool keep, vb::Image* source) {
  const bool border = shp.Tag() != QLatin1String("0.0");
  const int bw = border ? shp.BorderWidth() : 0;
  // The picture area is the frame's pixel size less the border on both sides, and never less than
  // 1 px.
  const double w = std::max(1.0, frmPic.Width() / vb::TwipsPerPixelX - 2 * bw);
  const double h = std::max(1.0, frmPic.Height() / vb::TwipsPerPixelY - 2 * bw);
  const TurnedBox g = TurnedBoxGeometry(w, h, angle, bw);
  const int boxW = g.boxW, boxH = g.boxH;
  const QTransform& tr = g.turn;
  const QPolygonF& turned = g.corners;
  frmRot.Visible(false);
  picRot.AutoRedraw(true);
  picRot.AutoSize(false);
  if (!keep) {
    picRot.Cls();
    picRot.Move(picRot.Left(), picRot.Top(), boxW * double(vb::TwipsPerPixelX),
                boxH * double(vb::TwipsPerPixelY));
  }
  QImage canvas(boxW, boxH, QImage::Format_ARGB32_Premultiplied);
  // Transparent, so the canvas corners outside the turned picture stay empty.
  canvas.fill(Qt::transparent);
  {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(tr);
    // With no source, or a null picture, an outline is drawn instead. It is inset by 1 px so the 2
    // px pen stays inside the box.
    if (source && !source->Picture().isNull())
      p.drawImage(QRectF(-w / 2, -h / 2, w, h), source->Picture());
    else {
      p.setPen(QPen(Qt::black, 2));
      p.drawRect(QRectF(-w / 2 + 1, -h / 2 + 1, w - 2, h - 2));
    }
  }
  picRot.PaintPicture(canvas, 0, 0);
  const int m = g.margin;
  vb::SetWindowRgn(&picRot, vb::RegionBuilder().AddPolygon(turned.toPolygon()).Build());
  // The frame's region is the same polygon shifted by the margin, because picRot is placed at (m,
  // m) inside the frame.
  vb::SetWindowRgn(
      &frmRot,
      vb::RegionBuilder().AddPolygon(QTransform::fromTranslate(m, m).map(turned).toPolygon()).Build());
  const double tx = vb::TwipsPerPixelX, ty = vb::TwipsPerPixelY;
  frmRot.Move(frmRot.Left(), frmRot.Top(), (boxW + 2 * m) * tx, (boxH + 2 * m) * ty);
  picRot.Move(m * tx, m * ty, boxW * tx, boxH * ty);
  vb::Line* lines[4] = {&left, &top, &right, &bottom};
  // Corners in the frame's twips: top-left, top-right, bottom-right, bottom-left.
  QPointF k[4];
  for (int i = 0; i < 4; ++i) k[i] = QPointF((turned[i].x() + m) * tx, (turned[i].y() + m) * ty);
  // Each line joins two neighbouring corners: left runs from bottom-left to top-left, top from
  // top-left to top-right, and so on around.
  const int ends[4][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}};
  for (int i = 0; i < 4; ++i) {
    vb::Line& l = *lines[i];
    // The width is at least 1 even with no border, where the lines are then hidden.
    l.BorderWidth(std::max(1, bw));
    l.BorderColor(shp.BorderColor());
    l.SetEnds(k[ends[i][0]].x(), k[ends[i][0]].y(), k[ends[i][1]].x(), k[ends[i][1]].y());
    l.Visible(border);
  }
  picRot.Visible(true);
  frmRot.Visible(true);
}

}  // namespace picture
