// The floor of the batch fill's work: the copies a fill made (the list bench_batch writes:
// picture, copy size, EXIF orientation, quality), each made again from its picture:
// decoded with TurboJPEG at the smallest scale that still covers the copy, scaled to the
// copy's size with Qt's smooth scaling, turned upright, encoded at the copy's quality
// and written to a file of its own, on all cores, one picture a thread at a time. Nothing
// of the program's fit takes part (the turn is Qt's, as imaging::ApplyOrientation calls
// it); bench/run_batch holds the fill against it. Prints one line:
//   floor <seconds> pictures <n>
//   bench_fit_floor <copies list> <out folder>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/imaging/exif_orientation.h"

namespace {

// Decodes at the smallest TurboJPEG scale whose result is at least `want` on both sides.
QImage DecodeCovering(tjhandle tj, const QByteArray& data, QSize want) {
  const auto* src = reinterpret_cast<const unsigned char*>(data.constData());
  const auto len = static_cast<unsigned long>(data.size());
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj, src, len, &w, &h, &subsamp, &colorspace) != 0) return {};
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  int bestW = w, bestH = h;
  for (int i = 0; i < count; ++i) {
    const int sw = TJSCALED(w, factors[i]), sh = TJSCALED(h, factors[i]);
    if (sw >= want.width() && sh >= want.height() && sw * sh < bestW * bestH) {
      bestW = sw;
      bestH = sh;
    }
  }
  // Qt scales 32-bit pixels on its fastest path.
  QImage img(bestW, bestH, QImage::Format_RGB32);
  if (tjDecompress2(tj, src, len, img.bits(), bestW, static_cast<int>(img.bytesPerLine()), bestH, TJPF_BGRX,
                    TJFLAG_FASTDCT) != 0)
    return {};
  return img;
}

// Encoded as the program encodes its copies: 4:2:0, the accurate DCT.
bool Encode(tjhandle tj, const QImage& img, int quality, const QString& path) {
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (tjCompress2(tj, img.constBits(), img.width(), static_cast<int>(img.bytesPerLine()), img.height(),
                  TJPF_BGRX, &out, &size, TJSAMP_420, quality, 0) != 0)
    return false;
  QFile f(path);
  const bool ok =
      f.open(QIODevice::WriteOnly) &&
      f.write(reinterpret_cast<const char*>(out), static_cast<qint64>(size)) == static_cast<qint64>(size);
  tjFree(out);
  return ok;
}

}  // namespace

// One copy of the list: the picture, the copy's upright size, the orientation it is
// turned by and its quality.
struct Copy {
  QString picture;
  QSize size;
  int orientation = 1;
  int quality = 75;
};

QList<Copy> ReadCopies(const QString& path) {
  QFile f(path);
  QList<Copy> copies;
  if (!f.open(QIODevice::ReadOnly)) return copies;
  for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
    const QStringList field = line.split('\t');
    const QStringList wh = field.value(1).split('x');
    const Copy c{field.value(0), QSize(wh.value(0).toInt(), wh.value(1).toInt()), field.value(2).toInt(),
                 field.value(3).toInt()};
    if (field.size() != 4 || c.size.isEmpty() || c.orientation < 1 || c.orientation > 8 || c.quality < 1 ||
        c.quality > 100)
      return {};
    copies << c;
  }
  return copies;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_fit_floor <copies list> <out folder>\n");
    return 2;
  }
  const QList<Copy> copies = ReadCopies(QString::fromLocal8Bit(argv[1]));
  const QString out = QString::fromLocal8Bit(argv[2]);
  if (copies.isEmpty()) {
    std::fprintf(stderr, "bench_fit_floor: no copies in %s (lines: picture, WxH, orientation, quality)\n",
                 argv[1]);
    return 2;
  }
  QDir().mkpath(out);

  QElapsedTimer t;
  t.start();
  std::atomic<int> next{0}, failed{0};
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (int k = 0; k < threads; ++k)
    pool.emplace_back([&] {
      tjhandle dec = tjInitDecompress(), enc = tjInitCompress();
      for (int i = next++; i < copies.size(); i = next++) {
        const Copy& c = copies[i];
        // The copy as the picture is stored: on its side for the orientations 5 to 8.
        const QSize stored = imaging::SwapsSides(c.orientation) ? c.size.transposed() : c.size;
        QFile f(c.picture);
        const QImage img = f.open(QIODevice::ReadOnly) ? DecodeCovering(dec, f.readAll(), stored) : QImage();
        const QImage copy = imaging::ApplyOrientation(
            img.scaled(stored, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), c.orientation);
        const QString name = QString("%1/%2_%3").arg(out).arg(i + 1).arg(QFileInfo(c.picture).fileName());
        if (img.isNull() || copy.size() != c.size || !Encode(enc, copy, c.quality, name)) ++failed;
      }
      tjDestroy(dec);
      tjDestroy(enc);
    });
  for (std::thread& th : pool) th.join();
  std::printf("floor %.3f pictures %lld\n", t.nsecsElapsed() / 1e9, static_cast<long long>(copies.size()));
  std::fflush(stdout);
  return failed ? 1 : 0;
}
