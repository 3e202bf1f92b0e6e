// Pictures of the fixture albums' overviews for the documentation, written to the
// folder OVERVIEW_SCREENSHOTS names:
//   OVERVIEW_SCREENSHOTS=docs build/bin/overview_screenshots
// A tool, not a test: it runs in the tests' environment (temporary HOME and program
// folder) but is not part of the suite.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "overview/overview_test_util.h"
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
    ASSERT_TRUE(album::LoadAlbum(FixtureAlbum(name)));
    w.ArrangePages();
    QCoreApplication::processEvents();
    const QImage shot = w.picPages->grab().toImage();
    EXPECT_TRUE(shot.save(out + "/overview_" + QString(name).toLower() + ".png")) << name;
  }
  shell::DestroyMainWindow();
}
