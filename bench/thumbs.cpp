// The thumbnail list on a folder of camera pictures: the first visit (every picture
// decoded, no cache file) and the second visit (from the folder's cache file). Each
// thumbnail's information is read as the picture browser does (header and file
// data), since the list is shown only once that is done.
// BM_DecodeLimit: the pure decode of the same files at the scale a thumbnail needs,
// on as many threads as there are cores: the floor for the first visit.
// With --many, the same on a large folder (thousands of small pictures), and the list
// shown and scrolled through from top to bottom, painting each step as the wheel
// does; peak_MB is the process's peak resident memory so far.
//
//   bench_thumbs --folder=<picture folder> [--many=<large folder>] [benchmark flags]
// bench/run_thumbs makes the folders and compares with vipsthumbnail.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/imaging/cls_resolution.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/thumb_list.h"

namespace {

QString g_folder, g_many;

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

void Load(imaging::ThumbList& list, const QString& folder, int* described) {
  QObject::connect(
      &list, &imaging::ThumbList::ThumbInfo, [&](const QString& folder, const QString& file, int, int) {
        const QString path = folder + "/" + file;
        imaging::oResolution().ReadImageInfo(path);
        const QFileInfo info(path);
        *described += imaging::oResolution().Width() > 0 && info.size() > 0 && info.lastModified().isValid();
      });
  list.SetFolder(folder);
  list.SetCacheFile(folder + "/thumbnail.dat");
  list.ReadFolder();
  list.MakeThumbs();
  list.WriteCache();  // leaves the cache file for the next visit (a no-op when unchanged)
}

int ShowFolder(const QString& folder) {
  imaging::ThumbList list;
  int described = 0;
  Load(list, folder, &described);
  return described;
}

void FirstVisit(benchmark::State& state, const QString& folder) {
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(folder + "/thumbnail.dat");
    state.ResumeTiming();
    n = ShowFolder(folder);
  }
  state.counters["pictures"] = n;
  state.counters["peak_MB"] = PeakMegabytes();
}

void SecondVisit(benchmark::State& state, const QString& folder) {
  QFile::remove(folder + "/thumbnail.dat");
  ShowFolder(folder);
  int n = 0;
  for (auto _ : state) n = ShowFolder(folder);
  state.counters["pictures"] = n;
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_FirstVisit(benchmark::State& state) {
  FirstVisit(state, g_folder);
}
void BM_SecondVisit(benchmark::State& state) {
  SecondVisit(state, g_folder);
}
void BM_DecodeLimit(benchmark::State& state) {
  const QStringList files = QDir(g_folder).entryList({"*.JPG", "*.jpg"}, QDir::Files);
  std::atomic<int> decoded{0};
  for (auto _ : state) {
    std::atomic<int> next{0};
    decoded = 0;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
      threads.emplace_back([&] {
        for (int i; (i = next++) < files.size();) {
          QFile f(g_folder + "/" + files[i]);
          if (!f.open(QIODevice::ReadOnly)) continue;
          decoded +=
              !imaging::DecodeJpeg(f.readAll(), QSize(imaging::kThumbBox, imaging::kThumbBox)).isNull();
        }
      });
    for (std::thread& t : threads) t.join();
  }
  state.counters["pictures"] = decoded.load();
}
void BM_ManyFirstVisit(benchmark::State& state) {
  if (g_many.isEmpty()) return state.SkipWithError("no --many folder");
  FirstVisit(state, g_many);
}
void BM_ManySecondVisit(benchmark::State& state) {
  if (g_many.isEmpty()) return state.SkipWithError("no --many folder");
  SecondVisit(state, g_many);
}

// The list at the picture browser's size, loaded from the cache file, scrolled from
// the top to the bottom three wheel lines at a time; each step is painted at once.
// s_per_step is the mean time of a step, worst_step_ms the longest.
void BM_ManyScroll(benchmark::State& state) {
  if (g_many.isEmpty()) return state.SkipWithError("no --many folder");
  imaging::ThumbList list;
  list.resize(800, 600);
  list.show();
  QCoreApplication::processEvents();  // the window is exposed, so that a repaint paints
  int described = 0;
  Load(list, g_many, &described);
  QScrollBar* sb = list.verticalScrollBar();
  const int step = 3 * sb->singleStep();
  int64_t frames = 0;
  qint64 worstNs = 0;
  QElapsedTimer timer;
  for (auto _ : state) {
    for (int y = 0;; y += step) {
      timer.start();
      list.SetScrollPixels(y);
      list.viewport()->repaint();
      worstNs = std::max(worstNs, timer.nsecsElapsed());
      ++frames;
      if (y >= sb->maximum()) break;
    }
  }
  state.counters["pictures"] = list.Count();
  state.counters["s_per_step"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["worst_step_ms"] = worstNs / 1e6;
  state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_FirstVisit)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SecondVisit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeLimit)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ManyFirstVisit)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ManySecondVisit)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ManyScroll)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--folder=", 9) == 0)
      g_folder = QString::fromLocal8Bit(argv[i] + 9);
    else if (std::strncmp(argv[i], "--many=", 7) == 0)
      g_many = QDir(QString::fromLocal8Bit(argv[i] + 7)).absolutePath();
    else
      args.push_back(argv[i]);
  }
  if (g_folder.isEmpty() || !QFileInfo(g_folder).isDir()) {
    std::fprintf(stderr, "usage: %s --folder=<picture folder> [--many=<large folder>] [benchmark flags]\n",
                 argv[0]);
    return 2;
  }
  g_folder = QDir(g_folder).absolutePath();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qargc = 1;
  QApplication app(qargc, argv);
  int bargc = int(args.size());
  benchmark::Initialize(&bargc, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
