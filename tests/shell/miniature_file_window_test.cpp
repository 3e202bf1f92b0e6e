// A picture placed in a box, and each one placed after it, costs the album's miniature file
// what changed: its miniature and an index of it alone are added after what the file
// held, whatever the album holds.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <sys/stat.h>

#include "overview/miniatures.h"
#include "picture/frm_picture_processor.h"
#include "platform/imaging/picture_cache.h"
#include "platform/imaging/thumb_cache.h"
#include "shell/picture_editor_fixture.h"

using ovtest::WriteJpeg;

namespace {

constexpr qint64 kTrailer = 28, kIndexHead = 8;
// An index record without its name.
constexpr qint64 kRecordFixed = 4 + 32 + 8 + 4 + 4;

class MiniatureFileWrites : public PictureEditorWindow {
 protected:
  QString File() const { return overview::FolderCacheFile(AlbumDir(), overview::kMiniatureCacheName); }
  imaging::ThumbCache Read() const {
    imaging::ThumbCache c;
    EXPECT_TRUE(c.Read(File(), overview::kMiniatureCacheBound));
    return c;
  }
  quint64 Inode() const {
    struct stat st {};
    return ::stat(QFile::encodeName(File()).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
  }
};

}  // namespace

// The album opened again, as it was (its miniature file read, not written), then a
// picture placed, and then another: each adds to the file it extended before (the same
// file, its inode kept), never writing it whole.
TEST_F(MiniatureFileWrites, APlacedPictureAddsItsMiniatureAndAnIndexOfItAlone) {
  file_ = ovtest::FixtureAlbum("TwoSidedA4");
  ASSERT_TRUE(shell::OpenAlbumFile(file_));
  shell::MainWindow().CloseOpenAlbum();
  imaging::Pictures().WaitWritten();
  ShowPageLarge(file_);
  imaging::Pictures().WaitWritten();
  ASSERT_FALSE(testenv::ReadFile(File()).isEmpty());
  const quint64 inode = Inode();
  WriteJpeg(pics_ + "/a.jpg", 900, 600, QColor(30, 60, 220));
  WriteJpeg(pics_ + "/b.jpg", 600, 900, QColor(220, 60, 30));
  struct Placement {
    int thumbnail, box;  // dropped on the empty box and stored with the editor's OK
  };
  for (const Placement& placed : {Placement{1, 2}, Placement{2, 3}}) {
    SCOPED_TRACE("box " + std::to_string(placed.box));
    const QByteArray before = testenv::ReadFile(File());
    const imaging::ThumbCache was = Read();
    DragOntoBox(placed.thumbnail, placed.box);
    for (int k = 0; k < 3 && picture::PictureProcessorLoaded() && picture::PictureProcessor().isVisible();
         ++k)
      Click(picture::PictureProcessor().cmdOK);
    ASSERT_FALSE(Box(1, placed.box).attr("FILE").isEmpty());
    imaging::Pictures().WaitWritten();
    const QByteArray after = testenv::ReadFile(File());
    EXPECT_EQ(Inode(), inode);
    ASSERT_TRUE(after.startsWith(before));
    // What the file holds now that it did not: the placed picture's miniature.
    const imaging::ThumbCache now = Read();
    qint64 added = kIndexHead + kTrailer;
    int miniatures = 0;
    for (const QString& key : now.Names()) {
      const imaging::ThumbCacheEntry* old = was.Stamp(key);
      if (old && imaging::SameStamp(*old, *now.Stamp(key))) continue;
      EXPECT_TRUE(key.startsWith(imaging::SizedKeyPrefix(Box(1, placed.box).attr("FILE"))))
          << key.toStdString();
      added += kRecordFixed + key.toUtf8().size() + now.DataLength(key);
      ++miniatures;
    }
    EXPECT_EQ(miniatures, 1);
    EXPECT_EQ(after.size() - before.size(), added);
  }
}
