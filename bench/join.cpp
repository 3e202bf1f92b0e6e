// Joining two albums of 40 pages with 16 pictures each (1,280 copies) through the start
// dialog's command, on the album pictures of the given folder. Best of three runs, in
// seconds; the joined album is removed between runs.
//
//   bench_join <albums folder holding the albums "A" and "B">
// bench/run_join makes the albums and compares with cp -rL and one sync.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#include "album/album_state.h"
#include "bench_program.h"
#include "order/album_list.h"
#include "order/order_rules.h"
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

  double best = 1e9;
  QString joined;
  for (int run = 0; run < 3; ++run) {
    if (!joined.isEmpty()) QDir(albums + joined).removeRecursively();
    wizard::frmWizard& w = wizard::StartDialog();
    w.RefreshList();
    for (int i = 1; i <= w.LV1->ListCount(); ++i) w.LV1->ListItems(i).Selected(true);
    joined = order::JoinedName(w.SelectedAlbums());  // in list order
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
  std::printf("%.3f\n", best);
  return 0;
}
