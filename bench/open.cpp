// Opening a 100-page A4 album of 1,600 pictures of 3 megapixels: the first open, cold
// (the album closed before it, so no copy of a picture is held in memory, and no cache
// file on the disk), the open again (the cache written by the first), and the decode
// limit: the same files decoded at the miniatures' size (1/8 DCT scale) on eight threads.
// The median of three each; prints
//   open 100 pages: first <s> s, again <s> s, decode limit <s> s
//   first open peak: <MiB> MiB, without reduced copies <MiB> MiB
// (the peak resident memory of a cold first open, and of one that keeps no reduced copy:
// the anchor of the copies' cost).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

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
#include "platform/imaging/reduced_copies.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"

namespace {

// BENCH_PAGES may ask for another number of pages.
const int kPages =
    qEnvironmentVariableIsSet("BENCH_PAGES") ? qEnvironmentVariableIntValue("BENCH_PAGES") : 100;
QString g_dir, g_path;
QStringList g_files;
std::vector<double> g_first, g_again, g_limit, g_firstCpu;  // processor seconds, all threads
std::vector<double> g_peak, g_peakWithout;                  // MiB

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The peak resident memory starts again from what is resident now.
void ResetPeak() {
  QFile f("/proc/self/clear_refs");
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}
// The peak resident memory since the last ResetPeak, MiB.
double PeakMiB() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QRegularExpressionMatch m =
      QRegularExpression(R"(VmHWM:\s*(\d+) kB)").match(QString::fromLatin1(f.readAll()));
  return m.hasMatch() ? m.captured(1).toDouble() / 1024 : 0;
}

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

// The album closed (nothing of its pictures held) and its cache files removed, once
// the write of the reduced copies under way (off the window's thread) ended.
void Cold() {
  shell::MainWindow().CloseOpenAlbum();
  imaging::Reduced().WaitSaved();
  QFile::remove(overview::FolderCacheFile(g_dir, overview::kMiniatureCacheName));
  QFile::remove(overview::FolderCacheFile(g_dir, overview::kReducedCacheName));
}

void BM_FirstOpen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Cold();
    ResetPeak();
    state.ResumeTiming();
    const double cpu = CpuSeconds();
    g_first.push_back(Open());
    g_firstCpu.push_back(CpuSeconds() - cpu);
    g_peak.push_back(PeakMiB());
  }
}
BENCHMARK(BM_FirstOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

// The anchor of the memory: the same cold first open keeping no reduced copy.
void BM_FirstOpenWithoutCopies(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Cold();
    imaging::Reduced().KeepNone(true);
    ResetPeak();
    state.ResumeTiming();
    Open();
    g_peakWithout.push_back(PeakMiB());
    imaging::Reduced().KeepNone(false);
  }
}
BENCHMARK(BM_FirstOpenWithoutCopies)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenAgain(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    shell::MainWindow().CloseOpenAlbum();  // as the user opens it another day
    state.ResumeTiming();
    g_again.push_back(Open());
  }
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
    g_limit.push_back(t.nsecsElapsed() / 1e9);
  }
}
BENCHMARK(BM_DecodeLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  const int rc = RunProgramBenchmarks(argc, argv, MakeAlbum, false);
  std::printf("first open: %.1f CPU-s\n", Median(g_firstCpu));
  std::printf("first open peak: %.0f MiB, without reduced copies %.0f MiB\n", Median(g_peak),
              Median(g_peakWithout));
  std::printf("open %d pages: first %.3f s, again %.3f s, decode limit %.3f s\n", kPages, Median(g_first),
              Median(g_again), Median(g_limit));
  return rc;
}
