#pragma once
// Units, colours, mouse and key constants of the form model.
//
// Screens have 15 twips per pixel (1440 twips per inch at 96 logical dots per inch).
// Colours are colour numbers: red + 256 * green + 65536 * blue; numbers with the high
// bit set name a system colour (button face, window background...).

#include <QColor>
#include <QFont>
#include <QRect>

#include <cstdint>

namespace vb {

constexpr int TwipsPerPixelX = 15;
constexpr int TwipsPerPixelY = 15;

// Scale modes of a container; only twips and pixels are used by the program.
enum ScaleModeConst : int { vbUser = 0, vbTwips = 1, vbPixels = 3 };

// Mouse buttons and shift states as handed to mouse events.
enum MouseButtonConst : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftConst : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Drag actions and drag-over states.
enum DragConst : int { vbCancel_Drag = 0, vbBeginDrag = 1, vbEndDrag = 2 };
enum DragOverConst : int { vbEnter = 0, vbLeave = 1, vbOver = 2 };

// Show styles.
enum ShowConst : int { vbModeless = 0, vbModal = 1 };

// Alignments of labels and text fields.
enum AlignConst : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

// Colour numbers.
constexpr int32_t vbBlack = 0x000000;
constexpr int32_t vbWhite = 0xFFFFFF;
constexpr int32_t vbRed = 0x0000FF;
constexpr int32_t vbGreen = 0x00FF00;
constexpr int32_t vbBlue = 0xFF0000;
constexpr int32_t vbButtonFace = int32_t(0x8000000F);
constexpr int32_t vbWindowBackground = int32_t(0x80000005);
constexpr int32_t vbWindowText = int32_t(0x80000008);
constexpr int32_t vbButtonText = int32_t(0x80000012);
constexpr int32_t vbInfoBackground = int32_t(0x80000018);
constexpr int32_t vbInfoText = int32_t(0x80000017);

// Colour number <-> QColor (system colours come from the application palette).
QColor ToQColor(int32_t colour);
int32_t FromQColor(const QColor& c);

// Key codes handed to key events (letters and digits are their upper-case codes).
enum KeyCodeConst : int {
  vbKeyBack = 8,
  vbKeyTab = 9,
  vbKeyReturn = 13,
  vbKeyShift = 16,
  vbKeyControl = 17,
  vbKeyMenu = 18,
  vbKeyEscape = 27,
  vbKeySpace = 32,
  vbKeyPageUp = 33,
  vbKeyPageDown = 34,
  vbKeyEnd = 35,
  vbKeyHome = 36,
  vbKeyLeft = 37,
  vbKeyUp = 38,
  vbKeyRight = 39,
  vbKeyDown = 40,
  vbKeyInsert = 45,
  vbKeyDelete = 46,
  vbKeyAdd = 107,
  vbKeySubtract = 109,
  vbKeyF1 = 112,
  vbKeyF12 = 123
};
// Maps a Qt key to a key code (0 when it has none).
int KeyCodeFromQt(int qtKey);
int ShiftFromQt(Qt::KeyboardModifiers m);
int ButtonFromQt(Qt::MouseButtons b);

// Font properties as the controls keep them (size in points).
struct FontSpec {
  QString Name = QStringLiteral("MS Sans Serif");
  double Size = 8.25;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  QFont ToQFont() const;
};

// Rounds a coordinate to whole pixels, half to even.
int RoundPx(double v);
// A place given in twips, in whole pixels: for Qt widgets laid out on a form.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
QRect TwipsToPixels(double left, double top, double width, double height);

// A caption as shown: "&" marks the access key and is not shown, "&&" shows one "&".
QString CaptionShown(const QString& caption);

}  // namespace vb
