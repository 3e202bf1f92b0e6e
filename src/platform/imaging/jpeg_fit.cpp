#include "platform/imaging/jpeg_fit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/imaging/exif_orientation.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/libjpeg_errors.h"

namespace imaging {

namespace {

// Progress of one stage, shared with the stages that wait for it.
struct Stage {
  std::mutex m;
  std::condition_variable cv;
  int rows = 0;
  bool failed = false;

  void Publish(int r) {
    {
      std::lock_guard<std::mutex> l(m);
      rows = r;
    }
    cv.notify_all();
  }
  void Fail() {
    {
      std::lock_guard<std::mutex> l(m);
      failed = true;
    }
    cv.notify_all();
  }
  // Waits until at least r rows are done; false when the stage failed.
  bool WaitFor(int r) {
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return rows >= r || failed; });
    return rows >= r;
  }
};

// Area-averaging weights of one direction: output i covers input [i*s, (i+1)*s).
struct Taps {
  std::vector<int> first, count;
  std::vector<float> weight;  // per tap, normalised so that an output's weights sum to 1
  std::vector<int> offset;
};
Taps MakeTaps(int in, int out) {
  Taps t;
  const double s = double(in) / out;
  t.first.resize(out);
  t.count.resize(out);
  t.offset.resize(out);
  for (int i = 0; i < out; ++i) {
    const double a = i * s, b = std::min<double>(in, (i + 1) * s);
    const int f = int(std::floor(a)), l = std::min(in - 1, int(std::ceil(b)) - 1);
    t.first[i] = f;
    t.count[i] = l - f + 1;
    t.offset[i] = int(t.weight.size());
    for (int k = f; k <= l; ++k) {
      const double w = std::min<double>(k + 1, b) - std::max<double>(k, a);
      t.weight.push_back(float(std::max(0.0, w) / (b - a)));
    }
  }
  return t;
}

}  // namespace

JpegFitPlan PlanJpegFit(QSize stored, int orientation, QSize size) {
  JpegFitPlan plan;
  plan.size = size;
  if (size.isEmpty() || stored.isEmpty() || orientation != 1) return plan;
  // These scales have the fast transforms.
  for (int eighths : {1, 2, 4, 8}) {
    const QSize decoded(int((qint64(stored.width()) * eighths + 7) / 8),
                        int((qint64(stored.height()) * eighths + 7) / 8));
    if (decoded.width() >= size.width() && decoded.height() >= size.height()) {
      plan.ok = true;
      plan.eighths = eighths;
      plan.decoded = decoded;
      break;
    }
  }
  return plan;
}

bool FitJpegStreamed(const QByteArray& data, QSize size, QImage& out, QByteArray* jpeg, int quality) {
  if (data.isEmpty() || size.isEmpty()) return false;
  const int outW = size.width(), outH = size.height();

  jpeg_decompress_struct dec{};
  ErrorJump decErr{};
  UseErrorJump(dec, decErr);
  if (setjmp(decErr.jump)) {
    jpeg_destroy_decompress(&dec);
    return false;
  }
  jpeg_create_decompress(&dec);
  jpeg_mem_src(&dec, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&dec, TRUE);
  const QSize stored(int(dec.image_width), int(dec.image_height));
  const JpegFitPlan plan = PlanJpegFit(stored, ExifOrientation(data), size);
  if (!plan.ok || JudgeJpegSize(stored, data) != PictureFault::None) {
    jpeg_destroy_decompress(&dec);
    return false;
  }
  dec.out_color_space = JCS_EXT_BGRX;
  dec.scale_num = plan.eighths;
  dec.scale_denom = 8;
  jpeg_calc_output_dimensions(&dec);
  const int inW = int(dec.output_width), inH = int(dec.output_height);
  if (QSize(inW, inH) != plan.decoded) {
    jpeg_destroy_decompress(&dec);
    return false;
  }
  QImage result(outW, outH, QImage::Format_RGB32);
  if (result.isNull()) {
    jpeg_destroy_decompress(&dec);
    return false;
  }

  // Raw rows: the reduction writes them while the encoder reads finished ones.
  uchar* const outBits = result.bits();
  const qsizetype outStride = result.bytesPerLine();

  // A ring of decoded rows; the decoder never runs more than a band ahead.
  const int ringRows = 64;
  const size_t stride = size_t(inW) * 4;
  std::vector<unsigned char> ring(stride * ringRows);
  Stage decoded, reduced, consumed;
  std::atomic<bool> encodeFailed{false};
  bool damaged = false;  // written by the decoder, read after it joined
  QByteArray encodedBytes;

  std::thread decoder([&] {
    if (setjmp(decErr.jump)) {
      decoded.Fail();
      return;
    }
    jpeg_start_decompress(&dec);
    for (int r = 0; r < inH; ++r) {
      if (r >= ringRows && !consumed.WaitFor(r - ringRows + 1)) {
        decoded.Fail();
        return;
      }
      JSAMPROW row = ring.data() + stride * (r % ringRows);
      if (jpeg_read_scanlines(&dec, &row, 1) != 1 || decErr.mgr.num_warnings > 0) {
        decoded.Fail();
        return;
      }
      decoded.Publish(r + 1);
    }
    jpeg_finish_decompress(&dec);
    if (decErr.mgr.num_warnings > 0) damaged = true;
  });

  std::thread encoder;
  if (jpeg) {
    encoder = std::thread([&] {
      jpeg_compress_struct enc{};
      ErrorJump encErr{};
      enc.err = jpeg_std_error(&encErr.mgr);
      encErr.mgr.error_exit = OnError;
      encErr.mgr.emit_message = Quiet;
      unsigned char* buf = nullptr;
      unsigned long len = 0;
      if (setjmp(encErr.jump)) {
        // The memory destination may have moved its buffer since `buf` was set, and only
        // a finished compression tells where it is: an encoder error leaves it, rather than
        // free a block the library may already have freed.
        jpeg_destroy_compress(&enc);
        encodeFailed = true;
        return;
      }
      jpeg_create_compress(&enc);
      jpeg_mem_dest(&enc, &buf, &len);
      enc.image_width = JDIMENSION(outW);
      enc.image_height = JDIMENSION(outH);
      enc.input_components = 4;
      enc.in_color_space = JCS_EXT_BGRX;
      jpeg_set_defaults(&enc);
      jpeg_set_quality(&enc, std::clamp(quality, 1, 100), TRUE);
      jpeg_start_compress(&enc, TRUE);
      for (int y = 0; y < outH; ++y) {
        if (!reduced.WaitFor(y + 1)) {
          // The decode failed: the rest is written blank so that the compression finishes
          // and hands back its final buffer, the one block there is to free.
          std::vector<unsigned char> blank(size_t(outStride), 0);
          for (JSAMPROW row = blank.data(); y < outH; ++y) jpeg_write_scanlines(&enc, &row, 1);
          jpeg_finish_compress(&enc);
          jpeg_destroy_compress(&enc);
          free(buf);
          encodeFailed = true;
          return;
        }
        JSAMPROW row = outBits + outStride * y;
        jpeg_write_scanlines(&enc, &row, 1);
      }
      jpeg_finish_compress(&enc);
      encodedBytes = QByteArray(reinterpret_cast<const char*>(buf), qsizetype(len));
      jpeg_destroy_compress(&enc);
      free(buf);
    });
  }

  // The reduction, on this thread: each decoded row is reduced across, then added to
  // the one or two output rows it overlaps.
  const Taps across = MakeTaps(inW, outW);
  const double sy = double(inH) / outH;
  std::vector<float> rowSum(size_t(outW) * 3), acc(size_t(outW) * 3 * 2, 0.f);
  bool ok = true;
  int nextOut = 0;
  for (int r = 0; r < inH && ok; ++r) {
    if (!decoded.WaitFor(r + 1)) {
      ok = false;
      break;
    }
    const unsigned char* src = ring.data() + stride * (r % ringRows);
    for (int x = 0; x < outW; ++x) {
      float b = 0, g = 0, rd = 0;
      const float* w = across.weight.data() + across.offset[x];
      const unsigned char* p = src + size_t(across.first[x]) * 4;
      for (int k = 0; k < across.count[x]; ++k, p += 4) {
        b += w[k] * p[0];
        g += w[k] * p[1];
        rd += w[k] * p[2];
      }
      rowSum[size_t(x) * 3] = b;
      rowSum[size_t(x) * 3 + 1] = g;
      rowSum[size_t(x) * 3 + 2] = rd;
    }
    consumed.Publish(r + 1);
    // Output rows y with [y*sy, (y+1)*sy) overlapping [r, r+1).
    const int y0 = std::max(nextOut, int(std::floor(r / sy)));
    for (int y = y0; y < outH && y * sy < r + 1; ++y) {
      const double a = y * sy, b = std::min<double>(inH, (y + 1) * sy);
      const float w = float((std::min<double>(r + 1, b) - std::max<double>(r, a)) / (b - a));
      float* dst = acc.data() + size_t(y % 2) * outW * 3;
      for (size_t i = 0; i < rowSum.size(); ++i) dst[i] += w * rowSum[i];
      if (b <= r + 1 + 1e-9 || r == inH - 1) {
        auto* line = reinterpret_cast<QRgb*>(outBits + outStride * y);
        for (int x = 0; x < outW; ++x) {
          const auto c = [&](int k) { return std::clamp(int(dst[size_t(x) * 3 + k] + 0.5f), 0, 255); };
          line[x] = qRgb(c(2), c(1), c(0));
        }
        std::fill(dst, dst + size_t(outW) * 3, 0.f);
        nextOut = y + 1;
        reduced.Publish(nextOut);
      }
    }
  }
  if (!ok || nextOut < outH) {
    ok = false;
    reduced.Fail();
    consumed.Fail();
  }
  decoder.join();
  if (encoder.joinable()) encoder.join();
  jpeg_destroy_decompress(&dec);
  if (!ok || encodeFailed || damaged) return false;
  out = std::move(result);
  if (jpeg) *jpeg = std::move(encodedBytes);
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
  UseErrorJump(dec, err);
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
