/*
 * Runs the thumbnail progress window: one shared instance held in Ref, shown by ShowThumbProgress
 * with its bar reset to zero and the given maximum. Its Cancel forwards to the upward calls that
 * stop the thumbnail lists.
 */
#include "picture/frm_progress2.h"

#include <QProgressBar>

#include "app/text_table.h"
#include "app/upcalls.h"
#include "platform/vb_error.h"

namespace picture {

namespace {
vb::FormRef<frmProgress2>& Ref() {
  static vb::FormRef<frmProgress2> ref;
  return ref;
}
}  // namespace

frmProgress2::frmProgress2() : ProgressWindow("frmProgress2", {3015, 1455, 120, 120, 120, 480, 960, 960}) {
  // Not in the task bar: owned by the main window (a fixed dialog's owner).
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
}

void frmProgress2::Form_Load() {
  const TextTable& x = Texts();
  LoadTexts(x.frmProgress2_Me_Caption, x.frmProgress2_lblProgress_Caption, x.frmProgress2_cmdCancel_Caption);
}

void frmProgress2::cmdCancel_Click() {
  vb::Trap t("frmProgress2:cmdCancel_Click");
  const UpCalls& r = Up();
  t(1, [&] { CallUp(r.CancelIkThumb1); });
  t(2, [&] {
    // The second list is cancelled only when the BackgroundLoaded call is set and reports true.
    if (r.BackgroundLoaded && r.BackgroundLoaded()) CallUp(r.CancelIkThumb2);
  });
}

void ShowThumbProgress(int maximum) {
  frmProgress2& w = Progress2();
  w.PB1->setMaximum(maximum);
  w.PB1->setValue(0);
  w.Show();
}

void HideThumbProgress() {
  // Checked first so that hiding never creates the window.
  if (Progress2Loaded()) Progress2().Hide();
}

frmProgress2& Progress2() {
  return *Ref();
}

bool Progress2Loaded() {
  return Ref().IsLoaded();
}

void UnloadProgress2() {
  Ref().Unload();
}

}  // namespace picture
