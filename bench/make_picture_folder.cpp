// Makes a folder of camera-sized JPEG pictures for the thumbnail benchmark:
//   make_picture_folder <folder> [count=200] [width=4000] [height=3000] [quality=92]
// Each picture has its own smooth scene with fine grain (so that its JPEG size is
// that of a camera picture, a few megabytes) and a camera's Exif block; every fifth
// picture is one taken upright, stored on its side with orientation 6.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/imaging/jpeg_codec.h"

namespace {

QByteArray ExifBlock(int orientation) {
  QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);
  auto put16 = [&](int v) { tiff += char(v >> 8), tiff += char(v & 255); };
  auto put32 = [&](int v) { put16(v >> 16), put16(v & 0xFFFF); };
  put16(2);
  put16(0x010F), put16(2), put32(4), tiff += QByteArray("Cam\0", 4);
  put16(0x0112), put16(3), put32(1), put16(orientation), put16(0);
  put32(0);
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  const int len = int(body.size()) + 2;
  QByteArray seg;
  seg += char(0xFF), seg += char(0xE1), seg += char(len >> 8), seg += char(len & 255);
  return seg + body;
}

QImage Scene(int n, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  uint32_t seed = 2166136261u ^ uint32_t(n * 7919);
  const double fx = 0.002 + 0.0003 * (n % 7), fy = 0.003 + 0.0002 * (n % 5);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = int(seed >> 28) - 8;
      const double s = std::sin(x * fx + n) * std::cos(y * fy - n);
      const int r = std::clamp(int(128 + 90 * s + x * 40 / w) + grain, 0, 255);
      const int g = std::clamp(int(110 + 70 * std::sin(y * fx * 1.7 + n)) + grain, 0, 255);
      const int b = std::clamp(int(140 - 60 * s + y * 30 / h) + grain, 0, 255);
      line[x] = qRgb(r, g, b);
    }
  }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [count] [width] [height]\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int count = argc > 2 ? std::atoi(argv[2]) : 200;
  const int width = argc > 3 ? std::atoi(argv[3]) : 4000;
  const int height = argc > 4 ? std::atoi(argv[4]) : 3000;
  const int quality = argc > 5 ? std::atoi(argv[5]) : 92;
  if (!QDir().mkpath(folder)) return 1;
  std::atomic<int> next{0}, failed{0};
  auto work = [&] {
    for (int n = next++; n < count; n = next++) {
      const bool turned = n % 5 == 4;
      // A camera held upright stores its picture on its side, with orientation 6.
      const QImage img = Scene(n, width, height);
      QByteArray jpeg = imaging::EncodeJpeg(img, quality);
      jpeg.insert(2, ExifBlock(turned ? 6 : 1));
      QFile f(QDir(folder).filePath(QString("IMG_%1.JPG").arg(n + 1, 4, 10, QChar('0'))));
      if (jpeg.size() < 100 || !f.open(QIODevice::WriteOnly) || f.write(jpeg) != jpeg.size()) ++failed;
    }
  };
  std::vector<std::thread> threads;
  const unsigned n = std::max(1u, std::min(3u, std::thread::hardware_concurrency()));
  for (unsigned i = 0; i < n; ++i) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  std::printf("%d pictures of %dx%d in %s\n", count - failed.load(), width, height, argv[1]);
  return failed ? 1 : 0;
}
