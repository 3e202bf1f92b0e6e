// The standard style chosen from a style thumbnail's menu on the shown main window, with
// the overview shown and with a page shown large: the restyled pages hold the style's own
// rectangles, whatever the scale the pages are shown at.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTabBar>
#include <QTest>

#include "album/album_file.h"
#include "album/page_plan.h"
#include "mainform/album_answers.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "shell/frm_brenvix.h"
#include "shell/shown_main_window.h"
#include "styles/frm_style_standard.h"
#include "styles/style_strip.h"

using namespace ovtest;

namespace {

class StandardStyleWindow : public ::testing::Test {
 protected:
  void SetUp() override { ShowMainWindowWithTexts({"Text.ini", "icon32.ico"}, {1200, 800}); }
  void TearDown() override { CloseShownMainWindow(); }
  shell::frmBrenvix& W() { return shell::MainWindow(); }
  // The page's PICTURE elements as "LEFT TOP WIDTH HEIGHT".
  QStringList Boxes(int page) {
    QStringList out;
    for (const vb::XmlNode& e : album::Album().oDOM.root().child(page - 1).children("PICTURE"))
      out << e.attr("LEFT") + " " + e.attr("TOP") + " " + e.attr("WIDTH") + " " + e.attr("HEIGHT");
    return out;
  }
  vb::ScopedScriptedPrompts prompts_;
};

}  // namespace

// Style 5 of the supplied A4 styles holds four boxes of 3316 x 2497 units at 236 and 3757
// across, 236 and 2887 down. Recto pages of a two-sided album take them 577 units further
// right (813 and 4334); verso pages as they are. Shown in the overview at 0.182602 twips a
// unit: 813 -> 148, 4334 -> 791, 236 -> 43, 2887 -> 527, 3316 -> 606, 2497 -> 456 twips.
TEST_F(StandardStyleWindow, TheStyleSetsTheRectanglesItStoresWhicheverPageWasShownLarge) {
  struct Case {
    const char* name;
    int shownLarge;  // the page shown large before, 0 for none
    bool dialog;     // the standard style menu's dialog, else a style thumbnail's menu
  } cases[] = {
      {"thumbnail menu", 0, false},
      {"thumbnail menu after page 7 shown large", 7, false},
      {"standard style dialog", 0, true},
      {"standard style dialog after page 7 shown large", 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = FixtureAlbum("TwoSidedA4");
    ShowPageLarge(file, c.shownLarge ? c.shownLarge : 1);
    // Shown large, a page has neither the style strip nor the standard style command.
    EXPECT_FALSE(W().mnu("mnuStandardStyle")->isEnabled());
    EXPECT_FALSE(styles::MainStrip().optStyle.IsLoaded(5) &&
                 styles::MainStrip().optStyle[5].Widget()->isVisible());
    QTabBar* tabs = W().TabStrip1Tabs;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(album::PageShownLarge(), 0);
    if (c.dialog) {
      // Style 5 clicked in the dialog, then OK.
      prompts_->AnswerModal([](QDialog* d) {
        auto& f = *static_cast<styles::frmStyleStandard*>(d);
        QWidget* thumb = f.strip->optStyle[5].Widget();
        QTest::mouseClick(thumb, Qt::LeftButton, {}, thumb->rect().center());
        QTest::mouseClick(f.cmdOK, Qt::LeftButton, {}, f.cmdOK->rect().center());
        return d->result();
      });
      ASSERT_TRUE(W().mnu("mnuStandardStyle")->isEnabled());
      W().mnu("mnuStandardStyle")->trigger();
    } else {
      for (QAction* a : W().Menu("mnuPopupStyle")->actions())  // captions to choose by
        if (!a->isSeparator()) a->setText(a->objectName());
      styles::StyleStrip& strip = styles::MainStrip();
      ASSERT_TRUE(strip.optStyle.IsLoaded(5));
      QWidget* thumb = strip.optStyle[5].Widget();
      ASSERT_TRUE(thumb->isVisible());
      prompts_->AnswerPopup("mnuSetStandardStyle");
      QTest::mouseClick(W().windowHandle(), Qt::RightButton, {}, thumb->mapTo(&W(), thumb->rect().center()));
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(prompts_->QueueEmpty());

    const QStringList recto{"813 236 3316 2497", "4334 236 3316 2497", "813 2887 3316 2497",
                            "4334 2887 3316 2497"};
    const QStringList verso{"236 236 3316 2497", "3757 236 3316 2497", "236 2887 3316 2497",
                            "3757 2887 3316 2497"};
    EXPECT_EQ(Boxes(6), verso);
    EXPECT_EQ(Boxes(7), recto);
    EXPECT_EQ(Boxes(9), recto);
    // Page 7's boxes at the overview's scale.
    const overview::PageModel& m = M();
    const int s = album::PicSlots() * 6;
    const QRectF shown[] = {
        {148, 43, 606, 456}, {791, 43, 606, 456}, {148, 527, 606, 456}, {791, 527, 606, 456}};
    for (int k = 1; k <= 4; ++k) {
      ASSERT_TRUE(m.frmPicPage.IsLoaded(s + k)) << k;
      const vb::Frame& f = m.frmPicPage[s + k];
      EXPECT_EQ(QRectF(f.Left(), f.Top(), f.Width(), f.Height()), shown[k - 1]) << k;
    }
    // As stored in the saved album.
    ASSERT_TRUE(mainform::SaveAlbum(file));
    EXPECT_TRUE(testenv::ReadFile(file).contains(
        R"(<PAGE NR="7"><PICTURE LEFT="813" TOP="236" WIDTH="3316" HEIGHT="2497")"));
    CloseShownMainWindow();
    ShowMainWindowWithTexts({"Text.ini", "icon32.ico"}, {1200, 800});
  }
}
