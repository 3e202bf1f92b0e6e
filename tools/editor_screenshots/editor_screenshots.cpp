// Pictures of the picture editor for the documentation, written to the folder
// EDITOR_SCREENSHOTS names:
//   EDITOR_SCREENSHOTS=docs build/bin/editor_screenshots
// A tool, not a test: it runs in the tests' environment (temporary HOME and program
// folder) but is not part of the suite.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "../screenshot_language.h"
#include "album/page_plan.h"
#include "app/text_table.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "picture/frm_picture_processor.h"
#include "platform/ini_file.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"

using namespace ovtest;

TEST(EditorScreenshots, CropProposalAndTurnedBox) {
  const QString out = qEnvironmentVariable("EDITOR_SCREENSHOTS");
  ASSERT_FALSE(out.isEmpty()) << "set EDITOR_SCREENSHOTS to a folder";
  QDir().mkpath(out);
  FreshOverview();
  for (const char* f : {"Buttons", "icon32.ico"}) testenv::CopyData(f);
  const QString lang = UseScreenshotLanguage();
  vb::ClearIniCache();
  LoadTextTableStage1();
  LoadTextTableStage2();
  vb::ScopedScriptedPrompts prompts;
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(1280, 800);
  w.show();
  w.Form_Resize();
  const QString file = FixtureAlbum("TwoSidedA4");
  ASSERT_TRUE(shell::OpenAlbumFile(file));
  w.SelectTab(1);
  album::SetCurPage(1);
  w.SelectTab(2);
  // A wide picture for the 4 : 3 box 2: the editor proposes its 4 : 3 middle.
  const QString src = QFileInfo(file).absolutePath() + "/beach.jpg";
  WriteJpeg(src, 3000, 2000, QColor(40, 140, 210));
  auto& m = overview::Model();
  if (!m.picPage.IsLoaded(2)) m.picPage.Load(2).Container(&m.frmPicPage(2));
  m.picPage(2).Move(0, 0, m.frmPicPage(2).Width(), m.frmPicPage(2).Height());
  ASSERT_TRUE(picture::ProcessPicture(src, 2, int(m.picPage(2).Width()), int(m.picPage(2).Height()), false));
  auto& ed = picture::PictureProcessor();
  ed.resize(900, 600);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ed.grab().toImage().save(out + "/editor_crop_proposal" + lang + ".png"));
  ed.cmdCancel_Click();
  QCoreApplication::processEvents();
  // Page 1 holds a box turned by 30 degrees with its picture.
  EXPECT_TRUE(w.picPages->grab().toImage().save(out + "/pageview_turned_box" + lang + ".png"));
  pageview::ResetPageView();
  shell::DestroyMainWindow();
}
