#pragma once
// The elements last pressed on the page shown: the element menus and the commands
// behind them act on them. Written only by the element press handlers.

#include <cstdint>

namespace placement {

struct CurrentElements {
  int16_t CurPicIndex = 0;     // picture box or turned picture box
  int16_t CurFixPicIndex = 0;  // fixed picture of a calendar page
};
CurrentElements& Cur();

}  // namespace placement
