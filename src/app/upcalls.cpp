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
