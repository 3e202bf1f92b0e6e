#pragma once
// Windows the main window owns.

class QWidget;

namespace vb {

// Makes a window owned by the main window (once there is one): the window system then
// keeps it above the main window while it is shown, a click on the main window no
// longer hides it, and it has no taskbar entry of its own. The window keeps its place,
// size and hints, so a resizable window stays resizable.
void OwnByMainWindow(QWidget& window);

}  // namespace vb
