#pragma once
// The page elements' own mouse events on the page shown large: a press records the
// element of its kind (placement/current_element.h), commits an element held in the
// edit frame and, with the right button, shows the element's menu; a double-click takes
// the element into the edit frame. The page surface's right press shows the background
// menu. WireElementEvents() gives the page model's arrays and the page view's add
// buttons these handlers; ConnectElementMenus() joins the element menus' items to the
// picture box and stacking commands behind them.

namespace events {

// Press handlers (button 1 left, 2 right, 4 middle).
void frmPicPage_MouseDown(int index, int button);
void picPageRot_MouseDown(int index, int button);
void fpicPage_MouseDown(int index, int button);
void frmTxtPage_MouseDown(int index, int button);
void txtPage_MouseDown(int index, int button);
void ftxtPage_MouseDown(int index, int button);

// Double-clicks: the element into the edit frame.
void frmTxtPage_DblClick(int index);
void txtPage_DblClick(int index);
void frmPicPage_DblClick(int index);
void picPageRot_DblClick(int index);

// The page surface.
void frmPage_MouseDown(int index, int button);
void frmPage_MouseMove(int index);

void WireElementEvents();
void ConnectElementMenus();

}  // namespace events
