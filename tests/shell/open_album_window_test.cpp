// File > Open on the shown main window: a file the album document refuses, or a
// cancelled dialog, leaves the open album and its windows as they were.
#include <QAction>

#include <gtest/gtest.h>

#include "album/album_state.h"
#include "overview/overview.h"
#include "platform/imaging/folder_tree.h"
#include "platform/prompts.h"
#include "shell/picture_browser.h"
#include "shell/shown_main_window.h"

using namespace ovtest;

class OpenAlbumWindow : public ShownMainWindow {};

TEST_F(OpenAlbumWindow, ARefusedOrCancelledOpenLeavesTheOpenAlbumShown) {
  // Each case gives the text written into the refused file, or none, and how many message boxes
  // File > Open must show: one for a refused document, none when cancelled.
  struct Case {
    const char* name;
    const char* file;  // nullptr = the dialog is cancelled
    int boxes;
  } cases[] = {
      {"cancelled", nullptr, 0},
      {"damaged", "<ALBUM PAGETYPE=\"20A4\" VERSION=\"2.9a\"><PAGE NR=\"1\"></ALBUM>", 1},
      {"unknown product", "<ALBUM PAGETYPE=\"20A6\" VERSION=\"2.9a\"><PAGE NR=\"1\"/></ALBUM>", 1},
  };
  shell::frmBrenvix& w = shell::MainWindow();
  auto* tree = qobject_cast<imaging::FolderTree*>(w.FT1);
  ASSERT_TRUE(tree);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The scripted prompts answer dialogs and record each message box shown, for this case only.
    vb::ScopedScriptedPrompts prompts;
    // Resetting the page first keeps the previous case's page 3 from carrying over, so the check
    // that opening makes page 1 current holds in each round.
    album::SetCurPage(0);
    ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum("Card")));  // four pages
    EXPECT_EQ(album::Album().CurPage, 1);
    EXPECT_TRUE(M().optPage[1].Value());
    // The chosen folder, plus page 3 selected and current, is the state every check after the open
    // compares against.
    const QString shownFolder = testenv::NewDir("shown");
    tree->SetSelectedFolder(shownFolder);
    shell::Browser().FT1_FolderClick();
    overview::SelectPageSlot(3);
    album::SetCurPage(3);
    const QString title = w.windowTitle();
    QString path;
    if (c.file) {
      const QString dir = testenv::NewDir("refused") + "/Other/";
      path = dir + "Other.aml";
      testenv::WriteFile(path, c.file);
    }
    // This drops any prompts from opening the fixture, so the count below covers File > Open
    // alone.
    prompts->ClearShown();
    prompts->AnswerText(path);
    w.mnu("mnuOpen")->trigger();

    EXPECT_EQ(prompts->Shown("MsgBox").size(), size_t(c.boxes));
    EXPECT_EQ(album::Album().AlbumName, "Card");
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_EQ(M().PageCount(), 4);
    EXPECT_TRUE(M().optPage[3].Value());
    EXPECT_EQ(album::Album().CurPage, 3);
    EXPECT_EQ(tree->SelectedFolder(), shownFolder);
    // A refused open must also leave the window out of its busy state.
    EXPECT_FALSE(w.IsBusy());
  }
}
