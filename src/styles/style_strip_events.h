#pragma once
// The main window's style strip in use: a press selects a style (the right button opens
// the style menu, the left one starts dragging it), and a style dropped on another
// style's button takes that place in the user's library.

namespace styles {

struct StyleStrip;

// The number of the style button pressed last (0 before the first press).
int& CurStyle();

void WireStyleStrip(StyleStrip& strip);

void optStyle_MouseDown(int Index, int Button);

}  // namespace styles
