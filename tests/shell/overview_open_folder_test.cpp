// Opening an album moves the picture browser to the album's last folder.
#include <QTest>

#include <gtest/gtest.h>

#include "app/text_table.h"
#include "overview/overview_test_util.h"
#include "platform/imaging/folder_tree.h"
#include "platform/settings_store.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"

using namespace ovtest;

TEST(OpenAlbumFolder, TreeListAndLastMapFollowTheAlbumsFolder) {
  FreshOverview();
  vb::ScopedScriptedPrompts prompts;
  shell::frmBrenvix& w = shell::MainWindow();
  auto* tree = qobject_cast<imaging::FolderTree*>(w.FT1);
  auto* list = dynamic_cast<shell::ThumbListControl*>(w.IkThumb1);
  ASSERT_TRUE(tree && list);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

  // The browser shows another folder than the album's.
  const QString shown = testenv::NewDir("shown_folder");
  const QString albums = testenv::NewDir("album_folder");
  for (int i = 1; i <= 3; ++i) WriteJpeg(shown + QString("/s%1.jpg").arg(i), 64, 48, Qt::gray);
  for (int i = 1; i <= 2; ++i) WriteJpeg(albums + QString("/a%1.jpg").arg(i), 64, 48, Qt::blue);
  tree->SetSelectedFolder(shown);
  shell::Browser().FT1_FolderClick();
  ASSERT_EQ(list->Count(), 3);

  const QString file = FixtureAlbum("Card");
  QByteArray text = testenv::ReadFile(file);
  text.replace("<ALBUM ", "<ALBUM LASTMAP=\"" + albums.toUtf8() + "\" ");
  testenv::WriteFile(file, text);
  ASSERT_TRUE(shell::OpenAlbumFile(file));

  EXPECT_EQ(tree->SelectedFolder().toStdString(), albums.toStdString());
  EXPECT_EQ(list->Folder().toStdString(), albums.toStdString());
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(vb::GetSetting(Texts().AppName, "Settings", "LastMap").toStdString(), albums.toStdString());
  // The album is as it was loaded, and the load ended its busy state.
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_FALSE(w.IsBusy());
  w.hide();
}
