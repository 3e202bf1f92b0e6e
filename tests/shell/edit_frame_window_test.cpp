// The edit frame on the shown page view, driven through the window: taking a box with a
// double-click, dragging it, sizing it by a corner with the ratio kept and by an edge on
// the grid, and the commit into the album; the stacking order of picture boxes, new
// boxes, the commit before a save prompt, arrow nudges at every zoom and the panel going
// with the frame. The coordinate panel's own tests are in coordinate_panel_window_test.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "album/album_file.h"
#include "album/page_plan.h"
#include "app/cls_tooltip.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "common/shown_region.h"
#include "events/picture_tips.h"
#include "mainform/album_answers.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "picture/frm_picture_processor.h"
#include "placement/current_element.h"
#include "placement/edit_frame.h"
#include "placement/live_resize.h"
#include "placement/new_boxes.h"
#include "placement/picture_order.h"
#include "platform/forms/forms.h"
#include "platform/ini_file.h"
#include "shell/album_commands.h"
#include "shell/edit_frame_fixture.h"
#include "shell/frm_brenvix.h"
#include "shell/shell_state.h"

using namespace ovtest;

TEST_F(EditFrameWindow, DoubleClickDragSizeAndCommitThroughTheWindow) {
  overview::PageModel& m = M();
  QWindow* win = W().windowHandle();
  // Box 2 is an empty picture box without border.
  vb::Frame& box = m.frmPicPage[2];
  QTest::mouseDClick(win, Qt::LeftButton, {}, At(&box, QPoint(box.width() - 10, box.height() - 10)));
  ASSERT_EQ(placement::picDynTag(), "PI2");
  EXPECT_TRUE(placement::Edit().EditMode);
  EXPECT_TRUE(placement::Dyn().frmCoord->isVisible());
  EXPECT_FALSE(placement::Dyn().txtWidth->Text().isEmpty());

  // A drag on the frame's client moves it.
  vb::PictureBox& f = Dyn();
  const double left0 = f.Left(), top0 = f.Top();
  Drag(At(&f, QPoint(f.width() - 12, f.height() - 12)), QPoint(20, 10));
  EXPECT_NEAR(f.Left(), left0 + 20 * 15, 15);
  EXPECT_NEAR(f.Top(), top0 + 10 * 15, 15);

  // A corner drag keeps the frame's ratio (grid off).
  const double ratio0 = double(f.width()) / f.height();
  Drag(At(&f, QPoint(f.width() - 1, f.height() - 1)), QPoint(40, 3));
  EXPECT_GT(f.width(), 150);
  EXPECT_NEAR(double(f.width()) / f.height(), ratio0, 0.02);
  EXPECT_DOUBLE_EQ(box.Width(), f.ScaleWidth());  // the box follows the frame's client

  // An edge drag with the grid on lands on a grid dot counted from the page's corner.
  settings::Run().GridOn = true;
  Drag(At(&f, QPoint(f.width() - 2, f.height() / 2)), QPoint(17, 0));
  const int rightPx = vb::ToInt((f.Left() + f.Width()) / 15);
  EXPECT_EQ(rightPx % 10, 0) << rightPx;

  // A double-click commits: snapped, written in page units, in front, marked changed.
  QTest::mouseDClick(win, Qt::LeftButton, {}, At(&f, QPoint(f.width() - 12, f.height() - 12)));
  EXPECT_EQ(placement::picDynTag(), "");
  EXPECT_FALSE(placement::Edit().EditMode);
  EXPECT_FALSE(album::Album().AlbumSaved);
  // The committed box is the page's last picture now (slot 4).
  const std::vector<vb::XmlNode> pics = Page1().children("PICTURE");
  ASSERT_EQ(pics.size(), 4u);
  const vb::XmlNode e = pics.back();
  EXPECT_EQ(e.attr("BORDERCOLOR"), "00FF00");
  // The frame left the box at 6000, 750, 3600 x 2550 twips (on the grid of 150); the page
  // view shows 1.37459 twips a page unit: 6000 / 1.37459 = 4365, 750 / 1.37459 = 546,
  // 3600 / 1.37459 = 2619, 2550 / 1.37459 = 1855.
  const vb::Frame& moved = m.frmPicPage[4];
  EXPECT_EQ(QRectF(moved.Left(), moved.Top(), moved.Width(), moved.Height()), QRectF(6000, 750, 3600, 2550));
  EXPECT_EQ(e.attr("LEFT"), "4365");
  EXPECT_EQ(e.attr("TOP"), "546");
  EXPECT_EQ(e.attr("WIDTH"), "2619");
  EXPECT_EQ(e.attr("HEIGHT"), "1855");
  // The next save writes it.
  ASSERT_TRUE(mainform::SaveAlbum(file_));
  EXPECT_TRUE(testenv::ReadFile(file_).contains("LEFT=\"4365\" TOP=\"546\" WIDTH=\"2619\" HEIGHT=\"1855\""));
}

TEST_F(EditFrameWindow, StackingOrderFollowsFrontAndBack) {
  overview::PageModel& m = M();
  const QString a = album::Plan().PicFiles[1];
  ASSERT_FALSE(a.isEmpty());
  auto order = [&] {
    QStringList l;
    for (const vb::XmlNode& p : Page1().children("PICTURE")) l << p.attr("LEFT") + "," + p.attr("TOP");
    return l;
  };
  const QStringList before = order();  // A B C D
  placement::Fig2Front(1);
  EXPECT_EQ(order(), (QStringList{before[1], before[2], before[3], before[0]}));
  EXPECT_EQ(album::Plan().PicFiles[4], a);
  EXPECT_TRUE(album::Plan().PicFiles[1].isEmpty());
  QWidget* page = &m.frmPage[1];
  const auto z = [&](QWidget* wdg) { return page->children().indexOf(wdg); };
  EXPECT_GT(z(&m.frmPicPage[4]), z(&m.frmPicPage[3]));
  EXPECT_GT(z(&m.txtPage[1]), z(&m.frmPicPage[4]));  // texts stay above the pictures
  placement::Fig2Back(4);
  EXPECT_EQ(order(), before);
  EXPECT_EQ(album::Plan().PicFiles[1], a);
  EXPECT_EQ(album::Plan().PicFiles.size(), size_t(16 * 20 + 1));  // 16 slots on each of the 20 pages
  EXPECT_FALSE(album::Album().AlbumSaved);
  // A stale index, naming a slot without a box, leaves the page as it is.
  ASSERT_GT(album::PicSlots(), int(before.size()));
  for (int stale : {0, int(before.size()) + 1}) {
    placement::Fig2Back(stale);
    placement::Fig2Front(stale);
    EXPECT_EQ(order(), before) << stale;
  }
}

TEST_F(EditFrameWindow, PressOnALaterBoxFollowsItThroughTheCommitsRenumbering) {
  DoubleClick(M().frmPicPage[1]);
  ASSERT_EQ(placement::picDynTag(), "PI1");
  const QString tagOfThird = M().shpPicPage[3].Tag();
  Press(M().frmPicPage[3], Qt::LeftButton);
  EXPECT_EQ(placement::picDynTag(), "");
  EXPECT_EQ(placement::Cur().CurPicIndex, 2);
  EXPECT_EQ(M().shpPicPage[2].Tag(), tagOfThird);
}

TEST_F(EditFrameWindow, FilledBoxBelowTheLimitMayShrinkButNotGrow) {
  // 01.jpg has 600 pixels across a box of about 115 mm: about 130 dpi.
  DoubleClick(M().frmPicPage[1]);
  vb::PictureBox& f = Dyn();
  const int w0 = vb::ToInt(f.Width());
  f.Width(w0 + 600);
  EXPECT_EQ(vb::ToInt(f.Width()), w0);  // refused: the frame returns
  f.Width(w0 - 600);
  EXPECT_EQ(placement::Edit().LastDynWidth, w0 - 600);
  EXPECT_DOUBLE_EQ(M().frmPicPage[1].Width(), f.ScaleWidth());
  // Never 15 twips or less: back to the last accepted size.
  f.Width(60);
  EXPECT_EQ(vb::ToInt(f.Width()), w0 - 600);
}

TEST_F(EditFrameWindow, NewBoxesAndTheFullPage) {
  Click(pageview::Controls().cmdText);
  const vb::XmlNode text = Page1().children("TEXT").back();
  EXPECT_EQ(text.attrNames(), (QStringList{"LEFT", "TOP", "WIDTH", "HEIGHT", "SIZE", "FONT", "COLOR", "EMPH",
                                           "HALIGN", "UNDERLINE", "ROTATION"}));
  EXPECT_EQ(text.attr("FONT"), "Times New Roman");
  EXPECT_EQ(text.attr("SIZE"), "12pt");
  ASSERT_EQ(album::PicSlots(), 16);
  for (int i = 0; i < 12; ++i) Click(pageview::Controls().cmdPicture);
  EXPECT_EQ(Page1().children("PICTURE").size(), 16u);
  EXPECT_TRUE(prompts_->Shown("MsgBox").empty());
  Click(pageview::Controls().cmdPicture);
  EXPECT_EQ(Page1().children("PICTURE").size(), 16u);
  const auto shown = prompts_->Shown("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, GetFromINI("frmBrenvix", "MaxPic1") + "16" + GetFromINI("frmBrenvix", "MaxPic2"));
  EXPECT_TRUE(shown[0].text.contains("16"));
  EXPECT_FALSE(GetFromINI("frmBrenvix", "MaxPic1").isEmpty());
}

// A new box is drawn whole at once: its outline lies on the frame's outer pixels on all
// four sides, whether the page is shown an odd or an even number of pixels wide or high
// (the box is centred on a half pixel then), with a border of one pixel or more. The
// album's border is red; page 6 is empty, and the new text box lies over the middle of
// the new picture box.
TEST_F(EditFrameWindow, NewBoxesAreDrawnWithTheirWholeOutline) {
  pageview::ViewControls& c = pageview::Controls();
  W().SelectTab(1);
  album::SetCurPage(6);
  W().SelectTab(2);
  QCoreApplication::processEvents();
  const auto sides = [](const QImage& page, const QRect& r) {
    const QPoint at(r.left() + r.width() / 4, r.top() + r.height() / 4);
    return QStringList{page.pixelColor(r.left(), at.y()).name(), page.pixelColor(at.x(), r.top()).name(),
                       page.pixelColor(r.right(), at.y()).name(), page.pixelColor(at.x(), r.bottom()).name()}
        .join(" ")
        .toStdString();
  };
  const std::string red = "#ff0000 #ff0000 #ff0000 #ff0000", black = "#000000 #000000 #000000 #000000";
  std::set<int> widths, heights;
  // The album's border of "2.0" is some 5 pixels wide on these pages.
  for (const char* border : {"0.0", "2.0"}) {
    album::Album().oDOM.root().setAttr("BORDERWIDTH", border);
    const bool texts = border == std::string("0.0");
    for (const QSize size : {QSize(1100, 760), QSize(1101, 761), QSize(1102, 762), QSize(1103, 763),
                             QSize(1104, 764), QSize(1105, 765)}) {
      W().resize(size);
      QCoreApplication::processEvents();
      vb::PictureBox& page = M().frmPage[6];
      SCOPED_TRACE(std::string(border) + ", page " + std::to_string(page.width()) + " x " +
                   std::to_string(page.height()));
      widths.insert(page.width() % 4);
      heights.insert(page.height() % 2);
      Click(c.cmdPicture);
      if (texts) Click(c.cmdText);
      const vb::XmlNode page6 = album::Album().oDOM.root().child(5);
      const int pic = 5 * album::PicSlots() + int(page6.children("PICTURE").size());
      const int txt = 5 * album::TxtSlots() + int(page6.children("TEXT").size());
      const QImage shown = page.grab().toImage();
      EXPECT_EQ(sides(shown, M().frmPicPage[pic].geometry()), red);
      if (texts) {
        EXPECT_EQ(sides(shown, M().frmTxtPage[txt].geometry()), black);
      }
    }
  }
  EXPECT_TRUE(prompts_->Shown("MsgBox").empty());
  // The sizes above give pages of every width modulo 4 and of odd and even heights.
  EXPECT_EQ(widths.size(), 4u);
  EXPECT_EQ(heights.size(), 2u);
}

// Taking a box, zooming, paging, switching tabs and refitting change nothing in the
// album, and leave it unmarked; so does moving, nudging or sizing a held box. The commit
// marks it, whether or not the box moved.
TEST_F(EditFrameWindow, OnlyACommitMarksTheAlbumChanged) {
  pageview::ViewControls& c = pageview::Controls();
  const auto key = [&](Qt::Key k) {
    QApplication::setActiveWindow(&W());
    QTest::keyClick(W().windowHandle(), k);
    QCoreApplication::processEvents();
  };
  // Enter in a field of the panel, after typing `text` over what it shows, if any.
  const auto enter = [&](vb::TextBox* field, const char* text) {
    QWidget* editor = field->Editor();
    QApplication::setActiveWindow(&W());
    QTest::mouseClick(W().windowHandle(), Qt::LeftButton, {}, At(editor, editor->rect().center()));
    if (text) {
      QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(editor, text);
    }
    QTest::keyClick(editor, Qt::Key_Enter);
    QCoreApplication::processEvents();
  };
  overview::PageModel& m = M();
  struct Road {
    const char* name;
    std::function<void()> go;
    bool marks;
  } roads[] = {
      {"take a filled box", [&] { DoubleClick(m.frmPicPage[1], QPoint(10, 10)); }, false},
      {"take an empty box", [&] { DoubleClick(m.frmPicPage[2], QPoint(10, 10)); }, false},
      {"take a bordered box", [&] { DoubleClick(m.frmPicPage[3], QPoint(10, 10)); }, false},
      {"take a turned box", [&] { DoubleClick(m.frmPicPageRot[4]); }, false},
      {"take a text", [&] { DoubleClick(m.txtPage[1]); }, false},
      {"take an empty text", [&] { DoubleClick(m.frmTxtPage[2]); }, false},
      {"take at zoom 2",
       [&] {
         Click(c.cmdZoomIn);
         DoubleClick(m.frmPicPage[1], QPoint(10, 10));
       },
       false},
      {"zoom in and out",
       [&] {
         Click(c.cmdZoomIn);
         Click(c.cmdZoomOut);
       },
       false},
      {"next and previous",
       [&] {
         Click(c.cmdNext);
         Click(c.cmdPrevious);
       },
       false},
      {"page keys",
       [&] {
         key(Qt::Key_PageDown);
         key(Qt::Key_PageUp);
         key(Qt::Key_End);
         key(Qt::Key_Home);
       },
       false},
      {"overview and back",
       [&] {
         ClickTab(0);
         ClickTab(1);
       },
       false},
      {"refit",
       [&] {
         W().resize(1000, 700);
         QCoreApplication::processEvents();
       },
       false},
      {"take and nudge",
       [&] {
         DoubleClick(m.frmPicPage[1], QPoint(10, 10));
         key(Qt::Key_Right);
       },
       false},
      {"take and drag",
       [&] {
         DoubleClick(m.frmPicPage[1], QPoint(10, 10));
         vb::PictureBox& f = Dyn();
         Drag(At(&f, QPoint(f.width() - 12, f.height() - 12)), QPoint(20, 10));
       },
       false},
      {"take and press Enter in the width",
       [&] {
         DoubleClick(m.frmPicPage[2], QPoint(10, 10));
         enter(placement::Dyn().txtWidth, nullptr);
       },
       false},
      {"take and type a width",
       [&] {
         DoubleClick(m.frmPicPage[2], QPoint(10, 10));
         enter(placement::Dyn().txtWidth, "40");
       },
       false},
      {"take, nudge and commit",
       [&] {
         DoubleClick(m.frmPicPage[1], QPoint(10, 10));
         key(Qt::Key_Right);
         vb::PictureBox& f = Dyn();
         QTest::mouseDClick(W().windowHandle(), Qt::LeftButton, {},
                            At(&f, QPoint(f.width() - 12, f.height() - 12)));
         QCoreApplication::processEvents();
       },
       true},
      {"take and commit where it lies",
       [&] {
         DoubleClick(m.frmPicPage[2], QPoint(10, 10));
         vb::PictureBox& f = Dyn();
         QTest::mouseDClick(W().windowHandle(), Qt::LeftButton, {},
                            At(&f, QPoint(f.width() - 12, f.height() - 12)));
         QCoreApplication::processEvents();
       },
       true},
      {"take and zoom (a commit)",
       [&] {
         DoubleClick(m.frmPicPage[1], QPoint(10, 10));
         Click(c.cmdZoomIn);
       },
       true},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(r.name);
    ClickTab(0);
    W().resize(1100, 760);
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    album::SetCurPage(1);
    ClickTab(1);
    ASSERT_TRUE(album::Album().AlbumSaved);
    Reported().clear();  // what the opening reported
    const QString caption = album::Album().Caption;
    r.go();
    EXPECT_EQ(album::Album().AlbumSaved, !r.marks);
    EXPECT_EQ(album::Album().Caption.toStdString(),
              (r.marks ? caption + album::ChangeMark() : caption).toStdString());
    EXPECT_TRUE(Reported().isEmpty()) << Reported().join("; ").toStdString();
  }
}

TEST_F(EditFrameWindow, HeldElementIsCommittedBeforeTheSavePrompt) {
  DoubleClick(M().frmPicPage[2]);
  Dyn().Left(Dyn().Left() + 300);
  prompts_->AnswerMsgBox(vb::vbNo);
  album::Album().AlbumSaved = true;
  EXPECT_TRUE(W().SavePromptThenGoOn({}));
  EXPECT_EQ(placement::picDynTag(), "");
  EXPECT_FALSE(prompts_->Shown("MsgBox").empty());  // the commit marked the album changed first
}

TEST_F(EditFrameWindow, RightPressesShowTheElementMenusAndTheirCommandsRun) {
  for (const char* menu : {"mnuPopupFigure", "mnuPopupText", "mnuPopupBackground", "mnuPopupFixedFigure"})
    for (QAction* a : W().Menu(menu)->actions())
      if (!a->isSeparator()) a->setText(a->objectName());
  overview::PageModel& m = M();
  QWindow* win = W().windowHandle();
  const auto lastPopup = [&] { return prompts_->Shown("Popup").back(); };
  // A filled box through the window: its menu with the edit and empty items.
  QTest::mouseClick(win, Qt::RightButton, {}, At(&m.frmPicPage[1], QPoint(5, 5)));
  EXPECT_EQ(placement::Cur().CurPicIndex, 1);
  EXPECT_TRUE(lastPopup().items.contains("mnuEdtFigure"));
  // An empty box: without them; the move item starts the move of that box.
  prompts_->AnswerPopup("mnuMoveFigure");
  Press(m.frmPicPage[2], Qt::RightButton);
  EXPECT_FALSE(lastPopup().items.contains("mnuEdtFigure"));
  EXPECT_FALSE(lastPopup().items.contains("mnuDelFigure"));
  EXPECT_TRUE(lastPopup().items.contains("mnuFig2Back"));
  EXPECT_EQ(placement::picDynTag(), "PI2");
  // A press on a text commits the held box first; a drawn text's menu can empty it.
  Press(m.txtPage[1], Qt::RightButton);
  EXPECT_EQ(placement::picDynTag(), "");
  EXPECT_EQ(placement::Cur().CurTxtIndex, 1);
  EXPECT_TRUE(lastPopup().items.contains("mnuDeleteText"));
  Press(m.frmTxtPage[2], Qt::RightButton);
  EXPECT_FALSE(lastPopup().items.contains("mnuDeleteText"));
  // The page surface: the background menu; a left press shows nothing.
  const size_t shown = prompts_->Shown("Popup").size();
  Press(m.frmPage[1], Qt::LeftButton, QPoint(3, 3));
  EXPECT_EQ(prompts_->Shown("Popup").size(), shown);
  Press(m.frmPage[1], Qt::RightButton, QPoint(3, 3));
  EXPECT_TRUE(lastPopup().items.contains("mnuSaveStyle"));
  // To front through the menu: box 1 becomes the page's last picture.
  const QString a = album::Plan().PicFiles[1];
  prompts_->AnswerPopup("mnuFig2Front");
  Press(m.frmPicPage[1], Qt::RightButton);
  EXPECT_EQ(album::Plan().PicFiles[4], a);
}

TEST_F(EditFrameWindow, CommitOfTextsAndTurnedBoxes) {
  overview::PageModel& m = M();
  // An empty text box: the panel takes its place while it is held.
  DoubleClick(m.frmTxtPage[2]);
  ASSERT_EQ(placement::picDynTag(), "TE2");
  EXPECT_FALSE(m.frmTxtPage[2].Visible());
  EXPECT_TRUE(placement::Dyn().frmCoord->Visible());
  EXPECT_FALSE(placement::Dyn().lblRatio->Visible());
  EXPECT_EQ(placement::Dyn().lblTop->Left(), 3360);
  Dyn().Left(Dyn().Left() + 600);
  DoubleClick(Dyn());
  EXPECT_TRUE(m.frmTxtPage[2].Visible());
  const vb::XmlNode text = Page1().children("TEXT")[1];
  // Moved to 5410 twips, at 1.37459 twips a page unit: 5410 / 1.37459 = 3936.
  EXPECT_EQ(m.frmTxtPage[2].Left(), 5410);
  EXPECT_EQ(text.attr("LEFT"), "3936");
  // A drawn text keeps its panel hidden.
  DoubleClick(m.txtPage[1]);
  EXPECT_EQ(placement::picDynTag(), "TE1");
  EXPECT_FALSE(placement::Dyn().frmCoord->Visible());
  DoubleClick(Dyn());
  // A turned box stores its drawing's bounding box, the unturned size and translations.
  vb::XmlNode turned = Page1().children("PICTURE")[3];
  turned.setAttr("WIDTH2", "1");
  DoubleClick(m.frmPicPageRot[4]);
  ASSERT_EQ(placement::picDynTag(), "RP4");
  EXPECT_EQ(placement::Dyn().lblTop->Left(), 1680);
  DoubleClick(Dyn());
  turned = Page1().children("PICTURE")[3];
  EXPECT_NE(turned.attr("WIDTH2"), "1");
  EXPECT_FALSE(turned.attr("TRANSLATION_X").isEmpty());
  EXPECT_TRUE(Reported().isEmpty()) << Reported().join("; ").toStdString();
}

// The coordinate panel leaves with the frame on every road that commits the held box,
// and stays gone through a trip to the overview and back.
TEST_F(EditFrameWindow, ThePanelLeavesWithTheFrameWhateverCommitsTheBox) {
  pageview::ViewControls& c = pageview::Controls();
  struct Road {
    const char* name;
    int zoomSteps;
    std::vector<vb::CommandButton*> presses;
  } roads[] = {
      {"zoom 1 to 2", 0, {c.cmdZoomIn}},
      {"zoom 2 to 4", 1, {c.cmdZoomIn}},
      {"zoom 2 to 1", 1, {c.cmdZoomOut}},
      {"Next then Previous", 0, {c.cmdNext, c.cmdPrevious}},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(r.name);
    ClickTab(0);
    ASSERT_TRUE(shell::OpenAlbumFile(file_));  // box 1 at its place again
    album::SetCurPage(1);
    ClickTab(1);
    for (int i = 0; i < r.zoomSteps; ++i) Click(c.cmdZoomIn);
    DoubleClick(M().frmPicPage[1], QPoint(10, 10));
    ASSERT_EQ(placement::picDynTag(), "PI1");
    placement::EditFrame& d = placement::Dyn();
    ASSERT_TRUE(d.frmCoord->isVisible());
    for (vb::CommandButton* b : r.presses) Click(b);
    EXPECT_EQ(album::Album().CurPage, 1);
    EXPECT_EQ(placement::picDynTag(), "");
    EXPECT_FALSE(d.picDyn->isVisible());
    EXPECT_FALSE(d.frmCoord->isVisible());
    ClickTab(0);
    EXPECT_FALSE(d.frmCoord->isVisible());
    ClickTab(1);
    EXPECT_FALSE(d.frmCoord->isVisible());
  }
}

TEST_F(EditFrameWindow, UnloadingThePagesLeavesNothingHeld) {
  DoubleClick(M().frmPicPage[2]);
  ASSERT_FALSE(placement::picDynTag().isEmpty());
  mainform::Form().UnloadPages();
  EXPECT_EQ(placement::picDynTag(), "");
  EXPECT_FALSE(placement::Edit().EditMode);
  EXPECT_EQ(Dyn().parentWidget(), W().picPages);
}

// A box entry that names no copy ("|" missing) is reported by the edit command, which
// then opens no editor; an entry the table cannot give is reported by the double-click,
// which still fits the box's picture to the frame.
TEST_F(EditFrameWindow, BoxEntriesThatCannotBeReadAreReported) {
  for (QAction* a : W().Menu("mnuPopupFigure")->actions())
    if (!a->isSeparator()) a->setText(a->objectName());
  overview::PageModel& m = M();
  QWindow* win = W().windowHandle();
  album::PicFilesTable& files = album::Plan().PicFiles;
  const album::PicFilesTable kept = files;
  files.Set(1, "01.jpg");
  prompts_->AnswerPopup("mnuEdtFigure");
  QTest::mouseClick(win, Qt::RightButton, {}, At(&m.frmPicPage[1], QPoint(5, 5)));
  EXPECT_EQ(Reported(), QStringList({"frmBrenvix:mnuEdtFigure_Click:2 5"}));
  EXPECT_FALSE(picture::PictureProcessorLoaded() && picture::PictureProcessor().isVisible());

  Reported().clear();
  files.ReDim(0);
  vb::Frame& box = m.frmPicPage[1];
  QTest::mouseDClick(win, Qt::LeftButton, {}, At(&box, QPoint(box.width() / 2, box.height() / 2)));
  EXPECT_TRUE(Reported().contains("frmBrenvix:frmPicPage_DblClick:7 9"))
      << Reported().join(", ").toStdString();
  EXPECT_EQ(placement::picDynTag(), "PI1");
  const vb::Image& img = m.picPage[1];
  EXPECT_EQ(img.Width(), box.Width() - 2 * img.Left());
  EXPECT_EQ(img.Height(), box.Height() - 2 * img.Top());
  files = kept;
}

// The tip of an empty box counts the pixels at the resolution the fit uses: a setting
// outside 200 to 600 dpi counts as 200.
TEST_F(EditFrameWindow, APictureTipUsesTheResolutionTheFitUses) {
  overview::PageModel& m = M();
  oToolTip().Create(&W());
  QWindow* win = W().windowHandle();
  const auto tipAt = [&](int dpi) {
    settings::Run().PrintDPI = int16_t(dpi);
    QTest::mouseMove(win, At(W().picPages, QPoint(2, 2)));  // the page surface first
    events::Hover() = events::HoverIndexes();
    QTest::mouseMove(win, At(&m.frmPicPage[3], QPoint(10, 10)));
    return oToolTip().ToolText(m.frmPicPage[3]);
  };
  const QString head = Texts().frmBrenvix_DelFigure1 + " ", tail = " " + Texts().frmBrenvix_DelFigure2;
  EXPECT_EQ(tipAt(300), head + "900x674" + tail);
  EXPECT_EQ(tipAt(1200), head + "600x449" + tail);
  EXPECT_EQ(tipAt(100), head + "600x449" + tail);
  EXPECT_EQ(tipAt(200), head + "600x449" + tail);
}

TEST_F(EditFrameWindow, PictureTipsAreBuiltOnEnteringABox) {
  overview::PageModel& m = M();
  oToolTip().Create(&W());  // as the main window's start-up does
  // Box 3 is empty with a border: the pixels it needs between the two texts. The pointer
  // comes from the page surface, wherever the test before left it.
  QTest::mouseMove(W().windowHandle(), At(W().picPages, QPoint(2, 2)));
  MoveOver(m.frmPicPage[3]);
  const QString tip = oToolTip().ToolText(m.frmPicPage[3]);
  EXPECT_TRUE(tip.startsWith(Texts().frmBrenvix_DelFigure1 + " ")) << tip.toStdString();
  EXPECT_TRUE(tip.endsWith(" " + Texts().frmBrenvix_DelFigure2)) << tip.toStdString();
  EXPECT_EQ(events::Hover().HoverPicIndex, 3);
  // Box 1 holds 01.jpg (600 x 400 pixels).
  MoveOver(m.frmPicPage[1]);
  EXPECT_TRUE(oToolTip().ToolText(m.frmPicPage[1]).contains("600x400"))
      << oToolTip().ToolText(m.frmPicPage[1]).toStdString();
  // The page surface forgets the element whose tip was built last.
  MoveOver(m.frmPage[1], QPoint(3, 3));
  EXPECT_EQ(events::Hover().HoverPicIndex, 0);
}

TEST_F(EditFrameWindow, AddButtonsAndTheFramesOwnMenu) {
  const size_t texts = Page1().children("TEXT").size();
  QTest::mouseClick(pageview::Controls().cmdText, Qt::LeftButton, {},
                    pageview::Controls().cmdText->rect().center());
  EXPECT_EQ(Page1().children("TEXT").size(), texts + 1);
  // A held drawn text follows the frame's size; the frame's menu offers to show the panel.
  DoubleClick(M().txtPage[1]);
  Dyn().Width(Dyn().Width() + 300);
  EXPECT_DOUBLE_EQ(M().txtPage[1].Width(), Dyn().ScaleWidth());
  Press(Dyn(), Qt::RightButton);
  EXPECT_TRUE(W().mnu("mnuShowCoords")->isVisible());
  EXPECT_FALSE(W().mnu("mnuHideCoords")->isVisible());
  EXPECT_EQ(prompts_->Shown("Popup").size(), 1u);
}

TEST_F(EditFrameWindow, TurnedBoxRefusesASizeNoFrameFits) {
  DoubleClick(M().frmPicPageRot[4]);
  vb::PictureBox& f = Dyn();
  const int w0 = vb::ToInt(f.Width()), h0 = vb::ToInt(f.Height());
  // Flattened to a third, no frame turned by 30 degrees has that bounding box.
  f.Height(h0 / 3);
  EXPECT_EQ(vb::ToInt(f.Height()), h0);
  EXPECT_EQ(vb::ToInt(f.Width()), w0);
  // A slightly smaller box is solved: the bounding frame takes the outer size.
  f.Move(f.Left(), f.Top(), w0 - 150, h0 - 120);
  EXPECT_EQ(placement::Edit().LastDynWidth, w0 - 150);
  EXPECT_DOUBLE_EQ(M().frmPicPageRot[4].Width(), f.Width());
  EXPECT_GT(M().frmPicPage[4].Height(), 0);
}

TEST_F(EditFrameWindow, FixedPictureTipsSitOnThePageOfACalendar) {
  W().SelectTab(1);
  ASSERT_TRUE(shell::OpenAlbumFile(FixtureAlbum("Kalp")));
  album::SetCurPage(1);
  W().SelectTab(2);
  QCoreApplication::processEvents();
  overview::PageModel& m = M();
  oToolTip().Create(&W());
  vb::PictureBox& page = m.frmPage[1];
  const std::vector<vb::XmlNode> fixed = Page1().children("FIXED_PICTURE");
  ASSERT_EQ(fixed.size(), 37u);
  // A copy of 2000 x 400 pixels: the vertical resolution is far below the horizontal one.
  WriteJpeg(album::Album().AlbumsDir + album::Album().AlbumName + "/f.jpg", 2000, 400, Qt::gray);
  // The month's day numbers lie over the cells from its first day on: the pointer reaches
  // the fixed pictures of the two cells before it and of the last cells.
  vb::XmlNode(fixed[1]).setAttr("FILE", "f.jpg");
  vb::XmlNode(fixed[1]).setAttr("SOURCE", "/home/u/f.jpg");
  vb::XmlNode(fixed[0]).setAttr("FILE", "f.jpg");  // a file without its source counts as empty
  const TextTable& tx = Texts();

  // Filled: file, pixels, printed size, the horizontal resolution alone; the tool is the page's.
  MoveOver(m.fpicPage[2]);
  const QString filled = oToolTip().ToolText(page);
  const QStringList lines = filled.split("\r\n");
  ASSERT_EQ(lines.size(), 3) << filled.toStdString();
  EXPECT_EQ(lines[0], "f.jpg  (" + tx.modGlobal_sSource + " = /home/u/f.jpg)");
  EXPECT_EQ(lines[2], tx.frmBrenvix_ToolTipFixedPictureText);
  // The cell prints 24.8 x 19.1 mm: 2000 pixels across are 2000 / 24.8 x 25.4 = 2048 dpi
  // (the 533 dpi down the cell are not named).
  EXPECT_EQ(lines[1], "2000x400 " + tx.modGlobal_sPixels + ", 25x19 mm (2048 dpi)");
  EXPECT_EQ(events::Hover().HoverFixPicIndex, 2);

  // Empty: the needed pixels, ending in the pixels word, not in the picture box's closing text.
  MoveOver(m.fpicPage[1]);
  const QString empty = oToolTip().ToolText(page);
  EXPECT_TRUE(empty.startsWith(tx.frmBrenvix_DelFigure1 + " ")) << empty.toStdString();
  EXPECT_TRUE(empty.endsWith(" " + tx.modGlobal_sPixels)) << empty.toStdString();

  // A position past the page's fixed pictures leaves the page without a tool.
  Page1().removeChild(fixed[36]);
  MoveOver(m.fpicPage[37]);
  EXPECT_FALSE(oToolTip().HasToolTip(page));

  // Entering a picture box takes a fixed picture's tip off the page.
  MoveOver(m.fpicPage[1]);
  ASSERT_TRUE(oToolTip().HasToolTip(page));
  ASSERT_TRUE(m.frmPicPage.IsLoaded(1));
  MoveOver(m.frmPicPage[1]);
  EXPECT_FALSE(oToolTip().HasToolTip(page));
  EXPECT_TRUE(oToolTip().HasToolTip(m.frmPicPage[1]));
  EXPECT_EQ(events::Hover().HoverFixPicIndex, 0);
  EXPECT_TRUE(Reported().isEmpty()) << Reported().join("; ").toStdString();
}

// Arrow presses on the shown window nudge the held box by a pixel each; the commit
// stores every nudge at every zoom, and a side that is back on the pixel it was drawn
// at keeps what was stored. Box 1 is stored at 800, 400, 3000 x 2000 and drawn 1099
// twips from the page's left at zoom 1, 2198 at zoom 2 and 4396 at zoom 4, where a
// unit is 1.37459, 2.74918 and 5.49836 twips: one press right at zoom 4 gives
// (4396 + 15) / 5.49836 = 802.2, two give (4396 + 30) / 5.49836 = 805.0.
TEST_F(EditFrameWindow, EveryNudgeIsStoredAtEveryZoom) {
  struct Case {
    int zoomSteps;
    const char* keys;  // R right, L left, D down
    const char* left;
    const char* top;
  } cases[] = {
      {0, "", "800", "400"},  {0, "R", "810", "400"}, {0, "RR", "821", "400"}, {0, "RL", "800", "400"},
      {1, "", "800", "400"},  {1, "R", "805", "400"}, {1, "RR", "810", "400"}, {1, "RL", "800", "400"},
      {2, "", "800", "400"},  {2, "R", "802", "400"}, {2, "RR", "805", "400"}, {2, "RL", "800", "400"},
      {2, "D", "800", "403"},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(1 << c.zoomSteps) + " " + c.keys;
    W().SelectTab(1);
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    album::SetCurPage(1);
    QTabBar* tabs = W().TabStrip1Tabs;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QWidget* zoomIn = pageview::Controls().cmdZoomIn;
    for (int i = 0; i < c.zoomSteps; ++i)
      QTest::mouseClick(zoomIn, Qt::LeftButton, {}, zoomIn->rect().center());
    ASSERT_EQ(pageview::State().ZoomFactor, float(1 << c.zoomSteps)) << what;
    QWindow* win = W().windowHandle();
    vb::Frame& box = M().frmPicPage[1];
    QTest::mouseDClick(win, Qt::LeftButton, {}, At(&box, QPoint(10, 10)));
    ASSERT_EQ(placement::picDynTag(), "PI1") << what;
    QApplication::setActiveWindow(&W());
    for (const char k : std::string(c.keys))
      QTest::keyClick(win, k == 'R' ? Qt::Key_Right : k == 'L' ? Qt::Key_Left : Qt::Key_Down);
    vb::PictureBox& f = Dyn();
    QTest::mouseDClick(win, Qt::LeftButton, {}, At(&f, QPoint(20, 100)));
    ASSERT_EQ(placement::picDynTag(), "") << what;
    const vb::XmlNode e = Page1().children("PICTURE").back();  // the committed box comes to the front
    EXPECT_EQ(e.attr("FILE"), "01.jpg") << what;
    EXPECT_EQ(e.attr("LEFT"), c.left) << what;
    EXPECT_EQ(e.attr("TOP"), c.top) << what;
    EXPECT_EQ(e.attr("WIDTH"), "3000") << what;
    EXPECT_EQ(e.attr("HEIGHT"), "2000") << what;
  }
}

// A box with a border never gets smaller than its border on both sides: an edge dragged
// close to the opposite edge, or past it, leaves the frame its border and the least box
// between. Nothing is reported while it is sized, and the size it keeps is stored and
// opens again.
TEST_F(EditFrameWindow, ABorderedBoxKeepsRoomForItsBorderWhenItsEdgeIsDragged) {
  struct Case {
    const char* name;
    bool topEdge;  // else the bottom edge
    int leftPx;    // the client height the drag asks for (negative: past the other edge)
  } cases[] = {
      {"bottom edge up to 3 pixels", false, 3},
      {"top edge down past the bottom", true, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClickTab(0);
    file_ = FixtureAlbum("TwoSidedA4");
    // Texts with a colour: an opening reports nothing of its own.
    testenv::WriteFile(file_, testenv::ReadFile(file_).replace("<TEXT ", "<TEXT COLOR=\"000000\" "));
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    album::SetCurPage(1);
    ClickTab(1);
    Reported().clear();
    // Box 3 is empty, with a border of 2 mm: 5 pixels on this page.
    vb::Frame& box = M().frmPicPage[3];
    ASSERT_EQ(M().shpPicPage[3].BorderWidth(), 5);
    DoubleClick(box);
    ASSERT_EQ(placement::picDynTag(), "PI3");
    vb::PictureBox& f = Dyn();
    const int client = f.height() - 2 * vb::kSizingBorderPx;
    const QPoint grip(f.width() / 2, c.topEdge ? 1 : f.height() - 2);
    Drag(At(&f, grip), QPoint(0, c.topEdge ? client - c.leftPx : c.leftPx - client));
    EXPECT_TRUE(Reported().isEmpty()) << Reported().join(", ").toStdString();
    // The frame keeps the border on both sides and the least box between them: 5 + 5
    // pixels and 16 twips, in whole pixels 12; the box inside follows it.
    EXPECT_EQ(f.height(), 12);
    EXPECT_EQ(box.Height(), f.ScaleHeight());

    DoubleClick(f, QPoint(f.width() / 2, f.height() / 2));
    ASSERT_EQ(placement::picDynTag(), "");
    const vb::XmlNode e = Page1().children("PICTURE").back();
    EXPECT_GE(e.attr("HEIGHT").toInt(), 1);
    ASSERT_TRUE(mainform::SaveAlbum(file_));
    ClickTab(0);
    ASSERT_TRUE(shell::OpenAlbumFile(file_));
    EXPECT_TRUE(Reported().isEmpty()) << Reported().join(", ").toStdString();
  }
}
