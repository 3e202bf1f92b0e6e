// The folder tree of the shown main window takes the keys once a folder was clicked:
// the click's reload of the thumbnails (during which the tree is disabled) leaves the
// focus in the tree, so the arrows and typing move in the tree, not in the thumbnails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QTest>
#include <QWindow>

#include "overview/overview_test_util.h"
#include "platform/imaging/folder_tree.h"
#include "platform/prompts.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/shown_main_window.h"

namespace {

class FolderTreeKeys : public ShownMainWindow {};

TEST_F(FolderTreeKeys, AfterAClickTheArrowsAndTypingMoveInTheTree) {
  vb::ScopedScriptedPrompts prompts;
  const QString root = testenv::NewDir("tree_keys");
  for (const char* d : {"alpha", "beta/inner", "gamma"}) ASSERT_TRUE(QDir().mkpath(root + "/" + d));
  for (int i = 1; i <= 2; ++i) ovtest::WriteJpeg(root + QString("/beta/b%1.jpg").arg(i), 64, 48, Qt::blue);
  for (int i = 1; i <= 3; ++i) ovtest::WriteJpeg(root + QString("/gamma/g%1.jpg").arg(i), 64, 48, Qt::red);
  ASSERT_TRUE(shell::OpenAlbumFile(ovtest::FixtureAlbum("TwoSidedA4")));
  shell::frmBrenvix& w = shell::MainWindow();
  auto* tree = qobject_cast<imaging::FolderTree*>(w.FT1);
  auto* list = dynamic_cast<shell::ThumbListControl*>(w.IkThumb1);
  ASSERT_TRUE(tree && list);
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  tree->SetSelectedFolder(root + "/alpha");
  auto* model = qobject_cast<QFileSystemModel*>(tree->model());
  ASSERT_TRUE(model);
  const auto row = [&](const char* name) { return model->index(root + "/" + name); };
  // The model reads the folders in the background.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return tree->indexBelow(row("alpha")) == row("beta") && tree->indexBelow(row("beta")) == row("gamma");
  }));

  // A click on "beta" through the window shows its pictures.
  QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {},
                    tree->viewport()->mapTo(&w, tree->visualRect(row("beta")).center()));
  QCoreApplication::processEvents();
  ASSERT_EQ(tree->SelectedFolder(), root + "/beta");
  ASSERT_EQ(list->Count(), 2);
  list->Select(1);
  EXPECT_EQ(w.focusWidget(), tree);  // where the window's keys go

  const auto key = [&](Qt::Key k) {
    QTest::keyClick(w.windowHandle(), k, Qt::NoModifier);
    QCoreApplication::processEvents();
  };
  key(Qt::Key_Down);
  EXPECT_EQ(tree->currentIndex(), row("gamma"));
  EXPECT_EQ(list->SelectedFile(), "b1.jpg");  // the thumbnails keep their selection
  key(Qt::Key_Up);
  EXPECT_EQ(tree->currentIndex(), row("beta"));
  key(Qt::Key_Right);
  EXPECT_TRUE(tree->isExpanded(row("beta")));
  EXPECT_EQ(tree->SelectedFolder(), root + "/beta");  // moving in the tree loads nothing
  EXPECT_EQ(list->Count(), 2);
  key(Qt::Key_Left);
  EXPECT_FALSE(tree->isExpanded(row("beta")));
  // A name typed goes to the folder it begins; Enter opens it as a click does, and the
  // tree keeps the keys after that reload too.
  for (Qt::Key k : {Qt::Key_G, Qt::Key_A, Qt::Key_M}) QTest::keyClick(w.windowHandle(), k, Qt::NoModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(tree->currentIndex(), row("gamma"));
  key(Qt::Key_Return);
  EXPECT_EQ(tree->SelectedFolder(), root + "/gamma");
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(w.focusWidget(), tree);  // where the window's keys go
  key(Qt::Key_Up);
  EXPECT_EQ(tree->currentIndex(), row("beta"));
}

}  // namespace
