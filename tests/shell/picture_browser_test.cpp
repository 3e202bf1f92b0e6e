#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "styles/style_library.h"

#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/cls_tooltip.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "common/exif_fixture.h"
#include "common/test_env.h"
#include "picture/frm_progress2.h"
#include "platform/forms/busy.h"
#include "platform/forms/buttons.h"
#include "platform/forms/drag.h"
#include "platform/forms/form.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/picture_browser_info.h"
#include "shell/shell_state.h"
#include "shown_main_window.h"
#include "wiring.h"

using namespace shell;

namespace {

void MakeJpeg(const QString& path, QSize size, qint64 padTo = 0) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  QByteArray bytes = imaging::EncodeJpeg(img, 80);
  ASSERT_FALSE(bytes.isEmpty());
  if (padTo > bytes.size()) bytes.append(QByteArray(padTo - bytes.size(), '\0'));  // after the end marker
  testenv::WriteFile(path, bytes);
}

void SetTime(const QString& path, const QDateTime& t) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

// A browser of its own: a folder tree and a thumbnail list connected to Browser(),
// with the hooks recording what the browser asks of the rest of the program.
struct PictureBrowserTest : ::testing::Test {
  imaging::FolderTree tree;
  ThumbListControl list{nullptr};
  QStringList calls;
  album::PicFilesTable& picFiles = album::Plan().PicFiles;

  void SetUp() override {
    ResetProgramState();
    WireProgram();  // the progress window and its Cancel
    Browser() = PictureBrowser();
    ConnectPictureBrowser(&tree, &list);
    // The busy state as the window shows it.
    vb::SetBusyDisplay([this](bool busy) { calls << (busy ? "Busy" : "NotBusy"); });
    Texts().frmBrenvix_IkThumb1_ToolTipText1 = "Drag a picture";
    Texts().frmBrenvix_IkThumb1_ToolTipText2a = "Picture";
    Texts().frmBrenvix_IkThumb1_ToolTipText2b = "of";
    album::Plan().ThumbScale = 1.0f;
    album::Album().oDOM.clear();
    album::Album().AlbumSaved = true;
    list.resize(300, 300);
    // Each thumbnail takes the progress pace, as on a slow disk: progress per thumbnail.
    list.SetProgressClock([t = int64_t(0)]() mutable { return t += imaging::kProgressPaceMs; });
  }
  void TearDown() override {
    vb::SetBusyDisplay({});
    picture::UnloadProgress2();
    Browser() = PictureBrowser();
    shell::DestroyMainWindow();
    ResetUpCalls();
  }
};

}  // namespace

TEST(PictureBrowserInfo, InformationText) {
  UseEnglishTexts();  // the date as the English language file writes it, whatever ran before
  const QDateTime afternoon(QDate(2026, 3, 4), QTime(13, 5, 9));
  const QDateTime midnight(QDate(2026, 3, 4), QTime(0, 0));
  struct Case {
    int w, h;
    qint64 bytes;
    int index, count;
    QDateTime when;
    const char* expected;
  } cases[] = {
      {1600, 1200, 523000, 3, 25, afternoon,
       "a.jpg\r\n1600x1200 pixels (510kB)\r\nPicture 3 of 25\r\n3/4/26 1:05:09 PM"},
      {0, 0, 1023, 1, 1, midnight, "a.jpg\r\n0x0 pixels (0kB)\r\nPicture 1 of 1\r\n3/4/26"},
      {70000, 5, 1024, 12, 300, afternoon,
       "a.jpg\r\n70000x5 pixels (1kB)\r\nPicture 12 of 300\r\n3/4/26 1:05:09 PM"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ThumbInfoText("a.jpg", c.w, c.h, c.bytes, "Picture", c.index, "of", c.count, c.when),
              c.expected);
}

TEST(PictureBrowserInfo, JoinPath) {
  EXPECT_EQ(JoinPath("/", "a.jpg"), "/a.jpg");
  EXPECT_EQ(JoinPath("/p", "a.jpg"), "/p/a.jpg");
}

TEST_F(PictureBrowserTest, ReloadShowsInformationWithProgressWindow) {
  const QString dir = testenv::NewDir("reload");
  MakeJpeg(dir + "/big.jpg", QSize(1600, 1200), 523000);
  MakeJpeg(dir + "/small.jpg", QSize(40, 30));
  testenv::WriteFile(dir + "/readme.txt", "x");
  QList<std::pair<bool, int>> seen;  // window shown, bar maximum, at each progress event
  QObject::connect(&list, &imaging::ThumbList::Progress, [&](const QString&, const QString&, int) {
    seen.append({picture::Progress2().isVisible(), picture::Progress2().PB1->maximum()});
  });
  Browser().CreatePicThumbs(dir);
  EXPECT_EQ(calls, QStringList({"Busy", "NotBusy"}));
  EXPECT_EQ(seen, (QList<std::pair<bool, int>>{{true, 2}, {true, 2}}));
  EXPECT_FALSE(picture::Progress2().isVisible());
  EXPECT_EQ(picture::Progress2().PB1->value(), 2);
  EXPECT_EQ(Browser().ThumbCount, 2);
  ASSERT_EQ(Browser().ThumbInfoTexts.size(), 3u);
  EXPECT_TRUE(
      Browser().ThumbInfoTexts[1].startsWith("big.jpg\r\n1600x1200 pixels (510kB)\r\nPicture 1 of 2\r\n"));
  EXPECT_TRUE(
      Browser().ThumbInfoTexts[2].startsWith("small.jpg\r\n40x30 pixels (0kB)\r\nPicture 2 of 2\r\n"));
  EXPECT_EQ(list.CacheFile(), dir + "/thumbnail.dat");

  // "" and a missing folder change nothing and are not busy.
  calls.clear();
  Browser().CreatePicThumbs("");
  Browser().CreatePicThumbs(dir + "/missing");
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(list.Folder(), dir);

  // A folder without pictures: no progress window; the count is that folder's.
  seen.clear();
  const QString empty = testenv::NewDir("nopictures");
  testenv::WriteFile(empty + "/notes.txt", "x");
  Browser().CreatePicThumbs(empty);
  EXPECT_TRUE(seen.isEmpty());
  EXPECT_FALSE(picture::Progress2().isVisible());
  EXPECT_EQ(Browser().ThumbCount, 0);
  EXPECT_EQ(list.Count(), 0);
}

// A camera picture held upright by its Exif orientation is told by the size it is shown at.
TEST_F(PictureBrowserTest, InformationGivesThePictureSizeAsShown) {
  const QString dir = testenv::NewDir("turned");
  QImage stored(QSize(1200, 1600), QImage::Format_RGB32);
  stored.fill(Qt::darkGreen);
  const QByteArray jpeg = imaging::EncodeJpeg(stored, 80);
  testenv::WriteFile(dir + "/a.jpg", testenv::WithOrientation(jpeg, 6, true));   // turned a quarter
  testenv::WriteFile(dir + "/b.jpg", testenv::WithOrientation(jpeg, 3, false));  // turned half round
  Browser().CreatePicThumbs(dir);
  ASSERT_EQ(Browser().ThumbInfoTexts.size(), 3u);
  EXPECT_TRUE(Browser().ThumbInfoTexts[1].startsWith("a.jpg\r\n1600x1200 pixels"))
      << Browser().ThumbInfoTexts[1].toStdString();
  EXPECT_TRUE(Browser().ThumbInfoTexts[2].startsWith("b.jpg\r\n1200x1600 pixels"))
      << Browser().ThumbInfoTexts[2].toStdString();
}

TEST_F(PictureBrowserTest, CancelInTheProgressWindowStopsTheLoading) {
  const QString dir = testenv::NewDir("cancel");
  for (int i = 0; i < 6; ++i) MakeJpeg(dir + QString("/p%1.jpg").arg(i), QSize(64, 48));
  QObject::connect(&list, &imaging::ThumbList::Progress, [&](const QString&, const QString&, int v) {
    if (v == 2) QTest::mouseClick(picture::Progress2().cmdCancel, Qt::LeftButton);
  });
  Browser().CreatePicThumbs(dir);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(calls.last(), "NotBusy");
  EXPECT_FALSE(picture::Progress2().isVisible());
}

TEST_F(PictureBrowserTest, WhileLoadingOnlyTheProgressWindowTakesClicks) {
  // Another window with a button, as the main window would be.
  vb::Form other("frmOther");
  vb::CommandButton button("cmdOther", other.Client());
  button.Move(120, 120, 1215, 375);
  int otherClicks = 0;
  button.Events().Click = [&](int) { ++otherClicks; };
  other.Show();
  auto click = [](QWidget* w) {
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {},
                      w->mapTo(w->window(), w->rect().center()));
  };
  const QString dir = testenv::NewDir("pumped");
  for (int i = 0; i < 6; ++i) MakeJpeg(dir + QString("/p%1.jpg").arg(i), QSize(64, 48));
  bool clicked = false;
  QObject::connect(&list, &imaging::ThumbList::Progress, [&](const QString&, const QString&, int v) {
    if (v != 2) return;
    // Both clicks arrive while the next progress event pumps.
    QTimer::singleShot(0, [&] {
      click(&button);
      click(picture::Progress2().cmdCancel);
      clicked = true;
    });
  });
  Browser().CreatePicThumbs(dir);
  ASSERT_TRUE(clicked);
  EXPECT_EQ(otherClicks, 0);
  EXPECT_LT(list.Count(), 6);  // Cancel stopped the loading
  EXPECT_FALSE(picture::Progress2().isVisible());
  click(&button);  // no pump runs: the click reaches the button
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(PictureBrowserTest, SelectionFollowsTheExactFileNameAcrossReloads) {
  QDir(testenv::NewDir("select")).removeRecursively();  // without the picture a run before added
  const QString dir = testenv::NewDir("select");
  const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-1);
  MakeJpeg(dir + "/11.jpg", QSize(20, 20));
  MakeJpeg(dir + "/1.jpg", QSize(20, 20));
  SetTime(dir + "/11.jpg", base);
  SetTime(dir + "/1.jpg", base.addSecs(10));
  list.SetSortMode(2);  // by date: 11.jpg comes first
  Browser().CreatePicThumbs(dir);
  EXPECT_EQ(list.SelectedFile(), "");
  list.Select(2);
  ASSERT_EQ(list.SelectedFile(), "1.jpg");
  Browser().CreatePicThumbs(dir);
  EXPECT_EQ(list.SelectedFile(), "1.jpg");
  EXPECT_TRUE(list.IsSelected(2));
  EXPECT_FALSE(list.IsSelected(1));
  // A picture added in front moves the selected one; the selection goes along.
  MakeJpeg(dir + "/0.jpg", QSize(20, 20));
  SetTime(dir + "/0.jpg", base.addSecs(-10));
  Browser().CreatePicThumbs(dir);
  EXPECT_TRUE(list.IsSelected(3));
  EXPECT_EQ(list.SelectedFile(), "1.jpg");
  // Nothing selected before the reload: nothing selected after it.
  list.Select(0);
  Browser().CreatePicThumbs(dir);
  EXPECT_EQ(list.SelectedFile(), "");
}

TEST_F(PictureBrowserTest, PicturesUsedInTheAlbumAreMarked) {
  const QString dir = testenv::NewDir("marks");
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) MakeJpeg(dir + "/" + n, QSize(20, 20));
  picFiles = {"", "_1.jpg|" + dir + "/b.jpg", "", "_2.jpg|" + dir.toUpper() + "/C.JPG"};
  Browser().CreatePicThumbs(dir);
  EXPECT_EQ(list.MarkColorAt(1), 0);
  EXPECT_EQ(list.MarkColorAt(2), kUsedPictureColour);
  EXPECT_EQ(list.MarkColorAt(3), 0);
  // The picture removed from its box: the next redraw takes the mark away.
  picFiles.Set(1, "");
  list.Redraw();
  EXPECT_EQ(list.MarkColorAt(2), 0);
}

TEST_F(PictureBrowserTest, FolderClickStoresLastMapAndTheAlbumsFolder) {
  const QString dir = testenv::NewDir("click");
  MakeJpeg(dir + "/a.jpg", QSize(20, 20));
  const QString other = testenv::NewDir("click2");
  auto lastMap = [] { return vb::GetSetting(AppName(), "Settings", "LastMap"); };

  // Before start-up has set the overview scale: nothing at all.
  album::Plan().ThumbScale = 0;
  tree.SetSelectedFolder(dir);
  Browser().FT1_FolderClick();
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(lastMap(), "");
  album::Plan().ThumbScale = 1;

  struct Case {
    const char* name;
    std::optional<QString> lastmapBefore;
    QString folder;
    bool changed;
  } cases[] = {
      {"no album", std::nullopt, dir, false},
      {"same folder", dir, dir, false},
      {"other folder", other, dir, true},
      {"same folder in another letter case", dir.toUpper(), dir, true},
      {"no LASTMAP attribute", QString("-"), other, false},
  };
  for (const auto& c : cases) {
    album::Album().oDOM.clear();
    album::Album().AlbumSaved = true;
    if (c.lastmapBefore) {
      vb::XmlNode root = album::Album().oDOM.createRoot("ALBUM");
      if (*c.lastmapBefore != "-") root.setAttr("LASTMAP", *c.lastmapBefore);
    }
    calls.clear();
    tree.SetSelectedFolder(c.folder);
    Browser().FT1_FolderClick();
    EXPECT_EQ(calls.first(), "Busy") << c.name;
    EXPECT_EQ(list.Folder(), c.folder) << c.name;
    EXPECT_EQ(lastMap(), c.folder) << c.name;
    EXPECT_EQ(album::Album().AlbumSaved, !c.changed) << c.name;
    const vb::XmlNode root = album::Album().oDOM.root();
    if (c.changed) {
      EXPECT_EQ(root.attr("LASTMAP"), c.folder) << c.name;
    }
    if (!root.isNull() && *c.lastmapBefore == "-") {
      EXPECT_FALSE(root.hasAttr("LASTMAP")) << c.name;
    }
  }
}

TEST_F(PictureBrowserTest, HoverSetsTheTooltipOncePerThumbnail) {
  QWidget window;
  list.setParent(&window);
  clsToolTip& tip = oToolTip();
  ASSERT_TRUE(tip.Create(&window));
  tip.AddTool(list, QString());
  Browser().ThumbInfoTexts = {"", "one", "", "three"};
  PictureBrowser& b = Browser();
  QStringList tips;
  const auto hover = [&](const QString& file, int index) {
    b.IkThumb1_ThumbHover("/p", file, index);
    tips << tip.ToolText(list);
  };
  hover("a.jpg", 1);
  tip.ToolText(list, "elsewhere");
  hover("a.jpg", 1);  // same index: nothing
  hover("", 0);       // over no thumbnail
  hover("b.jpg", 2);  // a text never built
  hover("c.jpg", 3);  // tips still work after it
  hover("z.jpg", 9);  // beyond the texts: unchanged
  EXPECT_EQ(tips, QStringList({"one", "elsewhere", "Drag a picture", "", "three", "three"}));
  EXPECT_EQ(b.LastThumbHover, 9);
  tip.RemoveTool(list);
  list.setParent(nullptr);
}

TEST_F(PictureBrowserTest, ThumbnailWithoutTextKeepsTheListsTooltips) {
  WireProgram();  // the real tooltip object
  QWidget window;
  list.setParent(&window);
  clsToolTip& tip = oToolTip();
  ASSERT_TRUE(tip.Create(&window));
  tip.AddTool(list, QString());
  Browser().ThumbInfoTexts = {"", "one", "", "three"};
  Browser().IkThumb1_ThumbHover("/p", "a.jpg", 1);
  EXPECT_EQ(tip.ToolText(list), "one");
  Browser().IkThumb1_ThumbHover("/p", "b.jpg", 2);  // its text was never built
  EXPECT_TRUE(tip.HasToolTip(list));
  EXPECT_EQ(tip.ToolText(list), "");
  Browser().IkThumb1_ThumbHover("/p", "c.jpg", 3);
  EXPECT_EQ(tip.ToolText(list), "three");
  tip.RemoveTool(list);
  list.setParent(nullptr);
}

TEST_F(PictureBrowserTest, PressesCommitTheEditFrameAndDragOrOpenTheMenu) {
  testenv::CopyData("rarr.ico");
  testenv::CopyData("no.ico");
  // The main window holds the menu; the browser stays on the test's list.
  shell::MainWindow();
  ConnectPictureBrowser(&tree, &list);
  const QString dir = testenv::NewDir("presses");
  MakeJpeg(dir + "/one.jpg", QSize(40, 30));
  vb::ScopedScriptedPrompts p;
  PictureBrowser& b = Browser();
  b.CreatePicThumbs(dir);
  ASSERT_EQ(list.Count(), 1);
  // On empty space no menu: nothing there for its commands to act on.
  const QPoint empty =
      list.viewport()->mapTo(&list, QPoint(list.viewport()->width() - 3, list.viewport()->height() - 3));
  ASSERT_EQ(list.IndexAt(QPoint(list.viewport()->width() - 3, list.viewport()->height() - 3)), 0);
  b.IkThumb1_MouseDown(2, 0, float(empty.x()), float(empty.y()));
  EXPECT_TRUE(p->Shown("Popup").empty());
  const QPoint thumb = list.viewport()->mapTo(&list, list.CellRect(1).center());
  b.IkThumb1_MouseDown(2, 0, float(thumb.x()), float(thumb.y()));
  ASSERT_EQ(p->Shown("Popup").size(), 1u);
  EXPECT_FALSE(p->Shown("Popup")[0].items.isEmpty());
  EXPECT_EQ(vb::DragSource(), nullptr);
  b.IkThumb1_MouseDown(1, 0, 5, 5);
  EXPECT_EQ(vb::DragSource(), static_cast<vb::Control*>(&list));
  b.IkThumb1_DragOver(&list, 0, 0, vb::vbEnter);
  const QImage rarr = list.DragIcon();
  EXPECT_FALSE(rarr.isNull());
  b.IkThumb1_DragOver(&list, 0, 0, vb::vbLeave);
  EXPECT_FALSE(list.DragIcon().isNull());
  EXPECT_NE(list.DragIcon(), rarr);
  vb::CancelDrag();
  b.IkThumb1_MouseDown(4, 0, 5, 5);  // middle button: nothing
  EXPECT_EQ(p->Shown("Popup").size(), 1u);
}
