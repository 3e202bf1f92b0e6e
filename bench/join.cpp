// Joining two albums of 40 pages with 16 pictures each (1,280 copies) through the start
// dialog's command. The albums' boxes are empty at first and filled by the batch fill
// from the camera pictures of the given folder (A from the first 640, B from the rest),
// so that their copies are the ones the program makes for such boxes. Best of three
// runs, in seconds; the joined album is removed between runs. The two albums are opened
// once first, so that their miniature caches are warm, as a user's are; then the joined
// album's first open after a join is timed against opening it again. Prints
//   join <s>
//   open joined album: first <s> s, reopen <s> s
// (each best of three joins).
//
//   bench_join <albums folder holding the albums "A" and "B"> <picture folder>
// bench/run_join makes the albums and compares with cp -rL and one sync.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "bench_program.h"
#include "order/album_list.h"
#include "order/order_rules.h"
#include "overview/page_model.h"
#include "picture/batch_fill.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "wizard/frm_wizard.h"
#include "wizard/wizard.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_join <albums folder> <picture folder>\n");
    return 2;
  }
  OffscreenProgram program(argc, argv);
  const QString albums = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + "/";
  const QString pictures = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  album::Album().AlbumsDir = albums;
  shell::MainWindow().resize(1200, 800);
  settings::Run().ThumbSort = Texts().modGlobal_sFileName;
  const QStringList names = QDir(pictures).entryList({"*.JPG"}, QDir::Files, QDir::Name);
  if (names.size() != 1280) {
    std::fprintf(stderr, "%s holds %d pictures, not 1280\n", argv[2], int(names.size()));
    return 1;
  }
  // Each album filled as F6 fills it, then opened again: its miniature cache written.
  for (const char* name : {"A", "B"}) {
    const QString path = albums + name + "/" + name + ".aml";
    if (shell::OpenAlbumFile(path))
      picture::FillEmptyBoxes(pictures, names.mid(*name == 'A' ? 0 : 640, 640), "bench");
    const int filled = int(std::count_if(album::Plan().PicFiles.cbegin(), album::Plan().PicFiles.cend(),
                                         [](const QString& e) { return !e.isEmpty(); }));
    if (filled != 640 || !shell::OpenAlbumFile(path)) {
      std::fprintf(stderr, "album %s was not filled (%d boxes) or did not open\n", name, filled);
      return 1;
    }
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

  // The joined album's first open after each join, and its open again.
  double first = 1e9, again = 1e9;
  for (int run = 0; run < 3; ++run) {
    if (!shell::OpenAlbumFile(albums + "A/A.aml")) return 1;  // the joined album is not open
    QDir(albums + joined).removeRecursively();
    joined = selectAll();
    order::mnuJoinAlbums_Click(wizard::StartDialog());
    for (double* figure : {&first, &again}) {
      QElapsedTimer t;
      t.start();
      const bool opened = shell::OpenAlbumFile(albums + joined + "/" + joined + ".aml");
      const double s = t.nsecsElapsed() / 1e9;
      if (!opened || overview::Model().PageCount() != 80) {
        std::fprintf(stderr, "the joined album did not open\n");
        return 1;
      }
      *figure = std::min(*figure, s);
    }
  }
  std::printf("open joined album: first %.3f s, reopen %.3f s\n", first, again);
  std::fflush(stdout);
  return 0;
}
