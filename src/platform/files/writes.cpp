// Whole-file writes: atomic, staged (see staged.cpp), new or the program's own, and extensions
// in place.

#include "platform/fs_util.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/atomic_writer.h"
#include "platform/files/fs_internal.h"

namespace vb {

using namespace files;

namespace {

// A write that did not happen: *error (if given) says why.
bool Refused(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// Hands what `produce` makes to `f` and makes it the file (as AtomicWriter::Commit does
// with `sync` and `replace`, or with `stagedLock` as CommitStaged does); *error (if given)
// says why not.
bool WriteAll(AtomicWriter& f, const std::function<bool(const FileWriter&)>& produce, QString* error,
              bool sync = true, bool replace = true, int* stagedLock = nullptr) {
  auto fail = [&](const QString& why) { return Refused(error, why); };
  if (!f.IsOpen()) return fail(f.Why());
  bool written = true;
  const bool made =
      produce([&](const char* data, qint64 size) { return written = written && f.Write(data, size); });
  if (!written) return fail(f.Why());
  if (!made) return fail("the data could not be made");  // the writer takes its file away
  return (stagedLock ? f.CommitStaged(stagedLock) : f.Commit(sync, replace)) || fail(f.Why());
}

// Writes what `produce` hands over to `staged`: the target itself, or the name a save
// stages it under beside `path` (written like `path`, but never taking its place), below
// the handle of `in` when given; the staged file's lock then goes to `lock` when given.
bool WriteThrough(const QString& path, const QString& staged,
                  const std::function<bool(const FileWriter&)>& produce, QString* error,
                  const HeldFolder* in = nullptr, StagedLock* lock = nullptr) {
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
  const int dir = in ? OwnHandle(in->Handle()) : OpenFolder(fi.absolutePath());
  const int lockDir = OwnHandle(dir);
  const QByteArray name = QFile::encodeName(fi.fileName());
  AtomicWriter f(dir, name, ModeOf(path));
  int held = -1;
  if (!WriteAll(f, produce, error, true, true, &held)) {
    if (lockDir >= 0) ::close(lockDir);
    return false;
  }
  StagedLock made = StagedAccess::Make(held, lockDir, name, in ? in->Path() : fi.absolutePath());
  if (lock) *lock = std::move(made);
  return true;
}

}  // namespace

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error) {
  return StageFile(path, path, bytes, error);
}

bool WriteFileAtomicFrom(const QString& path, const std::function<bool(const FileWriter&)>& produce,
                         QString* error) {
  return WriteThrough(path, path, produce, error);
}

NewFile WriteNewFile(const HeldFolder& folder, const QString& name,
                     const std::function<bool(const FileWriter&)>& produce, QString* error) {
  const QByteArray entry = QFile::encodeName(name);
  if (!folder.IsOpen() || !IsEntryName(entry)) {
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
               const HeldFolder* in, StagedLock* lock) {
  if (in && !in->IsOpen()) return Refused(error, "folder not found");
  return WriteThrough(
      path, staged, [&](const FileWriter& write) { return write(bytes.constData(), bytes.size()); }, error,
      in, lock);
}

bool WriteOwnFile(const QString& folder, const QString& name,
                  const std::function<bool(const FileWriter&)>& produce, const OwnFileCheck& mayReplace,
                  QString* error) {
  auto fail = [&](const QString& why) { return Refused(error, why); };
  const QByteArray file = QFile::encodeName(name);
  if (!IsEntryName(file)) return fail("not a file name");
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

Extension ExtendOwnFile(const QString& folder, const QString& name, const OwnFileSame& same,
                        const std::function<bool(const FileWriter&, QByteArray* last)>& produce) {
  const QByteArray file = QFile::encodeName(name);
  if (!IsEntryName(file)) return Extension::kRefused;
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

}  // namespace vb
