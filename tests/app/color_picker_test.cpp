// The pop-up colour picker: its grid, palette and places, and picking from the
// palette, the colour dialog and the screen (with injected screen pixels).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include "app/color_picker.h"
#include "app/picker_geometry.h"
#include "app/text_table.h"
#include "app/value_helpers.h"
#include "common/test_env.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/screen_sampler.h"
#include "platform/vb_error.h"

using colorpicker::oColorPicker;

// CellFromPoint maps a pop-up point to a cell or -1. Cells are 18 pixels square from (11,35),
// eight to a row: (137,143) gives column (137-11)/18=7 and row (143-35)/18=6, so cell 6*8+7=55. On
// row 7, (101,161) is cell 61 only with the eyedropper flag, while (119,161) is cell 62 either
// way.
TEST(PickerGeometry, CellsOfTheGrid) {
  const struct {
    int x, y;
    bool eyedropper;
    int cell;
  } cases[] = {
      {11, 35, false, 0},   {28, 52, false, 0},    {29, 35, false, 1},    {10, 35, false, -1},
      {11, 34, false, -1},  {137, 143, false, 55}, {155, 40, false, -1},  {11, 161, false, -1},
      {101, 161, true, 61}, {101, 161, false, -1}, {119, 161, false, 62}, {137, 161, true, 63},
      {11, 179, false, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(colorpicker::CellFromPoint(c.x, c.y, c.eyedropper), c.cell) << c.x << "," << c.y;
  // Cell 9 is column 1 of row 1, at 11+18 and 35+18. The inset form shrinks it by 2 pixels on each
  // side to 14 square.
  EXPECT_EQ(colorpicker::CellRect(9), QRect(29, 53, 18, 18));
  EXPECT_EQ(colorpicker::CellRect(9, true), QRect(31, 55, 14, 14));
  // At x 1 the drag area holds y 3 but not y 2, nor y 35, where the grid's top row begins.
  EXPECT_TRUE(colorpicker::InDragArea(1, 3));
  EXPECT_FALSE(colorpicker::InDragArea(1, 2));
  EXPECT_FALSE(colorpicker::InDragArea(1, 35));
}

// CustomColors fills the colour dialog's 16 custom slots. The personal colours go first, then
// greys whose slot i holds (i+1)*0x0F0F0F, and the last slot holds the preset in every case here.
// With three personal colours the greys resume at slot 3 with 0x3C3C3C. With twenty, only the
// first 15 fit.
TEST(PickerGeometry, CustomColoursOfTheColourDialog) {
  const int32_t preset = 0x123456;
  std::vector<int32_t> twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back(i);
  struct Case {
    std::vector<int32_t> personal;
    std::vector<int32_t> custom;
  } cases[] = {
      {{},
       {0x0F0F0F, 0x1E1E1E, 0x2D2D2D, 0x3C3C3C, 0x4B4B4B, 0x5A5A5A, 0x696969, 0x787878, 0x878787, 0x969696,
        0xA5A5A5, 0xB4B4B4, 0xC3C3C3, 0xD2D2D2, 0xE1E1E1, preset}},
      {{0xFF, 0xFF00, 0xFF0000},
       {0xFF, 0xFF00, 0xFF0000, 0x3C3C3C, 0x4B4B4B, 0x5A5A5A, 0x696969, 0x787878, 0x878787, 0x969696,
        0xA5A5A5, 0xB4B4B4, 0xC3C3C3, 0xD2D2D2, 0xE1E1E1, preset}},
      {twenty,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, preset}},  // the first 16, the last replaced
  };
  for (const Case& c : cases) EXPECT_EQ(colorpicker::CustomColors(c.personal, preset), c.custom);
}

// With no personal colours the palette has 56 entries; nine personal values still give only 64. A
// single personal colour sits at index 48, while index 40 keeps a fixed black and 55 holds white.
TEST(PickerGeometry, PaletteAndPlaces) {
  EXPECT_EQ(colorpicker::BuildPalette({}).size(), 56u);
  EXPECT_EQ(colorpicker::BuildPalette(std::vector<int32_t>(9, 5)).size(), 64u);
  const auto p = colorpicker::BuildPalette({0x123456});
  EXPECT_EQ(p[17], RGB2VB("FF0000"));
  EXPECT_EQ(p[26], RGB2VB("C04000"));
  EXPECT_EQ(p[40], 0);
  EXPECT_EQ(p[48], 0x123456);
  EXPECT_EQ(p[55], 0xFFFFFF);

  // PopupPlace keeps the pop-up inside the 1000 by 700 work area: a pointer at x 900 moves it left
  // to 832, one at y 650 moves it up to 506, and a negative pointer is clamped to the corner.
  const QRect work(0, 0, 1000, 700);
  const std::pair<QPoint, QPoint> popup[] = {
      {{500, 300}, {500, 300}}, {{900, 300}, {832, 300}}, {{500, 650}, {500, 506}}, {{-5, -5}, {0, 0}}};
  for (auto [cursor, place] : popup) EXPECT_EQ(colorpicker::PopupPlace(cursor, work), place) << cursor.x();
  // The 98-pixel magnifier is centred 49 pixels up and left of the pointer and clamped to the
  // screen. (995,690) ends at (1000-98, 700-98) = (902,602), and (10,20) ends at (0,0).
  const std::pair<QPoint, QPoint> magnifier[] = {
      {{500, 300}, {451, 251}}, {{10, 20}, {0, 0}}, {{995, 690}, {902, 602}}};
  for (auto [cursor, place] : magnifier)
    EXPECT_EQ(colorpicker::MagnifierPlace(cursor, {1000, 700}), place) << cursor.x();
}

namespace {

// Fixture for the pop-up tests: prompts come from a script, a shown caller window is there for the
// picker to open over, and the English text table supplies the picker's messages.
class PickerTest : public ::testing::Test {
 protected:
  // Stands in for the colour dialog and the message box; tests set its answers and read back what
  // was shown.
  vb::ScopedScriptedPrompts prompts;
  QWidget caller;

  void SetUp() override {
    // Copies the English text file to the program's Text.ini and clears the INI cache so that
    // GetFromINI rereads it.
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text.en.ini"));
    vb::ClearIniCache();
    caller.resize(300, 200);
    caller.show();
    // ShowPicker needs a shown and exposed caller; the ASSERT stops SetUp if the window never
    // appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caller));
    // Every test starts from 0x00AA00, which is also what a cancel returns.
    oColorPicker().InitialColor(0x00AA00);
    // The pop-up opens at the pointer: where a user's pointer would be on the caller,
    // not where an earlier test left it.
    QCursor::setPos(caller.mapToGlobal(QPoint(20, 20)));
  }
  // Every test must leave the pop-up closed, whether by a pick or by a cancel.
  void TearDown() override { EXPECT_EQ(oColorPicker().Popup(), nullptr); }

  // Runs `work` on the open pop-up, then shows the picker; returns its answer.
  int32_t Pick(std::function<void(QWidget&)> work) {
    // ShowPicker does not return until the pop-up closes, so the work is queued on the event loop
    // and runs once the pop-up exists.
    QTimer::singleShot(0, [work] {
      QWidget* p = oColorPicker().Popup();
      ASSERT_NE(p, nullptr);
      work(*p);
    });
    return oColorPicker().ShowPicker(&caller);
  }
  static void ClickCell(QWidget& p, int cell, Qt::MouseButton b = Qt::LeftButton) {
    // Clicks one pixel right of and below the cell's centre, on the pop-up's window, as a real
    // click would arrive.
    QTest::mouseClick(p.windowHandle(), b, {}, colorpicker::CellRect(cell).center() + QPoint(1, 1));
  }
  // Mouse input at a screen point, as the grabbed mouse brings it to the pop-up.
  static void Mouse(QWidget& p, QEvent::Type type, QPoint global, Qt::MouseButton b = Qt::NoButton) {
    // The position is mapped from the screen point, so moves far outside the pop-up still reach
    // it, as under the eyedropper's mouse grab. Only a press carries the button in the buttons
    // state.
    QMouseEvent e(type, p.mapFromGlobal(global), global, b,
                  type == QEvent::MouseButtonPress ? b : Qt::NoButton, {});
    QApplication::sendEvent(&p, &e);
  }
  static void Escape(QWidget& p) { QTest::keyClick(&p, Qt::Key_Escape); }
};

// A screen of 1024 x 1024 pixels, each of its own colour.
QRgb Rgb(int x, int y) {
  // Red and green are the low 8 bits of x and y, and blue packs the high bits, so no two of the
  // 1024*1024 points share a colour. At (600,300): red 88, green 44, blue 64+2*4+1=73.
  return qRgb(x & 255, y & 255, 64 + (x >> 8) * 4 + (y >> 8));
}

QImage Gradient() {
  // The injected screen: each pixel holds Rgb of its own position.
  QImage img(1024, 1024, QImage::Format_RGB32);
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x) img.setPixel(x, y, Rgb(x, y));
  return img;
}

// Gives the picker's value for a screen point, with red in the low byte, then green, then blue:
// (600,300) gives 88 + 256*44 + 65536*73.
int32_t At(int x, int y) {
  const QRgb c = Rgb(x, y);
  return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
}

}  // namespace

// Cell 17 holds the palette's FF0000, and both swatch cells answer the initial colour.
TEST_F(PickerTest, PaletteCellsAndTheTwoSwatches) {
  EXPECT_EQ(Pick([](QWidget& p) { ClickCell(p, 17); }), RGB2VB("FF0000"));
  EXPECT_EQ(Pick([](QWidget& p) { ClickCell(p, colorpicker::kInitialCell); }), 0x00AA00);
  EXPECT_EQ(Pick([](QWidget& p) { ClickCell(p, colorpicker::kCurrentCell); }), 0x00AA00);
  // The starting colour is in no palette: it became a personal one, once.
  EXPECT_EQ(oColorPicker().PersonalPalette(), std::vector<int32_t>{0x00AA00});
  // Pressing on one cell and releasing over another takes the one under the mouse.
  EXPECT_EQ(Pick([](QWidget& p) {
              // Presses on cell 1 and releases on cell 2; the answer is cell 2's colour, FFE0C0.
              QTest::mousePress(p.windowHandle(), Qt::LeftButton, {},
                                colorpicker::CellRect(1).center() + QPoint(1, 1));
              QTest::mouseRelease(p.windowHandle(), Qt::LeftButton, {},
                                  colorpicker::CellRect(2).center() + QPoint(1, 1));
            }),
            RGB2VB("FFE0C0"));
}

TEST_F(PickerTest, CancelsReturnTheStartingColourOrRaise) {
  oColorPicker().InitialColor(int32_t(0x8000000F));  // the button face, a system colour
  const int32_t face = colorpicker::clsColorPicker::ConvertSysColor(int32_t(0x8000000F));
  // Escape cancels and returns the starting colour in its converted form, which the next check
  // shows has the sign bit clear.
  EXPECT_EQ(Pick(Escape), face);
  EXPECT_GE(face, 0);
  oColorPicker().InitialColor(0x00AA00);
  // With CancelError on, a cancel raises an error instead of returning; ErrorOf catches it and
  // yields its number.
  oColorPicker().CancelError(true);
  const int err = testenv::ErrorOf([&] { Pick(Escape); });
  EXPECT_EQ(err, 1962);
  oColorPicker().CancelError(false);
  // Another window taking the focus cancels.
  QWidget other;
  other.show();
  bool closedByFocus = false;
  EXPECT_EQ(Pick([&](QWidget& p) {
              // The pop-up must be active before another window can take activation from it; if
              // either wait fails, Escape closes it so that ShowPicker still returns.
              if (!QTest::qWaitForWindowActive(&p)) return Escape(p);
              other.activateWindow();
              closedByFocus = QTest::qWaitFor([&] { return !p.isVisible(); });
              if (!closedByFocus) Escape(p);
            }),
            0x00AA00);
  EXPECT_TRUE(closedByFocus);
  // The calling window going away cancels as well.
  auto* owner = new QWidget;
  owner->show();
  // The owner is deleted from the event loop while the picker runs over it; ShowPicker then ends
  // with the starting colour.
  QTimer::singleShot(0, [owner] { delete owner; });
  EXPECT_EQ(oColorPicker().ShowPicker(owner), 0x00AA00);
}

TEST_F(PickerTest, RightClickOpensTheColourDialogAndNewColoursArePersonal) {
  prompts->AnswerColor(QColor(1, 2, 3));
  // The scripted answer RGB(1,2,3) comes back as 0x030201 because the picker keeps red in the low
  // byte. The new colour then fills cell 48.
  EXPECT_EQ(Pick([](QWidget& p) { ClickCell(p, 17, Qt::RightButton); }), 0x030201);
  ASSERT_EQ(prompts->Shown("Color").size(), 1u);
  EXPECT_EQ(prompts->Shown("Color")[0].text, "#ff0000");  // preset with the cell's colour
  EXPECT_EQ(oColorPicker().PersonalPalette(), std::vector<int32_t>{0x030201});
  EXPECT_EQ(Pick([](QWidget& p) { ClickCell(p, 48); }), 0x030201);  // row 6, column 0
  EXPECT_EQ(Pick([](QWidget& p) { ClickCell(p, 40); }), 0);         // a fixed colour stays out
  // Picking the fixed black added nothing: there is still one personal colour.
  EXPECT_EQ(oColorPicker().PersonalPalette().size(), 1u);
}

TEST_F(PickerTest, TheColourDialogGetsThePersonalColoursThenGreysThenThePreset) {
  oColorPicker().PersonalPalette({0x0000FF, 0x00FF00});  // red, green
  // The dialog cancelled, the pop-up is back; Escape cancels it too.
  EXPECT_EQ(Pick([](QWidget& p) {
              ClickCell(p, 22, Qt::RightButton);
              Escape(p);
            }),
            0x00AA00);
  ASSERT_EQ(prompts->Shown("Color").size(), 1u);
  // The personal colours appear in #rrggbb form, so 0x0000FF reads #ff0000 because red is the low
  // byte. After them come the greys from the third slot on, and the preset last.
  EXPECT_EQ(prompts->Shown("Color")[0].items,
            QStringList({"#ff0000", "#00ff00", "#2d2d2d", "#3c3c3c", "#4b4b4b", "#5a5a5a", "#696969",
                         "#787878", "#878787", "#969696", "#a5a5a5", "#b4b4b4", "#c3c3c3", "#d2d2d2",
                         "#e1e1e1", "#0000ff"}));  // the last one: cell 22's blue, the preselected colour
}

// The eyedropper grabs the mouse on the pop-up. Activating another window must close the pop-up as
// a cancel and release both the eyedropper and the grab.
TEST_F(PickerTest, LosingActivationEndsTheEyedropperAndItsGrab) {
  vb::ScopedInjectedScreen screen(Gradient());
  QWidget other;
  other.show();
  bool grabbed = false, closed = false;
  const int32_t c = Pick([&](QWidget& p) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    ClickCell(p, colorpicker::kEyedropperCell);
    grabbed = oColorPicker().EyedropperActive() && QWidget::mouseGrabber() == &p;
    other.activateWindow();
    closed = QTest::qWaitFor([&] { return !p.isVisible(); });
    // Fallback if the pop-up did not close on deactivation: the first Escape leaves the eyedropper
    // and the second closes the pop-up.
    if (!closed) Escape(p), Escape(p);
  });
  EXPECT_TRUE(grabbed);
  EXPECT_TRUE(closed);
  EXPECT_EQ(c, 0x00AA00);  // a cancel
  EXPECT_FALSE(oColorPicker().EyedropperActive());
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(PickerTest, EyedropperTakesTheScreenPixelUnderThePointer) {
  vb::ScopedInjectedScreen screen(Gradient());
  int32_t expected = -1;
  const int32_t c = Pick([&](QWidget& p) {
    ClickCell(p, colorpicker::kEyedropperCell);
    ASSERT_TRUE(oColorPicker().EyedropperActive());
    EXPECT_EQ(QWidget::mouseGrabber(), &p);
    // A point 20 and 10 pixels beyond the pop-up's bottom-right corner: on the injected screen,
    // but off the pop-up.
    const QPoint outside = p.frameGeometry().bottomRight() + QPoint(20, 10);
    expected = At(outside.x(), outside.y());
    Mouse(p, QEvent::MouseMove, outside);
    EXPECT_EQ(oColorPicker().CurrentColor(), expected);
    Mouse(p, QEvent::MouseMove, p.frameGeometry().center());  // over the pop-up: no sample
    EXPECT_EQ(oColorPicker().CurrentColor(), At(outside.x(), outside.y()));
    // Pressing and releasing outside takes the sample as the answer and ends the grab.
    Mouse(p, QEvent::MouseButtonPress, outside, Qt::LeftButton);
    Mouse(p, QEvent::MouseButtonRelease, outside, Qt::LeftButton);
  });
  EXPECT_EQ(c, expected);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(PickerTest, EscapeLeavesTheEyedropperWithTheSampleAsCurrentColour) {
  vb::ScopedInjectedScreen screen(Gradient());
  int32_t expected = -1;
  const int32_t c = Pick([&](QWidget& p) {
    ClickCell(p, colorpicker::kEyedropperCell);
    const QPoint outside = p.frameGeometry().bottomRight() + QPoint(5, 7);
    expected = At(outside.x(), outside.y());
    Mouse(p, QEvent::MouseMove, outside);
    Escape(p);
    EXPECT_FALSE(oColorPicker().EyedropperActive());
    // After Escape the mark moves to the current-colour swatch, which still holds the sample, so
    // clicking that swatch returns the sample.
    EXPECT_EQ(oColorPicker().MarkedCell(), colorpicker::kCurrentCell);
    ClickCell(p, colorpicker::kCurrentCell);
  });
  EXPECT_EQ(c, expected);
}

TEST_F(PickerTest, MagnifierShowsThePixelsAroundThePointerThreeTimes) {
  vb::ScopedInjectedScreen screen(Gradient());
  int32_t expected = -1;
  const int32_t c = Pick([&](QWidget& p) {
    ClickCell(p, colorpicker::kEyedropperCell);
    const QPoint at = p.frameGeometry().bottomRight() + QPoint(60, 30);
    // A right click while sampling opens the magnifier centred on the click.
    Mouse(p, QEvent::MouseButtonPress, at, Qt::RightButton);
    Mouse(p, QEvent::MouseButtonRelease, at, Qt::RightButton);
    QWidget* m = oColorPicker().MagnifierWindow();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->size(), QSize(98, 98));
    EXPECT_EQ(m->pos(), at - QPoint(49, 49));
    // The magnifier's client pixel (1 + 3k, 1 + 3k) shows screen pixel at - 16 + k.
    const QPoint over = m->pos() + QPoint(1 + 3 * 20, 1 + 3 * 5);
    // Client pixel (61,16) is k=(20,5), so the sample is the screen pixel 16 left of and 16 above
    // the click, moved by 20 and 5.
    expected = At(at.x() - 16 + 20, at.y() - 16 + 5);
    Mouse(p, QEvent::MouseMove, over);
    EXPECT_EQ(oColorPicker().CurrentColor(), expected);
    Mouse(p, QEvent::MouseMove, at + QPoint(80, 80));  // off the magnifier: no sample
    EXPECT_EQ(oColorPicker().CurrentColor(), expected);
    // Clicking on the magnifier takes its sample; the magnifier closes together with the pop-up.
    Mouse(p, QEvent::MouseButtonPress, over, Qt::LeftButton);
    Mouse(p, QEvent::MouseButtonRelease, over, Qt::LeftButton);
  });
  EXPECT_EQ(c, expected);
  EXPECT_EQ(oColorPicker().MagnifierWindow(), nullptr);
}

TEST_F(PickerTest, WithoutScreenGrabsTheEyedropperSaysSo) {
  // The false flag makes the injected screen refuse grabs. The eyedropper cell then stays out of
  // eyedropper mode and shows the NoScreen message from the text table.
  vb::ScopedInjectedScreen screen(Gradient(), false);
  EXPECT_EQ(Pick([](QWidget& p) {
              ClickCell(p, colorpicker::kEyedropperCell);
              EXPECT_FALSE(oColorPicker().EyedropperActive());
              Escape(p);
            }),
            0x00AA00);
  ASSERT_EQ(prompts->Shown("MsgBox").size(), 1u);
  EXPECT_EQ(prompts->Shown("MsgBox")[0].text, GetFromINI("clsColorPicker", "NoScreen"));
}
