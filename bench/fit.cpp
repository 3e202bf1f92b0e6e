// One fit of a picture file as the picture editor does it when it places a picture:
// the file decoded at the size the box needs, reduced to exactly that size and stored
// as JPEG. Timed as a whole process against vips by bench/run_fit.
//   fit <in.jpg> <out.jpg> [width=3555] [height=2370] [quality=90]

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "platform/imaging/image_ops.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <in.jpg> <out.jpg> [width] [height] [quality]\n", argv[0]);
    return 2;
  }
  const int w = argc > 3 ? std::atoi(argv[3]) : 3555;
  const int h = argc > 4 ? std::atoi(argv[4]) : 2370;
  const int q = argc > 5 ? std::atoi(argv[5]) : 90;
  QImage img;
  QByteArray jpeg;
  if (!imaging::LoadImageFileAt(QString::fromLocal8Bit(argv[1]), QSize(w, h), img, {}, &jpeg, q)) return 1;
  const QString out = QString::fromLocal8Bit(argv[2]);
  return (jpeg.isEmpty() ? imaging::SaveAsJpeg(img, out, q) : imaging::SaveJpegData(jpeg, out)) ? 0 : 1;
}
