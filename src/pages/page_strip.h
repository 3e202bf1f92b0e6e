#pragma once
// The page strip of the album overview: a press on a page makes it current (the right
// button opens the page menu, the left one starts dragging the page), a double-click
// opens it in the page view, and drops of styles and pages on a page.

namespace pages {

// Wires the page buttons' events of the main window's page model.
void WirePageStrip();

void optPage_MouseDown(int Index, int Button);
void optPage_DblClick(int Index);
void EditPage();

}  // namespace pages
