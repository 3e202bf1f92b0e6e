/*
 * Estimates how wide a window's title bar must be to show a title whole, measured in a bold title
 * font of at least 11 pt.
 */
#include "platform/forms/title_bar.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

#include "platform/forms/form.h"

namespace vb {

QFont TitleBarFont(const Form& window) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  f.setPointSizeF(std::max({f.pointSizeF(), window.font().pointSizeF(), 11.0}));
  f.setBold(true);
  return f;
}

int TitleBarNeed(const Form& window, const QString& title) {
  // Each button, and the icon, takes 32 px: 64 px beside the title for a fixed dialog, 128 px for
  // other windows.
  const int buttons = window.IsFixedDialog() ? 1 : 3;
  // The icon takes about the room of a button.
  return QFontMetrics(TitleBarFont(window)).horizontalAdvance(title) + (buttons + 1) * 32;
}

}  // namespace vb
