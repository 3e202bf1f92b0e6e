/*
 * Provides the drawing helpers the picture makers share: file writers, a canvas, the house font
 * and a painted landscape. The four Save functions convert the image to a pixel format suited to
 * their file type and pass it to one writer, which makes the folder and reports a failed write on
 * stderr. DrawScene paints a sky, a sun, two hill layers and a lake inside a clipped rectangle,
 * choosing colours and shapes from the seed, and restores the painter's state when done.
 */
#include "art.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace datagen {

namespace {

// A negative quality leaves the writer's default in place.
bool Write(const QImage& img, const QString& path, const char* format, int quality) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImageWriter w(path, format);
  if (quality >= 0) w.setQuality(quality);
  // JPEG files are written optimized and as baseline, not progressive, scans.
  if (QByteArray(format) == "jpg") {
    w.setOptimizedWrite(true);
    w.setProgressiveScanWrite(false);
  }
  // On failure the path and the writer's reason go to stderr and the caller gets false.
  if (!w.write(img)) {
    std::fprintf(stderr, "datagen: cannot write %s: %s\n", qPrintable(path), qPrintable(w.errorString()));
    return false;
  }
  return true;
}

}  // namespace

bool SaveJpeg(const QImage& img, const QString& path, int quality) {
  // RGB32 carries no alpha for the JPEG writer.
  return Write(img.convertToFormat(QImage::Format_RGB32), path, "jpg", quality);
}
bool SavePng(const QImage& img, const QString& path) {
  return Write(img, path, "png", -1);
}
bool SaveBmp(const QImage& img, const QString& path) {
  // BMP pictures are written as 24-bit RGB.
  return Write(img.convertToFormat(QImage::Format_RGB888), path, "bmp", -1);
}
bool SaveIco(const QImage& img, const QString& path) {
  // The icon keeps its alpha channel.
  return Write(img.convertToFormat(QImage::Format_ARGB32), path, "ico", -1);
}

QImage Canvas(int w, int h, QColor fill) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(fill);
  return img;
}

QFont HouseFont(double pixelSize, bool bold) {
  QFont f("Liberation Sans");
  // Rounds to the nearest pixel and never below 1, so 0.4 gives 1 and 4.6 gives 5.
  f.setPixelSize(std::max(1, static_cast<int>(pixelSize + 0.5)));
  f.setBold(bold);
  return f;
}

void DrawScene(QPainter& p, const QRectF& r, int seed) {
  static const QColor skies[][2] = {
      {{0x7f, 0xb8, 0xe8}, {0xd9, 0xee, 0xfb}},
      {{0xf2, 0x9e, 0x6b}, {0xfb, 0xe3, 0xb5}},
      {{0x5b, 0x7d, 0xc9}, {0xc3, 0xd5, 0xf2}},
      {{0x9b, 0xc9, 0xc4}, {0xef, 0xf4, 0xdc}},
  };
  static const QColor hills[][2] = {
      {{0x5d, 0x9b, 0x52}, {0x3d, 0x72, 0x3c}},
      {{0xb0, 0x84, 0x55}, {0x7d, 0x58, 0x3a}},
      {{0x6f, 0x8f, 0x6a}, {0x45, 0x66, 0x4a}},
      {{0x8a, 0xa8, 0x5a}, {0x5b, 0x7a, 0x3a}},
  };
  // Maps any seed, negative ones too, onto the four palettes: -1 gives ((-1 % 4) + 4) % 4 = 3.
  const int s = ((seed % 4) + 4) % 4;
  p.save();
  p.setClipRect(r);
  p.setPen(Qt::NoPen);
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, skies[s][0]);
  sky.setColorAt(0.7, skies[s][1]);
  p.fillRect(r, sky);

  const double w = r.width(), h = r.height();
  // For a non-negative seed the sun sits at 25, 40, 55 or 70 percent of the width, chosen by (seed
  // * 7) % 4.
  const double sunX = r.left() + w * (0.25 + 0.15 * ((seed * 7) % 4));
  QRadialGradient sun(QPointF(sunX, r.top() + h * 0.3), h * 0.14);
  sun.setColorAt(0, QColor(0xff, 0xf4, 0xc8));
  sun.setColorAt(0.6, QColor(0xff, 0xd8, 0x6a));
  sun.setColorAt(1, QColor(0xff, 0xd8, 0x6a, 0));
  p.setBrush(sun);
  p.drawEllipse(QPointF(sunX, r.top() + h * 0.3), h * 0.14, h * 0.14);

  for (int layer = 0; layer < 2; ++layer) {
    QPainterPath hill;
    const double base = r.top() + h * (layer == 0 ? 0.55 : 0.68);
    hill.moveTo(r.left(), r.bottom());
    hill.lineTo(r.left(), base);
    // Three or four bumps, alternating with the parity of seed plus layer.
    const int bumps = 3 + (seed + layer) % 2;
    for (int i = 1; i <= bumps; ++i) {
      const double x1 = r.left() + w * (i - 0.5) / bumps;
      const double x2 = r.left() + w * i / bumps;
      // Each bump rises 8, 13 or 18 percent of the height above the layer's base.
      const double lift = h * (0.08 + 0.05 * ((seed + i * 3 + layer) % 3));
      hill.quadTo(QPointF(x1, base - lift), QPointF(x2, base));
    }
    hill.lineTo(r.right(), r.bottom());
    hill.closeSubpath();
    p.setBrush(hills[s][layer]);
    p.drawPath(hill);
  }
  QLinearGradient lake(r.left(), r.top() + h * 0.82, r.left(), r.bottom());
  lake.setColorAt(0, skies[s][0].darker(110));
  lake.setColorAt(1, skies[s][0].darker(140));
  p.setBrush(lake);
  // The lake covers the bottom 16 percent; its gradient starts at 82 percent, so its top is
  // already slightly shaded.
  p.drawRect(QRectF(r.left(), r.top() + h * 0.84, w, h * 0.16));
  // Restores the clip, pen and brush set above, so the caller's painter is as it was.
  p.restore();
}

}  // namespace datagen
