// Shut-down of the program (the main window's unload) and UnloadPages.

#include "app/error_reporter.h"
#include "placement/live_resize.h"
#include "platform/forms/form.h"
#include "platform/vb_error.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/shell_state.h"

namespace shell {

bool frmBrenvix::Form_Unload() {
  if (unloaded_) return true;
  vb::Trap t("frmBrenvix:Form_Unload");
  bool goOn = true;
  // The save prompt is the only way to cancel; a save that fails cancels too, so
  // the changes are not lost.
  t(2, [&] { goOn = SavePromptThenGoOn(t.Proc()); });
  if (!goOn) return false;
  unloading_ = true;
  vb::Trap::Quiet([] { Browser().WriteThumbCache(); });
  t(6, [&] { placement::StopKeepRatio(); });
  // The album closes as File > Close closes it (the style document is the styles' to release).
  t(7, [&] { CloseOpenAlbum(); });
  t(5, [&] { ReleaseErrorLog(); });
  // Unloading a window ignores its own failures.
  for (const QString& name : ShutDownWindowOrder()) vb::Trap::Quiet([&] { vb::UnloadForm(name); });
  unloaded_ = true;
  unloading_ = false;
  t(10, [&] { hide(); });
  return true;
}

}  // namespace shell
