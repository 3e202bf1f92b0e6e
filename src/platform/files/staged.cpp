// A staged file: written beside its target (StageFile, with the writes), held by its save
// until the save is done, given its target's name, or taken by a settle of what a stopped
// save left.
//
// A staged file stays its save's until it has its name. The save locks it (flock, on an
// open of its own) from its making until the save is done, its rename and the record that
// changes with it; a settle takes that lock without waiting and leaves a file it cannot
// lock alone. A staged file takes its name by a rename that never replaces one another
// save or settle holds, so that no one removes or renames a file another holds the lock of.

#include "platform/fs_util.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/fs_internal.h"

namespace vb {

using namespace files;

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in the folder open as `dir` still names the file open as `fd`.
bool StillNames(int dir, const char* name, int fd) {
  struct stat open {
  }, named{};
  return ::fstat(fd, &open) == 0 && ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(open, named);
}

}  // namespace

namespace files {

StagedLock StagedAccess::Make(int file, int dir, const QByteArray& name, const QString& folder) {
  StagedLock lock;
  lock.fd_ = file;
  lock.dir_ = dir;
  lock.name_ = name;
  lock.folder_ = folder;
  return lock;
}

bool GiveStagedName(int dir, const char* temp, const char* name) {
  BoundedWait wait(kStagedWait);
  for (;;) {
    if (RenameNoReplace(dir, temp, name, Injected("noreplace"))) return true;
    if (errno != EEXIST) return false;
    const int old = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old < 0) {
      // A link at the staged name is none of a save's: it is replaced as itself.
      if (errno == ELOOP) return ::renameat(dir, temp, dir, name) == 0;
      if (errno != ENOENT) return false;
    } else if (::flock(old, LOCK_EX | LOCK_NB) == 0) {
      // A stopped save's file: replaced under its lock, while the name still names it (else
      // its name went meanwhile, and the rename is tried again).
      if (!StillNames(dir, name, old)) {
        ::close(old);
        continue;
      }
      const bool renamed = ::renameat(dir, temp, dir, name) == 0;
      const int e = errno;
      ::close(old);
      errno = e;
      return renamed;
    } else {
      ::close(old);
    }
    // Held by a save or a settle under way (or gone a moment ago): waited for.
    if (wait.Over()) {
      errno = EWOULDBLOCK;
      return false;
    }
    wait.Pause();
  }
}

}  // namespace files

StagedLock::StagedLock(StagedLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      dir_(std::exchange(other.dir_, -1)),
      name_(std::move(other.name_)),
      folder_(std::move(other.folder_)) {}

StagedLock& StagedLock::operator=(StagedLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    dir_ = std::exchange(other.dir_, -1);
    name_ = std::move(other.name_);
    folder_ = std::move(other.folder_);
  }
  return *this;
}

StagedLock::~StagedLock() {
  Release();
}

void StagedLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the last handle of its open
  if (dir_ >= 0) ::close(dir_);
  fd_ = dir_ = -1;
}

bool StagedLock::Read(QByteArray& out, qint64 maxBytes) const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) return false;
  QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
  if (!ReadAt(fd_, bytes.data(), bytes.size(), 0)) return false;
  out = std::move(bytes);
  return true;
}

bool StagedLock::Remove() const {
  return fd_ >= 0 && dir_ >= 0 && StillNames(dir_, name_.constData(), fd_) &&
         RemoveName(dir_, folder_, QFile::decodeName(name_));
}

Staged TakeStaged(const QString& staged, StagedLock* lock) {
  QByteArray name;
  QString clean;
  const int dir = OpenHolder(staged, &name, &clean);
  if (dir < 0) return Staged::kNone;
  const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  Staged found = Staged::kNone;
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // Looked at again once locked: the save may have given it its target's name meanwhile.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
      found = Staged::kBusy;
    else if (StillNames(dir, name.constData(), fd))
      found = Staged::kTaken;
  }
  if (found == Staged::kTaken) {
    *lock = StagedAccess::Make(fd, dir, name, QFileInfo(clean).absolutePath());
    return found;
  }
  if (fd >= 0) ::close(fd);
  ::close(dir);
  return found;
}

bool CommitStaged(const QString& staged, const QString& path, QString* error,
                  const std::function<bool()>& stillThere, const HeldFolder* in) {
  auto fail = [&](int e) {
    if (error) *error = ErrnoText(e);
    return false;
  };
  if (in) {
    // Both names in the folder held: renamed below its handle, whatever its path leads to.
    const QByteArray from = QFile::encodeName(QFileInfo(staged).fileName()),
                     to = QFile::encodeName(QFileInfo(Followed(path)).fileName());
    struct stat st {};
    if (!in->IsOpen() || ::fstatat(in->Handle(), from.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
      return fail(ENOENT);
    if (const int e = Injected("rename")) return fail(e);
    if (stillThere && !stillThere()) return fail(ESTALE);
    if (::renameat(in->Handle(), from.constData(), in->Handle(), to.constData()) != 0) return fail(errno);
    (void)::fsync(in->Handle());
    NoteOwnChange(in->Handle());
    Changed(path);
    return true;
  }
  if (!FileExists(staged)) return fail(ENOENT);
  const QByteArray target = QFile::encodeName(Followed(path));
  if (const int e = Injected("rename")) return fail(e);
  if (stillThere && !stillThere()) return fail(ESTALE);
  if (::rename(QFile::encodeName(staged).constData(), target.constData()) != 0) return fail(errno);
  SyncFolderOf(target);
  Changed(path);
  return true;
}

}  // namespace vb
