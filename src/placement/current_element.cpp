/*
 * Gives every caller the one CurrentElements record, made on first use.
 */
#include "placement/current_element.h"

namespace placement {

CurrentElements& Cur() {
  static CurrentElements c;
  return c;
}

}  // namespace placement
