// The floor of the batch fill's work: each picture of a folder decoded with TurboJPEG at
// the smallest scale that still covers the copy, scaled to the copy's size with Qt's
// smooth scaling, encoded at the copies' quality and written, on all cores, one picture
// a thread at a time. Nothing of the program takes part; bench/run_batch holds the fill
// against it. Prints one line:
//   floor <seconds> pictures <n>
//   bench_fit_floor <picture folder> <out folder> <width>x<height> [quality]

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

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

bool Encode(tjhandle tj, const QImage& img, int quality, const QString& path) {
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (tjCompress2(tj, img.constBits(), img.width(), static_cast<int>(img.bytesPerLine()), img.height(),
                  TJPF_BGRX, &out, &size, TJSAMP_420, quality, TJFLAG_FASTDCT) != 0)
    return false;
  QFile f(path);
  const bool ok =
      f.open(QIODevice::WriteOnly) &&
      f.write(reinterpret_cast<const char*>(out), static_cast<qint64>(size)) == static_cast<qint64>(size);
  tjFree(out);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_fit_floor <picture folder> <out folder> <width>x<height> [quality]\n");
    return 2;
  }
  const QString in = QString::fromLocal8Bit(argv[1]), out = QString::fromLocal8Bit(argv[2]);
  const QStringList wh = QString::fromLatin1(argv[3]).split('x');
  const QSize copy(wh.value(0).toInt(), wh.value(1).toInt());
  const int quality = argc > 4 ? std::atoi(argv[4]) : 75;
  if (copy.isEmpty()) {
    std::fprintf(stderr, "bench_fit_floor: a copy size such as 1081x811\n");
    return 2;
  }
  QDir().mkpath(out);
  const QStringList names = QDir(in).entryList({"*.JPG", "*.jpg"}, QDir::Files, QDir::Name);

  QElapsedTimer t;
  t.start();
  std::atomic<int> next{0}, failed{0};
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (int k = 0; k < threads; ++k)
    pool.emplace_back([&] {
      tjhandle dec = tjInitDecompress(), enc = tjInitCompress();
      for (int i = next++; i < names.size(); i = next++) {
        QFile f(in + "/" + names[i]);
        const QImage img = f.open(QIODevice::ReadOnly) ? DecodeCovering(dec, f.readAll(), copy) : QImage();
        const QImage scaled = img.scaled(copy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (img.isNull() || !Encode(enc, scaled, quality, out + "/" + names[i])) ++failed;
      }
      tjDestroy(dec);
      tjDestroy(enc);
    });
  for (std::thread& th : pool) th.join();
  std::printf("floor %.3f pictures %lld\n", t.nsecsElapsed() / 1e9, static_cast<long long>(names.size()));
  std::fflush(stdout);
  return failed ? 1 : 0;
}
