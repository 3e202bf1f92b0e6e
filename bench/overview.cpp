// Opening a 100-page A4 album whose 16 picture boxes per page are all filled (1,600
// album pictures of 3 megapixels each) until its overview stands.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "album/album_file.h"
#include "album/album_state.h"
#include "app/text_table.h"
#include "bench_program.h"
#include "overview/overview.h"
#include "overview/page_model.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "shell/frm_brenvix.h"
#include "wiring.h"

namespace {

// The album's file, set by MakeAlbum and opened again in each timed iteration.
QString g_path;

// Writes 1,600 copies of one camera JPEG into `albums`/Big/, named by a running count (0001.jpg to
// 1600.jpg), and an album file listing them as 100 pages of 16 PICTURE elements.
void MakeAlbum(const QString& albums) {
  const QString name = "Big";
  const QString dir = albums + name + "/";
  QDir().mkpath(dir);
  const QByteArray jpeg = CameraPicture();
  QString xml =
      "<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" BORDERCOLOR=\"\" BORDERWIDTH=\"0.0\" PAGETYPE=\"50A4\" "
      "ORDER=\"\" VERSION=\"2.9a\" COVER=\"P\">";
  int n = 0;
  for (int p = 1; p <= 100; ++p) {
    xml += QString("<PAGE NR=\"%1\">").arg(p);
    for (int k = 0; k < 16; ++k) {
      // The count runs on across pages, so page 2's first box gets n = 17, "0017.jpg".
      const QString file = QString("%1.jpg").arg(++n, 4, 10, QChar('0'));
      QFile f(dir + file);
      if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
      // Box k sits in a 4 x 4 grid: column k % 4, row k / 4. For k = 5: LEFT 100 + 1900 = 2000,
      // TOP 100 + 1400 = 1500. Boxes are 1800 x 1350.
      xml += QString(
                 "<PICTURE LEFT=\"%1\" TOP=\"%2\" WIDTH=\"1800\" HEIGHT=\"1350\" FILE=\"%3\" "
                 "SOURCE=\"/home/user/Pictures/IMG_%4.jpg\" BORDERWIDTH=\"0.0\" BORDERCOLOR=\"\"/>")
                 .arg(100 + (k % 4) * 1900)
                 .arg(100 + (k / 4) * 1400)
                 .arg(file)
                 .arg(n);
    }
    xml += "</PAGE>";
  }
  xml += "</ALBUM>";
  g_path = dir + name + ".aml";
  QFile f(g_path);
  if (f.open(QIODevice::WriteOnly)) f.write(xml.toUtf8());
}

void BM_OpenAlbumOverview(benchmark::State& state) {
  for (auto _ : state) {
    // Every iteration loads the whole album, overview included, so each of the three timings is a
    // full open.
    if (!album::LoadAlbum(g_path)) state.SkipWithError("the album did not open");
    benchmark::DoNotOptimize(overview::Model().PageCount());
  }
  // Reports the page count of the last load, 100 when it opened whole.
  state.counters["pages"] = overview::Model().PageCount();
}
BENCHMARK(BM_OpenAlbumOverview)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return RunProgramBenchmarks(argc, argv, MakeAlbum, false);
}
