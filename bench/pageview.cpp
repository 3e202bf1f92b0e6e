// The page view of an A4 page whose 16 picture boxes are all filled with 3-megapixel
// pictures: showing it large (and back), each zoom step, and the memory at zoom 4.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "bench_program.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/prompts.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "wiring.h"

namespace {

QString g_path;

void MakeAlbum(const QString& albums) {
  g_path = WriteGridAlbum(albums + "Page/", "Page", "20A4", 10, 1300, 1350, CameraPicture());
}

// Resident memory in MB, read from the VmRSS line of /proc/self/status, which is given in kB:
// "VmRSS:   204800 kB" gives stod(" 204800 kB") = 204800, / 1024 = 200. Returns 0 when no such
// line is found.
double ResidentMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The album is opened once for both benchmarks; a failed open leaves the flag false, so the next
// call tries again.
bool OpenOnce() {
  static bool open = false;
  if (!open) open = shell::OpenAlbumFile(g_path);
  return open;
}

void BM_ShowPageLarge(benchmark::State& state) {
  if (!OpenOnce()) return state.SkipWithError("the album did not open");
  album::SetCurPage(1);
  for (auto _ : state) {
    pageview::SetTab2(1);
    // Only the switch to the large view is timed; the switch back runs with the clock paused.
    state.PauseTiming();
    pageview::SetTab1(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowPageLarge)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_ZoomStep(benchmark::State& state) {
  if (!OpenOnce()) return state.SkipWithError("the album did not open");
  // The large view is entered once, before the loop, so each iteration times only the zoom steps.
  pageview::SetTab2(1);
  double peak = 0;
  for (auto _ : state) {
    pageview::Zoom(2);  // 1 -> 2
    pageview::Zoom(2);  // 2 -> 4
    // Sampled only at zoom 4, keeping the highest value over all iterations.
    peak = std::max(peak, ResidentMB());
    pageview::Zoom(0.5f);
    pageview::Zoom(0.5f);
  }
  state.counters["rss_MB_at_zoom4"] = peak;
  pageview::SetTab1(1);
}
// Four zoom steps per iteration: 1 -> 2 -> 4 -> 2 -> 1.
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return RunProgramBenchmarks(argc, argv, MakeAlbum, true);
}
