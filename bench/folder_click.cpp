// A folder click in the picture browser of the shown main window (1200 x 800), on a
// folder of camera pictures whose thumbnails the folder's cache file already keeps: the
// folder is visited once (without a cache file: its thumbnails made, and its cache file
// written as the next click leaves it), then clicked in the folder tree five times, each
// time from a small folder beside it; each click is timed with the painting it causes. The anchor: the
// same kept thumbnails read from the cache file and decoded on every core, no window
// (the median of five rounds). Prints
//   folder click through the browser, <n> pictures with their thumbnails kept: <A> ms, the kept
//   thumbnails' decode alone <D> ms
// and its goal: A <= 3 D.
//   bench_folder_click <picture folder>
// The small folder, "<picture folder>-beside" with a few pictures, is made when missing.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTest>
#include <QWindow>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench_program.h"
#include "platform/imaging/folder_tree.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/thumb_cache.h"
#include "platform/imaging/thumb_list.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"

namespace {

// The kept thumbnails of `folder` read from its cache file and decoded at the list's
// size on every core: the milliseconds, and how many decoded.
double DecodeKept(const QString& folder, int* decoded) {
  QElapsedTimer t;
  t.start();
  imaging::ThumbCache cache;
  cache.Read(folder + "/thumbnail.dat", imaging::kThumbBox);
  const QStringList names = cache.Names();
  std::atomic<int> next{0}, done{0};
  std::vector<std::thread> threads;
  for (unsigned c = 0; c < std::max(1u, std::thread::hardware_concurrency()); ++c)
    threads.emplace_back([&] {
      for (int i; (i = next++) < names.size();) {
        const QString& name = names[i];
        const QByteArray jpeg = cache.Find(name, imaging::StampOf(folder + "/" + name));
        done += !imaging::DecodeJpeg(jpeg, QSize(imaging::kThumbBox, imaging::kThumbBox)).isNull();
      }
    });
  for (std::thread& th : threads) th.join();
  *decoded = done;
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_folder_click <picture folder>\n");
    return 2;
  }
  OffscreenProgram program(argc, argv);
  const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const QString beside = folder + "-beside";
  const QStringList pictures = QDir(folder).entryList({"*.JPG", "*.jpg"}, QDir::Files);
  if (pictures.isEmpty()) {
    std::fprintf(stderr, "no pictures in %s\n", qPrintable(folder));
    return 1;
  }
  if (!QDir(beside).exists()) {
    QDir().mkpath(beside);
    const QByteArray small = PhotoPicture(1, QSize(640, 480));
    for (int i = 1; i <= 3; ++i) {
      QFile f(beside + QString("/beside%1.jpg").arg(i));
      if (!f.open(QIODevice::WriteOnly) || f.write(small) != small.size()) return 1;
    }
  }

  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1200, 800);
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return 1;
  auto* tree = qobject_cast<imaging::FolderTree*>(w.FT1);
  auto* list = dynamic_cast<shell::ThumbListControl*>(w.IkThumb1);
  if (!tree || !list) return 1;
  // The tree shows the folder's parent; its folders are read in the background.
  tree->SetSelectedFolder(QFileInfo(folder).absolutePath());
  auto* model = qobject_cast<QFileSystemModel*>(tree->model());
  const QString parent = QFileInfo(folder).absolutePath();
  if (!model || !QTest::qWaitFor(
                    [&] {
                      if (model->index(parent).isValid()) tree->expand(model->index(parent));
                      return model->index(folder).isValid() && model->index(beside).isValid() &&
                             !tree->visualRect(model->index(folder)).isEmpty();
                    },
                    20000)) {
    std::fprintf(stderr, "the folder tree does not show %s\n", qPrintable(folder));
    return 1;
  }
  // A click on a folder's row through the window, and the painting it causes: ms.
  auto click = [&](const QString& path) {
    const QModelIndex row = model->index(path);
    tree->scrollTo(row);
    QApplication::processEvents();
    const QPoint at = tree->viewport()->mapTo(&w, tree->visualRect(row).center());
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    return tree->SelectedFolder() == path && list->Folder() == path ? ms : -1.0;
  };

  // The first visit makes the thumbnails; leaving the folder writes its cache file.
  QFile::remove(folder + "/thumbnail.dat");
  if (click(folder) < 0 || list->Count() != pictures.size() || click(beside) < 0 ||
      !QFileInfo::exists(folder + "/thumbnail.dat")) {
    std::fprintf(stderr, "the first visit of %s did not show its pictures\n", qPrintable(folder));
    return 1;
  }
  std::vector<double> clicks;
  for (int k = 0; k < 5; ++k) {
    const double ms = click(folder);
    if (ms < 0 || list->Count() != pictures.size() || !list->LastDecoded().isEmpty()) {
      std::fprintf(stderr, "a click on %s did not show its kept thumbnails\n", qPrintable(folder));
      return 1;
    }
    clicks.push_back(ms);
    if (click(beside) < 0) return 1;
  }
  std::vector<double> decodes;
  for (int k = 0; k < 5; ++k) {
    int decoded = 0;
    decodes.push_back(DecodeKept(folder, &decoded));
    if (decoded != pictures.size()) {
      std::fprintf(stderr, "%d of %lld kept thumbnails decoded\n", decoded, qlonglong(pictures.size()));
      return 1;
    }
  }
  std::printf(
      "folder click through the browser, %lld pictures with their thumbnails kept: %.1f ms, the kept "
      "thumbnails' decode alone %.1f ms\n",
      qlonglong(pictures.size()), Median(clicks), Median(decodes));
  std::fflush(stdout);
  return 0;
}
