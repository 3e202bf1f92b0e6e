// New albums of every product made from the supplied program data (styles, backgrounds,
// versos), shown in the overview: every product has styles, its pages get them, the
// backgrounds and holes are there, and calendar pages carry their month grids.
// With OVERVIEW_SCREENSHOTS set, the main window of each is saved there as well
// (overview_new_*.png).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "album/page_plan.h"
#include "overview/overview_test_util.h"
#include "shell/frm_brenvix.h"
#include "styles/style_strip.h"

using namespace ovtest;

namespace {

// Switches the program folder to a full copy of the supplied data for one test.
struct SuppliedProgramFolder {
  SuppliedProgramFolder() : previous(vb::AppPath()) {
    const QString pf = testenv::NewDir("supplied");
    EXPECT_TRUE(testenv::CopyTree(testenv::Fixture("../../data"), pf));
    QFile::copy(pf + "/Styles.xml", pf + "/Styles2.xml");  // the start-up's copy
    vb::SetAppPath(pf);
    ResetTextTable();  // the supplied language file's texts
    LoadTextTableStage1();
    LoadTextTableStage2();
  }
  ~SuppliedProgramFolder() { vb::SetAppPath(previous); }
  QString previous;
};

// Element controls of one kind loaded and visible in page p's block.
template <class T>
int VisibleInBlock(vb::ControlArray<T>& a, int p, int block) {
  int n = 0;
  for (int s = (p - 1) * block + 1; s <= p * block; ++s)
    if (a.IsLoaded(s) && a[s].Visible()) ++n;
  return n;
}

}  // namespace

TEST(OverviewSuppliedData, NewAlbumOfEveryProduct) {
  FreshOverview();
  shell::MainWindow();  // the whole main window, before the album is opened
  SuppliedProgramFolder folder;
  vb::ScopedScriptedPrompts prompts;
  const QString shots = qEnvironmentVariable("OVERVIEW_SCREENSHOTS");
  shell::frmBrenvix& w = shell::MainWindow();
  if (!shots.isEmpty()) {
    QDir().mkpath(shots);
    w.resize(1280, 800);
    w.show();
    // The panes the start-up shows.
    for (QWidget* pane : {w.TabStrip1, static_cast<QWidget*>(w.picPages), static_cast<QWidget*>(w.picStyles)})
      pane->setVisible(true);
    w.TabStrip1Tabs->setTabText(0, Texts().frmBrenvix_TabStrip1_Tab1);
    w.TabStrip1Tabs->setTabText(1, Texts().modGlobal_sPage);
    w.Form_Resize();
  }
  struct Case {
    const char* code;
    const char* cover;
    const char* shot;
    int pages, holes;
    bool versos;  // the backs get no style
  } cases[] = {
      {"20A4", "P", "a4", 40, 2, false},     {"10A5R", "H", "a5h", 10, 18, false},
      {"10LUX", "P", "lux", 20, 36, false},  {"KAL", "", "kal", 24, 25, true},
      {"KALP", "", "kalp", 12, 21, false},   {"CRD1", "", "card", 40, 0, true},
      {"POSTER", "", "poster", 1, 0, false}, {"20A4PR", "P", nullptr, 20, 36, false},
      {"POSTERP", "", nullptr, 1, 0, false}, {"CRD2", "", nullptr, 40, 0, true},
      {"CRD3", "", nullptr, 40, 0, true},    {"K1", "", nullptr, 70, 0, true},
      {"K2", "", nullptr, 46, 0, true},      {"CM1", "", nullptr, 100, 0, true},
      {"CM2", "", nullptr, 100, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(CreateNewAlbum(c.code, c.cover));
    auto& m = M();
    const auto& sty = styles::Styles();
    ASSERT_EQ(m.PageCount(), c.pages);
    ASSERT_GT(sty.StyleCount, 0) << "the supplied library has styles for the product";
    EXPECT_EQ(styles::MainStrip().optStyle.Count() - 1, sty.StyleCount);
    for (int p = 1; p <= c.pages; ++p) {
      SCOPED_TRACE(p);
      const vb::XmlNode root = album::Album().oDOM.root();
      if (!root.attr("BACKGROUND").isEmpty() || !root.child(p - 1).attr("BACKGROUND").isEmpty()) {
        EXPECT_FALSE(m.frmPage[p].Picture().isNull()) << "the supplied background";
      }
      const int boxes = VisibleInBlock(m.frmPicPage, p, album::PicSlots()) +
                        VisibleInBlock(m.frmPicPageRot, p, album::PicSlots()) +
                        VisibleInBlock(m.frmTxtPage, p, album::TxtSlots()) +
                        VisibleInBlock(m.txtPage, p, album::TxtSlots());
      if (!(c.versos && p % 2 == 0)) {
        EXPECT_GT(boxes, 0) << "a style on every page";
      }
      int holes = 0;
      for (int s = (p - 1) * c.holes + 1; s <= p * c.holes; ++s) holes += m.shpHole.IsLoaded(s);
      EXPECT_EQ(holes, c.holes);
      if (QString(c.code) == "KALP") {
        EXPECT_EQ(VisibleInBlock(m.ftxtPage, p, album::kFixedTextSlots), album::kFixedTextSlots);
        EXPECT_GT(VisibleInBlock(m.fpicPage, p, album::kFixedPictureSlots), 0);
      }
    }
    if (QString(c.code) == "KALP") {
      // November 2026 starts on a Sunday: the title in cell 45, day 1 in a Sunday cell.
      EXPECT_EQ(m.ftxtPage[45].Caption(), "November 2026");
      EXPECT_EQ(m.optPage[3].Caption(), "January 2027");
    }
    EXPECT_TRUE(Reported().isEmpty())
        << Reported().size() << " reports, first: " << Reported().value(0).toStdString();
    if (!shots.isEmpty() && c.shot) {
      w.ArrangePages();
      QCoreApplication::processEvents();
      // The overview tab with the style strip beside it.
      const QRect area(w.TabStrip1->geometry().topLeft(), QPoint(w.width() - 1, w.height() - 1));
      EXPECT_TRUE(w.grab(area).toImage().save(shots + "/overview_new_" + c.shot + ".png"));
    }
  }
}
