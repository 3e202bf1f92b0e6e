#pragma once
// The elements last pressed on the page shown, one per kind: the element menus, the
// move commands, the commands behind the menus and the edit frame's snapping act on
// them. Written only by the element press handlers (and by the commit, which keeps
// CurPicIndex on the picture that was pressed when it renumbers that page's boxes).

#include <cstdint>

namespace placement {

struct CurrentElements {
  int16_t CurPicIndex = 0;     // picture box or turned picture box
  int16_t CurTxtIndex = 0;     // text box, empty or with text
  int16_t CurFixPicIndex = 0;  // fixed picture of a calendar page
  int16_t CurFixTxtIndex = 0;  // fixed text of a calendar page
};
CurrentElements& Cur();

}  // namespace placement
