#pragma once
// What a window's title bar needs to show a title whole. The window manager draws the
// title, in a font of its own: measured here as large as common desktops draw it.

#include <QFont>
#include <QString>

namespace vb {

class Form;

// Bold, at least 11 pt and at least the system's title font.
QFont TitleBarFont(const Form& window);
// The pixels the title bar of `window` needs for `title` whole beside the window's icon
// and its buttons (a fixed dialog has only a close button).
int TitleBarNeed(const Form& window, const QString& title);

}  // namespace vb
