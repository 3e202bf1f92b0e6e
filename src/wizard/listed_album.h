#pragma once
// What the start dialog's list shows of an album file: its root element's name and
// ORDER, or that the file does not load. Each file is parsed whole, as opening it
// parses it, so that a file damaged anywhere is listed as damaged; the files of one
// list are parsed on worker threads at once.

#include <QString>
#include <QStringList>

#include <vector>

namespace wizard {

struct ListedRoot {
  bool readable = false;  // false: the file is listed as unreadable
  QString name;           // the root element's name
  QString order;          // its ORDER, "" when absent
};

ListedRoot ReadListedRoot(const QString& path);
// The roots of the files, in the order given.
std::vector<ListedRoot> ReadListedRoots(const QStringList& paths);

}  // namespace wizard
