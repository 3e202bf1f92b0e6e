#pragma once
// The order folder for a CD on the desktop.

#include "order/order_state.h"

namespace order {

// Writes desktop/<OrderCDDir>/<stamp>/ with the album copy <stamp>.aml, the used
// pictures and the details file <stamp>.txt; an existing order folder gets a later
// stamp. Stops with a box at the first file that cannot be written. After success the
// unused pictures the program made are deleted from the album folder. `folder`
// receives the order folder.
bool WriteCdOrder(const OrderAlbum& album, const CustomerDetails& d, QString* folder = nullptr);

// The final box of a CD order.
void ShowCdOrderDone();

// The desktop folder (the XDG desktop directory), made when missing; no trailing "/".
QString DesktopFolder();

}  // namespace order
