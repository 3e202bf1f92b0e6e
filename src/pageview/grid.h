#pragma once
// The grid dots on the page shown in the page view.

namespace pageview {

// Draws a dot at every grid point of frmPage(CurPage), `gridSizePx` pixels apart, in
// the colour its paper asks for. Adds dots only: callers clear first (ClearGrid).
void DrawGrid(int gridSizePx);
// Clears the drawing of frmPage(CurPage): the dots go, background and colour stay.
void ClearGrid();

}  // namespace pageview
