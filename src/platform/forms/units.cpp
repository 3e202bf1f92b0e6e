/*
 * Converts between the form model's twips, colour numbers, key and mouse codes, captions and fonts
 * and their Qt counterparts in pixels, colours, keys and fonts. Each function stands alone and
 * keeps no state.
 */
#include "platform/forms/units.h"

#include <QApplication>
#include <QPalette>

#include <cmath>

namespace vb {

int RoundPx(double v) {
  // nearbyint follows the current rounding mode, which by default rounds to the nearest even: 2.5
  // gives 2 and 3.5 gives 4.
  return int(std::nearbyint(v));
}

int TwipsToPixelsX(double twips) {
  return RoundPx(twips / TwipsPerPixelX);
}
int TwipsToPixelsY(double twips) {
  return RoundPx(twips / TwipsPerPixelY);
}
QRect TwipsToPixels(double left, double top, double width, double height) {
  // Each value is rounded on its own, so left and width may round apart: 1200 twips gives 80 px,
  // and 7 twips gives 0.
  return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

QString CaptionShown(const QString& caption) {
  QString s;
  s.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // The character after a marker is shown as it stands (a second "&" included).
    if (caption[i] == '&' && ++i == caption.size()) break;
    s += caption[i];
  }
  return s;
}

QColor ToQColor(int32_t colour) {
  if (colour < 0) {
    const QPalette pal = QApplication::palette();
    // A system colour's low byte picks a palette role, matching the header's constants
    // (vbButtonFace ends in 0x0F, which gives Button). Any other low byte gives the window colour.
    switch (colour & 0xFF) {
      case 0x0F:
        return pal.color(QPalette::Button);
      case 0x05:
        return pal.color(QPalette::Base);
      case 0x08:
        return pal.color(QPalette::Text);
      case 0x12:
        return pal.color(QPalette::ButtonText);
      case 0x18:
        return pal.color(QPalette::ToolTipBase);
      case 0x17:
        return pal.color(QPalette::ToolTipText);
      default:
        return pal.color(QPalette::Window);
    }
  }
  // Red is the lowest byte, so vbRed 0x0000FF gives red 255; the top byte plays no part.
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int32_t FromQColor(const QColor& c) {
  // This reverses ToQColor for plain colours; a system colour comes back as the plain number of
  // its current palette colour.
  return c.red() + 256 * c.green() + 65536 * c.blue();
}

int KeyCodeFromQt(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // same codes
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  // F1 to F12 run consecutively in both code sets, so F5 gives 112 + 4 = 116.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return vbKeyF1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return vbKeyBack;
    case Qt::Key_Tab:
      return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vbKeyReturn;
    case Qt::Key_Shift:
      return vbKeyShift;
    case Qt::Key_Control:
      return vbKeyControl;
    case Qt::Key_Alt:
      return vbKeyMenu;
    case Qt::Key_Escape:
      return vbKeyEscape;
    case Qt::Key_Space:
      return vbKeySpace;
    case Qt::Key_PageUp:
      return vbKeyPageUp;
    case Qt::Key_PageDown:
      return vbKeyPageDown;
    case Qt::Key_End:
      return vbKeyEnd;
    case Qt::Key_Home:
      return vbKeyHome;
    case Qt::Key_Left:
      return vbKeyLeft;
    case Qt::Key_Up:
      return vbKeyUp;
    case Qt::Key_Right:
      return vbKeyRight;
    case Qt::Key_Down:
      return vbKeyDown;
    case Qt::Key_Insert:
      return vbKeyInsert;
    case Qt::Key_Delete:
      return vbKeyDelete;
    case Qt::Key_Plus:
      return vbKeyAdd;
    case Qt::Key_Minus:
      return vbKeySubtract;
    default:
      return 0;
  }
}

int ShiftFromQt(Qt::KeyboardModifiers m) {
  // Each Qt flag that is set adds its bit, so Shift with Ctrl gives 3.
  return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0) |
         (m & Qt::AltModifier ? vbAltMask : 0);
}

int ButtonFromQt(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? vbLeftButton : 0) | (b & Qt::RightButton ? vbRightButton : 0) |
         (b & Qt::MiddleButton ? vbMiddleButton : 0);
}

QFont FontSpec::ToQFont() const {
  QFont f(Name);
  // A size of 0 or below falls back to 8.25 points.
  f.setPointSizeF(Size > 0 ? Size : 8.25);
  f.setBold(Bold);
  f.setItalic(Italic);
  f.setUnderline(Underline);
  f.setStrikeOut(Strikethrough);
  return f;
}

}  // namespace vb
