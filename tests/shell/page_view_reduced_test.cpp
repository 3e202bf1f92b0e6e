// Next pressed in quick succession in the page view of an album whose pictures are
// larger than its boxes: the boxes are drawn from the reduced copies the album's open
// made (and its miniature cache keeps for the next open), as the files would draw them,
// without decoding a file; the pages ahead in the direction of travel are decoded while
// the user looks; a file changed on the disk shows as it is.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>

#include <functional>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "common/detailed_picture.h"
#include "common/menu_bar.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "photo_album.h"
#include "platform/imaging/cache_folder.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_cache.h"
#include "platform/imaging/reduced_copies.h"
#include "platform/imaging/shown_pictures.h"
#include "platform/prompts.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "shell/shown_main_window.h"

using namespace ovtest;

namespace {

constexpr int kPages = 8, kBoxes = 3;

class FastNext : public ShownMainWindow {
 protected:
  // An album of kPages pages with kBoxes small boxes each, every box a 1600 x 1200 file
  // of its own: "p<page>b<box>.jpg".
  void Write() { dir_ = phototest::WritePhotoAlbum("Fast", 20, kPages, kBoxes); }
  static QString Name(int p, int b) { return phototest::BoxPicture(p, b); }
  void Press(QWidget* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); }
  void ClickTab(int index) {
    QTabBar* tabs = shell::MainWindow().TabStrip1Tabs;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QCoreApplication::processEvents();
  }
  // Every box of the page shown as its file at the box's size would show it.
  void ExpectPageAsItsFiles(int page, double tolerance) {
    for (int b = 1; b <= kBoxes; ++b) {
      SCOPED_TRACE(Name(page, b).toStdString());
      const QImage shown = M().picPage((page - 1) * album::PicSlots() + b).Picture();
      ASSERT_FALSE(shown.isNull());
      const QImage file = imaging::LoadShownPicture(dir_ + Name(page, b), shown.size());
      ASSERT_EQ(file.size(), shown.size());
      EXPECT_LE(testenv::MeanChannelDifference(shown, file), tolerance);
    }
  }
  // Page `from` shown large, then Next pressed in quick succession up to the last page:
  // no file is decoded, and the last page shows as its files.
  void BurstToTheLastPage(int from) {
    const long long decodes = imaging::PictureFileDecodes();
    album::SetCurPage(from);
    ClickTab(1);
    for (int p = from + 1; p <= kPages; ++p) Press(pageview::Controls().cmdNext);
    QCoreApplication::processEvents();
    ASSERT_EQ(album::PageShownLarge(), kPages);
    EXPECT_EQ(imaging::PictureFileDecodes(), decodes);
    ExpectPageAsItsFiles(kPages, 3);
  }
  QString dir_;
};

}  // namespace

TEST_F(FastNext, BoxesAreDrawnFromTheReducedCopiesAsFromTheirFiles) {
  Write();
  // The open decodes every picture at 1/8 for its miniature and keeps those decodes.
  ASSERT_TRUE(shell::OpenAlbumFile(dir_ + "Fast.aml"));
  EXPECT_EQ(imaging::Reduced().Count(), kPages * kBoxes);
  struct Round {
    const char* what;
    std::function<void()> before;
  } rounds[] = {
      {"after the first open", [] {}},
      {"after the next open, from the miniature cache",
       [&] {
         ClickTab(0);
         shell::MainWindow().CloseOpenAlbum();
         EXPECT_EQ(imaging::Reduced().Count(), 0);
         const long long decodes = imaging::PictureFileDecodes();
         ASSERT_TRUE(shell::OpenAlbumFile(dir_ + "Fast.aml"));
         EXPECT_EQ(imaging::PictureFileDecodes(), decodes);
         EXPECT_EQ(imaging::Reduced().Count(), kPages * kBoxes);
       }},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.what);
    r.before();
    album::SetCurPage(1);
    ClickTab(1);
    ASSERT_EQ(album::PageShownLarge(), 1);
    const QImage first = M().picPage(1).Picture();
    ASSERT_LE(first.width(), 200);  // the copies are 200 x 150
    ASSERT_LE(first.height(), 150);
    const long long decodes = imaging::PictureFileDecodes();
    for (int p = 2; p <= kPages; ++p) Press(pageview::Controls().cmdNext);  // no wait between
    QCoreApplication::processEvents();
    ASSERT_EQ(album::PageShownLarge(), kPages);
    EXPECT_EQ(imaging::PictureFileDecodes(), decodes);
    ExpectPageAsItsFiles(kPages, 3);
  }
  // A file changed on the disk since: decoded as it is now.
  imaging::SaveJpeg(testenv::PhotoLikePicture(1600, 1200, 99), dir_ + "pk.jpg", 90);
  ASSERT_TRUE(QFile::remove(dir_ + Name(kPages - 1, 1)));
  ASSERT_TRUE(QFile::rename(dir_ + "pk.jpg", dir_ + Name(kPages - 1, 1)));
  Press(pageview::Controls().cmdPrevious);
  QCoreApplication::processEvents();
  ASSERT_EQ(album::PageShownLarge(), kPages - 1);
  ExpectPageAsItsFiles(kPages - 1, 3);
}

// Save as takes the album's picture cache along to the new folder, whose pictures are
// copies of the old one's: the page view of the new album is drawn from the copies made
// for the old one, and the next open of the new album takes every miniature and copy from
// its own cache files, decoding no picture file.
TEST_F(FastNext, SaveAsTakesThePictureCacheToTheNewFolder) {
  Write();
  const QString moved = QDir::cleanPath(dir_ + "../Moved");
  const auto tidy = qScopeGuard([&] { QDir(moved).removeRecursively(); });
  ASSERT_TRUE(shell::OpenAlbumFile(dir_ + "Fast.aml"));
  vb::ScopedScriptedPrompts prompts;
  prompts->AnswerText("Moved");
  ASSERT_TRUE(testmenu::Choose(shell::MainWindow(), "mnuFile", {"mnuSaveAs"}));
  ASSERT_EQ(album::Album().AlbumName, "Moved");
  dir_ = album::AlbumFolder();
  EXPECT_EQ(imaging::Pictures().Folder(), dir_);
  BurstToTheLastPage(1);

  ClickTab(0);
  shell::MainWindow().CloseOpenAlbum();
  imaging::Pictures().WaitWritten();
  const long long beforeOpen = imaging::PictureFileDecodes();  // the comparison above decoded
  ASSERT_TRUE(shell::OpenAlbumFile(dir_ + "Moved.aml"));
  EXPECT_EQ(imaging::PictureFileDecodes(), beforeOpen);
  EXPECT_EQ(imaging::Reduced().Count(), kPages * kBoxes);
  EXPECT_TRUE(prompts->Shown("MsgBox").empty());
}

// While the user looks at a page, the pictures of the three pages ahead in the
// direction of travel and of the one behind are decoded (one entry a box).
TEST_F(FastNext, ThePagesAheadInTheDirectionOfTravelAreDecodedWhileTheUserLooks) {
  Write();
  ASSERT_TRUE(shell::OpenAlbumFile(dir_ + "Fast.aml"));
  album::SetCurPage(5);
  ClickTab(1);
  struct Step {
    const char* what;
    QWidget* button;
    int page;
    int pagesHeld;  // the page shown included
  } steps[] = {
      {"forward to 6: 7, 8 and 5", pageview::Controls().cmdNext, 6, 4},
      {"back to 5: 4, 3, 2 and 6", pageview::Controls().cmdPrevious, 5, 5},
      {"back to 4: 3, 2, 1 and 5", pageview::Controls().cmdPrevious, 4, 5},
      {"forward to 5: 6, 7, 8 and 4", pageview::Controls().cmdNext, 5, 5},
      {"forward to 6 again", pageview::Controls().cmdNext, 6, 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Press(s.button);
    QCoreApplication::processEvents();
    ASSERT_EQ(album::PageShownLarge(), s.page);
    EXPECT_TRUE(QTest::qWaitFor([&] { return imaging::Shown().Count() == s.pagesHeld * kBoxes; }, 5000))
        << imaging::Shown().Count();
  }
}

// Closing the album keeps nothing the page view decoded of its pictures.
TEST_F(FastNext, ClosingTheAlbumKeepsNoDecodedPicture) {
  Write();
  ASSERT_TRUE(shell::OpenAlbumFile(dir_ + "Fast.aml"));
  album::SetCurPage(1);
  ClickTab(1);
  ASSERT_TRUE(QTest::qWaitFor([] { return imaging::Shown().Count() > kBoxes; }, 5000));
  ASSERT_GT(imaging::Reduced().Count(), 0);
  ClickTab(0);
  shell::MainWindow().CloseOpenAlbum();
  EXPECT_EQ(imaging::Shown().Count(), 0);
  EXPECT_EQ(imaging::Reduced().Count(), 0);
}

// However many copies an album's pictures make, none is dropped before the album's cache
// file holds it: with a budget of two copies, every copy of the open is kept and written,
// and a burst deep in the album is drawn from them without decoding a file.
TEST_F(FastNext, ABurstDeepInAnAlbumWhoseCopiesExceedTheBudgetIsDrawnFromCopies) {
  struct Budget {
    ~Budget() { imaging::Pictures().SetBudget(imaging::kPicturesBudget); }
  } restore;
  imaging::Pictures().SetBudget(2 * 15000);  // a copy is 200 x 150 pixels
  Write();
  ASSERT_TRUE(shell::OpenAlbumFile(dir_ + "Fast.aml"));
  EXPECT_EQ(imaging::Reduced().Count(), kPages * kBoxes);
  BurstToTheLastPage(2);
  ClickTab(0);
  shell::MainWindow().CloseOpenAlbum();
  imaging::Pictures().WaitWritten();
  imaging::ThumbCache file;
  ASSERT_TRUE(
      file.Read(imaging::FolderCacheFile(dir_, imaging::kReducedCacheName), imaging::kReducedCopyBound));
  EXPECT_EQ(file.Count(), kPages * kBoxes);
}

// File > Open over an open album closes it first: the copies its page view made since
// its cache file was written reach that file, and nothing of it stays in memory.
TEST_F(FastNext, OpeningAnotherAlbumOverAnOpenOneWritesTheCopiesItMade) {
  Write();
  // Pictures smaller than their boxes in the page view: the page view makes copies of
  // its own, larger than the open's.
  for (int b = 1; b <= kBoxes; ++b)
    imaging::SaveJpeg(testenv::PhotoLikePicture(480, 360, b), dir_ + Name(1, b), 90);
  const QString other = phototest::WritePhotoAlbum("Other", 2, 1, 1);
  ASSERT_TRUE(shell::OpenAlbumFile(dir_ + "Fast.aml"));
  album::SetCurPage(1);
  ClickTab(1);
  ASSERT_TRUE(QTest::qWaitFor([] { return imaging::Reduced().Unwritten() > 0; }, 5000));
  ClickTab(0);
  vb::ScopedScriptedPrompts prompts;
  prompts->AnswerText(other + "Other.aml");
  ASSERT_TRUE(testmenu::Choose(shell::MainWindow(), "mnuFile", {"mnuOpen"}));
  ASSERT_EQ(album::Album().AlbumName, "Other");
  EXPECT_EQ(imaging::Pictures().Folder(), other);
  EXPECT_EQ(imaging::Reduced().Count(), 1);
  imaging::Pictures().WaitWritten();
  imaging::ThumbCache file;
  ASSERT_TRUE(
      file.Read(imaging::FolderCacheFile(dir_, imaging::kReducedCacheName), imaging::kReducedCopyBound));
  EXPECT_EQ(file.Count(), kPages * kBoxes);
  // The page view's copy, larger than the 60 x 45 the open made of a 480 x 360 file.
  const QSize copy = imaging::JpegSize(file.Find(Name(1, 1), imaging::StampOf(dir_ + Name(1, 1))));
  EXPECT_GT(copy.width(), 60);
}
