#include "overview/rotated_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/vb.h"

namespace overview {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

int Round(double v) {
  return int(vb::CLng(v));
}

// Angles of one direction alike: 0, 90, 180 or 270.
int Direction(int angle) {
  return ((angle % 360) + 360) % 360;
}

}  // namespace

QStringList BreakTextLines(const QString& text, const std::function<double(const QString&)>& width,
                           int lineLength) {
  QStringList lines;
  QString rest = text;
  for (;;) {
    const qsizetype br = rest.indexOf(kCrLf);
    QString para = br < 0 ? rest : rest.left(br);
    if (width(para) <= lineLength || !para.contains(QLatin1Char(' '))) {
      lines << para;
      if (br < 0) break;
      rest = rest.mid(br + 2);
      continue;
    }
    // Greedy wrap: take words while the line with the next word still fits.
    QString line;
    while (para.contains(QLatin1Char(' '))) {
      const qsizetype blank = para.indexOf(QLatin1Char(' '));
      const QString word = para.left(blank);
      const QString longer = line + QLatin1Char(' ') + word;
      if (line.isEmpty() || width(longer) <= lineLength) {
        line = line.isEmpty() ? word : longer;
        para = para.mid(blank + 1);
        rest = rest.mid(blank + 1);
      } else {
        break;
      }
    }
    lines << line;
  }
  return lines;
}

QPointF LineStart(int angle, const QString& align, double w, double d, double W, double H) {
  const bool left = align == QLatin1String("LEFT"), center = align == QLatin1String("CENTER");
  switch (Direction(angle)) {
    case 90:
      return {d, left ? H : center ? H / 2 + w / 2 : w};
    case 180:
      return {left ? W : center ? W / 2 + w / 2 : w, H - d};
    case 270:
      return {W - d, left ? 0 : center ? H / 2 - w / 2 : H - w};
    default:
      return {left ? 0 : center ? W / 2 - w / 2 : W - w, d};
  }
}

QRect LineBounds(int angle, QPointF s, double w, double h, double W, double H) {
  const double X = s.x(), Y = s.y();
  double x1, y1, x2, y2;
  switch (Direction(angle)) {
    case 90:
      x1 = 0, y1 = Y - w, x2 = X + h, y2 = Y;
      break;
    case 180:
      x1 = X - w, y1 = Y - h, x2 = X, y2 = H;
      break;
    case 270:
      x1 = X - h, y1 = Y, x2 = W, y2 = Y + w;
      break;
    default:
      x1 = X, y1 = 0, x2 = X + w, y2 = Y + h;
  }
  return QRect(QPoint(Round(x1), Round(y1)), QPoint(Round(x2), Round(y2)));
}

QRegion TextPixelRegion(const QImage& image, QRect b, QRgb background) {
  // Grown by one pixel where the image allows; the right and bottom columns read are
  // the last ones inside the image.
  int x1 = b.left(), y1 = b.top(), x2 = b.right(), y2 = b.bottom();
  if (x1 > 0) --x1;
  if (y1 > 0) --y1;
  if (x2 < image.width()) ++x2;
  if (y2 < image.height()) ++y2;
  x1 = std::max(0, x1);
  y1 = std::max(0, y1);
  x2 = std::min(x2, image.width() - 1);
  y2 = std::min(y2, image.height() - 1);
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  const QRgb bg = background | 0xFF000000u;
  std::vector<QRect> runs;
  for (int y = y1; y <= y2; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = x1; x <= x2;) {
      if ((row[x] | 0xFF000000u) == bg) {
        ++x;
        continue;
      }
      int e = x;
      while (e <= x2 && (row[e] | 0xFF000000u) != bg) ++e;
      runs.emplace_back(x, y, e - x, 1);
      x = e;
    }
  }
  return runs.empty() ? QRegion() : vb::RegionBuilder().AddRects(runs).Build();
}

void DrawRotatedText(vb::PictureBox& box, const QString& text, int angle, const QString& align) {
  if (angle % 90 != 0) return;
  // The font at its whole point size, at the screen's 96 pixels per inch.
  const int points = Round(box.Font().Size);
  const QStringList paragraphs = text.split(kCrLf);
  const bool lastEmpty = paragraphs.last().isEmpty();
  const QSize client(std::max(0, box.PixelRect().width() - 2 * box.BorderPx()),
                     std::max(0, box.PixelRect().height() - 2 * box.BorderPx()));
  const double W = client.width(), H = client.height();
  QRect bounds;
  // A size that rounds to no point at all (a tiny miniature) draws no letters.
  if (points > 0 && !client.isEmpty()) {
    QFont font = box.Font().ToQFont();
    font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetricsF fm(font);
    const int a = Direction(angle);
    const int lineLength = Round(a == 90 || a == 270 ? H : W);
    const QStringList lines = BreakTextLines(
        text, [&](const QString& s) { return fm.horizontalAdvance(s); }, lineLength);
    const double h = fm.height();
    box.Draw([&](QPainter& p) {
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setRenderHint(QPainter::TextAntialiasing, false);
      p.setFont(font);
      p.setPen(vb::ToQColor(box.ForeColor()));
      double d = 0;
      for (const QString& line : lines) {
        const double w = fm.horizontalAdvance(line);
        const QPointF s = LineStart(angle, align, w, d, W, H);
        bounds |= LineBounds(angle, s, w, h, W, H).normalized();
        p.save();
        p.translate(s);
        p.rotate(-a);
        p.drawText(QPointF(0, fm.ascent()), line);
        p.restore();
        d += Round(h);
      }
    });
  }
  if (lastEmpty) return;
  box.ScaleMode(vb::vbPixels);
  box.BorderStyle(0);
  // The background is the box's back colour: a text pixel at the corner must not
  // turn the text inside out.
  vb::SetWindowRgn(&box, TextPixelRegion(box.Image(), bounds, vb::ToQColor(box.BackColor()).rgb()));
}

}  // namespace overview
