#pragma once
// frmProgress2: the small progress window shown while a folder's thumbnails are
// made. Its Cancel button asks the thumbnail lists to stop.

#include "picture/progress_window.h"

namespace picture {

class frmProgress2 : public ProgressWindow {
 public:
  frmProgress2();

  void Form_Load() override;
  void cmdCancel_Click();
};

// The progress window of the thumbnail loading: the bar's maximum set and shown; hidden.
// Its Cancel stops the lists through the upward calls (app/upcalls.h).
void ShowThumbProgress(int maximum);
void HideThumbProgress();

// The window, created (and loaded) on first use; it stays loaded until unloaded.
frmProgress2& Progress2();
bool Progress2Loaded();
void UnloadProgress2();

}  // namespace picture
