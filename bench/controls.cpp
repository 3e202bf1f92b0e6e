// Loading, moving and unloading 10,000 elements of a control array, light-weight
// (no native window) and windowed, and moving one element among 2,000 shown ones.
// A page overview holds thousands of elements; the overview builder fills its page
// sheet while the sheet is hidden, as done here; one case builds pages on a shown sheet
// under the pointer. Painting is not timed.

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWindow>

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

// An overview sheet of 100 shown pages built and moved while the sheet is shown and the
// pointer rests on it: every show and move of a windowed element makes Qt look for the
// widget under the pointer.
void BM_PagesUnderThePointer(benchmark::State& state) {
  vb::ContainerWidget window;
  window.resize(900, 700);
  window.show();
  vb::Frame sheet("picSlidePage", &window);
  sheet.Move(0, 0, 880 * 15, 680 * 15);
  const QPoint at(400, 300);
  QCursor::setPos(window.mapToGlobal(at));
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(window.mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::processEvents();
  QEnterEvent enter{QPointF(at), QPointF(at), QPointF(window.mapToGlobal(at))};
  QCoreApplication::sendEvent(window.windowHandle(), &enter);
  QCoreApplication::sendEvent(window.windowHandle(), &move);
  if (!sheet.underMouse()) state.SkipWithError("the pointer is not over the sheet");
  vb::ControlArray<vb::Frame> frmPage("frmPage", &sheet);
  vb::ControlArray<vb::PictureBox> frmPicPage("frmPicPage", &frmPage[0]);
  vb::ControlArray<vb::Shape> shpHole("shpHole", &frmPage[0]);
  constexpr int kPages = 100, kBoxes = 24, kHoles = 36;
  for (auto _ : state) {
    for (int p = 1; p <= kPages; ++p) {
      vb::Frame& page = frmPage.Load(p);
      page.Move((p % 10) * 1320.0, (p / 10) * 1000.0, 1300, 980);
      page.Visible(true);
      for (int b = 0; b < kBoxes; ++b) {
        vb::PictureBox& box = frmPicPage.Load(p * kBoxes + b);
        box.Container(&page);
        box.Move((b % 6) * 210.0, (b / 6) * 240.0, 195, 225);
        box.Visible(true);
      }
      for (int h = 0; h < kHoles; ++h) {
        vb::Shape& hole = shpHole.Load(p * kHoles + h);
        hole.Container(&page);
        hole.Move(15, h * 27.0, 15, 15);
        hole.Visible(true);
      }
    }
    for (vb::PictureBox& box : frmPicPage)
      if (box.Index() > 0) box.Move(box.Left() + 15, box.Top());
    for (int p = kPages; p >= 1; --p) {
      for (int h = kHoles - 1; h >= 0; --h) shpHole.Unload(p * kHoles + h);
      for (int b = kBoxes - 1; b >= 0; --b) frmPicPage.Unload(p * kBoxes + b);
      frmPage.Unload(p);
    }
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPages * (1 + kBoxes + kHoles));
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
BENCHMARK(BM_PagesUnderThePointer)->Unit(benchmark::kMillisecond);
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
