#include "app/upcalls.h"

namespace {

UpCalls Defaults() {
  UpCalls h;
  // Calls into areas without the procedure: nothing happens, nothing is held.
  h.TabStrip1_Click = [] {};
  h.CommitHeld = [] {};
  h.ParkEditFrame = [] {};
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
