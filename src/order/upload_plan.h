#pragma once
// What an order by upload sends, settled before anything is sent: whether it starts at
// all, the folders made on the order server, each local file with its remote name,
// the count the pictures run up to and the notification that follows. Plain values:
// no file is read, nothing is sent and no window is shown.

#include <QString>
#include <QStringList>

#include <vector>

#include "order/order_rules.h"
#include "order/order_state.h"

namespace order {

struct UploadStep {
  QString local;         // the local file's full path
  QString remote;        // relative to the account's login folder
  QString shown;         // the name the progress window and a failure's message give it
  bool picture = false;  // counted on the pictures' line and the total bar
};

struct UploadPlan {
  // False when a detail is empty, the address is not a valid one (it names a remote
  // folder) or there is no album: nothing happens and nothing is shown.
  bool start = false;
  QStringList folders;            // made first, from the server's root
  std::vector<UploadStep> files;  // the album file, then the used pictures in listing order
  int total = 100;                // what the pictures are counted against: PICCOUNT when above 0
  // Sent when every file went; its language and partner are the program's, set by the
  // sender.
  Notification note;
};

// The order of `album` by `customer` under the order stamp `stamp`; `folderFiles` are
// the names of the album folder's files as the folder lists them.
UploadPlan PlanUpload(const OrderAlbum& album, const CustomerDetails& customer, const QString& stamp,
                      const QStringList& folderFiles);

}  // namespace order
