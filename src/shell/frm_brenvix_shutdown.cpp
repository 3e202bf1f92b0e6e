// Shut-down of the program (the main window's unload) and UnloadPages.

#include "album/album_state.h"
#include "app/error_reporter.h"
#include "placement/live_resize.h"
#include "platform/forms/form.h"
#include "platform/vb_error.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/shell_state.h"
#include "styles/style_strip.h"

namespace shell {

namespace {
// The album document and the error log (the style document is the styles' to release).
void ReleaseDocuments() {
  album::Album().oDOM.clear();
  ReleaseErrorLog();
}
}  // namespace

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
  t(5, [&] { ReleaseDocuments(); });
  t(6, [&] { placement::StopKeepRatio(); });
  t(7, [&] { UnloadPages(); });
  t(8, [&] {
    if (styles::MainStripExists()) styles::UnloadStyles(styles::MainStrip());
  });
  // Unloading a window ignores its own failures.
  for (const QString& name : ShutDownWindowOrder()) vb::Trap::Quiet([&] { vb::UnloadForm(name); });
  unloaded_ = true;
  unloading_ = false;
  t(10, [&] { hide(); });
  return true;
}

}  // namespace shell
