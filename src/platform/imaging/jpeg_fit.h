#pragma once
// Fitting a JPEG picture to an exact size in one pass: decoding, area-averaging
// reduction and encoding run side by side, row by row, so that the time is about that
// of the decode alone and only a band of the full-size picture is held at a time.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

#include "platform/imaging/jpeg_codec.h"

namespace imaging {

// How the streamed fit makes a picture of `size` pixels from a JPEG picture stored at
// `stored` pixels with the EXIF `orientation`: decoded straight from the DCT at
// `eighths`/8 of its size, the smallest of 1/8, 1/4, 1/2 and 1 whose result `decoded`
// still covers `size`, then reduced to `size`. Not taken (`ok` false) for a picture
// that is not stored upright or is smaller than `size`.
struct JpegFitPlan {
  bool ok = false;
  int eighths = 8;
  QSize decoded;
  QSize size;
  bool operator==(const JpegFitPlan&) const = default;
};
JpegFitPlan PlanJpegFit(QSize stored, int orientation, QSize size);

// Reduces the JPEG data to exactly `size` pixels and, with `jpeg` given, encodes the
// result at `quality` as it goes. Only for pictures stored upright (no EXIF turn) that
// are at least `size` in both directions; false otherwise or on any failure, with
// `out` and `jpeg` untouched.
bool FitJpegStreamed(const QByteArray& data, QSize size, QImage& out, QByteArray* jpeg = nullptr,
                     int quality = 90);

// Decodes JPEG data through libjpeg itself, for what TurboJPEG refuses outright (four-
// colour pictures, unusual sampling): at the smallest of the scales 1/8, 1/4, 1/2 and 1
// whose result is at least `need(stored size)`, as stored (not turned). Null with
// `fault` set when the header is refused by JudgeJpegSize, or the data is unreadable,
// ends early or is damaged (the same warnings count as in the fit).
QImage DecodeJpegLibjpeg(const QByteArray& data, const std::function<QSize(QSize)>& need,
                         PictureFault& fault);

}  // namespace imaging
