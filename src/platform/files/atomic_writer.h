#pragma once
// One file write: a temporary file beside its target, made its name only when every write,
// the sync and the close succeeded. Shared by the writes and the copies of the file layer.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/fs_internal.h"
#include "platform/fs_util.h"

namespace vb::files {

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
      (void)Injected("temp");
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
    return Finish(sync, [&] {
      return replace ? ::renameat(dir_, temp_.constData(), dir_, name_.constData()) == 0 : RenameNoReplace();
    });
  }

  // Commits the file as a staged file beside its target: it takes its name by
  // GiveStagedName (never in place of a staged file another save or settle holds), and
  // `*lock` takes an open of the file of its own that keeps it locked, once it has its name,
  // until the caller closes it (the save is done).
  bool CommitStaged(int* lock) {
    return Finish(true, [&] {
      *lock = ::fcntl(lock_, F_DUPFD_CLOEXEC, 0);
      if (*lock < 0) return false;
      if (GiveStagedName(dir_, temp_.constData(), name_.constData())) return true;
      const int e = errno;
      ::close(*lock);
      *lock = -1;
      errno = e;
      return false;
    });
  }

  // The errno of the step that failed, 0 when none did.
  int Error() const { return error_; }

 private:
  explicit AtomicWriter(const QFileInfo& target)
      : AtomicWriter(OpenFolder(target.absolutePath()), QFile::encodeName(target.fileName()),
                     ModeOf(target.absoluteFilePath())) {}

  // Syncs, closes and renames the file by `rename` (false with errno set when it failed).
  template <class Rename>
  bool Finish(bool sync, const Rename& rename) {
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
    if (!rename()) return Fail(errno);
    temp_.clear();
    if (sync) (void)::fsync(dir_);  // the rename reaches the disk with its folder
    return true;
  }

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

}  // namespace vb::files
