// Paths and handles: what lies at a path, the folder that holds it, a folder opened and
// listed.

#include "platform/fs_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/fs_internal.h"
#include "platform/vb_error.h"

namespace vb {

using namespace files;

namespace files {

QString ErrnoText(int e) {
  return QString::fromLocal8Bit(std::strerror(e));
}

// A link is followed: the file it names is replaced, the link stays.
QString Followed(const QString& path) {
  const QFileInfo fi(path);
  return fi.isSymLink() && fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
}

// A rename reaches the disk with its folder.
void SyncFolderOf(const QByteArray& file) {
  const int dir = ::open(QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath()).constData(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

// Why `path` may not be replaced by a write, "" when it may.
QString RefusedTarget(const QString& path) {
  const QFileInfo fi(path);
  if (path.isEmpty() || fi.isDir()) return "not a file path";
  if (!FolderExists(fi.absolutePath())) return "folder not found";
  // A file without write permission is read-only, also for a privileged user.
  if (fi.exists() && (!fi.isWritable() || !(fi.permissions() & QFileDevice::WriteOwner)))
    return "file is read-only";
  return {};
}

// A handle of the folder open as `dir` of its own (an open of its own, not a duplicate).
int OwnHandle(int dir) {
  return dir < 0 ? -1 : ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int OpenFolder(const QString& path) {
  return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The permission bits of the file at `path` (a link followed), -1 when there is none.
int ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The folder that holds `path` opened, and `path`'s own name in it ("" for the root);
// *clean (when given) takes `path`'s absolute, clean form. < 0 when the folder cannot be
// opened.
int OpenHolder(const QString& path, QByteArray* name, QString* clean) {
  const QFileInfo fi(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  if (clean) *clean = fi.absoluteFilePath();
  *name = QFile::encodeName(fi.fileName());
  return OpenFolder(fi.absolutePath());
}

// The names in the folder open as `dir` (but "." and ".."), read through a handle of
// their own opened below it (a duplicate of `dir` would share its place in the listing,
// and a second listing would find nothing), never by its path; false when it cannot be
// listed. Taken whole before anything is removed: a listing read while its entries go may
// pass some over.
bool NamesIn(int dir, std::vector<QByteArray>* names) {
  const int listing = OwnHandle(dir);
  DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!d) {
    if (listing >= 0) ::close(listing);
    return false;
  }
  while (const dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names->emplace_back(e->d_name);
  ::closedir(d);
  return true;
}

QString LinkTargetAt(int dir, const QByteArray& name, const QString& folder) {
  QByteArray text(256, Qt::Uninitialized);
  for (;;) {
    const ssize_t n = ::readlinkat(dir, name.constData(), text.data(), size_t(text.size()));
    if (n <= 0) return {};
    if (n < text.size()) {
      text.truncate(n);
      break;
    }
    text.resize(text.size() * 2);
  }
  return QDir::cleanPath(QDir(folder).absoluteFilePath(QFile::decodeName(text)));
}

}  // namespace files

QString LinkTarget(const QString& path) {
  QByteArray name;
  QString clean;
  const int holder = path.isEmpty() ? -1 : OpenHolder(path, &name, &clean);
  if (holder < 0) return {};
  const QString target =
      name.isEmpty() ? QString() : LinkTargetAt(holder, name, QFileInfo(clean).absolutePath());
  ::close(holder);
  return target;
}

bool FileExists(const QString& path) {
  if (path.isEmpty()) return false;
  QFileInfo fi(path);
  return fi.exists() && !fi.isDir();
}

bool FolderExists(const QString& path) {
  if (path.isEmpty()) return false;
  return QFileInfo(path).isDir();
}

void CreateFolder(const QString& path) {
  if (QFileInfo::exists(path)) Raise(ErrFileExists);
  if (path.isEmpty() || !QDir().mkpath(path)) Raise(ErrPathNotFound);
}

qint64 FileLen(const QString& path) {
  QFileInfo fi(path);
  if (!fi.exists() || fi.isDir()) Raise(ErrFileNotFound);
  return fi.size();
}

QDateTime FileDateTime(const QString& path) {
  QFileInfo fi(path);
  if (!fi.exists()) Raise(ErrFileNotFound);
  return fi.lastModified();
}

}  // namespace vb
