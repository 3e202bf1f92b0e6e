// The page commands on fixture albums in the main window's overview: the document and
// the page model after copying, moving and clearing pages and after a new start month.

#include <QFile>

#include <gtest/gtest.h>

#include "album/album_doc.h"
#include "album/editor_gate.h"
#include "album/page_plan.h"
#include "app/upcalls.h"
#include "events/element_events.h"
#include "overview/overview_test_util.h"
#include "pages/page_commands.h"
#include "placement/edit_frame.h"
#include "platform/forms/form.h"
#include "shell/album_commands.h"

using namespace ovtest;

namespace {

class PageCommands : public ::testing::Test {
 protected:
  void Open(const QString& fixture) {
    FreshOverview();
    ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum(fixture)));
    mainform::Form().SelectTab(1);
    prompts_->ClearShown();
  }
  // An album of the given pages (PAGE elements' markup) written as a fixture.
  void OpenXml(const QString& pageType, const QString& pages, const QString& ownBackground = {}) {
    FreshOverview();
    const QString dir = testenv::NewDir("own") + "/Own/";
    QDir().mkpath(dir);
    if (!ownBackground.isEmpty()) WriteJpeg(dir + ownBackground, 300, 200, QColor(220, 120, 40));
    testenv::WriteFile(dir + "Own.aml", ("<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" PAGETYPE=\"" + pageType +
                                         "\" ORDER=\"\" VERSION=\"2.9a\" COVER=\"P\">" + pages + "</ALBUM>")
                                            .toUtf8());
    ASSERT_TRUE(shell::OpenAlbumFile(dir + "Own.aml"));
    mainform::Form().SelectTab(1);
  }
  vb::XmlNode Page(int p) { return album::Album().oDOM.root().child(p - 1); }
  // The page's boxes as "NAME LEFT FILE" lines.
  QStringList Boxes(int p) {
    QStringList out;
    for (const vb::XmlNode& e : Page(p).children())
      if (e.name() == "PICTURE" || e.name() == "TEXT")
        out << e.name() + " " + e.attr("LEFT") + " " + e.attr("FILE");
    return out;
  }
  int LoadedPictureBoxes(int p) {
    int n = 0;
    for (int i = (p - 1) * album::PicSlots() + 1; i <= p * album::PicSlots(); ++i)
      n += M().frmPicPage.IsLoaded(i);
    return n;
  }
  int LoadedTextBoxes(int p) {
    int n = 0;
    for (int i = (p - 1) * album::TxtSlots() + 1; i <= p * album::TxtSlots(); ++i)
      n += M().frmTxtPage.IsLoaded(i) + M().txtPage.IsLoaded(i);
    return n;
  }
  QString PicFile(int page, int k) {
    return album::Plan().PicFiles[size_t(album::SlotOf(page, k, album::PicSlots()))];
  }
  int Bm() { return album::Product().BindMarginUnits; }
  vb::ScopedScriptedPrompts prompts_;
};

TEST_F(PageCommands, CopyToAllPagesOverwritesWithShiftByPageSide) {
  Open("TwoSidedA4");
  album::Album().CurPage = 1;
  pages::mnuCopyPageAll_Click();
  const QStringList odd = Boxes(1);
  ASSERT_EQ(odd.size(), 6);
  QStringList even;
  for (const vb::XmlNode& e : Page(1).children())
    even << e.name() + " " + QString::number(e.attr("LEFT").toInt() - Bm()) + " " + e.attr("FILE");
  for (int p = 2; p <= 20; ++p) {
    EXPECT_EQ(Boxes(p), p % 2 ? odd : even) << p;
    EXPECT_EQ(LoadedPictureBoxes(p), 4) << p;
    EXPECT_EQ(LoadedTextBoxes(p), 2) << p;
    EXPECT_EQ(PicFile(p, 1), PicFile(1, 1)) << p;
  }
  EXPECT_EQ(Page(2).attr("BACKGROUND"), "");  // the source's own background, empty
  EXPECT_EQ(Page(3).attr("PAPERCOLOR"), "");
  EXPECT_FALSE(album::Album().AlbumSaved);
  EXPECT_EQ(LoadedPictureBoxes(1), 4);  // the source keeps its boxes
  // Screen and document shift together: the even copy's frame lies left of the odd one's.
  const int s1 = album::SlotOf(1, 1, album::PicSlots()), s2 = album::SlotOf(2, 1, album::PicSlots());
  EXPECT_EQ(M().frmPicPage[s2].Left(),
            M().frmPicPage[s1].Left() - vb::CLng(Bm() * double(album::Plan().ThumbScale)));
}

TEST_F(PageCommands, CopyOntoAFullerPageEmptiesItsLeftOverEntries) {
  Open("TwoSidedA4");
  album::Album().CurPage = 3;  // empty page over page 4, then onto page 1 with its four boxes
  pages::mnuCopyPageAll_Click();
  EXPECT_TRUE(Boxes(1).isEmpty());
  EXPECT_EQ(LoadedPictureBoxes(1), 0);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(PicFile(1, k), "") << k;
  EXPECT_EQ(Page(1).attr("PAPERCOLOR"), "FFFF80");
}

TEST_F(PageCommands, CopyCommandsStopAtTheAlbumsEnd) {
  Open("TwoSidedA4");
  album::Album().CurPage = 20;
  album::Album().AlbumSaved = true;
  pages::mnuCopyPage1_Click();
  pages::mnuCopyPage10_Click();
  EXPECT_TRUE(album::Album().AlbumSaved);
  album::Album().CurPage = 2;
  pages::mnuCopyPage10_Click();
  EXPECT_EQ(Boxes(12), Boxes(2));
  EXPECT_TRUE(Boxes(13).isEmpty());
}

TEST_F(PageCommands, MovePageFiveOntoTwo) {
  Open("TwoSidedA4");
  const QStringList before[] = {{}, Boxes(1), Boxes(2), Boxes(3), Boxes(4), Boxes(5)};
  const size_t files = album::Plan().PicFiles.size();
  const int children = album::Album().oDOM.root().childCount();
  pages::PageDragDrop(5, 2);
  // Old page 5 (odd) lands on page 2 (even) shifted once to the left.
  EXPECT_EQ(Boxes(2), QStringList{"PICTURE " + QString::number(1000 - Bm()) + " bad.jpg"});
  EXPECT_EQ(Boxes(3), QStringList{"PICTURE " + QString::number(1000 + Bm()) + " 03.jpg"});
  EXPECT_EQ(Page(4).attr("PAPERCOLOR"), "FFFF80");
  EXPECT_EQ(Boxes(1), before[1]);
  EXPECT_EQ(LoadedPictureBoxes(2), 1);
  EXPECT_EQ(LoadedPictureBoxes(3), 1);
  EXPECT_EQ(LoadedPictureBoxes(5), 0);
  EXPECT_EQ(PicFile(5, 1), "");
  EXPECT_EQ(PicFile(3, 1), "03.jpg|/home/u/c.jpg");
  for (int p = 1; p <= 20; ++p) EXPECT_EQ(Page(p).attr("NR").toInt(), p);
  EXPECT_EQ(album::Album().oDOM.root().childCount(), children);
  EXPECT_EQ(album::Plan().PicFiles.size(), files);
  EXPECT_EQ(M().PageCount(), 20);
  EXPECT_LE(M().frmPicPage.UBound(), 20 * album::PicSlots());
}

TEST_F(PageCommands, MovedPageIsShiftedOnItsWayToTheTemporaryPageAndAgainToItsPlace) {
  // Even page 2 with a box in its right binding strip moved onto even page 4: parked on
  // the odd temporary page 5 unshifted (the box is in page 2's strip), then shifted left
  // on its way from odd page 5 to even page 4 (nothing in page 5's left strip); pages 3
  // and 4 take their copy's shift.
  FreshOverview();
  OpenXml("10A4", "<PAGE NR=\"1\"/><PAGE NR=\"2\"/><PAGE NR=\"3\"/><PAGE NR=\"4\"/>");
  const int w = album::Product().PageWidthUnits, bm = Bm();
  ASSERT_GT(bm, 0);
  const QString edge = QString::number(w - bm - 100);
  const QString xml = "<PAGE NR=\"1\"/><PAGE NR=\"2\"><PICTURE LEFT=\"" + edge +
                      "\" TOP=\"100\" WIDTH=\"500\" HEIGHT=\"500\" FILE=\"\" SOURCE=\"\"/></PAGE>"
                      "<PAGE NR=\"3\"><TEXT LEFT=\"2000\" TOP=\"100\" WIDTH=\"500\" HEIGHT=\"500\"/></PAGE>"
                      "<PAGE NR=\"4\"><TEXT LEFT=\"3000\" TOP=\"100\" WIDTH=\"500\" HEIGHT=\"500\"/></PAGE>";
  OpenXml("10A4", xml);
  pages::PageDragDrop(2, 4);
  EXPECT_EQ(Boxes(4), QStringList{"PICTURE " + QString::number(w - 2 * bm - 100) + " "});
  EXPECT_EQ(Boxes(2), QStringList{"TEXT " + QString::number(2000 - bm) + " "});
  EXPECT_EQ(Boxes(3), QStringList{"TEXT " + QString::number(3000 + bm) + " "});
  EXPECT_EQ(LoadedTextBoxes(2) + LoadedTextBoxes(3) + LoadedPictureBoxes(4), 3);
}

// A turned box is held back by the rectangle it covers on the page: even page 2's box,
// turned 315 degrees, reaches the right binding strip only by its turned frame; moved to
// odd page 3 it keeps its place, where a shift would push it past the page's edge.
TEST_F(PageCommands, AMovedPageKeepsATurnedBoxThatReachesTheBindingStrip) {
  OpenXml("10A4", "<PAGE NR=\"1\"/>");
  const int w = album::Product().PageWidthUnits, bm = Bm();
  ASSERT_GT(bm, 0);
  // 2000 x 2000 turned by 315 degrees covers 2828 x 2828 from its LEFT.
  const QString left = QString::number(w - bm - 2400);
  struct Case {
    const char* rotation;
    const char* width;  // WIDTH, the turned frame
    QString moved;      // LEFT on page 3
  } cases[] = {
      {"315", "2828", left},
      {"0", "2000", QString::number(left.toInt() + bm)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    OpenXml("10A4", QString("<PAGE NR=\"1\"/><PAGE NR=\"2\"><PICTURE LEFT=\"%1\" TOP=\"500\" WIDTH=\"%2\" "
                            "HEIGHT=\"%2\" WIDTH2=\"2000\" HEIGHT2=\"2000\" ROTATION=\"%3\" FILE=\"\" "
                            "SOURCE=\"\"/></PAGE><PAGE NR=\"3\"/><PAGE NR=\"4\"/>")
                        .arg(left, c.width, c.rotation));
    pages::PageDragDrop(4, 2);
    EXPECT_EQ(Boxes(3), QStringList{"PICTURE " + c.moved + " "});
  }
}

TEST_F(PageCommands, ClearingAPageAsksAndEmptiesOnlyThatPage) {
  Open("TwoSidedA4");
  auto& prompts = *prompts_;
  events::frmPicPage_DblClick(1);  // the page's first box held in the edit frame
  ASSERT_EQ(placement::picDynTag(), "PI1");
  album::Album().CurPage = 1;
  prompts.AnswerMsgBox(vb::vbNo);
  pages::mnuDeletePage_Click();
  EXPECT_EQ(Boxes(1).size(), 6);
  EXPECT_EQ(placement::picDynTag(), "PI1");
  album::Album().CurPage = 1;
  prompts.AnswerMsgBox(vb::vbYes);
  pages::mnuDeletePage_Click();
  EXPECT_EQ(placement::picDynTag(), "");  // the held element is committed first
  EXPECT_TRUE(Boxes(1).isEmpty());
  EXPECT_EQ(LoadedPictureBoxes(1) + LoadedTextBoxes(1), 0);
  EXPECT_FALSE(M().frmPicPageRot.IsLoaded(album::SlotOf(1, 4, album::PicSlots())));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(PicFile(1, k), "") << k;
  EXPECT_EQ(PicFile(2, 1), "03.jpg|/home/u/c.jpg");
  EXPECT_EQ(LoadedPictureBoxes(2), 1);
  EXPECT_EQ(M().optPage[1].ToolTipText(), "Empty page");
  EXPECT_EQ(prompts.Shown("MsgBox").size(), 2u);
}

// A library background is painted again for the even destination (mirrored on this
// two-sided product without backs); the user's own "0..." keeps the copied miniature.
TEST_F(PageCommands, CopiedBackgroundIsPaintedForTheDestinationsSide) {
  OpenXml("10A4",
          "<PAGE NR=\"1\" BACKGROUND=\"Sea.jpg\"/><PAGE NR=\"2\" PAPERCOLOR=\"FFFF80\"/>"
          "<PAGE NR=\"3\" BACKGROUND=\"0001.jpg\"/><PAGE NR=\"4\" PAPERCOLOR=\"FFFF80\"/>",
          "0001.jpg");
  const struct {
    int src;
    const char* bg;
    bool mirrored;
  } cases[] = {{1, "Sea.jpg", true}, {3, "0001.jpg", false}};
  for (const auto& c : cases) {
    const int d = c.src + 1;
    const QImage before = M().frmPage[c.src].Picture();
    ASSERT_FALSE(before.isNull()) << c.bg;
    album::Album().AlbumSaved = true;
    album::Album().CurPage = c.src;
    pages::mnuCopyPage1_Click();
    EXPECT_EQ(Page(d).attr("BACKGROUND"), c.bg);
    EXPECT_EQ(Page(d).attr("PAPERCOLOR"), "");
    EXPECT_FALSE(album::Album().AlbumSaved) << c.bg;
    const QImage after = M().frmPage[d].Picture();
    ASSERT_EQ(after.size(), before.size()) << c.bg;
    const int y = after.height() / 2, w = after.width();
    if (c.mirrored) {
      EXPECT_NEAR(qGray(after.pixel(2, y)), qGray(before.pixel(w - 3, y)), 12);
      EXPECT_NEAR(qGray(after.pixel(w - 3, y)), qGray(before.pixel(2, y)), 12);
      EXPECT_EQ(M().frmPage[d].BackColor(), 0xCED3D6) << "paper colour D6D3CE";
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

TEST_F(PageCommands, RefusedWhileAnEditorIsOpen) {
  Open("TwoSidedA4");
  vb::Form editor("frmTextProcessor");
  editor.Load();
  editor.Show();
  const album::OpenEditor open(album::Editor::Text, vb::XmlNode(), &editor);
  album::Album().CurPage = 1;
  pages::mnuCopyPageAll_Click();
  pages::PageDragDrop(5, 2);
  pages::mnuDeletePage_Click();
  EXPECT_TRUE(Boxes(2).size() == 1 && Boxes(1).size() == 6);
  EXPECT_EQ((*prompts_).Shown("MsgBox").size(), 3u);
}

TEST_F(PageCommands, StartMonthOverTheYearEnd) {
  Open("Kalp");  // MONTH 5, YEAR 2007
  const QString firstPicture = Boxes(9).value(0);
  album::Album().CurPage = 9;
  (*prompts_).AnswerMsgBox(vb::vbYes);
  pages::mnuStartMonth_Click();
  const vb::XmlNode root = album::Album().oDOM.root();
  EXPECT_EQ(root.attr("MONTH"), "1");
  EXPECT_EQ(root.attr("YEAR"), "2008");
  EXPECT_EQ(Boxes(1).value(0), firstPicture);
  for (int p = 1; p <= 12; ++p) EXPECT_EQ(Page(p).attr("NR").toInt(), p);
  // The old page 1 with its grid is now page 5: May 2008, from Thursday (cell 11) to 31.
  const std::vector<vb::XmlNode> cells = Page(5).children("FIXED_TEXT");
  ASSERT_EQ(cells.size(), 45u);
  const auto cell = [&](int k) {
    return album::ElementText(cells[size_t(k - 1)]) + " " + cells[size_t(k - 1)].attr("COLOR");
  };
  EXPECT_EQ(cell(10), "30 BFBFBF");
  EXPECT_EQ(cell(11), "1 000000");
  EXPECT_EQ(cell(41), "31 000000");
  EXPECT_EQ(cell(42), "1 BFBFBF");
  EXPECT_EQ(album::ElementText(cells[44]), "May 2008");
  EXPECT_EQ(M().optPage[1].Caption(), "January 2008");
  EXPECT_FALSE(album::Album().AlbumSaved);
}

}  // namespace

namespace {

TEST_F(PageCommands, CopyCarriesTurnedAndFilledBoxesWhole) {
  Open("TwoSidedA4");
  const int rot1 = album::SlotOf(1, 4, album::PicSlots()), rot3 = album::SlotOf(3, 4, album::PicSlots());
  const int txt1 = album::SlotOf(1, 1, album::TxtSlots()), txt3 = album::SlotOf(3, 1, album::TxtSlots());
  ASSERT_TRUE(M().frmPicPageRot.IsLoaded(rot1));
  ASSERT_TRUE(M().txtPage.IsLoaded(txt1));
  album::Album().CurPage = 1;
  pages::mnuCopyPage10_Click();  // page 3 among them, same side: no shift
  ASSERT_TRUE(M().frmPicPageRot.IsLoaded(rot3));
  EXPECT_EQ(M().picPageRot[rot3].Tag(), M().picPageRot[rot1].Tag());
  EXPECT_FALSE(M().frmPicPage[rot3].Visible());
  EXPECT_EQ(M().frmPicPageRot[rot3].Left(), M().frmPicPageRot[rot1].Left());
  EXPECT_EQ(M().frmPicPageRot[rot3].Top(), M().frmPicPageRot[rot1].Top());
  EXPECT_FALSE(M().picPage[rot3].Picture().isNull());  // the picture shared, not read again
  EXPECT_EQ(M().txtPage[txt3].Tag(), M().txtPage[txt1].Tag());
  EXPECT_TRUE(M().frmTxtPage.IsLoaded(txt3 + 1));
  const double w = M().frmTxtPage[txt3 + 1].Width();
  EXPECT_EQ(M().linTxtPageRightBorder[txt3 + 1].X1(), w - vb::TwipsPerPixelX);
  EXPECT_TRUE(M().frmPicPageRot.IsLoaded(rot1));  // the source keeps its boxes
  EXPECT_TRUE(M().txtPage.IsLoaded(txt1));
}

}  // namespace
