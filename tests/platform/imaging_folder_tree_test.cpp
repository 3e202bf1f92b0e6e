#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "common/test_env.h"
#include "platform/imaging/folder_tree.h"

using imaging::FolderTree;

TEST(FolderTree, PathsAndDocumentsFolder) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"/", "/"}, {"/a/b/", "/a/b"}, {"/a//b", "/a/b"}, {"/a/./b/../c", "/a/c"}, {"", ""}};
  for (auto c : cases) EXPECT_EQ(FolderTree::Normalised(c.in), c.out) << c.in;
  EXPECT_EQ(FolderTree::DocumentsFolder(), testenv::Home() + "/Documents");
}

TEST(FolderTree, ProgramSetsTheFolderSilentlyAndUserClicksRaiseFolderClick) {
  const QString root = testenv::NewDir("tree");
  QDir(root).mkpath("Holiday/Day1");
  QDir(root).mkpath("Party");
  FolderTree tree;
  tree.resize(300, 400);
  tree.show();
  QSignalSpy clicks(&tree, &FolderTree::FolderClick);
  tree.SetSelectedFolder(root + "/Holiday/Day1/");
  EXPECT_EQ(tree.SelectedFolder(), root + "/Holiday/Day1");
  EXPECT_EQ(clicks.count(), 0);

  // The user clicks the Party folder, once the tree has listed it.
  tree.SetSelectedFolder(root + "/Party");
  const QModelIndex party = tree.currentIndex();
  ASSERT_TRUE(party.isValid());
  tree.scrollTo(party);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.visualRect(party).isEmpty(); }));
  const QRect r = tree.visualRect(party);
  tree.SetSelectedFolder(root + "/Holiday");
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(tree.SelectedFolder(), root + "/Party");
}

TEST(FolderTree, FolderSetFromTheProgramStaysInViewUntilTheUserTakesOver) {
  const QString root = testenv::NewDir("tree_follow");
  for (int i = 0; i < 30; ++i) QDir(root).mkpath(QString("f%1").arg(i, 2, 10, QChar('0')));
  const QString target = root + "/f29";
  FolderTree tree;
  tree.resize(300, 150);
  tree.show();
  tree.SetSelectedFolder(target);
  auto inView = [&] {
    const QRect r = tree.visualRect(tree.currentIndex());
    return !r.isEmpty() && tree.viewport()->rect().contains(r.center());
  };
  // Scrolled away by the program, the resized tree brings the folder back.
  ASSERT_TRUE(QTest::qWaitFor(inView));
  tree.scrollToTop();
  tree.resize(300, 160);
  EXPECT_TRUE(QTest::qWaitFor(inView));

  // Once the user works in the tree, it stays where the user leaves it.
  QTest::keyClick(&tree, Qt::Key_Shift);
  tree.scrollToTop();
  tree.resize(300, 170);
  QCoreApplication::processEvents();  // the resize's deferred scroll, had it been asked for
  EXPECT_EQ(tree.verticalScrollBar()->value(), 0);
  EXPECT_EQ(tree.SelectedFolder(), target);
}

TEST(FolderTree, FoldersOfProcOpenWithoutReadingTheirFiles) {
  // Reading some files of /proc blocks for good: the tree must draw its entries from
  // their names and kinds alone. A blocked window thread cannot fail the test itself,
  // so a watchdog ends the run.
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 600 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (done) return;
    std::fprintf(stderr, "FolderTree: the event loop did not return within 60 s after opening /proc\n");
    std::_Exit(1);
  });
  FolderTree tree;
  tree.resize(300, 2000);
  tree.show();
  for (const char* folder : {"/proc", "/proc/self", "/proc/self/task", "/proc/sys/kernel"}) {
    tree.SetSelectedFolder(folder);
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return tree.currentIndex().isValid() && tree.SelectedFolder() == folder;
    })) << folder;
    QTest::keyClick(&tree, Qt::Key_Right);  // the user opens the folder's branch
    const QModelIndex opened = tree.currentIndex();
    ASSERT_TRUE(tree.isExpanded(opened)) << folder;
    // Every row shown is drawn, with its icon, while the model reads on: until the
    // branch's first folder is listed and laid out, and once more after that.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      const bool listed =
          tree.model()->rowCount(opened) > 0 && !tree.visualRect(tree.model()->index(0, 0, opened)).isEmpty();
      tree.viewport()->repaint();
      return listed;
    })) << folder;
  }
  done = true;
  watchdog.join();
}
