/*
 * Draws a text into a picture box turned by a quarter turn. The text is wrapped to the box's inner
 * width, or to its inner height when sideways, and painted onto an image rotated about its centre.
 * The image is copied into the box, whose window region is then cut down to the pixels that differ
 * from the background, so only the letters show.
 */
#include "text/rotated_text.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/vb.h"

namespace text {

namespace {

// Breaks a text at CR LF and, at blanks, to the given width.
QStringList WrapLines(const QString& text, const QFontMetricsF& fm, double width) {
  // Words are split at single blanks, so a run of blanks keeps its empty words. A word wider than
  // the width stays alone on its line rather than being cut.
  QStringList out;
  for (const QString& para : text.split(QStringLiteral("\r\n"))) {
    QString line;
    for (const QString& word : para.split(QLatin1Char(' '))) {
      const QString tryLine = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      if (!line.isEmpty() && fm.horizontalAdvance(tryLine) > width) {
        out << line;
        line = word;
      } else {
        line = tryLine;
      }
    }
    // Each paragraph adds at least one line, so an empty paragraph keeps an empty line and an
    // empty text gives one empty line.
    out << line;
  }
  return out;
}

}  // namespace

void DrawRotatedText(vb::PictureBox& box, const QString& text, int angle, const QString& align) {
  if (angle % 90 != 0) return;
  // Brings the angle into 0..359, also for negative angles: -90 gives 270, and 450 gives 90.
  const int a = ((angle % 360) + 360) % 360;
  vb::FontSpec fs = box.Font();
  // Rounds the point size to a whole number, at least 1.
  fs.Size = std::max(1, int(vb::CInt(fs.Size)));
  QFont font = fs.ToQFont();
  const QFontMetricsF fm(font);
  const QSize client(std::max(1, box.width() - 2 * box.BorderPx()),
                     std::max(1, box.height() - 2 * box.BorderPx()));
  const bool sideways = a == 90 || a == 270;
  // Sideways text runs along the box's height, so it wraps to that.
  const double lineW = sideways ? client.height() : client.width();
  const QStringList lines = WrapLines(text, fm, lineW);
  QImage canvas(client, QImage::Format_RGB32);
  canvas.fill(vb::ToQColor(box.BackColor()));
  {
    QPainter p(&canvas);
    p.setFont(font);
    p.setPen(vb::ToQColor(box.ForeColor()));
    p.translate(client.width() / 2.0, client.height() / 2.0);
    p.rotate(-a);  // counter-clockwise, as a turned font
    const double w = sideways ? client.height() : client.width();
    const double h = sideways ? client.width() : client.height();
    // In the turned frame the first baseline lies one ascent below the frame's top edge.
    double y = -h / 2 + fm.ascent();
    for (const QString& l : lines) {
      const double lw = fm.horizontalAdvance(l);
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
  box.PaintPicture(canvas, 0, 0, client.width() * box.UnitsPerPixelX(),
                   client.height() * box.UnitsPerPixelY());
  // A text ending in a line break, and so with an empty last line, leaves the box unclipped.
  if (lines.isEmpty() || lines.last().isEmpty()) return;
  // Clip the box to its text pixels.
  box.ScaleMode(vb::vbPixels);
  box.BorderStyle(0);
  const QImage shown = box.Image().convertToFormat(QImage::Format_RGB32);
  // The top-left pixel's colour is taken as the background. Each row's runs of other colours
  // become one-pixel-high rectangles of the region.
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
      runs.emplace_back(x, y, x2 - x, 1);
      x = x2;
    }
  }
  if (!runs.empty()) vb::SetWindowRgn(&box, vb::RegionBuilder().AddRects(runs).Build());
}

}  // namespace text
