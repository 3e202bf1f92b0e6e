// Pictures of the fixture albums' overviews for the documentation, written to the
// folder OVERVIEW_SCREENSHOTS names:
//   OVERVIEW_SCREENSHOTS=docs build/bin/overview_screenshots
// A tool, not a test: it runs in the tests' environment (temporary HOME and program
// folder) but is not part of the suite.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "overview/overview_test_util.h"
#include "pages/page_commands.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"

using namespace ovtest;

TEST(OverviewScreenshots, FixtureAlbums) {
  const QString out = qEnvironmentVariable("OVERVIEW_SCREENSHOTS");
  ASSERT_FALSE(out.isEmpty()) << "set OVERVIEW_SCREENSHOTS to a folder";
  QDir().mkpath(out);
  FreshOverview();
  vb::ScopedScriptedPrompts prompts;
  shell::frmBrenvix& w = shell::MainWindow();  // the whole main window, before the album is opened
  w.resize(1280, 800);
  w.show();
  w.Form_Resize();
  for (const char* name : {"TwoSidedA4", "OneSidedA5H", "Lux", "Kal", "Kalp", "Card", "Poster"}) {
    ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum(name)));
    w.ArrangePages();
    QCoreApplication::processEvents();
    const QImage shot = w.picPages->grab().toImage();
    EXPECT_TRUE(shot.save(out + "/overview_" + QString(name).toLower() + ".png")) << name;
  }
  shell::DestroyMainWindow();
}

// The two-sided A4 album after its page 5 was dragged onto page 2: the old page 5's
// picture box now on page 2, pages 2 to 4 one place further.
TEST(OverviewScreenshots, AfterPageMove) {
  const QString out = qEnvironmentVariable("OVERVIEW_SCREENSHOTS");
  ASSERT_FALSE(out.isEmpty()) << "set OVERVIEW_SCREENSHOTS to a folder";
  QDir().mkpath(out);
  FreshOverview();
  vb::ScopedScriptedPrompts prompts;
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1280, 800);
  w.show();
  w.Form_Resize();
  ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum("TwoSidedA4")));
  w.ArrangePages();
  pages::PageDragDrop(5, 2);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.picPages->grab().toImage().save(out + "/overview_page_moved.png"));
  shell::DestroyMainWindow();
}
