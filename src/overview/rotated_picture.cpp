#include "overview/rotated_picture.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "app/control_helpers.h"
#include "platform/forms/forms.h"
#include "platform/vb.h"

namespace overview {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

TurnedBox TurnedBoxGeometry(double w, double h, int angle, int borderPx) {
  TurnedBox g;
  g.angle = ((angle % 360) + 360) % 360;
  const double rad = g.angle * kPi / 180;
  const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
  g.boxW = vb::RoundPx(std::max(w, w * c + h * s));
  g.boxH = vb::RoundPx(std::max(h, w * s + h * c));
  // The turned rectangle about the box's centre.
  g.turn.translate(g.boxW / 2.0, g.boxH / 2.0);
  g.turn.rotate(-g.angle);  // counter-clockwise on the screen, as ROTATION counts
  g.corners = g.turn.map(QPolygonF(QRectF(-w / 2, -h / 2, w, h)));
  // Margin for the border lines outside the turned picture.
  if (borderPx > 0) {
    const int e = g.angle % 90;
    g.margin = e == 0 ? borderPx : vb::RoundPx(std::sqrt(2.0) * borderPx * std::cos((45 - e) * kPi / 180));
  }
  return g;
}

void DrawRotatedPicture(vb::Frame& frmPic, vb::Shape& shp, vb::Frame& frmRot, vb::PictureBox& picRot,
                        vb::Line& left, vb::Line& top, vb::Line& right, vb::Line& bottom, int angle,
                        bool keep, vb::Image* source) {
  // Every step is tried in turn; one that fails leaves its quantity as it was.
  auto step = [](auto f) {
    try {
      f();
    } catch (...) {
    }
  };
  const double tx = vb::TwipsPerPixelX, ty = vb::TwipsPerPixelY;
  auto R = [](double v) { return vb::RoundHalfEven(v); };
  const bool border = shp.Tag() != QLatin1String("0.0");
  const int b = shp.BorderWidth();
  // Unturned size (twips) and angle.
  double W = frmPic.Width(), H = frmPic.Height();
  if (border) {
    W -= int16_t(b * 2 * tx);
    H -= int16_t(b * 2 * ty);
  }
  frmRot.Visible(false);
  int a = angle % 360;
  if (a < 0) a += 360;
  picRot.AutoRedraw(true);
  picRot.AutoSize(false);
  if (!keep) picRot.Cls();
  const int e = a % 90;
  const double c = std::cos(e * kPi / 180), s = std::sin(e * kPi / 180);
  const bool first = a < 90 || (a >= 180 && a < 270);
  // The turned picture's bounding box; the picture box is never smaller than the
  // unturned picture.
  const double BW = first ? H * s + W * c : W * s + H * c;
  const double BH = first ? H * c + W * s : W * c + H * s;
  double offX = 0, offY = 0;
  double boxW = picRot.Width(), boxH = picRot.Height();
  if (BW < W) {
    if (!keep) boxW = W;
    offX = R((W - BW) / 2 / tx);
  } else if (!keep) {
    boxW = BW;
  }
  if (BH < H) {
    if (!keep) boxH = H;
    offY = R((H - BH) / 2 / ty);
  } else if (!keep) {
    boxH = BH;
  }
  if (!keep) picRot.Move(picRot.Left(), picRot.Top(), boxW, boxH);
  const double sw = picRot.Width() / tx, sh = picRot.Height() / ty;  // the box in pixels

  // The picture painted unturned in the middle of the box, then turned about the box's
  // centre counter-clockwise by a.
  if (source && !keep && !source->Picture().isNull()) {
    step([&] {
      QImage canvas(int(R(sw)), int(R(sh)), QImage::Format_ARGB32_Premultiplied);
      canvas.fill(Qt::transparent);
      QPainter p(&canvas);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.translate(sw / 2, sh / 2);
      p.rotate(-a);
      p.drawImage(QRectF(-(W / 2) / tx, -(H / 2) / ty, W / tx, H / ty), source->Picture());
      p.end();
      picRot.Draw([&](QPainter& q) { q.drawImage(0, 0, canvas); });
    });
  }
  // The turned rectangle in the box's pixels.
  const double w = first ? W : H, h = first ? H : W;
  QPointF P[5] = {{offX, R(w * s / ty + offY)},
                  {R(w * c / tx + offX), offY},
                  {R(h * s / tx + w * c / tx + offX), R(h * c / ty + offY)},
                  {R(h * s / tx + offX), R(h * c / ty + w * s / ty + offY)},
                  {}};
  P[4] = P[0];
  auto polygon = [&](const QPointF* pts) {
    QPolygon poly;
    for (int i = 0; i < 5; ++i) poly << QPoint(int(R(pts[i].x())), int(R(pts[i].y())));
    return poly;
  };
  step([&] { vb::SetWindowRgn(&picRot, vb::RegionBuilder().AddPolygon(polygon(P)).Build()); });
  // The frame covers the picture box exactly.
  step([&] {
    MoveObject(frmRot, int32_t(R(frmRot.Left() + picRot.Left())), int32_t(R(frmRot.Top() + picRot.Top())),
               int32_t(R(picRot.Width())), int32_t(R(picRot.Height())));
  });
  step([&] { MoveObject(picRot, 0, 0, 0, 0); });
  vb::Line* lines[4] = {&left, &top, &right, &bottom};
  QPointF outline[5] = {P[0], P[1], P[2], P[3], P[4]};
  if (border) {
    // Room for the border: the bounding box's growth when the rectangle grows by b.
    const int dx = e == 0 ? b : int(R(std::sqrt(2.0) * b * std::cos((45 - e) * kPi / 180)));
    const int dy = e == 0 ? b : int(R(std::sqrt(2.0) * b * std::sin((e + 45) * kPi / 180)));
    step([&] {
      MoveObject(frmRot, int32_t(R(frmRot.Left() - dx * tx)), int32_t(R(frmRot.Top() - dy * ty)),
                 int32_t(R(frmRot.Width() + 2 * dx * tx)), int32_t(R(frmRot.Height() + 2 * dy * ty)));
    });
    step([&] { picRot.Move(dx * tx, dy * ty); });
    const double k = b / 2.0;
    // Each line half the border width outside its edge, reaching b past both corners.
    const double ends[4][4] = {{P[3].x() + dx - k * c + b * s, P[3].y() + dy + k * s + b * c,
                                P[0].x() + dx - k * c - b * s, P[0].y() + dy + k * s - b * c},
                               {P[0].x() + dx - k * s - b * c, P[0].y() + dy - k * c + b * s,
                                P[1].x() + dx - k * s + b * c, P[1].y() + dy - k * c - b * s},
                               {P[1].x() + dx + k * c - b * s, P[1].y() + dy - k * s - b * c,
                                P[2].x() + dx + k * c + b * s, P[2].y() + dy - k * s + b * c},
                               {P[2].x() + dx + k * s + b * c, P[2].y() + dy + k * c - b * s,
                                P[3].x() + dx + k * s - b * c, P[3].y() + dy + k * c + b * s}};
    for (int i = 0; i < 4; ++i) {
      vb::Line& l = *lines[i];
      step([&] {
        l.BorderWidth(b);
        l.BorderColor(shp.BorderColor());
        l.SetEnds(ends[i][0] * tx, ends[i][1] * ty, ends[i][2] * tx, ends[i][3] * ty);
        l.Visible(true);
      });
    }
    // The outer corners of the border, in frame pixels.
    outline[0] = {ends[1][0] - k * s, ends[1][1] - k * c};
    outline[1] = {ends[2][0] + k * c, ends[2][1] - k * s};
    outline[2] = {ends[3][0] + k * s, ends[3][1] + k * c};
    outline[3] = {ends[0][0] - k * c, ends[0][1] + k * s};
    outline[4] = outline[0];
  } else {
    for (vb::Line* l : lines) step([&] { l->Visible(false); });
    if (!source) {
      // The outline of the empty turned box.
      step([&] {
        picRot.Draw([&](QPainter& q) {
          q.setPen(QPen(Qt::black, 2));
          q.drawPolyline(polygon(P));
        });
      });
    }
  }
  step([&] { vb::SetWindowRgn(&frmRot, vb::RegionBuilder().AddPolygon(polygon(outline)).Build()); });
  picRot.Visible(true);
  frmRot.Visible(true);
}

}  // namespace overview
