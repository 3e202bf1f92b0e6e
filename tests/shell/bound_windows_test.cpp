// Windows bound to an element through the shown main window: the picture editor and the
// text editor stay bound to their element whatever the page view, the stacking order or
// the edit frame do meanwhile, and every command that would re-make the page's elements
// is refused while one is open. The commands of the overview are off while a page is
// shown large, and stored geometry does not drift on a commit or a fit that moves
// nothing.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include <functional>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/text_table.h"
#include "common/shown_region.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "picture/frm_picture_processor.h"
#include "placement/edit_frame.h"
#include "platform/imaging/folder_tree.h"
#include "platform/ini_file.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/picture_browser_info.h"
#include "shell/shown_main_window.h"
#include "styles/style_strip.h"
#include "text/frm_text_processor.h"

using namespace ovtest;
using picture::PictureProcessor;

namespace {

struct Rect {
  int left, top, width, height;
};

class BoundWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowMainWindowWithTexts({"Text.ini", "yes.ico", "no.ico", "icon32.ico"}, {1200, 800});
    pics_ = testenv::NewDir("boundpics" + QString::number(++serial_));
    WriteJpeg(pics_ + "/photo.jpg", 1600, 1200, QColor(40, 120, 200));  // 4 : 3
  }
  void TearDown() override {
    if (text::TextEditorLoaded()) text::UnloadTextEditor();
    CloseShownMainWindow();
  }
  shell::frmBrenvix& W() { return shell::MainWindow(); }
  QWindow* Win() { return W().windowHandle(); }
  QPoint At(QWidget* w, QPoint p) { return w->mapTo(&W(), p); }
  QPoint Centre(vb::Control& c) {
    return c.Widget() ? At(c.Widget(), c.Widget()->rect().center())
                      : At(c.Container(), c.PixelRect().center());
  }
  // The fixture album with page `page` shown large. Page 1: box 2 empty at
  // 4200, 400, 2000 x 1500; text 2 empty at 3500, 5000, 3000 x 400.
  void Open(int page = 1) {
    file_ = FixtureAlbum("TwoSidedA4");
    ShowPageLarge(file_, page);
    prompts_->ClearShown();
  }
  void Click(vb::CommandButton* b) {
    ASSERT_TRUE(b->isEnabled()) << b->Name().toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QCoreApplication::processEvents();
  }
  void ClickTab(int index) {
    QTabBar* tabs = W().TabStrip1Tabs;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QCoreApplication::processEvents();
  }
  void PressKey(Qt::Key key) {
    QApplication::setActiveWindow(&W());
    QTest::keyClick(&W(), key);
    QCoreApplication::processEvents();
  }
  // A right click on `c` choosing `entry` of its menu (captioned with its name here).
  void RightClick(vb::Control& c, const QString& entry) {
    W().mnu(entry)->setText(entry);
    prompts_->AnswerPopup(entry);
    QTest::mouseClick(Win(), Qt::RightButton, {}, Centre(c));
    QCoreApplication::processEvents();
  }
  void DoubleClick(vb::Control& c) {
    QTest::mouseDClick(Win(), Qt::LeftButton, {}, Centre(c));
    QCoreApplication::processEvents();
  }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(Win(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Win(), (from + to) / 2);
    QTest::mouseMove(Win(), to);
    QTest::mouseRelease(Win(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
  }
  // The picture in the browser dragged onto picture box i of the page shown.
  void DropPhotoOn(int i) {
    qobject_cast<imaging::FolderTree*>(W().FT1)->SetSelectedFolder(pics_);
    shell::Browser().FT1_FolderClick();
    auto* list = dynamic_cast<shell::ThumbListControl*>(W().IkThumb1);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 1);
    Drag(list->viewport()->mapTo(&W(), list->CellRect(1).center()), Centre(M().frmPicPage(i)));
  }
  // OK until the editor has stored its picture (a crop first when one is proposed).
  void FinishPicture() {
    for (int k = 0; k < 2 && PictureProcessor().isVisible(); ++k) Click(PictureProcessor().cmdOK);
    EXPECT_FALSE(PictureProcessor().isVisible());
  }
  static vb::XmlNode Element(int page, const char* name, int k) {
    return album::Album().oDOM.root().child(page - 1).children(name)[size_t(k - 1)];
  }
  // The picture slot of element e now.
  static int SlotOf(const vb::XmlNode& e) {
    const auto pages = album::Album().oDOM.root().children();
    for (size_t p = 0; p < pages.size(); ++p) {
      const auto pics = pages[p].children("PICTURE");
      for (size_t k = 0; k < pics.size(); ++k)
        if (pics[k] == e) return album::SlotOf(int(p) + 1, int(k) + 1, album::PicSlots());
    }
    return 0;
  }
  static bool InDocument(const vb::XmlNode& e) {
    for (const vb::XmlNode& page : album::Album().oDOM.root().children())
      for (const vb::XmlNode& c : page.children())
        if (c == e) return true;
    return false;
  }
  static void ExpectAt(const vb::XmlNode& e, Rect r, int within) {
    EXPECT_NEAR(e.attr("LEFT").toInt(), r.left, within);
    EXPECT_NEAR(e.attr("TOP").toInt(), r.top, within);
    EXPECT_NEAR(e.attr("WIDTH").toInt(), r.width, within);
    EXPECT_NEAR(e.attr("HEIGHT").toInt(), r.height, within);
  }

  // The commands run while an editor is open; `refused` ones answer with a message and
  // change nothing.
  struct Command {
    const char* name;
    bool refused;
  };
  static std::vector<Command> Commands() {
    return {{"next page", false}, {"overview tab", false}, {"zoom", false},      {"to front", false},
            {"to back", false},   {"commit", false},       {"style drop", true}, {"pages dialog", true},
            {"F6", true},         {"page drop", true}};
  }
  // Runs `cmd` on page 1 (shown large), with picture box `box` as the one the box
  // commands act on.
  void Run(const QString& cmd, int box) {
    overview::PageModel& m = M();
    if (cmd == "next page") Click(pageview::Controls().cmdNext);
    if (cmd == "overview tab") ClickTab(0);
    if (cmd == "zoom") Click(pageview::Controls().cmdZoomIn);
    if (cmd == "to front") RightClick(m.frmPicPage(box), "mnuFig2Front");
    if (cmd == "to back") RightClick(m.frmPicPage(box), "mnuFig2Back");
    if (cmd == "commit") {
      DoubleClick(m.frmPicPage(box));
      ASSERT_EQ(placement::picDynTag(), "PI" + QString::number(box));
      DoubleClick(*placement::Dyn().picDyn);
      EXPECT_EQ(placement::picDynTag(), "");
    }
    // The overview's commands, from the overview.
    if (cmd == "style drop" || cmd == "pages dialog" || cmd == "F6" || cmd == "page drop") {
      ClickTab(0);
      ASSERT_EQ(album::PageShownLarge(), 0);
      prompts_->ClearShown();
      before_ = album::Album().oDOM.toBytes();
      saved_ = album::Album().AlbumSaved;
    }
    if (cmd == "style drop") {
      QWidget* style = styles::MainStrip().optStyle[1].Widget();
      Drag(At(style, style->rect().center()), At(m.frmPage[1].Widget(), QPoint(3, 3)));
    }
    if (cmd == "page drop") {
      auto page = [&](int p) { return At(m.frmPage[p].Widget(), QPoint(3, 3)); };
      QTest::mousePress(Win(), Qt::LeftButton, {}, page(1));
      QTest::mouseMove(Win(), page(2));
      QTest::mouseMove(Win(), page(3));
      QTest::mouseRelease(Win(), Qt::LeftButton, {}, page(3));
      QCoreApplication::processEvents();
    }
    if (cmd == "pages dialog") W().mnu("mnuChangePages")->trigger();
    if (cmd == "F6") PressKey(Qt::Key_F6);
  }
  void ExpectRefused() {
    const auto shown = prompts_->Shown("MsgBox");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Close the open editor first.");
    EXPECT_EQ(album::Album().oDOM.toBytes(), before_);
    EXPECT_EQ(album::Album().AlbumSaved, saved_);
  }

  static inline int serial_ = 0;
  QString file_, pics_;
  QByteArray before_;
  bool saved_ = false;
  vb::ScopedScriptedPrompts prompts_;
};

}  // namespace

TEST_F(BoundWindows, PictureEditorKeepsItsBoxThroughEveryCommand) {
  for (const Command& c : Commands()) {
    SCOPED_TRACE(c.name);
    Open();
    const vb::XmlNode target = Element(1, "PICTURE", 2);
    DropPhotoOn(2);
    ASSERT_TRUE(PictureProcessor().isVisible());
    Run(c.name, 2);
    if (c.refused) ExpectRefused();
    // A second picture waits for the first: box 3 is left as it was.
    if (QString(c.name) == "to back") {
      prompts_->ClearShown();
      DropPhotoOn(3);
      ASSERT_EQ(prompts_->Shown("MsgBox").size(), 1u);
      EXPECT_TRUE(prompts_->Shown("MsgBox")[0].text.startsWith("The picture editor is still open"));
      EXPECT_FALSE(M().picPage.IsLoaded(3));
    }
    FinishPicture();
    ASSERT_TRUE(InDocument(target));
    EXPECT_EQ(target.attr("FILE"), "_1.jpg");
    EXPECT_EQ(target.attr("SOURCE"), pics_ + "/photo.jpg");
    ExpectAt(target, {4200, 400, 2000, 1500}, 1);
    CloseShownMainWindow();
    ShowMainWindowWithTexts({"Text.ini", "yes.ico", "no.ico", "icon32.ico"}, {1200, 800});
  }
}

TEST_F(BoundWindows, TextEditorKeepsItsTextThroughEveryCommand) {
  for (const Command& c : Commands()) {
    SCOPED_TRACE(c.name);
    Open();
    const vb::XmlNode target = Element(1, "TEXT", 2);
    RightClick(M().frmTxtPage(2), "mnuEditText");
    ASSERT_TRUE(text::TextEditorLoaded() && text::TextEditor().isVisible());
    text::TextEditor().txtText->Text("Winter");
    Run(c.name, 1);
    if (c.refused) ExpectRefused();
    Click(text::TextEditor().cmdOK);
    ASSERT_TRUE(InDocument(target));
    EXPECT_EQ(target.text(), "Winter");
    ExpectAt(target, {3500, 5000, 3000, 400}, 1);
    text::UnloadTextEditor();
    CloseShownMainWindow();
    ShowMainWindowWithTexts({"Text.ini", "yes.ico", "no.ico", "icon32.ico"}, {1200, 800});
  }
}

// Each open editor stops the commands it must: any of them the commands that re-make the
// elements, the picture editor a second picture; the editor closed, they run again.
TEST_F(BoundWindows, OpenEditorsRefuseWhatTheyMust) {
  const QString closeFirst = "Close the open editor first.";
  const QString pictureFirst =
      "The picture editor is still open for another picture. Please finish that one first.";
  const struct {
    const char* editor;
    const char* command;
    QString refusal;  // "" when the command runs
  } cases[] = {
      {"picture editor", "drop on a box", pictureFirst},
      {"picture editor", "style drop", closeFirst},
      {"text editor", "drop on a box", ""},
      {"text editor", "style drop", closeFirst},
      {"import window", "drop on a box", ""},
      {"import window", "style drop", closeFirst},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.editor) + ", " + c.command);
    Open();
    const QString editor = c.editor;
    if (editor == "picture editor") DropPhotoOn(2);
    if (editor == "text editor") RightClick(M().frmTxtPage(2), "mnuEditText");
    if (editor == "import window") {
      // A drawn text takes presses on the pixels of its text only.
      QWidget* box = M().txtPage(1).Widget();
      W().mnu("mnuImportText")->setText("mnuImportText");
      prompts_->AnswerPopup("mnuImportText");
      prompts_->AnswerText(QStringLiteral(ALBUM_FIXTURES_DIR "/../fuzz/corpus/workbook/edge-cells.xlsx"));
      prompts_->AnswerMsgBox(vb::vbOK);
      QTest::mouseClick(Win(), Qt::RightButton, {}, At(box, testshape::ShownRegion(box).begin()->center()));
      QCoreApplication::processEvents();
    }
    vb::Form* window = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<vb::Form*>(t); f && f->isVisible()) window = f;
    ASSERT_TRUE(window);
    prompts_->ClearShown();
    before_ = album::Album().oDOM.toBytes();
    if (QString(c.command) == "drop on a box") {
      DropPhotoOn(3);
      const bool editorOpened = PictureProcessor().isVisible() && PictureProcessor().BoxIndex == 3;
      EXPECT_EQ(editorOpened, c.refusal.isEmpty());
      if (editorOpened) Click(PictureProcessor().cmdCancel);
    } else {
      Run(c.command, 2);
    }
    const auto shown = prompts_->Shown("MsgBox");
    if (c.refusal.isEmpty()) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].text, c.refusal);
      EXPECT_EQ(album::Album().oDOM.toBytes(), before_);
    }
    // Closed, the editor stops nothing any more.
    if (editor == "picture editor")
      Click(PictureProcessor().cmdCancel);
    else if (editor == "text editor")
      Click(text::TextEditor().cmdCancel);
    else
      window->close();  // the window's own close
    QCoreApplication::processEvents();
    prompts_->ClearShown();
    prompts_->AnswerMsgBox(vb::vbYes);
    Run("style drop", 2);
    ASSERT_EQ(prompts_->Shown("MsgBox").size(), 1u);  // the question before the page is re-made
    EXPECT_TRUE(prompts_->Shown("MsgBox")[0].text.startsWith("Everything on this page will be removed."));
    EXPECT_NE(album::Album().oDOM.toBytes(), before_);
    CloseShownMainWindow();
    ShowMainWindowWithTexts({"Text.ini", "yes.ico", "no.ico", "icon32.ico"}, {1200, 800});
  }
}

// The overview's commands are off exactly while a page is shown large.
TEST_F(BoundWindows, OverviewCommandsFollowTheTabs) {
  Open();
  auto states = [&] {
    QList<bool> on;
    for (const char* n : {"mnuChangePages", "mnuStandardStyle", "mnuBatch1", "mnuBatch2"})
      on << W().mnu(n)->isEnabled();
    for (int i : {6, 7}) on << W().ToolButton(i)->isEnabled();
    return on;
  };
  EXPECT_EQ(album::PageShownLarge(), 1);
  EXPECT_EQ(states(), QList<bool>({false, false, false, false, false, false}));
  ClickTab(0);
  EXPECT_EQ(album::PageShownLarge(), 0);
  EXPECT_EQ(states(), QList<bool>({true, true, true, true, true, true}));
  ClickTab(1);
  EXPECT_EQ(states(), QList<bool>({false, false, false, false, false, false}));
  // F6 in the page view does nothing at all.
  const QByteArray before = album::Album().oDOM.toBytes();
  PressKey(Qt::Key_F6);
  EXPECT_EQ(album::Album().oDOM.toBytes(), before);
  EXPECT_TRUE(prompts_->Shown("MsgBox").empty());
}

// A commit of a box that did not move writes the values it had, again and again.
TEST_F(BoundWindows, CommitWithoutAMoveKeepsTheStoredRectangle) {
  struct Case {
    int page, k;
    Rect r;
  } cases[] = {
      {2, 1, {1000, 1000, 3000, 2000}},  // a bordered box
      {1, 2, {4200, 400, 2000, 1500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Open(c.page);
    const vb::XmlNode e = Element(c.page, "PICTURE", c.k);
    for (int round = 0; round < 3; ++round) {
      const int slot = SlotOf(e);
      ASSERT_GT(slot, 0);
      DoubleClick(M().frmPicPage(slot));
      ASSERT_EQ(placement::picDynTag(), "PI" + QString::number(slot));
      DoubleClick(*placement::Dyn().picDyn);
      ASSERT_EQ(placement::picDynTag(), "");
      ExpectAt(e, c.r, 0);
    }
    CloseShownMainWindow();
    ShowMainWindowWithTexts({"Text.ini", "yes.ico", "no.ico", "icon32.ico"}, {1200, 800});
  }
}

// A 4 : 3 photo fitted into a 4 : 3 box keeps the box; fitting it again through the
// box's edit command and OK changes nothing, also after the page was shown again.
TEST_F(BoundWindows, FittingAgainLeavesTheStoredRectangle) {
  Open();
  const vb::XmlNode e = Element(1, "PICTURE", 2);
  DropPhotoOn(2);
  FinishPicture();
  ExpectAt(e, {4200, 400, 2000, 1500}, 0);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round == 2) {  // to the overview and back
      ClickTab(0);
      ClickTab(1);
    }
    const int slot = SlotOf(e);
    ASSERT_GT(slot, 0);
    RightClick(M().frmPicPage(slot), "mnuEdtFigure");
    ASSERT_TRUE(PictureProcessor().isVisible());
    FinishPicture();
    ExpectAt(e, {4200, 400, 2000, 1500}, 0);
  }
}

// F6 is off while the page is shown large; from the overview it fills the empty boxes
// where they lie, and the album saved by it opens again.
TEST_F(BoundWindows, F6FromTheOverviewStoresTheBoxesWhereTheyLie) {
  Open();
  qobject_cast<imaging::FolderTree*>(W().FT1)->SetSelectedFolder(pics_);
  shell::Browser().FT1_FolderClick();
  PressKey(Qt::Key_F6);
  EXPECT_EQ(Element(1, "PICTURE", 2).attr("FILE"), "");
  ClickTab(0);
  PressKey(Qt::Key_F6);
  const vb::XmlNode e = Element(1, "PICTURE", 2);
  EXPECT_EQ(e.attr("SOURCE"), pics_ + "/photo.jpg");
  ExpectAt(e, {4200, 400, 2000, 1500}, 0);
  ASSERT_TRUE(shell::OpenAlbumFile(file_));
  ExpectAt(Element(1, "PICTURE", 2), {4200, 400, 2000, 1500}, 0);
}
