// The thumbnail list on a folder of camera pictures: the first visit (every picture
// decoded, no cache file) and the second visit (from the folder's cache file). Each
// thumbnail's information is read as the picture browser does (header and file
// data), since the list is shown only once that is done.
//
//   bench_thumbs --folder=<picture folder> [benchmark flags]
// bench/run_thumbs makes the folder and compares with vipsthumbnail.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "picture/cls_resolution.h"
#include "platform/imaging/thumb_list.h"

namespace {

QString g_folder;

int ShowFolder() {
  imaging::ThumbList list;
  int described = 0;
  QObject::connect(
      &list, &imaging::ThumbList::ThumbInfo, [&](const QString& folder, const QString& file, int, int) {
        const QString path = folder + "/" + file;
        oResolution().ReadImageInfo(path);
        const QFileInfo info(path);
        described += oResolution().Width() > 0 && info.size() > 0 && info.lastModified().isValid();
      });
  list.SetFolder(g_folder);
  list.SetCacheFile(g_folder + "/thumbnail.dat");
  list.ReadFolder();
  list.MakeThumbs();
  list.WriteCache();  // leaves the cache file for the next visit (a no-op when unchanged)
  return described;
}

void BM_FirstVisit(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(g_folder + "/thumbnail.dat");
    state.ResumeTiming();
    n = ShowFolder();
  }
  state.counters["pictures"] = n;
}

void BM_SecondVisit(benchmark::State& state) {
  QFile::remove(g_folder + "/thumbnail.dat");
  ShowFolder();
  int n = 0;
  for (auto _ : state) n = ShowFolder();
  state.counters["pictures"] = n;
}

BENCHMARK(BM_FirstVisit)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SecondVisit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--folder=", 9) == 0)
      g_folder = QString::fromLocal8Bit(argv[i] + 9);
    else
      args.push_back(argv[i]);
  }
  if (g_folder.isEmpty() || !QFileInfo(g_folder).isDir()) {
    std::fprintf(stderr, "usage: %s --folder=<picture folder> [benchmark flags]\n", argv[0]);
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
