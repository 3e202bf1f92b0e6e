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

}  // namespace testenv
