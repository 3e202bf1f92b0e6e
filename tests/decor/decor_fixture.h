#pragma once
// A fixture album open in the shown main window, for the decorations' tests.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QRectF>
#include <QTest>
#include <QTimer>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/text_table.h"
#include "overview/overview_test_util.h"
#include "pageview/display_scale.h"
#include "platform/ini_file.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace decortest {

using namespace ovtest;

// A real click on a widget (at its centre, or at `at`), sent to its window.
inline void Click(QWidget* w, QPoint at = {-1, -1}, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* win = w->window();
  if (!win->isVisible()) {
    win->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(win));
  }
  QTest::mouseClick(win->windowHandle(), button, {}, w->mapTo(win, at.x() < 0 ? w->rect().center() : at));
}

// TwoSidedA4 (20 pages, 16 picture perPage a page): page 1 holds a picture (slot 1), an
// empty box with no border (2), an empty box with a 2.0 border (3) and a turned
// picture (4); page 2 a picture with a blue 1.0 border (17).
class DecorTest : public ::testing::Test {
 protected:
  vb::ScopedScriptedPrompts prompts;
  const QString none = "(none)";
  const QString w10 = "1.0 mm (thick)", w20 = "2.0 mm (thick)", w05 = "0.5 mm (thick)";

  void SetUp() override {
    FreshOverview();
    // The messages read when they are shown come from the English language file.
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text.en.ini"));
    vb::ClearIniCache();
    Texts().modGlobal_sNone = none;
    Texts().modGlobal_sThickness = "thick";
    shell::MainWindow().resize(1024, 700);
    shell::MainWindow().show();
    ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum("TwoSidedA4")));
    shell::MainWindow().SelectTab(1);
    album::Album().CurPage = 1;
    prompts->ClearShown();  // the fixture's unreadable picture was reported
  }
  void TearDown() override {
    shell::MainWindow().SelectTab(1);
    shell::DestroyMainWindow();  // before the application goes, with everything it holds
  }

  // Answers the next modal window, which must be an F, with `work` on it shown.
  template <class F>
  void Then(std::function<void(F&)> work) {
    prompts->AnswerModal([work](QDialog* d) {
      auto* f = dynamic_cast<F*>(d);
      EXPECT_NE(f, nullptr) << "shown instead: " << (d ? d->objectName().toStdString() : "nothing");
      if (f) {
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        work(*f);
      }
      return 0;
    });
  }
  // Opens a fixture album of another product.
  static void Open(const QString& fixture) {
    ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum(fixture)));
    shell::MainWindow().SelectTab(1);
    album::Album().CurPage = 1;
  }
  static QByteArray Xml() { return album::Album().oDOM.toBytes(); }

  // The pop-up menu that opens next answers with the main window's menu item `item`
  // (named by its caption); answers queued after this one come after the menu.
  void ChooseNextFromPopup(const char* item) {
    QAction* a = shell::MainWindow().mnu(item);
    ASSERT_NE(a, nullptr) << item;
    a->setText(item);  // the fixture's text table leaves the captions empty
    prompts->AnswerPopup(a->text());
  }
  // A real right press at `at` of `element`, through its window; the pop-up menu that
  // opens must answer with `item`.
  void RightPress(QWidget* element, QPoint at, const char* item) {
    QWidget* win = element->window();
    pressWindow_ = win->windowHandle();
    pressAt_ = element->mapTo(win, at);
    QTest::mousePress(pressWindow_, Qt::RightButton, {}, pressAt_);
    EndPress();
    const std::vector<vb::ShownPrompt> popups = prompts->Shown("Popup");
    ASSERT_FALSE(popups.empty()) << "no menu for " << item;
    EXPECT_EQ(popups.back().answer, item) << item;
  }
  // A right press on `element` choosing `item` from the pop-up menu it opens.
  void RightPressThenChoose(QWidget* element, QPoint at, const char* item) {
    ChooseNextFromPopup(item);
    RightPress(element, at, item);
  }
  // The button of the press comes up. A real pop-up menu takes that release while it is
  // open, before its command's dialog shows; the dialogs' work calls this first.
  void EndPress() {
    if (!pressWindow_) return;
    QTest::mouseRelease(pressWindow_, Qt::RightButton, {}, pressAt_);
    pressWindow_ = nullptr;
  }

  // A click on a check box's square.
  static void Tick(vb::CheckBox* c) { Click(c, QPoint(6, c->height() / 2)); }

  static QRectF Frame(int slot) {
    const vb::Frame& f = M().frmPicPage(slot);
    return {f.Left(), f.Top(), f.Width(), f.Height()};
  }
  static vb::Shape& Shp(int slot) { return M().shpPicPage(slot); }
  static vb::XmlNode Page(int nr) { return album::Album().oDOM.root().child(nr - 1); }
  static vb::XmlNode Pic(int nr, int n) { return Page(nr).children("PICTURE").at(size_t(n - 1)); }
  static QString Root(const char* a) { return album::Album().oDOM.root().attr(a); }
  static bool Changed() { return !album::Album().AlbumSaved; }
  // Shows page `nr` large.
  static void ShowPage(int nr) {
    album::Album().CurPage = nr;
    shell::MainWindow().SelectTab(2);
    ASSERT_TRUE(M().frmPage(nr).Enabled());
  }
  static void ShowPage1() { ShowPage(1); }
  // Border pixels of a stored width on page 1 shown large.
  static int Px(const QString& stored) {
    return pageview::BorderPixels(stored, int(M().frmPage(1).Width()), album::Product().PrintWidthMM);
  }

 private:
  QWindow* pressWindow_ = nullptr;
  QPoint pressAt_;
};

}  // namespace decortest
