/*
 * Shared helpers of the fuzz entries: a check that aborts with a message, one folder per target
 * under a temporary root made once per process, and a whole-file write that fails on a short
 * write.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include "entries.h"

namespace fuzz {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

QString WorkDir(const char* target) {
  static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/albumfuzz-XXXXXX"));
  const QString dir = root.path() + QLatin1Char('/') + QString::fromLatin1(target);
  QDir().mkpath(dir);
  return dir;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace fuzz
