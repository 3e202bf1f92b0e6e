/*
 * Implements the picture operations declared in image_ops.h. Each pixel edit converts the picture
 * to a 32-bit RGB working copy and runs a pixel function over its rows through ForRows, which
 * polls the cancel flag and reports progress. The copy replaces the caller's picture only after
 * every row is done, so a cancelled edit changes nothing. Level edits can also be built as
 * 256-entry channel tables and combined with Then. ApplyTables applies them across threads, and
 * EncodeAdjustedJpeg applies them band by band into the JPEG encoder. LoadImageFileAt tries the
 * streamed JPEG fitting first and falls back to decoding and resampling.
 */
#include "platform/imaging/image_ops.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/fs_util.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/jpeg_fit.h"

namespace imaging {

namespace {

bool Cancelled(const OpControl& ctl) {
  return ctl.cancel && *ctl.cancel;
}

void Report(const OpControl& ctl, int percent) {
  if (ctl.progress) ctl.progress(percent);
}

// A working copy in 32-bit RGB; null for an empty picture.
QImage WorkCopy(const QImage& img) {
  if (img.isNull()) return {};
  return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Runs `perPixel(QRgb&)` over the rows [top, bottom) of a working copy, reporting
// progress every few rows; false when cancelled (the copy is then half done and must
// be dropped).
template <class F>
bool ForRows(QImage& work, int top, int bottom, int left, int right, const OpControl& ctl, F perPixel) {
  // Making rows at least 1 keeps the divisions safe, and step spaces about twenty checks. For
  // example, 1000 rows give a step of 50, so the code checks the flag and reports 0, 5, …, 95,
  // then 100 at the end. The percent is computed in 64 bits so that a row offset times 100 cannot
  // overflow.
  const int rows = std::max(1, bottom - top);
  const int step = std::max(1, rows / 20);
  for (int y = top; y < bottom; ++y) {
    if ((y - top) % step == 0) {
      if (Cancelled(ctl)) return false;
      Report(ctl, int(int64_t(y - top) * 100 / rows));
    }
    // WorkCopy always yields a 32-bit format, so each pixel is one QRgb and x indexes the row
    // directly.
    auto* line = reinterpret_cast<QRgb*>(work.scanLine(y));
    for (int x = left; x < right; ++x) perPixel(line[x]);
  }
  Report(ctl, 100);
  return true;
}

template <class F>
bool PerPixel(QImage& img, const OpControl& ctl, F perPixel) {
  QImage work = WorkCopy(img);
  if (work.isNull()) return false;
  if (!ForRows(work, 0, work.height(), 0, work.width(), ctl, perPixel)) return false;
  img = std::move(work);
  return true;
}

int Clamp(int v) {
  return std::clamp(v, 0, 255);
}

int Grey(QRgb p) {
  // The weights 299, 587 and 114 sum to 1000, and adding 500 rounds to the nearest level. For
  // example, pure red 255 gives (76245 + 500) / 1000 = 76.
  return (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114 + 500) / 1000;
}

}  // namespace

bool LoadImageFile(const QString& path, QImage& out, PictureFault* fault) {
  QImage img = LoadPicture(path, QSize(), fault);
  if (img.isNull()) return false;
  out = std::move(img);
  return true;
}

bool LoadImageFileAt(const QString& path, QSize size, QImage& out, const OpControl& ctl, QByteArray* jpeg,
                     int quality) {
  if (!size.isValid() || size.isEmpty()) return false;
  QImage img;
  {
    // The block closes the file before LoadImageFile opens it again on the fallback path.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (IsJpeg(f.peek(4))) {
      const QByteArray data = f.readAll();
      QByteArray encoded;
      // When the streamed fit succeeds, the result and the encoded bytes are final. Otherwise the
      // JPEG is decoded at a DCT scale covering `size`, and the result may still be null.
      if (FitJpegStreamed(data, size, img, jpeg ? &encoded : nullptr, quality)) {
        if (jpeg) *jpeg = std::move(encoded);
        Report(ctl, 100);
        out = std::move(img);
        return true;
      }
      img = DecodeJpegCovering(data, size);
    }
  }
  Report(ctl, 50);
  // A null img here means either a non-JPEG file or a JPEG decode that failed, so the file is
  // loaded upright at full size instead.
  if (img.isNull() && !LoadImageFile(path, img)) return false;
  if (Cancelled(ctl)) return false;
  // Resample ignores the aspect ratio, so the result is exactly `size`.
  if (img.size() != size && !Resample(img, size.width(), size.height(), ctl)) return false;
  out = std::move(img);
  return true;
}

bool SaveJpegData(const QByteArray& jpeg, const QString& path) {
  return IsJpeg(jpeg) && !path.isEmpty() && vb::WriteFileAtomic(path, jpeg);
}

bool SaveAsJpeg(const QImage& img, const QString& path, int quality) {
  return !img.isNull() && !path.isEmpty() && SaveJpeg(img, path, quality);
}

bool TurnQuarter(QImage& img, bool clockwise, const OpControl& ctl) {
  if (img.isNull() || Cancelled(ctl)) return false;
  img = img.transformed(QTransform().rotate(clockwise ? 90 : -90));
  Report(ctl, 100);
  return true;
}

bool Mirror(QImage& img, bool leftRight, const OpControl& ctl) {
  if (img.isNull() || Cancelled(ctl)) return false;
  // QImage::mirrored takes (horizontal, vertical), so true flips left-right only.
  img = img.mirrored(leftRight, !leftRight);
  Report(ctl, 100);
  return true;
}

bool Resample(QImage& img, int w, int h, const OpControl& ctl) {
  if (img.isNull() || w <= 0 || h <= 0 || Cancelled(ctl)) return false;
  // When the size already matches, nothing is rescaled, but the call still reports 100 and
  // succeeds.
  if (img.size() != QSize(w, h)) {
    QImage out = img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (out.isNull()) return false;
    img = std::move(out);
  }
  Report(ctl, 100);
  return true;
}

bool Crop(QImage& img, const QRect& area, const OpControl& ctl) {
  // The area must lie wholly inside the picture. For example, on a 100 x 100 picture, a 20-wide
  // area starting at x 90 is refused rather than clipped.
  if (img.isNull() || area.isEmpty() || !img.rect().contains(area) || Cancelled(ctl)) return false;
  QImage out = img.copy(area);
  if (out.isNull()) return false;
  img = std::move(out);
  Report(ctl, 100);
  return true;
}

bool ColourShift(QImage& img, int dr, int dg, int db, const OpControl& ctl) {
  return PerPixel(img, ctl, [&](QRgb& p) {
    p = qRgba(Clamp(qRed(p) + dr), Clamp(qGreen(p) + dg), Clamp(qBlue(p) + db), qAlpha(p));
  });
}

int CurveLevel(const std::array<int, 5>& in, const std::array<int, 5>& out, int x) {
  // The curve is linear between neighbouring points and flat outside in[0]..in[4]. With in
  // {0,64,128,192,255} and out {0,80,128,176,255}, x = 32 falls in the first span with t = 0.5,
  // giving 40. Two equal input points (span 0) jump to out[i].
  if (x <= in[0]) return out[0];
  for (int i = 1; i < 5; ++i) {
    if (x <= in[i]) {
      const int span = in[i] - in[i - 1];
      if (span <= 0) return out[i];
      const double t = double(x - in[i - 1]) / span;
      return int(std::nearbyint(out[i - 1] + t * (out[i] - out[i - 1])));
    }
  }
  return out[4];
}

bool ToneCurve(QImage& img, const std::array<int, 5>& in, const std::array<int, 5>& out,
               const OpControl& ctl) {
  // CurveTables fills all three channels alike, so the red table serves every channel, already
  // clamped to 0..255.
  const std::array<uchar, 256> lut = CurveTables(in, out).r;
  return PerPixel(img, ctl,
                  [&](QRgb& p) { p = qRgba(lut[qRed(p)], lut[qGreen(p)], lut[qBlue(p)], qAlpha(p)); });
}

ChannelTables ShiftTables(int dr, int dg, int db) {
  ChannelTables t;
  for (int x = 0; x < 256; ++x) {
    t.r[x] = uchar(Clamp(x + dr));
    t.g[x] = uchar(Clamp(x + dg));
    t.b[x] = uchar(Clamp(x + db));
  }
  return t;
}

ChannelTables CurveTables(const std::array<int, 5>& in, const std::array<int, 5>& out) {
  ChannelTables t;
  for (int x = 0; x < 256; ++x) t.r[x] = t.g[x] = t.b[x] = uchar(Clamp(CurveLevel(in, out, x)));
  return t;
}

// Clamping happens in each table, so order matters. A shift of +10 followed by −10 maps 250 to 255
// and then to 245, not back to 250.
ChannelTables Then(const ChannelTables& first, const ChannelTables& second) {
  ChannelTables t;
  for (int x = 0; x < 256; ++x) {
    t.r[x] = second.r[first.r[x]];
    t.g[x] = second.g[first.g[x]];
    t.b[x] = second.b[first.b[x]];
  }
  return t;
}

int ThreadsFor(qint64 pixels) {
  // Below about a megapixel a thread's start costs more than it saves.
  if (pixels < (1 << 20)) return 1;
  return int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
}

bool ApplyTables(const QImage& src, const ChannelTables& t, QImage& out, int threads) {
  if (src.isNull()) return false;
  const QImage::Format format = src.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  // Converted only when it is not 32-bit RGB already (a decoded JPEG is).
  const QImage in = src.format() == format ? src : src.convertToFormat(format);
  if (in.isNull()) return false;
  QImage dst = std::move(out);
  if (dst.size() != in.size() || dst.format() != format || !dst.isDetached()) dst = QImage(in.size(), format);
  if (dst.isNull()) return false;
  const int w = in.width(), h = in.height();
  const qsizetype inStride = in.bytesPerLine(), outStride = dst.bytesPerLine();
  const uchar* inBits = in.constBits();
  uchar* outBits = dst.bits();  // detached here, before the threads write
  auto band = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      const auto* s = reinterpret_cast<const QRgb*>(inBits + y * inStride);
      auto* d = reinterpret_cast<QRgb*>(outBits + y * outStride);
      for (int x = 0; x < w; ++x) {
        const QRgb p = s[x];
        d[x] = qRgba(t.r[qRed(p)], t.g[qGreen(p)], t.b[qBlue(p)], qAlpha(p));
      }
    }
  };
  // Clamping to h gives every thread at least one row. For h = 10 and n = 3, the calling thread
  // takes rows 0..3 and the workers take 3..6 and 6..10. The bands never overlap, so no locking is
  // needed, and all threads are joined before `out` is set.
  const int n = std::clamp(threads, 1, std::max(1, h));
  std::vector<std::thread> workers;
  workers.reserve(size_t(n - 1));
  for (int i = 1; i < n; ++i)
    workers.emplace_back(band, int(int64_t(h) * i / n), int(int64_t(h) * (i + 1) / n));
  band(0, int(int64_t(h) / n));
  for (std::thread& th : workers) th.join();
  out = std::move(dst);
  return true;
}

bool SaveAdjustedJpeg(const QImage& src, const ChannelTables& t, int quality, const QString& path) {
  return !src.isNull() && vb::WriteFileAtomicFrom(path, [&](const vb::FileWriter& write) {
    return EncodeAdjustedJpeg(src, t, quality, write);
  });
}

bool EncodeAdjustedJpeg(const QImage& src, const ChannelTables& t, int quality, const JpegSink& sink) {
  if (src.isNull()) return false;
  // One row of the encoder's blocks at a time: the band is still in the cache when the
  // encoder reads it. Its buffer is reused once the encoder has let go of the band.
  constexpr int kBandRows = 16;
  QImage adjusted;
  const JpegBand band = [&](int top, int count) {
    // The band's rows of the picture, read where they are.
    QImage rows(src.constScanLine(top), src.width(), count, src.bytesPerLine(), src.format());
    // An indexed source needs its colour table for ApplyTables' conversion to read the right
    // colours.
    if (src.colorCount() > 0) rows.setColorTable(src.colorTable());
    ApplyTables(rows, t, adjusted);
    return adjusted;
  };
  return EncodeJpegBands(src.size(), quality, kBandRows, band, sink);
}

bool Greyscale(QImage& img, const OpControl& ctl) {
  return PerPixel(img, ctl, [](QRgb& p) {
    const int g = Grey(p);
    p = qRgba(g, g, g, qAlpha(p));
  });
}

bool RedEye(QImage& img, const QRect& area, const OpControl& ctl) {
  QImage work = WorkCopy(img);
  // The area is clipped to the picture. Because QRect's right and bottom are inclusive, the loop
  // below adds 1 to each.
  const QRect r = area.intersected(work.rect());
  if (work.isNull() || r.isEmpty()) return false;
  // A pixel counts as red eye when it is plainly red: more than twice as red as it is
  // green or blue. Skin, orange and yellow have far more green than half their red and
  // keep their colours. The pupil's red becomes the mean of its green and blue, which
  // leaves it dark and keeps the highlight.
  const bool ok = ForRows(work, r.top(), r.bottom() + 1, r.left(), r.right() + 1, ctl, [](QRgb& p) {
    const int red = qRed(p), g = qGreen(p), b = qBlue(p);
    // The level above 50 leaves dark reds alone. For example, (200, 60, 40) passes, since 200 >
    // 120, and its red becomes 50.
    if (red > 50 && red > 2 * std::max(g, b)) p = qRgba((g + b) / 2, g, b, qAlpha(p));
  });
  if (!ok) return false;
  img = std::move(work);
  return true;
}

bool Sepia(QImage& img, const OpControl& ctl) {
  return PerPixel(img, ctl, [](QRgb& p) {
    // For example, grey 100 becomes (140, 80, 20), while grey 230 clamps its red to 255.
    const int g = Grey(p);
    p = qRgba(Clamp(g + 40), Clamp(g - 20), Clamp(g - 80), qAlpha(p));
  });
}

}  // namespace imaging
