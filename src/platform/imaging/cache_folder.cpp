#include "platform/imaging/cache_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cstring>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs_util.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"

namespace imaging {

namespace {

// The record in a cache folder of the album folder it serves.
constexpr char kRecordName[] = "folder";
// No record of ours is longer (a path is at most PATH_MAX bytes).
constexpr qint64 kRecordBound = 16 * 1024;
constexpr int kIdLength = 40;

// Where `folder` leads: absolute, links resolved, with a trailing "/"; as written (made
// absolute and clean) while there is no such folder.
QString Resolved(const QString& folder) {
  const QFileInfo fi(folder);
  const QString canonical = fi.canonicalFilePath();
  return WithSlash(canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical);
}

// The name of the cache folder of the album folder that leads to `resolved`.
QByteArray IdOf(const QString& resolved) {
  return QCryptographicHash::hash(QFile::encodeName(resolved), QCryptographicHash::Sha1).toHex();
}

// Whether `digits` are lower-case hex digits alone.
bool IsHex(const QByteArray& digits) {
  for (const char c : digits)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Whether `name` is one IdOf makes.
bool IsId(const QByteArray& name) {
  return name.size() == kIdLength && IsHex(name);
}

int OpenRoot() {
  return ::open(QFile::encodeName(CacheRoot()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The record of the cache folder `id` of the root open as `root`; "" when there is none
// that is a regular file of this user within the bound (a link is not followed).
QString ReadRecord(int root, const QByteArray& id) {
  const int dir = ::openat(root, id.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return {};
  const int fd = ::openat(dir, kRecordName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  ::close(dir);
  if (fd < 0) return {};
  QByteArray bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_size > 0 &&
      st.st_size <= kRecordBound) {
    bytes.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += n;
    }
    bytes.truncate(got);
  }
  ::close(fd);
  return QFile::decodeName(bytes);
}

// Writes the record of the album folder that leads to `resolved` into the folder `name`
// of the root (a link in the record's place is replaced, never written through).
bool WriteRecord(const QString& resolved, const QByteArray& name) {
  const QByteArray bytes = QFile::encodeName(resolved);
  return vb::WriteOwnFile(
      CacheRoot() + QLatin1Char('/') + QFile::decodeName(name), QLatin1String(kRecordName),
      [&](const vb::FileWriter& write) { return write(bytes.constData(), bytes.size()); });
}

// A cache folder being made is named "<its name>.new-<16 random hex digits>" until it
// holds its record.
constexpr char kMaking[] = ".new-";
constexpr int kMakingDigits = 16;
// A folder being made that is older than this was left by a stopped instance.
constexpr time_t kMakingAge = 60;

bool IsMaking(const QByteArray& name) {
  const qsizetype marker = qsizetype(sizeof kMaking - 1);
  if (name.size() != kIdLength + marker + kMakingDigits || !IsId(name.left(kIdLength)) ||
      name.mid(kIdLength, marker) != kMaking)
    return false;
  return IsHex(name.right(kMakingDigits));
}

}  // namespace

QString WithSlash(const QString& folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString UserCachePath() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (base.isEmpty()) base = QDir::homePath() + QLatin1String("/.cache");
  return base + QLatin1Char('/') + QFileInfo(vb::UserDataPath()).fileName();
}

QString CacheRoot() {
  return UserCachePath() + QLatin1String("/albums");
}

QString CacheFolderOf(const QString& folder) {
  return CacheRoot() + QLatin1Char('/') + QLatin1String(IdOf(Resolved(folder))) + QLatin1Char('/');
}

QString FolderCacheFile(const QString& folder, const char* name) {
  return CacheFolderOf(folder) + QLatin1String(name);
}

QString MakeCacheFolder(const QString& folder) {
  const QString base = UserCachePath(), root = CacheRoot();
  if (!QDir().mkpath(root)) return {};
  for (const QString& made : {base, root})
    QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString resolved = Resolved(folder);
  const QByteArray id = IdOf(resolved);
  const int r = OpenRoot();
  if (r < 0) return {};
  struct stat st {};
  bool there = ::fstatat(r, id.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (there && !S_ISDIR(st.st_mode)) {
    ::unlinkat(r, id.constData(), 0);
    there = false;
  }
  if (!there) {
    // Made whole under a name of its own, then put in place; one another instance put
    // there meanwhile (with its record) is taken as it is.
    const QByteArray making =
        id + kMaking +
        QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(kMakingDigits, '0');
    if (::mkdirat(r, making.constData(), 0700) == 0) {
      const bool placed =
          WriteRecord(resolved, making) && vb::RenameNoReplaceAt(r, making.constData(), id.constData());
      if (!placed) RemoveCacheFolder(root + QLatin1Char('/') + QFile::decodeName(making));
    }
    there = ::fstatat(r, id.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
  }
  const bool recorded = there && ReadRecord(r, id) == resolved;
  ::close(r);
  if (!there) return {};
  // A folder of an earlier version has no record: it is given one, so that it goes with
  // its album.
  if (!recorded) WriteRecord(resolved, id);
  return CacheFolderOf(folder);
}

void RemoveCacheFolder(const QString& cacheFolder) {
  try {
    vb::DeleteFolder(cacheFolder);
  } catch (const vb::VbError&) {
    // Gone already, or what stays is taken at the next sweep.
  }
}

void SweepCacheFolders(const QStringList& albumFolders, const QString& keep,
                       const std::function<bool()>& goOn) {
  QHash<QByteArray, QString> listed;  // the listed album folders by the name of their cache folder
  for (const QString& f : albumFolders) {
    const QString resolved = Resolved(f);
    listed.insert(IdOf(resolved), resolved);
  }
  const QByteArray kept = QFile::encodeName(QFileInfo(QDir::cleanPath(keep)).fileName());
  const int r = OpenRoot();
  if (r < 0) return;
  std::vector<QByteArray> names;
  const int listing = ::dup(r);  // the listing's own: closedir closes it
  if (DIR* d = listing < 0 ? nullptr : ::fdopendir(listing)) {
    while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
    ::closedir(d);
  } else if (listing >= 0) {
    ::close(listing);
  }
  const time_t now = ::time(nullptr);
  for (const QByteArray& name : names) {
    // Only the folders named as the program names them; a link is left as it is.
    struct stat st {};
    if ((!IsId(name) && !IsMaking(name)) || name == kept ||
        ::fstatat(r, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
      continue;
    if (goOn && !goOn()) break;
    if (IsMaking(name)) {
      if (now - st.st_mtime >= kMakingAge)
        RemoveCacheFolder(CacheRoot() + QLatin1Char('/') + QFile::decodeName(name));
      continue;
    }
    // A folder without its record is never given one here: it may be one a delete is
    // emptying, which a record written meanwhile would keep. One of a listed album stays
    // (an earlier version's), to get its record when its album opens.
    const QString record = ReadRecord(r, name);
    if (record.isEmpty() ? listed.contains(name) : IdOf(record) == name && QFileInfo(record).isDir())
      continue;
    RemoveCacheFolder(CacheRoot() + QLatin1Char('/') + QFile::decodeName(name));
  }
  ::close(r);
}

}  // namespace imaging
