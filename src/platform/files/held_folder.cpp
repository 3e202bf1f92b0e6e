// A folder held open: found or made, written into and looked at below its handle.

#include "platform/fs_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/fs_internal.h"

namespace vb {

using namespace files;

HeldFolder::HeldFolder(const QString& path, Link link) {
  if (path.isEmpty()) return;
  QByteArray name;
  const int holder = OpenHolder(path, &name, &path_);
  if (holder < 0) {
    error_ = errno;
    return;
  }
  // The entry first, and the folder it leads to (the folder itself, or the one a link
  // there names), then that folder opened below the same handle.
  struct stat entry {
  }, led{};
  const bool looked =
      !name.isEmpty() && ::fstatat(holder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
  const int lookError = looked ? 0 : name.isEmpty() ? ENOTDIR : errno;
  if (looked && S_ISDIR(entry.st_mode)) {
    found_ = true;
    foundDevice_ = quint64(entry.st_dev);
    foundInode_ = quint64(entry.st_ino);
  } else if (looked && S_ISLNK(entry.st_mode) && link == Link::kFollow) {
    way_ = LinkTargetAt(holder, name, QFileInfo(path_).absolutePath());
  }
  if (!looked) {
    error_ = lookError;
  } else if (!S_ISDIR(entry.st_mode) && !(link == Link::kFollow && S_ISLNK(entry.st_mode))) {
    error_ = S_ISLNK(entry.st_mode) ? ELOOP : ENOTDIR;
  } else if (S_ISLNK(entry.st_mode) && ::fstatat(holder, name.constData(), &led, 0) != 0) {
    error_ = errno;
  } else if (const int injected = Injected("hold")) {
    error_ = injected;
  } else {
    if (S_ISDIR(entry.st_mode)) led = entry;
    const int nofollow = link == Link::kRefuse ? O_NOFOLLOW : 0;
    fd_ = ::openat(holder, name.constData(), O_RDONLY | O_DIRECTORY | nofollow | O_CLOEXEC);
    error_ = fd_ >= 0 ? 0 : errno;
    // The folder found there is the one held: another put in its place between the look
    // and the open (or a link there changed to another) is not.
    struct stat held {};
    if (fd_ >= 0 && (::fstat(fd_, &held) != 0 || held.st_dev != led.st_dev || held.st_ino != led.st_ino)) {
      ::close(fd_);
      fd_ = -1;
      error_ = ENOENT;
    }
  }
  ::close(holder);
  // The link's path is the way to the folder held only while it leads there.
  if (fd_ >= 0 && !way_.isEmpty() && !IsAt(way_)) way_.clear();
  if (fd_ >= 0) RemoveLeftoversOnce(fd_);
}

std::unique_ptr<HeldFolder> HeldFolder::Make(const QString& path) {
  std::unique_ptr<HeldFolder> made(new HeldFolder);
  made->made_ = true;
  if (path.isEmpty()) return made;
  QByteArray name;
  const int holder = OpenHolder(path, &name, &made->path_);
  if (holder < 0) {
    made->error_ = errno;
    return made;
  }
  if (name.isEmpty()) {
    ::close(holder);
    made->error_ = EEXIST;  // the root
    return made;
  }
  // Makings stopped there before their rename left their hidden folders.
  RemoveLeftoversOnce(holder);
  const QByteArray temp = TemporaryName(name, kFolderMarker);
  int fd = -1, error = 0;
  {
    // No look for leftovers takes the hidden folder before it has its name.
    const FolderShared making(holder);
    if (::mkdirat(holder, temp.constData(), 0777) != 0) {
      error = errno;
    } else {
      fd = ::openat(holder, temp.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0 || !RenameNoReplace(holder, temp.constData(), name.constData(), 0)) {
        error = errno;
        if (fd >= 0) ::close(fd);
        fd = -1;
        ::unlinkat(holder, temp.constData(), AT_REMOVEDIR);  // only while it is empty
      }
    }
  }
  ::close(holder);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) != 0) {
    error = errno;
    ::close(fd);
    fd = -1;
  }
  made->fd_ = fd;
  made->error_ = fd >= 0 ? 0 : error;
  if (fd < 0) return made;
  (void)Injected("made");
  return made;
}

HeldFolder::~HeldFolder() {
  if (fd_ >= 0) ::close(fd_);
}

bool HeldFolder::IsAt(const QString& path) const {
  const QByteArray at = QFile::encodeName(QDir::cleanPath(path));
  quint64 device = 0, inode = 0;
  struct stat there {};
  return !at.isEmpty() && Identity(&device, &inode) && ::stat(at.constData(), &there) == 0 &&
         S_ISDIR(there.st_mode) && quint64(there.st_dev) == device && quint64(there.st_ino) == inode;
}

bool HeldFolder::Remove(const QString& name) const {
  return RemoveName(fd_, path_, name);
}

bool HeldFolder::RemoveIfEmpty() const {
  if (fd_ < 0) return false;
  QByteArray name;
  const int holder = OpenHolder(path_, &name);
  if (holder < 0) return false;
  struct stat held {
  }, there{};
  // rmdir leaves a folder that holds anything.
  const bool removed = !name.isEmpty() && ::fstat(fd_, &held) == 0 &&
                       ::fstatat(holder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(there.st_mode) && there.st_dev == held.st_dev && there.st_ino == held.st_ino &&
                       ::unlinkat(holder, name.constData(), AT_REMOVEDIR) == 0;
  ::close(holder);
  if (removed) ForgetFolder(fd_);
  return removed;
}

bool HeldFolder::Sync(const QStringList& names, bool fileSystem) const {
  if (fd_ < 0) return false;
  auto synced = [](int fd, bool all) {
    return !Injected("copies") && (all ? ::syncfs(fd) : ::fsync(fd)) == 0;
  };
  if (fileSystem) return synced(fd_, true);
  bool ok = true;
  for (const QString& name : names) {
    const QByteArray entry = QFile::encodeName(name);
    if (entry.isEmpty() || entry.contains('/')) continue;
    const int fd = ::openat(fd_, entry.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      // Gone, or a link put in its place: nothing of it to keep.
      ok = (errno == ENOENT || errno == ELOOP) && ok;
      continue;
    }
    ok = synced(fd, false) && ok;
    ::close(fd);
  }
  return synced(fd_, false) && ok;
}

bool HeldFolder::Names(std::vector<QByteArray>* names) const {
  if (const int injected = Injected("list")) {
    errno = injected;
    return false;
  }
  return fd_ >= 0 && NamesIn(fd_, names);
}

bool HeldFolder::Identity(quint64* device, quint64* inode) const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
  *device = quint64(st.st_dev);
  *inode = quint64(st.st_ino);
  return true;
}

bool HeldFolder::Found(quint64* device, quint64* inode) const {
  if (!found_) return false;
  *device = foundDevice_;
  *inode = foundInode_;
  return true;
}

bool HeldFolder::Has(const QString& name) const {
  const QByteArray entry = QFile::encodeName(name);
  struct stat st {};
  return fd_ >= 0 && !entry.isEmpty() && !entry.contains('/') &&
         ::fstatat(fd_, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool HeldFolder::IsFile(const QString& name) const {
  const QByteArray entry = QFile::encodeName(name);
  struct stat st {};
  return fd_ >= 0 && IsEntryName(entry) && ::fstatat(fd_, entry.constData(), &st, 0) == 0 &&
         S_ISREG(st.st_mode);
}

bool HeldFolder::Read(const QString& name, QByteArray& out, qint64 maxBytes) const {
  const QByteArray entry = QFile::encodeName(name);
  if (fd_ < 0 || entry.isEmpty() || entry.contains('/')) {
    out.clear();
    return false;
  }
  return ReadWhole(fd_, entry, false, out, maxBytes);
}

}  // namespace vb
