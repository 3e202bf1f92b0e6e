#include "platform/imaging/jpeg_fit.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/imaging/exif_orientation.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/libjpeg_errors.h"

namespace imaging {

JpegFitPlan PlanJpegFit(QSize stored, int orientation, QSize size) {
  JpegFitPlan plan;
  plan.size = size;
  if (size.isEmpty() || stored.isEmpty()) return plan;
  if (orientation < 1 || orientation > 8) orientation = 1;
  plan.transpose = SwapsSides(orientation);
  plan.mirrorX = orientation == 2 || orientation == 3 || orientation == 6 || orientation == 7;
  plan.mirrorY = orientation == 3 || orientation == 4 || orientation == 7 || orientation == 8;
  plan.reduced = plan.transpose ? size.transposed() : size;
  for (int eighths = 1; eighths <= 8; ++eighths) {
    const QSize decoded(int((qint64(stored.width()) * eighths + 7) / 8),
                        int((qint64(stored.height()) * eighths + 7) / 8));
    if (decoded.width() >= plan.reduced.width() && decoded.height() >= plan.reduced.height()) {
      plan.ok = true;
      plan.eighths = eighths;
      plan.decoded = decoded;
      break;
    }
  }
  return plan;
}

FitBuffers::~FitBuffers() {
  if (encoder) tjDestroy(static_cast<tjhandle>(encoder));
  if (jpeg) tjFree(jpeg);
}

namespace {

// Area-averaging weights of one direction: output i covers input [i*s, (i+1)*s) with
// s = in / out >= 1, through `width` taps from `first[i]` (the outer ones may weigh
// nothing). The weights are in 1/256 and sum to 256 for every output.
struct Taps {
  int width = 1;
  std::vector<int> first;
  std::vector<uint16_t> weight;  // `width` per output
};
Taps MakeTaps(int in, int out) {
  Taps t;
  const double s = double(in) / out;
  t.width = std::min(in, int(std::ceil(s)) + 1);  // the most inputs an output overlaps
  t.first.resize(size_t(out));
  t.weight.assign(size_t(out) * size_t(t.width), 0);
  for (int i = 0; i < out; ++i) {
    const double a = i * s, b = std::min<double>(in, (i + 1) * s);
    const int f = std::min(int(std::floor(a)), in - t.width);
    t.first[size_t(i)] = f;
    // Rounded where the covered share ends, so that the rounding never adds up.
    int before = 0;
    for (int k = 0; k < t.width; ++k) {
      const int upTo = int(std::lround(std::clamp((f + k + 1 - a) / (b - a), 0.0, 1.0) * 256));
      t.weight[size_t(i) * size_t(t.width) + size_t(k)] = uint16_t(upTo - before);
      before = upTo;
    }
  }
  return t;
}

// The libjpeg steps, each under a jump point of its own and holding nothing that needs
// destroying when libjpeg jumps back.
bool ReadHeader(jpeg_decompress_struct& dec, ErrorJump& err, const unsigned char* data, size_t length) {
  if (setjmp(err.jump)) return false;
  jpeg_create_decompress(&dec);
  jpeg_mem_src(&dec, data, static_cast<unsigned long>(length));
  jpeg_read_header(&dec, TRUE);
  return true;
}
bool StartDecode(jpeg_decompress_struct& dec, ErrorJump& err, int eighths) {
  if (setjmp(err.jump)) return false;
  dec.out_color_space = JCS_EXT_BGRX;
  dec.scale_num = unsigned(eighths);
  dec.scale_denom = 8;
  jpeg_start_decompress(&dec);
  return true;
}
// The rows read, at most `n`; -1 when the data is unreadable, ends early or is damaged.
int ReadRows(jpeg_decompress_struct& dec, ErrorJump& err, JSAMPROW* rows, int n) {
  if (setjmp(err.jump)) return -1;
  const int got = int(jpeg_read_scanlines(&dec, rows, JDIMENSION(n)));
  return got > 0 && err.mgr.num_warnings == 0 ? got : -1;
}
bool FinishDecode(jpeg_decompress_struct& dec, ErrorJump& err) {
  if (setjmp(err.jump)) return false;
  jpeg_finish_decompress(&dec);
  return err.mgr.num_warnings == 0;
}

// Reduces the decoded rows down the picture into `sums` (every byte of `width` BGRX
// pixels, times 256), then across into one reduced row. Plain loops over whole rows,
// which the compiler turns into vector code.
void ReduceDown(const unsigned char* const* rows, const uint16_t* weights, int taps, size_t bytes,
                uint16_t* sums) {
  std::fill(sums, sums + bytes, uint16_t(0));
  for (int k = 0; k < taps; ++k) {
    const uint16_t w = weights[k];
    if (w == 0) continue;  // an outer tap of no weight
    const unsigned char* row = rows[k];
    for (size_t i = 0; i < bytes; ++i) sums[i] = uint16_t(sums[i] + w * row[i]);
  }
}
void ReduceAcross(const uint16_t* sums, const Taps& across, int out, uint32_t* line) {
  const int taps = across.width;
  for (int x = 0; x < out; ++x) {
    const uint16_t* w = across.weight.data() + size_t(x) * size_t(taps);
    const uint16_t* p = sums + size_t(across.first[size_t(x)]) * 4;
    uint32_t c[4] = {0, 0, 0, 0};
    for (int k = 0; k < taps; ++k)
      for (int j = 0; j < 4; ++j) c[j] += uint32_t(w[k]) * p[k * 4 + j];
    // 65280 * 256 at most: the rounded quotient is at most 255.
    line[x] =
        ((c[0] + 32768) >> 16) | (((c[1] + 32768) >> 16) << 8) | (((c[2] + 32768) >> 16) << 16) | 0xFF000000u;
  }
}

// The reduced picture (w x h as stored) turned upright as the plan says.
void TurnUpright(const uint32_t* reduced, int w, const JpegFitPlan& plan, uint32_t* upright) {
  const int W = plan.size.width(), H = plan.size.height();
  // Where upright (x, y) is found in the reduced picture: start + x * dx + y * dy.
  ptrdiff_t dx = 1, dy = w, start = 0;
  if (plan.transpose) dx = w, dy = 1;
  if (plan.mirrorX) start += (W - 1) * dx, dx = -dx;
  if (plan.mirrorY) start += (H - 1) * dy, dy = -dy;
  for (int y = 0; y < H; ++y) {
    const uint32_t* src = reduced + start + y * dy;
    uint32_t* dst = upright + size_t(y) * size_t(W);
    for (int x = 0; x < W; ++x) dst[x] = src[x * dx];
  }
}

// Decodes and reduces the data as the plan says into buffers.reduced; false on any
// failure of the data.
bool DecodeReduced(const unsigned char* data, size_t length, QSize size, FitBuffers& b, JpegFitPlan& plan) {
  jpeg_decompress_struct dec{};
  ErrorJump err{};
  UseErrorJump(dec, err, data, length);
  bool ok = ReadHeader(dec, err, data, length);
  if (ok) {
    const QSize stored(int(dec.image_width), int(dec.image_height));
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(length));
    plan = PlanJpegFit(stored, ExifOrientation(bytes), size);
    ok = plan.ok && JudgeJpegSize(stored, bytes) == PictureFault::None &&
         StartDecode(dec, err, plan.eighths) &&
         QSize(int(dec.output_width), int(dec.output_height)) == plan.decoded;
  }
  if (ok) {
    const int inW = plan.decoded.width(), inH = plan.decoded.height();
    const int outW = plan.reduced.width(), outH = plan.reduced.height();
    const Taps across = MakeTaps(inW, outW), down = MakeTaps(inH, outH);
    // A ring of decoded rows: the taps of one output row and a few rows read ahead.
    const int ring = down.width + 4;
    const size_t bytes = size_t(inW) * 4;
    b.band.resize(bytes * size_t(ring));
    b.sums.resize(bytes);
    b.reduced.resize(size_t(outW) * size_t(outH));
    auto rowAt = [&](int r) { return b.band.data() + bytes * size_t(r % ring); };
    std::vector<const unsigned char*> taps(size_t(down.width));
    int decoded = 0;
    for (int y = 0; y < outH && ok; ++y) {
      const int first = down.first[size_t(y)];
      while (ok && decoded < first + down.width) {
        JSAMPROW rows[4];
        const int n = std::min({4, first + ring - decoded, inH - decoded});
        for (int k = 0; k < n; ++k) rows[k] = rowAt(decoded + k);
        const int got = ReadRows(dec, err, rows, n);
        ok = got > 0;
        decoded += std::max(got, 0);
      }
      if (!ok) break;
      for (int k = 0; k < down.width; ++k) taps[size_t(k)] = rowAt(first + k);
      ReduceDown(taps.data(), down.weight.data() + size_t(y) * size_t(down.width), down.width, bytes,
                 b.sums.data());
      ReduceAcross(b.sums.data(), across, outW, b.reduced.data() + size_t(y) * size_t(outW));
    }
    // The rows below the last tap are read too: damage there fails the picture as well.
    while (ok && decoded < inH) {
      JSAMPROW row = rowAt(decoded);
      ok = ReadRows(dec, err, &row, 1) > 0;
      ++decoded;
    }
    ok = ok && FinishDecode(dec, err);
  }
  jpeg_destroy_decompress(&dec);
  return ok;
}

// Fits the data into buffers.upright (or buffers.reduced when nothing turns), encoding it
// with `encode`; the fitted pixels, or null on failure.
const uint32_t* Fit(const unsigned char* data, size_t length, QSize size, int quality, bool encode,
                    FitBuffers& b, unsigned long& encoded) {
  JpegFitPlan plan;
  if (!data || length == 0 || size.isEmpty() || !DecodeReduced(data, length, size, b, plan)) return nullptr;
  const uint32_t* pixels = b.reduced.data();
  if (plan.transpose || plan.mirrorX || plan.mirrorY) {
    b.upright.resize(b.reduced.size());
    TurnUpright(b.reduced.data(), plan.reduced.width(), plan, b.upright.data());
    pixels = b.upright.data();
  }
  if (!encode) return pixels;
  const int w = size.width(), h = size.height();
  if (!b.encoder) b.encoder = tjInitCompress();
  const unsigned long need = tjBufSize(w, h, TJSAMP_420);
  if (need > b.jpegCapacity) {
    if (b.jpeg) tjFree(b.jpeg);
    b.jpeg = tjAlloc(int(need));
    b.jpegCapacity = b.jpeg ? need : 0;
  }
  if (!b.encoder || !b.jpeg) return nullptr;
  encoded = b.jpegCapacity;
  if (tjCompress2(static_cast<tjhandle>(b.encoder), reinterpret_cast<const unsigned char*>(pixels), w, w * 4,
                  h, TJPF_BGRX, &b.jpeg, &encoded, TJSAMP_420, std::clamp(quality, 1, 100),
                  TJFLAG_NOREALLOC) != 0)
    return nullptr;
  return pixels;
}

}  // namespace

QByteArray FitJpegCopy(const char* data, size_t length, QSize size, int quality, FitBuffers& buffers) {
  unsigned long encoded = 0;
  if (!Fit(reinterpret_cast<const unsigned char*>(data), length, size, quality, true, buffers, encoded))
    return {};
  return QByteArray(reinterpret_cast<const char*>(buffers.jpeg), qsizetype(encoded));
}

bool FitJpegStreamed(const QByteArray& data, QSize size, QImage& out, QByteArray* jpeg, int quality) {
  FitBuffers b;
  unsigned long encoded = 0;
  const uint32_t* pixels = Fit(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()),
                               size, quality, jpeg != nullptr, b, encoded);
  if (!pixels) return false;
  QImage result(size, QImage::Format_RGB32);
  if (result.isNull()) return false;
  for (int y = 0; y < size.height(); ++y)
    std::memcpy(result.scanLine(y), pixels + size_t(y) * size_t(size.width()), size_t(size.width()) * 4);
  out = std::move(result);
  if (jpeg) *jpeg = QByteArray(reinterpret_cast<const char*>(b.jpeg), qsizetype(encoded));
  return true;
}

}  // namespace imaging

namespace imaging {

namespace {

// The steps of a decode through libjpeg, each under a jump point of its own and holding
// nothing that needs destroying when libjpeg jumps back.
bool StartScaled(jpeg_decompress_struct& dec, ErrorJump& err, const QByteArray& data,
                 const std::function<QSize(QSize)>& need, PictureFault& fault) {
  if (setjmp(err.jump)) return false;
  jpeg_create_decompress(&dec);
  jpeg_mem_src(&dec, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&dec, TRUE);
  const QSize stored(int(dec.image_width), int(dec.image_height));
  fault = JudgeJpegSize(stored, data);
  if (fault != PictureFault::None) return false;
  fault = PictureFault::Unreadable;
  const QSize want = need(stored);
  const bool cmyk = dec.jpeg_color_space == JCS_CMYK || dec.jpeg_color_space == JCS_YCCK;
  dec.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  dec.scale_num = 1;
  dec.scale_denom = 1;
  for (int denom : {8, 4, 2}) {
    if (int(std::ceil(double(stored.width()) / denom)) >= want.width() &&
        int(std::ceil(double(stored.height()) / denom)) >= want.height()) {
      dec.scale_denom = denom;
      break;
    }
  }
  jpeg_start_decompress(&dec);
  return true;
}

bool ReadRows(jpeg_decompress_struct& dec, ErrorJump& err, QImage& img) {
  if (setjmp(err.jump)) return false;
  while (dec.output_scanline < dec.output_height) {
    JSAMPROW row = img.scanLine(int(dec.output_scanline));
    if (jpeg_read_scanlines(&dec, &row, 1) != 1 || err.mgr.num_warnings > 0) return false;
  }
  jpeg_finish_decompress(&dec);
  return err.mgr.num_warnings == 0;
}

}  // namespace

QImage DecodeJpegLibjpeg(const QByteArray& data, const std::function<QSize(QSize)>& need,
                         PictureFault& fault) {
  fault = PictureFault::Unreadable;
  if (data.isEmpty()) return {};
  jpeg_decompress_struct dec{};
  ErrorJump err{};
  UseErrorJump(dec, err, reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
  QImage img;
  if (StartScaled(dec, err, data, need, fault)) {
    img = QImage(int(dec.output_width), int(dec.output_height), QImage::Format_RGB32);
    if (img.isNull())
      fault = PictureFault::TooLarge;
    else if (!ReadRows(dec, err, img))
      img = QImage();
  }
  const bool cmyk = dec.out_color_space == JCS_CMYK;
  jpeg_destroy_decompress(&dec);
  if (img.isNull()) return {};
  // Four-colour data comes inverted, as Adobe's programs write it: each of red, green
  // and blue is its inverted ink scaled by the inverted black.
  if (cmyk) {
    for (int y = 0; y < img.height(); ++y) {
      auto* px = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        const auto* c = reinterpret_cast<const uchar*>(px + x);
        px[x] = qRgb(c[3] * c[0] / 255, c[3] * c[1] / 255, c[3] * c[2] / 255);
      }
    }
  }
  fault = PictureFault::None;
  return img;
}

}  // namespace imaging
