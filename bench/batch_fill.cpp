// The batch fill: 100 empty picture boxes of an A4 album (25 pages of four boxes) filled
// from a folder of 100 pictures of 12 megapixels (4000 x 3000), as F6 does it, until the
// album is saved. Reports the seconds per box.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include "album/album_file.h"
#include "album/page_plan.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "bench_program.h"
#include "picture/batch_fill.h"
#include "platform/imaging/jpeg_codec.h"

namespace {

// 25 pages of 4 boxes make 100 boxes, and MakeData writes one picture for each.
constexpr int kPages = 25, kBoxesPerPage = 4;
QString g_album, g_pictures;
// Holds the picture names in the order they were written (IMG_0001.JPG, IMG_0002.JPG, ...), which
// is the list FillEmptyBoxes is given.
QStringList g_names;

// A 4000 x 3000 picture with detail, so that it decodes like a camera's.
QByteArray TwelveMegapixels(int seed) {
  QImage img(4000, 3000, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      row[x] = qRgb((x * 7 + y * 3 + seed) & 255, (x ^ y) & 255, ((x * y) >> 6) & 255);
  }
  return imaging::EncodeJpeg(img, 90);
}

void MakeData(const QString& albums) {
  const QString dir = albums + "Fill/";
  QDir().mkpath(dir);
  QString xml =
      "<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" BORDERCOLOR=\"\" BORDERWIDTH=\"0.0\" PAGETYPE=\"50A4\" "
      "ORDER=\"\" VERSION=\"2.9a\" COVER=\"P\">";
  for (int p = 1; p <= kPages; ++p) {
    xml += QString("<PAGE NR=\"%1\">").arg(p);
    for (int k = 0; k < kBoxesPerPage; ++k)
      xml += QString(
                 "<PICTURE LEFT=\"%1\" TOP=\"%2\" WIDTH=\"3600\" HEIGHT=\"2700\" FILE=\"\" SOURCE=\"\" "
                 "BORDERWIDTH=\"0.0\" BORDERCOLOR=\"\"/>")
                 .arg(100 + (k % 2) * 3800)
                 .arg(100 + (k / 2) * 2800);
    xml += "</PAGE>";
  }
  xml += "</ALBUM>";
  g_album = dir + "Fill.aml";
  QFile f(g_album);
  if (f.open(QIODevice::WriteOnly)) f.write(xml.toUtf8());
  g_pictures = albums + "pictures";
  QDir().mkpath(g_pictures);
  // Four different pictures, each stored 25 times.
  QByteArray jpeg[4];
  // Encoding four pictures with seeds 0, 40, 80 and 120 saves encoding 100 of them.
  for (int s = 0; s < 4; ++s) jpeg[s] = TwelveMegapixels(40 * s);
  for (int i = 1; i <= kPages * kBoxesPerPage; ++i) {
    const QString name = QString("IMG_%1.JPG").arg(i, 4, 10, QChar('0'));
    QFile pic(g_pictures + "/" + name);
    // i % 4 picks the picture, so IMG_0004 gets jpeg[0] and IMG_0001 gets jpeg[1].
    if (pic.open(QIODevice::WriteOnly)) pic.write(jpeg[i % 4]);
    g_names << name;
  }
}

void BM_FillEmptyBoxes(benchmark::State& state) {
  Up().RunSettings().ThumbSort = Texts().modGlobal_sFileName;
  double perBox = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The load is untimed; with Iterations(1) it runs once, on the album with every box empty.
    if (!album::LoadAlbum(g_album)) state.SkipWithError("the album did not open");
    state.ResumeTiming();
    QElapsedTimer t;
    t.start();
    picture::FillEmptyBoxes(g_pictures, g_names, "bench");
    // This divides the milliseconds by the number of pictures rather than by the boxes filled:
    // 25,000 ms for 100 pictures gives 0.25 s per box.
    perBox = t.elapsed() / 1000.0 / g_names.size();
  }
  int filled = 0;
  // The boxes filled are counted as the plan's entries that are not empty.
  for (const QString& e : album::Plan().PicFiles) filled += !e.isEmpty();
  state.counters["boxes_filled"] = filled;
  state.counters["s_per_box"] = perBox;
}
BENCHMARK(BM_FillEmptyBoxes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return RunProgramBenchmarks(argc, argv, MakeData, true);
}
