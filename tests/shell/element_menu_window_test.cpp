// Right presses on the page's boxes and on the style thumbnails, sent to the shown main
// window, each choosing a command of the pop-up menu that removes or re-makes the
// pressed element. The program lives on, the element is gone from its array at once and
// its widget is freed once the press is delivered.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "album/album_file.h"
#include "common/shown_region.h"
#include "mainform/main_form.h"
#include "overview/overview_test_util.h"
#include "shell/album_commands.h"
#include "shell/shown_main_window.h"
#include "shell_fixture.h"
#include "styles/style_library.h"
#include "styles/style_strip.h"

using namespace ovtest;

namespace {

// A right press and release on `target` (its centre, or inside its shape if it has one),
// through its window.
void RightClick(QWidget* target) {
  QWidget* top = target->window();
  const QRegion shape = testshape::ShownRegion(target);
  const QPoint at = target->mapTo(top, shape.isEmpty() ? target->rect().center() : shape.begin()->center());
  QTest::mousePress(top->windowHandle(), Qt::RightButton, {}, at);
  QTest::mouseRelease(top->windowHandle(), Qt::RightButton, {}, at);
}

class ElementMenuWindow : public ShownMainWindow {
 protected:
  void SetUp() override {
    ShownMainWindow::SetUp();
    UseEnglishTexts();
  }
  // A right click on `target` choosing the menu item `item` (captioned with its name
  // here), then answering `answer` to the question that follows, if any.
  void Choose(QWidget* target, const char* item, const QString& answer = {}) {
    if (*item) mainform::Form().mnu(item)->setText(item);
    prompts_->AnswerPopup(item);
    if (!answer.isEmpty()) prompts_->AnswerText(answer);
    const size_t shown = prompts_->Shown("Popup").size();
    RightClick(target);
    ASSERT_EQ(prompts_->Shown("Popup").size(), shown + 1);
    EXPECT_EQ(prompts_->Shown("Popup").back().answer, item)
        << prompts_->Shown("Popup").back().items.join(",").toStdString();
  }
  vb::XmlNode Page(int p) { return album::Album().oDOM.root().child(p - 1); }
  vb::ScopedScriptedPrompts prompts_;
};

// Page 1 of TwoSidedA4: boxes 1 filled, 2 empty, 3 empty, 4 filled and turned by 30;
// two text boxes.
TEST_F(ElementMenuWindow, MenuCommandsOnThePressedBoxLeaveTheProgramRunning) {
  struct Case {
    const char* name;
    bool turned;  // pressed on the turned box's control
    int box;      // the pressed box (or text box)
    const char* item;
    const char* answer;
    int pictures;  // PICTURE elements on page 1 afterwards
    int texts;     // TEXT elements afterwards
  };
  const Case cases[] = {
      {"delete picture box", false, 2, "mnuDelPicturebox", "", 3, 2},
      {"delete turned box", true, 4, "mnuDelPicturebox", "", 3, 2},
      {"rotate", false, 2, "mnuRotFig", "15", 4, 2},
      {"to front", false, 2, "mnuFig2Front", "", 4, 2},
      {"to back", false, 3, "mnuFig2Back", "", 4, 2},
      {"menu dismissed", false, 2, "", "", 4, 2},
      {"delete text box", false, -1, "mnuDeleteTextbox", "", 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowPageLarge(FixtureAlbum("TwoSidedA4"));
    overview::PageModel& m = M();
    vb::Control* pressed = c.box < 0  ? (m.txtPage.IsLoaded(1) ? static_cast<vb::Control*>(&m.txtPage[1])
                                                               : static_cast<vb::Control*>(&m.frmTxtPage[1]))
                           : c.turned ? static_cast<vb::Control*>(&m.frmPicPageRot[c.box])
                                      : static_cast<vb::Control*>(&m.frmPicPage[c.box]);
    Choose(pressed->Widget(), c.item, c.answer);
    EXPECT_EQ(int(Page(1).children("PICTURE").size()), c.pictures);
    EXPECT_EQ(int(Page(1).children("TEXT").size()), c.texts);
    EXPECT_TRUE(prompts_->QueueEmpty());
    CloseShownMainWindow();
    ShownMainWindow::SetUp();
  }
}

TEST_F(ElementMenuWindow, ADuplicatedTurnedBoxIsDeletedFromItsOwnMenu) {
  ShowPageLarge(FixtureAlbum("TwoSidedA4"));
  overview::PageModel& m = M();
  Choose(m.frmPicPageRot[4].Widget(), "mnuCopyPictureBox");
  ASSERT_EQ(Page(1).children("PICTURE").size(), 5u);
  EXPECT_EQ(Page(1).children("PICTURE")[4].attr("ROTATION"), "30");
  ASSERT_TRUE(m.frmPicPageRot.IsLoaded(5));
  Choose(m.frmPicPageRot[5].Widget(), "mnuDelPicturebox");
  EXPECT_EQ(Page(1).children("PICTURE").size(), 4u);
  EXPECT_FALSE(m.frmPicPageRot.IsLoaded(5));
  // The same again on the box that was turned first.
  Choose(m.frmPicPageRot[4].Widget(), "mnuDelPicturebox");
  EXPECT_EQ(Page(1).children("PICTURE").size(), 3u);
}

class StyleMenuWindow : public ShellTest {
 protected:
  vb::ScopedScriptedPrompts prompts_;
};

TEST_F(StyleMenuWindow, MirrorAndDeleteFromAThumbnailsMenu) {
  FreshOverview();
  shell::frmBrenvix& w = Start();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum("TwoSidedA4")));
  w.SelectTab(1);
  QApplication::processEvents();
  styles::StyleStrip& strip = styles::MainStrip();
  const int before = strip.optStyle.Count();
  ASSERT_GE(before, 3);
  for (const char* item : {"mnuMirStyleHor", "mnuMirStyleVer", "mnuDeleteStyle"}) {
    SCOPED_TRACE(item);
    mainform::Form().mnu(item)->setText(item);
    prompts_->AnswerPopup(item);
    if (QString(item) == "mnuDeleteStyle") prompts_->AnswerMsgBox(vb::vbYes);
    QPointer<QWidget> button = strip.optStyle[2].Widget();
    RightClick(button);
    EXPECT_TRUE(button.isNull());  // the strip was rebuilt
  }
  EXPECT_EQ(strip.optStyle.Count(), before - 1);
  EXPECT_TRUE(prompts_->QueueEmpty());
}

}  // namespace
