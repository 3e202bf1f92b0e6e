// Shut-down of the program (the main window's unload) and UnloadPages.

#include "album/album_state.h"
#include "platform/forms/form.h"
#include "platform/vb_error.h"
#include "shell/frm_brenvix.h"
#include "shell/page_arrays.h"
#include "shell/shell_state.h"
#include "shell/standins.h"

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
  vb::Trap::Quiet([] { Hooks().WriteThumbCache(); });
  t(5, [&] { Hooks().ReleaseDocuments(); });
  t(6, [&] { Hooks().StopKeepRatio(); });
  t(7, [&] { UnloadPages(); });
  t(8, [&] { Hooks().UnloadStyles(); });
  // Unloading a window ignores its own failures.
  for (const QString& name : ShutDownWindowOrder()) vb::Trap::Quiet([&] { vb::UnloadForm(name); });
  unloaded_ = true;
  unloading_ = false;
  t(10, [&] { hide(); });
  return true;
}

void frmBrenvix::UnloadPages() {
  vb::Trap t("frmBrenvix:UnloadPages");
  t(1, [&] { Hooks().ParkEditFrame(); });
  std::vector<const PageArrayRef*> arrays;
  for (const QString& name : PageArrayOrder()) arrays.push_back(FindPageArray(name));
  t(2, [&] {
    UnloadArrays(arrays, [&](const QString& array, int index) {
      vb::ReportError(vb::VbError::About(vb::ErrInvalidCall, array + "(" + QString::number(index) + ")"),
                      t.Proc(), 2);
    });
  });
}

}  // namespace shell
