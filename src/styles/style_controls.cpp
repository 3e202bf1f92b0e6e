/*
 * Holds the single shared StyleControls that the installers fill in.
 */
#include "styles/style_controls.h"

namespace styles {

StyleControls& Controls() {
  static StyleControls c;
  return c;
}

}  // namespace styles
