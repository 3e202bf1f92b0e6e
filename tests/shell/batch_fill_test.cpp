// The batch fill (F6 Fill all, F7 Fill selected) through the shown main window: the
// empty boxes in slot order, the pictures in name order, used pictures, unreadable
// files, Cancel, the runs in which nothing may happen, and the crop-or-fit choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "album/album_file.h"
#include "album/page_plan.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "common/copy_name_faults.h"
#include "common/crafted_jpeg.h"
#include "common/tiny_disk.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "picture/batch_fill.h"
#include "picture/fit_rules.h"
#include "picture/frm_picture_processor.h"
#include "picture/frm_progress_batch.h"
#include "platform/forms/units.h"
#include "platform/imaging/folder_tree.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_cache.h"
#include "platform/ini_file.h"
#include "platform/xml_doc.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/picture_browser_info.h"
#include "shell/shown_main_window.h"

using namespace ovtest;

namespace {

class BatchFill : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowMainWindowWithTexts({"Text.ini", "icon32.ico"}, {1200, 800});
    pics_ = testenv::NewDir("batchpics" + QString::number(++serial_));
    settings::Run().ThumbSort = Texts().modGlobal_sFileName;
  }
  void TearDown() override {
    if (picture::ProgressBatchLoaded()) picture::UnloadProgressBatch();
    CloseShownMainWindow();
  }
  void Open(const QString& album = "Kal") {
    file_ = FixtureAlbum(album);
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    shell::MainWindow().SelectTab(1);
    ShowPictures();
    prompts_->ClearShown();
  }
  shell::ThumbListControl* ShowPictures() {
    auto& w = shell::MainWindow();
    qobject_cast<imaging::FolderTree*>(w.FT1)->SetSelectedFolder(pics_);
    shell::Browser().FT1_FolderClick();
    return shell::Browser().IkThumb1;
  }
  // The calendar album and a picture for each of its empty boxes: 01.jpg, 02.jpg, ...
  std::vector<int> OpenWithAPicturePerEmptyBox() {
    Open();
    const std::vector<int> empty = EmptySlots();
    for (int k = 1; k <= int(empty.size()); ++k)
      WriteJpeg(pics_ + QString("/%1.jpg").arg(k, 2, 10, QChar('0')), 400, 300, Qt::green);
    ShowPictures();
    return empty;
  }
  static std::vector<int> EmptySlots() {
    std::vector<int> out;
    const auto& files = album::Plan().PicFiles;
    for (int i = 1; i <= M().frmPicPage.UBound(); ++i)
      if (M().frmPicPage.IsLoaded(i) && i < int(files.size()) && files[i].isEmpty()) out.push_back(i);
    return out;
  }
  // The FILE names of the document's picture boxes.
  static QStringList FilledInFile(const vb::XmlDoc& doc) {
    QStringList out;
    for (const vb::XmlNode& page : doc.root().children())
      for (const vb::XmlNode& e : page.children("PICTURE")) out << e.attr("FILE");
    return out;
  }
  static QString Source(int slot) { return album::Plan().PicFiles[slot].section('|', 1); }
  void PressF(int key) {
    QApplication::setActiveWindow(&shell::MainWindow());
    QTest::keyClick(&shell::MainWindow(), Qt::Key(key));
    QCoreApplication::processEvents();
  }

  static inline int serial_ = 0;
  QString file_, pics_;
  // The album file on disk holds the boxes the document holds: the fill was saved.
  static bool SavedAsShown() {
    vb::XmlDoc onDisk;
    return album::Album().AlbumSaved && onDisk.load(album::AlbumPath()) &&
           FilledInFile(onDisk) == FilledInFile(album::Album().oDOM);
  }
  vb::ScopedScriptedPrompts prompts_;
};

}  // namespace

// Boxes are taken in slot order and pictures in ordinal name order; the surplus of
// either side is left alone, and the album is saved once.
TEST_F(BatchFill, FillsEmptyBoxesInSlotOrderWithPicturesInNameOrder) {
  QStringList sorted = {"10.jpg", "2.jpg", "Z.jpg", "a.jpg"};
  for (int k = 10; k < 30; ++k) sorted << QString("b%1.jpg").arg(k);
  for (int more : {-1, +2}) {  // fewer pictures than boxes, more pictures than boxes
    SCOPED_TRACE(more);
    pics_ = testenv::NewDir("batchpics" + QString::number(++serial_));
    Open();
    const std::vector<int> empty = EmptySlots();
    ASSERT_GE(empty.size(), 2u);
    const int n = int(empty.size()) + more;
    ASSERT_LE(n, sorted.size());
    for (int k = n - 1; k >= 0; --k) WriteJpeg(pics_ + "/" + sorted[k], 400, 300, QColor(20 * k, 90, 200));
    ShowPictures();
    picture::mnuBatch1_Click();
    for (size_t j = 0; j < empty.size(); ++j) {
      const int slot = empty[j];
      if (int(j) < n) {
        EXPECT_EQ(Source(slot), pics_ + "/" + sorted[int(j)]) << slot;
        // The control holds the pixels it shows, not the copy's.
        const vb::Image& img = M().picPage(slot);
        EXPECT_FALSE(img.Picture().isNull());
        EXPECT_LE(img.Picture().width(), vb::RoundPx(img.Width() / vb::TwipsPerPixelX)) << slot;
        EXPECT_LE(img.Picture().height(), vb::RoundPx(img.Height() / vb::TwipsPerPixelY)) << slot;
      } else {
        EXPECT_EQ(album::Plan().PicFiles[slot], "") << slot;
        EXPECT_FALSE(M().picPage.IsLoaded(slot)) << slot;
      }
    }
    EXPECT_TRUE(SavedAsShown());
    // At most the closing note of the pictures placed below the print resolution.
    const auto shown = prompts_->Shown("MsgBox");
    ASSERT_LE(shown.size(), 1u);
    if (!shown.empty()) {
      EXPECT_TRUE(shown[0].text.startsWith(GetFromINI("frmBrenvix", "BatchLowRes")));
    }
    EXPECT_FALSE(picture::Batch().BatchRunning);
    EXPECT_FALSE(picture::ProgressBatch().isVisible());
    EXPECT_EQ(shell::Browser().IkThumb1->MarkColorAt(1), shell::kUsedPictureColour);
    // The copies' miniatures were kept when they were stored: reopening decodes each copy
    // once alone, for its reduced copy, and the open after decodes none.
    const long long before = imaging::PictureFileDecodes();
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    EXPECT_LE(imaging::PictureFileDecodes() - before, std::min(n, int(empty.size())));
    shell::MainWindow().CloseOpenAlbum();
    imaging::Pictures().WaitWritten();
    const long long again = imaging::PictureFileDecodes();
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    EXPECT_EQ(imaging::PictureFileDecodes() - again, 0);
  }
}

// Fill all leaves out a picture whose exact path the album uses (another letter case is
// another picture); Fill selected places a selected one even when it is used.
TEST_F(BatchFill, FillAllSkipsUsedPicturesAndFillSelectedPlacesThem) {
  Open();
  WriteJpeg(pics_ + "/a.jpg", 400, 300, Qt::red);
  WriteJpeg(pics_ + "/b.jpg", 400, 300, Qt::blue);
  auto& files = album::Plan().PicFiles;
  const std::vector<int> empty = EmptySlots();
  ASSERT_GE(empty.size(), 3u);
  files.Set(empty.back(), "_x.jpg|" + pics_ + "/a.jpg");
  files.Set(empty[empty.size() - 2], "_y.jpg|" + pics_ + "/B.jpg");
  ShowPictures();
  picture::mnuBatch1_Click();
  EXPECT_EQ(Source(empty[0]), pics_ + "/b.jpg");
  EXPECT_EQ(files[empty[1]], "");
  EXPECT_TRUE(SavedAsShown());

  auto* list = ShowPictures();
  ASSERT_EQ(list->Count(), 2);
  list->Select(1);  // a.jpg, used by the last box
  picture::mnuBatch2_Click();
  EXPECT_EQ(Source(empty[1]), pics_ + "/a.jpg");
  EXPECT_TRUE(SavedAsShown());  // each fill saves
}

// A file that cannot be read is left out and the same box takes the next picture; one
// message at the end names it and the picture placed below the print resolution.
TEST_F(BatchFill, UnreadablePictureIsSkippedAndNamedOnceAtTheEnd) {
  Open();
  testenv::WriteFile(pics_ + "/1.jpg", "no picture");
  WriteJpeg(pics_ + "/2.jpg", 40, 30, Qt::yellow);  // far too few pixels
  const std::vector<int> empty = EmptySlots();
  ShowPictures();
  picture::mnuBatch1_Click();
  EXPECT_EQ(Source(empty[0]), pics_ + "/2.jpg");
  EXPECT_EQ(album::Plan().PicFiles[empty[1]], "");
  EXPECT_FALSE(M().picPage.IsLoaded(empty[1]));  // a later drop finds the box as it was
  const auto shown = prompts_->Shown("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(
      shown[0].text.contains(GetFromINI("frmBrenvix", "BatchUnreadable") + "\r\n" + pics_ + "/1.jpg"));
  EXPECT_TRUE(shown[0].text.contains(GetFromINI("frmBrenvix", "BatchLowRes") + "\r\n" + pics_ + "/2.jpg"));
  EXPECT_TRUE(SavedAsShown());
}

// Damaged pictures of every format the browser offers and pictures whose header claims
// too many pixels are listed with the unreadable ones at the end; no box takes them, and
// the box each was meant for takes the next picture.
TEST_F(BatchFill, DamagedAndOversizedPicturesAreListedWithTheUnreadableOnes) {
  Open();
  const QByteArray good = testenv::RampsJpeg(600, 400), small = testenv::RampsJpeg(200, 100);
  QStringList damaged;
  for (const testenv::DamagedPicture& d : testenv::DamagedPictures()) {
    testenv::WriteFile(pics_ + "/" + d.file, d.data);
    damaged << pics_ + "/" + d.file;
  }
  testenv::WriteFile(pics_ + "/7.jpg", testenv::MarkerInData(good));
  testenv::WriteFile(pics_ + "/8.jpg", testenv::ClaimingSize(good, 20000, 20000));
  testenv::WriteFile(pics_ + "/9.jpg", testenv::ClaimingSize(small, 10000, 10000));
  damaged << pics_ + "/7.jpg" << pics_ + "/8.jpg" << pics_ + "/9.jpg";
  WriteJpeg(pics_ + "/z.jpg", 400, 300, Qt::green);
  const std::vector<int> empty = EmptySlots();
  ASSERT_GE(empty.size(), 2u);
  ShowPictures();
  PressF(Qt::Key_F6);
  EXPECT_EQ(Source(empty[0]), pics_ + "/z.jpg");
  for (size_t j = 1; j < empty.size(); ++j) {
    EXPECT_EQ(album::Plan().PicFiles[empty[j]], "") << empty[j];
    EXPECT_FALSE(M().picPage.IsLoaded(empty[j])) << empty[j];
  }
  const auto shown = prompts_->Shown("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  const QString listed = GetFromINI("frmBrenvix", "BatchUnreadable") + "\r\n" + damaged.join("\r\n");
  EXPECT_TRUE(shown[0].text == listed || shown[0].text.startsWith(listed + "\r\n\r\n"))
      << shown[0].text.toStdString();
  EXPECT_TRUE(SavedAsShown());
}

// A top-down BMP (its height stored negative, as many programs write it) is a sound
// picture: F6 places it as every other road reads it.
TEST_F(BatchFill, ATopDownBitmapIsPlacedLikeAnyPicture) {
  Open();
  const std::vector<int> empty = EmptySlots();
  ASSERT_GE(empty.size(), 2u);
  QImage picture(400, 300, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  testenv::WriteFile(pics_ + "/a.bmp", testenv::TopDownBmp(picture));
  WriteJpeg(pics_ + "/b.jpg", 400, 300, Qt::green);
  ShowPictures();
  PressF(Qt::Key_F6);
  EXPECT_EQ(Source(empty[0]), pics_ + "/a.bmp");
  EXPECT_EQ(Source(empty[1]), pics_ + "/b.jpg");
  // At most the note of pictures below the print resolution, nothing unreadable.
  for (const auto& box : prompts_->Shown("MsgBox"))
    EXPECT_FALSE(box.text.contains(GetFromINI("frmBrenvix", "BatchUnreadable"))) << box.text.toStdString();
  EXPECT_TRUE(SavedAsShown());
}

// A first picture readable by its header only: its box takes the next picture, every
// later box the picture after its own, though their copies were under way meanwhile.
TEST_F(BatchFill, ABoxWhosePictureIsDamagedTakesTheNextOne) {
  Open();
  const std::vector<int> empty = EmptySlots();
  ASSERT_GE(empty.size(), 3u);
  testenv::WriteFile(pics_ + "/00.jpg", testenv::CutInHalf(testenv::RampsJpeg(600, 400)));
  const int n = int(empty.size());
  for (int k = 1; k <= n; ++k)
    WriteJpeg(pics_ + QString("/%1.jpg").arg(k, 2, 10, QChar('0')), 400, 300, QColor(8 * k, 90, 200));
  ShowPictures();
  PressF(Qt::Key_F6);
  for (int j = 0; j < n; ++j)
    EXPECT_EQ(Source(empty[j]), pics_ + QString("/%1.jpg").arg(j + 1, 2, 10, QChar('0'))) << empty[j];
  const auto shown = prompts_->Shown("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  const QString listed = GetFromINI("frmBrenvix", "BatchUnreadable") + "\r\n" + pics_ + "/00.jpg";
  EXPECT_TRUE(shown[0].text == listed || shown[0].text.startsWith(listed + "\r\n\r\n"))
      << shown[0].text.toStdString();
  EXPECT_TRUE(SavedAsShown());
}

// Cancel stops before the next box; the boxes filled stay filled and are saved. While
// the run fills, a click on another tab or a thumbnail, a command key or closing the window does
// nothing.
TEST_F(BatchFill, CancelStopsBeforeTheNextBoxAndNothingElseRunsMidway) {
  const std::vector<int> empty = OpenWithAPicturePerEmptyBox();
  ASSERT_GE(empty.size(), 3u);
  QTimer timer;
  int pressed = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (album::Plan().PicFiles[empty[1]].isEmpty() || pressed) return;
    ++pressed;
    auto& w = shell::MainWindow();
    QTest::mouseClick(w.TabStrip1Tabs, Qt::LeftButton, {}, w.TabStrip1Tabs->tabRect(1).center());
    QTest::keyClick(&w, Qt::Key_F7);
    w.close();
    auto* list = shell::Browser().IkThumb1;
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->CellRect(1).center());
    QTest::mouseClick(picture::ProgressBatch().cmdCancel, Qt::LeftButton);
  });
  timer.start(0);
  PressF(Qt::Key_F6);
  timer.stop();
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(Source(empty[0]), pics_ + "/01.jpg");
  EXPECT_EQ(Source(empty[1]), pics_ + "/02.jpg");
  for (size_t j = 2; j < empty.size(); ++j) {
    EXPECT_EQ(album::Plan().PicFiles[empty[j]], "");
    EXPECT_FALSE(M().picPage.IsLoaded(empty[j]));
  }
  EXPECT_TRUE(shell::MainWindow().isVisible());
  EXPECT_TRUE(prompts_->Shown("Popup").empty());
  EXPECT_EQ(shell::MainWindow().SelectedTabKey(), "tab1");
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_FALSE(picture::Batch().BatchCancel);
  vb::XmlDoc onDisk;
  ASSERT_TRUE(onDisk.load(file_));
  EXPECT_EQ(FilledInFile(onDisk), FilledInFile(album::Album().oDOM));
}

// Cancel answers at once: the progress window goes while the copies of the next boxes
// are still being made (held here until it has gone); those copies are dropped and the
// box filled before stays filled and saved.
TEST_F(BatchFill, CancelClosesTheProgressWindowWithoutWaitingForCopiesInTheMaking) {
  const std::vector<int> empty = OpenWithAPicturePerEmptyBox();
  ASSERT_GE(empty.size(), 3u);
  std::mutex lock;
  std::condition_variable released;
  bool release = false, heldTooLong = false;
  picture::frmPictureProcessor::SetDeferredCopyObserver([&](const QString& path) {
    if (path.endsWith("/01.jpg")) return;
    std::unique_lock<std::mutex> hold(lock);
    // The bound only keeps a failing run from hanging.
    if (!released.wait_for(hold, std::chrono::seconds(20), [&] { return release; })) heldTooLong = true;
  });
  auto letGo = [&] {
    std::lock_guard<std::mutex> hold(lock);
    release = true;
    released.notify_all();
  };
  QTimer timer;
  bool clicked = false, goneWhileHeld = false;
  QString countAtCancel;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!clicked) {
      if (album::Plan().PicFiles[empty[0]].isEmpty()) return;
      clicked = true;
      countAtCancel = picture::ProgressBatch().lblProgress->text();
      QTest::mouseClick(picture::ProgressBatch().cmdCancel, Qt::LeftButton);
    } else if (!release && !picture::ProgressBatch().isVisible()) {
      goneWhileHeld = true;
      letGo();
    }
  });
  timer.start(0);
  PressF(Qt::Key_F6);
  timer.stop();
  letGo();
  picture::frmPictureProcessor::SetDeferredCopyObserver({});
  EXPECT_TRUE(clicked);
  // The count names the picture waited for, not the last one whose copy was started.
  EXPECT_EQ(countAtCancel, QString("Placing picture 2/%1").arg(empty.size()));
  EXPECT_TRUE(goneWhileHeld);
  EXPECT_FALSE(heldTooLong);
  EXPECT_FALSE(picture::ProgressBatch().isVisible());
  EXPECT_EQ(Source(empty[0]), pics_ + "/01.jpg");
  for (size_t j = 1; j < empty.size(); ++j) EXPECT_EQ(album::Plan().PicFiles[empty[j]], "") << j;
  EXPECT_TRUE(SavedAsShown());
  EXPECT_FALSE(picture::Batch().BatchCancel);
}

// No picture to place, no empty box, or the editor open for a drop: nothing happens,
// not even a save.
TEST_F(BatchFill, NothingHappensWithoutPicturesBoxesOrAFreeEditor) {
  enum Case { kNoPictures, kAllUsed, kNoSelection, kNoEmptyBox, kEditorOpen };
  for (Case c : {kNoPictures, kAllUsed, kNoSelection, kNoEmptyBox, kEditorOpen}) {
    SCOPED_TRACE(c);
    pics_ = testenv::NewDir("batchpics" + QString::number(++serial_));
    prompts_->ClearShown();
    Open();
    const QByteArray fileBefore = testenv::ReadFile(album::AlbumPath());
    if (c != kNoPictures) WriteJpeg(pics_ + "/a.jpg", 400, 300, Qt::red);
    auto& files = album::Plan().PicFiles;
    if (c == kAllUsed) files.Set(EmptySlots().back(), "_x.jpg|" + pics_ + "/a.jpg");
    if (c == kNoEmptyBox)
      for (int slot : EmptySlots()) files.Set(slot, "_x.jpg|/elsewhere/x.jpg");
    ShowPictures();
    if (c == kEditorOpen) {
      ASSERT_TRUE(picture::ProcessPicture(pics_ + "/a.jpg", EmptySlots()[0], 1200, 900, false));
    }
    const auto before = files;
    if (c == kNoSelection)
      picture::mnuBatch2_Click();
    else
      picture::mnuBatch1_Click();
    EXPECT_EQ(files, before);
    EXPECT_EQ(testenv::ReadFile(album::AlbumPath()), fileBefore);  // not saved
    EXPECT_FALSE(picture::ProgressBatchLoaded() && picture::ProgressBatch().isVisible());
    EXPECT_EQ(prompts_->Shown("MsgBox").size(), c == kEditorOpen ? 1u : 0u);
    if (picture::PictureProcessorLoaded()) picture::UnloadPictureProcessor();
  }
}

// A box as wide as the page gets the proposed crop at exactly its pixels; any other box,
// or a picture with no crop proposed, the batch fit, which may give the box the
// picture's shape.
TEST_F(BatchFill, AFullWidthBoxGetsTheCropAndOthersTheFit) {
  Open();
  const std::vector<int> empty = EmptySlots();
  const int page = album::Album().CurPage;
  ASSERT_TRUE(M().frmPage.IsLoaded(page));
  vb::Frame& wide = M().frmPicPage(empty[0]);
  wide.Move(0, wide.Top(), M().frmPage(page).Width() * vb::TwipsPerPixelX, wide.Height());
  const QSizeF wideSize(wide.Width(), wide.Height());
  const vb::Frame& other = M().frmPicPage(empty[1]);
  ASSERT_GT(std::abs(other.Width() - M().frmPage(page).Width() * vb::TwipsPerPixelX), vb::TwipsPerPixelX);
  ASSERT_GT(std::abs(other.Height() - M().frmPage(page).Height() * vb::TwipsPerPixelY), vb::TwipsPerPixelY);
  WriteJpeg(pics_ + "/a.jpg", 6000, 1500, Qt::magenta);  // enough pixels for the crop
  WriteJpeg(pics_ + "/b.jpg", 900, 300, Qt::magenta);    // too few: no crop proposed
  ShowPictures();
  picture::mnuBatch2_Click();  // nothing selected: nothing happens
  ASSERT_EQ(album::Plan().PicFiles[empty[0]], "");
  picture::mnuBatch1_Click();
  const QString dir = QFileInfo(file_).absolutePath() + "/";
  const QString first = album::Plan().PicFiles[empty[0]].section('|', 0, 0);
  ASSERT_FALSE(first.isEmpty());
  // The crop keeps the box and fills its pixels at the print resolution.
  EXPECT_EQ(QSizeF(wide.Width(), wide.Height()), wideSize);
  EXPECT_NEAR(wide.Width() / wide.Height(), wideSize.width() / wideSize.height(), 1e-6);
  const QSize got = imaging::JpegSize(testenv::ReadFile(dir + first));
  EXPECT_LT(got.width(), 6000);
  EXPECT_NEAR(double(got.width()) / got.height(), wideSize.width() / wideSize.height(), 0.01);
  // The fit gives the other box the picture's 3 : 1 shape.
  EXPECT_FALSE(album::Plan().PicFiles[empty[1]].isEmpty());
  EXPECT_NEAR(other.Width() / other.Height(), 3.0, 0.05);
}

// F6 on a new album made from the supplied styles: every box holds its fitted copy, the
// album file records them where the boxes lie (within a few page units: the overview's
// scale) and the thumbnails are marked as used.
TEST_F(BatchFill, F6FillsANewAlbumEndToEnd) {
  ASSERT_TRUE(CreateNewAlbum("10A5R", "H"));
  file_ = album::AlbumPath();
  shell::MainWindow().SelectTab(1);
  const std::vector<int> empty = EmptySlots();
  ASSERT_GE(empty.size(), 2u);
  for (int k = 0; k < int(empty.size()); ++k)
    WriteJpeg(pics_ + QString("/p%1.jpg").arg(k, 3, 10, QChar('0')), 1600, 1200,
              QColor(10 * k % 255, 80, 160));
  ShowPictures();
  prompts_->ClearShown();
  PressF(Qt::Key_F6);
  EXPECT_TRUE(album::Album().AlbumSaved);
  vb::XmlDoc onDisk;
  ASSERT_TRUE(onDisk.load(file_));
  const float ts = album::Plan().ThumbScale;
  ASSERT_GT(ts, 0);
  const QString dir = QFileInfo(file_).absolutePath() + "/";
  for (int k = 0; k < int(empty.size()); ++k) {
    const int slot = empty[k];
    SCOPED_TRACE(slot);
    EXPECT_EQ(Source(slot), pics_ + QString("/p%1.jpg").arg(k, 3, 10, QChar('0')));
    const int per = album::PicSlots();
    const vb::XmlNode e = onDisk.root().child((slot - 1) / per).children("PICTURE")[(slot - 1) % per];
    const QString copy = e.attr("FILE");
    EXPECT_EQ(copy, album::Plan().PicFiles[slot].section('|', 0, 0));
    EXPECT_EQ(e.attr("SOURCE"), Source(slot));
    EXPECT_FALSE(imaging::JpegSize(testenv::ReadFile(dir + copy)).isEmpty());
    const vb::Frame& f = M().frmPicPage(slot);
    // A turned box records its own size apart from the turned bounds.
    const bool turned = e.attr("ROTATION").toDouble() != 0;
    if (!turned) {
      EXPECT_NEAR(e.attr("LEFT").toDouble(), f.Left() / ts, 3);
      EXPECT_NEAR(e.attr("TOP").toDouble(), f.Top() / ts, 3);
    }
    EXPECT_NEAR(e.attr(turned ? "WIDTH2" : "WIDTH").toDouble(), f.Width() / ts, 3);
    EXPECT_NEAR(e.attr(turned ? "HEIGHT2" : "HEIGHT").toDouble(), f.Height() / ts, 3);
    EXPECT_FALSE(M().picPage(slot).Picture().isNull());
  }
  auto* list = shell::Browser().IkThumb1;
  for (int i = 1; i <= list->Count(); ++i) EXPECT_EQ(list->MarkColorAt(i), shell::kUsedPictureColour) << i;
#if defined(__GLIBC__)
  // Once the fill is over, a buffer the size of a picture file comes from the heap again
  // rather than from a mapping of its own (an album's open reads every picture file so).
  const size_t mapped = mallinfo2().hblks;
  void* volatile buffer = std::malloc(2 << 20);
  EXPECT_EQ(mallinfo2().hblks, mapped);
  std::free(buffer);
#endif
}

// A fill lists the album folder once for its whole run: each box takes the next number
// of that listing and of the names written or found taken since (the user's "_2.JPG" on
// a file system that ignores letter case; every name when the folder can be searched but
// not listed).
TEST_F(BatchFill, TheRunListsTheAlbumFolderOnceAndPassesOverNamesFoundTaken) {
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg", "4.jpg"})
    WriteJpeg(pics_ + "/" + name, 400, 300, Qt::cyan);
  const struct {
    const char* name;
    QStringList users;  // the user's files in the album folder
    bool listFails;
    const char* copies;  // of the first four empty boxes
  } rows[] = {
      {"as listed", {}, false, "_1.jpg _2.jpg _3.jpg _4.jpg"},
      {"another letter case", {"_2.JPG"}, false, "_1.jpg _3.jpg _4.jpg _5.jpg"},
      {"no listing", {"_1.jpg", "_3.jpg"}, true, "_2.jpg _4.jpg _5.jpg _6.jpg"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Open();
    const QString dir = QFileInfo(file_).absolutePath() + "/";
    for (const QString& n : row.users) testenv::WriteFile(dir + n, "the user's " + n.toUtf8());
    const std::vector<int> empty = EmptySlots();
    ASSERT_GE(empty.size(), 4u);
    int listings = 0;
    {
      testenv::CopyNameFaults faults(dir, row.listFails);
      picture::mnuBatch1_Click();
      listings = faults.Listings();
    }
    EXPECT_EQ(listings, 1);
    QStringList copies;
    for (size_t j = 0; j < 4; ++j) copies << album::Plan().PicFiles[empty[j]].section('|', 0, 0);
    EXPECT_EQ(copies.join(' ').toStdString(), row.copies);
    for (const QString& c : copies)
      EXPECT_FALSE(imaging::JpegSize(testenv::ReadFile(dir + c)).isEmpty()) << c.toStdString();
    for (const QString& n : row.users) EXPECT_EQ(testenv::ReadFile(dir + n), "the user's " + n.toUtf8());
    EXPECT_TRUE(SavedAsShown());
  }
}

// A copy that cannot be stored (a full disk) ends the run at once with that one message;
// the boxes filled before stay filled and are saved, the box it failed on is left as
// it was.
TEST_F(BatchFill, AFailedStoreStopsTheRunAndSavesWhatWasFilled) {
  testenv::TinyDisk disk("batchdisk", 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs mount permitted";
  testenv::CopyFixture("overview/Kal", disk.Dir() + "/Kal");
  file_ = disk.Dir() + "/Kal/Kal.aml";
  ASSERT_TRUE(shell::OpenAlbumFile(file_));
  shell::MainWindow().SelectTab(1);
  const std::vector<int> empty = EmptySlots();
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) WriteJpeg(pics_ + "/" + name, 400, 300, Qt::cyan);
  ShowPictures();
  prompts_->ClearShown();
  // The disk fills once the first box is placed; the user makes room while the error
  // box shows, before the album is saved.
  struct MakeRoomOnError : vb::ScriptedPrompts {
    QString filler;
    bool made = false;
    int MsgBox(const QString& text, int style, const QString& title) override {
      made = QFile::remove(filler) || made;
      return ScriptedPrompts::MsgBox(text, style, title);
    }
  };
  auto owned = std::make_unique<MakeRoomOnError>();
  MakeRoomOnError& prompts = *owned;
  prompts.filler = disk.Dir() + "/filler";
  vb::SetPrompts(std::move(owned));
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!album::Plan().PicFiles[empty[0]].isEmpty() && !prompts.made && !QFile::exists(prompts.filler))
      disk.Fill();
  });
  timer.start(0);
  picture::mnuBatch1_Click();
  timer.stop();
  EXPECT_EQ(Source(empty[0]), pics_ + "/a.jpg");
  for (size_t j = 1; j < empty.size(); ++j) EXPECT_EQ(album::Plan().PicFiles[empty[j]], "");
  EXPECT_FALSE(M().picPage.IsLoaded(empty[1]));
  const auto shown = prompts.Shown("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].text.startsWith("Error saving JPEG file")) << shown[0].text.toStdString();
  EXPECT_TRUE(album::Album().AlbumSaved);
  vb::XmlDoc onDisk;
  ASSERT_TRUE(onDisk.load(file_));
  EXPECT_EQ(FilledInFile(onDisk), FilledInFile(album::Album().oDOM));
}
