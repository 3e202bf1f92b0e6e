// The batch fill of 100 empty A4 boxes (25 pages of four) from a folder of pictures
// made beforehand (bench/run_batch: 100 camera pictures of 12 megapixels), as F6 does
// it, until the album is saved. Prints two lines for the script:
//   batch <seconds> peak <MiB> kept <MiB> copy <width>x<height>
//   thread <ms>
// peak is the process's highest resident memory, kept what the fill left resident
// (after the allocator returned what was freed), copy the pixel size of a stored copy,
// thread the CPU time of the window's thread during the fill. BENCH_OTHER_FILES=n puts
// n small files of other names into the album folder beforehand.
// With a list file named, the copies the fill stored are written to it, one a line in box
// order, for the floor to make the same copies (bench_fit_floor):
//   <picture path> TAB <width>x<height> TAB <EXIF orientation it was turned by> TAB <quality>
//   bench_batch <picture folder> [copies list]

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "bench_program.h"
#include "picture/batch_fill.h"
#include "platform/imaging/exif_orientation.h"
#include "platform/imaging/jpeg_codec.h"
#include "shell/album_commands.h"

namespace {

// BENCH_BOXES may ask for another number of boxes (four a page).
constexpr int kBoxesPerPage = 4;
const int kPages =
    (qEnvironmentVariableIsSet("BENCH_BOXES") ? qEnvironmentVariableIntValue("BENCH_BOXES") : 100) /
    kBoxesPerPage;
QString g_album, g_pictures, g_copies;
QStringList g_names;
double g_seconds = 0, g_peakMiB = 0, g_keptMiB = 0, g_threadMs = 0;
QSize g_copy;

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
  const int others = qEnvironmentVariableIntValue("BENCH_OTHER_FILES");
  for (int k = 1; k <= others; ++k) {
    QFile other(dir + QString("note%1.txt").arg(k, 5, 10, QChar('0')));
    if (other.open(QIODevice::WriteOnly)) other.write("a note of the user's\n");
  }
}

// The CPU time of the calling thread, ms.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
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
    const double cpu = ThreadMs();
    picture::FillEmptyBoxes(g_pictures, g_names, "bench");
    g_threadMs = ThreadMs() - cpu;
    g_seconds = t.nsecsElapsed() / 1e9;
    malloc_trim(0);
    g_keptMiB = StatusMiB("VmRSS") - before;
  }
  // Each box's entry is the copy's name, "|" and the picture it was made from.
  int filled = 0;
  QString list;
  const QString folder = QFileInfo(g_album).absolutePath() + "/";
  for (const QString& e : album::Plan().PicFiles) {
    if (e.isEmpty()) continue;
    QFile copy(folder + e.section('|', 0, 0)), picture(e.section('|', 1));
    const QSize size = copy.open(QIODevice::ReadOnly) ? imaging::JpegSize(copy.readAll()) : QSize();
    if (++filled == 1) g_copy = size;
    const int turn = picture.open(QIODevice::ReadOnly) ? imaging::ExifOrientation(picture.readAll()) : 1;
    list += QString("%1\t%2x%3\t%4\t%5\n")
                .arg(QFileInfo(picture).absoluteFilePath())
                .arg(size.width())
                .arg(size.height())
                .arg(turn)
                .arg(settings::Run().JPEGQuality);
  }
  QFile out(g_copies);
  if (!g_copies.isEmpty() &&
      !(out.open(QIODevice::WriteOnly) && out.write(list.toUtf8()) == list.toUtf8().size()))
    state.SkipWithError("the list of copies could not be written");
  state.counters["boxes_filled"] = filled;
  if (filled != kPages * kBoxesPerPage) state.SkipWithError("not every box was filled");
}
BENCHMARK(BM_BatchFill)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_batch <picture folder> [copies list]\n");
    return 2;
  }
  g_pictures = QString::fromLocal8Bit(argv[1]);
  if (argc > 2) g_copies = QString::fromLocal8Bit(argv[2]);
  g_names = QDir(g_pictures).entryList({"*.JPG", "*.jpg"}, QDir::Files, QDir::Name);
  char* args[] = {argv[0]};
  int n = 1;
  const int rc = RunProgramBenchmarks(n, args, MakeAlbum, true);
  g_peakMiB = StatusMiB("VmHWM");
  std::printf("batch %.3f peak %.0f kept %.1f copy %dx%d\n", g_seconds, g_peakMiB, g_keptMiB, g_copy.width(),
              g_copy.height());
  std::printf("thread %.1f\n", g_threadMs);
  return rc;
}
