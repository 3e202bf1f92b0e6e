#pragma once
// Picture data damaged on purpose: cut short, with a marker inside the picture data,
// with a frame header that claims another size, with changed coded data or LZW data
// that gives too few pixels; and the picture kinds that take the least data or another
// decoder (flat progressive grey, four-colour, arithmetic-coded, top-down BMP).

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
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

// Pixels of `format` (TJPF_...), rows `pitch` bytes apart (0: packed), encoded by
// TurboJPEG itself.
inline QByteArray TurboJpeg(const unsigned char* pixels, int w, int pitch, int h, int format, int subsamp,
                            int flags = 0, int quality = 90) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  QByteArray jpeg;
  if (tjCompress2(tj, pixels, w, pitch, h, format, &out, &size, subsamp, quality, flags) == 0)
    jpeg = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}
// The same at quality 90.
inline QByteArray TurboJpeg(const std::vector<unsigned char>& pixels, int w, int h, int format, int subsamp,
                            int flags = 0) {
  return TurboJpeg(pixels.data(), w, 0, h, format, subsamp, flags);
}
// An opaque 32-bit picture as TurboJPEG encodes it in one call (4:2:0, no flags).
inline QByteArray TurboJpeg(const QImage& rgb32, int quality) {
  return TurboJpeg(rgb32.constBits(), rgb32.width(), int(rgb32.bytesPerLine()), rgb32.height(), TJPF_BGRX,
                   TJSAMP_420, 0, quality);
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

// Baseline JPEG data written by libjpeg itself, optionally arithmetic-coded.
inline QByteArray LibjpegEncoded(const QImage& picture, bool arithmetic) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct cs{};
  jpeg_error_mgr err{};
  cs.err = jpeg_std_error(&err);
  jpeg_create_compress(&cs);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cs, &out, &size);
  cs.image_width = JDIMENSION(rgb.width());
  cs.image_height = JDIMENSION(rgb.height());
  cs.input_components = 3;
  cs.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cs);
  jpeg_set_quality(&cs, 90, TRUE);
  cs.arith_code = arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&cs, TRUE);
  while (cs.next_scanline < cs.image_height) {
    JSAMPROW row = const_cast<uchar*>(rgb.constScanLine(int(cs.next_scanline)));
    jpeg_write_scanlines(&cs, &row, 1);
  }
  jpeg_finish_compress(&cs);
  const QByteArray jpeg(reinterpret_cast<const char*>(out), qsizetype(size));
  std::free(out);
  jpeg_destroy_compress(&cs);
  return jpeg;
}

// 40 bytes of the (last) scan changed `tenths` tenths into it, as a damaged copy or
// disk does: the decoder loses its sync there. Where the damage lies decides whether
// the decoder notices: these places are among those where it does.
inline QByteArray ScanChanged(QByteArray jpeg, int tenths, int count = 40) {
  const qsizetype scan = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
  if (scan < 0) return {};
  const qsizetype at = scan + (jpeg.size() - scan) * tenths / 10;
  for (int i = 0; i < count; ++i) jpeg[at + i] = char((i * 37 + 11) % 255);
  return jpeg;
}

// Grey ramps as a one-component baseline JPEG.
inline QByteArray GreyJpeg(int w, int h) {
  std::vector<unsigned char> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = (unsigned char)((x * 3 + y * 5 + x * y / 97) % 256);
  return TurboJpeg(px, w, h, TJPF_GRAY, TJSAMP_GRAY);
}

// A GIF of w x h pixels of 256 greys whose data gives the first `coded` pixels (all of
// them when negative), each as its own LZW code, and then the end code unless
// `endCode` is false.
inline QByteArray LzwGif(int w, int h, int coded = -1, bool endCode = true) {
  QByteArray gif("GIF89a");
  auto word = [&](int v) {
    gif += char(v & 0xFF);
    gif += char(v >> 8);
  };
  word(w);
  word(h);
  gif += char(0xF7);  // a global table of 256 colours
  gif += char(0);
  gif += char(0);
  for (int i = 0; i < 256; ++i) gif += QByteArray(3, char(i));
  gif += char(0x2C);
  word(0);
  word(0);
  word(w);
  word(h);
  gif += char(0);
  gif += char(8);  // the least code size
  // Nine-bit codes: a clear code every 200 pixels keeps the table short of ten bits.
  QByteArray data;
  quint32 bits = 0;
  int held = 0;
  auto put = [&](int code) {
    bits |= quint32(code) << held;
    for (held += 9; held >= 8; held -= 8, bits >>= 8) data += char(bits & 0xFF);
  };
  const int pixels = coded < 0 ? w * h : coded;
  for (int i = 0; i < pixels; ++i) {
    if (i % 200 == 0) put(256);
    put((i % w + i / w) % 256);
  }
  if (endCode) put(257);
  if (held > 0) data += char(bits & 0xFF);
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    gif += char(block.size());
    gif += block;
  }
  gif += char(0);
  gif += char(0x3B);
  return gif;
}

// The data with all from its middle on zeros, as an interrupted copy leaves it.
inline QByteArray SecondHalfZeros(QByteArray data) {
  const qsizetype half = data.size() / 2;
  return data.left(half) + QByteArray(data.size() - half, '\0');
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

// A BMP as Qt writes it turned into a top-down bitmap: the rows in the other order and
// the height negative, as other programs write it. The same picture.
inline QByteArray TopDownBmp(const QImage& picture) {
  QByteArray bmp = Encoded(picture.convertToFormat(QImage::Format_RGB32), "bmp");
  const int offset = int(uchar(bmp[10])) | int(uchar(bmp[11])) << 8;
  const int h = picture.height(), row = int((bmp.size() - offset) / h);
  QByteArray rows;
  for (int y = h - 1; y >= 0; --y) rows += bmp.mid(offset + qsizetype(y) * row, row);
  const qint32 negative = -h;
  for (int i = 0; i < 4; ++i) bmp[22 + i] = char((quint32(negative) >> (8 * i)) & 0xFF);
  return bmp.left(offset) + rows;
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
      // Damage the readers pad or decode past without failing.
      {"6a.gif", SecondHalfZeros(ReadFile(Fixture("browser/marked.gif"))), {}},
      {"6b.gif", LzwGif(60, 40, -1, false), {}},
      {"6c.gif", LzwGif(60, 40, 1200), {}},
      // The decoder ends 9 bytes before the end marker, a third of the pixels wrong.
      {"6d.jpg", ScanChanged(RampsJpeg(600, 400), 6), {}},
      {"6e.jpg", ScanChanged(CmykJpeg(300, 200), 3), {}},
      {"6f.jpg", ScanChanged(GreyJpeg(600, 400), 3), {}},
      {"6g.jpg", ScanChanged(LibjpegEncoded(ramps, true), 3), {}},
  };
}

}  // namespace testenv
