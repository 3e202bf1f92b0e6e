#include <QImage>
#include <QLabel>
#include <QTest>

#include "album/page_plan.h"
#include "app/cls_tooltip.h"
#include "app/upcalls.h"
#include "platform/forms/drag.h"
#include "platform/imaging/folder_tree.h"
#include "platform/prompts.h"
#include "shell/picture_browser.h"
#include "shell/picture_browser_info.h"
#include "shell_fixture.h"

using namespace shell;

namespace {

class PictureBrowserWindowTest : public ShellTest {};

void MakePictures(const QString& dir, int n) {
  QImage img(64, 48, QImage::Format_RGB32);
  img.fill(Qt::darkBlue);
  for (int i = 1; i <= n; ++i) ASSERT_TRUE(img.save(dir + QString("/p%1.jpg").arg(i)));
}

}  // namespace

TEST_F(PictureBrowserWindowTest, FolderClickInTheMainWindowShowsThePictures) {
  const testenv::ScratchDir scratch("window_click");
  const QString dir = scratch.path();
  MakePictures(dir, 3);
  frmBrenvix& w = MainWindow();
  auto* tree = qobject_cast<imaging::FolderTree*>(w.FT1);
  auto* list = dynamic_cast<ThumbListControl*>(w.IkThumb1);
  ASSERT_TRUE(tree && list);
  EXPECT_EQ(tree->parentWidget(), w.picResize);
  EXPECT_EQ(Browser().IkThumb1, list);

  bool busyWhileLoading = false;
  QObject::connect(list, &imaging::ThumbList::Progress, [&](const QString&, const QString&, int) {
    busyWhileLoading = w.IsBusy() && !w.FT1->isEnabled();
  });
  tree->SetSelectedFolder(dir);
  Browser().FT1_FolderClick();
  EXPECT_TRUE(busyWhileLoading);
  EXPECT_FALSE(w.IsBusy());
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(Browser().ThumbCount, 3);
  EXPECT_EQ(vb::GetSetting(AppName(), "Settings", "LastMap"), dir);

  // Refresh (F5) reloads the tree's folder: a new picture appears.
  MakePictures(dir, 4);
  w.mnuRefresh_Click();
  EXPECT_EQ(list->Count(), 4);

  // An album opened or made afterwards redraws the list: its pictures are marked.
  album::Plan().PicFiles = {"", "_1.jpg|" + dir + "/p3.jpg"};
  Up().RefreshThumbs();
  album::Plan().PicFiles = {QString()};
  EXPECT_EQ(list->MarkColorAt(3), kUsedPictureColour);
  EXPECT_EQ(list->MarkColorAt(1), 0);

  // A left press on a thumbnail selects it and starts the drag of the list.
  w.show();
  list->show();
  list->resize(300, 300);
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->CellRect(2).center());
  EXPECT_EQ(list->SelectedFile(), "p2.jpg");
  EXPECT_EQ(vb::DragSource(), static_cast<vb::Control*>(list));
  vb::CancelDrag();
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->CellRect(2).center());

  // Shut-down writes the cache file of the folder shown.
  Browser().WriteThumbCache();
  EXPECT_TRUE(QFile::exists(dir + "/thumbnail.dat"));
}

// The pointer moving over the list in the main window: every thumbnail it comes to
// shows its own information, also after a tip timed out, after a thumbnail without
// information text, and once the pointer left the list after a press.
TEST_F(PictureBrowserWindowTest, TipsFollowThePointerFromThumbnailToThumbnail) {
  vb::ScopedScriptedPrompts prompts;  // the press below opens the thumbnail menu
  const QString dir = testenv::NewDir("window_tips");
  MakePictures(dir, 4);
  frmBrenvix& w = Start();  // with the tooltip object set up
  auto* tree = qobject_cast<imaging::FolderTree*>(w.FT1);
  auto* list = dynamic_cast<ThumbListControl*>(w.IkThumb1);
  ASSERT_TRUE(tree && list);
  tree->SetSelectedFolder(dir);
  Browser().FT1_FolderClick();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  list->show();
  ASSERT_TRUE(list->isVisible());
  clsToolTip& tip = oToolTip();
  ASSERT_TRUE(tip.HasToolTip(*list));
  // Start-up: tips wrap at 240 pixels, show after 250 ms for 10 s, without a header.
  EXPECT_EQ(tip.MaxTipWidth(), 240);
  EXPECT_EQ(tip.DelayTime(TTDT_INITIAL), 250);
  EXPECT_EQ(tip.DelayTime(TTDT_AUTOPOP), 10000);
  EXPECT_FALSE(tip.ToolTipHeaderShow());
  const auto at = [&](int index) { return list->viewport()->mapTo(&w, list->CellRect(index).center()); };
  const auto moveTo = [&](int index) { QTest::mouseMove(w.windowHandle(), at(index)); };
  const auto shows = [&](const QString& file) {
    return tip.TipVisible() && tip.TipWindow()->text().startsWith(file + "\n");
  };

  moveTo(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return shows("p1.jpg"); }));
  moveTo(2);
  EXPECT_TRUE(shows("p2.jpg"));  // the shown tip follows at once

  Browser().ThumbInfoTexts[3].clear();  // an information text that was never built
  moveTo(3);
  EXPECT_FALSE(tip.TipVisible());
  moveTo(4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return shows("p4.jpg"); }));

  tip.DelayTime(TTDT_AUTOPOP, 100);
  moveTo(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !tip.TipVisible(); }));  // timed out while the pointer rests
  moveTo(2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return shows("p2.jpg"); }));
  tip.DelayTime(TTDT_AUTOPOP, 10000);

  // A press hides the tip and keeps it away until the pointer leaves the list.
  QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, at(2));
  EXPECT_FALSE(tip.TipVisible());
  tip.DelayTime(TTDT_INITIAL, 0);  // a tip, were one asked for, would show at the next event pass
  moveTo(1);
  QCoreApplication::processEvents();
  EXPECT_FALSE(tip.TipVisible());
  QTest::mouseMove(w.windowHandle(), list->mapTo(&w, QPoint(list->width() / 2, -30)));
  moveTo(4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return shows("p4.jpg"); }));
}

// The tip belongs to the list it was made for: after another folder is opened the same
// place names the new folder's picture, and a tip does not outlive its list.
TEST_F(PictureBrowserWindowTest, TipsOfANewFolderNameItsPicturesAndGoWithTheirList) {
  vb::ScopedScriptedPrompts prompts;  // the start-up's first dialog
  const QString a = testenv::NewDir("tips_a"), b = testenv::NewDir("tips_b");
  QImage img(64, 48, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  for (const QString& f : {a + "/a1.jpg", a + "/a2.jpg", b + "/b1.jpg"}) ASSERT_TRUE(img.save(f));
  frmBrenvix& w = Start();
  auto* tree = qobject_cast<imaging::FolderTree*>(w.FT1);
  auto* list = dynamic_cast<ThumbListControl*>(w.IkThumb1);
  ASSERT_TRUE(tree && list);
  const auto open = [&](const QString& folder) {
    tree->SetSelectedFolder(folder);
    Browser().FT1_FolderClick();
  };
  open(a);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  list->show();
  clsToolTip& tip = oToolTip();
  const auto moveTo = [&](int index, int dx) {
    QTest::mouseMove(w.windowHandle(),
                     list->viewport()->mapTo(&w, list->CellRect(index).center() + QPoint(dx, 0)));
  };
  const auto shows = [&](const QString& file) {
    return tip.TipVisible() && tip.TipWindow()->text().startsWith(file + "\n");
  };
  moveTo(1, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shows("a1.jpg"); }));

  open(b);  // the pointer rests on the first thumbnail meanwhile
  EXPECT_FALSE(tip.TipVisible());
  moveTo(1, 2);  // still the first thumbnail, now b's
  EXPECT_TRUE(QTest::qWaitFor([&] { return shows("b1.jpg"); }));
  EXPECT_EQ(tip.ToolText(*list).section("\r\n", 0, 0), "b1.jpg");

  DestroyMainWindow();
  EXPECT_FALSE(tip.TipVisible());
}
