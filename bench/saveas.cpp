// Save As of an album of 100 A4 pages of photographs (1,600 photo-like JPEGs of 4000 x 3000,
// quality 90, in files of their own: photo_album.h's album at this size) through the
// main window's command, whole: the new name asked, the pictures copied, the album file
// written, and what the picture cache does for the new folder. The album is opened in the
// program first (its miniatures made); each Save As starts from cold caches as far as
// they can be emptied here: everything synced, then the system's page cache dropped
// (/proc/sys/vm/drop_caches) where that is permitted, and each of the album's files
// evicted from it (posix_fadvise) in any case. It is timed beside its anchor, `cp -a` of
// the album folder and one `sync`, from caches emptied alike, the two taking turns over
// three rounds (medians; the copies go between rounds, and the album opened again).
// Prints
//   save as <pages> pages of photos: <s> s, cp -a and sync <s> s
// SAVEAS_PAGES (100) and SAVEAS_PICTURE_SIZE ("4000 3000") change the album.
//   bench_saveas <folder>    (the photo album is written there once and kept)
// bench/run_saveas runs it.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "album/album_state.h"
#include "bench_program.h"
#include "overview/page_model.h"
#include "photo_album.h"
#include "platform/imaging/picture_cache.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"

namespace {

// Everything synced, and the caches emptied as far as permitted: the whole page cache
// where the system lets this process drop it, else (and also) the files of `folder`
// evicted one by one. Says once which it was.
void Cold(const QString& folder) {
  ::sync();
  QFile drop("/proc/sys/vm/drop_caches");
  const bool dropped = drop.open(QIODevice::WriteOnly) && drop.write("3\n") == 2 && drop.flush();
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) {
    const int fd = ::open(QFile::encodeName(f.absoluteFilePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
  static bool said = false;
  if (!said)
    std::printf("%s\n", dropped ? "caches: the system's page cache dropped before each run"
                                : "caches: the album's files evicted from the page cache before each run "
                                  "(dropping the whole page cache is not permitted here)");
  said = true;
}

// The pictures (*.jpg) in `folder`.
int PicturesIn(const QString& folder) {
  return int(QDir(folder).entryList({"*.jpg"}, QDir::Files).size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_saveas <folder>\n");
    return 2;
  }
  OffscreenProgram program(argc, argv);
  const int pages =
      qEnvironmentVariableIsSet("SAVEAS_PAGES") ? qEnvironmentVariableIntValue("SAVEAS_PAGES") : 100;
  const QStringList wh =
      qEnvironmentVariable("SAVEAS_PICTURE_SIZE", "4000 3000").split(' ', Qt::SkipEmptyParts);
  const QSize size = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
  if (pages < 1 || size.isEmpty()) {
    std::fprintf(stderr,
                 "SAVEAS_PAGES must be a number of pages, SAVEAS_PICTURE_SIZE \"<width> <height>\"\n");
    return 2;
  }
  QStringList files;
  const QString path = PhotoAlbum(QString::fromLocal8Bit(argv[1]), &files, pages, size);
  if (path.isEmpty()) return 1;
  const QString source = QFileInfo(path).absolutePath(), albums = QFileInfo(source).absolutePath() + "/";
  qint64 bytes = 0;
  for (const QString& f : files) bytes += QFileInfo(f).size();
  // Room for the Save As's copy and the anchor's, one at a time, and some to spare.
  if (QStorageInfo(albums).bytesAvailable() < bytes + (2ll << 30)) {
    std::fprintf(stderr,
                 "a copy of the album needs %.1f GB and the disk has %.1f GB free (SAVEAS_PICTURE_SIZE)\n",
                 bytes / 1e9, QStorageInfo(albums).bytesAvailable() / 1e9);
    return 1;
  }
  std::printf("album: %d pages, %d pictures of %d x %d, %.2f GB\n", pages, int(files.size()), size.width(),
              size.height(), bytes / 1e9);
  album::Album().AlbumsDir = albums;
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1200, 800);
  auto* prompts = dynamic_cast<vb::ScriptedPrompts*>(&vb::prompts());
  // The photo album open, its miniatures made and written.
  auto open = [&] {
    const bool ok = shell::OpenAlbumFile(path) && overview::Model().PageCount() == pages;
    imaging::Pictures().WaitWritten();
    if (!ok) std::fprintf(stderr, "the photo album did not open\n");
    return ok;
  };
  if (!prompts || !open()) return 1;

  const QString name = "Saved as", target = albums + name, anchor = albums + "cp copy";
  std::vector<double> saves, anchors, peaks;
  for (int run = 1; run <= 3; ++run) {
    QDir(target).removeRecursively();
    Cold(source);
    prompts->ClearShown();
    prompts->AnswerText(name);
    ResetPeak();
    QElapsedTimer t;
    t.start();
    w.mnuSaveAs_Click();
    const double s = t.nsecsElapsed() / 1e9;
    peaks.push_back(PeakMiB());
    const bool saved = album::Album().AlbumName == name &&
                       QFileInfo(album::AlbumPath(albums, name)).isFile() &&
                       PicturesIn(target) == files.size();
    if (!saved || !prompts->Shown("MsgBox").empty()) {
      std::fprintf(stderr, "the Save As failed (%d pictures copied)\n", PicturesIn(target));
      for (const vb::ShownPrompt& shown : prompts->shown())
        std::fprintf(stderr, "%s\n", qPrintable(shown.text));
      return 1;
    }
    saves.push_back(s);
    // The album of the next round is the photo album again; its copy goes.
    imaging::Pictures().WaitWritten();
    if (!open()) return 1;
    QDir(target).removeRecursively();

    QDir(anchor).removeRecursively();
    Cold(source);
    t.start();
    const bool copied =
        QProcess::execute("cp", {"-a", source, anchor}) == 0 && QProcess::execute("sync", {}) == 0;
    const double c = t.nsecsElapsed() / 1e9;
    QDir(anchor).removeRecursively();
    if (!copied) {
      std::fprintf(stderr, "cp -a and sync failed\n");
      return 1;
    }
    anchors.push_back(c);
    std::printf("run %d: save as %.2f s, cp -a and sync %.2f s\n", run, s, c);
    std::fflush(stdout);
  }
  std::printf("save as %d pages of photos: %.2f s, cp -a and sync %.2f s\n", pages, Median(saves),
              Median(anchors));
  std::printf("save as peak memory: %.0f MiB\n", Median(peaks));
  return 0;
}
