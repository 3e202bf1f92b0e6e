// Joining two albums of 40 pages with 16 pictures each (1,280 copies) through the start
// dialog's command, on the album pictures of the given folder. Best of three runs, in
// seconds; the joined album is removed between runs. The two albums are opened once
// first, so that their miniature caches are warm, as a user's are; then the joined
// album's first open is timed against the decode limit: its copies decoded at 1/8 scale
// (the smallest the overview's miniatures take) on eight threads. Prints
//   join <s>
//   open joined album: first <s> s, decode limit <s> s
//
//   bench_join <albums folder holding the albums "A" and "B">
// bench/run_join makes the albums and compares with cp -rL and one sync.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "album/album_file.h"
#include "album/album_state.h"
#include "bench_program.h"
#include "order/album_list.h"
#include "order/order_rules.h"
#include "overview/page_model.h"
#include "platform/imaging/jpeg_codec.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "wizard/frm_wizard.h"
#include "wizard/wizard.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_join <albums folder>\n");
    return 2;
  }
  OffscreenProgram program(argc, argv);
  const QString albums = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + "/";
  album::Album().AlbumsDir = albums;
  shell::MainWindow().resize(1200, 800);
  for (const char* name : {"A", "B"})
    if (!shell::OpenAlbumFile(albums + name + "/" + name + ".aml")) {
      std::fprintf(stderr, "album %s did not open\n", name);
      return 1;
    }

  // The start dialog's list, every album selected; the joined album's name.
  auto selectAll = [] {
    wizard::frmWizard& w = wizard::StartDialog();
    w.RefreshList();
    for (int i = 1; i <= w.LV1->ListCount(); ++i) w.LV1->ListItems(i).Selected(true);
    return order::JoinedName(w.SelectedAlbums());  // in list order
  };

  double best = 1e9;
  QString joined;
  for (int run = 0; run < 3; ++run) {
    if (!joined.isEmpty()) QDir(albums + joined).removeRecursively();
    joined = selectAll();
    wizard::frmWizard& w = wizard::StartDialog();
    QElapsedTimer t;
    t.start();
    order::mnuJoinAlbums_Click(w);
    const double s = t.nsecsElapsed() / 1e9;
    const int copies = int(QDir(albums + joined).entryList({"_*.jpg"}, QDir::Files).size());
    if (!QFileInfo::exists(albums + joined + "/" + joined + ".aml") || copies != 1280) {
      std::fprintf(stderr, "the join failed (%d copies, %d rows, %d selected, albums in %s)\n", copies,
                   w.LV1->ListCount(), int(w.SelectedAlbums().size()), qPrintable(album::Album().AlbumsDir));
      if (auto* p = dynamic_cast<vb::ScriptedPrompts*>(&vb::prompts()))
        for (const vb::ShownPrompt& shown : p->shown()) std::fprintf(stderr, "%s\n", qPrintable(shown.text));
      return 1;
    }
    std::printf("run %d: %.3f s\n", run + 1, s);
    best = std::min(best, s);
  }
  QDir(albums + joined).removeRecursively();
  std::printf("join %.3f\n", best);

  joined = selectAll();
  order::mnuJoinAlbums_Click(wizard::StartDialog());
  QElapsedTimer t;
  t.start();
  const bool opened = shell::OpenAlbumFile(albums + joined + "/" + joined + ".aml");
  const double first = t.nsecsElapsed() / 1e9;
  if (!opened || overview::Model().PageCount() != 80) {
    std::fprintf(stderr, "the joined album did not open\n");
    return 1;
  }
  QStringList copies;
  for (const QString& f : QDir(albums + joined).entryList({"_*.jpg"}, QDir::Files))
    copies << albums + joined + "/" + f;
  double limit = 1e9;
  for (int run = 0; run < 3; ++run) {
    t.restart();
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int k = 0; k < 8; ++k)
      pool.emplace_back([&] {
        for (int i = next++; i < copies.size(); i = next++)
          (void)imaging::LoadPicture(copies[i], QSize(100, 75));
      });
    for (std::thread& th : pool) th.join();
    limit = std::min(limit, t.nsecsElapsed() / 1e9);
  }
  std::printf("open joined album: first %.3f s, decode limit %.3f s\n", first, limit);
  std::fflush(stdout);
  return 0;
}
