#pragma once
// JPEG data damaged on purpose: cut short, with a marker inside the picture data, or
// with a frame header that claims another size.

#include <QByteArray>
#include <QImage>

#include "platform/imaging/jpeg_codec.h"

namespace testenv {

// A picture of colour ramps, w x h pixels, as baseline JPEG data.
inline QByteArray RampsJpeg(int w = 600, int h = 400) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, (x * 3 + y) % 256));
  return imaging::EncodeJpeg(img, 90);
}

// The data cut off after its first half.
inline QByteArray CutInHalf(const QByteArray& jpeg) {
  return jpeg.left(jpeg.size() / 2);
}

// A restart marker two thirds into the file, where no restarts are declared.
inline QByteArray MarkerInData(QByteArray jpeg) {
  const qsizetype at = jpeg.size() * 2 / 3;
  jpeg[at] = char(0xFF);
  jpeg[at + 1] = char(0xD3);
  return jpeg;
}

// Stray bytes between the last scan and the end marker: the picture is whole.
inline QByteArray StrayBytesBeforeEnd(const QByteArray& jpeg) {
  return jpeg.left(jpeg.size() - 2) + QByteArray("junk") + jpeg.right(2);
}

// The baseline frame header claims w x h pixels; the data stays as it was.
inline QByteArray ClaimingSize(QByteArray jpeg, int w, int h) {
  const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
  if (sof < 0) return {};
  jpeg[sof + 5] = char(h >> 8);
  jpeg[sof + 6] = char(h & 0xFF);
  jpeg[sof + 7] = char(w >> 8);
  jpeg[sof + 8] = char(w & 0xFF);
  return jpeg;
}

}  // namespace testenv
