// The page commands driven through the shown main window: a right click on a page
// button opens the page menu, whose chosen item runs on the album; a page dragged onto
// another moves it. The document is checked after each.

#include <QTest>

#include "album/album_doc.h"
#include "album/page_plan.h"
#include "overview/overview_test_util.h"
#include "shell/album_commands.h"
#include "shell_fixture.h"
#include "styles/style_library.h"
#include "styles/style_strip.h"
#include "styles/style_strip_events.h"

using namespace ovtest;

namespace {

class PageCommandsWindow : public ShellTest {
 protected:
  shell::frmBrenvix& OpenShown(const QString& aml) {
    FreshOverview();
    shell::frmBrenvix& w = Start();
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(shell::OpenAlbumFile(aml));
    w.SelectTab(1);
    QApplication::processEvents();
    prompts_->ClearShown();
    return w;
  }
  // A point of page p's miniature, clear of its boxes, in the window.
  QPoint PageAt(shell::frmBrenvix& w, int p) {
    QWidget* b = M().frmPage[p].Widget();
    return b->mapTo(&w, QPoint(3, 3));
  }
  // A right click on page p choosing `entry`, answering the question that follows.
  void RightClickPage(shell::frmBrenvix& w, int p, const QString& entry, int answer = 0) {
    prompts_->AnswerPopup(entry);
    if (answer) prompts_->AnswerMsgBox(answer);
    const size_t shown = prompts_->Shown("Popup").size();
    QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, PageAt(w, p));
    EXPECT_TRUE(QTest::qWaitFor([&] { return prompts_->Shown("Popup").size() > shown; }));
  }
  QStringList Boxes(int p) {
    QStringList out;
    for (const vb::XmlNode& e : album::Album().oDOM.root().child(p - 1).children())
      if (e.name() == "PICTURE" || e.name() == "TEXT")
        out << e.name() + " " + e.attr("LEFT") + " " + e.attr("FILE");
    return out;
  }
  vb::ScopedScriptedPrompts prompts_;
};

// The two-sided A4 fixture grown to 40 pages.
QString FortyPageAlbum() {
  const QString aml = FixtureAlbum("TwoSidedA4");
  QByteArray text = testenv::ReadFile(aml);
  QByteArray more;
  for (int p = 21; p <= 40; ++p) more += "<PAGE NR=\"" + QByteArray::number(p) + "\"/>";
  text.replace("</ALBUM>", more + "</ALBUM>");
  text.replace("PAGETYPE=\"10A4\"", "PAGETYPE=\"20A4\"");
  testenv::WriteFile(aml, text);
  return aml;
}

}  // namespace

TEST_F(PageCommandsWindow, CopyToAllPagesThenClearAPageThroughThePageMenu) {
  shell::frmBrenvix& w = OpenShown(FortyPageAlbum());
  ASSERT_EQ(M().PageCount(), 40);
  RightClickPage(w, 1, "To all pages");
  EXPECT_EQ(album::Album().CurPage, 1);
  EXPECT_TRUE(M().optPage[1].Value());
  const QStringList odd = Boxes(1);
  ASSERT_EQ(odd.size(), 6);
  for (int p = 3; p <= 39; p += 2) EXPECT_EQ(Boxes(p), odd) << p;
  for (int p = 2; p <= 40; p += 2) EXPECT_EQ(Boxes(p).size(), 6) << p;
  EXPECT_FALSE(album::Album().AlbumSaved);

  RightClickPage(w, 2, "Clear page", vb::vbYes);  // the page has content: asked first
  EXPECT_EQ(album::Album().CurPage, 2);
  EXPECT_TRUE(Boxes(2).isEmpty());
  EXPECT_EQ(Boxes(3), odd);
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(album::Plan().PicFiles[size_t(album::SlotOf(2, k, album::PicSlots()))], "") << k;
  EXPECT_EQ(prompts_->Shown("MsgBox").size(), 1u);
}

TEST_F(PageCommandsWindow, MovePageFiveOntoPageTwoByDragging) {
  shell::frmBrenvix& w = OpenShown(FixtureAlbum("TwoSidedA4"));
  const QStringList five = Boxes(5), two = Boxes(2);
  QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, PageAt(w, 5));
  QTest::mouseMove(w.windowHandle(), PageAt(w, 3));
  QTest::mouseMove(w.windowHandle(), PageAt(w, 2));
  QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, PageAt(w, 2));
  ASSERT_EQ(Boxes(2).size(), 1);
  ASSERT_EQ(Boxes(3).size(), 1);
  EXPECT_TRUE(Boxes(2)[0].endsWith("bad.jpg"));
  EXPECT_TRUE(Boxes(3)[0].endsWith("03.jpg"));
  EXPECT_EQ(album::Album().oDOM.root().child(3).attr("PAPERCOLOR"), "FFFF80");
  EXPECT_FALSE(album::Album().AlbumSaved);
  // The miniatures follow: the moved picture box now lies on page 2's miniature.
  EXPECT_TRUE(M().frmPicPage.IsLoaded(album::SlotOf(2, 1, album::PicSlots())));
  EXPECT_FALSE(M().frmPicPage.IsLoaded(album::SlotOf(5, 1, album::PicSlots())));
}

TEST_F(PageCommandsWindow, AStyleDroppedOnAPageKeepsTheLaterPagesPictures) {
  shell::frmBrenvix& w = OpenShown(FixtureAlbum("TwoSidedA4"));
  QStringList reported;
  vb::SetErrorReporter([&](const vb::VbError& e, const QString& proc, int line) {
    reported << proc + "|" + QString::number(line) + "|" + QString::number(e.number);
  });
  const int later = album::SlotOf(2, 1, album::PicSlots());  // 03.jpg
  const QString entry = album::Plan().PicFiles[size_t(later)];
  ASSERT_TRUE(entry.contains("03.jpg")) << entry.toStdString();
  QWidget* button = styles::MainStrip().optStyle[1].Widget();
  const QPoint from = button->mapTo(&w, button->rect().center());
  prompts_->AnswerMsgBox(vb::vbYes);  // page 1 has content: asked first
  QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, from);
  QTest::mouseMove(w.windowHandle(), PageAt(w, 1));
  QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, PageAt(w, 1));
  ASSERT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  EXPECT_EQ(album::Plan().PicFiles[size_t(later)], entry);
  EXPECT_EQ(int(album::Plan().PicFiles.size()), 20 * album::PicSlots() + 1);
  // The later page's box still answers a right click (its menu dismissed).
  ASSERT_TRUE(M().frmPicPage.IsLoaded(later));
  QWidget* box = M().frmPicPage[later].Widget();
  prompts_->AnswerPopup("");
  QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, box->mapTo(&w, box->rect().center()));
  EXPECT_EQ(prompts_->Shown("Popup").size(), 1u);
  EXPECT_EQ(reported, QStringList());
  vb::SetErrorReporter(nullptr);
}

TEST_F(PageCommandsWindow, StartMonthOfAWallCalendar) {
  shell::frmBrenvix& w = OpenShown(FixtureAlbum("Kalp"));
  RightClickPage(w, 9, "Start the calendar here", vb::vbYes);
  const vb::XmlNode root = album::Album().oDOM.root();
  EXPECT_EQ(root.attr("MONTH"), "1");
  EXPECT_EQ(root.attr("YEAR"), "2008");
  EXPECT_EQ(root.child(4).children("FIXED_TEXT").size(), 45u);  // the old first page, now May
  EXPECT_EQ(M().PageCount(), 12);
  ASSERT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  EXPECT_TRUE(prompts_->Shown("MsgBox")[0].text.contains("January 2008"));
}

TEST_F(PageCommandsWindow, StyleDroppedOnAPageLaysItOut) {
  shell::frmBrenvix& w = OpenShown(FixtureAlbum("TwoSidedA4"));
  styles::StyleStrip& strip = styles::MainStrip();
  ASSERT_GE(strip.optStyle.Count(), 2);
  QWidget* button = strip.optStyle[1].Widget();
  const QPoint from = button->mapTo(&w, button->rect().center());
  QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, from);
  QTest::mouseMove(w.windowHandle(), PageAt(w, 6));
  QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, PageAt(w, 6));
  EXPECT_EQ(styles::CurStyle(), 1);
  const vb::XmlNode style = styles::StyleByNumber(1);
  int boxes = 0;
  for (const vb::XmlNode& e : style.children()) boxes += e.name() == "PICTURE" || e.name() == "TEXT";
  EXPECT_EQ(Boxes(6).size(), boxes);
  EXPECT_GT(boxes, 0);
  EXPECT_EQ(prompts_->Shown("MsgBox").size(), 0u);  // an empty page is not asked about
  EXPECT_FALSE(album::Album().AlbumSaved);
}
