#pragma once
// JPEG test pictures whose EXIF block turns them: a marked corner shows which way up a
// picture came out.

#include <QByteArray>
#include <QImage>

namespace testenv {

// A picture with a red block in its top-left corner on blue.
inline QImage Marked(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::blue);
  for (int y = 0; y < h / 3; ++y)
    for (int x = 0; x < w / 3; ++x) img.setPixel(x, y, qRgb(255, 0, 0));
  return img;
}

// The JPEG with an Exif block carrying the orientation, inserted after the start marker.
inline QByteArray WithOrientation(const QByteArray& jpeg, int orientation, bool littleEndian) {
  QByteArray tiff = littleEndian ? QByteArray("II\x2A\0\x08\0\0\0", 8) : QByteArray("MM\0\x2A\0\0\0\x08", 8);
  auto put16 = [&](int v) {
    if (littleEndian)
      tiff += char(v & 255), tiff += char(v >> 8);
    else
      tiff += char(v >> 8), tiff += char(v & 255);
  };
  auto put32 = [&](int v) {
    if (littleEndian)
      put16(v & 0xFFFF), put16(v >> 16);
    else
      put16(v >> 16), put16(v & 0xFFFF);
  };
  put16(2);                                                        // two entries
  put16(0x010F), put16(2), put32(4), tiff += "Cam", tiff += '\0';  // make, ASCII
  put16(0x0112), put16(3), put32(1), put16(orientation), put16(0);
  put32(0);
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  const int len = body.size() + 2;
  QByteArray seg;
  seg += char(0xFF), seg += char(0xE1), seg += char(len >> 8), seg += char(len & 255);
  return jpeg.left(2) + seg + body + jpeg.mid(2);
}

inline bool Reddish(QRgb c) {
  return qRed(c) > 180 && qBlue(c) < 80;
}

// Where each orientation puts the marked corner of an upright picture, and whether the
// sides swap.
struct OrientationCase {
  int orientation;
  bool right, bottom, swapped;
};
inline constexpr OrientationCase kOrientationCases[] = {
    {1, false, false, false}, {2, true, false, false}, {3, true, true, false}, {4, false, true, false},
    {5, false, false, true},  {6, true, false, true},  {7, true, true, true},  {8, false, true, true}};

}  // namespace testenv
