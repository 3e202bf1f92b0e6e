#pragma once
// Fitting a JPEG picture to an exact size in one pass: the picture is decoded straight
// from its DCT at the smallest scale that still covers the size, a band of rows at a
// time, each band reduced by area averaging as it comes; the reduction is turned upright
// and encoded. Only a band of the decoded picture is held at a time, and a thread that
// fits picture after picture keeps its buffers from one to the next.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/imaging/jpeg_codec.h"

namespace imaging {

// How the streamed fit makes an upright picture of `size` pixels from a JPEG picture
// stored at `stored` pixels with the EXIF `orientation` (1..8): decoded at `eighths`/8
// of its stored size, the smallest of 1/8 .. 8/8 whose result `decoded` still covers
// `reduced` (`size` as stored: its sides swapped for a picture stored on its side),
// reduced to `reduced`, then turned upright by the steps: swap rows and columns
// (`transpose`), then mirror left-right (`mirrorX`) and top-bottom (`mirrorY`).
// Not taken (`ok` false) for a picture smaller than the size.
struct JpegFitPlan {
  bool ok = false;
  int eighths = 8;
  QSize decoded;
  QSize reduced;
  QSize size;
  bool transpose = false, mirrorX = false, mirrorY = false;
  bool operator==(const JpegFitPlan&) const = default;
};
JpegFitPlan PlanJpegFit(QSize stored, int orientation, QSize size);

// What a thread keeps from one fit to the next: the file's bytes, the decoded band, the
// sums of the reduction, the reduced and the upright picture, the encoder and its output.
// Each grows to the largest picture met and is given back with the object.
class FitBuffers {
 public:
  FitBuffers() = default;
  FitBuffers(const FitBuffers&) = delete;
  FitBuffers& operator=(const FitBuffers&) = delete;
  ~FitBuffers();

  std::vector<char> file;
  std::vector<unsigned char> band;
  std::vector<uint16_t> sums;
  std::vector<uint32_t> reduced, upright;
  void* encoder = nullptr;        // a TurboJPEG compressor
  unsigned char* jpeg = nullptr;  // its output buffer
  unsigned long jpegCapacity = 0;
};

// Reduces the JPEG data to exactly `size` upright pixels and, with `jpeg` given, encodes
// the result at `quality`. Only for pictures at least `size` in both directions (upright);
// false otherwise or on any failure, with `out` and `jpeg` untouched.
bool FitJpegStreamed(const QByteArray& data, QSize size, QImage& out, QByteArray* jpeg = nullptr,
                     int quality = 90);
// The same for the bytes of a file, with a thread's buffers: the encoded copy only, empty
// when the streamed fit does not take the picture.
QByteArray FitJpegCopy(const char* data, size_t length, QSize size, int quality, FitBuffers& buffers);

// Decodes JPEG data through libjpeg itself, for what TurboJPEG refuses outright (four-
// colour pictures, unusual sampling): at the smallest of the scales 1/8, 1/4, 1/2 and 1
// whose result is at least `need(stored size)`, as stored (not turned). Null with
// `fault` set when the header is refused by JudgeJpegSize, or the data is unreadable,
// ends early or is damaged (the same warnings count as in the fit).
QImage DecodeJpegLibjpeg(const QByteArray& data, const std::function<QSize(QSize)>& need,
                         PictureFault& fault);

}  // namespace imaging
