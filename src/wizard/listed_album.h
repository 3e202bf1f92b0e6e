#pragma once
// What the start dialog's list shows of an album file: its root element's name and
// ORDER. Read from the root's start tag and the file's last bytes, not the whole file.

#include <QString>

namespace wizard {

struct ListedRoot {
  bool readable = false;  // false: the file is listed as unreadable
  QString name;           // the root element's name
  QString order;          // its ORDER, "" when absent
};

// A file that is anything but plain (a document type, another encoding, a root whose
// start tag does not end near the start, a file that does not end with the root's end
// tag) is parsed whole instead, so that a damaged file shows as unreadable.
ListedRoot ReadListedRoot(const QString& path);

}  // namespace wizard
