#pragma once
// A test picture with detail in every part (what a reduced decode must keep), and how
// far two pictures of one size lie apart.

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace testenv {

inline QImage DetailedPicture(int w, int h, int seed) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x)
      row[x] = qRgb((x * 3 + seed * 40) & 255, (y * 2 + x / 7) & 255, ((x ^ y) / 3 + seed * 20) & 255);
  }
  return img;
}

// A picture like a photograph: shading in colours of its own (`seed`) under a fine grain.
// Two seeds lie far apart (tens of levels a channel on average); a compact JPEG of one
// (quality 90, colour at half resolution) stays within a level or two of it.
inline QImage PhotoLikePicture(int w, int h, int seed) {
  QImage img(w, h, QImage::Format_RGB32);
  const int r0 = (seed * 67) % 160, g0 = (seed * 101 + 50) % 160, b0 = (seed * 37 + 90) % 160;
  quint32 grain = 2463534242u;
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      grain ^= grain << 13;
      grain ^= grain >> 17;
      grain ^= grain << 5;
      const int n = int(grain % 9) - 4;
      auto c = [&](int v) { return std::clamp(v + n, 0, 255); };
      row[x] = qRgb(c(r0 + 80 * x / w), c(g0 + 80 * y / h), c(b0 + 40 * (x + y) / (w + h)));
    }
  }
  return img;
}

// The largest difference of a colour channel between the pixels of a and b.
inline int WorstChannelDifference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

// The mean difference of a colour channel between the pixels of a and b.
inline double MeanChannelDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return a.isNull() ? 0 : sum / (3.0 * a.width() * a.height());
}

}  // namespace testenv
