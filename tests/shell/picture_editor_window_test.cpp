// The picture editor through the shown main window: a thumbnail dragged onto a box of
// the page view, the crop proposal, the fit at the print resolution and the stored
// copy; the editor's commands and its binding to the box it was opened for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <cstring>
#include <optional>
#include <thread>

#include <unistd.h>

#include "album/album_file.h"
#include "album/editor_gate.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/cls_tooltip.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "common/copy_name_faults.h"
#include "common/crafted_jpeg.h"
#include "decor/frm_background.h"
#include "events/picture_drop.h"
#include "events/picture_tips.h"
#include "order/order_state.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "picture/add_background.h"
#include "picture/frm_picture_processor.h"
#include "picture/frm_progress_batch.h"
#include "picture/image_display.h"
#include "placement/current_element.h"
#include "placement/edit_frame.h"
#include "platform/forms/drag.h"
#include "platform/forms/units.h"
#include "platform/fs_util.h"
#include "platform/imaging/folder_tree.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/ini_file.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/picture_browser_info.h"
#include "shell/picture_editor_fixture.h"
#include "shell/shown_main_window.h"

using namespace ovtest;
using picture::PictureProcessor;

namespace {

// The bottom edge of the element held in the edit frame `f` dragged up by three quarters
// of its height, through the main window.
void DragBottomEdgeUp(vb::PictureBox& f) {
  auto& w = shell::MainWindow();
  QWindow* win = w.windowHandle();
  const QPoint grip = f.mapTo(&w, QPoint(f.width() / 2, f.height() - 2));
  const QPoint by(0, -f.height() * 3 / 4);
  QTest::mousePress(win, Qt::LeftButton, {}, grip);
  QTest::mouseMove(win, grip + by / 2);
  QTest::mouseMove(win, grip + by);
  QTest::mouseRelease(win, Qt::LeftButton, {}, grip + by);
}

}  // namespace

TEST_F(PictureEditorWindow, DroppedThumbnailIsCroppedFittedAndStored) {
  OpenPageOne();
  const QString src = pics_ + "/wide.jpg";
  WriteJpeg(src, 3000, 2000, QColor(30, 90, 200));
  DragOntoBox(1, 2);
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  EXPECT_EQ(ed.Caption(), Texts().frmPictureProcessor_Me_Caption + " (3000x2000 pixels)");
  // The box is 4 : 3, so the proposal is the widest 4 : 3 part, centred.
  EXPECT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption2);
  const picture::Selection sel = ed.IkDisp1->Sel();
  // The box's ratio is 1.332: 2000 x 1.332 = 2664 pixels across, (3000 - 2664) / 2 = 168 from the left.
  EXPECT_EQ(sel.left, 168);
  EXPECT_EQ(sel.right, 2832);
  EXPECT_EQ(sel.top, 0);
  EXPECT_EQ(sel.bottom, 2000);
  EXPECT_TRUE(M().picPage.IsLoaded(2));
  Click(ed.cmdOK);  // crop
  EXPECT_EQ(ed.PixWidth, 2664);
  EXPECT_EQ(ed.PixHeight, 2000);
  EXPECT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption1a);
  Click(ed.cmdOK);  // fit
  EXPECT_FALSE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());

  // The copy holds exactly the pixels the box needs at 200 dpi: it prints 7.63 x 5.71 cm,
  // 7.63 / 2.54 x 200 = 600.98 and 5.71 / 2.54 x 200 = 449.5, whole pixels 600 x 449.
  EXPECT_EQ(imaging::JpegSize(testenv::ReadFile(AlbumDir() + "_1.jpg")), QSize(600, 449));
  EXPECT_EQ(Box(1, 2).attr("FILE"), "_1.jpg");
  EXPECT_EQ(Box(1, 2).attr("SOURCE"), src);
  EXPECT_EQ(Box(1, 2).attr("DPI"), "200");
  EXPECT_EQ(album::Plan().PicFiles[2], "_1.jpg|" + src);
  EXPECT_FALSE(M().picPage(2).Picture().isNull());
  EXPECT_EQ(ShowPictures()->MarkColorAt(1), shell::kUsedPictureColour);
  EXPECT_FALSE(album::Album().AlbumSaved);

  // The picture box's edit command opens the stored copy again for the same box.
  placement::Cur().CurPicIndex = 2;
  picture::mnuEdtFigure_Click(2);
  ASSERT_TRUE(PictureProcessor().isVisible());
  EXPECT_EQ(PictureProcessor().FileName(), AlbumDir() + "_1.jpg");
  EXPECT_EQ(PictureProcessor().BoxIndex, 2);
  Click(PictureProcessor().cmdCancel);
  EXPECT_TRUE(M().picPage.IsLoaded(2));  // a filled box keeps its image on Cancel

  // The same picture again: the question names page 1; No leaves everything.
  prompts_->ClearShown();
  prompts_->AnswerMsgBox(vb::vbNo);
  DragOntoBox(1, 3);
  const auto asked = prompts_->Shown("MsgBox");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].text.startsWith(GetFromINI("frmBrenvix", "Double1") + " 1.\r\n"));
  EXPECT_FALSE(M().picPage.IsLoaded(3));
  EXPECT_FALSE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());
}

TEST_F(PictureEditorWindow, TooFewPixelsArePlacedSmallerWithTheNeededPixelsNamed) {
  // A user who writes a decimal comma and groups thousands, printing at 400 dpi.
  struct Restore {
    ~Restore() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  } restore;
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  settings::Run().PrintDPI = 400;
  OpenPageOne();
  WriteJpeg(pics_ + "/small.jpg", 200, 150, Qt::yellow);
  DragOntoBox(1, 3);
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  EXPECT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption1a);  // same shape: no crop
  const QRectF before(M().picPage(3).Left(), M().picPage(3).Top(), M().picPage(3).Width(),
                      M().picPage(3).Height());
  prompts_->ClearShown();
  Click(ed.cmdOK);
  const auto shown = prompts_->Shown("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  // Box 3 prints 7.63 x 5.71 cm, like box 2: 1201 x 899 pixels at 400 dpi, named one more.
  // Only the centimetres take the user's number format; the sums' "/2,54 = " and the
  // inch's note are the same in every language, and the other numbers plain digits.
  EXPECT_EQ(shown[0].text.toStdString(),
            "To print sharply at 400 dpi this picture has too few pixels.\r\nThe box measures 7,6 by "
            "5,7 cm. At 400 dpi that takes 1202x900 pixels (7,6x400/2,54 = 1202 and 5,7x400/2,54 = "
            "900; 1 inch = 2,54 cm), but the picture has 200x150 pixels. It may look blurred in print.");
  EXPECT_EQ(imaging::JpegSize(testenv::ReadFile(AlbumDir() + "_1.jpg")), QSize(200, 150));
  EXPECT_LT(M().picPage(3).Width(), before.width());
  EXPECT_EQ(Box(1, 3).attr("FILE"), "_1.jpg");
}

// The box the editor was opened for is made flatter in the edit frame before OK: the
// picture goes into the box as it stands, not at the shape it had when the editor
// opened, and stays inside it (and so inside its page).
TEST_F(PictureEditorWindow, ABoxSizedWhileTheEditorIsOpenGetsThePictureInsideIt) {
  OpenPageOne();
  WriteJpeg(pics_ + "/small.jpg", 200, 150, Qt::yellow);
  const vb::XmlNode target = Box(1, 3);
  DragOntoBox(1, 3);
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  ASSERT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption1a);  // same shape: no crop
  // Box 3 taken into the edit frame, its bottom edge dragged up to a quarter of its
  // height, and committed.
  auto& w = shell::MainWindow();
  QWindow* win = w.windowHandle();
  QTest::mouseDClick(win, Qt::LeftButton, {}, M().frmPicPage(3).Widget()->mapTo(&w, QPoint(10, 10)));
  ASSERT_EQ(placement::picDynTag(), "PI3");
  vb::PictureBox& f = *placement::Dyn().picDyn;
  DragBottomEdgeUp(f);
  QTest::mouseDClick(win, Qt::LeftButton, {}, f.mapTo(&w, f.rect().center()));
  QCoreApplication::processEvents();
  ASSERT_EQ(placement::picDynTag(), "");
  const int left = target.attr("LEFT").toInt(), top = target.attr("TOP").toInt();
  const int width = target.attr("WIDTH").toInt(), height = target.attr("HEIGHT").toInt();
  ASSERT_LT(height, 500);  // the box was 1500 units high

  Click(ed.cmdOK);
  ASSERT_EQ(target.attr("FILE"), "_1.jpg");
  const int l = target.attr("LEFT").toInt(), t = target.attr("TOP").toInt();
  EXPECT_GE(l, left);
  EXPECT_LE(l + target.attr("WIDTH").toInt(), left + width);
  EXPECT_GE(t, top);
  EXPECT_LE(t + target.attr("HEIGHT").toInt(), top + height);
  // It keeps its own shape, 4 : 3, at the box's height.
  EXPECT_EQ(target.attr("HEIGHT"), "300");
  EXPECT_EQ(target.attr("WIDTH"), "400");
}

// The box the editor was opened for is still held in the edit frame when OK is clicked,
// as it was taken or with its bottom edge dragged up: the picture lands inside its box
// on its page, in its own 4 : 3 shape, as when the box was not held, and the save that
// follows keeps it so.
TEST_F(PictureEditorWindow, OkWithTheBoxStillHeldInTheEditFramePlacesThePictureInsideItsBox) {
  const struct {
    const char* name;
    bool held, sized;
    QRect box;      // the box inside its border, in page units, as it stands at OK
    QRect picture;  // the PICTURE element after OK
    QSize copy;
  } rows[] = {
      // The picture fills the box; held in the frame or not, the element is the same.
      {"not held", false, false, {4200, 2200, 2000, 1500}, {4200, 2200, 2000, 1500}, {600, 450}},
      {"held", true, false, {4200, 2200, 2000, 1500}, {4200, 2200, 2000, 1500}, {600, 450}},
      // Held, its bottom edge dragged up to 300 units: the picture takes the box's height,
      // centred across it.
      {"sized", true, true, {4200, 2200, 2000, 300}, {4995, 2200, 400, 300}, {119, 89}},
  };
  auto& w = shell::MainWindow();
  QWindow* win = w.windowHandle();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    OpenPageOne();
    WriteJpeg(pics_ + "/a.jpg", 800, 600, QColor(30, 90, 200));
    const vb::XmlNode target = Box(1, 3);
    DragOntoBox(1, 3);
    ASSERT_TRUE(picture::PictureProcessorLoaded());
    auto& ed = PictureProcessor();
    ASSERT_TRUE(ed.isVisible());
    ASSERT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption1a);  // same shape: no crop
    if (row.held) {
      QTest::mouseDClick(win, Qt::LeftButton, {}, M().frmPicPage(3).Widget()->mapTo(&w, QPoint(10, 10)));
      QCoreApplication::processEvents();
      ASSERT_EQ(placement::picDynTag(), "PI3");
      vb::PictureBox& f = *placement::Dyn().picDyn;
      if (row.sized) {
        DragBottomEdgeUp(f);
        QCoreApplication::processEvents();
      }
      // The frame holds the box with its border, to a screen pixel (10 units here).
      const double bw = placement::BoxBorderPx(3) * vb::TwipsPerPixelX;
      const double v = pageview::State().fResz * pageview::State().ZoomFactor;
      EXPECT_NEAR((f.Left() + bw) / v, row.box.left(), 10);
      EXPECT_NEAR((f.Top() + bw) / v, row.box.top(), 10);
      EXPECT_NEAR((f.Width() - 2 * bw) / v, row.box.width(), 10);
      EXPECT_NEAR((f.Height() - 2 * bw) / v, row.box.height(), 10);
    }

    Click(ed.cmdOK);
    EXPECT_EQ(placement::picDynTag(), "");
    ASSERT_EQ(target.attr("FILE"), "_1.jpg");
    auto stored = [&] {
      return QRect(target.attr("LEFT").toInt(), target.attr("TOP").toInt(), target.attr("WIDTH").toInt(),
                   target.attr("HEIGHT").toInt());
    };
    auto shown = [&] {
      return QString("LEFT %1 TOP %2 WIDTH %3 HEIGHT %4")
          .arg(target.attr("LEFT"), target.attr("TOP"), target.attr("WIDTH"), target.attr("HEIGHT"))
          .toStdString();
    };
    EXPECT_EQ(stored(), row.picture) << shown();
    EXPECT_TRUE(row.box.contains(stored()));
    // The copy and the image showing it keep the picture's 4 : 3, not the box's shape.
    EXPECT_EQ(imaging::JpegSize(testenv::ReadFile(AlbumDir() + "_1.jpg")), row.copy);
    // The image control of the box, at the slot its element holds now.
    auto shownRatio = [&] {
      const auto boxes = album::Album().oDOM.root().child(0).children("PICTURE");
      for (size_t k = 0; k < boxes.size(); ++k)
        if (boxes[k] == target) return M().picPage(int(k) + 1).Width() / M().picPage(int(k) + 1).Height();
      return 0.0;
    };
    EXPECT_NEAR(shownRatio(), 4.0 / 3.0, 0.01);

    // Saved: the element keeps its rectangle.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(win, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_TRUE(album::Album().AlbumSaved);
    EXPECT_EQ(stored(), row.picture) << shown();
    EXPECT_NEAR(shownRatio(), 4.0 / 3.0, 0.01);
  }
}

// The user's way from the drop to the placed picture: the drag with real presses, moves
// and a release on the main window, then one click through the editor's window on
// "Place". Nothing the drag or the editor's opening leaves behind (the drag's filters,
// its cursor, the release it ends with, the busy state of the load) takes that click.
TEST_F(PictureEditorWindow, OneClickOnPlaceThroughTheWindowPlacesADroppedPicture) {
  OpenPageOne();
  WriteJpeg(pics_ + "/a.jpg", 800, 600, QColor(30, 90, 200));
  WriteJpeg(pics_ + "/b.jpg", 800, 600, QColor(200, 90, 30));
  // The empty box first, then the same box filled, each by a picture of its shape.
  const struct {
    int thumb;
    const char* copy;
  } drops[] = {{1, "_1.jpg"}, {2, "_2.jpg"}};
  for (const auto& d : drops) {
    SCOPED_TRACE(d.copy);
    DragOntoBox(d.thumb, 2);
    ASSERT_TRUE(picture::PictureProcessorLoaded());
    auto& ed = PictureProcessor();
    ASSERT_TRUE(ed.isVisible());
    ASSERT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption1a);
    EXPECT_EQ(vb::DragSource(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const QPoint place = ed.cmdOK->mapTo(&ed, ed.cmdOK->rect().center());
    QTest::mouseClick(ed.windowHandle(), Qt::LeftButton, {}, place);
    QCoreApplication::processEvents();
    EXPECT_FALSE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());
    EXPECT_EQ(Box(1, 2).attr("FILE"), d.copy);
    EXPECT_TRUE(QFileInfo::exists(AlbumDir() + d.copy));
  }
}

// After a drop and OK in the editor a tip names what lies under the pointer now: the
// box just filled names its picture, and the tip that comes up there is the box's, not
// the dragged thumbnail's.
TEST_F(PictureEditorWindow, TipsAfterADropNameWhatIsUnderThePointerNow) {
  OpenPageOne();
  auto& w = shell::MainWindow();
  clsToolTip& tip = oToolTip();
  tip.Create(&w);
  tip.DelayTime(TTDT_INITIAL, 50);
  events::Hover() = events::HoverIndexes();  // no tip of another test's window
  WriteJpeg(pics_ + "/p.jpg", 1600, 1200, Qt::darkGreen);
  auto* list = ShowPictures();
  tip.AddTool(static_cast<QWidget*>(list), QString());  // the list's tool, as the start-up makes it
  QWidget* box = M().frmPicPage(2).Widget();
  const QPoint onBox = box->mapTo(&w, box->rect().center());
  QTest::mouseMove(w.windowHandle(), w.picPages->mapTo(&w, QPoint(2, 2)));  // a move from elsewhere
  QTest::mouseMove(w.windowHandle(), onBox);                                // the empty box's tip is built
  ASSERT_TRUE(tip.ToolText(M().frmPicPage(2)).startsWith(Texts().frmBrenvix_DelFigure1 + " "));
  DragOntoBox(1, 2);
  ASSERT_TRUE(PictureProcessor().isVisible());
  Click(PictureProcessor().cmdOK);  // the crop
  Click(PictureProcessor().cmdOK);  // the fit
  ASSERT_FALSE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());
  ASSERT_EQ(Box(1, 2).attr("FILE"), "_1.jpg");
  QTest::mouseMove(w.windowHandle(), onBox + QPoint(2, 2));
  EXPECT_TRUE(tip.ToolText(M().frmPicPage(2)).startsWith("_1.jpg  ("))
      << tip.ToolText(M().frmPicPage(2)).toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return tip.TipVisible(); }));
  EXPECT_TRUE(tip.TipWindow()->text().startsWith("_1.jpg  (")) << tip.TipWindow()->text().toStdString();
  tip.RemoveTool(static_cast<QWidget*>(list));
  tip.Reset();
}

// A picture whose data ends early or is damaged, in any format the browser offers, or
// whose header claims more pixels than the program holds or its data carries, is
// refused with a box naming it; the box of the page stays empty and no copy is made.
TEST_F(PictureEditorWindow, ADamagedOrOversizedPictureDroppedOnABoxIsRefusedWithABoxNamingIt) {
  OpenPageOne();
  const QByteArray good = testenv::RampsJpeg(600, 400), small = testenv::RampsJpeg(200, 100);
  const QString refused =
      "Picture '%1' is refused: its header gives %2 pixels, more than the program can hold "
      "or than its file can carry.";
  const QString unreadable = "Error loading image file '%1'.";
  struct Case {
    QString file;
    QByteArray data;
    QString box;
  };
  std::vector<Case> cases;
  for (const testenv::DamagedPicture& d : testenv::DamagedPictures())
    cases.push_back(
        {d.file, d.data,
         d.refused.isValid()
             ? refused.arg("%1", QString("%1 x %2").arg(d.refused.width()).arg(d.refused.height()))
             : unreadable});
  cases.push_back({"b.jpg", testenv::MarkerInData(good), unreadable});
  cases.push_back({"c.jpg", testenv::ClaimingSize(good, 20000, 20000), refused.arg("%1", "20000 x 20000")});
  cases.push_back({"d.jpg", testenv::ClaimingSize(small, 10000, 10000), refused.arg("%1", "10000 x 10000")});
  for (const Case& c : cases) testenv::WriteFile(pics_ + "/" + c.file, c.data);
  auto* list = ShowPictures();
  ASSERT_TRUE(list);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    int thumb = 1;
    while (thumb <= list->Count() && list->FileAt(thumb) != c.file) ++thumb;
    prompts_->ClearShown();
    DragOntoBox(thumb, 2);
    const auto shown = prompts_->Shown("MsgBox");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.box.arg(pics_ + "/" + c.file));
    EXPECT_EQ(shown[0].style & vb::vbCritical, vb::vbCritical);
    ASSERT_TRUE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());
    EXPECT_EQ(PictureProcessor().PixWidth, 0);
    Click(PictureProcessor().cmdCancel);
    EXPECT_EQ(Box(1, 2).attr("FILE"), "");
    EXPECT_EQ(album::Plan().PicFiles[2], "");
    EXPECT_FALSE(M().picPage.IsLoaded(2));
  }
  EXPECT_FALSE(QFile::exists(AlbumDir() + "_1.jpg"));
}

// After a refused picture the editor stays open without a picture, with the focus, until
// Cancel or Escape; OK has nothing to place. The next drop takes it over: on the same box
// it keeps the image the first drop loaded, on another box that image is undone as
// Cancel undoes it; either way the good picture is placed.
TEST_F(PictureEditorWindow, AfterARefusedDropTheEditorStaysForCancelAndTheNextDropTakesItOver) {
  OpenPageOne();
  const QByteArray ramps = testenv::RampsJpeg(600, 400);
  const QString unreadable = "Error loading image file '%1'.";
  const QString refused =
      "Picture '%1' is refused: its header gives 60000 x 60000 pixels, more than the program can hold "
      "or than its file can carry.";
  struct Case {
    QString bad;
    QByteArray data;
    QString box;    // %1 = the picture's path
    int refusedOn;  // an empty box
    int placedOn;   // the next drop's box
    QString good;
  };
  const Case cases[] = {
      {"damaged.jpg", testenv::MarkerInData(ramps), unreadable, 2, 2, "good1.jpg"},
      {"huge.jpg", testenv::ClaimingSize(ramps, 60000, 60000), refused, 3, 2, "good2.jpg"},
  };
  for (const Case& c : cases) {
    testenv::WriteFile(pics_ + "/" + c.bad, c.data);
    WriteJpeg(pics_ + "/" + c.good, 900, 600, Qt::darkCyan);
  }
  auto* list = ShowPictures();
  const auto thumbOf = [&](const QString& file) {
    int thumb = 1;
    while (thumb <= list->Count() && list->FileAt(thumb) != file) ++thumb;
    return thumb;
  };
  int copies = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad.toStdString());
    prompts_->ClearShown();
    DragOntoBox(thumbOf(c.bad), c.refusedOn);
    const auto shown = prompts_->Shown("MsgBox");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.box.arg(pics_ + "/" + c.bad));
    auto& ed = PictureProcessor();
    ASSERT_TRUE(picture::PictureProcessorLoaded() && ed.isVisible());
    EXPECT_EQ(ed.Caption(), Texts().frmPictureProcessor_Me_Caption + " (0x0 pixels)");
    EXPECT_FALSE(ed.cmdOK->isEnabled());
    EXPECT_TRUE(ed.cmdCancel->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == ed.windowHandle(); }));
    EXPECT_EQ(ed.focusWidget(), ed.cmdCancel);
    EXPECT_FALSE(album::EditorOpen(album::Gate::PictureEditor));  // vacant: taken over
    EXPECT_TRUE(album::EditorOpen(album::Gate::Elements));        // still open
    EXPECT_TRUE(M().picPage.IsLoaded(c.refusedOn));               // the drop's image, until Cancel
    EXPECT_EQ(Box(1, c.refusedOn).attr("FILE"), "");

    prompts_->ClearShown();
    DragOntoBox(thumbOf(c.good), c.placedOn);
    EXPECT_TRUE(prompts_->Shown("MsgBox").empty());  // no "still open" box
    ASSERT_TRUE(picture::PictureProcessorLoaded() && ed.isVisible());
    EXPECT_EQ(ed.BoxIndex, c.placedOn);
    EXPECT_EQ(M().picPage.IsLoaded(c.refusedOn), c.refusedOn == c.placedOn);
    EXPECT_EQ(ed.Caption(), Texts().frmPictureProcessor_Me_Caption + " (900x600 pixels)");
    EXPECT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption2);
    Click(ed.cmdOK);  // the crop
    Click(ed.cmdOK);  // the fit
    EXPECT_FALSE(picture::PictureProcessorLoaded());
    const QString copy = QString("_%1.jpg").arg(++copies);
    EXPECT_EQ(Box(1, c.placedOn).attr("FILE"), copy);
    EXPECT_EQ(Box(1, c.placedOn).attr("SOURCE"), pics_ + "/" + c.good);
    EXPECT_TRUE(QFile::exists(AlbumDir() + copy));
    EXPECT_EQ(Box(1, 3).attr("FILE"), "");
  }

  // Escape, sent where the window system sends keys, closes the vacant editor as Cancel
  // does: the drop's image is undone.
  prompts_->ClearShown();
  DragOntoBox(thumbOf("damaged.jpg"), 3);
  ASSERT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == PictureProcessor().windowHandle(); }));
  QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());
  EXPECT_FALSE(M().picPage.IsLoaded(3));
  EXPECT_FALSE(album::EditorOpen(album::Gate::Elements));

  // A new background from a refused picture stays for Cancel too, which ends the
  // background mode; a drop taking the vacant editor over ends it the same way.
  for (const bool byDrop : {false, true}) {
    std::optional<picture::BackgroundEnd> end;
    prompts_->ClearShown();
    EXPECT_TRUE(
        picture::ProcessBackground(pics_ + "/damaged.jpg", [&](picture::BackgroundEnd e) { end = e; }));
    EXPECT_EQ(prompts_->Shown("MsgBox").size(), 1u);
    ASSERT_TRUE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());
    EXPECT_FALSE(end);
    if (byDrop) {
      DragOntoBox(thumbOf("good1.jpg"), 3);
      EXPECT_EQ(end, picture::BackgroundEnd::Cancelled);
      ASSERT_TRUE(PictureProcessor().isVisible());
      EXPECT_EQ(PictureProcessor().BoxIndex, 3);
    }
    Click(PictureProcessor().cmdCancel);
    EXPECT_EQ(end, picture::BackgroundEnd::Cancelled);
    EXPECT_FALSE(M().picPage.IsLoaded(3));
  }
}

// Reload reads the file again; one that cannot be read any more is reported and the
// picture shown stays.
TEST_F(PictureEditorWindow, AReloadThatCannotReadTheFileIsReported) {
  OpenPageOne();
  const QString src = pics_ + "/a.jpg";
  WriteJpeg(src, 800, 600, Qt::red);
  DragOntoBox(1, 2);
  auto& ed = PictureProcessor();
  ASSERT_EQ(ed.PixWidth, 800);
  testenv::WriteFile(src, testenv::CutInHalf(testenv::RampsJpeg(600, 400)));
  Reported().clear();
  Click(ed.cmdReload);
  QFile::remove(src);
  Click(ed.cmdReload);
  EXPECT_EQ(Reported(), QStringList({"modImageKit:ReloadImage:1 481", "modImageKit:ReloadImage:1 53"}));
  EXPECT_EQ(ed.PixWidth, 800);
  EXPECT_EQ(ed.IkDisp1->Image().size(), QSize(800, 600));
  Click(ed.cmdCancel);
  EXPECT_FALSE(ed.isVisible());  // the failed reads left no operation counted as under way
}

TEST_F(PictureEditorWindow, CancelUndoesOnlyTheDropsImageAndAGoneBoxGetsNothing) {
  OpenPageOne();
  WriteJpeg(pics_ + "/a.jpg", 800, 600, Qt::red);
  DragOntoBox(1, 2);
  ASSERT_TRUE(M().picPage.IsLoaded(2));
  Click(PictureProcessor().cmdCancel);
  EXPECT_FALSE(M().picPage.IsLoaded(2));
  EXPECT_TRUE(M().picPage.IsLoaded(1));  // the filled box keeps its picture

  // The box is removed while the editor is open: OK stores and records nothing.
  DragOntoBox(1, 2);
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  vb::XmlNode page = album::Album().oDOM.root().child(0);
  page.removeChild(Box(1, 2));
  prompts_->ClearShown();
  Click(ed.cmdOK);
  EXPECT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  EXPECT_FALSE(QFile::exists(AlbumDir() + "_1.jpg"));
  EXPECT_EQ(album::Plan().PicFiles[2], "");
}

TEST_F(PictureEditorWindow, DragIconsAndDropsOutsideThePageViewOrOfOtherSources) {
  OpenPageOne();
  WriteJpeg(pics_ + "/a.jpg", 800, 600, Qt::red);
  auto* list = ShowPictures();
  list->Select(1);
  const QImage yes(vb::ProgramFile("yes.ico")), no(vb::ProgramFile("no.ico"));
  events::Picture_DragOver(list, 0);
  EXPECT_EQ(list->DragIcon(), yes);
  events::Picture_DragOver(list, 2);
  EXPECT_EQ(list->DragIcon(), yes);
  events::Picture_DragOver(list, 1);
  EXPECT_EQ(list->DragIcon(), no);
  // Another source, or the overview: nothing happens.
  events::frmPicPage_DragDrop(2, &M().frmPicPage(3));
  EXPECT_FALSE(M().picPage.IsLoaded(2));
  shell::MainWindow().SelectTab(1);
  events::Picture_DragOver(list, 0);
  EXPECT_EQ(list->DragIcon(), no);
  events::frmPicPage_DragDrop(2, list);
  EXPECT_FALSE(M().picPage.IsLoaded(2));
  EXPECT_FALSE(picture::PictureProcessorLoaded());
}

namespace {

// The dark extent of the copy's middle row and column: the size of the square drawn
// in the middle of the source picture.
QSize DarkSquare(const QImage& img) {
  int w = 0, h = 0;
  for (int x = 0; x < img.width(); ++x) w += qGray(img.pixel(x, img.height() / 2)) < 128;
  for (int y = 0; y < img.height(); ++y) h += qGray(img.pixel(img.width() / 2, y)) < 128;
  return {w, h};
}

}  // namespace

// A turn after the crop gives the picture another shape: the crop is proposed again
// (a turn back needs none), and the picture is cut to the box's shape, not stretched.
TEST_F(PictureEditorWindow, ATurnAfterTheCropProposesTheCropAgain) {
  OpenPageOne();
  // 3000 x 2000 with a black square of 600 x 600 in the middle.
  QImage src(3000, 2000, QImage::Format_RGB32);
  src.fill(Qt::white);
  QPainter(&src).fillRect(1200, 700, 600, 600, Qt::black);
  ASSERT_TRUE(imaging::SaveJpeg(src, pics_ + "/square.jpg", 90));
  DragOntoBox(1, 2);
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  const TextTable& x = Texts();
  ASSERT_EQ(ed.cmdOK->Caption(), x.frmPictureProcessor_cmdOK_Caption2);
  Click(ed.cmdOK);  // crop to 2664 x 2000, the box's 4 : 3
  ASSERT_EQ(ed.cmdOK->Caption(), x.frmPictureProcessor_cmdOK_Caption1a);

  Click(ed.cmdRotate1);  // 2000 x 2664: taller than the box
  EXPECT_EQ(ed.Caption(), x.frmPictureProcessor_Me_Caption + " (2000x2664 pixels)");
  EXPECT_EQ(ed.cmdOK->Caption(), x.frmPictureProcessor_cmdOK_Caption2);
  EXPECT_FALSE(ed.AspectDone);
  // The whole width and 2000 / 1.332 = 1502 rows, centred: 1332 - 751 = 581.
  EXPECT_EQ(ed.IkDisp1->Sel(), (picture::Selection{0, 581, 2000, 2083}));

  Click(ed.cmdRotate2);  // back to the cropped shape
  EXPECT_EQ(ed.cmdOK->Caption(), x.frmPictureProcessor_cmdOK_Caption1a);
  EXPECT_TRUE(ed.IkDisp1->Sel().empty());
  EXPECT_TRUE(ed.AspectDone);

  Click(ed.cmdRotate1);
  ASSERT_EQ(ed.cmdOK->Caption(), x.frmPictureProcessor_cmdOK_Caption2);
  Click(ed.cmdOK);  // crop again, to 2000 x 1502
  EXPECT_EQ(ed.Caption(), x.frmPictureProcessor_Me_Caption + " (2000x1502 pixels)");
  ASSERT_EQ(ed.cmdOK->Caption(), x.frmPictureProcessor_cmdOK_Caption1a);
  Click(ed.cmdOK);  // place
  EXPECT_FALSE(PictureProcessor().isVisible());

  // The box's 600 x 449 pixels at 200 dpi, and the square still square: 600 x 0.3 = 180
  // each way (a stretched fit would draw it 180 x 101).
  QImage copy;
  ASSERT_TRUE(copy.load(AlbumDir() + "_1.jpg"));
  EXPECT_EQ(copy.size(), QSize(600, 449));
  const QSize square = DarkSquare(copy);
  EXPECT_NEAR(square.width(), 180, 2);
  EXPECT_NEAR(square.height(), 180, 2);
}

// The editor is owned by the main window, as the text editor is: the window system
// keeps it above the main window, also after a click there.
TEST_F(PictureEditorWindow, TheEditorStaysAboveTheMainWindow) {
  OpenPageOne();
  WriteJpeg(pics_ + "/a.jpg", 800, 600, Qt::red);
  DragOntoBox(1, 2);
  auto& ed = PictureProcessor();
  auto& w = shell::MainWindow();
  ASSERT_TRUE(ed.isVisible());
  const auto owned = [&] {
    EXPECT_TRUE(ed.isWindow());
    EXPECT_EQ(ed.parentWidget(), &w);
    EXPECT_EQ(ed.windowType(), Qt::Dialog);
    ASSERT_TRUE(ed.windowHandle());
    EXPECT_EQ(ed.windowHandle()->transientParent(), w.windowHandle());
  };
  owned();
  // Still resizable, with its own size.
  EXPECT_NE(ed.minimumSize(), ed.maximumSize());
  EXPECT_EQ(ed.size(), vb::TwipsToPixels(0, 0, 10815, 8175).size());

  QTabBar* tabs = w.TabStrip1Tabs;
  QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, tabs->mapTo(&w, tabs->tabRect(1).center()));
  QCoreApplication::processEvents();
  EXPECT_TRUE(ed.isVisible());
  owned();

  // A second picture while it is open is refused with the editor brought back.
  ed.showMinimized();
  prompts_->ClearShown();
  EXPECT_FALSE(picture::EditPicture(pics_ + "/a.jpg"));
  ASSERT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  EXPECT_EQ(prompts_->Shown("MsgBox")[0].text, GetFromINI("frmPictureProcessor", "EditorInUse"));
  EXPECT_FALSE(ed.isMinimized());
  Click(ed.cmdCancel);
}

// The panel's controls lie inside the window's client area, down to the bottom-most, at the
// window's own size and at the smallest a user can drag it to (the least size the window
// system is told).
TEST_F(PictureEditorWindow, ThePanelLiesInsideTheWindowAtEverySize) {
  OpenPageOne();
  WriteJpeg(pics_ + "/a.jpg", 800, 600, Qt::red);
  DragOntoBox(1, 2);
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  for (const QSize asked : {QSize(721, 545), QSize(300, 200), QSize(721, 530), QSize(1000, 700)}) {
    ed.resize(asked);
    QCoreApplication::processEvents();
    EXPECT_EQ(ed.windowHandle()->minimumSize(), QSize(352, 545));
    const QRect client = ed.Client()->rect();
    for (QWidget* c : ed.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!c->isVisible()) continue;
      EXPECT_TRUE(client.contains(c->geometry()))
          << c->objectName().toStdString() << " at " << asked.width() << "x" << asked.height();
    }
    // The margin below Cancel, the panel's bottom-most control, as above its top row.
    EXPECT_GE(client.bottom() - ed.cmdCancel->geometry().bottom(), 8) << asked.height();
  }
  Click(ed.cmdCancel);
}

TEST_F(PictureEditorWindow, ATurnedBoxGetsItsPictureAndItsTurnedSize) {
  OpenPageOne();
  WriteJpeg(pics_ + "/a.jpg", 2000, 1200, Qt::green);
  DragOntoBox(1, 4, true);  // box 4 is turned by 30 degrees
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  if (ed.cmdOK->Caption() == Texts().frmPictureProcessor_cmdOK_Caption2) Click(ed.cmdOK);
  Click(ed.cmdOK);
  const vb::XmlNode e = Box(1, 4);
  EXPECT_EQ(e.attr("FILE"), "_1.jpg");
  // The unturned 2000 x 1200 turned by 30 degrees: 1200 sin 30 + 2000 cos 30 = 2332 across,
  // 1200 cos 30 + 2000 sin 30 = 2039 down.
  EXPECT_EQ(e.attr("WIDTH2"), "2000");
  EXPECT_EQ(e.attr("HEIGHT2"), "1200");
  EXPECT_EQ(e.attr("WIDTH"), "2332");
  EXPECT_EQ(e.attr("HEIGHT"), "2039");
  EXPECT_TRUE(e.hasAttr("TRANSLATION_X"));
  EXPECT_TRUE(M().frmPicPageRot(4).Visible());
}

TEST_F(PictureEditorWindow, AFixedPictureOfACalendarGetsItsCopyWithoutABoxEntry) {
  OpenPageOne("Kalp");
  WriteJpeg(pics_ + "/a.jpg", 1300, 1000, Qt::blue);
  const auto files = album::Plan().PicFiles;
  DragOnto(1, M().fpicPage(1));
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  EXPECT_TRUE(ed.FixedTarget);
  if (ed.cmdOK->Caption() == Texts().frmPictureProcessor_cmdOK_Caption2) Click(ed.cmdOK);
  Click(ed.cmdOK);
  const vb::XmlNode e = album::Album().oDOM.root().child(0).children("FIXED_PICTURE")[0];
  EXPECT_EQ(e.attr("FILE"), "_1.jpg");
  EXPECT_EQ(album::Plan().PicFiles, files);
  EXPECT_FALSE(M().fpicPage(1).Picture().isNull());
  EXPECT_EQ(M().fpicPage(1).BorderStyle(), 0);
}

TEST_F(PictureEditorWindow, TheBatchFillUsesTheHiddenEditorAndShowsNoMessage) {
  OpenPageOne();
  shell::MainWindow().SelectTab(1);  // the batch fill works in the overview
  WriteJpeg(pics_ + "/small.jpg", 40, 30, Qt::yellow);
  picture::Batch().BatchRunning = true;
  ASSERT_TRUE(picture::PrepareEmptyBox(2));
  vb::Image& img = M().picPage(2);
  img.Move(0, 0, M().frmPicPage(2).Width(), M().frmPicPage(2).Height());
  prompts_->ClearShown();
  ASSERT_TRUE(picture::ProcessPicture(pics_ + "/small.jpg", 2, int(img.Width()), int(img.Height()), false));
  EXPECT_FALSE(PictureProcessor().isVisible());
  picture::Fit(-1);
  picture::Batch().BatchRunning = false;
  EXPECT_TRUE(prompts_->Shown("MsgBox").empty());  // too few pixels, but no message in a batch
  EXPECT_EQ(Box(1, 2).attr("FILE"), "_1.jpg");
  EXPECT_EQ(imaging::JpegSize(testenv::ReadFile(AlbumDir() + "_1.jpg")), QSize(40, 30));
  EXPECT_TRUE(picture::PictureProcessorLoaded());
  // The hidden window is free for the next picture.
  EXPECT_FALSE(album::EditorOpen(album::Editor::Picture));
}

TEST_F(PictureEditorWindow, ANewBackgroundIsStoredAndTheDialogToldSo) {
  OpenPageOne();
  const album::ProductSpecs& pr = album::Product();
  const QString src = pics_ + "/page.jpg";
  WriteJpeg(src, pr.PrintWidthMM * 10, pr.PrintHeightMM * 10, Qt::darkCyan);  // the page's shape
  using End = picture::BackgroundEnd;
  std::vector<End> told;
  ASSERT_TRUE(picture::ProcessBackground(src, [&](End end) { told.push_back(end); }));
  auto& ed = PictureProcessor();
  EXPECT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption1c);
  Click(ed.cmdOK);
  EXPECT_EQ(told, std::vector<End>{End::Stored});
  EXPECT_TRUE(QDir(album::GetBGPathForChange(1)).exists(picture::BackgroundName(1)));  // the user's folder
  // Cancel tells the dialog to stay closed.
  ASSERT_TRUE(picture::ProcessBackground(src, [&](End end) { told.push_back(end); }));
  Click(PictureProcessor().cmdCancel);
  EXPECT_EQ(told, (std::vector<End>{End::Stored, End::Cancelled}));
}

// One background of the user's own, added through the background dialog: the user's
// folder holds it alone, and the dialog lists it with the supplied ones.
TEST_F(PictureEditorWindow, AnAddedBackgroundIsAloneInTheUsersFolderAndListedWithTheSuppliedOnes) {
  OpenPageOne();
  QDir(album::GetBGPathForChange(1)).removeRecursively();  // nothing of another test's
  const album::ProductSpecs& pr = album::Product();
  const QString src = pics_ + "/page.jpg";
  WriteJpeg(src, pr.PrintWidthMM * 10, pr.PrintHeightMM * 10, Qt::darkCyan);  // the page's shape
  prompts_->AnswerText(src);
  const auto shown = [](QDialog* d) {
    auto* f = dynamic_cast<decor::frmBackground*>(d);
    EXPECT_NE(f, nullptr);
    if (f) {
      f->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
    }
    return f;
  };
  prompts_->AnswerModal([&](QDialog* d) {
    if (auto* f = shown(d)) Click(f->cmdAddBackground);
    return 0;
  });
  QStringList listed;
  prompts_->AnswerModal([&](QDialog* d) {
    if (auto* f = shown(d)) {
      for (int i = 1; i <= f->IkThumb2->Count(); ++i) listed << f->IkThumb2->FileAt(i);
      Click(f->cmdCancel);
    }
    return 0;
  });
  shell::MainWindow().mnuChangeBackgrounds_Click();
  ASSERT_TRUE(PictureProcessor().isVisible());
  EXPECT_EQ(PictureProcessor().cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption1c);
  Click(PictureProcessor().cmdOK);  // stored: the dialog comes back
  EXPECT_TRUE(QTest::qWaitFor([] { return decor::BackgroundDialog() == nullptr; }));
  EXPECT_TRUE(prompts_->QueueEmpty());
  EXPECT_EQ(QDir(album::GetBGPathForChange(1)).entryList(QDir::Files), QStringList{"01.jpg"});
  const QStringList supplied = QDir(album::GetBGPath(1)).entryList({"*.jpg"}, QDir::Files);
  EXPECT_TRUE(supplied.contains("White.jpg"));
  EXPECT_FALSE(supplied.contains("01.jpg"));
  EXPECT_EQ(listed, QStringList{"01.jpg"} + supplied);
  QDir(album::GetBGPathForChange(1)).removeRecursively();
}

TEST_F(PictureEditorWindow, AFailedStoreRecordsNothing) {
  OpenPageOne();
  WriteJpeg(pics_ + "/a.jpg", 800, 600, Qt::red);
  DragOntoBox(1, 3);
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  album::Album().AlbumSaved = true;
  // The album folder is gone when the copy is written.
  ASSERT_TRUE(QDir().rename(AlbumDir(), AlbumDir().chopped(1) + "_moved"));
  prompts_->ClearShown();
  Click(ed.cmdOK);
  const auto shown = prompts_->Shown("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].text.startsWith("Error saving JPEG file '")) << shown[0].text.toStdString();
  EXPECT_EQ(Box(1, 3).attr("FILE"), "");
  EXPECT_EQ(album::Plan().PicFiles[3], "");
  EXPECT_TRUE(album::Album().AlbumSaved);
}

TEST_F(PictureEditorWindow, TheBoxFollowsItsElementWhenSlotsAreRenumbered) {
  OpenPageOne();
  WriteJpeg(pics_ + "/a.jpg", 800, 600, Qt::red);
  DragOntoBox(1, 3);
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  // Another entry point while the window is busy with this box is refused.
  prompts_->ClearShown();
  EXPECT_FALSE(picture::EditPicture(pics_ + "/a.jpg"));
  EXPECT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  EXPECT_EQ(ed.BoxIndex, 3);
  // The second box brought to front through its menu: the boxes behind it move down a
  // slot, the third (the editor's) to slot 2, and the second becomes the last.
  auto& w = shell::MainWindow();
  for (QAction* a : w.Menu("mnuPopupFigure")->actions())  // captions to choose by
    if (!a->isSeparator()) a->setText(a->objectName());
  const vb::XmlNode target = Box(1, 3), second = Box(1, 2);
  prompts_->AnswerPopup("mnuFig2Front");
  QTest::mouseClick(w.windowHandle(), Qt::RightButton, {},
                    M().frmPicPage(2).Widget()->mapTo(&w, QPoint(4, 4)));
  QCoreApplication::processEvents();
  ASSERT_TRUE(prompts_->QueueEmpty());
  ASSERT_EQ(Box(1, 2), target);
  ASSERT_EQ(Box(1, 4), second);
  Click(ed.cmdOK);
  EXPECT_EQ(ed.BoxIndex, 2);
  EXPECT_EQ(Box(1, 2).attr("FILE"), "_1.jpg");
  EXPECT_EQ(album::Plan().PicFiles[2], "_1.jpg|" + pics_ + "/a.jpg");
  EXPECT_EQ(Box(1, 4).attr("FILE"), "");
  EXPECT_EQ(album::Plan().PicFiles[4], "");
}

TEST_F(PictureEditorWindow, EditInPlaceTurnsAndSavesAtomicallyAndSlidersAccumulate) {
  const QString png = pics_ + "/p.png";
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(QColor(100, 100, 100));
  ASSERT_TRUE(img.save(png));
  ASSERT_TRUE(picture::EditPicture(png));
  auto& ed = PictureProcessor();
  EXPECT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption1b);
  // Brightness: 0 -> 10 applies +50, 10 -> 4 applies -30. A close asked for while the
  // change runs (its progress lets events through) is refused.
  bool unloaded = true;
  QTimer::singleShot(0, &ed, [&] { unloaded = ed.Unload(); });
  ed.HScrollBrightness->Value(10);
  EXPECT_FALSE(unloaded);
  EXPECT_EQ(qRed(ed.IkDisp1->Image().pixel(5, 5)), 150);
  EXPECT_TRUE(ed.FrmBrightness->title().endsWith("(60%)"));
  ed.HScrollBrightness->Value(4);
  EXPECT_EQ(qRed(ed.IkDisp1->Image().pixel(5, 5)), 120);
  EXPECT_EQ(ed.BrightnessLast, 4);
  Click(ed.cmdRotate1);
  EXPECT_EQ(ed.Caption(), Texts().frmPictureProcessor_Me_Caption + " (20x40 pixels)");
  Click(ed.cmdOK);
  const QByteArray saved = testenv::ReadFile(png);
  EXPECT_TRUE(imaging::IsJpeg(saved));
  EXPECT_EQ(imaging::JpegSize(saved), QSize(20, 40));

  // The thumbnail menu's edit command opens the selected file the same way.
  QImage(30, 10, QImage::Format_RGB32).save(pics_ + "/q.png");
  auto* list = ShowPictures();
  list->Select(list->Count());
  ASSERT_EQ(list->SelectedFile(), "q.png");
  shell::MainWindow().mnu("mnuEditFigure")->trigger();
  ASSERT_TRUE(PictureProcessor().isVisible());
  EXPECT_TRUE(PictureProcessor().EditOnly);
  EXPECT_EQ(PictureProcessor().FileName(), pics_ + "/q.png");
  Click(PictureProcessor().cmdCancel);

  // A file that cannot be loaded is never written.
  const QString bad = pics_ + "/bad.jpg";
  testenv::WriteFile(bad, "no picture");
  prompts_->ClearShown();
  EXPECT_FALSE(picture::EditPicture(bad));
  EXPECT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  ASSERT_TRUE(PictureProcessor().isVisible());  // open for Cancel, with nothing to save
  EXPECT_FALSE(PictureProcessor().cmdOK->isEnabled());
  Click(PictureProcessor().cmdCancel);
  EXPECT_EQ(testenv::ReadFile(bad), "no picture");
}

// "Edit picture..." on a filled box, then OK without a change, keeps the box's copy and
// writes none, however often; a turned picture is a change: a new copy, and the old one
// is left to the clean-up of unused copies that follows an order.
TEST_F(PictureEditorWindow, EditingAgainWithoutAChangeKeepsTheCopy) {
  OpenPageOne();
  const QString src = pics_ + "/wide.jpg";
  WriteJpeg(src, 3000, 2000, QColor(30, 90, 200));
  DragOntoBox(1, 2);
  Click(PictureProcessor().cmdOK);  // crop
  Click(PictureProcessor().cmdOK);  // fit
  ASSERT_EQ(Box(1, 2).attr("FILE"), "_1.jpg");
  const QStringList before = QDir(AlbumDir()).entryList(QDir::Files, QDir::Name);
  ASSERT_TRUE(before.contains("_1.jpg"));
  const QStringList geometry{Box(1, 2).attr("LEFT"), Box(1, 2).attr("TOP"), Box(1, 2).attr("WIDTH"),
                             Box(1, 2).attr("HEIGHT")};
  auto& w = shell::MainWindow();
  for (QAction* a : w.Menu("mnuPopupFigure")->actions())  // captions to choose by
    if (!a->isSeparator()) a->setText(a->objectName());
  const auto editAgain = [&] {
    prompts_->AnswerPopup("mnuEdtFigure");
    QTest::mouseClick(w.windowHandle(), Qt::RightButton, {},
                      M().frmPicPage(2).Widget()->mapTo(&w, QPoint(4, 4)));
    QCoreApplication::processEvents();
    ASSERT_TRUE(prompts_->QueueEmpty());
    ASSERT_TRUE(PictureProcessor().isVisible());
    EXPECT_EQ(PictureProcessor().FileName(), AlbumDir() + "_1.jpg");
  };
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    editAgain();
    EXPECT_EQ(PictureProcessor().cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption1a);
    Click(PictureProcessor().cmdOK);
    EXPECT_FALSE(PictureProcessor().isVisible());
    EXPECT_EQ(QDir(AlbumDir()).entryList(QDir::Files, QDir::Name), before);
    EXPECT_EQ(Box(1, 2).attr("FILE"), "_1.jpg");
    EXPECT_EQ(Box(1, 2).attr("SOURCE"), src);
    EXPECT_EQ(album::Plan().PicFiles[2], "_1.jpg|" + src);
    EXPECT_EQ((QStringList{Box(1, 2).attr("LEFT"), Box(1, 2).attr("TOP"), Box(1, 2).attr("WIDTH"),
                           Box(1, 2).attr("HEIGHT")}),
              geometry);
  }

  editAgain();
  Click(PictureProcessor().cmdRotate1);
  if (PictureProcessor().cmdOK->Caption() == Texts().frmPictureProcessor_cmdOK_Caption2)
    Click(PictureProcessor().cmdOK);  // crop the turned picture to the box
  Click(PictureProcessor().cmdOK);
  EXPECT_EQ(Box(1, 2).attr("FILE"), "_2.jpg");
  EXPECT_EQ(Box(1, 2).attr("SOURCE"), AlbumDir() + "_1.jpg");
  EXPECT_TRUE(QFile::exists(AlbumDir() + "_2.jpg"));
  order::DeleteUnusedPictures(order::OpenAlbumOrder());
  EXPECT_FALSE(QFile::exists(AlbumDir() + "_1.jpg"));
  EXPECT_TRUE(QFile::exists(AlbumDir() + "_2.jpg"));
}

class PlacementWindow : public PictureEditorWindow {
 protected:
  // Thumbnail `thumb` of the browser placed into box `box` of page 1 through the editor's
  // OK (the picture has the box's shape: no crop is proposed).
  void Place(int thumb, int box) {
    DragOntoBox(thumb, box);
    ASSERT_TRUE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());
    ASSERT_EQ(PictureProcessor().cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption1a);
    Click(PictureProcessor().cmdOK);
    ASSERT_FALSE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());
  }
  // The picture of box `box` of page 1 removed through its menu.
  void RemoveFrom(int box) {
    auto& w = shell::MainWindow();
    for (QAction* a : w.Menu("mnuPopupFigure")->actions())  // captions to choose by
      if (!a->isSeparator()) a->setText(a->objectName());
    prompts_->AnswerPopup("mnuDelFigure");
    QTest::mouseClick(w.windowHandle(), Qt::RightButton, {},
                      M().frmPicPage(box).Widget()->mapTo(&w, QPoint(4, 4)));
    QCoreApplication::processEvents();
    ASSERT_TRUE(prompts_->QueueEmpty());
  }
};

// The browser's marks of used pictures follow the album's picture-box table through the
// window, whatever changes it: a picture placed in two boxes stays marked until both are
// emptied; another folder and the way back, and the album's close, mark what is used.
TEST_F(PlacementWindow, UsedMarksFollowPlacingRemovingFoldersAndTheClose) {
  OpenPageOne();
  WriteJpeg(pics_ + "/a.jpg", 400, 300, Qt::red);
  WriteJpeg(pics_ + "/b.jpg", 400, 300, Qt::blue);
  WriteJpeg(pics_ + "/c.jpg", 400, 300, Qt::green);
  const int u = shell::kUsedPictureColour;
  const auto marks = [&] {
    auto* list = dynamic_cast<shell::ThumbListControl*>(shell::MainWindow().IkThumb1);
    QList<int> m;
    for (int i = 1; i <= list->Count(); ++i) m << list->MarkColorAt(i);
    return m;
  };
  Place(1, 2);
  EXPECT_EQ(marks(), QList<int>({u, 0, 0}));
  prompts_->AnswerMsgBox(vb::vbYes);  // the same picture in a second box
  Place(1, 3);
  Place(2, 1);
  EXPECT_EQ(marks(), QList<int>({u, u, 0}));
  RemoveFrom(2);
  EXPECT_EQ(marks(), QList<int>({u, u, 0}));  // a.jpg is still in box 3
  RemoveFrom(3);
  EXPECT_EQ(marks(), QList<int>({0, u, 0}));
  Place(3, 2);
  EXPECT_EQ(marks(), QList<int>({0, u, u}));

  // Another folder and back.
  const QString other = testenv::NewDir("placement_other");
  WriteJpeg(other + "/b.jpg", 400, 300, Qt::blue);
  qobject_cast<imaging::FolderTree*>(shell::MainWindow().FT1)->SetSelectedFolder(other);
  shell::Browser().FT1_FolderClick();
  EXPECT_EQ(marks(), QList<int>({0}));  // the same name in another folder is another picture
  ShowPictures();
  EXPECT_EQ(marks(), QList<int>({0, u, u}));

  shell::MainWindow().mnuClose_Click();
  ASSERT_TRUE(album::Album().AlbumName.isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(marks(), QList<int>({0, 0, 0}));
}

// Each copy takes the first free "_n.jpg" of the album folder, also after the program made
// or removed such files outside the fit, and passes over one that appeared outside the
// program, which stays as it was. A copy removed outside the program (a file manager)
// frees its number, also when the program wrote into the folder since: the album file (a
// save), or the copy of a placement under way at that moment.
TEST_F(PlacementWindow, CopiesTakeTheFirstFreeNumberAsTheFolderChanges) {
  OpenPageOne();
  WriteJpeg(pics_ + "/a.jpg", 400, 300, Qt::red);
  const QString dir = AlbumDir();
  const auto placedAs = [&](const char* expected) {
    if (!Box(1, 2).attr("FILE").isEmpty()) prompts_->AnswerMsgBox(vb::vbYes);  // the same picture again
    Place(1, 2);
    EXPECT_EQ(Box(1, 2).attr("FILE"), expected);
    EXPECT_TRUE(QFile::exists(dir + expected)) << expected;
  };
  const auto removedOutside = [&](const char* name) {
    ASSERT_EQ(::unlink(QFile::encodeName(dir + name).constData()), 0) << name;
  };
  placedAs("_1.jpg");
  vb::CopyFile(dir + "_1.jpg", dir + "_2.jpg");
  placedAs("_3.jpg");
  vb::DeleteFile(dir + "_1.jpg");
  placedAs("_1.jpg");
  order::DeleteUnusedPictures(order::OpenAlbumOrder());  // _2.jpg and _3.jpg go
  ASSERT_FALSE(QFile::exists(dir + "_2.jpg"));
  placedAs("_2.jpg");
  testenv::WriteFile(dir + "_3.jpg", "not the program's");
  placedAs("_4.jpg");
  EXPECT_EQ(testenv::ReadFile(dir + "_3.jpg"), "not the program's");

  // Removed outside, then the album file written in the folder by Ctrl+S.
  removedOutside("_2.jpg");
  ASSERT_NO_FATAL_FAILURE(CtrlS());
  ASSERT_TRUE(album::Album().AlbumSaved);
  placedAs("_2.jpg");

  // Removed while the next copy is being written.
  const std::thread::id window = std::this_thread::get_id();
  bool removed = false;
  vb::SetFileFaultHook([&](const char* step) {
    if (!removed && std::this_thread::get_id() == window && std::strcmp(step, "write") == 0 &&
        !QDir(dir).entryList({"._5.jpg.*"}, QDir::Files | QDir::Hidden).isEmpty()) {
      removed = true;
      removedOutside("_1.jpg");
    }
    return 0;
  });
  placedAs("_5.jpg");
  vb::SetFileFaultHook({});
  ASSERT_TRUE(removed);
  placedAs("_1.jpg");
}

// A name the album folder's listing does not show is found taken at the write and passed
// over: the user's "_2.JPG" on a file system that ignores letter case, or every name when
// the folder can be searched but not listed. The copy takes the next free number, with
// no box, and the user's files stay as they were.
TEST_F(PlacementWindow, ACopyPassesOverNamesFoundTakenAtItsWrite) {
  OpenPageOne();
  WriteJpeg(pics_ + "/a.jpg", 400, 300, Qt::red);
  const QString dir = AlbumDir();
  const struct {
    const char* name;
    QStringList users;  // the user's files in the album folder
    bool listFails;
    const char* copy;
  } rows[] = {
      {"another letter case", {"_1.jpg", "_2.JPG"}, false, "_3.jpg"},
      {"no listing", {"_1.jpg", "_2.jpg"}, true, "_3.jpg"},
      {"no listing, another letter case", {"_1.JPG"}, true, "_2.jpg"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (const QString& n : row.users) testenv::WriteFile(dir + n, "the user's " + n.toUtf8());
    prompts_->ClearShown();
    {
      testenv::CopyNameFaults faults(dir, row.listFails);
      if (!Box(1, 2).attr("FILE").isEmpty()) prompts_->AnswerMsgBox(vb::vbYes);  // the same picture again
      Place(1, 2);
    }
    for (const auto& shown : prompts_->Shown("MsgBox"))
      EXPECT_FALSE(shown.text.startsWith("Error")) << shown.text.toStdString();
    EXPECT_EQ(Box(1, 2).attr("FILE").toStdString(), row.copy);
    EXPECT_EQ(album::Plan().PicFiles[2], row.copy + QString("|") + pics_ + "/a.jpg");
    EXPECT_FALSE(imaging::JpegSize(testenv::ReadFile(dir + row.copy)).isEmpty());
    for (const QString& n : row.users) EXPECT_EQ(testenv::ReadFile(dir + n), "the user's " + n.toUtf8());
    EXPECT_EQ(QDir(dir).entryList({"*.tmp"}, QDir::Files | QDir::Hidden), QStringList());
    for (const QString& n : row.users + QStringList{row.copy}) ASSERT_TRUE(QFile::remove(dir + n));
  }
}

// Placing waits for no disk: the copy is synced before the album file that names it is
// written, and a save whose sync of the copy fails writes no album file.
TEST_F(PlacementWindow, TheCopyReachesTheDiskBeforeTheAlbumFileThatNamesIt) {
  OpenPageOne();
  WriteJpeg(pics_ + "/a.jpg", 400, 300, Qt::red);
  const std::thread::id window = std::this_thread::get_id();
  std::atomic<int> syncs{0};
  std::atomic<int> failNext{0};
  vb::SetFileFaultHook([&](const char* step) {
    if (std::this_thread::get_id() != window || std::strcmp(step, "copies") != 0) return 0;
    ++syncs;
    return failNext.exchange(0);
  });
  struct EndHook {
    ~EndHook() { vb::SetFileFaultHook({}); }
  } endHook;
  DragOntoBox(1, 2);
  ASSERT_TRUE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());
  syncs = 0;
  Click(PictureProcessor().cmdOK);
  EXPECT_EQ(syncs, 0);
  ASSERT_TRUE(QFile::exists(AlbumDir() + "_1.jpg"));
  auto& w = shell::MainWindow();
  const auto save = [&] {
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
  };

  // The sync of the copies fails: the album file stays unwritten.
  const QByteArray before = testenv::ReadFile(file_);
  prompts_->ClearShown();
  failNext = EIO;
  save();
  EXPECT_GE(syncs, 1);
  EXPECT_EQ(testenv::ReadFile(file_), before);
  EXPECT_FALSE(album::Album().AlbumSaved);
  EXPECT_EQ(prompts_->Shown("MsgBox").size(), 1u);

  // Saved again: the copy is synced, then the album file naming it is written.
  syncs = 0;
  save();
  EXPECT_GE(syncs, 1);
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_TRUE(testenv::ReadFile(file_).contains("FILE=\"_1.jpg\""));
}
