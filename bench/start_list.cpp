// The start dialog's album list over 200 albums of 400 pages, each page full (8 picture
// boxes and 2 texts, about 680 KB a file): the list rebuilt from the albums folder,
// every file read whole so that a damaged one is listed as such. With BENCH_HUGE_MB set,
// one more album file of that many MB (sparse, larger than any album) lies among them: it
// is listed as unreadable without being read. Prints
//   start list 200 albums of 400 pages: <s> s (best of the runs)
//
//   bench_start_list          (BENCH_ALBUMS and BENCH_PAGES change the folder)
//   BENCH_ALBUMS=4 BENCH_HUGE_MB=1024 bench_start_list

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "album/album_state.h"
#include "bench_program.h"
#include "wizard/frm_wizard.h"
#include "wizard/wizard.h"

namespace {

int Setting(const char* name, int fallback) {
  return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}
const int kAlbums = Setting("BENCH_ALBUMS", 200);
const int kPages = Setting("BENCH_PAGES", 400);
const qint64 kHugeBytes = qint64(Setting("BENCH_HUGE_MB", 0)) << 20;
double g_best = 1e9;

QByteArray AlbumFile(int pages) {
  QByteArray xml =
      "<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" BORDERCOLOR=\"\" BORDERWIDTH=\"0.0\" PAGETYPE=\"50A4\" "
      "ORDER=\"\" VERSION=\"2.9a\" COVER=\"P\">";
  int n = 0;
  for (int p = 1; p <= pages; ++p) {
    xml += "<PAGE NR=\"" + QByteArray::number(p) + "\" BACKGROUND=\"Sky.jpg\">";
    for (int k = 0; k < 8; ++k) {
      const QByteArray i = QByteArray::number(++n);
      xml += "<PICTURE LEFT=\"" + QByteArray::number(100 + (k % 4) * 1900) + "\" TOP=\"" +
             QByteArray::number(100 + (k / 4) * 2800) + "\" WIDTH=\"1800\" HEIGHT=\"1350\" FILE=\"_" + i +
             ".jpg\" SOURCE=\"/home/user/Pictures/Holiday 2024/IMG_" + i +
             ".jpg\" BORDERWIDTH=\"0.0\" BORDERCOLOR=\"\" DPI=\"300\" JPG=\"90\"/>";
    }
    xml += "<TEXT LEFT=\"800\" TOP=\"5800\" WIDTH=\"6000\" HEIGHT=\"600\">Day " + QByteArray::number(p) +
           " on the beach&lt;RETURN/&gt;with the whole family</TEXT>"
           "<TEXT LEFT=\"800\" TOP=\"6500\" WIDTH=\"6000\" HEIGHT=\"400\" EMPH=\"BOLD\">Summer</TEXT></PAGE>";
  }
  return xml + "</ALBUM>";
}

void MakeAlbums(const QString& albums) {
  album::Album().AlbumsDir = albums;
  const QByteArray file = AlbumFile(kPages);
  for (int a = 1; a <= kAlbums; ++a) {
    const QString name = QString("Album %1").arg(a, 3, 10, QChar('0'));
    QDir().mkpath(albums + name);
    QFile f(albums + name + "/" + name + ".aml");
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size()) std::fprintf(stderr, "cannot write\n");
  }
  if (kHugeBytes > 0) {
    QDir().mkpath(albums + "Huge");
    QFile f(albums + "Huge/Huge.aml");
    if (!f.open(QIODevice::WriteOnly) || f.write(file.left(200)) != 200 || !f.resize(kHugeBytes))
      std::fprintf(stderr, "cannot write the huge file\n");
  }
}

void BM_StartList(benchmark::State& state) {
  wizard::frmWizard& w = wizard::StartDialog();
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    w.RefreshList();
    g_best = std::min(g_best, t.nsecsElapsed() / 1e9);
    // Every album listed, and listed as sound: a refusal would time something else.
    int sound = 0;
    for (int i = 1; i <= w.LV1->ListCount(); ++i) sound += w.LV1->ListItems(i).SubItems(2).isEmpty() ? 1 : 0;
    // The huge file, when there is one, listed as unreadable.
    if (w.LV1->ListCount() != kAlbums + (kHugeBytes > 0) || sound != kAlbums)
      state.SkipWithError("not every album was listed");
  }
}
BENCHMARK(BM_StartList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  const int rc = RunProgramBenchmarks(argc, argv, MakeAlbums, false);
  if (kHugeBytes > 0)
    std::printf("start list %d albums of %d pages and a %lld MB file: %.3f s\n", kAlbums, kPages,
                kHugeBytes >> 20, g_best);
  else
    std::printf("start list %d albums of %d pages: %.3f s\n", kAlbums, kPages, g_best);
  return rc;
}
