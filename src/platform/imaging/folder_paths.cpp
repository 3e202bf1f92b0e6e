/*
 * Puts folder paths in one form, with "/" separators, cleaned and without a trailing "/", and
 * gives the documents folder in it.
 */
#include "platform/imaging/folder_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace imaging {

QString NormalisedFolder(const QString& path) {
  if (path.isEmpty()) return {};
  QString p = QDir::cleanPath(QDir::fromNativeSeparators(path));
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  return p;
}

QString DocumentsFolder() {
  return NormalisedFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

}  // namespace imaging
