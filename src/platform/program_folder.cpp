#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace vb {

namespace {
QString& folder() {
  static QString f;
  return f;
}
}  // namespace

QString AppPath() {
  if (folder().isEmpty()) return QCoreApplication::applicationDirPath();
  return folder();
}

void SetAppPath(const QString& f) {
  QString p = QDir::cleanPath(f);
  folder() = p;
}

QString ProgramFile(const QString& relative) {
  QString base = AppPath();
  return base.endsWith('/') ? base + relative : base + '/' + relative;
}

}  // namespace vb
