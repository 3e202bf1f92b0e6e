// The picture editor takes the shape of the box it fills, whatever the box went through
// before the drop: held in the edit frame, moved, saved while held (which commits it and
// renumbers it), emptied through its menu, then filled again with the picture it held,
// which another box still holds.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include "album/page_plan.h"
#include "app/text_table.h"
#include "common/crafted_jpeg.h"
#include "pageview/page_view.h"
#include "picture/batch_fill.h"
#include "picture/frm_picture_processor.h"
#include "picture/image_display.h"
#include "placement/edit_frame.h"
#include "platform/imaging/jpeg_codec.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_editor_fixture.h"

using namespace ovtest;
using picture::PictureProcessor;

namespace {

class PictureEditorShape : public PictureEditorWindow {
 protected:
  QPoint At(QWidget* w, QPoint p) { return w->mapTo(&shell::MainWindow(), p); }
  void DragInWindow(QPoint from, QPoint by) {
    QWindow* win = shell::MainWindow().windowHandle();
    QTest::mousePress(win, Qt::LeftButton, {}, from);
    QTest::mouseMove(win, from + by / 2);
    QTest::mouseMove(win, from + by);
    QTest::mouseRelease(win, Qt::LeftButton, {}, from + by);
    QCoreApplication::processEvents();
  }
  // OK through the crop, when one is proposed, and the placing.
  void PlaceThroughTheEditor() {
    auto& ed = PictureProcessor();
    if (ed.Ok() == picture::frmPictureProcessor::OkAction::Crop) Click(ed.cmdOK);
    ASSERT_EQ(ed.Ok(), picture::frmPictureProcessor::OkAction::Place);
    Click(ed.cmdOK);
  }
  int ThumbOf(const QString& file) {
    auto* list = ShowPictures();
    int thumb = 1;
    while (thumb <= list->Count() && list->FileAt(thumb) != file) ++thumb;
    return thumb;
  }
  void Key(int key, Qt::KeyboardModifiers mods = {}) {
    auto& w = shell::MainWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.windowHandle(), Qt::Key(key), mods);
    QCoreApplication::processEvents();
  }
  // The box's shape as the album keeps it: WIDTH / HEIGHT of its element.
  static double Shape(const vb::XmlNode& e) {
    return e.attr("WIDTH").toDouble() / e.attr("HEIGHT").toDouble();
  }
};

TEST_F(PictureEditorShape, ABoxMovedSavedWhileHeldEmptiedAndFilledAgainKeepsItsShape) {
  OpenPageOne();
  const QString src = pics_ + "/face.jpg";
  WriteJpeg(src, 4000, 3000, QColor(200, 160, 120));
  auto& w = shell::MainWindow();
  // Box 2 (2000 x 1500 page units, shown 1.332 times as wide as high) filled with the
  // 4 : 3 picture, through the proposed crop.
  DragOntoBox(1, 2);
  ASSERT_TRUE(PictureProcessor().isVisible());
  PlaceThroughTheEditor();
  ASSERT_EQ(Box(1, 2).attr("FILE"), "_1.jpg");
  // The same picture in box 3 too, so that it is still used once box 2 is emptied.
  prompts_->AnswerMsgBox(vb::vbYes);
  DragOntoBox(1, 3);
  ASSERT_TRUE(PictureProcessor().isVisible());
  PlaceThroughTheEditor();
  ASSERT_EQ(Box(1, 3).attr("FILE"), "_2.jpg");

  // Held, moved, and saved with Ctrl+S while held: the save commits it, and the commit
  // makes it the page's last box (slot 4).
  vb::Frame& box = M().frmPicPage(2);
  QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, At(box.Widget(), QPoint(12, 12)));
  QCoreApplication::processEvents();
  ASSERT_EQ(placement::picDynTag(), "PI2");
  vb::PictureBox& dyn = *placement::Dyn().picDyn;
  DragInWindow(At(&dyn, QPoint(dyn.width() - 12, dyn.height() - 12)), QPoint(-30, 25));
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::ControlModifier);
  QCoreApplication::processEvents();
  ASSERT_EQ(placement::picDynTag(), "");
  ASSERT_TRUE(album::Album().AlbumSaved);
  ASSERT_EQ(album::Plan().PicFiles[4], "_1.jpg|" + src);
  ASSERT_EQ(album::Plan().PicFiles[2], "_2.jpg|" + src);  // box 3 moved up a slot
  const vb::XmlNode moved = Box(1, 4);
  const double shape = Shape(moved);
  EXPECT_NEAR(shape, 4.0 / 3.0, 0.002);

  // Emptied through its menu.
  for (QAction* a : w.Menu("mnuPopupFigure")->actions())  // captions to choose by
    if (!a->isSeparator()) a->setText(a->objectName());
  prompts_->AnswerPopup("mnuDelFigure");
  QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, At(M().frmPicPage(4).Widget(), QPoint(12, 12)));
  QCoreApplication::processEvents();
  ASSERT_TRUE(prompts_->QueueEmpty());
  ASSERT_EQ(album::Plan().PicFiles[4], "");
  ASSERT_EQ(moved.attr("FILE"), "");

  // The same picture dropped on it again, Yes to "used twice".
  prompts_->ClearShown();
  prompts_->AnswerMsgBox(vb::vbYes);
  DragOntoBox(1, 4);
  ASSERT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  EXPECT_TRUE(prompts_->Shown("MsgBox")[0].text.startsWith(GetFromINI("frmBrenvix", "Double1") + " 1.\r\n"));
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  // The editor takes the box's shape, and a crop it proposes has that shape.
  EXPECT_NEAR(ed.BoxRatio, shape, 0.002);
  const picture::Selection sel = ed.IkDisp1->Sel();
  if (!sel.empty()) {
    EXPECT_NEAR(double(sel.right - sel.left) / (sel.bottom - sel.top), shape, 0.002)
        << sel.left << "," << sel.top << "," << sel.right << "," << sel.bottom;
  }
  PlaceThroughTheEditor();
  ASSERT_EQ(moved.attr("FILE"), "_3.jpg");
  const QSize copy = imaging::JpegSize(testenv::ReadFile(AlbumDir() + "_3.jpg"));
  ASSERT_FALSE(copy.isEmpty());
  // The stored copy has the box's shape, within the pixels' rounding (600 x 449 for
  // 4 : 3 at 200 dpi).
  EXPECT_NEAR(double(copy.width()) / copy.height(), Shape(moved), 0.005)
      << copy.width() << "x" << copy.height();
  EXPECT_NEAR(Shape(moved), shape, 0.002);
}

// An editor used again after a refused picture starts from the box it is given, as a
// new one does. Here the batch fill's hidden editor last proposed a crop of the picture
// for a nearly square box, and the refused picture left it empty on a 4 : 3 box that had
// been held, moved with the arrow keys, saved while held, let go and paged away from and
// back to. The empty editor offers nothing to apply; the picture of the box's shape,
// used in the other box too, gets no frame and no Crop, and Place keeps the box.
TEST_F(PictureEditorShape, AnEditorUsedAgainAfterARefusedPictureStartsFromTheBoxItIsGiven) {
  OpenPageOne("ReusedEditor");  // box 1 nearly square, box 2 4 : 3, both empty
  const QString good = pics_ + "/good.jpg";
  WriteJpeg(good, 4000, 3000, QColor(90, 140, 200));
  testenv::WriteFile(pics_ + "/damaged.jpg", testenv::MarkerInData(testenv::RampsJpeg(600, 400)));
  ShowPictures()->Select(ThumbOf("good.jpg"));
  picture::mnuBatch2_Click();
  ASSERT_EQ(album::Plan().PicFiles[1], "_1.jpg|" + good);
  ASSERT_TRUE(picture::PictureProcessorLoaded());
  ASSERT_FALSE(PictureProcessor().IkDisp1->Sel().empty());  // the nearly square proposal

  auto& w = shell::MainWindow();
  QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, At(M().frmPicPage(2).Widget(), QPoint(12, 12)));
  QCoreApplication::processEvents();
  ASSERT_EQ(placement::picDynTag(), "PI2");
  for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) Key(key);
  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(album::Album().AlbumSaved);
  Key(Qt::Key_Escape);
  Click(pageview::Controls().cmdNext);
  Click(pageview::Controls().cmdFirst);
  ASSERT_EQ(album::Album().CurPage, 1);
  const vb::XmlNode box = Box(1, 2);
  const QString left = box.attr("LEFT"), top = box.attr("TOP"), width = box.attr("WIDTH"),
                height = box.attr("HEIGHT");
  ASSERT_NEAR(Shape(box), 4.0 / 3.0, 0.002);

  prompts_->ClearShown();
  DragOntoBox(ThumbOf("damaged.jpg"), 2);
  ASSERT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  EXPECT_EQ(ed.Caption(), Texts().frmPictureProcessor_Me_Caption + " (0x0 pixels)");
  EXPECT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption1a);
  for (QWidget* c : std::initializer_list<QWidget*>{
           ed.cmdReload, ed.cmdRedEye, ed.cmdGrayscale, ed.cmdReverse, ed.cmdSepia, ed.cmdRotate1,
           ed.cmdRotate2, ed.cmdMirror1, ed.cmdMirror2, ed.cmdOK, ed.HScrollBrightness, ed.HScrollContrast})
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
  EXPECT_TRUE(ed.cmdCancel->isEnabled());
  EXPECT_TRUE(ed.lblInfo->text().isEmpty()) << ed.lblInfo->text().toStdString();
  EXPECT_TRUE(ed.IkDisp1->Sel().empty());

  prompts_->ClearShown();
  prompts_->AnswerMsgBox(vb::vbYes);  // used in box 1
  DragOntoBox(ThumbOf("good.jpg"), 2);
  ASSERT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  ASSERT_TRUE(ed.isVisible());
  ASSERT_EQ(ed.PixWidth, 4000);
  EXPECT_NEAR(ed.BoxRatio, 4.0 / 3.0, 0.002);
  EXPECT_TRUE(ed.lblInfo->text().startsWith("The picture has the shape of the box."))
      << ed.lblInfo->text().toStdString();
  const picture::Selection sel = ed.IkDisp1->Sel();
  EXPECT_TRUE(sel.empty()) << sel.left << "," << sel.top << "," << sel.right << "," << sel.bottom;
  ASSERT_EQ(ed.Ok(), picture::frmPictureProcessor::OkAction::Place);
  Click(ed.cmdOK);
  EXPECT_EQ(box.attr("FILE"), "_2.jpg");
  EXPECT_EQ(QStringList({box.attr("LEFT"), box.attr("TOP"), box.attr("WIDTH"), box.attr("HEIGHT")}),
            QStringList({left, top, width, height}));
}

}  // namespace
