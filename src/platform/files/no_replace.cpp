// The rename that never replaces what lies at its target, with its stand-in where a file
// system has none.

#include "platform/fs_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/fs_internal.h"

namespace vb {

using namespace files;

namespace files {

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

}  // namespace files

bool RenameNoReplaceAt(int dir, const char* from, const char* to) {
  return RenameNoReplace(dir, from, to, Injected("noreplace"));
}

}  // namespace vb
