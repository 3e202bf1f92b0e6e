// A folder clicked in the folder tree of the shown main window, as a user does: every
// thumbnail's information text (as its tip shows it) and used mark are the same whether
// the folder's thumbnails are made or kept in its cache file, for pictures of every kind,
// turned, damaged, cut short, or changed on the disk since their thumbnails were kept; and
// the progress of a folder of kept thumbnails is told at the end, not per thumbnail.
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImage>
#include <QProgressBar>
#include <QTest>

#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "album/page_plan.h"
#include "app/cls_tooltip.h"
#include "common/exif_fixture.h"
#include "picture/frm_progress2.h"
#include "platform/imaging/folder_tree.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/prompts.h"
#include "shell/picture_browser.h"
#include "shell/picture_browser_info.h"
#include "shell_fixture.h"

using namespace shell;

namespace {

class FolderClickWindowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    root_ = testenv::NewDir("folder_click");
    QDir(root_).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(root_ + "/pictures") && QDir().mkpath(root_ + "/other"));
    prompts_.emplace();  // the start-up's first dialog
    w_ = &Start();       // with the tooltip object set up
    w_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w_));
    tree_ = qobject_cast<imaging::FolderTree*>(w_->FT1);
    list_ = dynamic_cast<ThumbListControl*>(w_->IkThumb1);
    ASSERT_TRUE(tree_ && list_);
  }
  void TearDown() override {
    album::Plan().PicFiles = {QString()};
    ShellTest::TearDown();
    prompts_.reset();
    QDir(root_).removeRecursively();
  }

  // A click on the folder's row in the tree, through the window.
  void Click(const QString& folder) {
    auto* model = qobject_cast<QFileSystemModel*>(tree_->model());
    ASSERT_TRUE(model);
    tree_->SetSelectedFolder(root_);
    // The model reads the folders in the background.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      if (model->index(root_).isValid()) tree_->expand(model->index(root_));
      return model->index(folder).isValid() && !tree_->visualRect(model->index(folder)).isEmpty();
    }));
    tree_->scrollTo(model->index(folder));
    QTest::mouseClick(w_->windowHandle(), Qt::LeftButton, {},
                      tree_->viewport()->mapTo(w_, tree_->visualRect(model->index(folder)).center()));
    QCoreApplication::processEvents();
    ASSERT_EQ(list_->Folder(), folder);
  }

  // Each thumbnail's information text as its tip shows it when the pointer comes to rest
  // on it (from the folder tree), and its mark, in the list's order.
  void Shown(std::vector<std::string>* texts, QList<int>* marks) {
    clsToolTip& tip = oToolTip();
    for (int i = 1; i <= list_->Count(); ++i) {
      list_->Select(i);  // in view
      QTest::mouseMove(w_->windowHandle(), tree_->mapTo(w_, tree_->rect().center()));
      QTest::mouseMove(w_->windowHandle(), list_->viewport()->mapTo(w_, list_->CellRect(i).center()));
      texts->push_back(tip.ToolText(*list_).toStdString());
      *marks << list_->MarkColorAt(i);
    }
  }

  std::optional<vb::ScopedScriptedPrompts> prompts_;
  QString root_;
  frmBrenvix* w_ = nullptr;
  imaging::FolderTree* tree_ = nullptr;
  ThumbListControl* list_ = nullptr;
  int64_t now_ = 0;  // the list's clock, when a test gives it this one
};

QByteArray Jpeg(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::darkCyan);
  return imaging::EncodeJpeg(img, 85);
}

QByteArray Encoded(QSize size, const char* format) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::darkRed);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, format);
  return bytes;
}

// The file `data` (zeros after it up to `padTo` bytes, past the picture's end, where
// readers do not look) modified at `when`, plus `ns` nanoseconds.
void WritePicture(const QString& path, QByteArray data, qint64 padTo, const QDateTime& when, long ns = 0) {
  if (padTo > data.size()) data.append(QByteArray(padTo - data.size(), '\0'));
  testenv::WriteFile(path, data);
  const qint64 ms = when.toMSecsSinceEpoch();
  const timespec t{time_t(ms / 1000), long(ms % 1000) * 1000000 + ns};
  const timespec times[2] = {t, t};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

}  // namespace

// The pictures of the folder in name order, with the text each shows and whether the open
// album uses it; one picture is changed on the disk after its thumbnail was kept, another
// while the folder loads.
TEST_F(FolderClickWindowTest, InformationTextsAndMarksAreTheSameFromKeptThumbnails) {
  const QString dir = root_ + "/pictures";
  const QDateTime morning(QDate(2024, 5, 6), QTime(7, 8, 9));
  const QDateTime midnight(QDate(2024, 1, 2), QTime(0, 0));
  const QDateTime evening(QDate(2023, 11, 30), QTime(21, 45, 3));
  const QDateTime newYear1970(QDate(1970, 1, 1), QTime(0, 0));
  // A 1024 x 768 JPEG cut short: its header reads, its picture does not.
  const QByteArray cut = Jpeg(QSize(1024, 768)).left(3000);
  WritePicture(dir + "/a_small.jpg", Jpeg(QSize(40, 30)), 0, morning);
  WritePicture(dir + "/b_big.jpg", Jpeg(QSize(1600, 1200)), 523000, midnight);
  WritePicture(dir + "/c_turned.jpg", testenv::WithOrientation(Jpeg(QSize(1200, 1600)), 6, true), 100000,
               evening);
  WritePicture(dir + "/d_image.png", Encoded(QSize(300, 200), "PNG"), 5000, morning);
  WritePicture(dir + "/e_image.bmp", Encoded(QSize(64, 48), "BMP"), 16384, morning);
  WritePicture(dir + "/f_damaged.jpg", "this is no picture", 0, morning);
  WritePicture(dir + "/g_changed.jpg", Jpeg(QSize(640, 480)), 20000, morning);
  WritePicture(dir + "/h_cut.jpg", cut, 0, evening);
  // A nanosecond before 1970 (in the local time): the time shown is that second's.
  WritePicture(dir + "/i_early.jpg", Jpeg(QSize(32, 32)), 0, newYear1970.addSecs(-1), 999999999);
  album::Plan().PicFiles = {"", "_1.jpg|" + dir + "/b_big.jpg", "", "_2.jpg|" + dir + "/d_image.png",
                            "_3.jpg|" + dir + "/G_CHANGED.JPG"};  // letter case counts

  const std::vector<std::string> expected = {
      "a_small.jpg\r\n40x30 pixels (0kB)\r\nPicture 1 of 9\r\n5/6/24 7:08:09 AM",
      "b_big.jpg\r\n1600x1200 pixels (510kB)\r\nPicture 2 of 9\r\n1/2/24",
      "c_turned.jpg\r\n1600x1200 pixels (97kB)\r\nPicture 3 of 9\r\n11/30/23 9:45:03 PM",
      "d_image.png\r\n300x200 pixels (4kB)\r\nPicture 4 of 9\r\n5/6/24 7:08:09 AM",
      "e_image.bmp\r\n64x48 pixels (16kB)\r\nPicture 5 of 9\r\n5/6/24 7:08:09 AM",
      "f_damaged.jpg\r\n0x0 pixels (0kB)\r\nPicture 6 of 9\r\n5/6/24 7:08:09 AM",
      "g_changed.jpg\r\n640x480 pixels (19kB)\r\nPicture 7 of 9\r\n5/6/24 7:08:09 AM",
      "h_cut.jpg\r\n1024x768 pixels (2kB)\r\nPicture 8 of 9\r\n11/30/23 9:45:03 PM",
      "i_early.jpg\r\n32x32 pixels (0kB)\r\nPicture 9 of 9\r\n12/31/69 11:59:59 PM",
  };
  const QList<int> marks = {0, kUsedPictureColour, 0, kUsedPictureColour, 0, 0, 0, 0, 0};

  // The first visit makes every thumbnail.
  Click(dir);
  ASSERT_EQ(list_->Count(), 9);
  EXPECT_EQ(list_->LastDecoded().size(), 9);
  std::vector<std::string> texts;
  QList<int> shownMarks;
  Shown(&texts, &shownMarks);
  EXPECT_EQ(texts, expected);
  EXPECT_EQ(shownMarks, marks);

  // Leaving the folder keeps its thumbnails in its cache file; one picture changes.
  Click(root_ + "/other");
  ASSERT_TRUE(QFileInfo::exists(dir + "/thumbnail.dat"));
  WritePicture(dir + "/g_changed.jpg", Jpeg(QSize(800, 600)), 30000, evening);
  std::vector<std::string> again = expected;
  again[6] = "g_changed.jpg\r\n800x600 pixels (29kB)\r\nPicture 7 of 9\r\n11/30/23 9:45:03 PM";

  // The second visit takes the kept thumbnails: those of the pictures that have none
  // (damaged, cut short) and of the changed one are made again.
  Click(dir);
  EXPECT_EQ(list_->LastDecoded(), QStringList({"f_damaged.jpg", "g_changed.jpg", "h_cut.jpg"}));
  texts.clear();
  shownMarks.clear();
  Shown(&texts, &shownMarks);
  EXPECT_EQ(texts, again);
  EXPECT_EQ(shownMarks, marks);

  // A picture changed while the folder loads, after the list took its kept thumbnail,
  // shows what its file now holds.
  Click(root_ + "/other");
  QObject listening;  // the connection ends with the test
  QObject::connect(list_, &imaging::ThumbList::ThumbInfo, &listening,
                   [&](const QString&, const QString&, int index, int) {
                     if (index == 1)
                       WritePicture(dir + "/b_big.jpg", Jpeg(QSize(1200, 900)), 600000, evening);
                   });
  Click(dir);
  EXPECT_EQ(list_->LastDecoded(), QStringList({"f_damaged.jpg", "h_cut.jpg"}));
  again[1] = "b_big.jpg\r\n1200x900 pixels (585kB)\r\nPicture 2 of 9\r\n11/30/23 9:45:03 PM";
  texts.clear();
  shownMarks.clear();
  Shown(&texts, &shownMarks);
  EXPECT_EQ(texts, again);
  EXPECT_EQ(shownMarks, marks);
}

// A folder of kept thumbnails loads faster than the eye follows (the list's clock stands
// still here): one progress event, at the end, with the bar at its end; the next event
// comes once the clock has moved on by the pace.
TEST_F(FolderClickWindowTest, ProgressOfKeptThumbnailsIsToldAtTheEndNotPerThumbnail) {
  const QString dir = root_ + "/pictures";
  for (int i = 1; i <= 6; ++i) testenv::WriteFile(dir + QString("/p%1.jpg").arg(i), Jpeg(QSize(64, 48)));
  Click(dir);
  Click(root_ + "/other");  // the cache file written

  list_->SetProgressClock([this] { return now_; });
  struct Told {
    int value, bar, maximum;
    bool shown;
    bool operator==(const Told&) const = default;
  };
  std::vector<Told> told;
  QObject listening;  // the connections below end with the test
  QObject::connect(list_, &imaging::ThumbList::Progress, &listening,
                   [&](const QString&, const QString&, int value) {
                     const QProgressBar* bar = picture::Progress2().PB1;
                     told.push_back({value, bar->value(), bar->maximum(), picture::Progress2().isVisible()});
                   });
  Click(dir);
  ASSERT_EQ(list_->Count(), 6);
  EXPECT_TRUE(list_->LastDecoded().isEmpty());
  EXPECT_EQ(told, (std::vector<Told>{{6, 6, 6, true}}));
  EXPECT_FALSE(picture::Progress2().isVisible());

  // The pace passes while the second thumbnail is described.
  QObject::connect(list_, &imaging::ThumbList::ThumbInfo, &listening,
                   [&](const QString&, const QString&, int index, int) {
                     if (index == 2) now_ += imaging::kProgressPaceMs;
                   });
  Click(root_ + "/other");
  told.clear();
  Click(dir);
  EXPECT_EQ(told, (std::vector<Told>{{2, 2, 6, true}, {6, 6, 6, true}}));
}
