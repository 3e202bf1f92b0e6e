#pragma once
// What the benchmarks that run the whole program share: a photograph-like picture,
// and a main() that starts the program around them.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/text_table.h"
#include "platform/fs_util.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/prompts.h"
#include "shell/frm_brenvix.h"
#include "wiring.h"

// The middle of the figures `v` (the upper of the two middle ones of an even count), 0 for none.
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A figure of /proc/self/status in kB ("VmHWM", "VmRSS"), as MiB; 0 when unread.
inline double StatusMiB(const char* name) {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray key = QByteArray(name) + ":";
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024;
  return 0;
}
// The peak resident memory starts again from what is resident now.
inline void ResetPeak() {
  QFile f("/proc/self/clear_refs");
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}
// The peak resident memory since the last ResetPeak, MiB.
inline double PeakMiB() {
  return StatusMiB("VmHWM");
}

// A 2048 x 1536 JPEG with some detail, so it compresses and decodes like a photograph.
inline QByteArray CameraPicture() {
  QImage img(2048, 1536, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      row[x] = qRgb((x * 7 + y * 3) & 255, (x ^ y) & 255, ((x * y) >> 6) & 255);
  }
  return imaging::EncodeJpeg(img, 85);
}

// A JPEG like a photograph of a scene, 2048 x 1536 unless `size` says otherwise: smooth
// shading under grain (noise of `grain` levels either way in every pixel), so that it
// neither compresses nor decodes like flat colour. Each `seed` gives other grain and
// shifts the shading's colours; the shading spans the picture at any size. With
// `texture`, a coarser grain too (as much either way, in cells of 12 pixels joined
// smoothly, like the texture of a scene), so that its reduced decodes (1/8 scale) also
// compress like a photograph's and not like a smooth gradient.
inline QByteArray PhotoPicture(int seed = 1, QSize size = QSize(2048, 1536), int grain = 16,
                               int texture = 0) {
  QImage img(size, QImage::Format_RGB32);
  quint32 r = 2463534242u + quint32(seed);
  auto random = [](quint32& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  constexpr int kCell = 12;
  const int cellsX = size.width() / kCell + 2, cellsY = size.height() / kCell + 2;
  std::vector<int> cells(texture > 0 ? size_t(cellsX) * size_t(cellsY) : 0);
  quint32 t = 88675123u + quint32(seed);
  for (int& level : cells) level = int(random(t) % quint32(2 * texture + 1)) - texture;
  // The texture at (x, y): the levels of the four cells around it, joined bilinearly.
  auto textureAt = [&](int x, int y) {
    if (cells.empty()) return 0;
    const int* at = &cells[size_t(y / kCell) * size_t(cellsX) + size_t(x / kCell)];
    const int fx = x % kCell, fy = y % kCell;
    return ((at[0] * (kCell - fx) + at[1] * fx) * (kCell - fy) +
            (at[cellsX] * (kCell - fx) + at[cellsX + 1] * fx) * fy) /
           (kCell * kCell);
  };
  const int shift = (seed - 1) * 23 % 80;
  for (int y = 0; y < img.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    const int v = int(qint64(y) * 1536 / img.height());  // as on a 2048 x 1536 picture
    for (int x = 0; x < img.width(); ++x) {
      const int u = int(qint64(x) * 2048 / img.width());
      const int g = int(random(r) % quint32(2 * grain + 1)) - grain + textureAt(x, y);
      auto c = [&](int value) { return std::clamp(value + g, 0, 255); };
      row[x] = qRgb(c(60 + shift + u / 12 + (v / 40) % 30), c(90 + v / 9),
                    c(200 - shift - u / 14 + ((u / 64 + v / 48) % 2) * 25));
    }
  }
  return imaging::EncodeJpeg(img, 90);
}

// An album file `name`.aml in `dir` of `pages` pages of the product `pageType`, each with
// 16 picture boxes of 1800 x `boxHeight` units in a 4 x 4 grid (rows `rowStep` apart), every
// box showing one of `jpegs` in turn from a file of its own (0001.jpg, 0002.jpg, ...), listed
// in `files`. With `linked`, every file after the first is a hard link to it: one copy on the disk.
inline QString WriteGridAlbum(const QString& dir, const QString& name, const QString& pageType, int pages,
                              int boxHeight, int rowStep, const std::vector<QByteArray>& jpegs,
                              QStringList* files = nullptr, bool linked = false) {
  QDir().mkpath(dir);
  QString xml = "<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" BORDERCOLOR=\"\" BORDERWIDTH=\"0.0\" PAGETYPE=\"" +
                pageType + "\" ORDER=\"\" VERSION=\"2.9a\" COVER=\"P\">";
  int n = 0;
  for (int p = 1; p <= pages; ++p) {
    xml += QString("<PAGE NR=\"%1\">").arg(p);
    for (int k = 0; k < 16; ++k) {
      const QString file = QString("%1.jpg").arg(++n, 4, 10, QChar('0'));
      if (linked && n > 1) {
        QFile::remove(dir + file);
        ::link(QFile::encodeName(dir + "0001.jpg").constData(), QFile::encodeName(dir + file).constData());
      } else {
        QFile f(dir + file);
        if (f.open(QIODevice::WriteOnly)) f.write(jpegs[size_t(n - 1) % jpegs.size()]);
      }
      if (files) *files << dir + file;
      xml += QString(
                 "<PICTURE LEFT=\"%1\" TOP=\"%2\" WIDTH=\"1800\" HEIGHT=\"%3\" FILE=\"%4\" "
                 "SOURCE=\"/home/user/Pictures/IMG_%5.jpg\" BORDERWIDTH=\"0.0\" BORDERCOLOR=\"\"/>")
                 .arg(100 + (k % 4) * 1900)
                 .arg(100 + (k / 4) * rowStep)
                 .arg(boxHeight)
                 .arg(file)
                 .arg(n);
    }
    xml += "</PAGE>";
  }
  xml += "</ALBUM>";
  const QString path = dir + name + ".aml";
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(xml.toUtf8());
  return path;
}
inline QString WriteGridAlbum(const QString& dir, const QString& name, const QString& pageType, int pages,
                              int boxHeight, int rowStep, const QByteArray& jpeg,
                              QStringList* files = nullptr, bool linked = false) {
  return WriteGridAlbum(dir, name, pageType, pages, boxHeight, rowStep, std::vector<QByteArray>{jpeg}, files,
                        linked);
}

// The exit check's hold of the program's writes (scripts/exit-check sets
// BENCH_HOLD_WRITES): once armed (ArmHeldWrites), a write of a file the program makes on
// a thread of its own (the picture cache's files) is held at its first sync, before it
// is the file, until the program's end has begun, and once over ("done") half a second
// more, so that an end that did not wait for it would be over before it is. The copies
// added to a scratch file as they are made never sync and are not held. When the end is
// over, one line tells what was held:
//   writes held until the end began: <n>, still under way when it was over: <m>
// An end that waits for its writes has m = 0. A write the program waits for before its
// end begins is held 30 s at most (said on stderr), and not counted in n.
namespace heldwrites {

struct State {
  std::thread::id main = std::this_thread::get_id();
  std::atomic<bool> armed{false}, endBegun{false};
  std::atomic<int> held{0}, underWay{0};
  std::mutex lock;
  std::condition_variable begun;
};
// Never destroyed: a write an end did not wait for may run on past the statics.
inline State& Held() {
  static auto* state = new State;
  return *state;
}

// The fault hook: a write's steps are "write" (one a piece), "sync" and "rename", and
// "done" once it is over.
inline int Hold(const char* step) {
  State& s = Held();
  if (!s.armed || std::this_thread::get_id() == s.main) return 0;
  thread_local bool writing = false;
  if (std::strcmp(step, "sync") == 0 && !writing) {
    writing = true;
    ++s.underWay;
    std::unique_lock<std::mutex> hold(s.lock);
    if (s.begun.wait_for(hold, std::chrono::seconds(30), [&] { return s.endBegun.load(); }))
      ++s.held;
    else
      std::fprintf(stderr, "a write held for the program's end was waited for before it began\n");
  } else if (std::strcmp(step, "done") == 0 && writing) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    writing = false;
    --s.underWay;
  }
  return 0;
}

// Run by the application object's destructor first: the program's end begins.
inline void EndBegins() {
  State& s = Held();
  std::lock_guard<std::mutex> hold(s.lock);
  s.endBegun = true;
  s.begun.notify_all();
}

// Run by the application object's destructor once the program's end is over.
inline void Report() {
  std::printf("writes held until the end began: %d, still under way when it was over: %d\n",
              Held().held.load(), Held().underWay.load());
  std::fflush(stdout);
}

// WireProgram, with the hold installed (not armed) when BENCH_HOLD_WRITES is set.
inline void WireProgramHolding() {
  const bool hold = qEnvironmentVariableIsSet("BENCH_HOLD_WRITES");
  // Post routines run in the reverse order of their adding: the report after the
  // program's end (WireProgram's), the end's beginning before it.
  if (hold) qAddPostRoutine(Report);
  WireProgram();
  if (!hold) return;
  qAddPostRoutine(EndBegins);
  (void)Held();
  vb::SetFileFaultHook(Hold);
}

}  // namespace heldwrites

// From now on the program's writes on threads of their own are held until its end (when
// the exit check asked for it).
inline void ArmHeldWrites() {
  heldwrites::Held().armed = true;
}

// Runs the benchmarks offscreen with a temporary settings and cache folder, the build's program
// folder (its data beside the executable), the text table, the wiring and the main
// window at 1200 x 800 (shown when `show`); `makeData` first writes the files they
// use under the folder it is given.
inline int RunProgramBenchmarks(int argc, char** argv, const std::function<void(const QString&)>& makeData,
                                bool show) {
  QTemporaryDir tmp;
  setenv("XDG_CONFIG_HOME", (tmp.path() + "/config").toLocal8Bit().constData(), 1);
  setenv("XDG_CACHE_HOME", (tmp.path() + "/cache").toLocal8Bit().constData(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  LoadTextTableStage1();
  LoadTextTableStage2();
  vb::SetPrompts(std::make_unique<vb::ScriptedPrompts>());
  heldwrites::WireProgramHolding();
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1200, 800);
  if (show) w.show();
  makeData(tmp.path() + "/albums/");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

// The program started offscreen for a benchmark with a main() of its own: a temporary
// settings and cache folder, the text table, the scripted prompts and the wiring, no main window.
// `beforeTexts` runs first with the temporary folder (e.g. to choose another program
// folder); Temp() holds the benchmark's own files.
class OffscreenProgram {
 public:
  OffscreenProgram(int& argc, char** argv, const std::function<bool(const QString&)>& beforeTexts = {})
      : env_(tmp_), app_(argc, argv) {
    ok_ = !beforeTexts || beforeTexts(tmp_.path());
    LoadTextTableStage1();
    LoadTextTableStage2();
    vb::SetPrompts(std::make_unique<vb::ScriptedPrompts>());
    heldwrites::WireProgramHolding();
  }
  bool ok() const { return ok_; }
  QString Temp() const { return tmp_.path(); }

 private:
  struct Env {
    explicit Env(const QTemporaryDir& tmp) {
      setenv("XDG_CONFIG_HOME", (tmp.path() + "/config").toLocal8Bit().constData(), 1);
      setenv("XDG_CACHE_HOME", (tmp.path() + "/cache").toLocal8Bit().constData(), 1);
      if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
  };
  QTemporaryDir tmp_;
  Env env_;
  QApplication app_;
  bool ok_ = true;
};
