#pragma once
// Tests on the whole main window, shown offscreen at a fixed size, with the overview's
// fresh state; the page view and the window go away after each test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTabBar>
#include <QTest>

#include <initializer_list>

#include "album/album_file.h"
#include "album/page_plan.h"
#include "app/text_table.h"
#include "common/test_env.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "picture/frm_picture_processor.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"

// The overview's fresh state, the program files `data` copied into the program folder
// (with the language file of `lang`, "nl" or "fr", as the program's Text.ini when given)
// and the language texts read from them, then the main window shown offscreen at `size`.
inline shell::frmBrenvix& ShowMainWindowWithTexts(std::initializer_list<const char*> data, QSize size,
                                                  const QString& lang = {}) {
  ovtest::FreshOverview();
  for (const char* f : data) testenv::CopyData(f);
  if (!lang.isEmpty())
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + lang + ".ini"));
  vb::ClearIniCache();
  LoadTextTableStage1();
  LoadTextTableStage2();
  shell::frmBrenvix& w = shell::MainWindow();
  w.resize(size);
  w.show();
  QCoreApplication::processEvents();
  return w;
}

// The texts of the language file `language` ("en", "nl", "fr") that the commands read
// when they run.
inline void UseTexts(const QString& language) {
  testenv::WriteFile(vb::ProgramFile("Text.ini"),
                     testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + language + ".ini"));
  vb::ClearIniCache();
}
inline void UseEnglishTexts() {
  UseTexts("en");
}

// The picture editor and the main window with its page view go away.
inline void CloseShownMainWindow() {
  if (picture::PictureProcessorLoaded()) picture::UnloadPictureProcessor();
  if (shell::MainWindowLoaded()) shell::MainWindow().SelectTab(1);
  shell::DestroyMainWindow();
}

class ShownMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::FreshOverview();
    shell::frmBrenvix& w = shell::MainWindow();
    w.resize(1100, 760);
    w.show();
    QCoreApplication::processEvents();
  }
  void TearDown() override { CloseShownMainWindow(); }
};

// Opens the album `file` in the shown main window and shows `page` large by a click on
// the page tab.
inline void ShowPageLarge(const QString& file, int page = 1) {
  ASSERT_TRUE(shell::OpenAlbumFile(file));
  album::SetCurPage(page);
  QTabBar* tabs = shell::MainWindow().TabStrip1Tabs;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  QCoreApplication::processEvents();
  ASSERT_EQ(shell::MainWindow().SelectedTabKey(), "tab2");
}
