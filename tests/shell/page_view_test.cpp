// The page view through the shown main window: the page tab, the zoom buttons, the
// refit after a resize, the way back to the overview, and pages added or removed while
// a page is shown.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <map>

#include "album/album_file.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/upcalls.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "platform/forms/forms.h"
#include "platform/fs_util.h"
#include "platform/imaging/shown_pictures.h"
#include "platform/work_pool.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "shell/shell_state.h"
#include "shell/shown_main_window.h"
#include "wiring.h"
#include "wizard/frm_pages.h"

using namespace ovtest;

namespace {

using Geometry = std::map<QString, QRectF>;

// Every element control of the page model with its place and size.
Geometry Snapshot() {
  Geometry g;
  overview::PageModel& m = M();
  auto add = [&](const char* name, auto& array) {
    for (int i = 1; i < array.Count(); ++i)
      if (array.IsLoaded(i))
        g[QString("%1(%2)").arg(name).arg(i)] =
            QRectF(array(i).Left(), array(i).Top(), array(i).Width(), array(i).Height());
  };
  add("optPage", m.optPage);
  add("frmPage", m.frmPage);
  add("frmPicPage", m.frmPicPage);
  add("picPage", m.picPage);
  add("shpPicPage", m.shpPicPage);
  add("frmPicPageRot", m.frmPicPageRot);
  add("frmTxtPage", m.frmTxtPage);
  add("txtPage", m.txtPage);
  add("fpicPage", m.fpicPage);
  add("ftxtPage", m.ftxtPage);
  add("shpHole", m.shpHole);
  return g;
}

void ExpectSame(const Geometry& before, const Geometry& after, const QString& what) {
  ASSERT_EQ(before.size(), after.size()) << what.toStdString();
  for (const auto& [name, r] : before) {
    const QRectF& a = after.at(name);
    const bool same = std::abs(a.left() - r.left()) <= 1 && std::abs(a.top() - r.top()) <= 1 &&
                      std::abs(a.width() - r.width()) <= 1 && std::abs(a.height() - r.height()) <= 1;
    EXPECT_TRUE(same) << what.toStdString() << " " << name.toStdString() << ": (" << r.left() << ", "
                      << r.top() << ", " << r.width() << ", " << r.height() << ") became (" << a.left()
                      << ", " << a.top() << ", " << a.width() << ", " << a.height() << ")";
  }
}

class PageView : public ShownMainWindow {
 protected:
  void Open(const QString& name) {
    file_ = FixtureAlbum(name);
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    shell::MainWindow().SelectTab(1);
    QCoreApplication::processEvents();
  }
  void ClickTab(int index) {
    QTabBar* tabs = shell::MainWindow().TabStrip1Tabs;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QCoreApplication::processEvents();
  }
  void Click(QWidget* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QCoreApplication::processEvents();
  }
  vb::PictureBox& Shown() { return M().frmPage(album::Album().CurPage); }
  QString file_;
  vb::ScopedScriptedPrompts prompts_;
};

}  // namespace

TEST_F(PageView, RoundTripRestoresEveryElementAtEachZoom) {
  for (const char* name : {"TwoSidedA4", "OneSidedA5H", "Kal", "Kalp", "Lux", "Card", "Poster"}) {
    Open(name);
    const QByteArray bytes = testenv::ReadFile(file_);
    Reported().clear();  // what the opening reported is the overview's
    const int pages = M().frmPage.Count() - 1;
    for (int page = 1; page <= std::min(pages, 2); ++page) {
      album::SetCurPage(page);
      const Geometry before = Snapshot();
      for (int zoomSteps : {0, 1, 2}) {
        const QString what = QString("%1 page %2 at zoom %3").arg(name).arg(page).arg(1 << zoomSteps);
        ClickTab(1);
        ASSERT_EQ(shell::MainWindow().SelectedTabKey(), "tab2") << what.toStdString();
        EXPECT_TRUE(Shown().Enabled()) << what.toStdString();
        EXPECT_GT(Shown().Width(), M().frmPage(0).Width()) << what.toStdString();
        for (int i = 0; i < zoomSteps; ++i) Click(pageview::Controls().cmdZoomIn);
        EXPECT_EQ(pageview::State().ZoomFactor, float(1 << zoomSteps)) << what.toStdString();
        ClickTab(0);
        EXPECT_FALSE(Shown().Enabled()) << what.toStdString();
        EXPECT_EQ(pageview::State().ZoomFactor, 1.0f);
        ExpectSame(before, Snapshot(), what);
      }
    }
    EXPECT_EQ(testenv::ReadFile(file_), bytes) << name;
    EXPECT_TRUE(Reported().isEmpty()) << Reported().join("; ").toStdString();
  }
}

TEST_F(PageView, PageTabShowsThePageFittedWithItsButtonsAndCaption) {
  Open("TwoSidedA4");
  album::SetCurPage(3);
  ClickTab(1);
  const pageview::ViewState& s = pageview::State();
  ASSERT_GT(s.fResz, 0);
  EXPECT_EQ(shell::MainWindow().TabStrip1Tabs->tabText(1), QString("Page 3/%1").arg(M().frmPage.Count() - 1));
  auto& c = pageview::Controls();
  EXPECT_TRUE(c.cmdFirst->isVisible());
  EXPECT_EQ(c.cmdFirst->Top(), Shown().Height());
  EXPECT_LE(c.cmdFirst->Top() + c.cmdFirst->Height(), shell::MainWindow().picPages->height());
  // the navigation buttons move the page view on
  Click(c.cmdNext);
  EXPECT_EQ(album::Album().CurPage, 4);
  EXPECT_TRUE(Shown().Enabled());
  EXPECT_FALSE(M().frmPage(3).Enabled());
  Click(c.cmdFirst);
  EXPECT_EQ(album::Album().CurPage, 1);
}

TEST_F(PageView, EveryButtonOfTheRowHasItsTip) {
  ShowMainWindowWithTexts({"Text.ini"}, {1100, 760});
  Open("TwoSidedA4");
  ClickTab(1);
  auto& c = pageview::Controls();
  const std::pair<QWidget*, const char*> tips[] = {{c.cmdFirst, "First page"},
                                                   {c.cmdPrevious, "Previous page"},
                                                   {c.cmdNext, "Next page"},
                                                   {c.cmdLast, "Last page"},
                                                   {c.cmdPicture, "Add a picture box"},
                                                   {c.cmdText, "Add a text box"},
                                                   {c.cmdGrid, "Show or hide the grid"},
                                                   {c.cmdZoomIn, "Zoom in"},
                                                   {c.cmdZoomOut, "Zoom out"}};
  for (const auto& [button, tip] : tips) EXPECT_EQ(button->toolTip(), QString(tip)) << tip;
}

TEST_F(PageView, ABorderedPictureLiesInsideItsBorder) {
  Open("TwoSidedA4");
  album::SetCurPage(2);
  ClickTab(1);
  const int i = album::PicSlots() + 1;  // page 2's box with a 1.0 mm border
  auto rect = [](const vb::Control& c) { return QRectF(c.Left(), c.Top(), c.Width(), c.Height()); };
  EXPECT_EQ(M().frmPicPage(i).Width(), 4185);
  EXPECT_EQ(M().frmPicPage(i).Height(), 2808);
  EXPECT_EQ(rect(M().picPage(i)), QRectF(30, 30, 4125, 2748));
  EXPECT_EQ(rect(M().shpPicPage(i)), QRectF(15, 15, 4170, 2793));
  EXPECT_EQ(M().shpPicPage(i).BorderWidth(), 2);
}

TEST_F(PageView, ANewBoxUnderAnUnreadableBorderWidthKeepsAnOutline) {
  Open("TwoSidedA4");
  album::Album().oDOM.root().setAttr("BORDERWIDTH", "x.0");
  album::SetCurPage(3);
  ClickTab(1);
  Reported().clear();
  Click(pageview::Controls().cmdPicture);
  const int i = 2 * album::PicSlots() + 1;  // page 3's first box
  ASSERT_TRUE(M().shpPicPage.IsLoaded(i));
  const vb::Shape& s = M().shpPicPage(i);
  const vb::Frame& f = M().frmPicPage(i);
  EXPECT_TRUE(s.Visible());
  EXPECT_EQ(s.Tag(), "x.0");
  EXPECT_EQ(s.BorderWidth(), 1);
  EXPECT_EQ(f.Width(), 5422.5);
  // A one-pixel outline on the frame's own pixels.
  EXPECT_EQ(QRectF(s.Left(), s.Top(), s.Width(), s.Height()), QRectF(0, 0, 5422.5, 3862.5));
  EXPECT_EQ(s.PixelRect(), QRect(QPoint(0, 0), f.PixelRect().size()));
  EXPECT_EQ(Reported().size(), 1) << Reported().join("; ").toStdString();
}

TEST_F(PageView, ZoomShowsScrollBarsAndScrollingMovesThePage) {
  Open("TwoSidedA4");
  album::SetCurPage(1);
  ClickTab(1);
  auto& c = pageview::Controls();
  const int w = shell::MainWindow().picLargePage->width();
  Click(c.cmdZoomIn);
  EXPECT_TRUE(c.HScroll1->isVisible());
  EXPECT_EQ(Shown().Width(), 2 * w);
  EXPECT_EQ(Shown().QWidget::width(), 2 * w);  // pixels on screen, not only the stored size
  EXPECT_EQ(c.frmZoomWindow->QWidget::width(), w - 17);
  EXPECT_EQ(c.HScroll1->Max(), 2 * w - (w - 17));
  EXPECT_EQ(c.HScroll1->LargeChange(), w - 17);
  c.HScroll1->Value(50);
  EXPECT_EQ(Shown().Left(), -50);
  Click(c.cmdZoomIn);
  Click(c.cmdZoomIn);  // at 4 nothing more
  EXPECT_EQ(pageview::State().ZoomFactor, 4.0f);
  EXPECT_EQ(Shown().Left(), 0);
  Click(c.cmdZoomOut);
  Click(c.cmdZoomOut);
  Click(c.cmdZoomOut);
  EXPECT_EQ(pageview::State().ZoomFactor, 1.0f);
  EXPECT_FALSE(c.HScroll1->isVisible());
  EXPECT_EQ(Shown().Width(), w);
}

// The zoomed page and its scroll bars cover the overview's page frames that stay in the
// sheet beneath: a double-click on the bar where one of them lies keeps the page shown.
TEST_F(PageView, AZoomedPageCoversTheOtherPagesOfTheSheet) {
  // Narrow enough for the sheet's rows of pages to reach below the zoomed page.
  shell::MainWindow().resize(900, 700);
  Open("TwoSidedA4");
  Reported().clear();  // what the opening reported is the overview's
  album::SetCurPage(1);
  ClickTab(1);
  auto& c = pageview::Controls();
  Click(c.cmdZoomIn);
  shell::frmBrenvix& w = shell::MainWindow();
  const QRect bar(c.HScroll1->mapTo(&w, QPoint()), c.HScroll1->size());
  QPoint at;
  for (int p = 2; p < M().frmPage.Count() && at.isNull(); ++p) {
    QWidget* f = M().frmPage[p].Widget();
    const QRect under = QRect(f->mapTo(&w, QPoint()), f->size()).intersected(bar);
    if (!under.isEmpty()) at = under.center();
  }
  ASSERT_FALSE(at.isNull()) << "no page frame lies under the scroll bar";
  QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
  EXPECT_EQ(album::Album().CurPage, 1);
  EXPECT_EQ(album::PageShownLarge(), 1);
  Click(c.cmdNext);
  EXPECT_EQ(album::PageShownLarge(), 2);
  EXPECT_TRUE(Reported().isEmpty()) << Reported().join("; ").toStdString();
}

// Pages passed through by the navigation buttons: each one shows large on top, where a
// press lands on it, and back on the overview every page shows in its slot beside its
// slot button again.
TEST_F(PageView, PagesPassedThroughAreBackInTheirSlotsOnTheOverview) {
  Open("TwoSidedA4");
  shell::frmBrenvix& w = shell::MainWindow();
  overview::PageModel& m = M();
  const int pages = m.frmPage.Count() - 1;
  ASSERT_GE(pages, 4);
  auto beside = [&](int p) {  // the page's offset from its slot button, in the window
    return m.frmPage[p].Widget()->mapTo(&w, QPoint()) - m.optPage[p].Widget()->mapTo(&w, QPoint());
  };
  std::map<int, QPoint> offsets;
  for (int p = 1; p <= pages; ++p) offsets[p] = beside(p);
  const Geometry before = Snapshot();
  album::SetCurPage(1);
  ClickTab(1);
  auto& c = pageview::Controls();
  const std::pair<vb::CommandButton*, int> presses[] = {{c.cmdNext, 2},     {c.cmdNext, 3},
                                                        {c.cmdPrevious, 2}, {c.cmdLast, pages},
                                                        {c.cmdFirst, 1},    {c.cmdNext, 2}};
  for (const auto& [button, page] : presses) {
    Click(button);
    ASSERT_EQ(album::PageShownLarge(), page);
    QWidget* shown = m.frmPage[page].Widget();
    ASSERT_TRUE(shown->isVisible()) << page;
    const QPoint middle = shown->mapTo(&w, shown->rect().center());
    QWidget* hit = w.childAt(middle);
    EXPECT_TRUE(hit == shown || shown->isAncestorOf(hit)) << page;
  }
  ClickTab(0);
  ExpectSame(before, Snapshot(), "after the page view");
  for (int p = 1; p <= pages; ++p) {
    EXPECT_TRUE(m.frmPage[p].Widget()->isVisible()) << p;
    EXPECT_TRUE(m.optPage[p].Widget()->isVisible()) << p;
    EXPECT_EQ(beside(p), offsets[p]) << p;
    EXPECT_FALSE(m.frmPage[p].Enabled()) << p;
  }
}

// The window resized while pages are shown large: back on the overview every slot lies
// where the overview's layout at the new size puts it, the pages passed through too.
TEST_F(PageView, SlotsFollowAResizeMadeWhilePagesWereShownLarge) {
  Open("TwoSidedA4");
  shell::frmBrenvix& w = shell::MainWindow();
  const Geometry wide = Snapshot();
  ASSERT_GE(M().frmPage.Count() - 1, 5);
  album::SetCurPage(3);
  ClickTab(1);
  w.resize(640, 700);
  QCoreApplication::processEvents();
  auto& c = pageview::Controls();
  Click(c.cmdNext);
  Click(c.cmdNext);
  ASSERT_EQ(album::PageShownLarge(), 5);
  ClickTab(0);
  const Geometry narrow = Snapshot();
  ASSERT_NE(narrow.at("optPage(3)"), wide.at("optPage(3)"));  // the columns changed
  w.ArrangePages();
  ExpectSame(narrow, Snapshot(), "after a resize in the page view");
}

TEST_F(PageView, RefitsAfterResizesWithoutDrift) {
  Open("TwoSidedA4");
  album::SetCurPage(2);
  const Geometry before = Snapshot();
  ClickTab(1);
  const float fitted = pageview::State().fResz;
  const int width = Shown().Width();
  shell::frmBrenvix& w = shell::MainWindow();
  for (int i = 0; i < 10; ++i) {
    w.resize(1100 + (i % 2), 760);  // refits at (nearly) one size
    QCoreApplication::processEvents();
  }
  w.resize(1100, 760);
  QCoreApplication::processEvents();
  EXPECT_NEAR(pageview::State().fResz, fitted, fitted * 1e-3);
  EXPECT_NEAR(Shown().Width(), width, 1);
  w.resize(800, 560);
  QCoreApplication::processEvents();
  EXPECT_LT(Shown().Width(), width);
  auto& c = pageview::Controls();
  EXPECT_LE(c.cmdFirst->Top() + c.cmdFirst->Height(), w.picPages->height());
  w.resize(1100, 760);
  QCoreApplication::processEvents();
  EXPECT_NEAR(pageview::State().fResz, fitted, fitted * 1e-3);
  ClickTab(0);
  ExpectSame(before, Snapshot(), "after refits");
}

TEST_F(PageView, GridButtonShowsTheDotsAndStoresTheSetting) {
  Open("TwoSidedA4");
  album::SetCurPage(1);
  ClickTab(1);
  settings::Run().GridOn = false;
  Click(pageview::Controls().cmdGrid);
  EXPECT_TRUE(settings::Run().GridOn);
  EXPECT_FALSE(Shown().DrawingLayer().isNull());
  EXPECT_TRUE(settings::ReadBool(settings::Settings(), "Snap2Grid"));
  Click(pageview::Controls().cmdGrid);
  EXPECT_FALSE(settings::Run().GridOn);
  EXPECT_FALSE(settings::ReadBool(settings::Settings(), "Snap2Grid"));
}

TEST_F(PageView, GuideLinesLieOverThePageClippedToTheirPixels) {
  Open("TwoSidedA4");
  album::SetCurPage(1);
  ClickTab(1);
  auto& c = pageview::Controls();
  ASSERT_TRUE(c.frmLines);
  EXPECT_TRUE(c.frmLines->isVisible());
  EXPECT_EQ(c.frmLines->Container(), &Shown());
  const double W = c.frmLines->Width();
  EXPECT_NEAR(c.linLine[0]->X1(), 22.0 / 301 * W, 1);
  EXPECT_NEAR(c.linLine[3]->X1(), W - 2.0 / 301 * W, 1);
  const QRegion mask = c.frmLines->mask();
  EXPECT_FALSE(mask.isEmpty());
  EXPECT_FALSE(mask.contains(QPoint(c.frmLines->QWidget::width() / 2, c.frmLines->QWidget::height() / 2)));
  Click(c.cmdNext);  // an even page binds on the right
  EXPECT_NEAR(c.linLine[0]->X1(), W - 22.0 / 301 * W, 1);
  ClickTab(0);
  EXPECT_FALSE(c.frmLines->isVisible());
  Open("Kal");  // the calendars have no margin line; the lines survive the unloaded pages
  album::SetCurPage(1);
  ClickTab(1);
  EXPECT_FALSE(pageview::Controls().linLine[0]->Visible());
  EXPECT_TRUE(pageview::Controls().frmLines->isVisible());
}

TEST_F(PageView, PicturesAreDecodedAtTheShownSizeAndTheMiniatureComesBack) {
  Open("TwoSidedA4");
  album::SetCurPage(1);
  int slot = 0;
  for (int i = 1; i <= album::PicSlots() && !slot; ++i)
    if (M().picPage.IsLoaded(i) && !album::Plan().PicFiles[size_t(i)].isEmpty() &&
        !M().frmPicPageRot.IsLoaded(i))
      slot = i;
  ASSERT_GT(slot, 0);
  const QImage miniature = M().picPage(slot).Picture();
  ClickTab(1);
  const vb::Image& img = M().picPage(slot);
  EXPECT_NEAR(img.Picture().width(), img.Width() / 15, 1);
  EXPECT_NEAR(img.Picture().height(), img.Height() / 15, 1);
  Click(pageview::Controls().cmdZoomIn);
  EXPECT_NEAR(img.Picture().width(), img.Width() / 15, 1);
  ClickTab(0);
  EXPECT_EQ(M().picPage(slot).Picture(), miniature);
}

TEST_F(PageView, AMissingBackgroundShowsNoPictureAndNoRefitWithoutAPage) {
  Open("TwoSidedA4");
  album::SetCurPage(1);
  ClickTab(1);  // page 1's background is now the last one loaded
  ClickTab(0);
  album::Album().oDOM.root().child(1).setAttr("BACKGROUND", "Missing.jpg");
  album::SetCurPage(2);
  ClickTab(1);
  EXPECT_TRUE(Shown().Picture().isNull());
  ClickTab(0);
  EXPECT_TRUE(Shown().Picture().isNull());

  const float fResz = pageview::State().fResz;
  album::Album().CurPage = 0;
  pageview::ResizePage();
  EXPECT_EQ(pageview::State().fResz, fResz);
}

TEST_F(PageView, ButtonsPressedWhileThePageIsDrawnWaitForTheDrawing) {
  Open("TwoSidedA4");  // page 1 holds a text, drawn while the page is rendered
  album::SetCurPage(1);
  // The presses arrive while the page view places the page's panel on the tab.
  const auto place = Up().PlacePagesPanel;
  int pressed = 0;
  Up().PlacePagesPanel = [&](const QRectF& r) {
    ++pressed;
    pageview::Controls().cmdZoomIn->Value(true);
    pageview::Controls().cmdNext->Value(true);
    place(r);
  };
  ClickTab(1);
  Up().PlacePagesPanel = place;
  EXPECT_GT(pressed, 0);
  EXPECT_EQ(pageview::State().ZoomFactor, 1.0f);
  EXPECT_EQ(album::Album().CurPage, 1);
}

namespace {

// The page view as drawn: where the page area lies, its pixels, and the page tab's caption.
struct Drawn {
  QRect where;
  QImage pixels;
  QString caption;
};

Drawn PageViewDrawn() {
  shell::frmBrenvix& w = shell::MainWindow();
  QCoreApplication::processEvents();
  return {w.picPages->geometry(), w.picPages->grab().toImage(), w.TabStrip1Tabs->tabText(1)};
}

// A real click on a control of a shown dialog, through its window.
void ClickIn(QWidget* w) {
  QWidget* win = w->window();
  QTest::mouseClick(win->windowHandle(), Qt::LeftButton, {}, w->mapTo(win, QPoint(6, w->height() / 2)));
  QCoreApplication::processEvents();
}

}  // namespace

// Pages added or removed while a page is shown large (the pages dialog, an order that
// drops the empty leaves at the album's end) leave the page view drawn as a fresh switch
// to the page shown draws it. The change clears the page tab's caption; the next switch
// names the page of the new count.
TEST_F(PageView, AddedOrRemovedPagesLeaveThePageViewAsAFreshSwitchDrawsIt) {
  Open("TwoSidedA4");  // 10 leaves: 20 pages
  const auto pagesDialog = [&](int choice) {
    prompts_->AnswerModal([choice](QDialog* d) {
      auto* f = dynamic_cast<wizard::frmPages*>(d);
      EXPECT_NE(f, nullptr);
      if (!f) return 0;
      f->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
      ClickIn(f->optChangePages[size_t(choice)]);
      ClickIn(f->cmdOK);
      return 1;
    });
    shell::MainWindow().mnuChangePages_Click();
    EXPECT_TRUE(prompts_->QueueEmpty());
  };
  const auto expectAsAFreshSwitch = [&](const QString& caption) {
    const Drawn after = PageViewDrawn();
    EXPECT_EQ(after.caption, "");
    ClickTab(0);
    ClickTab(1);
    const Drawn fresh = PageViewDrawn();
    EXPECT_EQ(fresh.caption, caption);
    EXPECT_EQ(after.where, fresh.where);
    EXPECT_TRUE(after.pixels == fresh.pixels);
  };
  struct Step {
    const char* what;
    int page;  // shown large before the change
    std::function<void()> change;
    int pageAfter;
    const char* caption;  // after it
  } steps[] = {
      {"pages dialog, add", 3, [&] { pagesDialog(0); }, 3, "Page 3/40"},
      {"order dropping the empty leaves", 40, [] { shell::MainWindow().mnuOrderCD_Click(); }, 20,
       "Page 20/20"},
      {"pages dialog, add again", 20, [&] { pagesDialog(0); }, 20, "Page 20/40"},
      {"pages dialog, remove", 5, [&] { pagesDialog(1); }, 5, "Page 5/20"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The page shown after the change has been shown large before, as the fresh switch
    // compared with it has: both draw its elements after the same trip to the overview.
    for (int page : {s.pageAfter, s.page}) {
      ClickTab(0);
      album::SetCurPage(page);
      ClickTab(1);
    }
    ASSERT_EQ(album::PageShownLarge(), s.page);
    s.change();
    EXPECT_EQ(album::PageShownLarge(), s.pageAfter);
    expectAsAFreshSwitch(s.caption);
  }
  // Changed from the overview, the page tab's caption is cleared as well, until the page
  // view shows a page.
  ClickTab(0);
  pagesDialog(0);
  EXPECT_EQ(shell::MainWindow().TabStrip1Tabs->tabText(1), "");
  ClickTab(1);
  EXPECT_EQ(shell::MainWindow().TabStrip1Tabs->tabText(1), "Page 5/40");
}

namespace {

// A picture file of one colour in BMP form: its size on the disk follows from its pixels.
QByteArray Bmp(QSize size, QColor c) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(c);
  QByteArray bytes;
  QBuffer out(&bytes);
  out.open(QIODevice::WriteOnly);
  img.save(&out, "BMP");
  return bytes;
}

QColor ShownColour(int slot) {
  const QImage p = M().picPage(slot).Picture();
  return p.isNull() ? QColor() : p.pixelColor(p.width() * 3 / 4, p.height() / 2);
}

}  // namespace

// The pictures of the pages beside the one shown are decoded ahead; a picture file
// changed between presses still shows as it is at the press: changed by another
// program, or written again by the program itself at the same size and time.
TEST_F(PageView, NextAndPreviousShowEachPictureFileAsItIsAtThePress) {
  Open("TwoSidedA4");  // page 1 shows 01.jpg in its first box, page 2 03.jpg in a bordered one
  const QString dir = QFileInfo(file_).absolutePath() + "/";
  const int first = 1, second = album::PicSlots() + 1;
  album::SetCurPage(1);
  ClickTab(1);
  // Page 2's pictures decoded and kept, page 1's too.
  Click(pageview::Controls().cmdNext);
  Click(pageview::Controls().cmdPrevious);
  ASSERT_EQ(album::PageShownLarge(), 1);
  ASSERT_GT(imaging::Shown().Count(), 0);
  auto sameSizeAndTime = [&](const QString& name, QColor c) {
    const QFileInfo before(dir + name);
    const QDateTime time = before.lastModified();
    ASSERT_TRUE(vb::WriteFileAtomic(dir + name, Bmp(QSize(300, 200), c)));
    QFile f(dir + name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime));
    f.close();
    ASSERT_EQ(QFileInfo(dir + name).size(), before.size());
    ASSERT_EQ(QFileInfo(dir + name).lastModified(), time);
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    QWidget* button;
    int page, slot;
    QColor shown;
  } steps[] = {
      {"another program writes page 2's picture",
       [&] { testenv::WriteFile(dir + "03.jpg", Bmp(QSize(300, 200), Qt::red)); },
       pageview::Controls().cmdNext, 2, second, Qt::red},
      {"another program writes page 1's picture",
       [&] { testenv::WriteFile(dir + "01.jpg", Bmp(QSize(320, 200), Qt::magenta)); },
       pageview::Controls().cmdPrevious, 1, first, Qt::magenta},
      // Page 2's red picture is held for Next, under the same size and time.
      {"the program writes page 2's picture", [&] { sameSizeAndTime("03.jpg", Qt::blue); },
       pageview::Controls().cmdNext, 2, second, Qt::blue},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    Click(s.button);
    ASSERT_EQ(album::PageShownLarge(), s.page);
    EXPECT_EQ(ShownColour(s.slot), s.shown);
  }
}

// The program ends (as each test ends) while pictures are being decoded ahead: the work
// under way ends, the pool's threads go and nothing decoded is kept.
TEST_F(PageView, TheEndStopsThePoolWithPicturesDecodedAhead) {
  Open("TwoSidedA4");
  const QString dir = QFileInfo(file_).absolutePath() + "/";
  WriteJpeg(dir + "03.jpg", 4000, 3000, QColor(40, 90, 200));  // page 2's, slow to decode
  album::SetCurPage(1);
  ClickTab(1);
  EXPECT_GT(vb::WorkPoolThreads(), 0);
  EXPECT_GT(imaging::Shown().Count(), 0);
  EndProgram();
  EXPECT_EQ(vb::WorkPoolThreads(), 0);
  EXPECT_EQ(imaging::Shown().Count(), 0);
}
