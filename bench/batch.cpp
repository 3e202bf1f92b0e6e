// The batch fill of 100 empty A4 boxes (25 pages of four) from a folder of pictures
// made beforehand (bench/run_batch: 100 camera pictures of 12 megapixels), as F6 does
// it, until the album is saved. Prints one line for the script:
//   batch <seconds> peak <MiB> kept <MiB> copy <width>x<height>
// peak is the process's highest resident memory, kept what the fill left resident
// (after the allocator returned what was freed), copy the pixel size of a stored copy.
//   bench_batch <picture folder>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "bench_program.h"
#include "picture/batch_fill.h"
#include "platform/imaging/jpeg_codec.h"
#include "shell/album_commands.h"

namespace {

// BENCH_BOXES may ask for another number of boxes (four a page).
constexpr int kBoxesPerPage = 4;
const int kPages =
    (qEnvironmentVariableIsSet("BENCH_BOXES") ? qEnvironmentVariableIntValue("BENCH_BOXES") : 100) /
    kBoxesPerPage;
QString g_album, g_pictures;
QStringList g_names;
double g_seconds = 0, g_peakMiB = 0, g_keptMiB = 0;
QSize g_copy;

// A value of /proc/self/status in MiB ("VmRSS", "VmHWM").
double StatusMiB(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string k = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.rfind(k, 0) == 0) return std::stod(line.substr(k.size())) / 1024.0;
  return 0;
}

void MakeAlbum(const QString& albums) {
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
}

void BM_BatchFill(benchmark::State& state) {
  settings::Run().ThumbSort = Texts().modGlobal_sFileName;
  for (auto _ : state) {
    state.PauseTiming();
    if (!shell::OpenAlbumFile(g_album)) state.SkipWithError("the album did not open");
    malloc_trim(0);
    const double before = StatusMiB("VmRSS");
    state.ResumeTiming();
    QElapsedTimer t;
    t.start();
    picture::FillEmptyBoxes(g_pictures, g_names, "bench");
    g_seconds = t.nsecsElapsed() / 1e9;
    malloc_trim(0);
    g_keptMiB = StatusMiB("VmRSS") - before;
  }
  int filled = 0;
  QString copy;
  for (const QString& e : album::Plan().PicFiles)
    if (!e.isEmpty()) {
      ++filled;
      if (copy.isEmpty()) copy = e.section('|', 0, 0);
    }
  QFile f(QFileInfo(g_album).absolutePath() + "/" + copy);
  if (f.open(QIODevice::ReadOnly)) g_copy = imaging::JpegSize(f.readAll());
  state.counters["boxes_filled"] = filled;
  if (filled != kPages * kBoxesPerPage) state.SkipWithError("not every box was filled");
}
BENCHMARK(BM_BatchFill)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_batch <picture folder>\n");
    return 2;
  }
  g_pictures = QString::fromLocal8Bit(argv[1]);
  g_names = QDir(g_pictures).entryList({"*.JPG", "*.jpg"}, QDir::Files, QDir::Name);
  char* args[] = {argv[0]};
  int n = 1;
  const int rc = RunProgramBenchmarks(n, args, MakeAlbum, true);
  g_peakMiB = StatusMiB("VmHWM");
  std::printf("batch %.3f peak %.0f kept %.1f copy %dx%d\n", g_seconds, g_peakMiB, g_keptMiB, g_copy.width(),
              g_copy.height());
  return rc;
}
