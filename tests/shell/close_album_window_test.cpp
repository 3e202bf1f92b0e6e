// File > Close through the shown main window's menu bar: nothing of the closed album
// stays on screen, neither its pages nor the thumbnails' used marks.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>

#include "album/album_file.h"
#include "album/page_plan.h"
#include "overview/overview_test_util.h"
#include "platform/imaging/folder_tree.h"
#include "shell/picture_browser.h"
#include "shell/picture_browser_info.h"
#include "shell/shown_main_window.h"

using namespace ovtest;

namespace {

// Each test starts from a shown 1200 x 800 main window, a picture folder holding used.jpg and
// free.jpg, and an album whose only box names that folder's used.jpg as its SOURCE.
class CloseAlbum : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowMainWindowWithTexts({"Text.ini", "yes.ico", "no.ico", "icon32.ico"}, {1200, 800});
    pics_ = testenv::NewDir("closepics");
    WriteJpeg(pics_ + "/used.jpg", 800, 600, QColor(30, 90, 200));
    WriteJpeg(pics_ + "/free.jpg", 800, 600, QColor(200, 90, 30));
    // Page 1's box holds a copy of used.jpg.
    const QString dir = testenv::NewDir("closealbums") + "/Trip/";
    QDir().mkpath(dir);
    WriteJpeg(dir + "01.jpg", 800, 600, QColor(30, 90, 200));
    file_ = dir + "Trip.aml";
    // Page 1's PICTURE points its SOURCE at pics_/used.jpg, which is what gives that thumbnail its
    // used mark; page 2 is empty.
    testenv::WriteFile(file_,
                       ("<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" PAGETYPE=\"10A4\" ORDER=\"\" "
                        "VERSION=\"2.9a\" COVER=\"P\"><PAGE NR=\"1\"><PICTURE LEFT=\"1000\" TOP=\"1000\" "
                        "WIDTH=\"3000\" HEIGHT=\"2000\" FILE=\"01.jpg\" SOURCE=\"" +
                        pics_ + "/used.jpg\" BORDERWIDTH=\"0.0\"/></PAGE><PAGE NR=\"2\"/></ALBUM>")
                           .toUtf8());
  }
  void TearDown() override { CloseShownMainWindow(); }
  shell::frmBrenvix& W() { return shell::MainWindow(); }
  shell::ThumbListControl* Thumbs() {
    // Selecting the folder and running the browser's folder-click handler fills the thumbnail list
    // from pics_, after the album is shown.
    qobject_cast<imaging::FolderTree*>(W().FT1)->SetSelectedFolder(pics_);
    shell::Browser().FT1_FolderClick();
    return dynamic_cast<shell::ThumbListControl*>(W().IkThumb1);
  }
  // The thumbnails' mark colours, by file name.
  QStringList Marks(shell::ThumbListControl* list) {
    QStringList out;
    // The list's positions run from 1 to Count() inclusive.
    for (int k = 1; k <= list->Count(); ++k)
      out << QString("%1 %2").arg(QFileInfo(list->FileAt(k)).fileName()).arg(list->MarkColorAt(k));
    return out;
  }
  void ChooseClose() {
    QMenuBar* bar = W().MenuBar;
    QMenu* file = W().Menu("mnuFile");
    // A real click on the File title opens the popup; its item geometry can only be clicked once
    // it is visible, hence the wait.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(W().mnu("mnuClose")).center());
    QCoreApplication::processEvents();
  }
  QString file_, pics_;
  vb::ScopedScriptedPrompts prompts_;
};

}  // namespace

TEST_F(CloseAlbum, NothingOfTheClosedAlbumStaysOnScreen) {
  // The same close runs once from each tab: tab 1 is selected on purpose, and for tab 2 the view
  // ShowPageLarge leaves is kept.
  for (int tab : {1, 2}) {
    ShowPageLarge(file_);
    if (tab == 1) W().SelectTab(1);
    shell::ThumbListControl* list = Thumbs();
    ASSERT_EQ(list->Count(), 2);
    const int used = shell::kUsedPictureColour;
    // Before the close, only used.jpg carries kUsedPictureColour; free.jpg shows 0.
    EXPECT_EQ(Marks(list), (QStringList{"free.jpg 0", QString("used.jpg %1").arg(used)})) << tab;
    ChooseClose();
    EXPECT_EQ(album::Album().AlbumName, "") << tab;
    // Whichever tab the close started from, the overview tab is selected afterwards.
    EXPECT_EQ(W().SelectedTabKey(), "tab1");
    // The same list is read again, so the closed album's marks are cleared in place.
    EXPECT_EQ(Marks(list), (QStringList{"free.jpg 0", "used.jpg 0"})) << tab;
    EXPECT_FALSE(W().picSlidePage->isVisible()) << tab;
  }
}
