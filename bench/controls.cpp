// Loading, moving and unloading 10,000 elements of a control array, light-weight
// (no native window) and windowed, and moving one element among 2,000 shown ones.
// A page overview holds thousands of elements; the overview builder fills its page
// sheet while the sheet is hidden, as done here. Painting is not timed.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/forms/forms.h"

namespace {

constexpr int kElements = 10000;

template <class T>
void LoadMoveUnload(benchmark::State& state) {
  vb::ContainerWidget window;
  window.resize(900, 700);
  window.show();
  vb::Frame sheet("picSlidePage", &window);
  sheet.Move(0, 0, 800 * 15, 600 * 15);
  vb::ControlArray<T> arr("arr", &sheet);
  for (auto _ : state) {
    sheet.Visible(false);
    for (int i = 1; i <= kElements; ++i) {
      T& e = arr.Load(i);
      e.Move((i % 100) * 120.0, (i / 100) * 90.0, 105, 75);
      e.Visible(true);
    }
    for (int i = 1; i <= kElements; ++i) arr[i].Move(arr[i].Left() + 15, arr[i].Top() + 15);
    sheet.Visible(true);
    for (int i = kElements; i >= 1; --i) arr.Unload(i);
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}

// One element moved on a full, shown sheet.
template <class T>
void MoveOneAmongMany(benchmark::State& state) {
  vb::ContainerWidget window;
  window.resize(900, 700);
  window.show();
  vb::ControlArray<T> arr("arr", &window);
  for (int i = 1; i <= 2000; ++i) {
    arr.Load(i).Move((i % 50) * 240.0, (i / 50) * 180.0, 210, 150);
    arr[i].Visible(true);
  }
  QCoreApplication::processEvents();
  int k = 0;
  for (auto _ : state) {
    T& e = arr[1 + (k++ % 2000)];
    e.Move(e.Left() + 15, e.Top());
  }
}

void BM_LoadMoveUnload_Shape(benchmark::State& s) {
  LoadMoveUnload<vb::Shape>(s);
}
void BM_LoadMoveUnload_Image(benchmark::State& s) {
  LoadMoveUnload<vb::Image>(s);
}
void BM_LoadMoveUnload_Frame(benchmark::State& s) {
  LoadMoveUnload<vb::Frame>(s);
}
void BM_LoadMoveUnload_PictureBox(benchmark::State& s) {
  LoadMoveUnload<vb::PictureBox>(s);
}
void BM_MoveOne_Shape(benchmark::State& s) {
  MoveOneAmongMany<vb::Shape>(s);
}
void BM_MoveOne_Frame(benchmark::State& s) {
  MoveOneAmongMany<vb::Frame>(s);
}

BENCHMARK(BM_LoadMoveUnload_Shape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMoveUnload_Image)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMoveUnload_Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMoveUnload_PictureBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveOne_Shape)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveOne_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
