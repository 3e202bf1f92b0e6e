#pragma once
// The edit frame while the user moves and sizes it: the live re-lay of the held element
// at every size change, the move from a press, the frame's menu, and the sizing hook
// that keeps the ratio on corner drags or lays dragged edges on the grid.

namespace placement {

// Runs on every size change of the edit frame.
void picDyn_Resize();
// Left press: moves the frame; right press: the frame's menu.
void picDyn_MouseDown(int button, int shift, float x, float y);
// Installs and removes the sizing hook on the edit frame (the main window's start-up
// and shut-down).
void StartKeepRatio();
void StopKeepRatio();

}  // namespace placement
