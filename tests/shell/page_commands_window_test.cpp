// The page commands driven through the shown main window: a right click on a page
// button opens the page menu, whose chosen item runs on the album; a page dragged onto
// another moves it. The document is checked after each.

#include <QTest>

#include "album/album_doc.h"
#include "album/page_plan.h"
#include "album/product_table.h"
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

// A double-sided A4 portrait album (binding margin 262 units, page 5620 wide, so the
// even pages' binding strip starts at 5358) of six pages with one picture box each, its
// TOP naming the page it started on (1000 + 100 x page). A move is a chain of page
// copies through the temporary page 7 (odd); each copy between an odd and an even page
// shifts the content by 262 unless it reaches into its source page's binding strip.
TEST_F(PageCommandsWindow, APageMovedByDraggingIsShiftedByEachCopyOnItsWay) {
  const int lefts[] = {0, 500, 1000, 1500, 4500, 2000, -100};  // page 4 reaches into its strip
  QString pages;
  for (int p = 1; p <= 6; ++p)
    pages += QString(
                 "<PAGE NR=\"%1\"><PICTURE LEFT=\"%2\" TOP=\"%3\" WIDTH=\"1000\" HEIGHT=\"1000\" FILE=\"\" "
                 "SOURCE=\"\" BORDERWIDTH=\"0.0\"/></PAGE>")
                 .arg(p)
                 .arg(lefts[p])
                 .arg(1000 + 100 * p);
  const QString dir = testenv::NewDir("moves") + "/Moves/";
  QDir().mkpath(dir);
  const QString aml = dir + "Moves.aml";
  const QByteArray album =
      ("<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" PAGETYPE=\"10A4P\" ORDER=\"\" VERSION=\"2.9a\" "
       "COVER=\"P\">" +
       pages + "</ALBUM>")
          .toUtf8();
  const struct Case {
    int s, t;
    QStringList after;  // pages 1 to 6: "TOP LEFT"
  } cases[] = {
      // Odd page 1 onto 3: 1>7 and 7>3 keep the side; 2>1 right, 3>2 left.
      {1, 3, {"1200 1262", "1300 1238", "1100 500", "1400 4500", "1500 2000", "1600 -100"}},
      // Odd page 5 onto 2: 5>7 unshifted, 7>2 left; 4>5 unshifted (page 4's strip).
      {5, 2, {"1100 500", "1500 1738", "1200 1262", "1300 1238", "1400 4500", "1600 -100"}},
      // Even page 2 onto 6, nothing in a strip: right to 7, left again to 6, where it was.
      {2, 6, {"1100 500", "1300 1238", "1400 4500", "1500 1738", "1600 162", "1200 1000"}},
      // Even page 4 in its strip onto 2: 4>7 unshifted, 7>2 left.
      {4, 2, {"1100 500", "1400 4238", "1200 1262", "1300 1238", "1500 2000", "1600 -100"}},
      // Even page 6 onto 4: right to 7 (162), where the box lies in page 7's left strip,
      // so 7>4 leaves it there.
      {6, 4, {"1100 500", "1200 1000", "1300 1500", "1600 162", "1400 4500", "1500 1738"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.s) + " onto " + std::to_string(c.t));
    testenv::WriteFile(aml, album);
    shell::frmBrenvix& w = OpenShown(aml);
    ASSERT_EQ(album::Product().BindMarginUnits, 262);
    ASSERT_EQ(M().PageCount(), 6);
    const int shift = vb::CLng(262 * double(album::Plan().ThumbScale));
    auto box = [&](int p) -> vb::Frame& { return M().frmPicPage[album::SlotOf(p, 1, album::PicSlots())]; };
    double shownLeft[7] = {};
    for (int p = 1; p <= 6; ++p) shownLeft[p] = box(p).Left();

    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, PageAt(w, c.s));
    QTest::mouseMove(w.windowHandle(), PageAt(w, c.t));
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, PageAt(w, c.t));

    QStringList after;
    for (int p = 1; p <= 6; ++p) {
      const std::vector<vb::XmlNode> kids = album::Album().oDOM.root().child(p - 1).children("PICTURE");
      ASSERT_EQ(kids.size(), 1u) << p;
      after << kids[0].attr("TOP") + " " + kids[0].attr("LEFT");
      // The miniature's box moved with it, by as many margins as the document's.
      const int from = (kids[0].attr("TOP").toInt() - 1000) / 100;
      const int margins = (kids[0].attr("LEFT").toInt() - lefts[from]) / 262;
      EXPECT_EQ(box(p).Left(), shownLeft[from] + margins * shift) << p;
    }
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(album::Album().oDOM.root().childCount(), 6);
    EXPECT_FALSE(album::Album().AlbumSaved);
    EXPECT_EQ(Reported(), QStringList());
    shell::DestroyMainWindow();
  }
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
