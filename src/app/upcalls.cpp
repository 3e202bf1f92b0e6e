#include "app/upcalls.h"

namespace {

UpCalls Defaults() {
  UpCalls h;
  // Calls into areas without the procedure: nothing happens, nothing is held.
  h.TabStrip1_Click = [] {};
  h.picDynTag = [] { return QString(); };
  h.TP_Update = [](const QString&) {};
  h.ParkEditFrame = [] {};
  h.ShowBackground = [](bool) {};
  auto& l = h.AlbumList;
  l.mnuDelAlbum_Click = l.mnuDeleteAlbums_Click = l.mnuOrderInternet_Click = l.mnuOrderCD_Click =
      l.mnuJoinAlbums_Click = [] {};
  auto& m = h.Menus;
  for (auto* c : {&m.mnuChangeBorder_Click, &m.mnuEditText_Click, &m.mnuDeleteText_Click,
                  &m.mnuDeleteTextbox_Click, &m.mnuCopyTextBox_Click, &m.mnuRotTextBox1_Click,
                  &m.mnuRotTextBox2_Click, &m.mnuImportText_Click, &m.mnuChangeColor_Click})
    *c = [] {};
  // Everything else is window work with no document side: left empty.
  return h;
}

}  // namespace

UpCalls& Up() {
  static UpCalls calls = Defaults();
  return calls;
}

void ResetUpCalls() {
  Up() = Defaults();
}
