// Which commands the shown main window offers after each road that changes what they
// depend on: an album opened and closed through the File menu, a page shown large and
// back by a click on the tabs, the busy state, for every product.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "common/menu_bar.h"
#include "overview/overview_test_util.h"
#include "platform/forms/busy.h"
#include "shell/shown_main_window.h"

using namespace ovtest;

namespace {

class CommandStates : public ::testing::Test {
 protected:
  void SetUp() override { ShowMainWindowWithTexts({"Text.ini", "icon32.ico"}, {1200, 800}); }
  void TearDown() override { CloseShownMainWindow(); }
  shell::frmBrenvix& W() { return shell::MainWindow(); }

  // The enabled ones of the top menus, the toolbar, the tabs, the folder tree, the
  // album's menu items and toolbar buttons, in this order.
  QString Enabled() {
    QStringList on;
    for (const char* m : {"mnuFile", "mnuPage", "mnuOptions", "mnuHelp"})
      if (W().mnu(m)->isEnabled()) on << QString(m).mid(3);
    if (W().Toolbar1->isEnabled()) on << "toolbar";
    if (W().TabStrip1Tabs->isEnabled()) on << "tabs";
    if (W().FT1->isEnabled()) on << "tree";
    for (const char* n : {"mnuFirst", "mnuPrevious", "mnuNext", "mnuLast", "mnuChangePages",
                          "mnuChangeBackgrounds", "mnuChangeBorders", "mnuStandardStyle", "mnuSave",
                          "mnuSaveAs", "mnuClose", "mnuOrder", "mnuBatch1", "mnuBatch2"})
      if (W().mnu(n)->isEnabled()) on << QString(n).mid(3);
    for (int i : {4, 6, 7, 10, 11})
      if (W().ToolButton(i)->isEnabled()) on << "tool" + QString::number(i);
    return on.join(' ');
  }
  void ClickTab(int index) {
    QTabBar* tabs = W().TabStrip1Tabs;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index - 1).center());
    QCoreApplication::processEvents();
  }
  vb::ScopedScriptedPrompts prompts_;
};

const char* const kNoAlbum = "File Page Options Help toolbar tabs tree";
const char* const kOverviewPagesChange =
    "File Page Options Help toolbar tabs tree First Previous Next Last ChangePages ChangeBackgrounds "
    "ChangeBorders StandardStyle Save SaveAs Close Order Batch1 Batch2 tool4 tool6 tool7 tool10 tool11";
const char* const kOverviewFixedPages =
    "File Page Options Help toolbar tabs tree First Previous Next Last ChangeBackgrounds ChangeBorders "
    "StandardStyle Save SaveAs Close Order Batch1 Batch2 tool4 tool6 tool7 tool10 tool11";
const char* const kPageShownLarge =
    "File Page Options Help toolbar tabs tree First Previous Next Last ChangeBackgrounds ChangeBorders Save "
    "SaveAs Close Order tool4 tool10 tool11";
// Busy: the items keep their states, but nothing that starts a command takes a click.
const char* const kBusyPagesChange =
    "First Previous Next Last ChangePages ChangeBackgrounds ChangeBorders StandardStyle Save SaveAs Close "
    "Order Batch1 Batch2 tool4 tool6 tool7 tool10 tool11";
const char* const kBusyFixedPages =
    "First Previous Next Last ChangeBackgrounds ChangeBorders StandardStyle Save SaveAs Close Order Batch1 "
    "Batch2 tool4 tool6 tool7 tool10 tool11";
const char* const kBusyPageShownLarge =
    "First Previous Next Last ChangeBackgrounds ChangeBorders Save SaveAs Close Order tool4 tool10 tool11";

}  // namespace

TEST_F(CommandStates, EveryRoadGivesTheStatesOfTheAlbumItsProductAndThePageShown) {
  struct Case {
    const char* album;  // fixture album and its product
    bool pagesChange;   // pages may be added and removed
  } cases[] = {{"TwoSidedA4", true}, {"OneSidedA5H", true}, {"Lux", true},    {"Card", false},
               {"Kal", false},       {"Kalp", false},       {"Poster", false}};
  EXPECT_EQ(Enabled(), kNoAlbum);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.album);
    const char* overview = c.pagesChange ? kOverviewPagesChange : kOverviewFixedPages;
    prompts_->AnswerText(FixtureAlbum(c.album));
    ASSERT_TRUE(testmenu::Choose(W(), "mnuFile", {"mnuOpen"}));
    ASSERT_EQ(album::Album().AlbumName, c.album);
    EXPECT_EQ(Enabled(), overview);
    {
      vb::BusyScope busy;
      EXPECT_EQ(Enabled(), c.pagesChange ? kBusyPagesChange : kBusyFixedPages);
    }
    EXPECT_EQ(Enabled(), overview);
    ClickTab(2);
    ASSERT_EQ(album::PageShownLarge(), 1);
    EXPECT_EQ(Enabled(), kPageShownLarge);
    {
      vb::BusyScope busy;
      EXPECT_EQ(Enabled(), kBusyPageShownLarge);
    }
    // Next in the page view keeps a page shown large.
    QTest::keyClick(&W(), Qt::Key_PageDown);
    EXPECT_EQ(Enabled(), kPageShownLarge);
    ClickTab(1);
    EXPECT_EQ(album::PageShownLarge(), 0);
    EXPECT_EQ(Enabled(), overview);
    // Closed from the page view too.
    ClickTab(2);
    ASSERT_TRUE(testmenu::Choose(W(), "mnuFile", {"mnuClose"}));
    EXPECT_EQ(Enabled(), kNoAlbum);
    EXPECT_EQ(W().SelectedTabKey(), "tab1");
    EXPECT_EQ(album::PageShownLarge(), 0);
  }
}

// File > Close and the program's end close the album alike: nothing of it stays in the
// album's state, and its page count and slots are those of no album.
TEST_F(CommandStates, CloseAndExitLeaveNothingOfTheAlbum) {
  for (const char* item : {"mnuClose", "mnuExit"}) {
    SCOPED_TRACE(item);
    prompts_->AnswerText(FixtureAlbum("TwoSidedA4"));
    ASSERT_TRUE(testmenu::Choose(W(), "mnuFile", {"mnuOpen"}));
    ASSERT_EQ(album::Product().PageCount, 20);
    ASSERT_EQ(album::Plan().PageSlots, 21);
    ASSERT_TRUE(testmenu::Choose(W(), "mnuFile", {item}));
    const album::AlbumState& a = album::Album();
    EXPECT_EQ(a.AlbumName, "");
    EXPECT_EQ(album::AlbumFolder(), "");
    EXPECT_EQ(a.PageType, "");
    EXPECT_FALSE(a.oDOM.root());
    EXPECT_TRUE(a.AlbumSaved);
    EXPECT_EQ(a.CurPage, 0);
    EXPECT_EQ(album::Product().PageCount, 0);
    EXPECT_EQ(album::Plan().PageSlots, 1);
    EXPECT_EQ(album::Plan().PicFiles.size(), 1u);
    EXPECT_EQ(a.Caption, "Album Studio");
  }
}
