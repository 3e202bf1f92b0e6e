#pragma once
// frmProgressBatch: the progress window of the batch fill. Its Cancel asks the run to
// stop before its next picture; its close box only takes it off the screen.

#include "picture/progress_window.h"

namespace vb {
class Frame;
}

namespace picture {

// The batch fill's shared flags: BatchRunning is true while a run fills boxes (the
// picture editor then works hidden); BatchCancel is set by the window's Cancel.
struct BatchFlags {
  bool BatchRunning = false;
  bool BatchCancel = false;
};
BatchFlags& Batch();

class frmProgressBatch : public ProgressWindow {
 public:
  frmProgressBatch();

  vb::Frame* frmTotalProgress;

  void Form_Load() override;
  void cmdCancel_Click();
};

// The driver's side: the bar's maximum set and the window shown (not modal, no
// owner); before picture k (from 1) the label "<batchText> k/<maximum>" and the bar at
// k - 1 (left as it is when that is beyond the maximum), repainted at once; hidden.
void ShowBatchProgress(int maximum);
void BatchProgressStep(const QString& batchText, int k);
void HideBatchProgress();

// The window, created (and loaded) on first use; it stays loaded until unloaded.
frmProgressBatch& ProgressBatch();
bool ProgressBatchLoaded();
void UnloadProgressBatch();

}  // namespace picture
