// A lock held across runs of the program around a read, change and write of a shared file.

#include "platform/fs_util.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/fs_internal.h"

namespace vb {

using namespace files;

FileLock::FileLock(const QString& path, std::chrono::milliseconds wait) {
  using namespace std::chrono_literals;
  QByteArray name;
  const int dir = OpenHolder(path, &name);
  if (dir < 0) return;
  // Opened without waiting (a pipe in its place), and made only when missing: its making
  // alone is the program's own change of the folder.
  int fd = -1;
  if (IsEntryName(name)) {
    fd = ::openat(dir, name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      fd = ::openat(dir, name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
      if (fd >= 0) NoteOwnChange(dir);
      // Made by another run meanwhile: that one is the lock.
      else if (errno == EEXIST)
        fd = ::openat(dir, name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
  }
  ::close(dir);
  struct stat st {};
  if (fd < 0) return;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  BoundedWait pause(wait);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || pause.Over()) break;
    (void)Injected("locked");
    pause.Pause();
  }
  ::close(fd);
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the file's open
}

}  // namespace vb
