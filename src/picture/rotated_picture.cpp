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

void DrawRotatedPicture(vb::Frame& frmPic, vb::Shape& shp, vb::Frame& frmRot, vb::PictureBox& picRot,
                        vb::Line& left, vb::Line& top, vb::Line& right, vb::Line& bottom, int angle,
                        bool keep, vb::Image* source) {
  const bool border = shp.Tag() != QLatin1String("0.0");
  const int bw = border ? shp.BorderWidth() : 0;
  const double w = std::max(1.0, frmPic.Width() / vb::TwipsPerPixelX - 2 * bw);
  const double h = std::max(1.0, frmPic.Height() / vb::TwipsPerPixelY - 2 * bw);
  const int a = ((angle % 360) + 360) % 360;
  const double rad = a * kPi / 180;
  frmRot.Visible(false);
  picRot.AutoRedraw(true);
  picRot.AutoSize(false);
  const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
  const int boxW = vb::RoundPx(std::max(w, w * c + h * s));
  const int boxH = vb::RoundPx(std::max(h, w * s + h * c));
  if (!keep) {
    picRot.Cls();
    picRot.Move(picRot.Left(), picRot.Top(), boxW * double(vb::TwipsPerPixelX),
                boxH * double(vb::TwipsPerPixelY));
  }
  // The turned rectangle about the box's centre.
  QTransform tr;
  tr.translate(boxW / 2.0, boxH / 2.0);
  tr.rotate(a);
  const QPolygonF turned = tr.map(QPolygonF(QRectF(-w / 2, -h / 2, w, h)));
  QImage canvas(boxW, boxH, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(tr);
    if (source && !source->Picture().isNull())
      p.drawImage(QRectF(-w / 2, -h / 2, w, h), source->Picture());
    else {
      p.setPen(QPen(Qt::black, 2));
      p.drawRect(QRectF(-w / 2 + 1, -h / 2 + 1, w - 2, h - 2));
    }
  }
  picRot.PaintPicture(canvas, 0, 0);
  // Margin for the border lines outside the turned picture.
  int m = 0;
  if (border) {
    const int e = a % 90;
    m = e == 0 ? bw : vb::RoundPx(std::sqrt(2.0) * bw * std::cos((45 - e) * kPi / 180));
  }
  vb::SetWindowRgn(&picRot, vb::RegionBuilder().AddPolygon(turned.toPolygon()).Build());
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
  const int ends[4][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}};
  for (int i = 0; i < 4; ++i) {
    vb::Line& l = *lines[i];
    l.BorderWidth(std::max(1, bw));
    l.BorderColor(shp.BorderColor());
    l.SetEnds(k[ends[i][0]].x(), k[ends[i][0]].y(), k[ends[i][1]].x(), k[ends[i][1]].y());
    l.Visible(border);
  }
  picRot.Visible(true);
  frmRot.Visible(true);
}

}  // namespace picture
