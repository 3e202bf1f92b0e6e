#pragma once
// A 2048 x 1536 JPEG with some detail, so it compresses and decodes like a photograph.

#include <QByteArray>
#include <QImage>

#include "platform/imaging/jpeg_codec.h"

inline QByteArray CameraPicture() {
  QImage img(2048, 1536, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      row[x] = qRgb((x * 7 + y * 3) & 255, (x ^ y) & 255, ((x * y) >> 6) & 255);
  }
  return imaging::EncodeJpeg(img, 85);
}
