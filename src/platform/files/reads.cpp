// Whole-file and positioned reads, with the count of the bytes read.

#include "platform/fs_util.h"

#include <QFile>

#include <algorithm>
#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/fs_internal.h"

namespace vb {

using namespace files;

namespace {

std::atomic<qint64> g_bytesRead{0};

}  // namespace

namespace files {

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

template bool ReadWhole<QByteArray>(int, const QByteArray&, bool, QByteArray&, qint64);

}  // namespace files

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

bool ReadFileBytes(const QString& path, QByteArray& out, qint64 maxBytes) {
  return ReadWhole(AT_FDCWD, QFile::encodeName(path), true, out, maxBytes);
}

bool ReadFileInto(const QString& path, std::vector<char>& out, qint64 maxBytes) {
  return ReadWhole(AT_FDCWD, QFile::encodeName(path), true, out, maxBytes);
}

qint64 FileBytesRead() {
  return g_bytesRead.load();
}

}  // namespace vb
