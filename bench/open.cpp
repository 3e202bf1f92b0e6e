// Opening a 100-page A4 album of 1,600 pictures of 3 megapixels: the first open (no
// miniature cache in the folder), the open again (the cache written by the first), and
// the decode limit: the same files decoded at the miniatures' size (1/8 DCT scale) on
// eight threads. Best of three each; prints
//   open 100 pages: first <s> s, again <s> s, decode limit <s> s

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "album/album_file.h"
#include "bench_program.h"
#include "overview/miniatures.h"
#include "overview/page_model.h"
#include "platform/imaging/jpeg_codec.h"
#include "shell/album_commands.h"

namespace {

// BENCH_PAGES may ask for another number of pages.
const int kPages =
    qEnvironmentVariableIsSet("BENCH_PAGES") ? qEnvironmentVariableIntValue("BENCH_PAGES") : 100;
QString g_dir, g_path;
QStringList g_files;
double g_first = 1e9, g_again = 1e9, g_limit = 1e9;
double g_firstCpu = 1e9;  // processor seconds of the fastest first open, all threads

// Processor seconds this process has used so far, all threads, user and system.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void MakeAlbum(const QString& albums) {
  g_dir = albums + "Big/";
  g_path = WriteGridAlbum(g_dir, "Big", "50A4", kPages, 1350, 1400, CameraPicture(), &g_files);
}

double Open() {
  QElapsedTimer t;
  t.start();
  const bool ok = shell::OpenAlbumFile(g_path);
  const double s = t.nsecsElapsed() / 1e9;
  return ok && overview::Model().PageCount() == kPages ? s : 1e9;
}

void BM_FirstOpen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(g_dir + overview::kMiniatureCacheName);
    QFile::remove(g_dir + overview::kReducedCacheName);
    state.ResumeTiming();
    const double cpu = CpuSeconds();
    g_first = std::min(g_first, Open());
    g_firstCpu = std::min(g_firstCpu, CpuSeconds() - cpu);
  }
}
BENCHMARK(BM_FirstOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenAgain(benchmark::State& state) {
  for (auto _ : state) g_again = std::min(g_again, Open());
}
BENCHMARK(BM_OpenAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each file read and decoded at the miniature's size (120 x 90 pixels: 1/8 scale).
void BM_DecodeLimit(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    std::atomic<int> next{0};
    auto work = [&] {
      for (int i = next++; i < g_files.size(); i = next++)
        benchmark::DoNotOptimize(imaging::LoadPicture(g_files[i], QSize(120, 90)).width());
    };
    std::vector<std::thread> pool;
    for (int k = 0; k < 8; ++k) pool.emplace_back(work);
    for (auto& th : pool) th.join();
    g_limit = std::min(g_limit, t.nsecsElapsed() / 1e9);
  }
}
BENCHMARK(BM_DecodeLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  const int rc = RunProgramBenchmarks(argc, argv, MakeAlbum, false);
  std::printf("first open: %.1f CPU-s\n", g_firstCpu);
  std::printf("open %d pages: first %.3f s, again %.3f s, decode limit %.3f s\n", kPages, g_first, g_again,
              g_limit);
  return rc;
}
