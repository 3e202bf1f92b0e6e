// Page navigation in the overview and the page view, and documents the page model
// cannot hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

#include "album/page_plan.h"
#include "app/upcalls.h"
#include "overview/overview.h"
#include "overview/overview_test_util.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"

using namespace ovtest;

namespace {

// Runs atPage(p) from the event loop while the overview builds, p being the page it is
// about to make (the build lets queued calls run once before each page), until it
// returns true; nothing runs once the build is over.
void WhileBuilding(std::function<bool(int page)> atPage) {
  struct Probe {
    std::function<bool(int)> atPage;
    static void Post(std::shared_ptr<Probe> p) {
      QMetaObject::invokeMethod(
          qApp,
          [p] {
            if (overview::Building() && !p->atPage(M().frmPage.Count())) Post(p);
          },
          Qt::QueuedConnection);
    }
  };
  Probe::Post(std::make_shared<Probe>(Probe{std::move(atPage)}));
}

class Navigation : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshOverview();
    shell::MainWindow();  // the whole main window, before the album is opened
    ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum("OneSidedA5H")));  // 10 pages
    shell::MainWindow().SelectTab(1);
  }
  // The window goes with its open album, so that no later test starts from its menus.
  void TearDown() override {
    shell::MainWindow().SelectTab(1);
    shell::DestroyMainWindow();
  }
  void Key(int code) {
    int k = code;
    shell::MainWindow().Form_KeyDown(k, 0);
  }
  int Cur() const { return album::Album().CurPage; }
  vb::ScopedScriptedPrompts prompts_;
};

}  // namespace

TEST_F(Navigation, KeysMoveTheCurrentPageInTheOverview) {
  struct Step {
    int from;
    int key;
    int to;
  } steps[] = {
      {2, 34, 3},                  // Page Down
      {3, 33, 2},                  // Page Up
      {4, 36, 1},                  // Home
      {4, 35, 10},                 // End
      {1, 33, 1},   {1, 36, 1},    // nothing before the first page
      {10, 34, 10}, {10, 35, 10},  // nothing after the last
  };
  for (auto s : steps) {
    album::Album().CurPage = s.from;
    Key(s.key);
    EXPECT_EQ(Cur(), s.to) << s.from << " key " << s.key;
    if (s.to != s.from) {
      EXPECT_TRUE(M().optPage[s.to].Value()) << s.to;
    }
  }
  album::Album().CurPage = 2;
  for (int i = 0; i < 3; ++i) Key(34);
  EXPECT_EQ(Cur(), 5);
  EXPECT_TRUE(M().optPage[5].Value());
  EXPECT_FALSE(M().optPage[2].Value());
}

TEST_F(Navigation, KeysReachTheWindowBeforeItsControlsWhateverTheShift) {
  shell::frmBrenvix& w = shell::MainWindow();
  w.show();
  album::Album().CurPage = 4;
  for (int key : {33, 34, 35, 13, 37}) w.Form_KeyDown(key, vb::vbShiftMask);
  EXPECT_EQ(Cur(), 10);  // up, down, to the end; Enter and an arrow without a held element: nothing
  QApplication::setActiveWindow(&w);
  const auto pressInTree = [&](Qt::Key key, Qt::KeyboardModifiers mod = {}) {
    w.FT1->setFocus();  // the page moved takes the focus
    QTest::keyClick(w.FT1, key, mod);
    return Cur();
  };
  album::Album().CurPage = 4;
  EXPECT_EQ(pressInTree(Qt::Key_PageDown), 5);
  EXPECT_EQ(pressInTree(Qt::Key_End, Qt::ShiftModifier), 10);
  EXPECT_EQ(pressInTree(Qt::Key_Home), 1);
  w.hide();
}

TEST_F(Navigation, HeldElementIsCommittedFirstEvenWithoutMove) {
  QStringList commits;
  Up().CommitHeld = [&] { commits << "commit"; };
  album::Album().CurPage = 1;
  overview::PreviousPage();
  album::Album().CurPage = 0;  // no album page: nothing but the commit
  overview::NextPage();
  EXPECT_EQ(commits, QStringList({"commit", "commit"}));
  EXPECT_EQ(Cur(), 0);
}

TEST_F(Navigation, PageViewReturnsTheOldPageBeforeShowingTheNew) {
  QStringList calls;
  Up().SetTab1 = [&](int p) {
    calls << "SetTab1 " + QString::number(p);
    overview::NextPage();  // input arriving in the middle of a page change is not run
  };
  Up().SetTab2 = [&](int p) {
    calls << "SetTab2 " + QString::number(p);
    album::Album().CurPage = p;
  };
  shell::MainWindow().SelectTab(2);
  album::Album().CurPage = 4;
  overview::PreviousPage();
  EXPECT_EQ(calls, QStringList({"SetTab1 4", "SetTab2 3"}));
  EXPECT_EQ(Cur(), 3);
  EXPECT_TRUE(M().optPage[3].Value());
  EXPECT_FALSE(shell::MainWindow().IsBusy());
}

TEST_F(Navigation, PageViewButtonsSaveAChangedAlbumOnly) {
  const QString file = album::AlbumPath();
  const QByteArray before = testenv::ReadFile(file);
  album::Album().CurPage = 1;
  overview::cmdPrevious_Click();  // saved album, first page: nothing happens
  EXPECT_EQ(testenv::ReadFile(file), before);
  album::DOMChanged();
  overview::cmdFirst_Click();  // first page: saves, stays
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_NE(testenv::ReadFile(file), before);
  EXPECT_EQ(Cur(), 1);
}

namespace {

class Refusal : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshOverview();
    shell::MainWindow();  // the whole main window, before the album is opened
  }
  // Writes an album file of an A5 album with the given pages and opens it.
  bool OpenDoc(const QString& name, const QString& root, const QString& pages) {
    const QString dir = testenv::NewDir("refused_" + name) + "/";
    const QString file = dir + name + "/" + name + ".aml";
    testenv::WriteFile(file, QString("<%1 BACKGROUND=\"\" PAPERCOLOR=\"\" BORDERCOLOR=\"\" PAGETYPE=\"10A5\" "
                                     "VERSION=\"2.9a\">%2</%1>")
                                 .arg(root, pages)
                                 .toUtf8());
    return shell::OpenAlbumFile(file);
  }
  vb::ScopedScriptedPrompts prompts_;
};

QString Pictures(int n) {
  QString s;
  for (int i = 0; i < n; ++i)
    s += "<PICTURE LEFT=\"0\" TOP=\"0\" WIDTH=\"10\" HEIGHT=\"10\" FILE=\"\" SOURCE=\"\"/>";
  return s;
}

}  // namespace

TEST_F(Refusal, DocumentsThatBreakThePageModelAreNotOpened) {
  struct Case {
    const char* name;
    const char* root;
    QString pages;
    const char* message;
  } cases[] = {
      {"Renumbered", "ALBUM", "<PAGE NR=\"1\"/><PAGE NR=\"3\"/>", "page 2 carries the number '3'"},
      {"Crowded", "ALBUM", "<PAGE NR=\"1\"/><PAGE NR=\"2\">" + Pictures(9) + "</PAGE>",
       "page 2 holds 9 picture boxes, a page holds at most 8"},
      {"NotAnAlbum", "STYLES", "<PAGE NR=\"1\"/>", "root element is 'STYLES'"},
      // Boxes whose drawing would take gigabytes, and nesting a walk of the tree would not survive.
      {"Oversized", "ALBUM",
       "<PAGE NR=\"1\"><TEXT LEFT=\"0\" TOP=\"0\" WIDTH=\"100\" HEIGHT=\"2147483647\">x</TEXT></PAGE>",
       "page 1 holds a text box whose height is 2147483647"},
      {"Turned", "ALBUM",
       "<PAGE NR=\"1\"/><PAGE NR=\"2\"><PICTURE LEFT=\"0\" TOP=\"0\" WIDTH=\"10\" HEIGHT=\"10\" "
       "ROTATION=\"30\" WIDTH2=\"1000000\" HEIGHT2=\"10\"/></PAGE>",
       "page 2 holds a picture box whose width before turning is 1000000"},
      {"Nested", "ALBUM",
       "<PAGE NR=\"1\">" + QString("<TEXT>").repeated(90000) + QString("</TEXT>").repeated(90000) + "</PAGE>",
       "nested deeper than 32 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An album is open before.
    ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum("Card")));
    ASSERT_EQ(M().PageCount(), 4);
    prompts_->ClearShown();
    OpenDoc(c.name, c.root, c.pages);
    const auto boxes = prompts_->Shown("MsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(c.message)) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].style, vb::vbCritical);
    // Refused before it replaced anything: the open album stays as it was.
    EXPECT_EQ(M().PageCount(), 4);
    EXPECT_EQ(album::Album().AlbumName, "Card");
    EXPECT_EQ(album::Album().PageType, "CRD1");
    EXPECT_EQ(album::Product().PageCount, 4);
    EXPECT_TRUE(shell::MainWindow().mnu("mnuSave")->isEnabled());
  }
}

TEST(BuildInput, NavigationDuringABuildMovesNothing) {
  FreshOverview();
  shell::MainWindow();  // the whole main window, before the album is opened
  vb::ScopedScriptedPrompts prompts;
  // Two Page Downs while the build waits to make page 4, page 3 made last.
  std::vector<int> seen;  // CurPage after them
  WhileBuilding([&](int page) {
    if (page != 4) return false;
    overview::NextPage();
    overview::NextPage();
    seen.push_back(album::Album().CurPage);
    return true;
  });
  ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum("Card")));  // texts on pages 1 and 3 of 4
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], 3) << "the page under construction stays current";
  auto& m = M();
  const int n = album::TxtSlots();
  ASSERT_TRUE(m.txtPage.IsLoaded(2 * n + 1));
  EXPECT_EQ(&*m.txtPage[2 * n + 1].Container(), static_cast<vb::ContainerWidget*>(&m.frmPage[3]));
  EXPECT_EQ(m.PageCount(), 4);
}

TEST(BuildInput, ABuildThatCannotGoOnClosesTheAlbum) {
  FreshOverview();
  shell::MainWindow();  // the whole main window, before the album is opened
  vb::ScopedScriptedPrompts prompts;
  // Before page 4 is built, its slot index gets taken: its slot cannot be made.
  WhileBuilding([](int page) {
    if (page != 4) return false;
    M().optPage.Load(4);
    return true;
  });
  shell::OpenAlbumFile(FixtureAlbum("Card"));
  const auto boxes = prompts->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Error loading option button on page 4 (possible cause: low on memory).\r\n"
            "Please free more system resources and retry.");
  EXPECT_EQ(boxes[0].style, vb::vbCritical);
  EXPECT_EQ(M().optPage.Count(), 1);
  EXPECT_EQ(M().frmPage.Count(), 1);
  EXPECT_EQ(album::Album().AlbumName, "");
  EXPECT_TRUE(album::Album().oDOM.root().isNull());
  EXPECT_FALSE(shell::MainWindow().mnu("mnuClose")->isEnabled());
  EXPECT_FALSE(shell::MainWindow().IsBusy());
  EXPECT_TRUE(shell::MainWindow().picSlidePage->isVisibleTo(shell::MainWindow().picPages));
}
