#pragma once
// The page view: one page of the album shown large on the page tab, its zoom and
// scrolling, the refit after a resize, the grid button, the navigation buttons under
// the page, and the way back to the overview.

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

#include "album/page_plan.h"

namespace vb {
class CommandButton;
class Frame;
class Line;
class HScrollBar;
class VScrollBar;
}  // namespace vb

namespace pageview {

// The page shown large and its display scale (the album's one record of it).
using ViewState = album::PageView;
ViewState& State();
// True while a page is being rendered, zoomed or refitted: user commands wait.
bool Rendering();

// The page view's controls in the main window's page area, made on first use.
struct ViewControls {
  vb::CommandButton *cmdFirst, *cmdPrevious, *cmdNext, *cmdLast, *cmdPicture, *cmdText, *cmdGrid, *cmdZoomIn,
      *cmdZoomOut;
  vb::Frame* frmZoomWindow;
  vb::HScrollBar* HScroll1;
  vb::VScrollBar* VScroll1;
  // The square where the two bars meet: it covers the sheet there too.
  QPointer<QWidget> barCorner;
  // The guide lines over the page shown; the frame lives in the page while it is shown
  // and is made again when an unloaded page took it along.
  QPointer<vb::Frame> frmLines;
  std::array<vb::Line*, 5> linLine{};
};
ViewControls& Controls();
// Forgets the controls (the main window was replaced) and the scale.
void ResetPageView();

// Lays the guide lines over the page shown and clips their frame to them.
void DrawLines();
// The binding holes and the guide lines above the page's other controls.
void PutHolesLinesOnTop();

// Paints the page's background from the album onto its miniature: at page-view size
// while the page is shown large, else at thumbnail size.
void PaintBackground(int page);

// Shows `page` large (the overview is showing).
void SetTab2(int page);
// Puts `page` back into its overview slot (0: only the page area and the zoom).
void SetTab1(int page);
// The tab strip's click: overview <-> page view.
void TabStrip1_Click();
// Fits the page shown again after the tab changed size.
void ResizePage();
// One zoom step by f (2 or 0.5) at the current level.
void Zoom(float f);
void cmdZoomIn_Click();
void cmdZoomOut_Click();
// Switches the grid and stores "Snap2Grid".
void cmdGrid_Click();

}  // namespace pageview
