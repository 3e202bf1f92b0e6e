// Joining two albums of 40 pages with 16 pictures each (1,280 copies) through the start
// dialog's command. The albums' boxes are empty at first and filled by the batch fill
// from the camera pictures of the given folder (A from the first 640, B from the rest),
// so that their copies are the ones the program makes for such boxes, and opened once,
// so that their miniature caches are written, as a user's are. Each join is timed beside
// its anchor, `rsync -a` of the same two album folders and one `sync`, the two taking
// turns over three rounds (medians; the joined album and the copy go between rounds).
// Then twice the copies: albums of A's and B's pages twice over, with a copy of each
// picture file for the second round ("AA" and "BB", 2,560 copies), beside the same
// pages once ("A1" and "B1", 1,280 copies), neither of them opened; then "AA" and "BB"
// again after an open of each, their miniature caches full. Last, the joined album's
// first open after a join against opening it again. Prints
//   join 1280 copies: <s> s, rsync -a and sync <s> s
//   join 2560 copies: <s> s, <r> x the join of 1280 copies (<s> s) made alike; rsync -a and sync <s> s
//   join 2560 copies of opened albums: <s> s, rsync -a and sync <s> s
//   open joined album: first <s> s, reopen <s> s
// (the opens: best of three joins). Without rsync its figures are left out and said so.
//
//   bench_join <albums folder holding the albums "A" and "B"> <picture folder>
// bench/run_join makes the albums.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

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

namespace {

// `rsync -a` of the album folders into a fresh folder `into`, and one sync, in seconds;
// < 0 without rsync.
double RsyncAndSync(const QStringList& folders, const QString& into) {
  const QString rsync = QStandardPaths::findExecutable("rsync");
  if (rsync.isEmpty()) return -1;
  QDir(into).removeRecursively();
  QDir().mkpath(into);
  QElapsedTimer t;
  t.start();
  if (QProcess::execute(rsync, QStringList{"-a"} << folders << into + "/") != 0) return -1;
  QProcess::execute("sync", {});
  const double s = t.nsecsElapsed() / 1e9;
  QDir(into).removeRecursively();
  return s;
}

// The album `to` made of the album `from` in `albums`: its pages `times` times over, each
// round after the first with copies of the picture files of its own (_<n + k>.jpg for
// _<k>.jpg, n the highest number of the album) and its pages numbered on. Nothing of its
// caches is taken.
bool MakeRepeatedAlbum(const QString& albums, const QString& from, const QString& to, int times) {
  QFile in(albums + from + "/" + from + ".aml");
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QString xml = QString::fromUtf8(in.readAll());
  const qsizetype open = xml.indexOf('>') + 1, close = xml.lastIndexOf("</ALBUM>");
  if (open <= 0 || close < open) return false;
  const QString pages = xml.mid(open, close - open);
  const QDir source(albums + from);
  const QStringList files = source.entryList({"_*.jpg"}, QDir::Files);
  static const QRegularExpression number("^_(\\d+)\\.jpg$"), file("FILE=\"_(\\d+)\\.jpg\""),
      page("(<PAGE\\b[^>]*\\bNR=\")(\\d+)\"");
  const int pageCount = int(pages.count("<PAGE"));
  int highest = 0;
  for (const QString& f : files) highest = std::max(highest, number.match(f).captured(1).toInt());
  QDir().mkpath(albums + to);
  QString body;
  for (int round = 0; round < times; ++round) {
    const int shift = round * highest;
    for (const QString& f : files) {
      const QString copy = "_" + QString::number(number.match(f).captured(1).toInt() + shift) + ".jpg";
      if (!QFile::copy(source.filePath(f), albums + to + "/" + copy)) return false;
    }
    QString p = pages;
    qsizetype at = 0;
    for (QRegularExpressionMatch m = file.match(p); m.hasMatch(); m = file.match(p, at)) {
      const QString renamed = "FILE=\"_" + QString::number(m.captured(1).toInt() + shift) + ".jpg\"";
      p.replace(m.capturedStart(), m.capturedLength(), renamed);
      at = m.capturedStart() + renamed.size();
    }
    // The pages numbered on, so that the album opens.
    at = 0;
    for (QRegularExpressionMatch m = page.match(p); m.hasMatch(); m = page.match(p, at)) {
      const QString renumbered =
          m.captured(1) + QString::number(m.captured(2).toInt() + round * pageCount) + "\"";
      p.replace(m.capturedStart(), m.capturedLength(), renumbered);
      at = m.capturedStart() + renumbered.size();
    }
    body += p;
  }
  QFile out(albums + to + "/" + to + ".aml");
  return out.open(QIODevice::WriteOnly) && out.write((xml.left(open) + body + "</ALBUM>").toUtf8()) > 0;
}

}  // namespace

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

  // The start dialog's list with the albums `names` selected; the joined album's name.
  auto select = [](const QStringList& names) {
    wizard::frmWizard& w = wizard::StartDialog();
    w.RefreshList();
    for (int i = 1; i <= w.LV1->ListCount(); ++i)
      w.LV1->ListItems(i).Selected(names.contains(w.LV1->ListItems(i).Text()));
    return order::JoinedName(w.SelectedAlbums());  // in list order
  };
  // Three joins of the albums `names`, each beside rsync of their folders: the medians.
  const bool rsync = !QStandardPaths::findExecutable("rsync").isEmpty();
  struct Figures {
    double join = 0, anchor = -1;
  };
  auto measure = [&](const QStringList& names, int copiesWanted, Figures& f) {
    std::vector<double> joins, anchors;
    QStringList folders;
    for (const QString& n : names) folders << albums + n;
    for (int run = 0; run < 3; ++run) {
      const QString joined = select(names);
      QDir(albums + joined).removeRecursively();
      wizard::frmWizard& w = wizard::StartDialog();
      QElapsedTimer t;
      t.start();
      order::mnuJoinAlbums_Click(w);
      const double s = t.nsecsElapsed() / 1e9;
      const int copies = int(QDir(albums + joined).entryList({"_*.jpg"}, QDir::Files).size());
      if (!QFileInfo::exists(albums + joined + "/" + joined + ".aml") || copies != copiesWanted) {
        std::fprintf(stderr, "the join failed (%d copies, %d rows, %d selected, albums in %s)\n", copies,
                     w.LV1->ListCount(), int(w.SelectedAlbums().size()),
                     qPrintable(album::Album().AlbumsDir));
        if (auto* p = dynamic_cast<vb::ScriptedPrompts*>(&vb::prompts()))
          for (const vb::ShownPrompt& shown : p->shown())
            std::fprintf(stderr, "%s\n", qPrintable(shown.text));
        return false;
      }
      QDir(albums + joined).removeRecursively();
      joins.push_back(s);
      if (rsync) anchors.push_back(RsyncAndSync(folders, albums + "rsync copy"));
      std::printf("run %d of %s: join %.3f s%s\n", run + 1, qPrintable(names.join(" + ")), s,
                  rsync ? qPrintable(QString(", rsync and sync %1 s").arg(anchors.back(), 0, 'f', 3)) : "");
    }
    f.join = Median(joins);
    if (rsync) f.anchor = Median(anchors);
    return true;
  };
  auto anchorText = [&](const Figures& f) {
    return f.anchor >= 0 ? QString("rsync -a and sync %1 s").arg(f.anchor, 0, 'f', 3)
                         : QString("no rsync: its anchor is left out (apt-get install rsync)");
  };

  Figures user;
  if (!measure({"A", "B"}, 1280, user)) return 1;
  std::printf("join 1280 copies: %.3f s, %s\n", user.join, qPrintable(anchorText(user)));
  std::fflush(stdout);
  Figures once, twice;
  if (!MakeRepeatedAlbum(albums, "A", "A1", 1) || !MakeRepeatedAlbum(albums, "B", "B1", 1) ||
      !MakeRepeatedAlbum(albums, "A", "AA", 2) || !MakeRepeatedAlbum(albums, "B", "BB", 2)) {
    std::fprintf(stderr, "the albums of twice the pages were not made\n");
    return 1;
  }
  if (!measure({"A1", "B1"}, 1280, once) || !measure({"AA", "BB"}, 2560, twice)) return 1;
  std::printf("join 2560 copies: %.3f s, %.2f x the join of 1280 copies (%.3f s) made alike; %s\n",
              twice.join, twice.join / once.join, once.join, qPrintable(anchorText(twice)));
  std::fflush(stdout);
  // The same albums opened once each, so that their miniature caches are full and every
  // copy takes its source's miniature over.
  for (const char* name : {"AA", "BB"})
    if (!shell::OpenAlbumFile(albums + name + "/" + name + ".aml")) {
      std::fprintf(stderr, "album %s did not open\n", name);
      if (auto* p = dynamic_cast<vb::ScriptedPrompts*>(&vb::prompts()))
        for (const vb::ShownPrompt& shown : p->shown()) std::fprintf(stderr, "%s\n", qPrintable(shown.text));
      return 1;
    }
  Figures opened;
  if (!measure({"AA", "BB"}, 2560, opened)) return 1;
  for (const char* name : {"A1", "B1", "AA", "BB"}) QDir(albums + name).removeRecursively();
  std::printf("join 2560 copies of opened albums: %.3f s, %s\n", opened.join, qPrintable(anchorText(opened)));
  std::fflush(stdout);

  QString joined;
  // The joined album's first open after each join, and its open again.
  double first = 1e9, again = 1e9;
  for (int run = 0; run < 3; ++run) {
    if (!shell::OpenAlbumFile(albums + "A/A.aml")) return 1;  // the joined album is not open
    if (!joined.isEmpty()) QDir(albums + joined).removeRecursively();
    joined = select({"A", "B"});
    QDir(albums + joined).removeRecursively();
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
