// Pictures of the page view for the documentation, written to the folder
// PAGEVIEW_SCREENSHOTS names:
//   PAGEVIEW_SCREENSHOTS=docs build/bin/pageview_screenshots
// A tool, not a test: it runs in the tests' environment (temporary HOME and program
// folder) but is not part of the suite.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "../screenshot_language.h"
#include "album/page_plan.h"
#include "app/text_table.h"
#include "events/element_events.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "placement/edit_frame.h"
#include "platform/ini_file.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"

using namespace ovtest;

namespace {

void Shoot(shell::frmBrenvix& w, const QString& file) {
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.picPages->grab().toImage().save(file)) << file.toStdString();
}

}  // namespace

TEST(PageViewScreenshots, FixtureAlbums) {
  const QString out = qEnvironmentVariable("PAGEVIEW_SCREENSHOTS");
  ASSERT_FALSE(out.isEmpty()) << "set PAGEVIEW_SCREENSHOTS to a folder";
  QDir().mkpath(out);
  FreshOverview();
  testenv::CopyData("Buttons");  // the button row's pictures
  const QString lang = UseScreenshotLanguage();
  vb::ScopedScriptedPrompts prompts;
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1280, 800);
  w.show();
  w.Form_Resize();
  struct Shot {
    const char* album;
    int page;
    int zoomSteps;
    const char* file;
  } shots[] = {{"TwoSidedA4", 1, 0, "pageview_twosideda4"},
               {"Kalp", 1, 0, "pageview_kalp"},
               {"TwoSidedA4", 1, 1, "pageview_zoomed"}};
  for (const Shot& s : shots) {
    ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum(s.album)));
    w.SelectTab(1);
    album::SetCurPage(s.page);
    w.SelectTab(2);
    for (int i = 0; i < s.zoomSteps; ++i) pageview::cmdZoomIn_Click();
    Shoot(w, out + "/" + s.file + lang + ".png");
    w.SelectTab(1);
  }
  // A picture box held in the edit frame, with its coordinate panel.
  ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum("TwoSidedA4")));
  w.SelectTab(1);
  album::SetCurPage(1);
  w.SelectTab(2);
  LoadTextTableStage2();  // the coordinate panel's captions
  placement::DestroyEditFrame();
  events::frmPicPage_DblClick(1);
  Shoot(w, out + "/pageview_editframe" + lang + ".png");
  placement::CommitHeld();
  w.SelectTab(1);
  pageview::ResetPageView();
  shell::DestroyMainWindow();
}
