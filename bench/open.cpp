// Opening a 100-page A4 album of 1,600 pictures of 3 megapixels: the first open, cold
// (the album closed before it, so no copy of a picture is held in memory, and no cache
// file on the disk), the open again (the cache written by the first), and the decode
// limit: the same files decoded at the miniatures' size (1/8 DCT scale) on as many
// threads as the open's loader uses (as many as cores, at most 8). The median of three
// each; prints
//   open 100 pages: first <s> s, again <s> s, decode limit <s> s
//   first open peak: <MiB> MiB, without reduced copies <MiB> MiB
// (the peak resident memory of a cold first open, and of one that keeps no reduced copy:
// the anchor of the copies' cost).
//   bench_open --photos <folder>
// opens the photo album of photo_album.h (written into <folder> when it is not there
// whole) once, cold, in a main window not shown as above, and prints
//   open 400 pages of photos: first <s> s, decode limit <s> s, peak <MiB> MiB, steady <MiB> MiB,
//   copies stored <K> of <N>
// (peak: the resident memory's peak during the open; steady: the resident memory 2 s after
// it, the event loop idle; K: the entries of the album's file of reduced copies once the
// album is closed and its writes ended) and its goals: first <= 1.2 x the decode limit,
// every copy stored, peak <= 400 MiB. The pictures are read once before the open (not
// timed) so that the open and the decode limit after it find them alike in the system's
// page cache, as far as it holds them (it cannot be emptied here). Once the open's write
// of its copies ended, a page is seen at zoom 4 and the album closes:
//   close after <n> new copies (<N> MB) in 400 pages of photos: <C> ms, written <W> MB of a
//   file of <F> MB
// (C: the close and its write of the copies, until that write ended; N: the bytes of the
// page's copies in the file written; W: the bytes the process handed to write calls
// meanwhile, /proc/self/io's wchar; F: the size of the file of copies after it) and its
// goal: W <= 4 N + 1 MB.

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "album/album_doc.h"
#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "bench_program.h"
#include "overview/miniatures.h"
#include "overview/overview_elements.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "photo_album.h"
#include "picture/frm_picture_processor.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_cache.h"
#include "platform/imaging/reduced_copies.h"
#include "platform/imaging/thumb_cache.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"

namespace {

// BENCH_PAGES may ask for another number of pages.
const int kPages =
    qEnvironmentVariableIsSet("BENCH_PAGES") ? qEnvironmentVariableIntValue("BENCH_PAGES") : 100;
QString g_dir, g_path;
QStringList g_files;
std::vector<double> g_first, g_again, g_limit, g_firstCpu;  // processor seconds, all threads
std::vector<double> g_peak, g_peakWithout;                  // MiB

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

// Opens the album `path` of `pages` pages: the seconds, 1e9 when it did not open whole.
double Open(const QString& path = g_path, int pages = kPages) {
  QElapsedTimer t;
  t.start();
  const bool ok = shell::OpenAlbumFile(path);
  const double s = t.nsecsElapsed() / 1e9;
  return ok && overview::Model().PageCount() == pages ? s : 1e9;
}

// The album closed (nothing of its pictures held), once the write of the reduced copies
// under way (off the window's thread) ended.
void Close() {
  shell::MainWindow().CloseOpenAlbum();
  imaging::Pictures().WaitWritten();
}

// The album closed and its cache files removed.
void Cold() {
  Close();
  RemoveAlbumCacheFiles(g_dir);
}

// The bytes this process has handed to write calls so far, all threads (/proc/self/io).
qint64 WrittenBytes() {
  QFile f("/proc/self/io");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QRegularExpressionMatch m =
      QRegularExpression(R"(wchar:\s*(\d+))").match(QString::fromLatin1(f.readAll()));
  return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

// The threads of the open's loader of miniatures: as many as cores, at most 8.
int LoaderThreads() {
  return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// The seconds it takes to read and decode each of `files` at the miniature's size (120 x
// 90 pixels: 1/8 scale) on LoaderThreads() threads.
double DecodeLimit(const QStringList& files) {
  QElapsedTimer t;
  t.start();
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < files.size(); i = next++)
      benchmark::DoNotOptimize(imaging::LoadPicture(files[i], QSize(120, 90)).width());
  };
  std::vector<std::thread> pool;
  for (int k = 0; k < LoaderThreads(); ++k) pool.emplace_back(work);
  for (auto& th : pool) th.join();
  return t.nsecsElapsed() / 1e9;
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
  // After an ordinary first open, whose copies the next open finds: not after the one
  // that kept none, which would leave every copy to be made by the first open again.
  Cold();
  Open();
  for (auto _ : state) {
    state.PauseTiming();
    shell::MainWindow().CloseOpenAlbum();  // as the user opens it another day
    state.ResumeTiming();
    g_again.push_back(Open());
  }
}
BENCHMARK(BM_OpenAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DecodeLimit(benchmark::State& state) {
  for (auto _ : state) g_limit.push_back(DecodeLimit(g_files));
}
BENCHMARK(BM_DecodeLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

// The photo album's cold first open, once (see the top of the file).
int OpenPhotos(int argc, char** argv, const QString& folder) {
  OffscreenProgram program(argc, argv);
  const QString path = PhotoAlbum(folder, &g_files);
  if (path.isEmpty()) return 1;
  g_dir = QFileInfo(path).absolutePath() + "/";
  shell::MainWindow().resize(1200, 800);
  RemoveAlbumCacheFiles(g_dir);  // its cache folder is a new one anyway
  {
    QByteArray buffer(4 << 20, Qt::Uninitialized);
    for (const QString& file : g_files) {
      QFile f(file);
      if (f.open(QIODevice::ReadOnly))
        while (f.read(buffer.data(), buffer.size()) > 0) {
        }
    }
  }
  ResetPeak();
  const double first = Open(path, kPhotoPages);
  const double peak = PeakMiB();
  if (first >= 1e9) {
    std::fprintf(stderr, "the photo album did not open\n");
    return 1;
  }
  {
    QEventLoop idle;
    QTimer::singleShot(2000, &idle, &QEventLoop::quit);
    idle.exec();
  }
  const double steady = StatusMiB("VmRSS");
  // A page in the middle seen at zoom 4, in the window shown, once the open's copies were
  // written; then the close.
  imaging::Pictures().WaitWritten();
  shell::frmBrenvix& w = shell::MainWindow();
  w.show();
  QCoreApplication::processEvents();
  const int page = kPhotoPages / 2;
  album::SetCurPage(page);
  w.SelectTab(2);
  QCoreApplication::processEvents();
  pageview::cmdZoomIn_Click();
  pageview::cmdZoomIn_Click();
  QCoreApplication::processEvents();
  w.SelectTab(1);
  QCoreApplication::processEvents();
  const int made = imaging::Reduced().Unwritten();
  const qint64 wrote = WrittenBytes();
  QElapsedTimer closing;
  closing.start();
  Close();
  const double closeMs = closing.nsecsElapsed() / 1e6;
  const qint64 written = WrittenBytes() - wrote;
  const QString reducedFile = overview::FolderCacheFile(g_dir, overview::kReducedCacheName);
  imaging::ThumbCache stored;
  stored.Read(reducedFile, imaging::kReducedCopyBound);
  qint64 pageCopies = 0;
  for (int i = (page - 1) * 16; i < page * 16 && i < g_files.size(); ++i)
    pageCopies += stored.DataLength(QFileInfo(g_files[i]).fileName());
  const double limit = DecodeLimit(g_files);
  const int n = int(g_files.size());
  std::printf("decode limit on %d threads, as many as the open's loader uses\n", LoaderThreads());
  std::printf(
      "open %d pages of photos: first %.2f s, decode limit %.2f s, peak %.0f MiB, steady %.0f MiB, copies "
      "stored %d of %d\n",
      kPhotoPages, first, limit, peak, steady, stored.Count(), n);
  std::printf(
      "close after %d new copies (%.2f MB) in %d pages of photos: %.0f ms, written %.2f MB of a file of %.0f "
      "MB\n",
      made, pageCopies / 1e6, kPhotoPages, closeMs, written / 1e6, QFileInfo(reducedFile).size() / 1e6);
  // A picture placed in a box of the middle page of the album opened again: its copy
  // (a photo of its own, as the fit stores it in the album folder) and the miniature the
  // fit stores of it, then the write of the miniature file it asks for. The window's
  // thread spends C; the write W bytes, off it.
  const double opened = Open(path, kPhotoPages);
  imaging::Pictures().WaitWritten();
  const QString placed = g_dir + "_placed.jpg";
  QFile::remove(placed);
  if (opened >= 1e9 || !QFile::copy(g_files[(page - 1) * 16], placed)) {
    std::fprintf(stderr, "the photo album did not open again\n");
    return 1;
  }
  const QSize px = overview::ElementMiniatureSize(
      album::Album().oDOM.root().child(page - 1).children("PICTURE")[0], album::Plan().ThumbScale);
  const QImage miniature = overview::MiniatureOf(imaging::LoadPicture(placed, px), px);
  const qint64 beforePlacing = WrittenBytes();
  QElapsedTimer placing;
  placing.start();
  overview::StoreMiniature(placed, px, miniature);
  overview::WriteMiniatureCache();
  const double placeMs = placing.nsecsElapsed() / 1e6;
  QElapsedTimer writing;
  writing.start();
  imaging::Pictures().WaitWritten();
  const double writeMs = writing.nsecsElapsed() / 1e6;
  const qint64 miniaturesWritten = WrittenBytes() - beforePlacing;
  const QString miniatureFile = overview::FolderCacheFile(g_dir, overview::kMiniatureCacheName);
  std::printf(
      "place one picture in %d pages of photos: miniature stored and its write asked for %.1f ms, miniatures "
      "written %.3f MB of a file of %.2f MB\n",
      kPhotoPages, placeMs, miniaturesWritten / 1e6, QFileInfo(miniatureFile).size() / 1e6);
  std::printf("the miniature file's write off the window's thread: %.1f ms\n", writeMs);
  Close();
  QFile::remove(placed);
  auto goal = [](const char* what, bool holds) {
    std::printf("goal %s: %s\n", what, holds ? "holds" : "does not hold");
  };
  goal("F <= 1.2 D", first <= 1.2 * limit);
  goal("K = N", stored.Count() == n);
  goal("P <= 400 MiB", peak <= 400);
  goal("W <= 4 N + 1 MB", written <= 4 * pageCopies + 1000000);
  goal("miniatures written < 1 MB", miniaturesWritten < 1000000);
  return 0;
}

// An album of `pages` pages of 16 boxes of photo-like pictures (one file, the others
// hard links to it) and a folder of `pictures` photo-like pictures (6 distinct, as
// links), made afresh in `folder`; the album's path, "" when it could not be made.
QString PlacingAlbum(const QString& folder, int pages, int pictures, QString* browse) {
  const QString name = QString("Place%1").arg(pages);
  const QString dir = folder + "/" + name + "/";
  *browse = folder + QString("/Browse%1").arg(pictures);
  QDir(dir).removeRecursively();
  QDir(*browse).removeRecursively();
  const QString path = WriteGridAlbum(dir, name, "50A4", pages, 1350, 1400, PhotoPicture(1), nullptr, true);
  if (!QDir().mkpath(*browse)) return {};
  for (int k = 1; k <= kPhotoKinds && k <= pictures; ++k) {
    QFile f(*browse + QString("/IMG_%1.jpg").arg(k, 4, 10, QChar('0')));
    if (!f.open(QIODevice::WriteOnly) || f.write(PhotoPicture(k)) <= 0) return {};
  }
  for (int i = kPhotoKinds + 1; i <= pictures; ++i) {
    const QString first = *browse + QString("/IMG_%1.jpg").arg((i - 1) % kPhotoKinds + 1, 4, 10, QChar('0'));
    const QString link = *browse + QString("/IMG_%1.jpg").arg(i, 4, 10, QChar('0'));
    if (::link(QFile::encodeName(first).constData(), QFile::encodeName(link).constData()) != 0) return {};
  }
  return QFileInfo::exists(path) ? path : QString();
}

// The median ms from the editor's OK to the page shown again, over 5 pictures of the
// browser dropped in turn onto boxes of the middle page of the album `path` (shown large
// in the main window shown), the browser showing `browse`; < 0 when a step failed.
// A step of PlaceThroughOK that failed, said on stderr.
double Failed(int step) {
  std::fprintf(stderr, "placing through the editor's OK: step %d failed\n", step);
  return -1;
}

double PlaceThroughOK(const QString& path, int pages, const QString& browse) {
  shell::frmBrenvix& w = shell::MainWindow();
  if (Open(path, pages) >= 1e9) return Failed(1);
  imaging::Pictures().WaitWritten();
  const int page = (pages + 1) / 2;
  album::SetCurPage(page);
  w.SelectTab(2);
  shell::SetCurrentFolder(browse);
  shell::Browser().FT1_FolderClick();
  QCoreApplication::processEvents();
  auto* list = dynamic_cast<shell::ThumbListControl*>(w.IkThumb1);
  if (!list || list->Count() < 5) return Failed(2);
  std::vector<double> ms;
  for (int round = 1; round <= 5; ++round) {
    // The thumbnail dragged onto the box with the mouse, as the user does.
    const int thumb = round;
    vb::Control& box = overview::Model().frmPicPage(album::SlotOf(page, round, album::PicSlots()));
    list->Select(thumb);
    const QPoint from = list->viewport()->mapTo(&w, list->CellRect(thumb).center());
    const QPoint to = box.Widget()->mapTo(&w, box.Widget()->rect().center());
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(w.windowHandle(), (from + to) / 2);
    QTest::mouseMove(w.windowHandle(), to);
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
    if (!picture::PictureProcessorLoaded() || !picture::PictureProcessor().isVisible()) return Failed(3);
    picture::frmPictureProcessor& ed = picture::PictureProcessor();
    // OK takes clicks once the picture is loaded; a crop proposed first is taken (not
    // timed): the OK timed is the fit's.
    const auto okReady = [&] {
      for (QElapsedTimer wait;
           !ed.cmdOK->isEnabled() && (wait.isValid() || (wait.start(), true)) && wait.elapsed() < 30000;)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      return ed.cmdOK->isEnabled();
    };
    if (okReady() && ed.cmdOK->Caption() == Texts().frmPictureProcessor_cmdOK_Caption2) {
      QTest::mouseClick(ed.cmdOK, Qt::LeftButton, {}, ed.cmdOK->rect().center());
      QCoreApplication::processEvents();
    }
    if (ed.cmdOK->Caption() != Texts().frmPictureProcessor_cmdOK_Caption1a) return Failed(4);
    const QString before =
        album::SlotElement("PICTURE", album::SlotOf(page, round, album::PicSlots()), album::PicSlots())
            .attr("FILE");
    if (!okReady()) return Failed(7);
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(ed.cmdOK, Qt::LeftButton, {}, ed.cmdOK->rect().center());
    QCoreApplication::processEvents();
    w.repaint();
    ms.push_back(t.nsecsElapsed() / 1e6);
    if (picture::PictureProcessorLoaded() && picture::PictureProcessor().isVisible()) return Failed(5);
    const QString after =
        album::SlotElement("PICTURE", album::SlotOf(page, round, album::PicSlots()), album::PicSlots())
            .attr("FILE");
    if (after == before || !after.startsWith('_')) return Failed(6);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  w.SelectTab(1);
  Close();
  return Median(ms);
}

// The editor's OK timed to the page shown again, in a large album with a full browser
// and in a small one with a few pictures (see the top of bench/run_open).
int Placing(int argc, char** argv, const QString& folder) {
  OffscreenProgram program(argc, argv);
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1200, 800);
  w.show();
  QCoreApplication::processEvents();
  QString bigBrowse, smallBrowse;
  const QString big = PlacingAlbum(folder, 400, 1000, &bigBrowse);
  const QString small = PlacingAlbum(folder, 10, 10, &smallBrowse);
  if (big.isEmpty() || small.isEmpty()) {
    std::fprintf(stderr, "the albums to place pictures in could not be written\n");
    return 1;
  }
  const double a = PlaceThroughOK(big, 400, bigBrowse);
  const double b = PlaceThroughOK(small, 10, smallBrowse);
  if (a < 0 || b < 0) {
    std::fprintf(stderr, "a picture was not placed through the editor's OK\n");
    return 1;
  }
  std::printf(
      "place one picture through the editor's OK: 400 pages and 1000 pictures in the browser %.0f ms, 10 "
      "pages "
      "and 10 pictures %.0f ms\n",
      a, b);
  std::printf("goal A <= 1.25 B: %s\n", a <= 1.25 * b ? "holds" : "does not hold");
  std::fflush(stdout);
  QDir(folder).removeRecursively();
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--photos") == 0)
    return OpenPhotos(argc, argv, QString::fromLocal8Bit(argv[2]));
  if (argc == 3 && std::strcmp(argv[1], "--place") == 0)
    return Placing(argc, argv, QString::fromLocal8Bit(argv[2]));
  const int rc = RunProgramBenchmarks(argc, argv, MakeAlbum, false);
  std::printf("first open: %.1f CPU-s\n", Median(g_firstCpu));
  std::printf("first open peak: %.0f MiB, without reduced copies %.0f MiB\n", Median(g_peak),
              Median(g_peakWithout));
  std::printf("open %d pages: first %.3f s, again %.3f s, decode limit %.3f s\n", kPages, Median(g_first),
              Median(g_again), Median(g_limit));
  return rc;
}
