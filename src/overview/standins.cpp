/*
 * Fills the overview's hook table with default procedures and holds the two drawing procedures it
 * uses. StandInDrawRotatedPicture paints a picture turned by any angle onto a canvas, clips picRot
 * and frmRot to the turned rectangle and lays four border lines along its edges.
 * StandInDrawRotatedText paints wrapped text at a quarter turn onto an opaque canvas and then
 * clips the box to its text pixels. Hooks() builds the table on its first call; ResetHooks() puts
 * every slot back to what StandIns() returns. SetTab1, SetTab2 and TP_Update are left unassigned
 * by StandIns().
 */
#include "overview/standins.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "platform/vb.h"
#include "platform/vb_error.h"
#include "shell/standins.h"
#include "styles/style_strip.h"

namespace overview {

namespace {

OverviewHooks StandIns() {
  OverviewHooks h;
  h.DrawRotatedPicture = StandInDrawRotatedPicture;
  h.DrawRotatedText = StandInDrawRotatedText;
  // The strip is looked up each time the hook runs, not when the table is built.
  h.CreateStyleThumbs = [] {
    styles::StyleStrip& strip = styles::MainStrip();
    styles::CreateStyleThumbs(strip);
  };
  // The edit frame's tag as the main window knows it.
  h.picDynTag = [] { return shell::Hooks().picDynTag ? shell::Hooks().picDynTag() : QString(); };
  return h;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

OverviewHooks& Hooks() {
  // Built once, on the first call, and then shared by every caller.
  static OverviewHooks hooks = StandIns();
  return hooks;
}

void ResetHooks() {
  // Replaces all slots at once, including any that a caller assigned.
  Hooks() = StandIns();
}

void StandInDrawRotatedPicture(vb::Frame& frmPic, vb::Shape& shp, vb::Frame& frmRot, vb::PictureBox& picRot,
                               vb::Line& left, vb::Line& top, vb::Line& right, vb::Line& bottom, int angle,
                               bool keep, vb::Image* source) {
  // A tag of "0.0" means no border, so bw is 0 and the four lines are hidden at the end.
  const bool border = shp.Tag() != QLatin1String("0.0");
  const int bw = border ? shp.BorderWidth() : 0;
  // Twips are turned into pixels and the border is taken off both sides. The result is kept at
  // least 1 pixel, so a border wider than the frame still leaves a picture.
  const double w = std::max(1.0, frmPic.Width() / vb::TwipsPerPixelX - 2 * bw);
  const double h = std::max(1.0, frmPic.Height() / vb::TwipsPerPixelY - 2 * bw);
  // Brings any angle into 0..359; for example, -90 becomes 270.
  const int a = ((angle % 360) + 360) % 360;
  const double rad = a * kPi / 180;
  frmRot.Visible(false);
  picRot.AutoRedraw(true);
  picRot.AutoSize(false);
  const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
  // This is the bounding box of the turned rectangle, never smaller than the picture. For w=100,
  // h=50, a=90 it gives boxW=max(100,50)=100 and boxH=max(50,100)=100. At 45 degrees both sides
  // come to about 106.
  const int boxW = vb::RoundPx(std::max(w, w * c + h * s));
  const int boxH = vb::RoundPx(std::max(h, w * s + h * c));
  // With keep, the box is neither cleared nor resized, but the canvas below is still painted onto
  // it at 0,0.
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
  // Pixels outside the turned rectangle stay transparent on the canvas.
  QImage canvas(boxW, boxH, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(tr);
    if (source && !source->Picture().isNull())
      p.drawImage(QRectF(-w / 2, -h / 2, w, h), source->Picture());
    else {
      // With no source, or an empty one, a 2-pixel outline is drawn. It is inset by one pixel so
      // the pen stays inside the rectangle.
      p.setPen(QPen(Qt::black, 2));
      p.drawRect(QRectF(-w / 2 + 1, -h / 2 + 1, w - 2, h - 2));
    }
  }
  picRot.PaintPicture(canvas, 0, 0);
  // Margin for the border lines outside the turned picture.
  int m = 0;
  if (border) {
    const int e = a % 90;
    // The margin is the border width on straight angles and grows on slanted ones. At 45 degrees
    // with bw=4 it is sqrt(2)*4*cos(0), about 6.
    m = e == 0 ? bw : vb::RoundPx(std::sqrt(2.0) * bw * std::cos((45 - e) * kPi / 180));
  }
  vb::SetWindowRgn(&picRot, vb::RegionBuilder().AddPolygon(turned.toPolygon()).Build());
  // The frame gets the same polygon shifted by m, because picRot is placed at (m,m) inside it.
  vb::SetWindowRgn(
      &frmRot,
      vb::RegionBuilder().AddPolygon(QTransform::fromTranslate(m, m).map(turned).toPolygon()).Build());
  const double tx = vb::TwipsPerPixelX, ty = vb::TwipsPerPixelY;
  frmRot.Move(frmRot.Left(), frmRot.Top(), (boxW + 2 * m) * tx, (boxH + 2 * m) * ty);
  picRot.Move(m * tx, m * ty, boxW * tx, boxH * ty);
  vb::Line* lines[4] = {&left, &top, &right, &bottom};
  // Corners in the frame's twips: top-left, top-right, bottom-right, bottom-left.
  QPointF k[4];
  // Only the first four corners are used, moved by the margin and turned into the frame's twips.
  for (int i = 0; i < 4; ++i) k[i] = QPointF((turned[i].x() + m) * tx, (turned[i].y() + m) * ty);
  // Gives each line the pair of corners it runs between: left from bottom-left to top-left, top
  // from top-left to top-right, and so on round the rectangle.
  const int ends[4][2] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}};
  for (int i = 0; i < 4; ++i) {
    vb::Line& l = *lines[i];
    // The width is at least 1 even without a border, since the lines are hidden then anyway.
    l.BorderWidth(std::max(1, bw));
    l.BorderColor(shp.BorderColor());
    l.SetEnds(k[ends[i][0]].x(), k[ends[i][0]].y(), k[ends[i][1]].x(), k[ends[i][1]].y());
    l.Visible(border);
  }
  picRot.Visible(true);
  frmRot.Visible(true);
}

namespace {

// Breaks a text at CR LF and, at blanks, to the given width.
QStringList WrapLines(const QString& text, const QFontMetricsF& fm, double width) {
  QStringList out;
  for (const QString& para : text.split(QStringLiteral("\r\n"))) {
    QString line;
    // Splitting at single blanks gives empty words for runs of blanks, and these are joined back
    // with one blank each.
    for (const QString& word : para.split(QLatin1Char(' '))) {
      const QString tryLine = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      // A word is moved down only when the line already holds something, so a word wider than the
      // line stands alone and overflows.
      if (!line.isEmpty() && fm.horizontalAdvance(tryLine) > width) {
        out << line;
        line = word;
      } else {
        line = tryLine;
      }
    }
    // Every paragraph adds a line, so empty text gives one empty line.
    out << line;
  }
  return out;
}

}  // namespace

void StandInDrawRotatedText(vb::PictureBox& box, const QString& text, int angle, const QString& align) {
  if (angle % 90 != 0) return;
  const int a = ((angle % 360) + 360) % 360;
  vb::FontSpec fs = box.Font();
  // The point size is rounded with vb::CInt and kept at least 1.
  fs.Size = std::max(1, int(vb::CInt(fs.Size)));
  QFont font = fs.ToQFont();
  const QFontMetricsF fm(font);
  // The client area is at least 1x1, so the canvas is never empty.
  const QSize client(std::max(1, box.width() - 2 * box.BorderPx()),
                     std::max(1, box.height() - 2 * box.BorderPx()));
  const bool sideways = a == 90 || a == 270;
  const double lineW = sideways ? client.height() : client.width();
  const QStringList lines = WrapLines(text, fm, lineW);
  // The opaque fill in the back colour makes every pixel that differs from it a text pixel.
  QImage canvas(client, QImage::Format_RGB32);
  canvas.fill(vb::ToQColor(box.BackColor()));
  {
    QPainter p(&canvas);
    p.setFont(font);
    p.setPen(vb::ToQColor(box.ForeColor()));
    p.translate(client.width() / 2.0, client.height() / 2.0);
    // After the turn, w and h at 514 and 515 are the line length and the room across the lines. At
    // 90 or 270 the lines run along the client's height.
    p.rotate(-a);  // counter-clockwise, as a turned font
    const double w = sideways ? client.height() : client.width();
    const double h = sideways ? client.width() : client.height();
    double y = -h / 2 + fm.ascent();
    for (const QString& l : lines) {
      const double lw = fm.horizontalAdvance(l);
      // LEFT, and any value other than CENTER or RIGHT, starts the line at the left edge.
      double x = -w / 2;
      if (align == QLatin1String("CENTER"))
        x = -lw / 2;
      else if (align == QLatin1String("RIGHT"))
        x = w / 2 - lw;
      p.drawText(QPointF(x, y), l);
      y += fm.height();
    }
  }
  box.Cls();
  // The size is given in the box's units, so the canvas covers the client area pixel for pixel.
  box.PaintPicture(canvas, 0, 0, client.width() * box.UnitsPerPixelX(),
                   client.height() * box.UnitsPerPixelY());
  // With an empty last line, including empty text, the box keeps its full rectangle, scale mode
  // and border.
  if (lines.isEmpty() || lines.last().isEmpty()) return;
  // Clip the box to its text pixels.
  box.ScaleMode(vb::vbPixels);
  box.BorderStyle(0);
  const QImage shown = box.Image().convertToFormat(QImage::Format_RGB32);
  // The background is the top-left pixel, so a text pixel there would swap text and background.
  const QRgb bg = shown.pixel(0, 0);
  std::vector<QRect> runs;
  for (int y = 0; y < shown.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    for (int x = 0; x < shown.width();) {
      if (row[x] == bg) {
        ++x;
        continue;
      }
      int x2 = x;
      while (x2 < shown.width() && row[x2] != bg) ++x2;
      // Each run is one pixel high, and the region is the union of all the runs.
      runs.emplace_back(x, y, x2 - x, 1);
      x = x2;
    }
  }
  // Without any text pixel, the box's region is left as it was.
  if (!runs.empty()) vb::SetWindowRgn(&box, vb::RegionBuilder().AddRects(runs).Build());
}

}  // namespace overview
