#pragma once
// frmProgress: the small window that counts the pages while the overview is built.

#include "platform/forms/busy.h"
#include "platform/forms/form.h"

class QLabel;
class QProgressBar;

namespace overview {

class frmProgress : public vb::Form {
 public:
  frmProgress();
  QLabel* lblProgress;
  QProgressBar* PB1;

  void Form_Load() override;

 private:
  // While the build pumps events, input to the other windows is dropped.
  vb::PumpInputWindow pumpInput_{this};
};

// The window, loaded on first use (it stays loaded, hidden, between builds).
frmProgress& ProgressWindow();
bool ProgressWindowLoaded();
void UnloadProgressWindow();

}  // namespace overview
