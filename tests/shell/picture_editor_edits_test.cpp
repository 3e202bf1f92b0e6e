// The picture editor's own edits, worked through its controls: the crop frame dragged
// with the mouse stays inside the picture, the sliders adjust the picture as it was
// before them, and the progress label shows only while work runs.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <utility>
#include <vector>

#include "app/text_table.h"
#include "common/crafted_jpeg.h"
#include "overview/overview_test_util.h"
#include "picture/frm_picture_processor.h"
#include "picture/image_display.h"
#include "shell/shown_main_window.h"

using picture::PictureProcessor;
using picture::Selection;

namespace {

class PictureEditorEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowMainWindowWithTexts({"Text.ini", "yes.ico", "no.ico", "icon32.ico"}, {1200, 800});
    dir_ = testenv::NewDir("edits" + QString::number(++serial_));
  }
  void TearDown() override { CloseShownMainWindow(); }

  // A mouse drag on the editor's display between two picture points, sent to its window.
  static void Drag(QPointF from, QPointF to) {
    picture::ImageDisplay* d = PictureProcessor().IkDisp1;
    QWindow* win = d->window()->windowHandle();
    auto at = [&](QPointF px) { return d->mapTo(d->window(), d->ToWidget(px).toPoint()); };
    QTest::mousePress(win, Qt::LeftButton, {}, at(from));
    QTest::mouseMove(win, at((from + to) / 2));
    QTest::mouseMove(win, at(to));
    QTest::mouseRelease(win, Qt::LeftButton, {}, at(to));
    QCoreApplication::processEvents();
  }
  static void Click(vb::CommandButton* b) {
    ASSERT_TRUE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QCoreApplication::processEvents();
  }

  static inline int serial_ = 0;
  QString dir_;
  vb::ScopedScriptedPrompts prompts_;
};

}  // namespace

TEST_F(PictureEditorEdits, TheCropFrameStaysInsideThePicture) {
  // A new background for page 1 of an A4 album (301 x 214 mm): the proposal for a
  // 3000 x 2000 picture is (93, 0, 2907, 2000), enough pixels at 200 dots per inch.
  ShowPageLarge(ovtest::FixtureAlbum("TwoSidedA4"));
  const QString file = dir_ + "/wide.jpg";
  ovtest::WriteJpeg(file, 3000, 2000, Qt::darkCyan);
  ASSERT_TRUE(picture::ProcessBackground(file, [](picture::BackgroundEnd) {}));
  auto& ed = PictureProcessor();
  ASSERT_EQ(ed.IkDisp1->Sel(), (Selection{93, 0, 2907, 2000}));
  struct Case {
    const char* what;
    QPointF from, to;
    Selection sel;
  } cases[] = {
      {"moved far right and down", {1500, 1000}, {4500, 3000}, {186, 0, 3000, 2000}},
      {"moved far left and up", {1500, 1000}, {-2000, -2000}, {0, 0, 2814, 2000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drag(c.from, c.to);
    EXPECT_EQ(ed.IkDisp1->Sel(), c.sel);
    // Still a crop the OK button makes.
    EXPECT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption2);
    EXPECT_TRUE(ed.cmdOK->isEnabled());
  }
  // Drawn from right of the frame past the bottom left corner, keeping the page's
  // shape: as high as the picture leaves room for below the press, which lands within
  // a screen pixel (5 picture pixels) of (2900, 100).
  Drag({2900, 100}, {-500, 3000});
  const Selection s = ed.IkDisp1->Sel();
  EXPECT_EQ(s.bottom, 2000);
  EXPECT_NEAR(s.top, 100, 5);
  EXPECT_NEAR(s.right, 2900, 5);
  EXPECT_NEAR(s.left, 230, 10);
  EXPECT_NEAR(double(s.right - s.left) / (s.bottom - s.top), 301.0 / 214, 0.002);
  EXPECT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption2);
}

TEST_F(PictureEditorEdits, SlidersAdjustThePictureAsItWasBeforeThem) {
  const QString png = dir_ + "/grey.png";
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(QColor(100, 100, 100));
  ASSERT_TRUE(img.save(png));
  // Slider values -50..50 read 0..100 %: 92 % is 42, 60 % is 10, 50 % is 0.
  struct Case {
    const char* what;
    std::vector<int> brightness, contrast;
    int red;  // of the picture shown afterwards
    const char* brightnessTitle;
  } cases[] = {
      {"brightness 50 -> 92 -> 60 %: 100 + 5 x 10, not clipped at 255 first", {42, 10}, {}, 150, "(60%)"},
      {"contrast 50 -> 92 -> 50 %: the picture as loaded", {}, {42, 0}, 100, "(50%)"},
      // Brightness +50 gives 150; contrast +50 then maps 128..192 to 128..242: 167.
      {"brightness and contrast 60 %", {10}, {10}, 167, "(60%)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(picture::EditPicture(png));
    auto& ed = PictureProcessor();
    EXPECT_FALSE(ed.lblProgress->isVisible()) << "nothing runs";
    bool shownWhileWorking = false;
    QTimer::singleShot(0, &ed, [&] { shownWhileWorking = ed.lblProgress->isVisible(); });
    for (int v : c.brightness) ed.HScrollBrightness->Value(v);
    for (int v : c.contrast) ed.HScrollContrast->Value(v);
    EXPECT_TRUE(shownWhileWorking);
    EXPECT_FALSE(ed.lblProgress->isVisible());
    EXPECT_EQ(ed.IkDisp1->Image().pixel(5, 5), qRgb(c.red, c.red, c.red));
    EXPECT_TRUE(ed.FrmBrightness->title().endsWith(c.brightnessTitle))
        << ed.FrmBrightness->title().toStdString();
    Click(ed.cmdCancel);
  }
  // A command changes the picture before the sliders: the negative of 100 (the curve
  // through 255, 192, 128, 64, 0) is 156, and brightness 60 % shows it as 206.
  ASSERT_TRUE(picture::EditPicture(png));
  auto& ed = PictureProcessor();
  ed.HScrollBrightness->Value(10);
  Click(ed.cmdReverse);
  EXPECT_EQ(ed.IkDisp1->Image().pixel(5, 5), qRgb(206, 206, 206));
  ed.HScrollBrightness->Value(0);
  EXPECT_EQ(ed.IkDisp1->Image().pixel(5, 5), qRgb(156, 156, 156));
  // The save writes what is shown.
  ed.HScrollBrightness->Value(-10);
  Click(ed.cmdOK);
  QImage saved;
  ASSERT_TRUE(saved.load(png, "JPEG"));
  EXPECT_NEAR(qRed(saved.pixel(5, 5)), 106, 2);
}

TEST_F(PictureEditorEdits, SliderArrowsShowTheirLevelsAndOKSavesThemAtFullSize) {
  // Grey 60 on the left, (200, 120, 30) on the right, larger than the display shows it.
  const QString png = dir_ + "/halves.png";
  QImage img(1200, 800, QImage::Format_RGB32);
  img.fill(QColor(60, 60, 60));
  for (int y = 0; y < img.height(); ++y)
    for (int x = img.width() / 2; x < img.width(); ++x) img.setPixel(x, y, qRgb(200, 120, 30));
  ASSERT_TRUE(img.save(png));
  ASSERT_TRUE(picture::EditPicture(png));
  auto& ed = PictureProcessor();
  // The right arrows pressed: brightness 4 steps (+20), contrast 6 steps (+30, the
  // curve through 0, 34, 128, 222, 255).
  auto arrow = [](vb::HScrollBar* bar, int times) {
    for (int i = 0; i < times; ++i) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
      QCoreApplication::processEvents();
    }
  };
  arrow(ed.HScrollBrightness, 4);
  arrow(ed.HScrollContrast, 6);
  ASSERT_EQ(ed.HScrollBrightness->Value(), 4);
  ASSERT_EQ(ed.HScrollContrast->Value(), 6);
  // The screen shows both halves adjusted: 60 -> 80 -> 58; 200, 120, 30 -> 220, 140, 50
  // -> 237, 146, 27.
  const QImage shown = ed.IkDisp1->grab().toImage();
  const auto at = [&](QPointF px) { return shown.pixel(ed.IkDisp1->ToWidget(px).toPoint()); };
  EXPECT_EQ(at({300, 400}), qRgb(58, 58, 58));
  EXPECT_EQ(at({900, 400}), qRgb(237, 146, 27));
  Click(ed.cmdOK);
  QImage saved;
  ASSERT_TRUE(saved.load(png, "JPEG"));
  ASSERT_EQ(saved.size(), QSize(1200, 800));
  for (const auto& [where, want] :
       std::vector<std::pair<QPoint, QColor>>{{{300, 400}, QColor(58, 58, 58)},
                                              {{5, 5}, QColor(58, 58, 58)},
                                              {{900, 400}, QColor(237, 146, 27)},
                                              {{1195, 795}, QColor(237, 146, 27)}}) {
    SCOPED_TRACE(testing::Message() << where.x() << "," << where.y());
    const QColor got = saved.pixelColor(where);
    EXPECT_NEAR(got.red(), want.red(), 3);
    EXPECT_NEAR(got.green(), want.green(), 3);
    EXPECT_NEAR(got.blue(), want.blue(), 3);
  }
}

// OK stores the same bytes whether the adjusted picture was made whole before it (as the
// picture's size or a fit asks) or is encoded a band of rows at a time: TurboJPEG's
// bytes of the picture shown, after sepia, a turn, a crop and both sliders, and with
// the sliders alone.
TEST_F(PictureEditorEdits, SavedBytesAreThoseOfTheWholeAdjustedPicture) {
  QImage photo(150, 100, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x)
      photo.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x ^ y) % 256, ((x * y) >> 3) % 256));
  struct Case {
    const char* what;
    bool edits;  // sepia, a turn and a crop before the sliders
    int brightness, contrast;
  } cases[] = {
      {"sepia, turned, cropped, brighter, more contrast", true, 12, 20},
      {"darker, less contrast", false, -15, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray saved[2], shown;
    for (bool whole : {false, true}) {
      const QString file = dir_ + QString("/%1%2.jpg").arg(c.edits).arg(whole);
      ASSERT_TRUE(photo.save(file, "JPEG", 90));
      ASSERT_TRUE(picture::EditPicture(file));
      auto& ed = PictureProcessor();
      if (c.edits) {
        Click(ed.cmdSepia);
        Click(ed.cmdRotate1);
        Drag({10, 20}, {90, 130});
        ASSERT_EQ(ed.cmdOK->Caption(), Texts().frmPictureProcessor_cmdOK_Caption2);
        Click(ed.cmdOK);  // the crop
        ASSERT_EQ(ed.PixWidth, 80);
        ASSERT_EQ(ed.PixHeight, 110);
      }
      ed.HScrollBrightness->Value(c.brightness);
      ed.HScrollContrast->Value(c.contrast);
      if (whole) shown = testenv::TurboJpeg(ed.IkDisp1->Image(), 95);
      Click(ed.cmdOK);
      saved[whole] = testenv::ReadFile(file);
    }
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_EQ(saved[0], shown);
  }
}
