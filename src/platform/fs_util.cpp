#include "platform/fs_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/vb_error.h"

namespace vb {

namespace {

// The listeners of file changes, by registration, and their lock: calls hold it shared,
// a registration's begin and end alone, so that a registration ended is called no more
// once its end returns. Never destroyed: a write that ends while the program exits still
// finds them.
struct Listeners {
  std::shared_mutex lock;
  std::map<quint64, FileChangeListener> by;
  quint64 last = 0;
};
Listeners& TheListeners() {
  static auto* listeners = new Listeners;
  return *listeners;
}

// A file written, moved or deleted: every listener is told its absolute, clean path.
void Changed(const QString& path) {
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  Listeners& l = TheListeners();
  const std::shared_lock<std::shared_mutex> hold(l.lock);
  for (const auto& [id, listener] : l.by) listener(absolute);
}

// The fault hook and its lock. Each call holds the hook it asks (a copy of its pointer)
// until it returns, so that a hook replaced or removed meanwhile is still whole for the
// calls under way, and the one that replaced it waits for them. Never destroyed: a write
// that ends while the program exits still finds it.
struct HookSlot {
  std::mutex lock;
  std::condition_variable ended;  // a call of the hook returned
  std::shared_ptr<const FileFaultHook> hook;
  std::atomic<bool> set{false};  // read without the lock: no hook, no lock taken
};
HookSlot& TheHook() {
  static auto* slot = new HookSlot;
  return *slot;
}
// The calls of a hook under way in this thread (a hook may write files itself).
thread_local int t_hookCalls = 0;

// errno of an injected fault for this step, 0 when none.
int Injected(const char* step) {
  HookSlot& s = TheHook();
  if (!s.set.load(std::memory_order_acquire)) return 0;
  std::shared_ptr<const FileFaultHook> hook;
  {
    const std::lock_guard<std::mutex> hold(s.lock);
    hook = s.hook;
  }
  if (!hook) return 0;
  ++t_hookCalls;
  const int e = (*hook)(step);
  --t_hookCalls;
  {
    const std::lock_guard<std::mutex> hold(s.lock);
    hook.reset();
  }
  s.ended.notify_all();
  return e;
}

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

// The temporary file of a write: "." + the target's name + kTempMarker + 16 random hex
// digits + ".tmp", beside the target; a folder HeldFolder::Make makes takes the same shape
// with kFolderMarker until it has its name. The marker and the fixed-length random part
// make it a name no user's file carries by chance, so that a leftover is told by its name
// alone. A long target name is cut so that the whole stays a valid name.
constexpr char kTempMarker[] = ".album-studio-write-";
constexpr char kFolderMarker[] = ".album-studio-folder-";
constexpr int kTempRandomDigits = 16;
constexpr char kTempEnd[] = ".tmp";

qsizetype TempTail(const char* marker) {
  return qsizetype(std::strlen(marker)) + kTempRandomDigits + qsizetype(sizeof kTempEnd - 1);
}

QByteArray TemporaryName(const QByteArray& name, const char* marker = kTempMarker) {
  const QByteArray random =
      QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(kTempRandomDigits, '0');
  return "." + name.left(NAME_MAX - 1 - TempTail(marker)) + marker + random + kTempEnd;
}

// Whether `name` is one TemporaryName makes with `marker` (for any target).
bool IsTemporaryName(const char* name, const char* marker) {
  const size_t n = std::strlen(name), tail = size_t(TempTail(marker)), m = std::strlen(marker);
  if (n < 2 + tail || name[0] != '.') return false;
  const char* t = name + n - tail;
  if (std::memcmp(t, marker, m) != 0) return false;
  t += m;
  for (int i = 0; i < kTempRandomDigits; ++i, ++t)
    if (!((*t >= '0' && *t <= '9') || (*t >= 'a' && *t <= 'f'))) return false;
  return std::strcmp(t, kTempEnd) == 0;
}

// A write younger than this may still be under way in another instance.
constexpr time_t kLeftoverAge = 60;

std::atomic<qint64> g_folderScans{0};

// A writer holds the folder it writes into shared (flock on its handle of the folder, one
// of its own: a lock belongs to the open, not to the descriptor) from before it makes its
// temporary file until that file is locked; a look for leftovers that holds the folder
// alone knows that no writer is in that moment, so that every file of the pattern no
// writer locks is a leftover, however young. Where the folder cannot be locked (a network
// file system), the look spares the young ones.
class FolderShared {
 public:
  explicit FolderShared(int dir) : fd_(dir) {
    if (fd_ >= 0) (void)::flock(fd_, LOCK_SH);
  }
  ~FolderShared() {
    if (fd_ >= 0) (void)::flock(fd_, LOCK_UN);
  }
  FolderShared(const FolderShared&) = delete;
  FolderShared& operator=(const FolderShared&) = delete;

 private:
  int fd_;
};

// A handle of the folder open as `dir` of its own (an open of its own, not a duplicate).
int OwnHandle(int dir) {
  return dir < 0 ? -1 : ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Removes what earlier writes into the folder open as `folder`, stopped by a crash or a
// kill, left there: only regular files of this user named exactly as TemporaryName makes
// them, none whose writer still holds it (each keeps its file locked until it has its name) and,
// unless `anyAge` or the folder is held alone, none changed in the last minute; and empty
// folders of this user that HeldFolder::Make left under its own pattern. Nothing else in
// the folder is touched; a staged file that a record names (".name.album-studio-staged")
// is a target of its own, not a leftover.
void RemoveLeftovers(int folder, bool anyAge = false) {
  // A listing of its own: the folder's descriptor stays the writer's.
  const int dir = OwnHandle(folder);
  if (dir < 0) return;
  DIR* d = ::fdopendir(dir);
  if (!d) {
    ::close(dir);
    return;
  }
  ++g_folderScans;
  // Released with the listing's handle.
  const bool alone = ::flock(dir, LOCK_EX | LOCK_NB) == 0;
  const time_t now = ::time(nullptr);
  auto ours = [&](const struct stat& st) {
    return st.st_uid == ::geteuid() && (anyAge || alone || now - st.st_mtime >= kLeftoverAge);
  };
  while (const dirent* e = ::readdir(d)) {
    if (IsTemporaryName(e->d_name, kFolderMarker)) {
      struct stat st {};
      // rmdir leaves a folder that holds anything.
      if (::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) && ours(st))
        ::unlinkat(dir, e->d_name, AT_REMOVEDIR);
      continue;
    }
    if (!IsTemporaryName(e->d_name, kTempMarker)) continue;
    const int fd = ::openat(dir, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ours(st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(dir, e->d_name, 0);
    ::close(fd);
  }
  ::closedir(d);
}

// What tells one folder from another in the memory of folders looked at: its device and
// inode, and its time of birth, or where the file system keeps none (or the call that
// gives it fails), the time of its last change, which the program's own writes into it
// carry on (NoteOwnChange): a folder removed and made again at its path is another, also
// when it takes the inode the removed one had.
struct FolderStamp {
  quint64 device = 0, inode = 0;
  qint64 seconds = 0, nanoseconds = 0;
  bool born = false;  // the time is the folder's birth, else its last change
};

bool StampOf(int folder, FolderStamp* stamp, bool ask) {
  struct statx st {};
  const int injected = ask ? Injected("statx") : 0;
  if (!injected && ::statx(folder, "", AT_EMPTY_PATH, STATX_INO | STATX_CTIME | STATX_BTIME, &st) == 0) {
    stamp->device = quint64(makedev(st.stx_dev_major, st.stx_dev_minor));
    stamp->inode = st.stx_ino;
    stamp->born = (st.stx_mask & STATX_BTIME) && !(ask && Injected("birth"));
    const statx_timestamp& t = stamp->born ? st.stx_btime : st.stx_ctime;
    stamp->seconds = t.tv_sec;
    stamp->nanoseconds = t.tv_nsec;
    return true;
  }
  struct stat plain {};
  if (::fstat(folder, &plain) != 0) return false;
  stamp->device = quint64(plain.st_dev);
  stamp->inode = quint64(plain.st_ino);
  stamp->born = false;
  stamp->seconds = plain.st_ctim.tv_sec;
  stamp->nanoseconds = plain.st_ctim.tv_nsec;
  return true;
}

// The folders looked at in this run, by device and inode: the stamp each had then, and
// whether the young leftovers went too.
struct Looked {
  qint64 seconds = 0, nanoseconds = 0;
  bool born = false;
  bool anyAge = false;
};
std::mutex g_lookedLock;
std::map<std::pair<quint64, quint64>, Looked>& LookedAt() {
  static auto* looked = new std::map<std::pair<quint64, quint64>, Looked>;
  return *looked;
}

void NoteOwnChange(int folder);

// Leftovers are looked for once per folder and process, at its first write or hold: a run
// of writes into one folder (the copies of a join) reads the folder once, not once a file.
// A folder is the one open, however its path was spelt or reached (FolderStamp). A sweep of
// any age still runs once after one that spared the young leftovers (a write into the
// folder that came first). A folder whose stamp cannot be taken is looked at each time.
// True when the folder is known by its time of birth: its own changes need no note.
bool RemoveLeftoversOnce(int folder, bool anyAge = false) {
  FolderStamp st;
  const bool known = StampOf(folder, &st, true);
  if (known) {
    const std::lock_guard<std::mutex> lock(g_lookedLock);
    const auto [it, first] = LookedAt().try_emplace({st.device, st.inode});
    Looked& seen = it->second;
    const bool same =
        !first && seen.born == st.born && seen.seconds == st.seconds && seen.nanoseconds == st.nanoseconds;
    if (same && (seen.anyAge || !anyAge)) return st.born;
    seen = {st.seconds, st.nanoseconds, st.born, anyAge};
  }
  RemoveLeftovers(folder, anyAge);
  NoteOwnChange(folder);  // what the look removed
  return known && st.born;
}

// The program changed the folder open as `folder` itself (a file written into it, renamed
// or removed): where the folder is known by its last change, that change is its own, and
// the folder stays the one looked at.
void NoteOwnChange(int folder) {
  struct stat st {};
  if (::fstat(folder, &st) != 0) return;
  const std::lock_guard<std::mutex> lock(g_lookedLock);
  const auto it = LookedAt().find({quint64(st.st_dev), quint64(st.st_ino)});
  if (it == LookedAt().end() || it->second.born) return;
  it->second.seconds = st.st_ctim.tv_sec;
  it->second.nanoseconds = st.st_ctim.tv_nsec;
}

// The program removes the folder open as `folder`: it forgets it, so that a folder made
// again in its place is looked at, whatever takes its inode.
void ForgetFolder(int folder) {
  struct stat st {};
  if (::fstat(folder, &st) != 0) return;
  const std::lock_guard<std::mutex> lock(g_lookedLock);
  LookedAt().erase({quint64(st.st_dev), quint64(st.st_ino)});
}

int OpenFolder(const QString& path) {
  return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The permission bits of the file at `path` (a link followed), -1 when there is none.
int ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// One file write: a temporary file beside the target that becomes the target only
// when every write, the sync and the close succeeded. Destroyed before Commit, it
// removes its temporary file and leaves the target as it was. Written on the
// system calls themselves: a buffered writer may report its last flush too late.
class AtomicWriter {
 public:
  // Writes `name` in the folder open as `dir`, an open of the folder of the writer's own
  // (it locks it), which it closes. No link is followed: the temporary file is made in that folder and
  // renamed onto `name`, so that a link found there is replaced, never written through. The new file takes
  // the permission bits `mode` (< 0: those of a new file).
  AtomicWriter(int dir, const QByteArray& name, int mode) : dir_(dir), name_(name) {
    if (dir_ < 0) {
      why_ = "folder not found";
      return;
    }
    noteChange_ = !RemoveLeftoversOnce(dir_);
    {
      const FolderShared making(dir_);
      for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = TemporaryName(name_);
        fd_ = ::openat(dir_, temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
      }
      if (fd_ < 0) {
        why_ = ErrnoText(errno);
        temp_.clear();
        return;
      }
      // Held until the file has its name (Commit): no other instance takes it for a leftover.
      (void)::flock(fd_, LOCK_EX);
    }
    // The replacement keeps the old file's permissions.
    if (mode >= 0) (void)::fchmod(fd_, mode_t(mode));
  }
  // Writes `target`, a link there followed (the file it names is replaced, the link
  // stays); the new file keeps the target's permissions.
  explicit AtomicWriter(const QString& target) : AtomicWriter(QFileInfo(Followed(target))) {}
  ~AtomicWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.isEmpty()) ::unlinkat(dir_, temp_.constData(), 0);
    if (lock_ >= 0) ::close(lock_);  // the file's lock ends once it has its name, or is gone
    if (dir_ >= 0) {
      if (noteChange_) NoteOwnChange(dir_);
      ::close(dir_);
    }
    (void)Injected("done");
  }
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const QString& Why() const { return why_; }

  bool Write(const char* data, qint64 size) {
    while (size > 0) {
      if (const int e = Injected("write")) return Fail(e);
      const ssize_t n = ::write(fd_, data, size_t(size));
      if (n < 0) {
        if (errno == EINTR) continue;
        return Fail(errno);
      }
      if (n == 0) return Fail(EIO);
      data += n;
      size -= n;
    }
    return true;
  }

  // The rest of the open file `in`, copied by the kernel where it can (no pass through
  // this process's memory), else read and written.
  bool CopyFrom(int in) {
    for (bool kernel = true;;) {
      if (const int e = Injected("write")) return Fail(e);
      if (kernel) {
        const ssize_t n = ::copy_file_range(in, nullptr, fd_, nullptr, 1 << 30, 0);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        if (n < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
          return Fail(errno);
        // Not between these files, or its end: a read makes sure, since files of the
        // kernel's own (/proc) tell the kernel copy they are empty. The offsets stand
        // where it stopped.
        kernel = false;
      }
      char buffer[1 << 16];
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n == 0) return true;
      if (n < 0) {
        if (errno == EINTR) continue;
        return Fail(errno);
      }
      if (!Write(buffer, n)) return false;
    }
  }

  // With `sync` false neither the data nor the rename is waited for. With `replace`
  // false an entry at the name is never replaced: Error() is then EEXIST.
  bool Commit(bool sync = true, bool replace = true) {
    if (sync) {
      if (const int e = Injected("sync")) return Fail(e);
      if (::fsync(fd_) != 0) return Fail(errno);
    }
    // The file stays locked through a handle of its own open until it has its name: a look
    // for leftovers in another instance never takes it for one between the close and the
    // rename.
    lock_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lock_ < 0) return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Fail(errno);
    if (const int e = Injected("rename")) return Fail(e);
    if (!(replace ? ::renameat(dir_, temp_.constData(), dir_, name_.constData()) == 0 : RenameNoReplace()))
      return Fail(errno);
    temp_.clear();
    if (sync) (void)::fsync(dir_);  // the rename reaches the disk with its folder
    return true;
  }

  // The errno of the step that failed, 0 when none did.
  int Error() const { return error_; }

 private:
  explicit AtomicWriter(const QFileInfo& target)
      : AtomicWriter(OpenFolder(target.absolutePath()), QFile::encodeName(target.fileName()),
                     ModeOf(target.absoluteFilePath())) {}

  // The temporary file takes the name unless an entry has it.
  bool RenameNoReplace() { return RenameNoReplaceAt(dir_, temp_.constData(), name_.constData()); }

  bool Fail(int e) {
    error_ = e;
    why_ = ErrnoText(e);
    return false;
  }

  int dir_ = -1;
  QByteArray name_, temp_;
  int fd_ = -1;
  int lock_ = -1;  // the temporary file's open, kept (with its lock) from the close to the rename
  int error_ = 0;
  QString why_;
  bool noteChange_ = true;  // the folder is known by its last change (RemoveLeftoversOnce)
};

}  // namespace

namespace {

// RenameNoReplaceAt, with `injected` the fault hook's answer for the rename.
bool RenameNoReplace(int dir, const char* from, const char* to, int injected) {
  if (injected) {
    errno = injected;
  } else if (::renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat st {};
  if (::fstatat(dir, from, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  // A folder cannot be linked; a plain rename of one fails on anything but an empty folder.
  if (S_ISDIR(st.st_mode)) return ::renameat(dir, from, dir, to) == 0;
  if (::linkat(dir, from, dir, to, 0) != 0) return false;
  ::unlinkat(dir, from, 0);
  return true;
}

}  // namespace

bool RenameNoReplaceAt(int dir, const char* from, const char* to) {
  return RenameNoReplace(dir, from, to, Injected("noreplace"));
}

void SetFileFaultHook(FileFaultHook hook) {
  HookSlot& s = TheHook();
  auto next = hook ? std::make_shared<const FileFaultHook>(std::move(hook)) : nullptr;
  std::unique_lock<std::mutex> hold(s.lock);
  std::shared_ptr<const FileFaultHook> old = std::exchange(s.hook, std::move(next));
  s.set.store(bool(s.hook), std::memory_order_release);
  if (!old) return;
  // The calls of the old hook in other threads end first; those this thread is inside of
  // (a hook that replaces itself) hold it on.
  s.ended.wait(hold, [&] { return old.use_count() <= 1 + t_hookCalls; });
  hold.unlock();
}

FileChangeListening ListenToFileChanges(FileChangeListener listener) {
  if (!listener) return {};
  Listeners& l = TheListeners();
  const std::unique_lock<std::shared_mutex> hold(l.lock);
  l.by.emplace(++l.last, std::move(listener));
  return FileChangeListening(l.last);
}

FileChangeListening::FileChangeListening(FileChangeListening&& other) noexcept : id_(other.id_) {
  other.id_ = 0;
}

FileChangeListening& FileChangeListening::operator=(FileChangeListening&& other) noexcept {
  if (this != &other) {
    End();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

FileChangeListening::~FileChangeListening() {
  End();
}

void FileChangeListening::End() {
  if (id_ == 0) return;
  Listeners& l = TheListeners();
  const std::unique_lock<std::shared_mutex> hold(l.lock);
  l.by.erase(id_);
  id_ = 0;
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

namespace {

// Whether the file `source` is the one `to` describes: the same file on the same device.
bool SameFile(const QString& source, const struct stat& to) {
  struct stat from {};
  return ::stat(QFile::encodeName(source).constData(), &from) == 0 && from.st_dev == to.st_dev &&
         from.st_ino == to.st_ino;
}

// The source of a copy, open for reading; raises 70 when it cannot be read.
int OpenSource(const QString& source) {
  const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Raise(ErrPermission);
  return in;
}

// Copies the open file `in` (which it closes) to the temporary file of `out` and makes
// that the target, so that a failed copy never leaves a half target. Raises 58 when the
// target may not be replaced and an entry took its name, 75 when any step failed.
void CopyThrough(int in, AtomicWriter& out, bool sync, bool replace) {
  const bool copied = out.IsOpen() && out.CopyFrom(in);
  ::close(in);
  if (!copied) Raise(ErrPathFileAccess);
  if (!out.Commit(sync, replace))
    Raise(!replace && out.Error() == EEXIST ? ErrFileExists : ErrPathFileAccess);
}

// CopyFile but for the announcement of the change.
void CopyInto(const QString& source, const QString& target, bool overwrite, bool sync) {
  if (!FileExists(source)) Raise(ErrFileNotFound);
  if (!FolderExists(QFileInfo(target).absolutePath())) Raise(ErrPathNotFound);
  if (QFileInfo(target).isDir()) Raise(ErrPathFileAccess);
  // Never onto itself, under whatever name or link.
  struct stat to {};
  if (::stat(QFile::encodeName(target).constData(), &to) == 0 && SameFile(source, to)) Raise(ErrPermission);
  if (QFileInfo::exists(target)) {
    if (!overwrite) Raise(ErrFileExists);
    // A read-only target is not replaced.
    if (!(QFileInfo(target).permissions() & QFileDevice::WriteOwner)) Raise(ErrPermission);
  }
  const int in = OpenSource(source);
  AtomicWriter out(target);
  CopyThrough(in, out, sync, true);
}

// The folder that holds `path` opened, and `path`'s own name in it ("" for the root);
// *clean (when given) takes `path`'s absolute, clean form. < 0 when the folder cannot be
// opened.
int OpenHolder(const QString& path, QByteArray* name, QString* clean = nullptr) {
  const QFileInfo fi(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  if (clean) *clean = fi.absoluteFilePath();
  *name = QFile::encodeName(fi.fileName());
  return OpenFolder(fi.absolutePath());
}

}  // namespace

void CopyFile(const QString& source, const QString& target, bool overwrite) {
  CopyInto(source, target, overwrite, true);
  Changed(target);
}

HeldFolder::HeldFolder(const QString& path, Link link) {
  if (path.isEmpty()) return;
  QByteArray name;
  const int holder = OpenHolder(path, &name, &path_);
  if (holder < 0) {
    error_ = errno;
    return;
  }
  // The entry first, then the folder it leads to, opened below the same handle.
  struct stat entry {};
  if (name.isEmpty() || ::fstatat(holder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
    error_ = name.isEmpty() ? ENOTDIR : errno;
  } else if (!S_ISDIR(entry.st_mode) && !(link == Link::kFollow && S_ISLNK(entry.st_mode))) {
    error_ = S_ISLNK(entry.st_mode) ? ELOOP : ENOTDIR;
  } else if (const int injected = Injected("hold")) {
    error_ = injected;
  } else {
    const int nofollow = link == Link::kRefuse ? O_NOFOLLOW : 0;
    fd_ = ::openat(holder, name.constData(), O_RDONLY | O_DIRECTORY | nofollow | O_CLOEXEC);
    error_ = fd_ >= 0 ? 0 : errno;
    entryDevice_ = entry.st_dev;
    entryInode_ = entry.st_ino;
    // A folder found there is the one held: another put in its place between the look
    // and the open is not.
    struct stat held {};
    if (fd_ >= 0 && S_ISDIR(entry.st_mode) &&
        (::fstat(fd_, &held) != 0 || held.st_dev != entry.st_dev || held.st_ino != entry.st_ino)) {
      ::close(fd_);
      fd_ = -1;
      error_ = ENOENT;
    }
  }
  ::close(holder);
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
  made->entryDevice_ = st.st_dev;
  made->entryInode_ = st.st_ino;
  (void)Injected("made");
  return made;
}

HeldFolder::~HeldFolder() {
  if (fd_ >= 0) ::close(fd_);
}

bool HeldFolder::IsAt(const QString& path) const {
  // Without a trailing separator, which would have the entry's look follow a link.
  const QByteArray at = QFile::encodeName(QDir::cleanPath(path));
  struct stat held {
  }, entry{}, there{};
  return fd_ >= 0 && ::fstat(fd_, &held) == 0 &&
         ::fstatat(AT_FDCWD, at.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
         quint64(entry.st_dev) == entryDevice_ && quint64(entry.st_ino) == entryInode_ &&
         ::stat(at.constData(), &there) == 0 && S_ISDIR(there.st_mode) && there.st_dev == held.st_dev &&
         there.st_ino == held.st_ino;
}

namespace {

// Removes the entry `name` (a plain name) of the folder open as `dir`, whose path is
// `folder`, as the entry it is (a link as the link, never a folder), and tells the
// listeners; true when nothing of that name is left.
bool RemoveName(int dir, const QString& folder, const QString& name) {
  const QByteArray entry = QFile::encodeName(name);
  // A name with a separator would be looked up through the links on its way.
  if (dir < 0 || entry.isEmpty() || entry.contains('/')) return false;
  if (::unlinkat(dir, entry.constData(), 0) != 0) return errno == ENOENT;
  NoteOwnChange(dir);
  Changed(folder + QLatin1Char('/') + name);
  return true;
}

}  // namespace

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

bool CopyFileInto(const QString& source, const HeldFolder& folder, const QString& name, bool overwrite,
                  bool sync) {
  if (!FileExists(source)) Raise(ErrFileNotFound);
  if (!folder.IsOpen()) Raise(ErrPathNotFound);
  const QByteArray entry = QFile::encodeName(name);
  if (entry.isEmpty() || entry.contains('/') || entry == "." || entry == "..") Raise(ErrPathFileAccess);
  // What lies at the name, looked at without following a link.
  struct stat there {};
  if (::fstatat(folder.Handle(), entry.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
    // The source itself already (a hard link): that is the copy.
    if (SameFile(source, there)) return false;
    if (!overwrite) Raise(ErrFileExists);
    if (S_ISDIR(there.st_mode)) Raise(ErrPathFileAccess);
  }
  const int in = OpenSource(source);
  // The writer closes its own handle of the folder.
  AtomicWriter out(OwnHandle(folder.Handle()), entry, -1);
  CopyThrough(in, out, sync, overwrite);
  Changed(folder.Path() + "/" + name);
  return true;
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

void DeleteFile(const QString& path) {
  if (!FileExists(path)) Raise(ErrFileNotFound);
  if (!QFile::remove(path)) Raise(ErrPermission);
  Changed(path);
}

void MoveFile(const QString& source, const QString& target) {
  if (!QFileInfo::exists(source)) Raise(ErrFileNotFound);
  if (QFileInfo::exists(target)) Raise(ErrFileExists);
  if (!FolderExists(QFileInfo(target).absolutePath())) Raise(ErrPathNotFound);
  // The system's rename, never replacing a target; Qt's own would copy across file
  // systems without checking the writes.
  const QByteArray from = QFile::encodeName(source), to = QFile::encodeName(target);
  int moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
  if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) moved = ::rename(from.constData(), to.constData());
  if (moved != 0) {
    if (errno == EEXIST) Raise(ErrFileExists);
    // Across file systems: copy (on the checked road, so a failed copy leaves no
    // half target), then remove the source.
    if (errno != EXDEV || !QFileInfo(source).isFile()) Raise(ErrPathFileAccess);
    CopyInto(source, target, false, true);
    if (!QFile::remove(source)) {
      QFile::remove(target);
      Raise(ErrPermission);
    }
  }
  Changed(source);
  Changed(target);
}

void CreateFolder(const QString& path) {
  if (QFileInfo::exists(path)) Raise(ErrFileExists);
  if (path.isEmpty() || !QDir().mkpath(path)) Raise(ErrPathNotFound);
}

namespace {

bool RemoveEntry(int folder, const char* name);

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

// Empties the folder open as `dir` (which it closes), going on past what it cannot
// remove; false when anything stays.
bool EmptyFolder(int dir) {
  std::vector<QByteArray> names;
  bool emptied = NamesIn(dir, &names);
  for (const QByteArray& n : names) emptied = RemoveEntry(dir, n.constData()) && emptied;
  ::close(dir);
  return emptied;
}

// Removes the entry `name` of the folder open as `folder`: a folder with all it holds,
// anything else (a link too) as itself. Nothing is looked at through a link: the entry
// is examined as it is (AT_SYMLINK_NOFOLLOW) and a folder is opened below the handle of
// the one that holds it with O_NOFOLLOW, so that a folder swapped for a link meanwhile
// is removed as the link, never entered.
bool RemoveEntry(int folder, const char* name) {
  struct stat st {};
  if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) {
    if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT) return true;
    if (errno != EISDIR) return false;  // a folder in its place meanwhile: emptied as one
  }
  // The fault hook's "open" comes between the look and the open.
  const int injected = Injected("open");
  const int dir = injected ? (errno = injected, -1)
                           : ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) {
    if (errno == ENOENT) return true;
    // A link or a file in its place meanwhile: removed as that.
    return (errno == ELOOP || errno == ENOTDIR) && ::unlinkat(folder, name, 0) == 0;
  }
  // A folder made again in its place is another: looked at for leftovers afresh.
  ForgetFolder(dir);
  const bool emptied = EmptyFolder(dir);
  return emptied && ::unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

}  // namespace

bool HeldFolder::Names(std::vector<QByteArray>* names) const {
  if (const int injected = Injected("list")) {
    errno = injected;
    return false;
  }
  return fd_ >= 0 && NamesIn(fd_, names);
}

void DeleteFolder(const QString& path) {
  if (path.isEmpty()) Raise(ErrPathNotFound);
  // The folder's own entry, looked at in the folder that holds it: a link there is
  // removed as a link, and what it names stays whole.
  QByteArray name;
  const int parent = OpenHolder(path, &name);
  if (name.isEmpty()) {  // the root
    if (parent >= 0) ::close(parent);
    Raise(ErrPathFileAccess);
  }
  if (parent < 0) Raise(ErrPathNotFound);
  struct stat st {};
  const bool there = ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                     (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode));
  const bool removed = there && RemoveEntry(parent, name.constData());
  ::close(parent);
  if (!there) Raise(ErrPathNotFound);
  if (!removed) Raise(ErrPathFileAccess);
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

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error) {
  return StageFile(path, path, bytes, error);
}

namespace {

// A write that did not happen: *error (if given) says why.
bool Refused(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// Hands what `produce` makes to `f` and makes it the file (as AtomicWriter::Commit does
// with `sync` and `replace`); *error (if given) says why not.
bool WriteAll(AtomicWriter& f, const std::function<bool(const FileWriter&)>& produce, QString* error,
              bool sync = true, bool replace = true) {
  auto fail = [&](const QString& why) { return Refused(error, why); };
  if (!f.IsOpen()) return fail(f.Why());
  bool written = true;
  const bool made =
      produce([&](const char* data, qint64 size) { return written = written && f.Write(data, size); });
  if (!written) return fail(f.Why());
  if (!made) return fail("the data could not be made");  // the writer takes its file away
  return f.Commit(sync, replace) || fail(f.Why());
}

// Writes what `produce` hands over to `staged`: the target itself, or the name a save
// stages it under beside `path` (written like `path`, but never taking its place), below
// the handle of `in` when given.
bool WriteThrough(const QString& path, const QString& staged,
                  const std::function<bool(const FileWriter&)>& produce, QString* error,
                  const HeldFolder* in = nullptr) {
  auto fail = [&](const QString& why) { return Refused(error, why); };
  if (const QString why = RefusedTarget(path); !why.isEmpty()) return fail(why);
  if (staged == path) {
    AtomicWriter f(path);
    if (!WriteAll(f, produce, error)) return false;
    Changed(path);
    return true;
  }
  const QFileInfo fi(staged);
  if (fi.isDir()) return fail("not a file path");
  // A staged name is the caller's own: a link found there is not followed but replaced.
  AtomicWriter f(in ? OwnHandle(in->Handle()) : OpenFolder(fi.absolutePath()),
                 QFile::encodeName(fi.fileName()), ModeOf(path));
  return WriteAll(f, produce, error);
}

}  // namespace

bool WriteFileAtomicFrom(const QString& path, const std::function<bool(const FileWriter&)>& produce,
                         QString* error) {
  return WriteThrough(path, path, produce, error);
}

NewFile WriteNewFile(const HeldFolder& folder, const QString& name,
                     const std::function<bool(const FileWriter&)>& produce, QString* error) {
  const QByteArray entry = QFile::encodeName(name);
  if (!folder.IsOpen() || entry.isEmpty() || entry.contains('/') || entry == "." || entry == "..") {
    Refused(error, "not a file path");
    return NewFile::kFailed;
  }
  // The writer closes its own handle of the folder.
  AtomicWriter f(OwnHandle(folder.Handle()), entry, -1);
  if (!WriteAll(f, produce, error, false, false))
    return f.Error() == EEXIST ? NewFile::kTaken : NewFile::kFailed;
  Changed(folder.Path() + QLatin1Char('/') + name);
  return NewFile::kWritten;
}

bool StageFile(const QString& path, const QString& staged, const QByteArray& bytes, QString* error,
               const HeldFolder* in) {
  if (in && !in->IsOpen()) return Refused(error, "folder not found");
  return WriteThrough(
      path, staged, [&](const FileWriter& write) { return write(bytes.constData(), bytes.size()); }, error,
      in);
}

bool WriteOwnFile(const QString& folder, const QString& name,
                  const std::function<bool(const FileWriter&)>& produce, const OwnFileCheck& mayReplace,
                  QString* error) {
  auto fail = [&](const QString& why) { return Refused(error, why); };
  const QByteArray file = QFile::encodeName(name);
  if (file.isEmpty() || file.contains('/') || file == "." || file == "..") return fail("not a file name");
  if (folder.isEmpty()) return fail("folder not found");
  const int dir = OpenFolder(folder);
  if (dir < 0) return fail("folder not found");
  if (mayReplace && !mayReplace(dir, file.constData())) {
    ::close(dir);
    return fail("a file the program did not write is in the way");
  }
  // What is there now keeps its permissions when it is a file (a link is not followed).
  struct stat st {};
  const int mode = ::fstatat(dir, file.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
                       ? int(st.st_mode & 07777)
                       : -1;
  AtomicWriter f(dir, file, mode);
  return WriteAll(f, produce, error);
}

bool WriteAt(int fd, const char* data, qint64 size, qint64 offset) {
  while (size > 0) {
    if (Injected("write")) return false;
    const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= n;
    offset += n;
  }
  return true;
}

namespace {
std::atomic<qint64> g_bytesRead{0};
}  // namespace

bool ReadAt(int fd, char* data, qint64 size, qint64 offset) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, data, size_t(size), off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    g_bytesRead += n;
    data += n;
    size -= n;
    offset += n;
  }
  return true;
}

Extension ExtendOwnFile(const QString& folder, const QString& name, const OwnFileSame& same,
                        const std::function<bool(const FileWriter&, QByteArray* last)>& produce) {
  const QByteArray file = QFile::encodeName(name);
  if (file.isEmpty() || file.contains('/') || file == "." || file == "..") return Extension::kRefused;
  const int dir = OpenFolder(folder);
  if (dir < 0) return Extension::kRefused;
  const int fd = ::openat(dir, file.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  ::close(dir);
  if (fd < 0) return Extension::kRefused;
  struct Closer {
    int fd;
    ~Closer() {
      ::close(fd);  // the lock goes with it
      (void)Injected("done");
    }
  } closer{fd};
  // Locked first, then looked at: what is checked is what is extended.
  struct stat st {};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_uid != ::geteuid() || st.st_nlink != 1 ||
      !same(qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size)))
    return Extension::kRefused;
  const qint64 old = st.st_size;
  qint64 at = old;
  auto write = [&](const char* data, qint64 size) {
    if (!WriteAt(fd, data, size, at)) return false;
    at += size;
    return true;
  };
  QByteArray last;
  auto synced = [&] { return !Injected("sync") && ::fsync(fd) == 0; };
  if (produce(write, &last) && synced() && write(last.constData(), last.size()) && synced())
    return Extension::kDone;
  (void)::ftruncate(fd, off_t(old));
  return Extension::kFailed;
}

void RemoveLeftoversIn(const QString& folder) {
  const int dir = OpenFolder(folder);
  if (dir < 0) return;
  RemoveLeftoversOnce(dir, true);
  ::close(dir);
}

namespace {

// DeleteFilesIn in the folder open as `dir`, whose path is `folder`: listed from that
// handle (a listing by path could read another folder put at that path meanwhile) and
// each name chosen removed below it.
void DeleteNamesIn(int dir, const QString& folder, const std::function<bool(const QString& name)>& remove) {
  std::vector<QByteArray> names;
  if (Injected("list") || !NamesIn(dir, &names)) return;
  for (const QByteArray& n : names)
    if (const QString name = QFile::decodeName(n); remove(name)) RemoveName(dir, folder, name);
}

}  // namespace

void DeleteFilesIn(const QString& folder, const std::function<bool(const QString& name)>& remove) {
  const int dir = OpenFolder(folder);
  if (dir < 0) return;
  DeleteNamesIn(dir, folder, remove);
  ::close(dir);
}

void DeleteFilesIn(const HeldFolder& folder, const std::function<bool(const QString& name)>& remove) {
  if (folder.IsOpen()) DeleteNamesIn(folder.Handle(), folder.Path(), remove);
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

namespace {

// Reads a whole regular file into `out` (a QByteArray or a std::vector<char>): one buffer
// sized from the file's size, one byte over so that its end is seen without growing
// it; a file that grows meanwhile is read on, the buffer sized anew from its new size.
// False when the file cannot be read or holds more than `maxBytes` (< 0: any size); a
// file whose size is past the bound is refused before anything is read. The file is
// `name` in the folder open as `at` (AT_FDCWD: a path), a link there followed or, with
// `follow` false, not.
template <class Buffer>
bool ReadWhole(int at, const QByteArray& name, bool follow, Buffer& out, qint64 maxBytes) {
  struct stat st {};
  const bool fits = ::fstatat(at, name.constData(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISREG(st.st_mode) && (maxBytes < 0 || st.st_size <= maxBytes);
  const int fd = !fits || Injected("read")
                     ? -1
                     : ::openat(at, name.constData(), O_RDONLY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    out.clear();
    return false;
  }
  // Grown to exactly n bytes: reserved first, so that no growth policy doubles it.
  auto sizeTo = [&](qint64 n) {
    out.reserve(decltype(out.size())(n));
    out.resize(decltype(out.size())(n));
  };
  sizeTo(qint64(st.st_size) + 1);
  qint64 size = 0;
  bool ok = true;
  for (;;) {
    if (size == qint64(out.size())) {
      // Full: the file grew while read.
      if (maxBytes >= 0 && size > maxBytes) {
        ok = false;
        break;
      }
      const qint64 now = ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
      qint64 next = std::max(now, size + (64 << 10)) + 1;
      if (maxBytes >= 0) next = std::min(next, maxBytes + 1);  // a byte past the bound tells
      sizeTo(next);
    }
    const ssize_t n = ::read(fd, out.data() + size, size_t(qint64(out.size()) - size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    size += n;
    g_bytesRead += n;
  }
  ::close(fd);
  if (maxBytes >= 0 && size > maxBytes) ok = false;
  if (ok)
    out.resize(decltype(out.size())(size));
  else
    out.clear();
  return ok;
}

}  // namespace

bool ReadFileBytes(const QString& path, QByteArray& out, qint64 maxBytes) {
  return ReadWhole(AT_FDCWD, QFile::encodeName(path), true, out, maxBytes);
}

bool ReadFileInto(const QString& path, std::vector<char>& out, qint64 maxBytes) {
  return ReadWhole(AT_FDCWD, QFile::encodeName(path), true, out, maxBytes);
}

bool HeldFolder::Identity(quint64* device, quint64* inode) const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
  *device = quint64(st.st_dev);
  *inode = quint64(st.st_ino);
  return true;
}

bool HeldFolder::Has(const QString& name) const {
  const QByteArray entry = QFile::encodeName(name);
  struct stat st {};
  return fd_ >= 0 && !entry.isEmpty() && !entry.contains('/') &&
         ::fstatat(fd_, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool HeldFolder::Read(const QString& name, QByteArray& out, qint64 maxBytes) const {
  const QByteArray entry = QFile::encodeName(name);
  if (fd_ < 0 || entry.isEmpty() || entry.contains('/')) {
    out.clear();
    return false;
  }
  return ReadWhole(fd_, entry, false, out, maxBytes);
}

qint64 FileBytesRead() {
  return g_bytesRead.load();
}

qint64 LeftoverFolderScans() {
  return g_folderScans.load();
}

}  // namespace vb
