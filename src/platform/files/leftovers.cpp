// The leftovers of stopped writes: the temporary files a crash or a kill left, looked for
// once per folder and run, and removed.
//
// A temporary file stays its writer's until it has its name. The writer locks it (flock)
// from its making until after its rename, through an open of its own; a look for leftovers
// takes only what it can lock itself, so that a file another writer (in this run or
// another) may still rename is never taken for a leftover. Between making the file and
// locking it, the writer holds the folder shared (FolderShared): a look that holds the
// folder alone knows that no writer is in that moment.

#include "platform/fs_util.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <atomic>
#include <climits>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/files/fs_internal.h"

namespace vb {

using namespace files;

namespace {

qsizetype TempTail(const char* marker) {
  return qsizetype(std::strlen(marker)) + kTempRandomDigits + qsizetype(sizeof kTempEnd - 1);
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

}  // namespace

namespace files {

QByteArray TemporaryName(const QByteArray& name, const char* marker) {
  const QByteArray random =
      QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(kTempRandomDigits, '0');
  return "." + name.left(NAME_MAX - 1 - TempTail(marker)) + marker + random + kTempEnd;
}

// Leftovers are looked for once per folder and process, at its first write or hold: a run
// of writes into one folder (the copies of a join) reads the folder once, not once a file.
// A folder is the one open, however its path was spelt or reached (FolderStamp). A sweep of
// any age still runs once after one that spared the young leftovers (a write into the
// folder that came first). A folder whose stamp cannot be taken is looked at each time.
// True when the folder is known by its time of birth: its own changes need no note.
bool RemoveLeftoversOnce(int folder, bool anyAge) {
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

}  // namespace files

void RemoveLeftoversIn(const QString& folder) {
  const int dir = OpenFolder(folder);
  if (dir < 0) return;
  RemoveLeftoversOnce(dir, true);
  ::close(dir);
}

qint64 LeftoverFolderScans() {
  return g_folderScans.load();
}

}  // namespace vb
