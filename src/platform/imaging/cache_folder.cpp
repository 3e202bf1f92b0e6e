#include "platform/imaging/cache_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/program_folder.h"

namespace imaging {

QString WithSlash(const QString& folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString UserCachePath() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (base.isEmpty()) base = QDir::homePath() + QLatin1String("/.cache");
  return base + QLatin1Char('/') + QFileInfo(vb::UserDataPath()).fileName();
}

QString CacheFolderOf(const QString& folder) {
  const QString absolute = WithSlash(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
  const QByteArray id = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex();
  return UserCachePath() + QLatin1String("/albums/") + QLatin1String(id) + QLatin1Char('/');
}

QString FolderCacheFile(const QString& folder, const char* name) {
  return CacheFolderOf(folder) + QLatin1String(name);
}

bool MakeCacheFolder(const QString& folder) {
  const QString base = UserCachePath();
  if (!QDir().mkpath(CacheFolderOf(folder))) return false;
  for (const QString& made : {base, base + QLatin1String("/albums")})
    QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return true;
}

void RemoveCacheFolder(const QString& folder) {
  // A link in the cache folder's place is taken away, never followed.
  const QString cache = CacheFolderOf(folder);
  const QFileInfo fi(cache.chopped(1));
  if (fi.isSymLink())
    QFile::remove(fi.filePath());
  else if (fi.isDir())
    QDir(cache).removeRecursively();
}

}  // namespace imaging
