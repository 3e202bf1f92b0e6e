#pragma once
// frmProgress2: the small progress window shown while a folder's thumbnails are
// made. Its Cancel button asks the thumbnail lists to stop.

#include <functional>

#include "platform/forms/busy.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"

class QLabel;
class QProgressBar;

namespace picture {

class frmProgress2 : public vb::Form {
 public:
  frmProgress2();

  QProgressBar* PB1;
  QLabel* lblProgress;
  vb::CommandButton* cmdCancel;

  void Form_Load() override;
  void cmdCancel_Click();

 private:
  // While the loading pumps events, this window alone takes input (its Cancel).
  vb::PumpInputWindow pumpInput_{this};
};

// The cancel requests the Cancel button makes: the main window's thumbnail list and,
// while the background dialog is loaded, its list. Unset requests are skipped.
struct ThumbCancelRequests {
  std::function<void()> IkThumb1;
  std::function<bool()> BackgroundLoaded;
  std::function<void()> IkThumb2;
};
ThumbCancelRequests& CancelRequests();

// The window, created (and loaded) on first use; it stays loaded until unloaded.
frmProgress2& Progress2();
bool Progress2Loaded();
void UnloadProgress2();

}  // namespace picture
