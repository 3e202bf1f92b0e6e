// Next in the page view of a large album: an A4 album of <pages> pages, each with 16
// picture boxes showing 3-megapixel photo-like pictures (grain over shading), opened in
// the main window shown at 1200 x 800. From page 2, the middle page and the page at
// three quarters of the album in turn (each shown large and looked at first), Next is
// pressed ten times 50 ms apart (a user holding Page Down); then from the first page on
// through to the last page half a second apart (a user looking at each page, the program
// idle in its event loop meanwhile), each press timed with the painting it causes. Prints
//   fast next from page <p> of <pages>: 10 presses 50 ms apart: median <ms> ms a press, settled <ms> ms after
//   the last
// (a press that comes while the one before is still under way waits for it, as queued
// key presses do; settled: from the last press to its page painted), then
//   next <pages> pages: median <ms> ms, worst <ms> ms, main thread <ms> ms
// (the last: the median processor time of the main thread, without the decoding), then
//   one page decoded: median <ms> ms
// the anchor: the pictures of the last page pressed to, decoded at the sizes they are
// shown, as the page view decodes them, one thread per core, in this process (the median
// of 9 rounds).
//   bench_page_switch <folder> <pages> [seconds [picture width]]
// The album is written into <folder> once (its cache files stay in <folder>/cache), its
// pictures <picture width> pixels wide (default 2048, at 4:3). With <seconds>, nothing is
// timed: the first page is shown large, the place of the Next button on the screen is
// printed, and the window takes presses for that long (to look at it on a display); then
// the application quits, which closes the window as File > Exit closes it. Pictures
// small enough that the page view's boxes are larger than their reduced copies have the
// page view make copies of its own after the open: the window is shown until one is
// made ("a copy made after the open" is printed), at most 10 s more.
//   bench_page_switch --photos <folder> [presses]
// does the same in the 400-page album of 4000 x 3000 photos of photo_album.h (written
// into <folder> when it is not there whole), opened cold (an empty cache folder) as the
// first open of a user, who pages once the open's cache files are written: the ten
// presses from pages 2, 200 and 300, printed as
//   fast next in 400 pages of photos from page <p>: 10 presses 50 ms apart: median <ms> ms a press, settled
//   <ms> ms after the last
// then Next pressed half a second apart from page 20 (past the pages of the first ten
// presses and those decoded ahead of them), <presses> times (60 unless given), printed as
//   next in 400 pages of photos, pages 21 to <last>: median <ms> ms, worst <ms> ms, main thread <ms> ms
// and the anchor on the last page shown.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "bench_program.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "photo_album.h"
#include "platform/imaging/reduced_copies.h"
#include "platform/imaging/shown_pictures.h"
#include "platform/vb.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: bench_page_switch <folder> <pages> [seconds [picture width]]\n"
                 "       bench_page_switch --photos <folder> [presses]\n");
    return 2;
  }
  const bool photos = std::strcmp(argv[1], "--photos") == 0;
  OffscreenProgram program(argc, argv);
  int pages = 0;
  QString path;
  if (photos) {
    // In the program's own cache folder, empty; the album's cache files go anyway.
    QStringList files;
    path = PhotoAlbum(QString::fromLocal8Bit(argv[2]), &files);
    if (path.isEmpty()) return 1;
    RemoveAlbumCacheFiles(QFileInfo(path).absolutePath() + "/");
    pages = kPhotoPages;
  } else {
    const QString folder = QString::fromLocal8Bit(argv[1]) + "/";
    pages = std::atoi(argv[2]);
    setenv("XDG_CACHE_HOME", QFile::encodeName(folder + "cache").constData(), 1);
    const QString dir = folder + QString("Pages%1/").arg(pages);
    path = dir + QString("Pages%1.aml").arg(pages);
    const int pictureWidth = argc > 4 ? std::atoi(argv[4]) : 2048;
    if (!QFileInfo::exists(path)) {
      QByteArray picture = PhotoPicture();
      if (pictureWidth != 2048)
        picture =
            imaging::EncodeJpeg(QImage::fromData(picture).scaled(pictureWidth, pictureWidth * 3 / 4), 90);
      path = WriteGridAlbum(dir, QString("Pages%1").arg(pages), "50A4", pages, 1350, 1400, picture, nullptr,
                            true);
    }
  }
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1200, 800);
  w.show();
  QApplication::processEvents();
  if (!shell::OpenAlbumFile(path) || overview::Model().PageCount() != pages) {
    std::fprintf(stderr, "the album %s did not open\n", qPrintable(path));
    return 1;
  }
  if (photos) imaging::Pictures().WaitWritten();  // the open's cache files written before the user pages
  album::SetCurPage(1);
  w.SelectTab(2);
  QApplication::processEvents();
  if (album::PageShownLarge() != 1) {
    std::fprintf(stderr, "the first page is not shown large\n");
    return 1;
  }
  if (argc > 3 && !photos) {
    QWidget* next = pageview::Controls().cmdNext;
    const QPoint at = next->mapToGlobal(next->rect().center());
    std::printf("Next at %d %d\n", at.x(), at.y());
    std::fflush(stdout);
    // A copy the page view makes of its own is written when the album closes: at the
    // exit, when the window closes as the application quits (as File > Exit closes it).
    QElapsedTimer waited;
    waited.start();
    while (imaging::Reduced().Unwritten() == 0 && waited.elapsed() < 10000) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (imaging::Reduced().Unwritten() > 0) std::printf("a copy made after the open\n");
    // The close's write of that copy is held until the end begins (for the exit check).
    ArmHeldWrites();
    QTimer::singleShot(std::atoi(argv[3]) * 1000, [] { QApplication::quit(); });
    QApplication::exec();
    std::printf("page %d shown large\n", album::PageShownLarge());
    std::fflush(stdout);
    return 0;
  }
  // The main thread's processor time apart: the pictures are decoded on other threads.
  auto cpuMs = [] {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
  };
  auto idle = [](int ms) {  // the program in its event loop
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  };
  auto look = [&] { idle(500); };  // the user looks at the page shown
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  constexpr int kBurst = 10, kBurstGapMs = 50;
  if (pages * 3 / 4 + kBurst > pages) {
    std::fprintf(stderr, "an album of at least %d pages is needed\n", 4 * kBurst);
    return 1;
  }
  // Shows `page` large, as the user would by choosing it in the overview.
  auto showLarge = [&](int page) {
    w.SelectTab(1);
    QApplication::processEvents();
    album::SetCurPage(page);
    w.SelectTab(2);
    QApplication::processEvents();
    return album::PageShownLarge() == page;
  };
  for (const int from : {2, pages / 2, pages * 3 / 4}) {
    if (!showLarge(from)) {
      std::fprintf(stderr, "page %d is not shown large\n", from);
      return 1;
    }
    look();
    std::vector<double> burst;
    double settled = 0;
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < kBurst; ++k) {
      const double due = k * kBurstGapMs;
      const double early = due - clock.nsecsElapsed() / 1e6;
      if (early > 0) idle(int(std::ceil(early)));
      const double at = clock.nsecsElapsed() / 1e6;
      pageview::Controls().cmdNext->click();
      QApplication::processEvents();
      const double painted = clock.nsecsElapsed() / 1e6;
      burst.push_back(painted - at);
      settled = painted - due;
    }
    if (album::PageShownLarge() != from + kBurst) {
      std::fprintf(stderr, "ten presses showed page %d, not %d\n", album::PageShownLarge(), from + kBurst);
      return 1;
    }
    const QString at = photos ? QString("in %1 pages of photos from page %2").arg(pages).arg(from)
                              : QString("from page %1 of %2").arg(from).arg(pages);
    std::printf(
        "fast next %s: %d presses %d ms apart: median %.1f ms a press, settled %.1f ms after the last\n",
        qPrintable(at), kBurst, kBurstGapMs, median(burst), settled);
    std::fflush(stdout);
  }

  // The pages pressed through half a second apart: the whole album, or in the photo album
  // (whose pages cost far more) a stretch of it.
  const int walkFrom = photos ? 2 * kBurst : 1;
  const int walkTo = photos ? std::min(pages, walkFrom + (argc > 3 ? std::atoi(argv[3]) : 60)) : pages;
  if (!showLarge(walkFrom)) return 1;
  std::vector<double> ms, cpu;
  QElapsedTimer t;
  for (int p = walkFrom + 1; p <= walkTo; ++p) {
    look();
    const double c = cpuMs();
    t.start();
    pageview::Controls().cmdNext->click();
    QApplication::processEvents();
    ms.push_back(t.nsecsElapsed() / 1e6);
    cpu.push_back(cpuMs() - c);
    if (album::PageShownLarge() != p) {
      std::fprintf(stderr, "Next showed page %d, not %d\n", album::PageShownLarge(), p);
      return 1;
    }
  }
  const QString walked =
      photos ? QString("in %1 pages of photos, pages %2 to %3").arg(pages).arg(walkFrom + 1).arg(walkTo)
             : QString("%1 pages").arg(pages);
  std::printf("next %s: median %.1f ms, worst %.1f ms, main thread %.1f ms\n", qPrintable(walked), median(ms),
              *std::max_element(ms.begin(), ms.end()), median(cpu));
  std::fflush(stdout);

  // The anchor: the pictures of the page shown, at the sizes their boxes show them.
  std::vector<std::pair<QString, QSize>> shown;
  overview::PageModel& m = overview::Model();
  for (int i = (walkTo - 1) * album::PicSlots() + 1; i <= walkTo * album::PicSlots(); ++i)
    if (m.picPage.IsLoaded(i))
      shown.emplace_back(album::AlbumFolder() + album::Plan().PicFiles[size_t(i)].section('|', 0, 0),
                         QSize(int(vb::RoundHalfEven(m.picPage(i).Width() / vb::TwipsPerPixelX)),
                               int(vb::RoundHalfEven(m.picPage(i).Height() / vb::TwipsPerPixelY))));
  if (shown.size() != 16) {
    std::fprintf(stderr, "the last page shown shows %zu pictures, not 16\n", shown.size());
    return 1;
  }
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<double> decoded;
  for (int round = 0; round < 9; ++round) {
    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
    t.start();
    std::vector<std::thread> threads;
    for (int c = 0; c < cores; ++c)
      threads.emplace_back([&] {
        for (size_t k; (k = next++) < shown.size();) {
          const auto& [path, px] = shown[k];
          if (imaging::LoadShownPicture(path, px).isNull()) ++failed;
        }
      });
    for (std::thread& th : threads) th.join();
    decoded.push_back(t.nsecsElapsed() / 1e6);
    if (failed) {
      std::fprintf(stderr, "a picture of the last page did not decode\n");
      return 1;
    }
  }
  std::printf("one page decoded: median %.1f ms\n", median(decoded));
  std::fflush(stdout);
  return 0;
}
