#pragma once
// The shown main window with page 1 of the fixture album TwoSidedA4 shown large, for the
// tests of the edit frame: boxes taken, dragged and sized, and numbers typed into the
// coordinate panel, all through the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTabBar>
#include <QTest>
#include <QWindow>

#include "album/album_state.h"
#include "app/settings_table.h"
#include "common/shown_region.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "placement/edit_frame.h"
#include "placement/live_resize.h"
#include "platform/forms/forms.h"
#include "platform/ini_file.h"
#include "platform/prompts.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"

namespace edittest {

// A left-button drag through the shown main window from `from` (window coordinates) by
// `by`.
inline void Drag(QPoint from, QPoint by) {
  QWindow* win = shell::MainWindow().windowHandle();
  QTest::mousePress(win, Qt::LeftButton, {}, from);
  QTest::mouseMove(win, from + by / 2);
  QTest::mouseMove(win, from + by);
  QTest::mouseRelease(win, Qt::LeftButton, {}, from + by);
}

// A point of `c` in the main window's coordinates that takes presses: `at` of its own, or
// its middle; a drawn text takes them on the pixels of its text only.
inline QPoint On(vb::Control& c, QPoint at = {-1, -1}) {
  QWidget* top = &shell::MainWindow();
  QWidget* wdg = c.Widget();
  if (!wdg)
    return c.Container()->mapTo(top, at.x() < 0 ? c.PixelRect().center() : c.PixelRect().topLeft() + at);
  if (at.x() < 0)
    at = testshape::ShownRegion(wdg).isEmpty() ? wdg->rect().center()
                                               : testshape::ShownRegion(wdg).begin()->center();
  return wdg->mapTo(top, at);
}

// A double-click through the shown main window on `c` (see On).
inline void DoubleClick(vb::Control& c, QPoint at = {-1, -1}) {
  QTest::mouseDClick(shell::MainWindow().windowHandle(), Qt::LeftButton, {}, On(c, at));
  QCoreApplication::processEvents();
}

}  // namespace edittest

class EditFrameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::FreshOverview();
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text.en.ini"));
    shell::frmBrenvix& w = shell::MainWindow();
    w.resize(1100, 760);
    w.show();
    placement::StartKeepRatio();
    settings::Run().GridOn = false;
    settings::Run().GridSizePx = 10;
    QCoreApplication::processEvents();
    file_ = ovtest::FixtureAlbum("TwoSidedA4");
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    w.SelectTab(1);
    album::SetCurPage(1);
    w.SelectTab(2);
    QCoreApplication::processEvents();
    ASSERT_GT(pageview::State().fResz, 0);
    prompts_->ClearShown();
    ovtest::Reported().clear();
  }
  shell::frmBrenvix& W() { return shell::MainWindow(); }
  // A point of a widget in the window's coordinates.
  QPoint At(QWidget* wdg, QPoint p) { return wdg->mapTo(&W(), p); }
  vb::PictureBox& Dyn() { return *placement::Dyn().picDyn; }
  void Drag(QPoint from, QPoint by) { edittest::Drag(from, by); }
  QPoint On(vb::Control& c, QPoint at = {-1, -1}) { return edittest::On(c, at); }
  void DoubleClick(vb::Control& c, QPoint at = {-1, -1}) { edittest::DoubleClick(c, at); }
  void Press(vb::Control& c, Qt::MouseButton button, QPoint at = {-1, -1}) {
    QTest::mouseClick(W().windowHandle(), button, {}, On(c, at));
    QCoreApplication::processEvents();
  }
  // The pointer moved over `c` with no button down, through the window.
  void MoveOver(vb::Control& c, QPoint at = {-1, -1}) {
    QTest::mouseMove(W().windowHandle(), On(c, at));
    QCoreApplication::processEvents();
  }
  // A click on the tab strip's tab i (0 the overview, 1 the page view).
  void ClickTab(int i) {
    QTabBar* tabs = W().TabStrip1Tabs;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    QCoreApplication::processEvents();
  }
  // A click on the tab strip's tab i through the window, the strip shown as the start-up
  // shows it.
  void ClickTabInWindow(int i) {
    W().TabStrip1->show();
    QTabBar* tabs = W().TabStrip1Tabs;
    QTest::mouseClick(W().windowHandle(), Qt::LeftButton, {}, At(tabs, tabs->tabRect(i).center()));
    QCoreApplication::processEvents();
  }
  // The album opened again with page 1 shown large, through the window's tabs; nothing
  // reported or shown since.
  void OpenAgain() {
    ClickTabInWindow(0);
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    album::SetCurPage(1);
    ClickTabInWindow(1);
    ovtest::Reported().clear();
    prompts_->ClearShown();
  }
  // Saved by Ctrl+S through the window, then opened again as OpenAgain opens it.
  void SaveAndOpenAgain() {
    QApplication::setActiveWindow(&W());
    QTest::keyClick(W().windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(album::Album().AlbumSaved);
    ASSERT_NO_FATAL_FAILURE(OpenAgain());
  }
  // Nothing reported and no message box shown.
  ::testing::AssertionResult Sound() {
    if (!ovtest::Reported().isEmpty())
      return ::testing::AssertionFailure() << ovtest::Reported().join(", ").toStdString();
    for (const vb::ShownPrompt& b : prompts_->Shown("MsgBox"))
      return ::testing::AssertionFailure() << "box shown: " << b.text.toStdString();
    return ::testing::AssertionSuccess();
  }
  // `text` typed over what a field of the coordinate panel shows, after a click into it
  // through the window; no Enter.
  void TypeInto(vb::TextBox* field, const char* text) {
    QWidget* editor = field->Editor();
    QApplication::setActiveWindow(&W());
    QTest::mouseClick(W().windowHandle(), Qt::LeftButton, {}, At(editor, editor->rect().center()));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QCoreApplication::processEvents();
  }
  void Click(vb::CommandButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QCoreApplication::processEvents();
  }
  vb::XmlNode Page1() { return album::Album().oDOM.root().child(0); }
  QString file_;
  vb::ScopedScriptedPrompts prompts_;
};
