#pragma once
// Picture data damaged on purpose: cut short, with a marker inside the picture data, or
// with a frame header that claims another size; and the JPEG kinds that take the least
// data or another decoder (flat progressive grey, four-colour).

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <turbojpeg.h>

#include <vector>

#include "common/test_env.h"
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

// Pixels of `format` (TJPF_...) encoded by TurboJPEG itself, at quality 90.
inline QByteArray TurboJpeg(const std::vector<unsigned char>& pixels, int w, int h, int format, int subsamp,
                            int flags = 0) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  QByteArray jpeg;
  if (tjCompress2(tj, pixels.data(), w, 0, h, format, &out, &size, subsamp, 90, flags) == 0)
    jpeg = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}

// A four-colour JPEG, inverted as Adobe's programs write it: red on the left half,
// blues on the right.
inline QByteArray CmykJpeg(int w, int h) {
  std::vector<unsigned char> px(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &px[(size_t(y) * w + x) * 4];
      const bool red = x < w / 2;
      p[0] = red ? 255 : 0;
      p[1] = red ? 0 : (x * 7) % 128;
      p[2] = red ? 0 : 255 - y % 64;
      p[3] = 255;
    }
  return TurboJpeg(px, w, h, TJPF_CMYK, TJSAMP_444);
}

// One grey shade, progressive: about the least coded data a real picture takes.
inline QByteArray FlatProgressiveGreyJpeg(int w, int h) {
  return TurboJpeg(std::vector<unsigned char>(size_t(w) * h, 140), w, h, TJPF_GRAY, TJSAMP_GRAY,
                   TJFLAG_PROGRESSIVE);
}

// The first `fraction` of the data.
inline QByteArray Cut(const QByteArray& data, double fraction) {
  return data.left(qsizetype(data.size() * fraction));
}

inline QByteArray Encoded(const QImage& img, const char* format) {
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  img.save(&b, format);
  return out;
}

// Damaged pictures of every kind the browser offers, each a file to write under its
// name. `refused`: the size the header states when the picture is refused for it.
struct DamagedPicture {
  const char* file;
  QByteArray data;
  QSize refused;
};
inline std::vector<DamagedPicture> DamagedPictures() {
  QImage ramps(300, 200, QImage::Format_RGB32);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) ramps.setPixel(x, y, qRgb(x % 256, y % 256, (x * 3 + y) % 256));
  const QByteArray bomb = ClaimingSize(RampsJpeg(1200, 800), 15000, 15000);
  return {
      {"1.gif", Cut(ReadFile(Fixture("browser/marked.gif")), 0.5), {}},
      {"2.bmp", Cut(Encoded(ramps, "bmp"), 0.5), {}},
      {"3.jpg", Cut(CmykJpeg(300, 200), 2.0 / 3), {}},
      {"4.jpg", CutInHalf(RampsJpeg(600, 400)), {}},
      {"5.png", Cut(Encoded(ramps, "png"), 0.5), {}},
      {"6.jpg", bomb, {15000, 15000}},
  };
}

}  // namespace testenv
